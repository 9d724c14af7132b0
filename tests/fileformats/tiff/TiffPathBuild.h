#pragma once
// One image written in any layout (strips or tiles, interleaved or one
// plane per sample, with or without differencing) at any item width, so
// that every path can be read against the reference path of the same image.

#include "TiffReadTestSupport.h"

#include <functional>

namespace TiffPathTest {

using namespace TiffReadTest;

enum class Layout { Strips, PlanarStrips, Tiles, PlanarTiles };

// Items of one row: packed most significant bit first below 16 bits, else
// whole items in the file's byte order.
inline QByteArray packItems(unsigned bits, const std::vector<std::uint64_t>& values, bool bigEndian)
{
    if (bits < 16 && bits != 8) {
        std::vector<std::uint32_t> narrow(values.begin(), values.end());
        return packRows(bits, narrow.size(), narrow);
    }
    QByteArray out;
    const unsigned bytes = bits / 8;
    for (std::uint64_t v : values)
        for (unsigned i = 0; i < bytes; ++i)
            out.append(char(v >> (8 * (bigEndian ? bytes - 1 - i : i))));
    return out;
}

struct Image {
    std::uint32_t width = 0, height = 0, spp = 1, bits = 8, photometric = 1;
    // The stored value of sample k of pixel (x, y), defined beyond the image
    // too (edge tiles carry it).
    std::function<std::uint64_t(std::uint32_t, std::uint32_t, std::uint32_t)> raw;
    std::vector<std::pair<std::uint16_t, std::vector<std::uint32_t>>> tags;
};

struct Geometry {
    Layout layout = Layout::Strips;
    std::uint32_t rowsPerStrip = 0; // strips; 0: the whole image
    std::uint32_t tileWidth = 16, tileLength = 16, tileDepth = 1;
    bool predictor = false;
    bool bigEndian = false;
};

inline TiffBuild build(const Image& image, const Geometry& g)
{
    TiffBuild b = TiffBuild::image(image.width, image.height, image.bits, image.spp, image.photometric);
    b.bigEndian = g.bigEndian;
    for (const auto& [tag, values] : image.tags)
        b.tag(tag, values, tag == 320 || tag == 338 || tag == 339 ? kShort : kLong);
    const bool planar = g.layout == Layout::PlanarStrips || g.layout == Layout::PlanarTiles;
    const bool tiled = g.layout == Layout::Tiles || g.layout == Layout::PlanarTiles;
    if (planar)
        b.tag(284, {2}, kShort);
    if (g.predictor) {
        b.tag(317, {2}, kShort);
        b.deflate = true;
    }
    const std::uint64_t mask = image.bits == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << image.bits) - 1;
    const std::uint32_t samples = planar ? 1 : image.spp;
    const std::uint32_t planes = planar ? image.spp : 1;
    // Row of `count` pixels from (x0, y), differenced per sample position.
    auto row = [&](std::uint32_t x0, std::uint32_t y, std::uint32_t count, std::uint32_t plane) {
        std::vector<std::uint64_t> values;
        for (std::uint32_t x = x0; x < x0 + count; ++x)
            for (std::uint32_t k = 0; k < samples; ++k)
                values.push_back(image.raw(x, y, planar ? plane : k) & mask);
        if (g.predictor)
            for (std::size_t i = values.size(); i-- > samples;)
                values[i] = (values[i] - values[i - samples]) & mask;
        return packItems(image.bits, values, g.bigEndian);
    };
    if (tiled) {
        b.asTiles = true;
        b.tag(322, {g.tileWidth}).tag(323, {g.tileLength});
        if (g.tileDepth != 1)
            b.tag(32998, {g.tileDepth});
        for (std::uint32_t p = 0; p < planes; ++p)
            for (std::uint32_t ty = 0; ty < image.height; ty += g.tileLength)
                for (std::uint32_t tx = 0; tx < image.width; tx += g.tileWidth) {
                    QByteArray tile;
                    for (std::uint32_t r = 0; r < g.tileLength; ++r)
                        tile.append(row(tx, ty + r, g.tileWidth, p));
                    // Further slices of TileDepth, never used.
                    tile.append(QByteArray(tile.size() * int(g.tileDepth - 1), '\xEE'));
                    b.strips.push_back(tile);
                }
    } else {
        const std::uint32_t rps = g.rowsPerStrip ? g.rowsPerStrip : image.height;
        b.tag(278, {rps});
        for (std::uint32_t p = 0; p < planes; ++p)
            for (std::uint32_t y0 = 0; y0 < image.height; y0 += rps) {
                QByteArray strip;
                for (std::uint32_t y = y0; y < std::min(image.height, y0 + rps); ++y)
                    strip.append(row(0, y, image.width, p));
                b.strips.push_back(strip);
            }
    }
    return b;
}

// Every element of a plane as 32-bit patterns (floats by their bits).
inline std::vector<std::uint32_t> anyElements(const PixelPlane& plane)
{
    if (plane.defaultType() != -3)
        return elements(plane);
    const std::vector<float> f = floatElements(plane);
    std::vector<std::uint32_t> out(f.size());
    std::memcpy(out.data(), f.data(), f.size() * 4);
    return out;
}

// Pixel (x, y) of every channel of a plane's elements.
inline std::vector<std::uint32_t> pixelOf(const std::vector<std::uint32_t>& all, const PixelPlane& plane, int x,
                                          int y)
{
    const std::size_t n = all.size() / (std::size_t(plane.width()) * plane.height());
    const std::size_t at = (std::size_t(y) * plane.width() + x) * n;
    return {all.begin() + at, all.begin() + at + n};
}

} // namespace TiffPathTest
