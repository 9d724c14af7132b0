// The component blend modes (Darker Color, Lighter Color, Hue, Saturation,
// Color, Luminosity): whole composites against the double-precision
// reference on every colour model and element type, the edge rows of each
// rule, the tile walk, and the cases that composite as another mode.

#include "BlendReference.h"
#include "document/blending/CombineFunctions.h"
#include "document/blending/HSLValues.h"
#include "document/blending/LayerCombiner.h"
#include "storage/BufferMgr.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::Document;
using namespace Orvik::Document::TestReference;
using DataStorage::TestHelpers::fillAll;

namespace {

using LC = LayerCombiner;

// Ties together the three names of one mode: the reference's enum, the numeric code and the
// combine function expected for that code.
struct ModeRow {
    Mode mode;
    int code;
    LC::CmbFn fn;
};
const ModeRow kModes[] = {
    {Mode::DarkerColor, 14, &LC::CmbFn_DarkerColor}, {Mode::LighterColor, 24, &LC::CmbFn_LighterColor},
    {Mode::Hue, 51, &LC::CmbFn_Hue},                 {Mode::Saturation, 52, &LC::CmbFn_Saturation},
    {Mode::Color, 53, &LC::CmbFn_Color},             {Mode::Luminosity, 54, &LC::CmbFn_Luminosity},
};

// The order matters: samples are handed to the reference by index, so Lab has to start with L and
// CMYK has to end with channel 8.
std::vector<int> idsOf(Model m)
{
    return m == Model::RGB ? std::vector<int>{2, 3, 4} : m == Model::CMYK ? std::vector<int>{5, 6, 7, 8}
                                                                          : std::vector<int>{9, 10, 11};
}

// Alpha is optional because the value dispatchers are run on colour channels alone, while whole
// composites need 13 as well.
ChannelSet setOf(const std::vector<int>& ids, bool alpha)
{
    std::uint32_t bits = alpha ? 1u << 13 : 0;
    for (int id : ids)
        bits |= 1u << id;
    return ChannelSet(bits);
}

// A plane of the model's channels and alpha.
PixelPlane makePlane(Model m, int type, ISize size, std::mt19937& rng, int alphaStride)
{
    return rampAndRandomPlane(idsOf(m), type, size, rng, alphaStride);
}

} // namespace

TEST(ComponentModes, EveryModeModelAndTypeMatchesTheReference)
{
    // A fixed seed repeats the same planes on each run. The generator is shared by all
    // combinations, so adding or reordering one changes the samples of those after it.
    std::mt19937 rng(21);
    // Larger than 64 on both axes, so each composite spans four tiles, three of them partial.
    const ISize size{80, 70};
    for (const ModeRow& mode : kModes)
        for (Model model : {Model::RGB, Model::CMYK, Model::Lab})
            for (int type : {-1, -2, -3})
                for (float opacity : {0.0f, 0.5f, 1.0f}) {
                    SCOPED_TRACE(testing::Message() << "mode " << mode.code << " model " << int(model) << " type "
                                                    << type << " opacity " << opacity);
                    const PixelPlane backdrop = makePlane(model, type, size, rng, 1);
                    const PixelPlane layer = makePlane(model, type, size, rng, 5);
                    // The composite writes into the copy, which also serves as its backdrop. The
                    // untouched original supplies the alpha argument and, afterwards, the samples
                    // for the reference.
                    PixelPlane result = backdrop;
                    BufferMgr cache;
                    const Region region(IRect{0, 0, 80, 70});
                    const ChannelSet channels = setOf(idsOf(model), true);
                    // Fetching the function by its code puts the code table under test along with
                    // the arithmetic.
                    LC::GetCombineFunction(mode.code)(result, region, channels, result, backdrop.getChannel(13),
                                                      layer, layer.getChannel(13), {0, 0}, {0, 0}, opacity, cache);
                    const std::vector<int> ids = idsOf(model);
                    // Hue and Saturation are allowed ten times the error of the other modes.
                    const double tolerance = mode.mode == Mode::Hue || mode.mode == Mode::Saturation ? 1e-5 : 1e-6;
                    int failures = 0;
                    for (int y = 0; y < size.height && failures < 5; ++y)
                        for (int x = 0; x < size.width && failures < 5; ++x) {
                            // Four slots fit CMYK; the three-channel models fill the first three.
                            double b[4], l[4], out[4];
                            for (std::size_t k = 0; k < ids.size(); ++k) {
                                b[k] = normalised(backdrop, ids[k], x, y);
                                l[k] = normalised(layer, ids[k], x, y);
                            }
                            // The reference raises this flag where it does not settle on one
                            // answer. A colour mismatch is then let through, but the alpha of that
                            // pixel is still checked.
                            bool ambiguous = false;
                            blendValues(mode.mode, model, b, l, out, ambiguous);
                            const double ab = normalised(backdrop, 13, x, y);
                            // Opacity enters only by scaling the layer's alpha, so opacity 0 makes
                            // the layer count as fully transparent.
                            const double as = normalised(layer, 13, x, y) * double(opacity);
                            for (std::size_t k = 0; k < ids.size(); ++k) {
                                const double got = sampleOf(result, ids[k], x, y);
                                // With both alphas 0 the union is 0 and there is no weight to
                                // divide a colour by. The backdrop's samples then have to come
                                // back bit for bit, with no tolerance.
                                if (as + ab - as * ab == 0) {
                                    EXPECT_EQ(got, sampleOf(backdrop, ids[k], x, y));
                                    continue;
                                }
                                const double ref = sourceOver(l[k], as, b[k], ab, out[k]);
                                const auto ok = matchesReference(type, got, ref, tolerance);
                                if (!ok && !ambiguous) {
                                    ADD_FAILURE() << x << "," << y << " channel " << ids[k] << ": " << ok.message();
                                    ++failures;
                                }
                            }
                            const double alpha = sampleOf(result, 13, x, y);
                            // The union in numbers: backdrop alpha 0.5 and layer alpha 0.8 at
                            // opacity 0.5 give 0.5 + 0.4 - 0.2 = 0.7.
                            const auto ok = matchesReference(type, alpha, ab + as - ab * as, 1e-6);
                            if (!ok) {
                                ADD_FAILURE() << x << "," << y << " alpha: " << ok.message();
                                // Counting failures ends both pixel loops after about five, so a
                                // broken mode does not flood the log with thousands of lines.
                                ++failures;
                            }
                        }
                }
}

namespace {

// One pixel of each side (normalised samples given per channel of ids) run
// through a dispatcher; the scratch values written.
std::vector<float> blendValuesOf(Document::Detail::HSLValuesFn fn, const std::vector<int>& ids, int type,
                                 const std::vector<double>& b, const std::vector<double>& l)
{
    // The planes carry no alpha, because a dispatcher yields only the blended colour, before any
    // composition. The scratch is float for each input type.
    PixelPlane backdrop(setOf(ids, false), type, {1, 1}), layer(setOf(ids, false), type, {1, 1});
    PixelPlane scratch(setOf(ids, false), -3, {1, 1});
    for (std::size_t k = 0; k < ids.size(); ++k) {
        const double f = fullValue(type);
        fillAll(*backdrop.getWritableChannel(ids[k]), [&](int, int) { return type == -3 ? b[k] : b[k] * f; });
        fillAll(*layer.getWritableChannel(ids[k]), [&](int, int) { return type == -3 ? l[k] : l[k] * f; });
        // -7 lies outside the 0 to 1 range of a result, so a channel the dispatcher fails to write
        // stands out.
        fillAll(*scratch.getWritableChannel(ids[k]), [](int, int) { return -7.0; });
    }
    fn(type, Region(IRect{0, 0, 1, 1}), backdrop, layer, scratch);
    std::vector<float> out;
    for (int id : ids)
        out.push_back(float(sampleOf(scratch, id, 0, 0)));
    return out;
}

} // namespace

// The expected numbers follow from luma 0.299 R + 0.587 G + 0.114 B. Gray 0.5 with red: red is
// shifted by 0.5 - 0.299 to (1.201, 0.201, 0.201), then pulled towards 0.5 until the largest is 1,
// which leaves 0.5 - 0.299 * 0.5 / 0.701 = 0.2867. Red under green in Hue: (-0.288, 0.712, -0.288)
// is pulled towards 0.299 until the smallest is 0, leaving 0.5094 in the middle.
TEST(ComponentModes, LumaChromaEdgeRows)
{
    using namespace Orvik::Document::Detail;
    const std::vector<int> rgb{2, 3, 4}, cmy{5, 6, 7};
    struct Row {
        const char* what;
        HSLValuesFn fn;
        std::vector<int> ids;
        std::vector<double> b, l;
        std::vector<double> want;
        double tolerance;
    } rows[] = {
        {"luminosity red under white", &HSLValues_Luminosity_RGB, rgb, {1, 0, 0}, {1, 1, 1}, {1, 1, 1}, 1e-6},
        {"luminosity red under black", &HSLValues_Luminosity_RGB, rgb, {1, 0, 0}, {0, 0, 0}, {0, 0, 0}, 1e-6},
        {"color gray with red", &HSLValues_Color_RGB, rgb, {0.5, 0.5, 0.5}, {1, 0, 0}, {1, 0.2867, 0.2867}, 1e-4},
        {"color on zero inks", &HSLValues_Color_CMYK, cmy, {0, 0, 0}, {0.2, 0.9, 0.4}, {0, 0, 0}, 1e-6},
        {"hue under gray layer", &HSLValues_Hue_RGB, rgb, {0.8, 0.3, 0.1}, {0.4, 0.4, 0.4},
         {0.299 * 0.8 + 0.587 * 0.3 + 0.114 * 0.1, 0.299 * 0.8 + 0.587 * 0.3 + 0.114 * 0.1,
          0.299 * 0.8 + 0.587 * 0.3 + 0.114 * 0.1},
         1e-5},
        {"hue red under gray", &HSLValues_Hue_RGB, rgb, {1, 0, 0}, {0.5, 0.5, 0.5}, {0.299, 0.299, 0.299}, 1e-5},
        {"hue red under green", &HSLValues_Hue_RGB, rgb, {1, 0, 0}, {0, 1, 0}, {0, 0.5094, 0}, 1e-4},
        {"saturation of gray", &HSLValues_Saturation_RGB, rgb, {0.6, 0.6, 0.6}, {1, 0, 0.3}, {0.6, 0.6, 0.6}, 1e-5},
        // Out-of-range float samples count as their limits: no division by
        // zero, no NaN, the same values as 1 and 0.
        {"color of out-of-range floats", &HSLValues_Color_RGB, rgb, {1.5, 1.5, 1.5}, {2, -1, 0.5}, {1, 1, 1}, 1e-6},
        {"hue of out-of-range floats", &HSLValues_Hue_RGB, rgb, {-0.5, -0.5, -0.5}, {3, 0, 0}, {0, 0, 0}, 1e-6},
    };
    for (const Row& r : rows)
        for (int type : {-1, -2, -3}) {
            // The skip goes by the text of the row's name, so a new out-of-range row needs that
            // phrase in it.
            if (type != -3 && std::string(r.what).find("out-of-range") != std::string::npos)
                continue;
            // Integer samples only take the row's exact values on 0 and 1.
            bool exact = true;
            // A value such as 0.5 would need the 8-bit sample 127.5, so rows with fractions run on
            // float data only.
            for (double v : r.b)
                exact = exact && (type == -3 || v == 0 || v == 1);
            for (double v : r.l)
                exact = exact && (type == -3 || v == 0 || v == 1);
            if (!exact)
                continue;
            const std::vector<float> got = blendValuesOf(r.fn, r.ids, type, r.b, r.l);
            for (std::size_t k = 0; k < r.want.size(); ++k) {
                // Checked apart from the value so that a NaN or an infinity is reported as such.
                EXPECT_TRUE(std::isfinite(got[k])) << r.what;
                EXPECT_NEAR(got[k], r.want[k], r.tolerance) << r.what << " type " << type << " channel " << k;
            }
        }
}

TEST(ComponentModes, LabPolarRuleAndItsThresholds)
{
    using namespace Orvik::Document::Detail;
    const std::vector<int> lab{9, 10, 11};
    // The float sample whose a is exactly t in single precision.
    auto sampleFor = [](float t) {
        // Inverts a = 240 * x - 120. The division rounds, so the loop then moves x one
        // representable float at a time towards the sample that decodes to exactly t. The
        // thresholds are tested on their very edge, where one step off would pick the other
        // branch.
        float x = (t + 120.0f) / 240.0f;
        for (int i = 0; i < 64 && 240.0f * x - 120.0f != t; ++i)
            x = std::nextafter(x, 240.0f * x - 120.0f < t ? 1.0f : 0.0f);
        return double(x);
    };
    // Backdrop a = 30, b = 40 (length 50); layer length exactly 0.9 points
    // along +a, so Hue rotates the backdrop's chroma onto +a.
    const double bA = 150.0 / 240, bB = 160.0 / 240;
    // L comes from the backdrop. The layer gives only the direction, so the length stays 50 and b
    // falls to 0, encoded as 0.5. A length equal to the threshold already counts as having a hue.
    std::vector<float> got = blendValuesOf(&HSLValues_Hue_Lab, lab, -3, {0.3, bA, bB}, {0.9, sampleFor(0.9f), 0.5});
    EXPECT_NEAR(got[0], 0.3, 1e-6);
    EXPECT_NEAR(got[1], (50.0 + 120) / 240, 1e-5);
    EXPECT_NEAR(got[2], 0.5, 1e-5);
    // Just below: the layer's own a and b.
    got = blendValuesOf(&HSLValues_Hue_Lab, lab, -3, {0.3, bA, bB}, {0.9, sampleFor(0.89f), 0.5});
    EXPECT_NEAR(got[1], (0.89 + 120) / 240, 1e-6);
    // Saturation: a backdrop length exactly 0.8 takes the layer's length.
    got = blendValuesOf(&HSLValues_Saturation_Lab, lab, -3, {0.3, sampleFor(0.8f), 0.5}, {0.1, bA, bB});
    EXPECT_NEAR(got[1], (50.0 + 120) / 240, 1e-5);
    // At 0.79 the backdrop has too little chroma to give a direction, so its own a stays and the
    // layer's length is ignored.
    got = blendValuesOf(&HSLValues_Saturation_Lab, lab, -3, {0.3, sampleFor(0.79f), 0.5}, {0.1, bA, bB});
    EXPECT_NEAR(got[1], (0.79 + 120) / 240, 1e-6);
    // 8-bit 128 decodes to about 0.4706, under both thresholds: a neutral
    // layer in Hue and a neutral backdrop in Saturation keep their a and b.
    const double n128 = 128.0 / 255;
    // With 0.4706 on both axes the length is about 0.67, still below 0.8 and 0.9. The backdrop's a
    // and b are at opposite extremes here, so any rotation of them would show.
    got = blendValuesOf(&HSLValues_Hue_Lab, lab, -1, {1, 0, 1}, {0, n128, n128});
    EXPECT_NEAR(got[1], n128, 1e-6);
    EXPECT_NEAR(got[2], n128, 1e-6);
    got = blendValuesOf(&HSLValues_Saturation_Lab, lab, -1, {1, n128, n128}, {0, 1, 0});
    EXPECT_NEAR(got[1], n128, 1e-6);
    EXPECT_EQ(got[0], 1.0f);
}

// When both sides are the same colour, the luma to match is the one it already has, so the shift
// should be nothing but rounding. The limit of 0.01 is measured in 8-bit steps.
TEST(ComponentModes, ColourBlendedWithItselfComesBack)
{
    for (auto fn : {&Document::Detail::HSLValues_Luminosity_RGB, &Document::Detail::HSLValues_Color_RGB})
        for (const std::vector<double>& c : {std::vector<double>{200, 100, 50}, std::vector<double>{255, 255, 0},
                                             std::vector<double>{3, 250, 128}}) {
            const std::vector<double> v{c[0] / 255, c[1] / 255, c[2] / 255};
            const std::vector<float> got = blendValuesOf(fn, {2, 3, 4}, -1, v, v);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(got[k] * 255.0, c[k], 0.01);
        }
}

// Covers which side wins: the whole colour is taken from one side, never channel by channel, and a
// tie goes to the layer.
TEST(ComponentModes, DarkerAndLighterColorEdgeRows)
{
    using namespace Orvik::Document::Detail;
    const std::vector<int> rgb{2, 3, 4}, cmyk{5, 6, 7, 8}, lab{9, 10, 11};
    // Two different 8-bit colours of equal single-precision luma.
    std::vector<double> a, b;
    {
        std::map<float, int> seen;
        // Walks packed RGB values in steps of 97 and remembers the first colour seen for each
        // luma. The first repeated luma gives the pair and ends the loop. No packed value comes up
        // twice, so the two colours differ.
        for (int c = 0; c < (1 << 24) && b.empty(); c += 97) {
            const int r = c >> 16, g = (c >> 8) & 255, bl = c & 255;
            // Grouping and single precision matter, because a tie means equality to the last bit;
            // another order of operations can round differently and break it.
            const float v = (0.299f * (r * (1.0f / 255)) + 0.587f * (g * (1.0f / 255))) + 0.114f * (bl * (1.0f / 255));
            auto [it, fresh] = seen.emplace(v, c);
            if (!fresh) {
                const int o = it->second;
                a = {(o >> 16) / 255.0, ((o >> 8) & 255) / 255.0, (o & 255) / 255.0};
                b = {r / 255.0, g / 255.0, bl / 255.0};
            }
        }
    }
    // The rows below index a and b, so the test has to stop here if the search found no pair.
    ASSERT_FALSE(b.empty());
    for (auto fn : {&HSLValues_DarkerColor_RGB, &HSLValues_LighterColor_RGB}) {
        const std::vector<float> got = blendValuesOf(fn, rgb, -1, a, b);
        // The expected value repeats the decoding of an 8-bit sample, a float product with 1/255,
        // so that it can be compared exactly.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(got[k], float(b[k] * 255) * (1.0f / 255)) << "ties take the layer";
    }
    // Lab: only L decides, a and b come with it; equal L takes the layer.
    EXPECT_EQ(blendValuesOf(&HSLValues_DarkerColor_Lab, lab, -3, {0.4, 0.1, 0.9}, {0.6, 0.9, 0.1}),
              (std::vector<float>{0.4f, 0.1f, 0.9f}));
    EXPECT_EQ(blendValuesOf(&HSLValues_LighterColor_Lab, lab, -3, {0.4, 0.1, 0.9}, {0.6, 0.9, 0.1}),
              (std::vector<float>{0.6f, 0.9f, 0.1f}));
    // Equal L with different a and b shows whose colour came through: 0.9 and 0.1 are the layer's.
    EXPECT_EQ(blendValuesOf(&HSLValues_DarkerColor_Lab, lab, -3, {0.5, 0.1, 0.9}, {0.5, 0.9, 0.1}),
              (std::vector<float>{0.5f, 0.9f, 0.1f}));
    // Full Black: the backdrop compares 0 whatever its inks.
    const std::vector<double> black{0.2, 0.3, 0.4, 1}, ink{0.5, 0.5, 0.5, 0.2}, zero{0.1, 0.1, 0.1, 1};
    // Inks pass through 1 - ink and back in single precision, which can change the last bit. The
    // expected values take the same path so that exact comparison holds.
    auto asFloat = [](const std::vector<double>& v) {
        std::vector<float> f;
        for (double x : v)
            f.push_back(float(1.0f - (1.0f - float(x))));
        return f;
    };
    EXPECT_EQ(blendValuesOf(&HSLValues_DarkerColor_CMYK, cmyk, -3, black, ink), asFloat(black));
    // Both sides have full Black and compare as 0, so this is a tie and the layer's inks are
    // taken, although the cyan, magenta and yellow values differ.
    EXPECT_EQ(blendValuesOf(&HSLValues_DarkerColor_CMYK, cmyk, -3, black, zero), asFloat(zero));
    EXPECT_EQ(blendValuesOf(&HSLValues_LighterColor_CMYK, cmyk, -3, black, ink), asFloat(ink));
    // 255 gives exactly 1; the 8-bit ink 1 gives 1 - (1 - 1/255).
    EXPECT_EQ(blendValuesOf(&HSLValues_LighterColor_RGB, rgb, -1, {1, 1, 1}, {0, 0, 0}),
              (std::vector<float>{1.0f, 1.0f, 1.0f}));
    const float one = 1.0f - (1.0f - 1.0f * (1.0f / 255));
    // The backdrop, almost without ink, is lighter than a layer with all inks full, so its own
    // cyan has to come back after the round trip.
    EXPECT_EQ(blendValuesOf(&HSLValues_LighterColor_CMYK, cmyk, -1, {1 / 255.0, 0, 0, 0}, {1, 1, 1, 1})[0], one);
    // Float data compares unclamped and is written clamped.
    EXPECT_EQ(blendValuesOf(&HSLValues_LighterColor_RGB, rgb, -3, {1.5, 1.5, -0.5}, {0.9, 0.9, 0.9}),
              (std::vector<float>{1.0f, 1.0f, 0.0f}));
}

// Rectangles are left, top, right, bottom with the last two exclusive, and runs are half-open
// offsets into a 64 x 64 tile. Row 4, columns 3 to 9 is the run 259 to 266. Rows that fill a
// tile's width join into one run: rows 10 and 11 become 640 to 768. A rectangle without width
// still reports its tile but no run.
TEST(ComponentModes, WalkVisitsTheTilesTouchedAndRunsWholeRowsAtOnce)
{
    struct Case {
        IRect rect;
        std::vector<std::pair<int, int>> tiles;
        std::vector<std::pair<int, int>> runs;
    } cases[] = {
        {{3, 4, 10, 6}, {{0, 0}}, {{4 * 64 + 3, 4 * 64 + 10}, {5 * 64 + 3, 5 * 64 + 10}}},
        {{63, 0, 128, 1}, {{0, 0}, {1, 0}}, {{63, 64}, {0, 64}}},
        {{70, 70, 70, 90}, {{1, 1}}, {}},
        {{0, 10, 128, 12}, {{0, 0}, {1, 0}}, {{640, 768}, {640, 768}}},
        {{60, 60, 70, 70}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<int, int>> tiles, runs;
        // The first callback announces a tile and the second delivers runs inside it, so run
        // offsets have meaning only relative to the latest tile.
        Document::Detail::walkTiles(
            c.rect, [&](int tx, int ty) { tiles.emplace_back(tx, ty); },
            [&](int first, int end) { runs.emplace_back(first, end); });
        EXPECT_EQ(tiles, c.tiles);
        // A case that lists no runs and is not empty, the one across four tiles, is checked by
        // number of runs only.
        if (!c.runs.empty() || c.rect.isEmpty())
            EXPECT_EQ(runs, c.runs);
        else
            EXPECT_EQ(runs.size(), 20u); // one run per row of each part: 4 + 4 + 6 + 6
    }
}

TEST(ComponentModes, EmptyRectangleWritesNothing)
{
    PixelPlane b(idSet({2, 3, 4}), -1, {64, 64}), l(idSet({2, 3, 4}), -1, {64, 64});
    PixelPlane s(idSet({2, 3, 4}), -3, {64, 64});
    // A marker value: both calls below have to leave it alone, the first for lack of width and the
    // second for its type.
    fillAll(*s.getWritableChannel(2), [](int, int) { return 0.25; });
    Document::Detail::HSLValues_Hue_RGB(-1, Region(IRect{10, 10, 10, 20}), b, l, s);
    Document::Detail::HSLValues_Hue_RGB(-4, Region(IRect{0, 0, 64, 64}), b, l, s); // no such element type
    // One check serves both calls, since (10, 10) lies inside the full region given to the second
    // one.
    EXPECT_EQ(sampleOf(s, 2, 10, 10), 0.25);
}

namespace {

// Records the separable operations asked for while it lives.
struct OpRecorder {
    // Shared by all instances and cleared on construction, so only one recorder should be alive at
    // a time.
    static std::vector<BlendOp>& asked()
    {
        static std::vector<BlendOp> a;
        return a;
    }
    // Notes the request and hands it on unchanged, so the composite still produces real pixels.
    static ProcessingPtr make(BlendOp op, int r, int b, int ba, int s, int sa)
    {
        asked().push_back(op);
        return createBlendOp(op, r, b, ba, s, sa);
    }
    OpRecorder()
    {
        asked().clear();
        setBlendOpFactory(&make);
    }
    ~OpRecorder() { setBlendOpFactory(nullptr); }
};

// A small uniform-coloured scene of one colour group, 8-bit.
struct SmallScene {
    // Backdrop samples rise with x and layer samples fall with x and y, so reading from a wrong
    // position changes the result. By default the backdrop spans 40 to 109 and the layer 112 to
    // 200: the layer is larger everywhere and no value leaves the 8-bit range. A width of 70 makes
    // the rows cross a tile boundary.
    PixelPlane result, layer;
    BufferMgr cache;
    explicit SmallScene(std::vector<int> ids, double b = 40, double l = 200, double la = 128)
        : result(setOf(ids, true), -1, {70, 20}), layer(setOf(ids, true), -1, {70, 20})
    {
        for (int id : ids) {
            fillAll(*result.getWritableChannel(id), [&](int x, int) { return b + x; });
            fillAll(*layer.getWritableChannel(id), [&](int x, int y) { return l - x - y; });
        }
        fillAll(*result.getWritableChannel(13), [](int, int) { return 255.0; });
        fillAll(*layer.getWritableChannel(13), [&](int, int) { return la; });
    }
    // One position is used for both the layer's colours and its alpha, so the two move together.
    // The result is again its own backdrop.
    void run(LC::CmbFn fn, ChannelSet channels, IPoint layerPos = {0, 0}, float opacity = 1.0f)
    {
        const DataChannel* ba = result.getChannel(13);
        fn(result, Region(IRect{0, 0, 70, 20}), channels, result, ba, layer, layer.getChannel(13), layerPos,
           layerPos, opacity, cache);
    }
};

// Exact comparison over the size of a, so b has to be at least as large and hold the same ids.
bool samePlanes(const PixelPlane& a, const PixelPlane& b, const std::vector<int>& ids)
{
    for (int id : ids)
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (sampleOf(a, id, x, y) != sampleOf(b, id, x, y))
                    return false;
    return true;
}

} // namespace

TEST(ComponentModes, CodesSelectTheirFunctionsAndGrayDelegates)
{
    for (const ModeRow& m : kModes)
        EXPECT_EQ(LC::GetCombineFunction(m.code), m.fn) << m.code;
    // A single channel has no hue or saturation to exchange. The two comparing modes become Darken
    // and Lighten and the other four Normal, through one ordinary operation and without the float
    // scratch.
    for (const ModeRow& m : kModes) {
        SmallScene s({1});
        OpRecorder rec;
        s.run(m.fn, idSet({1, 13}));
        const BlendOp want = m.mode == Mode::DarkerColor    ? BlendOp::Darken
                             : m.mode == Mode::LighterColor ? BlendOp::Lighten
                                                            : BlendOp::Normal;
        ASSERT_EQ(OpRecorder::asked().size(), 1u) << m.code;
        EXPECT_EQ(OpRecorder::asked()[0], want) << m.code;
        EXPECT_FALSE(s.cache.hasPlane("CmbFn_HSL_Float"));
    }
}

TEST(ComponentModes, IndexedAndUnknownGroupsCompositeAsNormal)
{
    // Channel 12, an incomplete RGB group and a mix of 1 with 2, 3 and 4 are no group the
    // component rules handle. The results have to equal Normal in each channel, alpha included.
    for (const std::vector<int>& ids : {std::vector<int>{12}, std::vector<int>{2, 3}, std::vector<int>{1, 2, 3, 4}})
        for (const ModeRow& m : kModes) {
            SmallScene s(ids), normal(ids);
            s.run(m.fn, setOf(ids, true));
            normal.run(&LC::CmbFn_Normal, setOf(ids, true));
            std::vector<int> all = ids;
            all.push_back(13);
            EXPECT_TRUE(samePlanes(s.result, normal.result, all)) << m.code << " group of " << ids.size();
        }
}

TEST(ComponentModes, ChannelSetsWithoutColourAndTheInkOfBlack)
{
    // Without colour ids the colour stays and the alpha is composed.
    SmallScene s({2, 3, 4});
    // A copy is needed because the composite overwrites its own backdrop.
    const PixelPlane before = s.result;
    s.run(&LC::CmbFn_Hue, idSet({13}));
    EXPECT_TRUE(samePlanes(s.result, before, {2, 3, 4}));
    EXPECT_EQ(sampleOf(s.result, 13, 5, 5), 255);
    // The scratch is requested even when the set names no colour to write.
    EXPECT_TRUE(s.cache.hasPlane("CmbFn_HSL_Float"));

    // Hue, Saturation, Color and Luminosity take the layer's Black.
    for (LC::CmbFn fn : {&LC::CmbFn_Hue, &LC::CmbFn_Saturation, &LC::CmbFn_Color, &LC::CmbFn_Luminosity}) {
        // Layer alpha 255 at full opacity leaves nothing of the backdrop, so the result's Black
        // can be compared directly with the layer's: 200 - 9 - 3 = 188 at (9, 3), against 49 in
        // the backdrop.
        SmallScene c({5, 6, 7, 8}, 40, 200, 255);
        c.run(fn, idSet({5, 6, 7, 8, 13}));
        EXPECT_EQ(sampleOf(c.result, 8, 9, 3), sampleOf(c.layer, 8, 9, 3));
    }
}

TEST(ComponentModes, ColorAndLuminosityOnLabCopyChannels)
{
    for (bool luminosity : {false, true}) {
        // Full layer alpha again, so each channel is an exact copy from one side: at (7, 2) the
        // backdrop holds 47 and the layer 191.
        SmallScene s({9, 10, 11}, 40, 200, 255);
        s.run(luminosity ? &LC::CmbFn_Luminosity : &LC::CmbFn_Color, idSet({9, 10, 11, 13}));
        // The result has been overwritten, so a newly built scene stands in for the original
        // backdrop. Choosing between a named plane and a member of a temporary yields a copy, and
        // the reference keeps that copy alive to the end of the block.
        const PixelPlane& lFrom = luminosity ? s.layer : SmallScene({9, 10, 11}, 40, 200, 255).result;
        const PixelPlane& abFrom = luminosity ? SmallScene({9, 10, 11}, 40, 200, 255).result : s.layer;
        EXPECT_EQ(sampleOf(s.result, 9, 7, 2), sampleOf(lFrom, 9, 7, 2));
        EXPECT_EQ(sampleOf(s.result, 10, 7, 2), sampleOf(abFrom, 10, 7, 2));
        EXPECT_EQ(sampleOf(s.result, 11, 7, 2), sampleOf(abFrom, 11, 7, 2));
    }
}

TEST(ComponentModes, LayerIsReadAtItsPosition)
{
    // The same layer content placed at p must blend as the content shifted
    // by hand and placed at (0, 0); an offset along one axis only counts too.
    for (const IPoint p : {IPoint{5, 3}, IPoint{0, 3}, IPoint{5, 0}})
        for (const ModeRow& m : kModes) {
            SmallScene placed({2, 3, 4}), shifted({2, 3, 4});
            // Alpha is shifted with the colours and is 0 in the strip left of and above the
            // position. That matches a placed layer, which does not reach the strip at all.
            for (int id : {2, 3, 4, 13})
                fillAll(*shifted.layer.getWritableChannel(id), [&](int x, int y) {
                    return x < p.x || y < p.y ? 0.0 : sampleOf(placed.layer, id, x - p.x, y - p.y);
                });
            // With position (5, 3), pixel (5, 3) of the result has to read layer sample (0, 0),
            // which is 200. Offsets along a single axis catch a shortcut that treats the layer as
            // unmoved when only one coordinate is 0.
            placed.run(m.fn, idSet({2, 3, 4, 13}), p);
            shifted.run(m.fn, idSet({2, 3, 4, 13}));
            EXPECT_TRUE(samePlanes(placed.result, shifted.result, {2, 3, 4, 13}))
                << m.code << " at " << p.x << ", " << p.y;
        }
}
