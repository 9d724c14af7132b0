// The screen family's block functions with 8-bit results.

#include "processing/CombinerFrameBody.h"

namespace Orvik::DataStorage {

ORVIK_COMBINER_RESULT(internalFuncScreen, Simd::ScreenFn, -1)

} // namespace Orvik::DataStorage
