#pragma once
// The planes of the tile a caller computes next, for the 8-bit kernels that
// take one whole tile (4096 elements) at a time and for the tile uniformity
// test: they fetch a cache line of each of those planes per line they read, so the next tile's transfer
// overlaps this one's arithmetic. A tile is one page, where the hardware
// prefetcher stops, so without this every tile starts cold. The caller sets
// it around one kernel call and clears it after; it never changes a result.

#include <cstdint>
#include <xmmintrin.h>

namespace Orvik::DataStorage::Simd {

struct TileAhead {
    static constexpr int kMaxPlanes = 8;
    const std::uint8_t* planes[kMaxPlanes];
    int count = 0;
};

// This thread's; count 0 when no caller has set one.
TileAhead& tileAhead();

// Line `offset / 64` of every plane ahead.
inline void fetchAhead(const TileAhead& t, long offset)
{
    for (int k = 0; k < t.count; ++k)
        _mm_prefetch(reinterpret_cast<const char*>(t.planes[k] + offset), _MM_HINT_T0);
}

// Sets this thread's tile ahead for one scope (none at first); leaving
// puts back what an enclosing scope had set.
class TileAheadScope {
public:
    TileAheadScope() : t_(tileAhead()), saved_(t_) { t_.count = 0; }
    ~TileAheadScope() { t_ = saved_; }
    TileAheadScope(const TileAheadScope&) = delete;
    TileAheadScope& operator=(const TileAheadScope&) = delete;
    // Planes past the room, null ones and repeats are left out.
    void add(const std::uint8_t* p)
    {
        if (!p || t_.count == TileAhead::kMaxPlanes)
            return;
        for (int k = 0; k < t_.count; ++k)
            if (t_.planes[k] == p)
                return;
        t_.planes[t_.count++] = p;
    }

private:
    TileAhead& t_;
    const TileAhead saved_;
};

} // namespace Orvik::DataStorage::Simd
