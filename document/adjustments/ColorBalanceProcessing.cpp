/*
 * Turns shadow, midtone and highlight percentages into new colour values for RGB, CMYK and Lab
 * planes. applyColorBalance picks an entry by the source's colour channels, and the entries meet
 * in runBalance, which copies the colour into one working plane, lets a kernel write a second and
 * copies that back over the region. The RGB and CMYK kernels evaluate a ColorBalanceCurve per
 * channel, through tables for integer samples and directly for floats. The Lab kernel uses no
 * curve object: it shifts a and b by toneShape under masks of the lightness.
 */
#include "document/adjustments/ColorBalanceProcessing.h"

#include "document/adjustments/KernelSupport.h"
#include "document/adjustments/WorkingPlanes.h"
#include "storage/TileWalk.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Orvik::Document {

using namespace DataStorage;
using namespace KernelSupport;

bool operator==(const ColorBalanceParams& a, const ColorBalanceParams& b)
{
    return std::equal(a.shadows, a.shadows + 3, b.shadows) &&
           std::equal(a.midtones, a.midtones + 3, b.midtones) &&
           std::equal(a.highlights, a.highlights + 3, b.highlights) &&
           a.preserveLuminosity == b.preserveLuminosity;
}

// A quarter cosine on each side of a peak: c falls from 1 to 0 at the peak and climbs back to 1.
// The result is 0 at t = 0 and t = 1, and 0.125 at t = 0.1 (C not negative) or t = 0.6 (C
// negative). Only the sign of C matters here; the caller multiplies by its size.
float balanceBump(float C, float t)
{
    float c;
    if (C >= 0.f)
        c = t <= 0.1f ? 1.f - t / 0.1f : (t - 0.1f) / 0.9f;
    else
        c = t <= 0.6f ? 1.f - t / 0.6f : (t - 0.6f) / 0.4f;
    return 0.125f * std::cos(float(double(c) * M_PI / 2));
}

// Parabola arcs that peak at 1 and reach 0 at t = 0 and t = 1. The peak lies at 0.25 for p >= 0
// and at 0.5 for negative p, so t = 0.5 gives 8/9 or 1. The callers apply the amount of p
// themselves.
float toneShape(float p, float t)
{
    if (p >= 0.f) {
        if (t <= 0.25f) {
            const float d = 1.f - 4.f * t;
            return 1.f - d * d;
        }
        const float d = (t - 0.25f) / 0.75f;
        return 1.f - d * d;
    }
    const float d = 2.f * std::fabs(t - 0.5f);
    return 1.f - d * d;
}

namespace {
// Expects d in [0, 1], which the callers' range tests ensure. The values at d and 1 - d add up to
// 1, so two masks crossing over the same width keep a constant sum.
inline float smoothstep(float d)
{
    return 3.f * d * d - 2.f * d * d * d;
}
} // namespace

float smoothRise(float x, float start, float width)
{
    if (x <= start)
        return 0.f;
    return x < start + width ? smoothstep((x - start) / width) : 1.f;
}

float smoothFall(float x, float end, float width)
{
    if (x >= end)
        return 0.f;
    return x > end - width ? smoothstep((end - x) / width) : 1.f;
}

float smoothBand(float x, float lower, float upper, float width)
{
    if (x <= lower || x >= upper)
        return 0.f;
    // Tested before the lower edge: in a band narrower than two widths the falling side wins where
    // both overlap.
    if (x > upper - width)
        return smoothstep((upper - x) / width);
    if (x < lower + width)
        return smoothstep((x - lower) / width);
    return 1.f;
}

ColorBalanceCurve::ColorBalanceCurve(const ColorBalanceParams& p, int i) : relative(p.preserveLuminosity)
{
    float S[3], M[3], H[3];
    for (int k = 0; k < 3; ++k) {
        S[k] = float(p.shadows[k]) / 100.f;
        M[k] = float(p.midtones[k]) / 100.f;
        H[k] = float(p.highlights[k]) / 100.f;
    }
    float low;
    // Each channel by itself: shadows -50 put low at 0.2, highlights 50 put high at 0.8. Shadows
    // and highlights of either sign also bend the curve through C, where midtones count double.
    if (!relative) {
        low = S[i] < 0.f ? -0.4f * S[i] : 0.f;
        high = H[i] >= 0.f ? 1.f - 0.4f * H[i] : 1.f;
        C = 2.f * M[i] + S[i] + H[i];
        mid = 0.f;
    } else {
        // Only differences between the channels count, so adding the same amount to all three
        // values of a range changes nothing. Midtones 40, 0, -20 have max + min = 20 percent and
        // give mid 0.6, -0.2 and -0.6.
        low = 0.4f * (std::max({S[0], S[1], S[2]}) - S[i]);
        mid = 2.f * M[i] - (std::max({M[0], M[1], M[2]}) + std::min({M[0], M[1], M[2]}));
        high = 1.f - 0.4f * (H[i] - std::min({H[0], H[1], H[2]}));
        C = 0.f;
    }
    // With luminosity preserved, low can pass high: extreme settings give low 0.8 and high 0.2.
    // The smaller one then makes both ends equal, and the curve becomes a hard step.
    lo = std::min(low, high);
}

float ColorBalanceCurve::operator()(float x) const
{
    if (x <= lo)
        return 0.f;
    if (x >= high)
        return 1.f;
    // For any number x the tests above leave only lo < x < high, so the divisor is not 0 even when
    // both ends coincide.
    const float t = (x - lo) / (high - lo);
    if (!relative)
        return clampTo(C * balanceBump(C, t) + (t - x) + x, 1.f);
    return clampTo(t + 0.125f * mid * toneShape(mid, t), 1.f);
}

namespace {

// In a batch the adjustments' own TileWalk namespace would hide the template.
using DataStorage::TileWalk;

// RGB and CMYK on integer samples: the curve depends on one sample alone,
// so each channel looks its stored result up.
template <class T, bool Inks> struct BalanceTableKernel : TileWalk<BalanceTableKernel<T, Inks>> {
    BalanceTableKernel(const PixelPlane& w1, PixelPlane& w2, const std::vector<int>& ids,
                       const ColorBalanceParams& p)
        : TileWalk<BalanceTableKernel<T, Inks>>(w1, w2, ids)
    {
        const float F = fullScale<T>();
        for (int c = 0; c < 3; ++c) {
            const ColorBalanceCurve curve(p, c);
            // One entry per possible sample, 256 or 65536 a channel, filled before the walk
            // whatever the region's size.
            table[c].resize(std::size_t(F) + 1);
            for (std::size_t v = 0; v < table[c].size(); ++v) {
                // Inks enter as their complement and are complemented back after rounding. With
                // only highlights at 50, ink 40 of 255 enters as 0.84, above high = 0.8, so 255 is
                // stored and the table holds 0.
                const float x = Inks ? (F - float(v)) / F : float(v) / F;
                const T stored = storeRounded<T>(curve(x) * F);
                table[c][v] = Inks ? T(std::uint32_t(F) - stored) : stored;
            }
        }
    }
    void processPixel(int i) { processRun(i, 1); }
    void processRun(int first, int count)
    {
        // c is a position in ids, not a channel id, and also selects the pair of values the table
        // was built from.
        for (int c = 0; c < 3; ++c) {
            const T* lut = table[c].data();
            const T* s = this->template in<T>(c) + first;
            T* d = this->template out<T>(c) + first;
            for (int i = 0; i < count; ++i)
                d[i] = lut[s[i]];
        }
        // Black takes no part in the balance and passes through.
        if (Inks)
            std::copy(this->template in<T>(3) + first, this->template in<T>(3) + first + count,
                      this->template out<T>(3) + first);
    }
    std::vector<T> table[3];
};

// Float samples cannot index a table, so the curve runs for each one.
template <bool Inks> struct BalanceFloatKernel : TileWalk<BalanceFloatKernel<Inks>> {
    BalanceFloatKernel(const PixelPlane& w1, PixelPlane& w2, const std::vector<int>& ids,
                       const ColorBalanceParams& p)
        : TileWalk<BalanceFloatKernel<Inks>>(w1, w2, ids), curves{{p, 0}, {p, 1}, {p, 2}}
    {
    }
    void processPixel(int i)
    {
        for (int c = 0; c < 3; ++c) {
            const float v = this->template in<float>(c)[i];
            const float r = curves[c](Inks ? 1.f - v : v);
            this->template out<float>(c)[i] = Inks ? 1.f - r : r;
        }
        if (Inks)
            this->template out<float>(3)[i] = this->template in<float>(3)[i];
    }
    ColorBalanceCurve curves[3];
};

template <class T> struct BalanceLabKernel : TileWalk<BalanceLabKernel<T>> {
    BalanceLabKernel(const PixelPlane& w1, PixelPlane& w2, const std::vector<int>& ids,
                     const ColorBalanceParams& p)
        : TileWalk<BalanceLabKernel<T>>(w1, w2, ids)
    {
        // Only pairs 1 and 2 are read: a takes magenta-green, b yellow-blue. The cyan-red values
        // and preserveLuminosity have no effect in Lab.
        for (int c = 0; c < 2; ++c) {
            S[c] = float(p.shadows[c + 1]) / 100.f;
            M[c] = float(p.midtones[c + 1]) / 100.f;
            H[c] = float(p.highlights[c + 1]) / 100.f;
        }
    }
    void processPixel(int i)
    {
        constexpr float F = fullScale<T>();
        const float l = float(this->template in<T>(0)[i]) / F;
        // The shadow mask is full up to l = 0.25 and gone at 0.4, the midtone mask is full from
        // 0.4 to 0.6, the highlight mask from 0.75. Where two cross they add up to 1, so the total
        // weight stays even over the lightness.
        const float wm = smoothBand(l, 0.25f, 0.75f, 0.15f);
        const float ws = smoothFall(l, 0.4f, 0.15f);
        const float wh = smoothRise(l, 0.6f, 0.15f);
        this->template out<T>(0)[i] = storeRounded<T>(clampTo(l * F, F));
        for (int c = 0; c < 2; ++c) {
            const float A = float(this->template in<T>(c + 1)[i]) / F;
            // With midtones at 100, l = 0.5 and A = 0.5, the shift is 0.25 × 8/9 and A2 about
            // 0.72; at -100 it is a full -0.25 and A2 is 0.25.
            const float A2 = A + 0.25f * (M[c] * toneShape(M[c], A) * wm + S[c] * toneShape(S[c], A) * ws +
                                          H[c] * toneShape(H[c], A) * wh);
            this->template out<T>(c + 1)[i] = storeRounded<T>(clampTo(A2, 1.f) * F);
        }
    }
    float S[2], M[2], H[2];
};

template <class Kernel>
void walkBalance(const PixelPlane& w1, PixelPlane& w2, const std::vector<int>& ids,
                 const ColorBalanceParams& p, const Region& region, ProgressData* progress)
{
    Kernel k(w1, w2, ids, p);
    k.processRegion(region, progress);
}

enum BalanceLayout { BalanceRGB, BalanceCMYK, BalanceLab };

template <int L>
void runBalance(const PixelPlane& source, PixelPlane& destination, const ColorBalanceParams& params,
                const Region& region, ProgressData* progress)
{
    // A false result ends the run before any colour is written.
    if (!WorkingPlanes::copyNonColor(source, destination, region, progress))
        return;
    const ChannelSet colour = source.getChannels(ChannelSet(kColorGroupMask));
    if (colour.isEmpty())
        return;
    const WorkingPlanes::Frame frame = WorkingPlanes::frameOf(source, region);
    if (frame.area.isEmpty())
        return;
    const int type = source.getChannelType(0);
    // The working planes start at (0, 0): for an area beginning at (100, 40), that source pixel
    // lands on (0, 0). The walk uses frame.region in these coordinates, and the last copy shifts
    // it back.
    PixelPlane w1(colour, type, {frame.area.width(), frame.area.height()});
    // Values as they are: this adjustment converts no colour.
    copyChannels(w1, source, colour, frame.area, {0, 0});
    // Starts as a copy so that pixels no kernel reaches still hold valid colour when the plane is
    // copied out.
    PixelPlane w2(w1);
    std::vector<int> ids;
    for (int id : colour)
        ids.push_back(id);
    const Region& r = frame.region;
    switch (type) {
    case -1:
        if (L == BalanceLab)
            walkBalance<BalanceLabKernel<std::uint8_t>>(w1, w2, ids, params, r, progress);
        else
            walkBalance<BalanceTableKernel<std::uint8_t, L == BalanceCMYK>>(w1, w2, ids, params, r, progress);
        break;
    case -2:
        if (L == BalanceLab)
            walkBalance<BalanceLabKernel<std::uint16_t>>(w1, w2, ids, params, r, progress);
        else
            walkBalance<BalanceTableKernel<std::uint16_t, L == BalanceCMYK>>(w1, w2, ids, params, r,
                                                                             progress);
        break;
    case -3:
        if (L == BalanceLab)
            walkBalance<BalanceLabKernel<float>>(w1, w2, ids, params, r, progress);
        else
            walkBalance<BalanceFloatKernel<L == BalanceCMYK>>(w1, w2, ids, params, r, progress);
        break;
    // Other element types run no kernel, so the copy below hands on the source's colour
    // unadjusted.
    default:
        break;
    }
    // Also after a cancelled walkBalance: tiles not reached keep the source's values.
    copyChannels(destination, w2, colour, r, {frame.area.left, frame.area.top});
}

} // namespace

// The three entries do not check the channel set themselves. A direct caller must pass a source
// with the matching colour channels, since the kernels address positions 0 to 2, and 3 for black.
void colorBalanceRGB(const PixelPlane& source, PixelPlane& destination, const ColorBalanceParams& params,
                     const Region& region, ProgressData* progress)
{
    runBalance<BalanceRGB>(source, destination, params, region, progress);
}

void colorBalanceLab(const PixelPlane& source, PixelPlane& destination, const ColorBalanceParams& params,
                     const Region& region, ProgressData* progress)
{
    runBalance<BalanceLab>(source, destination, params, region, progress);
}

void colorBalanceCMYK(const PixelPlane& source, PixelPlane& destination, const ColorBalanceParams& params,
                      const Region& region, ProgressData* progress)
{
    runBalance<BalanceCMYK>(source, destination, params, region, progress);
}

void applyColorBalance(const PixelPlane& source, PixelPlane& destination, const ColorBalanceParams& params,
                       const Region& region, ProgressData* progress)
{
    // The mask drops non-colour bits, so an alpha channel does not disturb the match. Without a
    // match the non-colour channels are not copied either, as that happens in runBalance.
    switch (std::uint32_t(source.getChannels(ChannelSet(kColorGroupMask)))) {
    case kRGBSet:
        return colorBalanceRGB(source, destination, params, region, progress);
    case kCMYKSet:
        return colorBalanceCMYK(source, destination, params, region, progress);
    case kLabSet:
        return colorBalanceLab(source, destination, params, region, progress);
    default:
        return;
    }
}

} // namespace Orvik::Document
