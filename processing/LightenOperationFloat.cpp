// The lighten family's block functions with float results.

#include "processing/CombinerFrameBody.h"

namespace Orvik::DataStorage {

ORVIK_COMBINER_RESULT(internalFuncLighten, Simd::LightenFn, -3)

} // namespace Orvik::DataStorage
