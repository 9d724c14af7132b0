#include "processing/LevelsLUTImpl.h"

namespace Orvik::DataStorage {

template <> float LevelsLUT<float>::lookup(float s) const
{
    const float x = s * 2047;
    // Below the table and NaN take the first entry, 1 and above the last.
    if (!(x > 0))
        return table[0];
    if (x >= 2047)
        return table[2047];
    const int i = static_cast<int>(x);
    const float f = x - static_cast<float>(i);
    return (1 - f) * table[i] + f * table[i + 1];
}

template class LevelsLUT<float>;

} // namespace Orvik::DataStorage
