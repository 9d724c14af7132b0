// The SSE2 screen kernels with 16-bit results.

#include "processing/simd/BlendModeScreen.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(ScreenLanes, Rules::u16)

} // namespace Orvik::DataStorage::Simd
