// The SSE2 multiply kernels with 8-bit results.

#include "processing/simd/BlendModeMultiply.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(MultiplyLanes, Rules::u8)

} // namespace Orvik::DataStorage::Simd
