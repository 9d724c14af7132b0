// The light modes' vector forms whose result is u16.
#include "processing/simd/LightKernelBody.h"

namespace Orvik::DataStorage::Simd::Plain {

ORVIK_LIGHT_1(u16)

} // namespace Orvik::DataStorage::Simd::Plain
