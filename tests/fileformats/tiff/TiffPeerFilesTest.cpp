// Files of other writers (tifffile, ImageMagick, tiffcp) read as their
// decoders read them: equal at 8 and 16 bits, within 1 where the peer
// rounds a packed depth or a colour map and we truncate.
#include "TiffReadTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

using namespace TiffReadTest;

class TiffPeerFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_Dir = new QTemporaryDir;
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(ORVIK_TIFF_PEER_SCRIPT), s_Dir->path()});
        s_Made = python.waitForFinished(120000) && python.exitCode() == 0;
        if (!s_Made)
            s_Error = QString::fromLocal8Bit(python.readAllStandardError());
    }
    static void TearDownTestSuite()
    {
        delete s_Dir;
        s_Dir = nullptr;
    }
    static QByteArray file(const QString& name)
    {
        QFile f(QDir(s_Dir->path()).filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QTemporaryDir* s_Dir;
    static bool s_Made;
    static QString s_Error;
};

QTemporaryDir* TiffPeerFiles::s_Dir = nullptr;
bool TiffPeerFiles::s_Made = false;
QString TiffPeerFiles::s_Error;

TEST_F(TiffPeerFiles, ReadAsThePeersDecodeThem)
{
    ASSERT_TRUE(s_Made) << s_Error.toStdString();
    struct Row {
        const char* name;
        int colours;
        bool alpha;
        int tolerance;
    };
    std::vector<Row> rows = {
        {"tf_rgb8", 3, false, 0},       {"tf_rgb16_mm", 3, false, 0},      {"tf_gray16", 1, false, 0},
        {"tf_rgba16", 3, true, 0},      {"tf_palette8", 3, false, 0},      {"tf_rgba8_associated", 3, true, 0},
        {"tf_lab8", 3, false, 0},       {"im_rgb16_msb", 3, false, 0},     {"im_rgb10", 3, false, 1},
        {"im_cmyk8", 4, false, 0},      {"im_palette", 3, false, 1},       {"im_rgb8", 3, false, 0},
        {"tiffcp_lzw_predictor", 3, false, 0}, {"tiffcp_none", 3, false, 0},
    };
    static const char* const grays[] = {"im_gray1", "im_gray2",  "im_gray3",  "im_gray4",  "im_gray5",  "im_gray6",
                                        "im_gray7", "im_gray8",  "im_gray9",  "im_gray10", "im_gray11", "im_gray12",
                                        "im_gray13", "im_gray14", "im_gray15", "im_gray16"};
    for (const char* gray : grays)
        rows.push_back({gray, 1, false, 1});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QByteArray raw = file(QString::fromLatin1(row.name) + ".raw");
        PixelPlane plane;
        const QString error = readFile(file(QString::fromLatin1(row.name) + ".tif"), plane);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        // Our elements hold every colour channel and Alpha; the peer's the
        // colours and, when the file has one, the alpha.
        const std::vector<std::uint32_t> all = elements(plane);
        const std::size_t n = std::size_t(row.colours) + 1;
        const std::size_t take = row.alpha ? n : n - 1;
        std::vector<std::uint32_t> ours;
        for (std::size_t i = 0; i < all.size(); i += n)
            ours.insert(ours.end(), all.begin() + i, all.begin() + i + take);
        ASSERT_EQ(std::size_t(raw.size()), ours.size() * 2);
        int worst = 0;
        for (std::size_t i = 0; i < ours.size(); ++i) {
            const int peer = std::uint8_t(raw[int(2 * i)]) | (std::uint8_t(raw[int(2 * i + 1)]) << 8);
            worst = std::max(worst, std::abs(peer - int(ours[i])));
        }
        EXPECT_LE(worst, row.tolerance);
    }
}

} // namespace
