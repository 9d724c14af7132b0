/*
 * The first call fills a plane in 64-row bands of noise from a generator with a fixed seed and
 * builds the pyramid from it; later calls return that same pyramid, whatever side they pass.
 */
#pragma once
// The views' benchmark document: side x side RGBA 8-bit noise (opaque),
// made once per program.

#include "storage/DataPyramid.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace Orvik::Bench {

inline DataStorage::DataPyramid& noisyDocument(int side)
{
    using namespace DataStorage;
    static std::unique_ptr<DataPyramid> p;
    if (!p) {
        const PixelFormat f({kChRed, kChGreen, kChBlue, kChAlpha}, kTypeUInt8);
        PixelPlane plane(f, ISize{side, side});
        std::vector<std::uint8_t> band(std::size_t(side) * 64 * 4);
        std::minstd_rand rng(3);
        // Each band is 64 rows high, so a side that is a multiple of 64 is covered exactly: 4096
        // takes 64 bands.
        for (int y = 0; y < side; y += 64) {
            for (std::size_t i = 0; i < band.size(); ++i)
                band[i] = (i & 3) == 3 ? 255 : std::uint8_t(rng());
            PixelPlane tmp(f, ISize{side, 64});
            tSetData(tmp, tmp.rect(), band.data(), 0, f);
            for (int id : {kChRed, kChGreen, kChBlue, kChAlpha})
                plane.getWritableChannel(id)->copyRect(*tmp.getChannel(id), tmp.rect(), IPoint{0, y});
        }
        p = std::make_unique<DataPyramid>(plane);
    }
    return *p;
}

} // namespace Orvik::Bench
