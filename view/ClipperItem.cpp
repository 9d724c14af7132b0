/*
 * Holds a clip rectangle with its transform and works out lazily what it covers in view pixels.
 * Each setter marks the derived state stale and emits Invalidate; ViewBounds and AddDirtyRect then
 * recompute it on demand. Notify draws the mask items as they stand, so after a change
 * AddDirtyRect has to run first to refresh them.
 */
#include "view/ClipperItem.h"

#include <cmath>

namespace Orvik::GPU {

ClipperItem::ClipperItem() : QObject(nullptr) {}

ClipperItem::~ClipperItem()
{
    items_.clear();
}

void ClipperItem::MarkStale()
{
    flags_ |= kViewBoundsStale | kItemsStale;
    emit Invalidate();
}

void ClipperItem::SetClipRect(const DRect& rect)
{
    clipRect_ = rect;
    MarkStale();
}

void ClipperItem::SetTransform(const DAffineTransform& transform)
{
    transform_ = transform;
    MarkStale();
}

void ClipperItem::SetInside(bool inside)
{
    flags_ = inside ? flags_ | kInside : flags_ & ~std::uint32_t(kInside);
    MarkStale();
}

DRect ClipperItem::ViewBounds()
{
    if (flags_ & kViewBoundsStale) {
        flags_ &= ~std::uint32_t(kViewBoundsStale);
        viewBounds_ = clipRect_.isEmpty() ? DRect() : transform_.mapRect(clipRect_);
    }
    return viewBounds_;
}

void ClipperItem::AddDirtyRect(IRect& dirty, const IRect& rect)
{
    if (clipRect_.isEmpty())
        return;
    const DRect b = ViewBounds();
    if (b.isEmpty())
        return;
    if (flags_ & kItemsStale) {
        // Cleared before the loop, so an item that marks the clipper stale during Refresh gets
        // another refresh next time.
        flags_ &= ~std::uint32_t(kItemsStale);
        for (auto& item : items_)
            item->Refresh();
    }
    IRect c = rect;
    // For example, a left bound of 10.3 becomes 9 and then 8, and a right bound of 20.2 becomes 29
    // and then 24.
    if (flags_ & kInside) {
        // Snapped outward to 8 pixels (x & ~7 rounds down, negatives included).
        c = {(int(std::floor(b.left)) - 1) & ~7, (int(std::floor(b.top)) - 1) & ~7,
             (int(std::ceil(b.right)) + 8) & ~7, (int(std::ceil(b.bottom)) + 8) & ~7};
    }
    if (dirty.isEmpty())
        dirty = c;
    else
        dirty |= c;
}

void ClipperItem::Notify(FastViewport* viewport, const DataStorage::Region&)
{
    for (auto& item : items_)
        item->DrawMask(viewport);
}

} // namespace Orvik::GPU
