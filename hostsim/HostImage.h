#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class QImage;

// The host's side of a document: planar channels in the host's sample
// format, keyed by the host's channel numbers, as the plug-in module serves
// them to the worker and takes them back.
namespace Orvik::HostSim {

enum class HostMode { RGB = 1, Lab = 2, Gray = 3, CMYK = 4 };

// Host channel numbers.
enum HostChannel : int {
    kHostAlpha = 1,
    kHostMask = 2, // the transparency again, under the mask's number
    kHostSelection = 3,
    kHostRed = 4,
    kHostGreen = 5,
    kHostBlue = 6,
    kHostL = 7,
    kHostA = 8,
    kHostB = 9,
    kHostGray = 10,
    kHostCyan = 11,
    kHostMagenta = 12,
    kHostYellow = 13,
    kHostBlack = 14,
};

struct HostImage {
    int width = 0;
    int height = 0;
    HostMode mode = HostMode::RGB;
    int sampleSize = 1; // 1, 2 or 4 (float)
    bool alphaLocked = false;
    // Colour channels, the alpha (kHostAlpha) when there is one, and the
    // selection (kHostSelection) when there is one: width * height samples each.
    std::map<int, std::vector<std::uint8_t>> channels;

    bool hasAlpha() const { return channels.count(kHostAlpha) != 0; }
    bool hasSelection() const { return channels.count(kHostSelection) != 0; }
    std::size_t rowBytes() const { return std::size_t(width) * std::size_t(sampleSize); }
    // The channel a host channel number names (the mask is the alpha), or null.
    std::vector<std::uint8_t>* channel(int hostChannel);
};

// The host's colour channels of a mode.
std::vector<int> colorChannels(HostMode mode);

// An image of the given mode and sample size from a picture; alpha from the
// picture's own, opaque where it has none. Throws std::runtime_error for
// an unusable sample size.
HostImage hostImageFromQImage(const QImage& image, HostMode mode, int sampleSize, bool withAlpha);

// The selection from a picture of the same size (its gray levels).
void setSelectionFromQImage(HostImage& image, const QImage& mask);

// The image as a picture (alpha included): 8-bit samples give 8 bits per
// channel, 16-bit and float samples 16 bits.
QImage hostImageToQImage(const HostImage& image);

} // namespace Orvik::HostSim
