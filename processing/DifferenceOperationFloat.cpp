// The difference family's block functions with float results.

#include "processing/CombinerFrameBody.h"

namespace Orvik::DataStorage {

ORVIK_COMBINER_RESULT(internalFuncDifference, Simd::DifferenceFn, -3)

} // namespace Orvik::DataStorage
