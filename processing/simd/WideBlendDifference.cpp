// The AVX2 forms of difference.

#include "processing/simd/WideBlendKernelBody.h"

namespace Orvik::DataStorage::Simd::Wide {

ORVIK_WIDE_MODE(Rules::DifferenceTerm)

} // namespace Orvik::DataStorage::Simd::Wide
