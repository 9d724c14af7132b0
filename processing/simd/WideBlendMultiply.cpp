// The AVX2 forms of multiply.

#include "processing/simd/WideBlendKernelBody.h"

namespace Orvik::DataStorage::Simd::Wide {

ORVIK_WIDE_MODE(Rules::MultiplyTerm)

} // namespace Orvik::DataStorage::Simd::Wide
