// The SSE2 plus kernels with 8-bit results.

#include "processing/simd/BlendModePlus.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(PlusLanes, Rules::u8)

} // namespace Orvik::DataStorage::Simd
