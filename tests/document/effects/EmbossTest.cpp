// The emboss family's drawing: the relief's band and filter sizes, the lit
// sides of a square, the signed distance against a brute-force reference,
// the two-part output layout on several colour models, and the split.

#include "document/ColorModelOfPlane.h"
#include "document/effects/BaseEmboss.h"
#include "document/effects/ColorStroke.h"
#include "document/effects/EmbossKernel.h"
#include "document/effects/EmbossKernelImpl.h"

#include "EffectTestSupport.h"

#include <gtest/gtest.h>

#include <QColor>

#include <algorithm>
#include <cmath>

using namespace Orvik::Document;
using namespace EffectTest;

namespace EmbossTests {

ChannelSet idsOf(std::initializer_list<int> ids)
{
    std::uint32_t bits = 0;
    for (int id : ids)
        bits |= 1u << id;
    return ChannelSet(bits);
}

// A square of side 40 centred in a 100 x 100 layer.
DataChannel squareAlpha(int type)
{
    return alphaOf(ISize{100, 100}, type, [](int x, int y) { return x >= 30 && x < 70 && y >= 30 && y < 70 ? 1.0 : 0.0; });
}

// Renders e over the whole layer into an RGB plane of type.
PixelPlane rendered(const BaseEmboss& e, const DataChannel& alpha, int type = kTypeFloat)
{
    PixelPlane target(ChannelSet(kRgbA), type, alpha.size());
    IRect area = alpha.rect();
    BufferMgr buffers;
    e.Render(ChannelRegion(Region(area), ChannelSet(kRgbA)), alpha, 1.0f, target, area, nullptr, buffers);
    return target;
}

} // namespace EmbossTests

using namespace EmbossTests;

TEST(EmbossRelief, BandAndFilterSizes)
{
    struct Row {
        int size, position;
        float J;
        int R;
        float cap;
    };
    const Row rows[] = {{8, 1, 4.5f, 5, 20.25f}, {8, 0, 8.0f, 8, 64.0f}, {8, 2, 8.0f, 8, 64.0f}};
    for (const Row& r : rows) {
        const EmbossDetail::Relief rel = EmbossDetail::reliefOf(r.size, 3, r.position);
        EXPECT_FLOAT_EQ(rel.J, r.J);
        EXPECT_EQ(rel.R, r.R);
        EXPECT_FLOAT_EQ(rel.cap, r.cap);
    }
    const std::pair<int, int> taps[] = {{0, 4}, {1, 4}, {2, 4}, {3, 6}, {8, 13}, {40, 13}};
    for (auto [smooth, N] : taps) {
        const EmbossDetail::Relief rel = EmbossDetail::reliefOf(8, smooth, 0);
        EXPECT_EQ(rel.N, N) << smooth;
        EXPECT_EQ(rel.g, std::clamp(smooth, 2, 15));
    }
}

TEST(EmbossRelief, LitSidesOfASquare)
{
    // Bevel: inside, depth 30, altitude 20. Samples 3 px inside each edge, mid-side.
    struct Row {
        int angle;
        bool isUp;
        IPoint lit, shaded;
    };
    const Row rows[] = {
        {0, true, {66, 50}, {33, 50}},
        {90, true, {50, 33}, {50, 66}},
        {0, false, {33, 50}, {66, 50}},
    };
    for (int type : {kTypeUInt8, kTypeUInt16, kTypeFloat}) {
        const DataChannel alpha = squareAlpha(type);
        for (const Row& r : rows) {
            Bevel b;
            b.params.angle = r.angle;
            b.params.isUp = r.isUp;
            b.params.smooth = 0;
            const PixelPlane t = rendered(b, alpha);
            EXPECT_GT(sampleAt(*t.getChannel(13), r.lit.x, r.lit.y), 0.2) << r.angle << " up " << r.isUp;
            EXPECT_EQ(sampleAt(*t.getChannel(16), r.lit.x, r.lit.y), 0.0);
            EXPECT_GT(sampleAt(*t.getChannel(16), r.shaded.x, r.shaded.y), 0.2) << r.angle << " up " << r.isUp;
            EXPECT_EQ(sampleAt(*t.getChannel(13), r.shaded.x, r.shaded.y), 0.0);
            // Far outside the band: nothing.
            EXPECT_EQ(sampleAt(*t.getChannel(13), 5, 5), 0.0);
            EXPECT_EQ(sampleAt(*t.getChannel(16), 5, 5), 0.0);
        }
    }
}

TEST(EmbossRelief, TransposedEdgeUnderTransposedLightShadesTheSame)
{
    // A vertical edge lit from the left and a horizontal edge lit from the
    // top are mirror images across the diagonal: each axis's smoothing and
    // derivative must match the other's.
    const ISize size{64, 64};
    const DataChannel vertical = alphaOf(size, kTypeFloat, [](int x, int) { return x < 30 ? 1.0 : 0.0; });
    const DataChannel horizontal = alphaOf(size, kTypeFloat, [](int, int y) { return y < 30 ? 1.0 : 0.0; });
    Bevel b;
    b.params.smooth = 0;
    b.params.angle = 0;
    const PixelPlane v = rendered(b, vertical);
    b.params.angle = -90;
    const PixelPlane h = rendered(b, horizontal);
    for (int id : {13, 16}) {
        const std::vector<double> sv = samples(*v.getChannel(id), v.rect()), sh = samples(*h.getChannel(id), h.rect());
        double largest = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                largest = std::max(largest, sv[std::size_t(y * 64 + x)]);
                ASSERT_NEAR(sv[std::size_t(y * 64 + x)], sh[std::size_t(x * 64 + y)], 1e-4) << id << " at " << x << "," << y;
            }
        EXPECT_GT(largest, 0.1) << id;
    }
}

TEST(EmbossRelief, SignedDistanceAgainstBruteForce)
{
    // A rectangle with partly covered sides in float: the edge points where
    // the interpolated alpha crosses K, and every pixel's distance to the
    // nearest within the band. (Along curved edges the directional sweeps
    // stop at neighbouring edge pixels and measure a little long.)
    const ISize size{64, 64};
    const DataChannel alpha = alphaOf(size, kTypeFloat, [&](int x, int y) {
        if (x < 20 || x > 44 || y < 18 || y > 47)
            return 0.0;
        double v = 1.0;
        if (x == 20)
            v = std::min(v, 0.7);
        if (x == 44)
            v = std::min(v, 0.55);
        if (y == 18)
            v = std::min(v, 0.9);
        if (y == 47)
            v = std::min(v, 0.6);
        return v;
    });
    for (int position : {0, 1, 2}) {
        Bevel b;
        b.params.position = position;
        b.params.size = 6;
        b.params.smooth = 0;
        PixelPlane target(ChannelSet(kRgbA), kTypeFloat, size);
        IRect area{0, 0, 64, 64};
        BufferMgr buffers;
        b.Render(ChannelRegion(Region(area), ChannelSet(kRgbA)), alpha, 1.0f, target, area, nullptr, buffers);
        const float* delta = buffers.getBuffer<float>("Float_buf", 64 * 64, false);
        ASSERT_NE(delta, nullptr);

        const std::vector<double> a = samples(alpha, alpha.rect());
        const double K = 0.5;
        const auto inside = [&](int x, int y) {
            const double v = a[std::size_t(y * 64 + x)];
            return position == 2 ? v < K : v >= K;
        };
        std::vector<std::pair<double, double>> points;
        for (int y = 1; y < 63; ++y)
            for (int x = 1; x < 63; ++x) {
                if (!inside(x, y))
                    continue;
                const bool l = inside(x - 1, y), r = inside(x + 1, y), u = inside(x, y - 1), d = inside(x, y + 1);
                if (l && r && u && d)
                    continue;
                const double v = a[std::size_t(y * 64 + x)], dk = v - K;
                double ox = 0, oy = 0;
                if (!l && r)
                    ox = -dk / (v - a[std::size_t(y * 64 + x - 1)]);
                else if (l && !r)
                    ox = dk / (v - a[std::size_t(y * 64 + x + 1)]);
                if (!u && d)
                    oy = -dk / (v - a[std::size_t((y - 1) * 64 + x)]);
                else if (u && !d)
                    oy = dk / (v - a[std::size_t((y + 1) * 64 + x)]);
                if (std::fabs(ox) > 1e-6 && std::fabs(oy) > 1e-6) {
                    const double q = ox * ox + oy * oy, nx = ox * oy * oy / q, ny = oy * ox * ox / q;
                    ox = nx;
                    oy = ny;
                }
                points.emplace_back(x + ox, y + oy);
            }
        const double J = position == 1 ? 3.5 : 6.0;
        double worst = 0;
        for (int y = 8; y < 56; ++y)
            for (int x = 8; x < 56; ++x) {
                double best = J * J;
                for (auto [px, py] : points)
                    best = std::min(best, (x - px) * (x - px) + (y - py) * (y - py));
                const bool positive = position == 2 ? !inside(x, y) : inside(x, y);
                const double want = (positive ? 1 : -1) * std::sqrt(best);
                // The sweeps measure the class's own side and the pixel of
                // fringe beyond it; farther out the shading reads nothing.
                if (!inside(x, y) && std::sqrt(best) >= 1.0)
                    continue;
                const double got = delta[y * 64 + x];
                // Every value is the distance to some edge point: never short.
                ASSERT_GE(std::fabs(got), std::fabs(want) - 1e-4) << x << "," << y << " position " << position;
                ASSERT_EQ(got > 0, want > 0) << x << "," << y;
                worst = std::max(worst, std::fabs(want - got));
            }
        // Outside the shape the sweeps past its corners are cut short by
        // the side's own edge pixels and measure the diagonal a little long.
        EXPECT_LE(worst, position == 2 ? 0.3 : 1e-4) << "position " << position;
    }
}

TEST(EmbossOutput, LayoutOnColourModels)
{
    const DataChannel alpha = squareAlpha(kTypeUInt8);
    Bevel b;
    b.params.shadowColor = DataStorage::ColorExchange(QColor(255, 0, 0));
    struct Row {
        ChannelSet channels;
        std::vector<int> shadowColour;
    };
    const Row rows[] = {{idsOf({2, 3, 4, 13}), {18, 19, 20}}, {idsOf({1, 13}), {18}}, {idsOf({2, 3, 13}), {}}};
    for (const Row& r : rows) {
        PixelPlane target(r.channels, kTypeUInt8, alpha.size());
        BufferMgr buffers;
        for (int pass = 0; pass < 2; ++pass) {
            IRect area = alpha.rect();
            b.Render(ChannelRegion(Region(area), r.channels), alpha, 1.0f, target, area, nullptr, buffers);
            EXPECT_TRUE(target.hasChannel(16));
            for (int id = 18; id < 24; ++id)
                EXPECT_EQ(target.hasChannel(id), id - 18 < int(r.shadowColour.size())) << id << " pass " << pass;
        }
        if (r.shadowColour.size() == 3) {
            // Highlight white in the colour channels, shadow red in 18..20, over the band.
            EXPECT_EQ(sampleAt(*target.getChannel(2), 33, 50), 1.0);
            EXPECT_EQ(sampleAt(*target.getChannel(18), 33, 50), 1.0);
            EXPECT_EQ(sampleAt(*target.getChannel(19), 33, 50), 0.0);
            EXPECT_GT(sampleAt(*target.getChannel(16), 66, 50), 0.0); // lit from the upper left
        }
    }

    // Outside the work rectangle both alphas are cleared.
    PixelPlane target(ChannelSet(kRgbA | (1u << 16)), kTypeUInt8, alpha.size());
    const std::uint8_t junk = 90;
    target.getWritableChannel(13)->fillRect(target.rect(), &junk);
    target.getWritableChannel(16)->fillRect(target.rect(), &junk);
    IRect area{45, 45, 50, 50};
    BufferMgr buffers;
    b.Render(ChannelRegion(Region(area), ChannelSet(kRgbA)), alpha, 1.0f, target, area, nullptr, buffers);
    EXPECT_EQ(area, IRect(45 - 17, 45 - 17, 50 + 17, 50 + 17));
    EXPECT_EQ(sampleAt(*target.getChannel(13), 5, 5), 0.0);
    EXPECT_EQ(sampleAt(*target.getChannel(16), 95, 5), 0.0);
    // Nothing dirty: the area still comes back grown and clipped.
    IRect corner{0, 0, 10, 10};
    b.Render(ChannelRegion(), alpha, 1.0f, target, corner, nullptr, buffers);
    EXPECT_EQ(corner, IRect(0, 0, 27, 27));

    const std::pair<ChannelSet, int> models[] = {{idsOf({2, 3, 4, 13}), 2}, {idsOf({1, 2, 3, 4}), 0}, {idsOf({13}), 0},
                                                 {idsOf({1}), 1},         {idsOf({5, 6, 7, 8}), 3}, {idsOf({9, 10, 11}), 4},
                                                 {idsOf({12, 13}), 5}};
    for (auto [set, model] : models)
        EXPECT_EQ(colorModelOfPlane(PixelPlane(set, kTypeUInt8, ISize{4, 4})), model) << set.bits();
}

TEST(EmbossOutput, ARenderOfPartKeepsTheRestOfTheWorkRectangle)
{
    // A later render recomputes only the dirty part grown by the margin; the
    // rest of the work rectangle keeps both parts of the earlier render.
    const DataChannel alpha = squareAlpha(kTypeUInt8);
    Bevel b;
    PixelPlane target(ChannelSet(kRgbA), kTypeUInt8, alpha.size());
    BufferMgr buffers;
    IRect area = alpha.rect();
    b.Render(ChannelRegion(Region(area), ChannelSet(kRgbA)), alpha, 1.0f, target, area, nullptr, buffers);
    const std::vector<double> highlight = samples(*target.getChannel(13), alpha.rect());
    const std::vector<double> shadow = samples(*target.getChannel(16), alpha.rect());
    ASSERT_GT(*std::max_element(highlight.begin(), highlight.end()), 0.0);
    ASSERT_GT(*std::max_element(shadow.begin(), shadow.end()), 0.0);
    // The corner's margin does not reach the square's band.
    area = alpha.rect();
    b.Render(ChannelRegion(Region(IRect{0, 0, 2, 2}), ChannelSet(kRgbA)), alpha, 1.0f, target, area, nullptr,
             buffers);
    EXPECT_EQ(samples(*target.getChannel(13), alpha.rect()), highlight);
    EXPECT_EQ(samples(*target.getChannel(16), alpha.rect()), shadow);
}

TEST(EmbossOutput, SplitKeepsOneSideAndUniformTiles)
{
    DataChannel H(ISize{130, 64}, kTypeUInt8), S(ISize{130, 64}, kTypeUInt8);
    const std::uint8_t h = 200, s = 50;
    H.fillRect(H.rect(), &h);
    S.fillRect(S.rect(), &s);
    const std::uint8_t same = 7;
    H.fillRect(IRect(64, 0, 128, 64), &same);
    S.fillRect(IRect(64, 0, 128, 64), &same);
    EmbossDetail::splitHighlightShadow<std::uint8_t>(H, S, IRect(0, 0, 120, 64));
    EXPECT_TRUE(H.isTileUniform(0));
    EXPECT_EQ(sampleAt(H, 10, 10), 150 / 255.0);
    EXPECT_EQ(sampleAt(S, 10, 10), 0.0);
    // H = S gives 0 in both, pixel by pixel in a tile the rectangle cuts.
    EXPECT_EQ(sampleAt(H, 100, 10), 0.0);
    EXPECT_EQ(sampleAt(S, 100, 10), 0.0);
    EXPECT_EQ(sampleAt(H, 125, 10), 7 / 255.0);
}

TEST(EmbossRelief, ThresholdAndEdgePoints)
{
    // Columns 191 | 64 in 8-bit (K = 127.5): the edge point midway, so the
    // signed distance is +0.5 and -0.5 either side. 128 counts as inside
    // and 127 as outside for positions 0 and 1, the reverse for 2.
    struct Row {
        int position;
        std::uint8_t left, right;
    };
    const Row rows[] = {{0, 191, 64}, {1, 191, 64}, {2, 64, 191}, {0, 128, 127}, {2, 127, 128}};
    for (const Row& r : rows) {
        const ISize size{40, 40};
        const DataChannel alpha = alphaOf(size, kTypeUInt8, [&](int x, int) {
            return x < 19 ? (r.left >= 128 ? 1.0 : 0.0) : x == 19 ? r.left / 255.0 : x == 20 ? r.right / 255.0
                                                                                              : (r.right >= 128 ? 1.0 : 0.0);
        });
        Bevel b;
        b.params.position = r.position;
        b.params.smooth = 0;
        b.params.size = 5;
        PixelPlane target(ChannelSet(kRgbA), kTypeUInt8, size);
        IRect area{0, 0, 40, 40};
        BufferMgr buffers;
        b.Render(ChannelRegion(Region(area), ChannelSet(kRgbA)), alpha, 1.0f, target, area, nullptr, buffers);
        const float* delta = buffers.getBuffer<float>("Float_buf", 40 * 40, false);
        // K lies halfway between the two samples in every row.
        EXPECT_NEAR(delta[20 * 40 + 19], r.position == 2 ? -0.5 : 0.5, 1e-5) << r.position << " " << int(r.left);
        EXPECT_NEAR(delta[20 * 40 + 20], r.position == 2 ? 0.5 : -0.5, 1e-5) << r.position << " " << int(r.left);
    }
}

TEST(EmbossOutput, EmptyDirtyAndCancelLeaveTheTarget)
{
    const DataChannel alpha = squareAlpha(kTypeUInt8);
    std::vector<LayerEffect::ptr_t> kinds;
    kinds.emplace_back(new Bevel);
    kinds.emplace_back(new Scarf);
    kinds.emplace_back(new ColorStroke);
    for (const LayerEffect::ptr_t& e : kinds)
        for (bool cancelled : {false, true}) {
            PixelPlane target(ChannelSet(kRgbA), kTypeUInt8, alpha.size());
            const std::uint8_t junk = 77;
            for (int id : {2, 13})
                target.getWritableChannel(id)->fillRect(target.rect(), &junk);
            IRect area = alpha.rect();
            BufferMgr buffers;
            std::atomic<int> cancel{cancelled ? 1 : 0};
            const ChannelRegion dirty = cancelled ? ChannelRegion(Region(area), ChannelSet(kRgbA)) : ChannelRegion();
            e->Render(dirty, alpha, 1.0f, target, area, &cancel, buffers);
            for (int id : {2, 13}) {
                std::uint8_t v = 0;
                EXPECT_TRUE(target.getChannel(id)->isUniform(&v)) << e->metaObject()->className() << " " << id;
                EXPECT_EQ(v, junk);
            }
            EXPECT_FALSE(target.hasChannel(16));
        }
}

TEST(EmbossRelief, BandAndFringeWeights)
{
    // A straight vertical edge, position 0, size 6 (J = 6): the edge point
    // lies at x = 19.5 with column 20 transparent, at 19.75 with column 20
    // at 1/3. Each pixel's highlight and shadow are its lit value from the
    // gradient the relief left behind, times the weight of its distance e.
    struct Row {
        float column20;
        int x;
        float e, w;
    };
    const Row rows[] = {
        {0.f, 15, 4.5f, 1.f},       // inside the band
        {0.f, 14, 5.5f, 0.5f},      // e = J - 0.5
        {0.f, 13, 6.5f, 0.f},       // e >= J: nothing
        {0.f, 20, 0.5f, 0.5f},      // the fringe outside: 1 - e
        {1.f / 3, 20, 0.25f, 0.75f}, // a transparent pixel 0.25 from the edge
        {0.f, 21, 1.5f, 0.f},       // farther than 1 outside: nothing
    };
    const int W = 40, H = 24;
    for (const Row& r : rows) {
        std::vector<float> data(std::size_t(W * H)), data2(data.size());
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                data[std::size_t(y * W + x)] = x < 20 ? 1.f : x == 20 ? r.column20 : 0.f;
        BaseEmboss::EffectParams p = Bevel().params;
        p.position = 0;
        p.size = 6;
        p.smooth = 0;
        p.angle = 20;
        BufferMgr buffers;
        ASSERT_TRUE(EmbossDetail::reliefBlock<float>(data.data(), data2.data(), W, H, Region(IRect{0, 0, W, H}), p,
                                                     nullptr, buffers));
        const std::size_t i = std::size_t(12 * W + r.x);
        const float* dist = buffers.getBuffer<float>("Float_buf", data.size(), false);
        ASSERT_NEAR(std::fabs(dist[i]), std::min(r.e, 6.f), 1e-5) << r.x;
        const float* Gx = buffers.getBuffer<float>("Float_buf2", data.size(), false);
        const float* Gy = buffers.getBuffer<float>("Float_buf3", data.size(), false);
        const double g = EmbossDetail::reliefOf(6, 0, 0).g;
        const double gx = Gx[i] / g, gy = Gy[i] / g, q = gx * gx + gy * gy;
        const double rad = 3.14159265358979323846 / 180.0;
        const double a = p.angle * rad, b = (90 - p.altitude) * rad;
        const double nz = std::sqrt(std::max(0.0, 1.0 - q)) / (p.depth * 0.1);
        const double L = (gx * -std::cos(a) * std::sin(b) + gy * std::sin(a) * std::sin(b) + nz * std::cos(b)) /
                         std::sqrt(q + nz * nz);
        EXPECT_NEAR(data[i], std::max(L, 0.0) * r.w, 1e-5) << r.x << " e " << r.e;
        EXPECT_NEAR(data2[i], std::max(-L, 0.0) * r.w, 1e-5) << r.x << " e " << r.e;
        if (r.w > 0)
            EXPECT_GT(data[i] + data2[i], 0.f) << r.x;
    }
}

TEST(EmbossRelief, BorderThresholdOn16BitAlpha)
{
    // Border 50: K = 32767.5, so 32768 is inside and 32767 outside
    // (positions 0 and 1), the reverse for position 2.
    const int W = 20, H = 8;
    for (int position : {0, 1, 2}) {
        std::vector<std::uint16_t> data(std::size_t(W * H)), data2(data.size());
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                data[std::size_t(y * W + x)] = x < 10 ? 32768 : 32767;
        BaseEmboss::EffectParams p = Bevel().params;
        p.position = position;
        p.border = 50;
        BufferMgr buffers;
        ASSERT_TRUE(EmbossDetail::reliefBlock<std::uint16_t>(data.data(), data2.data(), W, H,
                                                             Region(IRect{0, 0, W, H}), p, nullptr, buffers));
        const std::uint8_t* cls = buffers.getBuffer<std::uint8_t>("Mask_buf", data.size(), false);
        const int inner = position == 2 ? 12 : 7, outer = position == 2 ? 7 : 12;
        EXPECT_NE(cls[std::size_t(4 * W + inner)], 0) << position;
        EXPECT_EQ(cls[std::size_t(4 * W + outer)], 0) << position;
    }
}
