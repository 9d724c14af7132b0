// Random layouts of other writers (tifffile, then tiffcp for LZW, PackBits,
// the floating-point predictor and JPEG): every pixel, alpha, the
// resolution, the profile and the texts as the peers decode them, or the
// error the file must give. The recipe of a failing case is printed.
#include "TiffFormatTestSupport.h"

#include "color/Profile.h"
#include "document/MetaData.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using namespace TiffFormatTest;

// A few seeds of four cases each; ORVIK_TIFF_RANDOM_SEEDS (blank-separated)
// hunts with others.
QStringList seeds()
{
    const QByteArray env = qgetenv("ORVIK_TIFF_RANDOM_SEEDS");
    if (!env.isEmpty())
        return QString::fromLatin1(env).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return {QStringLiteral("3"), QStringLiteral("11"), QStringLiteral("29"), QStringLiteral("41"),
            QStringLiteral("58")};
}

// Every element of the plane's colour channels and Alpha as doubles (8 and
// 16-bit as their integers).
std::vector<double> planeValues(const PixelPlane& plane)
{
    const PixelFormat format = plane.getPixelFormat(ChannelSet(0x3FFFEu));
    const std::size_t count = std::size_t(format.count()) * plane.width() * plane.height();
    std::vector<double> out(count);
    if (plane.defaultType() == -3) {
        std::vector<float> v(count);
        Orvik::DataStorage::tGetData(plane, plane.rect(), v.data(), 0, format);
        std::copy(v.begin(), v.end(), out.begin());
    } else if (plane.defaultType() == -2) {
        std::vector<std::uint16_t> v(count);
        Orvik::DataStorage::tGetData(plane, plane.rect(), v.data(), 0, format);
        std::copy(v.begin(), v.end(), out.begin());
    } else {
        std::vector<std::uint8_t> v(count);
        Orvik::DataStorage::tGetData(plane, plane.rect(), v.data(), 0, format);
        std::copy(v.begin(), v.end(), out.begin());
    }
    return out;
}

void checkCase(const QString& dir, const QJsonObject& c)
{
    const QString name = c[QStringLiteral("name")].toString();
    const QByteArray bytes = readAll(QDir(dir).filePath(name + QStringLiteral(".tif")));
    ASSERT_FALSE(bytes.isEmpty());
    const Loaded loaded = loadTiff(bytes);
    if (c.contains(QStringLiteral("error"))) {
        EXPECT_FALSE(loaded.ok);
        EXPECT_EQ(loaded.error, c[QStringLiteral("error")].toString());
        return;
    }
    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
    const PixelPlane& plane = loaded.plane;
    ASSERT_EQ(plane.defaultType(), c[QStringLiteral("type")].toInt());
    ASSERT_EQ(plane.width(), c[QStringLiteral("width")].toInt());
    ASSERT_EQ(plane.height(), c[QStringLiteral("height")].toInt());

    const int colours = c[QStringLiteral("colours")].toInt();
    const bool alpha = c[QStringLiteral("alpha")].toBool();
    const bool isFloat = plane.defaultType() == -3;
    const double top = isFloat ? 1.0 : plane.defaultType() == -2 ? 65535.0 : 255.0;
    const std::vector<double> all = planeValues(plane);
    const std::size_t n = std::size_t(colours) + 1;
    ASSERT_EQ(all.size(), n * plane.width() * plane.height());
    std::vector<double> ours;
    for (std::size_t i = 0; i < all.size(); i += n) {
        ours.insert(ours.end(), all.begin() + i, all.begin() + i + (alpha ? n : n - 1));
        if (!alpha)
            ASSERT_EQ(all[i + n - 1], top) << "opaque alpha at pixel " << i / n;
    }
    const QByteArray raw = readAll(QDir(dir).filePath(name + QStringLiteral(".raw")));
    ASSERT_EQ(std::size_t(raw.size()), ours.size() * (isFloat ? 4 : 2));
    const double tolerance = c[QStringLiteral("tolerance")].toDouble();
    for (std::size_t i = 0; i < ours.size(); ++i) {
        double peer;
        if (isFloat) {
            float f;
            std::memcpy(&f, raw.constData() + 4 * i, 4);
            peer = f;
        } else {
            peer = std::uint8_t(raw[int(2 * i)]) | (std::uint8_t(raw[int(2 * i + 1)]) << 8);
        }
        const std::size_t k = alpha ? n : n - 1;
        ASSERT_LE(std::abs(peer - ours[i]), tolerance)
            << "pixel " << i / k << " sample " << i % k << ": peer " << peer << ", ours " << ours[i];
    }

    const auto std = loaded.metadata->GetSection("/STD");
    ASSERT_TRUE(std);
    EXPECT_DOUBLE_EQ(std->GetValue("XResolution").toDouble(), c[QStringLiteral("xres")].toDouble());
    EXPECT_DOUBLE_EQ(std->GetValue("YResolution").toDouble(), c[QStringLiteral("yres")].toDouble());
    EXPECT_EQ(std->GetValue("ResolutionUnit").toInt(), c[QStringLiteral("unit")].toInt());
    for (const char* key : {"Make", "Model", "Author", "Copyright"})
        if (c.contains(QLatin1String(key)))
            EXPECT_EQ(std->GetValue(key).toString(), c[QLatin1String(key)].toString()) << key;
    if (c.contains(QStringLiteral("description")))
        EXPECT_EQ(loaded.metadata->GetSection("/TMP/IFD0")->GetValue("ImageDescription").toString(),
                  c[QStringLiteral("description")].toString());
    if (c.contains(QStringLiteral("xmp"))) {
        const auto xmp = loaded.metadata->GetSection("/XMP");
        ASSERT_TRUE(xmp);
        EXPECT_TRUE(xmp->GetValue("XMLPacket").toByteArray().contains(c[QStringLiteral("xmp")].toString().toUtf8()));
    }
    if (c.contains(QStringLiteral("iptc"))) {
        const auto iptc = loaded.metadata->GetSection("/IPTC");
        ASSERT_TRUE(iptc);
        EXPECT_EQ(iptc->GetValue("Caption").toString(), c[QStringLiteral("iptc")].toString());
    }
    const QString icc = c[QStringLiteral("icc")].toString();
    const auto hints = loaded.metadata->GetSection("/TMP/FileHints");
    EXPECT_EQ(hints && hints->GetValue("MissingProfile").toBool(), icc.isEmpty());
    if (!icc.isEmpty()) {
        Orvik::CMM::cProfile expected;
        ASSERT_TRUE(expected.loadFromFile(icc));
        const auto* profile = dynamic_cast<const Orvik::CMM::cProfile*>(loaded.profile.data());
        ASSERT_TRUE(profile);
        EXPECT_EQ(profile->getDescription(), expected.getDescription());
    }
}

TEST(TiffRandomFiles, PeerLayoutsReadAsThePeersDecodeThem)
{
    QTemporaryDir dir;
    QProcess python;
    python.setProcessChannelMode(QProcess::MergedChannels);
    python.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral(ORVIK_TIFF_RANDOM_SCRIPT), dir.path()} + seeds());
    ASSERT_TRUE(python.waitForFinished(300000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAll().toStdString();
    QFile manifest(QDir(dir.path()).filePath(QStringLiteral("cases.jsonl")));
    ASSERT_TRUE(manifest.open(QIODevice::ReadOnly));
    int cases = 0;
    for (const QByteArray& line : manifest.readAll().split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        const QJsonObject c = QJsonDocument::fromJson(line).object();
        SCOPED_TRACE(c[QStringLiteral("name")].toString().toStdString() + " " +
                     c[QStringLiteral("recipe")].toString().toStdString());
        checkCase(dir.path(), c);
        ++cases;
    }
    EXPECT_GT(cases, 0);
}

} // namespace
