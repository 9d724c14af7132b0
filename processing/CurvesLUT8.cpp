#include "processing/CurvesLUTImpl.h"

namespace Orvik::DataStorage {

template <> unsigned char CurvesLUT<unsigned char>::lookup(const std::vector<unsigned char>& table, unsigned char v)
{
    const std::size_t n = table.size();
    if (n == 256)
        return table[v];
    // 64-bit products: the same quotients as 32 bits for every length the reader keeps.
    const std::uint64_t p = (static_cast<std::uint64_t>(n - 1) * v * 256) / 255;
    const std::uint64_t i = p / 256, f = p % 256;
    if (f == 0)
        return table[i];
    return static_cast<unsigned char>(((256 - f) * table[i] + f * table[i + 1]) / 256);
}

template class CurvesLUT<unsigned char>;
template unsigned char curveValueToTable<unsigned char>(float);

} // namespace Orvik::DataStorage
