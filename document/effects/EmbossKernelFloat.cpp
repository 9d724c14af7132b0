/*
 * Instantiates renderEmboss for float samples, whose full value is 1, so that callers need only
 * EmbossKernel.h.
 */
#include "document/effects/EmbossKernelImpl.h"

namespace Orvik::Document {

template void renderEmboss<float>(const DataStorage::ChannelRegion&, IRect&, const DataStorage::DataChannel&,
                                DataStorage::PixelPlane&, const BaseEmboss::EffectParams&, const std::atomic<int>*,
                                LayerEffect::Buffers&);

} // namespace Orvik::Document
