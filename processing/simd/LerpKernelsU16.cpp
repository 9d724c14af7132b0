// The interpolation kernels whose result is u16.
#include "processing/simd/LerpKernelBody.h"

namespace Orvik::DataStorage::Simd {

ORVIK_LERP_1(Rules::u16)

} // namespace Orvik::DataStorage::Simd
