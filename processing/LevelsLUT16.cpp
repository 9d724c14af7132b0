#include "processing/LevelsLUTImpl.h"

#include <cstdint>

namespace Orvik::DataStorage {

template <> unsigned short LevelsLUT<unsigned short>::lookup(unsigned short s) const
{
    const std::uint32_t a = static_cast<std::uint32_t>(s) * 65504u / 65535u;
    const std::uint32_t j = a / 32, r = a % 32;
    if (r == 0)
        return table[j];
    return static_cast<unsigned short>(((32 - r) * table[j] + r * table[j + 1]) / 32);
}

template class LevelsLUT<unsigned short>;

} // namespace Orvik::DataStorage
