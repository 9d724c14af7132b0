#pragma once
// The working record of tiled blurs: the running state of the bands in
// flight (rings of a few 64-position tiles per pass, so a band's working
// set stays in cache), the per-tile flags of both directions, and the
// stripes of tile rows handed from the vertical to the horizontal
// direction (a few tile rows at a time, never the whole image). Built once
// per blur and reused by every channel of a plane blur; its storage stays
// allocated between uses.

#include "storage/Geometry.h"

#include <boost/align/aligned_allocator.hpp>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Orvik::DataStorage {

template <class T> using AlignedVector = std::vector<T, boost::alignment::aligned_allocator<T, 64>>;

// Destination bit i (from `from` on) is set when source bits i - m .. i + m
// (those inside 0 .. count - 1) are all set; m <= 0 copies.
void erodeTileFlags(std::vector<bool>& dst, const std::vector<bool>& src, int count, int m, int from = 0);

// The uniform-tile facts of one band: which tiles are uniform, which need
// no computation (settled), which no pass reads (unread), and the values.
struct BlurTileFlags {
    std::vector<bool> uniform;
    std::vector<bool> settled;
    std::vector<bool> unread;
    std::vector<float> values;
    bool anyUniform = false;
};

// One band's state through the passes: pass j reads ring j (ring 0 holds
// the loaded values unless the band reads an outside buffer) and writes
// ring j + 1, the last pass a tile of the result.
struct BlurBandState {
    AlignedVector<float> rings; // passes rings of slots tiles of 64 x 64 floats
    AlignedVector<float> sums;  // 64 per pass
    AlignedVector<float> tile;  // the last pass's tile, transposed
    AlignedVector<float> weights;
    AlignedVector<float> elements; // a tile of results as elements
    std::vector<std::uint8_t> initialised;
    int slotCount = 0;
    int step = 0;
};

// T: the blurred channel's element type (std::uint8_t, std::uint16_t or float).
template <class T> class BlurBuffers {
public:
    // boundsSize: the bounds of the blur; tileRect: the tile rectangle of the source area.
    BlurBuffers(ISize boundsSize, const IRect& tileRect);
    ~BlurBuffers();
    // Takes a new geometry, keeping the storage already held; the handed
    // tiles' background starts again at 0.
    void reset(ISize boundsSize, const IRect& tileRect);

    ISize boundsSize;
    IRect tileRect;
    std::vector<BlurTileFlags> columnFlags; // per tile column of tileRect
    std::vector<BlurTileFlags> stripeFlags; // per stripe slot
    std::vector<BlurBandState> columns;     // vertical states kept across stripe groups
    std::vector<BlurBandState> stripes;     // horizontal states per stripe slot
    AlignedVector<float> stripeValues;      // stripe slots of (tile columns * 64) x 64 floats
    // Per tile handed from the vertical to the horizontal direction (tile
    // column major): whether it is uniform, its value, and the value the
    // part outside the bounds holds (kept from one channel to the next).
    std::vector<std::uint8_t> handedUniform;
    std::vector<float> handedValue;
    std::vector<float> background;
    // States for bands run start to end, lent to the pool's chunks.
    std::unique_ptr<BlurBandState> takeSpare();
    void giveBack(std::unique_ptr<BlurBandState> state);
    // Bytes of storage held.
    std::size_t heldBytes();

private:
    std::mutex spareMutex_;
    std::vector<std::unique_ptr<BlurBandState>> spare_;
};

extern template class BlurBuffers<std::uint8_t>;
extern template class BlurBuffers<std::uint16_t>;
extern template class BlurBuffers<float>;

} // namespace Orvik::DataStorage
