/*
 * Blends a candidate mask and its colours into the working layer in proportion to the brush
 * coverage. The constructor collects the colour channels that can be mixed, run picks the element
 * types, and runTyped walks the touched tiles in parallel. For each covered pixel the mask moves
 * from its stroke-start value towards the candidate, and the colours are mixed weighted by alpha.
 * As the inputs are the stroke-start data and the accumulated coverage, not the working layer,
 * repeating a run over the same area does not compound the effect. When mask and colours are both
 * 8-bit, whole rows go through combineRow8 and then mixRow8.
 */
#include "tools/brush/MagicCombine.h"

#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/ParallelFor.h"
#include "storage/PixelPlane.h"
#include "tools/brush/MagicModel.h"
#include "tools/brush/SampleValues.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <cstdint>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Orvik {

using namespace DataStorage;

namespace {

// storeSample<std::uint8_t> without floor, whose SSE2 form is a call: the
// rounded value is positive here, so truncation floors it.
inline std::uint8_t store8(float v)
{
    // The negated test also sends NaN to 0, and the upper bound is tested before the cast, so the
    // conversion to int stays in range.
    const float r = v + 0.5f;
    return !(v > 0.0f) ? std::uint8_t(0) : r >= 255.0f ? std::uint8_t(255) : std::uint8_t(int(r));
}

// One row of an 8-bit mask with 8-bit colours, in the order and rounding
// of the per-pixel form: the mask where the pixel takes part, then each
// colour where it does and its blended alpha is not zero (mix, all ones).
// Four pixels a step in SSE2; the same scalar steps for the rest.
inline void combinePixel8(int x, bool clean, bool repair, const std::uint16_t* c, const std::uint8_t* b,
                          const std::uint8_t* a, std::uint8_t* w, float* a0s, float* a1s, float* fs, float* ts,
                          std::int32_t* mix)
{
    // Clean takes only pixels whose mask the candidate lowers, repair only those it raises; equal
    // values are left alone in both modes.
    const bool skip = c[x] == 0 || (clean && !(a[x] < b[x])) || (repair && !(a[x] > b[x]));
    const float a0 = float(b[x]) / 255.0f, a1 = float(a[x]) / 255.0f;
    const float f = float(c[x]) / 65535.0f;
    const float t = a0 + (a1 - a0) * f;
    if (!skip)
        w[x] = store8(t * 255.0f);
    // The row buffers are filled for skipped pixels too; mix is what tells mixRow8 to ignore them.
    a0s[x] = a0;
    a1s[x] = a1;
    fs[x] = f;
    ts[x] = t;
    // A blended alpha of 0 is excluded because mixRow8 divides by it.
    mix[x] = !skip && t != 0.0f ? -1 : 0;
}

#if defined(__SSE2__)
// store8 on four lanes, as 32-bit integers.
inline __m128i store8x4(__m128 v)
{
    const __m128 r = _mm_add_ps(v, _mm_set1_ps(0.5f));
    const __m128i positive = _mm_castps_si128(_mm_cmpgt_ps(v, _mm_setzero_ps()));
    const __m128i full = _mm_castps_si128(_mm_cmpge_ps(r, _mm_set1_ps(255.0f)));
    const __m128i cut = _mm_cvttps_epi32(r);
    // Lanes at or above 255 take the constant, so whatever the conversion yields for values too
    // large for an integer is dropped.
    const __m128i value = _mm_or_si128(_mm_and_si128(full, _mm_set1_epi32(255)), _mm_andnot_si128(full, cut));
    return _mm_and_si128(positive, value);
}

// Widens four bytes to 32-bit lanes by interleaving with zeros. The copy reads exactly four bytes
// and needs no alignment.
inline __m128i load8x4(const std::uint8_t* p)
{
    std::int32_t v;
    std::memcpy(&v, p, 4);
    const __m128i z = _mm_setzero_si128();
    return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(v), z), z);
}

// Lanes set in keep write their old byte back, the others the new value. Both are within 0..255,
// so the saturating packs do not alter them, and only four bytes are stored, leaving the pixels
// that follow untouched.
inline void storeSelect8x4(std::uint8_t* p, __m128i keep, __m128i value, __m128i old)
{
    const __m128i v = _mm_or_si128(_mm_and_si128(keep, old), _mm_andnot_si128(keep, value));
    const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(v, v), _mm_setzero_si128());
    const std::int32_t bytes = _mm_cvtsi128_si32(packed);
    std::memcpy(p, &bytes, 4);
}
#endif

void combineRow8(int n, int mode, const std::uint16_t* c, const std::uint8_t* b, const std::uint8_t* a,
                 std::uint8_t* w, float* a0s, float* a1s, float* fs, float* ts, std::int32_t* mix)
{
    const bool clean = mode == kMagicClean, repair = mode == kMagicRepair;
    int x = 0;
#if defined(__SSE2__)
    // The mode becomes all ones or all zeros in each lane, so the loop applies both tests without
    // branching.
    const __m128i cleanMask = _mm_set1_epi32(clean ? -1 : 0), repairMask = _mm_set1_epi32(repair ? -1 : 0);
    const __m128 maskMax = _mm_set1_ps(255.0f), coverMax = _mm_set1_ps(65535.0f);
    // Only full groups of four run here: of 10 pixels, 8 are done in two steps and the last 2 by
    // the scalar loop.
    for (; x + 4 <= n; x += 4) {
        std::int64_t cv;
        std::memcpy(&cv, c + x, 8);
        const __m128i ci = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&cv)),
                                              _mm_setzero_si128());
        const __m128i bi = load8x4(b + x), ai = load8x4(a + x), wi = load8x4(w + x);
        // The complements stand for "not less" and "not greater", matching the negated tests in
        // combinePixel8. Signed comparison is correct, as the widened values are never negative.
        const __m128i notBelow = _mm_xor_si128(_mm_cmplt_epi32(ai, bi), _mm_set1_epi32(-1));
        const __m128i notAbove = _mm_xor_si128(_mm_cmpgt_epi32(ai, bi), _mm_set1_epi32(-1));
        const __m128i skip = _mm_or_si128(_mm_cmpeq_epi32(ci, _mm_setzero_si128()),
                                          _mm_or_si128(_mm_and_si128(cleanMask, notBelow),
                                                       _mm_and_si128(repairMask, notAbove)));
        const __m128 a0 = _mm_div_ps(_mm_cvtepi32_ps(bi), maskMax), a1 = _mm_div_ps(_mm_cvtepi32_ps(ai), maskMax);
        const __m128 f = _mm_div_ps(_mm_cvtepi32_ps(ci), coverMax);
        const __m128 t = _mm_add_ps(a0, _mm_mul_ps(_mm_sub_ps(a1, a0), f));
        storeSelect8x4(w + x, skip, store8x4(_mm_mul_ps(t, maskMax)), wi);
        _mm_storeu_ps(a0s + x, a0);
        _mm_storeu_ps(a1s + x, a1);
        _mm_storeu_ps(fs + x, f);
        _mm_storeu_ps(ts + x, t);
        const __m128i nonZero = _mm_castps_si128(_mm_cmpneq_ps(t, _mm_setzero_ps()));
        // Same meaning as the scalar mix: all ones where the pixel is not skipped and its alpha is
        // not zero.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(mix + x), _mm_andnot_si128(skip, nonZero));
    }
#endif
    for (; x < n; ++x)
        combinePixel8(x, clean, repair, c, b, a, w, a0s, a1s, fs, ts, mix);
}

// Mixes one colour channel over a row, using the buffers that combineRow8 filled for the same
// pixels. Weighting by alpha keeps the colour of transparent pixels out: with a0 = 0, a1 = 1, f =
// 0.5 and a source of 200, t is 0.5 and the result is 100 / 0.5 = 200, whatever the base colour.
void mixRow8(int n, const float* a0s, const float* a1s, const float* fs, const float* ts, const std::int32_t* mix,
             const std::uint8_t* base, const std::uint8_t* source, std::uint8_t* out)
{
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= n; x += 4) {
        const __m128 base0 = _mm_cvtepi32_ps(load8x4(base + x)), src = _mm_cvtepi32_ps(load8x4(source + x));
        const __m128 a0 = _mm_loadu_ps(a0s + x);
        const __m128 start = _mm_mul_ps(a0, base0);
        // Lanes with a zero alpha divide by zero here; keep discards their result below. The
        // operations follow the order of the scalar line, so a pixel's value does not depend on
        // which loop handles it.
        const __m128 v = _mm_div_ps(
            _mm_add_ps(start, _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(_mm_loadu_ps(a1s + x), src), start),
                                         _mm_loadu_ps(fs + x))),
            _mm_loadu_ps(ts + x));
        const __m128i keep = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(mix + x)),
                                           _mm_set1_epi32(-1));
        storeSelect8x4(out + x, keep, store8x4(v), load8x4(out + x));
    }
#endif
    for (; x < n; ++x) {
        if (!mix[x])
            continue;
        const float base0 = float(base[x]), src = float(source[x]);
        out[x] = store8((a0s[x] * base0 + (a1s[x] * src - a0s[x] * base0) * fs[x]) / ts[x]);
    }
}

} // namespace


MagicCombine::MagicCombine(const DataChannel& coverage, const DataChannel& baseMask, const DataChannel& candidateMask,
                           DataChannel& workingMask, const PixelPlane& baseImage, const PixelPlane& sourceCopy,
                           PixelPlane& workingImage, int mode)
    : coverage_(coverage), baseMask_(baseMask), candidate_(candidateMask), working_(workingMask), mode_(mode)
{
    // A channel takes part only if both images have it with the same element type.
    for (int id : sourceCopy.getChannels(ChannelSet(kColorGroupMask))) {
        const DataChannel* base = baseImage.getChannel(id);
        const DataChannel* source = sourceCopy.getChannel(id);
        if (!base || !source || base->type() != source->type())
            continue;
        // The first accepted channel sets the type, and channels of another type are left out, so
        // runTyped can read all of them as one type C.
        if (colourType_ == 0)
            colourType_ = base->type();
        else if (colourType_ != base->type())
            continue;
        colours_.push_back({base, source, workingImage.getWritableChannel(id)});
    }
}

void MagicCombine::run(const IRect& bounds)
{
    const int mask = working_.type();
    // The three masks are read and written through one type M, so they must match; otherwise the
    // run changes nothing.
    if (baseMask_.type() != mask || candidate_.type() != mask || coverage_.type() != kTypeUInt16)
        return;
    // Without colour channels the mask's own type stands in, which selects a pair that blends the
    // mask alone.
    const int colour = colours_.empty() ? mask : colourType_;
    // A pair not listed, such as a 16-bit mask with 8-bit colours, leaves the working layer
    // unchanged.
    if (mask == kTypeUInt8 && colour == kTypeUInt8)
        runTyped<std::uint8_t, std::uint8_t>(bounds);
    else if (mask == kTypeUInt8 && colour == kTypeUInt16)
        runTyped<std::uint8_t, std::uint16_t>(bounds);
    else if (mask == kTypeUInt16 && colour == kTypeUInt16)
        runTyped<std::uint16_t, std::uint16_t>(bounds);
    else if (mask == kTypeUInt8 && colour == kTypeFloat)
        runTyped<std::uint8_t, float>(bounds);
    else if (mask == kTypeFloat && colour == kTypeFloat)
        runTyped<float, float>(bounds);
}

template <class M, class C> void MagicCombine::runTyped(const IRect& bounds)
{
    // Clipping to all four channels keeps the pixel loops inside each of them.
    IRect r = bounds;
    r.intersect(working_.rect());
    r.intersect(coverage_.rect());
    r.intersect(baseMask_.rect());
    r.intersect(candidate_.rect());
    if (r.isEmpty())
        return;
    const float maskMax = BrushDetail::fullValue<M>();
    const std::size_t colours = colours_.size();
    // right and bottom are exclusive, so the last tile is found from the pixel before them.
    const int c0 = r.left / kTileSize, c1 = (r.right - 1) / kTileSize;
    const int row0 = r.top / kTileSize, row1 = (r.bottom - 1) / kTileSize;
    const int columns = c1 - c0 + 1;
    // Tiles are independent: each chunk of them on the worker pool.
    parallel_for(0, std::uint32_t(columns * (row1 - row0 + 1)), [&](std::uint64_t from, std::uint64_t to) {
        // Local to the chunk, so that workers share no tile handles; each tile number belongs to
        // one chunk and has a single writer.
        std::vector<DataChannel::TileReadOnly> bases(colours), sources(colours);
        std::vector<DataChannel::TileReadWrite> outs(colours);
        for (std::uint64_t n = from; n < to; ++n) {
            // Tiles are numbered row by row: with 3 columns, n = 7 is column c0 + 1 and row row0 +
            // 2.
            const int column = c0 + int(n % std::uint64_t(columns)), row = row0 + int(n / std::uint64_t(columns));
            // This number, taken from the coverage, addresses the tile in every channel below, so
            // they must all share one tile layout.
            const int tile = coverage_.tileNumber(column, row);
            const IRect tileRect = coverage_.tileRect(tile);
            const IRect part = tileRect.intersected(r);
            DataChannel::TileReadOnly cov(&coverage_, tile);
            // An untouched tile is dropped before any working tile is opened for writing.
            if (cov.isUniform()) {
                std::uint16_t v = 0;
                cov.value(&v);
                if (v == 0)
                    continue;
            }
            DataChannel::TileReadOnly base(&baseMask_, tile), cand(&candidate_, tile);
            DataChannel::TileReadWrite out(&working_, tile);
            // Where the source tile is the stroke-start tile itself the mix
            // gives the start colours back: leave the working tile shared.
            bool mixColours = false;
            // One differing channel is enough to mix them all; with none, mixed is 0 and only the
            // mask is written.
            for (std::size_t k = 0; k < colours; ++k)
                mixColours |= colours_[k].base->tileRecord(tile) != colours_[k].source->tileRecord(tile);
            const std::size_t mixed = mixColours ? colours : 0;
            for (std::size_t k = 0; k < mixed; ++k) {
                bases[k] = DataChannel::TileReadOnly(colours_[k].base, tile);
                sources[k] = DataChannel::TileReadOnly(colours_[k].source, tile);
                outs[k] = DataChannel::TileReadWrite(colours_[k].working, tile);
            }
            const std::uint16_t* c = cov.dataAs<std::uint16_t>();
            const M* b = base.dataAs<M>();
            const M* a = cand.dataAs<M>();
            M* w = out.dataAs<M>();
            if constexpr (std::is_same<M, std::uint8_t>::value && std::is_same<C, std::uint8_t>::value) {
                // One tile width is enough, since part never extends past its tile.
                float a0s[kTileSize], a1s[kTileSize], fs[kTileSize], ts[kTileSize];
                std::int32_t mix[kTileSize];
                const int n = part.width();
                for (int y = part.top; y < part.bottom; ++y) {
                    // The offset counts from the tile's corner, not from the clipped part's, as
                    // the data pointers start at the tile.
                    const std::size_t i = std::size_t(y - tileRect.top) * kTileSize + std::size_t(part.left - tileRect.left);
                    // Must come before the colour rows, which read its buffers; one pass serves
                    // all colour channels.
                    combineRow8(n, mode_, c + i, b + i, a + i, w + i, a0s, a1s, fs, ts, mix);
                    for (std::size_t k = 0; k < mixed; ++k)
                        mixRow8(n, a0s, a1s, fs, ts, mix, bases[k].dataAs<C>() + i, sources[k].dataAs<C>() + i,
                                outs[k].dataAs<C>() + i);
                }
                continue;
            }
            // The per-pixel form for the other type pairs, with the same skip rules and formulas
            // as the row functions.
            for (int y = part.top; y < part.bottom; ++y)
                for (int x = part.left; x < part.right; ++x) {
                    const std::size_t i = std::size_t(y - tileRect.top) * kTileSize + std::size_t(x - tileRect.left);
                    if (c[i] == 0)
                        continue;
                    if ((mode_ == kMagicClean && !(a[i] < b[i])) || (mode_ == kMagicRepair && !(a[i] > b[i])))
                        continue;
                    const float a0 = float(b[i]) / maskMax, a1 = float(a[i]) / maskMax;
                    const float f = float(c[i]) / 65535.0f;
                    // With an 8-bit mask, base 255, candidate 0 and coverage 32768, t is just
                    // under 0.5 and 127 is stored.
                    const float t = a0 + (a1 - a0) * f;
                    w[i] = BrushDetail::storeSample<M>(t * maskMax);
                    // The mask has already been written as 0; the colours stay as they are, which
                    // also avoids dividing by zero.
                    if (t == 0.0f)
                        continue;
                    for (std::size_t k = 0; k < mixed; ++k) {
                        const float base0 = float(bases[k].dataAs<C>()[i]);
                        const float src = float(sources[k].dataAs<C>()[i]);
                        outs[k].dataAs<C>()[i] = BrushDetail::storeSample<C>((a0 * base0 + (a1 * src - a0 * base0) * f) / t);
                    }
                }
        }
    });
}

} // namespace Orvik
