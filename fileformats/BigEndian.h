#pragma once
// Big-endian values at a byte pointer, for parsers that hold a block in memory.

#include <cstdint>

namespace Orvik::Document::FileFormat {

inline std::uint16_t be16(const char* p)
{
    const auto* b = reinterpret_cast<const std::uint8_t*>(p);
    return std::uint16_t(b[0] << 8 | b[1]);
}

inline std::uint32_t be32(const char* p)
{
    const auto* b = reinterpret_cast<const std::uint8_t*>(p);
    return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
}

} // namespace Orvik::Document::FileFormat
