// Photographs tagged by another program (random EXIF, GPS, XMP, IPTC, a
// profile, the resolution and the orientation, written by exiftool), opened
// and saved, straight or through a project, in every format: exiftool reads
// in each saved file every tag of the source that the target holds, with the
// source's value, once, and neither exiftool nor exiv2 complains. The
// recipe of a failing file is its seed, source and target.
#include "FormatBySuffix.h"
#include "NativeDocumentSupport.h"
#include "support/ToolOutput.h"

#include "fileformats/options/FileSaveOptionsTiff.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <vector>

using namespace NativeTest;
using namespace Orvik::Document::FileFormat;

namespace {

const QStringList kFormats = {"jpg", "tif", "webp", "psd", "png"};

// What a format holds, by the formats' own rules: PNG only its profile and
// resolution (its reader keeps no EXIF but the orientation, no XMP); WebP
// no IPTC.
enum Kind { Exif, Xmp, Iptc, Profile };

bool holds(const QString& suffix, Kind kind)
{
    if (kind == Profile)
        return true;
    if (suffix == "png")
        return false;
    return !(suffix == "webp" && kind == Iptc);
}

class Draw
{
public:
    explicit Draw(unsigned seed) : rng(seed) {}
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool coin(int percent = 50) { return below(100) < percent; }
    // Whether an optional tag is there: every other one in turn when drawing
    // everything (what one source lacks the next has).
    bool some(int percent) { return full ? (++turn % 2 == 0) : coin(percent); }
    template <class T> const T& pick(const std::vector<T>& v) { return v[std::size_t(below(int(v.size())))]; }

    // Letters, digits, blanks inside and letters beyond ASCII; bytes at most
    // bytes long.
    QString text(int bytes = 24, bool wide = true)
    {
        static const QString plain = QStringLiteral("abcdefghijkmnopqrstuvwxyzABCDEFGHKLMNPRSTXYZ0123456789");
        static const QString latin = QStringLiteral("äöüßéèñçøåÆÉÖÜ");
        static const QString beyond = QStringLiteral("€ΩЖжλ中文ő");
        QString s;
        const int n = 1 + below(10);
        for (int i = 0; i < n; ++i) {
            const int r = below(10);
            QChar c = plain[below(plain.size())];
            if (r == 0 && i > 0 && i < n - 1)
                c = QLatin1Char(' ');
            else if (r < 3)
                c = latin[below(latin.size())];
            else if (r < 4 && wide)
                c = beyond[below(beyond.size())];
            if ((s + c).toUtf8().size() > bytes)
                break;
            s += c;
        }
        return s.isEmpty() ? QStringLiteral("x") : s;
    }
    QString ascii(int length)
    {
        QString s;
        for (int i = 0; i < length; ++i)
            s += QLatin1Char(char('A' + below(26)));
        return s;
    }
    // A decimal of at most three places, or a fraction 1/n.
    QString positive(double top)
    {
        if (coin(25))
            return QStringLiteral("1/%1").arg(1 + below(4000));
        return QString::number(std::round(std::uniform_real_distribution<double>(0.001, top)(rng) * 1000) / 1000,
                               'f', 3);
    }
    QString signedValue(double top)
    {
        return (coin() ? QStringLiteral("-") : QString()) + positive(top);
    }
    QString date()
    {
        return QStringLiteral("%1:%2:%3 %4:%5:%6")
            .arg(1990 + below(40))
            .arg(1 + below(12), 2, 10, QLatin1Char('0'))
            .arg(1 + below(28), 2, 10, QLatin1Char('0'))
            .arg(below(24), 2, 10, QLatin1Char('0'))
            .arg(below(60), 2, 10, QLatin1Char('0'))
            .arg(below(60), 2, 10, QLatin1Char('0'));
    }
    QString offset()
    {
        const int minutes = (below(27) - 12) * 60 + (coin(20) ? 30 : 0);
        return QStringLiteral("%1%2:%3")
            .arg(minutes < 0 ? '-' : '+')
            .arg(std::abs(minutes) / 60, 2, 10, QLatin1Char('0'))
            .arg(std::abs(minutes) % 60, 2, 10, QLatin1Char('0'));
    }
    QString numbers(int count, int top)
    {
        QStringList v;
        for (int i = 0; i < count; ++i)
            v << QString::number(below(top));
        return v.join(' ');
    }

    std::mt19937 rng;
    bool full = false;
    int turn = 0;
};

struct Source {
    QString path;
    QString suffix;
    int orientation = 1;
    QStringList tagging; // exiftool arguments, one a line
};

void drawExif(Draw& d, Source& s)
{
    QStringList& a = s.tagging;
    const auto some = [&](int percent) { return d.some(percent); };
    // The first directory's texts (UTF-8, as exiftool writes them) and the
    // Windows shell's.
    for (const char* tag : {"Make", "Model", "Artist", "Copyright", "ImageDescription", "DocumentName",
                            "HostComputer"})
        if (some(50))
            a << QStringLiteral("-EXIF:%1=%2").arg(tag, d.text());
    for (const char* tag : {"XPTitle", "XPComment", "XPAuthor", "XPKeywords", "XPSubject"})
        if (some(25))
            a << QStringLiteral("-EXIF:%1=%2").arg(tag, d.text());
    // Rationals, signed rationals, shorts, longs and arrays of them.
    for (const char* tag : {"ExposureTime", "FNumber", "ApertureValue", "MaxApertureValue", "SubjectDistance",
                            "FocalLength", "FlashEnergy", "FocalPlaneXResolution", "FocalPlaneYResolution",
                            "ExposureIndex", "DigitalZoomRatio", "Gamma", "Humidity", "Pressure", "Acceleration"})
        if (some(40))
            a << QStringLiteral("-EXIF:%1=%2").arg(tag, d.positive(tag[0] == 'P' ? 1100 : 90));
    for (const char* tag : {"ShutterSpeedValue", "BrightnessValue", "ExposureCompensation", "AmbientTemperature",
                            "WaterDepth", "CameraElevationAngle"})
        if (some(40))
            a << QStringLiteral("-EXIF:%1=%2").arg(tag, d.signedValue(40));
    const std::pair<const char*, int> shorts[] = {
        {"ExposureProgram", 9},    {"MeteringMode", 7},       {"LightSource", 25},      {"Flash", 96},
        {"FocalPlaneResolutionUnit", 5}, {"ExposureMode", 3}, {"WhiteBalance", 2},      {"SceneCaptureType", 4},
        {"Contrast", 3},           {"Saturation", 3},         {"Sharpness", 3},         {"SubjectDistanceRange", 4},
        {"SensitivityType", 8},    {"SensingMethod", 9},      {"CustomRendered", 2},    {"FocalLengthIn35mmFormat", 900}};
    for (const auto& [tag, top] : shorts)
        if (some(35))
            a << QStringLiteral("-EXIF:%1#=%2").arg(tag).arg(d.below(top) + (top > 50 ? 1 : 0));
    for (const char* tag : {"StandardOutputSensitivity", "RecommendedExposureIndex", "ISOSpeed",
                            "ISOSpeedLatitudeyyy", "ISOSpeedLatitudezzz"})
        if (some(30))
            a << QStringLiteral("-EXIF:%1=%2").arg(tag).arg(50 + d.below(200000));
    if (some(50))
        a << QStringLiteral("-EXIF:ISO=%1").arg(d.numbers(1 + d.below(2), 6400));
    if (some(40))
        a << QStringLiteral("-EXIF:SubjectArea=%1").arg(d.numbers(2 + d.below(3), 4000));
    if (some(30))
        a << QStringLiteral("-EXIF:SubjectLocation=%1").arg(d.numbers(2, 4000));
    if (some(40))
        a << QStringLiteral("-EXIF:LensInfo=%1 %2 %3 %4")
                 .arg(d.positive(30), d.positive(300), d.positive(4), d.positive(22));
    if (some(30))
        a << QStringLiteral("-EXIF:FileSource#=3") << QStringLiteral("-EXIF:SceneType#=1");
    // Texts of the EXIF directory, its dates with their sub-seconds and
    // offsets, and the user comment (ASCII or UNICODE as exiftool chooses).
    for (const char* tag : {"SpectralSensitivity", "OwnerName", "SerialNumber", "LensMake", "LensModel",
                            "LensSerialNumber"})
        if (some(30))
            a << QStringLiteral("-EXIF:%1=%2").arg(tag, d.text());
    if (some(30))
        a << QStringLiteral("-EXIF:ImageUniqueID=%1").arg(d.ascii(32));
    if (some(20))
        a << QStringLiteral("-EXIF:RelatedSoundFile=%1.WAV").arg(d.ascii(8));
    for (const char* tag : {"DateTimeOriginal", "CreateDate"})
        if (some(60))
            a << QStringLiteral("-EXIF:%1=%2").arg(tag, d.date());
    for (const char* tag : {"SubSecTime", "SubSecTimeOriginal", "SubSecTimeDigitized"})
        if (some(40))
            a << QStringLiteral("-EXIF:%1=%2").arg(tag).arg(d.below(1000), 1 + d.below(3), 10, QLatin1Char('0'));
    for (const char* tag : {"OffsetTime", "OffsetTimeOriginal", "OffsetTimeDigitized"})
        if (some(40))
            a << QStringLiteral("-EXIF:%1=%2").arg(tag, d.offset());
    if (some(60))
        a << QStringLiteral("-EXIF:UserComment=%1").arg(d.coin() ? d.ascii(1 + d.below(20)) : d.text());
    if (some(30))
        a << QStringLiteral("-EXIF:InteropIndex=%1").arg(d.pick<QString>({"R98", "THM", "R03"}))
          << QStringLiteral("-EXIF:InteropVersion=0100");
    // GPS, always among everything.
    if (d.full || d.coin(70)) {
        a << QStringLiteral("-GPS:GPSLatitude=%1").arg(d.positive(89))
          << QStringLiteral("-GPS:GPSLatitudeRef=%1").arg(d.coin() ? "N" : "S")
          << QStringLiteral("-GPS:GPSLongitude=%1").arg(d.positive(179))
          << QStringLiteral("-GPS:GPSLongitudeRef=%1").arg(d.coin() ? "E" : "W");
        if (some(50))
            a << QStringLiteral("-GPS:GPSVersionID=2.%1.0.0").arg(3 + d.below(2));
        if (some(60))
            a << QStringLiteral("-GPS:GPSAltitude=%1").arg(d.positive(3000))
              << QStringLiteral("-GPS:GPSAltitudeRef#=%1").arg(d.below(2));
        if (some(50))
            a << QStringLiteral("-GPS:GPSTimeStamp=%1:%2:%3")
                     .arg(d.below(24))
                     .arg(d.below(60))
                     .arg(d.below(60));
        if (some(50))
            a << QStringLiteral("-GPS:GPSDateStamp=%1").arg(d.date().left(10));
        for (const char* tag : {"GPSSatellites", "GPSMapDatum"})
            if (some(40))
                a << QStringLiteral("-GPS:%1=%2").arg(tag, d.ascii(1 + d.below(12)));
        // The method by the values the standard names.
        if (some(40))
            a << "-GPS:GPSProcessingMethod=" + d.pick<QString>({"GPS", "CELLID", "WLAN", "MANUAL"});
        if (some(40))
            a << "-GPS:GPSAreaInformation=" + (d.coin() ? d.ascii(1 + d.below(10)) : d.text());
        const std::pair<const char*, QStringList> refs[] = {{"GPSStatus", {"A", "V"}},
                                                            {"GPSMeasureMode", {"2", "3"}},
                                                            {"GPSSpeedRef", {"K", "M", "N"}},
                                                            {"GPSTrackRef", {"T", "M"}},
                                                            {"GPSImgDirectionRef", {"T", "M"}},
                                                            {"GPSDestBearingRef", {"T", "M"}},
                                                            {"GPSDestDistanceRef", {"K", "M", "N"}}};
        for (const auto& [tag, values] : refs)
            if (some(35))
                a << QStringLiteral("-GPS:%1=%2").arg(tag, values[d.below(values.size())]);
        for (const char* tag : {"GPSDOP", "GPSSpeed", "GPSTrack", "GPSImgDirection", "GPSDestBearing",
                                "GPSDestDistance", "GPSHPositioningError"})
            if (some(35))
                a << QStringLiteral("-GPS:%1=%2").arg(tag, d.positive(359));
        if (some(35))
            a << QStringLiteral("-GPS:GPSDestLatitude=%1").arg(d.positive(89))
              << QStringLiteral("-GPS:GPSDestLatitudeRef=%1").arg(d.coin() ? "N" : "S")
              << QStringLiteral("-GPS:GPSDestLongitude=%1").arg(d.positive(179))
              << QStringLiteral("-GPS:GPSDestLongitudeRef=%1").arg(d.coin() ? "E" : "W");
        if (some(30))
            a << QStringLiteral("-GPS:GPSDifferential#=%1").arg(d.below(2));
    }
}

void drawXmp(Draw& d, Source& s)
{
    QStringList& a = s.tagging;
    // Language alternatives, bags, sequences, structures and a list of them.
    for (const char* tag : {"Title", "Description", "Rights"})
        if (d.some(60)) {
            a << QStringLiteral("-XMP-dc:%1=%2").arg(tag, d.text());
            for (const char* lang : {"de", "fr-CA"})
                if (d.some(40))
                    a << QStringLiteral("-XMP-dc:%1-%2=%3").arg(tag, lang, d.text());
        }
    for (const char* tag : {"Subject", "Creator"})
        for (int i = d.below(4); i > 0; --i)
            a << QStringLiteral("-XMP-dc:%1=%2").arg(tag, d.text());
    if (d.some(50))
        a << QStringLiteral("-XMP-xmp:CreateDate=%1.%2%3")
                 .arg(d.date())
                 .arg(d.below(1000), 3, 10, QLatin1Char('0'))
                 .arg(d.offset());
    if (d.some(40))
        a << QStringLiteral("-XMP-xmp:Rating=%1").arg(d.below(6));
    if (d.some(40))
        a << QStringLiteral("-XMP-photoshop:City=%1").arg(d.text());
    if (d.some(40))
        a << QStringLiteral("-XMP-iptcCore:CreatorContactInfo={CiAdrCity=%1,CiEmailWork=%2@example.org}")
                 .arg(d.text(), d.ascii(5).toLower());
    for (int i = d.below(3); i > 0; --i)
        a << QStringLiteral("-XMP-iptcExt:LocationShown+={City=%1,CountryName=%2}").arg(d.text(), d.text());
    // Now and then a packet too long for one JPEG segment.
    if (d.coin(8))
        a << "-XMP-photoshop:Instructions=" + d.ascii(40000 + d.below(60000));
}

void drawIptc(Draw& d, Source& s)
{
    QStringList& a = s.tagging;
    // With the UTF-8 mark any text; without it Latin-1 ones, exiftool's own
    // default.
    const bool utf8 = d.coin(70);
    if (utf8)
        a << QStringLiteral("-charset") << QStringLiteral("iptc=UTF8")
          << QStringLiteral("-IPTC:CodedCharacterSet=UTF8");
    const auto text = [&](int bytes) {
        QString t = d.text(bytes, utf8);
        if (!utf8)
            t = QString::fromLatin1(t.toLatin1());
        return t;
    };
    for (const char* tag : {"Keywords", "By-line", "SupplementalCategories", "Contact"})
        for (int i = d.below(4); i > 0; --i)
            a << QStringLiteral("-IPTC:%1=%2").arg(tag, text(30));
    for (const char* tag : {"ObjectName", "Headline", "Credit", "Source", "CopyrightNotice", "Caption-Abstract",
                            "Writer-Editor", "City", "Sub-location", "Province-State",
                            "Country-PrimaryLocationName", "SpecialInstructions", "By-lineTitle",
                            "OriginalTransmissionReference"})
        if (d.some(40))
            a << QStringLiteral("-IPTC:%1=%2").arg(tag, text(30));
    if (d.some(40))
        a << QStringLiteral("-IPTC:Country-PrimaryLocationCode=%1").arg(d.ascii(3));
    if (d.some(30))
        a << QStringLiteral("-IPTC:Category=%1").arg(d.ascii(3));
    if (d.some(30))
        a << QStringLiteral("-IPTC:Urgency=%1").arg(1 + d.below(8));
    for (const char* tag : {"DateCreated", "DigitalCreationDate", "ReleaseDate"})
        if (d.some(40))
            a << QStringLiteral("-IPTC:%1=%2").arg(tag, d.date().left(10));
    for (const char* tag : {"TimeCreated", "DigitalCreationTime", "ReleaseTime"})
        if (d.some(40))
            a << QStringLiteral("-IPTC:%1=%2%3").arg(tag, d.date().mid(11), d.offset());
}

// The resolution the way each format keeps it (PSD: per inch, its unit only
// shown; PNG: per metre).
void drawResolution(Draw& d, Source& s)
{
    const bool cm = d.coin(30);
    const double x = cm ? (2000 + d.below(20000)) / 100.0 : 50 + d.below(1150);
    const double y = d.coin(70) ? x : cm ? (2000 + d.below(20000)) / 100.0 : 50 + d.below(1150);
    QStringList& a = s.tagging;
    const QString unit = cm ? "cm" : "inches";
    if (s.suffix == "png") {
        const auto perMetre = [&](double v) { return QString::number(std::lround(v * (cm ? 100 : 100 / 2.54))); };
        a << "-PNG-pHYs:PixelsPerUnitX=" + perMetre(x) << "-PNG-pHYs:PixelsPerUnitY=" + perMetre(y)
          << "-PNG-pHYs:PixelUnits=meters";
    } else if (s.suffix == "psd") {
        const double k = cm ? 2.54 : 1.0;
        a << QStringLiteral("-Photoshop:XResolution=%1").arg(x * k, 0, 'f', 4)
          << QStringLiteral("-Photoshop:YResolution=%1").arg(y * k, 0, 'f', 4)
          << "-Photoshop:DisplayedUnitsX=" + unit << "-Photoshop:DisplayedUnitsY=" + unit;
    } else {
        a << QStringLiteral("-IFD0:XResolution=%1").arg(x) << QStringLiteral("-IFD0:YResolution=%1").arg(y)
          << "-IFD0:ResolutionUnit=" + unit;
        if (s.suffix == "jpg")
            a << QStringLiteral("-JFIF:XResolution=%1").arg(std::lround(x))
              << QStringLiteral("-JFIF:YResolution=%1").arg(std::lround(y))
              << "-JFIF:ResolutionUnit=" + QString(cm ? "cm" : "inches");
    }
}

const QStringList kProfiles = {"/usr/share/color/icc/sRGB.icc",
                               "/usr/share/color/icc/compatibleWithAdobeRGB1998.icc",
                               "/usr/share/color/icc/colord/AppleRGB.icc",
                               "/usr/share/color/icc/colord/ProPhotoRGB.icc",
                               "/usr/share/color/icc/colord/Rec709.icc",
                               "/usr/share/color/icc/colord/WideGamutRGB.icc",
                               "/usr/share/color/icc/colord/ECI-RGBv2.icc"};

Source drawSource(unsigned seed, const QString& suffix, const QString& dir)
{
    Draw d(seed * 977u + unsigned(kFormats.indexOf(suffix)));
    d.full = seed == 0;
    d.turn = kFormats.indexOf(suffix);
    Source s;
    s.suffix = suffix;
    s.path = QDir(dir).filePath(QStringLiteral("s%1.%2").arg(seed).arg(suffix));
    // Among everything the turns that exchange the sides.
    if (suffix != "psd" && (d.full || d.coin(60)))
        s.orientation = d.full ? 5 + d.below(4) : 1 + d.below(8);
    if (s.orientation != 1 || suffix != "psd")
        s.tagging << QStringLiteral("-IFD0:Orientation#=%1").arg(s.orientation);
    // EXIF of either byte order (a TIFF's is the file's own, ImageMagick's).
    if (suffix != "tif" && d.coin())
        s.tagging << "-ExifByteOrder=" + QString(d.coin() ? "II" : "MM");
    if (holds(suffix, Exif))
        drawExif(d, s);
    if (holds(suffix, Xmp))
        drawXmp(d, s);
    if (holds(suffix, Iptc))
        drawIptc(d, s);
    drawResolution(d, s);
    if (d.full || d.coin(85))
        s.tagging << "-ICC_Profile<=" + d.pick(std::vector<QString>(kProfiles.begin(), kProfiles.end()));
    return s;
}

// One exiftool process for the tagging and the reading back: it starts in
// a quarter of a second, which each run would spend again.
class ExifTool
{
public:
    ExifTool()
    {
        process.start("exiftool", {"-stay_open", "True", "-@", "-", "-common_args", "-q", "-q"});
        started = process.waitForStarted(60000);
    }
    ~ExifTool()
    {
        process.write("-stay_open\nFalse\n");
        process.closeWriteChannel();
        if (!process.waitForFinished(60000))
            process.kill();
    }
    // Runs the commands (arguments one a line, each command ended by
    // -execute); the standard output of all.
    QByteArray run(const QByteArray& commands)
    {
        // Numbered, each command says when it is done even when quiet.
        QByteArray numbered;
        for (const QByteArray& line : commands.split('\n'))
            if (line == "-execute")
                numbered += "-execute" + QByteArray::number(++serial) + '\n';
            else if (!line.isEmpty())
                numbered += line + '\n';
        process.write(numbered);
        const QByteArray last = "{ready" + QByteArray::number(serial) + "}\n";
        QByteArray out;
        while (started && !out.endsWith(last)) {
            if (!process.waitForReadyRead(60000)) {
                ADD_FAILURE() << "exiftool gave no answer: " << process.readAllStandardError().toStdString();
                return out;
            }
            out += process.readAllStandardOutput();
        }
        for (int i = 1; i <= serial; ++i)
            out.replace("{ready" + QByteArray::number(i) + "}\n", "");
        return out;
    }

private:
    QProcess process;
    bool started = false;
    int serial = 0;
};

// exiftool's tags of each file, by group-qualified name, every copy in file
// order; a list as its items joined by '|'.
using Tags = std::map<QString, QStringList>;

std::map<QString, Tags> readTags(ExifTool& exiftool, const QStringList& paths)
{
    const QStringList args = QStringList{"-X", "-G1", "-a", "-n", "-b", "-all:all", "-validate", "-warning"} + paths;
    const QByteArray xml = exiftool.run((args.join('\n') + "\n-execute\n").toUtf8());
    std::map<QString, Tags> out;
    QXmlStreamReader r(xml);
    QString file;
    int depth = 0;
    QString key, value;
    QStringList items;
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 2 && r.name() == QLatin1String("Description"))
                file = QFileInfo(r.attributes().value("rdf:about").toString()).fileName();
            else if (depth == 3) {
                key = r.qualifiedName().toString();
                value.clear();
                items.clear();
            } else if (depth == 5) {
                items << r.readElementText();
                --depth;
            }
        } else if (token == QXmlStreamReader::Characters && depth == 3) {
            value += r.text();
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == 3)
                out[file][key] << (items.isEmpty() ? value.trimmed() : items.join('|'));
            --depth;
        }
    }
    return out;
}

// A tone curve that is a gamma alone, as "curv" with one entry (8.8 bits)
// or as "para" of function 0 (16.16 bits), is that gamma: the two forms
// say the same.
QString toneCurve(const QString& base64)
{
    const QByteArray b = QByteArray::fromBase64(base64.toLatin1());
    const auto u = [&](int at, int n) {
        quint32 v = 0;
        for (int i = 0; i < n; ++i)
            v = v << 8 | quint8(b[at + i]);
        return v;
    };
    if (b.size() >= 14 && b.startsWith("curv") && u(8, 4) == 1)
        return QStringLiteral("gamma %1").arg(u(12, 2) / 256.0);
    if (b.size() >= 16 && b.startsWith("para") && u(8, 2) == 0)
        return QStringLiteral("gamma %1").arg(qint32(u(12, 4)) / 65536.0);
    return base64;
}

// Equal texts, or numbers (blank-separated) equal to a millionth, the
// writer's fractions (exiftool shows the APEX values as powers of two).
bool sameValue(const QString& key, const QString& a, const QString& b)
{
    const bool apex = key.endsWith("ShutterSpeedValue") || key.endsWith("ApertureValue");
    const double tolerance = apex ? 1e-4 : 1e-6;
    if (a == b)
        return true;
    if (key.startsWith("ICC_Profile:") && key.endsWith("TRC"))
        return toneCurve(a) == toneCurve(b);
    const QStringList x = a.split(' ', Qt::SkipEmptyParts), y = b.split(' ', Qt::SkipEmptyParts);
    if (x.size() != y.size() || x.isEmpty())
        return false;
    for (int i = 0; i < x.size(); ++i) {
        bool okA = false, okB = false;
        const double u = x[i].toDouble(&okA), v = y[i].toDouble(&okB);
        if (!okA || !okB || std::abs(u - v) > tolerance * std::max(1.0, std::abs(u)))
            return false;
    }
    return true;
}

// The resolution in pixels per inch and its unit (2 inch, 3 cm; 0 when the
// file names none).
struct Resolution {
    double x = 0, y = 0;
    int unit = 0;
};

Resolution resolutionOf(const Tags& t, const QString& suffix)
{
    const auto first = [&](const char* key) {
        const auto it = t.find(QLatin1String(key));
        return it == t.end() ? QString() : it->second.first();
    };
    Resolution r;
    if (suffix == "png") {
        if (first("PNG-pHYs:PixelUnits") == "1")
            r = {first("PNG-pHYs:PixelsPerUnitX").toDouble() * 0.0254,
                 first("PNG-pHYs:PixelsPerUnitY").toDouble() * 0.0254, 0};
    } else if (suffix == "psd") {
        r = {first("Photoshop:XResolution").toDouble(), first("Photoshop:YResolution").toDouble(),
             first("Photoshop:DisplayedUnitsX") == "2" ? 3 : 2};
    } else {
        const int unit = first("IFD0:ResolutionUnit").toInt();
        const double k = unit == 3 ? 2.54 : 1.0;
        r = {first("IFD0:XResolution").toDouble() * k, first("IFD0:YResolution").toDouble() * k, unit};
    }
    return r;
}

// Tags a writer sets itself, and those of the thumbnail directory.
bool writersOwn(const QString& key)
{
    static const std::set<QString> own = {
        "ExifIFD:ExifVersion",      "ExifIFD:FlashpixVersion",    "ExifIFD:ColorSpace",
        "ExifIFD:ExifImageWidth",   "ExifIFD:ExifImageHeight",    "ExifIFD:ComponentsConfiguration",
        "IFD0:Software",            "IFD0:ModifyDate",            "IFD0:YCbCrPositioning"};
    return own.count(key) > 0;
}

// The kind a source tag belongs to, and whether it is checked at all.
bool kindOf(const QString& key, Kind* kind)
{
    static const std::set<QString> firstDirectory = {
        "IFD0:Make",     "IFD0:Model",        "IFD0:Artist",       "IFD0:Copyright",  "IFD0:ImageDescription",
        "IFD0:DocumentName", "IFD0:HostComputer", "IFD0:XPTitle",  "IFD0:XPComment",  "IFD0:XPAuthor",
        "IFD0:XPKeywords",   "IFD0:XPSubject"};
    // The mark of a JPEG's extended packet, whose digest is that of the
    // writer's own split.
    if (writersOwn(key) || key == "XMP-xmpNote:HasExtendedXMP")
        return false;
    if (firstDirectory.count(key) || key.startsWith("ExifIFD:") || key.startsWith("GPS:") ||
        key.startsWith("InteropIFD:")) {
        *kind = Exif;
        return true;
    }
    if (key.startsWith("XMP-")) {
        *kind = Xmp;
        return true;
    }
    if (key.startsWith("IPTC:")) {
        *kind = Iptc;
        return true;
    }
    // The profile's header and tags as exiftool decodes them; its bytes are
    // the colour library's own layout of them, whose digest is its own.
    if (key.startsWith("ICC") && key != "ICC-header:ProfileID") {
        *kind = Profile;
        return true;
    }
    return false;
}

QString joined(const QStringList& v)
{
    return v.join(QStringLiteral(" ; ")).left(300);
}

// Every source saved in every format, or (few) in the next two formats of
// the list.
void runSeeds(const QStringList& seeds, bool everyTarget)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // ORVIK_META_KEEP keeps the files of a hunt.
    if (qEnvironmentVariableIsSet("ORVIK_META_KEEP")) {
        dir.setAutoRemove(false);
        std::printf("files in %s\n", qPrintable(dir.path()));
    }
    std::vector<Source> sources;
    QStringList magick = {"-size", "24x16", "gradient:red-blue", "-depth", "8"};
    QByteArray commands;
    for (const QString& seed : seeds)
        for (const QString& suffix : kFormats) {
            sources.push_back(drawSource(seed.toUInt(), suffix, dir.path()));
            if (suffix == "tif")
                magick << "-endian" << (seed.toUInt() % 2 ? "MSB" : "LSB");
            magick << "-write" << sources.back().path;
            for (const QString& line : sources.back().tagging)
                commands += line.toUtf8() + '\n';
            commands += "-overwrite_original\n" + sources.back().path.toUtf8() + "\n-execute\n";
        }
    if (qEnvironmentVariableIsSet("ORVIK_META_KEEP")) {
        QFile recipe(dir.filePath("tagging.args"));
        if (recipe.open(QIODevice::WriteOnly))
            recipe.write(commands);
    }
    magick << "null:";
    // One ImageMagick run makes them all, one exiftool process tags them
    // all and reads them back.
    OrvikTest::toolOutput("convert", magick);
    ExifTool exiftool;
    exiftool.run(commands);

    struct Saved {
        const Source* source;
        QString path;
        bool viaProject;
    };
    std::vector<Saved> saved;
    QStringList all, outputs;
    for (const Source& s : sources) {
        all << s.path;
        Draw d(qHash(s.path));
        const int at = int(kFormats.indexOf(s.suffix));
        for (const QString& target : kFormats) {
            const int step = (int(kFormats.indexOf(target)) - at + int(kFormats.size())) % int(kFormats.size());
            if (!everyTarget && step != 1 && step != 2)
                continue;
            const bool viaProject = d.coin(40);
            const bool bigEndian = d.coin();
            const QString path = QDir(dir.path()).filePath(
                QStringLiteral("%1-%2%3%4.%5")
                    .arg(QFileInfo(s.path).completeBaseName(), s.suffix, viaProject ? "-orvik" : "",
                         target == "tif" && bigEndian ? "-mm" : "", target));
            EXPECT_TRUE(loadAndSave(s.path, path, viaProject, bigEndian)) << path.toStdString();
            saved.push_back({&s, path, viaProject});
            outputs << path;
        }
    }
    const std::map<QString, Tags> tags = readTags(exiftool, all + outputs);
    {
        // exiv2 reads every saved file without a word of complaint.
        QProcess exiv2;
        exiv2.start("exiv2", QStringList{"-pa"} + outputs);
        ASSERT_TRUE(exiv2.waitForFinished(60000));
        const QByteArray complaints = exiv2.readAllStandardError();
        EXPECT_TRUE(complaints.isEmpty()) << complaints.left(2000).toStdString();
    }

    for (const Saved& out : saved) {
        const QString name = QFileInfo(out.path).fileName();
        SCOPED_TRACE(name.toStdString());
        const Source& s = *out.source;
        const QString target = QFileInfo(out.path).suffix();
        ASSERT_TRUE(tags.count(name)) << "exiftool read nothing";
        const Tags& before = tags.at(QFileInfo(s.path).fileName());
        const Tags& after = tags.at(name);
        for (const auto& [key, values] : before) {
            Kind kind;
            if (!kindOf(key, &kind) || !holds(s.suffix, kind) || !holds(target, kind))
                continue;
            const auto it = after.find(key);
            if (it == after.end()) {
                ADD_FAILURE() << key.toStdString() << " lost: " << joined(values).toStdString();
                continue;
            }
            if (it->second.size() != values.size()) {
                ADD_FAILURE() << key.toStdString() << " " << values.size() << " times, now " << it->second.size()
                              << ": " << joined(it->second).toStdString();
                continue;
            }
            for (int i = 0; i < values.size(); ++i)
                EXPECT_TRUE(sameValue(key, it->second[i], values[i]))
                    << key.toStdString() << ": " << values[i].left(200).toStdString() << " read as "
                    << it->second[i].left(200).toStdString();
        }
        // Nor does a tag come from nowhere: only those the WebP reader takes
        // from the packet's properties where the EXIF has none, and the
        // working profile every writer embeds for a picture without one.
        const bool hadProfile = before.count("ICC-header:ProfileVersion") > 0;
        for (const auto& [key, values] : after) {
            Kind kind;
            if (!kindOf(key, &kind) || !holds(s.suffix, kind) || !holds(target, kind) || before.count(key) ||
                (kind == Profile && !hadProfile))
                continue;
            static const std::map<QString, QString> fromXmp = {{"IFD0:Artist", "XMP-dc:Creator"},
                                                               {"IFD0:Copyright", "XMP-dc:Rights"},
                                                               {"ExifIFD:DateTimeOriginal", "XMP-xmp:CreateDate"},
                                                               {"ExifIFD:UserComment", "XMP-dc:Description"}};
            const auto property = fromXmp.find(key);
            if (s.suffix == "webp" && property != fromXmp.end() && before.count(property->second)) {
                const QString first = before.at(property->second).first().section('|', 0, 0);
                EXPECT_EQ(values, QStringList{key.endsWith("DateTimeOriginal") ? first.left(19) : first})
                    << key.toStdString() << " from " << property->second.toStdString();
                continue;
            }
            ADD_FAILURE() << key.toStdString() << " appeared: " << joined(values).toStdString();
        }
        // Upright pixels, shown as stored.
        const auto size = [](const Tags& t) {
            const auto it = t.find("Composite:ImageSize");
            return it == t.end() ? QString() : it->second.first();
        };
        QStringList wh = size(before).split(' ');
        if (s.orientation > 4 && wh.size() == 2)
            std::swap(wh[0], wh[1]);
        EXPECT_EQ(size(after), wh.join(' '));
        if (after.count("IFD0:Orientation"))
            EXPECT_EQ(after.at("IFD0:Orientation"), QStringList{"1"});
        const Resolution r0 = resolutionOf(before, s.suffix), r1 = resolutionOf(after, target);
        EXPECT_NEAR(r1.x, r0.x, 0.03);
        EXPECT_NEAR(r1.y, r0.y, 0.03);
        if (r0.unit && r1.unit)
            EXPECT_EQ(r1.unit, r0.unit);
        // Whatever exiftool finds wrong in a saved file and not in its
        // source, but for its minor remarks and two of its TIFF rules: an
        // IPTC block typed UNDEFINED, as the tag's registration has it, and
        // a GPS directory without a processing method.
        const auto remark = [](const QString& w) {
            return w.startsWith("[minor]") || w.contains("(undef) for IFD0 0x83bb IPTC-NAA") ||
                   w.startsWith("Missing required TIFF GPS tag 0x001b");
        };
        for (const char* key : {"ExifTool:Warning", "ExifTool:Error"}) {
            const auto was = before.find(key);
            const auto now = after.find(key);
            if (now == after.end())
                continue;
            for (const QString& w : now->second)
                if (!remark(w) && (was == before.end() || !was->second.contains(w)))
                    ADD_FAILURE() << key << ": " << w.toStdString();
        }
    }
}

} // namespace

// Seed 0 draws every tag, spread over the sources, each saved in two other
// formats (exiftool takes a second for each); ORVIK_META_SEEDS
// (blank-separated) hunts with others, every source in every format.
TEST(NativeSeededMetadata, TaggedPhotosKeepEveryTagTheTargetHolds)
{
    const QByteArray env = qgetenv("ORVIK_META_SEEDS");
    if (env.isEmpty())
        return runSeeds({QStringLiteral("0")}, false);
    // A long hunt goes in batches of a size the tools read in a minute.
    const QStringList all = QString::fromLatin1(env).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int i = 0; i < all.size(); i += 16)
        runSeeds(all.mid(i, 16), true);
}
