// The SSE2 darken kernels with 8-bit results.

#include "processing/simd/BlendModeDarken.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(DarkenLanes, Rules::u8)

} // namespace Orvik::DataStorage::Simd
