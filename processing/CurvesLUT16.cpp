#include "processing/CurvesLUTImpl.h"

namespace Orvik::DataStorage {

template <>
unsigned short CurvesLUT<unsigned short>::lookup(const std::vector<unsigned short>& table, unsigned short v)
{
    const std::uint32_t n = static_cast<std::uint32_t>(table.size());
    const std::uint32_t step = 65536u / n;
    const std::uint32_t p = (static_cast<std::uint32_t>(v) * (n - 1) * step) / 65535u;
    const std::uint32_t i = p / step, r = p % step;
    if (r == 0)
        return table[i];
    return static_cast<unsigned short>(((step - r) * table[i] + r * table[i + 1]) / step);
}

template class CurvesLUT<unsigned short>;
template unsigned short curveValueToTable<unsigned short>(float);

} // namespace Orvik::DataStorage
