// The AVX2 forms of colour burn.

#include "processing/simd/WideBlendKernelBody.h"

namespace Orvik::DataStorage::Simd::Wide {

ORVIK_WIDE_MODE(Rules::ColorBurnTerm)

} // namespace Orvik::DataStorage::Simd::Wide
