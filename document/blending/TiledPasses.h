#pragma once
// Several pixel operations over one region, run tile by tile instead of
// channel by channel: each destination tile goes through every pass in
// order before the next tile starts. Compositing an RGBA layer this way
// reads the layer alpha and the backdrop alpha of a tile once from memory
// and then from the cache for the other channels, where one driver call per
// channel streams both through memory again for every channel.
//
// Each pass cuts its tiles into pieces, asks the constant check and
// computes or fills exactly as applyProcessing would, so the bytes equal
// those of running the passes one after another, provided no pass writes a
// channel that a pass reads, other than its own destination at offset 0
// (compositing in place) and a destination of a later pass read at offset
// 0 by an earlier one (the backdrop alpha, composed last). runTiledPasses
// checks that and answers false, writing nothing, when it does not hold,
// when an element type differs from its operation's (the driver reports
// that) and for regions of many rectangles.
//
// Two departures from the driver leave the elements as they are: the
// destination's own tile taken as the result (the backdrop alpha over an
// opaque backdrop, in place) stays as it is, shared or uniform, instead of
// being un-shared; and passes whose sources all sit on the tile grid over
// one rectangle compute their whole tiles themselves, a tile row of pins at
// a time, so an operation whose result depends on the block origin does
// not belong here. Runs of passes marked with planes take the same check
// and the same interpolation, the planes at once.

#include "processing/BaseDataProcessing.h"

namespace Orvik::DataStorage {
class DataChannel;
class Region;
} // namespace Orvik::DataStorage

namespace Orvik::Document {

struct TiledPass {
    DataStorage::BaseDataProcessing* op = nullptr;
    DataStorage::DataChannel* out = nullptr;
    DataStorage::SrcArg sources[4];
    int count = 0; // sources used, 1 to 4
    // On the first of a run of passes of one 8-bit Normal blend over several
    // planes with the same backdrop alpha and layer alpha (sources 1 and 3):
    // the number of them. A whole tile whose constant check chooses an
    // opaque backdrop case for every one of them goes through one kernel for
    // all the planes, the layer alpha read and unpacked once.
    int planes = 0;
};

// No progress, no outside fill; the calling thread does the work.
bool runTiledPasses(const TiledPass* passes, int count, const DataStorage::Region& region);

} // namespace Orvik::Document
