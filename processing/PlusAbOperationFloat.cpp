// The Lab plus family's block functions with float results.

#include "processing/CombinerFrameBody.h"

namespace Orvik::DataStorage {

ORVIK_COMBINER_RESULT(internalFuncPlusAb, Simd::VoidFn, -3)

} // namespace Orvik::DataStorage
