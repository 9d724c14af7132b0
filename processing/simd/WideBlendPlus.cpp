// The AVX2 forms of plus.

#include "processing/simd/WideBlendKernelBody.h"

namespace Orvik::DataStorage::Simd::Wide {

ORVIK_WIDE_MODE(Rules::PlusTerm)

} // namespace Orvik::DataStorage::Simd::Wide
