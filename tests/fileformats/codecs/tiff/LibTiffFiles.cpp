/*
 * Makes small TIFF files with libtiff and reads single strips back, stored or decoded, as a
 * reference for tests. Each helper opens and closes its own handle, so only the file on disk links
 * a write to later reads. Failure comes back as false or an empty vector; a tool's nonzero exit
 * code also records a test failure.
 */
#include "LibTiffFiles.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <tiffio.h>

namespace TiffTest {

bool writeTiff(const QString& path, const Image& image, int compression, const std::vector<std::uint8_t>* raw,
               int photometric)
{
    TIFF* t = TIFFOpen(path.toLocal8Bit().constData(), "w");
    if (!t)
        return false;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, image.width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, image.height);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, image.samples);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, image.bits);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(t, TIFFTAG_COMPRESSION, compression);
    // One strip spans the full height, so the single write to strip 0 below covers the image.
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, image.height);
    bool ok;
    // Raw bytes bypass the encoder and must already match the compression tag; image.pixels is
    // then ignored.
    if (raw)
        ok = TIFFWriteRawStrip(t, 0, const_cast<std::uint8_t*>(raw->data()), tmsize_t(raw->size())) >= 0;
    else
        ok = TIFFWriteEncodedStrip(t, 0, const_cast<std::uint8_t*>(image.pixels.data()),
                                   tmsize_t(image.pixels.size())) >= 0;
    TIFFClose(t);
    return ok;
}

std::vector<std::uint8_t> rawStrip(const QString& path, int strip)
{
    std::vector<std::uint8_t> bytes;
    TIFF* t = TIFFOpen(path.toLocal8Bit().constData(), "r");
    if (!t)
        return bytes;
    const uint64_t* counts = nullptr;
    if (TIFFGetField(t, TIFFTAG_STRIPBYTECOUNTS, &counts) && counts) {
        // counts belongs to the open handle and has one entry per strip, so strip must be in
        // range.
        bytes.resize(size_t(counts[strip]));
        const tmsize_t got = TIFFReadRawStrip(t, uint32_t(strip), bytes.data(), tmsize_t(bytes.size()));
        bytes.resize(got > 0 ? size_t(got) : 0);
    }
    TIFFClose(t);
    return bytes;
}

std::vector<std::uint8_t> decodedStrip(const QString& path, int strip)
{
    std::vector<std::uint8_t> bytes;
    TIFF* t = TIFFOpen(path.toLocal8Bit().constData(), "r");
    if (!t)
        return bytes;
    bytes.resize(size_t(TIFFStripSize(t)));
    const tmsize_t got = TIFFReadEncodedStrip(t, uint32_t(strip), bytes.data(), tmsize_t(bytes.size()));
    // A short last strip decodes to less than the full strip size; an error (-1) leaves nothing.
    bytes.resize(got > 0 ? size_t(got) : 0);
    TIFFClose(t);
    return bytes;
}

bool runTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    // Also false when the tool could not start, not just after 60 seconds.
    if (!process.waitForFinished(60000))
        return false;
    EXPECT_EQ(process.exitCode(), 0) << tool.toStdString() << ": " << process.readAllStandardError().toStdString();
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace TiffTest
