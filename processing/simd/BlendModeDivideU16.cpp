// The SSE2 divide kernels with 16-bit results.

#include "processing/simd/BlendModeDivide.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(DivideLanes, Rules::u16)

} // namespace Orvik::DataStorage::Simd
