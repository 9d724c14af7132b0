#pragma once
// The image window's drawing aids: the document's guides, the ruler origin
// and resolution, a measuring grid and a pixel grid, extra points and
// rectangles to snap to, and the switches that show and lock them. It draws
// guides, grids and the snap marker as decorations of the window's panes
// and answers every tool's snap queries (Snapping.cpp). It owns the two
// rulers, their corner widget and the pointer readout, and is their
// RulerHost. GUI thread only.

#include "document/Guides.h"
#include "storage/Geometry.h"
#include "view/RulerHost.h"
#include "view/RulerUnits.h"

#include <QColor>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QRect;
class QWidget;

namespace Orvik::GPU {
class Decoration;
class FastViewport;
} // namespace Orvik::GPU

namespace Orvik::DataView {

class CornerWidget;
class GuideTool;
class ImageWindow;
class MouseInfoPanel;
class Ruler;

// What a snap may go to; the last three bits only modify a request.
enum SnapKind : std::uint32_t {
    kSnapImageEdges = 0x01,
    kSnapGrid = 0x02,
    kSnapSelection = 0x04,
    kSnapGuides = 0x08,
    kSnapRects = 0x20,
    kSnapPoints = 0x40,
    kSnapCentreLines = 0x80,
    kSnapNoX = 0x100,
    kSnapNoY = 0x200,
};

// What a snap went to, one record per line kind: horizontal (y) lines,
// vertical (x) lines and an angled line.
struct SnapFeedback {
    struct Record {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        double dx = 0, dy = 0;
        int kind = 2;
        bool filled() const;
        void clear();
    };
    Record lines[3]; // 0 horizontal, 1 vertical, 2 angled
    SnapFeedback() { clear(); }
    void clear();
};

class Guidelines : public QObject, public RulerHost {
    Q_OBJECT
public:
    explicit Guidelines(ImageWindow* window = nullptr);
    ~Guidelines() override;

    ImageWindow* Window() const { return window_; }

    // ---- guides, in display and file order. Callers that change them in
    // place call RefreshGuides afterwards.
    std::vector<GuidePosition>& GetGuides() { return guides_; }
    void SetGuides(const std::vector<GuidePosition>& guides);
    void RefreshGuides(bool dropCache);
    // Shows or hides the guides together with their decoration.
    void SetGuidesVisible(bool visible);
    bool GuidesVisible() const { return guidesVisible_; }
    // Locked guides may not be edited: CheckEditable tells the user (the
    // notice's parent is `parent`, else the window) and answers false.
    void SetLocked(bool locked) { locked_ = locked; }
    bool IsLocked() const { return locked_; }
    bool CheckEditable(QWidget* parent);
    using LockedNotice = std::function<void(QWidget* parent)>;
    // Replaces the message box that tells of the lock (tests); empty restores it.
    static void SetLockedNotice(LockedNotice notice);
    QColor GuideColor() const { return guideColor_; }
    std::uint32_t GuidePattern() const { return guidePattern_; }
    // The tool that edits the guides (not owned; forgotten when it goes).
    void SetGuideTool(GuideTool* tool);
    GuideTool* GetGuideTool() const;
    // The guide tool when guides may be created from the rulers now.
    GuideTool* ActiveGuideTool() override;
    void SetGuideCreation(bool on) { guideCreation_ = on; }
    bool GuideCreation() const { return guideCreation_; }
    // Orientation of the guide being pulled from a ruler: 0 horizontal, 1 vertical.
    int NewGuideVertical() const { return newGuideVertical_; }
    void SetNewGuideVertical(int vertical) override { newGuideVertical_ = vertical; }

    // ---- origin and resolution (dots per inch) of rulers and grid
    const IPoint& Origin() const { return origin_; }
    IPoint GetOrigin() const override { return origin_; }
    void SetOrigin(const IPoint& origin) override;
    const DPoint& Resolution() const { return resolution_; }
    DPoint GetResolution() const override { return resolution_; }
    void SetResolution(const DPoint& dpi);
    ImageWindow* RulerWindow() const override { return window_; }
    const RulerStyle& GetRulerStyle() const override { return rulerStyle_; }
    void SetRulerUnit(int unit) override;

    // ---- grid and pixel grid (the owner calls Refresh after a change)
    struct GridSettings {
        QColor color = QColor(Qt::gray);
        double spacing = 100.0;
        int subdivisions = 4;
        std::int32_t unit = kUnitPixels;
        std::uint32_t majorPattern = 0x17777;
        std::uint32_t minorPattern = 0x15555;
    };
    struct PixelGridSettings {
        double minimumZoom = 6.0;
        QColor color = QColor(Qt::white);
        double opacity = 0.25;
        std::uint32_t pattern = 0x1FFFF;
    };
    GridSettings& Grid() { return grid_; }
    PixelGridSettings& PixelGrid() { return pixelGrid_; }
    void SetGridVisible(bool visible) { gridVisible_ = visible; }
    bool GridVisible() const { return gridVisible_; }
    void SetPixelGridVisible(bool visible) { pixelGridVisible_ = visible; }
    bool PixelGridVisible() const { return pixelGridVisible_; }

    // ---- drawing; a pane that does not exist or shows no image is skipped
    void DrawGrid(int pane);
    void DrawPixelGrid(int pane);
    void DrawGuides(int pane);
    void Refresh(bool rulers = true, bool grid = true, bool pixelGrid = true, bool guides = true);
    // Connects the second pane's grids once it exists, then refreshes all.
    void AttachSecondPane();
    void SetSplitMode(int mode);
    // The decorations, for tests and the guide tool.
    GPU::Decoration* GridDecoration(int pane) const;
    GPU::Decoration* PixelGridDecoration(int pane) const;
    GPU::Decoration* GuideDecoration() const;
    GPU::Decoration* SnapMarker() const;

    // ---- rulers, corner widget and readout
    void SetRulersVisible(bool visible) { rulersVisible_ = visible; }
    bool RulersShown() const { return rulersVisible_; }
    int RulerThickness() const;
    // Places corner and rulers in the layout's area (inclusive coordinates)
    // and answers how far they push the view's top-left corner.
    IPoint PlaceRulers(const QRect& area);
    void Retranslate();
    Ruler* HorizontalRuler() const;
    Ruler* VerticalRuler() const;
    CornerWidget* Corner() const;
    MouseInfoPanel* GetInfoPanel(bool create) override;

    // Pointer readout: the rulers' marker lines follow a global position.
    void SetPointerPosition(const IPoint& global);
    void ClearPointerPosition() { SetPointerPosition(IPoint{0, 0}); }

    // ---- snapping (Snapping.cpp)
    void SetSnapping(bool on) { snapping_ = on; }
    bool Snapping() const { return snapping_; }
    void SetSnapKinds(std::uint32_t kinds) { snapKinds_ = kinds; }
    std::uint32_t SnapKinds() const { return snapKinds_; }
    // Extra rectangles to snap to; setting the model's own list does nothing.
    void SetSnapRects(const std::vector<DRect>& rects);
    const std::vector<DRect>& GetSnapRects() const { return snapRects_; }
    std::vector<DPoint>& SnapPoints() { return snapPoints_; }
    bool CanSnap(std::uint32_t kinds, GPU::FastViewport* pane) const;
    // The offset that moves the point (or rectangle) onto what lies within
    // five view pixels of the first pane; writes which axes snapped.
    DPoint SnapPoint(const DPoint& point, std::uint32_t kinds, int* snappedX, int* snappedY);
    DPoint SnapRect(const DRect& rect, std::uint32_t kinds, int* snappedX, int* snappedY);
    void HideSnapFeedback();

private:
    struct SnapSearch;
    GPU::FastViewport* paneWithImage(int pane) const;
    void connectPane(int pane);
    void disconnectPane(int pane);
    void findSnap(SnapSearch& s) const;
    void showSnapFeedback(const SnapSearch& s);
    void repaintRulers(bool full);

    ImageWindow* window_ = nullptr;
    IPoint origin_;
    DPoint resolution_{72.0, 72.0};
    QPointer<QObject> guideTool_;
    int newGuideVertical_ = 0;
    DRect clipCache_{0, 0, 0, 0};
    std::vector<GuidePosition> guides_;
    std::vector<DPoint> snapPoints_;
    std::vector<DRect> snapRects_;
    std::uint32_t snapKinds_ = 255;
    bool guideCreation_ = false;
    bool snapping_ = true;
    bool rulersVisible_ = false;
    bool gridVisible_ = false;
    bool pixelGridVisible_ = false;
    bool guidesVisible_ = false;
    bool locked_ = false;
    bool secondPaneConnected_ = false;
    GridSettings grid_;
    PixelGridSettings pixelGrid_;
    QColor guideColor_{0, 255, 255, 255};
    std::uint32_t guidePattern_ = 0x1FFFF;
    RulerStyle rulerStyle_;
    QPointer<Ruler> vertical_;
    QPointer<Ruler> horizontal_;
    QPointer<CornerWidget> corner_;
    QPointer<MouseInfoPanel> readout_;
    std::unique_ptr<GPU::Decoration> gridDeco_[2];
    std::unique_ptr<GPU::Decoration> pixelGridDeco_[2];
    std::unique_ptr<GPU::Decoration> guideDeco_;
    std::unique_ptr<GPU::Decoration> snapMarker_;
    std::vector<DPoint> scratch_;
    std::vector<DPoint> scratchMinor_;
};

} // namespace Orvik::DataView
