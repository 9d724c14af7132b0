// The screen family's block functions with float results.

#include "processing/CombinerFrameBody.h"

namespace Orvik::DataStorage {

ORVIK_COMBINER_RESULT(internalFuncScreen, Simd::ScreenFn, -3)

} // namespace Orvik::DataStorage
