// The hard light family's block functions with 16-bit results.

#include "processing/CombinerFrameBody.h"

namespace Orvik::DataStorage {

ORVIK_COMBINER_RESULT(internalFuncHardLight, Simd::HardLightFn, -2)

} // namespace Orvik::DataStorage
