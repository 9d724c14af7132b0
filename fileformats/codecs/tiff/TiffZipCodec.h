#pragma once
// Deflate strips (Compression 8 and 32946, written as 8): one zlib stream
// per strip or tile, opened by reset (reading) or the first write and
// closed by finish, which leaves the stream right after the compressed
// bytes. zlib's failures carry its own message.

#include "fileformats/codecs/ZlibPump.h"
#include "fileformats/codecs/tiff/TiffCodec.h"

namespace Orvik::Document::FileFormat::Codecs {

class TiffZipCodec : public TiffCodec {
public:
    explicit TiffZipCodec(TiffFileStruct* tiff);
    ~TiffZipCodec() override;

    void reset() override;
    int finish() override;
    // The bytes inflated; 0 when the strip ends early or after its end.
    int readBytes(void* buffer, int length) override;
    int writeBytes(const void* buffer, int length) override;

private:
    ZlibPump m_Zlib;
};

} // namespace Orvik::Document::FileFormat::Codecs
