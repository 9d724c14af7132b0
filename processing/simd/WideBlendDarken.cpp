// The AVX2 forms of darken.

#include "processing/simd/WideBlendKernelBody.h"

namespace Orvik::DataStorage::Simd::Wide {

ORVIK_WIDE_MODE(Rules::DarkenTerm)

} // namespace Orvik::DataStorage::Simd::Wide
