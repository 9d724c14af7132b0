// The SSE2 difference kernels with 8-bit results.

#include "processing/simd/BlendModeDifference.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(DifferenceLanes, Rules::u8)

} // namespace Orvik::DataStorage::Simd
