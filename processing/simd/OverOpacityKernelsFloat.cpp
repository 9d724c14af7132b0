// The SSE2 source-over kernels with opacity whose result is float.

#include "processing/simd/OverKernelBody.h"

namespace Orvik::DataStorage::Simd {

ORVIK_OVER_ALL(ORVIK_OVER_3, float)

} // namespace Orvik::DataStorage::Simd
