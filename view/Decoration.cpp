/*
 * Holds a list of shapes in image coordinates and tracks which part of the view they need
 * repainted. A rebuild runs from Reset through the Add calls to Refresh or Update, while later
 * changes mostly set stale flags and leave the work until it is needed. At paint time TestPaint
 * projects or prepares the shapes and adds their old and new areas to the dirty region, and Paint
 * then replays what was cached. Each shape is stored with the maker that built it, so a new style
 * can build a fresh shape from the same data.
 */
#include "view/Decoration.h"

#include "storage/PixelPlane.h"
#include "storage/Region.h"
#include "storage/VPaths.h"
#include "view/ClipperItem.h"
#include "view/DecoShapeImage.h"
#include "view/ViewLog.h"

#include <cmath>

namespace Orvik::GPU {

namespace {

std::vector<DPoint> pointList(const DPoint* points, int count)
{
    if (!points || count <= 0)
        return {};
    return std::vector<DPoint>(points, points + count);
}

// A rectangle given with its right and bottom edges inside.
DRect inclusiveRect(double left, double top, double right, double bottom)
{
    // Edges 10 and 19 become 10 and 20, a rectangle ten pixels wide.
    return DRect(left, top, right + 1, bottom + 1);
}

} // namespace

DecoStyle styleOf(const cDecoShape& shape)
{
    DecoStyle s;
    s.drawMode = shape.drawMode();
    s.opacity = shape.opacity();
    s.color = shape.color();
    s.linePattern = shape.linePattern();
    s.lineWidth = shape.lineWidth();
    return s;
}

Decoration::Decoration() = default;

Decoration::~Decoration()
{
    // The viewport follows the destroyed signal and drops the decoration;
    // an owner that forgot to disconnect is a fault worth a record, not a
    // reason to end the process.
    if (IsConnected())
        qCCritical(lcDv) << "Decoration destroyed while still connected to a viewport";
    if (clipper_)
        disconnect(clipper_, nullptr, this, nullptr);
}

// painted_ is kept, so the next TestPaint still repaints where the old shapes stood. Of the flags
// just kConnected survives, and kDrawable stays off until recomputeDrawable has gone over the new
// shapes.
void Decoration::Reset(int drawMode, float opacity, bool visible, int drawOrder)
{
    shapes_.clear();
    flags_ = (flags_ & kConnected) | kRebuilding | kBoundsStale | kGeometryStale | (visible ? kVisible : 0u);
    style_ = DecoStyle();
    style_.drawMode = drawMode;
    style_.opacity = opacity;
    drawOrder_ = drawOrder;
    shapeBounds_ = DRect();
    transform_ = DAffineTransform();
}

// Hiding drops kDrawable as well, which sends TestPaint into its erasing branch. Showing has to
// recompute it, because a decoration whose shapes are all hidden is still not drawable.
void Decoration::SetVisible(bool visible)
{
    if (visible == IsVisible())
        return;
    if (visible) {
        flags_ |= kVisible;
        recomputeDrawable();
    } else {
        flags_ &= ~(kVisible | kDrawable);
    }
    flags_ |= kBoundsStale;
    if (IsConnected() && !(flags_ & kBatch))
        emit Repaint(true);
}

void Decoration::SetConnected(bool connected)
{
    if (connected)
        flags_ |= kConnected;
    else
        flags_ &= ~kConnected;
}

// Nothing is projected here. The next TestPaint does it, so several changes in a row cost one
// projection.
void Decoration::SetTransform(const DAffineTransform& transform)
{
    transform_ = transform;
    flags_ |= kBoundsStale | kGeometryStale;
    if ((flags_ & kDrawable) && IsConnected() && !(flags_ & kBatch))
        emit Repaint(false);
}

// Ends a batch: while kBatch is set, the setters and the clip item emit nothing, and the one
// Repaint here stands for all of them.
void Decoration::Update()
{
    flags_ &= ~kBatch;
    recomputeDrawable();
    if (flags_ & kBoundsStale)
        recomputeShapeBounds();
    if (IsConnected())
        emit Repaint(painted_.isEmpty());
}

// Emits nothing, unlike Update, and ends a rebuild: until kRebuilding is cleared, changes of the
// clip item are not passed on.
void Decoration::Refresh()
{
    recomputeDrawable();
    recomputeShapeBounds();
    flags_ &= ~kRebuilding;
}

DRect Decoration::Bounds()
{
    refreshViewBounds();
    return viewBounds_;
}

void Decoration::recomputeDrawable()
{
    flags_ &= ~kDrawable;
    if (!IsVisible())
        return;
    for (const Entry& e : shapes_)
        if (e.shape->isVisible()) {
            flags_ |= kDrawable;
            return;
        }
}

void Decoration::recomputeShapeBounds()
{
    DRect bounds;
    for (const Entry& e : shapes_)
        bounds |= e.shape->bounds();
    shapeBounds_ = bounds;
}

// Only the transform is applied here, so shapeBounds_ must have been brought up to date by Update
// or Refresh beforehand.
void Decoration::refreshViewBounds()
{
    if (!(flags_ & kBoundsStale))
        return;
    flags_ &= ~kBoundsStale;
    viewBounds_ = shapeBounds_.isEmpty() ? DRect() : transform_.mapRect(shapeBounds_);
}

// --- shapes ---

void Decoration::add(Maker make, bool visible)
{
    // Braced initialisers are evaluated left to right, so the maker is called before it is moved
    // into the entry.
    Entry e{make(style_), std::move(make)};
    e.shape->setVisible(visible);
    shapes_.push_back(std::move(e));
}

// The points are copied into the maker, so the caller's array need not outlive the call. A null
// pointer or a count of zero or less gives a shape without points.
void Decoration::AddDots(const DPoint* points, int count, bool visible, int id)
{
    add([this, id, p = pointList(points, count)](const DecoStyle& s) {
        return std::make_unique<cShapeDots>(this, id, s, p);
    }, visible);
}

void Decoration::AddLine(double x0, double y0, double x1, double y1, bool visible, int id)
{
    add([this, id, a = DPoint{x0, y0}, b = DPoint{x1, y1}](const DecoStyle& s) {
        return std::make_unique<cShapeLine>(this, id, s, a, b);
    }, visible);
}

void Decoration::AddLines(const DPoint* points, int count, bool visible, int id)
{
    add([this, id, p = pointList(points, count)](const DecoStyle& s) {
        return std::make_unique<cShapeLines>(this, id, s, p);
    }, visible);
}

void Decoration::AddPolyline(const DPoint* points, int count, bool visible, int id)
{
    add([this, id, p = pointList(points, count)](const DecoStyle& s) {
        return std::make_unique<cShapePolyline>(this, id, s, p);
    }, visible);
}

void Decoration::AddArea(double left, double top, double right, double bottom, bool filled, bool visible, int id)
{
    add([this, id, r = inclusiveRect(left, top, right, bottom), filled](const DecoStyle& s) {
        return std::make_unique<cShapeArea>(this, id, s, r, filled);
    }, visible);
}

void Decoration::AddPie(const DPoint& centre, double radius, double aspect, double start, double end, bool filled,
                        bool visible, int id)
{
    // The capture copies centre although it arrives by reference, so the maker can run again long
    // after the caller's point is gone.
    add([=](const DecoStyle& s) {
        return std::make_unique<cShapePie>(this, id, s, centre, radius, aspect, start, end, filled);
    }, visible);
}

void Decoration::AddPath(DataStorage::VPaths* paths, bool visible, int id)
{
    // The maker keeps its own reference, the shape another.
    add([this, id, ref = SharedPtr<DataStorage::VPaths>(paths)](const DecoStyle& s) {
        // Captured values are const inside the lambda, hence the cast to the pointer type the
        // shape takes.
        return std::make_unique<cShapePath>(this, id, s, const_cast<DataStorage::VPaths*>(ref.get()));
    }, visible);
}

void Decoration::AddImage(const DataStorage::PixelPlane& plane, const IRect& rect, const DPoint& offset,
                          bool visible, int id)
{
    // The maker holds a plane of its own, so restyle can build the image again without the caller.
    add([this, id, plane, rect, offset](const DecoStyle& s) {
        return std::make_unique<cShapeImage>(this, id, s, plane, rect, offset);
    }, visible);
}

// Id 0 is never found, so shapes added with it cannot be changed later. Kind 0 matches any kind,
// since real kinds start at 1. With duplicate ids the first shape added wins.
Decoration::Entry* Decoration::find(int kind, int id)
{
    if (id == 0)
        return nullptr;
    for (Entry& e : shapes_)
        if (e.shape->id() == id && (kind == 0 || e.shape->kind() == kind))
            return &e;
    return nullptr;
}

cDecoShape* Decoration::FindShape(int kind, int id) const
{
    Entry* e = const_cast<Decoration*>(this)->find(kind, id);
    return e ? e->shape.get() : nullptr;
}

// The style and visibility are read before the old shape is destroyed, and the maker runs before
// it is moved. The entry keeps its place in the list, and so its drawing order. Storing the new
// maker matters: with the old one, the next restyle would bring back the old geometry.
void Decoration::replace(Entry& entry, Maker make)
{
    const bool visible = entry.shape->isVisible();
    const DecoStyle style = styleOf(*entry.shape);
    entry.shape = make(style);
    entry.shape->setVisible(visible);
    entry.make = std::move(make);
    flags_ |= kBoundsStale | kGeometryStale;
}

// The geometry is the same, so the bounds stay valid and just the projection is lost. For an image
// this means copying the pixels and building the pyramid or the outline again.
void Decoration::restyle(Entry& entry, const DecoStyle& style)
{
    const bool visible = entry.shape->isVisible();
    entry.shape = entry.make(style);
    entry.shape->setVisible(visible);
    // The new shape has no projection yet.
    flags_ |= kGeometryStale;
}

// An unknown id, or one that belongs to another kind of shape, changes nothing. The other Update
// calls for single shapes work alike, and none of them emits Repaint.
void Decoration::UpdateLine(int id, double x0, double y0, double x1, double y1)
{
    if (Entry* e = find(cDecoShape::kLine, id))
        replace(*e, [this, id, a = DPoint{x0, y0}, b = DPoint{x1, y1}](const DecoStyle& s) {
            return std::make_unique<cShapeLine>(this, id, s, a, b);
        });
}

void Decoration::UpdateLines(int id, const DPoint* points, int count)
{
    if (Entry* e = find(cDecoShape::kLines, id))
        replace(*e, [this, id, p = pointList(points, count)](const DecoStyle& s) {
            return std::make_unique<cShapeLines>(this, id, s, p);
        });
}

void Decoration::UpdatePolyline(int id, const DPoint* points, int count)
{
    if (Entry* e = find(cDecoShape::kPolyline, id))
        replace(*e, [this, id, p = pointList(points, count)](const DecoStyle& s) {
            return std::make_unique<cShapePolyline>(this, id, s, p);
        });
}

void Decoration::UpdateArea(int id, double left, double top, double right, double bottom, bool filled)
{
    if (Entry* e = find(cDecoShape::kArea, id))
        replace(*e, [this, id, r = inclusiveRect(left, top, right, bottom), filled](const DecoStyle& s) {
            return std::make_unique<cShapeArea>(this, id, s, r, filled);
        });
}

void Decoration::UpdatePie(int id, const DPoint& centre, double radius, double aspect, double start, double end,
                           bool filled)
{
    if (Entry* e = find(cDecoShape::kPie, id))
        replace(*e, [=](const DecoStyle& s) {
            return std::make_unique<cShapePie>(this, id, s, centre, radius, aspect, start, end, filled);
        });
}

void Decoration::UpdatePath(int id, DataStorage::VPaths* paths)
{
    if (Entry* e = find(cDecoShape::kPath, id))
        replace(*e, [this, id, ref = SharedPtr<DataStorage::VPaths>(paths)](const DecoStyle& s) {
            return std::make_unique<cShapePath>(this, id, s, const_cast<DataStorage::VPaths*>(ref.get()));
        });
}

void Decoration::UpdateImage(int id, const DataStorage::PixelPlane& plane, const IRect& rect, const DPoint& offset)
{
    if (Entry* e = find(cDecoShape::kImage, id))
        replace(*e, [this, id, plane, rect, offset](const DecoStyle& s) {
            return std::make_unique<cShapeImage>(this, id, s, plane, rect, offset);
        });
}

// Neither recomputes kDrawable nor emits Repaint; a following Update does both.
void Decoration::SetShapeVisible(int id, bool visible)
{
    Entry* e = find(0, id);
    if (!e || e->shape->isVisible() == visible)
        return;
    e->shape->setVisible(visible);
    flags_ |= kBoundsStale | kGeometryStale;
}

// An equal colour returns early, which spares a rebuild of the shape. The opacity and pattern
// setters do the same.
void Decoration::SetShapeColor(int id, const QColor& color)
{
    Entry* e = find(0, id);
    if (!e || e->shape->color() == color)
        return;
    DecoStyle s = styleOf(*e->shape);
    s.color = color;
    restyle(*e, s);
}

void Decoration::SetShapeOpacity(int id, float opacity)
{
    Entry* e = find(0, id);
    if (!e || e->shape->opacity() == opacity)
        return;
    DecoStyle s = styleOf(*e->shape);
    s.opacity = opacity;
    restyle(*e, s);
}

void Decoration::SetShapeLinePattern(int id, std::uint32_t pattern)
{
    Entry* e = find(0, id);
    if (!e || e->shape->linePattern() == pattern)
        return;
    DecoStyle s = styleOf(*e->shape);
    s.linePattern = pattern;
    restyle(*e, s);
}

// Cheap tests in view coordinates come first: the bounds, narrowed to the clip rectangle when the
// clipper keeps its inside. When it keeps the outside and covers the bounds completely, nothing is
// left to hit.
std::vector<int> Decoration::HitTest(const DPoint& viewPoint, int mode)
{
    std::vector<int> ids;
    if (!(flags_ & kDrawable))
        return ids;
    refreshViewBounds();
    DRect bounds = viewBounds_;
    if (clipper_ && !clipper_->ClipRect().isEmpty()) {
        const DRect clip = clipper_->ViewBounds();
        if (clipper_->IsInside())
            bounds = bounds.intersected(clip);
        else if (clip.contains(bounds))
            return ids;
    }
    if (!bounds.contains(viewPoint.x, viewPoint.y))
        return ids;
    // One point is mapped back into image coordinates instead of mapping each shape forward. Every
    // shape is asked, so overlapping hits are all reported, in the order the shapes were added.
    const DPoint p = transform_.inverted().map(viewPoint);
    for (Entry& e : shapes_)
        e.shape->hitTest(p, mode, ids);
    return ids;
}

bool Decoration::RefreshColorTransforms()
{
    bool changed = false;
    // The operator does not short-circuit, so each shape refreshes even after an earlier one has
    // reported a change.
    for (Entry& e : shapes_)
        changed |= e.shape->refreshColorTransform();
    if (changed)
        flags_ |= kBoundsStale | kGeometryStale;
    return changed;
}

// --- clip item ---

void Decoration::SetClipper(ClipperItem* clipper)
{
    // Setting the same item again must stop here, or its signals would be connected twice. The old
    // item is disconnected before the pointer changes, so it can no longer trigger repaints.
    if (clipper_ == clipper)
        return;
    if (clipper_)
        disconnect(clipper_, nullptr, this, nullptr);
    clipper_ = clipper;
    if (clipper_) {
        connect(clipper_, &ClipperItem::Invalidate, this, &Decoration::ClipperItemUpdated);
        connect(clipper_, &QObject::destroyed, this, &Decoration::ClipperDestroyed);
    }
}

void Decoration::ClipperItemUpdated()
{
    if (IsConnected() && !(flags_ & (kRebuilding | kBatch)))
        emit Repaint(true);
}

// QObject emits destroyed from its own destructor, when the derived part of the clip item is
// already gone, so the pointer is compared and never followed.
void Decoration::ClipperDestroyed(QObject* object)
{
    // The clip item went first: drop the link rather than keep a dangling
    // pointer or end the process.
    if (object != clipper_ || !clipper_)
        return;
    qCCritical(lcDv) << "Clipper Item destroyed before disconnect from decoration";
    clipper_ = nullptr;
}

// --- draw-item face ---

bool Decoration::TestPaint(FastViewport&, DataStorage::Region& dirty, const IRect& clipRect, bool,
                           int* animationCount)
{
    refreshViewBounds();
    // With nothing to draw, the area painted last is handed over once for erasing. painted_ is
    // emptied as well, so a second call finds nothing to do and returns false.
    if (!(flags_ & kDrawable) || viewBounds_.isEmpty()) {
        if (painted_.isEmpty())
            return false;
        const IRect old = painted_.intersected(clipRect);
        painted_ = IRect();
        if (old.isEmpty())
            return false;
        dirty.add(old);
        return true;
    }

    if (flags_ & kGeometryStale) {
        bool busy = false;
        for (Entry& e : shapes_) {
            if (e.shape->kind() == cDecoShape::kImage)
                busy |= static_cast<cShapeImage*>(e.shape.get())->prepare(transform_, clipRect, {}, &dirty);
            else
                e.shape->project(transform_, clipRect);
        }
        // While an image still has uploads waiting, kGeometryStale stays set and another Repaint
        // is requested. Each further pass then prepares again until the last tile is in.
        if (busy) {
            if (IsConnected())
                emit Repaint(false);
        } else {
            flags_ &= ~kGeometryStale;
        }
    }

    // Vertices are rounded to whole pixels and can fall just outside the exact bounds, so the area
    // is rounded outward and widened by one pixel.
    IRect area(int(std::floor(viewBounds_.left)) - 1, int(std::floor(viewBounds_.top)) - 1,
               int(std::ceil(viewBounds_.right)) + 1, int(std::ceil(viewBounds_.bottom)) + 1);
    if (area.intersects(clipRect)) {
        // The edges move outward to multiples of 8: 12 to 42 becomes 8 to 48, as 12 & ~7 is 8 and
        // (42 + 7) & ~7 is 48. The mask also rounds negative left and top edges down.
        area = IRect(area.left & ~7, area.top & ~7, (area.right + 7) & ~7, (area.bottom + 7) & ~7);
        if (animationCount)
            for (const Entry& e : shapes_)
                if (e.shape->drawMode() == cDecoShape::kAnts)
                    ++*animationCount;
    } else {
        area = IRect();
    }
    // The last painted area must be repainted along with the new one, or a moved shape would leave
    // its old image behind. If it stood at columns 8 to 48 and now stands at 104 to 160, columns 8
    // to 160 are marked.
    IRect repaint = painted_.isEmpty() ? area : painted_;
    repaint |= area;
    const IRect clipped = repaint.intersected(clipRect);
    if (!clipped.isEmpty())
        dirty.add(clipped);
    painted_ = area;
    return !repaint.isEmpty() || !area.isEmpty();
}

// Uses the same one-pixel margin as TestPaint, so a dirty rectangle that touches just the rounded
// rim still counts.
bool Decoration::IsAffected(const DataStorage::Region& dirty)
{
    if (!(flags_ & kDrawable))
        return false;
    refreshViewBounds();
    const IRect area(int(std::floor(viewBounds_.left)) - 1, int(std::floor(viewBounds_.top)) - 1,
                     int(std::ceil(viewBounds_.right)) + 1, int(std::ceil(viewBounds_.bottom)) + 1);
    for (const IRect& r : dirty.rects())
        if (area.intersects(r))
            return true;
    return false;
}

// Shapes are drawn in the order they were added, so later ones lie over earlier ones.
void Decoration::Paint(FastViewport& viewport, const DataStorage::Region& dirty)
{
    for (Entry& e : shapes_)
        e.shape->draw(viewport, dirty);
}

bool Decoration::HasGPUObjects()
{
    for (const Entry& e : shapes_)
        if (e.shape->hasGPUObjects())
            return true;
    return false;
}

// Marking the geometry stale makes the next TestPaint prepare the images again, which Paint needs
// once their textures are gone. With painted_ emptied, that pass marks the new area alone.
void Decoration::ReleaseGPUObjects(FastViewport*)
{
    for (Entry& e : shapes_)
        e.shape->releaseGPUObjects();
    flags_ |= kBoundsStale | kGeometryStale;
    painted_ = IRect();
}

} // namespace Orvik::GPU
