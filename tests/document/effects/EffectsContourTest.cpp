/*
 * Checks contour curves from their stored text through to the 256-entry tables built from them.
 * Points are x/y pairs in 0..1, each with a smooth flag, and an interior point whose flag is 0 is
 * a corner that splits the curve. referenceTable rebuilds that split independently on top of
 * CurvesLUT, so the random test checks how segments are cut and joined, not the spline itself. The
 * other tests cover saving and loading, preset names, the low-end clamp and malformed points.
 */
#include "document/effects/EffectsContour.h"

#include "EffectTestSupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace Orvik::Document;
using namespace EffectTest;

namespace {

using Points = std::vector<std::pair<float, float>>;

// Runs one spline through all of p, ignoring smooth flags; referenceTable calls it for the whole
// curve and again for each part between corners.
std::vector<float> lutOf(const Points& p)
{
    CurvesLUT_Base::Curve c;
    c.points = p;
    CurvesLUT<float> lut(c);
    lut.buildFromPoints(256);
    return lut.table;
}

// The table by the segment rule: the spline through all points, then each
// segment between corners replaced by a line (two points) or its own spline.
std::vector<double> referenceTable(const Points& p, const std::vector<std::uint8_t>& smooth)
{
    const std::vector<float> all = lutOf(p);
    std::vector<double> t(all.begin(), all.end());
    std::vector<std::pair<std::size_t, std::size_t>> seg;
    std::size_t s = 0;
    // Only interior points can be corners, so the flags of the first and last point have no
    // effect. Four points with a corner at index 2 give the segments (0, 2) and (2, 3).
    for (std::size_t i = 1; i + 1 < p.size(); ++i)
        if (!smooth[i]) {
            seg.push_back({s, i});
            s = i;
        }
    if (seg.empty())
        return t;
    seg.push_back({s, p.size() - 1});
    for (auto [a, b] : seg) {
        // Table positions are rounded, so a corner at x = 0.5 lands on 128 (127.5 rounded away
        // from zero). Two points that round to the same entry leave no width, and the skip below
        // also avoids dividing by zero.
        const int x0 = roundAway(255.0f * p[a].first), x1 = roundAway(255.0f * p[b].first);
        if (x0 >= x1)
            continue;
        if (b - a == 1) {
            // Both ends are included, so neighbouring segments each write the shared corner entry.
            // Entries before the first point and after the last keep the values of the whole
            // spline.
            for (int x = x0; x <= x1; ++x)
                t[std::size_t(x)] = double(x - x0) * (p[b].second - p[a].second) / double(x1 - x0) + p[a].second;
        } else {
            // The end iterator is exclusive, so the extra 1 brings the closing corner b into the
            // part's spline.
            const std::vector<float> part = lutOf(Points(p.begin() + long(a), p.begin() + long(b) + 1));
            for (int x = x0; x <= x1; ++x)
                t[std::size_t(x)] = part[std::size_t(x)];
        }
    }
    return t;
}

} // namespace

TEST(EffectsContour, PresetsSaveAndLoadBack)
{
    EffectsContour cone;
    cone.SetPreset(1);
    Store s;
    cone.Save(s.root);
    EXPECT_EQ(s.root.value(QStringLiteral("Contour/Points")).toStringList(),
              QStringList({QStringLiteral("0/0/true"), QStringLiteral("51/100/true"), QStringLiteral("100/0/true")}));
    EffectsContour back;
    back.Load(s.root);
    EXPECT_EQ(back.Name, QStringLiteral("Cone"));
    EXPECT_EQ(back, cone);
    // Exact equality after the round trip requires that storing whole percents loses nothing for a
    // preset.
    for (int i = 0; i < EffectsContour::kPresetCount; ++i) {
        EffectsContour c, b;
        c.SetPreset(i);
        Store st;
        c.Save(st.root);
        b.Load(st.root);
        EXPECT_EQ(b, c) << i;
    }
    EffectsContour custom;
    custom.Name = QStringLiteral("Mine");
    // The x of 0.333 is there to be rounded: it is stored as 33 percent and comes back as 0.33,
    // which is why this curve is not compared as a whole.
    custom.Points = {{0.f, 0.f}, {0.333f, 0.5f}, {1.f, 1.f}};
    custom.Smooth = {1, 0, 1};
    Store st;
    custom.Save(st.root);
    EffectsContour b;
    b.Load(st.root);
    EXPECT_FLOAT_EQ(b.Points[1].first, 0.33f);
    EXPECT_EQ(b.Smooth[1], 0);
    // One entry leaves the points as they were.
    Store one;
    one.set(QStringLiteral("Contour/Points"), QStringList{QStringLiteral("50/50/true")});
    EffectsContour keep;
    keep.SetPreset(5);
    keep.Load(one.root);
    EXPECT_EQ(keep.Points.size(), 9u);
}

TEST(EffectsContour, NamesAndLinearity)
{
    struct NameRow {
        const char* name;
        const char* shortName;
        int index;
    };
    // The short name is what follows the first '=', so "a=b=Ring" gives "b=Ring", which matches no
    // preset. With nothing after the '=', as in "Ring=", the name stays whole. Matching is
    // case-sensitive.
    const NameRow names[] = {{"Key=Gaussian", "Gaussian", 5}, {"Gaussian", "Gaussian", 5}, {"Ring=", "Ring=", -1},
                             {"gaussian", "gaussian", -1},    {"a=b=Ring", "b=Ring", -1},  {"Sawtooth 1", "Sawtooth 1", 11}};
    for (const NameRow& r : names) {
        EXPECT_EQ(EffectsContour::ShortName(QString::fromLatin1(r.name)), QString::fromLatin1(r.shortName));
        EXPECT_EQ(EffectsContour::PresetIndex(QString::fromLatin1(r.name)), r.index) << r.name;
    }
    EXPECT_EQ(EffectsContour::PresetName(-1), QStringLiteral("Custom"));
    // 11 is the last preset, so 12 tests the first index past the end.
    EXPECT_EQ(EffectsContour::PresetName(12), QStringLiteral("Custom"));
    EXPECT_EQ(EffectsContour::PresetName(2), QStringLiteral("Cone - Inverted"));
    EXPECT_EQ(EffectsContour::PresetName(0), QStringLiteral("Linear"));
    EXPECT_EQ(EffectsContour::PresetName(11), QStringLiteral("Sawtooth 1"));

    struct LinRow {
        Points p;
        bool linear;
    };
    // A curve is linear when every point has y equal to x, however many there are; an end at 0.999
    // instead of 1 is already enough to fail.
    const LinRow lin[] = {{{{0, 0}, {0.5f, 0.5f}, {1, 1}}, true}, {{{0, 0}, {1, 0.999f}}, false}, {{{0.5f, 0.5f}}, true},
                          {{{0, 0}, {0.5f, 0.4f}, {1, 1}}, false}, {{{0, 0}, {1, 1}}, true}};
    for (const LinRow& r : lin) {
        EffectsContour c;
        c.Points = r.p;
        c.Smooth.assign(r.p.size(), 1);
        EXPECT_EQ(c.IsLinear(), r.linear);
    }
    EffectsContour c;
    c.SetPreset(10);
    EXPECT_TRUE(c.hasInnerZero());
    c.SetPreset(7);
    EXPECT_FALSE(c.hasInnerZero());
    // An index out of range selects Linear here, whereas PresetName answers "Custom" for one.
    c.SetPreset(99);
    EXPECT_EQ(c.Name, QStringLiteral("Linear"));
}

TEST(EffectsContour, TablesFollowTheSegmentRule)
{
    // The fixed seed yields the same 200 contours on each run, so the contour number in a failure
    // message is enough to find the case again.
    std::mt19937 rng(7);
    for (int k = 0; k < 200; ++k) {
        const int n = 2 + int(rng() % 7);
        std::vector<int> xs;
        // Draws again on a repeated x, since the points must have strictly rising x once sorted.
        // At most 8 values out of 101 are needed, so the loop ends quickly.
        while (int(xs.size()) < n) {
            const int x = int(rng() % 101);
            if (std::find(xs.begin(), xs.end(), x) == xs.end())
                xs.push_back(x);
        }
        std::sort(xs.begin(), xs.end());
        EffectsContour c;
        c.Points.clear();
        c.Smooth.clear();
        for (int i = 0; i < n; ++i) {
            c.Points.push_back({float(xs[std::size_t(i)]) / 100.0f, float(rng() % 101) / 100.0f});
            // The ends are always marked smooth; only interior points become corners, each with an
            // even chance.
            c.Smooth.push_back(i == 0 || i == n - 1 ? 1 : std::uint8_t(rng() % 2));
        }
        const auto table = c.BuildTable(false);
        const std::vector<double> want = referenceTable(c.Points, c.Smooth);
        ASSERT_EQ(table->table.size(), 256u);
        for (int i = 0; i < 256; ++i)
            ASSERT_NEAR(table->table[std::size_t(i)], want[std::size_t(i)], 1e-6) << "contour " << k << " at " << i;
    }
}

TEST(EffectsContour, PresetTables)
{
    EffectsContour saw;
    saw.SetPreset(11);
    const auto t = saw.BuildTable(false);
    EXPECT_FLOAT_EQ(t->table[0], 0.0f);
    EXPECT_FLOAT_EQ(t->table[64], 0.5f);
    EXPECT_FLOAT_EQ(t->table[128], 0.0f);
    EXPECT_FLOAT_EQ(t->table[191], 0.5f);
    EXPECT_FLOAT_EQ(t->table[255], 0.0f);
    // Straight between the kinks.
    EXPECT_NEAR(t->table[32], 0.25f, 1e-6);
    EXPECT_NEAR(t->table[96], 0.25f, 1e-6);

    EffectsContour inv;
    inv.SetPreset(2);
    const auto open = inv.BuildTable(false);
    const auto clamped = inv.BuildTable(true);
    EXPECT_FLOAT_EQ(open->table[0], 1.0f);
    EXPECT_FLOAT_EQ(clamped->table[0], 0.0f);
    // The clamp caps the first 26 entries with a ramp of i / 26: entry 0 is forced to 0 and entry
    // 13 can be at most 0.5. It only lowers values, and from 26 on the table is untouched.
    for (int i = 0; i < 26; ++i)
        EXPECT_FLOAT_EQ(clamped->table[std::size_t(i)], std::min(open->table[std::size_t(i)], float(i) / 26.0f));
    for (int i = 26; i < 256; ++i)
        EXPECT_EQ(clamped->table[std::size_t(i)], open->table[std::size_t(i)]);

    // The clamp must not alter the identity curve: i / 255 is never above the cap of i / 26.
    for (bool clamp : {false, true}) {
        const auto id = EffectsContour().BuildTable(clamp);
        for (int i = 0; i < 256; ++i)
            ASSERT_FLOAT_EQ(id->table[std::size_t(i)], float(i) / 255.0f);
    }
}

TEST(EffectsContour, HostilePointsLoadAsUsableCurves)
{
    struct Row {
        QStringList points;
        std::size_t count; // points kept
        bool linear;
    };
    // Clamping comes before the check for rising x. In the first row 500/-300 becomes (1, 0), so
    // the closing 100/100 no longer has a larger x and is dropped, leaving a flat curve of two
    // points that is not linear.
    const Row rows[] = {
        // Outside 0..1: clamped.
        {{"0/0/true", "500/-300/true", "100/100/true"}, 2, false},
        // Equal x: the second is dropped.
        {{"0/0/true", "50/20/true", "50/80/true", "100/100/true"}, 3, false},
        // Falling x: dropped.
        {{"0/0/true", "80/20/true", "40/90/true", "100/100/true"}, 3, false},
        // All at one x: fewer than two left, "Linear".
        {{"50/0/true", "50/100/true", "50/20/false"}, 2, true},
        // Malformed entries keep their places' defaults (0, 0) and are then dropped.
        {{"0/0/true", "junk", "1/2/3/4", "100/100/true"}, 2, true},
    };
    for (const Row& r : rows) {
        Store s;
        s.set(QStringLiteral("Contour/Points"), r.points);
        EffectsContour c;
        c.Load(s.root);
        EXPECT_EQ(c.Points.size(), r.count) << r.points.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(c.Smooth.size(), c.Points.size());
        EXPECT_EQ(c.IsLinear(), r.linear) << r.points.join(QLatin1Char(' ')).toStdString();
        for (std::size_t i = 0; i < c.Points.size(); ++i) {
            EXPECT_GE(c.Points[i].first, 0.0f);
            EXPECT_LE(c.Points[i].first, 1.0f);
            EXPECT_GE(c.Points[i].second, 0.0f);
            EXPECT_LE(c.Points[i].second, 1.0f);
            // Strictly rising x is what keeps every segment wider than zero, so equal neighbours
            // count as a failure too.
            if (i)
                EXPECT_GT(c.Points[i].first, c.Points[i - 1].first);
        }
        const auto t = c.BuildTable(true);
        EXPECT_EQ(t->table.size(), 256u);
    }
    // Points set by hand are made safe by the table build as well.
    EffectsContour raw;
    // Bypasses Load, so BuildTable alone meets x outside 0..1, a NaN height, a height of 2 and a
    // last point that steps back in x.
    raw.Points = {{-3.f, 0.f}, {0.5f, std::nanf("")}, {7.f, 2.f}, {0.2f, 0.3f}};
    raw.Smooth = {1, 0, 0, 1};
    const auto t = raw.BuildTable(false);
    ASSERT_EQ(t->table.size(), 256u);
    // A NaN fails both comparisons, so this catches one that reached the table as well as values
    // out of range.
    for (float v : t->table)
        EXPECT_TRUE(v >= 0.0f && v <= 1.0f);
}
