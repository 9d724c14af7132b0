// The divide family's block functions with float results.

#include "processing/CombinerFrameBody.h"

namespace Orvik::DataStorage {

ORVIK_COMBINER_RESULT(internalFuncDivide, Simd::DivideFn, -3)

} // namespace Orvik::DataStorage
