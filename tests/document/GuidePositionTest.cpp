// One guide record: its kind by angle, the segment it keeps of a clip
// rectangle, its text form and the same-place test.
#include "document/Guides.h"

#include <gtest/gtest.h>

#include <cmath>

using Orvik::DataView::GuidePosition;

// Half turns and negative angles count as the same two axes. The 89.9 row bounds the tolerance: a
// tenth of a degree off vertical must already be angled.
TEST(GuidePosition, KindFollowsTheAngleWithinATolerance)
{
    const struct {
        float angle;
        GuidePosition::Kind kind;
    } cases[] = {
        {0.0f, GuidePosition::kHorizontal},      {180.0f, GuidePosition::kHorizontal},
        {-180.0f, GuidePosition::kHorizontal},   {90.0f, GuidePosition::kVertical},
        {-90.0f, GuidePosition::kVertical},      {45.000001f, GuidePosition::kAngled},
        {89.9f, GuidePosition::kAngled},
    };
    for (const auto& c : cases) {
        GuidePosition g{1, 2, c.angle};
        EXPECT_EQ(g.kind(), c.kind) << c.angle;
    }
}

TEST(GuidePosition, ClipsToTheRectangleOrMissesIt)
{
    const struct {
        GuidePosition g;
        double x1, y1, x2, y2;
    } cases[] = {
        {{5, 10, 0}, 0, 10, 100, 10},  // horizontal inside
        {{5, 60, 0}, 0, 0, 0, 0},      // horizontal below
        {{30, 5, 90}, 30, 0, 30, 50},  // vertical inside
        {{-1, 5, -90}, 0, 0, 0, 0},    // vertical left of it
        {{0, 0, 45}, 0, 0, 50, 50},    // angled through a corner
        {{200, 0, 45}, 0, 0, 0, 0},    // angled past it
    };
    for (const auto& c : cases) {
        GuidePosition g = c.g;
        // The clip writes the segment into the guide itself, hence the copy of the const row. The
        // 45 degree guide through (0, 0) reaches y = 50 first and so ends at (50, 50), while the
        // one through (200, 0) is at y = -100 when x = 100 and misses.
        g.ClipToRect(0, 0, 100, 50);
        EXPECT_NEAR(g.x1, c.x1, 1e-9) << g.toString().toStdString();
        EXPECT_NEAR(g.y1, c.y1, 1e-9) << g.toString().toStdString();
        EXPECT_NEAR(g.x2, c.x2, 1e-9) << g.toString().toStdString();
        EXPECT_NEAR(g.y2, c.y2, 1e-9) << g.toString().toStdString();
    }
    // A miss leaves all four segment values at zero, and IsDegenerate must report that state.
    GuidePosition miss{5, 60, 0};
    miss.ClipToRect(0, 0, 100, 50);
    EXPECT_TRUE(miss.IsDegenerate());
}

// Angles are brought into range by full turns: 370 - 360 = 10 and -190 + 360 = 170. Empty parts
// between colons are skipped, but exactly three numbers must remain.
TEST(GuidePosition, ReadsItsTextForm)
{
    const struct {
        const char* text;
        bool ok;
        double x, y;
        float angle;
    } cases[] = {
        {"10:20:370", true, 10, 20, 10},  {"1::2::3", true, 1, 2, 3},    {"4:5:-190", true, 4, 5, 170},
        {"10:20", false, 0, 0, 0},        {"10:x:5", false, 0, 0, 0},    {"1:2:3:4", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        GuidePosition g;
        EXPECT_EQ(g.fromString(QString::fromLatin1(c.text)), c.ok) << c.text;
        // The zeros in the failing rows are fillers, so the guide's values after a failed read are
        // not checked.
        if (!c.ok)
            continue;
        EXPECT_DOUBLE_EQ(g.x, c.x) << c.text;
        EXPECT_DOUBLE_EQ(g.y, c.y) << c.text;
        EXPECT_NEAR(g.angle, c.angle, 1e-4) << c.text;
    }
    EXPECT_EQ((GuidePosition{10.5, 41, 90}).toString(), QStringLiteral("10.5:41:90"));
}

// The position tolerance lies between 5e-7 and 0.001, and an angle difference of 0.01 degrees is
// already another place.
TEST(GuidePosition, SamePlaceAllowsOnlyRoundingNoise)
{
    const GuidePosition a{10, 20, 30};
    EXPECT_TRUE(a.SamePlace({10 + 5e-7, 20, 30}));
    EXPECT_FALSE(a.SamePlace({10.001, 20, 30}));
    EXPECT_FALSE(a.SamePlace({10, 20, 30.01f}));
}
