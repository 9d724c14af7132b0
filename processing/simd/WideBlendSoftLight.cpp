// The AVX2 forms of soft light.

#include "processing/simd/WideBlendKernelBody.h"

namespace Orvik::DataStorage::Simd::Wide {

ORVIK_WIDE_MODE(Rules::SoftLightTerm)

} // namespace Orvik::DataStorage::Simd::Wide
