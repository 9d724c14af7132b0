#pragma once
// The TIFF stream as its codecs see it: the directory fields they read,
// set by the directory reader (or by the writer for the image it writes),
// and the factory that installs the codec of the current directory.
// Defaults are the values of absent tags.

#include "fileformats/tags/TagsFileStruct.h"

#include <cstdint>
#include <vector>

namespace Orvik::Document::FileFormat {

class TiffFileStruct : public TagsFileStruct {
public:
    using TagsFileStruct::TagsFileStruct;

    std::uint32_t imageWidth = 0;
    std::uint32_t imageLength = 0;
    std::uint32_t rowsPerStrip = 0;        // ImageLength when the tag is absent
    std::uint32_t compression = 1;
    std::uint32_t samplesPerPixel = 1;
    std::uint32_t photometricInterpretation = 0;
    std::uint32_t bitsPerSample = 1;       // 1 to 64
    std::uint32_t planarConfiguration = 1; // 1 chunky, 2 planar
    bool tiled = false;                    // both tile tags present
    std::uint32_t tileWidth = 0;
    std::uint32_t tileLength = 0;
    std::uint32_t yCbCrSubSamplingH = 1;   // 1, 2 or 4
    std::uint32_t yCbCrSubSamplingV = 1;   // not above the horizontal factor
    std::uint32_t t4Options = 0;
    std::uint32_t fillOrder = 1;           // 2: least significant bit first
    std::vector<std::uint8_t> jpegTables;
    std::vector<std::uint32_t> jpegQTables;
    std::vector<std::uint32_t> jpegDCTables;
    std::vector<std::uint32_t> jpegACTables;
    // Writing only: 1 gray, 2 RGB, 3 CMYK, 4 Lab, 5 indexed.
    int colorModel = 0;
    // Writing only: the JPEG quality, 0 to 100.
    std::uint32_t jpegQuality = 75;

    // Builds the codec of the current directory from compression and
    // photometricInterpretation and installs it as the stream's codec; an
    // unknown compression leaves the codec as it is (the directory reader
    // has refused it already). Throws "Damaged file!" for rows too long.
    void createCodec();
    // The writer's choice for a requested compression: installs the codec
    // and sets compression to the value written into the directory. JPEG
    // also sets the subsampling (2 x 2 for RGB and CMYK), photometric 6 for
    // RGB and the JPEGTables bytes.
    void createWriteCodec(std::uint32_t requested);
};

} // namespace Orvik::Document::FileFormat
