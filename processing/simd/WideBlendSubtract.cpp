// The AVX2 forms of subtract.

#include "processing/simd/WideBlendKernelBody.h"

namespace Orvik::DataStorage::Simd::Wide {

ORVIK_WIDE_MODE(Rules::SubtractTerm)

} // namespace Orvik::DataStorage::Simd::Wide
