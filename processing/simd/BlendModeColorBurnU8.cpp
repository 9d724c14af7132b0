// The SSE2 colour burn kernels with 8-bit results.

#include "processing/simd/BlendModeColorBurn.h"

namespace Orvik::DataStorage::Simd {

ORVIK_BLEND_MODE_RESULT(ColorBurnLanes, Rules::u8)

} // namespace Orvik::DataStorage::Simd
