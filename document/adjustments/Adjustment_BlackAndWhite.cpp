/*
 * Converts RGB to grey with six weights placed around the hue circle, and optionally tints the
 * result. Apply passes alpha on, chooses the sample type and walks the region tile by tile; for
 * each pixel, grey computes a weighted value, and channel turns it into three tinted components if
 * saturation is set. Parameters travel through settings groups by way of readParams and
 * writeParams, and loading ends by replacing numbers that are not finite.
 */
#include "document/adjustments/Adjustment_BlackAndWhite.h"

#include "app/SettingsGroup.h"
#include "document/adjustments/AdjustmentSupport.h"
#include "document/adjustments/TileWalk.h"

#include <cmath>

namespace Orvik::Document {

using namespace DataStorage;
using TileWalk::Piece;

namespace {

// The per-call state: weights in hue order (red, yellow, green, cyan, blue,
// magenta, red again) and the tint.
struct BlackAndWhiteProcessing {
    // The stored weights are in another order, hence the index shuffle in the constructor.
    // Repeating the first weight at the end lets W[i + 1] close the circle for i = 5.
    float W[7];
    float hue, saturation;
    bool tint;

    explicit BlackAndWhiteProcessing(const BlackAndWhiteParams& p)
        : W{p.weights[0], p.weights[5], p.weights[1], p.weights[3], p.weights[2], p.weights[4], p.weights[0]},
          hue(p.hue), saturation(p.saturation), tint(std::fabs(p.saturation) > 1e-6f)
    {
    }

    // Finds the hue h on a 0 to 6 circle, blends the two nearest weights and scales the blend by
    // the colour spread d above the minimum. For 200, 150, 100, d is 100 and h is 0.5; weights 0.4
    // and 0.6 give a = 140, b = 160 and a grey of 150.
    float grey(float R, float G, float B) const
    {
        const float mx = std::max(R, std::max(G, B));
        const float mn = std::min(R, std::min(G, B));
        const float d = mx - mn;
        float h = 0;
        // With equal components d is 0, so the weights drop out and the input value is returned;
        // the test also avoids dividing by zero.
        if (d > 0) {
            const float qR = (mx - R) / d + 3, qG = (mx - G) / d + 3, qB = (mx - B) / d + 3;
            if (R == mx)
                h = qB - qG;
            else if (G == mx)
                h = qR + 2 - qB;
            else
                h = qG + 4 - qR;
            if (h < 0)
                h += 6;
            else if (h > 6)
                h -= 6;
        }
        const int i = int(h);
        // Adding 6 to a tiny negative hue can round to exactly 6, where W[i + 1] would lie past
        // the array.
        if (i >= 6)
            return d * W[6] + mn;
        const float f = h - float(i);
        const float a = d * W[i] + mn;
        const float b = d * W[i + 1] + mn;
        return (b - a) * f + a;
    }

    // One component of the usual HSL to RGB conversion, with t as a fraction of a turn. It wraps t
    // only once in each direction, so t has to lie between -1 and 2.
    static float channel(float p, float q, float t)
    {
        if (t < 0)
            t += 1;
        if (t > 1)
            t -= 1;
        if (t < 0.16666667f)
            return p + (q - p) * 6 * t;
        if (t < 0.5f)
            return q;
        if (t < 0.6666667f)
            return p + (q - p) * (4 - 6 * t);
        return p;
    }

    template <class T> void run(const TileWalk::Access& a, const Piece& pc) const
    {
        const T* r = a.src<T>(0);
        const T* g = a.src<T>(1);
        const T* b = a.src<T>(2);
        T* dr = a.dst<T>(0);
        T* dg = a.dst<T>(1);
        T* db = a.dst<T>(2);
        const float F = TileWalk::fullScale<T>();
        for (int y = pc.y0; y < pc.y1; ++y)
            for (int x = pc.x0; x < pc.x1; ++x) {
                // Tile rows are 64 samples apart, whatever the width of the piece.
                const int i = y * 64 + x;
                const float v = grey(TileWalk::sample(r[i]), TileWalk::sample(g[i]), TileWalk::sample(b[i]));
                if (!tint) {
                    const T o = TileWalk::store<T>(v);
                    dr[i] = o;
                    dg[i] = o;
                    db[i] = o;
                    continue;
                }
                const float L = v / F;
                const float S = saturation;
                // Lightness 0.5 with saturation 0.5 gives q = 0.75 and p = 0.25; at hue 0 the red
                // component takes q and green takes p.
                const float q = L < 0.5f ? (S + 1) * L : (S + L) - S * L;
                const float p = 2 * L - q;
                dr[i] = TileWalk::store<T>(channel(p, q, hue + 0.33333334f) * F);
                dg[i] = TileWalk::store<T>(channel(p, q, hue) * F);
                db[i] = TileWalk::store<T>(channel(p, q, hue - 0.33333334f) * F);
            }
    }
};

template <class T>
void run(const BlackAndWhiteProcessing& k, const PixelPlane& source, PixelPlane& destination, const Region& all,
         ProgressData* progress)
{
    TileWalk::Access a(source, destination, {2, 3, 4}, {2, 3, 4}, AdjustmentSupport::typeCode<T>());
    // Channels the accessor cannot serve end the run before a colour sample is written.
    if (!a.ok)
        return;
    // The third argument is the number of 64-wide tiles in a row, rounded up: a width of 130 gives
    // 193 >> 6 = 3.
    TileWalk::walk(all, destination.rect(), (destination.width() + 63) >> 6, progress, true, [&](const Piece& p) {
        // The accessor must stand on the piece's tile before run fetches its pointers.
        a.moveTo(p.tile);
        k.run<T>(a, p);
    });
}

} // namespace

// Compares exactly, without tolerance, so a NaN in any field would make a record unequal even to
// itself.
bool BlackAndWhiteParams::isEqual(const BlackAndWhiteParams& o) const
{
    for (int i = 0; i < 6; ++i)
        if (!(weights[i] == o.weights[i]))
            return false;
    return hue == o.hue && saturation == o.saturation && coloration == o.coloration;
}

Adjustment_BlackAndWhite::Adjustment_BlackAndWhite()
{
    setObjectName(QStringLiteral("BlackAndWhite"));
}

Adjustment_BlackAndWhite::Adjustment_BlackAndWhite(const Adjustment_BlackAndWhite& o) : Adjustment(o), params(o.params)
{
}

Adjustment_BlackAndWhite* Adjustment_BlackAndWhite::Clone() const
{
    // The caller owns the new object.
    return new Adjustment_BlackAndWhite(*this);
}

void Adjustment_BlackAndWhite::writeParams(const BlackAndWhiteParams& p, SettingsGroupRW& group)
{
    // The key names must stay the same as those in readParams, or saved values would be read back
    // as 0.
    group.setValue(QStringLiteral("Coloration"), double(p.coloration));
    group.setValue(QStringLiteral("Hue"), double(p.hue));
    group.setValue(QStringLiteral("Saturation"), double(p.saturation));
    SettingsArrayRW array(group, QStringLiteral("MixerParams"), 6);
    for (int i = 0; i < 6; ++i) {
        array.setIndex(i);
        array.setValue(QStringLiteral("V"), double(p.weights[i]));
    }
}

void Adjustment_BlackAndWhite::readParams(BlackAndWhiteParams& p, const SettingsGroupRO& group)
{
    p.coloration = float(group.value(QStringLiteral("Coloration"), 0.0).toDouble());
    p.hue = float(group.value(QStringLiteral("Hue"), 0.0).toDouble());
    p.saturation = float(group.value(QStringLiteral("Saturation"), 0.0).toDouble());
    SettingsArrayRO array(group, QStringLiteral("MixerParams"));
    // Extra entries are ignored, and a shorter array leaves the remaining weights as they were:
    // four entries set weights 0 to 3 only.
    const int n = std::min(array.size(), 6);
    for (int i = 0; i < n; ++i) {
        array.setIndex(i);
        p.weights[i] = float(array.value(QStringLiteral("V"), 0.0).toDouble());
    }
}

void Adjustment_BlackAndWhite::Save(SettingsGroupRW& group) const
{
    SettingsGroupRW g(group, QStringLiteral("BlackAndWhite"));
    writeParams(params, g);
}

void Adjustment_BlackAndWhite::Load(const SettingsGroupRO& group)
{
    readParams(params, SettingsGroupRO(group, QStringLiteral("BlackAndWhite")));
    AdjustmentSupport::replaceNonFinite(*this);
}

void Adjustment_BlackAndWhite::Reset()
{
    params = BlackAndWhiteParams();
}

bool Adjustment_BlackAndWhite::IsEqual(const Adjustment& other) const
{
    // The cast requires other to be of this same class.
    return params.isEqual(static_cast<const Adjustment_BlackAndWhite&>(other).params);
}

// RGB input keeps its channels and profile. Anything else is switched to bits 2, 3 and 4, keeping
// bit 13 if it was set, and the profile is cleared because it belonged to the former channels.
void Adjustment_BlackAndWhite::GetWorkingFormat(ChannelSet& channels, int&, ProfileRef& profile) const
{
    if (AdjustmentSupport::colorModelOfSet(channels) == 2)
        return;
    channels = ChannelSet((1u << 2) | (1u << 3) | (1u << 4) | (std::uint32_t(channels) & (1u << 13)));
    profile = ProfileRef();
}

void Adjustment_BlackAndWhite::Apply(const PixelPlane& source, PixelPlane& destination, const ChannelRegion& region,
                                     ProgressData* progress, Buffers*) const
{
    const ProgressStageGuard stage = ProgressData::scopedStage(progress);
    const int type = destination.defaultType();
    if (type != -1 && type != -2 && type != -3)
        return;
    // Done before the colour test, so a region without colour channels is still handled.
    TileWalk::passAlpha(source, destination, region);
    if (!(std::uint32_t(region.channels()) & kColorGroupMask))
        return;
    const BlackAndWhiteProcessing k(params);
    // Each grey needs all three components, so the colour channels are processed together over the
    // combined region, not over their separate ones.
    const Region all = region.totalRegion();
    if (type == -1)
        run<std::uint8_t>(k, source, destination, all, progress);
    else if (type == -2)
        run<std::uint16_t>(k, source, destination, all, progress);
    else
        run<float>(k, source, destination, all, progress);
}

} // namespace Orvik::Document
