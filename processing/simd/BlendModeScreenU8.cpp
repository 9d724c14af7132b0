// The SSE2 screen kernels with 8-bit results.

#include "processing/simd/BlendModeScreen.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(ScreenLanes, Rules::u8)

} // namespace Orvik::DataStorage::Simd
