#pragma once
// The shapes of on-canvas decorations. A shape keeps its geometry in image
// coordinates; projection maps it once through the decoration's transform
// into whole view pixels, culled against the viewport rectangle, and
// drawing replays the cached vertices. Hit tests run in image coordinates
// and only report shapes with a negative id.

#include "storage/Geometry.h"
#include "storage/RefCounted.h"

#include <QColor>

#include <cstdint>
#include <vector>

namespace Orvik::DataStorage {
class Region;
class VPaths;
} // namespace Orvik::DataStorage

namespace Orvik::GPU {

class Decoration;
class FastViewport;

// The decoration's current style, copied into each shape it adds.
struct DecoStyle {
    int drawMode = 2;
    float opacity = 1.0f;
    QColor color = QColor(0, 0, 0);
    std::uint32_t linePattern = 0x1FFFF;
    double lineWidth = 1.0;
};

class cDecoShape {
public:
    enum Kind { kDots = 1, kLine, kLines, kPolyline, kArea, kPie, kPath, kImage };
    enum DrawMode { kColored = 2, kColoredAlt = 7, kAnts = 8, kInverted = 9 };
    // Hit-test modes: inside the shape; on its outline (any other value);
    // paths also answer kHitInsidePath by their fill.
    enum HitMode { kHitInside = 0, kHitOutline = 1, kHitInsidePath = 2 };

    cDecoShape(Decoration* owner, int id, const DecoStyle& style);
    virtual ~cDecoShape();
    cDecoShape(const cDecoShape&) = delete;
    cDecoShape& operator=(const cDecoShape&) = delete;

    virtual int kind() const = 0;
    // Image coordinates; empty (all zero) for a hidden shape.
    virtual DRect bounds() = 0;
    // Appends the id to ids on a hit; true on a hit.
    bool hitTest(const DPoint& p, int mode, std::vector<int>& ids);
    // Rebuilds the view-space vertices for the viewport rectangle.
    virtual void project(const DAffineTransform& transform, const IRect& view) = 0;
    virtual void draw(FastViewport& viewport, const DataStorage::Region& dirty) = 0;
    virtual bool refreshColorTransform() { return false; }
    virtual bool hasGPUObjects() const { return false; }
    virtual void releaseGPUObjects() {}

    Decoration* owner() const { return owner_; }
    int id() const { return id_; }
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    int drawMode() const { return drawMode_; }
    float opacity() const { return opacity_; }
    const QColor& color() const { return color_; }
    std::uint32_t linePattern() const { return linePattern_; }
    double lineWidth() const { return lineWidth_; }

    // The cached vertices: pairs of floats in whole view pixels.
    virtual const std::vector<float>& vertices() const = 0;
    int vertexCount() const { return int(vertices().size() / 2); }

protected:
    virtual bool hit(const DPoint& p, int mode) = 0;
    // The colour of the coloured modes: alpha times the opacity.
    QColor drawColor() const;
    // Vertices as lines: a strip (connected) or a list of separate segments.
    void drawLines(FastViewport& viewport, bool strip) const;
    // Outline tolerance of lines: half the width plus 1.75, at least 3.5.
    double lineTolerance() const;

private:
    Decoration* owner_;
    int id_;
    bool visible_ = true;
    int drawMode_;
    float opacity_;
    QColor color_;
    std::uint32_t linePattern_;
    double lineWidth_;
};

// Points, joined or not; the shared base of dots, lines and polylines.
class cShapePoints : public cDecoShape {
public:
    cShapePoints(Decoration* owner, int id, const DecoStyle& style, std::vector<DPoint> points);
    DRect bounds() override;
    const std::vector<DPoint>& points() const { return points_; }
    void setPoints(std::vector<DPoint> points) { points_ = std::move(points); }
    const std::vector<float>& vertices() const override { return vertices_; }

protected:
    // Maps and rounds every point; keepInside drops those outside view.
    void projectPoints(const DAffineTransform& t, const IRect& view, bool keepInside);

    std::vector<DPoint> points_;
    std::vector<float> vertices_;
};

class cShapeDots : public cShapePoints {
public:
    using cShapePoints::cShapePoints;
    int kind() const override { return kDots; }
    void project(const DAffineTransform& t, const IRect& view) override { projectPoints(t, view, true); }
    void draw(FastViewport& viewport, const DataStorage::Region& dirty) override;

protected:
    bool hit(const DPoint& p, int mode) override;
};

class cShapeLine : public cShapePoints {
public:
    cShapeLine(Decoration* owner, int id, const DecoStyle& style, DPoint a, DPoint b)
        : cShapePoints(owner, id, style, {a, b})
    {
    }
    int kind() const override { return kLine; }
    void project(const DAffineTransform& t, const IRect& view) override { projectPoints(t, view, false); }
    void draw(FastViewport& viewport, const DataStorage::Region& dirty) override;

protected:
    bool hit(const DPoint& p, int mode) override;
};

// Points taken pairwise as separate segments.
class cShapeLines : public cShapeLine {
public:
    cShapeLines(Decoration* owner, int id, const DecoStyle& style, std::vector<DPoint> points)
        : cShapeLine(owner, id, style, {}, {})
    {
        points_ = std::move(points);
    }
    int kind() const override { return kLines; }
    void draw(FastViewport& viewport, const DataStorage::Region& dirty) override;

protected:
    bool hit(const DPoint& p, int mode) override;
};

// Points joined in order.
class cShapePolyline : public cShapeLine {
public:
    cShapePolyline(Decoration* owner, int id, const DecoStyle& style, std::vector<DPoint> points)
        : cShapeLine(owner, id, style, {}, {})
    {
        points_ = std::move(points);
    }
    int kind() const override { return kPolyline; }
};

// A rectangle, right and bottom exclusive; outlined on its last pixels inside.
class cShapeArea : public cDecoShape {
public:
    cShapeArea(Decoration* owner, int id, const DecoStyle& style, const DRect& rect, bool filled);
    int kind() const override { return kArea; }
    DRect bounds() override;
    void project(const DAffineTransform& t, const IRect& view) override;
    void draw(FastViewport& viewport, const DataStorage::Region& dirty) override;
    const std::vector<float>& vertices() const override { return vertices_; }
    const DRect& rect() const { return rect_; }
    bool isFilled() const { return filled_; }

protected:
    bool hit(const DPoint& p, int mode) override;

private:
    bool filled_;
    DRect rect_;
    std::vector<float> vertices_; // 0 or 5 vertices
};

// An elliptic arc or sector: the vertical radius is radius times aspect;
// angles in radians, counter-clockwise on screen.
class cShapePie : public cDecoShape {
public:
    static constexpr int kMaxSegments = 250;
    cShapePie(Decoration* owner, int id, const DecoStyle& style, DPoint centre, double radius, double aspect,
              double start, double end, bool filled);
    int kind() const override { return kPie; }
    DRect bounds() override;
    void project(const DAffineTransform& t, const IRect& view) override;
    void draw(FastViewport& viewport, const DataStorage::Region& dirty) override;
    const std::vector<float>& vertices() const override { return vertices_; }
    // Segments for a radius seen at this many view pixels.
    static int segmentsFor(double viewRadius);

protected:
    bool hit(const DPoint& p, int mode) override;

private:
    bool filled_;
    DPoint centre_;
    double radius_;
    double aspect_;
    double start_;
    double end_;
    int viewCentre_[2] = {0, 0};
    std::vector<float> vertices_; // at most kMaxSegments + 2 vertices
};

// Vector paths, flattened into view polylines.
class cShapePath : public cDecoShape {
public:
    cShapePath(Decoration* owner, int id, const DecoStyle& style, DataStorage::VPaths* paths);
    ~cShapePath() override;
    int kind() const override { return kPath; }
    DRect bounds() override;
    void project(const DAffineTransform& t, const IRect& view) override;
    void draw(FastViewport& viewport, const DataStorage::Region& dirty) override;
    // The first polyline's vertices (see polylines for all).
    const std::vector<float>& vertices() const override;
    const std::vector<std::vector<float>>& polylines() const { return polylines_; }
    void setPaths(DataStorage::VPaths* paths);

protected:
    bool hit(const DPoint& p, int mode) override;

private:
    SharedPtr<DataStorage::VPaths> paths_;
    std::vector<std::vector<float>> polylines_;
    DAffineTransform projected_; // the last projection's transform, for outline hits
};

} // namespace Orvik::GPU
