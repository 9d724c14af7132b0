// The AVX2 forms of divide.

#include "processing/simd/WideBlendKernelBody.h"

namespace Orvik::DataStorage::Simd::Wide {

ORVIK_WIDE_MODE(Rules::DivideTerm)

} // namespace Orvik::DataStorage::Simd::Wide
