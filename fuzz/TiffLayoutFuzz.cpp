// A TIFF file through the stream's directory walk, the layout of its main
// image and the sample readers, under a 4096 x 4096 cap: a FileFormatError
// or a plane of the layout's size, never anything else.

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
    const bool turned = tiff.orientation >= 5;
    const int width = int(turned ? tiff.imageLength : tiff.imageWidth);
    const int height = int(turned ? tiff.imageWidth : tiff.imageLength);
    Orvik::DataStorage::PixelPlane plane;
    tiff.readImage(plane, 1, nullptr);
    OrvikFuzz::check(plane.width() == width && plane.height() == height, "a plane not of the layout's size");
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
