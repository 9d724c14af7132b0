/*
 * Emits the gradient renderer's code for 16-bit integer planes, matching the extern declaration in
 * GradientRenderer.h.
 */
#include "color/GradientRenderer.h"

namespace Orvik::DataStorage::GradientDetail {

template void renderPlane<std::uint16_t>(PixelPlane&, const GradientData&, const GradientFill&, const Region&,
                               const DataChannel*, int, ProgressData*, bool);

} // namespace Orvik::DataStorage::GradientDetail
