// The soft light family's block functions with float results.

#include "processing/CombinerFrameBody.h"

namespace Orvik::DataStorage {

ORVIK_COMBINER_RESULT(internalFuncSoftLight, Simd::SoftLightFn, -3)

} // namespace Orvik::DataStorage
