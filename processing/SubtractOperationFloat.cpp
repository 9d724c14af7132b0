// The subtract family's block functions with float results.

#include "processing/CombinerFrameBody.h"

namespace Orvik::DataStorage {

ORVIK_COMBINER_RESULT(internalFuncSubtract, Simd::SubtractFn, -3)

} // namespace Orvik::DataStorage
