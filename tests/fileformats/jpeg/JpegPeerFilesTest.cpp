// JPEG files of other writers, from seeds (jpeg_peer_files.py): every
// layout cjpeg and ImageMagick write, with Exif, profile, XMP, IPTC and
// comment segments laid down by hand, load with djpeg's samples turned
// upright, the profile joined byte for byte, and the metadata as written.

#include "fileformats/bmp/RasterTestSupport.h"

#include "color/Profile.h"
#include "fileformats/FileFormatManager.h"
#include "fileformats/jpeg/FileFormatJpeg.h"
#include "fileformats/jpeg/JpegFileStruct.h"
#include "support/ToolOutput.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <random>

using namespace RasterTest;

namespace JpegPeerFiles {

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::vector<std::uint8_t> samples(const PixelPlane& plane, const std::vector<int>& ids)
{
    std::vector<std::uint8_t> v(std::size_t(plane.width()) * std::size_t(plane.height()) * ids.size());
    tGetData(plane, plane.rect(), v.data(), unsigned(plane.width() * int(ids.size())), PixelFormat(ids, kTypeUInt8));
    return v;
}

QString caseText(const QJsonObject& c)
{
    return c.value("name").toString() + " (" + c.value("kind").toString() + ", " + c.value("layout").toString() + ")";
}

// The profile bytes the reader joined from the file's chunks.
QByteArray joinedProfile(const QByteArray& file)
{
    QBuffer device;
    device.setData(file);
    device.open(QIODevice::ReadOnly);
    JpegFileStruct jpeg(&device);
    jpeg.readHeader(true, true);
    QByteArray joined;
    for (const QByteArray& chunk : jpeg.sourceManager->iccChunks)
        joined.append(chunk);
    return joined;
}

// What a case saved: the plane with its inks or colours, and the quality.
struct Saved {
    PixelPlane plane;
    int quality = 0;
    bool profile = true, metadata = true;
};

void checkCase(const QString& dir, const QJsonObject& c, FileFormatManager& manager, Saved& saved)
{
    SCOPED_TRACE(caseText(c).toStdString());
    const QString base = dir + "/" + c.value("name").toString();
    const QByteArray file = fileBytes(base + ".jpg");
    QImage preview;
    const Loaded l = loadWith<FileFormatJpeg>(file, true, &preview);
    ASSERT_TRUE(l.ok) << l.error.toStdString();

    // Pixels: djpeg's, turned upright.
    const QByteArray expected = fileBytes(base + ".raw");
    const QJsonArray size = c.value("size").toArray();
    const int orientation = c.value("orientation").toInt();
    const bool turned = orientation > 4;
    const int w = turned ? size[1].toInt() : size[0].toInt();
    const int h = turned ? size[0].toInt() : size[1].toInt();
    ASSERT_EQ(l.plane.width(), w);
    ASSERT_EQ(l.plane.height(), h);
    const QString kind = c.value("kind").toString();
    if (kind == "cmyk") {
        // djpeg shows stored C x stored K / 255 as red; the plane holds inks.
        const std::vector<std::uint8_t> inks = samples(l.plane, {kChCyan, kChMagenta, kChYellow, kChBlack});
        int worst = 0;
        for (int i = 0; i < w * h; ++i)
            for (int k = 0; k < 3; ++k) {
                const int stored = 255 - inks[std::size_t(4 * i + k)];
                const int black = 255 - inks[std::size_t(4 * i + 3)];
                worst = std::max(worst, std::abs(stored * black / 255 - std::uint8_t(expected[3 * i + k])));
            }
        EXPECT_LE(worst, 1);
    } else {
        const std::vector<int> ids =
            kind == "gray" ? std::vector<int>{kChGray} : std::vector<int>{kChRed, kChGreen, kChBlue};
        const std::vector<std::uint8_t> got = samples(l.plane, ids);
        EXPECT_TRUE(QByteArray(reinterpret_cast<const char*>(got.data()), int(got.size())) == expected)
            << "the samples differ from djpeg's";
    }

    // The description and the sizes offered for thumbnails: the stored size
    // and, on the same side of square, the Exif thumbnail's.
    {
        FileFormatJpeg format;
        QBuffer device;
        device.setData(file);
        ImageInfo info;
        ASSERT_TRUE(format.GetImageInfo(&device, &info, nullptr)) << format.m_LastError.toStdString();
        EXPECT_EQ(int(info.width), w);
        EXPECT_EQ(int(info.height), h);
        EXPECT_EQ(int(info.colorModel), kind == "gray" ? 1 : kind == "cmyk" ? 3 : 2);
        QList<QSize> expected{QSize(size[0].toInt(), size[1].toInt())};
        if (c.contains("thumbnail")) {
            const QJsonArray t = c.value("thumbnail").toArray();
            const QSize thumb(t[0].toInt(), t[1].toInt());
            const bool wide = size[0].toInt() >= size[1].toInt(), tall = size[0].toInt() <= size[1].toInt();
            if ((wide && thumb.width() >= thumb.height()) || (tall && thumb.width() <= thumb.height()))
                expected << thumb;
        }
        EXPECT_EQ(format.GetThumbnailSizes(&device), expected);

        // The metadata alone: found when the file has any, its resolution
        // Exif's or 72 dpi, never JFIF's.
        Orvik::Document::MetaData::ptr_t meta(new Orvik::Document::MetaData);
        const bool any = c.contains("make") || QFile::exists(base + ".xmp") || c.contains("caption") ||
                         c.contains("comment");
        EXPECT_EQ(format.LoadMetaInfo(&device, &meta), any);
        if (any) {
            const QJsonArray res =
                c.contains("exif_resolution") ? c.value("exif_resolution").toArray() : QJsonArray{72.0, 72.0, 2};
            const Orvik::Document::MetaDataSection::ptr_t& section = meta->GetSection("/STD");
            ASSERT_TRUE(section);
            EXPECT_DOUBLE_EQ(section->GetValue("XResolution").toDouble(), res[0].toDouble());
            EXPECT_DOUBLE_EQ(section->GetValue("YResolution").toDouble(), res[1].toDouble());
            EXPECT_EQ(section->GetValue("ResolutionUnit").toInt(), res[2].toInt());
        }

        // The preview: the Exif thumbnail when it is listed and 256 pixels
        // or more on its longer side, else the image; turned either way.
        ASSERT_FALSE(preview.isNull());
        EXPECT_LE(std::max(preview.width(), preview.height()), 256);
        const QSize shown = expected.size() > 1 && std::max(expected[1].width(), expected[1].height()) >= 256
                                ? expected[1]
                                : expected[0];
        const bool fromThumbnail = shown != expected[0];
        const QSize upright = turned ? shown.transposed() : shown;
        if (upright.width() != upright.height())
            EXPECT_EQ(preview.width() > preview.height(), upright.width() > upright.height())
                << "the preview is not turned as the image";
        if (c.contains("thumbnail_colour")) {
            const QJsonArray colour = c.value("thumbnail_colour").toArray();
            const QRgb centre = preview.pixel(preview.width() / 2, preview.height() / 2);
            const bool thumbnailColour = std::abs(qRed(centre) - colour[0].toInt()) <= 3 &&
                                         std::abs(qGreen(centre) - colour[1].toInt()) <= 3 &&
                                         std::abs(qBlue(centre) - colour[2].toInt()) <= 3;
            if (fromThumbnail)
                EXPECT_TRUE(thumbnailColour) << "the preview is not the Exif thumbnail";
        }
    }

    // Profile: joined byte for byte, and one of its colour space loaded.
    if (c.contains("profile")) {
        const QByteArray icc = fileBytes(base + ".icc");
        EXPECT_TRUE(joinedProfile(file) == icc) << "the profile chunks joined differ from the profile";
        CMM::cProfile reference;
        ASSERT_TRUE(reference.loadFromMemory(icc.constData(), icc.size()));
        const auto* p = dynamic_cast<const CMM::cProfile*>(l.profile.data());
        ASSERT_TRUE(p);
        // An equivalent of a built-in profile may come back as that one.
        EXPECT_EQ(p->colorSpaceSignature(), reference.colorSpaceSignature());
        EXPECT_FALSE(metaValue(l, "/TMP/FileHints", "MissingProfile").toBool());
    } else {
        EXPECT_TRUE(metaValue(l, "/TMP/FileHints", "MissingProfile").toBool());
    }

    // Resolution: Exif's in inches or centimetres, else JFIF's, else 72 dpi.
    const QJsonArray res = c.value("resolution").toArray();
    EXPECT_DOUBLE_EQ(metaValue(l, "/STD", "XResolution").toDouble(), res[0].toDouble());
    EXPECT_DOUBLE_EQ(metaValue(l, "/STD", "YResolution").toDouble(), res[1].toDouble());
    EXPECT_EQ(metaValue(l, "/STD", "ResolutionUnit").toInt(), res[2].toInt());
    EXPECT_EQ(metaValue(l, "/STD", "Width").toInt(), size[0].toInt());
    if (c.contains("make")) {
        EXPECT_EQ(metaValue(l, "/STD", "Make").toString(), c.value("make").toString());
        EXPECT_EQ(metaValue(l, "/STD", "Model").toString(), c.value("model").toString());
    }
    if (QFile::exists(base + ".xmp"))
        EXPECT_TRUE(metaValue(l, "/XMP", "XMLPacket").toByteArray() == fileBytes(base + ".xmp"));
    if (QFile::exists(base + ".xmpext"))
        EXPECT_TRUE(metaValue(l, "/XMP", "ExtendedXMP").toByteArray() == fileBytes(base + ".xmpext"))
            << "the extended XMP is not kept whole";
    if (c.contains("caption"))
        EXPECT_EQ(metaValue(l, "/IPTC", "Caption").toString(), c.value("caption").toString());
    if (c.contains("comment"))
        EXPECT_EQ(metaValue(l, "/TMP/TEXT", "0").toString(), c.value("comment").toString());

    // Saved back with all it carries, through the registry.
    std::mt19937 r(std::uint32_t(qHash(c.value("name").toString())));
    FileFormatBase* format = manager.pickFormat(QStringLiteral("jpg"), 1, 0, true);
    ASSERT_TRUE(format);
    const int model = kind == "gray" ? 1 : kind == "cmyk" ? 3 : 2;
    SaveOptionsRef o = format->CreateSaveOptions(model, kTypeUInt8, l.plane.size(), FeatureProfile | FeatureExif, 0,
                                                 QStringLiteral("JpegPeerFiles"));
    auto* options = dynamic_cast<FileSaveOptionsJpeg*>(o.data());
    ASSERT_TRUE(options);
    saved.plane = l.plane;
    saved.plane.setProfile(l.profile);
    saved.quality = 90 + int(r() % 11);
    options->m_Plane = saved.plane;
    options->m_MetaData = l.meta;
    options->m_Quality = saved.quality;
    // Now and then without the file's profile, or with only the Exif
    // segment the format always writes.
    saved.profile = r() % 4 != 0;
    saved.metadata = r() % 4 != 0;
    options->setUsedProfile(saved.profile);
    options->setUsedExif(saved.metadata);
    options->m_pFormat = format;
    options->m_FileName = base + ".out.jpg";
    EXPECT_TRUE(manager.saveFile(options, nullptr)) << manager.lastError().toStdString();
}

// exiftool's values of the tags a save should keep, by file name.
std::map<QString, QJsonObject> exiftoolTags(const QByteArray& json)
{
    std::map<QString, QJsonObject> out;
    for (const QJsonValue& v : QJsonDocument::fromJson(json).array()) {
        // Keys without exiftool's copy numbers (kept for the warnings, which
        // are all gathered); the first of a name wins.
        const QJsonObject o = v.toObject();
        QJsonObject tags;
        QJsonArray warnings;
        for (auto it = o.begin(); it != o.end(); ++it) {
            QStringList parts = it.key().split(':');
            if (parts.size() == 3)
                parts.removeAt(1);
            const QString key = parts.join(':');
            if (key == "ExifTool:Warning")
                warnings.append(it.value());
            else if (!tags.contains(key))
                tags.insert(key, it.value());
        }
        tags.insert("Warnings", warnings);
        out[QFileInfo(o.value("SourceFile").toString()).completeBaseName()] = tags;
    }
    return out;
}

void checkSaved(const QString& dir, const QJsonObject& c, const Saved& saved,
                const std::map<QString, QJsonObject>& tags)
{
    SCOPED_TRACE(caseText(c).toStdString() + " saved at quality " + std::to_string(saved.quality) +
                 (saved.profile ? "" : ", no profile") + (saved.metadata ? "" : ", no metadata"));
    const QString name = c.value("name").toString();
    const QString base = dir + "/" + name;
    const QJsonObject in = tags.at(name);
    const QJsonObject out = tags.at(name + ".out");
    // exiftool's warnings, but for the entries the Exif standard asks for:
    // those the other writer left out, and those exiftool's batch run
    // misses in a file after another (the same file alone is OK).
    for (const QJsonValue& w : out.value("Warnings").toArray())
        if (!w.toString().startsWith("Missing required"))
            ADD_FAILURE() << "exiftool: " << w.toString().toStdString();
    EXPECT_EQ(out.value("IFD0:Orientation").toInt(), 1);
    for (const char* tag : {"IFD0:Make", "IFD0:Model", "GPS:GPSLatitude", "GPS:GPSLongitude", "GPS:GPSLatitudeRef",
                            "GPS:GPSVersionID", "InteropIFD:InteropIndex", "InteropIFD:InteropVersion",
                            "ExifIFD:DateTimeOriginal", "ExifIFD:ExposureTime", "ExifIFD:ExposureCompensation",
                            "XMP-dc:Title", "XMP-dc:Description", "IPTC:Caption-Abstract", "File:Comment"})
        // Texts come without the blanks around them.
        EXPECT_EQ(out.value(tag).toVariant().toString().trimmed().toStdString(),
                  saved.metadata ? in.value(tag).toVariant().toString().trimmed().toStdString() : std::string())
            << tag;
    const QByteArray icc =
        QByteArray::fromBase64(out.value("ICC_Profile:ICC_Profile").toString().toLatin1().mid(int(strlen("base64:"))));
    if (c.contains("profile") && saved.profile) {
        // The profile we embed is the one loaded, written out whole.
        const auto* p = dynamic_cast<const CMM::cProfile*>(saved.plane.profile().data());
        ASSERT_TRUE(p);
        CMM::cProfile copy(*p);
        QBuffer written;
        ASSERT_TRUE(copy.saveToDevice(&written));
        EXPECT_TRUE(icc == written.data()) << "exiftool's profile differs from the one saved";
    } else {
        EXPECT_FALSE(icc.isEmpty());
    }
    // djpeg's decode of our file is the saved plane within the coding error.
    const QByteArray pnm = fileBytes(base + ".out.pnm");
    const int w = saved.plane.width(), h = saved.plane.height();
    const QString kind = c.value("kind").toString();
    const int channels = kind == "gray" ? 1 : 3;
    ASSERT_GE(pnm.size(), w * h * channels);
    const QByteArray decoded = pnm.right(w * h * channels);
    double error = 0;
    if (kind == "cmyk") {
        const std::vector<std::uint8_t> inks = samples(saved.plane, {kChCyan, kChMagenta, kChYellow, kChBlack});
        for (int i = 0; i < w * h; ++i)
            for (int k = 0; k < 3; ++k)
                error += std::abs((255 - inks[std::size_t(4 * i + k)]) * (255 - inks[std::size_t(4 * i + 3)]) / 255 -
                                  std::uint8_t(decoded[3 * i + k]));
    } else {
        const std::vector<int> ids =
            kind == "gray" ? std::vector<int>{kChGray} : std::vector<int>{kChRed, kChGreen, kChBlue};
        const std::vector<std::uint8_t> ours = samples(saved.plane, ids);
        for (std::size_t i = 0; i < ours.size(); ++i)
            error += std::abs(int(ours[i]) - std::uint8_t(decoded[int(i)]));
    }
    EXPECT_LE(error / double(w * h * channels), 8.0) << "mean error of djpeg's decode";
}

// timeoutMs bounds the writer's run and the outside readers' batch, which
// grow with the seeds.
void checkSeeds(const QStringList& seeds, int timeoutMs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    dir.setAutoRemove(!qEnvironmentVariableIsSet("ORVIK_JPEG_KEEP"));
    const QString profile = qEnvironmentVariable("ORVIK_SOURCE_DIR") + QStringLiteral("/color/resources/cmyk.icc");
    ASSERT_TRUE(OrvikTest::pythonOutput(QStringLiteral("tests/fileformats/jpeg/jpeg_peer_files.py"),
                                        QStringList{dir.path(), profile} << seeds, dir.path(), timeoutMs));
    const QJsonArray cases = QJsonDocument::fromJson(fileBytes(dir.filePath("cases.json"))).array();
    ASSERT_FALSE(cases.isEmpty());
    registerFileFormatJpeg();
    FileFormatManager manager(false, false, false, true);
    manager.setSilent(true);
    std::vector<Saved> saved(std::size_t(cases.size()));
    for (int i = 0; i < cases.size(); ++i)
        checkCase(dir.path(), cases[i].toObject(), manager, saved[std::size_t(i)]);
    setFormatFactory(FormatJpeg, nullptr);

    // One shell for the outside readers of every saved file.
    const QString readers = QStringLiteral(
        "cd \"$1\" || exit 1\n"
        "for f in *.out.jpg; do djpeg -pnm \"$f\" > ${f%.jpg}.pnm || exit 1; done\n"
        "exiftool -j -n -b -G1:4 -a -q -all -validate -warning -ICC_Profile *.jpg > tags.json\n"
        "exiv2 -pa *.out.jpg > /dev/null\n");
    ASSERT_TRUE(OrvikTest::runOutput("sh", {"-c", readers, "sh", dir.path()}, timeoutMs))
        << "exiv2 or djpeg refuses a file";
    const auto tags = exiftoolTags(fileBytes(dir.filePath("tags.json")));
    for (int i = 0; i < cases.size(); ++i)
        if (saved[std::size_t(i)].quality != 0)
            checkSaved(dir.path(), cases[i].toObject(), saved[std::size_t(i)], tags);
}

} // namespace JpegPeerFiles

using namespace JpegPeerFiles;

TEST(JpegPeerFiles, LayoutsAndSegmentsOfOtherWriters)
{
    checkSeeds({"9"}, 60000);
}

// ORVIK_JPEG_SEEDS="3 4 5 ..." hunts further seeds, each run given an hour;
// ORVIK_JPEG_KEEP keeps the files.
TEST(JpegPeerFiles, DISABLED_Hunt)
{
    checkSeeds(qEnvironmentVariable("ORVIK_JPEG_SEEDS", "3 4 5 6 7 8").split(' ', Qt::SkipEmptyParts), 3600000);
}

