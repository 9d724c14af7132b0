// A TIFF file through the stream's directory walk, the layout of its main
// image and the sample readers, under a 4096 x 4096 cap: a FileFormatError
// or planes of the layout's size, never anything else. The file's last byte
// chooses the read: its low two bits readImage at factor 1, readImage at a
// factor of 2 to 33, or readImageWithPreview at a preview size of 1 to
// 2^15 (the other bits choose the factor or size).

#include "FuzzSupport.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/tiff/TiffFileStruct.h"
#include "storage/PixelPlane.h"

#include <QBuffer>

#include <cstdint>

namespace {

using namespace Orvik::Document::FileFormat;

void readFile(const QByteArray& bytes)
{
    QByteArray data = bytes;
    QBuffer device(&data);
    device.open(QIODevice::ReadOnly);
    TiffFileStruct tiff(&device);
    tiff.limits.maxSide = 4096;
    tiff.limits.maxPixels = 4096u * 4096u;
    tiff.limits.maxBufferBytes = 64u << 20;
    if (!tiff.readDirectories(makeContainerNode()))
        return;
    const std::uint8_t mode = bytes.isEmpty() ? 0 : std::uint8_t(bytes.back());
    const bool turned = tiff.orientation >= 5;
    // The plane of a side reduced by step, turned by the orientation.
    auto matches = [&](const Orvik::DataStorage::PixelPlane& plane, std::uint32_t step) {
        const int width = int((tiff.imageWidth + step - 1) / step);
        const int height = int((tiff.imageLength + step - 1) / step);
        return plane.width() == (turned ? height : width) && plane.height() == (turned ? width : height);
    };
    Orvik::DataStorage::PixelPlane plane;
    if ((mode & 3) == 3) {
        const std::uint32_t size = 1u << ((mode >> 2) & 15);
        std::uint32_t g = 8;
        while (g > 1 && tiff.imageWidth / g < size && tiff.imageLength / g < size)
            g /= 2;
        Orvik::DataStorage::PixelPlane preview;
        tiff.readImageWithPreview(plane, preview, size, nullptr);
        OrvikFuzz::check(matches(plane, 1), "an image plane not of the layout's size");
        OrvikFuzz::check(matches(preview, g), "a preview not of the reduced size");
        return;
    }
    const std::uint32_t factor = (mode & 3) == 2 ? 2 + ((mode >> 2) & 31) : 1;
    tiff.readImage(plane, factor, nullptr);
    OrvikFuzz::check(matches(plane, factor), "a plane not of the layout's size");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const bool quiet = (OrvikFuzz::quietQtMessages(), true);
    (void)quiet;
    try {
        readFile(QByteArray(reinterpret_cast<const char*>(data), int(size)));
    } catch (const FileFormatError&) {
    }
    return 0;
}
