// The fuzz targets of the one fuzz program (FuzzMain.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

namespace OrvikFuzz {

struct Entry
{
    const char* name;
    int (*one)(const std::uint8_t*, std::size_t);
    int (*init)(int*, char***); // null where the target sets nothing up
};

extern const Entry entries[];
extern const std::size_t entryCount;

} // namespace OrvikFuzz
