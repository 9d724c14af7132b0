#pragma once
// The views a workspace shows its document in, as the document model sees
// them: a viewport (the image window's master pane, the navigator's view)
// that takes the scene graph's composite as its base image and whose
// canvas colour and checkerboard the workspace saves and gives back, and
// the navigator panel. The view layer implements them; the document model
// never includes it.

#include "storage/Geometry.h"

#include <QColor>

#include <cstdint>
#include <functional>

namespace Orvik::DataStorage {
class DataPyramid;
}

namespace Orvik::Document {

class OverlayViewport;
namespace Detail {
class SceneViewport;
}

class WorkSpaceViewport {
public:
    struct Checkerboard {
        QColor first;
        QColor second;
        int size = 0;
        bool operator==(const Checkerboard& o) const
        {
            return first == o.first && second == o.second && size == o.size;
        }
        bool operator!=(const Checkerboard& o) const { return !(*this == o); }
    };

    virtual ~WorkSpaceViewport() = default;

    // The colour mask views are drawn in; its changes are scheme part 3.
    virtual QColor CanvasColor() const = 0;
    virtual void SetCanvasColor(const QColor& color) = 0;
    virtual Checkerboard GetCheckerboard() const = 0;
    virtual void SetCheckerboard(const Checkerboard& checkerboard) = 0;
    // Returns the previous state, as QObject::blockSignals does.
    virtual bool BlockSignals(bool block) = 0;

    // The pyramid shown as the base image (below everything) at the opacity.
    virtual void ConnectBase(DataStorage::DataPyramid* source, float opacity) = 0;
    virtual void DisconnectSource(DataStorage::DataPyramid* source) = 0;
    virtual bool IsConnected(DataStorage::DataPyramid* source) const = 0;
    // The channels of a connected source that are shown.
    virtual void ShowChannels(DataStorage::DataPyramid* source, std::uint32_t channels) = 0;

    virtual ISize ImageSize() const = 0;
    virtual DAffineTransform ImageToViewTransform() const = 0;
    // What the scene graph reads of the view (zoom, visible part).
    virtual Detail::SceneViewport* SceneView() = 0;
    // Where the path overlay draws; null when the view has no overlays.
    virtual OverlayViewport* Overlays() { return nullptr; }

    // The scene graph's views the window lays over the composite: the mask
    // view (a channel shown alone) and the active selection; null, null
    // when the workspace lets go of the view.
    virtual void SetOverlaySources(DataStorage::DataPyramid* mask, DataStorage::DataPyramid* activeLayer)
    {
        (void)mask;
        (void)activeLayer;
    }
    // The view's own canvas colour and checkerboard as the workspace saved
    // them; the window puts them back when a mask view no longer paints over them.
    virtual void KeepOwnColours(const QColor& canvas, const Checkerboard& checkerboard)
    {
        (void)canvas;
        (void)checkerboard;
    }
};

class WorkSpaceNavigator {
public:
    virtual ~WorkSpaceNavigator() = default;
    virtual WorkSpaceViewport* NavigatorViewport() = 0;
};

// The application's interface scale, which sizes the path overlay's
// markers: OrvikApplication::styleScale (1 without one) unless a source is
// set (tests; an empty function restores the application's).
double InterfaceScale();
void SetInterfaceScaleSource(std::function<double()> source);

} // namespace Orvik::Document
