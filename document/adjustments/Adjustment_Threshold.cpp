/*
 * Turns each pixel into full scale or zero by comparing one brightness value with a level derived
 * from the percentage. Apply picks the sample type from the destination, run picks the kernel from
 * the colour model, and the kernels work on the tile pieces that TileWalk::walk hands them. RGB
 * and Lab planes get one decision per pixel for all three channels; other models and lone channels
 * are decided sample by sample. GetWorkingFormat makes multi-channel model 3 sets arrive as RGB,
 * so that they too get a single decision.
 */
#include "document/adjustments/Adjustment_Threshold.h"

#include "app/SettingsGroup.h"
#include "document/adjustments/AdjustmentSupport.h"
#include "document/adjustments/TileWalk.h"

#include <cstring>
#include <type_traits>

namespace Orvik::Document {

using namespace DataStorage;
using TileWalk::Piece;

namespace {

// Integer samples are compared as 32-bit signed values, which leaves room for the levels -1 and
// 65536 that no 8- or 16-bit sample can have.
template <class T> using LevelT = std::conditional_t<sizeof(T) == 4, float, std::int32_t>;

// Integer levels stop one step outside the sample range, so that extreme
// thresholds stay defined and keep their meaning (all white, all black).
template <class T> LevelT<T> levelOf(int t)
{
    if constexpr (sizeof(T) == 4) {
        return float(t) / 100.f;
    } else {
        // At 50 percent, 8-bit data gives 127.5, cut to 127, so 128 is the first white value. At
        // 100 percent the level is 255 and nothing lies above it.
        const float l = float(t) * TileWalk::fullScale<T>() / 100.f;
        return l <= -1.f ? -1 : l >= 65536.f ? 65536 : std::int32_t(l);
    }
}

template <class T> struct Kernels {
    using L = LevelT<T>;
    static constexpr T kMax = T(TileWalk::fullScale<T>());

    static void single(const T* s, T* d, const Piece& p, L level)
    {
        for (int y = p.y0; y < p.y1; ++y)
            for (int x = p.x0; x < p.x1; ++x) {
                // Piece coordinates count within one tile of 64 by 64 samples, so a row step is 64
                // whatever the image width.
                const int i = y * 64 + x;
                // The comparison is strict: a sample equal to the level turns black.
                d[i] = L(TileWalk::sample(s[i])) > level ? kMax : T(0);
            }
    }

    static void rgb(const T* r, const T* g, const T* b, T* dr, T* dg, T* db, const Piece& p, L level)
    {
        // floor(S / 1000) > level exactly when S >= 1000 (level + 1): no division per pixel.
        const std::uint32_t bound = sizeof(T) == 4 ? 0u : std::uint32_t(std::int64_t(level) + 1) * 1000u;
        // A row goes through a local buffer: the writers may share the readers' memory (in place).
        T row[64];
        const int n = p.x1 - p.x0;
        for (int y = p.y0; y < p.y1; ++y) {
            const int o = y * 64 + p.x0;
            const T *rr = r + o, *gg = g + o, *bb = b + o;
            for (int x = 0; x < n; ++x) {
                if constexpr (sizeof(T) == 4) {
                    const float Y = (587.f * TileWalk::clean(gg[x]) + 299.f * TileWalk::clean(rr[x]) +
                                     114.f * TileWalk::clean(bb[x])) /
                                    1000.f;
                    row[x] = Y > level ? kMax : T(0);
                } else {
                    // The weights add up to 1000, so S is the luminance times 1000. With level 127
                    // the bound is 128000: a grey of 128 reaches it and turns white, 127 gives
                    // 127000 and turns black. The largest 16-bit sum, 65535000, still fits in 32
                    // bits.
                    const std::uint32_t S = 299u * rr[x] + 587u * gg[x] + 114u * bb[x];
                    row[x] = S >= bound ? kMax : T(0);
                }
            }
            std::memcpy(dr + o, row, std::size_t(n) * sizeof(T));
            std::memcpy(dg + o, row, std::size_t(n) * sizeof(T));
            std::memcpy(db + o, row, std::size_t(n) * sizeof(T));
        }
    }

    static void lab(const T* l, T* dl, T* da, T* db, const Piece& p, L level)
    {
        // Mid-scale a and b mean no colour. Without writing them, the black and white result would
        // keep the tint of the old planes.
        const T neutral = sizeof(T) == 1 ? T(127) : sizeof(T) == 2 ? T(32767) : T(0.5f);
        for (int y = p.y0; y < p.y1; ++y)
            for (int x = p.x0; x < p.x1; ++x) {
                const int i = y * 64 + x;
                dl[i] = L(TileWalk::sample(l[i])) > level ? kMax : T(0);
                da[i] = neutral;
                db[i] = neutral;
            }
    }
};

template <class T>
void run(int threshold, const PixelPlane& source, PixelPlane& destination, const ChannelRegion& region,
         ProgressData* progress)
{
    using K = Kernels<T>;
    const int type = AdjustmentSupport::typeCode<T>();
    const auto level = levelOf<T>(threshold);
    const std::uint32_t set = region.channels();
    // A set of exactly one channel is thresholded as it is, even when its bit lies outside the
    // colour group. In larger sets only the colour bits are thresholded, and passAlpha deals with
    // the rest beforehand.
    const bool lone = __builtin_popcount(set) == 1;
    const std::uint32_t ids = lone ? set : set & kColorGroupMask;
    if (!lone)
        TileWalk::passAlpha(source, destination, region);
    const Region all = region.totalRegion();
    const int model = AdjustmentSupport::colorModelOf(destination);
    const int tilesX = (destination.width() + 63) >> 6;
    const IRect bounds = destination.rect();
    const bool byArea = false; // equal shares per rectangle
    if (model == 2 || model == 4) {
        // Lab reads channel 9 alone, since lightness decides the pixel, but writes 9 to 11 because
        // a and b are reset too.
        TileWalk::Access a = model == 2 ? TileWalk::Access(source, destination, {2, 3, 4}, {2, 3, 4}, type)
                              : TileWalk::Access(source, destination, {9}, {9, 10, 11}, type);
        if (!a.ok)
            return;
        TileWalk::walk(all, bounds, tilesX, progress, byArea, [&](const Piece& p) {
            // The tile has to be selected before the data pointers are fetched, as they belong to
            // the current tile.
            a.moveTo(p.tile);
            if (model == 2)
                K::rgb(a.in[0].template dataAs<T>(), a.in[1].template dataAs<T>(), a.in[2].template dataAs<T>(),
                       a.out[0].template dataAs<T>(), a.out[1].template dataAs<T>(), a.out[2].template dataAs<T>(),
                       p, level);
            else
                K::lab(a.in[0].template dataAs<T>(), a.out[0].template dataAs<T>(), a.out[1].template dataAs<T>(),
                       a.out[2].template dataAs<T>(), p, level);
        });
        return;
    }
    std::vector<TileWalk::Access> singles;
    for (int id : ChannelSet(ids)) {
        TileWalk::Access a(source, destination, {id}, {id}, type);
        // A channel whose access fails is left out and the others still run.
        if (a.ok)
            singles.push_back(std::move(a));
    }
    if (singles.empty())
        return;
    TileWalk::walk(all, bounds, tilesX, progress, byArea, [&](const Piece& p) {
        for (TileWalk::Access& a : singles) {
            a.moveTo(p.tile);
            K::single(a.in[0].template dataAs<T>(), a.out[0].template dataAs<T>(), p, level);
        }
    });
}

} // namespace

Adjustment_Threshold::Adjustment_Threshold()
{
    setObjectName(QStringLiteral("Threshold"));
}

Adjustment_Threshold::Adjustment_Threshold(const Adjustment_Threshold& o) : Adjustment(o), threshold(o.threshold) {}

Adjustment_Threshold* Adjustment_Threshold::Clone() const
{
    return new Adjustment_Threshold(*this);
}

void Adjustment_Threshold::readParams(int& value, const SettingsGroupRO& group)
{
    // The fallback 50 matches Reset and the field's initial value; change all three together.
    value = group.value(QStringLiteral("Threshold"), 50).toInt();
}

void Adjustment_Threshold::writeParams(int value, SettingsGroupRW& group)
{
    group.setValue(QStringLiteral("Threshold"), value);
}

void Adjustment_Threshold::Save(SettingsGroupRW& group) const
{
    SettingsGroupRW g(group, QStringLiteral("Threshold"));
    writeParams(threshold, g);
}

void Adjustment_Threshold::Load(const SettingsGroupRO& group)
{
    readParams(threshold, SettingsGroupRO(group, QStringLiteral("Threshold")));
}

void Adjustment_Threshold::Reset()
{
    threshold = 50;
}

bool Adjustment_Threshold::IsEqual(const Adjustment& other) const
{
    return threshold == static_cast<const Adjustment_Threshold&>(other).threshold;
}

void Adjustment_Threshold::GetWorkingFormat(ChannelSet& channels, int&, ProfileRef& profile) const
{
    // A lone channel keeps its format, so its own samples are compared and not a luminance.
    if (__builtin_popcount(std::uint32_t(channels)) == 1 || AdjustmentSupport::colorModelOfSet(channels) != 3)
        return;
    // Bit 13 is carried over only if it was set; every other bit outside RGB is dropped.
    channels = ChannelSet((1u << 2) | (1u << 3) | (1u << 4) | (std::uint32_t(channels) & (1u << 13)));
    profile = ProfileRef();
}

void Adjustment_Threshold::Apply(const PixelPlane& source, PixelPlane& destination, const ChannelRegion& region,
                                 ProgressData* progress, Buffers*) const
{
    const ProgressStageGuard stage = ProgressData::scopedStage(progress);
    // The codes select 8-bit, 16-bit and float samples. Any other type leaves the destination
    // untouched.
    switch (destination.defaultType()) {
    case -1:
        run<std::uint8_t>(threshold, source, destination, region, progress);
        break;
    case -2:
        run<std::uint16_t>(threshold, source, destination, region, progress);
        break;
    case -3:
        run<float>(threshold, source, destination, region, progress);
        break;
    default:
        break;
    }
}

} // namespace Orvik::Document
