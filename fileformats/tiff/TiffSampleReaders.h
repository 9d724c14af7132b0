#pragma once
// The sample reader frame of TiffFileStruct, written once and instantiated
// per depth (TiffReadersNarrow.cpp, TiffReadersWide.cpp). A depth is a
// policy: the decoded item, the output element, the extraction of sample s
// and its scaling. Included only by those files and TiffReadImage.cpp.

#include "fileformats/tiff/TiffFileStruct.h"

#include "fileformats/FileFormatError.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"

#include <algorithm>
#include <type_traits>
#include <cstdint>
#include <vector>

namespace Orvik::Document::FileFormat {

// Integer samples of N bits, 1 to 16: unsigned whatever SampleFormat says.
template <unsigned N>
struct TiffIntDepth {
    static_assert(N >= 1 && N <= 16);
    using Item = std::conditional_t<N == 16, std::uint16_t, std::uint8_t>;
    using Out = std::conditional_t<(N <= 8), std::uint8_t, std::uint16_t>;
    static constexpr int kType = N <= 8 ? -1 : -2;
    static constexpr std::uint32_t kMax = (1u << N) - 1;
    static constexpr std::uint32_t kTop = N <= 8 ? 255u : 65535u;

    static unsigned extract(const Item* row, std::uint32_t s)
    {
        if constexpr (N == 8 || N == 16) {
            return row[s];
        } else if constexpr (N == 1) {
            return (row[s >> 3] >> (7 - (s & 7))) & 1u;
        } else if constexpr (N == 2) {
            return (row[s >> 2] >> (6 - 2 * (s & 3))) & 3u;
        } else if constexpr (N == 4) {
            return (s & 1) ? row[s >> 1] & 15u : row[s >> 1] >> 4;
        } else if constexpr (N == 12) {
            const std::uint8_t* p = row + std::size_t(s >> 1) * 3;
            return (s & 1) ? ((p[1] & 15u) << 8) | p[2] : (unsigned(p[0]) << 4) | (p[1] >> 4);
        } else {
            const std::uint64_t bit = std::uint64_t(s) * N;
            const std::uint8_t* p = row + (bit >> 3);
            const unsigned shift = unsigned(bit & 7);
            std::uint32_t word = (std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8);
            if (shift + N > 16)
                word |= p[2];
            return (word >> (24 - shift - N)) & kMax;
        }
    }
    static Out scale(unsigned v)
    {
        if constexpr (N == 8 || N == 16)
            return Out(v);
        else if constexpr (N == 1)
            return Out(0u - v);
        else
            return Out(std::uint32_t(v) * kTop / kMax);
    }
    static Out fromMap(std::uint16_t v) { return N <= 8 ? Out(v >> 8) : Out(v); }
};

namespace TiffReaderDetail {

// Straight colour from associated alpha: round(c * T / a), capped at T.
template <class Out>
inline Out unpremultiply(Out c, Out a, std::uint32_t top)
{
    if (a == 0)
        return 0;
    const std::uint64_t v = (2 * std::uint64_t(c) * top + a) / (2 * std::uint64_t(a));
    return Out(std::min<std::uint64_t>(v, top));
}

inline DataStorage::ChannelSet channelsOf(int model)
{
    static const std::uint32_t sets[] = {0, 0x2002, 0x201C, 0x21E0, 0x2E00};
    return DataStorage::ChannelSet(model >= 1 && model <= 4 ? sets[model] : 0);
}

} // namespace TiffReaderDetail

template <class Depth>
void TiffFileStruct::readPlane(int model, DataStorage::PixelPlane& plane, DataStorage::ProgressData* progress)
{
    using Out = typename Depth::Out;
    using Item = typename Depth::Item;
    // Paths this reader does not take yet.
    if (tiled || planarConfiguration != 1)
        throwFileFormatError("Unsupported image layout!");

    const std::uint32_t width = imageWidth;
    const std::uint32_t height = imageLength;
    {
        DataStorage::PixelPlane fresh(TiffReaderDetail::channelsOf(model), Depth::kType,
                                      {int(width), int(height)});
        plane.swap(fresh);
    }
    const bool withAlpha = !extraSamples.empty();
    const DataStorage::PixelFormat format =
        plane.getPixelFormat(DataStorage::ChannelSet(withAlpha ? 0x3FFFEu : 0x1FFEu));
    const std::uint32_t n = std::uint32_t(format.count());
    nextStripIndex = 0;
    auto stage = DataStorage::ProgressData::scopedStage(progress);

    const std::uint32_t spp = samplesPerPixel;
    const std::uint64_t rowBits = std::uint64_t(width) * spp * bitsPerSample;
    const std::uint32_t rowBytes = std::uint32_t((rowBits + 7) >> 3);
    const std::uint32_t rowItems = rowBytes / sizeof(Item);
    std::vector<Item> row(std::size_t(rowItems) + 1, Item(0));
    std::vector<Out> pixels(std::size_t(n) * width, Out(0));
    const unsigned stride = unsigned(std::size_t(n) * width * sizeof(Out));

    rowsReadInStrip = rowsPerStrip;
    if (progress)
        progress->setStepCount(int(height));

    const bool palette = photometric == 3;
    const bool differencing = predictor == 2;
    const bool minIsWhite = photometric == 0 && model == 1;
    const bool lab = model == 4;
    const bool associated = withAlpha && !palette && extraSamples.front() == 1;
    const std::uint32_t mask = Depth::kMax;
    const Out half = Out(Depth::kTop / 2 + 1);
    // The map in output elements for every index the depth can hold; an
    // index beyond the file's entries (or without a map) gives black.
    std::vector<Out> colors;
    if (palette) {
        colors.assign(3 * (std::size_t(Depth::kMax) + 1), Out(0));
        const std::size_t entries = std::min<std::size_t>(colorMap.size(), std::size_t(Depth::kMax) + 1);
        for (std::size_t i = 0; i < entries; ++i) {
            colors[3 * i] = Depth::fromMap(colorMap[i].red);
            colors[3 * i + 1] = Depth::fromMap(colorMap[i].green);
            colors[3 * i + 2] = Depth::fromMap(colorMap[i].blue);
        }
    }
    unsigned running[8] = {};
    const bool asStored = std::is_same_v<Item, Out> && Depth::kMax == Depth::kTop && !palette && !differencing &&
                          !minIsWhite && !lab && !associated && n == spp;

    IRect rect(0, 0, int(width), 1);
    for (std::uint32_t y = 0; y < height; ++y) {
        if (!readStripRow(row.data(), rowItems))
            throwFileFormatError("Read error!");
        const Item* src = row.data();
        Out* out = pixels.data();
        if (asStored) {
            // Bytes or 16-bit items that are the elements already.
            DataStorage::tSetData(plane, rect, src, stride, format);
            rect.top += 1;
            rect.bottom += 1;
            stepOrThrowIfCanceled(progress);
            continue;
        }
        if (palette && !differencing && !withAlpha) {
            for (std::uint32_t x = 0; x < width; ++x, out += 3) {
                const Out* c = &colors[3 * std::size_t(Depth::extract(src, x * spp))];
                out[0] = c[0];
                out[1] = c[1];
                out[2] = c[2];
            }
        } else if (palette) {
            unsigned index = 0;
            unsigned alpha = 0;
            for (std::uint32_t x = 0; x < width; ++x, out += n) {
                const std::uint32_t s = x * spp;
                unsigned v = Depth::extract(src, s);
                index = differencing ? (index + v) & mask : v;
                const Out* c = &colors[3 * std::size_t(index)];
                out[0] = c[0];
                out[1] = c[1];
                out[2] = c[2];
                if (withAlpha) {
                    v = Depth::extract(src, s + 1);
                    alpha = differencing ? (alpha + v) & mask : v;
                    out[3] = Depth::scale(alpha);
                }
            }
        } else if (differencing) {
            std::fill(running, running + 8, 0u);
            for (std::uint32_t x = 0; x < width; ++x, out += n) {
                const std::uint32_t s = x * spp;
                for (std::uint32_t k = 0; k < n; ++k) {
                    running[k] = (running[k] + Depth::extract(src, s + k)) & mask;
                    out[k] = Depth::scale(running[k]);
                }
            }
        } else if (n == spp) {
            const std::uint32_t count = n * width;
            std::uint32_t s = 0;
            if constexpr (std::is_same_v<Depth, TiffIntDepth<12>>) {
                // Two samples in three bytes at a time.
                for (const std::uint8_t* p = src; s + 1 < count; s += 2, p += 3) {
                    out[s] = Depth::scale((unsigned(p[0]) << 4) | (p[1] >> 4));
                    out[s + 1] = Depth::scale(((p[1] & 15u) << 8) | p[2]);
                }
            }
            for (; s < count; ++s)
                out[s] = Depth::scale(Depth::extract(src, s));
        } else {
            for (std::uint32_t x = 0; x < width; ++x, out += n) {
                const std::uint32_t s = x * spp;
                for (std::uint32_t k = 0; k < n; ++k)
                    out[k] = Depth::scale(Depth::extract(src, s + k));
            }
        }
        if (associated) {
            out = pixels.data();
            for (std::uint32_t x = 0; x < width; ++x, out += n)
                for (std::uint32_t k = 0; k + 1 < n; ++k)
                    out[k] = TiffReaderDetail::unpremultiply(out[k], out[n - 1], Depth::kTop);
        }
        if (lab) {
            out = pixels.data();
            for (std::uint32_t x = 0; x < width; ++x, out += n) {
                out[1] = Out(out[1] + half);
                out[2] = Out(out[2] + half);
            }
        }
        if (minIsWhite) {
            out = pixels.data();
            for (std::uint32_t x = 0; x < width; ++x, out += n)
                out[0] = Out(Depth::kTop - out[0]);
        }
        DataStorage::tSetData(plane, rect, pixels.data(), stride, format);
        rect.top += 1;
        rect.bottom += 1;
        stepOrThrowIfCanceled(progress);
    }
    row = {};
    pixels = {};
    colors = {};
    if (!withAlpha) {
        const Out top = Out(Depth::kTop);
        plane.getChannelForOverwrite(13)->fillRect(plane.rect(), &top);
    }
}

template <class Depth>
void TiffFileStruct::readReduced(int model, DataStorage::PixelPlane& plane, std::uint32_t factor,
                                 DataStorage::ProgressData* progress)
{
    if (factor != 1)
        throwFileFormatError("Unsupported image layout!");
    readPlane<Depth>(model, plane, progress);
}

template <class Depth>
void TiffFileStruct::readWithPreview(int, DataStorage::PixelPlane&, DataStorage::PixelPlane&, std::uint32_t,
                                     DataStorage::ProgressData*)
{
    // The preview pass comes with the tile and reduced paths.
    throwFileFormatError("Unsupported image layout!");
}

#define ORVIK_TIFF_INT_READERS(N)                                                                              \
    template void TiffFileStruct::readReduced<TiffIntDepth<N>>(int, DataStorage::PixelPlane&, std::uint32_t,    \
                                                               DataStorage::ProgressData*);                    \
    template void TiffFileStruct::readWithPreview<TiffIntDepth<N>>(                                             \
        int, DataStorage::PixelPlane&, DataStorage::PixelPlane&, std::uint32_t, DataStorage::ProgressData*);

} // namespace Orvik::Document::FileFormat
