// The SSE2 darken kernels with float results.

#include "processing/simd/BlendModeDarken.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(DarkenLanes, float)

} // namespace Orvik::DataStorage::Simd
