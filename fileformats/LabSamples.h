#pragma once
// 16-bit Lab a and b between the files' scale and the engine's.

#include <cstdint>

namespace Orvik::Document::FileFormat {

// Files keep a and b as (a + 128) * 256 (neutral 32768), the engine as
// (a + 128) * 257 (neutral 32896). Both ways round to nearest; a file's a
// above 127, which the engine cannot reach, is held at 65535.
inline std::uint16_t labFromFile16(std::uint16_t v)
{
    const std::uint32_t e = (std::uint32_t(v) * 257u + 128u) >> 8;
    return std::uint16_t(e < 65535u ? e : 65535u);
}
inline std::uint16_t labToFile16(std::uint16_t v)
{
    return std::uint16_t((std::uint32_t(v) * 256u + 128u) / 257u);
}

} // namespace Orvik::Document::FileFormat
