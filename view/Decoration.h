#pragma once
// A drawable overlay of a viewport: shapes in drawing order with one
// transform from the owner's coordinates to view pixels, the style new
// shapes take, and the bookkeeping that lets the viewport repaint only the
// area the decoration covered before and covers now. Owned by tools and
// editors; viewports only connect it. GUI thread only.

#include "view/DecoShape.h"
#include "view/DrawItem.h"

#include <QColor>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Orvik::DataStorage {
class PixelPlane;
class Region;
class VPaths;
} // namespace Orvik::DataStorage

namespace Orvik::GPU {

class ClipperItem;

class Decoration : public QObject, public DrawItemGPU {
    Q_OBJECT
public:
    enum Flags : std::uint32_t {
        kConnected = 0x01,      // held by a viewport (set by the viewport)
        kRebuilding = 0x02,     // shapes being rebuilt after Reset
        kBatch = 0x04,          // MarkChanged ... Update open: no repaint requests
        kVisible = 0x08,
        kDrawable = 0x10,       // visible with at least one visible shape
        kBoundsStale = 0x20,    // view bounds to recompute
        kGeometryStale = 0x40,  // shapes to re-project at the next paint
    };

    Decoration();
    ~Decoration() override;

    std::uint32_t Flags() const { return flags_; }
    int DrawOrder() const { return drawOrder_; }
    bool IsConnected() const { return (flags_ & kConnected) != 0; }
    bool IsVisible() const { return (flags_ & kVisible) != 0; }
    const DAffineTransform& Transform() const { return transform_; }
    const DRect& ShapeBounds() const { return shapeBounds_; }
    const IRect& PaintedRect() const { return painted_; }
    int ShapeCount() const { return int(shapes_.size()); }
    cDecoShape* Shape(int index) const { return shapes_[size_t(index)].shape.get(); }

    // Drops every shape and restarts with this style. The connected bit
    // stays: a viewport that holds the decoration keeps hearing from it.
    void Reset(int drawMode, float opacity, bool visible, int drawOrder);
    void SetDrawMode(int mode) { style_.drawMode = mode; }
    void SetOpacity(float opacity) { style_.opacity = opacity; }
    void SetColor(const QColor& color) { style_.color = color; }
    void SetVisible(bool visible);
    void SetConnected(bool connected);
    void MarkChanged() { flags_ |= kBatch; }
    void Update();
    void Refresh();
    DRect Bounds();

    // Shapes with the current style; none changes the flags.
    void AddDots(const DPoint* points, int count, bool visible, int id);
    void AddLine(double x0, double y0, double x1, double y1, bool visible, int id);
    void AddLines(const DPoint* points, int count, bool visible, int id);
    void AddPolyline(const DPoint* points, int count, bool visible, int id);
    // right and bottom inclusive.
    void AddArea(double left, double top, double right, double bottom, bool filled, bool visible, int id);
    void AddPie(const DPoint& centre, double radius, double aspect, double start, double end, bool filled,
                bool visible, int id);
    void AddPath(DataStorage::VPaths* paths, bool visible, int id);
    void AddImage(const DataStorage::PixelPlane& plane, const IRect& rect, const DPoint& offset, bool visible,
                  int id);

    // Changes of the first shape with this id (and kind); id 0 or no match
    // does nothing. None emits; bracket them with MarkChanged and Update.
    void UpdateLine(int id, double x0, double y0, double x1, double y1);
    void UpdateLines(int id, const DPoint* points, int count);
    void UpdatePolyline(int id, const DPoint* points, int count);
    void UpdateArea(int id, double left, double top, double right, double bottom, bool filled);
    void UpdatePie(int id, const DPoint& centre, double radius, double aspect, double start, double end,
                   bool filled);
    void UpdatePath(int id, DataStorage::VPaths* paths);
    void UpdateImage(int id, const DataStorage::PixelPlane& plane, const IRect& rect, const DPoint& offset);
    void SetShapeVisible(int id, bool visible);
    void SetShapeColor(int id, const QColor& color);
    void SetShapeOpacity(int id, float opacity);
    void SetShapeLinePattern(int id, std::uint32_t pattern);

    // Kind 0 matches any kind; id 0 finds nothing.
    cDecoShape* FindShape(int kind, int id) const;
    std::vector<int> HitTest(const DPoint& viewPoint, int mode);
    bool RefreshColorTransforms();

    // Follows a clip item (null drops the link): repaints when it changes.
    void SetClipper(ClipperItem* clipper);

    bool TestPaint(FastViewport& viewport, DataStorage::Region& dirty, const IRect& clipRect, bool animationStep,
                   int* animationCount) override;
    bool IsAffected(const DataStorage::Region& dirty) override;
    void Paint(FastViewport& viewport, const DataStorage::Region& dirty) override;
    bool HasGPUObjects() override;
    void ReleaseGPUObjects(FastViewport* viewport) override;
    ClipperItem* GetClipper() override { return clipper_; }

signals:
    void Repaint(bool full);

public slots:
    void SetTransform(const Orvik::DAffineTransform& transform);
    void ClipperItemUpdated();
    void ClipperDestroyed(QObject* object);

private:
    using Maker = std::function<std::unique_ptr<cDecoShape>(const DecoStyle&)>;
    // A shape and how to build it again: shapes keep their style from
    // birth, so a style change rebuilds the shape with the new style.
    struct Entry {
        std::unique_ptr<cDecoShape> shape;
        Maker make;
    };

    void add(Maker make, bool visible);
    Entry* find(int kind, int id);
    void replace(Entry& entry, Maker make);
    void restyle(Entry& entry, const DecoStyle& style);
    void recomputeDrawable();
    void recomputeShapeBounds();
    void refreshViewBounds();

    std::uint32_t flags_ = kVisible | kBoundsStale | kGeometryStale;
    int drawOrder_ = 0;
    DRect shapeBounds_;
    DRect viewBounds_;
    DAffineTransform transform_;
    std::vector<Entry> shapes_;
    DecoStyle style_;
    IRect painted_;
    ClipperItem* clipper_ = nullptr;
};

// The shape style of a shape, for rebuilding it.
DecoStyle styleOf(const cDecoShape& shape);

} // namespace Orvik::GPU
