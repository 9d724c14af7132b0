// The colorDodge vector form for every sample type.
#include "processing/simd/SeparableKernelBody.h"

namespace Orvik::DataStorage::Simd::Plain {

ORVIK_SEPARABLE_FAMILY(colorDodge)

} // namespace Orvik::DataStorage::Simd::Plain
