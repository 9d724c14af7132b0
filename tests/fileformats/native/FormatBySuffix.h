#pragma once
// The format a cross-format test reads and writes a file with, by its
// suffix: jpg, tif, psd, png, bmp, anything else WebP.

#include "fileformats/bmp/FileFormatBMP.h"
#include "fileformats/jpeg/FileFormatJpeg.h"
#include "fileformats/png/FileFormatPNG.h"
#include "fileformats/psd/FileFormatPSD.h"
#include "fileformats/tiff/FileFormatTiff.h"
#include "fileformats/webp/FileFormatWebp.h"

#include <QString>

#include <memory>

namespace NativeTest {

inline std::unique_ptr<Orvik::Document::FileFormat::FileFormatBase> formatBySuffix(const QString& suffix)
{
    using namespace Orvik::Document::FileFormat;
    if (suffix == "jpg")
        return std::make_unique<FileFormatJpeg>();
    if (suffix == "tif")
        return std::make_unique<FileFormatTiff>();
    if (suffix == "psd")
        return std::make_unique<FileFormatPSD>();
    if (suffix == "png")
        return std::make_unique<FileFormatPNG>();
    if (suffix == "bmp")
        return std::make_unique<FileFormatBMP>();
    return std::make_unique<FileFormatWebp>();
}

} // namespace NativeTest
