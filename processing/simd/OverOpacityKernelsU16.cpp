// The SSE2 source-over kernels with opacity whose result is u16.

#include "processing/simd/OverKernelBody.h"

namespace Orvik::DataStorage::Simd {

ORVIK_OVER_ALL(ORVIK_OVER_3, Rules::u16)

} // namespace Orvik::DataStorage::Simd
