// The SSE2 overlay kernels with float results.

#include "processing/simd/BlendModeHardLight.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(OverlayLanes, float)

} // namespace Orvik::DataStorage::Simd
