// Each refinement step against an independent double-precision model, on
// hand-made fixtures (a hard disc over two colours, a linear soft edge, a
// one-pixel strand) and two small generated scenes; then the calculation
// thread against the model's chain of steps.
#include "masking/refine/BackgroundEstimate.h"
#include "masking/refine/ContrastCurve.h"
#include "masking/refine/EdgeBand.h"
#include "masking/refine/EdgeMix.h"
#include "masking/refine/RefineReferenceSupport.h"
#include "masking/refine/RefineThread.h"
#include "masking/refine/SmoothMask.h"

#include <gtest/gtest.h>

#include <string>

// A named namespace keeps the model's names to this file when the folder's
// files are compiled together.
namespace refine_reference_test {

using namespace RefineReference;
namespace Refine = Orvik::ns_RefineEdge;
using QualityScenes::Kind;

namespace {

// One scene in the forms the tests need: lab is converted from its composite and mask is cut from
// its true alpha, so all three describe the same pixels and size.
struct RefScene {
    QualityScenes::Scene scene;
    LabImage lab;
    std::vector<std::uint8_t> mask;
};

RefScene refScene(Kind kind, int w, int h)
{
    RefScene r{QualityScenes::makeScene(kind, w, h, 7), {}, {}};
    r.lab = labFromRgb(r.scene.composite, w, h);
    r.mask = hardMask(r.scene);
    return r;
}

// Built once on first use and shared by the tests, which must not change it. Tests below pick the
// strand as [2] and the hair scene as [3], so new scenes belong at the end.
const std::vector<RefScene>& refScenes()
{
    static const std::vector<RefScene> scenes = [] {
        std::vector<RefScene> s;
        s.push_back(refScene(Kind::HardDisc, 96, 72));
        s.push_back(refScene(Kind::SoftEdge, 96, 72));
        s.push_back(refScene(Kind::Strand, 96, 72));
        s.push_back(refScene(Kind::HairBokeh, 160, 120));
        s.push_back(refScene(Kind::GreenScreen, 160, 120));
        return s;
    }();
    return scenes;
}

// Large enough that the band and the estimate cut it into 2 x 2 blocks.
const RefScene& blockScene()
{
    // Kept apart from the list so that tests can recognise it by its address and run it with fewer
    // settings.
    static const RefScene scene = refScene(Kind::SoftEdge, 1100, 800);
    return scene;
}

// Brings bytes to 0..1, the scale of the scene's alpha, for scoring.
std::vector<double> toDouble(const std::vector<std::uint8_t>& v)
{
    std::vector<double> out(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        out[i] = v[i] / 255.0;
    return out;
}

} // namespace

// Compares the edge weights from makeRadiusMap with the model's. Radius 0 is included: the call
// still has to succeed, and the model expects zeros throughout.
TEST(RefineReference, EdgeBandEqualsTheModel)
{
    std::vector<const RefScene*> scenes{&blockScene()};
    for (const RefScene& s : refScenes())
        scenes.push_back(&s);
    for (const RefScene* scene : scenes)
        for (int radius : {0, 1, 4, 11}) {
            if (scene == &blockScene() && radius != 11)
                continue; // one radius is enough to cross the blocks
            const RefScene& s = *scene;
            const int w = s.scene.width, h = s.scene.height;
            DataChannel band({w, h}, kTypeUInt16);
            ASSERT_TRUE(Refine::makeRadiusMap(channelFrom(s.mask, w, h, kTypeUInt8), band, radius));
            // The qualified name is needed because the local channel called band hides the model's
            // function.
            const auto want = RefineReference::band(s.mask, w, h, radius);
            const auto got = samples<std::uint16_t>(band);
            // Keeping the largest difference gives one message for each scene and radius instead
            // of one for each pixel.
            int worst = 0;
            for (std::size_t i = 0; i < got.size(); ++i)
                worst = std::max(worst, std::abs(int(got[i]) - int(want[i])));
            // The product takes the square root in single precision.
            EXPECT_LE(worst, 1) << s.scene.name << " radius " << radius;
        }
}

TEST(RefineReference, BackgroundEstimateEqualsTheModel)
{
    // Whole tiles with nothing to refine beside ones with an edge, seen at a
    // reduced scale too.
    static const RefScene tiles = refScene(Kind::SoftEdge, 330, 200);
    // The two added scenes run with a single setting each, selected by address below; the small
    // ones run with every L, with and without strokes.
    std::vector<const RefScene*> scenes{&blockScene(), &tiles};
    for (const RefScene& s : refScenes())
        scenes.push_back(&s);
    for (const RefScene* scene : scenes)
        for (int L : {1, 2, 3})
            for (bool withStrokes : {false, true}) {
                if (scene == &blockScene() && (L != 1 || withStrokes))
                    continue;
                if (scene == &tiles && (L != 2 || withStrokes))
                    continue;
                const RefScene& s = *scene;
                const int w = s.scene.width, h = s.scene.height;
                // The weights come from the model, so a fault in the tested band cannot show up
                // here as a fault in the estimate.
                const auto bandW = RefineReference::band(s.mask, w, h, 6);
                // With strokes, a soft disc up and left of the centre adds weight away from the
                // mask's edge. Without them the channel is still passed, filled with zeros.
                const auto strokes = withStrokes ? strokeDisc(w, h, w * 0.3, h * 0.3, h * 0.2)
                                                 : std::vector<std::uint16_t>(s.mask.size(), 0);
                // At L = 1 the image serves as its own reduced copy. The larger scales use
                // rounded-up sizes, so L = 3 turns 160 x 120 into 54 x 40.
                const LabImage reduced = L == 1 ? s.lab : reduceLab(s.lab, L);
                LabImage want;
                ASSERT_TRUE(background(reduced, L, s.mask, bandW, strokes, w, h, want));
                // Starts as the source picture, which gives the output its size and channels;
                // pixels left unwritten would show up as differences.
                PixelPlane out = planeFrom(s.lab);
                ASSERT_TRUE(Refine::makeBackgr<std::uint8_t>(0, L, planeFrom(reduced), channelFrom(s.mask, w, h, kTypeUInt8),
                                                          channelFrom(bandW, w, h, kTypeUInt16),
                                                          channelFrom(strokes, w, h, kTypeUInt16), out));
                const LabImage got = labFrom(out);
                // Exact equality is fair here: sources, seeds and copied colours are whole
                // numbers, and the model's blur and scaling go through the same storage calls.
                for (int k = 0; k < 3; ++k)
                    EXPECT_EQ(got.c[k], want.c[k])
                        << s.scene.name << " L " << L << " strokes " << withStrokes << " channel " << k;
            }
}

namespace {

// Runs makeRadiusMix for one mask type and compares it with the model. A failing ASSERT only
// leaves this helper, so the calling test goes on with its next setting.
template <class T> void checkMix(const RefScene& s, int thres, int trans, bool withStrokes)
{
    const int w = s.scene.width, h = s.scene.height;
    const int type = std::is_same_v<T, float> ? kTypeFloat : kTypeUInt8;
    std::vector<T> mask(s.mask.size());
    // Both types hold the same hard mask: 255 stays 255 in bytes and becomes 1.0 in float.
    for (std::size_t i = 0; i < mask.size(); ++i)
        mask[i] = std::is_same_v<T, float> ? T(s.mask[i] / 255.0f) : T(s.mask[i]);
    const auto bandW = RefineReference::band(s.mask, w, h, 5);
    const auto strokes = withStrokes ? strokeDisc(w, h, w * 0.6, h * 0.5, h * 0.15)
                                     : std::vector<std::uint16_t>(mask.size(), 0);
    LabImage bg;
    // The model's estimate is used only for the expected values. The tested call gets no
    // background and has to arrive at its own from the image, the mask and the weights.
    ASSERT_TRUE(background(s.lab, 1, mask, bandW, strokes, w, h, bg));
    DataChannel out({w, h}, type);
    // Passed twice below, as the picture and as its reduced copy, which are the same thing at L =
    // 1.
    const PixelPlane full = planeFrom(s.lab);
    ASSERT_TRUE(Refine::makeRadiusMix<T>(full, 1, full, channelFrom(mask, w, h, type),
                                         channelFrom(bandW, w, h, kTypeUInt16), channelFrom(strokes, w, h, kTypeUInt16),
                                         out, thres, trans));
    const auto got = samples<T>(out);
    // Pixels outside the tolerance are counted, so a broken mix gives one failure with a total
    // rather than thousands of lines.
    std::size_t off = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
        const double want = mix<T>(s.lab, bg, i, mask[i], bandW[i], strokes[i], thres, trans);
        off += withinRounding(double(got[i]), want, fullScale<T>()) ? 0 : 1;
    }
    EXPECT_EQ(off, 0u) << s.scene.name << " " << thres << ".." << trans << " strokes " << withStrokes;
}

} // namespace

TEST(RefineReference, EdgeMixEqualsTheModel)
{
    // Three ranges of colour distance: 0..50, the one the chained model uses; 10..30, which has a
    // dead zone at the start; and -10..5, where even a pixel equal to the background gets 2/3 of
    // full scale.
    for (const RefScene& s : refScenes())
        for (const auto& [thres, trans] : {std::pair{0, 50}, std::pair{10, 30}, std::pair{-10, 5}})
            for (bool withStrokes : {false, true}) {
                checkMix<std::uint8_t>(s, thres, trans, withStrokes);
                checkMix<float>(s, thres, trans, withStrokes);
            }
}

// The passes work in whole numbers with a fixed order, so the result has to match byte for byte,
// in one block or in several.
TEST(RefineReference, SmoothingEqualsTheModel)
{
    for (const RefScene& s : refScenes()) {
        const int w = s.scene.width, h = s.scene.height;
        // A soft mask: the true alpha in 8 bits, with the hard mask's noise on the strand.
        std::vector<std::uint8_t> soft(s.mask.size());
        // The noise depends on the pixel index alone, so each run smooths the same picture and a
        // failure can be repeated.
        for (std::size_t i = 0; i < soft.size(); ++i)
            soft[i] = std::uint8_t(s.scene.alpha[i] * 255.0 + 0.5) ^ std::uint8_t((i * 2654435761u) >> 29);
        // The strengths reach each kind of pass: 1 is one pass of radius 1, 6 is three, 20 adds
        // one of radius 2, 35 adds five, and 100 also uses radius 3. The last is kept to the
        // scenes 96 wide; for the others the entry is 0 and is skipped.
        for (int strength : {1, 6, 20, 35, w < 100 ? 100 : 0}) {
            if (strength == 0)
                continue;
            DataChannel out({w, h}, kTypeUInt8);
            const DataChannel src = channelFrom(soft, w, h, kTypeUInt8);
            ASSERT_TRUE(Refine::smoothMask(src, out, strength, src.rect()));
            EXPECT_EQ(samples<std::uint8_t>(out), smooth(soft, w, h, strength))
                << s.scene.name << " smooth " << strength;
        }
    }
    // Wide enough to be smoothed in two blocks: each reads its neighbour's pixels.
    const int w = 1100, h = 20;
    // The stripes have a period of 23 columns and a fixed shift per pixel, which puts black and
    // white side by side along the row. Strength 6 means three passes of radius 1, so a result
    // depends on pixels up to 3 columns across a block seam.
    std::vector<std::uint8_t> wide(std::size_t(w) * h);
    for (std::size_t i = 0; i < wide.size(); ++i)
        wide[i] = std::uint8_t((int(i % w) + int((i * 2654435761u) >> 28)) % 23 < 11 ? 255 : 0);
    const DataChannel src = channelFrom(wide, w, h, kTypeUInt8);
    DataChannel out({w, h}, kTypeUInt8);
    ASSERT_TRUE(Refine::smoothMask(src, out, 6, src.rect()));
    EXPECT_EQ(samples<std::uint8_t>(out), smooth(wide, w, h, 6));
}

TEST(RefineReference, ContrastCurveEqualsTheModel)
{
    // Pairs of shift and contrast, in that order. They cover no change, each control alone, both
    // together, the constants at 100 and -100, and the steepest gain of 100 at 99 and -99.
    const std::pair<int, int> settings[] = {{0, 0},   {30, 0},  {-30, 0}, {100, 0}, {-100, 0}, {0, 20},
                                            {0, 100}, {50, 40}, {-50, 7}, {99, 3},  {-99, 60}};
    for (const auto& [shift, contrast] : settings) {
        // The inputs: each 8-bit value once; 4096 values spread over 16 bits, from 0 to 4095 * 16
        // + 15 = 65535; and floats in steps of 1/4096, with one extra entry so that 1.0 is
        // included.
        std::vector<std::uint8_t> v8(256);
        std::vector<std::uint16_t> v16(4096);
        std::vector<float> vf(4097);
        for (int i = 0; i < 256; ++i)
            v8[i] = std::uint8_t(i);
        for (int i = 0; i < 4096; ++i)
            v16[i] = std::uint16_t(i * 16 + i % 16);
        for (int i = 0; i <= 4096; ++i)
            vf[i] = float(i) / 4096.0f;
        DataChannel c8 = channelFrom(v8, 256, 1, kTypeUInt8), c16 = channelFrom(v16, 64, 64, kTypeUInt16),
                    cf = channelFrom(vf, 4097, 1, kTypeFloat);
        // The curve is applied in place, so from here on the original values exist only in v8, v16
        // and vf, which the comparisons below read.
        for (DataChannel* c : {&c8, &c16, &cf})
            ASSERT_TRUE(Refine::applyContrast(*c, shift, contrast));
        const auto g8 = samples<std::uint8_t>(c8);
        const auto g16 = samples<std::uint16_t>(c16);
        const auto gf = samples<float>(cf);
        // Single precision through the shift's gain (up to 100 at +-99).
        const double floatSlack = 2e-6 * 100.0 / (100.0 - std::abs(shift));
        for (int i = 0; i < 256; ++i)
            EXPECT_TRUE(withinRounding(g8[i], curve(i, 255.0, shift, contrast), 255.0))
                << shift << "/" << contrast << ": " << i << " -> " << int(g8[i]);
        for (int i = 0; i < 4096; ++i)
            EXPECT_TRUE(withinRounding(g16[i], curve(v16[i], 65535.0, shift, contrast), 65535.0))
                << shift << "/" << contrast << ": " << v16[i] << " -> " << g16[i];
        // EXPECT_NEAR does not clamp, so the curve's overshoot to -0.02 and 1.02 is cut off here;
        // for the integer types withinRounding does it.
        for (int i = 0; i <= 4096; ++i)
            EXPECT_NEAR(gf[i], std::clamp(curve(vf[i], 1.0, shift, contrast), 0.0, 1.0), floatSlack)
                << shift << "/" << contrast << ": " << vf[i];
    }
}

namespace {

// One combination of settings for the whole calculation. Contrast comes before shift here, the
// other way round from the arguments of curve() and applyContrast, which matters when a case is
// written as a plain list.
struct CalcCase {
    const char* name;
    int radius, smooth, contrast, shift;
    bool blue, red;
};

// The model's chain: band less the red marks, the mix over the band and
// the blue marks, smoothing, then the curve.
std::vector<double> modelChain(const RefScene& s, const CalcCase& c, const std::vector<std::uint8_t>& red,
                               const std::vector<std::uint8_t>& blue)
{
    const int w = s.scene.width, h = s.scene.height;
    // Values stay on the 0..255 scale as doubles. With no radius and no marks they go on from here
    // unchanged.
    std::vector<double> v(s.mask.begin(), s.mask.end());
    if (c.radius != 0 || c.blue || c.red) {
        // Radius 0 gives a band of zeros, so with blue marks alone the strokes carry the whole
        // weight.
        auto zone = RefineReference::band(s.mask, w, h, c.radius);
        std::vector<std::uint16_t> strokes(zone.size());
        for (std::size_t i = 0; i < zone.size(); ++i) {
            // A red mark of 255 becomes 65535 and takes the whole weight away; a mark of 0 leaves
            // it as it was, since the added 0.5 is cut off again.
            zone[i] = std::uint16_t(zone[i] - (zone[i] * (red[i] * 257.0) / 65535.0) + 0.5);
            // Multiplying by 257 maps 255 to exactly 65535, a full stroke.
            strokes[i] = std::uint16_t(blue[i] * 257);
        }
        LabImage bg;
        // Without a background pixel there is no colour to compare with, and the mask passes on as
        // it is. The 0 and 50 given to mix() have to match what the thread uses when its
        // parameters leave the range unset, as in these tests.
        if (background(s.lab, 1, s.mask, zone, strokes, w, h, bg))
            for (std::size_t i = 0; i < v.size(); ++i)
                v[i] = std::clamp(mix<std::uint8_t>(s.lab, bg, i, s.mask[i], zone[i], strokes[i], 0, 50), 0.0, 255.0);
    }
    if (c.smooth > 0) {
        std::vector<std::uint8_t> b(v.size());
        // The median passes work on bytes, so the mixed values are rounded first, just as a stored
        // 8-bit mask would be.
        for (std::size_t i = 0; i < v.size(); ++i)
            b[i] = std::uint8_t(v[i] + 0.5);
        b = smooth(b, w, h, c.smooth);
        v.assign(b.begin(), b.end());
    }
    // The curve's input is rounded for the same reason, which changes nothing after smoothing. Its
    // output stays unrounded, and so do mixed values that skip both steps, so the callers allow
    // for a rounding difference.
    if (c.contrast > 0 || c.shift != 0)
        for (double& x : v)
            x = std::clamp(curve(std::floor(x + 0.5), 255.0, c.shift, c.contrast), 0.0, 255.0);
    return v;
}

} // namespace

// Runs the calculation thread from end to end, so the order of the steps and the hand-over between
// them are tested as well as the steps themselves.
TEST(RefineReference, CalculationEqualsTheChainedModel)
{
    // Fields are radius, smoothing, contrast, shift, blue, red. In the last case the curve gets a
    // hard mask: at shift -40, 0 is clamped back to 0 and 255 lies above the 99% point, so the
    // mask has to come out unchanged.
    const CalcCase cases[] = {
        {"band", 8, 0, 0, 0, false, false},        {"band and smoothing", 8, 6, 0, 0, false, false},
        {"band and curve", 5, 0, 20, 30, false, false}, {"blue marks alone", 0, 0, 0, 0, true, false},
        {"band less red marks", 8, 0, 0, 0, false, true}, {"curve alone", 0, 0, 0, -40, false, false},
    };
    for (const RefScene& s : refScenes())
        for (const CalcCase& c : cases) {
            const int w = s.scene.width, h = s.scene.height;
            std::vector<std::uint8_t> red(s.mask.size(), 0), blue(s.mask.size(), 0);
            // Full red over the left half removes the band there, so the mask must stay untouched
            // on that side and be refined on the other.
            if (c.red)
                for (std::size_t i = 0; i < red.size(); ++i)
                    red[i] = (i % w) < std::size_t(w / 2) ? 255 : 0;
            if (c.blue) {
                const auto disc = strokeDisc(w, h, w * 0.5, h * 0.5, h * 0.4);
                // Keeps the high byte of the 16-bit weight, so the disc's full 65535 becomes 255
                // and its soft rim survives in 8 bits.
                for (std::size_t i = 0; i < blue.size(); ++i)
                    blue[i] = std::uint8_t(disc[i] >> 8);
            }
            // A fresh thread for each case, so no earlier result can stand in for this one. Image,
            // mask and marks are set before the request, and the result is read only after
            // waitForEnd.
            Refine::calcThread t;
            t.setSourceImage(planeFrom(s.lab));
            t.setSourceAlpha(channelFrom(s.mask, w, h, kTypeUInt8));
            t.setMarks(channelFrom(red, w, h, kTypeUInt8), channelFrom(blue, w, h, kTypeUInt8), 1);
            Refine::calcParams p;
            // Zero as soon as either kind of mark is in use. The mark channels are set in every
            // case, filled with zeros where the case has none.
            p.noStrokes = c.blue || c.red ? 0 : 1;
            // The same number that setMarks was given above.
            p.strokeVersion = 1;
            p.edgeRadius = c.radius;
            p.smooth = c.smooth;
            p.contrast = c.contrast;
            p.shift = c.shift;
            p.maskMode = 1;
            t.request(p);
            t.start();
            t.waitForEnd();
            ASSERT_TRUE(t.hasResult()) << c.name;
            const auto got = samples<std::uint8_t>(t.resultAlpha());
            const auto want = modelChain(s, c, red, blue);
            // A value on a rounding edge may go either way and the curve's
            // slope (about 2 at contrast 20) carries that on.
            const double slack = c.contrast > 0 ? 2.6 : 1.0;
            // A single worst difference over the whole mask, so one stray pixel is enough to fail
            // the case.
            double worst = 0;
            for (std::size_t i = 0; i < got.size(); ++i)
                worst = std::max(worst, std::abs(got[i] - want[i]));
            EXPECT_LE(worst, slack) << s.scene.name << ": " << c.name;
        }
}

namespace {

// The thread's result for a mask with the given settings and no marks.
std::vector<std::uint8_t> refineWith(const RefScene& s, int radius, int smoothing)
{
    // A new thread for each call, so results do not depend on the order of the calls.
    const int w = s.scene.width, h = s.scene.height;
    Refine::calcThread t;
    t.setSourceImage(planeFrom(s.lab));
    t.setSourceAlpha(channelFrom(s.mask, w, h, kTypeUInt8));
    Refine::calcParams p;
    p.edgeRadius = radius;
    p.smooth = smoothing;
    p.maskMode = 1;
    t.request(p);
    t.start();
    t.waitForEnd();
    // An EXPECT, because ASSERT needs a function that returns void. After a failure the result is
    // still read.
    EXPECT_TRUE(t.hasResult());
    return samples<std::uint8_t>(t.resultAlpha());
}

} // namespace

// The disc is large beside the estimate's 20-pixel blur, which mixes the two
// background colours only near the line where they meet.
TEST(RefineReference, HardDiscOverTwoColoursStaysWithinTwoPercent)
{
    // Larger than the shared disc scene, so that the stretch where the blur mixes the two colours
    // is a small part of the edge.
    const RefScene disc = refScene(Kind::HardDisc, 320, 240);
    const auto got = toDouble(refineWith(disc, 4, 0));
    // The sum of the true alpha is the disc's area in pixels, and the allowed error is 2% of it.
    // The factor 1000 brings the score to the same unit.
    double truth = 0;
    for (double a : disc.scene.alpha)
        truth += a;
    EXPECT_LE(QualityScenes::score(disc.scene, got).sad * 1000.0, 0.02 * truth);
}

// Over one flat background an exact hard mask has an exact estimate: the
// band keeps every pixel, and only the smoothing moves any.
TEST(RefineReference, AnExactMaskChangesOnlyByItsSmoothing)
{
    // A private copy, because its background is repainted below and the shared scenes have to stay
    // as they are.
    RefScene disc = refScene(Kind::HardDisc, 160, 120);
    // Pixels outside the mask take the colour of pixel 0. Their distance to the estimate is then 0
    // and they mix to 0, while a pixel inside reaches full scale from a distance of 50, so a hard
    // mask comes back unchanged.
    for (std::size_t i = 0; i < disc.mask.size(); ++i)
        if (disc.mask[i] == 0)
            for (int k = 0; k < 3; ++k)
                disc.lab.c[k][i] = disc.lab.c[k][0];
    // The cast gives both list entries the same pointer type; without it the loop's list could not
    // be deduced from one const and one non-const pointer.
    for (const RefScene* s : {static_cast<const RefScene*>(&disc), &refScenes()[2]})
        for (int smoothing : {0, 1, 8}) {
            const int w = s->scene.width, h = s->scene.height;
            // Without smoothing the mask itself is expected. Strengths 1 and 8 mean one and four
            // passes of radius 1 over it.
            const auto want = smoothing ? smooth(s->mask, w, h, smoothing) : s->mask;
            EXPECT_EQ(refineWith(*s, 6, smoothing), want) << s->scene.name << " smooth " << smoothing;
        }
}

// Marks and masks that change between runs are computed afresh, never
// taken from the cache of the run before.
TEST(RefineReference, ChangedMarksOrMaskAreNotServedFromTheCache)
{
    const RefScene& first = refScenes()[3];
    // A copy with the left third of the mask cleared. The picture stays the same, so only the mask
    // can account for a different result.
    RefScene second = first;
    for (std::size_t i = 0; i < second.mask.size(); ++i)
        second.mask[i] = (i % second.scene.width) < std::size_t(second.scene.width / 3) ? 0 : first.mask[i];
    const int w = first.scene.width, h = first.scene.height;
    // Used for the model alone; its radius and blue flag have to agree with the parameters given
    // to the thread below.
    const CalcCase c{"band and blue marks", 6, 0, 0, 0, true, false};
    const std::vector<std::uint8_t> red(first.mask.size(), 0);
    std::vector<std::uint8_t> blueA(red.size(), 0), blueB(red.size(), 0);
    // The two sets of marks differ in place and strength: full over the upper half, then 200 over
    // the right half, which is 51400 in 16 bits and still above the two-thirds limit of the
    // estimate.
    for (std::size_t i = 0; i < red.size(); ++i) {
        blueA[i] = (i / w) < std::size_t(h / 2) ? 255 : 0;
        blueB[i] = (i % w) > std::size_t(w / 2) ? 200 : 0;
    }
    // One thread object serves all three runs. That is the point of the test, as a new one would
    // have nothing left over from the run before.
    Refine::calcThread t;
    t.setSourceImage(planeFrom(first.lab));
    t.setSourceAlpha(channelFrom(first.mask, w, h, kTypeUInt8));
    Refine::calcParams p;
    p.noStrokes = 0;
    p.edgeRadius = c.radius;
    p.maskMode = 1;
    // Holds pointers to the scenes and marks above, which outlive the loop.
    struct Step {
        const RefScene* scene;
        const std::vector<std::uint8_t>* blue;
        int version;
    };
    // The second step changes the marks and their version. The third changes only the mask and
    // keeps version 2, so a result reused because the version is the same would be caught.
    for (const Step& step : {Step{&first, &blueA, 1}, Step{&first, &blueB, 2}, Step{&second, &blueB, 2}}) {
        // The mask is handed over again only when it has changed; the picture is set once, before
        // the loop.
        if (step.scene != &first)
            t.setSourceAlpha(channelFrom(step.scene->mask, w, h, kTypeUInt8));
        t.setMarks(channelFrom(red, w, h, kTypeUInt8), channelFrom(*step.blue, w, h, kTypeUInt8), step.version);
        p.strokeVersion = step.version;
        // The dialog asks again after a new alpha by dropping the last result's record.
        t.resetParams(Refine::calcParams{});
        // The same request, start and wait sequence on the same object, each run finished before
        // the next step changes its inputs.
        t.request(p);
        t.start();
        t.waitForEnd();
        ASSERT_TRUE(t.hasResult());
        const auto got = samples<std::uint8_t>(t.resultAlpha());
        // The expected values are computed afresh from this step's scene and marks, so a result
        // left from an earlier step differs wherever the inputs changed the outcome.
        const auto want = modelChain(*step.scene, c, red, *step.blue);
        double worst = 0;
        for (std::size_t i = 0; i < got.size(); ++i)
            worst = std::max(worst, std::abs(got[i] - want[i]));
        // One grey level of tolerance, because the model's values are not rounded to bytes here
        // while the thread's are.
        EXPECT_LE(worst, 1.0) << "version " << step.version;
    }
}

} // namespace refine_reference_test
