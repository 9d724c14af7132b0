#pragma once
// SGI log luminance strips, read only, delivered as 16-bit values (the
// square root of the linear value, so 1.0 is 65535): LogL (Compression
// 34676 with photometric 32844), LogLuv32 (34676 otherwise, as R, G, B)
// and LogLuv24 (34677). They decode through the 16-bit read of the second
// set, in whole rows; the end of the data gives the complete rows before it.

#include "fileformats/codecs/tiff/TiffCodec.h"

namespace Orvik::Document::FileFormat::Codecs {

namespace SGILog {
// Linear luminance of a 16-bit LogL value (sign in bit 15).
double luminance16(int value);
// Linear luminance of a 10-bit LogLuv24 value.
double luminance10(int value);
// X, Y, Z of a LogLuv24 and a LogLuv32 value.
void xyzOf24(std::uint32_t value, double xyz[3]);
void xyzOf32(std::uint32_t value, double xyz[3]);
// u', v' of a LogLuv24 chroma index; false (and neutral) above the table.
bool decodeChroma(int index, double& u, double& v);
// min(trunc(sqrt(v) * 65535), 65535) for v > 0, else 0.
std::uint16_t output(double v);
} // namespace SGILog

class TiffSGILogCodec : public TiffCodec {
public:
    using TiffCodec::TiffCodec;
    using TiffCodec::readArray;
    int readArray(std::int16_t* items, int count) override;
};

class TiffSGILog32Codec : public TiffCodec {
public:
    using TiffCodec::TiffCodec;
    using TiffCodec::readArray;
    void reset() override;
    int readArray(std::int16_t* items, int count) override;

private:
    std::vector<std::uint32_t> m_LogRow;
};

class TiffSGILog24Codec : public TiffCodec {
public:
    using TiffCodec::TiffCodec;
    using TiffCodec::readArray;
    int readArray(std::int16_t* items, int count) override;
};

} // namespace Orvik::Document::FileFormat::Codecs
