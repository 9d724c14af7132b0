// The SSE2 source-over kernels with one layer alpha whose result is u8.

#include "processing/simd/OverKernelBody.h"

namespace Orvik::DataStorage::Simd {

ORVIK_OVER_ALL(ORVIK_OVER_UNIFORM, Rules::u8)

} // namespace Orvik::DataStorage::Simd
