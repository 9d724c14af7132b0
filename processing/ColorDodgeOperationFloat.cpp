// The colour dodge family's block functions with float results.

#include "processing/CombinerFrameBody.h"

namespace Orvik::DataStorage {

ORVIK_COMBINER_RESULT(internalFuncColorDodge, Simd::ColorDodgeFn, -3)

} // namespace Orvik::DataStorage
