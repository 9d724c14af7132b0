/*
 * Works out where pixels go when their storage is refitted to the document, and does the move for
 * 8-bit channels. Offsets are first turned into held integers; fitStorage then computes the
 * geometry without touching pixels, and fitChannel applies it. Storage, offset and bounds change
 * together or not at all.
 */
#include "document/StorageFit.h"

#include <algorithm>
#include <cmath>

namespace Orvik::Document::Detail {

namespace {

// Moves a negative edge outwards to a multiple of 64: -1 gives -64, -64 stays, -65 gives -128.
// Zero and above pass unchanged.
int alignDown(int v)
{
    return v < 0 ? -((-v + 63) & ~63) : v;
}

// Offsets come from files (a transform of 1e109, say): floored and held to
// ±2^30, so that an offset added to any layer's bounds stays an int; NaN
// gives 0.
int heldCoordinate(double v)
{
    constexpr double kLimit = double(1 << 30);
    // Only NaN differs from itself. It has to go before the cast, since clamp would let it through
    // and converting it to int is undefined.
    if (!(v == v))
        return 0;
    return int(std::clamp(v, -kLimit, kLimit));
}

} // namespace

IPoint floorPoint(const DPoint& p)
{
    return {heldCoordinate(std::floor(p.x)), heldCoordinate(std::floor(p.y))};
}

IPoint truncPoint(const DPoint& p)
{
    return {heldCoordinate(std::trunc(p.x)), heldCoordinate(std::trunc(p.y))};
}

StorageFit fitStorage(ISize storage, const IRect& bounds, IPoint origin, ISize document, bool crop)
{
    StorageFit fit;
    fit.content = bounds.isEmpty() ? IRect(0, 0, storage.width, storage.height) : bounds;
    const IRect& r = fit.content;
    const int l = origin.x + r.left, t = origin.y + r.top;
    if (crop) {
        fit.size = document;
        fit.offset = {0, 0};
        fit.copyAt = {l, t};
        fit.bounds = r.translated(l - r.left, t - r.top).intersected({0, 0, document.width, document.height});
        if (fit.bounds.isEmpty())
            fit.bounds = IRect();
    } else {
        // Example: a full 100 by 100 storage at (-10, 20) in a 200 by 200 document spans (-10, 0)
        // to (200, 200); the left edge moves to -64, so the size is 264 by 200 and the content
        // lands at (54, 20).
        IRect span{l, t, origin.x + r.right, origin.y + r.bottom};
        if (!document.isEmpty()) {
            span.left = std::min(span.left, 0);
            span.top = std::min(span.top, 0);
            span.right = std::max(span.right, document.width);
            span.bottom = std::max(span.bottom, document.height);
        }
        span.left = alignDown(span.left);
        span.top = alignDown(span.top);
        fit.size = {span.width(), span.height()};
        fit.offset = {span.left, span.top};
        fit.copyAt = {l - span.left, t - span.top};
        fit.bounds = r.translated(fit.copyAt.x - r.left, fit.copyAt.y - r.top);
    }
    // The origin is already floored, so a fractional offset alone counts as no change.
    fit.changed = fit.size != storage || fit.copyAt != IPoint{r.left, r.top} || fit.offset != origin;
    return fit;
}

bool fitChannel(ChannelPtr& channel, IRect& bounds, DPoint& offset, ISize document, bool crop)
{
    if (!channel)
        return false;
    const StorageFit fit = fitStorage(channel->size(), bounds, floorPoint(offset), document, crop);
    if (!fit.changed || fit.size.isEmpty())
        return false;
    ChannelPtr fitted = ChannelPtr::make(fit.size, int(DataStorage::kTypeUInt8));
    fitted.data()->copyRect(*channel, fit.content, fit.copyAt);
    channel = fitted;
    offset = {double(fit.offset.x), double(fit.offset.y)};
    bounds = fit.bounds;
    return true;
}

} // namespace Orvik::Document::Detail
