// The light modes' vector forms whose result is float.
#include "processing/simd/LightKernelBody.h"

namespace Orvik::DataStorage::Simd::Plain {

ORVIK_LIGHT_1(float)

} // namespace Orvik::DataStorage::Simd::Plain
