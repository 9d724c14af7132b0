// The multiply vector form for every sample type.
#include "processing/simd/SeparableKernelBody.h"

namespace Orvik::DataStorage::Simd::Plain {

ORVIK_SEPARABLE_FAMILY(multiply)

} // namespace Orvik::DataStorage::Simd::Plain
