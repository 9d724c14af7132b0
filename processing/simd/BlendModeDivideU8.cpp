// The SSE2 divide kernels with 8-bit results.

#include "processing/simd/BlendModeDivide.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(DivideLanes, Rules::u8)

} // namespace Orvik::DataStorage::Simd
