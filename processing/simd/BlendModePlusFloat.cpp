// The SSE2 plus kernels with float results.

#include "processing/simd/BlendModePlus.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(PlusLanes, float)

} // namespace Orvik::DataStorage::Simd
