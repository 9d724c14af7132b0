/*
 * Holds the one explicit instantiation of the gradient renderer for planes of double samples.
 */
#include "color/GradientRenderer.h"

namespace Orvik::DataStorage::GradientDetail {

template void renderPlane<double>(PixelPlane&, const GradientData&, const GradientFill&, const Region&,
                               const DataChannel*, int, ProgressData*, bool);

} // namespace Orvik::DataStorage::GradientDetail
