// The light modes' vector forms whose result is u8.
#include "processing/simd/LightKernelBody.h"

namespace Orvik::DataStorage::Simd::Plain {

ORVIK_LIGHT_1(u8)

} // namespace Orvik::DataStorage::Simd::Plain
