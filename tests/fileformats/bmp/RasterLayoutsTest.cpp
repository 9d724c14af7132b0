// BMP and TGA files in the layouts other writers make, put together byte by
// byte by raster_layout_files.py from the formats' rules, each read against
// the pixels the script's own model says the file holds. The script also
// checks its files against Pillow where Pillow reads the layout.

#include "fileformats/bmp/RasterTestSupport.h"

#include "fileformats/bmp/BmpFileStruct.h"
#include "fileformats/bmp/FileFormatBMP.h"
#include "fileformats/tga/FileFormatTGA.h"
#include "fileformats/tga/TgaFileStruct.h"
#include "support/ToolOutput.h"

#include <QJsonObject>

#include <gtest/gtest.h>

using namespace RasterTest;

namespace {

// Runs the script over the seeds into dir; the manifest's cases.
std::vector<QJsonObject> generate(const QString& dir, const QStringList& seeds)
{
    if (!OrvikTest::pythonOutput(QStringLiteral("tests/fileformats/bmp/raster_layout_files.py"),
                                 QStringList{QStringLiteral("--check"), dir} + seeds, dir, 300000))
        return {};
    return OrvikTest::jsonLines(dir + "/cases.jsonl");
}

void checkCase(const QString& dir, const QJsonObject& c)
{
    const QString name = c[QStringLiteral("name")].toString();
    SCOPED_TRACE(name.toStdString() + " " + c[QStringLiteral("recipe")].toString().toStdString());
    const QString file = c[QStringLiteral("file")].toString();
    const QByteArray bytes = OrvikTest::fileBytes(dir + "/" + file);
    const Loaded l = file.endsWith(QLatin1String(".bmp")) ? loadWith<FileFormatBMP>(bytes) : loadWith<FileFormatTGA>(bytes);
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    EXPECT_EQ(l.plane.hasChannel(kChGray), c[QStringLiteral("gray")].toBool());
    const Rgba got = planeRgba(l.plane);
    Rgba want;
    want.width = c[QStringLiteral("width")].toInt();
    want.height = c[QStringLiteral("height")].toInt();
    const QByteArray model = OrvikTest::fileBytes(dir + "/" + name + ".rgba");
    ASSERT_EQ(model.size(), qint64(want.width) * want.height * 4);
    want.px.assign(model.begin(), model.end());
    for (auto& v : want.px)
        v = std::uint8_t(v);
    const std::string why = firstDifference(got, want);
    EXPECT_TRUE(why.empty()) << why;

    // Subsampled as for thumbnails: every f-th row in reading order and
    // every f-th pixel, the rows between still decoded.
    const bool bottomUp = c[QStringLiteral("bottomup")].toBool();
    for (const std::uint32_t f : {2u, 4u}) {
        SCOPED_TRACE(f);
        QBuffer buffer;
        buffer.setData(bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        PixelPlane plane;
        try {
            if (file.endsWith(QLatin1String(".bmp"))) {
                BmpFileStruct bmp(&buffer);
                bmp.readHeaders();
                bmp.readPlaneSampled(plane, f, nullptr);
            } else {
                TgaFileStruct tga(&buffer);
                tga.readHeader();
                tga.readRowsSampled(plane, f, nullptr);
            }
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
        const Rgba small = planeRgba(plane);
        Rgba expect;
        expect.width = int((std::uint32_t(want.width) + f - 1) / f);
        expect.height = int((std::uint32_t(want.height) + f - 1) / f);
        expect.px.resize(std::size_t(expect.width) * std::size_t(expect.height) * 4);
        for (int y = 0; y < expect.height; ++y) {
            // Output row k in reading order is file row k * f.
            const int k = bottomUp ? expect.height - 1 - y : y;
            const int from = bottomUp ? want.height - 1 - k * int(f) : k * int(f);
            for (int x = 0; x < expect.width; ++x)
                for (int s = 0; s < 4; ++s)
                    expect.px[(std::size_t(y) * std::size_t(expect.width) + std::size_t(x)) * 4 + std::size_t(s)] =
                        want.px[(std::size_t(from) * std::size_t(want.width) + std::size_t(x) * f) * 4 + std::size_t(s)];
        }
        // A BMP plane whose alpha is 0 everywhere loads opaque, and that
        // holds for the plane read, however few of the file's pixels it took.
        bool clear = file.endsWith(QLatin1String(".bmp"));
        for (std::size_t i = 3; clear && i < expect.px.size(); i += 4)
            clear = expect.px[i] == 0;
        for (std::size_t i = 3; clear && i < expect.px.size(); i += 4)
            expect.px[i] = 255;
        const std::string sampled = firstDifference(small, expect);
        EXPECT_TRUE(sampled.empty()) << sampled;
    }
}

} // namespace

// Seven seeds of twelve files each, six BMP and six TGA, that together draw
// every header, depth, compression, origin, map and alpha kind and every
// run-length code.
TEST(RasterLayouts, GeneratedFilesReadAsTheirModel)
{
    QTemporaryDir dir;
    const auto cases = generate(dir.path(), {"11", "417", "776", "523", "22", "3", "26"});
    ASSERT_FALSE(cases.empty());
    for (const QJsonObject& c : cases)
        checkCase(dir.path(), c);
}

// ORVIK_RASTER_SEEDS="1 2 3 ..." hunts with other seeds.
TEST(RasterLayouts, DISABLED_Hunt)
{
    QTemporaryDir dir;
    const QStringList seeds = QString::fromLatin1(qgetenv("ORVIK_RASTER_SEEDS")).split(' ', Qt::SkipEmptyParts);
    for (const QJsonObject& c : generate(dir.path(), seeds))
        checkCase(dir.path(), c);
}
