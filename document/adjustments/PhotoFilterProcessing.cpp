/*
 * Tints a region by taking each pixel to XYZ, multiplying X, Y and Z by factors made from the
 * filter colour and the density, and converting back. applyPhotoFilter picks an entry by the exact
 * set of colour channels, and the entry picks a layout for runPhotoFilter. That copies the
 * non-colour channels, sets up two working planes, lets walkPhotoFilter choose the kernel for the
 * sample type and run it from one plane to the other, then copies the result to the destination.
 */
#include "document/adjustments/PhotoFilterProcessing.h"

#include "document/adjustments/KernelSupport.h"
#include "document/adjustments/WorkingPlanes.h"
#include "storage/TileWalk.h"

#include <cmath>
#include <vector>

namespace Orvik::Document {

using namespace DataStorage;
using namespace KernelSupport;

// filterColor indexes this table by position, so reordering the entries changes which colour an
// index selects. photoFilterCoefficients takes a different path for Lab entries and for 8-bit sRGB
// ones, so the flag must match the three numbers.
const PhotoFilterPreset kPhotoFilterPresets[kPhotoFilterPresetCount] = {
    {"Warming Filter (85)", true, 67, 32, 120},
    {"Warming Filter (LBA)", true, 71, 32, 120},
    {"Warming Filter(81)", true, 76, 13, 76},
    {"Cooling Filter (80)", true, 45, 18, -123},
    {"Cooling Filter (LBB)", true, 48, 48, -122},
    {"Cooling Filter (82)", true, 61, -59, -119},
    {"Red", false, 234, 26, 26},
    {"Orange", false, 243, 132, 23},
    {"Yellow", false, 249, 227, 28},
    {"Green", false, 25, 201, 25},
    {"Cyan", false, 29, 203, 234},
    {"Blue", false, 29, 53, 234},
    {"Violet", false, 155, 29, 234},
    {"Magenta", false, 227, 24, 227},
    {"Sepia", false, 172, 122, 51},
    {"Deep Red (85)", true, 51, 115, 115},
    {"Deep Blue (85)", true, 14, 32, -110},
    {"Deep Emerald (85)", true, 46, -107, 106},
    {"Deep Yellow (85)", true, 87, 3, 120},
    {"Underwater", true, 70, -47, -4},
};

namespace {

// Decodes an sRGB value on a 0 to 1 scale to linear light: 0.5 gives about 0.214.
inline float linearise(float c)
{
    return c > 0.03928f ? std::pow((c + 0.055f) / 1.055f, 2.4f) : c / 12.92f;
}
// Encodes linear light as sRGB, undoing linearise. Negative values, which xyzToSrgb can produce
// for colours outside sRGB, take the straight branch, so pow never gets a negative base.
inline float compand(float v)
{
    return v > 0.00304f ? 1.055f * std::pow(v, 0.41666666f) - 0.055f : 12.92f * v;
}
// Undoes flab. The test is on the cube, so both functions change branch at the same value,
// 0.008856. Below a t of 0.13793103 (16/116) the result is negative.
inline float finv(float t)
{
    const float t3 = t * t * t;
    return t3 > 0.008856f ? t3 : (t - 0.13793103f) / 7.787f;
}
// The straight part near zero meets the cube root at the threshold. Zero gives 16/116, which 116 *
// f - 16 turns back into an L of 0.
inline float flab(float t)
{
    return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 0.13793103f;
}

// From linear r, g, b.
inline void linearToXyz(float r, float g, float b, float& X, float& Y, float& Z)
{
    // The weights are in percent: white (1, 1, 1) gives 95.05, 100 and 108.9, the white that
    // photoFilterCoefficients divides by.
    X = 41.24f * r + 35.76f * g + 18.05f * b;
    Y = 21.26f * r + 71.52f * g + 7.22f * b;
    Z = 1.93f * r + 11.92f * g + 95.05f * b;
}

inline void xyzToSrgb(float X, float Y, float Z, float max, float& r, float& g, float& b)
{
    // The matrix below expects a 0 to 1 scale, so the percent scale of linearToXyz is removed
    // first. The results may still lie outside 0 to max; filterRgb clamps them.
    const float x = X / 100.f, y = Y / 100.f, z = Z / 100.f;
    r = compand(3.241f * x - 1.5374f * y - 0.4986f * z) * max;
    g = compand(-0.9692f * x + 1.876f * y + 0.0416f * z) * max;
    b = compand(0.0556f * x - 0.204f * y + 1.057f * z) * max;
}

// Scales Cb and Cr together so that (Y, Cb, Cr) stays inside [0, max].
inline void clampChroma(float Y, float& Cb, float& Cr, float max)
{
    // One factor for both keeps the ratio of Cb to Cr, so the hue holds and the saturation drops.
    const auto scale = [&](float f) {
        Cb *= f;
        Cr *= f;
    };
    // k is what green loses from Y. As long as Y itself is within 0 to max, each factor below lies
    // between 0 and 1, so a later step cannot break a limit that an earlier one has secured.
    float k = 0.34414f * Cb + 0.71414f * Cr;
    if (Y - k < 0.f)
        scale(Y / k);
    // Worked out again because the scaling above may have changed Cb and Cr.
    k = 0.34414f * Cb + 0.71414f * Cr;
    if (Y - k > max)
        scale((Y - max) / k);
    if (Cb < -Y / 1.772f)
        scale(-Y / (1.772f * Cb));
    // Blue is Y + 1.772 * Cb. With max 255, Y 100 and Cb 100 the limit is about 87.5, so both are
    // multiplied by 155 / 177.2, about 0.875, and blue lands on 255.
    if (Cb > (max - Y) / 1.772f)
        scale((max - Y) / (1.772f * Cb));
    if (Cr < -Y / 1.402f)
        scale(-Y / (1.402f * Cr));
    if (Cr > (max - Y) / 1.402f)
        scale((max - Y) / (1.402f * Cr));
}

// The unfiltered luma Ys back into the filtered (R, G, B), chroma scaled to fit.
inline void keepLuma(float Ys, float& R, float& G, float& B, float max)
{
    // Chroma is taken from the filtered colour and brightness from Ys. The clamps further down
    // only catch rounding left over after clampChroma.
    float Cb = -0.16874f * R - 0.33126f * G + 0.5f * B;
    float Cr = 0.5f * R - 0.41869f * G - 0.08131f * B;
    clampChroma(Ys, Cb, Cr, max);
    R = clampTo(Ys + 1.402f * Cr, max);
    G = clampTo(Ys - 0.34414f * Cb - 0.71414f * Cr, max);
    B = clampTo(Ys + 1.772f * Cb, max);
}

// FilterCMYK works on the complements of the inks and is chosen when luma is to be kept;
// FilterRGBFromCMYK runs on RGB working planes for a CMYK source when it is not.
enum FilterLayout { FilterRGB, FilterLab, FilterCMYK, FilterRGBFromCMYK };

// Holds everything one run needs: the factors, the luma choice and the optional lookup table are
// set in the constructor, and the per-pixel code only reads them. It reads samples from w1 and
// writes to w2.
template <class T, int L> struct PhotoFilterKernel : TileWalk<PhotoFilterKernel<T, L>> {
    static constexpr float F = fullScale<T>();

    PhotoFilterKernel(const PixelPlane& w1, PixelPlane& w2, const std::vector<int>& ids, float u,
                      const std::array<float, 3>& c, bool keep, bool tableInput)
        : TileWalk<PhotoFilterKernel<T, L>>(w1, w2, ids), preserve(keep)
    {
        // Density fades the filter towards a factor of 1, which changes nothing. A coefficient of
        // 0.6 gives 0.8 at 50 percent and 0.6 at 100 percent.
        for (int i = 0; i < 3; ++i)
            factor[i] = u * c[std::size_t(i)] + (1.f - u);
        // Linearising depends on one sample alone: integer samples may look
        // it up (the same single-precision value).
        if constexpr (isInteger<T>() && L != FilterLab) {
            if (tableInput) {
                // One entry for each sample value from 0 to F inclusive, so a sample can serve
                // directly as the index.
                lin.resize(std::size_t(F) + 1);
                for (std::size_t v = 0; v < lin.size(); ++v)
                    lin[v] = linearise(float(v) / F);
            }
        }
    }

    float linear(T v) const
    {
        // An empty table means that none was asked for, and the value is computed directly. Float
        // samples cannot index a table, so the lookup is not even compiled for them.
        if constexpr (isInteger<T>())
            if (!lin.empty())
                return lin[v];
        return linearise(float(v) / F);
    }

    // Filtered sRGB of (R, G, B) in sample units, each clamped to [0, max].
    void filterRgb(T r8, T g8, T b8, float& R, float& G, float& B, bool clampXyz) const
    {
        float X, Y, Z;
        linearToXyz(linear(r8), linear(g8), linear(b8), X, Y, Z);
        // White has a Z of 108.9, so this limit also lowers Z for very light pixels before the
        // factors are applied.
        if (clampXyz) {
            X = clampTo(X, 100.f);
            Y = clampTo(Y, 100.f);
            Z = clampTo(Z, 100.f);
        }
        xyzToSrgb(X * factor[0], Y * factor[1], Z * factor[2], F, R, G, B);
        R = clampTo(R, F);
        G = clampTo(G, F);
        B = clampTo(B, F);
    }

    void processPixel(int i)
    {
        if constexpr (L == FilterRGB || L == FilterRGBFromCMYK) {
            const T r = this->template in<T>(0)[i], g = this->template in<T>(1)[i],
                    b = this->template in<T>(2)[i];
            float R, G, B;
            filterRgb(r, g, b, R, G, B, L == FilterRGBFromCMYK);
            // Compares against the samples as read, before the filter, since R, G and B already
            // hold the filtered colour here.
            if (L == FilterRGB && preserve)
                keepLumaOf(float(r), float(g), float(b), R, G, B);
            this->template out<T>(0)[i] = storeTruncated<T>(R);
            this->template out<T>(1)[i] = storeTruncated<T>(G);
            this->template out<T>(2)[i] = storeTruncated<T>(B);
        } else if constexpr (L == FilterCMYK) {
            // Inks as their RGB complements.
            const T r = T(F - float(this->template in<T>(0)[i])),
                    g = T(F - float(this->template in<T>(1)[i])),
                    b = T(F - float(this->template in<T>(2)[i]));
            float R, G, B;
            filterRgb(r, g, b, R, G, B, false);
            // There is no test of preserve because photoFilterCMYK selects this layout only when
            // luminosity is to be kept.
            keepLumaOf(float(r), float(g), float(b), R, G, B);
            this->template out<T>(0)[i] = storeTruncated<T>(clampTo(F - R / F * F, F));
            this->template out<T>(1)[i] = storeTruncated<T>(clampTo(F - G / F * F, F));
            this->template out<T>(2)[i] = storeTruncated<T>(clampTo(F - B / F * F, F));
            // Black takes no part in the filter and passes through.
            this->template out<T>(3)[i] = storeTruncated<T>(clampTo(float(this->template in<T>(3)[i]), F));
        } else {
            // L is stored as 0 to F for 0 to 100, a and b as 0 to F for -120 to 120, so a neutral
            // a or b sits at half of F.
            const float Lin = float(this->template in<T>(0)[i]) / F * 100.f;
            const float a = float(this->template in<T>(1)[i]) / F * 240.f - 120.f;
            const float b = float(this->template in<T>(2)[i]) / F * 240.f - 120.f;
            const float fy = (Lin + 16.f) / 116.f;
            // Here the white point is 100 on all three axes, unlike in linearToXyz. The factors
            // are relative to white as well, so they apply without conversion.
            const float X = 100.f * finv(a / 500.f + fy), Y = 100.f * finv(fy),
                        Z = 100.f * finv(fy - b / 200.f);
            const float fX = flab(X * factor[0] / 100.f), fY = flab(Y * factor[1] / 100.f),
                        fZ = flab(Z * factor[2] / 100.f);
            // Keeping luminosity restores L alone; a and b still come from the filtered values, so
            // the tint remains.
            const float L2 = preserve ? Lin : 116.f * fY - 16.f;
            const float a2 = 500.f * (fX - fY), b2 = 200.f * (fY - fZ);
            this->template out<T>(0)[i] = storeTruncated<T>(clampTo(L2 / 100.f * F, F));
            this->template out<T>(1)[i] = storeTruncated<T>(clampTo((a2 + 120.f) / 240.f * F, F));
            this->template out<T>(2)[i] = storeTruncated<T>(clampTo((b2 + 120.f) / 240.f * F, F));
        }
    }

    void keepLumaOf(float r, float g, float b, float& R, float& G, float& B) const
    {
        // The weights add up to 1, so samples within 0 to F give a luma within 0 to F, as
        // clampChroma needs.
        keepLuma(0.299f * r + 0.587f * g + 0.114f * b, R, G, B, F);
    }

    float factor[3];
    bool preserve;
    std::vector<float> lin;
};

template <int L>
void walkPhotoFilter(int type, const PixelPlane& w1, PixelPlane& w2, const std::vector<int>& ids,
                     const PhotoFilterParams& p, const Region& region, ProgressData* progress)
{
    // The coefficients depend on the parameters alone, so they are worked out once per run and
    // shared by whichever kernel is built below.
    const float u = float(p.density) / 100.f;
    const std::array<float, 3> c = photoFilterCoefficients(p);
    const bool keep = p.preserveLuminosity;
    // A table of 65536 powers pays off only over larger regions.
    const bool table16 = regionArea(region) >= 65536;
    switch (type) {
    case -1: {
        // An 8-bit table is small enough to build whatever the size of the region.
        PhotoFilterKernel<std::uint8_t, L> k(w1, w2, ids, u, c, keep, true);
        return k.processRegion(region, progress);
    }
    case -2: {
        PhotoFilterKernel<std::uint16_t, L> k(w1, w2, ids, u, c, keep, table16);
        return k.processRegion(region, progress);
    }
    case -3: {
        PhotoFilterKernel<float, L> k(w1, w2, ids, u, c, keep, false);
        return k.processRegion(region, progress);
    }
    // For another sample type w2 stays the copy of the source it was created as.
    default:
        return;
    }
}

template <int L>
void runPhotoFilter(const PixelPlane& source, PixelPlane& destination, const PhotoFilterParams& params,
                    const Region& region, ProgressData* progress)
{
    // When this reports failure, the colour channels of the destination are left untouched.
    if (!WorkingPlanes::copyNonColor(source, destination, region, progress))
        return;
    const std::uint32_t colour = std::uint32_t(source.getChannels(ChannelSet(kColorGroupMask)));
    if (colour == 0)
        return;
    const WorkingPlanes::Frame frame = WorkingPlanes::frameOf(source, region);
    if (frame.area.isEmpty())
        return;
    // The working planes are RGB for FilterRGBFromCMYK although source and destination hold CMYK,
    // so passing between the two sets is left to the two copyData calls.
    const std::uint32_t working = L == FilterRGBFromCMYK ? kRGBSet : colour;
    // Channel 0 decides the element type of both working planes and thus which kernel runs for all
    // the colour channels.
    const int type = source.getChannelType(0);
    PixelPlane w1(ChannelSet(working), type, {frame.area.width(), frame.area.height()});
    // The working planes start at the origin, while frame.area is in the coordinates of the
    // source; the last copy uses the area's left and top to get back.
    copyData(w1, source, frame.area, {0, 0});
    PixelPlane w2(w1);
    std::vector<int> ids;
    for (int id : ChannelSet(working))
        ids.push_back(id);
    walkPhotoFilter<L>(type, w1, w2, ids, params, frame.region, progress);
    // Also after a cancelled walkPhotoFilter: the tiles not reached carry the source's colour.
    copyData(destination, w2, frame.region, {frame.area.left, frame.area.top});
}

} // namespace

// Lab presets convert straight to values relative to white; sRGB presets and the free colour go
// through linear light first.
std::array<float, 3> photoFilterCoefficients(const PhotoFilterParams& params)
{
    std::array<float, 3> c;
    if (params.isFilter && params.filterColor >= 0 && params.filterColor < kPhotoFilterPresetCount &&
        kPhotoFilterPresets[params.filterColor].lab) {
        const PhotoFilterPreset& p = kPhotoFilterPresets[params.filterColor];
        const float fy = (p.c0 + 16.f) / 116.f;
        // The first preset, L 67, a 32, b 120, has an fy of about 0.716 and gives about 0.474,
        // 0.366 and -0.003; the clamp at the end turns the negative value into 0.
        c = {finv(p.c1 / 500.f + fy), finv(fy), finv(fy - p.c2 / 200.f)};
    } else {
        float r = params.red, g = params.green, b = params.blue;
        if (params.isFilter && params.filterColor >= 0 && params.filterColor < kPhotoFilterPresetCount) {
            const PhotoFilterPreset& p = kPhotoFilterPresets[params.filterColor];
            r = p.c0;
            g = p.c1;
            b = p.c2;
        }
        float X, Y, Z;
        linearToXyz(linearise(r / 255.f), linearise(g / 255.f), linearise(b / 255.f), X, Y, Z);
        // Dividing by the XYZ of white makes a white filter colour give 1, 1, 1, which leaves
        // pixels unfiltered at every density.
        c = {X / 95.05f, Y / 100.f, Z / 108.9f};
    }
    // Together with a density of 0 to 100 this keeps the kernel's factors within 0 to 1, so the
    // filter can darken X, Y and Z but not raise them.
    for (float& v : c)
        v = clampTo(v, 1.f);
    return c;
}

void photoFilterRGB(const PixelPlane& source, PixelPlane& destination, const PhotoFilterParams& params,
                    const Region& region, ProgressData* progress)
{
    runPhotoFilter<FilterRGB>(source, destination, params, region, progress);
}

void photoFilterLab(const PixelPlane& source, PixelPlane& destination, const PhotoFilterParams& params,
                    const Region& region, ProgressData* progress)
{
    runPhotoFilter<FilterLab>(source, destination, params, region, progress);
}

// Keeping luminosity changes the route and not just a last step: inks are then filtered as
// complements with black left alone, otherwise the colour is filtered as RGB.
void photoFilterCMYK(const PixelPlane& source, PixelPlane& destination, const PhotoFilterParams& params,
                     const Region& region, ProgressData* progress)
{
    if (params.preserveLuminosity)
        runPhotoFilter<FilterCMYK>(source, destination, params, region, progress);
    else
        runPhotoFilter<FilterRGBFromCMYK>(source, destination, params, region, progress);
}

void applyPhotoFilter(const PixelPlane& source, PixelPlane& destination, const PhotoFilterParams& params,
                      const Region& region, ProgressData* progress)
{
    // The match is exact: with a partial or mixed set of colour channels nothing is written, not
    // even the non-colour channels.
    switch (std::uint32_t(source.getChannels(ChannelSet(kColorGroupMask)))) {
    case kRGBSet:
        return photoFilterRGB(source, destination, params, region, progress);
    case kCMYKSet:
        return photoFilterCMYK(source, destination, params, region, progress);
    case kLabSet:
        return photoFilterLab(source, destination, params, region, progress);
    default:
        return;
    }
}

} // namespace Orvik::Document
