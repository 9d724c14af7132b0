/*
 * Corrects RGB or CMYK samples by up to nine colour ranges, each weighted by how close the pixel
 * lies to it. applySelectiveColor picks the sample type, and pointProcessing makes the destination
 * a copy of the source and runs a kernel on it in place. For each pixel the kernel asks
 * SelectiveColorPixel for the distances to the ranges, then for the channel deltas of every active
 * range within reach. RGB pixels add up deltas that are all computed from the original samples,
 * while CMYK pixels pass the running result from range to range.
 */
#include "document/adjustments/SelectiveColorProcessing.h"

#include "document/adjustments/KernelSupport.h"
#include "storage/PixelPlane.h"
#include "storage/TileWalk.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Orvik::Document {

using namespace DataStorage;
using namespace KernelSupport;

// The order must match the distances in rangeDistances and the entries of
// SelectiveColorParams::ranges, since all three are tied together by index alone.
const char* const kSelectiveColorRangeNames[SelectiveColorParams::kRangeCount] = {
    "Reds", "Yellows", "Greens", "Cyans", "Blues", "Magentas", "Whites", "Neutrals", "Blacks"};

bool operator==(const SelectiveColorParams& a, const SelectiveColorParams& b)
{
    return a.relative == b.relative && a.ranges == b.ranges;
}

namespace {

// The correction of one pixel. Integer samples keep bounds and intermediate
// values whole (truncated toward zero); float samples are not truncated.
// NaN intermediate values give 0.
template <class T> struct SelectiveColorPixel {
    static constexpr float F = fullScale<T>();

    // Testing for NaN first lets integer and float samples share the same rule.
    static float whole(float v)
    {
        if (v != v)
            return 0.f;
        if constexpr (isInteger<T>())
            return std::trunc(v);
        else
            return v;
    }

    // Distances of (R, G, B) from the nine ranges, divided by F, in [0, 1].
    static void rangeDistances(float R, float G, float B, float* d)
    {
        // Distance 0 is the pure colour and 1 is out of reach. With F 255, the pixel (200, 100,
        // 50) has raw distances of 155 to reds and 205 to yellows, so 0.61 and 0.80, while greens
        // come to 355 and are clamped to 1.
        const float mx = std::max({R, G, B}), mn = std::min({R, G, B});
        const float raw[SelectiveColorParams::kRangeCount] = {std::max(G, B) + (F - R),
                                                              std::max(F - R, F - G) + B,
                                                              std::max(R, B) + (F - G),
                                                              std::max(F - G, F - B) + R,
                                                              std::max(R, G) + (F - B),
                                                              std::max(F - R, F - B) + G,
                                                              2.f * (F - mn),
                                                              (F - mx) + (F - mn),
                                                              2.f * mx};
        for (int k = 0; k < SelectiveColorParams::kRangeCount; ++k)
            d[k] = clampTo(raw[k] / F, 1.f);
    }

    // Deltas of the n channels for one range at distance x.
    static void rangeCorrection(const float* v, int n, float x, const std::array<float, 4>& a, bool relative,
                                float* delta)
    {
        // Black acts on each channel through K. When n is 4, the fourth channel also takes a[3] as
        // its own amount.
        const float K = a[3];
        // W is the weight of the range, largest at distance 0. For integer samples it is in sample
        // units, otherwise a fraction.
        const float W = isInteger<T>() ? whole((1.f - x) * F) : 1.f - x;
        for (int i = 0; i < n; ++i) {
            const float vi = v[i];
            // L and U bound the result: the nearer the distance is to 1, the closer both lie to
            // vi. With F 255, vi 100 and x 0.5, L is 50 and U is 177.
            const float L = whole(clampTo(x * vi, F));
            float U;
            // The formula divides by vi / F, so a zero sample needs its own branch. That branch
            // gives (1 - x) * F, the value the formula tends to as vi approaches 0.
            if (vi / F > 0.f)
                U = whole((vi - L) * (1.f - vi / F) / (vi / F) + vi);
            else
                U = whole(float((1.0 - double(x)) * double(F)));
            U = clampTo(U, F);
            float result;
            if (relative) {
                // Relative mode limits the step by the room left above vi. With the numbers above,
                // W is 127 and U - vi is 77, so an amount of 0.5 gives 100 - 38.5, truncated to
                // 61.
                const float t = whole(vi - std::min(W, whole(U - vi)) * a[std::size_t(i)]);
                const float s = std::min(W, U - t);
                // The floor for the black step: the full step s below t, but not under L.
                const float g = clampTo(std::max(t - s, L), F);
                const float r = whole(t - s * K);
                result = r > U ? U : std::max(r, g);
            } else {
                // Absolute mode uses the whole weight whatever the sample holds. The same numbers
                // give 100 - 63.5, truncated to 36, which the floor L then raises to 50.
                const float t = whole(vi - W * a[std::size_t(i)]);
                const float h = whole((a[std::size_t(i)] + 1.f) * W);
                const float r = whole(t - h * K);
                result = r > U ? U : std::max(r, L);
            }
            delta[i] = whole(result - vi);
        }
    }
};

bool applies(const std::array<float, 4>& a)
{
    // A NaN counts as non-zero.
    return !(a[0] == 0.f && a[1] == 0.f && a[2] == 0.f && a[3] == 0.f);
}

// Walks a plane as both input and output, so processPixel must read all the samples it needs
// before it writes any. N is 3 for RGB and 4 for CMYK.
template <class T, int N> struct SelectiveColorKernel : TileWalk<SelectiveColorKernel<T, N>> {
    using Pixel = SelectiveColorPixel<T>;
    static constexpr float F = fullScale<T>();

    SelectiveColorKernel(PixelPlane& plane, const std::vector<int>& ids, const SelectiveColorParams& p)
        : TileWalk<SelectiveColorKernel<T, N>>(plane, plane, ids), params(p)
    {
        // Found once per run, so ranges with no setting cost a single test per pixel.
        for (int r = 0; r < SelectiveColorParams::kRangeCount; ++r)
            active[r] = applies(p.ranges[std::size_t(r)]);
    }

    void processPixel(int i)
    {
        float s[4], acc[4], d[SelectiveColorParams::kRangeCount], delta[4];
        for (int c = 0; c < N; ++c)
            s[c] = float(this->template out<T>(c)[i]);
        if constexpr (N == 3) {
            Pixel::rangeDistances(s[0], s[1], s[2], d);
            for (int c = 0; c < 3; ++c)
                acc[c] = s[c];
            bool touched = false;
            for (int r = 0; r < SelectiveColorParams::kRangeCount; ++r) {
                // Written as a negated test so that a NaN distance is skipped along with a
                // distance of 1.
                if (!active[r] || !(d[r] >= 0.f && d[r] < 1.f))
                    continue;
                touched = true;
                // Every range gets the original samples s and not acc, so the order of the ranges
                // does not affect what each one contributes.
                Pixel::rangeCorrection(s, 3, d[r], params.ranges[std::size_t(r)], params.relative, delta);
                for (int c = 0; c < 3; ++c)
                    acc[c] += delta[c];
            }
            // A pixel no range reaches keeps its samples as they are.
            if (!touched)
                return;
            for (int c = 0; c < 3; ++c)
                this->template out<T>(c)[i] = storeTruncated<T>(Pixel::whole(clampTo(acc[c], F)));
        } else {
            // Black folded into the inks gives the RGB the ranges are found from.
            const float k = s[3] / F;
            float rgb[3];
            for (int c = 0; c < 3; ++c) {
                // Full black gives an ink of 1 whatever the colour. A cyan of 0.2 under a black of
                // 0.5 gives 0.6, so red becomes 0.4 of F.
                const float ink = (1.f - k) * (s[c] / F) + k;
                rgb[c] = Pixel::whole((1.f - ink) * F);
            }
            // Taken once from the original inks. The ranges below change acc but not d, so an
            // earlier range cannot move the pixel into or out of a later one.
            Pixel::rangeDistances(rgb[0], rgb[1], rgb[2], d);
            // rangeCorrection works on light rather than ink, so all four inks are complemented
            // here and turned back when stored.
            for (int c = 0; c < 4; ++c)
                acc[c] = F - s[c];
            bool touched = false;
            for (int r = 0; r < SelectiveColorParams::kRangeCount; ++r) {
                if (!active[r] || !(d[r] >= 0.f && d[r] < 1.f))
                    continue;
                touched = true;
                // Each range sees the result of the ranges before it.
                Pixel::rangeCorrection(acc, 4, d[r], params.ranges[std::size_t(r)], params.relative, delta);
                for (int c = 0; c < 4; ++c)
                    acc[c] += delta[c];
            }
            // Float inks would not come back bit for bit through F - (F - v).
            if (!touched)
                return;
            for (int c = 0; c < 4; ++c)
                this->template out<T>(c)[i] = storeTruncated<T>(F - Pixel::whole(clampTo(acc[c], F)));
        }
    }

    SelectiveColorParams params;
    bool active[SelectiveColorParams::kRangeCount];
};

template <class T>
void pointProcessing(const PixelPlane& source, PixelPlane& destination, const SelectiveColorParams& params,
                     const Region& region, ProgressData* progress)
{
    const ProgressStageGuard stage = ProgressData::scopedStage(progress);
    if (progress && !progress->isFlat())
        progress->beginPhase(1.0);
    // The test allows correcting a plane in place. The copy comes before the checks below, so a
    // plane they reject still ends up as the uncorrected source.
    if (&destination != &source)
        destination = source;
    const std::uint32_t colour = std::uint32_t(destination.getChannels(ChannelSet(kColorGroupMask)));
    std::vector<int> ids;
    for (int id : ChannelSet(colour)) {
        // Every corrected channel in the element type of the plane.
        if (destination.getChannelType(id) != destination.defaultType())
            return;
        ids.push_back(id);
    }
    // Lab and partial colour sets match neither branch, and the destination stays a plain copy.
    if (colour == kRGBSet) {
        SelectiveColorKernel<T, 3> k(destination, ids, params);
        k.processRegion(region, progress);
    } else if (colour == kCMYKSet) {
        SelectiveColorKernel<T, 4> k(destination, ids, params);
        k.processRegion(region, progress);
    }
}

} // namespace

void applySelectiveColor(const PixelPlane& source, PixelPlane& destination,
                         const SelectiveColorParams& params, const Region& region, ProgressData* progress)
{
    const ProgressStageGuard stage = ProgressData::scopedStage(progress);
    switch (destination.getChannelType(0)) {
    case -1:
        return pointProcessing<std::uint8_t>(source, destination, params, region, progress);
    case -2:
        return pointProcessing<std::uint16_t>(source, destination, params, region, progress);
    case -3:
        return pointProcessing<float>(source, destination, params, region, progress);
    default:
        return;
    }
}

} // namespace Orvik::Document
