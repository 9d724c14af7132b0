#pragma once
// The active vector path drawn over the image: the outline and square
// markers on its anchor points, the selected ones highlighted. The two
// decorations are the view's; the overlay decides what they show.

#include "storage/Geometry.h"
#include "storage/RefCounted.h"

#include <QColor>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QPainterPath;

namespace Orvik::DataStorage {
class VPath;
class VPaths;
} // namespace Orvik::DataStorage

namespace Orvik::Document {

using Orvik::Detail::Matrix3x3;

// A drawing layer of a viewport (implemented by the view).
class OverlayDecoration {
public:
    virtual ~OverlayDecoration() = default;
    virtual void Reset(int drawMode, int lineWidth, int flags, int colour) = 0;
    // Shape 1 of the outline: the paths (null empties it) in a colour.
    virtual void SetPathShape(int id, const DataStorage::VPaths* paths, const QColor& colour) = 0;
    // An area shape: added, or moved and recoloured when the id exists.
    virtual void SetAreaShape(int id, const DRect& rect, const QColor& colour, bool filled) = 0;
    virtual void SetTransform(const Matrix3x3& transform) = 0;
    virtual Matrix3x3 GetTransform() const = 0;
    virtual void Update() = 0;
    virtual void SetVisible(bool on) = 0;
    virtual bool IsVisible() const = 0;
};

// The viewport the decorations are drawn in (implemented by the view).
class OverlayViewport {
public:
    virtual ~OverlayViewport() = default;
    virtual void ConnectDecoration(OverlayDecoration* decoration) = 0;
    virtual void DisconnectDecoration(OverlayDecoration* decoration) = 0;
};

class PathOverlay {
public:
    using PathsPtr = SharedPtr<DataStorage::VPaths>;
    // Path index -> node indices; key -1 every path, node -1 every node.
    using PointSelection = std::map<std::int32_t, std::vector<std::int32_t>>;

    PathOverlay(std::unique_ptr<OverlayDecoration> outline, std::unique_ptr<OverlayDecoration> markers);
    ~PathOverlay();
    PathOverlay(const PathOverlay&) = delete;
    PathOverlay& operator=(const PathOverlay&) = delete;

    void SetPaths(const PathsPtr& paths, const PointSelection& selection,
                  const std::optional<Matrix3x3>& transform, bool markersOnly);
    void SetTransform(const Matrix3x3& transform, bool markersOnly);
    void Rescale(double scale);
    // styleScale stands for the application's interface scale.
    void AttachToViewport(OverlayViewport& viewport, double styleScale);
    void DetachFromViewport(OverlayViewport& viewport);

    const PathsPtr& Paths() const { return paths_; }
    const PointSelection& Selection() const { return selection_; }
    int MarkerCount() const { return markerCount_; }
    double Scale() const { return scale_; }
    void SetShowMarkers(bool on) { showMarkers_ = on; }
    const QColor& Colour() const { return colour_; }

    static void SelectPoint(PointSelection& selection, int pathIndex, int nodeIndex, bool replace);
    // anchorsOnly: control nodes of cubic segments may not be selected.
    static bool IsSelectionValid(const PointSelection& selection, const DataStorage::VPaths* paths,
                                 bool anchorsOnly = true);
    static std::vector<int> AnchorIndices(const DataStorage::VPath& path);

private:
    void redraw(const std::optional<Matrix3x3>& transform, bool markersOnly);
    void drawMarkers(const DataStorage::VPath& path, const std::vector<std::int32_t>& nodes,
                     const Matrix3x3& transform, double size, int& shapeId);

    PathsPtr paths_;
    PointSelection selection_;
    [[maybe_unused]] bool anchorsOnly_ = true; // part of the record; nothing reads it yet
    std::unique_ptr<OverlayDecoration> outline_;
    std::unique_ptr<OverlayDecoration> markers_;
    double scale_ = 0.0;
    bool showMarkers_ = true;
    int markerCount_ = 0;
    QColor colour_{24, 132, 236, 255};
};

// A painter path mapped through a projective transform (points divided by w).
QPainterPath TransformPainterPath(const QPainterPath& path, const Matrix3x3& transform);

} // namespace Orvik::Document
