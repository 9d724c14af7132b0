#include "color/Profile.h"

#include "color/ColorMath.h"
#include "color/WhitePoints.h"
#include "support/LogCapture.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>

#include <gtest/gtest.h>

using namespace Orvik::CMM;

namespace {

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
    p.setTag(sig("zzzz"), sRawTag{QByteArray("zzzz\0\0\0\0\1\2\3", 11)});
    return p;
}

QByteArray saved(cProfile p)
{
    QBuffer buf;
    EXPECT_TRUE(p.saveToDevice(&buf));
    return buf.data();
}

std::uint32_t be32(const QByteArray& b, int at)
{
    return std::uint32_t(std::uint8_t(b[at])) << 24 | std::uint32_t(std::uint8_t(b[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 8 | std::uint8_t(b[at + 3]);
}

void put32(QByteArray& b, int at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (24 - 8 * i));
}

} // namespace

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
    EXPECT_EQ(back.tag<cToneCurve>(sig("rTRC"))->table, smallProfile().tag<cToneCurve>(sig("rTRC"))->table);
}

TEST(Profile, VersionFourIdIsTheMd5OfItsBytes)
{
    cProfile p = smallProfile(0x04200000);
    p.flags = 1;
    p.renderingIntent = 2;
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

TEST(Profile, RefusedProfilesLogWhyAndChangeNothing)
{
    const QByteArray good = saved(smallProfile());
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
        cProfile p = smallProfile();
        p.setTag(sig("cprt"), QStringLiteral("kept"));
        Orvik::Test::CriticalLogCapture log;
        EXPECT_FALSE(p.loadFromMemory(b.constData(), b.size())) << c.name;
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
    EXPECT_TRUE(log.records().value(0).endsWith(QStringLiteral(", offset: 127, size: %1\n").arg(be32(b, 140))));
}

TEST(Profile, ShortBlockKeepsTheTagsBeforeItAndDuplicatesKeepTheLast)
{
    QByteArray b = saved(smallProfile());
    // Cut the block before the last tag's start (the header still claims it).
    const std::uint32_t lastOffset = be32(b, 136 + 12 * 3);
    const QByteArray cut = b.left(int(lastOffset));
    cProfile p;
    ASSERT_TRUE(p.loadFromMemory(cut.constData(), cut.size()));
    EXPECT_EQ(p.tags.size(), 3u);
    // A tag cut short by the block's end is an error, whatever its declared size.
    QByteArray straddle = b.left(int(lastOffset) + 4);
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
    put32(t, 132 + 12, sig("desc"));
    put32(t, 132, sig("desc"));
    cProfile r;
    ASSERT_TRUE(r.loadFromMemory(t.constData(), t.size()));
    EXPECT_EQ(r.tags.size(), 1u);
    EXPECT_EQ(r.getDescription(), "Second");
}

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

    cProfile v4;
    v4.version = 0x04300000;
    v4.deviceClass = sig("mntr");
    v4.setTag(sig("wtpt"), d65);
    sMatrix3 m, inv;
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
    EXPECT_TRUE(log.records()[0].startsWith("lib.cmm: Failed to open file /nonexistent/profile.icc: "));
    EXPECT_THROW(p.setTag(sig("wtpt"), QStringLiteral("not a colour")), std::invalid_argument);

    cProfile::ptr_t shared = cProfile::ptr_t::make(smallProfile());
    const Orvik::DataStorage::ProfileRef ref = toProfileRef(shared);
    EXPECT_EQ(ref->colorSpaceSignature(), sig("RGB "));
    EXPECT_EQ(shared->refCount(), 2);
}
