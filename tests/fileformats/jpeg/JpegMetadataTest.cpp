// JPEG metadata carried through a load and a save, with exiftool's report
// of the file before and after as the reference.

#include "fileformats/bmp/RasterTestSupport.h"

#include "document/DocumentData.h"
#include "fileformats/jpeg/FileFormatJpeg.h"
#include "fileformats/jpeg/JpegFileStruct.h"
#include "fileformats/png/FileFormatPNG.h"
#include "fileformats/psd/FileFormatPSD.h"
#include "fileformats/tiff/FileFormatTiff.h"
#include "fileformats/webp/FileFormatWebp.h"
#include "platform/CodePage.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QMap>
#include <QTemporaryDir>
#include <QTextCodec>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

using namespace RasterTest;
using namespace Orvik::Document::FileFormat;

namespace {

// What l loaded, saved by format with its profile and Exif into path.
::testing::AssertionResult saveLoadedAs(FileFormatBase& format, const Loaded& l, const QString& path)
{
    SaveOptionsRef o =
        format.CreateSaveOptions(2, kTypeUInt8, l.plane.size(), FeatureProfile | FeatureExif, 0, QStringLiteral("t"));
    FileSaveOptionsBase* request = o.data();
    request->setUsedExif(true);
    format.PrepareSaveFromPlane(request, l.plane, l.plane.profile(), l.meta);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    request->m_pDevice = &buffer;
    const bool saved = format.Save(request, nullptr);
    request->m_pDevice = nullptr;
    if (!saved)
        return ::testing::AssertionFailure() << format.m_LastError.toStdString();
    if (!OrvikTest::writeFileBytes(path, buffer.data()))
        return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
    return ::testing::AssertionSuccess();
}

// l saved into dir by each writer named by a file's suffix (.jpg, .psd,
// .tif, .webp); check looks at each saved file.
void forEachWriter(const Loaded& l, const QTemporaryDir& dir, std::initializer_list<const char*> names,
                   const std::function<void(const QString& out)>& check)
{
    FileFormatJpeg jpeg;
    FileFormatPSD psd;
    FileFormatTiff tiff;
    FileFormatWebp webp;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const QString n = QString::fromLatin1(name);
        FileFormatBase& format = n.endsWith(".jpg")   ? static_cast<FileFormatBase&>(jpeg)
                                 : n.endsWith(".psd") ? static_cast<FileFormatBase&>(psd)
                                 : n.endsWith(".tif") ? static_cast<FileFormatBase&>(tiff)
                                                      : static_cast<FileFormatBase&>(webp);
        const QString out = dir.filePath(n);
        ASSERT_TRUE(saveLoadedAs(format, l, out));
        check(out);
    }
}

QByteArray saveJpegWithMeta(const PixelPlane& plane, const Orvik::Document::MetaData::ptr_t& meta,
                            QString* error)
{
    FileFormatJpeg format;
    SaveOptionsRef o = format.CreateSaveOptions(2, kTypeUInt8, plane.size(), FeatureProfile | FeatureExif, 0,
                                                QStringLiteral("t"));
    auto* jpeg = dynamic_cast<FileSaveOptionsJpeg*>(o.data());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    jpeg->m_Plane = plane;
    jpeg->m_pDevice = &buffer;
    jpeg->m_MetaData = meta;
    if (!format.Save(jpeg, nullptr))
        *error = format.m_LastError;
    return buffer.data();
}

// A plain JPEG of ImageMagick's to which exiftool adds what a case needs.
QString jpegMetaBase(const QTemporaryDir& dir, const QString& name, const QStringList& exiftoolArgs)
{
    const QString path = dir.filePath(name);
    if (!runTool("convert", {"-size", "32x24", "xc:orange", path}))
        return {};
    QByteArray out;
    if (!exiftoolArgs.isEmpty() &&
        !runTool("exiftool", QStringList{"-q", "-overwrite_original"} << exiftoolArgs << path, &out))
        return {};
    return path;
}

} // namespace

// exiftool reads and writes the text tags as UTF-8: what it wrote is what we
// load, and what we save is what it reads back, whatever the system's own
// 8-bit encoding (a Western Windows one here, as locale and as code page).
// Texts that older writers put down as Latin-1 read as Latin-1.
TEST(JpegMetadata, NonAsciiTextTagsKeepTheirCharacters)
{
    FileFormatJpeg jpeg;
    FileFormatPSD psd;
    FileFormatWebp webp;
    const struct {
        const char* name;
        FileFormatBase* format;
        Loaded (*load)(const QByteArray&, bool, QImage*);
        bool descriptionInStd; // else it stays in the directory read
    } formats[] = {{"in.jpg", &jpeg, &loadWith<FileFormatJpeg>, false},
                   {"in.psd", &psd, &loadWith<FileFormatPSD>, false},
                   {"in.webp", &webp, &loadWith<FileFormatWebp>, true}};
    const struct {
        const char* value;
        const char* charset;
    } values[] = {{"plain", "UTF8"}, {"Jürgen Ødegård", "UTF8"}, {"東京 café", "UTF8"}, {"Jürgen Ødegård", "Latin"}};
    const struct {
        const char* tag;
        const char* std;
    } tags[] = {{"Artist", "Author"},
                {"Copyright", "Copyright"},
                {"Make", "Make"},
                {"Model", "Model"},
                {"ImageDescription", nullptr}};
    struct EightBit {
        QTextCodec* locale = QTextCodec::codecForLocale();
        int codePage = Orvik::Platform::ansiCodePage();
        void set() const
        {
            QTextCodec::setCodecForLocale(QTextCodec::codecForName("windows-1252"));
            Orvik::Platform::setAnsiCodePage(1252);
        }
        void reset() const
        {
            QTextCodec::setCodecForLocale(locale);
            Orvik::Platform::setAnsiCodePage(codePage);
        }
        ~EightBit() { reset(); }
    } eightBit;
    // exiftool's IFD0 texts of a file, by tag name.
    const auto ifd0Texts = [&](const QString& path, const char* charset) {
        QStringList args{"-charset", QString("exif=") + charset, "-s"};
        for (const auto& t : tags)
            args << QString("-IFD0:") + t.tag;
        QMap<QString, QString> texts;
        for (const QString& line : exiftoolReport(path, args).split('\n')) {
            const int colon = line.indexOf(QLatin1String(": "));
            if (colon > 0)
                texts[line.left(colon).trimmed()] = line.mid(colon + 2);
        }
        return texts;
    };
    QTemporaryDir dir;
    for (const auto& f : formats) {
        for (const auto& v : values) {
            SCOPED_TRACE(std::string(f.name) + " " + v.value + " " + v.charset);
            const QString in = dir.filePath(f.name);
            QFile::remove(in);
            ASSERT_TRUE(runTool("convert", {"-size", "32x24", "xc:orange", in}));
            QStringList args{"-q", "-overwrite_original", "-charset", QString("exif=") + v.charset};
            for (const auto& t : tags)
                args << QString("-%1=%2").arg(t.tag, QString::fromUtf8(v.value));
            QByteArray log;
            ASSERT_TRUE(runTool("exiftool", args << in, &log)) << log.constData();
            // Only around our load and save: the tools take their arguments in
            // the system's encoding.
            eightBit.set();
            const Loaded l = f.load(OrvikTest::fileBytes(in), false, nullptr);
            const QString out = dir.filePath("out" + QString(f.name).mid(2));
            const bool saved = l.ok && saveLoadedAs(*f.format, l, out);
            eightBit.reset();
            ASSERT_TRUE(l.ok) << l.error.toStdString();
            ASSERT_TRUE(saved);
            const QMap<QString, QString> read = ifd0Texts(in, v.charset), written = ifd0Texts(out, "UTF8");
            for (const auto& t : tags) {
                SCOPED_TRACE(t.tag);
                ASSERT_EQ(read.value(t.tag).toStdString(), v.value);
                const char* section = t.std || f.descriptionInStd ? "/STD" : "/TMP/IFD0";
                EXPECT_EQ(metaValue(l, section, t.std ? t.std : t.tag).toString().toStdString(), v.value);
                EXPECT_EQ(written.value(t.tag).toStdString(), v.value);
            }
        }
    }
}

namespace {

// The segments of a JPEG file before its first scan, and the rest.
struct JpegMetaSplit {
    QByteArray start;
    std::vector<QByteArray> segments;
    QByteArray rest;
};

JpegMetaSplit jpegMetaSplit(const QByteArray& file)
{
    JpegMetaSplit s{file.left(2), {}, {}};
    int at = 2;
    while (at + 4 <= file.size() && std::uint8_t(file[at]) == 0xFF && std::uint8_t(file[at + 1]) != 0xDA) {
        const int length = std::uint8_t(file[at + 2]) << 8 | std::uint8_t(file[at + 3]);
        s.segments.push_back(file.mid(at, 2 + length));
        at += 2 + length;
    }
    s.rest = file.mid(at);
    return s;
}

bool isExtendedXmpSegment(const QByteArray& segment)
{
    return std::uint8_t(segment[1]) == 0xE1 &&
           segment.mid(4, 35) == QByteArray("http://ns.adobe.com/xmp/extension/", 35);
}

} // namespace

// A packet longer than one segment (exiftool moves its longest properties
// into the extension): the extension is kept and written back so exiftool
// reads the whole packet again, whatever the order of its segments; an
// extension that is incomplete or does not hash to its GUID is dropped.
TEST(JpegMetadata, ExtendedXmpKeptWhole)
{
    QTemporaryDir dir;
    QString words;
    for (int i = 0; i < 30000; ++i)
        words += QString("w%1 ").arg(i);
    ASSERT_TRUE(OrvikTest::writeFileBytes(dir.filePath("long.txt"), words.toUtf8()));
    const QString made = jpegMetaBase(
        dir, "made.jpg", {"-XMP-dc:Description<=" + dir.filePath("long.txt"), "-XMP-dc:Title=Short"});
    ASSERT_FALSE(made.isEmpty());
    const JpegMetaSplit split = jpegMetaSplit(OrvikTest::fileBytes(made));
    std::vector<QByteArray> main, extension;
    for (const QByteArray& s : split.segments)
        (isExtendedXmpSegment(s) ? extension : main).push_back(s);
    ASSERT_GE(extension.size(), 2u);
    const auto join = [&](const std::vector<QByteArray>& ext) {
        QByteArray file = split.start;
        for (const QByteArray& s : main)
            file += s;
        for (const QByteArray& s : ext)
            file += s;
        return file + split.rest;
    };
    std::vector<QByteArray> reversed(extension.rbegin(), extension.rend());
    std::vector<QByteArray> changed = extension;
    changed.back()[changed.back().size() / 2] = changed.back()[changed.back().size() / 2] ^ 1;
    std::vector<QByteArray> repeated = extension;
    repeated.push_back(extension.front());
    const struct {
        const char* name;
        std::vector<QByteArray> extension;
        bool kept;
    } cases[] = {
        {"as exiftool writes it", extension, true},
        {"segments in reverse", reversed, true},
        {"a segment twice", repeated, true},
        {"a byte changed", changed, false},
        {"the last segment missing", std::vector<QByteArray>(extension.begin(), extension.end() - 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString in = dir.filePath("in.jpg"), out = dir.filePath("out.jpg");
        ASSERT_TRUE(OrvikTest::writeFileBytes(in, join(c.extension)));
        const Loaded l = loadWith<FileFormatJpeg>(OrvikTest::fileBytes(in));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        EXPECT_EQ(metaValue(l, "/XMP", "ExtendedXMP").isValid(), c.kept);
        QString error;
        ASSERT_TRUE(OrvikTest::writeFileBytes(out, saveJpegWithMeta(l.plane, l.meta, &error)));
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(exiftoolReport(out, {"-s3", "-XMP-dc:Title"}), "Short");
        const QString description = exiftoolReport(out, {"-s3", "-XMP-dc:Description"});
        if (c.kept) {
            EXPECT_EQ(description, exiftoolReport(made, {"-s3", "-XMP-dc:Description"}));
            EXPECT_EQ(description, words.trimmed());
        } else {
            EXPECT_TRUE(description.isEmpty());
        }
        const QString warnings = exiftoolReport(out, {"-validate", "-warning", "-a", "-s3"});
        EXPECT_FALSE(warnings.contains("XMP")) << warnings.toStdString();
    }
}

// Exif read from a WebP file (its GPS directory, flash and ISO kept below
// "EXIF" in parts) reaches a JPEG, PSD or TIFF save: exiftool reads the same
// tags from our file as from the source, with the GPS directory where it
// belongs.
TEST(JpegMetadata, ExifOfAWebpSavedByTheTagWriters)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("in.webp");
    ASSERT_TRUE(runTool("convert", {"-size", "32x24", "xc:orange", in}));
    QByteArray log;
    ASSERT_TRUE(
        runTool("exiftool",
                {"-q", "-overwrite_original", "-GPSVersionID=2.3.0.0", "-GPSLatitudeRef=N",
                 "-GPSLatitude=48.8584", "-GPSAltitude=35.5", "-GPSMapDatum=WGS-84", "-InteropIndex=R98",
                 "-ExposureTime=0.01", "-ExifIFD:Flash#=25", "-ExifIFD:ISO=400", in},
                &log))
        << log.constData();
    const Loaded l = loadWith<FileFormatWebp>(OrvikTest::fileBytes(in));
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    const QStringList report{"-a",
                             "-G1",
                             "-n",
                             "-s",
                             "-GPS:all",
                             "-InteropIFD:all",
                             "-ExifIFD:ExposureTime",
                             "-ExifIFD:Flash",
                             "-ExifIFD:ISO"};
    const QString expected = exiftoolReport(in, report);
    ASSERT_TRUE(expected.contains("GPSLatitude") && expected.contains("Flash")) << expected.toStdString();
    forEachWriter(l, dir, {"out.jpg", "out.psd", "out.tif"}, [&](const QString& out) {
        EXPECT_EQ(exiftoolReport(out, report).toStdString(), expected.toStdString());
        const QString warnings = exiftoolReport(out, {"-validate", "-warning", "-a", "-s3"});
        EXPECT_FALSE(warnings.contains("Wrong IFD")) << warnings.toStdString();
    });
}

namespace {

// exiftool's XMP tags of a file, sorted and without the note that names an
// extension: where the properties sit is the writer's choice, what they say
// is not.
QStringList jpegMetaXmpReport(const QString& path)
{
    QStringList lines = exiftoolReport(path, {"-a", "-G1", "-n", "-s", "-XMP:all"}).split('\n');
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [](const QString& line) { return line.contains("HasExtendedXMP"); }),
                lines.end());
    lines.sort();
    return lines;
}

// The first line two reports differ in, cut short: the long values would
// flood the log.
std::string jpegMetaFirstDifference(const QStringList& a, const QStringList& b)
{
    for (int i = 0; i < std::max(a.size(), b.size()); ++i)
        if (i >= a.size() || i >= b.size() || a[i] != b[i])
            return QString("line %1: '%2' against '%3'")
                .arg(i)
                .arg(a.value(i).left(120), b.value(i).left(120))
                .toStdString();
    return {};
}

// What a file with our XMP must show: exiftool reads the expected
// properties, and warns of nothing in XMP.
void expectXmpReadAs(const QString& path, const QStringList& expected)
{
    EXPECT_EQ(jpegMetaFirstDifference(jpegMetaXmpReport(path), expected), "");
    const QString warnings = exiftoolReport(path, {"-validate", "-warning", "-a", "-s3"});
    EXPECT_FALSE(warnings.contains("XMP")) << warnings.toStdString();
}

// The loaded image saved as JPEG with one metadata value.
QByteArray jpegWithValue(const Loaded& l, const char* section, const char* key, const QVariant& value)
{
    Orvik::Document::MetaData::ptr_t meta(new Orvik::Document::MetaData);
    meta.detach()->SectionForEdit(section).detach()->SetValue(key, value);
    QString error;
    const QByteArray bytes = saveJpegWithMeta(l.plane, meta, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return bytes;
}

QByteArray jpegMetaWords(int count, const char* stem)
{
    QByteArray words;
    for (int i = 0; i < count; ++i)
        words += stem + QByteArray::number(i) + ' ';
    return words.trimmed();
}

} // namespace

// A packet longer than one segment, as another format keeps it: the longest
// properties go to the extension, the rest stays in a main packet that fits,
// and exiftool reads every property back as the packet had it.
TEST(JpegMetadata, LongXmpPacketSplitIntoItsExtension)
{
    QTemporaryDir dir;
    ASSERT_TRUE(OrvikTest::writeFileBytes(dir.filePath("long.txt"), jpegMetaWords(30000, "w")));
    ASSERT_TRUE(OrvikTest::writeFileBytes(dir.filePath("half.txt"), jpegMetaWords(6000, "h")));
    const auto exiftoolPacket = [&](const QString& name, const QStringList& args) {
        const QString path = dir.filePath(name);
        QByteArray log;
        runTool("exiftool", QStringList{"-q", "-o", path} << args, &log);
        return OrvikTest::fileBytes(path);
    };
    const QByteArray label = jpegMetaWords(12000, "a");
    // As some writers do: one description a namespace, simple values as attributes.
    const QByteArray handMade =
        "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n <rdf:RDF "
        "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
        "  <rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" xmp:Rating=\"3\" "
        "xmp:Label=\"" +
        label +
        "\"/>\n"
        "  <rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
        "   <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">Tom &amp; Jerry</rdf:li></rdf:Alt></dc:title>\n"
        "   <dc:subject><rdf:Bag><rdf:li>one</rdf:li><rdf:li>two</rdf:li></rdf:Bag></dc:subject>\n"
        "  </rdf:Description>\n </rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
    const struct {
        const char* name;
        QByteArray packet;
    } cases[] = {
        {"one long description", exiftoolPacket("a.xmp", {"-XMP-dc:Description<=" + dir.filePath("long.txt"),
                                                          "-XMP-dc:Title=Short", "-XMP-xmp:Rating=3"})},
        {"two properties that fit only apart",
         exiftoolPacket("b.xmp",
                        {"-XMP-dc:Description<=" + dir.filePath("half.txt"),
                         "-XMP-photoshop:Instructions<=" + dir.filePath("half.txt"), "-XMP-dc:Title=Short"})},
        {"a long attribute among descriptions", handMade},
    };
    const QString base = jpegMetaBase(dir, "base.jpg", {});
    ASSERT_FALSE(base.isEmpty());
    const Loaded l = loadWith<FileFormatJpeg>(OrvikTest::fileBytes(base));
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.packet.size(), JpegFileStruct::kMaxXmpPacket);
        const QString source = dir.filePath("source.xmp");
        ASSERT_TRUE(OrvikTest::writeFileBytes(source, c.packet));
        const QStringList expected = jpegMetaXmpReport(source);
        ASSERT_GE(expected.size(), 3) << expected.join('\n').left(500).toStdString();
        const QString out = dir.filePath("out.jpg");
        ASSERT_TRUE(OrvikTest::writeFileBytes(out, jpegWithValue(l, "/XMP", "XMLPacket", c.packet)));
        expectXmpReadAs(out, expected);
        // Read back by ourselves: the packet names the extension we wrote.
        const Loaded back = loadWith<FileFormatJpeg>(OrvikTest::fileBytes(out));
        ASSERT_TRUE(back.ok);
        EXPECT_TRUE(metaValue(back, "/XMP", "ExtendedXMP").isValid());
        // A reader without extensions still finds the short title: the long
        // properties left, not the short ones.
        const JpegMetaSplit split = jpegMetaSplit(OrvikTest::fileBytes(out));
        QByteArray mainOnly = split.start;
        for (const QByteArray& segment : split.segments)
            if (!isExtendedXmpSegment(segment))
                mainOnly += segment;
        const QString stripped = dir.filePath("main-only.jpg");
        ASSERT_TRUE(OrvikTest::writeFileBytes(stripped, mainOnly + split.rest));
        EXPECT_EQ(exiftoolReport(stripped, {"-s3", "-XMP-dc:Title"}).toStdString(),
                  exiftoolReport(source, {"-s3", "-XMP-dc:Title"}).toStdString());
    }
}

// Extended XMP read from a JPEG reaches formats without the segment limit
// merged into their one packet: exiftool reads the same properties there,
// and no note names an extension that is not there.
TEST(JpegMetadata, ExtendedXmpMergedIntoTheOnePacketOfOtherFormats)
{
    QTemporaryDir dir;
    ASSERT_TRUE(OrvikTest::writeFileBytes(dir.filePath("long.txt"), jpegMetaWords(30000, "w")));
    const QString in = jpegMetaBase(
        dir, "in.jpg", {"-XMP-dc:Description<=" + dir.filePath("long.txt"), "-XMP-dc:Title=Short"});
    ASSERT_FALSE(in.isEmpty());
    ASSERT_TRUE(exiftoolReport(in, {"-s3", "-XMP-xmpNote:HasExtendedXMP"}).size() == 32);
    const QStringList expected = jpegMetaXmpReport(in);
    ASSERT_TRUE(expected.join('\n').contains("Description") && expected.join('\n').contains("Short"));
    const Loaded l = loadWith<FileFormatJpeg>(OrvikTest::fileBytes(in));
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    forEachWriter(l, dir, {"out.psd", "out.tif", "out.webp"}, [&](const QString& out) {
        expectXmpReadAs(out, expected);
        EXPECT_TRUE(exiftoolReport(out, {"-s3", "-XMP-xmpNote:HasExtendedXMP"}).isEmpty());
    });
}

// The text tags of a camera's or an editor's file, as exiftool writes them,
// loaded from a JPEG or a WebP file and saved through each writer: exiftool
// reads from our file what it read from the source (our own Software and
// DateTime aside, which a save sets).
TEST(JpegMetadata, TextTagsKeptByEveryWriter)
{
    const struct {
        const char* tag;
        const char* value;
    } tags[] = {
        {"IFD0:ImageDescription", "Descr ü 東京"},
        {"IFD0:DocumentName", "Döc name"},
        {"IFD0:HostComputer", "Höst"},
        {"IFD0:Artist", "Jürgen Ødegård"},
        {"IFD0:Copyright", "© 2026 Ødegård"},
        {"IFD0:Make", "Mäke"},
        {"IFD0:Model", "Mödel"},
        {"IFD0:XPTitle", "XP Tïtle 東京"},
        {"IFD0:XPComment", "XP cömment"},
        {"IFD0:XPAuthor", "XP Äuthor"},
        {"IFD0:XPKeywords", "k1;kö2"},
        {"IFD0:XPSubject", "XP sübject"},
        {"ExifIFD:UserComment", "Üser comment"},
        {"ExifIFD:ImageUniqueID", "0123456789abcdef0123456789abcdef"},
        {"ExifIFD:DateTimeOriginal", "2020:01:02 03:04:05"},
        {"ExifIFD:SubSecTimeOriginal", "123"},
        {"ExifIFD:OffsetTime", "+01:00"},
        {"ExifIFD:OffsetTimeOriginal", "-05:30"},
        {"ExifIFD:OwnerName", "Öwner"},
        {"ExifIFD:SerialNumber", "SN123"},
        {"ExifIFD:LensMake", "Lens maker"},
        {"ExifIFD:LensModel", "Lens 24-70mm"},
        {"ExifIFD:LensSerialNumber", "L987"},
        {"ExifIFD:LensInfo", "24 70 2.8 2.8"},
        {"GPS:GPSMapDatum", "WGS-84"},
        {"GPS:GPSDateStamp", "2020:01:02"},
        {"GPS:GPSAreaInformation", "Paris"},
    };
    QTemporaryDir dir;
    QStringList args{"-q", "-overwrite_original"}, report{"-a", "-G1", "-s"};
    for (const auto& t : tags) {
        args << QString("-%1=%2").arg(t.tag, QString::fromUtf8(t.value));
        report << QString("-") + t.tag;
    }
    // A WebP file's reader keeps its directories in its own form.
    const struct {
        const char* name;
        Loaded (*load)(const QByteArray&, bool, QImage*);
    } sources[] = {{"in.jpg", &loadWith<FileFormatJpeg>}, {"in.webp", &loadWith<FileFormatWebp>}};
    for (const auto& s : sources) {
        SCOPED_TRACE(s.name);
        const QString in = dir.filePath(s.name);
        QByteArray log;
        ASSERT_TRUE(runTool("convert", {"-size", "32x24", "xc:orange", in}));
        ASSERT_TRUE(runTool("exiftool", QStringList(args) << in, &log)) << log.constData();
        const QString expected = exiftoolReport(in, report);
        ASSERT_EQ(expected.count('\n') + 1, int(std::size(tags))) << expected.toStdString();
        const Loaded l = s.load(OrvikTest::fileBytes(in), false, nullptr);
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        forEachWriter(l, dir, {"out.jpg", "out.psd", "out.tif", "out.webp"}, [&](const QString& out) {
            EXPECT_EQ(exiftoolReport(out, report).toStdString(), expected.toStdString());
        });
    }
}

// Editors leave white space before the packet's trailer to edit it in
// place, at times more than a segment holds: the padding may go, the
// properties stay, in one segment when they fit, and exiftool reads them.
TEST(JpegMetadata, PaddedXmpPacketKept)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("source.xmp");
    QByteArray log;
    ASSERT_TRUE(runTool("exiftool", {"-q", "-o", source, "-XMP-dc:Title=Tïtle 東京", "-XMP-dc:Description=Dëscription",
                                     "-XMP-dc:Subject=one", "-XMP-dc:Subject=two"},
                        &log))
        << log.constData();
    const QByteArray bare = OrvikTest::fileBytes(source);
    const int trailer = bare.lastIndexOf("<?xpacket end=");
    ASSERT_GT(trailer, 0);
    const auto padded = [&](int lines, const QByteArray& end) {
        QByteArray packet = bare.left(trailer);
        for (int i = 0; i < lines; ++i)
            packet += QByteArray(99, ' ') + '\n';
        return packet + end;
    };
    const struct {
        const char* name;
        QByteArray packet;
    } cases[] = {
        {"the usual 2 KB, double quotes", padded(20, "<?xpacket end=\"w\"?>")},
        {"more than a segment holds", padded(700, "<?xpacket end='w'?>")},
        {"more than a segment holds, read-only", padded(700, "<?xpacket end=\"r\"?>")},
    };
    const QString base = jpegMetaBase(dir, "base.jpg", {});
    ASSERT_FALSE(base.isEmpty());
    const Loaded l = loadWith<FileFormatJpeg>(OrvikTest::fileBytes(base));
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(OrvikTest::writeFileBytes(source, c.packet));
        const QStringList expected = jpegMetaXmpReport(source);
        ASSERT_TRUE(expected.join('\n').contains("Tïtle 東京")) << expected.join('\n').toStdString();
        const QString out = dir.filePath("out.jpg");
        ASSERT_TRUE(OrvikTest::writeFileBytes(out, jpegWithValue(l, "/XMP", "XMLPacket", c.packet)));
        expectXmpReadAs(out, expected);
        EXPECT_TRUE(exiftoolReport(out, {"-s3", "-XMP-xmpNote:HasExtendedXMP"}).isEmpty());
        // And read back by ourselves with its padding.
        const Loaded back = loadWith<FileFormatJpeg>(OrvikTest::fileBytes(out));
        ASSERT_TRUE(back.ok);
        EXPECT_TRUE(metaValue(back, "/XMP", "XMLPacket").toByteArray().endsWith(c.packet.right(19)));
    }
}

// A version 4 profile whose description and copyright come in thirty
// languages (colord's): every writer embeds it with all of them.
TEST(JpegMetadata, TranslatedProfileTextsKeptByEveryWriter)
{
    QTemporaryDir dir;
    const QString in = jpegMetaBase(dir, "in.jpg", {"-ICC_Profile<=/usr/share/color/icc/colord/AdobeRGB1998.icc"});
    ASSERT_FALSE(in.isEmpty());
    const QStringList report{"-a", "-G1", "-s", "-ICC_Profile:ProfileDescription*", "-ICC_Profile:ProfileCopyright*"};
    const QString expected = exiftoolReport(in, report);
    ASSERT_GT(expected.count("ProfileDescription"), 20) << expected.toStdString();
    Loaded l = loadWith<FileFormatJpeg>(OrvikTest::fileBytes(in));
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    l.plane.setProfile(l.profile);
    forEachWriter(l, dir, {"out.jpg", "out.psd", "out.tif", "out.webp"}, [&](const QString& out) {
        EXPECT_EQ(exiftoolReport(out, report).toStdString(), expected.toStdString());
    });
}

// The comments of a file, as wrjpgcom and exiftool put them down, survive
// our load and save: rdjpgcom (bytes, one line per segment) and exiftool
// read the same from both files.
TEST(JpegMetadata, CommentsKeptThroughASave)
{
    QTemporaryDir dir;
    const QString base = jpegMetaBase(dir, "base.jpg", {});
    ASSERT_FALSE(base.isEmpty());
    ASSERT_TRUE(OrvikTest::writeFileBytes(dir.filePath("latin1.txt"), QByteArray("caf\xE9\nsecond line")));
    // Each step adds one comment segment after those already there.
    const auto wrjpgcom = [&](const QString& in, const QStringList& args, const QString& out) {
        QByteArray bytes;
        return runTool("wrjpgcom", QStringList(args) << in, &bytes) && OrvikTest::writeFileBytes(out, bytes);
    };
    const struct {
        const char* name;
        std::vector<QStringList> wrjpgcomSteps;
        QString exiftoolComment;
    } cases[] = {
        {"one comment", {{"-comment", "Made on a Tuesday"}}, {}},
        {"two comments, Latin-1 bytes and a line break",
         {{"-comment", "first"}, {"-cfile", dir.filePath("latin1.txt")}},
         {}},
        {"UTF-8 of exiftool's", {}, QStringLiteral("Tōkyō 東京 café")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString in = dir.filePath("in.jpg"), out = dir.filePath("out.jpg");
        ASSERT_TRUE(OrvikTest::writeFileBytes(in, OrvikTest::fileBytes(base)));
        for (const QStringList& step : c.wrjpgcomSteps) {
            ASSERT_TRUE(wrjpgcom(in, step, dir.filePath("step.jpg")));
            ASSERT_TRUE(OrvikTest::writeFileBytes(in, OrvikTest::fileBytes(dir.filePath("step.jpg"))));
        }
        if (!c.exiftoolComment.isEmpty()) {
            QByteArray log;
            ASSERT_TRUE(runTool("exiftool", {"-q", "-overwrite_original", "-Comment=" + c.exiftoolComment, in}, &log))
                << log.constData();
        }
        QByteArray expected, got;
        ASSERT_TRUE(runTool("rdjpgcom", {"-raw", in}, &expected));
        ASSERT_FALSE(expected.isEmpty());
        const Loaded l = loadWith<FileFormatJpeg>(OrvikTest::fileBytes(in));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        FileFormatJpeg jpeg;
        ASSERT_TRUE(saveLoadedAs(jpeg, l, out));
        ASSERT_TRUE(runTool("rdjpgcom", {"-raw", out}, &got));
        EXPECT_EQ(got, expected);
        const QStringList report{"-a", "-s3", "-Comment"};
        EXPECT_EQ(exiftoolReport(out, report).toStdString(), exiftoolReport(in, report).toStdString());
    }
}

// A comment that no segment can hold goes over several; one that came from
// elsewhere with characters beyond Latin-1 goes down as UTF-8.
TEST(JpegMetadata, CommentsSplitAndEncodedOnSave)
{
    QTemporaryDir dir;
    const Loaded l = loadWith<FileFormatJpeg>(OrvikTest::fileBytes(jpegMetaBase(dir, "base.jpg", {})));
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    QByteArray longText;
    for (int i = 0; i < 70000; ++i)
        longText.append(char('a' + i % 26));
    const struct {
        const char* name;
        QString comment;
        QByteArray segments; // as rdjpgcom -raw prints them
    } cases[] = {
        {"longer than a segment", QString::fromLatin1(longText),
         longText.left(65533) + '\n' + longText.mid(65533) + '\n'},
        {"exactly one segment", QString::fromLatin1(longText.left(65533)), longText.left(65533) + '\n'},
        {"beyond Latin-1", QStringLiteral("Ωmega"), QByteArray("\xCE\xA9mega\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = dir.filePath("out.jpg");
        ASSERT_TRUE(OrvikTest::writeFileBytes(out, jpegWithValue(l, "/TMP/TEXT", "0", c.comment)));
        QByteArray got;
        ASSERT_TRUE(runTool("rdjpgcom", {"-raw", out}, &got));
        EXPECT_TRUE(got == c.segments) << got.size() << " bytes in " << got.count('\n') << " segments";
    }
}

// The EXIF version of the file read stays when it is newer than the
// writers' own 2.30 (its tags, such as the time offsets of 2.31, belong to
// it); an older one gives 2.30.
TEST(JpegMetadata, NewerExifVersionKeptByTheTagWriters)
{
    const struct {
        const char* read;
        const char* written;
    } cases[] = {{"0232", "0232"}, {"0231", "0231"}, {"0220", "0230"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        QTemporaryDir dir;
        const QString in =
            jpegMetaBase(dir, "in.jpg", {"-OffsetTimeOriginal=+02:00", QStringLiteral("-ExifVersion=%1").arg(c.read)});
        ASSERT_FALSE(in.isEmpty());
        ASSERT_EQ(exiftoolReport(in, {"-s3", "-ExifVersion"}).toStdString(), c.read);
        const Loaded l = loadWith<FileFormatJpeg>(OrvikTest::fileBytes(in));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        forEachWriter(l, dir, {"out.jpg", "out.psd", "out.tif"}, [&](const QString& out) {
            EXPECT_EQ(exiftoolReport(out, {"-s3", "-ExifVersion", "-OffsetTimeOriginal"}).toStdString(),
                      std::string(c.written) + "\n+02:00");
        });
    }
}

// The GPS processing method and area in UNICODE, from a big-endian JPEG or
// a little-endian WebP file, saved through each writer (of either byte
// order): exiv2 reads their character code and text as the source has them.
TEST(JpegMetadata, UnicodeGpsTextsKeptInTheWritersByteOrder)
{
    const QString method = QString::fromUtf8("Méthode"), area = QString::fromUtf8("Pärïs 東京");
    const QStringList value{"-q", "-K", "Exif.GPSInfo.GPSProcessingMethod", "-K", "Exif.GPSInfo.GPSAreaInformation",
                            "-Pv"};
    const QString expected = "charset=Unicode " + method + "\ncharset=Unicode " + area;
    const struct {
        const char* name;
        const char* order;
        Loaded (*load)(const QByteArray&, bool, QImage*);
    } sources[] = {{"in.jpg", "MM", &loadWith<FileFormatJpeg>}, {"in.webp", "II", &loadWith<FileFormatWebp>}};
    for (const auto& s : sources) {
        SCOPED_TRACE(s.name);
        QTemporaryDir dir;
        const QString in = dir.filePath(s.name);
        ASSERT_TRUE(runTool("convert", {"-size", "32x24", "xc:orange", in}));
        ASSERT_TRUE(runTool("exiftool", {"-q", "-overwrite_original", QStringLiteral("-ExifByteOrder#=%1").arg(s.order),
                                         "-GPSProcessingMethod=" + method, "-GPSAreaInformation=" + area, in}));
        QByteArray read;
        ASSERT_TRUE(runTool("exiv2", QStringList(value) << in, &read));
        ASSERT_EQ(QString::fromUtf8(read).trimmed().toStdString(), expected.toStdString());
        const Loaded l = s.load(OrvikTest::fileBytes(in), false, nullptr);
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        forEachWriter(l, dir, {"out.jpg", "out.psd", "out.tif", "out.webp"}, [&](const QString& out) {
            QByteArray saved;
            ASSERT_TRUE(runTool("exiv2", QStringList(value) << out, &saved));
            EXPECT_EQ(QString::fromUtf8(saved).trimmed().toStdString(), expected.toStdString());
        });
    }
}

// The JFIF header's whole-number density is what many readers show; it must
// be the nearest one to the document's resolution. A PNG holds its
// resolution per metre, so ImageMagick's "300 dpi" PNG is 11811 per metre,
// 299.9994 per inch, and its 72 dpi 2834 per metre, 71.98 per inch.
TEST(JpegMetadata, JfifDensityIsTheNearestWholeResolution)
{
    QTemporaryDir dir;
    FileFormatJpeg jpeg;
    const struct {
        QStringList magick; // how ImageMagick sets the PNG's resolution
        const char* density; // the JFIF header as exiftool reads it
        const char* unit;
    } cases[] = {
        {{"-units", "PixelsPerInch", "-density", "300"}, "300", "inches"},
        {{"-units", "PixelsPerInch", "-density", "72"}, "72", "inches"},
        {{"-units", "PixelsPerInch", "-density", "599.6"}, "600", "inches"},
        {{"-units", "PixelsPerInch", "-density", "96.4"}, "96", "inches"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.magick.join(' ').toStdString());
        const QString png = dir.filePath("in.png"), out = dir.filePath("out.jpg");
        ASSERT_TRUE(runTool("convert", QStringList{"-size", "8x6", "xc:teal"} << c.magick << png));
        const Loaded l = loadWith<FileFormatPNG>(OrvikTest::fileBytes(png));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        ASSERT_TRUE(saveLoadedAs(jpeg, l, out));
        const QString jfif =
            exiftoolReport(out, {"-s3", "-JFIF:XResolution", "-JFIF:YResolution", "-JFIF:ResolutionUnit"});
        EXPECT_EQ(jfif.toStdString(), std::string(c.density) + "\n" + c.density + "\n" + c.unit);
    }
}
