// The SSE2 lighten kernels with 16-bit results.

#include "processing/simd/BlendModeLighten.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(LightenLanes, Rules::u16)

} // namespace Orvik::DataStorage::Simd
