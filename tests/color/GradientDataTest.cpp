/*
 * Tests a gradient held as a list of stops, from the default two through inserting, sorting and
 * removing, to deriving values for switched-off stops and saving to settings. The gradientStop
 * helper builds stops and positionsOf shows their order, while rgba and expectRgba handle colours
 * whose four components all matter. The stops are plain data that the tests edit directly: after
 * moving a stop a test calls sortStop, and after clearing flags it calls interpolateDisabled,
 * which writes the derived values back into the stops. Settings pass through an in-memory map,
 * first as written and then altered, to show what read accepts, clamps or refuses.
 */
#include "color/GradientData.h"

#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"

#include <QColor>
#include <gtest/gtest.h>

using Orvik::DataStorage::ColorExchange;
using Orvik::DataStorage::GradientData;

namespace {

// Both flags default to on, so a call names them only when it switches something off. Opacity is a
// whole number from 0 to 100, unlike colour components, which run from 0 to 1.
GradientData::Stop gradientStop(float position, QColor color, int opacity = 100, bool colorOn = true,
                                bool opacityOn = true)
{
    GradientData::Stop s;
    s.position = position;
    s.color = ColorExchange(color);
    s.opacity = opacity;
    s.colorEnabled = colorOn;
    s.opacityEnabled = opacityOn;
    return s;
}

// Keeps the order of the list, so one comparison checks the number of stops and their sorting
// together.
std::vector<float> positionsOf(const GradientData& g)
{
    std::vector<float> p;
    for (const auto& s : g.stops)
        p.push_back(s.position);
    return p;
}

} // namespace

TEST(GradientData, DefaultIsBlackToWhite)
{
    const GradientData g;
    ASSERT_EQ(g.stops.size(), 2u);
    EXPECT_EQ(g.smoothness, 100);
    EXPECT_EQ(g.stops[0].color.toQColor(), QColor(Qt::black));
    EXPECT_EQ(g.stops[1].color.toQColor(), QColor(Qt::white));
    EXPECT_EQ(positionsOf(g), (std::vector<float>{0.0f, 1.0f}));
    EXPECT_TRUE(g.stops[1].colorEnabled && g.stops[1].opacityEnabled);
    EXPECT_EQ(g.stops[1].opacity, 100);
}

TEST(GradientData, InsertTakesValuesBetweenItsNeighbours)
{
    GradientData g;
    // The return value is the index of the new stop. Position 0.5 falls between the stops at 0 and
    // 1, so the stop goes in at index 1 and the old last stop moves to 2.
    EXPECT_EQ(g.insertStopAt(0.5f), 1);
    ASSERT_EQ(g.stops.size(), 3u);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(g.stops[1].color.values[c], 0.5f);
    EXPECT_EQ(g.stops[1].opacity, 100);
    EXPECT_TRUE(g.stops[1].colorEnabled && g.stops[1].opacityEnabled);

    // At an inner stop: right after it, with its values (f = 0).
    g.stops[1].color = ColorExchange(QColor(Qt::red));
    g.stops[1].opacity = 40;
    EXPECT_EQ(g.insertStopAt(0.5f), 2);
    EXPECT_EQ(g.stops[2].color.toQColor(), QColor(Qt::red));
    EXPECT_EQ(g.stops[2].opacity, 40);

    // Opacities truncate toward zero.
    GradientData t;
    // Opacity now falls from 100 to 0. At 0.25 the new stop gets 75, the straight-line value,
    // although the smoothness is still 100; the smoothed value would be 84.
    t.stops[1].opacity = 0;
    EXPECT_EQ(t.insertStopAt(0.25f), 1);
    EXPECT_EQ(t.stops[1].opacity, 75);
    // The left neighbour is now the stop just inserted at 0.25 with opacity 75. One third lies 1/9
    // of the way from there to 1, so 75 × 8/9 = 66.67, cut to 66.
    EXPECT_EQ(t.insertStopAt(1.0f / 3.0f), 2);
    EXPECT_EQ(t.stops[2].opacity, 66);

    // A new stop needs a neighbour on both sides. The position 1.0 is that of the last stop, with
    // nothing to its right, so it fails like the positions outside, and the list stays as it was.
    for (float outside : {-0.1f, 1.0f, 1.5f}) {
        EXPECT_EQ(t.insertStopAt(outside), -1);
        EXPECT_EQ(t.stops.size(), 4u);
    }
}

TEST(GradientData, SortStopKeepsOrMovesTheStop)
{
    // The index is where the middle of three stops ends up. At 0.9 it is still between its
    // neighbours and stays at 1; 1.5 passes the last stop and -0.5 the first. The position itself
    // is not clamped by the sort.
    const struct {
        float moveTo;
        int index;
    } cases[] = {{0.9f, 1}, {1.5f, 2}, {-0.5f, 0}, {0.5f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moveTo);
        GradientData g;
        g.insertStopAt(0.5f);
        g.stops[1].position = c.moveTo;
        EXPECT_EQ(g.sortStop(1), c.index);
        EXPECT_EQ(g.stops[std::size_t(c.index)].position, c.moveTo);
    }
}

TEST(GradientData, FlagsReportWhetherEveryStopIsEnabled)
{
    GradientData g;
    EXPECT_TRUE(g.allColorsEnabled() && g.allOpacityEnabled());
    g.stops[0].opacityEnabled = false;
    EXPECT_TRUE(g.allColorsEnabled());
    EXPECT_FALSE(g.allOpacityEnabled());
    // With no stops at all, none is switched off, so both checks hold.
    g.stops.clear();
    EXPECT_TRUE(g.allColorsEnabled() && g.allOpacityEnabled());
}

TEST(GradientData, InterpolateWorksInTheFirstColoursSpace)
{
    const ColorExchange grey(QColor(128, 128, 128));
    const ColorExchange lab(50.0f, 0.0f, 0.0f);
    // Starts as a copy of grey so that the conversion target carries grey's space and profile. The
    // expected values are then a plain blend within that space.
    ColorExchange labAsRgb = grey;
    lab.convertTo(labAsRgb);
    for (float f : {0.0f, 0.5f, 1.0f}) {
        SCOPED_TRACE(f);
        const ColorExchange out = GradientData::interpolate(grey, lab, f);
        EXPECT_EQ(out.colorSpace, grey.colorSpace);
        EXPECT_EQ(out.profile, grey.profile);
        for (int c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(out.values[c], grey.values[c] * (1.0f - f) + labAsRgb.values[c] * f);
    }
    // 3 × 0.25² - 2 × 0.25³ = 0.1875 - 0.03125 = 0.15625.
    EXPECT_FLOAT_EQ(GradientData::smoothstep(0.25f), 0.15625f);
    // Alpha is interpolated like the components.
    ColorExchange clear(QColor(0, 0, 0));
    clear.values[3] = 0.0f;
    EXPECT_FLOAT_EQ(GradientData::interpolate(clear, ColorExchange(QColor(Qt::white)), 0.25f).values[3], 0.25f);
}

TEST(GradientData, EndStopsAreNeverRemovedAndMovedStopsSort)
{
    GradientData g;
    // The two added stops land at indexes 1 and 2, which makes 0 and 3 the ends. Removing an end,
    // or an index outside the list such as -1 or 9, must do nothing.
    g.addStop(gradientStop(0.5f, Qt::red));
    g.addStop(gradientStop(0.7f, Qt::green));
    for (int index : {0, 3, -1, 9})
        g.removeStop(index);
    EXPECT_EQ(g.stops.size(), 4u);

    g.stops[1].position = 0.9f;
    // Moving stop 1 to 0.9 takes it past the stop at 0.7, so it becomes index 2. The whole stop
    // moves, as its red colour shows below, and indexes held from before the sort no longer fit.
    EXPECT_EQ(g.sortStop(1), 2);
    EXPECT_EQ(positionsOf(g), (std::vector<float>{0.0f, 0.7f, 0.9f, 1.0f}));
    EXPECT_EQ(g.stops[2].color.toQColor(), QColor(Qt::red));
    g.removeStop(2);
    EXPECT_EQ(positionsOf(g), (std::vector<float>{0.0f, 0.7f, 1.0f}));
}

TEST(GradientData, FlagClearStopsTakeTheirNeighboursValues)
{
    GradientData g;
    g.stops = {gradientStop(0.0f, QColor(0, 0, 0), 0), gradientStop(0.25f, Qt::red, 5, false, false),
               gradientStop(0.5f, Qt::green, 5, false, true), gradientStop(1.0f, QColor(200, 200, 200), 100)};
    // Smoothness 0 makes the opacity blend a straight line, so the expected values follow from the
    // positions alone.
    g.smoothness = 0;
    g.interpolateDisabled();
    // Both switched-off colours derive from the same end stops, each at its own place.
    EXPECT_NEAR(g.stops[1].color.values[0], 0.25f * 200.0f / 255.0f, 1e-5f);
    EXPECT_NEAR(g.stops[2].color.values[1], 0.5f * 200.0f / 255.0f, 1e-5f);
    // The right neighbour for opacity is stop 2, whose opacity flag is set even though its colour
    // is off. Stop 1 lies halfway between 0 and 0.5, so 0.5 × 5 = 2.5 becomes 2.
    EXPECT_EQ(g.stops[1].opacity, 2); // a tenth of the way from 0 to 5, truncated
    EXPECT_EQ(g.stops[2].opacity, 5); // its own flag is set

    // Two switched-off opacities in a row both run between the end stops.
    GradientData h;
    h.stops = {gradientStop(0.0f, QColor(0, 0, 0), 0), gradientStop(0.25f, Qt::red, 5, true, false),
               gradientStop(0.5f, Qt::green, 5, true, false), gradientStop(1.0f, QColor(200, 200, 200), 100)};
    h.smoothness = 0;
    h.interpolateDisabled();
    // If stop 1 took the switched-off 5 of stop 2 as its right end, it would get 2 here instead of
    // 25.
    EXPECT_EQ(h.stops[1].opacity, 25);
    EXPECT_EQ(h.stops[2].opacity, 50);
}

TEST(GradientData, DerivedOpacityFollowsTheSmoothnessButDerivedColourDoesNot)
{
    // A quarter of the way from 100 to 0 is 75 on a straight line. At full smoothness the weight
    // is 0.15625, so 100 - 15.625 = 84.375 is cut to 84. The colour checks below are the same for
    // both cases.
    const struct {
        int smoothness;
        int opacity;
    } cases[] = {{0, 75}, {100, 84}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.smoothness);
        GradientData g;
        g.stops = {gradientStop(0.0f, QColor(0, 0, 0), 100), gradientStop(0.25f, Qt::red, 5, false, false),
                   gradientStop(1.0f, QColor(200, 100, 0), 0)};
        g.smoothness = c.smoothness;
        g.interpolateDisabled();
        EXPECT_EQ(g.stops[1].opacity, c.opacity);
        EXPECT_NEAR(g.stops[1].color.values[0], 0.25f * 200.0f / 255.0f, 1e-6f);
        EXPECT_NEAR(g.stops[1].color.values[1], 0.25f * 100.0f / 255.0f, 1e-6f);
    }
}

TEST(GradientData, EndStopsKeepTheirOwnValuesAndCoincidentStopsTakeTheLeft)
{
    GradientData g;
    g.stops = {gradientStop(0.0f, Qt::red, 30, false, false), gradientStop(0.5f, Qt::green, 5, false, false),
               gradientStop(0.5f, Qt::blue, 70), gradientStop(1.0f, Qt::white, 90, false, false)};
    g.interpolateDisabled();
    EXPECT_EQ(g.stops[0].color.toQColor(), QColor(Qt::red));
    EXPECT_EQ(g.stops[0].opacity, 30);
    EXPECT_EQ(g.stops[3].color.toQColor(), QColor(Qt::white));
    EXPECT_EQ(g.stops[3].opacity, 90);
    EXPECT_NEAR(g.stops[1].color.values[0], 0.0f, 1e-6f); // red -> blue at 0.5 of 0..0.5: all blue
    // Stop 1 shares its position with stop 2, the right end of its run, so it takes all of that
    // stop's opacity.
    EXPECT_EQ(g.stops[1].opacity, 70);

    g.stops[2].position = 0.0f;
    g.stops[1].position = 0.0f;
    // Stop 1 still has both flags off, so this second call derives it again, replacing the blue
    // from the first. The run now has length zero and no fraction can be computed from it.
    g.interpolateDisabled(); // stops 0 and 2 at one place: the left one's values
    EXPECT_EQ(g.stops[1].color.toQColor(), QColor(Qt::red));
    EXPECT_EQ(g.stops[1].opacity, 30);
}

TEST(GradientData, SettingsRoundTripAndUntrustedData)
{
    Orvik::SettingsMap store;
    Orvik::SettingsGroupRW group(&store, QStringLiteral("Layer/Effect"));
    GradientData g;
    g.smoothness = 37;
    g.addStop(gradientStop(0.4f, QColor(10, 20, 30), 55));
    g.stops[0].colorEnabled = false; // an end stop keeps its own colour
    g.stops[1].position = 0.3f;
    g.sortStop(1);
    g.write(group);
    // The write goes into a GradientData subgroup of the group passed in, with the count under
    // Points and one numbered subgroup for each stop. The read takes the same outer group.
    EXPECT_EQ(group.value(QStringLiteral("GradientData/Points")).toInt(), 3);
    EXPECT_EQ(group.value(QStringLiteral("GradientData/Point_1/Opacity")).toInt(), 55);

    GradientData back;
    ASSERT_TRUE(back.read(group));
    EXPECT_EQ(back.smoothness, 37);
    EXPECT_EQ(positionsOf(back), positionsOf(g));
    EXPECT_FALSE(back.stops[0].colorEnabled);
    EXPECT_EQ(back.stops[0].color.toQColor(), QColor(Qt::black));
    EXPECT_EQ(back.stops[1].color.toQColor(), QColor(10, 20, 30));
    for (std::size_t i = 0; i < g.stops.size(); ++i) {
        EXPECT_EQ(back.stops[i].opacity, g.stops[i].opacity);
        EXPECT_EQ(back.stops[i].opacityEnabled, g.stops[i].opacityEnabled);
        EXPECT_TRUE(back.stops[i].color.isEqual(g.stops[i].color, false));
    }

    // Out of range and out of order.
    Orvik::SettingsGroupRW data(group, QStringLiteral("GradientData"));
    data.setValue(QStringLiteral("Smooth"), 400);
    data.setValue(QStringLiteral("Point_0/Position"), 1.5);
    data.setValue(QStringLiteral("Point_1/Opacity"), -20);
    data.setValue(QStringLiteral("Point_2/Position"), -3.0);
    data.setValue(QStringLiteral("Point_0/Opacity"), 250); // sorted last
    ASSERT_TRUE(back.read(group));
    EXPECT_EQ(back.smoothness, 100);
    // Positions are clamped to 0..1 before sorting: 1.5 becomes 1 and -3 becomes 0, so the first
    // and last stored stops change places.
    EXPECT_EQ(positionsOf(back), (std::vector<float>{0.0f, 0.3f, 1.0f}));
    EXPECT_EQ(back.stops[1].opacity, 0);
    EXPECT_EQ(back.stops[2].opacity, 100);

    // Too few stops: the stops stay, the smoothness is still taken.
    data.setValue(QStringLiteral("Points"), 1);
    data.setValue(QStringLiteral("Smooth"), 12);
    // A false result does not mean that nothing changed, since the smoothness has already been
    // replaced.
    EXPECT_FALSE(back.read(group));
    EXPECT_EQ(back.stops.size(), 3u);
    EXPECT_EQ(back.smoothness, 12);
}

TEST(GradientData, StoredStopCountsBeyondTheStoredGroupsOrTheMaximumAreRefused)
{
    // The claimed count goes into Points, while stored is how many stop groups really exist. The
    // third case stores as many as it claims, so only the maximum can refuse it; the fourth shows
    // that the maximum itself is allowed.
    const struct {
        int claimed;
        int stored;
        bool read;
    } cases[] = {
        {2000000000, 3, false}, // would loop and allocate for two billion stops
        {4, 3, false},
        {GradientData::kMaxStops + 1, GradientData::kMaxStops + 1, false},
        {GradientData::kMaxStops, GradientData::kMaxStops, true},
        {3, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.claimed);
        Orvik::SettingsMap store;
        Orvik::SettingsGroupRW group(&store, QStringLiteral("Stored"));
        Orvik::SettingsGroupRW data(group, QStringLiteral("GradientData"));
        for (int i = 0; i < c.stored; ++i)
            data.setValue(QStringLiteral("Point_%1/Position").arg(i), double(i) / c.stored);
        // Only positions were stored for the stops, so the accepted cases also show that missing
        // colours, opacities and flags do not make the read fail.
        data.setValue(QStringLiteral("Points"), c.claimed);
        GradientData g;
        const std::vector<float> before = positionsOf(g);
        EXPECT_EQ(g.read(group), c.read);
        if (c.read)
            EXPECT_EQ(g.stops.size(), std::size_t(c.claimed));
        else
            EXPECT_EQ(positionsOf(g), before);
    }
}

namespace {

// Sets the components directly, so that alpha and fractions such as 0.2 need not pass through a
// QColor.
ColorExchange rgba(float r, float g, float b, float a)
{
    ColorExchange c(Orvik::DataStorage::ColorSpace_RGB);
    c.values[0] = r;
    c.values[1] = g;
    c.values[2] = b;
    c.values[3] = a;
    return c;
}

void expectRgba(const ColorExchange& c, std::vector<float> expected)
{
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(c.values[i], expected[i], 1e-6f) << "value " << i;
}

} // namespace

// Runs of switched-off stops that reach a switched-off end: the run skips
// its own derived stops and ends at the end stop, whose values stay its own.
// Expected values worked out by hand from w(u) = s(3 - 2u)u² + (1 - s)u.
TEST(GradientData, RunsOfSwitchedOffStopsReachSwitchedOffEnds)
{
    GradientData g;
    g.stops = {gradientStop(0.0f, Qt::black, 20, false, false), gradientStop(0.2f, Qt::red, 5, false, false),
               gradientStop(0.6f, Qt::green, 5, false, false), gradientStop(1.0f, Qt::white, 70, false, false)};
    g.stops[0].color = rgba(0.0f, 0.5f, 1.0f, 1.0f);
    g.stops[3].color = rgba(1.0f, 0.5f, 0.0f, 0.5f);
    g.smoothness = 50;
    g.interpolateDisabled();
    expectRgba(g.stops[0].color, {0.0f, 0.5f, 1.0f, 1.0f});
    // Colours blend by the plain fraction even at smoothness 50: the first component at 0.2 is
    // 0.2, not the smoothed 0.152 that the opacity uses.
    expectRgba(g.stops[1].color, {0.2f, 0.5f, 0.8f, 0.9f});
    expectRgba(g.stops[2].color, {0.6f, 0.5f, 0.4f, 0.7f});
    expectRgba(g.stops[3].color, {1.0f, 0.5f, 0.0f, 0.5f});
    // u = 0.2: w = 0.152, 27.6; u = 0.6: w = 0.624, 51.2.
    EXPECT_EQ(g.stops[1].opacity, 27);
    EXPECT_EQ(g.stops[2].opacity, 51);
    EXPECT_EQ(g.stops[0].opacity, 20);
    EXPECT_EQ(g.stops[3].opacity, 70);

    // Colour and opacity runs of their own: the colour of stop 3 runs from
    // stop 2 to the switched-off last stop, the opacities of stops 2 and 3
    // from stop 1 to the last; the first stop keeps its switched-off opacity.
    GradientData h;
    h.stops = {gradientStop(0.0f, Qt::black, 50, true, false), gradientStop(0.1f, Qt::red, 10, false, true),
               gradientStop(0.4f, Qt::green, 5, true, false), gradientStop(0.5f, Qt::blue, 5, false, false),
               gradientStop(1.0f, Qt::white, 95, false, true)};
    h.stops[0].color = rgba(0.0f, 0.0f, 0.0f, 1.0f);
    h.stops[2].color = rgba(0.8f, 0.4f, 0.0f, 1.0f);
    h.stops[4].color = rgba(0.2f, 1.0f, 0.6f, 0.4f);
    h.smoothness = 0;
    h.interpolateDisabled();
    expectRgba(h.stops[1].color, {0.2f, 0.1f, 0.0f, 1.0f}); // f = 1/4 of stop 0 to 2
    expectRgba(h.stops[3].color, {0.7f, 0.5f, 0.1f, 0.9f}); // f = 1/6 of stop 2 to 4
    EXPECT_EQ(h.stops[2].opacity, 38);                       // 10 + 85/3
    EXPECT_EQ(h.stops[3].opacity, 47);                       // 10 + 85 × 4/9
    EXPECT_EQ(h.stops[0].opacity, 50);
    // Stop 1 had its colour derived, but its opacity flag is set, so its 10 stays and serves as
    // the left end for stops 2 and 3.
    EXPECT_EQ(h.stops[1].opacity, 10);
}
