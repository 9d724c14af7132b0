// The SSE2 source-over kernels with one layer alpha whose result is float.

#include "processing/simd/OverKernelBody.h"

namespace Orvik::DataStorage::Simd {

ORVIK_OVER_ALL(ORVIK_OVER_UNIFORM, float)

} // namespace Orvik::DataStorage::Simd
