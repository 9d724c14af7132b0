// WebP EXIF carried through a load and a save, with exiftool's report of
// the file before and after as the reference.

#include "fileformats/bmp/RasterTestSupport.h"

#include "document/DocumentData.h"
#include "fileformats/jpeg/FileFormatJpeg.h"
#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/webp/FileFormatWebp.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace RasterTest;
using namespace Orvik::Document::FileFormat;

namespace {

// A plain WebP of ImageMagick's to which exiftool adds what a case needs.
QString webpMetaBase(const QTemporaryDir& dir, const QString& name, const QStringList& exiftoolArgs)
{
    const QString path = dir.filePath(name);
    if (!runTool("convert", {"-size", "32x24", "xc:orange", path}))
        return {};
    QByteArray out;
    if (!runTool("exiftool", QStringList{"-q", "-overwrite_original"} << exiftoolArgs << path, &out))
        return {};
    return path;
}

// Loads the file at in (WebP, or JPEG by its name) and saves what was loaded
// to out as WebP.
void webpMetaRoundTrip(const QString& in, const QString& out)
{
    const Loaded l = in.endsWith(".jpg") ? loadWith<FileFormatJpeg>(OrvikTest::fileBytes(in))
                                         : loadWith<FileFormatWebp>(OrvikTest::fileBytes(in));
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    FileFormatWebp format;
    SaveOptionsRef o = format.CreateSaveOptions(2, kTypeUInt8, l.plane.size(), FeatureProfile | FeatureExif,
                                                0, QStringLiteral("t"));
    auto* w = dynamic_cast<FileSaveOptionsWebp*>(o.data());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    w->m_Plane = l.plane;
    w->m_pDevice = &buffer;
    w->m_MetaData = l.meta;
    ASSERT_TRUE(format.Save(w, nullptr)) << format.m_LastError.toStdString();
    ASSERT_TRUE(OrvikTest::writeFileBytes(out, buffer.data()));
}

} // namespace

// The GPS and Interoperability directories of a WebP file, or of a JPEG
// file saved as WebP, are written again: exiftool reads the same tags from
// our file as from the source.
TEST(WebpMetadata, GpsAndInteroperabilityDirectoriesKept)
{
    const QStringList gps{"-GPSVersionID=2.3.0.0", "-GPSLatitudeRef=N",        "-GPSLatitude=48.8584",
                          "-GPSLongitudeRef=W",    "-GPSLongitude=2.2945",     "-GPSAltitudeRef#=1",
                          "-GPSAltitude=35.5",     "-GPSTimeStamp=12:34:56",   "-GPSDateStamp=2024:03:05",
                          "-GPSMapDatum=WGS-84",   "-GPSProcessingMethod=GPS", "-GPSDifferential#=1",
                          "-InteropIndex=R98",     "-InteropVersion=0100"};
    const struct {
        const char* name;
        const char* source;
        QStringList more;
    } cases[] = {
        {"webp", "in.webp", {}},
        {"webp with exif values", "in.webp", {"-ExposureTime=0.01", "-Artist=Someone", "-LensModel=Zoom"}},
        {"jpeg", "in.jpg", {"-ExposureTime=0.01", "-LensModel=Zoom"}},
        {"webp with signed values",
         "in.webp",
         {"-BrightnessValue=-1.25", "-ExposureCompensation=-0.7", "-AmbientTemperature=-12.5",
          "-CameraElevationAngle=-30"}},
        {"webp with a related image",
         "in.webp",
         {"-RelatedImageFileFormat=JPEG Exif", "-RelatedImageWidth=640", "-RelatedImageHeight=480"}},
        {"jpeg with a related image",
         "in.jpg",
         {"-RelatedImageFileFormat=JPEG Exif", "-RelatedImageWidth=640", "-RelatedImageHeight=480"}},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString in = webpMetaBase(dir, c.source, QStringList(gps) << c.more);
        ASSERT_FALSE(in.isEmpty());
        const QString out = dir.filePath("out.webp");
        webpMetaRoundTrip(in, out);
        const QStringList report{
            "-a", "-G1", "-n", "-s", "-GPS:all", "-ExifIFD:all", "-InteropIFD:all", "-IFD0:Artist"};
        const QString expected = exiftoolReport(in, report);
        ASSERT_TRUE(expected.contains("GPSLatitude") && expected.contains("InteropIndex"))
            << expected.toStdString();
        EXPECT_EQ(exiftoolReport(out, report).toStdString(), expected.toStdString());
        const QString warnings = exiftoolReport(out, {"-validate", "-warning", "-a", "-s3"});
        EXPECT_EQ(warnings.toStdString(), "OK");
        QByteArray info;
        EXPECT_TRUE(runTool("webpinfo", {out}, &info)) << info.constData();
    }
}

// A JPEG whose orientation turns it, saved as WebP: the image size the EXIF
// names is the size of the picture written, not the JPEG's stored one.
TEST(WebpMetadata, ExifImageSizeIsThePicturesAfterTheTurn)
{
    QTemporaryDir dir;
    const QString in = webpMetaBase(dir, "turned.jpg", {"-Orientation#=6", "-Artist=Someone"});
    ASSERT_FALSE(in.isEmpty());
    const QString out = dir.filePath("out.webp");
    webpMetaRoundTrip(in, out);
    const QStringList report{"-n", "-s3", "-IFD0:ImageWidth", "-IFD0:ImageHeight"};
    ASSERT_EQ(exiftoolReport(in, {"-n", "-s3", "-File:ImageWidth", "-File:ImageHeight"}).toStdString(), "32\n24");
    EXPECT_EQ(exiftoolReport(out, {"-n", "-s3", "-RIFF:ImageWidth", "-RIFF:ImageHeight"}).toStdString(), "24\n32");
    EXPECT_EQ(exiftoolReport(out, report).toStdString(), "24\n32");
}

// One EXIF chunk of exiftool's gives the load its turn, its resolution and
// its metadata tree, and the tree is the one LoadMetaInfo reads.
TEST(WebpMetadata, OneExifChunkTurnsDescribesAndSizesTheLoad)
{
    QTemporaryDir dir;
    const QString in = webpMetaBase(dir, "turned.webp",
                                    {"-Orientation#=6", "-Artist=Someone", "-XResolution=300", "-YResolution=150",
                                     "-ResolutionUnit=inches"});
    ASSERT_FALSE(in.isEmpty());
    ASSERT_EQ(exiftoolReport(in, {"-n", "-s3", "-EXIF:Orientation", "-EXIF:XResolution"}).toStdString(), "6\n300");
    const QByteArray file = OrvikTest::fileBytes(in);
    const Loaded l = loadWith<FileFormatWebp>(file);
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    EXPECT_EQ(l.plane.width(), 24);
    EXPECT_EQ(l.plane.height(), 32);
    EXPECT_EQ(metaValue(l, "/EXIF", "Orientation").toInt(), 6);
    EXPECT_EQ(metaValue(l, "/STD", "Author").toString(), QStringLiteral("Someone"));
    Orvik::Document::DocumentData doc;
    doc.SetMetaData(l.meta);
    EXPECT_DOUBLE_EQ(doc.GetResolution().x, 300.0);
    EXPECT_DOUBLE_EQ(doc.GetResolution().y, 150.0);

    Loaded told;
    told.meta = Orvik::Document::MetaData::ptr_t(new Orvik::Document::MetaData);
    QBuffer buffer;
    buffer.setData(file);
    FileFormatWebp format;
    ASSERT_TRUE(format.LoadMetaInfo(&buffer, &told.meta));
    for (const auto& [section, key] : {std::pair{"/EXIF", "Orientation"}, {"/STD", "Author"}, {"/STD", "XResolution"},
                                      {"/STD", "YResolution"}, {"/STD", "ResolutionUnit"}})
        EXPECT_EQ(metaValue(told, section, key), metaValue(l, section, key)) << section << " " << key;
}

// A comment beyond ASCII and a Windows title, from a JPEG (where the tag
// reader gives the comment as text) or from a WebP file in either byte
// order, saved as WebP: exiv2 reads the comment's character code and text
// as the source has them, and exiftool finds the first directory in tag
// order.
TEST(WebpMetadata, UserCommentAndWindowsTitleKeptReadable)
{
    const QString comment = QString::fromUtf8("Comment ü 東京");
    const struct {
        const char* name;
        const char* order;
    } sources[] = {{"in.jpg", "MM"}, {"in.webp", "MM"}, {"in.webp", "II"}};
    for (const auto& source : sources) {
        SCOPED_TRACE(std::string(source.name) + " " + source.order);
        QTemporaryDir dir;
        const QString in = webpMetaBase(dir, source.name,
                                        {QStringLiteral("-ExifByteOrder#=%1").arg(source.order),
                                         "-UserComment=" + comment, "-XPTitle=Title"});
        ASSERT_FALSE(in.isEmpty());
        const QString out = dir.filePath("out.webp");
        webpMetaRoundTrip(in, out);
        const QStringList value{"-q", "-K", "Exif.Photo.UserComment", "-Pv"};
        QByteArray read, saved;
        ASSERT_TRUE(runTool("exiv2", QStringList(value) << in, &read));
        ASSERT_EQ(QString::fromUtf8(read).trimmed(), "charset=Unicode " + comment);
        ASSERT_EQ(exiftoolReport(in, {"-n", "-s3", "-ExifByteOrder"}).toStdString(), source.order);
        ASSERT_TRUE(runTool("exiv2", QStringList(value) << out, &saved));
        EXPECT_EQ(QString::fromUtf8(saved).trimmed().toStdString(), ("charset=Unicode " + comment).toStdString());
        EXPECT_EQ(exiftoolReport(out, {"-s3", "-XPTitle"}).toStdString(), "Title");
        EXPECT_EQ(exiftoolReport(out, {"-validate", "-warning", "-a", "-s3"}).toStdString(), "OK");
    }
}

// A WebP whose date comes from XMP alone: our EXIF gets it in the
// standard's form at the same wall-clock time, as exiftool reads the XMP.
TEST(WebpMetadata, XmpDatesGoDownInTheExifForm)
{
    for (const char* date : {"2024:05:06 07:08:09+02:00", "2024:05:06 23:59:58.25-05:00", "2024:12:31 00:00:01Z"}) {
        SCOPED_TRACE(date);
        QTemporaryDir dir;
        const QString in = webpMetaBase(dir, "in.webp", {QStringLiteral("-XMP-xmp:CreateDate=") + date});
        ASSERT_FALSE(in.isEmpty());
        const QString theirs = exiftoolReport(in, {"-s3", "-XMP-xmp:CreateDate"});
        ASSERT_GE(theirs.size(), 19) << theirs.toStdString();
        const QString out = dir.filePath("out.webp");
        webpMetaRoundTrip(in, out);
        EXPECT_EQ(exiftoolReport(out, {"-s3", "-ExifIFD:DateTimeOriginal"}).toStdString(),
                  theirs.left(19).toStdString());
        EXPECT_EQ(exiftoolReport(out, {"-validate", "-warning", "-a", "-s3"}).toStdString(), "OK");
    }
}

// Orientation 5 (transposed) swaps the sides as 6 does: the size told
// before loading is the size the load gives.
TEST(WebpMetadata, TransposedOrientationSwapsTheToldSize)
{
    QTemporaryDir dir;
    const QString in = webpMetaBase(dir, "transposed.webp", {"-Orientation#=5"});
    ASSERT_FALSE(in.isEmpty());
    ASSERT_EQ(exiftoolReport(in, {"-n", "-s3", "-EXIF:Orientation"}).toStdString(), "5");
    const QByteArray file = OrvikTest::fileBytes(in);
    const Loaded l = loadWith<FileFormatWebp>(file);
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    EXPECT_EQ(l.plane.width(), 24);
    QBuffer buffer;
    buffer.setData(file);
    FileFormatWebp format;
    ImageInfo info;
    ASSERT_TRUE(format.GetImageInfo(&buffer, &info, nullptr));
    EXPECT_EQ(info.width, 24u);
    EXPECT_EQ(info.height, 32u);
}
