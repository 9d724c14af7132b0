// The overlay family's block functions with 8-bit results.

#include "processing/CombinerFrameBody.h"

namespace Orvik::DataStorage {

ORVIK_COMBINER_RESULT(internalFuncOverlay, Simd::OverlayFn, -1)

} // namespace Orvik::DataStorage
