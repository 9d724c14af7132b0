// The subtract vector form for every sample type.
#include "processing/simd/SeparableKernelBody.h"

namespace Orvik::DataStorage::Simd::Plain {

ORVIK_SEPARABLE_FAMILY(subtract)

} // namespace Orvik::DataStorage::Simd::Plain
