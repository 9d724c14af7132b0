// OpenDocument image packages: the picture's href, our packages checked with
// zipinfo, unzip and xmllint, packages made by zip, and broken ones.

#include "fileformats/bmp/RasterTestSupport.h"
#include "support/AddressSpaceLimit.h"

#include "app/OrvikApplication.h"

#include "fileformats/odi/FileFormatODI.h"
#include "fileformats/png/FileFormatPNG.h"
#include "fileformats/options/FileSaveOptions.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <functional>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

using namespace RasterTest;

namespace {

// Saves the plane as a package through FileFormatODI and returns the bytes written. They come back
// only when the device is a QBuffer; for another device the result is empty even after a good
// save, so such callers must pass ok to learn the outcome.
QByteArray odiSave(const PixelPlane& plane, QIODevice* device, bool* ok = nullptr,
                   const std::function<void(FileSaveOptionsPNG*)>& tweak = {})
{
    FileFormatODI format;
    // The settings group named here is the one PictureFollowsTheRequestNotTheStoredChoices fills
    // under "OdiTest/PNG", so the two names must stay in step.
    SaveOptionsRef o = format.CreateSaveOptions(plane.hasChannel(kChGray) ? 1 : 2, kTypeUInt8, plane.size(),
                                                FeatureAlpha | FeatureProfile, 0, QStringLiteral("OdiTest"));
    auto* png = dynamic_cast<FileSaveOptionsPNG*>(o.data());
    png->m_Plane = plane;
    png->m_pDevice = device;
    png->setUsedAlpha(true);
    // The tweak runs after the defaults and just before the save, so it can override what is set
    // above, alpha included.
    if (tweak)
        tweak(png);
    const bool done = format.Save(png, nullptr);
    if (ok)
        *ok = done;
    // The cast gives null for a device that is not a QBuffer, such as the QProcess in
    // BrokenPackagesAreRefused.
    auto* buffer = qobject_cast<QBuffer*>(device);
    return done && buffer ? buffer->data() : QByteArray();
}

// Wraps inner in the element path down to the frame. With the default prefixes the nesting is
// office:document-content, office:body, office:image, draw:frame. The prefixes can be changed to
// build documents whose picture must not be found; inner carries its own prefix and has to be
// written to match.
QByteArray odiContent(const QByteArray& inner, const char* office = "office", const char* draw = "draw")
{
    return QByteArray("<?xml version=\"1.0\"?><") + office + ":document-content><" + office + ":body><" + office +
           ":image><" + draw + ":frame>" + inner + "</" + draw + ":frame></" + office + ":image></" + office +
           ":body></" + office + ":document-content>";
}

} // namespace

// An empty expected href means no picture was found. The href comes back as written: "%20" is not
// decoded and a leading "./" stays. An unknown element around the image does not hide it, other
// prefixes than office and draw do, and a first image without xlink:href ends the search even when
// a later one has it.
TEST(OdiHref, FindsThePictureAlongItsPath)
{
    struct Case {
        QByteArray xml;
        const char* href;
    } cases[] = {
        {odiContent("<draw:image xlink:href=\"Background.png\"/>"), "Background.png"},
        {odiContent("<draw:image xlink:href=\"./Pictures/a%20b.png\"/>"), "./Pictures/a%20b.png"},
        {odiContent("<x:wrap><draw:image xlink:href=\"deep.png\"/></x:wrap>"), "deep.png"},
        {odiContent("<d:image xlink:href=\"a.png\"/>", "office", "d"), ""},
        {odiContent("<draw:image xlink:href=\"a.png\"/>", "o"), ""},
        {odiContent("<draw:image/><draw:image xlink:href=\"late.png\"/>"), ""},
        {odiContent("<draw:image href=\"a.png\"/>"), ""},
        {"<office:document-content><broken", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml.toStdString());
        // QByteArray compares by content, so a null result and an empty one both match the ""
        // cases.
        EXPECT_EQ(FileFormatODI::readImageHref(c.xml), QByteArray(c.href));
    }
}

// Our package: "mimetype" first and stored, content and manifest valid XML,
// and it reads back through the PNG reader.
TEST(OdiWrite, PackageSeenByZipToolsAndReadBack)
{
    QTemporaryDir dir;
    // Bit 13 adds alpha to the three colour channels in bits 2 to 4, so the comparisons below also
    // cover transparency.
    const PixelPlane plane = patternPlane(ChannelSet(0x201Cu), kTypeUInt8, {23, 11});
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const QByteArray package = odiSave(plane, &buffer);
    ASSERT_FALSE(package.isEmpty());
    // A zip local header has 30 fixed bytes, then the name. "mimetype" takes 8, so its stored text
    // starts at byte 38 and runs for 40. This holds only while the first member has no extra field
    // and is not compressed.
    EXPECT_EQ(package.mid(30, 8), "mimetype");
    EXPECT_EQ(package.mid(38, 40), "application/vnd.oasis.opendocument.image");
    const QString path = dir.filePath("ours.odi");
    ASSERT_TRUE(OrvikTest::writeFileBytes(path, package));
    QByteArray listing;
    ASSERT_TRUE(runTool("zipinfo", {path}, &listing)) << listing.toStdString();
    const QList<QByteArray> lines = listing.split('\n');
    QList<QByteArray> members;
    // zipinfo starts the line of a plain file with its permissions, as in "-rw-r--r--", which sets
    // it apart from the heading and the totals. Simplifying the spaces lets the checks below look
    // for " stor " and " defS " between single blanks.
    for (const QByteArray& l : lines)
        if (l.startsWith("-"))
            members.append(l.simplified());
    // The checks below index the list up to 3, so the count has to stop the test when it is wrong.
    ASSERT_EQ(members.size(), 4) << listing.toStdString();
    EXPECT_TRUE(members[0].contains(" stor ") && members[0].endsWith(" mimetype")) << members[0].toStdString();
    EXPECT_TRUE(members[1].endsWith("content.xml") && members[1].contains(" defS ")) << members[1].toStdString();
    EXPECT_TRUE(members[2].contains(" stor ") && members[2].endsWith(" Background.png")) << members[2].toStdString();
    EXPECT_TRUE(members[3].endsWith("META-INF/manifest.xml")) << members[3].toStdString();
    QByteArray out;
    ASSERT_TRUE(runTool("unzip", {"-q", "-o", path, "-d", dir.filePath("x")}, &out)) << out.toStdString();
    // With --noout xmllint prints no document, so its success alone says that the XML parses.
    for (const char* xml : {"x/content.xml", "x/META-INF/manifest.xml"})
        EXPECT_TRUE(runTool("xmllint", {"--noout", dir.filePath(xml)}, &out)) << xml << out.toStdString();
    // The extracted picture is decoded apart from our own PNG reader, so a fault shared by our
    // writer and reader cannot hide here.
    EXPECT_EQ(firstDifference(libpngDecode(OrvikTest::fileBytes(dir.filePath("x/Background.png"))),
                              planeRgba(plane)),
              "");

    // The file is handed over unopened, so LoadPlane has to open it itself.
    QFile file(path);
    // The lambda copies the message out of format before format goes out of scope, so it can still
    // be printed when the load fails.
    const Loaded l = [&] {
        Loaded r;
        FileFormatODI format;
        r.meta = Orvik::Document::MetaData::ptr_t(new Orvik::Document::MetaData);
        r.ok = format.LoadPlane(&file, &r.plane, &r.profile, &r.meta, nullptr, nullptr);
        r.error = format.m_LastError;
        return r;
    }();
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    EXPECT_EQ(firstDifference(planeRgba(l.plane), planeRgba(plane)), "");
    // The format hint names the picture inside, not the package around it.
    EXPECT_EQ(metaValue(l, "/TMP/FileHints", "FileFormat").toString(), "PNG");
}

// A package made by zip, deflated, with its picture in a sub-folder whose
// name differs in case from the href.
TEST(OdiRead, PackageMadeByZipLoads)
{
    QTemporaryDir dir;
    const PixelPlane plane = patternPlane(ChannelSet(0x1Cu), kTypeUInt8, {9, 7});
    const QString root = dir.filePath("pkg");
    QDir().mkpath(root + "/Pictures");
    ASSERT_TRUE(OrvikTest::writeFileBytes(root + "/mimetype", "application/vnd.oasis.opendocument.image"));
    ASSERT_TRUE(OrvikTest::writeFileBytes(root + "/content.xml",
                                          odiContent("<draw:image xlink:href=\"Pictures/Pic.png\"/>")));
    ASSERT_TRUE(OrvikTest::writeFileBytes(root + "/Pictures/pic.PNG", saveToBytes(plane, {})));
    const QString path = dir.filePath("made.odi");
    QProcess zip;
    zip.setWorkingDirectory(root);
    // The first call stores mimetype alone, so it becomes the first member. -0 keeps it
    // uncompressed and -X leaves out extra fields, which puts its text at byte 38 as in our own
    // packages.
    zip.start("zip", {"-q", "-X", "-0", path, "mimetype"});
    ASSERT_TRUE(zip.waitForFinished() && zip.exitCode() == 0);
    // zip adds to an archive that exists, so these members follow mimetype. The href says
    // "Pictures/Pic.png" while the member is "Pictures/pic.PNG", so an exact comparison of names
    // would not find the picture.
    zip.start("zip", {"-q", "-X", "-9", "-r", path, "content.xml", "Pictures"});
    ASSERT_TRUE(zip.waitForFinished() && zip.exitCode() == 0);
    QFile file(path);
    FileFormatODI format;
    PixelPlane loaded;
    ProfileRef profile;
    ASSERT_TRUE(format.LoadPlane(&file, &loaded, &profile, nullptr, nullptr, nullptr))
        << format.m_LastError.toStdString();
    EXPECT_EQ(firstDifference(planeRgba(loaded), planeRgba(plane), false), "");
    ImageInfo info;
    // The same format object and file serve all the calls from here on, so each must work after
    // the earlier ones have read the file.
    ASSERT_TRUE(format.GetImageInfo(&file, &info, nullptr));
    EXPECT_EQ(info.width, 9u);
    // The one size offered is that of the full picture, 9 by 7.
    EXPECT_EQ(format.GetThumbnailSizes(&file), QList<QSize>{QSize(9, 7)});
    QImage thumb;
    EXPECT_TRUE(format.LoadThumbnail(&file, &thumb, 4, nullptr));
    Orvik::Document::MetaData::ptr_t meta(new Orvik::Document::MetaData);
    EXPECT_TRUE(format.LoadMetaInfo(&file, &meta));
    // Without a place to put it, nothing is read.
    Orvik::Document::MetaData::ptr_t none;
    EXPECT_FALSE(format.LoadMetaInfo(&file, &none));
    EXPECT_FALSE(format.LoadMetaInfo(&file, nullptr));
}

// A zip-made package of content.xml and one picture member; empty on failure.
QByteArray odiZipPackage(const QTemporaryDir& dir, const QByteArray& content, const char* member,
                      const QByteArray& picture)
{
    const QString root = dir.filePath("z");
    // Callers use one directory for several packages, so files left by the previous one are
    // cleared first.
    QDir(root).removeRecursively();
    QDir().mkpath(root);
    const QString path = dir.filePath("z.odi");
    // zip would update an archive already at this path and keep its old members, so the last
    // package has to go.
    QFile::remove(path);
    if (!OrvikTest::writeFileBytes(root + "/mimetype", "application/vnd.oasis.opendocument.image") ||
        !OrvikTest::writeFileBytes(root + "/content.xml", content) ||
        !OrvikTest::writeFileBytes(root + "/" + member, picture))
        return {};
    QProcess zip;
    zip.setWorkingDirectory(root);
    // mimetype goes in first and stored, without extra fields, as in PackageMadeByZipLoads. A
    // package without this start could be refused for its type before its picture is looked at.
    zip.start("zip", {"-q", "-X", "-0", path, "mimetype"});
    if (!zip.waitForFinished() || zip.exitCode() != 0)
        return {};
    zip.start("zip", {"-q", "-X", path, "content.xml", member});
    if (!zip.waitForFinished() || zip.exitCode() != 0)
        return {};
    return OrvikTest::fileBytes(path);
}

// A package without a picture href, one whose href names no member, and one
// whose picture the PNG reader refuses: each load says why, the last in the
// PNG reader's own words.
TEST(OdiRead, RefusedPicturesLeaveAMessage)
{
    QTemporaryDir dir;
    const QByteArray png = saveToBytes(patternPlane(ChannelSet(0x1Cu), kTypeUInt8, {6, 5}), {});
    QByteArray badPng = png;
    // The PNG signature takes 8 bytes, the first chunk's length and type 4 each and the IHDR data
    // 13, so its check sum starts at byte 29. Flipping one bit there leaves the width and height
    // as they were.
    badPng[29] = char(badPng[29] ^ 0x40); // the header's check sum
    QString pngError;
    {
        // The expected message is taken from a direct load of the same bytes, so the test does not
        // depend on its wording.
        const Loaded direct = loadWith<FileFormatPNG>(badPng);
        ASSERT_FALSE(direct.ok);
        pngError = direct.error;
        ASSERT_FALSE(pngError.isEmpty());
    }
    // The member is called "Pic.png" in each case. What differs is whether the href is absent,
    // names another member, or leads to the damaged picture.
    struct Case {
        const char* name;
        QByteArray content;
        QByteArray picture;
        QString error; // empty: any
    } cases[] = {
        {"no href", odiContent("<draw:image/>"), png, {}},
        {"missing member", odiContent("<draw:image xlink:href=\"Other.png\"/>"), png, {}},
        {"bad picture", odiContent("<draw:image xlink:href=\"Pic.png\"/>"), badPng, pngError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray package = odiZipPackage(dir, c.content, "Pic.png", c.picture);
        ASSERT_FALSE(package.isEmpty());
        QBuffer buffer;
        buffer.setData(package);
        FileFormatODI format;
        PixelPlane plane;
        ProfileRef profile;
        EXPECT_FALSE(format.LoadPlane(&buffer, &plane, &profile, nullptr, nullptr, nullptr));
        EXPECT_FALSE(format.m_LastError.isEmpty());
        if (!c.error.isEmpty())
            EXPECT_EQ(format.m_LastError, c.error);
        // Reading only the image's facts must fail as well, on the same buffer that the failed
        // load has already used.
        ImageInfo info;
        EXPECT_FALSE(format.GetImageInfo(&buffer, &info, nullptr));
        EXPECT_FALSE(format.m_LastError.isEmpty());
    }
}

// Damages a good package in several ways and expects a refusal, with the message "Bad File Format"
// where the start or the type text is wrong. It ends with a save to a device that cannot seek.
TEST(OdiRead, BrokenPackagesAreRefused)
{
    QBuffer good;
    good.open(QIODevice::WriteOnly);
    const QByteArray package = odiSave(patternPlane(ChannelSet(0x1Cu), kTypeUInt8, {8, 8}), &good);
    ASSERT_FALSE(package.isEmpty());
    // Each call makes its own buffer and format object, so neither a read position nor an error
    // message carries over from one case to the next.
    auto load = [](const QByteArray& bytes, QString* error = nullptr) {
        QBuffer b;
        b.setData(bytes);
        FileFormatODI format;
        PixelPlane plane;
        ProfileRef profile;
        const bool ok = format.LoadPlane(&b, &plane, &profile, nullptr, nullptr, nullptr);
        if (error)
            *error = format.m_LastError;
        return ok;
    };
    // The untouched package must load, or the refusals below would prove nothing about the damage.
    EXPECT_TRUE(load(package));
    QString error;
    // The bytes open with the local header signature, so a check of the first four alone would let
    // them through.
    EXPECT_FALSE(load("PK\3\4 not really a zip", &error));
    EXPECT_EQ(error, "Bad File Format");
    QByteArray otherType = package;
    // The replacement is also 40 characters long, so every offset in the archive stays valid and
    // only the type is wrong.
    otherType.replace(38, 40, "application/vnd.oasis.opendocument.textt");
    EXPECT_FALSE(load(otherType, &error));
    EXPECT_EQ(error, "Bad File Format");
    // The cuts fall inside the first local header, shortly after the mimetype text, in the middle,
    // and 30 bytes before the end. The last removes the whole end record, which is 22 bytes
    // without a comment, and with it the way to the central directory.
    for (int cut : {10, 100, package.size() / 2, package.size() - 30})
        EXPECT_FALSE(load(package.left(cut))) << cut;
    QByteArray flipped = package;
    // Every seventh byte between the mimetype member and the last 200 bytes is changed, so the
    // damage spreads over headers and data alike.
    for (int i = 120; i < flipped.size() - 200; i += 7)
        flipped[i] = char(flipped[i] ^ 0x33);
    load(flipped); // must only not crash

    // A device that cannot seek takes no package.
    QProcess sequential;
    // cat without arguments waits for input, so the process stays open as a sequential device for
    // the whole save.
    sequential.start("cat", QStringList{});
    sequential.waitForStarted();
    bool ok = true;
    // The returned bytes are empty for this device in any case, so the test relies on ok.
    odiSave(patternPlane(ChannelSet(0x1Cu), kTypeUInt8, {8, 8}), &sequential, &ok);
    EXPECT_FALSE(ok);
    // Closing the write channel ends cat's input, which lets it exit and the wait below return.
    sequential.closeWriteChannel();
    sequential.waitForFinished();
}

// A member's uncompressed size is only a claim: members claiming gigabytes
// more than their bytes hold load in little memory and are not refused.
TEST(OdiRead, MemberSizeClaimsBeyondTheirBytes)
{
    const PixelPlane plane = patternPlane(ChannelSet(0x1Cu), kTypeUInt8, {8, 8});
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    const QByteArray package = odiSave(plane, &device);
    ASSERT_FALSE(package.isEmpty());
    // Sets the size both the member's local header and its central directory
    // entry claim.
    auto claiming = [&](const QByteArray& name, std::uint32_t size) {
        QByteArray bytes = package;
        int found = 0;
        // Offsets from each signature to the name's length, the name and the uncompressed size:
        // the local header first, then the central directory entry. The magic strings hold no zero
        // byte, so indexOf sees all four of their bytes.
        for (const auto& [magic, nameLengthAt, nameAt, sizeAt] :
             {std::tuple{"PK\3\4", 26, 30, 22}, std::tuple{"PK\1\2", 28, 46, 24}}) {
            for (int at = bytes.indexOf(magic); at >= 0; at = bytes.indexOf(magic, at + 4)) {
                // The length is little-endian. The casts to unsigned keep a byte of 0x80 or more
                // from turning negative and spoiling the sum.
                const int n = std::uint8_t(bytes[at + nameLengthAt]) | std::uint8_t(bytes[at + nameLengthAt + 1]) << 8;
                // The signature may also turn up by chance inside compressed data, so a match
                // counts only when the member's name follows at the right place.
                if (bytes.mid(at + nameAt, n) != name)
                    continue;
                // Writes the size lowest byte first: 2000000000 is 0x77359400 and becomes 00 94 35
                // 77.
                for (int k = 0; k < 4; ++k)
                    bytes[at + sizeAt + k] = char(size >> (8 * k));
                ++found;
            }
        }
        // One local header and one central entry must have been changed; with fewer, the package
        // would still carry a true size and the test would show nothing.
        EXPECT_EQ(found, 2) << name.toStdString();
        return bytes;
    };
    for (const char* member : {"content.xml", "Background.png"}) {
        // The first size fits a signed 32-bit number, the second does not. The second also stays
        // below 0xFFFFFFFF, the value that zip64 reserves to say the real size is held elsewhere.
        for (std::uint32_t size : {2000000000u, 0xFFFFFFF0u}) {
            SCOPED_TRACE(std::string(member) + " claiming " + std::to_string(size));
            const QByteArray bytes = claiming(member, size);
            // The limit is 256 MiB, so reserving memory for either claimed size would fail. The
            // picture must still come out right, not merely load.
            EXPECT_TRUE(Orvik::Test::withinAddressSpace(256ull << 20, [&] {
                const Loaded l = loadWith<FileFormatODI>(bytes);
                return l.ok && firstDifference(planeRgba(l.plane), planeRgba(plane), false).empty();
            }));
        }
    }
}

// The picture keeps what the request keeps, not what was stored before the
// request was changed nor what was stored for plain PNG files, and the save
// leaves the plain PNG choices as they were.
TEST(OdiWrite, PictureFollowsTheRequestNotTheStoredChoices)
{
    // Clears both settings groups before and after the test. The destructor also runs when an
    // ASSERT leaves early, so the stored choices do not reach other tests.
    struct StoredChoices {
        StoredChoices() { clear(); }
        ~StoredChoices() { clear(); }
        static Orvik::SettingsGroupRW group(const char* path) { return OrvikApplication::instance()->settingsGroup(path); }
        void clear() const
        {
            group("FileOptions/PNG").remove(QString());
            group("OdiTest/PNG").remove(QString());
        }
    } stored;
    // These values oppose the request: odiSave asks for alpha and the tweak for compression 1,
    // while the store says no alpha and 9.
    stored.group("FileOptions/PNG").setValue("UsedAlpha", false);
    stored.group("FileOptions/PNG").setValue("Compression", 9);
    stored.group("OdiTest/PNG").setValue("UsedAlpha", false);
    QTemporaryDir dir;
    const PixelPlane plane = patternPlane(ChannelSet(0x201Cu), kTypeUInt8, {7, 5});
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const QByteArray package = odiSave(plane, &buffer, nullptr, [](FileSaveOptionsPNG* o) { o->m_Compression = 1; });
    const QString path = dir.filePath("alpha.odi");
    ASSERT_TRUE(OrvikTest::writeFileBytes(path, package));
    QByteArray out;
    ASSERT_TRUE(runTool("unzip", {"-q", "-o", path, "-d", dir.filePath("x")}, &out)) << out.toStdString();
    // The plane has an alpha channel, so a picture saved by the stored UsedAlpha would have lost
    // it here.
    EXPECT_EQ(firstDifference(libpngDecode(OrvikTest::fileBytes(dir.filePath("x/Background.png"))),
                              planeRgba(plane)),
              "");
    // The default of true differs from the stored value, so a key that the save had removed would
    // fail as well as one it had overwritten.
    EXPECT_FALSE(stored.group("FileOptions/PNG").value("UsedAlpha", true).toBool());
    EXPECT_EQ(stored.group("FileOptions/PNG").value("Compression").toInt(), 9);
}

// Readers find the picture and the package's type by exact member names:
// the manifest's root entry carries the mimetype member's text, and the
// manifest's paths and content.xml's href name the members as stored.
TEST(OdiWrite, ManifestAndHrefNameTheMembersExactly)
{
    QTemporaryDir dir;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const QByteArray package = odiSave(patternPlane(ChannelSet(0x1Cu), kTypeUInt8, {5, 4}), &buffer);
    const QString path = dir.filePath("names.odi");
    ASSERT_TRUE(OrvikTest::writeFileBytes(path, package));
    QByteArray out;
    // -Z1 prints the bare member names one to a line, in the spelling stored in the archive.
    ASSERT_TRUE(runTool("unzip", {"-Z1", path}, &out)) << out.toStdString();
    const QList<QByteArray> members = out.trimmed().split('\n');
    ASSERT_TRUE(runTool("unzip", {"-q", "-o", path, "-d", dir.filePath("x")}, &out)) << out.toStdString();
    const QByteArray mime = OrvikTest::fileBytes(dir.filePath("x/mimetype"));
    // Returns what xmllint prints for the expression, trimmed. The expressions match by
    // local-name() because xmllint's --xpath has no prefixes registered for the documents'
    // namespaces.
    auto xpath = [&](const char* file, const char* expr) {
        QByteArray r;
        EXPECT_TRUE(runTool("xmllint", {"--xpath", expr, dir.filePath(file)}, &r)) << expr << r.toStdString();
        return r.trimmed();
    };
    EXPECT_EQ(xpath("x/META-INF/manifest.xml", "string(//*[local-name()='file-entry'][@*[local-name()='full-path']="
                                               "'/']/@*[local-name()='media-type'])"),
              mime);
    const QByteArray href = xpath("x/content.xml", "string(//*[local-name()='image']/@*[local-name()='href'])");
    EXPECT_TRUE(members.contains(href)) << href.toStdString();
    QList<QByteArray> listed;
    // xmllint prints whole attributes, as in full-path="/" and full-path="content.xml". Splitting
    // at the quotes gives names and values in turn; dropping the blank pieces and those ending in
    // "=" leaves the values.
    for (const QByteArray& attr :
         xpath("x/META-INF/manifest.xml", "//*[local-name()='file-entry']/@*[local-name()='full-path']").split('"'))
        if (!attr.trimmed().isEmpty() && !attr.trimmed().endsWith('='))
            listed << attr;
    EXPECT_TRUE(listed.contains("/"));
    // Both directions are checked: here each member must be listed, apart from the type member and
    // the manifest itself, and below each listed path must be a member, apart from the root entry.
    for (const QByteArray& m : members)
        if (m != "mimetype" && m != "META-INF/manifest.xml")
            EXPECT_TRUE(listed.contains(m)) << m.toStdString();
    for (const QByteArray& l : listed)
        if (l != "/")
            EXPECT_TRUE(members.contains(l)) << l.toStdString();
}

// The request's PNG settings reach the picture, and each member carries the
// time it was written.
TEST(OdiWrite, PictureSettingsAndMemberDates)
{
    QTemporaryDir dir;
    const PixelPlane flat(ChannelSet(0x1Cu), kTypeUInt8, {64, 64});
    // Both rounds use the same package path and folder; -o makes unzip replace the first round's
    // files without asking.
    for (bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced);
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // The two times enclose the save, so a member's date has to fall between them.
        const QDateTime before = QDateTime::currentDateTime();
        const QByteArray package = odiSave(flat, &buffer, nullptr, [&](FileSaveOptionsPNG* o) {
            o->m_Compression = 0;
            o->m_Interlaced = interlaced;
        });
        const QDateTime after = QDateTime::currentDateTime();
        const QString path = dir.filePath("settings.odi");
        ASSERT_TRUE(OrvikTest::writeFileBytes(path, package));
        QByteArray out;
        ASSERT_TRUE(runTool("unzip", {"-q", "-o", path, "-d", dir.filePath("s")}, &out)) << out.toStdString();
        // Stored deflate blocks: no smaller than the raw rows.
        EXPECT_GT(QFileInfo(dir.filePath("s/Background.png")).size(), 64 * 64 * 3);
        ASSERT_TRUE(runTool("pngcheck", {"-v", dir.filePath("s/Background.png")}, &out)) << out.toStdString();
        // The test looks for "non-interlaced" because the word "interlaced" alone is found in
        // pngcheck's output either way.
        EXPECT_EQ(out.contains(", non-interlaced"), !interlaced) << out.toStdString();
        // -T prints dates as yyyymmdd.hhmmss, a form that sorts and parses without month names. It
        // is the seventh field of a member's line, index 6 below.
        ASSERT_TRUE(runTool("zipinfo", {"-T", path}, &out)) << out.toStdString();
        int dated = 0;
        for (const QByteArray& line : out.split('\n')) {
            if (!line.startsWith('-'))
                continue;
            // zip times count in two-second steps, rounded down.
            const QDateTime t = QDateTime::fromString(QString::fromLatin1(line.simplified().split(' ').value(6)),
                                                      QStringLiteral("yyyyMMdd.HHmmss"));
            // A member written at 10:00:05 is dated 10:00:04, which may lie before the start of
            // the save, hence the two seconds of slack at the lower end.
            EXPECT_TRUE(t.isValid() && t >= before.addSecs(-2) && t <= after) << line.toStdString();
            ++dated;
        }
        // Without this count the test would pass if no line of the listing had been recognised.
        EXPECT_GE(dated, 3);
    }
}
