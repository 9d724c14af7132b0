/*
 * Shifts hue, saturation and lightness by hue range, or colorizes, on RGB, CMYK and Lab planes.
 * Apply refreshes a cached table when the params have changed, takes the colour model from the
 * region's channels and calls run for the plane's sample type. run walks the region in tiles 64
 * samples wide and leaves the pixels to colorizeTile, rangeTile or, for large 8-bit RGB areas
 * being colorized, a lookup table. When run returns false, Apply copies the source colours through
 * instead. writeParams and readParams must agree on the stored layout.
 */
#include "document/adjustments/Adjustment_HueSaturation.h"

#include "app/SettingsGroup.h"
#include "document/adjustments/AdjustmentSupport.h"
#include "document/adjustments/TileWalk.h"
#include "storage/BufferMgr.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Orvik::Document {

using namespace DataStorage;
using TileWalk::Piece;

// Edges are in radians. Range 0 gets 0, 15, 45 and 60 degrees; ranges 1 to 6 form a ring of
// overlapping spans between -180 and 180 degrees.
void Adjustment_HueSaturation::sParams::setDefaults()
{
    colorize = false;
    hueColorize = 0;
    saturationColorize = 0.25f;
    lightnessColorize = 0;
    ranges[0] = sRange();
    ranges[0].edge0 = 0.f;
    ranges[0].edge1 = 0.2617994f;
    ranges[0].edge2 = 0.7853982f;
    ranges[0].edge3 = 1.0471976f;
    for (int k = 1; k <= 6; ++k) {
        sRange& r = ranges[k];
        r = sRange();
        float* e[4] = {&r.edge0, &r.edge1, &r.edge2, &r.edge3};
        // For k = 1, j runs from 10 to 13 and gives 135, 165, -165 and -135 degrees, so this range
        // crosses the wrap at 180. For k = 2 the edges are -165, -135, -105 and -75, the first two
        // being the last two of range 1. Each range overlaps the next in this way, and range 6
        // closes the ring with range 1.
        for (int j = 2 * k + 8; j <= 2 * k + 11; ++j)
            *e[j - (2 * k + 8)] = float(double((j % 12) * 30 + 15) * M_PI / 180 - M_PI);
    }
}

bool Adjustment_HueSaturation::sParams::isEqual(const sParams& a, const sParams& b)
{
    // A NaN is near nothing, itself included, so a NaN among the compared values makes the params
    // unequal.
    const auto near = [](float x, float y) { return std::fabs(x - y) <= 1e-6f; };
    if (a.colorize != b.colorize)
        return false;
    // In colorize mode the ranges are left out, so settings that differ just there count as equal.
    // Apply still gets no stale table from this, because switching colorize off makes the params
    // unequal and causes a refill.
    if (a.colorize)
        return near(a.hueColorize, b.hueColorize) && near(a.saturationColorize, b.saturationColorize) &&
               near(a.lightnessColorize, b.lightnessColorize);
    for (int i = 0; i < 7; ++i) {
        const sRange &x = a.ranges[i], &y = b.ranges[i];
        if (!near(x.hue, y.hue) || !near(x.saturation, y.saturation) || !near(x.lightness, y.lightness) ||
            !near(x.edge0, y.edge0) || !near(x.edge1, y.edge1) || !near(x.edge2, y.edge2) || !near(x.edge3, y.edge3))
            return false;
    }
    return true;
}

// Gives every cell the same seven floats: four zeros, then the hue, saturation and lightness of
// range 0. params must be assigned first, and table needs room for kCells * 7 floats.
void Adjustment_HueSaturation::sPrecalcParams::fillTable()
{
    const sRange& m = params.ranges[0];
    for (int i = 0; i < kCells; ++i) {
        float* c = table.data() + std::size_t(i) * 7;
        c[0] = c[1] = c[2] = c[3] = 0.f;
        c[4] = m.hue;
        c[5] = m.saturation;
        c[6] = m.lightness;
    }
}

Adjustment_HueSaturation::Adjustment_HueSaturation()
{
    setObjectName(QStringLiteral("HueSaturation"));
}

Adjustment_HueSaturation::Adjustment_HueSaturation(const Adjustment_HueSaturation& o) : Adjustment(o), params(o.params)
{
}

Adjustment_HueSaturation* Adjustment_HueSaturation::Clone() const
{
    return new Adjustment_HueSaturation(*this);
}

void Adjustment_HueSaturation::writeParams(const sParams& p, SettingsGroupRW& group)
{
    SettingsArrayRW array(group, QStringLiteral("Params"), -1);
    // These four are written before the first setIndex, apart from the per-range items, and
    // readParams reads them at the same point.
    array.setValue(QStringLiteral("Colorize"), p.colorize);
    array.setValue(QStringLiteral("HueColorize"), double(p.hueColorize));
    array.setValue(QStringLiteral("SaturationColorize"), double(p.saturationColorize));
    array.setValue(QStringLiteral("LightnessColorize"), double(p.lightnessColorize));
    int n = 0;
    for (int i = 0; i < 7; ++i) {
        const sRange& r = p.ranges[i];
        // Ranges without a shift are skipped together with their edges, so item and range numbers
        // can differ: with just ranges 0 and 4 changed, items 0 and 1 carry Model 0 and 4.
        if (std::fabs(r.hue) <= 1e-6f && std::fabs(r.saturation) <= 1e-6f && std::fabs(r.lightness) <= 1e-6f)
            continue;
        array.setIndex(n++);
        array.setValue(QStringLiteral("Model"), i);
        array.setValue(QStringLiteral("Hue"), double(r.hue));
        array.setValue(QStringLiteral("Saturation"), double(r.saturation));
        array.setValue(QStringLiteral("Lightness"), double(r.lightness));
        array.setValue(QStringLiteral("pH0"), double(r.edge0));
        array.setValue(QStringLiteral("pH1"), double(r.edge1));
        array.setValue(QStringLiteral("pH2"), double(r.edge2));
        array.setValue(QStringLiteral("pH3"), double(r.edge3));
    }
}

void Adjustment_HueSaturation::readParams(sParams& p, const SettingsGroupRO& group)
{
    SettingsArrayRO array(group, QStringLiteral("Params"));
    // Reads from the item that setIndex chose last, so inside the loop the index must be set
    // before any call.
    const auto num = [&](const char* key, double fallback) {
        return float(array.value(QLatin1String(key), fallback).toDouble());
    };
    p.colorize = array.value(QStringLiteral("Colorize"), false).toBool();
    p.hueColorize = num("HueColorize", 0);
    p.saturationColorize = num("SaturationColorize", 0.25);
    p.lightnessColorize = num("LightnessColorize", 0);
    // One item per model is written; a claimed size is not trusted beyond a
    // few duplicates (a huge one would walk absent items for minutes).
    constexpr int kMostItems = 64;
    const int items = std::min(array.size(), kMostItems);
    for (int i = 0; i < items; ++i) {
        array.setIndex(i);
        const int model = array.value(QStringLiteral("Model"), 0).toInt();
        // A model outside 0..6 ends the reading and later items are ignored; the test also keeps
        // the index within the seven ranges. A missing Model reads as 0.
        if (model < 0 || model > 6)
            break;
        sRange& r = p.ranges[model];
        r.hue = num("Hue", 0);
        r.saturation = num("Saturation", 0);
        r.lightness = num("Lightness", 0);
        // A missing edge falls back to what the range already holds, so the span in p survives
        // settings without edges. If a model appears twice, the later item wins.
        r.edge0 = num("pH0", r.edge0);
        r.edge1 = num("pH1", r.edge1);
        r.edge2 = num("pH2", r.edge2);
        r.edge3 = num("pH3", r.edge3);
    }
}

void Adjustment_HueSaturation::Save(SettingsGroupRW& group) const
{
    SettingsGroupRW g(group, QStringLiteral("HueSaturation"));
    writeParams(params, g);
}

void Adjustment_HueSaturation::Load(const SettingsGroupRO& group)
{
    readParams(params, SettingsGroupRO(group, QStringLiteral("HueSaturation")));
    // readParams takes the numbers as they are stored, so this pass has to come after it.
    AdjustmentSupport::replaceNonFinite(*this);
}

void Adjustment_HueSaturation::Reset()
{
    params.setDefaults();
}

// The cast is unchecked, so other must be an Adjustment_HueSaturation.
bool Adjustment_HueSaturation::IsEqual(const Adjustment& other) const
{
    return sParams::isEqual(params, static_cast<const Adjustment_HueSaturation&>(other).params);
}

namespace {

// unit divides a sample by the full scale of its type and fromUnit multiplies it back, so the
// pixel code can work on one scale for all sample types.
template <class T> inline float unit(T v)
{
    return TileWalk::sample(v) / TileWalk::fullScale<T>();
}
template <class T> inline T fromUnit(float v)
{
    return TileWalk::store<T>(v * TileWalk::fullScale<T>());
}

// Piece coordinates count from the tile's corner, and tile rows are 64 samples apart. The channel
// numbers are positions in the id list that run gave to Access, not channel ids. Samples are
// copied to locals because the pixel functions change their arguments in place.
template <class T>
void colorizeTile(const HueSaturationColorizeProcessing& k, int model, const TileWalk::Access& a, const Piece& p)
{
    for (int y = p.y0; y < p.y1; ++y)
        for (int x = p.x0; x < p.x1; ++x) {
            const int i = y * 64 + x;
            float c0 = unit(a.src<T>(0)[i]), c1 = unit(a.src<T>(1)[i]), c2 = unit(a.src<T>(2)[i]);
            if (model == 2) {
                k.rgbPixel(c0, c1, c2);
            } else if (model == 4) {
                k.labPixel(c0, c1, c2);
            } else {
                // Apply admits models 2 to 4, so this branch is model 3. Its colorize list has
                // black as a fourth channel, which is changed along with the inks.
                float c3 = unit(a.src<T>(3)[i]);
                k.cmykPixel(c0, c1, c2, c3);
                a.dst<T>(3)[i] = fromUnit<T>(c3);
            }
            a.dst<T>(0)[i] = fromUnit<T>(c0);
            a.dst<T>(1)[i] = fromUnit<T>(c1);
            a.dst<T>(2)[i] = fromUnit<T>(c2);
        }
}

template <class T>
void rangeTile(const HueSaturationProcessing& k, int model, const TileWalk::Access& a, const Piece& p)
{
    const float F = TileWalk::fullScale<T>();
    for (int y = p.y0; y < p.y1; ++y)
        for (int x = p.x0; x < p.x1; ++x) {
            const int i = y * 64 + x;
            float c0 = unit(a.src<T>(0)[i]), c1 = unit(a.src<T>(1)[i]), c2 = unit(a.src<T>(2)[i]);
            if (model == 4) {
                float L, A, B;
                // L comes back already on the sample scale F and is stored directly; A and B come
                // back as fractions and go through fromUnit.
                k.labPixel(c0, c1, c2, F, L, A, B);
                a.dst<T>(0)[i] = TileWalk::store<T>(L);
                a.dst<T>(1)[i] = fromUnit<T>(A);
                a.dst<T>(2)[i] = fromUnit<T>(B);
                continue;
            }
            if (model == 3) {
                // The inks are handled as inverted RGB: cyan 0.2 enters as red 0.8. The same
                // inversion after rgbPixel turns the result back into ink. Black is not in the
                // list on this path.
                c0 = 1 - c0;
                c1 = 1 - c1;
                c2 = 1 - c2;
            }
            k.rgbPixel(c0, c1, c2, sizeof(T) == 1);
            if (model == 3) {
                c0 = 1 - c0;
                c1 = 1 - c1;
                c2 = 1 - c2;
            }
            a.dst<T>(0)[i] = fromUnit<T>(c0);
            a.dst<T>(1)[i] = fromUnit<T>(c1);
            a.dst<T>(2)[i] = fromUnit<T>(c2);
        }
}

// Returns false before a pixel is written, either when the channels cannot be accessed or when the
// ranges change nothing; the caller must then copy the colours.
template <class T>
bool run(const Adjustment_HueSaturation::sParams& params, const float* cell, int model, const PixelPlane& source,
         PixelPlane& destination, const Region& region, ProgressData* progress)
{
    const int type = AdjustmentSupport::typeCode<T>();
    const bool colorize = params.colorize;
    // Colorize also changes black and asks for four ink channels, while the range path asks for
    // three. ids refers to one of these local lists, so they must live as long as it does.
    const std::initializer_list<int> rgb{2, 3, 4}, lab{9, 10, 11}, cmyk{5, 6, 7, 8}, cmy{5, 6, 7};
    const std::initializer_list<int>& ids = model == 2 ? rgb : model == 4 ? lab : colorize ? cmyk : cmy;
    TileWalk::Access a(source, destination, ids, ids, type);
    if (!a.ok)
        return false;
    // Tiles per row, rounded up: a width of 130 gives 193 >> 6 = 3.
    const int tilesX = (destination.width() + 63) >> 6;
    // Filling the table costs a fixed 32896 conversions, one per pair with mn <= mx, so it is kept
    // for regions of more than 65536 pixels.
    if (colorize && model == 2 && sizeof(T) == 1 && regionArea(region) > (1 << 16)) {
        // 8-bit RGB colorize depends on the largest and smallest component
        // alone: one table entry per pair, worked out by the same rule.
        const HueSaturationColorizeProcessing k(params);
        std::vector<std::array<std::uint8_t, 3>> table(256 * 256);
        // Entries with mn > mx stay zero and are not looked up, since a pixel's largest component
        // is at least its smallest.
        for (int mx = 0; mx < 256; ++mx)
            for (int mn = 0; mn <= mx; ++mn) {
                // One colour stands for all pixels with the same pair. If rgbPixel came to depend
                // on the middle component or on which channel is largest, this shortcut would give
                // wrong results.
                float r = unit(std::uint8_t(mx)), g = unit(std::uint8_t(mn)), b = g;
                k.rgbPixel(r, g, b);
                table[std::size_t(mx * 256 + mn)] = {fromUnit<std::uint8_t>(r), fromUnit<std::uint8_t>(g),
                                                     fromUnit<std::uint8_t>(b)};
            }
        TileWalk::walk(region, destination.rect(), tilesX, progress, true, [&](const Piece& p) {
            // moveTo must come before src and dst are fetched, because it selects the tile they
            // point into. The pieces share this one Access by reference, so they have to be
            // handled one after another.
            a.moveTo(p.tile);
            const std::uint8_t *r = a.src<std::uint8_t>(0), *g = a.src<std::uint8_t>(1), *b = a.src<std::uint8_t>(2);
            std::uint8_t *dr = a.dst<std::uint8_t>(0), *dg = a.dst<std::uint8_t>(1), *db = a.dst<std::uint8_t>(2);
            for (int y = p.y0; y < p.y1; ++y)
                for (int x = p.x0; x < p.x1; ++x) {
                    const int i = y * 64 + x;
                    // A pixel of 200, 50, 120 has mx 200 and mn 50 and reads entry 200 * 256 + 50
                    // = 51250.
                    const int mx = std::max(r[i], std::max(g[i], b[i])), mn = std::min(r[i], std::min(g[i], b[i]));
                    const auto& o = table[std::size_t(mx * 256 + mn)];
                    dr[i] = o[0];
                    dg[i] = o[1];
                    db[i] = o[2];
                }
        });
    } else if (colorize) {
        const HueSaturationColorizeProcessing k(params);
        TileWalk::walk(region, destination.rect(), tilesX, progress, true, [&](const Piece& p) {
            a.moveTo(p.tile);
            colorizeTile<T>(k, model, a, p);
        });
    } else {
        const HueSaturationProcessing k(params, cell);
        if (k.isIdentity())
            return false; // the caller copies the colours as they are
        TileWalk::walk(region, destination.rect(), tilesX, progress, true, [&](const Piece& p) {
            a.moveTo(p.tile);
            rangeTile<T>(k, model, a, p);
        });
    }
    return true;
}

} // namespace

void Adjustment_HueSaturation::Apply(const PixelPlane& source, PixelPlane& destination, const ChannelRegion& region,
                                     ProgressData* progress, Buffers* buffers) const
{
    const ProgressStageGuard stage = ProgressData::scopedStage(progress);
    Buffers own;
    Buffers& b = buffers ? *buffers : own;
    // held keeps the cached object alive while cache and the table pointer are in use. When the
    // caller passes no buffers, own takes their place for this one call.
    const SharedPtr<sPrecalcParams> held = b.getPrecalcParams<sPrecalcParams>("HueSaturation", true);
    sPrecalcParams* cache = held.data();
    // The cached object may stem from a call with other params. They are assigned before fillTable
    // because it reads them.
    if (!sParams::isEqual(cache->params, params)) {
        cache->params = params;
        cache->fillTable();
    }
    const std::uint32_t colours = std::uint32_t(region.channels()) & kColorGroupMask;
    if (!colours)
        return;
    // Only the colour region reaches the destination.
    const Region& area = region.colorRegion();
    const int model = AdjustmentSupport::colorModelOfSet(colours);
    bool done = false;
    // Other colour models and sample types leave done false and end in the plain copy below.
    if (model >= 2 && model <= 4) {
        switch (source.defaultType()) {
        case -1:
            done = run<std::uint8_t>(params, cache->table.data(), model, source, destination, area, progress);
            break;
        case -2:
            done = run<std::uint16_t>(params, cache->table.data(), model, source, destination, area, progress);
            break;
        case -3:
            done = run<float>(params, cache->table.data(), model, source, destination, area, progress);
            break;
        default:
            break;
        }
    }
    // A false result means that no colours were written, so the whole set is copied. After the
    // range path just black, id 8 and so bit 8, is left to copy; colorize has already written its
    // own black, which a copy would undo.
    if (!done)
        TileWalk::passColour(source, destination, colours, area);
    else if (model == 3 && !params.colorize)
        TileWalk::passColour(source, destination, 1u << 8, area); // Black passes unchanged
}

} // namespace Orvik::Document
