#pragma once
// The image window's guides, rulers, corner widget and pointer readout. For
// now a stand-in with their interface: it places no rulers, shows nothing
// and snaps nowhere (a zero offset), so tools and the layout can already
// call it.

#include "storage/Geometry.h"

#include <QObject>

#include <cstdint>

class QRect;

namespace Orvik::GPU {
class FastViewport;
}

namespace Orvik::DataView {

class Guidelines : public QObject {
    Q_OBJECT
public:
    explicit Guidelines(QObject* parent = nullptr) : QObject(parent) {}

    // Rulers and corner widget.
    bool RulersShown() const { return false; }
    int RulerThickness() const { return 0; }
    // Places the rulers in area and answers how far they push the view's
    // top-left corner.
    IPoint PlaceRulers(const QRect& /*area*/) { return {}; }
    void Refresh() {}
    void SetSplitMode(int /*mode*/) {}
    void AttachSecondPane(GPU::FastViewport* /*pane*/) {}
    void Retranslate() {}

    // Pointer readout: a global position over the view, or none.
    void SetPointerPosition(const IPoint& /*global*/) {}
    void ClearPointerPosition() {}

    // Snapping.
    std::uint32_t SnapKinds() const { return 0; }
    bool CanSnap(std::uint32_t /*kinds*/, GPU::FastViewport* /*pane*/) const { return false; }
    DPoint SnapPoint(const DPoint& /*point*/, std::uint32_t /*kinds*/, int* snappedX, int* snappedY)
    {
        return noSnap(snappedX, snappedY);
    }
    DPoint SnapRect(const DRect& /*rect*/, std::uint32_t /*kinds*/, int* snappedX, int* snappedY)
    {
        return noSnap(snappedX, snappedY);
    }
    void HideSnapFeedback() {}

private:
    static DPoint noSnap(int* snappedX, int* snappedY)
    {
        if (snappedX)
            *snappedX = 0;
        if (snappedY)
            *snappedY = 0;
        return {};
    }
};

} // namespace Orvik::DataView
