// The interpolation kernels whose result is float.
#include "processing/simd/LerpKernelBody.h"

namespace Orvik::DataStorage::Simd {

ORVIK_LERP_1(float)

} // namespace Orvik::DataStorage::Simd
