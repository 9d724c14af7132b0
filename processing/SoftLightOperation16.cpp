// The soft light family's block functions with 16-bit results.

#include "processing/CombinerFrameBody.h"

namespace Orvik::DataStorage {

ORVIK_COMBINER_RESULT(internalFuncSoftLight, Simd::SoftLightFn, -2)

} // namespace Orvik::DataStorage
