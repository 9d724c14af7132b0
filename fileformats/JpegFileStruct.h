#pragma once
// A JPEG decoder over a typed stream, from an offset on (libjpeg): the
// header alone, or the image into a plane. The native format reads its older
// thumbnails with it; the raster JPEG format will build on it.

#include <QtGlobal>

#include <cstdint>
#include <memory>

namespace Orvik::DataStorage {
class PixelPlane;
}

namespace Orvik::Document::FileFormat {

class BaseReadWrite;

class JpegFileStruct {
public:
    // Seeks the stream to offset; the decoder reads its device from there.
    JpegFileStruct(BaseReadWrite& stream, qint64 offset);
    ~JpegFileStruct();
    JpegFileStruct(const JpegFileStruct&) = delete;
    JpegFileStruct& operator=(const JpegFileStruct&) = delete;

    // The segments up to the image data; "Damaged file!" for what is no JPEG.
    void readHeader(bool keepProfile = false, bool keepOtherSegments = false);
    std::uint32_t imageWidth() const;
    std::uint32_t imageHeight() const;
    // After readHeader: gray or RGB, 8-bit, without profile. Images above
    // 2^26 pixels are refused ("Damaged file!").
    void decode(DataStorage::PixelPlane& plane);

private:
    struct Decoder;
    std::unique_ptr<Decoder> d;
};

} // namespace Orvik::Document::FileFormat
