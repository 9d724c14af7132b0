#pragma once
// TIFF files written and decoded by libtiff (and its tiffcp), the peer the
// decoding codecs are compared with, and a stream over such a file with
// the directory fields the codecs read.

#include "fileformats/codecs/tiff/TiffTestSupport.h"

#include "fileformats/codecs/BaseCodec.h"

#include <tiffio.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace TiffPeer {

// A folder of this process's own, removed when it ends: fixed names in the
// shared temporary folder were overwritten by another tree's run of the
// same test at the same time.
inline std::string tempPath(const std::string& name)
{
    static const QTemporaryDir dir([] {
        const QString parent = qEnvironmentVariable("ORVIK_TEST_ROOT", QDir::tempPath());
        QDir().mkpath(parent);
        return QDir(parent).filePath(QStringLiteral("tiffpeer-XXXXXX"));
    }());
    if (!dir.isValid())
        ADD_FAILURE() << "no temporary folder: " << dir.errorString().toStdString();
    return dir.filePath(QString::fromStdString(name)).toStdString();
}

struct Image {
    std::uint32_t width = 0, height = 0;
    std::uint16_t samples = 1, bits = 8, photometric = 1;
    std::vector<std::uint8_t> pixels; // whole rows, packed
};

// Writes one strip (or rowsPerStrip rows each) with the given compression;
// extra sets further tags before the data.
inline bool writeTiff(const std::string& path, const Image& image, std::uint16_t compression,
                      std::uint32_t rowsPerStrip = 0, const std::function<void(TIFF*)>& extra = {})
{
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, image.width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, image.height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, image.samples);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, image.bits);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, image.photometric);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    const std::uint32_t rps = rowsPerStrip ? rowsPerStrip : image.height;
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rps);
    if (extra)
        extra(tif);
    const tmsize_t rowBytes = TIFFScanlineSize(tif);
    bool ok = true;
    for (std::uint32_t y = 0, strip = 0; y < image.height; y += rps, ++strip) {
        const std::uint32_t rows = std::min(rps, image.height - y);
        ok = ok && TIFFWriteEncodedStrip(tif, strip, const_cast<std::uint8_t*>(image.pixels.data()) + y * rowBytes,
                                         tmsize_t(rows) * rowBytes) >= 0;
    }
    TIFFClose(tif);
    return ok;
}

inline bool tiffcp(const std::string& options, const std::string& in, const std::string& out)
{
    const std::string command = "tiffcp " + options + " '" + in + "' '" + out + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// A file as libtiff reads it: the directory, the strip offsets and each
// strip decoded by libtiff (JPEG colour converted to RGB).
struct File {
    QByteArray bytes;
    std::uint32_t width = 0, height = 0, rowsPerStrip = 0, t4Options = 0;
    std::uint16_t samples = 1, bits = 1, photometric = 0, compression = 1, fillOrder = 1;
    std::uint16_t subH = 1, subV = 1;
    std::vector<std::uint8_t> jpegTables;
    std::vector<std::uint64_t> offsets, counts;
    std::vector<std::vector<std::uint8_t>> strips;
    tmsize_t rowBytes = 0;
};

inline File readFile(const std::string& path)
{
    File f;
    QFile file(QString::fromStdString(path));
    if (file.open(QIODevice::ReadOnly))
        f.bytes = file.readAll();
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif)
        return f;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &f.width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &f.height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &f.rowsPerStrip);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &f.samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &f.bits);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &f.photometric);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &f.compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_FILLORDER, &f.fillOrder);
    TIFFGetField(tif, TIFFTAG_GROUP3OPTIONS, &f.t4Options);
    if (f.photometric == PHOTOMETRIC_YCBCR)
        TIFFGetFieldDefaulted(tif, TIFFTAG_YCBCRSUBSAMPLING, &f.subH, &f.subV);
    std::uint32_t tableBytes = 0;
    void* tables = nullptr;
    if (f.compression == COMPRESSION_JPEG && TIFFGetField(tif, TIFFTAG_JPEGTABLES, &tableBytes, &tables) && tables) {
        auto* p = static_cast<const std::uint8_t*>(tables);
        f.jpegTables.assign(p, p + tableBytes);
    }
    if (f.compression == COMPRESSION_JPEG)
        TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    const tstrip_t strips = TIFFNumberOfStrips(tif);
    std::uint64_t* offsets = nullptr;
    std::uint64_t* counts = nullptr;
    TIFFGetField(tif, TIFFTAG_STRIPOFFSETS, &offsets);
    TIFFGetField(tif, TIFFTAG_STRIPBYTECOUNTS, &counts);
    f.rowBytes = TIFFScanlineSize(tif);
    for (tstrip_t s = 0; s < strips; ++s) {
        f.offsets.push_back(offsets[s]);
        f.counts.push_back(counts[s]);
        std::vector<std::uint8_t> decoded(std::size_t(TIFFStripSize(tif)));
        const tmsize_t got = TIFFReadEncodedStrip(tif, s, decoded.data(), tmsize_t(decoded.size()));
        decoded.resize(got > 0 ? std::size_t(got) : 0);
        f.strips.push_back(std::move(decoded));
    }
    TIFFClose(tif);
    return f;
}

// The stream over the file's bytes with the fields a codec reads.
inline void applyFields(TiffTest::MemoryTiff& t, const File& f)
{
    t.load(f.bytes);
    t->imageWidth = f.width;
    t->imageLength = f.height;
    t->rowsPerStrip = f.rowsPerStrip;
    t->samplesPerPixel = f.samples;
    t->bitsPerSample = f.bits;
    t->photometric = f.photometric;
    t->compression = f.compression;
    t->fillOrder = f.fillOrder;
    t->t4Options = f.t4Options;
    t->yCbCrSubSamplingH = f.subH;
    t->yCbCrSubSamplingV = f.subV;
    t->jpegTables = f.jpegTables;
}

// Reads rows of strip s through the installed codec: seek, reset, read.
inline std::vector<std::uint8_t> decodeStrip(TiffTest::MemoryTiff& t, const File& f, std::size_t s, std::size_t bytes,
                                             int* produced = nullptr)
{
    std::vector<std::uint8_t> out(bytes, 0);
    t->seek(qint64(f.offsets[s]));
    t->getCodec()->reset();
    const int got = t->codecReadBytes(out.data(), int(bytes));
    if (produced)
        *produced = got;
    return out;
}

} // namespace TiffPeer
