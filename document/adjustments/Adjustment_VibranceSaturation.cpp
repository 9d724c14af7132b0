/*
 * Changes the HSV saturation of float RGB pixels in two steps, first vibrance and then saturation,
 * and converts back with hue and value kept. Apply builds one VibranceSaturationProcessing from
 * the percentages, so the constants are worked out once, and feeds it row by row within each tile.
 * GetWorkingFormat has to be honoured before Apply, because Apply opens its planes as float RGB
 * and returns early when that fails.
 */
#include "document/adjustments/Adjustment_VibranceSaturation.h"

#include "app/SettingsGroup.h"
#include "document/adjustments/AdjustmentSupport.h"
#include "document/adjustments/TileWalk.h"

#include <cmath>

namespace Orvik::Document {

using namespace DataStorage;
using TileWalk::Piece;

namespace {

float clamp01(float v)
{
    // NaN ends at 0.
    return v > 0.f ? (v < 1.f ? v : 1.f) : 0.f;
}

// Takes the hue in sextants, 0 to 6, with red at 0, green at 2 and blue at 4. For example h = 0.5,
// s = 1, v = 1 gives t = 0.5 and p = 0, the orange (1, 0.5, 0).
void hsvSextantToRgb(float h, float s, float v, float& R, float& G, float& B)
{
    if (s == 0.f) {
        R = G = B = v;
        return;
    }
    // A hue just below red can round up to exactly 6. Left alone it would reach the default case
    // with f = 0 and give magenta (v, p, v) where red is meant.
    if (h >= 6.f)
        h = 0.f;
    const int i = int(h);
    const float f = h - float(i);
    const float p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
    switch (i) {
    case 0: R = v, G = t, B = p; break;
    case 1: R = q, G = v, B = p; break;
    case 2: R = p, G = v, B = t; break;
    case 3: R = p, G = q, B = v; break;
    case 4: R = t, G = p, B = v; break;
    default: R = v, G = p, B = q; break;
    }
}

} // namespace

// kNeg_ serves negative vibrance and kPos_ the rest. Both are blend weights: vib = -0.25 gives
// kNeg_ = 0.5, vib = 0.75 gives kPos_ = 0.5, and vib = 0 gives kPos_ = 0, which leaves saturation
// alone.
VibranceSaturationProcessing::VibranceSaturationProcessing(float vib, float sat)
    : vib_(vib), sat_(sat), kNeg_(std::sqrt(std::fabs(vib))), kPos_(1.f - std::sqrt(std::fabs(1.f - vib))),
      satAbs_(std::fabs(sat)), satSq_(sat * sat)
{
}

// A closed curve around the hue circle: b at red, down to 0 near yellow (0.165), up to the plateau
// c from 0.3 to 0.5, up to 1 at blue (0.67), then smoothly back to b at 0.85. Neighbouring pieces
// meet at the same value, so hues show no step; keep that when changing a breakpoint.
float VibranceSaturationProcessing::hueCurve(float x, float b, float c)
{
    if (x >= 0.f && x < 0.165f) {
        const float t = x / 0.165f;
        return b * (1 - t * t);
    }
    if (x >= 0.165f && x < 0.3f)
        return c * ((x - 0.165f) / 0.135f);
    if (x >= 0.3f && x < 0.5f)
        return c;
    if (x >= 0.5f && x < 0.67f) {
        const float t = (x - 0.5f) / 0.17f;
        return (1 - t) * c + t;
    }
    if (x >= 0.67f && x < 0.85f) {
        const float t = (x - 0.67f) / 0.18f;
        const float u = 3 * t * t - 2 * t * t * t;
        return u * b + (1 - u);
    }
    return b;
}

void VibranceSaturationProcessing::pixel(float& R, float& G, float& B) const
{
    R = TileWalk::clean(R);
    G = TileWalk::clean(G);
    B = TileWalk::clean(B);
    const float v = std::max(R, std::max(G, B));
    const float mn = std::min(R, std::min(G, B));
    const float d = v - mn;
    float h = 0;
    if (d != 0.f) {
        if (v == R)
            h = (G - B) / d + (G < B ? 6.f : 0.f);
        else if (v == G)
            h = (B - R) / d + 2;
        else
            h = (R - G) / d + 4;
    }
    // Float data may lie below black: with nothing above 0 there is no saturation to change, and a
    // negative component puts s above 1, so the curves see 1 and their result is scaled back up.
    if (v <= 0.f)
        return;
    // With v = 0.5 and a lowest component of -0.1, sOut is 1.2 and s is 1. The limit also keeps
    // the bases of the powers below from going negative, which would give NaN.
    const float sOut = 1 - mn / v;
    const float s = std::min(sOut, 1.f);
    float s1;
    if (vib_ < 0) {
        const float F = std::pow(s * (1 - s) * (1 - s), 0.5f);
        // At vib = -1 only half the smoothstep of s remains: s = 1 falls to 0.5, while s = 0.2
        // falls to 0.052, so weak colours lose proportionally more.
        s1 = 0.5f * kNeg_ * ((s + s * F) * (1 - kNeg_) + (3 * s * s - 2 * s * s * s) * kNeg_) + s * (1 - kNeg_);
    } else {
        // The hue's distance from yellow (h = 1), measured the shorter way round the circle: 0 at
        // yellow, 1 at blue (h = 4).
        const float l = std::min(std::fabs(h - 7), std::fabs(h - 1)) / 3;
        // Blue gets the steeper curve. At vib = 1, s = 0.5 rises to about 0.65 for yellow and 0.82
        // for blue; s = 0 and s = 1 stay where they are.
        s1 = kPos_ * ((1 - std::pow(1 - s, 1.5f)) * (1 - l) + (1 - std::pow(1 - s, 2.5f)) * l) + (1 - kPos_) * s;
    }
    const float x = h / 6;
    float s2;
    if (sat_ >= 0) {
        const float w = hueCurve(x, 0.4f - 0.09f * satSq_, 0.12f - 0.04f * satSq_);
        const float o = std::pow(s1 * (1 - s1) * (1 - s1), 1.2f);
        const float r = clamp01(s1 + 2.5f * s1 * s1 * sat_);
        // Blends a quadratic boost with a gentler curve by the hue weight w. With sat_ = 0 both
        // parts equal s1, so nothing changes.
        s2 = clamp01((1 - w) * r + w * ((o + s1) * sat_ + (1 - sat_) * s1));
    } else {
        // Staying below 1 keeps P1 above 0 for saturated colours.
        const float E = std::min(std::max(s1, 0.f), 0.995f);
        const float P1 = E * (1 - E) * (1 - E);
        const float L = std::fabs(sat_ + 1) <= 1e-6f ? 0.f : E - E * std::pow(P1, 1 - satAbs_);
        const float O = hueCurve(x, 0.4f * (1 - satSq_), 0.1f * (1 - satSq_));
        // The exponent is never below 0.01, so a hue weight of 0 gives 0 and not pow(0, 0) = 1.
        const float S = std::pow(O, 0.99f * E + 0.01f);
        const float Q = E + E * std::pow(P1, 1 - 0.9f * satAbs_);
        // At sat_ = -1 the first term vanishes through its factor and the second through L = 0, so
        // the pixel becomes grey at its value v.
        s2 = Q * (1 - std::sqrt(satAbs_)) * (1 - S) + S * L;
    }
    hsvSextantToRgb(h, clamp01(s2) * (sOut > 1.f ? sOut : 1.f), v, R, G, B);
}

void VibranceSaturationProcessing::row(const float* r, const float* g, const float* b, float* dr, float* dg,
                                       float* db, int n) const
{
    for (int i = 0; i < n; ++i) {
        float R = r[i], G = g[i], B = b[i];
        // Works on copies, so the output rows may be the input rows.
        pixel(R, G, B);
        dr[i] = R;
        dg[i] = G;
        db[i] = B;
    }
}

Adjustment_VibranceSaturation::Adjustment_VibranceSaturation()
{
    setObjectName(QStringLiteral("VibranceSaturation"));
}

Adjustment_VibranceSaturation::Adjustment_VibranceSaturation(const Adjustment_VibranceSaturation& o)
    : Adjustment(o), vibrance(o.vibrance), saturation(o.saturation)
{
}

Adjustment_VibranceSaturation* Adjustment_VibranceSaturation::Clone() const
{
    return new Adjustment_VibranceSaturation(*this);
}

void Adjustment_VibranceSaturation::readParams(Params& p, const SettingsGroupRO& group)
{
    p.vibrance = group.value(QStringLiteral("Vibrance"), 0.0).toDouble();
    p.saturation = group.value(QStringLiteral("Saturation"), 0.0).toDouble();
}

void Adjustment_VibranceSaturation::writeParams(const Params& p, SettingsGroupRW& group)
{
    group.setValue(QStringLiteral("Vibrance"), p.vibrance);
    group.setValue(QStringLiteral("Saturation"), p.saturation);
}

void Adjustment_VibranceSaturation::Save(SettingsGroupRW& group) const
{
    SettingsGroupRW g(group, QStringLiteral("VibranceSaturation"));
    writeParams({vibrance, saturation}, g);
}

void Adjustment_VibranceSaturation::Load(const SettingsGroupRO& group)
{
    Params p;
    readParams(p, SettingsGroupRO(group, QStringLiteral("VibranceSaturation")));
    vibrance = p.vibrance;
    saturation = p.saturation;
    AdjustmentSupport::replaceNonFinite(*this);
}

void Adjustment_VibranceSaturation::Reset()
{
    vibrance = 0;
    saturation = 0;
}

bool Adjustment_VibranceSaturation::IsEqual(const Adjustment& other) const
{
    const auto& o = static_cast<const Adjustment_VibranceSaturation&>(other);
    return vibrance == o.vibrance && saturation == o.saturation;
}

void Adjustment_VibranceSaturation::GetWorkingFormat(ChannelSet& channels, int& type, ProfileRef& profile) const
{
    // Set before the early return, because RGB sets need float samples as well.
    type = -3;
    if (AdjustmentSupport::colorModelOfSet(channels) == 2)
        return;
    channels = ChannelSet((1u << 2) | (1u << 3) | (1u << 4) | (std::uint32_t(channels) & (1u << 13)));
    profile = ProfileRef();
}

void Adjustment_VibranceSaturation::Apply(const PixelPlane& source, PixelPlane& destination,
                                          const ChannelRegion& region, ProgressData* progress, Buffers*) const
{
    const ProgressStageGuard stage = ProgressData::scopedStage(progress);
    TileWalk::passAlpha(source, destination, region);
    // Float data only: the working format hands every plane over as float RGB.
    TileWalk::Access a(source, destination, {2, 3, 4}, {2, 3, 4}, -3);
    if (!a.ok)
        return;
    const VibranceSaturationProcessing k(float(vibrance / 100), float(saturation / 100));
    // The tile count is rounded up: a width of 130 gives 3 tiles per row.
    TileWalk::walk(region.totalRegion(), destination.rect(), (destination.width() + 63) >> 6, progress, true,
                   [&](const Piece& p) {
                       a.moveTo(p.tile);
                       for (int y = p.y0; y < p.y1; ++y) {
                           const int o = y * 64 + p.x0;
                           k.row(a.src<float>(0) + o, a.src<float>(1) + o, a.src<float>(2) + o, a.dst<float>(0) + o,
                                 a.dst<float>(1) + o, a.dst<float>(2) + o, p.x1 - p.x0);
                       }
                   });
}

} // namespace Orvik::Document
