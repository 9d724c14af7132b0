/*
 * Checks the photo filter against a double-precision model written out here and against fixed
 * pixel values. The model turns the filter colour into multipliers for X, Y and Z in coefficients,
 * and filterRgb and filterLab apply them to a pixel through the lin, comp, finv and flab curves.
 * The templated helpers run random 8-bit, 16-bit and float planes through applyPhotoFilter and
 * compare them sample by sample with that model. Further tests cover channels that pass unchanged,
 * planes that are not filtered, the CMYK route through RGB, cancellation and the settings of
 * Adjustment_PhotoFilter.
 */
#include "document/adjustments/Adjustment_PhotoFilter.h"

#include "KernelReference.h"
#include "app/SettingsMap.h"
#include "color/ColorXForm.h"
#include "storage/ProgressData.h"
#include "support/CancelAfter.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

using namespace Orvik::Document;
using namespace KernelReference;

namespace {

using D3 = std::array<double, 3>;

// sRGB decoding of a 0 to 1 fraction into linear light. Negative input takes the straight branch,
// so pow never gets a negative base and float samples below 0 do not turn into NaN.
double lin(double c)
{
    return c > 0.03928 ? std::pow((c + 0.055) / 1.055, 2.4) : c / 12.92;
}
// Inverse of lin. The matrix in filterRgb can yield negative values for saturated colours; they
// stay on the straight branch and the clamp that follows cuts them to 0.
double comp(double v)
{
    return v > 0.00304 ? 1.055 * std::pow(v, 1 / 2.4) - 0.055 : 12.92 * v;
}
// Inverse of flab. The cube is compared with 0.008856 because that limit belongs to the XYZ ratio,
// not to t. Below t = 16/116 the result is negative, which is why coefficients clamps what it gets
// from here.
double finv(double t)
{
    return t * t * t > 0.008856 ? t * t * t : (t - 16.0 / 116) / 7.787;
}
// The CIE Lab curve over an XYZ ratio in which 1 is white: flab(1) = 1, so L = 116 - 16 = 100.
double flab(double t)
{
    return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116;
}
// Limits v to the span from 0 to hi. The argument order decides what a NaN becomes: min(hi, NaN)
// returns hi, so the result is hi and the NaN does not spread.
double clampd(double v, double hi)
{
    return std::max(0.0, std::min(hi, v));
}
// Linear sRGB to XYZ on a scale of 0 to 100. The rows sum to 95.05, 100 and 108.9, so white lands
// on the same three divisors that coefficients uses to normalise.
D3 toXyz(double r, double g, double b)
{
    return {41.24 * r + 35.76 * g + 18.05 * b, 21.26 * r + 71.52 * g + 7.22 * b,
            1.93 * r + 11.92 * g + 95.05 * b};
}

// Multipliers for X, Y and Z, each from 0 to 1. Presets 0 to 5 and 15 to 19 are defined in Lab,
// presets 6 to 14 in 8-bit RGB; the zero rows are filler that lets one index serve both tables.
// With isFilter off, or an index outside 0 to 19, the free colour is used.
D3 coefficients(const PhotoFilterParams& p)
{
    static const double lab[20][3] = {{67, 32, 120},  {71, 32, 120},   {76, 13, 76}, {45, 18, -123},
                                      {48, 48, -122}, {61, -59, -119}, {0, 0, 0},    {0, 0, 0},
                                      {0, 0, 0},      {0, 0, 0},       {0, 0, 0},    {0, 0, 0},
                                      {0, 0, 0},      {0, 0, 0},       {0, 0, 0},    {51, 115, 115},
                                      {14, 32, -110}, {46, -107, 106}, {87, 3, 120}, {70, -47, -4}};
    static const double rgb[20][3] = {{},
                                      {},
                                      {},
                                      {},
                                      {},
                                      {},
                                      {234, 26, 26},
                                      {243, 132, 23},
                                      {249, 227, 28},
                                      {25, 201, 25},
                                      {29, 203, 234},
                                      {29, 53, 234},
                                      {155, 29, 234},
                                      {227, 24, 227},
                                      {172, 122, 51},
                                      {},
                                      {},
                                      {},
                                      {},
                                      {}};
    const bool preset = p.isFilter && p.filterColor >= 0 && p.filterColor < 20;
    D3 c;
    if (preset && (p.filterColor < 6 || p.filterColor > 14)) {
        // Row 0 worked through: fy = (67 + 16) / 116 = 0.7155, so Y = 0.7155 cubed = 0.3663 and X
        // = (0.7155 + 32 / 500) cubed = 0.4737. Z starts from 0.7155 - 120 / 200 = 0.1155, takes
        // the straight branch to about -0.003 and is clamped to 0.
        const double* v = lab[p.filterColor];
        const double fy = (v[0] + 16) / 116;
        c = {finv(v[1] / 500 + fy), finv(fy), finv(fy - v[2] / 200)};
    } else {
        const double r = preset ? rgb[p.filterColor][0] : p.red, g = preset ? rgb[p.filterColor][1] : p.green,
                     b = preset ? rgb[p.filterColor][2] : p.blue;
        const D3 x = toXyz(lin(r / 255), lin(g / 255), lin(b / 255));
        c = {x[0] / 95.05, x[1] / 100, x[2] / 108.9};
    }
    for (double& v : c)
        v = clampd(v, 1);
    return c;
}

// Filtered (R, G, B) in sample units before the store.
D3 filterRgb(D3 in, double F, const PhotoFilterParams& p, bool clampXyz)
{
    const D3 c = coefficients(p);
    // The factor u * c + 1 - u runs from 1 at density 0, which changes nothing, to c at density
    // 100. Density 50 with c = 0.3663 gives 0.683.
    const double u = p.density / 100.0;
    D3 x = toXyz(lin(in[0] / F), lin(in[1] / F), lin(in[2] / F));
    D3 out;
    // clampXyz models the CMYK route: it caps the values at 100 before they are multiplied, which
    // lowers the Z of white from 108.9 to 100, and it skips the luma step further down whatever
    // preserveLuminosity says. Dividing by 100 gives the 0 to 1 scale that the inverse matrix
    // expects.
    for (int i = 0; i < 3; ++i)
        x[i] = (clampXyz ? clampd(x[i], 100) : x[i]) * (u * c[i] + 1 - u) / 100;
    out[0] = clampd(comp(3.241 * x[0] - 1.5374 * x[1] - 0.4986 * x[2]) * F, F);
    out[1] = clampd(comp(-0.9692 * x[0] + 1.876 * x[1] + 0.0416 * x[2]) * F, F);
    out[2] = clampd(comp(0.0556 * x[0] - 0.204 * x[1] + 1.057 * x[2]) * F, F);
    if (!p.preserveLuminosity || clampXyz)
        return out;
    // Luma comes from the unfiltered pixel and chroma from the filtered one. Rebuilding RGB from
    // that mix can overshoot, so the steps below shrink Cb and Cr by a common factor, which keeps
    // the hue and pulls the channels towards the grey Y.
    const double Y = 0.299 * in[0] + 0.587 * in[1] + 0.114 * in[2];
    double Cb = -0.16874 * out[0] - 0.33126 * out[1] + 0.5 * out[2];
    double Cr = 0.5 * out[0] - 0.41869 * out[1] - 0.08131 * out[2];
    const auto scale = [&](double f) {
        Cb *= f;
        Cr *= f;
    };
    // Green is fitted first, then blue, then red, each against 0 and F. With Y = 100 and a
    // subtracted term of 125, the factor 0.8 brings green to exactly 0. While Y lies within 0 to F
    // these factors stay between 0 and 1, so a later step cannot push an already fitted channel
    // out again.
    if (Y - (0.34414 * Cb + 0.71414 * Cr) < 0)
        scale(Y / (0.34414 * Cb + 0.71414 * Cr));
    if (Y - (0.34414 * Cb + 0.71414 * Cr) > F)
        scale((Y - F) / (0.34414 * Cb + 0.71414 * Cr));
    if (Cb < -Y / 1.772)
        scale(-Y / (1.772 * Cb));
    if (Cb > (F - Y) / 1.772)
        scale((F - Y) / (1.772 * Cb));
    if (Cr < -Y / 1.402)
        scale(-Y / (1.402 * Cr));
    if (Cr > (F - Y) / 1.402)
        scale((F - Y) / (1.402 * Cr));
    return {clampd(Y + 1.402 * Cr, F), clampd(Y - 0.34414 * Cb - 0.71414 * Cr, F), clampd(Y + 1.772 * Cb, F)};
}

// Samples store L from 0 to 100 and a and b from -120 to 120, each stretched over 0 to F; an 8-bit
// a of 128 therefore means 0.47, not 0. The multipliers act on ratios to white, so no matrix is
// involved. With the luma kept, L is put back while a and b still come from the filtered colour.
D3 filterLab(D3 in, double F, const PhotoFilterParams& p)
{
    const D3 c = coefficients(p);
    const double u = p.density / 100.0;
    const double L = in[0] / F * 100, a = in[1] / F * 240 - 120, b = in[2] / F * 240 - 120;
    const double fy = (L + 16) / 116;
    const D3 x = {finv(a / 500 + fy) * (u * c[0] + 1 - u), finv(fy) * (u * c[1] + 1 - u),
                  finv(fy - b / 200) * (u * c[2] + 1 - u)};
    const double L2 = p.preserveLuminosity ? L : 116 * flab(x[1]) - 16;
    return {L2 / 100 * F, (500 * (flab(x[0]) - flab(x[1])) + 120) / 240 * F,
            (200 * (flab(x[1]) - flab(x[2])) + 120) / 240 * F};
}

// The colour components are narrowed to bytes, so they have to lie in 0 to 255. An empty braced
// colour means black.
PhotoFilterParams params(int density, bool isFilter, int index, std::array<int, 3> colour, bool preserve)
{
    PhotoFilterParams p;
    p.density = density;
    p.isFilter = isFilter;
    p.filterColor = index;
    p.red = std::uint8_t(colour[0]);
    p.green = std::uint8_t(colour[1]);
    p.blue = std::uint8_t(colour[2]);
    p.preserveLuminosity = preserve;
    return p;
}

// One 8-bit RGB pixel through applyPhotoFilter.
std::array<int, 3> pixel(const PhotoFilterParams& p, std::array<int, 3> in)
{
    // The plane is both source and destination, so these rows also cover filtering in place.
    // Channels 2, 3 and 4 are red, green and blue, and type -1 stands for 8-bit samples.
    PixelPlane plane(ChannelSet(kRGB), -1, {1, 1});
    for (int i = 0; i < 3; ++i)
        put(plane, 2 + i, std::vector<std::uint8_t>{std::uint8_t(in[std::size_t(i)])});
    applyPhotoFilter(plane, plane, p, Region(plane.rect()), nullptr);
    return {get<std::uint8_t>(plane, 2)[0], get<std::uint8_t>(plane, 3)[0], get<std::uint8_t>(plane, 4)[0]};
}

TEST(PhotoFilter, DefaultCoefficientsAndEightBitValues)
{
    const PhotoFilterParams def;
    const std::array<float, 3> c = photoFilterCoefficients(def);
    EXPECT_NEAR(c[0], 0.4737, 1e-4);
    EXPECT_NEAR(c[1], 0.3663, 1e-4);
    EXPECT_EQ(c[2], 0.f);
    using P = std::array<int, 3>;
    struct Row {
        PhotoFilterParams p;
        P in, out;
    };
    // The density 0 row multiplies by 1, yet white loses a level of blue: the rounded matrices
    // give 0.0556 x 0.9505 - 0.204 + 1.057 x 1.089 = 0.99992, and truncation turns that into 254.
    // Red and green come out slightly above 1 and are clamped to 255.
    const Row rows[] = {
        {def, {255, 255, 255}, {249, 207, 183}},
        {def, {128, 128, 128}, {124, 102, 90}},
        {def, {0, 0, 0}, {0, 0, 0}},
        {params(0, true, 0, {128, 128, 128}, false), {255, 255, 255}, {255, 255, 254}},
        {params(100, false, 3, {0, 0, 0}, false), {200, 90, 30}, {0, 0, 0}},
        // Black filter, luma kept: the grey of each pixel's own luma.
        {params(100, false, 0, {0, 0, 0}, true), {200, 90, 30}, {116, 116, 116}},
        {params(100, true, 20, {0, 0, 0}, true), {10, 250, 91}, {160, 160, 160}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(pixel(r.p, r.in), r.out) << r.in[0] << " " << r.in[1] << " " << r.in[2];
    // Indices outside the table take the free colour.
    for (int index : {20, -1, 1000}) {
        // The other side of the comparison has isFilter off but a valid index of 4, so equality
        // also shows that the index is ignored when no preset is in use.
        const PhotoFilterParams a = params(60, true, index, {12, 200, 99}, false);
        EXPECT_EQ(photoFilterCoefficients(a),
                  photoFilterCoefficients(params(60, false, 4, {12, 200, 99}, false)));
    }
}

// The ASSERT macros return from this helper alone, so after a mismatch the calling test goes on
// with its next sample type or case.
template <class T> void rgbAgainstReference(const PhotoFilterParams& p, bool cmyk)
{
    const std::uint32_t set = cmyk ? kCMYK : kRGB;
    // Out-of-range floats take the same formulas; with the luma kept a luma
    // outside [0, 1] leaves the chroma scaling ill-conditioned, so those
    // only have to come out in range.
    const PixelPlane src = randomPlane<T>(set, {90, 70}, 11, !p.preserveLuminosity);
    PixelPlane dst(ChannelSet(set), typeCode<T>(), src.size());
    applyPhotoFilter(src, dst, p, Region(src.rect()), nullptr);
    const int first = cmyk ? 5 : 2;
    const double F = fullScale<T>();
    std::vector<std::vector<T>> in, out;
    for (int i = 0; i < (cmyk ? 4 : 3); ++i) {
        in.push_back(get<T>(src, first + i));
        out.push_back(get<T>(dst, first + i));
    }
    for (std::size_t k = 0; k < in[0].size(); ++k) {
        D3 v{double(in[0][k]), double(in[1][k]), double(in[2][k])};
        // Inks are the complement of RGB: an 8-bit cyan of 55 is filtered as red 200, and the
        // expected ink is F minus the filtered value. Black takes no part in this.
        if (cmyk)
            for (double& s : v)
                s = F - s;
        D3 ref = filterRgb(v, F, p, false);
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(
                matches(out[std::size_t(i)][k], cmyk ? F - ref[std::size_t(i)] : ref[std::size_t(i)], false))
                << "channel " << i << " pixel " << v[0] << " " << v[1] << " " << v[2];
        if (cmyk && sizeof(T) <= 2)
            ASSERT_EQ(out[3][k], in[3][k]);
    }
}

template <class T> void labAgainstReference(const PhotoFilterParams& p)
{
    const PixelPlane src = randomPlane<T>(kLab, {90, 70}, 13);
    PixelPlane dst(ChannelSet(kLab), typeCode<T>(), src.size());
    applyPhotoFilter(src, dst, p, Region(src.rect()), nullptr);
    const double F = fullScale<T>();
    const std::vector<T> L = get<T>(src, 9), a = get<T>(src, 10), b = get<T>(src, 11);
    const std::vector<T> oL = get<T>(dst, 9), oa = get<T>(dst, 10), ob = get<T>(dst, 11);
    for (std::size_t k = 0; k < L.size(); ++k) {
        const D3 ref = filterLab({double(L[k]), double(a[k]), double(b[k])}, F, p);
        // Called only when an assertion fails, which spares formatting thousands of pixels. The
        // casts to double keep 8-bit samples from being printed as characters.
        const auto where = [&] {
            return ::testing::Message()
                   << "Lab " << double(L[k]) << " " << double(a[k]) << " " << double(b[k]) << " density "
                   << p.density << " preset " << p.filterColor;
        };
        ASSERT_TRUE(matches(oL[k], ref[0], false)) << where();
        ASSERT_TRUE(matches(oa[k], ref[1], false)) << where();
        ASSERT_TRUE(matches(ob[k], ref[2], false)) << where();
    }
}

TEST(PhotoFilter, EveryPresetColourAgainstTheTable)
{
    for (int index = 0; index < 20; ++index) {
        // The free colour is black, whose coefficients are all 0, so a preset that wrongly fell
        // back to it would stand out.
        const PhotoFilterParams p = params(50, true, index, {0, 0, 0}, false);
        const std::array<float, 3> c = photoFilterCoefficients(p);
        const D3 ref = coefficients(p);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(c[std::size_t(k)], ref[std::size_t(k)], 1e-5) << "preset " << index << " channel " << k;
    }
}

TEST(PhotoFilter, RandomPixelsAgainstReference)
{
    // The cases mix Lab-defined presets, an RGB-defined one and a free colour, with the luma both
    // kept and dropped.
    const PhotoFilterParams cases[] = {PhotoFilterParams(), params(80, true, 11, {}, true),
                                       params(35, false, 0, {30, 160, 220}, false),
                                       params(100, true, 17, {}, true), params(70, true, 4, {}, false)};
    for (const PhotoFilterParams& p : cases) {
        rgbAgainstReference<std::uint8_t>(p, false);
        rgbAgainstReference<std::uint16_t>(p, false);
        rgbAgainstReference<float>(p, false);
        labAgainstReference<std::uint8_t>(p);
        labAgainstReference<std::uint16_t>(p);
        labAgainstReference<float>(p);
        // CMYK follows the per-channel formula only while the luma is kept. Without it the pixel
        // goes through RGB, which CmykWithoutLumaGoesThroughRgb covers.
        if (p.preserveLuminosity) {
            rgbAgainstReference<std::uint8_t>(p, true);
            rgbAgainstReference<std::uint16_t>(p, true);
            rgbAgainstReference<float>(p, true);
        }
    }
}

TEST(PhotoFilter, FloatsOutsideTheRangeComeOutInRange)
{
    for (std::uint32_t set : {kRGB, kCMYK, kLab}) {
        const PixelPlane src = randomPlane<float>(set, {64, 64}, 17, true);
        PixelPlane dst(ChannelSet(set), -3, src.size());
        applyPhotoFilter(src, dst, params(90, true, 12, {}, true), Region(src.rect()), nullptr);
        // A NaN fails both comparisons, so this rules out NaN as well as overshoot.
        for (int id : dst.getChannels())
            for (float v : get<float>(dst, id))
                ASSERT_TRUE(v >= 0.f && v <= 1.f) << set << " " << id << " " << v;
    }
}

TEST(PhotoFilter, LabLightnessKeptComesBackTruncated)
{
    PixelPlane plane(ChannelSet(kLab), -1, {1, 1});
    put(plane, 9, std::vector<std::uint8_t>{45});
    put(plane, 10, std::vector<std::uint8_t>{128});
    put(plane, 11, std::vector<std::uint8_t>{128});
    // L is sent through 45 / 255 x 100 and back. The expected 44 rather than 45 means that the
    // float result falls just short of 45 and the store truncates instead of rounding.
    applyPhotoFilter(plane, plane, params(50, true, 0, {}, true), Region(plane.rect()), nullptr);
    EXPECT_EQ(get<std::uint8_t>(plane, 9)[0], 44);
}

TEST(PhotoFilter, OtherChannelsAndModels)
{
    // Alpha and user channels reach the destination unchanged over the
    // region; outside it the destination keeps its own.
    const std::uint32_t set = kRGB | bit(13) | bit(18);
    // Source and destination use different seeds, so a sample that was copied can be told from one
    // that was left alone.
    const PixelPlane src = randomPlane<std::uint8_t>(set, {100, 80}, 21);
    PixelPlane dst = randomPlane<std::uint8_t>(set, {100, 80}, 22);
    const PixelPlane before(dst);
    Adjustment_PhotoFilter a;
    const IRect r{10, 5, 90, 60};
    a.Apply(src, dst, ChannelRegion(Region(r), ChannelSet(set)), nullptr, nullptr);
    for (int id : {13, 18}) {
        const std::vector<std::uint8_t> s = get<std::uint8_t>(src, id), d = get<std::uint8_t>(dst, id),
                                        b = get<std::uint8_t>(before, id);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x) {
                const std::size_t k = std::size_t(y * 100 + x);
                ASSERT_EQ(d[k], r.contains(x, y) ? s[k] : b[k]) << id << " " << x << "," << y;
            }
    }
    const std::vector<std::uint8_t> red = get<std::uint8_t>(dst, 2), redBefore = get<std::uint8_t>(before, 2);
    EXPECT_EQ(red[0], redBefore[0]) << "outside the region";

    // A grey plane is not filtered; neither is a 64-bit float plane, whose
    // destination receives the source's colour over the region.
    EXPECT_FALSE(a.IsSupported(1));
    // Again two seeds: had the grey plane been copied, the destination would no longer match its
    // earlier state.
    const PixelPlane grey = randomPlane<std::uint8_t>(bit(1), {10, 10}, 4);
    PixelPlane greyDst = randomPlane<std::uint8_t>(bit(1), {10, 10}, 5);
    const PixelPlane greyBefore(greyDst);
    a.Apply(grey, greyDst, whole(grey, bit(1)), nullptr, nullptr);
    EXPECT_EQ(get<std::uint8_t>(greyDst, 1), get<std::uint8_t>(greyBefore, 1));
    const PixelPlane wide = randomPlane<double>(kRGB, {10, 10}, 6);
    PixelPlane wideDst(ChannelSet(kRGB), -4, {10, 10});
    a.Apply(wide, wideDst, whole(wide, kRGB), nullptr, nullptr);
    for (int id : {2, 3, 4})
        EXPECT_EQ(get<double>(wideDst, id), get<double>(wide, id));

    // CMYK with the luma kept: Black passes unchanged.
    const PixelPlane cmyk = randomPlane<std::uint8_t>(kCMYK, {30, 30}, 8);
    PixelPlane cmykDst(ChannelSet(kCMYK), -1, {30, 30});
    // Needed for the Black check below, because dropping the luma sends CMYK through RGB and
    // regenerates Black.
    a.preserveLuminosity = true;
    a.Apply(cmyk, cmykDst, whole(cmyk, kCMYK), nullptr, nullptr);
    EXPECT_EQ(get<std::uint8_t>(cmykDst, 8), get<std::uint8_t>(cmyk, 8));
}

TEST(PhotoFilter, CmykWithoutLumaGoesThroughRgb)
{
    // The whole pixel, Black included, goes to RGB through the colour
    // engine, is filtered there with X, Y, Z clamped to 100, and comes back.
    registerColorServices();
    const PixelPlane src = randomPlane<std::uint8_t>(kCMYK, {40, 40}, 12);
    PixelPlane rgb(ChannelSet(kRGB), -1, src.size());
    copyData(rgb, src, src.rect(), {0, 0});
    const PhotoFilterParams p = params(60, true, 8, {}, false);
    std::vector<std::vector<std::uint8_t>> in{get<std::uint8_t>(rgb, 2), get<std::uint8_t>(rgb, 3),
                                              get<std::uint8_t>(rgb, 4)};
    std::vector<std::vector<std::uint8_t>> out(3, std::vector<std::uint8_t>(in[0].size()));
    for (std::size_t k = 0; k < in[0].size(); ++k) {
        const D3 ref = filterRgb({double(in[0][k]), double(in[1][k]), double(in[2][k])}, 255, p, true);
        // floor repeats the truncation of the 8-bit store. filterRgb has already limited the value
        // to 0 to 255, so the cast cannot wrap.
        for (int c = 0; c < 3; ++c)
            out[std::size_t(c)][k] = std::uint8_t(std::floor(ref[std::size_t(c)]));
    }
    for (int c = 0; c < 3; ++c)
        put(rgb, 2 + c, out[std::size_t(c)]);
    PixelPlane expected(ChannelSet(kCMYK), -1, src.size());
    copyData(expected, rgb, rgb.rect(), {0, 0});
    PixelPlane dst(ChannelSet(kCMYK), -1, src.size());
    applyPhotoFilter(src, dst, p, Region(src.rect()), nullptr);
    int changedBlack = 0;
    for (int id : {5, 6, 7, 8}) {
        const std::vector<std::uint8_t> a = get<std::uint8_t>(dst, id), b = get<std::uint8_t>(expected, id),
                                        s = get<std::uint8_t>(src, id);
        for (std::size_t k = 0; k < a.size(); ++k) {
            // A truncation tie of the filter moves an ink by a few levels.
            ASSERT_NEAR(a[k], b[k], 3) << id << " " << k;
            // Counts Black samples that differ from the source. Without it, an implementation that
            // passed Black through could stay unnoticed wherever the tolerance of 3 hides the
            // difference.
            changedBlack += id == 8 && a[k] != s[k];
        }
    }
    EXPECT_GT(changedBlack, 0);
}

TEST(PhotoFilter, CancelledWalkStillCopiesTheSource)
{
    const PixelPlane src = randomPlane<std::uint8_t>(kRGB, {256, 64}, 30);
    PixelPlane dst(ChannelSet(kRGB), -1, src.size());
    // The walk is stopped early: the first 64 samples of the top row are filtered and the other
    // 192 must equal the source, so a cancelled run leaves no unwritten samples in that row.
    OrvikTest::CancelAfter progress(1);
    applyPhotoFilter(src, dst, PhotoFilterParams(), Region(src.rect()), &progress);
    const std::vector<std::uint8_t> s = get<std::uint8_t>(src, 2), d = get<std::uint8_t>(dst, 2);
    EXPECT_NE(std::vector<std::uint8_t>(d.begin(), d.begin() + 64),
              std::vector<std::uint8_t>(s.begin(), s.begin() + 64));
    EXPECT_EQ(std::vector<std::uint8_t>(d.begin() + 64, d.begin() + 256),
              std::vector<std::uint8_t>(s.begin() + 64, s.begin() + 256));
}

TEST(PhotoFilter, SettingsAndEquality)
{
    Orvik::SettingsMap empty;
    Adjustment_PhotoFilter a;
    // The fields are changed first because Load has to overwrite them even when the group holds no
    // keys. If it skipped missing keys, these values would survive and the comparison would fail.
    a.density = 10;
    a.color = QColor(1, 2, 3);
    a.useFilter = false;
    a.filterIndex = 7;
    a.preserveLuminosity = true;
    a.Load(Orvik::SettingsGroupRO(&empty, QString()));
    EXPECT_TRUE(a.IsEqual(Adjustment_PhotoFilter())) << "an empty group gives the defaults";

    Orvik::SettingsMap store;
    Orvik::SettingsGroupRW root(&store, QString());
    // Alpha 100 is not restored by Load, so a and b differ until the alpha of a is set to 255.
    // That they are equal afterwards shows the other fields survived the round trip.
    a.color = QColor(10, 20, 30, 100);
    a.filterIndex = 19;
    a.preserveLuminosity = true;
    a.Save(root);
    Adjustment_PhotoFilter b;
    b.Load(Orvik::SettingsGroupRO(&store, QString()));
    EXPECT_EQ(b.color, QColor(10, 20, 30)) << "loaded colours are opaque";
    EXPECT_FALSE(b.IsEqual(a));
    a.color.setAlpha(255);
    EXPECT_TRUE(b.IsEqual(a));
    b.color = QColor(11, 20, 30);
    EXPECT_FALSE(b.IsEqual(a)) << "the free colour counts while a preset is chosen";
}

} // namespace
