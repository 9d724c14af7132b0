// The BMP reader on any file; see RasterFormatFuzz.h.

#include "RasterFormatFuzz.h"

#include "fileformats/bmp/FileFormatBMP.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return OrvikRasterFuzz::run<Orvik::Document::FileFormat::FileFormatBMP>(data, size);
}
