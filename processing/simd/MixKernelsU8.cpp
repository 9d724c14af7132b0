// The mix kernels whose result is u8.
#include "processing/simd/MixKernelBodies.h"

namespace Orvik::DataStorage::Simd::Plain {

ORVIK_MIX_1(u8)

} // namespace Orvik::DataStorage::Simd::Plain
