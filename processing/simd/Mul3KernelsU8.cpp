// The three-plane multiplication kernels whose result is u8.
#include "processing/simd/Mul3KernelBody.h"

namespace Orvik::DataStorage::Simd {

ORVIK_MUL3_1(Rules::u8)

} // namespace Orvik::DataStorage::Simd
