// The mix kernels whose result is u16.
#include "processing/simd/MixKernelBodies.h"

namespace Orvik::DataStorage::Simd::Plain {

ORVIK_MIX_1(u16)

} // namespace Orvik::DataStorage::Simd::Plain
