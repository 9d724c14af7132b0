// The separable modes' vector forms whose result is float.
#include "processing/simd/SeparableKernelBody.h"

namespace Orvik::DataStorage::Simd::Plain {

ORVIK_SEPARABLE_1(float)

} // namespace Orvik::DataStorage::Simd::Plain
