#pragma once
// The drivers that run a pixel operation over a region of a destination
// channel, tile by tile, with its sources placed at offsets.
//
// A driver checks every argument's element type against the operation
// (a mismatch logs a critical record and throws std::logic_error before any
// element is written), clips the region to what every argument covers, cuts
// each destination tile into pieces that lie in one tile of every source,
// offers pieces with uniform source tiles to the operation's constant check
// (keep, fill, take a source, process) and otherwise lets the operation
// compute them. Runs in the calling thread; steps progress once per
// destination tile and stops after the tile on which it sees a cancel.

#include "processing/BaseDataProcessing.h"
#include "storage/DataChannel.h"

namespace Orvik::DataStorage {

class BaseProgressData;

void applyProcessing(BaseDataProcessing& op, const DstArg& dst, const SrcArg& src1,
                     BaseProgressData* progress = nullptr);
void applyProcessing(BaseDataProcessing& op, const DstArg& dst, const SrcArg& src1, const SrcArg& src2,
                     BaseProgressData* progress = nullptr);

void applyProcessing(BaseDataProcessing& op, const DstArg& dst, const SrcArg& src1, const SrcArg& src2,
                     const SrcArg& src3, BaseProgressData* progress = nullptr);
void applyProcessing(BaseDataProcessing& op, const DstArg& dst, const SrcArg& src1, const SrcArg& src2,
                     const SrcArg& src3, const SrcArg& src4, BaseProgressData* progress = nullptr);
void applyProcessing(BaseDataProcessing& op, const DstArg& dst, const SrcArg& src1, const SrcArg& src2,
                     const SrcArg& src3, const SrcArg& src4, const SrcArg& src5,
                     BaseProgressData* progress = nullptr);

namespace Detail {

// Column and row, inside its tile, of the first element of the block the
// calling thread's driver hands to a process or fill call now. Lets an
// operation whose result depends on the position (the dissolve pattern)
// give one answer however a tile is cut into blocks.
IPoint blockOrigin();

// The operation's constant check and its computation for count sources
// (1 to 5) given as arrays, as the drivers call them.
int checkConstant(BaseDataProcessing& op, const void* const* u, int count);
void process(BaseDataProcessing& op, void* dst, const void* const* p, int count, const ISize& size, int tile);

// Most sources any driver passes.
constexpr int kMaxSources = 5;
// Most pieces one block can be cut into: (sources + 1)^2.
constexpr int kMaxPieces = (kMaxSources + 1) * (kMaxSources + 1);

// The one driver body behind every applyProcessing: count sources (1 to 5)
// in argument order.
void applyProcessingN(BaseDataProcessing& op, const DstArg& dst, const SrcArg* const* srcs, int count,
                      BaseProgressData* progress);

// What applyProcessingN works out before its tile loop (the types checked).
struct ProcessingPlan {
    Region region;  // the destination region clipped to what every argument covers
    IRect bounds;   // its bounding rectangle
    IRect sourceRects[kMaxSources];
    IPoint translations[kMaxSources]; // destination to source j
    bool aligned = true;  // every source on the tile grid
    bool clipped = false; // region lost some of the destination region
    bool shortcut = false;
    // Taking the destination's own tile at offset 0 leaves the tile as it
    // is (shared or uniform) instead of un-sharing it; the elements are the
    // same either way.
    bool keepOwnTile = false;
};
// False when nothing is left to compute.
bool planProcessing(BaseDataProcessing& op, const DstArg& dst, const SrcArg* const* srcs, int count,
                    ProcessingPlan& plan);
// The pieces of destination tile (tx, ty) inside rectangle q of the plan's
// region: constant check, then keep, fill, take a source or compute. Runs
// of several operations tile by tile use it with their own plans.
// pinned, when given, holds a read pin per source for the tile's own source
// tiles (aligned plans), which the step takes over; any it does not need
// it lets go.
void processTile(BaseDataProcessing& op, DataChannel& out, const SrcArg* const* srcs, int count,
                 const ProcessingPlan& plan, const IRect& q, int tx, int ty,
                 DataChannel::TileReadOnly* pinned = nullptr);

// Appends to out (advancing count) pieces covering block of which each lies
// in one tile of every source. sourceRects[j]: the readable area of source j
// in its coordinates; translations[j]: destination to source j; bounds
// limits every piece. Pieces come row by row, left to right.
void splitRectByTiles(const IRect& block, IRect* out, int& count, const IRect& bounds, const IRect* sourceRects,
                      const IPoint* translations, int sources);

} // namespace Detail
} // namespace Orvik::DataStorage
