// The vivid light family's block functions with 8-bit results.

#include "processing/CombinerFrameBody.h"

namespace Orvik::DataStorage {

ORVIK_COMBINER_RESULT(internalFuncVividLight, Simd::VoidFn, -1)

} // namespace Orvik::DataStorage
