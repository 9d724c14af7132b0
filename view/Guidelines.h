#pragma once
// The image window's guides, rulers, corner widget and pointer readout. For
// now a stand-in with their interface: it keeps the guide list, its lock,
// the guide tool and the rectangles to snap to, but places no rulers, draws
// nothing and snaps nowhere (a zero offset), so tools, the layout and the
// workspace can already call it.

#include "document/Guides.h"
#include "storage/Geometry.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <vector>

class QRect;
class QWidget;

namespace Orvik::GPU {
class FastViewport;
}

namespace Orvik::DataView {

class GuideTool;

class Guidelines : public QObject {
    Q_OBJECT
public:
    explicit Guidelines(QObject* parent = nullptr);
    ~Guidelines() override;

    // The guides in display and file order. Callers that change them in
    // place call RefreshGuides afterwards.
    std::vector<GuidePosition>& GetGuides() { return guides_; }
    void SetGuides(const std::vector<GuidePosition>& guides);
    void RefreshGuides(bool /*dropCache*/) {}
    // Locked guides may not be edited: CheckEditable tells the user (the
    // notice's parent is `parent`, else the window) and answers false.
    void SetLocked(bool locked) { locked_ = locked; }
    bool IsLocked() const { return locked_; }
    bool CheckEditable(QWidget* parent);
    using LockedNotice = std::function<void(QWidget* parent)>;
    // Replaces the message box that tells of the lock (tests); empty restores it.
    static void SetLockedNotice(LockedNotice notice);
    // The tool that edits the guides (not owned; forgotten when it goes).
    void SetGuideTool(GuideTool* tool);
    GuideTool* GetGuideTool() const;
    // Extra rectangles to snap to; setting the model's own list does nothing.
    void SetSnapRects(const std::vector<DRect>& rects);
    const std::vector<DRect>& GetSnapRects() const { return snapRects_; }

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
    std::vector<GuidePosition> guides_;
    std::vector<DRect> snapRects_;
    QPointer<QObject> guideTool_;
    bool locked_ = false;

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
