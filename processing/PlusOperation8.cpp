// The plus (Linear Dodge) family's block functions with 8-bit results.

#include "processing/CombinerFrameBody.h"

namespace Orvik::DataStorage {

ORVIK_COMBINER_RESULT(internalFuncPlus, Simd::PlusFn, -1)

} // namespace Orvik::DataStorage
