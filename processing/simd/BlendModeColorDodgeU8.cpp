// The SSE2 colour dodge kernels with 8-bit results.

#include "processing/simd/BlendModeColorDodge.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(ColorDodgeLanes, Rules::u8)

} // namespace Orvik::DataStorage::Simd
