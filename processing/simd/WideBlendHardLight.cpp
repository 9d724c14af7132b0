// The AVX2 forms of hard light.

#include "processing/simd/WideBlendKernelBody.h"

namespace Orvik::DataStorage::Simd::Wide {

ORVIK_WIDE_MODE(Rules::HardLightTerm)

} // namespace Orvik::DataStorage::Simd::Wide
