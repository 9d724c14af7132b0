// The darken vector form for every sample type.
#include "processing/simd/SeparableKernelBody.h"

namespace Orvik::DataStorage::Simd::Plain {

ORVIK_SEPARABLE_FAMILY(darken)

} // namespace Orvik::DataStorage::Simd::Plain
