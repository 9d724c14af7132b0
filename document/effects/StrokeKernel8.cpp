/*
 * Instantiates renderStroke for 8-bit channels, so that code which includes only the declaration
 * can link against the body.
 */
#include "document/effects/StrokeKernelImpl.h"

namespace Orvik::Document {

template void renderStroke<std::uint8_t>(const DataStorage::Region&, IRect&, const DataStorage::DataChannel&,
                                DataStorage::PixelPlane&, const ColorStroke::EffectParams&, const std::atomic<int>*,
                                LayerEffect::Buffers&);

} // namespace Orvik::Document
