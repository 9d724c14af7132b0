// The Normal blend's factory; the block functions are in BlendKernels*.cpp.

#include "processing/BlendOperationImpl.h"

#include <QtGlobal>

#include <stdexcept>

namespace Orvik::DataStorage {

namespace {

// Folds the two backdrop parameters into one, giving the four-parameter template that createFrom4
// is handed.
template <int A, int B, int C, int D> using Blend = DataProcessing_blend<A, B, B, C, D>;

} // namespace

ProcessingPtr createProcessing_blend(int resultType, int backdropType, int backdropAlphaType, int layerType,
                                     int layerAlphaType)
{
    // Has to come first: the alpha type is not passed on below, so a mismatch would otherwise go
    // unnoticed and the alpha would be read as the colour's type.
    if (backdropType != backdropAlphaType) {
        qCritical("Assert x1 channelType same as a1 channelType\n");
        throw std::logic_error("Normal blend: the backdrop colour and alpha types differ");
    }
    return Detail::createFrom4<Blend>(resultType, backdropType, layerType, layerAlphaType);
}

} // namespace Orvik::DataStorage
