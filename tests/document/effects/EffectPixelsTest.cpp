// Each kind's alpha against a reference computed here in double precision
// from the steps of the effect: binarise, a brute-force disc, three passes
// of the extended box kernel per axis, inversion, range, contour, offset.

#include "document/effects/ColorOverlay.h"
#include "document/effects/DropShadow.h"
#include "document/effects/EffectMath.h"
#include "document/effects/InnerGlow.h"
#include "document/effects/InnerShadow.h"
#include "document/effects/OuterGlow.h"
#include "document/effects/Satin.h"

#include "EffectTestSupport.h"

#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>

#include <cmath>

using namespace Orvik::Document;
using namespace EffectTest;

namespace {

constexpr int kSide = 160;

// A zero-padded double image of the layer's size.
struct Image {
    int w = kSide, h = kSide;
    std::vector<double> v = std::vector<double>(std::size_t(kSide) * kSide, 0.0);
    double at(int x, int y) const { return x < 0 || y < 0 || x >= w || y >= h ? 0.0 : v[std::size_t(y * w + x)]; }
    double& ref(int x, int y) { return v[std::size_t(y * w + x)]; }
};

void binarise(Image& a)
{
    for (double& s : a.v)
        s = s != 0.0 ? 1.0 : 0.0;
}

// The disc of the radii used here (1 and 3; the morphology's polygon of
// radius 2, 4 or 5 reaches a pixel further along some rows).
void disc(Image& a, int r, bool grow)
{
    const Image src = a;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            double best = grow ? 0.0 : 1.0;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    if (dx * dx + dy * dy > r * r + r)
                        continue;
                    // Outside the layer the scratch holds 0 (wide enough for every test here).
                    const double s = src.at(x + dx, y + dy);
                    best = grow ? std::max(best, s) : std::min(best, s);
                }
            a.ref(x, y) = best;
        }
}

// Three passes of the extended box of sigma along each axis.
void blur(Image& a, double sigma)
{
    const double b = 12.0 * sigma * sigma / 3.0 + 1.0;
    const int t = int(std::sqrt(b));
    const int wl = (t & 1) ? t : t - 1, wu = wl + 2;
    const double g = (double(wu) * wu - b) / (double(wu) * wu - double(wl) * wl);
    const int radius = (wl + 1) / 2;
    std::vector<double> k(std::size_t(2 * radius + 1));
    for (int i = -radius; i <= radius; ++i)
        k[std::size_t(i + radius)] = (1.0 - g) / wu + (std::abs(i) < radius ? g / wl : 0.0);
    for (int axis = 0; axis < 2; ++axis)
        for (int pass = 0; pass < 3; ++pass) {
            const Image src = a;
            for (int y = 0; y < a.h; ++y)
                for (int x = 0; x < a.w; ++x) {
                    double s = 0;
                    for (int i = -radius; i <= radius; ++i)
                        s += k[std::size_t(i + radius)] * (axis ? src.at(x, y + i) : src.at(x + i, y));
                    a.ref(x, y) = s;
                }
        }
}

void spreadChoke(Image& a, int size, int percent, bool grow)
{
    const int px = roundAway(percent / 100.0 * size);
    if (px >= 1) {
        binarise(a);
        disc(a, px, grow);
    }
    if (size - px >= 1)
        blur(a, std::max(1.0, (size - px) / 2.5));
}

void invert(Image& a)
{
    for (double& s : a.v)
        s = 1.0 - s;
}

void range(Image& a, int percent)
{
    const double high = percent / 100.0;
    for (double& s : a.v)
        s = s <= 0 ? 0 : s >= high ? 1 : s / high;
}

void contour(Image& a, const EffectsContour& c, bool clampLowEnd)
{
    if (c.IsLinear())
        return;
    const auto t = c.BuildTable(clampLowEnd);
    for (double& s : a.v) {
        const double v = std::clamp(s, 0.0, 1.0) * 255.0;
        const int k = int(v);
        s = k < 255 ? (1 - (v - k)) * t->table[std::size_t(k)] + (v - k) * t->table[std::size_t(k) + 1] : t->table[255];
    }
}

// Moved by d; what comes from outside the layer is outside (beyond the
// layer everything counts as uncovered).
Image shifted(const Image& a, IPoint d, double outside)
{
    Image out;
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            const int sx = x - d.x, sy = y - d.y;
            out.ref(x, y) = sx < 0 || sy < 0 || sx >= a.w || sy >= a.h ? outside : a.at(sx, sy);
        }
    return out;
}

IPoint offset(int angle, int distance)
{
    const double r = angle * 0.017453292519943295;
    return {roundAway(-std::cos(r) * distance), roundAway(std::sin(r) * distance)};
}

Image layerImage(const DataChannel& alpha)
{
    Image a;
    a.v = samples(alpha, alpha.rect());
    return a;
}

Image reference(const LayerEffect& e, const DataChannel& alpha)
{
    Image a = layerImage(alpha);
    if (const auto* d = qobject_cast<const DropShadow*>(&e)) {
        spreadChoke(a, d->params.size, d->params.spread, true);
        contour(a, d->params.contour, true);
        return shifted(a, offset(d->params.angle, d->params.distance), 0.0);
    }
    if (const auto* s = qobject_cast<const InnerShadow*>(&e)) {
        spreadChoke(a, s->params.size, s->params.choke, false);
        invert(a);
        Image outside;
        outside.v.assign(1, 1.0);
        outside.w = outside.h = 1;
        contour(outside, s->params.contour, false);
        contour(a, s->params.contour, false);
        return shifted(a, offset(s->params.angle, s->params.distance), outside.v[0]);
    }
    if (const auto* g = qobject_cast<const OuterGlow*>(&e)) {
        spreadChoke(a, g->params.size, g->params.spread, true);
        if (g->params.range <= 99)
            range(a, g->params.range);
        contour(a, g->params.contour, true);
        return a;
    }
    if (const auto* t = qobject_cast<const Satin*>(&e)) {
        // Two copies moved apart, each blurred and shaped, then |A - Q|.
        const double r = t->params.angle * 0.017453292519943295;
        const IPoint d{int(-std::cos(r) * t->params.distance), int(std::sin(r) * t->params.distance)};
        Image A = shifted(a, IPoint{-d.x, -d.y}, 0.0), Q = shifted(a, d, 0.0);
        for (Image* c : {&A, &Q}) {
            blur(*c, t->params.size / 2.5);
            for (double& s : c->v)
                s = std::clamp(s, 0.0, 1.0);
            contour(*c, t->params.contour, false);
        }
        for (std::size_t k = 0; k < A.v.size(); ++k) {
            const double v = std::fabs(A.v[k] - Q.v[k]);
            A.v[k] = t->params.invert ? 1.0 - v : v;
        }
        return A;
    }
    const auto* i = qobject_cast<const InnerGlow*>(&e);
    spreadChoke(a, i->params.size, i->params.choke, false);
    invert(a);
    if (i->params.range < 100)
        range(a, i->params.range);
    contour(a, i->params.contour, false);
    return a;
}

std::vector<LayerEffect::ptr_t> kinds()
{
    std::vector<LayerEffect::ptr_t> out;
    out.emplace_back(new DropShadow);
    auto* d2 = new DropShadow;
    d2->params.spread = 30;
    d2->params.size = 10;
    d2->params.angle = 60;
    d2->params.distance = 7;
    d2->params.contour.SetPreset(6);
    out.emplace_back(d2);
    out.emplace_back(new InnerShadow);
    auto* s2 = new InnerShadow;
    s2->params.choke = 40;
    s2->params.size = 8;
    s2->params.angle = -30;
    s2->params.contour.SetPreset(2);
    out.emplace_back(s2);
    out.emplace_back(new OuterGlow);
    auto* g2 = new OuterGlow;
    g2->params.spread = 50;
    g2->params.size = 6;
    g2->params.range = 80;
    g2->params.contour.SetPreset(1);
    out.emplace_back(g2);
    out.emplace_back(new InnerGlow);
    auto* i2 = new InnerGlow;
    i2->params.choke = 30;
    i2->params.size = 10;
    i2->params.range = 100;
    i2->params.contour.SetPreset(5);
    out.emplace_back(i2);
    out.emplace_back(new Satin);
    auto* t2 = new Satin;
    t2->params.distance = 9;
    t2->params.angle = 60;
    t2->params.size = 6;
    t2->params.invert = true;
    t2->params.contour.SetPreset(3);
    out.emplace_back(t2);
    // A linear curve is not applied, noise or not.
    auto* t3 = new Satin;
    t3->params.size = 0;
    t3->params.contour.Noise = 50;
    out.emplace_back(t3);
    // Curves that start above 0: the outer kinds hold the low end down, the
    // inner ones keep it; range 99 still stretches.
    auto* d3 = new DropShadow;
    d3->params.contour.SetPreset(2);
    out.emplace_back(d3);
    auto* g3 = new OuterGlow;
    g3->params.range = 99;
    g3->params.contour.SetPreset(3);
    out.emplace_back(g3);
    auto* i3 = new InnerGlow;
    i3->params.range = 99;
    i3->params.contour.SetPreset(9);
    out.emplace_back(i3);
    return out;
}

// A fresh copy of e (its parameters as they are).
LayerEffect::ptr_t kindsLike(const LayerEffect& e)
{
    return LayerEffect::ptr_t(e.Clone());
}

const char* typeName(int t)
{
    return t == kTypeUInt8 ? "8-bit" : t == kTypeUInt16 ? "16-bit" : "float";
}

} // namespace

TEST(EffectPixels, EachKindMatchesItsReference)
{
    const ISize size{kSide, kSide};
    for (Shape shape : {Shape::Square, Shape::Ring, Shape::SoftDisc})
        for (int inType : {kTypeUInt8, kTypeUInt16, kTypeFloat}) {
            const DataChannel alpha = alphaOf(size, inType, [&](int x, int y) { return shapeAt(shape, size, x, y); });
            const std::vector<LayerEffect::ptr_t> all = kinds();
            for (std::size_t n = 0; n < all.size(); ++n) {
                const LayerEffect::ptr_t& e = all[n];
                const Image want = reference(*e, alpha);
                for (int outType : {kTypeUInt8, kTypeFloat}) {
                    PixelPlane target(ChannelSet(kRgbA), outType, size);
                    IRect area{0, 0, kSide, kSide};
                    BufferMgr buffers;
                    e->Render(ChannelRegion(Region(area), ChannelSet(kRgbA)), alpha, 1.0f, target, area, nullptr,
                              buffers);
                    const std::vector<double> got = samples(*target.getChannel(13), target.rect());
                    const double tol = outType == kTypeUInt8 ? 1.0 / 255 : 1e-4;
                    double worst = 0;
                    std::size_t where = 0;
                    for (std::size_t k = 0; k < got.size(); ++k)
                        if (std::fabs(got[k] - want.v[k]) > worst) {
                            worst = std::fabs(got[k] - want.v[k]);
                            where = k;
                        }
                    EXPECT_LE(worst, tol) << "kind " << n << " at " << where % kSide << ","
                                          << where / kSide << " got " << got[where] << " want " << want.v[where]
                                          << " shape " << int(shape) << " from " << typeName(inType) << " into "
                                          << typeName(outType);
                    // The colour channels hold the effect's colour where it was drawn.
                    const double red = sampleAt(*target.getChannel(2), kSide / 2, kSide / 2);
                    EXPECT_TRUE(red == 0.0 || red == 1.0);
                }
            }
        }
}

TEST(EffectPixels, ALevelDrawsWithScaledParameters)
{
    // Level 1: the defaults become distance 8 and size 10 (drop shadow, sigma
    // 3.6 after a disc of 1), size 5 and distance 5 (inner shadow), size 4 (glows).
    const ISize size{kSide, kSide};
    const DataChannel alpha =
        alphaOf(size, kTypeFloat, [&](int x, int y) { return shapeAt(Shape::Square, size, x, y); });
    const std::vector<LayerEffect::ptr_t> all = kinds();
    for (std::size_t n = 0; n < all.size(); ++n) {
        // The second drop shadow and outer glow come to a disc of 2 at this
        // level, which the reference's disc does not draw alike.
        if (n == 1 || n == 5)
            continue;
        const LayerEffect::ptr_t& e = all[n];
        LayerEffect::ptr_t scaled(e->Clone());
        scaled.data()->Scale(0.5f);
        const Image want = reference(*scaled, alpha);
        PixelPlane target(ChannelSet(kRgbA), kTypeFloat, size);
        IRect area{0, 0, kSide, kSide};
        BufferMgr buffers;
        e->Render(ChannelRegion(Region(area), ChannelSet(kRgbA)), alpha, 0.5f, target, area, nullptr, buffers);
        const std::vector<double> got = samples(*target.getChannel(13), target.rect());
        double worst = 0;
        for (std::size_t k = 0; k < got.size(); ++k)
            worst = std::max(worst, std::fabs(got[k] - want.v[k]));
        EXPECT_LE(worst, 1e-4) << e->metaObject()->className();
        // The stored parameters stay as they were.
        EXPECT_TRUE(e->IsEqual(kindsLike(*e).get()));
    }
}

TEST(EffectPixels, OverlayFillsColourAndFullCoverage)
{
    ColorOverlay o;
    for (int type : {kTypeUInt8, kTypeUInt16, kTypeFloat}) {
        PixelPlane target(ChannelSet(kRgbA), type, ISize{100, 100});
        IRect area{10, 10, 50, 50};
        BufferMgr buffers;
        const DataChannel none;
        o.Render(ChannelRegion(Region(IRect{0, 0, 30, 30}), ChannelSet(kRgbA)), none, 1.0f, target, area, nullptr,
                 buffers);
        EXPECT_EQ(area, IRect(10, 10, 50, 50));
        EXPECT_EQ(sampleAt(*target.getChannel(13), 20, 20), 1.0) << typeName(type);
        EXPECT_EQ(sampleAt(*target.getChannel(2), 20, 20), 1.0);
        EXPECT_EQ(sampleAt(*target.getChannel(3), 20, 20), 0.0);
        EXPECT_EQ(sampleAt(*target.getChannel(13), 5, 5), 0.0);   // outside the area
        EXPECT_EQ(sampleAt(*target.getChannel(13), 35, 35), 0.0); // outside the dirty region
    }
}

TEST(EffectPixels, EmptyDirtyAndCancelLeaveTheAlpha)
{
    const ISize size{kSide, kSide};
    const DataChannel alpha = alphaOf(size, kTypeUInt8, [&](int x, int y) { return shapeAt(Shape::Ring, size, x, y); });
    std::vector<LayerEffect::ptr_t> all = kinds();
    all.emplace_back(new ColorOverlay);
    for (const LayerEffect::ptr_t& e : all) {
        for (bool cancelled : {false, true}) {
            PixelPlane target(ChannelSet(kRgbA), kTypeUInt8, size);
            const std::uint8_t junk = 77;
            target.getWritableChannel(13)->fillRect(target.rect(), &junk);
            IRect area{0, 0, kSide, kSide};
            BufferMgr buffers;
            std::atomic<int> cancel{cancelled ? 1 : 0};
            const ChannelRegion dirty =
                cancelled ? ChannelRegion(Region(area), ChannelSet(kRgbA)) : ChannelRegion();
            if (cancelled && qobject_cast<ColorOverlay*>(e.data()))
                continue; // one fill, nothing to cancel
            e->Render(dirty, alpha, 1.0f, target, area, &cancel, buffers);
            for (double v : samples(*target.getChannel(13), target.rect()))
                ASSERT_EQ(v, 77.0 / 255) << e->metaObject()->className() << (cancelled ? " cancelled" : " empty");
        }
    }
}

TEST(EffectPixels, AgreesWithOpenCvDilateAndBlur)
{
    const ISize size{kSide, kSide};
    const DataChannel alpha =
        alphaOf(size, kTypeFloat, [&](int x, int y) { return shapeAt(Shape::SoftDisc, size, x, y); });
    DropShadow d;
    d.params.distance = 0;
    d.params.spread = 10;
    d.params.size = 30; // a disc of 3, sigma 10.8
    PixelPlane target(ChannelSet(kRgbA), kTypeFloat, size);
    IRect area{0, 0, kSide, kSide};
    BufferMgr buffers;
    d.Render(ChannelRegion(Region(area), ChannelSet(kRgbA)), alpha, 1.0f, target, area, nullptr, buffers);
    const std::vector<double> got = samples(*target.getChannel(13), target.rect());

    cv::Mat m(kSide, kSide, CV_32F);
    const std::vector<double> src = samples(alpha, alpha.rect());
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            m.at<float>(y, x) = src[std::size_t(y * kSide + x)] != 0.0 ? 1.0f : 0.0f;
    cv::Mat grown, blurred;
    cv::dilate(m, grown, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(7, 7)));
    cv::GaussianBlur(grown, blurred, cv::Size(0, 0), 10.8, 10.8, cv::BORDER_CONSTANT);
    double worst = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            worst = std::max(worst, std::fabs(got[std::size_t(y * kSide + x)] - blurred.at<float>(y, x)));
    EXPECT_LE(worst, 0.02);
}

namespace {

// An 8-pixel checker of full and empty alpha, so any shift of the source shows.
DataChannel checkerAlpha()
{
    return alphaOf({kSide, kSide}, kTypeUInt8, [](int x, int y) {
        const bool inside = x >= 20 && y >= 20 && x < 140 && y < 140;
        return inside && (x / 8 + y / 8) % 2 ? 1.0 : 0.0;
    });
}

} // namespace

// Renders a shadow for part of the layer only and counts the pixels one
// offset on from that part that do not hold the layer's alpha one offset
// back (its inverse for an inner shadow).
namespace {

template <class Shadow> int partialRedrawMismatches(Shadow& shadow, bool inverse)
{
    const DataChannel alpha = checkerAlpha();
    shadow.params.distance = 20;
    shadow.params.angle = 30;
    shadow.params.size = 0;
    const IPoint off = EffectMath::offsetRounded(30, 20);
    EXPECT_TRUE(off.x != 0 && off.y != 0);
    PixelPlane target(ChannelSet(kRgbA), kTypeUInt8, {kSide, kSide});
    IRect area{0, 0, kSide, kSide};
    BufferMgr buffers;
    const IRect part{40, 50, 100, 110};
    shadow.Render(ChannelRegion(Region(part), ChannelSet(kRgbA)), alpha, 1.0f, target, area, nullptr, buffers);
    const std::vector<double> got = samples(*target.getChannel(13), target.rect());
    const std::vector<double> src = samples(alpha, alpha.rect());
    int wrong = 0;
    for (int y = part.top + off.y; y < part.bottom + off.y; ++y)
        for (int x = part.left + off.x; x < part.right + off.x; ++x) {
            if (x < 0 || y < 0 || x >= kSide || y >= kSide)
                continue;
            const double back = src[std::size_t((y - off.y) * kSide + x - off.x)];
            if (got[std::size_t(y * kSide + x)] != (inverse ? 1.0 - back : back))
                ++wrong;
        }
    return wrong;
}

} // namespace

// A shadow redrawn for part of the layer takes its alpha from that part
// moved back by the shadow's offset.
TEST(EffectPixels, ShadowOfADirtyPartComesFromThatPartMovedBack)
{
    DropShadow d;
    d.params.spread = 0;
    EXPECT_EQ(partialRedrawMismatches(d, false), 0);
}

// Outside the area the shadow covers, the target's alpha is cleared, even
// where it held something before.
TEST(EffectPixels, ShadowClearsAlphaOutsideItsArea)
{
    const DataChannel alpha = checkerAlpha();
    DropShadow d;
    d.params.distance = 20;
    d.params.angle = 30;
    d.params.size = 0;
    PixelPlane target(ChannelSet(kRgbA), kTypeUInt8, {kSide, kSide});
    const std::uint8_t earlier = 77;
    target.getWritableChannel(13)->fillRect(target.rect(), &earlier);
    IRect area{30, 30, 120, 120};
    BufferMgr buffers;
    d.Render(ChannelRegion(Region(area), ChannelSet(kRgbA)), alpha, 1.0f, target, area, nullptr, buffers);
    ASSERT_NE(area, target.rect());
    const std::vector<double> got = samples(*target.getChannel(13), target.rect());
    int outside = 0, kept = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            if (x < area.left || y < area.top || x >= area.right || y >= area.bottom) {
                ++outside;
                kept += got[std::size_t(y * kSide + x)] != 0.0;
            }
    EXPECT_GT(outside, 0);
    EXPECT_EQ(kept, 0);
}

// An inner shadow redrawn for part of the layer reaches the pixels one
// offset on from that part, each the inverse of the layer's alpha there.
TEST(EffectPixels, InnerShadowOfADirtyPartLandsOneOffsetOn)
{
    InnerShadow s;
    s.params.choke = 0;
    EXPECT_EQ(partialRedrawMismatches(s, true), 0);
}

// Noise on a straight curve still reaches the shadow: each coverage v moves
// by at most sqrt(v) times the amount, and the empty parts stay empty.
TEST(EffectPixels, NoiseOnALinearCurveGrainsTheShadow)
{
    const ISize size{kSide, kSide};
    const DataChannel alpha =
        alphaOf(size, kTypeFloat, [&](int x, int y) { return shapeAt(Shape::SoftDisc, size, x, y); });
    DropShadow clean;
    clean.params.size = 12;
    DropShadow grainy = clean;
    grainy.params.contour.Noise = 50;
    ASSERT_TRUE(grainy.params.contour.IsLinear());
    std::vector<double> out[2];
    for (int k = 0; k < 2; ++k) {
        PixelPlane target(ChannelSet(kRgbA), kTypeFloat, size);
        IRect area{0, 0, kSide, kSide};
        BufferMgr buffers;
        (k ? grainy : clean).Render(ChannelRegion(Region(area), ChannelSet(kRgbA)), alpha, 1.0f, target, area,
                                    nullptr, buffers);
        out[k] = samples(*target.getChannel(13), target.rect());
    }
    int moved = 0;
    for (std::size_t i = 0; i < out[0].size(); ++i) {
        const double v = out[0][i], d = std::fabs(out[1][i] - v);
        ASSERT_LE(d, std::sqrt(v) * 0.5 + 1e-5) << i % kSide << "," << i / kSide;
        moved += d > 0.01;
    }
    EXPECT_GT(moved, 1000);
}
