// The SSE2 lighten kernels with 8-bit results.

#include "processing/simd/BlendModeLighten.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(LightenLanes, Rules::u8)

} // namespace Orvik::DataStorage::Simd
