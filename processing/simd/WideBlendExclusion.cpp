// The AVX2 forms of exclusion.

#include "processing/simd/WideBlendKernelBody.h"

namespace Orvik::DataStorage::Simd::Wide {

ORVIK_WIDE_MODE(Rules::ExclusionTerm)

} // namespace Orvik::DataStorage::Simd::Wide
