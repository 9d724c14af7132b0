// The AVX2 forms of overlay.

#include "processing/simd/WideBlendKernelBody.h"

namespace Orvik::DataStorage::Simd::Wide {

ORVIK_WIDE_MODE(Rules::OverlayTerm)

} // namespace Orvik::DataStorage::Simd::Wide
