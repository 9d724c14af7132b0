// The SSE2 exclusion kernels with float results.

#include "processing/simd/BlendModeExclusion.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(ExclusionLanes, float)

} // namespace Orvik::DataStorage::Simd
