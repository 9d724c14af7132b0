// The colour burn family's block functions with float results.

#include "processing/CombinerFrameBody.h"

namespace Orvik::DataStorage {

ORVIK_COMBINER_RESULT(internalFuncColorBurn, Simd::ColorBurnFn, -3)

} // namespace Orvik::DataStorage
