// The SSE2 difference kernels with float results.

#include "processing/simd/BlendModeDifference.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(DifferenceLanes, float)

} // namespace Orvik::DataStorage::Simd
