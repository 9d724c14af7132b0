#include "processing/CurvesLUTImpl.h"

namespace Orvik::DataStorage {

template <> float CurvesLUT<float>::lookup(const std::vector<float>& table, float v)
{
    const float a = static_cast<float>(table.size() - 1);
    const float b = a * v;
    // Below the table and NaN take the first entry, 1 and above the last.
    if (!(b > 0))
        return table[0];
    if (b >= a)
        return table.back();
    const int i = static_cast<int>(b);
    const float f = b - static_cast<float>(i);
    return (1 - f) * table[i] + f * table[i + 1];
}

template class CurvesLUT<float>;
template float curveValueToTable<float>(float);

} // namespace Orvik::DataStorage
