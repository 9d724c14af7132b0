// The hard mix family's block functions with float results.

#include "processing/CombinerFrameBody.h"

namespace Orvik::DataStorage {

ORVIK_COMBINER_RESULT(internalFuncHardMix, Simd::VoidFn, -3)

} // namespace Orvik::DataStorage
