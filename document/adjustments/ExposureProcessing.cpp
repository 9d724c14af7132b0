/*
 * Applies gain, offset curve and gamma to each colour sample of Gray and RGB planes. applyExposure
 * selects the entry by the exact colour channels, and runExposure checks the channels, builds one
 * ExposureCurve for all of them and picks a kernel by element type. Integer kernels look results
 * up in a table filled from the curve; float and double kernels evaluate it per sample. The
 * kernels write straight into the destination, and channels outside the colour mask are not
 * touched.
 */
#include "document/adjustments/ExposureProcessing.h"

#include "document/adjustments/KernelSupport.h"
#include "storage/PixelPlane.h"
#include "storage/TileWalk.h"

#include <cmath>
#include <vector>

namespace Orvik::Document {

using namespace DataStorage;
using namespace KernelSupport;

ExposureCurve::ExposureCurve(const ExposureParams& p)
{
    // Exposure 0 gives a gain of 1, exposure 1 about 1.36.
    gain = std::exp(0.31f * p.exposure);
    const float d = std::fabs(p.offset);
    // l is the height of the offset curve at black, m the constant shift beyond the shadows and k
    // the input where the two parts join. An offset of 0.1 gives about l = 0.359, m = 0.057 and k
    // = 0.662.
    l = ((1.f - 2.f * d) * 1.16f + 2.f * d * 1.033f) * std::sqrt(d);
    m = d * 0.5f * 1.136f;
    k = (1.f - m) * std::pow(2.f * d, 0.33333334f) * 1.2f;
    a0 = l;
    // a1 and a2 are chosen so that the parabola meets the line x + m at k in both value and slope;
    // changing one constant alone breaks the smooth join. With offset 0, k is 0 and both become
    // NaN, but map does not read them then.
    a1 = (k + m - l) * 2.f / k - 1.f;
    a2 = (1.f - a1) / (2.f * k);
    invGamma = 1.f / p.gamma;
    positive = p.offset > 0.f;
}

// A positive offset follows the parabola up to k and the line x + m after it. Otherwise the
// inverse of that curve is used: with offset -0.1, inputs up to 0.359 give 0 and 0.719 returns to
// 0.662. For offset 0 the bounds are all 0, so positive x falls through to x - m, which is x.
float ExposureCurve::map(float x) const
{
    float y;
    if (positive) {
        y = x < k ? a2 * x * x + a1 * x + a0 : x + m;
    } else if (x <= l) {
        y = 0.f;
    } else if (x < m + k) {
        // Solves a2·y² + a1·y + a0 = x for y, taking the root with the plus sign. A negative or
        // NaN discriminant gives 0.
        const float D = a1 * a1 - 4.f * a2 * (a0 - x);
        y = D >= 0.f ? (std::sqrt(D) - a1) / (2.f * a2) : 0.f;
    } else {
        y = x - m;
    }
    // Comes before the power, because gain and offset can push y past 1, and a negative base with
    // a fractional exponent would give NaN.
    y = clampTo(y, 1.f);
    // gamma 1 leaves y as it is; 0, negative or NaN gammas reach the clamp
    // as infinities or NaN.
    const float z = invGamma == 1.f ? y : clampTo(std::pow(y, invGamma), 1.f);
    return z;
}

namespace {

// Integer samples go through a table of every value: the rule depends on
// one sample alone.
template <class T> struct ExposureTableKernel : TileWalk<ExposureTableKernel<T>> {
    ExposureTableKernel(const PixelPlane& s, PixelPlane& d, const std::vector<int>& ids,
                        const ExposureCurve& curve)
        : TileWalk<ExposureTableKernel<T>>(s, d, ids), table(std::size_t(fullScale<T>()) + 1)
    {
        const float F = fullScale<T>();
        // The call operator includes the gain, so v / F goes in unscaled. The result is truncated,
        // not rounded: 99.9 is stored as 99.
        for (std::size_t v = 0; v < table.size(); ++v)
            table[v] = storeTruncated<T>(clampTo(F * curve(float(v) / F), F));
    }
    void processPixel(int i) { processRun(i, 1); }
    void processRun(int first, int count)
    {
        const T* lut = table.data();
        // One table serves every channel, as the curve does not depend on the channel.
        for (int c = 0, n = this->channelCount(); c < n; ++c) {
            const T* s = this->template in<T>(c) + first;
            T* d = this->template out<T>(c) + first;
            for (int i = 0; i < count; ++i)
                d[i] = lut[s[i]];
        }
    }
    std::vector<T> table;
};

template <class T> struct ExposureFloatKernel : TileWalk<ExposureFloatKernel<T>> {
    ExposureFloatKernel(const PixelPlane& s, PixelPlane& d, const std::vector<int>& ids,
                        const ExposureCurve& c)
        : TileWalk<ExposureFloatKernel<T>>(s, d, ids), curve(c)
    {
    }
    void processPixel(int i) { processRun(i, 1); }
    void processRun(int first, int count)
    {
        for (int c = 0, n = this->channelCount(); c < n; ++c) {
            const T* s = this->template in<T>(c) + first;
            T* d = this->template out<T>(c) + first;
            for (int i = 0; i < count; ++i) {
                // Doubles are scaled in double precision, then rounded to float.
                const float x =
                    sizeof(T) == 8 ? float(double(s[i]) * double(curve.gain)) : float(s[i]) * curve.gain;
                // Calls map and not the call operator, since x already carries the gain and would
                // otherwise be scaled twice.
                d[i] = T(clampTo(curve.map(x), 1.f));
            }
        }
    }
    ExposureCurve curve;
};

template <class Kernel>
void walkExposure(const PixelPlane& source, PixelPlane& destination, const std::vector<int>& ids,
                  const ExposureCurve& curve, const Region& region, ProgressData* progress)
{
    Kernel k(source, destination, ids, curve);
    k.processRegion(region, progress);
}

void runExposure(const PixelPlane& source, PixelPlane& destination, const ExposureParams& params,
                 const Region& region, ProgressData* progress, std::uint32_t mask)
{
    std::vector<int> ids;
    for (int id : source.getChannels(ChannelSet(mask))) {
        // Only channels both planes hold in the plane's element type.
        if (!destination.hasChannel(id) || source.getChannelType(id) != source.defaultType() ||
            destination.getChannelType(id) != source.defaultType())
            return;
        ids.push_back(id);
    }
    if (ids.empty())
        return;
    const ExposureCurve curve(params);
    // Integer types take the table kernels, float and double the direct ones; other types leave
    // the destination as it is.
    switch (source.getChannelType(0)) {
    case -1:
        return walkExposure<ExposureTableKernel<std::uint8_t>>(source, destination, ids, curve, region,
                                                               progress);
    case -2:
        return walkExposure<ExposureTableKernel<std::uint16_t>>(source, destination, ids, curve, region,
                                                                progress);
    case -3:
        return walkExposure<ExposureFloatKernel<float>>(source, destination, ids, curve, region, progress);
    case -4:
        return walkExposure<ExposureFloatKernel<double>>(source, destination, ids, curve, region, progress);
    default:
        return;
    }
}

} // namespace

void exposureGray(const PixelPlane& source, PixelPlane& destination, const ExposureParams& params,
                  const Region& region, ProgressData* progress)
{
    runExposure(source, destination, params, region, progress, 1u << 1);
}

// The mask covers the whole colour group, so a direct call processes whatever colour channels the
// source has. The restriction to exactly red, green and blue lies in applyExposure.
void exposureRGB(const PixelPlane& source, PixelPlane& destination, const ExposureParams& params,
                 const Region& region, ProgressData* progress)
{
    runExposure(source, destination, params, region, progress, kColorGroupMask);
}

void applyExposure(const PixelPlane& source, PixelPlane& destination, const ExposureParams& params,
                   const Region& region, ProgressData* progress)
{
    switch (std::uint32_t(source.getChannels(ChannelSet(kColorGroupMask)))) {
    case 1u << 1:
        return exposureGray(source, destination, params, region, progress);
    case (1u << 2) | (1u << 3) | (1u << 4):
        return exposureRGB(source, destination, params, region, progress);
    default:
        return;
    }
}

} // namespace Orvik::Document
