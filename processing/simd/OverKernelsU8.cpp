// The SSE2 source-over kernels whose result is u8.

#include "processing/simd/OverKernelBody.h"

namespace Orvik::DataStorage::Simd {

ORVIK_OVER_ALL(ORVIK_OVER_FULL_3, Rules::u8)
ORVIK_OVER_ALL(ORVIK_OVER_3, Rules::u8)

} // namespace Orvik::DataStorage::Simd
