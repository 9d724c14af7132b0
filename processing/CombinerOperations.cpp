// The backdrop type check of every separable entry.

#include "processing/CombinerFrame.h"

#include <QtGlobal>

#include <stdexcept>
#include <string>

namespace Orvik::DataStorage {

void Detail::requireOneBackdropType(int colour, int alpha, const char* mode)
{
    if (colour == alpha)
        return;
    qCritical("Assert x1 channelType same as a1 channelType\n");
    throw std::logic_error(std::string(mode) + " blend: the backdrop colour and alpha types differ");
}

} // namespace Orvik::DataStorage
