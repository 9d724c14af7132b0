// The multiply family's block functions with float results.

#include "processing/CombinerFrameBody.h"

namespace Orvik::DataStorage {

ORVIK_COMBINER_RESULT(internalFuncMultiply, Simd::MultiplyFn, -3)

} // namespace Orvik::DataStorage
