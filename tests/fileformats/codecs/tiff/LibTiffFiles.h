#pragma once
// Files made and read by libtiff and its tools, for checking our codecs
// against it: one-strip images, their raw strip bytes, their decoding.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace TiffTest {

struct Image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int samples = 1;
    int bits = 8;
    std::vector<std::uint8_t> pixels; // rows of (width * samples * bits + 7) / 8 bytes
};

// Writes image uncompressed in one strip, or with a strip given raw.
bool writeTiff(const QString& path, const Image& image, int compression = 1,
               const std::vector<std::uint8_t>* rawStrip = nullptr, int photometric = 1);
// The first strip's raw bytes and its decoding by libtiff.
std::vector<std::uint8_t> rawStrip(const QString& path, int strip = 0);
std::vector<std::uint8_t> decodedStrip(const QString& path, int strip = 0);
// Runs a libtiff tool; true when it exits with 0.
bool runTool(const QString& tool, const QStringList& arguments);

} // namespace TiffTest
