#pragma once
// What the raw development reads of LibRaw's public data, copied into a
// plain record: the readers and the development record take this view, not
// the LibRaw object, so that every layout (RAF, GMCY, full colour) and
// hostile values can be tried without camera files. FileFormatLibRaw fills
// it from an opened, unpacked file (LibRawCompat.h); the sample pointers
// stay LibRaw's and live as long as its object.

#include <array>
#include <cstdint>
#include <string>

namespace Orvik::Document::FileFormat {

struct LibRawView {
    // imgdata.sizes
    std::uint32_t rawWidth = 0, rawHeight = 0;
    std::uint32_t width = 0, height = 0;
    std::uint32_t topMargin = 0, leftMargin = 0;
    std::int32_t flip = 0;
    double pixelAspect = 1.0;
    // imgdata.rawdata.sizes: the sizes that belong to the samples below
    std::uint32_t dataRawWidth = 0, dataRawHeight = 0;
    std::uint32_t dataWidth = 0, dataHeight = 0;
    // imgdata.rawdata
    const std::uint16_t* rawImage = nullptr;          // dataRawWidth x dataRawHeight samples
    const std::uint16_t (*color4Image)[4] = nullptr; // four samples per position
    const std::uint16_t (*color3Image)[3] = nullptr; // three samples per position
    std::int32_t fujiWidth = 0;                      // rawdata.ioparams.fuji_width
    // imgdata.idata
    std::string make, model, normalizedModel;
    std::uint32_t filters = 0;
    std::int32_t colors = 0;
    char cdesc[5] = {};
    std::array<std::array<char, 6>, 6> xtrans = {};
    std::uint32_t dngVersion = 0;
    std::uint32_t rawCount = 0;
    // imgdata.color
    std::uint32_t rawBits = 0;
    std::uint32_t maximum = 0;
    std::uint32_t black = 0;
    // cblack[0..3] per colour, [4], [5] the pattern's rows and columns,
    // [6...] the pattern row by row.
    std::array<std::uint32_t, 4104> cblack = {};
    std::array<float, 4> camMul = {};
    std::array<std::array<float, 3>, 4> camXyz = {};
    // dng_color[0..1]: a DNG's own ColorMatrix1 and 2 and their illuminants
    std::array<std::array<std::array<float, 3>, 4>, 2> dngColorMatrix = {};
    std::array<std::uint16_t, 2> dngIlluminant = {};
    std::array<std::uint32_t, 4> defaultCrop = {};
    // imgdata.other
    float shutter = 0, isoSpeed = 0, focalLength = 0, aperture = 0;
    // imgdata.lens.makernotes
    std::uint64_t camId = 0;
};

} // namespace Orvik::Document::FileFormat
