// Planes and Qt images.
#include "storage/PlaneImage.h"

#include "storage/DataChannel.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QCursor>
#include <QPixmap>
#include <QString>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

namespace Orvik::DataStorage {

namespace {

QVector<QRgb> greyRamp()
{
    QVector<QRgb> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = qRgb(i, i, i);
    return table;
}

// Entry 0 is c0 and entry 255 is c1, with each component mixed and rounded in between: from 0 to
// 200, entry 128 gives (200 * 128 + 127) / 255 = 100.
QVector<QRgb> colorRamp(const QColor& c0, const QColor& c1)
{
    QVector<QRgb> table(256);
    auto mix = [](int a, int b, int i) { return (a * (255 - i) + b * i + 127) / 255; };
    for (int i = 0; i < 256; ++i)
        table[i] = qRgba(mix(c0.red(), c1.red(), i), mix(c0.green(), c1.green(), i), mix(c0.blue(), c1.blue(), i),
                         mix(c0.alpha(), c1.alpha(), i));
    return table;
}

// Always 256 entries, so no index of an 8-bit plane falls outside the table.
QVector<QRgb> paletteTable(const PaletteRef& palette)
{
    if (!palette)
        return greyRamp();
    QVector<QRgb> table(256, qRgb(0, 0, 0));
    // A count outside 0 to 256 is clamped, and entries the palette does not supply stay opaque
    // black.
    const int count = std::clamp(int(palette->count), 0, 256);
    for (int i = 0; i < count; ++i)
        table[i] = palette->colors[i];
    return table;
}

// Callers step through the rows as 32-bit pixels, so any other format is converted first; an image
// already in one of the two formats is returned sharing its pixels.
QImage asRgb32(const QImage& src)
{
    if (src.format() == QImage::Format_RGB32 || src.format() == QImage::Format_ARGB32)
        return src;
    return src.convertToFormat(src.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

// The longer side becomes n and the other follows the aspect ratio, but never drops below 1: 1000
// x 4 with n = 50 gives 50 x 0.2, raised to 50 x 1. Both sides must be above 0, which the callers
// check.
QSize thumbnailSize(int width, int height, int n)
{
    const double r = double(width) / double(height);
    if (r >= 1.0)
        return {n, std::max(1, int(std::lround(double(n) / r)))};
    return {std::max(1, int(std::lround(double(n) * r))), n};
}

// Maps a sample to 0 to 255. 16-bit values round down, so 65535 gives 255 but 65534 gives 254;
// floating-point values are clamped to 0 to 1 and rounded to the nearest step.
template <class T> int rampIndex(T v)
{
    if constexpr (std::is_same_v<T, std::uint8_t>) {
        return v;
    } else if constexpr (std::is_same_v<T, std::uint16_t>) {
        return v / 257;
    } else {
        // NaN is the one value unequal to itself. It would pass through clamp unchanged and has no
        // defined result in lround.
        if (!(v == v))
            return 0;
        const double x = std::lround(std::clamp(double(v), 0.0, 1.0) * 255.0);
        return int(x);
    }
}

// T must be the channel's element type and image must have the channel's size; channelRampImage
// sees to both.
template <class T> void rampPixels(QImage& image, const DataChannel& channel, const QVector<QRgb>& ramp, bool trueColour)
{
    for (int row = 0; row < channel.tilesY(); ++row)
        for (int col = 0; col < channel.tilesX(); ++col) {
            const int n = channel.tileNumber(col, row);
            const IRect part = IRect::intersected(channel.tileRect(n), channel.rect());
            DataChannel::TileReadOnly tile(&channel, n);
            for (int y = part.top; y < part.bottom; ++y) {
                // The low six bits give the position inside the tile: y = 70 is row 6 of its tile.
                // in points at the sample for part.left, so the output pointers below start there
                // too.
                const T* in = tile.dataAs<T>() + ((y & 63) << kTileShift) + (part.left & 63);
                uchar* line = image.scanLine(y);
                if (trueColour) {
                    auto* out = reinterpret_cast<QRgb*>(line) + part.left;
                    for (int x = 0; x < part.width(); ++x)
                        out[x] = ramp[rampIndex(in[x])];
                } else {
                    uchar* out = line + part.left;
                    for (int x = 0; x < part.width(); ++x)
                        out[x] = uchar(rampIndex(in[x]));
                }
            }
        }
}

// Averages four bytes at once: the shared bits plus half the differing ones, masked so that no bit
// slips into the neighbouring byte. Each byte rounds down: 5 and 8 give (13 >> 1) + 0 = 6.
std::uint32_t average(std::uint32_t a, std::uint32_t b)
{
    return (((a ^ b) >> 1) & 0x7F7F7F7Fu) + (a & b);
}

} // namespace

bool imageFromPlane(QImage& out, const ProfileRef& profile, const PixelPlane& plane, bool trueColour)
{
    if (plane.width() < 1 || plane.height() < 1) {
        out = QImage();
        return true;
    }
    PixelFormat source = plane.getPixelFormat(kTrackedMask);
    const bool indexed = source.indexOf(kChIndexed) >= 0;
    const bool gray = source.indexOf(kChGray) >= 0;
    const bool alpha = source.indexOf(kChAlpha) >= 0;
    QImage::Format format;
    if (indexed && !trueColour) {
        format = QImage::Format_Indexed8;
    } else if (!gray || trueColour) {
        // A single channel that is neither indexed nor gray goes out as 8 bits and later gets the
        // grey ramp as its colour table.
        if (source.count() == 1 && !gray && !trueColour)
            format = QImage::Format_Indexed8;
        else
            format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    } else if (!alpha) {
        format = QImage::Format_Indexed8;
    } else {
        double value[1];
        // An alpha holding one value everywhere is taken out of source, so the transform below is
        // built for the remaining channels and 8 bits are enough. Alpha that varies needs ARGB32.
        if (plane.getChannel(kChAlpha)->isUniform(value)) {
            source.removeChannel(kChAlpha);
            format = QImage::Format_Indexed8;
        } else {
            format = QImage::Format_ARGB32;
        }
    }

    // Re-rendering into an image of the same shape reuses its memory.
    QImage image;
    // Moved, not copied: a second reference held by out would make bits() below detach into new
    // memory.
    if (out.width() == plane.width() && out.height() == plane.height() && out.format() == format)
        image = std::move(out);
    else
        image = QImage(plane.width(), plane.height(), format);
    // QImage reports a failed allocation as a null image instead of throwing.
    if (image.isNull())
        throw std::bad_alloc();
    PixelFormat target;
    if (format == QImage::Format_Indexed8) {
        // The sample is the source's first id, which the plane always has.
        target.append(source.count() ? source.entry(0).id : kChGray, kTypeUInt8);
        target.update();
        image.setColorTable(indexed ? paletteTable(plane.palette()) : greyRamp());
    } else {
        target = PixelFormat::argb32();
        // Samples the plane has no channel for stay black, never stale
        // memory (a missing Alpha is written opaque by the transfer).
        const ChannelSet present = plane.getChannels(kAllChannelsMask);
        if (!present.contains(kChRed) || !present.contains(kChGreen) || !present.contains(kChBlue))
            image.fill(0xFF000000u);
    }
    const TransformRef xform =
        getColorXForm(source, plane.profile().get(), target, profile.get());
    const IRect all = plane.rect();
    // With a transform the plane's samples are converted on the way out; without one they are
    // fetched directly in the target layout.
    if (xform)
        plane.getConvertedData(all, image.bits(), unsigned(image.bytesPerLine()), *xform);
    else
        tGetData(plane, all, image.bits(), unsigned(image.bytesPerLine()), target);
    out = image;
    return true;
}

// Takes one of three routes by size. If n reaches the longer side, the plane is converted at full
// size; if the longer side is at most 2 * n, it is converted and then fitted; beyond that it is
// first sampled down to twice the thumbnail, so fewer pixels are converted. A plane 4000 wide with
// n = 100 is sampled to 200, converted, then averaged down to 100.
bool planeToImage(QImage& out, const PixelPlane& plane, int n)
{
    n = std::max(n, 1);
    const ChannelSet ids = plane.getChannels(kAllChannelsMask);
    // A lone channel becomes a black to white ramp, with neither palette nor colour transform
    // involved.
    if (__builtin_popcount(ids) == 1)
        return channelToImage(out, *plane.getChannel(lowestChannel(ids)), QColor(Qt::white), n);
    const int longer = std::max(plane.width(), plane.height());
    if (n >= longer || plane.width() < 1 || plane.height() < 1)
        return imageFromPlane(out, {}, plane, true);
    const QSize thumb = thumbnailSize(plane.width(), plane.height(), n);
    QImage image;
    if (2 * n < longer) {
        // Each channel keeps its own element type, so planes of mixed types work too.
        const ISize size{2 * thumb.width(), 2 * thumb.height()};
        PixelPlane small;
        for (int id : ids) {
            const DataChannel* src = plane.getChannel(id);
            DataChannel ch(size, src->type());
            if (id <= 16)
                ch.resampleNearest(*src, ch.rect(), src->rect());
            small.setChannel(id, ch);
        }
        // imageFromPlane takes the source profile from the plane it is given, so the reduced plane
        // has to carry it.
        small.setProfile(plane.profile());
        if (!imageFromPlane(image, {}, small, true))
            return false;
    } else if (!imageFromPlane(image, {}, plane, true)) {
        return false;
    }
    fitImage(out, image, n);
    return true;
}

// n limits the longer side and never enlarges: a 100 x 50 channel with n = 300 comes out as 100 x
// 50. Larger channels are reduced in the same two steps as in planeToImage.
bool channelToImage(QImage& out, const DataChannel& channel, const QColor& color, int n)
{
    n = std::max(n, 1);
    if (channel.width() < 1 || channel.height() < 1) {
        out = QImage();
        return true;
    }
    const int longer = std::max(channel.width(), channel.height());
    const QColor black(Qt::black);
    if (n >= longer) {
        channelRampImage(out, channel, black, color, true);
        return true;
    }
    const QSize thumb = thumbnailSize(channel.width(), channel.height(), n);
    QImage image;
    if (2 * n < longer) {
        DataChannel small({2 * thumb.width(), 2 * thumb.height()}, channel.type());
        small.resampleNearest(channel, small.rect(), channel.rect());
        channelRampImage(image, small, black, color, true);
    } else {
        channelRampImage(image, channel, black, color, true);
    }
    // For a non-numeric type channelRampImage leaves image null, and out then keeps what it held.
    if (!image.isNull())
        fitImage(out, image, n);
    return true;
}

// Value 0 takes c0 and the type's full value c1, with rampIndex choosing among 256 steps: a 16-bit
// 32768 takes entry 127. An empty channel gives a null image.
void channelRampImage(QImage& out, const DataChannel& channel, const QColor& c0, const QColor& c1, bool trueColour)
{
    if (channel.width() < 1 || channel.height() < 1) {
        out = QImage();
        return;
    }
    if (!isNumericType(channel.type()))
        return;
    const QVector<QRgb> ramp = colorRamp(c0, c1);
    QImage image(channel.width(), channel.height(), trueColour ? QImage::Format_RGB32 : QImage::Format_Indexed8);
    if (image.isNull())
        throw std::bad_alloc();
    if (!trueColour)
        image.setColorTable(ramp);
    switch (channel.type()) {
    case kTypeUInt8: rampPixels<std::uint8_t>(image, channel, ramp, trueColour); break;
    case kTypeUInt16: rampPixels<std::uint16_t>(image, channel, ramp, trueColour); break;
    case kTypeFloat: rampPixels<float>(image, channel, ramp, trueColour); break;
    case kTypeDouble: rampPixels<double>(image, channel, ramp, trueColour); break;
    default: return;
    }
    out = image;
}

// Each output pixel averages four source pixels, taken at one and three quarters of its source
// span in both directions. Halving thus averages every 2 x 2 block, while a stronger reduction
// leaves the pixels in between unread.
void scaleImage(QImage& out, const QImage& src, int width, int height)
{
    const QImage s = asRgb32(src);
    // Keeps the divisions below away from zero when a caller's rounding gives 0.
    width = std::max(width, 1);
    height = std::max(height, 1);
    QImage image(width, height, s.format());
    if (s.isNull() || image.isNull()) {
        out = QImage();
        return;
    }
    // Steps are in 1/256 source pixel, in 64 bits so the products cannot overflow an int. Going
    // from 300 to 200 columns, sx is 384, and output column 1 reads source columns (96 + 384) >> 8
    // = 1 and (288 + 384) >> 8 = 2.
    const std::int64_t sy = std::int64_t(s.height()) * 256 / height;
    const std::int64_t sx = std::int64_t(s.width()) * 256 / width;
    const int maxX = s.width() - 1, maxY = s.height() - 1;
    std::vector<int> x0(static_cast<std::size_t>(width)), x1(static_cast<std::size_t>(width));
    for (int j = 0; j < width; ++j) {
        x0[std::size_t(j)] = int(std::min<std::int64_t>((sx / 4 + j * sx) >> 8, maxX));
        x1[std::size_t(j)] = int(std::min<std::int64_t>((3 * sx / 4 + j * sx) >> 8, maxX));
    }
    for (int i = 0; i < height; ++i) {
        const int y0 = int(std::min<std::int64_t>((sy / 4 + i * sy) >> 8, maxY));
        const int y1 = int(std::min<std::int64_t>((sy / 4 + sy / 2 + i * sy) >> 8, maxY));
        const auto* r0 = reinterpret_cast<const std::uint32_t*>(s.constScanLine(y0));
        const auto* r1 = reinterpret_cast<const std::uint32_t*>(s.constScanLine(y1));
        auto* o = reinterpret_cast<std::uint32_t*>(image.scanLine(i));
        for (int j = 0; j < width; ++j) {
            const int a = x0[std::size_t(j)], b = x1[std::size_t(j)];
            o[j] = average(average(r0[a], r0[b]), average(r1[a], r1[b]));
        }
    }
    // Assigned after the last read of the source, so out and src may be the same image.
    out = image;
}

void fitImage(QImage& out, const QImage& src, int n)
{
    const int longer = std::max(src.width(), src.height());
    if (src.isNull() || longer == 0) {
        out = QImage();
        return;
    }
    if (n == longer) {
        // copy() duplicates the pixels, so out shares no memory with src.
        out = src.copy();
        return;
    }
    // One factor for both sides keeps the aspect ratio, and an n above the longer side enlarges.
    // 300 x 2 with n = 60 gives 60 x 0.4, which rounds to 0 and is raised to 1 by scaleImage.
    const double factor = double(n) / double(longer);
    scaleImage(out, src, int(std::lround(src.width() * factor)), int(std::lround(src.height() * factor)));
}

void convertImageProfile(QImage& image, const ProfileRef& profile)
{
    if (image.isNull())
        return;
    QImage converted = asRgb32(image);
    const PixelFormat argb = PixelFormat::argb32();
    // A null source profile stands for the default RGB profile.
    const TransformRef xform = getColorXForm(argb, nullptr, argb, profile.get());
    // Without a transform the image keeps its own format too; the 32-bit copy is dropped.
    if (!xform)
        return;
    for (int y = 0; y < converted.height(); ++y) {
        // If converted still shares its pixels with image, the first scanLine call detaches it, so
        // image stays unchanged until the assignment at the end.
        uchar* line = converted.scanLine(y);
        xform->convert(line, line, converted.width());
    }
    image = converted;
}

bool planeFromPaintDevice(PixelPlane& plane, const QImage& image, bool intoExisting, bool addAlpha)
{
    QImage src;
    PixelFormat format;
    // For 8-bit images isGrayscale means that colour i is grey level i, so the indices serve as
    // gray samples unchanged.
    if (image.format() == QImage::Format_Indexed8 && image.isGrayscale()) {
        src = image;
        format.append(kChGray, kTypeUInt8);
        format.update();
    } else {
        src = asRgb32(image);
        format = PixelFormat::argb32();
    }
    const ISize size{src.width(), src.height()};
    const IRect all{0, 0, size.width, size.height};
    const unsigned stride = unsigned(src.bytesPerLine());
    if (intoExisting) {
        plane.resize(size, true);
        // The plane's own channels and profile decide the target here, so the image is converted
        // to suit them and addAlpha plays no part.
        const PixelFormat target = plane.getPixelFormat(kTrackedMask);
        const TransformRef xform = getColorXForm(format, nullptr, target, plane.profile().get());
        if (xform)
            plane.setConvertedData(all, src.constBits(), stride, *xform);
        else
            tSetData(plane, all, src.constBits(), stride, format);
        return true;
    }
    PixelFormat planeFormat = format;
    const bool addedAlpha = addAlpha && format.indexOf(kChAlpha) < 0;
    if (addedAlpha) {
        planeFormat.append(kChAlpha, format.entry(0).type);
        planeFormat.update();
    }
    // Filled aside and swapped in last, so plane keeps its content if an allocation or transfer
    // throws.
    PixelPlane fresh(planeFormat, size);
    tSetData(fresh, all, src.constBits(), stride, format);
    // The transfer above was given the image's format, which has no alpha, so the added channel
    // gets its value separately.
    if (addedAlpha) {
        PixelFormat alpha;
        alpha.append(kChAlpha, kTypeUInt8);
        alpha.update();
        const std::uint8_t opaque = 255;
        fresh.fillRect(all, &opaque, alpha);
    }
    plane.swap(fresh);
    return true;
}

void loadCursor(QCursor& out, const QString& name, int hotX, int hotY)
{
    QPixmap pixmap;
    // The second folder is tried only when the first fails. If both do, the arrow cursor is used
    // and the hot spot ignored, so out is set on either path.
    if (!pixmap.load(QStringLiteral(":/cursors/") + name) &&
        !pixmap.load(QStringLiteral(":/cursors/Resources/") + name)) {
        qCritical("Resource '%s' not found (searched: :/cursors and :/cursors/Resources)", qPrintable(name));
        out = QCursor(Qt::ArrowCursor);
        return;
    }
    out = QCursor(pixmap, hotX, hotY);
}

} // namespace Orvik::DataStorage
