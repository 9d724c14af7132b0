/*
 * Supplies the scratch images, size limits and plane conversion used when layers render vector or
 * text data. Scratch images are kept per thread and format, while the limits are process-wide
 * atomics read on each call. A scratch image can be smaller than asked for, so its user has to
 * draw in tiles.
 */
#include "document/layers/RenderSupport.h"

#include "document/DocumentData.h"
#include "document/DocumentLog.h"
#include "storage/ColorHandles.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>

namespace Orvik::Document::Detail {

namespace {

// Relaxed order is enough for these: each value stands alone and publishes no other data.
std::atomic<int> scratchLimit{2048};
std::atomic<double> renderMaxSide{double(1 << 20)};
std::atomic<double> renderMaxArea{2147483648.0};

int roundUp64(int v)
{
    return (v + 63) & ~63;
}

} // namespace

int ScratchImageLimit()
{
    return scratchLimit.load(std::memory_order_relaxed);
}

void SetScratchImageLimit(int limit)
{
    scratchLimit.store(std::max(limit, 1), std::memory_order_relaxed);
}

QImage& GetScratchImage(ISize wanted, QImage::Format format)
{
    thread_local std::map<int, QImage> images;
    QImage& image = images[int(format)];
    const int limit = ScratchImageLimit();
    // std::clamp needs low <= high, so a limit below 256 lowers the minimum side too.
    const int low = std::min(256, limit);
    // The image grows to the largest sides seen: 300 x 100 gives 300 x 256, and 100 x 600 after
    // that gives 300 x 600. Growing replaces the image, so pointers to its pixels may end with the
    // next call for the same format.
    int w = image.isNull() ? wanted.width : std::max(wanted.width, image.width());
    int h = image.isNull() ? wanted.height : std::max(wanted.height, image.height());
    w = std::clamp(w, low, limit);
    h = std::clamp(h, low, limit);
    if (image.isNull() || image.width() != w || image.height() != h)
        image = QImage(w, h, format);
    return image;
}

void ClearImageRect(QImage& image, int width, int height)
{
    width = std::min(width, image.width());
    height = std::min(height, image.height());
    if (width <= 0 || height <= 0)
        return;
    const int bytes = width * image.depth() / 8;
    // Rows that fill the image without a gap are cleared in one go; otherwise the pixels right of
    // width have to survive.
    if (bytes == image.bytesPerLine() && height == image.height()) {
        std::memset(image.bits(), 0, std::size_t(image.sizeInBytes()));
        return;
    }
    for (int y = 0; y < height; ++y)
        std::memset(image.scanLine(y), 0, std::size_t(bytes));
}

ISize FitRenderSize(ISize current, ISize needed)
{
    ISize out = needed;
    // A somewhat larger plane is kept: 512 x 512 stays for a needed 450 x 450 (262144 < 324000),
    // but becomes 320 x 320 for 300 x 300.
    if (current.width > needed.width && current.height > needed.height &&
        double(current.width) * current.height < 1.6 * double(needed.width) * needed.height)
        out = current;
    return {roundUp64(out.width), roundUp64(out.height)};
}

void SetRenderSizeLimits(double maxSide, double maxArea)
{
    renderMaxSide.store(maxSide, std::memory_order_relaxed);
    renderMaxArea.store(maxArea, std::memory_order_relaxed);
}

bool RenderSizeAllowed(double width, double height, const char* what)
{
    const double kMaxSide = renderMaxSide.load(std::memory_order_relaxed);
    const double kMaxArea = renderMaxArea.load(std::memory_order_relaxed);
    // A negative side counts as zero area and passes, so callers deal with empty sizes themselves.
    if (std::isfinite(width) && std::isfinite(height) && width <= kMaxSide && height <= kMaxSide &&
        std::max(width, 0.0) * std::max(height, 0.0) <= kMaxArea)
        return true;
    qCWarning(lcDocument, "%s: %g x %g pixels is too large to render; left empty", what, width, height);
    return false;
}

bool ConformToDocument(const DataStorage::PixelPlane& p, const DocumentData& document, PlanePtr& out)
{
    const DataStorage::ChannelSet docSet = document.GetChannels();
    const int docType = document.GetElementType();
    const DataStorage::ProfileRef profile = document.GetProfile();
    // Profiles are compared by address: an equal profile held in another object still causes a
    // conversion.
    if (p.defaultType() == docType && p.getChannels(DataStorage::ChannelSet(0x3FFFE)) == docSet &&
        p.profile().get() == profile.get())
        return false;
    out = PlanePtr::make(docSet, docType, p.size(), profile);
    if (p.width() > 0 && p.height() > 0) {
        const DataStorage::PixelFormat srcFormat = p.getPixelFormat(DataStorage::ChannelSet(0x3FFFE));
        const DataStorage::PixelFormat dstFormat = out->getPixelFormat(DataStorage::ChannelSet(0x3FFFE));
        DataStorage::TransformRef xform =
            DataStorage::getColorXForm(srcFormat, p.profile().get(), dstFormat, profile.get());
        if (xform)
            DataStorage::copyData(*out.detach(), p, *xform, p.rect(), IPoint{0, 0});
        else
            DataStorage::copyData(*out.detach(), p, p.rect(), IPoint{0, 0});
    }
    return true;
}

} // namespace Orvik::Document::Detail
