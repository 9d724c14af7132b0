// The darken family's block functions with float results.

#include "processing/CombinerFrameBody.h"

namespace Orvik::DataStorage {

ORVIK_COMBINER_RESULT(internalFuncDarken, Simd::DarkenFn, -3)

} // namespace Orvik::DataStorage
