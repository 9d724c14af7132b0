#pragma once
// The Magic Brush's combine step: blends the candidate mask (what the
// colours call for) into the stroke's working mask by the accumulated
// coverage, starting always from the mask and image at stroke start, and
// mixes the decontaminated source colours in as alpha-premultiplied
// colours. Clean only lowers the mask, Repair only raises it, Calculate
// sets it.

#include "storage/Geometry.h"

#include <vector>

namespace Orvik {

namespace DataStorage {
class DataChannel;
class PixelPlane;
} // namespace DataStorage

class MagicCombine {
public:
    // baseImage and sourceCopy carry the same colour channels; the
    // working image's colour channels are made writable here.
    MagicCombine(const DataStorage::DataChannel& coverage, const DataStorage::DataChannel& baseMask,
                 const DataStorage::DataChannel& candidateMask, DataStorage::DataChannel& workingMask,
                 const DataStorage::PixelPlane& baseImage, const DataStorage::PixelPlane& sourceCopy,
                 DataStorage::PixelPlane& workingImage, int mode);

    // Mask and colour type pairs (8, 8), (8, 16), (16, 16), (8, float) and
    // (float, float) are combined; any other pair is left alone.
    void run(const IRect& bounds);

private:
    template <class M, class C> void runTyped(const IRect& bounds);

    const DataStorage::DataChannel& coverage_;
    const DataStorage::DataChannel& baseMask_;
    const DataStorage::DataChannel& candidate_;
    DataStorage::DataChannel& working_;
    struct Colour {
        const DataStorage::DataChannel* base;
        const DataStorage::DataChannel* source;
        DataStorage::DataChannel* working;
    };
    std::vector<Colour> colours_;
    int colourType_ = 0;
    int mode_;
};

} // namespace Orvik
