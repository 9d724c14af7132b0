// The SSE2 exclusion kernels with 8-bit results.

#include "processing/simd/BlendModeExclusion.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(ExclusionLanes, Rules::u8)

} // namespace Orvik::DataStorage::Simd
