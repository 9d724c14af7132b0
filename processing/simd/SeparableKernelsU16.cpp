// The separable modes' vector forms whose result is u16.
#include "processing/simd/SeparableKernelBody.h"

namespace Orvik::DataStorage::Simd::Plain {

ORVIK_SEPARABLE_1(u16)

} // namespace Orvik::DataStorage::Simd::Plain
