/*
 * Checks the levels and curves adjustments at three depths: as bare lookup tables, through Apply
 * on pixel planes, and through settings storage. The plane tests fill a ramp, run Apply in place
 * with a BufferMgr that keeps the precalculated tables, and compare samples with the formula
 * worked out in the test. Entry 0 of a channel map is the composite, which runs after a channel's
 * own entry and leaves alone the channels that have no entry. The storage tests write groups
 * through Store or the adjustment's own writer and read them back, covering where reading stops
 * and what is left out on writing.
 */
#include "document/adjustments/Adjustment_Curves.h"
#include "document/adjustments/Adjustment_Levels.h"

#include "AdjustmentTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Orvik::Document;
using namespace AdjustmentTestSupport;

namespace {
// Field order is srcDark, srcLight, gamma, dstDark, dstLight. Input 0.2 goes to 0 and 0.8 to 1, so
// the slope between them is 1 / 0.6.
const LevelsParams kRed{0.2f, 0.8f, 1, 0, 1};

// Writes "Channels/<name>/<key>" values into a fresh group.
struct Store {
    // Has to stay declared before root, which is built from its address.
    SettingsMap map;
    SettingsGroupRW root{&map, QStringLiteral("Root")};
    void set(const QString& channel, const QString& key, const QVariant& v)
    {
        SettingsGroupRW ch(SettingsGroupRW(root, QStringLiteral("Channels")), channel);
        ch.setValue(key, v);
    }
    // Takes gamma last, unlike LevelsParams, where it is the third field.
    void levels(const QString& channel, double sd, double sl, double dd, double dl, double g)
    {
        set(channel, "SrcDark", sd);
        set(channel, "SrcLight", sl);
        set(channel, "DstDark", dd);
        set(channel, "DstLight", dl);
        set(channel, "Gamma", g);
    }
};
} // namespace

// Covers the table contents: end points, gamma, inversion, crossed bounds and the interpolating
// 16-bit lookup.
TEST(Levels, TableRows)
{
    const DataStorage::LevelsLUT<unsigned char> t(kRed, false);
    // 51 / 255 is 0.2 and 204 / 255 is 0.8, the exact ends of the source range. Entry 128 gives
    // 0.302 / 0.6 * 255 + 0.5 = 128.8, cut to 128.
    EXPECT_EQ(t.table[51], 0);
    EXPECT_EQ(t.table[204], 255);
    EXPECT_EQ(t.table[128], int((128 / 255.0 - 0.2) / 0.6 * 255 + 0.5));
    const DataStorage::LevelsLUT<unsigned char> g(LevelsParams{0, 1, 2, 0, 1}, false);
    // Gamma acts as the exponent 1 / gamma: 64 / 255 is 0.251, its square root 0.501, and 0.501 *
    // 255 rounds to 128.
    EXPECT_EQ(g.table[64], 128);
    const DataStorage::LevelsLUT<unsigned char> inv(kRed, true);
    // The inverted table complements both index and result. The two sides round separately, hence
    // the tolerance of 1.
    for (int j = 0; j < 256; ++j)
        EXPECT_NEAR(inv.table[j], 255 - t.table[255 - j], 1) << j;
    // srcDark above srcLight: a step.
    const DataStorage::LevelsLUT<unsigned char> step(LevelsParams{0.6f, 0.4f, 1, 0, 1}, false);
    // 153 / 255 is 0.6, equal to srcDark, and still gives 0; the next entry up already gives full
    // light.
    EXPECT_EQ(step.table[153], 0);
    EXPECT_EQ(step.table[154], 255);
    const DataStorage::LevelsLUT<unsigned short> w(kRed, false);
    // The 65536 sample values are spread over 2047 intervals between 2048 entries. Sample 65535
    // must land on the last entry without reading past it, and sample 32 falls just short of entry
    // 1, so its weight is 31 of 32.
    EXPECT_EQ(w.lookup(65535), w.table[2047]);
    EXPECT_EQ(w.lookup(32), (1 * w.table[0] + 31 * w.table[1]) / 32);
}

TEST(Levels, FloatLookupStaysInsideTheTable)
{
    // The destination range 0.1..0.9 keeps the two end entries apart, so clamping to the wrong end
    // would show.
    const DataStorage::LevelsLUT<float> t(LevelsParams{0, 1, 2, 0.1f, 0.9f}, false);
    for (float v : {1.f, 1.5f, 1e30f, std::numeric_limits<float>::infinity()})
        EXPECT_EQ(t.lookup(v), t.table[2047]) << v;
    // NaN fails every ordered comparison, so it needs a defined side: it shares entry 0 with the
    // negative inputs.
    for (float v : {-1.f, -1e30f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_EQ(t.lookup(v), t.table[0]) << v;
}

TEST(Levels, CompositeReachesOnlyChannelsWithEntries)
{
    Adjustment_Levels a;
    // Only the composite has an entry here, so this Apply must leave red as it was. The plane can
    // therefore be used again below without refilling.
    a.channels[0] = LevelsParams{0, 1, 1, 0, 0.5f};
    PixelPlane p = ramp<std::uint8_t>(kRGB, -1);
    BufferMgr b;
    a.Apply(p, p, whole(p, kRGB), nullptr, &b);
    EXPECT_EQ(get<std::uint8_t>(p, 2)[255], 255);
    // Identity entries change nothing themselves, but their presence lets the composite reach the
    // channel: 255 * 0.5 rounds to 128.
    for (int id : {2, 3, 4})
        a.channels[id] = LevelsParams{};
    a.Apply(p, p, whole(p, kRGB), nullptr, &b);
    // Fetches the record that Apply left in the buffer manager. Comparing pointers shows that
    // identity channels share the composite's table instead of holding equal copies.
    auto rec = b.getPrecalcParams<Adjustment_Levels::sPrecalcParams>("Levels", false);
    EXPECT_EQ(rec->tables.at(2).get(), rec->tables.at(0).get());
    EXPECT_EQ(rec->tables.at(4).get(), rec->tables.at(0).get());
    for (int id : {2, 3, 4})
        EXPECT_EQ(get<std::uint8_t>(p, id)[255], 128) << id;
    EXPECT_FALSE(rec->isStale(a.channels));
    // The record was built from dstLight 0.5, so a changed composite must mark it stale, or Apply
    // would go on using the old tables.
    a.channels[0].dstLight = 0.6f;
    EXPECT_TRUE(rec->isStale(a.channels));
}

TEST(Levels, RedThenCompositeChains)
{
    // Red stretched from 0.2..0.8, then the composite's output halved.
    Adjustment_Levels a;
    a.channels[2] = kRed;
    a.channels[0] = LevelsParams{0, 1, 1, 0, 0.5f};
    PixelPlane p = ramp<std::uint8_t>(kRGB, -1);
    BufferMgr b;
    a.Apply(p, p, whole(p, kRGB), nullptr, &b);
    const auto r = get<std::uint8_t>(p, 2);
    for (int i = 0; i < 256; ++i) {
        // The order matters: sample 128 gives 0.503 and then about 64, while the composite first
        // would give 0.251 and then about 22.
        const double red = std::min(1.0, std::max(0.0, (i / 255.0 - 0.2) / 0.6));
        ASSERT_NEAR(r[i], 0.5 * red * 255, 1.5) << i;
    }
}

TEST(Levels, SixteenBitAndFloatPlanes)
{
    // The same red stretch as in the 8-bit test, now on the deeper planes, with a separate buffer
    // manager for each.
    Adjustment_Levels a;
    a.channels[2] = kRed;
    PixelPlane w = ramp<std::uint16_t>(kRGB, -2);
    BufferMgr b16, bf;
    a.Apply(w, w, whole(w, kRGB), nullptr, &b16);
    const auto r16 = get<std::uint16_t>(w, 2);
    for (int i = 0; i < 256; ++i) {
        const double x = (i / 255.0 - 0.2) / 0.6;
        // The table is coarser than the samples: one interval covers about 32 input values, or
        // some 53 output values at this slope. Interpolating across the clamped corners is
        // therefore slightly off, which the tolerance of 40 allows for.
        EXPECT_NEAR(r16[i], std::min(1.0, std::max(0.0, x)) * 65535, 40) << i;
    }
    // Channel 3 has no entry and keeps its ramp value, where sample i is i * 257, so that 255
    // reaches 65535.
    EXPECT_EQ(get<std::uint16_t>(w, 3)[100], 100 * 257);
    PixelPlane f = ramp<float>(kRGB, -3);
    a.Apply(f, f, whole(f, kRGB), nullptr, &bf);
    const auto rf = get<float>(f, 2);
    for (int i = 0; i < 256; ++i)
        EXPECT_NEAR(rf[i], std::min(1.0, std::max(0.0, (i / 255.0 - 0.2) / 0.6)), 1e-3) << i;
}

TEST(Levels, InksAreMappedInvertedInAnySubset)
{
    // The ink is the complement of the mapped light (a gamma, so that the two differ).
    Adjustment_Levels a;
    a.channels[5] = LevelsParams{0.1f, 0.9f, 2, 0, 1};
    // The ink must come out the same whether it is alone, among some or all of the other inks, or
    // next to channel 13.
    for (std::uint32_t set : {bit(5), bit(5) | bit(7), bit(5) | bit(6) | bit(7), kCMYK, bit(5) | bit(13)}) {
        PixelPlane p = ramp<std::uint8_t>(set, -1);
        BufferMgr b;
        a.Apply(p, p, whole(p, set), nullptr, &b);
        const auto c = get<std::uint8_t>(p, 5);
        for (int i = 0; i < 256; ++i) {
            // Ink 128 is light 0.498, mapped to sqrt(0.398 / 0.8) = 0.705, so the ink becomes
            // about 75. Mapping the ink value directly would give about 181.
            const double light = std::sqrt(std::min(1.0, std::max(0.0, (1 - i / 255.0 - 0.1) / 0.8)));
            ASSERT_NEAR(c[i], 255 * (1 - light), 1.5) << set << " " << i;
        }
    }
    // Tables built for a plane of light are built again for inks, though the
    // levels are the same.
    BufferMgr shared;
    // This first Apply is there to leave a record in the shared manager; the ink plane below then
    // meets tables made for the other polarity.
    PixelPlane light = ramp<std::uint8_t>(kRGB, -1);
    a.Apply(light, light, whole(light, kRGB), nullptr, &shared);
    PixelPlane ink = ramp<std::uint8_t>(bit(5), -1);
    a.Apply(ink, ink, whole(ink, bit(5)), nullptr, &shared);
    const auto c = get<std::uint8_t>(ink, 5);
    for (int i = 0; i < 256; ++i) {
        const double l = std::sqrt(std::min(1.0, std::max(0.0, (1 - i / 255.0 - 0.1) / 0.8)));
        ASSERT_NEAR(c[i], 255 * (1 - l), 1.5) << i;
    }
}

// A bad value ends the reading at that group: entries read before it are kept, and the bad one is
// not stored.
TEST(Levels, ReadingStopsAtBadValues)
{
    struct Row {
        const char* name;
        double srcDark, gamma;
        int entries;
    };
    // Groups list alphabetically: "Blue" first, then "Red".
    const Row rows[] = {
        {"1.5 first", 1.5, 1, 0},
        {"Gamma 10 second", 0.1, 10, 1},
        {"NaN second", std::nan(""), 1, 1},
        {"NaN gamma second", 0.1, std::nan(""), 1},
        {"both good", 0.1, 2, 2},
    };
    for (const Row& r : rows) {
        Store s;
        // Blue gets good values except in the row that expects no entries. Its srcDark of 0.1
        // keeps it from being an identity entry, which would not be counted.
        s.levels("Blue", r.entries == 0 ? r.srcDark : 0.1, 1, 0, 1, 1);
        s.levels("Red", r.srcDark, 1, 0, 1, r.gamma);
        Adjustment_Levels::ChannelMap m;
        Adjustment_Levels::readChannels(m, s.root);
        EXPECT_EQ(int(m.size()), r.entries) << r.name;
        for (const auto& e : m)
            EXPECT_FALSE(std::isnan(e.second.srcDark) || std::isnan(e.second.gamma)) << r.name;
    }
    // Identity entries are neither written nor read.
    Store s;
    Adjustment_Levels::ChannelMap m;
    m[2] = LevelsParams{};
    Adjustment_Levels::writeChannels(m, s.root);
    EXPECT_TRUE(s.map.allKeys().isEmpty());
    // With the identity still at 2, the single entry read back shows that it was dropped while its
    // neighbour was written.
    m[4] = kRed;
    Adjustment_Levels::writeChannels(m, s.root);
    Adjustment_Levels::ChannelMap back;
    Adjustment_Levels::readChannels(back, s.root);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_TRUE(back.at(4).isEqual(kRed));
}

TEST(Curves, RedThenCompositeChains)
{
    Adjustment_Curves a;
    a.channels[2].points = {{0, 0}, {0.5f, 0.75f}, {1, 1}};
    a.channels[0].points = {{0, 0}, {1, 0.5f}};
    PixelPlane p = ramp<std::uint8_t>(kRGB, -1);
    BufferMgr b;
    a.Apply(p, p, whole(p, kRGB), nullptr, &b);
    const auto r = get<std::uint8_t>(p, 2);
    // Red 128 rises to about 192 on its own curve and is then halved to 96. Full red stays 255 and
    // is halved to 127.5, rounded to 128.
    EXPECT_EQ(r[128], 96);
    EXPECT_EQ(r[255], 128);
    // Green and blue have no entries, so the composite passes them by.
    EXPECT_EQ(get<std::uint8_t>(p, 3)[200], 200);
    EXPECT_EQ(get<std::uint8_t>(p, 4)[17], 17);
}

TEST(Curves, IdentityChannelsShareTheCompositeTable)
{
    Adjustment_Curves a;
    a.channels[0].points = {{0, 0}, {0.5f, 0.3f}, {1, 1}};
    for (int id : {2, 3, 4})
        a.channels[id] = CurvesParams{};
    BufferMgr b;
    PixelPlane p = ramp<std::uint16_t>(kRGB, -2);
    a.Apply(p, p, whole(p, kRGB), nullptr, &b);
    auto rec = b.getPrecalcParams<Adjustment_Curves::sPrecalcParams>("Curves", false);
    for (int id : {2, 3, 4})
        EXPECT_EQ(rec->tables.at(id).get(), rec->tables.at(0).get());
    EXPECT_LT(get<std::uint16_t>(p, 3)[128], 128 * 257);
    EXPECT_FALSE(rec->isStale(a.channels));
    // A shift of 2e-6 is far below one 16-bit step, yet it must still count as a change of the
    // curve.
    a.channels[0].points[1].second += 2e-6f;
    EXPECT_TRUE(rec->isStale(a.channels));
}

TEST(Curves, AlphaEntryIsProcessed)
{
    Adjustment_Curves a;
    // A falling line inverts channel 13 alone; red has no entry and keeps its 0.
    a.channels[13].points = {{0, 1}, {1, 0}};
    PixelPlane p = ramp<std::uint8_t>(kRGB | bit(13), -1);
    BufferMgr b;
    a.Apply(p, p, whole(p, kRGB | bit(13)), nullptr, &b);
    EXPECT_EQ(get<std::uint8_t>(p, 13)[0], 255);
    EXPECT_EQ(get<std::uint8_t>(p, 13)[255], 0);
    EXPECT_EQ(get<std::uint8_t>(p, 2)[0], 0);
}

TEST(Curves, SettingsRows)
{
    struct Row {
        const char* name;
        std::vector<double> xs;
        int points; // -1: no entry
        int id;
    };
    // Points are kept while X rises within 0..1, and reading stops at the first that breaks this:
    // 0.4 after 0.5 leaves two points and drops 0.9 as well. X 1.2 or NaN leaves one point, too
    // few for an entry. An unknown group name is read as the composite, id 0.
    const Row rows[] = {
        {"Red", {0, 0.5, 0.4, 0.9}, 2, 2},
        {"Red", {0, 1.2, 0.5}, -1, 2},
        {"Red", {0, std::nan(""), 0.5}, -1, 2},
        {"Foo", {0, 0.3, 1}, 3, 0},
    };
    for (const Row& r : rows) {
        Store s;
        SettingsGroupRW ch(SettingsGroupRW(s.root, QStringLiteral("Channels")), QString::fromLatin1(r.name));
        {
            SettingsArrayRW pts(ch, QStringLiteral("Points"), int(r.xs.size()));
            for (std::size_t i = 0; i < r.xs.size(); ++i) {
                pts.setIndex(int(i));
                pts.setValue("X", r.xs[i]);
                pts.setValue("Y", 0.25);
            }
        }
        Adjustment_Curves::ChannelMap m;
        Adjustment_Curves::readChannels(m, s.root);
        if (r.points < 0) {
            EXPECT_TRUE(m.empty()) << r.name;
            continue;
        }
        ASSERT_EQ(m.count(r.id), 1u) << r.name;
        EXPECT_EQ(int(m.at(r.id).points.size()), r.points) << r.name;
    }
    // An identity composite is not written; the Blue curve comes back alone.
    Adjustment_Curves::ChannelMap m;
    m[0] = CurvesParams{};
    m[4].points = {{0, 0.1f}, {1, 0.9f}};
    Store s;
    Adjustment_Curves::writeChannels(m, s.root);
    Adjustment_Curves::ChannelMap back;
    Adjustment_Curves::readChannels(back, s.root);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_TRUE(CurvesLUT_Base::isEqual(back.at(4), m[4]));
}

TEST(Curves, PenListsAreCutOnReading)
{
    Store s;
    SettingsGroupRW ch(SettingsGroupRW(s.root, QStringLiteral("Channels")), QStringLiteral("Red"));
    ch.setValue("SplineMode", false);
    {
        // More values than kMaxPenValues, so the reader has to cut the list; the cut list must
        // then still work in Apply.
        SettingsArrayRW pens(ch, QStringLiteral("Curves"), 40000);
        for (int i = 0; i < 40000; ++i) {
            pens.setIndex(i);
            pens.setValue("M", double(i % 2));
        }
    }
    Adjustment_Curves::ChannelMap m;
    Adjustment_Curves::readChannels(m, s.root);
    ASSERT_EQ(m.count(2), 1u);
    EXPECT_EQ(int(m.at(2).penValues.size()), Adjustment_Curves::kMaxPenValues);
    Adjustment_Curves a;
    a.channels = m;
    PixelPlane p = ramp<std::uint8_t>(kRGB, -1);
    BufferMgr b;
    a.Apply(p, p, whole(p, kRGB), nullptr, &b);
    const auto r = get<std::uint8_t>(p, 2);
    for (int v : r)
        EXPECT_LE(v, 255);
}

TEST(LevelsCurves, SixteenBitPlanesFollowTheLookupRuleForEverySample)
{
    // A 256 by 256 plane has room for each of the 65536 sample values once.
    PixelPlane p(ChannelSet(bit(1)), -2, {256, 256});
    std::vector<std::uint16_t> v(65536);
    for (std::uint32_t i = 0; i < 65536; ++i)
        v[i] = std::uint16_t(i);
    Adjustment_Levels levels;
    levels.channels[1] = LevelsParams{0.1f, 0.7f, 1.7f, 0.05f, 0.9f};
    Adjustment_Curves curves;
    curves.channels[1].points = {{0, 0.2f}, {0.4f, 0.3f}, {1, 0.8f}};
    const DataStorage::LevelsLUT<unsigned short> lt(levels.channels[1], false);
    CurvesLUT<unsigned short> ct(curves.channels[1]);
    // CurvesLUT needs build() before its table is read, while LevelsLUT is ready once constructed.
    ct.build();
    for (int kind = 0; kind < 2; ++kind) {
        // Apply works in place, so the samples are put back before the second adjustment runs.
        put(p, 1, v);
        BufferMgr b;
        if (kind == 0)
            levels.Apply(p, p, whole(p, bit(1)), nullptr, &b);
        else
            curves.Apply(p, p, whole(p, bit(1)), nullptr, &b);
        const auto out = get<std::uint16_t>(p, 1);
        for (std::uint32_t i = 0; i < 65536; ++i) {
            const unsigned short want = kind == 0 ? lt.lookup(std::uint16_t(i)) : CurvesLUT<unsigned short>::lookup(ct.table, std::uint16_t(i));
            // Exact equality, with no tolerance: the plane path must round and interpolate just as
            // the single lookup does.
            ASSERT_EQ(out[i], want) << (kind == 0 ? "levels " : "curves ") << i;
        }
    }
}

TEST(LevelsCurves, SavedAdjustmentsLoadAsTheyWereAndClonesCompareEqual)
{
    // Levels: every field of two channels; Curves: spline points on one
    // channel, a pen list on another.
    Adjustment_Levels levels;
    levels.channels[2] = LevelsParams{0.1f, 0.9f, 1.6f, 0.05f, 0.95f};
    levels.channels[4] = LevelsParams{0.3f, 0.7f, 0.5f, 0.2f, 0.6f};
    Adjustment_Curves curves;
    curves.channels[2].points = {{0.0f, 0.1f}, {0.5f, 0.7f}, {1.0f, 0.9f}};
    curves.channels[3].splineMode = false;
    curves.channels[3].penValues = {0.25f, 0.5f, 1.0f, 0.0f};
    for (Adjustment* a : {static_cast<Adjustment*>(&levels), static_cast<Adjustment*>(&curves)}) {
        SCOPED_TRACE(a->objectName().toStdString());
        Store s;
        a->Save(s.root);
        const Adjustment::ptr_t loaded(a->Clone());
        // Resetting the clone first, and checking that it now differs, makes sure the later
        // equality comes from Load and not from Clone.
        loaded.data()->Reset();
        ASSERT_FALSE(loaded->IsEqual(*a));
        loaded.data()->Load(SettingsGroupRO(s.root));
        EXPECT_TRUE(loaded->IsEqual(*a));
        EXPECT_TRUE(Adjustment::ptr_t(a->Clone())->IsEqual(*a));
    }
    Store s;
    curves.Save(s.root);
    Adjustment_Curves back;
    back.Load(SettingsGroupRO(s.root));
    ASSERT_EQ(back.channels.count(3), 1u);
    // Compares the stored fields directly, so this check does not rest on IsEqual.
    EXPECT_EQ(back.channels.at(3).penValues, curves.channels.at(3).penValues);
    EXPECT_FALSE(back.channels.at(3).splineMode);
    Adjustment_Levels backLevels;
    backLevels.Load(SettingsGroupRO(s.root)); // nothing stored for levels there
    EXPECT_TRUE(backLevels.channels.empty());
}
