// The AVX2 forms of colour dodge.

#include "processing/simd/WideBlendKernelBody.h"

namespace Orvik::DataStorage::Simd::Wide {

ORVIK_WIDE_MODE(Rules::ColorDodgeTerm)

} // namespace Orvik::DataStorage::Simd::Wide
