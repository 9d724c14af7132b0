// The SSE2 colour burn kernels with float results.

#include "processing/simd/BlendModeColorBurn.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(ColorBurnLanes, float)

} // namespace Orvik::DataStorage::Simd
