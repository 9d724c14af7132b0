// Halving of a channel rectangle: the step from one pyramid level to the next.
#include "processing/simd/CpuLevel.h"
#include "storage/DataChannel.h"
#include "storage/ProgressData.h"
#include "storage/RunBuffer.h"

#include <algorithm>
#include <cstdint>

#if defined(__SSE2__)
#include <immintrin.h>
#endif
#include <limits>
#include <type_traits>
#include <vector>

namespace Orvik::DataStorage {

namespace {

// Means: integers round a half upward; floats add in a fixed order.
template <class T> struct Average {
    static T block(T tl, T tr, T bl, T br)
    {
        if constexpr (std::is_integral_v<T>)
            return T((unsigned(tl) + unsigned(tr) + unsigned(bl) + unsigned(br) + 2u) >> 2);
        else
            return (tr + tl + bl + br) * T(0.25);
    }
    static T pair(T a, T b)
    {
        if constexpr (std::is_integral_v<T>)
            return T((unsigned(a) + unsigned(b) + 1u) >> 1);
        else
            return (a + b) * T(0.5);
    }
};

// The value truncated toward zero, saturated (NaN gives 0), low 32 bits.
template <class T> std::uint32_t low32(T v)
{
    if constexpr (std::is_integral_v<T>) {
        return std::uint32_t(v);
    } else {
        if (!(v == v))
            return 0;
        constexpr T lim = T(9.2e18);
        const std::int64_t t = v >= lim ? std::numeric_limits<std::int64_t>::max()
                               : v <= -lim ? std::numeric_limits<std::int64_t>::min()
                                           : std::int64_t(v);
        return std::uint32_t(std::uint64_t(t));
    }
}

// One element of each block, chosen by a hash of the values, so a pyramid
// of an indexed or hard-edged image never invents values.
template <class T> struct Sample {
    static constexpr std::uint32_t kSalt = 0x29E2C0;
    static T block(T tl, T tr, T bl, T br)
    {
        const T e[4] = {tl, tr, bl, br};
        return e[((low32(tl) ^ low32(tr) ^ low32(bl) ^ low32(br) ^ kSalt) >> 16) & 3];
    }
    static T pair(T a, T b) { return ((low32(a) ^ low32(b) ^ kSalt) >> 16) & 1 ? b : a; }
};

#if defined(__SSE2__)
// The 16 means of the 2x2 blocks of 32 bytes of rows a and b, rounded half up.
inline __m128i meansU8(const std::uint8_t* a, const std::uint8_t* b)
{
    const __m128i low = _mm_set1_epi16(0x00FF), two = _mm_set1_epi16(2);
    auto sums = [&](__m128i x, __m128i y) {
        return _mm_add_epi16(_mm_add_epi16(_mm_and_si128(x, low), _mm_srli_epi16(x, 8)),
                             _mm_add_epi16(_mm_and_si128(y, low), _mm_srli_epi16(y, 8)));
    };
    auto at = [](const std::uint8_t* p, int k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p) + k); };
    const __m128i m0 = _mm_srli_epi16(_mm_add_epi16(sums(at(a, 0), at(b, 0)), two), 2);
    const __m128i m1 = _mm_srli_epi16(_mm_add_epi16(sums(at(a, 1), at(b, 1)), two), 2);
    return _mm_packus_epi16(m0, m1);
}
#endif

// The means of `pairs` 2x2 blocks of rows a and b into o, as many as the
// vector form takes; returns how many it did (the rest go scalar). Same
// arithmetic as Average::block, so results are equal.
template <class T> int averageBlocks(T* o, const T* a, const T* b, int pairs)
{
    int i = 0;
#if defined(__SSE2__)
    if constexpr (std::is_same_v<T, std::uint8_t>) {
        for (; i + 16 <= pairs; i += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + i), meansU8(a + 2 * i, b + 2 * i));
    } else if constexpr (std::is_same_v<T, std::uint16_t>) {
        const __m128i low = _mm_set1_epi32(0xFFFF), two = _mm_set1_epi32(2), bias = _mm_set1_epi32(32768);
        const __m128i flip = _mm_set1_epi16(-32768);
        auto means = [&](__m128i x, __m128i y) {
            const __m128i s = _mm_add_epi32(_mm_add_epi32(_mm_and_si128(x, low), _mm_srli_epi32(x, 16)),
                                            _mm_add_epi32(_mm_and_si128(y, low), _mm_srli_epi32(y, 16)));
            return _mm_sub_epi32(_mm_srli_epi32(_mm_add_epi32(s, two), 2), bias);
        };
        for (; i + 8 <= pairs; i += 8) {
            const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 2 * i));
            const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 2 * i + 8));
            const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 2 * i));
            const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 2 * i + 8));
            const __m128i m = _mm_packs_epi32(means(a0, b0), means(a1, b1));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + i), _mm_xor_si128(m, flip));
        }
    } else if constexpr (std::is_same_v<T, float>) {
        // (tr + tl + bl + br) * 0.25 in that order.
        const __m128 quarter = _mm_set1_ps(0.25f);
        for (; i + 4 <= pairs; i += 4) {
            const __m128 a0 = _mm_loadu_ps(a + 2 * i), a1 = _mm_loadu_ps(a + 2 * i + 4);
            const __m128 b0 = _mm_loadu_ps(b + 2 * i), b1 = _mm_loadu_ps(b + 2 * i + 4);
            const __m128 tl = _mm_shuffle_ps(a0, a1, _MM_SHUFFLE(2, 0, 2, 0));
            const __m128 tr = _mm_shuffle_ps(a0, a1, _MM_SHUFFLE(3, 1, 3, 1));
            const __m128 bl = _mm_shuffle_ps(b0, b1, _MM_SHUFFLE(2, 0, 2, 0));
            const __m128 br = _mm_shuffle_ps(b0, b1, _MM_SHUFFLE(3, 1, 3, 1));
            _mm_storeu_ps(o + i, _mm_mul_ps(_mm_add_ps(_mm_add_ps(_mm_add_ps(tr, tl), bl), br), quarter));
        }
    }
#else
    (void)o;
    (void)a;
    (void)b;
    (void)pairs;
#endif
    return i;
}

// Destination tiles per row from which whole 8-bit tiles are streamed.
constexpr int kStreamTiles = 32;

// Lines still to ask for: up to two runs (the next pieces' tiles), two
// lines of each per row pair, so a whole tile's 64 arrive over one tile.
struct Ahead {
    const char* next[2] = {nullptr, nullptr};
    const char* end[2] = {nullptr, nullptr};
    void step()
    {
        for (int r = 0; r < 2; ++r)
            for (int q = 0; q < 2 && next[r] < end[r]; ++q, next[r] += 64)
                __builtin_prefetch(next[r]);
    }
};

// Tiles whole 64x64 8-bit tiles side by side (s[0], then s[1] to its right)
// into the destination rows at o (64 apart), 32 bytes per tile and row, one
// row pair a step with no edge cases: two tiles fill each destination line
// in one go. The same arithmetic as Average::block.
// Stream: the lines go out to memory past the caches (the destination is
// 32-byte aligned: tiles are, and a half tile row starts at 0 or 32).
#if defined(__SSE2__)
template <int Tiles, bool Stream>
void halveWholeU8Sse2(std::uint8_t* o, const std::uint8_t* const* s, Ahead ahead)
{
    auto put = [](std::uint8_t* at, __m128i v) {
        if constexpr (Stream)
            _mm_stream_si128(reinterpret_cast<__m128i*>(at), v);
        else
            _mm_storeu_si128(reinterpret_cast<__m128i*>(at), v);
    };
    for (int y = 0; y < 32; ++y, o += kTileSize) {
        ahead.step();
        for (int t = 0; t < Tiles; ++t) {
            const std::uint8_t* a = s[t] + 2 * y * kTileSize;
            const std::uint8_t* b = a + kTileSize;
            put(o + 32 * t, meansU8(a, b));
            put(o + 32 * t + 16, meansU8(a + 32, b + 32));
        }
    }
}

// The AVX2 form: pair sums by one multiply-add against ones (at most 510,
// no saturation), so the bytes equal the SSE2 form's.
template <int Tiles, bool Stream>
__attribute__((target("avx2"))) void halveWholeU8Avx2(std::uint8_t* o, const std::uint8_t* const* s, Ahead ahead)
{
    const __m256i ones = _mm256_set1_epi8(1), two = _mm256_set1_epi16(2);
    for (int y = 0; y < 32; ++y, o += kTileSize) {
        ahead.step();
        for (int t = 0; t < Tiles; ++t) {
            const auto* a = reinterpret_cast<const __m256i*>(s[t] + 2 * y * kTileSize);
            const auto* c = a + 2;
            const __m256i s0 = _mm256_add_epi16(_mm256_maddubs_epi16(_mm256_loadu_si256(a), ones),
                                                _mm256_maddubs_epi16(_mm256_loadu_si256(c), ones));
            const __m256i s1 = _mm256_add_epi16(_mm256_maddubs_epi16(_mm256_loadu_si256(a + 1), ones),
                                                _mm256_maddubs_epi16(_mm256_loadu_si256(c + 1), ones));
            const __m256i m0 = _mm256_srli_epi16(_mm256_add_epi16(s0, two), 2);
            const __m256i m1 = _mm256_srli_epi16(_mm256_add_epi16(s1, two), 2);
            // packus works per 128-bit lane: put the quarters back in order.
            const __m256i packed =
                _mm256_permute4x64_epi64(_mm256_packus_epi16(m0, m1), _MM_SHUFFLE(3, 1, 2, 0));
            if constexpr (Stream)
                _mm256_stream_si256(reinterpret_cast<__m256i*>(o + 32 * t), packed);
            else
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(o + 32 * t), packed);
        }
    }
}
#endif

// The 2x2 blocks of p (inside one source tile s) into their places in the
// destination tile d. Rows are walked with plain pointers so the block
// loop vectorises; pairs start at p.left, also when it is odd.
// The lines [ahead, aheadEnd) (the next tile's) are asked for a few per row
// pair: all at once, the requests would stall on the processor's queue of
// misses before the rows here are done.
template <class T, template <class> class Rule>
void halveTile(T* d, const T* s, const IRect& p, bool fetched, const char* ahead, const char* aheadEnd)
{
    const int pairs = (p.right - p.left) >> 1;
    const bool oddWidth = ((p.right - p.left) & 1) != 0;
    auto out = [&](int y) { return d + (((y >> 1) & 63) << kTileShift) + ((p.left >> 1) & 63); };
    auto row = [&](int y) { return s + ((y & 63) << kTileShift) + (p.left & 63); };
    // Ask for every line of the rows at once: a tile is its own page, and
    // line by line the reads would wait on memory one after another.
    const auto* first = reinterpret_cast<const char*>(row(p.top));
    const auto* end = reinterpret_cast<const char*>(row(p.bottom - 1) + (p.right - p.left));
    for (const char* c = first; !fetched && c < end; c += 64)
        __builtin_prefetch(c);
    const std::ptrdiff_t rowPairs = std::max(1, (p.bottom - p.top) >> 1);
    const std::ptrdiff_t perPair = ((aheadEnd - ahead + 63) / 64 + rowPairs - 1) / rowPairs * 64;
    int y = p.top;
    for (; y + 1 < p.bottom; y += 2) {
        for (const char* stop = std::min(aheadEnd, ahead + perPair); ahead < stop; ahead += 64)
            __builtin_prefetch(ahead);
        T* o = out(y);
        const T* a = row(y);
        const T* b = row(y + 1);
        int i = 0;
        if constexpr (std::is_same_v<Rule<T>, Average<T>>)
            i = averageBlocks(o, a, b, pairs);
        for (; i < pairs; ++i)
            o[i] = Rule<T>::block(a[2 * i], a[2 * i + 1], b[2 * i], b[2 * i + 1]);
        if (oddWidth)
            o[pairs] = Rule<T>::pair(a[2 * pairs], b[2 * pairs]);
    }
    if (y < p.bottom) {
        T* o = out(y);
        const T* a = row(y);
        for (int i = 0; i < pairs; ++i)
            o[i] = Rule<T>::pair(a[2 * i], a[2 * i + 1]);
        if (oddWidth)
            o[pairs] = a[2 * pairs];
    }
}

template <class T, template <class> class Rule>
bool halve(DataChannel& dst, const DataChannel& src, const IRect& srcRect0, ProgressData* progress)
{
    const IRect srcRect = srcRect0.intersected(src.rect());
    const int c0 = srcRect0.left >> kTileShift, r0 = srcRect0.top >> kTileShift;
    const int c1 = std::max(c0 + 1, (srcRect0.right + kTileSize - 1) >> kTileShift);
    const int r1 = std::max(r0 + 1, (srcRect0.bottom + kTileSize - 1) >> kTileShift);
    ProgressStageGuard stage = ProgressData::scopedStage(progress);
    const int steps = (c1 - c0) * (r1 - r0);
    if (progress)
        progress->setStepCount(steps);
    int stepped = 0;
    auto step = [&](int n) {
        if (!progress)
            return true;
        for (; n > 0; --n, ++stepped) {
            if (progress->isCancelled())
                return false;
            progress->step();
        }
        return true;
    };
    // The source tiles that meet the rectangle (all inside the source grid)
    // and the destination tiles they land in; parts outside the destination
    // are skipped, never written through a wrong tile.
    const int tc0 = srcRect.left >> kTileShift, tr0 = srcRect.top >> kTileShift;
    const int tc1 = (srcRect.right + kTileSize - 1) >> kTileShift;
    const int tr1 = (srcRect.bottom + kTileSize - 1) >> kTileShift;
    const int dc0 = tc0 >> 1, dc1 = std::min((tc1 + 1) >> 1, dst.tilesX());
    if (srcRect.isEmpty() || dc0 >= dc1)
        return step(steps);
    // A destination tile row and its (at most two) source tile rows are
    // attached at once, each under one hold of its channel's lock: per tile,
    // the lock would be a serial section every pool thread queues on.
    const int dcols = dc1 - dc0;
    const IRect written{srcRect.left / 2, srcRect.top / 2, (srcRect.right + 1) / 2, (srcRect.bottom + 1) / 2};
    const int scol0 = dc0 * 2 < tc0 ? tc0 : dc0 * 2;
    const int scol1 = std::min(tc1, dc1 * 2);
    const int scols = scol1 - scol0;
    RunBuffer<DataChannel::TileReadWrite, 8> out(static_cast<std::size_t>(dcols));
    RunBuffer<DataChannel::TileReadOnly, 16> in(static_cast<std::size_t>(2 * scols));
    struct Piece {
        const T* data;
        IRect part;
        T* dst;
    };
    // Kept by the thread from call to call: no allocation per call.
    thread_local std::vector<Piece> pieces;
#if defined(__SSE2__)
    const bool avx2 = Simd::avx2Available();
    // A destination row of this many tiles and its sources (four times its
    // bytes) pass the core's 512 KiB cache before the row ends: nobody reads
    // the first tiles back from there, so whole tiles skip the caches.
    const bool stream = dcols >= kStreamTiles;
    using Whole = void (*)(std::uint8_t*, const std::uint8_t* const*, Ahead);
    static constexpr Whole kWhole[2][2][2] = {
        {{halveWholeU8Sse2<1, false>, halveWholeU8Sse2<2, false>},
         {halveWholeU8Sse2<1, true>, halveWholeU8Sse2<2, true>}},
        {{halveWholeU8Avx2<1, false>, halveWholeU8Avx2<2, false>},
         {halveWholeU8Avx2<1, true>, halveWholeU8Avx2<2, true>}}};
#endif
    for (int dr = tr0 >> 1; dr <= (tr1 - 1) >> 1 && dr < dst.tilesY(); ++dr) {
        const int sr0 = std::max(tr0, 2 * dr), sr1 = std::min(tr1, 2 * dr + 2);
        // A row wholly inside the halved rectangle is written whole: shared
        // tiles there need no copy of their old content.
        const bool whole = written.top <= dr << kTileShift && written.bottom >= (dr + 1) << kTileShift &&
                           written.left <= dc0 << kTileShift && written.right >= dc1 << kTileShift;
        DataChannel::TileReadWrite::attachRun(out.data(), &dst, dst.tileNumber(dc0, dr), dcols, whole);
        for (int sr = sr0; sr < sr1; ++sr)
            DataChannel::TileReadOnly::attachRun(in.data() + std::size_t(sr - sr0) * std::size_t(scols), &src,
                                                 src.tileNumber(scol0, sr), scols);
        // In destination order, each destination tile's sources in turn.
        pieces.clear();
        for (int dc = dc0; dc < dc1; ++dc) {
            DataChannel::TileReadWrite& w = out[std::size_t(dc - dc0)];
            if (!w.isAttached())
                continue;
            T* d = w.dataAs<T>();
            for (int sr = sr0; sr < sr1; ++sr)
                for (int sc = std::max(scol0, 2 * dc); sc < std::min(scol1, 2 * dc + 2); ++sc) {
                    const IRect tile{sc << kTileShift, sr << kTileShift, (sc + 1) << kTileShift,
                                     (sr + 1) << kTileShift};
                    const IRect p = tile.intersected(srcRect);
                    const DataChannel::TileReadOnly& r =
                        in[std::size_t(sr - sr0) * std::size_t(scols) + std::size_t(sc - scol0)];
                    if (r.isUniform()) {
                        T v;
                        r.value(&v);
                        const int count = (p.right - p.left + 1) >> 1;
                        for (int y = p.top; y < p.bottom; y += 2) {
                            T* o = d + (((y >> 1) & 63) << kTileShift) + ((p.left >> 1) & 63);
                            std::fill(o, o + count, v);
                        }
                    } else {
                        pieces.push_back({r.dataAs<T>(), p, d});
                    }
                }
        }
        // While one tile is halved, the next one's lines are already on
        // their way (each tile is its own page, where the processor's own
        // prefetching stops).
        auto lines = [&](std::size_t k, const char*& first, const char*& end) {
            if (k < pieces.size()) {
                const Piece& n = pieces[k];
                first = reinterpret_cast<const char*>(n.data + ((n.part.top & 63) << kTileShift));
                end = reinterpret_cast<const char*>(n.data + (((n.part.bottom - 1) & 63) << kTileShift) + 64);
            }
        };
        for (std::size_t k = 0; k < pieces.size(); ++k) {
#if defined(__SSE2__)
            if constexpr (std::is_same_v<T, std::uint8_t> && std::is_same_v<Rule<T>, Average<T>>) {
                // Whole tiles, and a whole left tile with its whole right
                // neighbour as one destination line each row.
                auto whole = [&](std::size_t i) {
                    const IRect& q = pieces[i].part;
                    return ((q.left | q.top) & 63) == 0 && q.right - q.left == kTileSize &&
                           q.bottom - q.top == kTileSize;
                };
                if (whole(k)) {
                    const bool two = k + 1 < pieces.size() && (pieces[k].part.left & kTileSize) == 0 &&
                                     pieces[k + 1].dst == pieces[k].dst &&
                                     pieces[k + 1].part.top == pieces[k].part.top &&
                                     pieces[k + 1].part.left == pieces[k].part.right && whole(k + 1);
                    const std::size_t used = two ? 2 : 1;
                    Ahead ahead;
                    for (std::size_t r = 0; r < 2; ++r)
                        lines(k + used + r, ahead.next[r], ahead.end[r]);
                    if (k == 0)
                        for (std::size_t i = 0; i < used; ++i) {
                            const char *c = nullptr, *e = nullptr;
                            for (lines(i, c, e); c < e; c += 64)
                                __builtin_prefetch(c);
                        }
                    const std::uint8_t* from[2] = {pieces[k].data, two ? pieces[k + 1].data : nullptr};
                    std::uint8_t* o = pieces[k].dst + (((pieces[k].part.top >> 1) & 63) << kTileShift) +
                                      ((pieces[k].part.left >> 1) & 63);
                    kWhole[avx2][stream][two](o, from, ahead);
                    k += used - 1;
                    continue;
                }
            }
#endif
            const char *first = nullptr, *end = nullptr;
            lines(k + 1, first, end);
            halveTile<T, Rule>(pieces[k].dst, pieces[k].data, pieces[k].part, k > 0, first, end);
        }
#if defined(__SSE2__)
        if (stream)
            _mm_sfence();  // streamed lines land before the tiles are let go
#endif
        if (!step((sr1 - sr0) * (std::min(tc1, 2 * dc1) - tc0)))
            return false;
    }
    return step(steps - stepped);
}

template <template <class> class Rule>
bool halveDispatch(DataChannel& dst, const DataChannel& src, const IRect& dstRect, const IRect& srcRect,
                   ProgressData* progress)
{
    const IRect halved{srcRect.left / 2, srcRect.top / 2, (srcRect.right + 1) / 2, (srcRect.bottom + 1) / 2};
    if (dstRect != halved || dst.type() != src.type())
        return false;
    switch (src.type()) {
    case kTypeUInt8:
        return halve<std::uint8_t, Rule>(dst, src, srcRect, progress);
    case kTypeUInt16:
        return halve<std::uint16_t, Rule>(dst, src, srcRect, progress);
    case kTypeFloat:
        return halve<float, Rule>(dst, src, srcRect, progress);
    case kTypeDouble:
        return halve<double, Rule>(dst, src, srcRect, progress);
    default:
        return false;
    }
}

} // namespace

bool DataChannel::halveAverage(const DataChannel& src, const IRect& dstRect, const IRect& srcRect,
                               ProgressData* progress)
{
    return halveDispatch<Average>(*this, src, dstRect, srcRect, progress);
}

bool DataChannel::halveSample(const DataChannel& src, const IRect& dstRect, const IRect& srcRect,
                              ProgressData* progress)
{
    return halveDispatch<Sample>(*this, src, dstRect, srcRect, progress);
}

} // namespace Orvik::DataStorage
