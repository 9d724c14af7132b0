#pragma once
// The block the chroma-key thread hands to its per-pixel passes: the used
// keys in 16-bit Lab, the two distance levels, the colour-recovery
// strengths and the optional transform from the Lab copy to the colour
// plane. Levels are Lab distances in 16-bit units; 100 % is 65535 / 4.

#include "storage/ColorHandles.h"
#include "storage/ElementTypes.h"

#include <cstdint>
#include <vector>

namespace Orvik::ns_ChromaKey {

// 100 % on the distance controls.
constexpr float kDistanceFull = 16383.75f;

// The colour channels a plane may carry (ids 1 to 12) and the Lab copy's.
constexpr DataStorage::ChannelSet kColorChannels(0x1FFEu);
constexpr DataStorage::ChannelSet kLabChannels((1u << DataStorage::kChL) | (1u << DataStorage::kChA) |
                                               (1u << DataStorage::kChB));

struct ChromaKernelParams {
    int posL = 0; // positions of L, A, B in the Lab copy's layout
    int posA = 1;
    int posB = 2;
    int keyCount = 0; // used keys, first in key order
    float keyL[3] = {};
    float keyA[3] = {};
    float keyB[3] = {};
    float lowLevel = 0.0f;
    float highLevel = 0.0f;
    float decontamination = 0.0f; // 0..1
    float desaturation = 0.0f;    // 0..1
    int mode = 1;                 // 0 ignore L, 1 with L, 2 adaptive keys
    DataStorage::TransformRef transform; // Lab copy -> colour plane, or none
    std::vector<std::uint8_t> pixelIn;
    std::vector<std::uint8_t> pixelOut;
    std::vector<float> desatTable; // empty when desaturation is 0

    // The alpha ramp between the levels. Equal (or crossed) levels make a
    // step instead of a division by zero: at or below low removed, else kept.
    float ramp(float d) const
    {
        const float span = highLevel - lowLevel;
        if (!(span > 0.0f))
            return d <= lowLevel ? 0.0f : 1.0f;
        return (d - lowLevel) / span;
    }

    // The desaturation curve, entry i = (i / (n - 1)) ^ (1 + 5 s).
    void buildDesatTable(int n = 1000);
};

} // namespace Orvik::ns_ChromaKey
