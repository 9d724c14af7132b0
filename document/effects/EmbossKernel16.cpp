/*
 * Instantiates renderEmboss for 16-bit unsigned samples, so code that includes only EmbossKernel.h
 * can link to this body.
 */
#include "document/effects/EmbossKernelImpl.h"

namespace Orvik::Document {

template void renderEmboss<std::uint16_t>(const DataStorage::ChannelRegion&, IRect&, const DataStorage::DataChannel&,
                                DataStorage::PixelPlane&, const BaseEmboss::EffectParams&, const std::atomic<int>*,
                                LayerEffect::Buffers&);

} // namespace Orvik::Document
