#include "color/GradientFill.h"

#include "color/ColorExchange.h"
#include "color/GradientData.h"
#include "platform/CrtRandom.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"
#include "storage/Region.h"
#include "support/CancelAfter.h"
#include "support/FileBytes.h"

#include <QColor>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace Orvik::DataStorage;
using Orvik::IRect;

namespace {

constexpr std::uint32_t kRgb = (1u << kChRed) | (1u << kChGreen) | (1u << kChBlue);
constexpr std::uint32_t kRgba = kRgb | (1u << kChAlpha);

template <class T> T sampleAt(const PixelPlane& plane, int id, int x, int y)
{
    const DataChannel* channel = plane.getChannel(id);
    DataChannel::TileReadOnly tile(channel, channel->tileNumber(x / 64, y / 64));
    if (tile.isUniform()) {
        T v{};
        tile.value(&v);
        return v;
    }
    return tile.dataAs<T>()[(y % 64) * 64 + x % 64];
}

GradientFill geometry(GradientShape shape, double sx, double sy, double ex, double ey, bool dither = false)
{
    GradientFill g;
    g.shape = shape;
    g.dither = dither;
    g.startX = sx;
    g.startY = sy;
    g.endX = ex;
    g.endY = ey;
    return g;
}

Region whole(const PixelPlane& plane)
{
    Region r;
    r.add(plane.rect());
    return r;
}

// ImageMagick's convert evaluating fx at every pixel (i, j) of a grey
// width x height canvas, clamped to 0 .. 1 and stored in sixteen bits.
std::vector<int> convertFx(int width, int height, const std::string& fx)
{
    QTemporaryDir dir;
    const std::string out = (dir.path() + "/fx.pgm").toStdString();
    const std::string cmd = "convert -size " + std::to_string(width) + "x" + std::to_string(height) +
                            " xc:black -fx '" + fx + "' -depth 16 -compress none " + OrvikTest::shellArg(out);
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream f(out);
    std::string magic;
    int w = 0, h = 0, maxValue = 0;
    f >> magic >> w >> h >> maxValue;
    std::vector<int> v(std::size_t(w) * std::size_t(h));
    for (int& sample : v)
        f >> sample;
    return v;
}

} // namespace

TEST(GradientFill, SetupPlacesTheVector)
{
    const struct {
        GradientShape shape;
        double angle, scale, offsetX, offsetY;
        IRect rect;
        double sx, sy, ex, ey;
    } cases[] = {
        {Linear, 0, 1, 0, 0, {0, 0, 100, 50}, 0, 25, 100, 25},
        {Linear, 90, 1, 0, 0, {0, 0, 100, 50}, 50, 50, 50, 0},
        {Radial, 0, 1, 0, 0, {0, 0, 100, 100}, 50, 50, 100, 50},
        {Radial, 0, 0.5, 0, 0, {0, 0, 100, 100}, 50, 50, 75, 50},
        {Radial, 0, 1, 0.5, 0, {0, 0, 100, 100}, 100, 50, 150, 50},
        {Radial, 0, 1, 0.5, 0, {0, 0, 100, 50}, 100, 25, 150, 25}, // the shift is a share of the width
        // Away from the origin the shifts are shares of the width and height, not of the far edges.
        {Radial, 0, 1, 0.5, 0.25, {20, 10, 120, 60}, 120, 47.5, 170, 47.5},
        {Linear, 0, 1, 0, 0, {10, 10, 10, 40}, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        GradientFill::Params p;
        p.shape = c.shape;
        p.angle = c.angle;
        p.scale = c.scale;
        p.offsetX = c.offsetX;
        p.offsetY = c.offsetY;
        GradientFill g;
        g.setup(p, c.rect);
        EXPECT_NEAR(g.startX, c.sx, 1e-9);
        EXPECT_NEAR(g.startY, c.sy, 1e-9);
        EXPECT_NEAR(g.endX, c.ex, 1e-9);
        EXPECT_NEAR(g.endY, c.ey, 1e-9);
    }
    EXPECT_NEAR(GradientFill::halfExtent(0, 0, 100, 50, 45), 25.0 / std::sin(M_PI / 4), 1e-9);

    // The fields the fill and its owner read come over from the parameters.
    GradientFill::Params p;
    p.shape = Diamond;
    p.opacity = 37;
    p.extra = 5;
    p.reverse = true;
    p.dither = false;
    GradientFill g;
    g.setup(p, {0, 0, 10, 10});
    EXPECT_EQ(g.shape, Diamond);
    EXPECT_EQ(g.opacity, 37);
    EXPECT_EQ(g.extra, 5);
    EXPECT_TRUE(g.reverse);
    EXPECT_FALSE(g.dither);
}

TEST(GradientFill, LinearSamplesFollowTheSmoothness)
{
    const struct {
        int smoothness;
        int column25;
        int column99;
    } cases[] = {{100, 40, 255}, {0, 64, 252}};
    for (const auto& c : cases) {
        PixelPlane plane(ChannelSet(kRgb), kTypeUInt8, {100, 50});
        GradientData g;
        g.smoothness = c.smoothness;
        GradientFill geo;
        GradientFill::Params p;
        p.dither = false;
        geo.setup(p, {0, 0, 100, 50});
        fillGradient(plane, g, geo, whole(plane), nullptr, 0, nullptr);
        for (int y : {0, 49}) {
            EXPECT_EQ(sampleAt<std::uint8_t>(plane, kChRed, 25, y), c.column25);
            EXPECT_EQ(sampleAt<std::uint8_t>(plane, kChBlue, 0, y), 0);
            EXPECT_EQ(sampleAt<std::uint8_t>(plane, kChGreen, 99, y), c.column99);
        }
    }
}

// The parameter of every shape against an independent formula.
TEST(GradientFill, ShapesMapPixelsToTheParameter)
{
    GradientData g;
    g.smoothness = 0; // samples are then t * 65535
    const double sx = 37, sy = 41, ex = 80, ey = 20;
    const double gx = ex - sx, gy = ey - sy, l2 = gx * gx + gy * gy;
    const auto reference = [&](GradientShape shape, double x, double y) {
        const double dx = x - sx, dy = y - sy;
        const double along = (dx * gx + dy * gy) / l2, across = (dx * gy - dy * gx) / l2;
        switch (shape) {
        case Linear: return along;
        case Radial: return std::hypot(dx, dy) / std::sqrt(l2);
        case Angle: {
            double t = (std::atan2(dy, dx) - std::atan2(gy, gx)) / (2 * M_PI);
            return t < 0 ? t + 1 : t;
        }
        case Reflected: return std::fabs(along);
        default: return std::fabs(across) + std::fabs(along);
        }
    };
    for (GradientShape shape : {Linear, Radial, Angle, Reflected, Diamond}) {
        SCOPED_TRACE(int(shape));
        PixelPlane plane(ChannelSet(1u << kChGray), kTypeUInt16, {100, 90});
        fillGradient(plane, g, geometry(shape, sx, sy, ex, ey), whole(plane), nullptr, 0, nullptr);
        for (int y = 0; y < 90; y += 7)
            for (int x = 0; x < 100; x += 3) {
                const double t = std::min(std::max(reference(shape, x, y), 0.0), 1.0);
                ASSERT_NEAR(sampleAt<std::uint16_t>(plane, kChGray, x, y), t * 65535.0, 1.0) << x << "," << y;
            }
    }
}

// The same five maps written as convert -fx expressions over the vector
// (37, 41) -> (80, 20): within one sixteen-bit level at every pixel (the
// fill truncates where convert rounds). The angle is compared around the
// circle: on the vector's own ray either side may wrap 0 to 1.
TEST(GradientFill, ShapesAgainstConvertFx)
{
    GradientData g;
    g.smoothness = 0;
    const std::string along = "((i-37)*43+(j-41)*(-21))/2290"; // 2290 = 43^2 + 21^2
    const std::string across = "((i-37)*(-21)-(j-41)*43)/2290";
    const struct {
        GradientShape shape;
        std::string fx;
    } cases[] = {
        {Linear, along},
        {Radial, "hypot(i-37,j-41)/sqrt(2290)"},
        {Angle, "qa=(atan2(j-41,i-37)-atan2(-21,43))/(2*pi); qa<0 ? qa+1 : qa"},
        {Reflected, "abs(" + along + ")"},
        {Diamond, "abs(" + across + ")+abs(" + along + ")"},
    };
    constexpr int kWidth = 100, kHeight = 90;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fx);
        const std::vector<int> theirs = convertFx(kWidth, kHeight, c.fx);
        ASSERT_EQ(theirs.size(), std::size_t(kWidth * kHeight));
        // A misread expression gives a flat map: half of each lies strictly inside.
        EXPECT_GT(std::count_if(theirs.begin(), theirs.end(), [](int v) { return v > 0 && v < 65535; }),
                  kWidth * kHeight / 3);
        PixelPlane plane(ChannelSet(1u << kChGray), kTypeUInt16, {kWidth, kHeight});
        fillGradient(plane, g, geometry(c.shape, 37, 41, 80, 20), whole(plane), nullptr, 0, nullptr);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                int d = std::abs(int(sampleAt<std::uint16_t>(plane, kChGray, x, y)) - theirs[std::size_t(y * kWidth + x)]);
                if (c.shape == Angle)
                    d = std::min(d, 65535 - d);
                ASSERT_LE(d, 1) << x << "," << y;
            }
    }
}

TEST(GradientFill, KnownParametersAndReverse)
{
    GradientData g;
    g.smoothness = 0;
    const struct {
        GradientShape shape;
        bool reverse;
        int x, y;
        float t;
    } cases[] = {
        {Radial, false, 80, 50, 0.6f}, {Radial, false, 50, 50, 0.0f}, {Angle, false, 60, 50, 0.0f},
        {Angle, false, 50, 60, 0.25f}, {Angle, false, 40, 50, 0.5f},  {Angle, false, 50, 40, 0.75f},
        {Radial, true, 80, 50, 0.4f},  {Diamond, false, 50, 100, 1.0f}, {Reflected, false, 20, 50, 0.6f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.shape) << " " << c.x << "," << c.y);
        PixelPlane plane(ChannelSet(1u << kChGray), kTypeFloat, {110, 110});
        GradientFill geo = geometry(c.shape, 50, 50, 100, 50);
        geo.reverse = c.reverse;
        fillGradient(plane, g, geo, whole(plane), nullptr, 0, nullptr);
        EXPECT_NEAR(sampleAt<float>(plane, kChGray, c.x, c.y), c.t, 1e-6f);
    }
}

TEST(GradientFill, OpacityStopsDriveAlpha)
{
    GradientData g;
    g.stops[0].opacity = 50;
    g.stops[1].opacity = 50;
    const auto alphaOf = [&](int type) {
        PixelPlane plane(ChannelSet(kRgba), type, {8, 8});
        fillGradient(plane, g, geometry(Linear, 0, 0, 8, 0), whole(plane), nullptr, 0, nullptr);
        return plane;
    };
    EXPECT_EQ(sampleAt<std::uint8_t>(alphaOf(kTypeUInt8), kChAlpha, 3, 3), 127);
    EXPECT_EQ(sampleAt<std::uint16_t>(alphaOf(kTypeUInt16), kChAlpha, 3, 3), 32767);
    EXPECT_EQ(sampleAt<float>(alphaOf(kTypeFloat), kChAlpha, 3, 3), 0.5f);
    EXPECT_EQ(sampleAt<double>(alphaOf(kTypeDouble), kChAlpha, 3, 3), 0.5);
}

TEST(GradientFill, LevelOneMatchesEveryOtherPixelOfLevelZero)
{
    GradientData g;
    for (GradientShape shape : {Linear, Radial, Angle, Reflected, Diamond}) {
        PixelPlane full(ChannelSet(1u << kChGray), kTypeFloat, {128, 128});
        PixelPlane half(ChannelSet(1u << kChGray), kTypeFloat, {64, 64});
        const GradientFill geo = geometry(shape, 30, 70, 110, 20);
        fillGradient(full, g, geo, whole(full), nullptr, 0, nullptr);
        fillGradient(half, g, geo, whole(half), nullptr, 1, nullptr);
        for (int y = 0; y < 64; y += 5)
            for (int x = 0; x < 64; x += 3)
                ASSERT_NEAR(sampleAt<float>(half, kChGray, x, y), sampleAt<float>(full, kChGray, 2 * x, 2 * y), 1e-6f)
                    << int(shape) << " " << x << "," << y;
    }
}

TEST(GradientFill, DitherStaysWithinOneAndOffTheEnds)
{
    GradientData g;
    PixelPlane plain(ChannelSet(kRgb), kTypeUInt8, {300, 4});
    PixelPlane dithered(ChannelSet(kRgb), kTypeUInt8, {300, 4});
    const GradientFill geo = geometry(Linear, 50, 0, 250, 0);
    fillGradient(plain, g, geo, whole(plain), nullptr, 0, nullptr);
    fillGradient(dithered, g, geometry(Linear, 50, 0, 250, 0, true), whole(dithered), nullptr, 0, nullptr);
    int differing = 0;
    for (int x = 0; x < 300; ++x) {
        const int a = sampleAt<std::uint8_t>(plain, kChRed, x, 2);
        const int b = sampleAt<std::uint8_t>(dithered, kChRed, x, 2);
        ASSERT_LE(std::abs(a - b), 1) << x;
        if (x <= 50 || x >= 250)
            ASSERT_EQ(a, b) << x;
        differing += a != b;
    }
    EXPECT_GT(differing, 0);

    PixelPlane f1(ChannelSet(kRgb), kTypeFloat, {300, 4}), f2(ChannelSet(kRgb), kTypeFloat, {300, 4});
    fillGradient(f1, g, geo, whole(f1), nullptr, 0, nullptr);
    fillGradient(f2, g, geometry(Linear, 50, 0, 250, 0, true), whole(f2), nullptr, 0, nullptr);
    for (int x = 0; x < 300; ++x)
        ASSERT_EQ(sampleAt<float>(f1, kChRed, x, 1), sampleAt<float>(f2, kChRed, x, 1));
}

TEST(GradientFill, DitherOffsetsComeFromTheRuntimeGeneratorPerChannelAndPixel)
{
    // The generator written out on its own: state = state * 214013 + 2531011, bits 16..30.
    std::uint32_t state = 4321;
    const auto next = [&state] {
        state = state * 214013u + 2531011u;
        return int((state >> 16) & 0x7FFFu);
    };
    GradientData g;
    g.smoothness = 0; // w = u, so the undithered value is 255 t
    PixelPlane plane(ChannelSet(kRgb), kTypeUInt8, {70, 3});
    Orvik::Platform::crtSrand(4321);
    fillGradient(plane, g, geometry(Linear, 0, 0, 64, 0, true), whole(plane), nullptr, 0, nullptr);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 70; ++x) {
            const bool inside = x > 0 && x < 64; // t <= 0 and t >= 1 draw no number
            for (int id : {kChRed, kChGreen, kChBlue}) {
                float v = float(255.0 * x / 64.0);
                if (inside)
                    v += float(next() % 11 - 5) / 5.0f * 0.4f;
                const float r = v + 0.5f; // stored rounded half up, in single precision
                const int expected = r >= 255.f ? 255 : int(r);
                ASSERT_EQ(sampleAt<std::uint8_t>(plane, id, x, y), expected) << x << "," << y << " " << id;
            }
        }
}

TEST(GradientFill, MaskAndRegionKeepTheRestAndItsSharing)
{
    PixelPlane plane(ChannelSet(kRgb), kTypeUInt8, {128, 64});
    const std::uint8_t grey = 77;
    for (int id : {kChRed, kChGreen, kChBlue})
        plane.getWritableChannel(id)->fillRect(plane.rect(), &grey);
    const PixelPlane before = plane; // shares every channel
    DataChannel mask({128, 64}, kTypeUInt8);
    const std::uint8_t on = 255;
    mask.fillRect({0, 0, 64, 64}, &on);
    const std::uint8_t off = 0;
    mask.fillRect({10, 0, 11, 64}, &off); // a zero column in the first tile; the second tile is all zero

    GradientData g;
    fillGradient(plane, g, geometry(Linear, 0, 0, 128, 0), whole(plane), &mask, 0, nullptr);
    EXPECT_EQ(sampleAt<std::uint8_t>(plane, kChRed, 10, 5), grey);
    EXPECT_NE(sampleAt<std::uint8_t>(plane, kChRed, 30, 5), grey);
    EXPECT_EQ(sampleAt<std::uint8_t>(plane, kChRed, 100, 5), grey);
    EXPECT_EQ(plane.getChannel(kChRed)->tileRecord(1), before.getChannel(kChRed)->tileRecord(1));
    EXPECT_EQ(sampleAt<std::uint8_t>(before, kChRed, 30, 5), grey); // the sharer kept its content

    // Without a mask, a region short of the plane keeps what lies outside it.
    PixelPlane other = before;
    Region part;
    part.add({0, 0, 32, 64});
    fillGradient(other, g, geometry(Linear, 0, 0, 128, 0), part, nullptr, 0, nullptr);
    EXPECT_EQ(sampleAt<std::uint8_t>(other, kChRed, 100, 5), grey);
    EXPECT_NE(sampleAt<std::uint8_t>(other, kChRed, 20, 5), grey);

    // An empty region and a cancelled job take nothing.
    PixelPlane untouched = before;
    fillGradient(untouched, g, geometry(Linear, 0, 0, 128, 0), Region(), nullptr, 0, nullptr);
    ProgressData cancelled;
    cancelled.cancel();
    fillGradient(untouched, g, geometry(Linear, 0, 0, 128, 0), whole(untouched), nullptr, 0, &cancelled);
    EXPECT_EQ(untouched.getChannel(kChRed), before.getChannel(kChRed));
    EXPECT_EQ(sampleAt<std::uint8_t>(untouched, kChRed, 20, 5), grey);
}

TEST(GradientFill, DegenerateGeometryAndStops)
{
    GradientData g;
    g.stops[0].color = ColorExchange(QColor(200, 100, 50));
    const auto fillRed = [&](const GradientData& gradient, const GradientFill& geo) {
        PixelPlane plane(ChannelSet(kRgb), kTypeUInt8, {16, 16});
        fillGradient(plane, gradient, geo, whole(plane), nullptr, 0, nullptr);
        return sampleAt<std::uint8_t>(plane, kChRed, 7, 9);
    };
    // A vector of length zero: the first stop everywhere.
    EXPECT_EQ(fillRed(g, geometry(Linear, 5, 5, 5, 5)), 200);
    EXPECT_EQ(fillRed(g, geometry(Radial, 5, 5, 5, 5)), 200);
    // Coincident stops: the right one between them (t at x 7 is 0.4375).
    GradientData step = g;
    step.stops[0].position = 0.5f;
    step.stops[1].position = 0.5f;
    EXPECT_EQ(fillRed(step, geometry(Linear, 0, 0, 16, 0)), 255);
    // One stop fills its colour; none renders nothing.
    GradientData one = g;
    one.stops.resize(1);
    EXPECT_EQ(fillRed(one, geometry(Linear, 0, 0, 16, 0)), 200);
    GradientData none = g;
    none.stops.clear();
    EXPECT_EQ(fillRed(none, geometry(Linear, 0, 0, 16, 0)), 0);
}

TEST(GradientFill, SwitchedOffStopsWidenTheColourSpanOnly)
{
    GradientData g;
    g.insertStopAt(0.5f);
    g.stops[1].color = ColorExchange(QColor(Qt::red)); // never shown: its colour is switched off
    g.stops[1].colorEnabled = false;
    g.stops[1].opacity = 0;
    PixelPlane plane(ChannelSet(kRgba), kTypeFloat, {101, 1});
    fillGradient(plane, g, geometry(Linear, 0, 0, 100, 0), whole(plane), nullptr, 0, nullptr);
    // One smoothstep from black to white over the whole gradient.
    EXPECT_NEAR(sampleAt<float>(plane, kChRed, 25, 0), 0.15625f, 1e-6f);
    EXPECT_NEAR(sampleAt<float>(plane, kChGreen, 25, 0), 0.15625f, 1e-6f);
    // Alpha still runs between the adjacent opacity stops: 1 -> 0 over 0..0.5.
    EXPECT_NEAR(sampleAt<float>(plane, kChAlpha, 25, 0), 0.5f, 1e-6f);
    EXPECT_NEAR(sampleAt<float>(plane, kChAlpha, 50, 0), 0.0f, 1e-6f);
}

TEST(GradientFill, EachRowFindsItsSegmentAfterThePreviousRowEndedInTheLast)
{
    GradientData g;
    g.smoothness = 0;
    g.insertStopAt(0.5f);
    g.stops[1].color = ColorExchange(QColor(Qt::red));
    PixelPlane plane(ChannelSet(kRgb), kTypeFloat, {101, 3});
    fillGradient(plane, g, geometry(Linear, 0, 0, 100, 0), whole(plane), nullptr, 0, nullptr);
    // Black, red at the middle, white: red rises over the first half, green over the second.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x <= 100; ++x) {
            const double t = x / 100.0;
            ASSERT_NEAR(sampleAt<float>(plane, kChRed, x, y), std::min(1.0, 2 * t), 1e-6) << x << "," << y;
            ASSERT_NEAR(sampleAt<float>(plane, kChGreen, x, y), std::max(0.0, 2 * t - 1), 1e-6) << x << "," << y;
        }
}

TEST(GradientFill, ACancelDuringTheFillEndsAfterTheCurrentTile)
{
    PixelPlane plane(ChannelSet(1u << kChGray), kTypeFloat, {128, 128});
    const float marker = 0.75f;
    plane.getWritableChannel(kChGray)->fillRect(plane.rect(), &marker);
    GradientData g;
    OrvikTest::CancelAfter progress(1);
    Region region;
    region.add({0, 0, 64, 128});
    region.add({64, 0, 128, 128});
    fillGradient(plane, g, geometry(Linear, 0, 0, 128, 0), region, nullptr, 0, &progress);
    EXPECT_NEAR(sampleAt<float>(plane, kChGray, 32, 10), 0.25f * (3 - 0.5f) * 0.25f, 1e-6f); // first tile done
    EXPECT_EQ(sampleAt<float>(plane, kChGray, 32, 100), marker);
    EXPECT_EQ(sampleAt<float>(plane, kChGray, 100, 10), marker);
}

namespace {

// Records the fraction at every step.
class StepLog : public ProgressData {
public:
    void step() override
    {
        ProgressData::step();
        fractions.push_back(fraction());
    }
    std::vector<double> fractions;
};

} // namespace

// Three stops, each with its own opacity, over a region of two rectangles:
// the first starts in the middle segment at a tile's last column, the second
// ends one column into the next tile. Every pixel inside follows the stops'
// piecewise line, everything outside keeps its content, and progress moves
// by the rectangles' shares of the area, one step per tile touched.
TEST(GradientFill, RectanglesOfARegionFollowThePiecewiseStops)
{
    GradientData g;
    g.smoothness = 0;
    g.insertStopAt(0.25f);
    g.stops[1].color = ColorExchange(QColor(Qt::red));
    g.stops[1].opacity = 20;
    g.stops[2].opacity = 60;
    // Colour and opacity at the stops 0, 0.25 and 1 (black, red, white).
    const double at[3] = {0.0, 0.25, 1.0};
    const double red[3] = {0, 1, 1}, green[3] = {0, 0, 1}, alpha[3] = {1.0, 0.2, 0.6};
    const auto line = [&](const double* v, double t) {
        t = std::min(std::max(t, 0.0), 1.0);
        const int s = t <= at[1] ? 0 : 1;
        return v[s] + (v[s + 1] - v[s]) * (t - at[s]) / (at[s + 1] - at[s]);
    };

    PixelPlane plane(ChannelSet(kRgba), kTypeFloat, {130, 66});
    const float marker = 0.125f;
    for (int id : {kChRed, kChGreen, kChBlue, kChAlpha})
        plane.getWritableChannel(id)->fillRect(plane.rect(), &marker);
    const IRect first{63, 0, 130, 1}, second{0, 64, 65, 66};
    Region region;
    region.add(first);
    region.add(second);
    StepLog progress;
    fillGradient(plane, g, geometry(Linear, 0, 0, 128, 0), region, nullptr, 0, &progress);

    for (int y : {0, 1, 63, 64, 65})
        for (int x = 0; x < 130; ++x) {
            const bool inside = first.contains(x, y) || second.contains(x, y);
            const double t = x / 128.0;
            ASSERT_NEAR(sampleAt<float>(plane, kChRed, x, y), inside ? line(red, t) : marker, 1e-6) << x << "," << y;
            ASSERT_NEAR(sampleAt<float>(plane, kChGreen, x, y), inside ? line(green, t) : marker, 1e-6)
                << x << "," << y;
            ASSERT_NEAR(sampleAt<float>(plane, kChAlpha, x, y), inside ? line(alpha, t) : marker, 1e-6)
                << x << "," << y;
        }

    // 67 and 130 pixels; three tiles and two.
    const double share = 67.0 / 197.0;
    const std::vector<double> expected = {share / 3, share * 2 / 3, share, share + (1 - share) / 2, 1.0};
    ASSERT_EQ(progress.fractions.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(progress.fractions[i], expected[i], 1e-9) << i;
}

// At an enabled stop's own position its colour, even when a switched-off
// stop widens the span on the other side. Pixels a quarter apart enter each
// segment at its end, where the spans are found anew.
TEST(GradientFill, AnEnabledStopBesideASwitchedOffOneShowsItsColourAtItsPosition)
{
    GradientData g;
    g.smoothness = 0;
    g.insertStopAt(0.25f);
    g.insertStopAt(0.5f);
    g.stops[1].colorEnabled = false;
    g.stops[2].color = ColorExchange(QColor(Qt::red));
    PixelPlane plane(ChannelSet(kRgb), kTypeFloat, {5, 1});
    fillGradient(plane, g, geometry(Linear, 0, 0, 4, 0), whole(plane), nullptr, 0, nullptr);
    // t = 0, 0.25, 0.5, 0.75, 1: black, halfway to red across the switched-off stop, red, halfway to white, white.
    const float red[5] = {0, 0.5f, 1, 1, 1}, green[5] = {0, 0, 0, 0.5f, 1};
    for (int x = 0; x < 5; ++x) {
        EXPECT_NEAR(sampleAt<float>(plane, kChRed, x, 0), red[x], 1e-6f) << x;
        EXPECT_NEAR(sampleAt<float>(plane, kChGreen, x, 0), green[x], 1e-6f) << x;
    }
}
