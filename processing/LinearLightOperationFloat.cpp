// The linear light family's block functions with float results.

#include "processing/CombinerFrameBody.h"

namespace Orvik::DataStorage {

ORVIK_COMBINER_RESULT(internalFuncLinearLight, Simd::VoidFn, -3)

} // namespace Orvik::DataStorage
