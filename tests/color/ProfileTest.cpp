/*
 * Exercises the profile reader and writer by passing profiles through bytes: a profile is built in
 * memory, saved to a buffer, checked at fixed offsets of the ICC header and tag directory, then
 * loaded again. Failing inputs come either from a good block with single big-endian words
 * overwritten, or from blocks assembled field by field without the writer, so header and directory
 * can claim sizes the bytes do not back. Refusals are judged by the return value together with the
 * captured log records. Where agreement with other software matters, lcms2 reads the saved bytes
 * as the reference.
 */
#include "color/Profile.h"

#include "color/ColorMath.h"
#include "color/WhitePoints.h"
#include "support/AddressSpaceLimit.h"
#include "support/LogCapture.h"

#include "LcmsBytes.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include <lcms2.h>

using namespace Orvik::CMM;

namespace {

// The array reference accepts only literals of four characters plus the terminator, so a short
// signature must carry its blank, as in "RGB " or "XYZ "; "RGB" alone does not compile.
constexpr std::uint32_t sig(const char (&s)[5])
{
    return makeSignature(s);
}

// A small RGB display profile with a text, a white point and a curve.
cProfile smallProfile(std::uint32_t version = 0x02300000)
{
    cProfile p;
    p.version = version;
    p.deviceClass = sig("mntr");
    p.setTag(sig("desc"), QStringLiteral("Test RGB"));
    p.setTag(sig("wtpt"), kD50);
    cToneCurve c;
    const float g = 2.2f;
    c.BuildParametric(256, 1, &g);
    p.setTag(sig("rTRC"), c);
    // The length is given because the bytes contain zeros that would end a plain C string. Eleven
    // bytes are the 8-byte tag head plus three of data, deliberately not a multiple of four, so
    // the writer has to pad this tag.
    p.setTag(sig("zzzz"), sRawTag{QByteArray("zzzz\0\0\0\0\1\2\3", 11)});
    return p;
}

// Takes the profile by value because saving also writes the computed ID into the object; the
// caller's profile stays as it was. The buffer is handed over unopened, since opening the device
// is part of what saveToDevice does. A failed save is recorded as a test failure, but the function
// still returns whatever was written.
QByteArray saved(cProfile p)
{
    QBuffer buf;
    EXPECT_TRUE(p.saveToDevice(&buf));
    return buf.data();
}

// Each byte goes through uint8_t first: where char is signed, a byte of 0xFF would otherwise widen
// to 0xFFFFFFFF and swamp the other three. The caller must make sure that four bytes exist at the
// offset.
std::uint32_t be32(const QByteArray& b, int at)
{
    return std::uint32_t(std::uint8_t(b[at])) << 24 | std::uint32_t(std::uint8_t(b[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 8 | std::uint8_t(b[at + 3]);
}

// Overwrites four existing bytes, highest first: put32(b, 0, 127) leaves 00 00 00 7F. It is the
// counterpart of be32 and never meant to lengthen the array.
void put32(QByteArray& b, int at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (24 - 8 * i));
}

// The header fields the reader's checks look at; size 0 is the block's size.
struct Head {
    std::uint32_t size = 0;
    std::uint32_t version = 0x02100000;
    // A scanner class by default, because a version 4 display profile has its white point adapted;
    // tests of that rule switch the class or the flags explicitly.
    std::uint32_t deviceClass = sig("scnr");
    std::uint32_t colorSpace = sig("RGB ");
    std::uint32_t pcs = sig("XYZ ");
    std::uint32_t flags = 0;
    // Signed and 64 bits wide so that the largest 32-bit count, 0xFFFFFFFF, can be claimed while
    // -1 stays free as the marker.
    std::int64_t count = -1; // -1: the directory's length
};

// A directory entry; offset counted from the first byte after the directory.
struct Entry {
    // Neither offset nor size is checked against the tag bytes, so an entry may overlap another
    // one or claim more than there is.
    std::uint32_t signature, offset, size;
};

// A profile block: header, tag count, directory and the tags' bytes.
QByteArray profileBytes(const Head& h, const std::vector<Entry>& directory, const QByteArray& tags)
{
    QByteArray b;
    // QDataStream writes big-endian by default, which is the byte order of ICC profiles; integers
    // must keep their exact widths here, as each one advances the layout.
    QDataStream s(&b, QIODevice::WriteOnly);
    // Six words fill bytes 0 to 23; the six 16-bit zeros after them are the creation date, which
    // brings the magic to byte 36.
    s << h.size << sig("ORVK") << h.version << h.deviceClass << h.colorSpace << h.pcs;
    for (int i = 0; i < 6; ++i)
        s << std::uint16_t(0);
    // Magic at 36, platform at 40, flags at 44; the five zero words run from 48 through the
    // rendering intent at 64.
    s << sig("acsp") << sig("MSFT") << h.flags << std::uint32_t(0) << std::uint32_t(0) << std::uint32_t(0)
      << std::uint32_t(0) << std::uint32_t(0);
    // The D50 illuminant in s15.16, at byte 68: 63190 / 65536 is 0.9642 and 54061 / 65536 is
    // 0.8249. The creator follows at 80, and the 44 zeros after it cover the profile ID and the
    // reserved bytes up to 128.
    s << std::int32_t(63190) << std::int32_t(65536) << std::int32_t(54061) << sig("ORVK");
    s.writeRawData(QByteArray(44, '\0').constData(), 44);
    s << std::uint32_t(h.count < 0 ? directory.size() : std::uint64_t(h.count));
    // Computed from the real number of entries, not from the claimed count, so offsets stay right
    // when the count lies. Four entries put the first tag byte at 132 + 48 = 180.
    const std::uint32_t start = 132 + 12 * std::uint32_t(directory.size());
    for (const Entry& e : directory)
        s << e.signature << start + e.offset << e.size;
    s.writeRawData(tags.constData(), tags.size());
    // The size is only known once everything is written, so it is patched in last. A nonzero size
    // in the head is left alone, which lets a test declare more than the block holds.
    if (h.size == 0)
        put32(b, 0, std::uint32_t(b.size()));
    return b;
}

// Builds a 20-byte XYZ tag: type, reserved word and three s15.16 numbers, so 65536 stands for 1.0.
QByteArray xyzTag(std::int32_t x, std::int32_t y, std::int32_t z)
{
    QByteArray b;
    QDataStream s(&b, QIODevice::WriteOnly);
    s << sig("XYZ ") << std::uint32_t(0) << x << y << z;
    return b;
}

} // namespace

// Walks the directory as any ICC reader would: the count at 128, then 12 bytes per entry from 132,
// holding signature, offset and size. The second half loads the same bytes and compares values, so
// a writer and reader that agree on a wrong layout still fail the first half.
TEST(Profile, SavedLayoutIsAlignedAndReloads)
{
    const QByteArray b = saved(smallProfile());
    EXPECT_EQ(be32(b, 0), std::uint32_t(b.size()));
    EXPECT_EQ(be32(b, 36), sig("acsp"));
    const std::uint32_t count = be32(b, 128);
    ASSERT_EQ(count, 4u);
    std::uint32_t previousSig = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t s = be32(b, 132 + 12 * int(i)), off = be32(b, 136 + 12 * int(i)),
                            size = be32(b, 140 + 12 * int(i));
        EXPECT_EQ(off % 4, 0u);
        if (i > 0) {
            EXPECT_GT(std::int32_t(s), std::int32_t(previousSig)) << "ordered as signed numbers";
        }
        previousSig = s;
        if (s == sig("zzzz")) {
            EXPECT_EQ(size, 11u) << "the size leaves the padding out";
        }
    }
    EXPECT_EQ(b.mid(84, 16), QByteArray(16, '\0')) << "no ID below version 4";

    cProfile back;
    ASSERT_TRUE(back.loadFromMemory(b.constData(), b.size()));
    EXPECT_EQ(back.tags.size(), 4u);
    EXPECT_EQ(back.deviceClass, sig("mntr"));
    EXPECT_EQ(back.cmmType, sig("ORVK"));
    EXPECT_EQ(back.version, 0x02300000u);
    ASSERT_NE(back.tag<QString>(sig("desc")), nullptr);
    EXPECT_EQ(*back.tag<QString>(sig("desc")), "Test RGB");
    // The curve's samples must come back exactly, so they are compared with those of a freshly
    // built profile and no tolerance.
    EXPECT_EQ(back.tag<cToneCurve>(sig("rTRC"))->table, smallProfile().tag<cToneCurve>(sig("rTRC"))->table);
}

TEST(Profile, VersionFourIdIsTheMd5OfItsBytes)
{
    cProfile p = smallProfile(0x04200000);
    // Flags and intent are made nonzero on purpose. The ID is hashed with both fields and the ID
    // itself taken as zero; had they been zero already, a writer that forgot to blank them would
    // still pass.
    p.flags = 1;
    p.renderingIntent = 2;
    // Saves directly instead of through saved(), which works on a copy: the last check needs p
    // itself to have received the ID.
    QBuffer buf;
    ASSERT_TRUE(p.saveToDevice(&buf));
    QByteArray zeroed = buf.data();
    for (int i : {44, 45, 46, 47, 64, 65, 66, 67})
        zeroed[i] = 0;
    zeroed.replace(84, 16, QByteArray(16, '\0'));
    const QByteArray md5 = QCryptographicHash::hash(zeroed, QCryptographicHash::Md5);
    EXPECT_EQ(buf.data().mid(84, 16), md5);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(p.profileId), 16), md5);
}

// Both words of the device attributes come back after a save: the second
// holds the media bits the format defines (bit 0 transparency, 1 matte,
// 2 negative, 3 black and white), as the reference reads them.
TEST(Profile, DeviceAttributesSurviveASave)
{
    QByteArray source = saved(smallProfile());
    // The two words at 56 and 60 form one 64-bit field, high word first. 0x0000000B sets bits 0, 1
    // and 3 and leaves bit 2 clear, so lost or swapped words show up in the combined value.
    put32(source, 56, 0x12345678);
    put32(source, 60, 0x0000000B);
    cProfile p;
    ASSERT_TRUE(p.loadFromMemory(source.constData(), source.size()));
    const QByteArray copy = saved(p);
    EXPECT_EQ(copy.mid(56, 8), source.mid(56, 8));
    cmsHPROFILE h = cmsOpenProfileFromMem(copy.constData(), cmsUInt32Number(copy.size()));
    ASSERT_TRUE(h);
    cmsUInt64Number attributes = 0;
    cmsGetHeaderAttributes(h, &attributes);
    EXPECT_EQ(attributes, 0x123456780000000Bull);
    cmsCloseProfile(h);
}

TEST(Profile, RefusedProfilesLogWhyAndChangeNothing)
{
    const QByteArray good = saved(smallProfile());
    // Each case damages a fresh copy of the good block and lists the log records expected, in
    // order, as fragments. The first directory entry has its offset at 136 and its size at 140;
    // adding 12 reaches the second entry. With the overflowing count, 128 + 12 x 0x15555556 comes
    // to 2^32 + 8 + 128, which wraps to a harmless looking 136. The corrupt tag case follows the
    // first offset and wipes the type signature found there.
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> spoil;
        QStringList records;
    } cases[] = {
        {"header size 127", [](QByteArray& b) { put32(b, 0, 127); },
         {"lib.cmm: Invalid 'MemoryBlock' profile header\n"}},
        {"no magic", [](QByteArray& b) { put32(b, 36, 0); },
         {"lib.cmm: Corrupted profile header\n", "lib.cmm: Invalid 'MemoryBlock' profile header\n"}},
        {"zero tags", [](QByteArray& b) { put32(b, 128, 0); },
         {"lib.cmm: Corrupted 'MemoryBlock' profile structure\n"}},
        {"directory past the declared size", [](QByteArray& b) { put32(b, 128, 1000); },
         {"lib.cmm: Corrupted 'MemoryBlock' profile structure\n"}},
        // 128 + 12 x count wraps in 32 bits.
        {"count that overflows", [](QByteArray& b) { put32(b, 128, 0x15555556); },
         {"lib.cmm: Corrupted 'MemoryBlock' profile structure\n"}},
        {"negative count", [](QByteArray& b) { put32(b, 128, 0x80000000u); },
         {"lib.cmm: Corrupted 'MemoryBlock' profile structure\n"}},
        {"offset 127", [](QByteArray& b) { put32(b, 136, 127); },
         {"Invalid icTags1[", "lib.cmm: Corrupted 'MemoryBlock' profile structure\n"}},
        {"size 0", [](QByteArray& b) { put32(b, 140 + 12, 0); },
         {"Invalid icTags2[", "lib.cmm: Corrupted 'MemoryBlock' profile structure\n"}},
        {"size under the tag head", [](QByteArray& b) { put32(b, 140, 7); },
         {"Invalid icTags1[", "lib.cmm: Corrupted 'MemoryBlock' profile structure\n"}},
        {"tag past the declared size", [](QByteArray& b) { put32(b, 140, 0x7FFFFFF0); },
         {"Invalid icTags1[", "lib.cmm: Corrupted 'MemoryBlock' profile structure\n"}},
        {"corrupt tag", [](QByteArray& b) { put32(b, int(be32(b, 136)), 0); },
         {"lib.cmm: Bad icTagBase\n"}},
    };
    for (const Case& c : cases) {
        QByteArray b = good;
        c.spoil(b);
        // The target already holds five tags, one more than the block being loaded, so a reader
        // that cleared it or replaced it halfway would not end up with the same count and the
        // 'cprt' text.
        cProfile p = smallProfile();
        p.setTag(sig("cprt"), QStringLiteral("kept"));
        Orvik::Test::CriticalLogCapture log;
        EXPECT_FALSE(p.loadFromMemory(b.constData(), b.size())) << c.name;
        // Stops the test on a wrong number of records, because the loop below indexes the captured
        // list by the expected one.
        ASSERT_EQ(log.records().size(), c.records.size()) << c.name << ": " << log.records().join('|').toStdString();
        for (int i = 0; i < c.records.size(); ++i)
            EXPECT_TRUE(log.records()[i].contains(c.records[i])) << c.name << ": " << log.records()[i].toStdString();
        EXPECT_EQ(p.tags.size(), 5u) << c.name << ": a failed load leaves the profile as it was";
        EXPECT_NE(p.tag<QString>(sig("cprt")), nullptr) << c.name;
    }
    // The invalid-entry record names the entry's offset and size.
    QByteArray b = good;
    put32(b, 136, 127);
    Orvik::Test::CriticalLogCapture log;
    cProfile p;
    EXPECT_FALSE(p.loadFromMemory(b.constData(), b.size()));
    // Only the offset was overwritten, so the size is still the one in the block. value(0) gives
    // an empty string when nothing was logged, which turns a missing record into a plain failure.
    EXPECT_TRUE(log.records().value(0).endsWith(QStringLiteral(", offset: 127, size: %1\n").arg(be32(b, 140))));
}

TEST(Profile, SavingWithoutADeviceOrToOneThatDoesNotOpenFails)
{
    EXPECT_FALSE(smallProfile().saveToDevice(nullptr));
    // The folder does not exist, so opening the file for writing cannot create it and the save has
    // to report failure.
    QFile f(QStringLiteral("/nonexistent-folder/profile.icc"));
    EXPECT_FALSE(smallProfile().saveToDevice(&f));
}

// A length an int cannot hold is refused, not cut to its low 32 bits.
TEST(Profile, BlockLengthsBeyondAnIntAreRefused)
{
    const QByteArray b = saved(smallProfile());
    cProfile p;
    // Shows first that these bytes load with their true length, so the refusals below can only
    // come from the length passed in.
    ASSERT_TRUE(p.loadFromMemory(b.constData(), b.size()));
    // The third length has exactly b.size() in its low 32 bits. Narrowed to an int it would become
    // the valid length and the load would succeed.
    for (const qint64 length : {qint64(0), qint64(-1), (qint64(1) << 32) + b.size()}) {
        cProfile q;
        EXPECT_FALSE(q.loadFromMemory(b.constData(), length)) << length;
    }
    cProfile q;
    EXPECT_FALSE(q.loadFromMemory(nullptr, b.size()));
}

TEST(Profile, ShortBlockKeepsTheTagsBeforeItAndDuplicatesKeepTheLast)
{
    QByteArray b = saved(smallProfile());
    // Cut the block before the last tag's start (the header still claims it).
    const std::uint32_t lastOffset = be32(b, 136 + 12 * 3);
    // The last entry is 'zzzz', the highest signature. Cutting exactly at its offset leaves the
    // other three tags whole, and the load is expected to drop the unreachable one and still
    // succeed.
    const QByteArray cut = b.left(int(lastOffset));
    cProfile p;
    ASSERT_TRUE(p.loadFromMemory(cut.constData(), cut.size()));
    EXPECT_EQ(p.tags.size(), 3u);
    // A tag cut short by the block's end is an error, whatever its declared size.
    QByteArray straddle = b.left(int(lastOffset) + 4);
    // Header size and entry size are raised together so that offset plus size equals the declared
    // size exactly. The check against the header therefore passes, and only the real end of the
    // block, four bytes into the tag, can refuse it.
    put32(straddle, 0, 0x7FFFFFF0);
    put32(straddle, 140 + 12 * 3, 0x7FFFFFF0 - lastOffset);
    {
        Orvik::Test::CriticalLogCapture log;
        cProfile q;
        EXPECT_FALSE(q.loadFromMemory(straddle.constData(), straddle.size()));
        EXPECT_EQ(log.records().value(0), "lib.cmm: Corrupted 'MemoryBlock' profile structure\n");
    }

    // Two entries of one signature: the later one stays.
    cProfile two;
    two.setTag(sig("desc"), QStringLiteral("First"));
    two.setTag(sig("dmnd"), QStringLiteral("Second"));
    QByteArray t = saved(two);
    // The directory is sorted, so 'desc' with "First" is entry 0 and 'dmnd' with "Second" is entry
    // 1. Renaming entry 1 gives two 'desc' entries whose texts tell which one was kept.
    put32(t, 132 + 12, sig("desc"));
    put32(t, 132, sig("desc"));
    cProfile r;
    ASSERT_TRUE(r.loadFromMemory(t.constData(), t.size()));
    EXPECT_EQ(r.tags.size(), 1u);
    EXPECT_EQ(r.getDescription(), "Second");
}

// The cached white and black points are read straight after each setTag or removeTag, so those
// calls themselves must bring the cache up to date.
TEST(Profile, CachedPointsFollowTheVersionRules)
{
    const sCIEXYZ d65{0.9505f, 1.0f, 1.089f};
    cProfile v2;
    v2.deviceClass = sig("mntr");
    v2.setTag(sig("wtpt"), d65);
    EXPECT_EQ(v2.mediaWhitePoint.Z, d65.Z) << "version 2: the tag unchanged";
    v2.setTag(sig("bkpt"), sCIEXYZ{0.01f, 0.01f, 0.01f});
    EXPECT_EQ(v2.mediaBlackPoint.X, 0.01f);
    EXPECT_EQ(v2.mediaWhitePoint.Z, d65.Z);
    v2.removeTag(sig("wtpt"));
    EXPECT_EQ(v2.mediaWhitePoint.Z, kD50.Z) << "no white point tag: D50";

    cProfile v4;
    v4.version = 0x04300000;
    v4.deviceClass = sig("mntr");
    v4.setTag(sig("wtpt"), d65);
    sMatrix3 m, inv;
    // Without a 'chad' tag the expected matrix is derived from the tag's own white towards D50,
    // and the cached point is the tag's value taken through the inverse of that matrix.
    ASSERT_TRUE(coneAdaptationMatrix(m, d65, kD50));
    ASSERT_TRUE(InvertMatrix3(m, inv));
    const sCIEXYZ expect = applyMatrix(inv, d65);
    EXPECT_NEAR(v4.mediaWhitePoint.X, expect.X, 1e-5f);
    EXPECT_NEAR(v4.mediaWhitePoint.Z, expect.Z, 1e-5f);

    // With 'chad' the stored matrix decides: D50 in the tag, the original white back.
    cProfile chad;
    chad.version = 0x04300000;
    chad.setTag(sig("chad"), m);
    chad.setTag(sig("wtpt"), kD50);
    EXPECT_NEAR(chad.mediaWhitePoint.X, applyMatrix(inv, kD50).X, 1e-5f);
    // A profile without tags must report exactly the identity, hence the tolerance of zero.
    EXPECT_TRUE(IsIdentity(cProfile().chromaticAdaptation(), 0.0f));
}

TEST(Profile, Descriptions)
{
    struct Case {
        const char *desc, *maker, *model, *expect;
    } cases[] = {
        {"Display", "Maker", nullptr, "Maker - Display"},
        {"Maker Display", "Maker", nullptr, "Maker Display"},
        {"Display", "http://maker", nullptr, "Display"},
        {"Copyright 2026", "Maker", "Model T", "Model T - Maker"},
        {nullptr, "Maker", "Model T", "Model T - Maker"},
        {nullptr, "Maker", nullptr, " - Maker"},
        {nullptr, "Makers Inc", "Makers Inc Model", "Makers Inc Model"},
        {nullptr, "Maker", "A model name of more than thirty characters", "A model name of more than thirty characters"},
        // Thirty characters still take the maker, thirty-one do not.
        {nullptr, "Maker", "Model of exactly thirty chars!", "Model of exactly thirty chars! - Maker"},
        {nullptr, "Maker", "Model of exactly thirty chars!!", "Model of exactly thirty chars!!"},
        {nullptr, nullptr, "Model", "Model"},
    };
    for (const Case& c : cases) {
        cProfile p;
        if (c.desc)
            p.setTag(sig("desc"), QString::fromLatin1(c.desc));
        if (c.maker)
            p.setTag(sig("dmnd"), QString::fromLatin1(c.maker));
        if (c.model)
            p.setTag(sig("dmdd"), QString::fromLatin1(c.model));
        EXPECT_EQ(p.getDescription(), QString::fromLatin1(c.expect)) << c.expect;
    }
}

TEST(Profile, FilesAndTags)
{
    Orvik::Test::CriticalLogCapture log;
    cProfile p;
    EXPECT_FALSE(p.loadFromFile(QStringLiteral("/nonexistent/profile.icc")));
    ASSERT_EQ(log.records().size(), 1);
    // Only the start is compared, because the reason after the colon comes from the system and
    // varies.
    EXPECT_TRUE(log.records()[0].startsWith("lib.cmm: Failed to open file /nonexistent/profile.icc: "));
    // The signature decides which kind of value a tag may hold: 'wtpt' wants a colour, so a text
    // is rejected with an exception at the call instead of surfacing during a save.
    EXPECT_THROW(p.setTag(sig("wtpt"), QStringLiteral("not a colour")), std::invalid_argument);

    cProfile::ptr_t shared = cProfile::ptr_t::make(smallProfile());
    const Orvik::DataStorage::ProfileRef ref = toProfileRef(shared);
    EXPECT_EQ(ref->colorSpaceSignature(), sig("RGB "));
    // One reference is held by shared and one through ref: the conversion shares the profile
    // object and does not copy it.
    EXPECT_EQ(shared->refCount(), 2);
}

// Counts and sizes far beyond the block are refused before anything of
// their size is allocated: the reader runs with 64 MiB of address space to spare.
TEST(Profile, HugeClaimsAreRefusedBeforeAllocation)
{
    // Just the tag head, type and reserved word, so the entry pointing at it claims 0x7FFFFFF0
    // bytes where eight exist.
    const QByteArray eightBytes = xyzTag(0, 0, 0).left(8);
    // The second count is the largest that a declared size of 0xFFFFFFFF can hold: 132 + 12 x
    // 357913930 is 4294967292, three below the limit. Such a directory would take about 4 GiB, far
    // beyond the address space granted to the load.
    struct Case {
        const char* name;
        QByteArray block;
    } cases[] = {
        {"2^32 - 1 tags in 132 bytes",
         profileBytes({0xFFFFFFFF, 0x02100000, sig("scnr"), sig("RGB "), sig("XYZ "), 0, 0xFFFFFFFF}, {},
                      {})},
        // As many tags as the declared size holds: only the block's size refuses them.
        {"357913930 tags in 132 bytes",
         profileBytes({0xFFFFFFFF, 0x02100000, sig("scnr"), sig("RGB "), sig("XYZ "), 0, 357913930}, {}, {})},
        {"a tag of 2 GiB in 8 bytes",
         profileBytes({0xFFFFFFFF, 0x02100000, sig("scnr"), sig("RGB "), sig("XYZ "), 0, -1},
                      {{sig("zzzz"), 0, 0x7FFFFFF0}}, eightBytes)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Orvik::Test::withinAddressSpace(64ull << 20, [&] {
            cProfile p;
            return !p.loadFromMemory(c.block.constData(), c.block.size());
        }));
        // The load is repeated without the limit to check the log, since the limited run above
        // reports only whether it refused.
        Orvik::Test::CriticalLogCapture log;
        cProfile p;
        EXPECT_FALSE(p.loadFromMemory(c.block.constData(), c.block.size()));
        EXPECT_EQ(log.records().value(0), "lib.cmm: Corrupted 'MemoryBlock' profile structure\n");
    }
}

// The reader parses shared bytes once per kind of value, never handing one
// signature the value read for another: an XYZ tag and an unknown tag share
// theirs, and so do an A2B0 and a B2A0 8-bit LUT of a Lab-connected RGB
// profile, which read the same bytes differently.
TEST(Profile, TagsSharingBytesAreReadByTheirOwnSignature)
{
    const QByteArray xyz = xyzTag(63190, 65536, 54061);
    QByteArray lut;
    {
        QDataStream s(&lut, QIODevice::WriteOnly);
        // An 8-bit LUT with three inputs, three outputs and two grid points per input, followed by
        // the padding byte the format requires.
        s << sig("mft1") << std::uint32_t(0) << std::uint8_t(3) << std::uint8_t(3) << std::uint8_t(2)
          << std::uint8_t(0);
        // Indices 0, 4 and 8 are the diagonal, so this is the identity matrix in s15.16.
        for (int i = 0; i < 9; ++i)
            s << std::int32_t(i % 4 == 0 ? 0x10000 : 0);
        // The cast to 8 bits wraps at 256, so the single loop writes three identity ramps, one per
        // channel.
        for (int t = 0; t < 3 * 256; ++t)
            s << std::uint8_t(t);
        // Two points on three inputs give 8 nodes of 3 outputs, 24 bytes. The values run from 1 to
        // 231, and the sample at index 1 is 11, which the checks below look for.
        for (int k = 0; k < 24; ++k)
            s << std::uint8_t(10 * k + 1);
        for (int t = 0; t < 3 * 256; ++t)
            s << std::uint8_t(t);
    }
    const std::uint32_t lutAt = std::uint32_t(xyz.size());
    Head h;
    h.pcs = sig("Lab ");
    const QByteArray block = profileBytes(h,
                                          {{sig("wtpt"), 0, std::uint32_t(xyz.size())},
                                           {sig("zzzz"), 0, std::uint32_t(xyz.size())},
                                           {sig("A2B0"), lutAt, std::uint32_t(lut.size())},
                                           {sig("B2A0"), lutAt, std::uint32_t(lut.size())}},
                                          xyz + lut);
    cProfile p;
    ASSERT_TRUE(p.loadFromMemory(block.constData(), block.size()));
    ASSERT_TRUE(p.tag<sCIEXYZ>(sig("wtpt")));
    EXPECT_NEAR(p.tag<sCIEXYZ>(sig("wtpt"))->X, 0.9642, 1e-4);
    ASSERT_TRUE(p.tag<sRawTag>(sig("zzzz")));
    EXPECT_EQ(p.tag<sRawTag>(sig("zzzz"))->bytes, xyz);
    const cLUT* toPcs = p.tag<cLUT>(sig("A2B0"));
    const cLUT* toDevice = p.tag<cLUT>(sig("B2A0"));
    // Both LUTs come from the same 8-bit sample 11, widened in two ways: 11 x 256 is 2816 (0x0B00)
    // and 11 x 257 is 2827 (0x0B0B). If the second tag were given the first one's parsed value,
    // the samples and the matrix flag would be equal for both.
    ASSERT_TRUE(toPcs && toDevice);
    // Towards the PCS the low bytes go; towards the device the matrix takes 257/256.
    EXPECT_EQ(toPcs->table[1], 11 * 256);
    EXPECT_FALSE(toPcs->flags & cLUT::HasMatrix);
    EXPECT_EQ(toDevice->table[1], 11 * 257);
    EXPECT_TRUE(toDevice->flags & cLUT::HasMatrix);
}

// Tags whose bytes come out the same point at one copy of them; a tag that
// differs in one sample gets its own, and so does a tag changed after a
// load that shared it.
TEST(Profile, TagsWithTheSameBytesShareOneCopy)
{
    // Only the middle sample varies, so 30000 against 30001 makes two curves of equal size that
    // differ in their last bit pattern alone.
    const auto curve = [](std::uint16_t middle) {
        cToneCurve c;
        c.table = {0, middle, 65535};
        return c;
    };
    cProfile p;
    p.deviceClass = sig("mntr");
    p.setTag(sig("rTRC"), curve(30000));
    p.setTag(sig("gTRC"), curve(30000));
    p.setTag(sig("bTRC"), curve(30001));
    p.setTag(sig("wtpt"), kD50);
    p.setTag(sig("bkpt"), kD50);
    const QByteArray b = saved(p);
    std::map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>> at; // signature: offset, size
    for (int i = 0; i < 5; ++i)
        at[be32(b, 132 + 12 * i)] = {be32(b, 136 + 12 * i), be32(b, 140 + 12 * i)};
    EXPECT_EQ(at[sig("rTRC")], at[sig("gTRC")]);
    EXPECT_NE(at[sig("rTRC")].first, at[sig("bTRC")].first);
    EXPECT_EQ(at[sig("wtpt")], at[sig("bkpt")]);
    // Header, count, five entries; two 'curv' tags of 3 entries (18 bytes,
    // padded to 20) and one XYZ tag.
    EXPECT_EQ(b.size(), 128 + 4 + 5 * 12 + 2 * 20 + 20);
    // Type, reserved word and count take 12 bytes and three 16-bit samples take 6. The directory
    // states these 18 bytes, not the padded 20.
    EXPECT_EQ(at[sig("rTRC")].second, 18u);

    cProfile back;
    ASSERT_TRUE(back.loadFromMemory(b.constData(), b.size()));
    // After the load 'rTRC' and 'gTRC' came from the same bytes. Changing one must leave the other
    // at 30000, which the loop over the middles verifies after another save and load.
    back.setTag(sig("gTRC"), curve(20000));
    const QByteArray changed = saved(back);
    cProfile again;
    ASSERT_TRUE(again.loadFromMemory(changed.constData(), changed.size()));
    const std::pair<std::uint32_t, std::uint16_t> middles[] = {
        {sig("rTRC"), 30000}, {sig("gTRC"), 20000}, {sig("bTRC"), 30001}};
    for (const auto& [signature, middle] : middles) {
        const cToneCurve* c = again.tag<cToneCurve>(signature);
        ASSERT_TRUE(c) << std::hex << signature;
        EXPECT_EQ(c->table, curve(middle).table) << std::hex << signature;
    }
    ASSERT_TRUE(again.tag<sCIEXYZ>(sig("bkpt")));
    EXPECT_EQ(again.tag<sCIEXYZ>(sig("bkpt"))->Y, 1.0f);
    // The changed curve can no longer share, so the file grows by one more 18-byte tag padded to
    // 20, while the two XYZ tags still share theirs.
    EXPECT_EQ(changed.size(), b.size() + 20);
}

// A version 4 profile marked embedded (flag bit 0) is adapted from its media
// white to D50 like a display profile; without the mark it is not.
TEST(Profile, EmbeddedVersionFourProfileIsAdapted)
{
    const QByteArray d65 = xyzTag(62289, 65536, 71372); // 0.9505, 1.0, 1.0891
    // Loads a profile whose only tag is the white point and returns the cached white, so the three
    // results differ only by class and flags. A failed load is recorded without leaving the
    // lambda, as it has to return a value.
    auto white = [&](std::uint32_t deviceClass, std::uint32_t flags) {
        Head h;
        h.version = 0x04200000;
        h.deviceClass = deviceClass;
        h.flags = flags;
        const QByteArray block = profileBytes(h, {{sig("wtpt"), 0, std::uint32_t(d65.size())}}, d65);
        cProfile p;
        EXPECT_TRUE(p.loadFromMemory(block.constData(), block.size()));
        return p.mediaWhitePoint;
    };
    const sCIEXYZ plain = white(sig("scnr"), 0), embedded = white(sig("scnr"), 1),
                  display = white(sig("mntr"), 0);
    EXPECT_NEAR(plain.Z, 1.0891, 1e-4) << "not adapted";
    EXPECT_GT(std::fabs(embedded.Z - plain.Z), 0.05) << "adapted";
    // The embedded scanner profile must land on the very white of the display profile, which shows
    // that both go through the same adaptation and not merely that some change took place.
    EXPECT_FLOAT_EQ(embedded.X, display.X);
    EXPECT_FLOAT_EQ(embedded.Y, display.Y);
    EXPECT_FLOAT_EQ(embedded.Z, display.Z);
}

namespace {

// lcms2's reading of a text tag in one language, empty when it has none.
std::wstring lcmsText(cmsHPROFILE h, cmsTagSignature tag, const char* language, const char* country)
{
    // The returned object belongs to the open profile and must not be freed here; it is valid
    // until the profile is closed.
    const auto* mlu = static_cast<const cmsMLU*>(cmsReadTag(h, tag));
    if (!mlu)
        return {};
    // cmsMLUgetWide takes the buffer size in bytes, hence sizeof and not the number of characters.
    // When the requested language is missing, lcms2 falls back to another entry of the tag.
    wchar_t text[256] = {};
    cmsMLUgetWide(mlu, language, country, text, sizeof text);
    return text;
}

// Calls lcms2 twice: without a buffer it returns the size of the tag, then it fills an array of
// that size with the undecoded bytes.
QByteArray lcmsRawTag(cmsHPROFILE h, cmsTagSignature tag)
{
    QByteArray bytes(int(cmsReadRawTag(h, tag, nullptr, 0)), '\0');
    cmsReadRawTag(h, tag, bytes.data(), cmsUInt32Number(bytes.size()));
    return bytes;
}

} // namespace

// Descriptions and copyrights in several languages, as lcms2 writes them in
// version 4 ('mluc') and 2 ('desc' with its Unicode part): a load and save
// keeps every translation, byte for byte, while the text is unchanged; a
// changed text is written as the one text it is.
TEST(Profile, TranslatedTextTagsSurviveASave)
{
    const struct {
        const char* language;
        const char* country;
        const wchar_t* text;
    } translations[] = {{"en", "US", L"Display"}, {"de", "DE", L"Bildschirm"}, {"ja", "JP", L"\x753B\x9762"}};
    const cmsTagSignature texts[] = {cmsSigProfileDescriptionTag, cmsSigCopyrightTag};
    for (const double version : {4.3, 2.1}) {
        SCOPED_TRACE(version);
        cmsHPROFILE made = cmsCreate_sRGBProfile();
        cmsSetProfileVersion(made, version);
        cmsMLU* mlu = cmsMLUalloc(nullptr, 3);
        for (const auto& t : translations)
            cmsMLUsetWide(mlu, t.language, t.country, t.text);
        for (const cmsTagSignature tag : texts)
            cmsWriteTag(made, tag, mlu);
        // cmsWriteTag stores its own duplicate of the text, so the object can be freed once both
        // tags are written.
        cmsMLUfree(mlu);
        const QByteArray source = lcmsProfileBytes(made);
        cmsCloseProfile(made);
        cmsHPROFILE reference = cmsOpenProfileFromMem(source.constData(), cmsUInt32Number(source.size()));
        ASSERT_TRUE(reference);

        cProfile p;
        ASSERT_TRUE(p.loadFromMemory(source.constData(), source.size()));
        const QByteArray kept = saved(p);
        cmsHPROFILE ours = cmsOpenProfileFromMem(kept.constData(), cmsUInt32Number(kept.size()));
        ASSERT_TRUE(ours);
        for (const cmsTagSignature tag : texts) {
            // Comparing undecoded bytes catches a dropped or reordered translation that the
            // comparison by language could hide behind lcms2's fallback.
            EXPECT_EQ(lcmsRawTag(ours, tag), lcmsRawTag(reference, tag));
            for (const auto& t : translations)
                EXPECT_EQ(lcmsText(ours, tag, t.language, t.country),
                          lcmsText(reference, tag, t.language, t.country));
        }
        // Checked for version 4 only, where 'mluc' keeps a text per language; the version 2 'desc'
        // type has no such list.
        if (version > 4)
            EXPECT_EQ(lcmsText(ours, cmsSigProfileDescriptionTag, "de", "DE"), L"Bildschirm");
        // Copied into a string before the reference profile is closed, because it is needed again
        // after the description has been changed.
        const std::wstring copyright = lcmsText(reference, cmsSigCopyrightTag, "de", "DE");
        cmsCloseProfile(ours);
        cmsCloseProfile(reference);

        p.setTag(sig("desc"), QStringLiteral("Renamed"));
        const QByteArray renamed = saved(p);
        cmsHPROFILE changed = cmsOpenProfileFromMem(renamed.constData(), cmsUInt32Number(renamed.size()));
        ASSERT_TRUE(changed);
        EXPECT_EQ(lcmsText(changed, cmsSigProfileDescriptionTag, "de", "DE"), L"Renamed");
        EXPECT_EQ(lcmsText(changed, cmsSigCopyrightTag, "de", "DE"), copyright);
        cmsCloseProfile(changed);
    }
}
