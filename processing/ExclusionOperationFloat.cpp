// The exclusion family's block functions with float results.

#include "processing/CombinerFrameBody.h"

namespace Orvik::DataStorage {

ORVIK_COMBINER_RESULT(internalFuncExclusion, Simd::ExclusionFn, -3)

} // namespace Orvik::DataStorage
