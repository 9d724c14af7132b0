// The separable modes' vector forms whose result is u8.
#include "processing/simd/SeparableKernelBody.h"

namespace Orvik::DataStorage::Simd::Plain {

ORVIK_SEPARABLE_1(u8)

} // namespace Orvik::DataStorage::Simd::Plain
