/*
 * Converts between Qt pictures and planar host images, with doubles from 0 to 1 as the common
 * form. On the way in, each pixel passes through encode into the channel values of the mode and
 * storeSample puts them into the planes; on the way out, loadSample and decode undo this. Both
 * directions take their planes in the order colorChannels gives. Alpha skips the colour
 * conversion, and the selection is a plane of its own that is filled from a mask and left out of
 * the picture written back.
 */
#include "hostsim/HostImage.h"

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace Orvik::HostSim {

namespace {

// Clamps first, because float samples would otherwise keep values outside 0..1 and the integer
// formats would wrap. Rounding is to the nearest step: 0.5 becomes 128 in 8 bits (127.5 rounded)
// and 32768 in 16 bits. The wider samples are copied with memcpy since the planes are plain byte
// arrays; they are in the machine's own byte order.
void storeSample(std::uint8_t* p, int sampleSize, double v)
{
    v = std::clamp(v, 0.0, 1.0);
    if (sampleSize == 1) {
        *p = std::uint8_t(std::lround(v * 255.0));
    } else if (sampleSize == 2) {
        const auto s = std::uint16_t(std::lround(v * 65535.0));
        std::memcpy(p, &s, 2);
    } else {
        const auto f = float(v);
        std::memcpy(p, &f, 4);
    }
}

double loadSample(const std::uint8_t* p, int sampleSize)
{
    if (sampleSize == 1)
        return *p / 255.0;
    if (sampleSize == 2) {
        std::uint16_t s;
        std::memcpy(&s, p, 2);
        return s / 65535.0;
    }
    float f;
    std::memcpy(&f, p, 4);
    // Float planes can hold any bit pattern the worker sent. NaN has to be tested separately
    // because std::clamp would pass it through, and the later lround has no defined result for it.
    return std::isnan(f) ? 0.0 : std::clamp(double(f), 0.0, 1.0);
}

double toLinear(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double fromLinear(double c)
{
    // Lab can describe colours that sRGB cannot show, and these arrive here below 0 or above 1;
    // they are cut to the nearest limit for each channel.
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

// sRGB (D65) and CIE Lab, with L, a and b scaled to 0..1 the way the host
// stores them (L / 100, (a + 128) / 255).
constexpr double kXn = 0.95047, kYn = 1.0, kZn = 1.08883;

// A cube root with a straight piece near zero, where the root would be too steep. The two meet at
// 216 / 24389: the cube root is 6 / 29, and the line gives (8 + 16) / 116, the same number.
// labFInverse switches at the same point by testing the cube.
double labF(double t)
{
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
}

double labFInverse(double t)
{
    return t * t * t > 216.0 / 24389.0 ? t * t * t : (116.0 * t - 16.0) * 27.0 / 24389.0;
}

// Each matrix row adds up to the white value it is divided by, so white gives x, y and z of 1 and
// is stored as L = 1 and a = b = 128 / 255. Neutral colours therefore land on byte 128 for a and b
// in 8 bits. Changing a matrix or a white value alone would tint the grays.
void rgbToLab(const double rgb[3], double lab[3])
{
    const double r = toLinear(rgb[0]), g = toLinear(rgb[1]), b = toLinear(rgb[2]);
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / kXn;
    const double y = (0.2126729 * r + 0.7151522 * g + 0.0721750 * b) / kYn;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / kZn;
    const double fx = labF(x), fy = labF(y), fz = labF(z);
    lab[0] = (116.0 * fy - 16.0) / 100.0;
    lab[1] = (500.0 * (fx - fy) + 128.0) / 255.0;
    lab[2] = (200.0 * (fy - fz) + 128.0) / 255.0;
}

void labToRgb(const double lab[3], double rgb[3])
{
    // The lightness comes first, because a and b are stored as differences from fy.
    const double fy = (lab[0] * 100.0 + 16.0) / 116.0;
    const double fx = fy + (lab[1] * 255.0 - 128.0) / 500.0;
    const double fz = fy - (lab[2] * 255.0 - 128.0) / 200.0;
    const double x = labFInverse(fx) * kXn, y = labFInverse(fy) * kYn, z = labFInverse(fz) * kZn;
    rgb[0] = fromLinear(3.2404542 * x - 1.5371385 * y - 0.4985314 * z);
    rgb[1] = fromLinear(-0.9692660 * x + 1.8760108 * y + 0.0415560 * z);
    rgb[2] = fromLinear(0.0556434 * x - 0.2040259 * y + 1.0572252 * z);
}

// A pixel's colour channels from red, green and blue, and back.
void encode(HostMode mode, const double rgb[3], double out[4])
{
    switch (mode) {
    case HostMode::RGB:
        std::copy(rgb, rgb + 3, out);
        break;
    case HostMode::Gray:
        // The weights add up to 1 and apply to the gamma-coded values directly, without toLinear.
        // The colour is lost: decode can only repeat the gray level three times.
        out[0] = 0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2];
        break;
    case HostMode::Lab:
        rgbToLab(rgb, out);
        break;
    case HostMode::CMYK: {
        // Black takes all it can, so at least one of the other inks is 0. For red, green and blue
        // of 0.8, 0.4 and 0.2, k is 0.2 and the inks are 0, 0.5 and 0.75; decode returns (1 - 0.5)
        // * (1 - 0.2) = 0.4 for green. Pure black has k = 1 and would divide by zero, so its inks
        // are set to 0.
        const double k = 1.0 - std::max({rgb[0], rgb[1], rgb[2]});
        for (int i = 0; i < 3; ++i)
            out[i] = k >= 1.0 ? 0.0 : (1.0 - rgb[i] - k) / (1.0 - k);
        out[3] = k;
        break;
    }
    }
}

void decode(HostMode mode, const double in[4], double rgb[3])
{
    switch (mode) {
    case HostMode::RGB:
        std::copy(in, in + 3, rgb);
        break;
    case HostMode::Gray:
        rgb[0] = rgb[1] = rgb[2] = in[0];
        break;
    case HostMode::Lab:
        labToRgb(in, rgb);
        break;
    case HostMode::CMYK:
        for (int i = 0; i < 3; ++i)
            rgb[i] = (1.0 - in[i]) * (1.0 - in[3]);
        break;
    }
}

} // namespace

// Bytes written under either transparency number land in the same plane. The lookup uses find, so
// asking for a channel that is absent does not create an empty one.
std::vector<std::uint8_t>* HostImage::channel(int hostChannel)
{
    const auto it = channels.find(hostChannel == kHostMask ? kHostAlpha : hostChannel);
    return it == channels.end() ? nullptr : &it->second;
}

// The order matters: encode and decode number their values the same way, and the conversions pair
// plane c with value c.
std::vector<int> colorChannels(HostMode mode)
{
    switch (mode) {
    case HostMode::RGB:
        return {kHostRed, kHostGreen, kHostBlue};
    case HostMode::Lab:
        return {kHostL, kHostA, kHostB};
    case HostMode::Gray:
        return {kHostGray};
    case HostMode::CMYK:
        return {kHostCyan, kHostMagenta, kHostYellow, kHostBlack};
    }
    return {};
}

HostImage hostImageFromQImage(const QImage& source, HostMode mode, int sampleSize, bool withAlpha)
{
    if (sampleSize != 1 && sampleSize != 2 && sampleSize != 4)
        throw std::runtime_error("sample size must be 1, 2 or 4 bytes");
    // RGBA64 is not premultiplied, so the colour values need no division by alpha, and a picture
    // without alpha comes out fully opaque.
    const QImage image = source.convertToFormat(QImage::Format_RGBA64);
    HostImage host;
    host.width = image.width();
    host.height = image.height();
    host.mode = mode;
    host.sampleSize = sampleSize;
    const std::size_t samples = std::size_t(host.width) * std::size_t(host.height);
    const std::vector<int> ids = colorChannels(mode);
    std::vector<std::uint8_t*> planes;
    // The raw plane pointers stay valid while further channels are added, because std::map does
    // not move its entries; each is taken only after assign has given the plane its final size.
    for (int id : ids) {
        host.channels[id].assign(samples * sampleSize, 0);
        planes.push_back(host.channels[id].data());
    }
    std::uint8_t* alpha = nullptr;
    if (withAlpha) {
        host.channels[kHostAlpha].assign(samples * sampleSize, 0);
        alpha = host.channels[kHostAlpha].data();
    }
    for (int y = 0; y < host.height; ++y) {
        const auto* line = reinterpret_cast<const QRgba64*>(image.constScanLine(y));
        for (int x = 0; x < host.width; ++x) {
            // Byte offset of the pixel, the same in every plane. In an image 100 wide with 2-byte
            // samples, x = 5 and y = 2 give (200 + 5) * 2 = 410. Widening y first keeps the
            // product from overflowing an int.
            const std::size_t at = (std::size_t(y) * host.width + x) * sampleSize;
            const double rgb[3] = {line[x].red() / 65535.0, line[x].green() / 65535.0, line[x].blue() / 65535.0};
            double values[4] = {};
            encode(mode, rgb, values);
            for (std::size_t c = 0; c < planes.size(); ++c)
                storeSample(planes[c] + at, sampleSize, values[c]);
            if (alpha)
                storeSample(alpha + at, sampleSize, line[x].alpha() / 65535.0);
        }
    }
    return host;
}

void setSelectionFromQImage(HostImage& host, const QImage& mask)
{
    if (mask.width() != host.width || mask.height() != host.height)
        throw std::runtime_error("the selection must have the size of the image");
    const QImage gray = mask.convertToFormat(QImage::Format_Grayscale16);
    // Creates the plane or replaces an earlier selection, in the sample size the image already
    // has.
    std::vector<std::uint8_t>& selection = host.channels[kHostSelection];
    selection.assign(std::size_t(host.width) * host.height * host.sampleSize, 0);
    for (int y = 0; y < host.height; ++y) {
        const auto* line = reinterpret_cast<const std::uint16_t*>(gray.constScanLine(y));
        for (int x = 0; x < host.width; ++x)
            storeSample(selection.data() + (std::size_t(y) * host.width + x) * host.sampleSize, host.sampleSize,
                        line[x] / 65535.0);
    }
}

QImage hostImageToQImage(const HostImage& host)
{
    const bool deep = host.sampleSize != 1;
    QImage image(host.width, host.height, deep ? QImage::Format_RGBA64 : QImage::Format_ARGB32);
    // A picture without area is null too and is returned as such; only a null result for a real
    // size means that the memory could not be had.
    if (image.isNull() && host.width > 0 && host.height > 0)
        throw std::runtime_error("the image is too large to write");
    const std::vector<int> ids = colorChannels(host.mode);
    std::vector<const std::uint8_t*> planes;
    for (int id : ids) {
        const auto it = host.channels.find(id);
        if (it == host.channels.end())
            throw std::runtime_error("the image lacks a colour channel");
        planes.push_back(it->second.data());
    }
    const auto alphaIt = host.channels.find(kHostAlpha);
    const std::uint8_t* alpha = alphaIt == host.channels.end() ? nullptr : alphaIt->second.data();
    for (int y = 0; y < host.height; ++y) {
        for (int x = 0; x < host.width; ++x) {
            const std::size_t at = (std::size_t(y) * host.width + x) * host.sampleSize;
            double values[4] = {};
            for (std::size_t c = 0; c < planes.size(); ++c)
                values[c] = loadSample(planes[c] + at, host.sampleSize);
            double rgb[3] = {};
            decode(host.mode, values, rgb);
            // An image without an alpha plane is written fully opaque.
            const double a = alpha ? loadSample(alpha + at, host.sampleSize) : 1.0;
            if (deep) {
                reinterpret_cast<QRgba64*>(image.scanLine(y))[x] = QRgba64::fromRgba64(
                    quint16(std::lround(std::clamp(rgb[0], 0.0, 1.0) * 65535.0)),
                    quint16(std::lround(std::clamp(rgb[1], 0.0, 1.0) * 65535.0)),
                    quint16(std::lround(std::clamp(rgb[2], 0.0, 1.0) * 65535.0)), quint16(std::lround(a * 65535.0)));
            } else {
                reinterpret_cast<QRgb*>(image.scanLine(y))[x] =
                    qRgba(int(std::lround(std::clamp(rgb[0], 0.0, 1.0) * 255.0)),
                          int(std::lround(std::clamp(rgb[1], 0.0, 1.0) * 255.0)),
                          int(std::lround(std::clamp(rgb[2], 0.0, 1.0) * 255.0)), int(std::lround(a * 255.0)));
            }
        }
    }
    return image;
}

} // namespace Orvik::HostSim
