// The AVX2 forms of screen.

#include "processing/simd/WideBlendKernelBody.h"

namespace Orvik::DataStorage::Simd::Wide {

ORVIK_WIDE_MODE(Rules::ScreenTerm)

} // namespace Orvik::DataStorage::Simd::Wide
