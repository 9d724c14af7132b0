// The SSE2 multiply kernels with 16-bit results.

#include "processing/simd/BlendModeMultiply.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(MultiplyLanes, Rules::u16)

} // namespace Orvik::DataStorage::Simd
