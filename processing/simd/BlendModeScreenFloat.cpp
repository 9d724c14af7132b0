// The SSE2 screen kernels with float results.

#include "processing/simd/BlendModeScreen.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(ScreenLanes, float)

} // namespace Orvik::DataStorage::Simd
