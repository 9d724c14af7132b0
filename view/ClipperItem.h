#pragma once
// A clip area in source coordinates that draw items and decorations can be
// tied to: a rectangle, its transform to view pixels and the view bounds
// derived from them. Followers repaint when Invalidate fires.

#include "storage/Geometry.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <vector>

namespace Orvik::DataStorage {
class Region;
}

namespace Orvik::GPU {

class FastViewport;

class ClipperItem : public QObject {
    Q_OBJECT
public:
    enum Flags : std::uint32_t {
        kInside = 1,          // followers draw inside the area
        kViewBoundsStale = 4, // view bounds to recompute
        kItemsStale = 8,      // items to refresh before the next use
    };
    // A part of the clip mask, filled by derived clippers.
    class Item {
    public:
        virtual ~Item() = default;
        virtual void Refresh() = 0;
        virtual void DrawMask(FastViewport* viewport) = 0;
    };

    ClipperItem();
    ~ClipperItem() override;

    std::uint32_t Flags() const { return flags_; }
    bool IsInside() const { return (flags_ & kInside) != 0; }
    const DRect& ClipRect() const { return clipRect_; }
    const DAffineTransform& Transform() const { return transform_; }

    // The area changes mark the view bounds and items stale and announce it.
    void SetClipRect(const DRect& rect);
    void SetTransform(const DAffineTransform& transform);
    void SetInside(bool inside);

    // The clip rectangle mapped to view pixels, recomputed only when stale;
    // all zero for an empty clip rectangle.
    DRect ViewBounds();

    // Grows dirty by what the clipper contributes for rect: inside, its view
    // bounds snapped outward to 8 pixels with a pixel of margin; outside,
    // rect itself. Nothing for an empty area.
    virtual void AddDirtyRect(IRect& dirty, const IRect& rect);
    // Draws the clip mask: every item's mask, in order.
    virtual void Notify(FastViewport* viewport, const DataStorage::Region& region);

signals:
    void Invalidate();

protected:
    void MarkStale();

    std::uint32_t flags_ = kViewBoundsStale | kItemsStale;
    DRect clipRect_;
    DRect viewBounds_;
    DAffineTransform transform_;
    std::vector<std::unique_ptr<Item>> items_;
};

} // namespace Orvik::GPU
