// The SSE2 source-over kernels with one layer alpha whose result is u16.

#include "processing/simd/OverKernelBody.h"

namespace Orvik::DataStorage::Simd {

ORVIK_OVER_ALL(ORVIK_OVER_UNIFORM, Rules::u16)

} // namespace Orvik::DataStorage::Simd
