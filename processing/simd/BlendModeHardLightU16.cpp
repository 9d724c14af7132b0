// The SSE2 hard-light kernels with 16-bit results.

#include "processing/simd/BlendModeHardLight.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(HardLightLanes, Rules::u16)

} // namespace Orvik::DataStorage::Simd
