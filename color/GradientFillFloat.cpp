/*
 * Compiles the gradient renderer for float planes, once, for its callers to link against.
 */
#include "color/GradientRenderer.h"

namespace Orvik::DataStorage::GradientDetail {

template void renderPlane<float>(PixelPlane&, const GradientData&, const GradientFill&, const Region&,
                               const DataChannel*, int, ProgressData*, bool);

} // namespace Orvik::DataStorage::GradientDetail
