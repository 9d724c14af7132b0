#pragma once
// The state of one masking-brush stroke: copies of the edited layer taken
// at stroke start, the working copies the stroke writes, the accumulated
// coverage with the regions stamped since the last Apply and the last
// update, and the per-kind intermediates computed once per tile. Written by
// the GUI thread at stroke start and at updates, by the work thread in
// between; the blocking reports keep the two apart.

#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"
#include "tools/brush/BlurBrush.h"
#include "tools/brush/BrushStamper.h"
#include "tools/brush/BrushTip.h"
#include "tools/brush/MagicModel.h"
#include "tools/brush/MaskBrushes.h"

#include <cstdint>
#include <vector>

namespace Orvik {

struct BrushStroke {
    BrushStroke() : stamper(tip, coverage) {}
    BrushStroke(const BrushStroke&) = delete;
    BrushStroke& operator=(const BrushStroke&) = delete;

    DataStorage::DataChannel baseMask;
    DataStorage::PixelPlane baseImage;
    DataStorage::DataChannel workingMask;
    DataStorage::PixelPlane workingImage;
    DataStorage::DataChannel coverage;
    DataStorage::DataChannel lastCoverage;
    // Union of every update of the stroke; empty at the end means nothing changed.
    DataStorage::Region strokeRegion;
    DataStorage::DataChannel candidateMask;
    DataStorage::PixelPlane sourceCopy;
    // The Original layer's image, which the Restore Brush brings back.
    DataStorage::PixelPlane original;
    bool hasOriginal = false;
    std::vector<std::uint8_t> tileDone;
    int tilesX = 0;
    bool doneOnce = false;
    float opacity = 1.0f;
    EraseSample eraseSample;

    BrushTip tip;
    // Owns pendingRegion (stamped since the last Apply) and updateRegion
    // (stamped since the last update of the layer) and the stamp buffer.
    BrushStamper stamper;
    MagicModel magic;
    BlurBrush blur;

    DataStorage::Region& pendingRegion() { return stamper.pendingRegion; }
    DataStorage::Region& updateRegion() { return stamper.updateRegion; }
};

} // namespace Orvik
