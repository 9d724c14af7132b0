// The SSE2 overlay kernels with 8-bit results.

#include "processing/simd/BlendModeHardLight.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(OverlayLanes, Rules::u8)

} // namespace Orvik::DataStorage::Simd
