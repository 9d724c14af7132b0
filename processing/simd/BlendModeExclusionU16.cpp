// The SSE2 exclusion kernels with 16-bit results.

#include "processing/simd/BlendModeExclusion.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(ExclusionLanes, Rules::u16)

} // namespace Orvik::DataStorage::Simd
