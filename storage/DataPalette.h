#pragma once
// The colour table of an indexed plane: 256 colours of 32 bits (0xAARRGGBB),
// the number in use and a flag byte. Shared between planes and pyramids.

#include "storage/RefCounted.h"

#include <cstdint>

namespace Orvik::DataStorage {

class DataPalette : public RefCounted<MultiThreadedLocks> {
public:
    static constexpr int kSize = 256;

    DataPalette() = default;
    DataPalette(const DataPalette& o) : RefCounted(o), count(o.count), flags(o.flags)
    {
        for (int i = 0; i < kSize; ++i)
            colors[i] = o.colors[i];
    }
    DataPalette& operator=(const DataPalette&) = default;

    friend bool operator==(const DataPalette& a, const DataPalette& b)
    {
        if (a.count != b.count || a.flags != b.flags)
            return false;
        for (int i = 0; i < kSize; ++i)
            if (a.colors[i] != b.colors[i])
                return false;
        return true;
    }

    std::uint32_t colors[kSize] = {};
    std::int32_t count = 0;
    std::uint8_t flags = 0;
};
using PaletteRef = SharedPtr<DataPalette>;

} // namespace Orvik::DataStorage
