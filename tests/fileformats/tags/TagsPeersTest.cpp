// What we write, wrapped into a TIFF here, as exiftool, exiv2 and tiffdump
// see it; and what exiftool writes, as we read it and write it again.
#include "TagTestSupport.h"
#include "support/FileBytes.h"
#include "support/ToolOutput.h"

#include "document/MetaData.h"
#include "fileformats/jpeg/JpegFileStruct.h"
#include "fileformats/psd/PsdFileStruct.h"
#include "fileformats/webp/WebpMetadata.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

using namespace TagTest;
using Orvik::Document::MetaData;

namespace {

// A one-pixel gray TIFF around the directory tree (IFD0 with its children)
// and an IPTC block.
void writeTiff(const QString& path, const ContainerNode::ptr_t& ifd0, const QByteArray& iptc, bool big)
{
    // The tags of the pixel go into a fresh node, so the caller's tree does not gain them.
    auto ifd = makeContainerNode(QByteArrayLiteral("IFD0"));
    for (const auto& d : ifd0->dataNodes())
        ifd->setData(d);
    for (const auto& c : ifd0->children())
        ifd->addChild(c);
    // StripOffsets and StripByteCounts are zeros for now: where the pixel lands is known only
    // after the directory has been written.
    for (const auto& d : {node("ImageWidth", {1}), node("ImageLength", {1}), node("BitsPerSample", {8}),
                          node("Compression", {1}), node("PhotometricInterpretation", {1}),
                          node("StripOffsets", {0u}), node("SamplesPerPixel", {1}), node("RowsPerStrip", {1}),
                          node("StripByteCounts", {0u})})
        ifd->setData(d);
    if (!iptc.isEmpty())
        ifd->setData(node("IPTCNAA", {iptc}));
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadWrite);
    BaseReadWrite out(&device, big ? kByteOrderMM : kByteOrderII);
    // Both bytes of the mark are the same, so it comes out right in either byte order.
    out.writeU16(big ? kByteOrderMM : kByteOrderII);
    out.writeU16(42);
    // The directory follows directly on the 8-byte header, which the tiffdump expectation relies
    // on.
    out.writeU32(8);
    std::vector<std::uint32_t> relocations;
    std::uint32_t next = 0, offsets = 0, counts = 0;
    // The call hands back in offsets and counts where the two zero values were stored, so that
    // they can be patched below. A failed ASSERT leaves just this helper; the calling test goes
    // on.
    ASSERT_GT(TagsFileStruct::writeTiffIfd(ifd, out, relocations, next, offsets, counts), 0);
    // The pixel is appended behind everything the directory wrote. Its position is then stored as
    // the strip offset, and 1 as the strip's byte count.
    const std::uint32_t pixel = std::uint32_t(out.size());
    out.seek(pixel);
    out.writeU8(0x80);
    out.seek(offsets);
    out.writeU32(pixel);
    out.seek(counts);
    out.writeU32(1);
    ASSERT_TRUE(OrvikTest::writeFileBytes(path, bytes));
}

ContainerNode::ptr_t readFile(const QString& path)
{
    return readTree(OrvikTest::expectFileBytes(path));
}

// A tree in the shape the writer takes: IFD0 with the EXIF and GPS directories as children. The
// values are chosen to exercise the types: 0.004 and 2.8 need rationals, -0.5 a signed one, and
// 30.5 and 500.25 fractions with small denominators.
ContainerNode::ptr_t sampleTree()
{
    const QDateTime when(QDate(2023, 6, 7), QTime(8, 9, 10));
    auto ifd0 = makeContainerNode(QByteArrayLiteral("IFD0"));
    // XResolution (282) is listed after DateTime (306) and Artist (315), so the writer has to
    // sort.
    for (const auto& d : {node("Make", {QString("Maker")}), node("Model", {QString("Model 7")}),
                          node("DateTime", {when}), node("Artist", {QString("Someone")}),
                          node("XResolution", {72.0}), node("ResolutionUnit", {2})})
        ifd0->setData(d);
    auto exif = makeContainerNode(QByteArrayLiteral("EXIF"));
    // ExifVersion (36864) is listed after DateTimeOriginal (36867), which leaves this directory
    // out of order too.
    for (const auto& d : {node("ExposureTime", {0.004}), node("FNumber", {2.8}), node("ISOSpeedRatings", {200}),
                          node("DateTimeOriginal", {when}), node("ExifVersion", {QByteArray("0230")}),
                          node("ExposureBiasValue", {-0.5}), node("FocalLength", {35.0})})
        exif->setData(d);
    auto gps = makeContainerNode(QByteArrayLiteral("GPS"));
    for (const auto& d : {node("GPSVersionID", {QString("2.3.0.0")}), node("GPSLatitudeRef", {QString("N")}),
                          node("GPSLatitude", {48.0, 8.0, 30.5}), node("GPSLongitudeRef", {QString("E")}),
                          node("GPSLongitude", {11.0, 34.0, 0.0}), node("GPSAltitude", {500.25})})
        gps->setData(d);
    ifd0->addChild(exif);
    ifd0->addChild(gps);
    return ifd0;
}

QByteArray sampleIptc()
{
    MetaData::ptr_t md;
    md.reset(new MetaData);
    auto* section = md.detach()->SectionForEdit("IPTC").detach();
    section->SetValue("Keywords", QVariantList{QString("alpha"), QString("beta")});
    section->SetValue("Caption", QString("A caption"));
    section->SetValue("Province-State", QString("Bavaria"));
    section->SetValue("DateCreated", QDate(2023, 6, 7));
    // The value carries its offset of 7200 seconds, so the tools are expected to show +02:00.
    section->SetValue("TimeCreated", QDateTime(QDate(2023, 6, 7), QTime(14, 30, 5), Qt::OffsetFromUTC, 7200));
    return TagsFileStruct::writeIptc(md);
}

// A tool's standard output and error together (warnings go to either).
QString toolMessages(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    // False also when the program could not be started. The exit code is not looked at, since the
    // messages are what the callers check.
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    return QString::fromUtf8(p.readAll());
}

} // namespace

// Entries given out of tag order (the sample's IFD0 and EXIF directories
// are) reach the file sorted: libtiff and exiftool's validation both check.
TEST(TagPeers, EveryDirectoryIsInAscendingTagOrder)
{
    QTemporaryDir dir;
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "MM" : "II");
        const QString path = dir.filePath(big ? "mm.tif" : "ii.tif");
        writeTiff(path, sampleTree(), QByteArray(), big);
        const QString info = toolMessages("tiffinfo", {path});
        // This positive check comes first so that an empty output, from a tool that did not run,
        // cannot pass for a file without complaints.
        EXPECT_TRUE(info.contains("Make: Maker")) << info.toStdString();
        EXPECT_FALSE(info.contains("not sorted")) << info.toStdString();
        // -a keeps repeated tags in the output, so a second warning is not hidden behind the
        // first.
        const QString validation = toolMessages("exiftool", {"-validate", "-warning", "-a", path});
        EXPECT_TRUE(validation.contains("Validate")) << validation.toStdString();
        EXPECT_FALSE(validation.contains("out of sequence") || validation.contains("out of order"))
            << validation.toStdString();
        // Each entry in the type its tag's definition names.
        EXPECT_FALSE(validation.contains("Non-standard format")) << validation.toStdString();
    }
}

TEST(TagPeers, ExiftoolAndExiv2ReadWhatWeWrite)
{
    QTemporaryDir dir;
    // Everything is written and read in both byte orders, since a value stored in the wrong one
    // would still look right in the other.
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "MM" : "II");
        const QString path = dir.filePath(big ? "mm.tif" : "ii.tif");
        writeTiff(path, sampleTree(), sampleIptc(), big);
        const QJsonObject e = OrvikTest::exiftoolTags(path);
        EXPECT_FALSE(e.contains("ExifTool:Warning")) << e.value("ExifTool:Warning").toString().toStdString();
        EXPECT_EQ(e.value("IFD0:Make").toString(), "Maker");
        EXPECT_EQ(e.value("IFD0:Model").toString(), "Model 7");
        EXPECT_EQ(e.value("IFD0:Artist").toString(), "Someone");
        EXPECT_EQ(e.value("IFD0:ModifyDate").toString(), "2023:06:07 08:09:10");
        EXPECT_DOUBLE_EQ(e.value("IFD0:XResolution").toDouble(), 72.0);
        EXPECT_DOUBLE_EQ(e.value("ExifIFD:ExposureTime").toDouble(), 0.004);
        EXPECT_DOUBLE_EQ(e.value("ExifIFD:FNumber").toDouble(), 2.8);
        EXPECT_EQ(e.value("ExifIFD:ISO").toInt(), 200);
        EXPECT_DOUBLE_EQ(e.value("ExifIFD:ExposureCompensation").toDouble(), -0.5);
        EXPECT_EQ(e.value("ExifIFD:DateTimeOriginal").toString(), "2023:06:07 08:09:10");
        EXPECT_EQ(e.value("GPS:GPSVersionID").toString(), "2 3 0 0");
        // Degrees, minutes and seconds are folded into one number: 48 + 8 / 60 + 30.5 / 3600 is
        // about 48.141806.
        EXPECT_NEAR(e.value("GPS:GPSLatitude").toDouble(), 48.0 + 8.0 / 60 + 30.5 / 3600, 1e-6);
        EXPECT_DOUBLE_EQ(e.value("GPS:GPSAltitude").toDouble(), 500.25);
        EXPECT_EQ(e.value("IPTC:Keywords").toArray(), (QJsonArray{"alpha", "beta"}));
        EXPECT_EQ(e.value("IPTC:Caption-Abstract").toString(), "A caption");
        EXPECT_EQ(e.value("IPTC:Province-State").toString(), "Bavaria");
        EXPECT_EQ(e.value("IPTC:DateCreated").toString(), "2023:06:07");
        // The zone has to survive from the QDateTime through the dataset's text "143005+0200".
        EXPECT_EQ(e.value("IPTC:TimeCreated").toString(), "14:30:05+02:00");

        // exiv2's keys and plain values, a key's repeats in order.
        QMap<QString, QStringList> exiv2;
        for (const QString& line :
             QString::fromUtf8(OrvikTest::toolOutput("exiv2", {"-Pkv", "-pa", path})).split('\n')) {
            // The key ends at the first space and the rest of the line, trimmed, is the value. A
            // repeated key, as with two keywords, adds to its list instead of replacing it.
            const QString key = line.section(' ', 0, 0);
            if (!key.isEmpty())
                exiv2[key].append(line.mid(key.size()).trimmed());
        }
        // exiv2 prints the stored fractions, so this pins how decimals are turned into rationals:
        // 2.8 becomes 14/5, 30.5 becomes 61/2 and 500.25 becomes 2001/4, each in lowest terms.
        const std::pair<const char*, QStringList> expected[] = {
            {"Exif.Image.Make", {"Maker"}},
            {"Exif.Photo.ISOSpeedRatings", {"200"}},
            {"Exif.Photo.FNumber", {"14/5"}},
            {"Exif.Photo.ExposureBiasValue", {"-1/2"}},
            {"Exif.GPSInfo.GPSVersionID", {"2 3 0 0"}},
            {"Exif.GPSInfo.GPSLatitude", {"48/1 8/1 61/2"}},
            {"Exif.GPSInfo.GPSAltitude", {"2001/4"}},
            {"Iptc.Application2.Keywords", {"alpha", "beta"}},
            {"Iptc.Application2.ProvinceState", {"Bavaria"}},
            {"Iptc.Application2.DateCreated", {"2023-06-07"}},
            {"Iptc.Application2.TimeCreated", {"14:30:05+02:00"}},
        };
        for (const auto& [key, values] : expected)
            EXPECT_EQ(exiv2.value(QLatin1String(key)), values) << key;

        const QString dump = QString::fromUtf8(OrvikTest::toolOutput("tiffdump", {path}));
        // Offset 8 is directly behind the header, and a next offset of 0 means that no further
        // directory follows.
        EXPECT_TRUE(dump.contains("Directory 0: offset 8 (0x8) next 0 (0)")) << dump.toStdString();
        EXPECT_TRUE(dump.contains(big ? "Magic: 0x4d4d <big-endian>" : "Magic: 0x4949 <little-endian>"))
            << dump.toStdString();
        // The strip offset has to be a single LONG, since writeTiff patches it with a 32-bit
        // number.
        EXPECT_TRUE(dump.contains("StripOffsets (273) LONG (4) 1<")) << dump.toStdString();
    }
}

TEST(TagPeers, WhatExiftoolWritesReadsBackAndWritesAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tool.tif");
    // Starts from a file with nothing but the pixel's own tags, so what is read below comes from
    // exiftool.
    writeTiff(path, makeContainerNode(QByteArrayLiteral("IFD0")), QByteArray(), false);
    // The # after Orientation passes the number 6 as it is, without exiftool's conversion from
    // text.
    OrvikTest::toolOutput(
        "exiftool", {"-overwrite_original", "-Orientation#=6", "-Artist=Ann Example", "-Copyright=(c) Ann", "-ExposureTime=1/60",
                     "-FNumber=5.6", "-ISO=400", "-DateTimeOriginal=2020:01:02 03:04:05", "-GPSLatitude=10.5",
                     "-GPSLatitudeRef=S", "-GPSAltitude=12.5", "-GPSVersionID=2.2.0.0", "-Keywords=one",
                     "-Keywords=two", "-Caption-Abstract=Hello", "-Province-State=Tyrol", path});
    const auto root = readFile(path);
    // IFD0 sits below "TMP", while EXIF, GPS and IPTC are looked up as children of the root.
    const auto ifd0 = root->getChild(QByteArray("TMP"))->getChild(0);
    // ASSERT, because the next line uses the node; if exiftool had not written the file, this
    // would be the first thing missing.
    ASSERT_TRUE(ifd0->getData(QByteArray("Orientation")));
    EXPECT_EQ(ifd0->getData(QByteArray("Orientation"))->valueAt(0).toInt(), 6);
    EXPECT_EQ(ifd0->getData(QByteArray("Artist"))->valueAt(0).toString(), "Ann Example");
    EXPECT_EQ(ifd0->getData(QByteArray("Copyright"))->valueAt(0).toString(), "(c) Ann");
    const auto exif = root->getChild(QByteArray("EXIF"));
    EXPECT_NEAR(exif->getData(QByteArray("ExposureTime"))->valueAt(0).toDouble(), 1.0 / 60, 1e-9);
    EXPECT_DOUBLE_EQ(exif->getData(QByteArray("FNumber"))->valueAt(0).toDouble(), 5.6);
    EXPECT_EQ(exif->getData(QByteArray("ISOSpeedRatings"))->valueAt(0).toInt(), 400);
    EXPECT_EQ(exif->getData(QByteArray("DateTimeOriginal"))->valueAt(0).toDateTime(),
              QDateTime(QDate(2020, 1, 2), QTime(3, 4, 5)));
    const auto gps = root->getChild(QByteArray("GPS"));
    EXPECT_EQ(gps->getData(QByteArray("GPSVersionID"))->valueAt(0).toString(), "2.2.0.0");
    // exiftool was given 10.5 degrees and stores 10 degrees and 30 minutes, so the value has its
    // parts as separate numbers.
    EXPECT_DOUBLE_EQ(gps->getData(QByteArray("GPSLatitude"))->valueAt(0).toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(gps->getData(QByteArray("GPSLatitude"))->valueAt(1).toDouble(), 30.0);
    const auto iptc = root->getChild(QByteArray("IPTC"));
    const auto keywords = iptc->getData(QByteArray("Keywords"));
    ASSERT_EQ(keywords->values().size(), 2u);
    EXPECT_EQ(keywords->valueAt(1).toString(), "two");
    EXPECT_EQ(iptc->getData(QByteArray("Caption"))->valueAt(0).toString(), "Hello");
    EXPECT_EQ(iptc->getData(QByteArray("Province-State"))->valueAt(0).toString(), "Tyrol");

    // Written again from what we read: exiftool sees the same values.
    auto again = makeContainerNode(QByteArrayLiteral("IFD0"));
    // The read IFD0 brings along its own size and strip tags; writeTiff sets its own after copying
    // these.
    for (const auto& d : ifd0->dataNodes())
        again->setData(d);
    // The reader puts these directories below the root, but the writer expects them as children of
    // IFD0.
    again->addChild(exif);
    again->addChild(gps);
    MetaData::ptr_t md;
    // IPTC takes another path than the other directories: the tree is merged into a document's
    // metadata, and writeIptc builds the block from there.
    Orvik::Document::FileFormat::mergeIntoRoot(md, *root);
    const QString second = dir.filePath("again.tif");
    writeTiff(second, again, TagsFileStruct::writeIptc(md), false);
    QJsonObject first = OrvikTest::exiftoolTags(path), written = OrvikTest::exiftoolTags(second);
    // Both files are read by the same tool, so its way of formatting values cancels out in the
    // comparison.
    for (const char* key :
         {"IFD0:Artist", "IFD0:Copyright", "ExifIFD:ExposureTime", "ExifIFD:FNumber", "ExifIFD:ISO",
          "ExifIFD:DateTimeOriginal", "GPS:GPSLatitude", "GPS:GPSLatitudeRef", "GPS:GPSAltitude", "GPS:GPSVersionID",
          "IPTC:Keywords", "IPTC:Caption-Abstract", "IPTC:Province-State"}) {
        // Without this, a key missing from both files would compare as equal.
        EXPECT_TRUE(first.contains(key)) << key;
        EXPECT_EQ(first.value(key), written.value(key)) << key;
    }
    EXPECT_FALSE(written.contains("ExifTool:Warning")) << written.value("ExifTool:Warning").toString().toStdString();
}

TEST(TagPeers, UserCommentKeepsItsCharacterCode)
{
    // charset is the name exiv2 prints for the character code stored in front of the comment.
    struct Case {
        bool big;
        QString text;
        const char* charset;
    };
    // Plain ASCII text is expected to keep the ASCII code, and text with umlauts and a Chinese
    // character the Unicode one, whose bytes depend on the file's byte order. The literal is split
    // after \x9F because the "e" would otherwise be read as part of the hex escape.
    const Case cases[] = {
        {false, QStringLiteral("plain words"), "Ascii"},
        {true, QStringLiteral("plain words"), "Ascii"},
        {false, QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e \xE4\xB8\xAD"), "Unicode"},
        {true, QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e \xE4\xB8\xAD"), "Unicode"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.big ? "MM " : "II ") + c.charset);
        const QString path = dir.filePath("tool.tif");
        // Each case writes this file anew, so no comment from the case before remains.
        writeTiff(path, makeContainerNode(QByteArrayLiteral("IFD0")), QByteArray(), c.big);
        OrvikTest::toolOutput("exiftool", {"-q", "-overwrite_original", "-UserComment=" + c.text, path});
        const auto root = readFile(path);
        const auto exif = root->getChild(QByteArray("EXIF"));
        ASSERT_TRUE(exif && exif->getData(QByteArray("UserComment")));
        EXPECT_EQ(exif->getData(QByteArray("UserComment"))->valueAt(0).toString().toStdString(), c.text.toStdString());

        auto again = makeContainerNode(QByteArrayLiteral("IFD0"));
        // Only the EXIF directory is carried over, so the comment in the second file comes from
        // our writer and not from copied bytes.
        again->addChild(exif);
        const QString second = dir.filePath("again.tif");
        writeTiff(second, again, QByteArray(), c.big);
        const QJsonObject written = OrvikTest::exiftoolTags(second);
        EXPECT_EQ(written.value("ExifIFD:UserComment").toString().toStdString(), c.text.toStdString());
        EXPECT_FALSE(written.contains("ExifTool:Warning")) << written.value("ExifTool:Warning").toString().toStdString();
        const QString exiv2 =
            QString::fromUtf8(OrvikTest::toolOutput("exiv2", {"-Pv", "-K", "Exif.Photo.UserComment", second}))
                .trimmed();
        // For the first case the whole line reads "charset=Ascii plain words", so code and text
        // are checked together.
        EXPECT_EQ(exiv2.toStdString(), QStringLiteral("charset=%1 %2").arg(c.charset, c.text).toStdString());
    }
}

namespace {

// Every directory offset and every out-of-line value offset of a TIFF
// structure, walked apart from the reader: the ones that are odd.
QStringList oddOffsets(const QByteArray& tiff)
{
    QStringList odd;
    // Too short for a header: the returned entry makes the caller's comparison with an empty list
    // fail instead of passing unseen.
    if (tiff.size() < 8)
        return {QStringLiteral("no header")};
    const bool big = tiff.startsWith("MM");
    // Reads a number of width bytes in the file's byte order, or 0 where it would run past the
    // end. A cut-off directory thus counts as empty, and a missing link as the end of the chain.
    const auto u = [&](std::uint32_t at, int width) -> std::uint32_t {
        if (at + std::uint32_t(width) > std::uint32_t(tiff.size()))
            return 0;
        // The bytes are taken from the most significant down: from the front in MM files, from the
        // back in II files. The II bytes 2A 00 give 0x002A.
        std::uint32_t v = 0;
        for (int i = 0; i < width; ++i)
            v = v << 8 | std::uint8_t(tiff[int(at) + (big ? i : width - 1 - i)]);
        return v;
    };
    // Bytes per value for each TIFF field type. Entries of a type not in this table are not
    // checked for their offset.
    static const std::map<std::uint32_t, std::uint32_t> typeSize = {{1, 1}, {2, 1},  {3, 2},  {4, 4},
                                                                     {5, 8}, {6, 1},  {7, 1},  {8, 2},
                                                                     {9, 4}, {10, 8}, {11, 4}, {12, 8}, {13, 4}};
    std::vector<std::pair<std::uint32_t, QString>> todo{{u(4, 4), "IFD0"}};
    std::set<std::uint32_t> seen;
    while (!todo.empty()) {
        const auto [at, name] = todo.back();
        todo.pop_back();
        // Offset 0 ends a chain, and the set of visited offsets keeps directories that link back
        // to each other from looping forever.
        if (at == 0 || !seen.insert(at).second || at + 2 > std::uint32_t(tiff.size()))
            continue;
        if (at % 2)
            odd << QString("%1 at %2").arg(name).arg(at);
        const std::uint32_t n = u(at, 2);
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint32_t e = at + 2 + 12 * i;
            const std::uint32_t tag = u(e, 2), type = u(e + 2, 2), count = u(e + 4, 4), value = u(e + 8, 4);
            const auto size = typeSize.find(type);
            // The field holds an offset only when the data takes more than four bytes; a smaller
            // value is stored inline and may well be odd. "Makers" with its NUL takes 7 bytes and
            // counts, a single SHORT of 1 does not. The product is taken in 64 bits so that a
            // large count cannot wrap below the limit.
            if (size != typeSize.end() && std::uint64_t(size->second) * count > 4 && value % 2)
                odd << QString("%1 tag %2 value at %3").arg(name).arg(tag).arg(value);
            // These entries hold the offset of another directory: Exif, GPS, interoperability and
            // SubIFDs. They join the list under a name that shows the way to them.
            if (tag == 34665 || tag == 34853 || tag == 40965 || tag == 330)
                todo.emplace_back(value, QString("%1/%2").arg(name).arg(tag));
        }
        // The next directory's offset follows the last 12-byte entry. The "+" marks it in a report
        // as the successor in the chain.
        todo.emplace_back(u(at + 2 + 12 * n, 4), name + "+");
    }
    return odd;
}

// IFD0, Exif and GPS texts whose lengths with their NUL are odd, each
// followed by a rational or a directory.
ContainerNode::ptr_t oddTextsTree()
{
    auto ifd0 = makeContainerNode(QByteArrayLiteral("IFD0"));
    // "An image" has 8 letters, 9 bytes with its NUL. A writer that put the next value straight
    // behind it would leave that value on an odd offset.
    for (const auto& d : {node("ImageDescription", {QString("An image")}), node("XResolution", {72.0}),
                          node("Make", {QString("Makers")}), node("Model", {QString("Model 7b")}),
                          node("YResolution", {72.0}), node("Artist", {QString("Someone!")}),
                          node("Copyright", {QString("(c) us")}), node("ResolutionUnit", {2})})
        ifd0->setData(d);
    auto exif = makeContainerNode(QByteArrayLiteral("EXIF"));
    for (const auto& d : {node("SpectralSensitivity", {QString("abcdef")}), node("ExposureTime", {0.004}),
                          node("FNumber", {2.8}), node("ExifVersion", {QByteArray("0230")})})
        exif->setData(d);
    auto gps = makeContainerNode(QByteArrayLiteral("GPS"));
    for (const auto& d : {node("GPSVersionID", {QString("2.3.0.0")}), node("GPSProcessingMethod", {QString("FUSED")}),
                          node("GPSLatitudeRef", {QString("N")}), node("GPSLatitude", {48.0, 8.0, 30.0})})
        gps->setData(d);
    ifd0->addChild(exif);
    ifd0->addChild(gps);
    return ifd0;
}

// The same values as a document holds them, for the WebP writer.
MetaData::ptr_t oddTextsMetaData()
{
    MetaData::ptr_t md(new MetaData);
    const ContainerNode::ptr_t tree = oddTextsTree();
    // In the document, the IFD0 values and the EXIF child's values share the "/EXIF" section, and
    // only the GPS values have their own.
    MetaDataSection* exif = md.detach()->SectionForEdit("/EXIF").detach();
    for (const auto& d : tree->dataNodes())
        exif->SetValue(d->name().constData(), d->valueAt(0));
    for (const auto& child : tree->children()) {
        MetaDataSection* s = child->name() == "GPS" ? md.detach()->SectionForEdit("/GPS").detach() : exif;
        // A node with several values, such as the three parts of GPSLatitude, becomes a list; a
        // single value is stored plain.
        for (const auto& d : child->dataNodes())
            s->SetValue(d->name().constData(),
                        d->values().size() > 1 ? QVariant(QVariantList(d->values().begin(), d->values().end()))
                                               : d->valueAt(0));
    }
    return md;
}

// The data of the first resource with this id in a PSD resource section.
QByteArray psdResource(const QByteArray& section, std::uint16_t id)
{
    // A resource begins with "8BIM" and its id, high byte first. The search takes the first place
    // where these six bytes occur.
    const QByteArray key = QByteArray("8BIM") + char(id >> 8) + char(id & 0xFF);
    const int at = section.indexOf(key);
    // An empty result fails the caller's check for a byte order mark.
    if (at < 0)
        return {};
    // The name is a length byte with its text, padded together to an even size: length 0 takes 2
    // bytes, 1 also 2, and 2 takes 4. The four size bytes follow, high byte first.
    const int nameLength = std::uint8_t(section[at + 6]);
    const int sizeAt = at + 6 + ((nameLength + 2) & ~1);
    std::uint32_t size = 0;
    for (int i = 0; i < 4; ++i)
        size = size << 8 | std::uint8_t(section[sizeAt + i]);
    return section.mid(sizeAt + 4, int(size));
}

} // namespace

// Odd-length texts in each directory: every writer of ours still puts each
// value and directory on a word boundary, and exiftool reads each value.
TEST(TagPeers, EveryWriterPutsValuesAndDirectoriesOnWordBoundaries)
{
    QTemporaryDir dir;
    // The block is a function so that it runs inside the loop, under the trace that names its
    // writer.
    struct Case {
        const char* writer;
        std::function<QByteArray()> block;
    };
    const Case cases[] = {
        {"jpeg",
         [] {
             // The struct needs a device of its own, but the structure goes to the separate target
             // behind out.
             QBuffer device;
             device.open(QIODevice::ReadWrite);
             JpegFileStruct jpeg(&device, JpegFileStruct::Writer{});
             QByteArray bytes;
             QBuffer target(&bytes);
             target.open(QIODevice::ReadWrite);
             BaseReadWrite out(&target, kByteOrderMM);
             jpeg.writeTiffStructure(oddTextsTree(), nullptr, out);
             return bytes;
         }},
        {"tiff",
         [&] {
             const QString path = dir.filePath("t.tif");
             writeTiff(path, oddTextsTree(), QByteArray(), false);
             return OrvikTest::expectFileBytes(path);
         }},
        {"psd",
         [] {
             QByteArray bytes;
             QBuffer device(&bytes);
             device.open(QIODevice::ReadWrite);
             PsdFileStruct psd(&device, 1);
             psd.writeImageResources(MetaData::ptr_t(), oddTextsTree(), false, false);
             // The Exif block is taken out of the resource section, because its offsets count from
             // its own start.
             return psdResource(bytes, 1058);
         }},
        {"webp",
         [] {
             QByteArray bytes;
             QString errors;
             // This writer takes a document's metadata instead of a tree, hence the same values in
             // that form.
             writeExifBlock(oddTextsMetaData().data(), &bytes, &errors, ExifFromStd);
             return bytes;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writer);
        const QByteArray block = c.block();
        // The block has to begin with the byte order mark itself. Any prefix before it would shift
        // the offsets for oddOffsets and for exiftool alike.
        ASSERT_TRUE(block.startsWith("MM") || block.startsWith("II")) << block.left(16).toHex().toStdString();
        // Joined into one text, so that a failure names each odd offset with its directory and
        // tag.
        EXPECT_EQ(oddOffsets(block).join("; ").toStdString(), "");
        const QString path = dir.filePath(QString(c.writer) + ".exif");
        {
            // The inner scope closes the file, which flushes it before exiftool opens it.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(block);
        }
        const QString validation = toolMessages("exiftool", {"-validate", "-warning", "-a", path});
        // Shows that the validation ran, so the absence of "Odd offset" below means something.
        EXPECT_TRUE(validation.contains("Validate")) << validation.toStdString();
        EXPECT_FALSE(validation.contains("Odd offset")) << validation.toStdString();
        const QJsonObject e = OrvikTest::exiftoolTags(path);
        const std::pair<const char*, QJsonValue> expected[] = {
            {"IFD0:ImageDescription", "An image"}, {"IFD0:Make", "Makers"},
            {"IFD0:Model", "Model 7b"},            {"IFD0:Artist", "Someone!"},
            {"IFD0:Copyright", "(c) us"},          {"IFD0:XResolution", 72},
            {"IFD0:YResolution", 72},              {"ExifIFD:SpectralSensitivity", "abcdef"},
            {"ExifIFD:ExposureTime", 0.004},       {"ExifIFD:FNumber", 2.8},
            {"GPS:GPSProcessingMethod", "FUSED"},  {"GPS:GPSLatitude", 48.0 + 8.0 / 60 + 30.0 / 3600},
        };
        for (const auto& [tag, want] : expected) {
            SCOPED_TRACE(tag);
            // Numbers are compared with a tolerance, since they were stored as rationals. A
            // missing number reads as -1, which matches none of the expected ones, all of them
            // positive.
            const QJsonValue got = e.value(tag);
            if (want.isDouble())
                EXPECT_NEAR(got.toDouble(-1), want.toDouble(), 1e-6);
            else
                EXPECT_EQ(got.toVariant().toString().toStdString(), want.toString().toStdString());
        }
    }
}
