// The SSE2 darken kernels with 16-bit results.

#include "processing/simd/BlendModeDarken.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(DarkenLanes, Rules::u16)

} // namespace Orvik::DataStorage::Simd
