// The three-plane multiplication kernels whose result is float.
#include "processing/simd/Mul3KernelBody.h"

namespace Orvik::DataStorage::Simd {

ORVIK_MUL3_1(float)

} // namespace Orvik::DataStorage::Simd
