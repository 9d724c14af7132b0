// The plus (Linear Dodge) family's block functions with float results.

#include "processing/CombinerFrameBody.h"

namespace Orvik::DataStorage {

ORVIK_COMBINER_RESULT(internalFuncPlus, Simd::PlusFn, -3)

} // namespace Orvik::DataStorage
