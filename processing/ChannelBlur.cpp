#include "processing/ChannelBlur.h"

#include "processing/simd/BoxPass.h"
#include "processing/simd/BoxPassAvx2.h"
#include "processing/simd/CpuLevel.h"
#include "storage/DataChannel.h"
#include "storage/JobsPool.h"
#include "storage/ParallelFor.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>

namespace Orvik::DataStorage {

namespace {

constexpr float kTolerance = 0.000001f;

template <class T> constexpr int typeCode()
{
    if constexpr (std::is_same_v<T, std::uint8_t>)
        return -1;
    else if constexpr (std::is_same_v<T, std::uint16_t>)
        return -2;
    else
        return -3;
}

// Per element type: the band value of a loaded element, the value of a
// uniform tile, and the conversion of a result back.
template <class T> struct BlurElement;
template <> struct BlurElement<std::uint8_t> {
    static constexpr float max = 255.0f;
    static float load(std::uint8_t v) { return float(v); }
    static float load(std::uint8_t v, std::uint8_t w) { return float(w) * float(v) * 0.003921569f; }
    static float uniform(std::uint8_t v, std::uint8_t w) { return (float(v) * float(w)) / 255.0f; }
};
template <> struct BlurElement<std::uint16_t> {
    static constexpr float max = 65535.0f;
    static float load(std::uint16_t v) { return float(v); }
    static float load(std::uint16_t v, std::uint16_t w) { return float(w) * float(v) * 0.000015259022f; }
    static float uniform(std::uint16_t v, std::uint16_t w) { return (float(v) * float(w)) / 65535.0f; }
};
template <> struct BlurElement<float> {
    static constexpr float max = 1.0f;
    static float load(float v) { return v; }
    static float load(float v, float w) { return w * v; }
    static float uniform(float v, float w) { return v * w; }
};

// Round half away from zero, saturated to the type (NaN gives 0); floats
// are limited to 0..1 only when asked.
template <class T> inline T storeElement(float v, bool clamp)
{
    if constexpr (std::is_same_v<T, float>) {
        return clamp ? std::min(std::max(v, 0.0f), 1.0f) : v;
    } else {
        (void)clamp;
        if (!(v > 0.0f))
            return 0;
        const float r = v + 0.5f;
        if (r >= BlurElement<T>::max)
            return T(BlurElement<T>::max);
        return T(r);
    }
}

// storeElement over a row; the vector form makes the same choices.
template <class T> void storeRow(T* d, const float* v, int n, bool clamp)
{
    int i = 0;
#if defined(__SSE2__)
    if constexpr (std::is_same_v<T, float>) {
        if (!clamp) {
            std::memcpy(d, v, std::size_t(n) * sizeof(float));
            return;
        }
        // max(0, x) and min(1, x) keep a NaN and -0 as the scalar form does.
        const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
        for (; i + 4 <= n; i += 4)
            _mm_storeu_ps(d + i, _mm_min_ps(one, _mm_max_ps(zero, _mm_loadu_ps(v + i))));
    } else {
        // Non-positive and NaN give 0; v + 0.5 is limited to the maximum
        // (a NaN sum too, then masked) and truncated.
        const __m128 zero = _mm_setzero_ps(), half = _mm_set1_ps(0.5f),
                     max = _mm_set1_ps(BlurElement<T>::max);
        auto convert = [&](const float* p) {
            const __m128 x = _mm_loadu_ps(p);
            const __m128 r = _mm_min_ps(_mm_add_ps(x, half), max);
            return _mm_and_si128(_mm_cvttps_epi32(r), _mm_castps_si128(_mm_cmpgt_ps(x, zero)));
        };
        if constexpr (std::is_same_v<T, std::uint8_t>) {
            if (Simd::avx2Available())
                i = narrowBlurBytesAvx2(d, v, n);
            for (; i + 16 <= n; i += 16) {
                const __m128i a = _mm_packs_epi32(convert(v + i), convert(v + i + 4));
                const __m128i b = _mm_packs_epi32(convert(v + i + 8), convert(v + i + 12));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(a, b));
            }
        } else {
            const __m128i bias = _mm_set1_epi32(32768), flip = _mm_set1_epi16(-32768);
            for (; i + 8 <= n; i += 8) {
                const __m128i a = _mm_sub_epi32(convert(v + i), bias);
                const __m128i b = _mm_sub_epi32(convert(v + i + 4), bias);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                                 _mm_xor_si128(_mm_packs_epi32(a, b), flip));
            }
        }
    }
#endif
    for (; i < n; ++i)
        d[i] = storeElement<T>(v[i], clamp);
}

bool cancelled(const ProgressData* progress)
{
    return progress && progress->isCancelled();
}

IRect tileRectOf(const IRect& r)
{
    IRect t{r.left >> 6, r.top >> 6, (r.right + 63) >> 6, (r.bottom + 63) >> 6};
    if (t.right <= t.left)
        t.right = t.left + 1;
    if (t.bottom <= t.top)
        t.bottom = t.top + 1;
    return t;
}

IRect widened(const IRect& r, int dx, int dy)
{
    return {r.left - dx, r.top - dy, r.right + dx, r.bottom + dy};
}

constexpr std::size_t kTileFloats = 4096;
// Floats between a band's rings, so a pass's stores and the next
// position's loads are never a multiple of 4 KiB apart (the processor
// would take them for one address and wait).
constexpr std::size_t kSkew = 32;

// Window sum around l - 1 when every position before l holds x[l]; row(c)
// gives the 64 lanes of position c (at most count - 1).
template <class Row>
void initialiseSums(Row row, float* sums, const ExtendedBoxKernel& k, int l, int count, int lanes)
{
    const int r = k.radius;
    auto x = [&](int q, int lane) { return row(std::min(q, count - 1))[lane]; };
    for (int lane = 0; lane < lanes; ++lane) {
        float t = (float(r) * k.inner + k.outer) * x(l, lane);
        for (int q = l; q <= l + r - 2; ++q)
            t = t + k.inner * x(q, lane);
        sums[lane] = k.outer * x(l + r - 1, lane) + t;
    }
}

// The same with the band kept as a ring of slots tiles.
void initialiseSums(const float* in, int slots, float* sums, const ExtendedBoxKernel& k, int l, int count,
                    int lanes)
{
    initialiseSums(
        [&](int c) {
            const int t = c >> 6;
            return in + (std::size_t(t < slots ? t : t & (slots - 1)) * 64 + std::size_t(c & 63)) * 64;
        },
        sums, k, l, count, lanes);
}

// The first `lanes` lanes of positions rows (64 floats apart) set to v.
void fillPositions(float* rows, int positions, int lanes, float v)
{
    for (int y = 0; y < positions; ++y)
        std::fill(rows + std::size_t(64) * y, rows + std::size_t(64) * y + lanes, v);
}

// A pass has finished tile t of a band: the progress step, and the last
// pass's tile handed on. False when cancelled.
template <class Done> bool finishTile(ProgressData* progress, bool last, int t, Done& done)
{
    if (cancelled(progress))
        return false;
    if (progress)
        progress->step();
    if (last)
        done(t);
    return true;
}

// Marks the uniform tiles of a band (query(l, value) tells whether tile l
// is uniform and its value), then which need no computation and which no
// pass reads. A uniform tile whose value differs from the uniform tile
// before it by more than the tolerance counts as detail. With from > 0 the
// band grows from the `from` tiles an earlier call marked: only the new
// tiles are asked about and only the flags they can change are redone.
template <class Query>
void classifyTiles(BlurTileFlags& f, int rows, const ExtendedBoxKernel& k, Query query, int from = 0)
{
    if (from == 0) {
        f.uniform.assign(std::size_t(rows), false);
        f.settled.assign(std::size_t(rows), false);
        f.unread.assign(std::size_t(rows), false);
        f.anyUniform = false;
    } else {
        f.uniform.resize(std::size_t(rows), false);
        f.settled.resize(std::size_t(rows), false);
        f.unread.resize(std::size_t(rows), false);
    }
    f.values.resize(std::size_t(rows));
    bool previousUniform = from > 0 && f.uniform[std::size_t(from - 1)];
    float previous = previousUniform ? f.values[std::size_t(from - 1)] : 0.0f;
    bool any = f.anyUniform;
    for (int l = from; l < rows; ++l) {
        float candidate = 0.0f;
        bool uniform = query(l, candidate);
        if (uniform) {
            if (previousUniform && std::fabs(candidate - previous) > kTolerance) {
                uniform = false;
            } else {
                f.values[std::size_t(l)] = candidate;
                previous = candidate;
            }
        }
        f.uniform[std::size_t(l)] = uniform;
        previousUniform = uniform;
        any = any || uniform;
    }
    f.anyUniform = any;
    if (!any)
        return;
    // A flag reads its neighbours within the reach (those past the end count as set).
    const int settledFrom = std::max(0, from - std::max(k.allPassTileReach, 0));
    erodeTileFlags(f.settled, f.uniform, rows, k.allPassTileReach, settledFrom);
    erodeTileFlags(f.unread, f.settled, rows, k.tileReach, std::max(0, settledFrom - std::max(k.tileReach, 0)));
}

// Tiles a ring holds: the 2 * reach + 1 read at once, rounded up to a
// power of two, or the whole band when that is no more.
int ringSlots(const ExtendedBoxKernel& k, int rows)
{
    int slots = 1;
    while (slots < 2 * k.tileReach + 1)
        slots *= 2;
    return slots >= rows ? rows : slots;
}

// One band (64 lanes) through every pass, tile by tile: pass j runs
// (j + 1) * lag tiles behind the loading, so each pass finds the tiles it
// reads (within the kernel's tile reach) already written by the one before
// and the rings only hold the tiles still read. The order of operations
// per lane is that of whole-band passes, so results do not depend on it.
class BandRun {
public:
    BandRun(BlurBandState& state, const BlurTileFlags& flags, const ExtendedBoxKernel& k, int rows, int count,
            int lanes, bool ownInput)
        : s_(state), f_(flags), k_(k), rows_(rows), count_(count), lanes_(lanes), lag_(k.tileReach),
          own_(ownInput)
    {
    }

    // Sizes and clears the state for a new band.
    static void prepare(BlurBandState& s, const ExtendedBoxKernel& k, int rows, bool ownInput)
    {
        s.slotCount = ringSlots(k, rows);
        const std::size_t rings = std::size_t(ownInput ? k.passes : k.passes - 1);
        const std::size_t length = rings * (std::size_t(s.slotCount) * kTileFloats + kSkew);
        if (s.rings.size() < length)
            s.rings.assign(length, 0.0f);
        s.sums.assign(std::size_t(64 * k.passes), 0.0f);
        if (s.tile.size() < kTileFloats)
            s.tile.assign(kTileFloats, 0.0f);
        s.initialised.assign(std::size_t(k.passes), 0);
        s.step = 0;
    }

    int lastStep() const { return rows_ - 1 + k_.passes * lag_; }

    // Runs steps up to `until`. load(l, ring tile) fills the loaded values
    // of tile l; lastOut(t) gives where the last pass writes tile t
    // (transposed, stride 64); done(t) takes the finished tile t. Returns
    // false when cancelled.
    template <class Load, class LastOut, class Done>
    bool advance(int until, const float* input, ProgressData* progress, Load load, LastOut lastOut, Done done)
    {
        const auto pass = !hasSSE()                ? &extendedBoxPassRing
                          : Simd::avx2Available() ? &extendedBoxPassRingAvx2
                                                  : &extendedBoxPassRingSSE;
        const int passes = k_.passes;
        until = std::min(until, lastStep());
        for (; s_.step <= until; ++s_.step) {
            const int st = s_.step;
            if (own_ && st < rows_) {
                const bool u = f_.uniform[std::size_t(st)];
                if (!u)
                    load(st, ring(0, st), nullptr);
                else if (!f_.unread[std::size_t(st)])
                    fillRows(ring(0, st), st, lanes_, f_.values[std::size_t(st)]);
            }
            for (int j = 0; j < passes; ++j) {
                const int t = st - (j + 1) * lag_;
                if (t < 0 || t >= rows_)
                    continue;
                const bool last = j == passes - 1;
                const float* in = own_ || j > 0 ? ringBase(j) : input;
                const int inSlots = own_ || j > 0 ? s_.slotCount : rows_;
                if (!f_.settled[std::size_t(t)]) {
                    float* sums = s_.sums.data() + 64 * j;
                    if (!s_.initialised[std::size_t(j)]) {
                        initialiseSums(in, inSlots, sums, k_, 64 * t, count_, (lanes_ + 3) & ~3);
                        s_.initialised[std::size_t(j)] = 1;
                    }
                    float* out = last ? lastOut(t) : ring(j + 1, t);
                    pass(in, inSlots, out, sums, k_, t, count_, lanes_, 64, last);
                } else if (!last && !f_.unread[std::size_t(t)]) {
                    fillRows(ring(j + 1, t), t, 64, f_.values[std::size_t(t)]);
                }
                if (!finishTile(progress, last, t, done))
                    return false;
            }
        }
        return true;
    }

private:
    float* ringBase(int j)
    {
        const std::size_t i = std::size_t(own_ ? j : j - 1);
        return s_.rings.data() + i * (std::size_t(s_.slotCount) * kTileFloats + kSkew);
    }
    float* ring(int j, int t) { return ringBase(j) + std::size_t(t % s_.slotCount) * kTileFloats; }

    // Positions of tile t (within count) of the first `lanes` lanes.
    void fillRows(float* tile, int t, int lanes, float v) const
    {
        fillPositions(tile, std::min(64, count_ - 64 * t), lanes, v);
    }

    BlurBandState& s_;
    const BlurTileFlags& f_;
    const ExtendedBoxKernel& k_;
    int rows_;
    int count_;
    int lanes_;
    int lag_;
    bool own_;
};

// Positions the one-sweep passes advance by (16 measured a few per cent
// faster than 8 on one thread: half the calls and their set-up),
// and the largest radius they take (above it a band's rings of whole
// tiles serve as well).
constexpr int kSweepChunk = 16;
constexpr int kSweepMaxRadius = 24;
std::atomic<int> sweepOverride{-1};

int powerOfTwoAtLeast(int n)
{
    int v = 1;
    while (v < n)
        v *= 2;
    return v;
}

// One band through every pass in one sweep: pass j runs (j + 1) * lag
// chunks of kSweepChunk positions behind the loading (lag covers the
// radius; three passes of a small radius run staggered on one chunk
// instead), so each pass reads positions the one before has just written,
// and the passes' windows hold a few dozen positions instead of rings of
// whole tiles: a band's state stays a few kilobytes wherever it pauses.
// Tiles are loaded whole into a window of two tiles. The uniform tiles are
// handled as by BandRun (settled tiles skipped, their values filled where
// read; the sums start at the first computed tile), and each lane's steps
// come in the same order, so the results are the same.
class SweepRun {
public:
    // input, when given, holds the loaded values in place of the state's
    // first window: position q at input + (q & (inputSpan - 1)) * 64, all
    // but the uniform tiles written before the sweep loads them (a power of
    // two inputSpan of at least the state's own).
    // With bytes (8-bit elements loaded unweighted), a full band whose
    // three passes run at once keeps its loaded tiles as bytes: the passes
    // widen them as they read, and the positions a pass reads elsewhere are
    // widened into the first window just before.
    // With narrowed, the last pass's results go on as 8-bit elements the
    // way storeRow converts them: lane l's positions of the tile at
    // narrowed + l * 64 (the float tile of lastOut serves as scratch).
    SweepRun(BlurBandState& state, const BlurTileFlags& flags, const ExtendedBoxKernel& k, int count,
             int lanes, float* input = nullptr, int inputSpan = 0, bool bytes = false,
             std::uint8_t* narrowed = nullptr)
        : s_(state), f_(flags), k_(k), count_(count), lanes_(lanes), lag_(lagOf(k)),
          loadSpan_(input ? inputSpan : loadSpanOf(k)), span_(spanOf(k)), input_(input),
          bytes_(bytes && !input && lanes == 64 && staggered() && hasSSE() && Simd::avx2Available()),
          narrowed_(narrowed)
    {
    }

    static bool serves(const ExtendedBoxKernel& k)
    {
        const int forced = sweepOverride.load(std::memory_order_relaxed);
        return forced >= 0 ? forced != 0 && k.radius <= kSweepMaxRadius : k.radius <= kSweepMaxRadius;
    }

    static std::size_t stateFloats(const ExtendedBoxKernel& k)
    {
        return std::size_t(loadSpanOf(k) + (k.passes - 1) * spanOf(k)) * 64 + std::size_t(k.passes) * kSkew +
               bytesFloats(k);
    }

    static void prepare(BlurBandState& s, const ExtendedBoxKernel& k)
    {
        const std::size_t length = stateFloats(k);
        if (s.rings.size() < length)
            s.rings.assign(length, 0.0f);
        s.sums.assign(std::size_t(64 * k.passes), 0.0f);
        s.initialised.assign(std::size_t(k.passes), 0);
        s.step = 0;
    }

    int lastStep() const { return chunks() - 1 + tail(); }
    // The step after which the last pass has finished tile t.
    int stepFinishing(int t) const
    {
        return std::min(lastStep(),
                        (std::min(64 * t + 64, count_) + kSweepChunk - 1) / kSweepChunk - 1 + tail());
    }

    // As BandRun::advance, for a band that loads its own input.
    template <class Load, class LastOut, class Done>
    bool advance(int until, ProgressData* progress, Load load, LastOut lastOut, Done done)
    {
        const auto pass = !hasSSE()                ? &extendedBoxPassWindow
                          : Simd::avx2Available() ? &extendedBoxPassWindowAvx2
                                                  : &extendedBoxPassWindowSSE;
        const int passes = k_.passes, n = chunks(), lanes = (lanes_ + 3) & ~3;
        until = std::min(until, lastStep());
        for (; s_.step <= until; ++s_.step) {
            const int st = s_.step;
            const int first = st * kSweepChunk;
            if (first < count_ && (first & 63) == 0) {
                const int t = first >> 6;
                const std::size_t at = std::size_t(first & (loadSpan_ - 1)) * 64;
                float* to = window(0) + at;
                std::uint8_t* toBytes = bytes_ ? bytes() + at : nullptr;
                const int positions = std::min(64, count_ - first);
                if (!f_.uniform[std::size_t(t)])
                    load(t, to, toBytes);
                else if (!f_.unread[std::size_t(t)] && bytes_)
                    // A uniform value of loaded bytes is a whole number in 0..255.
                    std::memset(toBytes, int(f_.values[std::size_t(t)]), std::size_t(positions) * 64);
                else if (!f_.unread[std::size_t(t)])
                    fillPositions(to, positions, lanes_, f_.values[std::size_t(t)]);
            }
            // Without AVX-512F the passes at once gain only by widening and
            // narrowing 8-bit elements inside them; floats run faster apart.
            if (staggered() && pass == &extendedBoxPassWindowAvx2 && lanes == 64 &&
                (bytes_ || narrowed_ || boxPassAvx512Available())) {
                // A chunk inside the band whose tiles are all computed: the
                // three passes at once, then the tiles they finished.
                const int c = st - lag_, b = c * kSweepChunk, reach = b + kSweepChunk + 3 * k_.radius;
                if (c >= 1 && reach <= count_ && s_.initialised[0] && s_.initialised[1] &&
                    s_.initialised[2] && !f_.settled[std::size_t(b >> 6)] &&
                    !f_.settled[std::size_t((reach - k_.radius - 1) >> 6)] &&
                    threePassesAt(b, lastOut(b >> 6) + (b & 63))) {
                    for (int j = 0; j < passes; ++j) {
                        const int end = b + kSweepChunk + (passes - 1 - j) * k_.radius;
                        if ((end & ~63) > end - kSweepChunk &&
                            !finishTile(progress, j == passes - 1, (end >> 6) - 1, done))
                            return false;
                    }
                    continue;
                }
            }
            for (int j = 0; j < passes; ++j) {
                // Pass j's positions this step, split where tiles end and
                // where the window its results go to wraps.
                int from, to;
                if (staggered()) {
                    const int c = st - lag_, ahead = (passes - 1 - j) * k_.radius;
                    if (c < 0 || c >= n)
                        continue;
                    from = c == 0 ? 0 : std::min(c * kSweepChunk + ahead, count_);
                    to = c == n - 1 ? count_ : std::min(c * kSweepChunk + kSweepChunk + ahead, count_);
                } else {
                    const int c = st - (j + 1) * lag_;
                    if (c < 0 || c >= n)
                        continue;
                    from = c * kSweepChunk;
                    to = std::min(from + kSweepChunk, count_);
                }
                for (int b = from, e; b < to; b = e) {
                    const int t = b >> 6;
                    const bool last = j == passes - 1;
                    e = std::min(to, 64 * t + 64);
                    if (!last)
                        e = std::min(e, (b | (span_ - 1)) + 1);
                    const float* in = window(j);
                    const int mask = (j == 0 ? loadSpan_ : span_) - 1;
                    float* out = last ? nullptr : window(j + 1) + std::size_t(b & (span_ - 1)) * 64;
                    if (!f_.settled[std::size_t(t)]) {
                        float* sums = s_.sums.data() + 64 * j;
                        if (j == 0 && bytes_)
                            widenRead(b, e);
                        if (!s_.initialised[std::size_t(j)]) {
                            initialiseSums([&](int q) { return in + std::size_t(q & mask) * 64; }, sums, k_,
                                           b, count_, lanes);
                            s_.initialised[std::size_t(j)] = 1;
                        }
                        if (last) {
                            float* o = lastOut(t);
                            pass(in, mask, o, sums, k_, b, e, count_, lanes, 64 * t, 64, true);
                            if (narrowed_)
                                narrowLanes(o + (b - 64 * t), narrowed_ + (b - 64 * t), e - b);
                        } else
                            pass(in, mask, out, sums, k_, b, e, count_, lanes, b, 64, false);
                    } else if (!last && !f_.unread[std::size_t(t)]) {
                        fillPositions(out, e - b, 64, f_.values[std::size_t(t)]);
                    }
                    if (e != std::min(64 * t + 64, count_))
                        continue;
                    if (!finishTile(progress, last, t, done))
                        return false;
                }
            }
        }
        return true;
    }

private:
    static int lagOf(const ExtendedBoxKernel& k) { return (k.radius + kSweepChunk - 1) / kSweepChunk; }
    // Three passes of a radius up to 3 run on one chunk a step, pass j
    // (2 - j) * radius positions ahead of the last (the loading, a chunk
    // ahead, covers the 3 * radius the first reads beyond it, and the
    // windows the 2 * radius + 17 positions a pass spans), so they can run
    // at once; else pass j runs (j + 1) * lag chunks behind the loading.
    bool staggered() const { return k_.passes == 3 && k_.radius <= 3; }
    int tail() const { return staggered() ? lag_ : k_.passes * lag_; }
    // A pass reads back radius + 1 positions from the chunk it computes and
    // the pass before runs lag chunks ahead of it (staggered, radius
    // positions ahead: a window then holds the 2 * radius + 17 positions a
    // pass spans, and a small one stays in the first-level cache); the
    // loading runs a tile at a time.
    static int spanOf(const ExtendedBoxKernel& k)
    {
        if (k.passes == 3 && k.radius <= 3)
            return powerOfTwoAtLeast(2 * k.radius + 1 + kSweepChunk);
        return powerOfTwoAtLeast(k.radius + 1 + (lagOf(k) + 1) * kSweepChunk);
    }
    static int loadSpanOf(const ExtendedBoxKernel& k)
    {
        return powerOfTwoAtLeast(64 + lagOf(k) * kSweepChunk + k.radius + 1);
    }

    int chunks() const { return (count_ + kSweepChunk - 1) / kSweepChunk; }

    // The three passes at once over the chunk at b, the last one's results
    // to out (floats) or the narrowed tile.
    bool threePassesAt(int b, float* out)
    {
        const int mask0 = loadSpan_ - 1, mask = span_ - 1;
        float* sums = s_.sums.data();
        if (bytes_)
            return extendedBoxThreePasses(bytes(), mask0, window(1), window(2), mask, out, 64, sums, k_, b);
        if (narrowed_)
            return extendedBoxThreePasses(window(0), mask0, window(1), window(2), mask, narrowed_ + (b & 63),
                                          64, sums, k_, b);
        return extendedBoxThreePasses(window(0), mask0, window(1), window(2), mask, out, 64, sums, k_, b);
    }

    // Room for a loading window of bytes after the float windows.
    static std::size_t bytesFloats(const ExtendedBoxKernel& k)
    {
        return std::size_t(loadSpanOf(k)) * 64 / sizeof(float) + kSkew;
    }
    std::uint8_t* bytes()
    {
        return reinterpret_cast<std::uint8_t*>(s_.rings.data() + stateFloats(k_) - bytesFloats(k_) + kSkew);
    }
    // The loaded positions the first pass reads for positions b .. e - 1
    // (and its sums' start at b), from the bytes into the first window.
    void widenRead(int b, int e)
    {
        const int lo = std::max(0, b - k_.radius - 1), hi = std::min(count_ - 1, e + k_.radius - 1);
        const int mask = loadSpan_ - 1;
        for (int q = lo; q <= hi; ++q)
            widenBytesAvx2(bytes() + std::size_t(q & mask) * 64, window(0) + std::size_t(q & mask) * 64, 64);
    }

    // Lane l's n results at v + 64 * l to the narrowed tile, as storeRow
    // converts them (a sweep's chunks all at once where AVX2 allows).
    void narrowLanes(const float* v, std::uint8_t* d, int n)
    {
        const int done = hasSSE() && Simd::avx2Available() ? narrowBlurByteRowsAvx2(d, v, n, lanes_, 64) : 0;
        if (done < n)
            for (int l = 0; l < lanes_; ++l)
                storeRow(d + 64 * l + done, v + 64 * l + done, n - done, false);
    }

    float* window(int j)
    {
        if (j == 0 && input_)
            return input_;
        return s_.rings.data() + (j == 0 ? 0 : std::size_t(loadSpanOf(k_) + (j - 1) * span_) * 64) +
               std::size_t(j) * kSkew;
    }

    BlurBandState& s_;
    const BlurTileFlags& f_;
    const ExtendedBoxKernel& k_;
    int count_;
    int lanes_;
    int lag_;
    int loadSpan_;
    int span_;
    float* input_;
    bool bytes_;
    std::uint8_t* narrowed_;
};

// Stripe groups of tile rows pass from the vertical direction to the
// horizontal one; the vertical bands keep their state between groups when
// that state stays under kKeptStateBytes, else one group covers all. Each
// group swaps every band's state out and in again, so groups are as tall
// as kStripeBytes of stripes allow (between kMinGroupRows and
// kMaxGroupRows): at radius 2 a band's state is 12 stripe tiles.
constexpr int kMinGroupRows = 8;
constexpr int kMaxGroupRows = 16;
constexpr std::size_t kStripeBytes = std::size_t(32) << 20;
constexpr std::size_t kKeptStateBytes = std::size_t(64) << 20;
std::atomic<int> forcedGroupRows{0};

// With both directions in one sweep, a group's horizontal bands follow its
// vertical bands a few tile columns behind, so the tiles handed over live
// in a ring of a few columns that stays in cache instead of stripes of
// whole tile rows written out to memory and read back. A group's ring
// holds about kFusedBytes (taller groups swap the vertical states less
// often); on several threads each takes whole groups, one ring each.
constexpr std::size_t kFusedBytes = std::size_t(512) << 10;
std::atomic<int> fusedOverride{-1};

int groupRows(int cols)
{
    const int forced = forcedGroupRows.load(std::memory_order_relaxed);
    if (forced > 0)
        return forced;
    const std::size_t stripeRow = std::size_t(std::max(cols, 1)) * kTileFloats * sizeof(float);
    return int(std::clamp<std::size_t>(kStripeBytes / stripeRow, kMinGroupRows, kMaxGroupRows));
}

// Both directions of one blur: the vertical passes run down the tile
// columns into stripes of tile rows, transposed, and the horizontal passes
// run along each stripe into the destination.
template <class T> class AxesBlur {
public:
    AxesBlur(const DataChannel& src, DataChannel& dst, const DataChannel* loadWeight,
             const DataChannel* divideWeight, const ExtendedBoxKernel2D& kernel, BlurBuffers<T>& buffers,
             const BlurGeometry& g, const IRect& output, const IRect& bounds, bool clamp)
        : src_(src), dst_(dst), loadWeight_(loadWeight), divideWeight_(divideWeight), kx_(kernel.x),
          ky_(kernel.y), b_(buffers), tiles_(g.tileRect), q_(output), bounds_(bounds), clamp_(clamp)
    {
    }

    void run(ProgressData* progress)
    {
        const int cols = tiles_.width(), rows = tiles_.height();
        const bool sweep = SweepRun::serves(ky_);
        const std::size_t stateBytes =
            (sweep ? SweepRun::stateFloats(ky_)
                   : std::size_t(ky_.passes) * std::size_t(ringSlots(ky_, rows)) * kTileFloats) *
            sizeof(float);
        const int forced = forcedGroupRows.load(std::memory_order_relaxed);
        const int fusedOn = fusedOverride.load(std::memory_order_relaxed);
        const int threads = std::max(hardwareThreads, 1);
        const bool keepable = stateBytes * std::size_t(cols) <= kKeptStateBytes;
        // On several threads the groups share out the work, so there must
        // be more than one and the vertical states must be kept between them.
        fused_ = sweep && SweepRun::serves(kx_) && fusedOn != 0 && (threads == 1 || (rows > 1 && keepable));
        int groupLimit = groupRows(cols);
        if (fused_) {
            // Tiles a horizontal band reads ahead of the one it loads (its
            // flags need them), and the columns handed at a time.
            block_ = std::clamp(fusedOn > 0 ? fusedOn : 1, 1, cols);
            ringColumns_ = powerOfTwoAtLeast(block_ + kx_.allPassTileReach + kx_.tileReach + 1);
            if (forced <= 0) {
                groupLimit = int(std::clamp<std::size_t>(
                    kFusedBytes / (std::size_t(ringColumns_) * kTileFloats * sizeof(float)), 1, kMaxGroupRows));
                // At least a group per thread.
                if (threads > 1)
                    groupLimit = std::min(groupLimit, (rows + threads - 1) / threads);
            }
            if (threads > 1)
                groupLimit = std::min(groupLimit, rows - 1);
        }
        const bool keep = rows > groupLimit && keepable;
        const int group = keep ? groupLimit : rows;
        group_ = group;
        keep_ = keep;
        lanes_ = fused_ ? std::min(threads, (rows + group - 1) / group) : 1;
        // The stripes the destination needs.
        const int needTop = std::max(tiles_.top, q_.top >> 6),
                  needBottom = std::min(tiles_.bottom, (q_.bottom + 63) >> 6);
        if (progress)
            progress->setStepCount(ky_.passes * cols * rows +
                                   kx_.passes * cols * std::max(0, needBottom - needTop));

        b_.columnFlags.resize(std::size_t(cols));
        const std::size_t handed = std::size_t(cols) * std::size_t(rows);
        if (b_.background.size() != handed)
            b_.background.assign(handed, 0.0f);
        b_.handedUniform.assign(handed, 0);
        b_.handedValue.assign(handed, 0.0f);
        // On one thread: every query takes the source's lock, and threads
        // contending for it took longer than one alone.
        for (int c = 0; c < cols; ++c)
            classifyColumn(c);
        if (keep) {
            b_.columns.resize(std::size_t(cols));
            for (int c = 0; c < cols; ++c)
                prepareColumn(b_.columns[std::size_t(c)], sweep);
        }
        const std::size_t stripeFloats = std::size_t(fused_ ? ringColumns_ : cols) * kTileFloats;
        const std::size_t slots = std::size_t(lanes_) * std::size_t(group);
        if (b_.stripeValues.size() < slots * stripeFloats)
            b_.stripeValues.assign(slots * stripeFloats, 0.0f);
        b_.stripes.resize(slots);
        b_.stripeFlags.resize(slots);

        if (fused_) {
            runFused(progress, sweep, needTop, needBottom);
            return;
        }
        for (int g0 = 0; g0 < rows; g0 += group) {
            const int g1 = std::min(rows, g0 + group);
            if (!runColumns(0, cols, g0, g1, keep, sweep, progress))
                return;
            const int h0 = std::max(g0, needTop - tiles_.top), h1 = std::min(g1, needBottom - tiles_.top);
            if (!runRows(h0, h1, [&](int i) { return horizontalBand(i, i - g0, true, cols, progress); }))
                return;
        }
    }

private:
    float* stripe(int slot)
    {
        return b_.stripeValues.data() + std::size_t(slot) * std::size_t(tiles_.width()) * kTileFloats;
    }

    // The handed tile of tile column c in stripe slot.
    float* stripeTile(int slot, int c)
    {
        if (!fused_)
            return stripe(slot) + std::size_t(c) * kTileFloats;
        return b_.stripeValues.data() +
               (std::size_t(slot) * std::size_t(ringColumns_) + std::size_t(c & (ringColumns_ - 1))) * kTileFloats;
    }

    // Each group a block of columns at a time: the vertical bands of the
    // block, then every horizontal band of the group as far as the tiles
    // handed so far allow. Groups are claimed in order from one counter by
    // the threads running (each with its own ring and horizontal states);
    // a group's vertical bands wait for the group above to have handed the
    // same columns. A thread only ever waits for a group claimed before its
    // own, held by a thread that is running, so the lowest unfinished group
    // can always go on, however few threads take part.
    void runFused(ProgressData* progress, bool sweep, int needTop, int needBottom)
    {
        const int rows = tiles_.height();
        const int groups = (rows + group_ - 1) / group_;
        std::unique_ptr<std::atomic<int>[]> handed(new std::atomic<int>[std::size_t(groups)]);
        for (int g = 0; g < groups; ++g)
            handed[std::size_t(g)].store(0, std::memory_order_relaxed);
        std::atomic<int> nextGroup{0}, nextLane{0};
        std::atomic<bool> stopped{false};
        const std::uint32_t lanes = std::uint32_t(lanes_);
        Orvik::parallel_for(
            0, lanes,
            [&](std::uint32_t, std::uint32_t) {
                const int lane = nextLane.fetch_add(1, std::memory_order_relaxed);
                if (lane >= lanes_)
                    return;
                for (;;) {
                    const int g = stopped.load(std::memory_order_relaxed)
                                      ? groups
                                      : nextGroup.fetch_add(1, std::memory_order_relaxed);
                    if (g >= groups)
                        return;
                    bool finished = false;
                    try {
                        finished = runGroup(g, lane, handed.get(), stopped, progress, sweep, needTop, needBottom);
                    } catch (...) {
                        stopped.store(true, std::memory_order_relaxed);
                        throw;
                    }
                    if (!finished) {
                        stopped.store(true, std::memory_order_relaxed);
                        return;
                    }
                }
            },
            1, lanes);
    }

    // Group g of the ring of handed columns on this thread's lane. False when stopped.
    bool runGroup(int g, int lane, std::atomic<int>* handed, const std::atomic<bool>& stopped,
                  ProgressData* progress, bool sweep, int needTop, int needBottom)
    {
        const int cols = tiles_.width(), rows = tiles_.height();
        const int g0 = g * group_, g1 = std::min(rows, g0 + group_);
        const int h0 = std::max(g0, needTop - tiles_.top), h1 = std::min(g1, needBottom - tiles_.top);
        const int slot0 = lane * group_;
        // One group for all (one thread only): the vertical states need not be kept.
        SpareState spare(b_, !keep_);
        for (int c0 = 0; c0 < cols; c0 += block_) {
            const int c1 = std::min(cols, c0 + block_);
            if (g > 0 && !awaitColumns(handed[g - 1], c1, stopped))
                return false;
            for (int c = c0; c < c1; ++c) {
                BlurBandState& s = keep_ ? b_.columns[std::size_t(c)] : *spare.state;
                if (!keep_)
                    prepareColumn(s, sweep);
                if (!verticalBand(c, s, g0, g1, slot0, sweep, progress))
                    return false;
            }
            handed[g].store(c1, std::memory_order_release);
            prefetchRecords(c1, g0, g1, h0, h1);
            for (int i = h0; i < h1; ++i)
                if (!horizontalBand(i, slot0 + i - g0, c0 == 0, c1, progress))
                    return false;
        }
        return !cancelled(progress);
    }

    // The tile records the next column step attaches first (each a miss of
    // its own otherwise): the source tiles of column c1 and the destination
    // tiles the horizontal bands store next.
    void prefetchRecords(int c1, int g0, int g1, int h0, int h1) const
    {
        const int cols = tiles_.width(), rows = tiles_.height();
        if (c1 < cols)
            for (int r = g0; r < std::min(rows, g1 + 1); ++r)
                __builtin_prefetch(src_.tileRecord(src_.tileNumber(tiles_.left + c1, tiles_.top + r)), 1, 3);
        const int m = c1 - kx_.allPassTileReach - kx_.tileReach;
        if (m >= 0 && m < cols)
            for (int i = h0; i < h1; ++i)
                __builtin_prefetch(dst_.tileRecord(dst_.tileNumber(tiles_.left + m, tiles_.top + i)), 1, 3);
    }

    // A state lent from the stock for the scope, when asked.
    struct SpareState {
        SpareState(BlurBuffers<T>& b, bool take) : buffers(b), state(take ? b.takeSpare() : nullptr) {}
        ~SpareState()
        {
            if (state)
                buffers.giveBack(std::move(state));
        }
        BlurBuffers<T>& buffers;
        std::unique_ptr<BlurBandState> state;
    };

    // Until the group above has handed columns up to c1 - 1 (their vertical
    // states are then this group's to take on). False when stopped.
    static bool awaitColumns(const std::atomic<int>& handed, int c1, const std::atomic<bool>& stopped)
    {
        for (int spin = 0; handed.load(std::memory_order_acquire) < c1; ++spin) {
            if (stopped.load(std::memory_order_relaxed))
                return false;
            if (spin < 64) {
#if defined(__SSE2__)
                _mm_pause();
#endif
            } else {
                std::this_thread::yield();
            }
        }
        return true;
    }

    // The vertical bands of columns c0 .. c1 - 1 down to tile row g1 - 1 on
    // the pool. False when stopped.
    bool runColumns(int c0, int c1, int g0, int g1, bool keep, bool sweep, ProgressData* progress)
    {
        std::atomic<bool> stopped{false};
        Orvik::parallel_for(std::uint32_t(c0), std::uint32_t(c1), [&](std::uint32_t a, std::uint32_t e) {
            std::unique_ptr<BlurBandState> spare = keep ? nullptr : b_.takeSpare();
            for (std::uint32_t c = a; c < e && !stopped; ++c) {
                BlurBandState& s = keep ? b_.columns[c] : *spare;
                if (!keep)
                    prepareColumn(s, sweep);
                if (!verticalBand(int(c), s, g0, g1, 0, sweep, progress))
                    stopped = true;
            }
            if (spare)
                b_.giveBack(std::move(spare));
        });
        return !stopped && !cancelled(progress);
    }

    // band(i) for the stripes h0 .. h1 - 1 on the pool. False when one stopped.
    template <class Band> bool runRows(int h0, int h1, Band band)
    {
        if (h1 <= h0)
            return true;
        std::atomic<bool> stopped{false};
        Orvik::parallel_for(std::uint32_t(h0), std::uint32_t(h1), [&](std::uint32_t a, std::uint32_t e) {
            for (std::uint32_t i = a; i < e && !stopped; ++i)
                if (!band(int(i)))
                    stopped = true;
        });
        return !stopped;
    }

    // The flags of stripe i's first known tiles; from: those already marked.
    void classifyStripe(BlurTileFlags& f, int i, int known, int from)
    {
        classifyTiles(
            f, known, kx_,
            [&](int l, float& value) {
                const std::size_t k = handOff(l, i);
                if (!b_.handedUniform[k])
                    return false;
                value = b_.handedValue[k];
                return true;
            },
            from);
    }

    void prepareStripeState(BlurBandState& s)
    {
        if (divideWeight_ && s.weights.size() < kTileFloats)
            s.weights.assign(kTileFloats, 0.0f);
        if (s.elements.size() < kTileFloats)
            s.elements.assign(kTileFloats, 0.0f);
        if (s.tile.size() < kTileFloats)
            s.tile.assign(kTileFloats, 0.0f);
    }

    void classifyColumn(int c)
    {
        const int column = tiles_.left + c;
        const int tilesX = src_.tilesX();
        classifyTiles(b_.columnFlags[std::size_t(c)], tiles_.height(), ky_, [&](int l, float& value) {
            const int n = column + (tiles_.top + l) * tilesX;
            T w = T(BlurElement<T>::max);
            if (loadWeight_) {
                if (!loadWeight_->isTileUniform(n))
                    return false;
                loadWeight_->getTileValue(n, &w);
            }
            if (!src_.isTileUniform(n) && w != T(0))
                return false;
            value = 0.0f;
            if (!(loadWeight_ && w == T(0))) {
                T v;
                src_.getTileValue(n, &v);
                value = loadWeight_ ? BlurElement<T>::uniform(v, w) : BlurElement<T>::load(v);
            }
            return true;
        });
    }

    void prepareColumn(BlurBandState& s, bool sweep)
    {
        if (sweep)
            SweepRun::prepare(s, ky_);
        else
            BandRun::prepare(s, ky_, tiles_.height(), true);
    }

    // Column c of the tile rectangle down to the end of tile row g1 - 1,
    // its finished tiles into the stripes of rows g0 .. g1 - 1 (slots from slot0 on).
    bool verticalBand(int c, BlurBandState& s, int g0, int g1, int slot0, bool sweep, ProgressData* progress)
    {
        const int column = tiles_.left + c;
        const IRect band = IRect::intersected(
            IRect(64 * column, 64 * tiles_.top, 64 * column + 64, 64 * tiles_.bottom), bounds_);
        const int lanes = band.width(), count = band.height();
        const BlurTileFlags& f = b_.columnFlags[std::size_t(c)];
        auto block = [&](int t) { return stripeTile(slot0 + t - g0, c); };
        SourceTiles source(src_, loadWeight_);
        auto load = [&](int l, float* ring, std::uint8_t* bytes) {
            if (bytes)
                loadTileBytes(source, column, tiles_.top + l, bytes);
            else
                loadTile(source, column, tiles_.top + l, lanes, ring);
            // The band's next loaded tile, fetched while the passes run
            // over this one (the source is read from memory once).
            for (int m = l + 1; m < tiles_.height(); ++m)
                if (!f.uniform[std::size_t(m)]) {
                    source.fetchAhead(src_.tileNumber(column, tiles_.top + m));
                    break;
                }
        };
        auto done = [&](int t) {
            const int positions = std::min(64, count - 64 * t);
            float* o = block(t);
            if (f.settled[std::size_t(t)]) {
                // The uniform value over the tile's part within bounds.
                const float v = f.values[std::size_t(t)];
                for (int lane = 0; lane < lanes; ++lane)
                    std::fill(o + std::size_t(64) * lane, o + std::size_t(64) * lane + positions, v);
                hand(c, t, true, v);
                return;
            }
            hand(c, t, false, 0.0f);
            handComputed(c, t, o, lanes, positions);
        };
        if (sweep) {
            SweepRun run(s, f, ky_, count, lanes, nullptr, 0, std::is_same_v<T, std::uint8_t> && !loadWeight_);
            const int until = g1 >= tiles_.height() ? run.lastStep() : run.stepFinishing(g1 - 1);
            return run.advance(until, progress, load, block, done);
        }
        BandRun run(s, f, ky_, tiles_.height(), count, lanes, true);
        const int until = g1 >= tiles_.height() ? run.lastStep() : g1 - 1 + ky_.passes * ky_.tileReach;
        return run.advance(until, nullptr, progress, load, block, done);
    }

    // Row by row: the threads hand different tile rows, so they write apart
    // (column by column they shared cache lines), and a stripe reads its row in order.
    std::size_t handOff(int c, int i) const
    {
        return std::size_t(i) * std::size_t(tiles_.width()) + std::size_t(c);
    }

    void hand(int c, int i, bool uniform, float v)
    {
        const std::size_t k = handOff(c, i);
        b_.handedUniform[k] = uniform ? 1 : 0;
        if (uniform) {
            b_.handedValue[k] = v;
            b_.background[k] = v;
        }
    }

    // A computed tile handed over counts as uniform when all its elements
    // are bitwise equal, the part outside the bounds holding the tile's
    // background: the value it last had as a whole (0 at first), as a tile
    // store folds such tiles.
    void handComputed(int c, int i, const float* o, int lanes, int positions)
    {
        auto bits = [](float v) {
            std::uint32_t u;
            std::memcpy(&u, &v, 4);
            return u;
        };
        const std::uint32_t first = bits(o[0]);
        if (!(lanes == 64 && positions == 64) && bits(b_.background[handOff(c, i)]) != first)
            return;
        for (int lane = 0; lane < lanes; ++lane)
            for (int p = 0; p < positions; ++p)
                if (bits(o[std::size_t(64) * lane + std::size_t(p)]) != first)
                    return;
        hand(c, i, true, o[0]);
    }

    // The source (and load weight) tiles a vertical band reads: the one
    // being loaded and the next, held from when its lines were fetched.
    class SourceTiles {
    public:
        SourceTiles(const DataChannel& src, const DataChannel* weight)
            : values_{{&src, -1}, {&src, -1}}, weights_{{weight, -1}, {weight, -1}}, weighted_(weight != nullptr)
        {
        }
        const T* values(int n)
        {
            select(n);
            return values_[current_].template dataAs<T>();
        }
        const T* weights(int n)
        {
            select(n);
            return weights_[current_].template dataAs<T>();
        }
        void fetchAhead(int n)
        {
            fetch(values_[current_ ^ 1], n);
            if (weighted_)
                fetch(weights_[current_ ^ 1], n);
        }

    private:
        void select(int n)
        {
            if (values_[current_].tileNum() == n)
                return;
            current_ ^= 1;
            values_[current_].switchTo(n);
            if (weighted_)
                weights_[current_].switchTo(n);
        }
        static void fetch(DataChannel::TileReadOnly& t, int n)
        {
            t.switchTo(n);
            if (!t.isAttached() || t.isUniform())
                return;
            const char* p = reinterpret_cast<const char*>(t.data());
            for (std::size_t o = 0; o < kTileFloats * sizeof(T); o += 64)
                __builtin_prefetch(p + o, 0, 2);
        }

        DataChannel::TileReadOnly values_[2];
        DataChannel::TileReadOnly weights_[2];
        bool weighted_;
        int current_ = 0;
    };

    // Tile (column, row) of the source into 64-lane rows, weighted when asked.
    void loadTile(SourceTiles& source, int column, int row, int lanes, float* out)
    {
        const IRect r =
            IRect::intersected(IRect(64 * column, 64 * row, 64 * column + 64, 64 * row + 64), bounds_);
        const int n = src_.tileNumber(column, row);
        const T* v = source.values(n);
        if (loadWeight_) {
            const T* w = source.weights(n);
            for (int y = 0; y < r.height(); ++y)
                for (int x = 0; x < lanes; ++x)
                    out[64 * y + x] = BlurElement<T>::load(v[64 * y + x], w[64 * y + x]);
        } else if (std::is_same_v<T, std::uint8_t> && Simd::avx2Available()) {
            const auto* b = reinterpret_cast<const std::uint8_t*>(v);
            if (lanes == 64)
                widenBytesAvx2(b, out, 64 * r.height());
            else
                for (int y = 0; y < r.height(); ++y)
                    widenBytesAvx2(b + 64 * y, out + 64 * y, lanes);
        } else {
            for (int y = 0; y < r.height(); ++y)
                for (int x = 0; x < lanes; ++x)
                    out[64 * y + x] = BlurElement<T>::load(v[64 * y + x]);
        }
    }

    // The full-width tile (column, row) of 8-bit elements as they are, rows 64 bytes apart.
    void loadTileBytes(SourceTiles& source, int column, int row, std::uint8_t* out)
    {
        const IRect r =
            IRect::intersected(IRect(64 * column, 64 * row, 64 * column + 64, 64 * row + 64), bounds_);
        const T* v = source.values(src_.tileNumber(column, row));
        std::memcpy(out, v, std::size_t(64) * std::size_t(r.height()) * sizeof(T));
    }

    // Stripe of tile row i (slot) along its length into the destination.
    // With the ring of handed columns, in one sweep up to the last tile whose
    // flags the columns handed so far (known) settle; first starts the band.
    bool horizontalBand(int i, int slot, bool first, int known, ProgressData* progress)
    {
        const int row = tiles_.top + i;
        const int cols = tiles_.width();
        const int lanes = std::min(64, bounds_.bottom - 64 * row);
        const int count = std::min(64 * tiles_.right, bounds_.right) - 64 * tiles_.left;
        BlurTileFlags& f = b_.stripeFlags[std::size_t(slot)];
        // Flags of tiles below known - reach are those of the whole band.
        classifyStripe(f, i, known, first ? 0 : int(f.uniform.size()));
        BlurBandState& s = b_.stripes[std::size_t(slot)];
        auto lastOut = [&](int) { return s.tile.data(); };
        // 8-bit results unweighted go on as bytes from the one sweep.
        const bool narrowed = fused_ && std::is_same_v<T, std::uint8_t> && !divideWeight_;
        auto done = [&](int m) { storeTile(s, f, tiles_.left + m, row, narrowed); };
        if (!fused_) {
            BandRun::prepare(s, kx_, cols, false);
            prepareStripeState(s);
            BandRun run(s, f, kx_, cols, count, lanes, false);
            return run.advance(run.lastStep(), stripe(slot), progress, [](int, float*, std::uint8_t*) {}, lastOut, done);
        }
        if (first) {
            SweepRun::prepare(s, kx_);
            prepareStripeState(s);
        }
        // The band reads the ring of handed tiles in place.
        SweepRun run(s, f, kx_, count, lanes, stripeTile(slot, 0), 64 * ringColumns_, false,
                     narrowed ? reinterpret_cast<std::uint8_t*>(s.elements.data()) : nullptr);
        const int settledTiles = known - kx_.allPassTileReach - kx_.tileReach;
        const int until = known >= cols ? run.lastStep() : settledTiles * (64 / kSweepChunk) - 1;
        if (until < s.step)
            return true;
        return run.advance(until, progress, [](int, float*, std::uint8_t*) {}, lastOut, done);
    }

    void storeTile(BlurBandState& s, const BlurTileFlags& f, int column, int row, bool narrowed = false)
    {
        const int m = column - tiles_.left;
        const IRect r(64 * column, 64 * row, 64 * column + 64, 64 * row + 64);
        const IRect rq = IRect::intersected(r, q_);
        if (rq.isEmpty())
            return;
        const std::size_t o = std::size_t(rq.top - r.top) * 64 + std::size_t(rq.left - r.left);
        if (!f.settled[std::size_t(m)]) {
            if (narrowed)
                storeBytes(s, rq, o);
            else
                storeValues(s, rq, o);
            return;
        }
        float v = f.values[std::size_t(m)];
        const int n = dst_.tileNumber(column, row);
        if (divideWeight_) {
            if (!divideWeight_->isTileUniform(n)) {
                float* tile = s.tile.data() + o;
                forTile(rq, [&](std::size_t e) { tile[e] = v; });
                storeValues(s, rq, o);
                return;
            }
            float w;
            divideWeight_->getTileValue(n, &w);
            if (std::fabs(w) > kTolerance)
                v = v / w;
        }
        const T e = storeElement<T>(v, clamp_);
        if (q_.contains(r))
            dst_.fillTile(n, &e);
        else
            dst_.fillRect(rq, &e);
    }

    // A whole tile of results: the shared uniform tile where every element is
    // the same, else a copy (the old content is overwritten unread, and not
    // copied first where the tile is shared).
    void storeWholeTile(int n, const T* e)
    {
        if (allEqual(e, 4096)) {
            dst_.fillTile(n, e);
            return;
        }
        DataChannel::TileReadWrite out;
        DataChannel::TileReadWrite::attachRun(&out, &dst_, n, 1, /*overwrite*/ true);
        std::memcpy(out.data(), e, 4096 * sizeof(T));
    }

    // The elements a sweep narrowed into the state's element tile, stored
    // as storeValues stores them.
    void storeBytes(BlurBandState& s, const IRect& r, std::size_t o)
    {
        const T* e = reinterpret_cast<const T*>(s.elements.data());
        const int n = dst_.tileNumber(r.left >> 6, r.top >> 6);
        if (r.width() == 64 && r.height() == 64) {
            storeWholeTile(n, e);
            return;
        }
        DataChannel::TileReadWrite out(&dst_, n);
        T* d = out.template dataAs<T>() + o;
        for (int y = 0; y < r.height(); ++y)
            std::memcpy(d + std::size_t(64) * y, e + o + std::size_t(64) * y, std::size_t(r.width()) * sizeof(T));
    }

    void storeValues(BlurBandState& s, const IRect& r, std::size_t o)
    {
        float* result = s.tile.data() + o;
        if (divideWeight_) {
            float* w = s.weights.data() + o;
            getData(*divideWeight_, r, w, unsigned(64 * sizeof(float)));
            forTile(r, [&](std::size_t i) {
                if (std::fabs(w[i]) > kTolerance)
                    result[i] = result[i] / w[i];
            });
        }
        const int n = dst_.tileNumber(r.left >> 6, r.top >> 6);
        if (r.width() == 64 && r.height() == 64) {
            // A whole tile: one of equal elements is stored as the uniform
            // tile it would fold into, without a tile of its own.
            // A first row of differing elements rules that out: the rest
            // goes straight into the destination tile.
            T* e = reinterpret_cast<T*>(s.elements.data());
            storeRow(e, result, 64, clamp_);
            if (!allEqual(e, 64)) {
                DataChannel::TileReadWrite out;
                DataChannel::TileReadWrite::attachRun(&out, &dst_, n, 1, /*overwrite*/ true);
                storeRow(out.template dataAs<T>(), result, 4096, clamp_);
                return;
            }
            storeRow(e, result, 4096, clamp_);
            storeWholeTile(n, e);
            return;
        }
        DataChannel::TileReadWrite out(&dst_, n);
        T* d = out.template dataAs<T>() + std::size_t(r.top & 63) * 64 + std::size_t(r.left & 63);
        for (int y = 0; y < r.height(); ++y)
            storeRow(d + std::size_t(64) * y, result + std::size_t(64) * y, r.width(), clamp_);
    }

    static bool allEqual(const T* e, int n)
    {
        for (int i = 1; i < n; ++i)
            if (std::memcmp(e, e + i, sizeof(T)) != 0)
                return false;
        return true;
    }

    template <class F> static void forTile(const IRect& r, F f)
    {
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x)
                f(std::size_t(y) * 64 + std::size_t(x));
    }

    const DataChannel& src_;
    DataChannel& dst_;
    const DataChannel* loadWeight_;
    const DataChannel* divideWeight_;
    const ExtendedBoxKernel& kx_;
    const ExtendedBoxKernel& ky_;
    BlurBuffers<T>& b_;
    IRect tiles_;
    IRect q_;
    IRect bounds_;
    bool clamp_;
    bool fused_ = false;
    int group_ = 1;
    int block_ = 1;
    int ringColumns_ = 1;
    int lanes_ = 1;
    bool keep_ = false;
};

[[noreturn]] void refuse(const std::string& what)
{
    throw std::invalid_argument("blur: " + what);
}

void checkBounds(const IRect& bounds)
{
    if (bounds.left != 0 || bounds.top != 0)
        refuse("bounds must start at (0, 0)");
}

} // namespace

void erodeTileFlags(std::vector<bool>& dst, const std::vector<bool>& src, int count, int m, int from)
{
    for (int i = from; i < count; ++i) {
        bool keep = src[std::size_t(i)];
        for (int d = 1; keep && d <= m; ++d)
            keep = (i - d < 0 || src[std::size_t(i - d)]) && (i + d >= count || src[std::size_t(i + d)]);
        dst[std::size_t(i)] = keep;
    }
}

template <class T>
BlurBuffers<T>::BlurBuffers(ISize size, const IRect& tiles) : boundsSize(size), tileRect(tiles)
{
}

template <class T> BlurBuffers<T>::~BlurBuffers() = default;

template <class T> void BlurBuffers<T>::reset(ISize size, const IRect& tiles)
{
    boundsSize = size;
    tileRect = tiles;
    background.clear();
}

template <class T> std::unique_ptr<BlurBandState> BlurBuffers<T>::takeSpare()
{
    std::lock_guard<std::mutex> lock(spareMutex_);
    if (spare_.empty())
        return std::make_unique<BlurBandState>();
    std::unique_ptr<BlurBandState> s = std::move(spare_.back());
    spare_.pop_back();
    return s;
}

template <class T> void BlurBuffers<T>::giveBack(std::unique_ptr<BlurBandState> state)
{
    std::lock_guard<std::mutex> lock(spareMutex_);
    spare_.push_back(std::move(state));
}

template <class T> std::size_t BlurBuffers<T>::heldBytes()
{
    auto band = [](const BlurBandState& s) {
        return (s.rings.capacity() + s.sums.capacity() + s.tile.capacity() + s.weights.capacity() +
                s.elements.capacity()) *
               sizeof(float);
    };
    std::size_t bytes = stripeValues.capacity() * sizeof(float);
    for (const BlurBandState& s : columns)
        bytes += band(s);
    for (const BlurBandState& s : stripes)
        bytes += band(s);
    std::lock_guard<std::mutex> lock(spareMutex_);
    for (const auto& s : spare_)
        bytes += band(*s);
    return bytes;
}

namespace {

// Working records kept between blurs, so a blur neither allocates nor
// faults in its buffers each time (at most 64 MiB of them per element type;
// a larger record is freed after use).
template <class T> struct BuffersStock {
    std::mutex mutex;
    std::vector<std::unique_ptr<BlurBuffers<T>>> free;
    std::size_t kept = 0;

    static BuffersStock& instance()
    {
        static BuffersStock s;
        return s;
    }
};

template <class T> void returnBuffers(BlurBuffers<T>* b)
{
    constexpr std::size_t kKeptBytes = std::size_t(64) << 20;
    std::unique_ptr<BlurBuffers<T>> held(b);
    const std::size_t bytes = held->heldBytes();
    BuffersStock<T>& s = BuffersStock<T>::instance();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.kept + bytes <= kKeptBytes) {
        s.kept += bytes;
        s.free.push_back(std::move(held));
    }
}

} // namespace

template <class T> BlurBuffersLease<T> leaseBlurBuffers(ISize boundsSize, const IRect& tileRect)
{
    std::unique_ptr<BlurBuffers<T>> held;
    {
        BuffersStock<T>& s = BuffersStock<T>::instance();
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.free.empty()) {
            held = std::move(s.free.back());
            s.free.pop_back();
        }
    }
    if (held) {
        const std::size_t bytes = held->heldBytes();
        BuffersStock<T>& s = BuffersStock<T>::instance();
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            s.kept -= std::min(s.kept, bytes);
        }
        held->reset(boundsSize, tileRect);
    } else {
        held = std::make_unique<BlurBuffers<T>>(boundsSize, tileRect);
    }
    return BlurBuffersLease<T>(held.release(), &returnBuffers<T>);
}

void setBlurOneSweep(int on)
{
    sweepOverride.store(on, std::memory_order_relaxed);
}

void setBlurFusedBands(int columns)
{
    fusedOverride.store(columns, std::memory_order_relaxed);
}

void setBlurGroupRows(int rows)
{
    forcedGroupRows.store(std::max(rows, 0), std::memory_order_relaxed);
}

float sanitizeBlurRadius(float radius, int limit)
{
    if (!std::isfinite(radius) || radius <= 0.0f)
        return 0.0f;
    return std::min(radius, float(std::max(limit, 1)));
}

BlurGeometry blurGeometry(const IRect& output, const IRect& bounds, const ExtendedBoxKernel2D& kernel)
{
    BlurGeometry g;
    g.sourceArea = IRect::intersected(
        widened(output, kernel.x.passes * kernel.x.radius, kernel.y.passes * kernel.y.radius), bounds);
    g.tileRect = tileRectOf(g.sourceArea);
    g.loadedArea = IRect::intersected(
        IRect(64 * g.tileRect.left, 64 * g.tileRect.top, 64 * g.tileRect.right, 64 * g.tileRect.bottom),
        bounds);
    return g;
}

template <class T>
void blurAxes(const DataChannel& src, DataChannel& dst, const DataChannel* loadWeight,
              const DataChannel* divideWeight, const ExtendedBoxKernel2D& kernel, BlurBuffers<T>& buffers,
              const IRect& output, const IRect& bounds, ProgressData* progress, bool clamp)
{
    checkBounds(bounds);
    if (src.type() != typeCode<T>() || dst.type() != typeCode<T>())
        refuse("channel of another element type");
    if (!src.rect().contains(bounds) || !dst.rect().contains(bounds))
        refuse("channels do not cover the bounds");
    if (loadWeight && (loadWeight->type() != typeCode<T>() || loadWeight->size() != src.size()))
        refuse("load weight of another type or size");
    if (divideWeight && (divideWeight->type() != -3 || divideWeight->size() != dst.size()))
        refuse("divide weight of another type or size");

    ProgressStageGuard guard = ProgressData::scopedStage(progress);
    const IRect o = IRect::intersected(output, bounds);
    const BlurGeometry g = blurGeometry(o, bounds, kernel);
    if (g.sourceArea.isEmpty() || o.isEmpty())
        return;
    if (cancelled(progress))
        return;
    AxesBlur<T>(src, dst, loadWeight, divideWeight, kernel, buffers, g, o, bounds, clamp).run(progress);
}

template <class T>
void blurChannel(const DataChannel& src, DataChannel& dst, float radiusX, float radiusY, const IRect& rect,
                 const IRect& bounds, ProgressData* progress, bool clamp)
{
    checkBounds(bounds);
    if (src.type() != typeCode<T>() || dst.type() != typeCode<T>())
        refuse("channel of another element type");
    const float x = sanitizeBlurRadius(radiusX, bounds.width());
    const float y = sanitizeBlurRadius(radiusY, bounds.height());
    if (x <= 0.0f && y <= 0.0f) {
        if (&src != &dst)
            dst.copyRect(src, rect, IPoint{rect.left, rect.top});
        return;
    }
    const IRect o = IRect::intersected(rect, bounds);
    if (o.isEmpty())
        return;
    if (!src.rect().contains(bounds) || !dst.rect().contains(bounds))
        refuse("channels do not cover the bounds");
    const ExtendedBoxKernel2D kernel(x, y, 3);
    const BlurGeometry g = blurGeometry(o, bounds, kernel);
    BlurBuffersLease<T> buffers = leaseBlurBuffers<T>(ISize{bounds.width(), bounds.height()}, g.tileRect);
    blurAxes<T>(src, dst, nullptr, nullptr, kernel, *buffers, o, bounds, progress, clamp);
}

template <class T>
void blurChannel(const DataChannel& src, DataChannel& dst, float radius, const IRect& rect,
                 ProgressData* progress, bool clamp)
{
    blurChannel<T>(src, dst, radius, radius, rect, dst.rect(), progress, clamp);
}

template class BlurBuffers<std::uint8_t>;
template class BlurBuffers<std::uint16_t>;
template class BlurBuffers<float>;

#define ORVIK_BLUR_INSTANCE(T)                                                                               \
    template void blurChannel<T>(const DataChannel&, DataChannel&, float, const IRect&, ProgressData*,       \
                                 bool);                                                                      \
    template void blurChannel<T>(const DataChannel&, DataChannel&, float, float, const IRect&, const IRect&, \
                                 ProgressData*, bool);                                                       \
    template void blurAxes<T>(const DataChannel&, DataChannel&, const DataChannel*, const DataChannel*,      \
                              const ExtendedBoxKernel2D&, BlurBuffers<T>&, const IRect&, const IRect&,       \
                              ProgressData*, bool);                                                          \
    template BlurBuffersLease<T> leaseBlurBuffers<T>(ISize, const IRect&);

ORVIK_BLUR_INSTANCE(std::uint8_t)
ORVIK_BLUR_INSTANCE(std::uint16_t)
ORVIK_BLUR_INSTANCE(float)

} // namespace Orvik::DataStorage
