// The SSE2 difference kernels with 16-bit results.

#include "processing/simd/BlendModeDifference.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(DifferenceLanes, Rules::u16)

} // namespace Orvik::DataStorage::Simd
