// The AVX2 forms of lighten.

#include "processing/simd/WideBlendKernelBody.h"

namespace Orvik::DataStorage::Simd::Wide {

ORVIK_WIDE_MODE(Rules::LightenTerm)

} // namespace Orvik::DataStorage::Simd::Wide
