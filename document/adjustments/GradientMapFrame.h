#pragma once
// The pixel frame the two gradient maps share: the bounding rectangle of
// the region is read into one interleaved buffer of the plane's colour
// channels and Alpha, each pixel's luminance is mapped by the family to new
// colour values and alpha, and the buffer is written back in one piece. A
// cancel at any milestone leaves the destination as it was.
//
// A family supplies
//     int readSteps, mapSteps;                      // progress milestones
//     bool roundHalfAway;                           // else truncation
//     bool prepare(int model, ProgressData*);       // false: cancelled
//     bool mapsColour() const, mapsAlpha() const;   // what map replaces
//     void map(float lambda, float alpha, float* colour, float& newAlpha);
// Samples are read at their working-format positions; a plane without
// Alpha reads alpha 1 and gets none written.

#include "document/adjustments/NoiseGradient.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"
#include "storage/Region.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

namespace Orvik::Document {

// Colour model of the working format's colour channels: 1 Gray, 2 RGB,
// 3 CMYK, 4 Lab, 5 Indexed, 0 any other set.
inline int gradientMapColorModel(std::uint32_t colourBits)
{
    using namespace DataStorage;
    const auto bits = [](std::initializer_list<int> ids) {
        std::uint32_t b = 0;
        for (int id : ids)
            b |= 1u << id;
        return b;
    };
    if (colourBits == bits({kChGray}))
        return 1;
    if (colourBits == bits({kChRed, kChGreen, kChBlue}))
        return 2;
    if (colourBits == bits({kChCyan, kChMagenta, kChYellow, kChBlack}))
        return 3;
    if (colourBits == bits({kChL, kChA, kChB}))
        return 4;
    if (colourBits == bits({kChIndexed}))
        return 5;
    return 0;
}

template <class T> constexpr int gradientMapElementType()
{
    if constexpr (std::is_same_v<T, std::uint8_t>)
        return DataStorage::kTypeUInt8;
    else if constexpr (std::is_same_v<T, std::uint16_t>)
        return DataStorage::kTypeUInt16;
    else
        return DataStorage::kTypeFloat;
}

template <class T, class Family>
void runGradientMapFrame(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
                         const DataStorage::Region& region, DataStorage::ProgressData* progress, Family& family)
{
    using namespace DataStorage;
    constexpr bool integral = std::is_integral_v<T>;
    constexpr float top = integral ? float(std::numeric_limits<T>::max()) : 1.0f;

    const ChannelSet present = source.getChannels(ChannelSet(0x3FFEu)); // ids 1..13
    const PixelFormat format(present, gradientMapElementType<T>());
    const int model = gradientMapColorModel(std::uint32_t(present) & kColorGroupMask);
    if (progress && progress->isCancelled())
        return;
    if (progress)
        progress->setStepCount(family.stepCount);
    const auto milestone = [progress](int steps) {
        if (progress && progress->isCancelled())
            return false;
        if (progress)
            progress->advance(steps);
        return true;
    };

    const IRect rect = region.boundingRect().intersected(source.rect()).intersected(destination.rect());
    if (rect.isEmpty())
        return;
    // Indexed (and unknown) planes pass through unchanged.
    const bool passThrough = model == 0 || model == 5;
    const int count = format.count();
    const std::size_t pixels = std::size_t(rect.width()) * std::size_t(rect.height());
    std::vector<T> buffer(pixels * std::size_t(count));
    tGetData(source, rect, buffer.data(), 0, format);
    if (!milestone(family.readSteps))
        return;
    if (!passThrough && !family.prepare(model, progress))
        return;

    int colourIds[4] = {};
    int colourCount = 0;
    switch (model) {
    case 1: colourIds[0] = kChGray, colourCount = 1; break;
    case 2: colourIds[0] = kChRed, colourIds[1] = kChGreen, colourIds[2] = kChBlue, colourCount = 3; break;
    case 3:
        colourIds[0] = kChCyan, colourIds[1] = kChMagenta, colourIds[2] = kChYellow, colourIds[3] = kChBlack;
        colourCount = 4;
        break;
    default: colourIds[0] = kChL, colourIds[1] = kChA, colourIds[2] = kChB, colourCount = 3; break;
    }
    int at[4];
    for (int k = 0; k < colourCount; ++k)
        at[k] = format.indexOf(colourIds[k]);
    const int alphaAt = format.indexOf(kChAlpha);
    const bool writeColour = !passThrough && family.mapsColour();
    const bool writeAlpha = !passThrough && family.mapsAlpha() && alphaAt >= 0;

    const auto toSample = [&](float v) -> T {
        v = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; // NaN too
        if constexpr (integral) {
            const float scaled = std::min(std::max(top * v, 0.0f), top);
            return T(family.roundHalfAway ? roundHalfAway(scaled) : int(scaled));
        } else {
            return T(v);
        }
    };

    if (writeColour || writeAlpha) {
        for (std::size_t p = 0; p < pixels; ++p) {
            T* px = buffer.data() + p * std::size_t(count);
            float colour[4];
            for (int k = 0; k < colourCount; ++k)
                colour[k] = float(px[at[k]]) / top;
            const float alpha = alphaAt >= 0 ? float(px[alphaAt]) / top : 1.0f;
            float lambda = 0.0f;
            switch (model) {
            case 1: lambda = colour[0]; break;
            case 2: lambda = luma601(colour[0], colour[1], colour[2]); break;
            case 3: {
                const float l = (1.0f - colour[3]) * luma601(1.0f - colour[0], 1.0f - colour[1], 1.0f - colour[2]);
                lambda = l > 0.0f ? (l < 1.0f ? l : 1.0f) : 0.0f;
                break;
            }
            default: lambda = colour[0]; break;
            }
            float newAlpha = alpha;
            family.map(lambda, alpha, colour, newAlpha);
            if (writeColour)
                for (int k = 0; k < colourCount; ++k)
                    px[at[k]] = toSample(colour[k]);
            if (writeAlpha)
                px[alphaAt] = toSample(newAlpha);
        }
    }
    if (!milestone(family.mapSteps))
        return;
    tSetData(destination, rect, buffer.data(), 0, format);
}

} // namespace Orvik::Document
