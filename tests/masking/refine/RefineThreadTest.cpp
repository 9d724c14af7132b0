// The refinement thread's passes: which stages a change repeats, what an
// unchanged or empty request gives, the feather's scale, and the Lab planes
// it keeps.
#include "RefineThreadSupport.h"

#include "color/ColorXForm.h"
#include "color/Profile.h"
#include "processing/ChannelBlur.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cstdlib>
#include <functional>

using namespace RefineThreadTest;
using Orvik::ns_RefineEdge::eStageContrast;
using Orvik::ns_RefineEdge::eStageCount;
using Orvik::ns_RefineEdge::eStageDecontame;
using Orvik::ns_RefineEdge::eStageFeather;
using Orvik::ns_RefineEdge::eStageMakeLab;
using Orvik::ns_RefineEdge::eStageRadiusMap;
using Orvik::ns_RefineEdge::eStageRadiusMix;
using Orvik::ns_RefineEdge::eStageRadiusStr;
using Orvik::ns_RefineEdge::eStageReduce;
using Orvik::ns_RefineEdge::eStageSmooth;
using Orvik::ns_RefineEdge::stageName;

namespace {

std::vector<int> stageCounts(const RefineCalc& t)
{
    std::vector<int> v;
    for (int s = 0; s < eStageCount; ++s)
        v.push_back(t.stageRuns(s));
    return v;
}

// The stages that did work between two counts, as a bit set.
unsigned stagesBetween(const std::vector<int>& before, const std::vector<int>& after)
{
    unsigned bits = 0;
    for (int s = 0; s < eStageCount; ++s)
        if (after[std::size_t(s)] != before[std::size_t(s)])
            bits |= 1u << s;
    return bits;
}

std::string stageList(unsigned bits)
{
    std::string s;
    for (int i = 0; i < eStageCount; ++i)
        if (bits & (1u << i))
            s += std::string(stageName(i)) + " ";
    return s;
}

constexpr unsigned stageBit(int s) { return 1u << s; }

// The scene of the stage tests: a disc with a blue mark over its top left,
// and radius, smoothing, feather and contrast on.
struct MarkedDisc {
    MarkedDisc()
    {
        const std::uint8_t full = 255;
        blue.fillRect({10, 10, 30, 30}, &full);
        params.noStrokes = 0;
        params.edgeRadius = 6;
        params.smooth = 3;
        params.feather = 15;
        params.contrast = 20;
    }
    PixelPlane image = discImage(96, 80);
    DataChannel alpha = discMask(96, 80);
    DataChannel blue{alpha.size(), kTypeUInt8};
    calcParams params;
};

} // namespace

TEST(RefineThread, EachChangeRepeatsOnlyTheStagesThatDependOnIt)
{
    const MarkedDisc disc;
    const PixelPlane& image = disc.image;
    const DataChannel& alpha = disc.alpha;
    const DataChannel& blue = disc.blue;
    calcParams base = disc.params;
    base.strokeVersion = 3;

    RefineCalc t;
    t.setSourceImage(image);
    t.setSourceAlpha(alpha);
    t.setMarks(DataChannel(), blue, 3);
    t.request(base);
    runRefine(t);
    ASSERT_TRUE(t.hasResult());
    const unsigned radiusOn = stageBit(eStageRadiusStr) | stageBit(eStageRadiusMap) | stageBit(eStageRadiusMix);
    const unsigned after = stageBit(eStageSmooth) | stageBit(eStageFeather) | stageBit(eStageContrast);
    EXPECT_EQ(stagesBetween(std::vector<int>(eStageCount, 0), stageCounts(t)),
              stageBit(eStageMakeLab) | radiusOn | after);

    struct Change {
        const char* name;
        std::function<void(calcParams&)> edit;
        unsigned stages;
    };
    const Change changes[] = {
        {"Contrast", [](calcParams& p) { p.contrast = 60; }, stageBit(eStageContrast)},
        {"Shift", [](calcParams& p) { p.shift = -30; }, stageBit(eStageContrast)},
        {"Feather", [](calcParams& p) { p.feather = 25; }, stageBit(eStageFeather) | stageBit(eStageContrast)},
        {"Smooth", [](calcParams& p) { p.smooth = 6; }, after},
        {"EdgeRadius", [](calcParams& p) { p.edgeRadius = 9; },
         stageBit(eStageRadiusMap) | stageBit(eStageRadiusMix) | after},
        {"TransDrop", [](calcParams& p) { p.transDrop = 80; }, stageBit(eStageRadiusMix) | after},
        {"strokes", [](calcParams& p) { p.strokeVersion = 4; }, stageBit(eStageRadiusStr) | stageBit(eStageRadiusMix) | after},
        {"mask mode", [](calcParams& p) { p.maskMode = 1; }, stageBit(eStageRadiusMap) | stageBit(eStageRadiusMix) | after},
        {"Desaturate in mask mode", [](calcParams& p) { p.maskMode = 1, p.desaturate = 50; },
         stageBit(eStageContrast) | stageBit(eStageDecontame)},
    };
    calcParams p = base;
    for (const Change& c : changes) {
        c.edit(p);
        if (p.strokeVersion != t.markVersion())
            t.setMarks(DataChannel(), blue, p.strokeVersion);
        const std::vector<int> before = stageCounts(t);
        t.request(p);
        runRefine(t);
        ASSERT_TRUE(t.hasResult()) << c.name;
        EXPECT_EQ(stageList(stagesBetween(before, stageCounts(t))), stageList(c.stages)) << c.name;
        // Whatever came from the caches is what a fresh thread computes.
        EXPECT_EQ(refineSamples<std::uint8_t>(t.resultAlpha()), quietRefine(image, alpha, p, DataChannel(), blue))
            << c.name;
    }
}

TEST(RefineThread, UnchangedIdentityAndEmptyRequests)
{
    const PixelPlane image = discImage(64, 48);
    const DataChannel alpha = discMask(64, 48);
    RefineCalc t;
    t.setSourceImage(image);
    t.setSourceAlpha(alpha);

    // The defaults change nothing: the source comes back as a result.
    t.request(calcParams());
    t.request([] {
        calcParams p;
        p.thresDrop = 10; // ignored without strokes or radius
        return p;
    }());
    // The finished record starts as the defaults: nothing to do.
    runRefine(t);
    EXPECT_FALSE(t.hasResult());

    calcParams p;
    p.contrast = 40;
    t.request(p);
    runRefine(t);
    ASSERT_TRUE(t.hasResult());
    // Back to identity: the unchanged source alpha.
    t.request(calcParams());
    runRefine(t);
    ASSERT_TRUE(t.hasResult());
    EXPECT_EQ(refineSamples<std::uint8_t>(t.resultAlpha()), refineSamples<std::uint8_t>(alpha));
    // The same record again: no result, the dialog keeps what it has.
    runRefine(t);
    EXPECT_FALSE(t.hasResult());
    EXPECT_FALSE(t.needsRun());

    RefineCalc empty;
    empty.request(p);
    runRefine(empty);
    EXPECT_FALSE(empty.hasResult());
    // An alpha without rows needs no run either.
    for (const Orvik::ISize s : {Orvik::ISize{5, 0}, Orvik::ISize{0, 5}}) {
        empty.setSourceAlpha(DataChannel(s, kTypeUInt8));
        EXPECT_FALSE(empty.needsRun()) << s.width;
    }
}

TEST(RefineThread, UniformAlphaOnlyTakesTheCurve)
{
    const PixelPlane image = discImage(64, 48);
    const DataChannel alpha = filledMask(64, 48, 128);
    calcParams p;
    p.edgeRadius = 10;
    p.smooth = 4;
    p.feather = 20;
    p.shift = 30;
    RefineCalc t;
    t.setSourceImage(image);
    t.setSourceAlpha(alpha);
    t.request(p);
    runRefine(t);
    ASSERT_TRUE(t.hasResult());
    EXPECT_EQ(stageList(stagesBetween(std::vector<int>(eStageCount, 0), stageCounts(t))),
              stageList(stageBit(eStageContrast)));
    // round((128 - 2.55) / 0.7 + 2.55) = 182
    EXPECT_EQ(refineSamples<std::uint8_t>(t.resultAlpha()), std::vector<std::uint8_t>(64 * 48, 182));
}

TEST(RefineThread, FeatherIsTakenInTenthsOfAPixel)
{
    // Feather 10 is a one-pixel blur: the hard disc's rim softens, yet a
    // pixel six pixels from the other side keeps its value.
    const int w = 96, h = 96, reach = 6;
    const PixelPlane image = discImage(w, h);
    const DataChannel alpha = discMask(w, h);
    const auto hard = refineSamples<std::uint8_t>(alpha);
    calcParams p;
    p.feather = 10;
    const auto soft = quietRefine(image, alpha, p);
    ASSERT_EQ(soft.size(), hard.size());
    int softened = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t v = hard[std::size_t(y) * w + x];
            bool far = true;
            for (int yy = std::max(0, y - reach); yy <= std::min(h - 1, y + reach) && far; ++yy)
                for (int xx = std::max(0, x - reach); xx <= std::min(w - 1, x + reach) && far; ++xx)
                    far = hard[std::size_t(yy) * w + xx] == v;
            const std::uint8_t got = soft[std::size_t(y) * w + x];
            if (far)
                ASSERT_EQ(got, v) << x << "," << y;
            softened += got != 0 && got != 255 ? 1 : 0;
        }
    EXPECT_GT(softened, 100);
}

TEST(RefineThread, FeatherEqualsTheBlurOfItsRadiusInPixels)
{
    const int w = 96, h = 96;
    const PixelPlane image = discImage(w, h);
    const DataChannel alpha = discMask(w, h);
    for (int tenths : {10, 25}) {
        calcParams p;
        p.feather = tenths;
        DataChannel blurred(alpha.size(), alpha.type());
        blurChannel<std::uint8_t>(alpha, blurred, float(tenths) / 10.0f, alpha.rect(), nullptr, true);
        EXPECT_EQ(quietRefine(image, alpha, p), refineSamples<std::uint8_t>(blurred)) << tenths;
    }
}

TEST(RefineThread, LabPlanesFollowTheReductionFactorAndTheImage)
{
    struct Case {
        int w, h;
        Orvik::ISize reduced;
    } cases[] = {{2000, 1600, {2000, 1600}}, {3001, 2001, {1501, 1001}}};
    for (const Case& c : cases) {
        // Desaturation needs the Lab planes; an opaque mask leaves nothing to treat.
        PixelPlane image(kLab, kTypeUInt16, {c.w, c.h});
        calcParams p;
        p.maskMode = 1;
        p.desaturate = 50;
        RefineCalc t;
        t.setSourceImage(image);
        t.setSourceAlpha(filledMask(c.w, c.h, 255));
        t.request(p);
        // MakeLab weighs 250, makeReduce 80 and Decontame 20.
        double atDecontame = -1;
        t.stageHook = [&](int s) {
            if (s == eStageDecontame)
                atDecontame = t.progress.fraction();
        };
        runRefine(t);
        ASSERT_TRUE(t.hasResult());
        EXPECT_NEAR(atDecontame, c.reduced.width == c.w ? 250.0 / 270.0 : 330.0 / 350.0, 1e-9);
        EXPECT_EQ(t.labPlane().size(), (Orvik::ISize{c.w, c.h}));
        EXPECT_EQ(t.reducedLabPlane().size(), c.reduced);
        EXPECT_EQ(t.stageRuns(eStageReduce), c.reduced.width == c.w ? 0 : 1);
    }

    // A new image of the same size is converted again, not taken for the old one.
    const PixelPlane first = discImage(64, 48);
    PixelPlane second(kLab, kTypeUInt16, {64, 48});
    calcParams p;
    p.edgeRadius = 5;
    RefineCalc t;
    t.setSourceImage(first);
    t.setSourceAlpha(discMask(64, 48));
    t.request(p);
    runRefine(t);
    t.setSourceImage(second);
    t.setSourceAlpha(discMask(64, 48));
    p.edgeRadius = 6;
    t.request(p);
    runRefine(t);
    ASSERT_TRUE(t.hasResult());
    EXPECT_EQ(t.stageRuns(eStageMakeLab), 2);
    EXPECT_EQ(refineSamples<std::uint16_t>(*t.labPlane().getChannel(kChL)), refineSamples<std::uint16_t>(*second.getChannel(kChL)));
}

TEST(RefineThread, RedMarksTakePixelsOutOfTheZone)
{
    const int w = 64, h = 48;
    const PixelPlane image = discImage(w, h);
    const DataChannel alpha = discMask(w, h);
    calcParams p;
    p.noStrokes = 0;
    p.strokeVersion = 1;
    p.edgeRadius = 8;
    const auto refined = quietRefine(image, alpha, p);
    ASSERT_FALSE(refined.empty());
    EXPECT_NE(refined, refineSamples<std::uint8_t>(alpha));
    // A red mark over everything, uniform or not, keeps the edge as it was.
    DataChannel partly = filledMask(w, h, 255);
    const std::uint8_t none = 0;
    partly.fillRect({0, 0, 1, 1}, &none); // far outside the zone
    for (const DataChannel& red : {filledMask(w, h, 255), partly})
        EXPECT_EQ(quietRefine(image, alpha, p, red), refineSamples<std::uint8_t>(alpha));
}

TEST(RefineThread, DesaturatedColoursStayInTheSourceProfile)
{
    registerColorServices();
    Orvik::CMM::cProfile::ptr_t adobe(new Orvik::CMM::cProfile);
    ASSERT_TRUE(adobe.data()->loadFromFile(QStringLiteral("/usr/share/color/icc/colord/AdobeRGB1998.icc")));
    const int w = 64, h = 64;
    const ChannelSet rgb((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue));
    PixelPlane image(rgb, kTypeUInt8, {w, h}, Orvik::CMM::toProfileRef(adobe));
    const std::uint8_t colour[3] = {40, 160, 60};
    for (int c = 0; c < 3; ++c)
        image.getWritableChannel(kChRed + c)->fillRect(image.rect(), &colour[c]);
    struct Case {
        std::uint8_t alpha;
        int desaturate;
        int most; // largest distance from the source colour
        int spread; // largest channel spread of the result
    } cases[] = {
        // Barely transparent, barely desaturated: the colour comes back in its own space.
        {254, 1, 2, 255},
        // Half transparent, fully desaturated: nearly grey.
        {128, 100, 255, 12},
    };
    for (const Case& c : cases) {
        calcParams p;
        p.maskMode = 1;
        p.desaturate = c.desaturate;
        RefineCalc t;
        t.setSourceImage(image);
        t.setSourceAlpha(filledMask(w, h, c.alpha));
        t.request(p);
        runRefine(t);
        ASSERT_TRUE(t.hasResult());
        const PixelPlane& out = t.resultColours();
        ASSERT_EQ(out.size(), image.size());
        int most = 0, lo = 255, hi = 0;
        for (int ch = 0; ch < 3; ++ch) {
            const auto v = refineSamples<std::uint8_t>(*out.getChannel(kChRed + ch));
            most = std::max(most, std::abs(int(v[100]) - int(colour[ch])));
            lo = std::min(lo, int(v[100]));
            hi = std::max(hi, int(v[100]));
        }
        EXPECT_LE(most, c.most) << c.desaturate;
        EXPECT_LE(hi - lo, c.spread) << c.desaturate;
        EXPECT_EQ(refineSamples<std::uint8_t>(t.resultAlpha()), std::vector<std::uint8_t>(w * h, c.alpha));
    }
}

// A 16-bit or float mask refines as the 8-bit one does: the edge radius
// mix and the feather within half an 8-bit code each (one together), the
// smoothing (a trimmed median of 8-bit or deeper samples) within three and
// a half.
TEST(RefineThread, DeepMasksRefineAsEightBitOnes)
{
    const int w = 96, h = 96;
    const PixelPlane image = discImage(w, h);
    const DataChannel alpha = discMask(w, h);
    const struct {
        int edgeRadius, smooth, feather;
        double codes;
    } cases[] = {{6, 0, 0, 0.5}, {0, 0, 15, 0.5}, {6, 0, 15, 1.0}, {0, 20, 0, 3.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.edgeRadius << " " << c.smooth << " " << c.feather);
        calcParams p;
        p.edgeRadius = c.edgeRadius;
        p.smooth = c.smooth;
        p.feather = c.feather;
        const std::vector<std::uint8_t> eight = quietRefine(image, alpha, p);
        ASSERT_EQ(eight.size(), std::size_t(w * h));
        int partial = 0;
        for (std::uint8_t v : eight)
            partial += v != 0 && v != 255;
        ASSERT_GT(partial, 100);
        for (const int type : {int(kTypeUInt16), int(kTypeFloat)}) {
            SCOPED_TRACE(type);
            RefineCalc t;
            t.setSourceImage(image);
            t.setSourceAlpha(DataChannel(alpha, type));
            t.setMarks(DataChannel(), DataChannel(), p.strokeVersion);
            t.request(p);
            runRefine(t);
            ASSERT_TRUE(t.hasResult());
            const DataChannel& result = t.resultAlpha();
            ASSERT_EQ(result.type(), type);
            std::vector<double> got;
            if (type == kTypeUInt16)
                for (std::uint16_t v : refineSamples<std::uint16_t>(result))
                    got.push_back(v / 65535.0);
            else
                for (float v : refineSamples<float>(result))
                    got.push_back(v);
            ASSERT_EQ(got.size(), eight.size());
            double worst = 0.0;
            for (std::size_t i = 0; i < got.size(); ++i)
                worst = std::max(worst, std::abs(got[i] - eight[i] / 255.0));
            EXPECT_LE(worst * 255.0, c.codes);
        }
    }
}

TEST(RefineThread, TinyImagesTakeEveryStage)
{
    // One- and two-pixel images through every stage: a result of the
    // source's size whose opaque and clear pixels only the curve moves.
    const struct {
        int w, h;
    } sizes[] = {{1, 1}, {2, 1}, {1, 2}, {3, 2}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        PixelPlane image(kLab, kTypeUInt16, {s.w, s.h});
        const std::uint16_t grey = 32768, red = 50000;
        for (int id : {int(kChL), int(kChA), int(kChB)})
            image.getWritableChannel(id)->fillRect(image.rect(), &grey);
        image.getWritableChannel(kChA)->fillRect({0, 0, 1, 1}, &red);
        DataChannel alpha = filledMask(s.w, s.h, 0);
        const std::uint8_t in = 255;
        alpha.fillRect({0, 0, 1, 1}, &in);
        DataChannel blue = filledMask(s.w, s.h, 0);
        blue.fillRect({s.w - 1, s.h - 1, s.w, s.h}, &in);
        calcParams p;
        p.noStrokes = 0;
        p.strokeVersion = 1;
        p.edgeRadius = 5;
        p.smooth = 3;
        p.feather = 10;
        p.contrast = 10;
        p.maskMode = 1;
        p.desaturate = 50;
        RefineCalc t;
        t.setSourceImage(image);
        t.setSourceAlpha(alpha);
        t.setMarks(DataChannel(), blue, 1);
        t.request(p);
        runRefine(t);
        ASSERT_TRUE(t.hasResult());
        EXPECT_EQ(t.resultAlpha().size(), alpha.size());
        EXPECT_EQ(t.resultColours().size(), image.size());
        EXPECT_EQ(refineSamples<std::uint8_t>(t.resultAlpha()).size(), std::size_t(s.w * s.h));
    }
}

// The bar advances by the stage weights 250 (MakeLab), 16, 64 and 200 (the
// radius stages), 40 per two steps of Smooth, 20 (Feather), 10 (Contrast)
// and 20 (Decontame), counted only for the stages that work: each stage
// begins where the ones before it end, and the pass ends at 1.
TEST(RefineThread, ProgressFollowsTheStageWeights)
{
    const MarkedDisc disc;
    const PixelPlane& image = disc.image;
    const DataChannel& alpha = disc.alpha;
    const DataChannel& blue = disc.blue;
    calcParams p = disc.params;
    p.strokeVersion = 1;
    p.maskMode = 1;
    p.desaturate = 40;
    RefineCalc t;
    t.setSourceImage(image);
    t.setSourceAlpha(alpha);
    std::vector<std::pair<int, double>> seen;
    t.stageHook = [&](int s) { seen.emplace_back(s, t.progress.fraction()); };
    struct Pass {
        const char* name;
        int version;
        std::vector<std::pair<int, int>> weights;
    } passes[] = {
        {"first", 1,
         {{eStageMakeLab, 250}, {eStageRadiusStr, 16}, {eStageRadiusMap, 64}, {eStageRadiusMix, 200},
          {eStageSmooth, 80}, {eStageFeather, 20}, {eStageContrast, 10}, {eStageDecontame, 20}}},
        // New marks: the Lab planes and the radius map are kept.
        {"marks", 2,
         {{eStageRadiusStr, 16}, {eStageRadiusMix, 200}, {eStageSmooth, 80}, {eStageFeather, 20},
          {eStageContrast, 10}, {eStageDecontame, 20}}},
    };
    for (const Pass& pass : passes) {
        SCOPED_TRACE(pass.name);
        seen.clear();
        p.strokeVersion = pass.version;
        t.setMarks(DataChannel(), blue, pass.version);
        t.request(p);
        runRefine(t);
        ASSERT_TRUE(t.hasResult());
        ASSERT_EQ(seen.size(), pass.weights.size());
        double total = 0;
        for (const auto& sw : pass.weights)
            total += sw.second;
        double before = 0;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].first, pass.weights[i].first);
            EXPECT_NEAR(seen[i].second, before / total, 1e-9) << stageName(seen[i].first);
            before += pass.weights[i].second;
        }
        EXPECT_NEAR(t.progress.fraction(), 1.0, 1e-9);
    }
}
