// The SSE2 plus kernels with 16-bit results.

#include "processing/simd/BlendModePlus.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(PlusLanes, Rules::u16)

} // namespace Orvik::DataStorage::Simd
