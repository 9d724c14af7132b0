// The hard mix family's block functions with 8-bit results.

#include "processing/CombinerFrameBody.h"

namespace Orvik::DataStorage {

ORVIK_COMBINER_RESULT(internalFuncHardMix, Simd::VoidFn, -1)

} // namespace Orvik::DataStorage
