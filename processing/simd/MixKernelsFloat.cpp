// The mix kernels whose result is float.
#include "processing/simd/MixKernelBodies.h"

namespace Orvik::DataStorage::Simd::Plain {

ORVIK_MIX_1(float)

} // namespace Orvik::DataStorage::Simd::Plain
