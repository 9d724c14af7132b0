// The overlay family's block functions with float results.

#include "processing/CombinerFrameBody.h"

namespace Orvik::DataStorage {

ORVIK_COMBINER_RESULT(internalFuncOverlay, Simd::OverlayFn, -3)

} // namespace Orvik::DataStorage
