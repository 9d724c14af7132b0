// The lighten vector form for every sample type.
#include "processing/simd/SeparableKernelBody.h"

namespace Orvik::DataStorage::Simd::Plain {

ORVIK_SEPARABLE_FAMILY(lighten)

} // namespace Orvik::DataStorage::Simd::Plain
