// A file's metadata kept in a project and saved in another format: what
// exiftool reads in the source reads the same in the file saved at the end.
#include "FormatBySuffix.h"
#include "NativeDocumentSupport.h"
#include "support/ToolOutput.h"

#include "storage/PlaneImage.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

using namespace NativeTest;
using namespace Orvik::Document::FileFormat;

struct CrossFormatCase {
    const char* name;
    const char* source; // made by ImageMagick, tagged by exiftool
    QStringList tagging;
    QStringList tags; // group-qualified, as exiftool -G1 names them
    QStringList targets;
};

// The photo's GPS and EXIF tags of a file, kept in a project and saved in
// every other format with EXIF, read as in the file.
TEST(NativeCrossFormatMetadata, PhotoTagsSurviveAProjectInEveryExifFormat)
{
    const QStringList gps = {"GPS:GPSLatitude", "GPS:GPSLatitudeRef", "GPS:GPSAltitude", "GPS:GPSAltitudeRef",
                             "GPS:GPSMapDatum", "GPS:GPSDifferential"};
    const QStringList gpsTagging = {"-GPSLatitude=48.5", "-GPSLatitudeRef=N", "-GPSAltitude=12.5",
                                    "-GPSMapDatum=WGS-84", "-GPSDifferential#=1"};
    const CrossFormatCase cases[] = {
        {"WebP above sea level", "webp", gpsTagging + QStringList{"-GPSAltitudeRef#=0"}, gps, {"jpg", "tif", "psd"}},
        {"WebP below sea level", "webp", gpsTagging + QStringList{"-GPSAltitudeRef#=1"}, gps, {"jpg", "tif", "psd"}},
        {"JPEG exposure, source and conditions",
         "jpg",
         {"-SensitivityType#=2", "-StandardOutputSensitivity=100", "-RecommendedExposureIndex=200", "-ISOSpeed=400",
          "-SensingMethod#=2", "-FileSource#=3", "-SceneType#=1", "-CustomRendered#=1", "-Gamma=2.2",
          "-AmbientTemperature=-5.5", "-Humidity=40.5", "-Pressure=1013", "-WaterDepth=-2.5", "-Acceleration=0.5",
          "-CameraElevationAngle=-10.5"},
         {"ExifIFD:SensitivityType", "ExifIFD:StandardOutputSensitivity", "ExifIFD:RecommendedExposureIndex",
          "ExifIFD:ISOSpeed", "ExifIFD:SensingMethod", "ExifIFD:FileSource", "ExifIFD:SceneType",
          "ExifIFD:CustomRendered", "ExifIFD:Gamma", "ExifIFD:AmbientTemperature", "ExifIFD:Humidity",
          "ExifIFD:Pressure", "ExifIFD:WaterDepth", "ExifIFD:Acceleration", "ExifIFD:CameraElevationAngle"},
         {"jpg", "tif", "psd", "webp"}},
    };
    QTemporaryDir dir;
    for (const CrossFormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = dir.filePath(QStringLiteral("source.") + c.source);
        OrvikTest::toolOutput("convert", {"-size", "32x16", "gradient:red-blue", source});
        OrvikTest::toolOutput("exiftool", QStringList{"-q", "-overwrite_original"} + c.tagging + QStringList{source});
        const QJsonObject before = OrvikTest::exiftoolTags(source);
        for (const QString& tag : c.tags)
            ASSERT_TRUE(before.contains(tag)) << tag.toStdString();
        for (const QString& suffix : c.targets) {
            SCOPED_TRACE(suffix.toStdString());
            const QString target = dir.filePath(QStringLiteral("saved.") + suffix);
            ASSERT_TRUE(loadAndSave(source, target, true));
            const QJsonObject after = OrvikTest::exiftoolTags(target);
            for (const QString& tag : c.tags)
                EXPECT_EQ(after.value(tag), before.value(tag))
                    << tag.toStdString() << ": " << before.value(tag).toVariant().toString().toStdString()
                    << " read as " << after.value(tag).toVariant().toString().toStdString();
            EXPECT_FALSE(after.contains("ExifTool:Warning"))
                << after.value("ExifTool:Warning").toString().toStdString();
        }
    }
}

// A TIFF kept in a project and saved as PSD: the PSD's EXIF keeps the
// TIFF's describing tags but not its strips, sample layout or profile,
// which describe pixels the PSD does not hold.
TEST(NativeCrossFormatMetadata, TiffPixelLayoutStaysOutOfThePsdsExif)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("source.tif");
    OrvikTest::toolOutput("convert", {"-size", "32x16", "gradient:red-blue", "-depth", "8", source});
    OrvikTest::toolOutput("exiftool", {"-q", "-overwrite_original", "-ImageDescription=Evening light",
                                       "-PageName=Lake", "-WhitePoint=0.3127 0.329",
                                       "-ICC_Profile<=/usr/share/color/icc/sRGB.icc", source});
    const QJsonObject before = OrvikTest::exiftoolTags(source);
    ASSERT_TRUE(before.contains("IFD0:StripOffsets"));
    const QString target = dir.filePath("saved.psd");
    ASSERT_TRUE(loadAndSave(source, target, true));

    const QJsonObject after = OrvikTest::exiftoolTags(target);
    for (const char* kept : {"IFD0:ImageDescription", "IFD0:PageName", "IFD0:WhitePoint"})
        EXPECT_EQ(after.value(kept), before.value(kept)) << kept;
    for (const char* gone : {"IFD0:StripOffsets", "IFD0:StripByteCounts", "IFD0:ImageWidth", "IFD0:BitsPerSample",
                             "IFD0:SamplesPerPixel", "IFD0:PlanarConfiguration"})
        EXPECT_FALSE(after.contains(gone)) << gone;
    const QByteArray profiles =
        OrvikTest::toolOutput("exiftool", {"-a", "-s3", "-ICC_Profile:ProfileDescription", target});
    EXPECT_EQ(profiles.count('\n'), 1) << profiles.toStdString();
    QProcess exiv2;
    exiv2.setProcessChannelMode(QProcess::MergedChannels);
    exiv2.start("exiv2", {"-pa", target});
    ASSERT_TRUE(exiv2.waitForFinished(60000));
    const QByteArray report = exiv2.readAll();
    EXPECT_FALSE(report.contains("Warning")) << report.toStdString();
}

// A TIFF whose resolution has no unit holds only an aspect: saved in a
// format with a unit it takes the default 72 per inch, as ImageMagick
// reads the file, never its numbers as per centimetre.
TEST(NativeCrossFormatMetadata, AResolutionWithoutAUnitIsSavedAsTheDefault)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source.tif"));
    OrvikTest::toolOutput("convert", {"-size", "16x8", "gradient:red-blue", "-depth", "8", "-units", "Undefined", "-density", "300",
                                      source});
    ASSERT_TRUE(OrvikTest::toolOutput("tiffinfo", {source}).contains("(unitless)"));
    for (const QString suffix : {"jpg", "png", "bmp", "psd", "tif"}) {
        SCOPED_TRACE(suffix.toStdString());
        const QString target = dir.filePath(QStringLiteral("saved.") + suffix);
        ASSERT_TRUE(loadAndSave(source, target, true));
        const QList<QByteArray> read =
            OrvikTest::toolOutput("identify", {"-format", "%x %y %U", target + "[0]"}).trimmed().split(' ');
        ASSERT_EQ(read.size(), 3) << read.join(' ').toStdString();
        const double perInch = read[2] == "PixelsPerCentimeter" ? 2.54 : read[2] == "PixelsPerInch" ? 1.0 : 0.0;
        EXPECT_NEAR(read[0].toDouble() * perInch, 72.0, 0.5) << read.join(' ').toStdString();
        EXPECT_NEAR(read[1].toDouble() * perInch, 72.0, 0.5) << read.join(' ').toStdString();
    }
}

namespace {

// ImageMagick's reading of a file's resolution, in pixels per centimetre.
std::pair<double, double> perCentimetre(const QString& path)
{
    const QList<QByteArray> read =
        OrvikTest::toolOutput("identify", {"-format", "%x %y %U", path + "[0]"}).trimmed().split(' ');
    if (read.size() != 3 || read[2] == "Undefined")
        return {0.0, 0.0};
    const double scale = read[2] == "PixelsPerInch" ? 1 / 2.54 : 1.0;
    return {read[0].toDouble() * scale, read[1].toDouble() * scale};
}

} // namespace

// A resolution per centimetre, from every format that holds one, reads the
// same in every format it is saved in: a PSD holds it per inch and only
// shows it per centimetre.
TEST(NativeCrossFormatMetadata, AResolutionPerCentimetreKeepsItsValueInEveryFormat)
{
    QTemporaryDir dir;
    const QStringList exifOnly = {"jpg", "webp"}; // ImageMagick writes JFIF's whole numbers or nothing
    for (const QString source : {"tif", "png", "bmp", "psd", "jpg", "webp"}) {
        SCOPED_TRACE(source.toStdString());
        const QString path = dir.filePath(QStringLiteral("source.") + source);
        OrvikTest::toolOutput("convert", {"-size", "16x16", "gradient:red-blue", "-depth", "8", "-units",
                                          "PixelsPerCentimeter", "-density", "118.11x59.06", path});
        if (exifOnly.contains(source))
            OrvikTest::toolOutput("exiftool", {"-q", "-overwrite_original", "-XResolution=118.11",
                                               "-YResolution=59.06", "-ResolutionUnit=cm", path});
        const auto before = source == "webp" ? std::make_pair(118.11, 59.06) : perCentimetre(path);
        ASSERT_NEAR(before.first, 118.11, 0.01);
        ASSERT_NEAR(before.second, 59.06, 0.01);
        for (const QString target : {"jpg", "tif", "png", "bmp", "psd"}) {
            SCOPED_TRACE(target.toStdString());
            const QString saved = dir.filePath(QStringLiteral("saved.") + target);
            ASSERT_TRUE(loadAndSave(path, saved, true));
            const auto after = perCentimetre(saved);
            // BMP counts an inch as 1/39.375 m: 0.01 per centimetre off.
            EXPECT_NEAR(after.first, before.first, 0.015);
            EXPECT_NEAR(after.second, before.second, 0.015);
        }
    }
}

namespace {

struct Displayed {
    int width = 0;
    int height = 0;
    QByteArray rgb;
};

// An 8-bit RGB netpbm file; empty when it is none.
Displayed fromPpm(const QString& ppm)
{
    QFile f(ppm);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    int at = 0;
    auto token = [&] {
        while (at < bytes.size() && (std::isspace(static_cast<unsigned char>(bytes[at])) || bytes[at] == '#'))
            if (bytes[at] == '#')
                at = std::max(at + 1, int(bytes.indexOf('\n', at)));
            else
                ++at;
        const int start = at;
        while (at < bytes.size() && !std::isspace(static_cast<unsigned char>(bytes[at])))
            ++at;
        return bytes.mid(start, at - start);
    };
    if (token() != "P6")
        return {};
    Displayed d;
    d.width = token().toInt();
    d.height = token().toInt();
    if (token() != "255")
        return {};
    d.rgb = bytes.right(d.width * d.height * 3);
    return d;
}

// The pictures as a viewer shows them: turned upright by libvips by each
// file's EXIF orientation (else as stored, decoded by ImageMagick), as 8-bit
// RGB netpbm files. One shell runs the tools for every file: a fork of this
// (sanitized) process per file cost more than the tools' work.
std::vector<Displayed> displayed(const QStringList& paths, const QString& work, bool turned)
{
    const auto quoted = [](const QString& s) { return QLatin1Char('\'') + s + QLatin1Char('\''); };
    const QString tag = turned ? QStringLiteral("turned") : QStringLiteral("stored");
    const auto ppmOf = [&](int i) { return QStringLiteral("%1/displayed-%2-%3.ppm").arg(work, tag).arg(i); };
    QFile script(QStringLiteral("%1/display-%2.sh").arg(work, tag));
    if (!script.open(QIODevice::WriteOnly)) {
        ADD_FAILURE() << "cannot write " << script.fileName().toStdString();
        return std::vector<Displayed>(std::size_t(paths.size()));
    }
    for (int i = 0; i < paths.size(); ++i) {
        const QString ppm = quoted(ppmOf(i));
        QFile::remove(ppmOf(i));
        const QString convert =
            QStringLiteral("convert %1 -alpha off -depth 8 ppm:%2").arg(turned ? ppm : quoted(paths[i]), ppm);
        const QString job =
            turned ? QStringLiteral("vips autorot %1 %2 && %3").arg(quoted(paths[i]), ppm, convert) : convert;
        script.write(QStringLiteral("%1 || echo %2\n").arg(job, quoted(paths[i])).toUtf8());
    }
    script.close();
    QProcess p;
    p.start(QStringLiteral("sh"), {script.fileName()});
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit)
        ADD_FAILURE() << "sh failed: " << p.readAllStandardError().toStdString();
    else if (const QByteArray failed = p.readAllStandardOutput(); !failed.isEmpty())
        ADD_FAILURE() << "vips or convert failed on\n"
                      << failed.toStdString() << p.readAllStandardError().toStdString();
    std::vector<Displayed> shown;
    for (int i = 0; i < paths.size(); ++i)
        shown.push_back(fromPpm(ppmOf(i)));
    return shown;
}

// The mean colour of each quarter of the picture, so that a lossy writer's
// ringing at the borders does not count.
std::vector<int> quarterMeans(const Displayed& d)
{
    std::vector<int> means(12, 0);
    std::vector<int> counts(4, 0);
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
            const int q = (y * 2 / d.height) * 2 + x * 2 / d.width;
            ++counts[std::size_t(q)];
            for (int k = 0; k < 3; ++k)
                means[std::size_t(q * 3 + k)] += std::uint8_t(d.rgb[(y * d.width + x) * 3 + k]);
        }
    for (std::size_t i = 0; i < means.size(); ++i)
        means[i] /= std::max(1, counts[i / 3]);
    return means;
}

Displayed fromImage(QImage image)
{
    image = image.convertToFormat(QImage::Format_RGB888);
    Displayed d{image.width(), image.height(), {}};
    for (int y = 0; y < image.height(); ++y)
        d.rgb.append(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 3);
    return d;
}

// The picture as this reader gives it: its thumbnail, the plane loaded
// with a thumbnail, and that thumbnail.
std::vector<std::pair<const char*, Displayed>> readerViews(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    std::vector<std::pair<const char*, Displayed>> views;
    QFile in(path);
    QImage thumbnail;
    if (!in.open(QIODevice::ReadOnly) ||
        !formatBySuffix(suffix)->LoadThumbnail(&in, &thumbnail, 256, nullptr))
        return views;
    views.emplace_back("thumbnail", fromImage(thumbnail));
    in.seek(0);
    PixelPlane plane;
    QImage preview;
    if (!formatBySuffix(suffix)->LoadPlane(&in, &plane, nullptr, nullptr, &preview, nullptr))
        return views;
    QImage loaded;
    Orvik::DataStorage::planeToImage(loaded, plane, 256);
    views.emplace_back("plane loaded with a thumbnail", fromImage(loaded));
    views.emplace_back("thumbnail of a load", fromImage(preview));
    return views;
}

void expectShownAlike(const Displayed& got, const Displayed& want)
{
    ASSERT_EQ(got.width, want.width);
    ASSERT_EQ(got.height, want.height);
    const std::vector<int> a = quarterMeans(got), b = quarterMeans(want);
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(a[i], b[i], 48) << "quarter " << i / 3 << " channel " << i % 3;
}

} // namespace

// A picture whose EXIF orientation turns it, opened and saved (through a
// project) in every format: each saved file shows as its source shows,
// turned once, neither lost nor turned twice; the reader's size and
// thumbnail are the shown ones. Four quarters of different colours tell
// the eight orientations apart. A PSD's orientation is shown by no viewer
// and by no reader.
TEST(NativeCrossFormatMetadata, OrientationShowsTheSameInEveryFormat)
{
    QTemporaryDir dir;
    const QString quarters = dir.filePath("quarters.ppm");
    OrvikTest::toolOutput("convert",
                          {"(", "-size", "8x4", "xc:red", "xc:lime", "+append", ")", "(", "-size", "8x4",
                           "xc:blue", "xc:white", "+append", ")", "-append", "-depth", "8", quarters});
    const struct {
        const char* suffix;
        QStringList writing;
    } sources[] = {{"jpg", {"-quality", "100", "-sampling-factor", "1x1"}},
                   {"tif", {}},
                   {"webp", {"-define", "webp:lossless=true"}},
                   {"png", {}},
                   {"psd", {}}};
    const auto sourcePath = [&](const char* suffix, int orientation) {
        return dir.filePath(QStringLiteral("source%1.%2").arg(orientation).arg(suffix));
    };
    // One exiftool run tags them all.
    QFile tagging(dir.filePath("tagging.args"));
    ASSERT_TRUE(tagging.open(QIODevice::WriteOnly));
    for (const auto& source : sources) {
        OrvikTest::toolOutput("convert", QStringList{quarters} + source.writing +
                                             QStringList{sourcePath(source.suffix, 1)});
        for (int orientation = 1; orientation <= 8; ++orientation) {
            if (orientation > 1)
                ASSERT_TRUE(
                    QFile::copy(sourcePath(source.suffix, 1), sourcePath(source.suffix, orientation)));
            tagging.write(QStringLiteral("-Orientation#=%1\n%2\n-execute\n")
                              .arg(orientation)
                              .arg(sourcePath(source.suffix, orientation))
                              .toUtf8());
        }
    }
    tagging.close();
    OrvikTest::toolOutput("exiftool",
                          {"-@", tagging.fileName(), "-common_args", "-q", "-overwrite_original"});

    QStringList sourceFiles;
    for (const auto& source : sources)
        for (int orientation = 1; orientation <= 8; ++orientation)
            sourceFiles << sourcePath(source.suffix, orientation);
    const std::vector<Displayed> sourcesShown = displayed(sourceFiles, dir.path(), true);
    // Each saved file, where it was made and how its source shows.
    struct Saved {
        std::string where;
        const Displayed* before;
    };
    std::vector<Saved> saves;
    QStringList savedFiles;
    for (const auto& source : sources) {
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE(std::string(source.suffix) + " orientation " + std::to_string(orientation));
            const QString path = sourcePath(source.suffix, orientation);
            const Displayed& before = sourcesShown[std::size_t(sourceFiles.indexOf(path))];
            ASSERT_GT(before.width, 0);
            QFile in(path);
            ASSERT_TRUE(in.open(QIODevice::ReadOnly));
            ImageInfo info;
            ASSERT_TRUE(formatBySuffix(source.suffix)->GetImageInfo(&in, &info, nullptr));
            EXPECT_EQ(int(info.width), before.width);
            EXPECT_EQ(info.height, before.height);
            const auto views = readerViews(path);
            EXPECT_EQ(views.size(), 3u);
            for (const auto& [what, view] : views) {
                SCOPED_TRACE(what);
                expectShownAlike(view, before);
            }
            {
                // A project keeps the upright pixels and turns nothing by
                // the orientation its metadata still names.
                SCOPED_TRACE("orvik");
                QFile in(path);
                ASSERT_TRUE(in.open(QIODevice::ReadOnly));
                PlanePtr plane(new PixelPlane);
                Orvik::DataStorage::ProfileRef profile;
                MetaData::ptr_t meta(new MetaData);
                ASSERT_TRUE(formatBySuffix(source.suffix)
                                ->LoadPlane(&in, plane.detach(), &profile, &meta, nullptr, nullptr));
                DocumentList list;
                list.snapshots.documents.push_back(
                    {photoDocument(plane, profile, meta), QStringLiteral("Photo")});
                FileFormatOrvik native;
                QString error;
                QByteArray project = saveList(native, list, *plane, &error);
                ASSERT_FALSE(project.isEmpty()) << error.toStdString();
                QBuffer device(&project);
                ASSERT_TRUE(device.open(QIODevice::ReadOnly));
                PixelPlane back;
                ASSERT_TRUE(native.LoadPlane(&device, &back, nullptr, nullptr, nullptr, nullptr));
                QImage shown;
                Orvik::DataStorage::planeToImage(shown, back, 256);
                expectShownAlike(fromImage(shown), before);
            }
            for (const QString target : {"jpg", "tif", "png", "webp", "psd"}) {
                SCOPED_TRACE(target.toStdString());
                const QString saved = dir.filePath(
                    QStringLiteral("saved-%1-%2.%3").arg(source.suffix).arg(orientation).arg(target));
                ASSERT_TRUE(loadAndSave(path, saved, true));
                saves.push_back({std::string(source.suffix) + " orientation " + std::to_string(orientation) +
                                     " " + target.toStdString(),
                                 &before});
                savedFiles.append(saved);
            }
        }
    }
    // As stored: the saved files' orientation is checked below.
    const std::vector<Displayed> savedShown = displayed(savedFiles, dir.path(), false);
    for (std::size_t i = 0; i < saves.size(); ++i) {
        SCOPED_TRACE(saves[i].where);
        expectShownAlike(savedShown[i], *saves[i].before);
    }
    // Upright pixels are shown as stored.
    const QJsonArray tags =
        QJsonDocument::fromJson(
            OrvikTest::toolOutput("exiftool",
                                  QStringList{"-j", "-n", "-a", "-G1", "-Orientation"} + savedFiles))
            .array();
    ASSERT_EQ(tags.size(), savedFiles.size());
    for (const QJsonValue& file : tags) {
        const QJsonObject o = file.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            if (it.key().endsWith(":Orientation"))
                EXPECT_EQ(it.value().toInt(), 1)
                    << o.value("SourceFile").toString().toStdString() << " " << it.key().toStdString();
    }
}
