// The hard light family's block functions with float results.

#include "processing/CombinerFrameBody.h"

namespace Orvik::DataStorage {

ORVIK_COMBINER_RESULT(internalFuncHardLight, Simd::HardLightFn, -3)

} // namespace Orvik::DataStorage
