// The SSE2 divide kernels with float results.

#include "processing/simd/BlendModeDivide.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(DivideLanes, float)

} // namespace Orvik::DataStorage::Simd
