// The SSE2 colour dodge kernels with 16-bit results.

#include "processing/simd/BlendModeColorDodge.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(ColorDodgeLanes, Rules::u16)

} // namespace Orvik::DataStorage::Simd
