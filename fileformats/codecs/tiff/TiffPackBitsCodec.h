#pragma once
// PackBits strips (Compression 32773), the coding PackBitsCodec shares, and
// ThunderScan's 4-bit strips (Compression 32809, read only).

#include "fileformats/codecs/tiff/TiffCodec.h"

namespace Orvik::Document::FileFormat::Codecs {

class TiffPackBitsCodec : public TiffCodec {
public:
    using TiffCodec::TiffCodec;

    // Fills length bytes; the end of the data is the stream's "Read error!".
    int readBytes(void* buffer, int length) override;
    int writeBytes(const void* buffer, int length) override;
};

class TiffThunderScanCodec : public TiffCodec {
public:
    using TiffCodec::TiffCodec;

    // Whole rows of two pixels a byte, the first in the high half; the end
    // of the data gives the complete rows before it.
    int readBytes(void* buffer, int length) override;
};

} // namespace Orvik::Document::FileFormat::Codecs
