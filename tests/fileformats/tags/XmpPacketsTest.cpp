// A long XMP packet split for JPEG and merged back, with structs written the
// ways other writers write them (a nested rdf:Description, with attributes or
// elements, and rdf:parseType="Resource"): exiftool reads the split JPEG and
// the merged packet as it reads the packet itself.
#include "fileformats/tags/XmpPackets.h"
#include "support/FileBytes.h"
#include "support/ToolOutput.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Orvik::Document::FileFormat;

namespace {

const QByteArray kStructPacket = R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>
<x:xmpmeta xmlns:x="adobe:ns:meta/">
 <rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
  <rdf:Description rdf:about="" xmlns:xmp="http://ns.adobe.com/xap/1.0/" xmlns:dc="http://purl.org/dc/elements/1.1/"
    xmlns:Iptc4xmpCore="http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/" xmlns:exif="http://ns.adobe.com/exif/1.0/"
    xmp:CreatorTool="Tool 1.0" xmp:Label="A label long enough to be among the first to leave the packet, yes">
   <Iptc4xmpCore:CreatorContactInfo>
    <rdf:Description Iptc4xmpCore:CiAdrCity="A city whose name is the longest attribute of the whole packet by far, on purpose"
      Iptc4xmpCore:CiEmailWork="a@example.org">
     <Iptc4xmpCore:CiAdrCtry>Nowhere land</Iptc4xmpCore:CiAdrCtry>
     <Iptc4xmpCore:CiAdrExtadr>Second floor, the door at the back of the yard behind the old mill</Iptc4xmpCore:CiAdrExtadr>
    </rdf:Description>
   </Iptc4xmpCore:CreatorContactInfo>
   <exif:Flash rdf:parseType="Resource">
    <exif:Fired>False</exif:Fired>
    <exif:Mode>2</exif:Mode>
    <exif:RedEyeMode>True</exif:RedEyeMode>
   </exif:Flash>
   <dc:subject><rdf:Bag><rdf:li>one</rdf:li><rdf:li>two</rdf:li></rdf:Bag></dc:subject>
  </rdf:Description>
  <rdf:Description rdf:about="uuid:faf5bdd5-ba3d-11da-ad31-d33d75182f1b" xmlns:xmpMM="http://ns.adobe.com/xap/1.0/mm/"
    xmlns:stEvt="http://ns.adobe.com/xap/1.0/sType/ResourceEvent#" xmpMM:DocumentID="xmp.did:0123456789abcdef">
   <xmpMM:History>
    <rdf:Seq>
     <rdf:li><rdf:Description stEvt:action="created" stEvt:softwareAgent="Tool 1.0 for the long run"/></rdf:li>
     <rdf:li rdf:parseType="Resource"><stEvt:action>saved</stEvt:action><stEvt:changed>/metadata</stEvt:changed></rdf:li>
    </rdf:Seq>
   </xmpMM:History>
   <xmpMM:DerivedFrom><rdf:Description xmpMM:InstanceID="xmp.iid:derived" xmpMM:DocumentID="xmp.did:derived"/></xmpMM:DerivedFrom>
  </rdf:Description>
  <rdf:Description rdf:about="" xmlns:photoshop="http://ns.adobe.com/photoshop/1.0/"
    photoshop:Headline="A headline on a description that closes itself" photoshop:City="Town"/>
 </rdf:RDF>
</x:xmpmeta>
<?xpacket end="w"?>)";

QByteArray bigEndian32(std::uint32_t v)
{
    return QByteArray(1, char(v >> 24)) + char(v >> 16) + char(v >> 8) + char(v);
}

QByteArray app1(const QByteArray& payload)
{
    const int length = payload.size() + 2;
    return QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + payload;
}

// SOI, the main packet, the extension in one chunk, EOI: enough for
// exiftool's metadata reader.
QByteArray jpegWithXmp(const SplitXmp& split)
{
    QByteArray chunk("http://ns.adobe.com/xmp/extension/", 35);
    chunk += split.guid + bigEndian32(std::uint32_t(split.extension.size())) + bigEndian32(0) + split.extension;
    return QByteArray("\xFF\xD8", 2) + app1(QByteArray("http://ns.adobe.com/xap/1.0/", 29) + split.main) + app1(chunk) +
           QByteArray("\xFF\xD9", 2);
}

// The merged packet names no extension any more; the split one does.
QJsonObject withoutNote(QJsonObject o, bool split)
{
    o.remove("SourceFile");
    if (split)
        o.remove("XMP-xmpNote:HasExtendedXMP");
    return o;
}

} // namespace

TEST(XmpPackets, StructsSplitAndMergedBackReadAsThePacket)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString original = dir.filePath("original.xmp");
    ASSERT_TRUE(OrvikTest::writeFileBytes(original, kStructPacket));
    QStringList files{original};
    // From one property moved to all of them (at 870 only the descriptions
    // are left).
    const int size = kStructPacket.size();
    for (const int limit : {size - 1, size * 3 / 4, size / 2, 870}) {
        const SplitXmp split = splitXmpPacket(kStructPacket, limit);
        ASSERT_FALSE(split.main.isEmpty()) << limit;
        EXPECT_LE(split.main.size(), limit);
        EXPECT_TRUE(isXmpExtensionGuid(split.extension, split.guid));
        const QByteArray merged = mergeXmpExtension(split.main, split.extension);
        EXPECT_EQ(withXmpExtension(split.main, split.extension), merged);
        const QString base = dir.filePath(QString::number(limit));
        ASSERT_TRUE(OrvikTest::writeFileBytes(base + ".jpg", jpegWithXmp(split)));
        ASSERT_TRUE(OrvikTest::writeFileBytes(base + ".xmp", merged));
        files << base + ".jpg" << base + ".xmp";
    }
    // The longest property leaves first, and alone when that is enough.
    const QString alone = dir.filePath("main.xmp");
    ASSERT_TRUE(OrvikTest::writeFileBytes(alone, splitXmpPacket(kStructPacket, size - 1).main));
    files << alone;
    const QJsonArray read =
        QJsonDocument::fromJson(OrvikTest::toolOutput("exiftool", QStringList{"-j", "-struct", "-G1", "-XMP:all"} + files))
            .array();
    ASSERT_EQ(read.size(), files.size());
    const QJsonObject expected = withoutNote(read.at(0).toObject(), false);
    ASSERT_TRUE(expected.contains("XMP-iptcCore:CreatorContactInfo"));
    ASSERT_TRUE(expected.contains("XMP-xmpMM:History"));
    QJsonObject rest = expected;
    rest.remove("XMP-iptcCore:CreatorContactInfo");
    EXPECT_EQ(withoutNote(read.last().toObject(), true), rest);
    for (int i = 1; i + 1 < read.size(); ++i) {
        const QJsonObject o = read.at(i).toObject();
        EXPECT_EQ(o.value("SourceFile").toString(), files.at(i));
        const bool split = files.at(i).endsWith(".jpg");
        EXPECT_EQ(withoutNote(o, split), expected)
            << files.at(i).toStdString() << "\n"
            << QJsonDocument(withoutNote(o, split)).toJson().toStdString();
    }
}

// Another writer's packet that names its extension in an element, not an
// attribute: merged in only when the extension is the one named by its MD5,
// and read then as exiftool reads the JPEG that carries both.
TEST(XmpPackets, ExtensionNamedByAnElementMergesWhenItsDigestMatches)
{
    const QByteArray extension =
        R"(<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">)"
        R"(<rdf:Description rdf:about="" xmlns:photoshop="http://ns.adobe.com/photoshop/1.0/")"
        R"( photoshop:History="A history that did not fit"><photoshop:DocumentAncestors><rdf:Bag>)"
        R"(<rdf:li>xmp.did:one</rdf:li><rdf:li>xmp.did:two</rdf:li></rdf:Bag></photoshop:DocumentAncestors>)"
        R"(</rdf:Description></rdf:RDF></x:xmpmeta>)";
    const QByteArray guid = QCryptographicHash::hash(extension, QCryptographicHash::Md5).toHex().toUpper();
    const QByteArray main =
        R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?><x:xmpmeta xmlns:x="adobe:ns:meta/">)"
        R"(<rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#"><rdf:Description rdf:about="")"
        R"( xmlns:xmp="http://ns.adobe.com/xap/1.0/" xmlns:xmpNote="http://ns.adobe.com/xmp/note/">)"
        R"(<xmp:CreatorTool>Tool 2</xmp:CreatorTool><xmpNote:HasExtendedXMP>)" +
        guid +
        R"(</xmpNote:HasExtendedXMP></rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end="w"?>)";
    EXPECT_EQ(withXmpExtension(main, extension + ' '), main);
    EXPECT_EQ(withXmpExtension(main, QByteArray()), main);
    // An extension cut short is no XML: the packet stays as it is.
    EXPECT_EQ(mergeXmpExtension(main, extension.left(extension.size() / 2)), main);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList files{dir.filePath("both.jpg"), dir.filePath("merged.xmp")};
    ASSERT_TRUE(OrvikTest::writeFileBytes(files[0], jpegWithXmp({main, extension, guid})));
    ASSERT_TRUE(OrvikTest::writeFileBytes(files[1], withXmpExtension(main, extension)));
    const QJsonArray read =
        QJsonDocument::fromJson(OrvikTest::toolOutput("exiftool", QStringList{"-j", "-struct", "-G1", "-XMP:all"} + files))
            .array();
    ASSERT_EQ(read.size(), 2);
    const QJsonObject expected = withoutNote(read.at(0).toObject(), true);
    ASSERT_TRUE(expected.contains("XMP-photoshop:DocumentAncestors"));
    ASSERT_TRUE(expected.contains("XMP-xmp:CreatorTool"));
    EXPECT_EQ(withoutNote(read.at(1).toObject(), false), expected)
        << QJsonDocument(read.at(1).toObject()).toJson().toStdString();
}

// Padding before the trailer goes only as far as the limit asks; a packet
// that fits, to its last byte, is kept whole.
TEST(XmpPackets, PaddingCutToTheLimit)
{
    const QByteArray body = R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?><x:xmpmeta xmlns:x="adobe:ns:meta/"/>)";
    const QByteArray trailer = R"(<?xpacket end="w"?>)";
    const QByteArray packet = body + '\n' + QByteArray(200, ' ') + '\n' + trailer + '\n';
    EXPECT_EQ(fitXmpPadding(packet, packet.size()), packet);
    EXPECT_EQ(fitXmpPadding(packet, packet.size() + 1), packet);
    // 60 bytes under: the line end after the trailer and the padding's last 59 bytes go.
    EXPECT_EQ(fitXmpPadding(packet, packet.size() - 60), body + '\n' + QByteArray(142, ' ') + trailer);
    // Nothing but the padding can go.
    EXPECT_EQ(fitXmpPadding(packet, 10), body + trailer);
    const QByteArray unpadded = body + trailer + "<!-- x -->";
    EXPECT_EQ(fitXmpPadding(unpadded, 10), unpadded);
}
