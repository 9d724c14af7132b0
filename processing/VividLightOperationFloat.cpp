// The vivid light family's block functions with float results.

#include "processing/CombinerFrameBody.h"

namespace Orvik::DataStorage {

ORVIK_COMBINER_RESULT(internalFuncVividLight, Simd::VoidFn, -3)

} // namespace Orvik::DataStorage
