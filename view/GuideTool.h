#pragma once
// The canvas tool that creates, moves, turns, copies and deletes the guides
// of an image window's guidelines with the mouse. Created from the rulers
// (every press pulls a new horizontal or vertical guide) or free (it hovers
// over guides, shows their pivot, rotation and end handles and drags them;
// Alt+Shift copies). A subclass decides whether guides may be edited now
// and records each change under a name ("New Guidelines", "Delete
// Guideline", "Refresh Guidelines"). GuideToolDrag.cpp holds the drag.

#include "document/Guides.h"
#include "view/AbstractTool.h"

#include <QCursor>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

namespace Orvik::GPU {
class Decoration;
}

namespace Orvik::DataView {

class Guidelines;
class ImageWindow;

// What of a guide the pointer is over or drags.
enum GuidePart { kPartNone = 0, kPartNew, kPartLine, kPartPivot, kPartEnd1, kPartEnd2, kPartRotate };

// The foot of the perpendicular from p onto the line through a and b (a
// itself when they coincide).
DPoint FootOnLine(const DPoint& p, const DPoint& a, const DPoint& b);

class GuideTool : public QObject, public AbstractTool {
    Q_OBJECT
public:
    // The 13 cursors, in the order they are loaded.
    enum Cursor {
        kCursorMovePivot,
        kCursorSplitHor,
        kCursorSplitHorCopy,
        kCursorSplitVer,
        kCursorSplitVerCopy,
        kCursorMove,
        kCursorCopy,
        kCursorSizeHor,
        kCursorSizeHorCopy,
        kCursorSizeVer,
        kCursorSizeVerCopy,
        kCursorRotate,
        kCursorCopyRotate,
        kCursorCount
    };
    static const char* CursorName(int cursor);

    // createFromRuler: the rulers hand it a guide to pull; otherwise it
    // edits guides freely on the canvas.
    explicit GuideTool(bool createFromRuler);
    ~GuideTool() override;

    bool CreatesFromRuler() const { return createFromRuler_; }

    // Whether the user may change guides now.
    virtual bool CanEdit() { return true; }
    // Called after the guide list changed, to record it under `name`.
    virtual void CommitGuides(const QString& name) = 0;

    // The window whose guides it edits (null: none) and their model.
    void SetGuideWindow(ImageWindow* window);
    virtual ImageWindow* GuideWindow() const;
    Guidelines* WindowGuidelines() const;
    // The tool whose cursor it takes over while the pointer is on a guide.
    void SetUnderlyingTool(AbstractTool* tool) { underlying_ = tool; }

    // The guide under the view point (pixels of the current pane), within
    // a few pixels; -1 when none. HoveredGuide is the one under the cursor.
    int GuideAt(const IPoint& viewPoint) const;
    int HoveredGuide() const { return hovered_; }
    int HoverPart() const { return hoverPart_; }
    int DragPart() const { return dragPart_; }
    bool IsDragging() const { return dragging_; }
    const GuidePosition& Working() const { return working_; }
    int CurrentCursor() const { return currentCursor_; }
    GPU::Decoration* DragLine() const { return dragLine_.get(); }
    GPU::Decoration* PivotMarker() const { return pivot_.get(); }

    std::uint32_t SnapFlags() override;
    void AttachWindow(ToolHost* window) override;
    void DetachWindow() override;
    void UpdateCursor(int state) override;
    void mousePressEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, int button,
                         bool* handled, int time, const PenState* pen) override;
    void mouseReleaseEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, int button,
                           bool* handled, int time, const PenState* pen) override;
    void mouseDoubleClickEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, int button,
                               bool* handled, int time, const PenState* pen) override;
    void mouseMoveEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, bool* handled,
                        int time, const PenState* pen) override;
    void wheelEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, int delta, int orientation,
                    bool* handled, int time) override;
    void keyPressEvent(int key, std::uint32_t modifiers, bool autoRepeat, bool* handled, int time) override;
    void keyReleaseEvent(int key, std::uint32_t modifiers, bool autoRepeat, bool* handled, int time) override;

    // Finds the guide and the part of it under a view point (free mode).
    void HoverAt(const IPoint& viewPoint, std::uint32_t modifiers);
    // Ends a drag without committing; a moved guide shows again.
    void EndDrag();

public slots:
    void Rescale();

protected:
    void timerEvent(QTimerEvent* event) override;

    int hovered_ = -1;

private:
    void buildMarkers();
    void connectMarkers(bool connect);
    void updateHandlePositions(const GuidePosition& g);
    void updateHandles();
    void updateCursorShape();
    void dragTo(DPoint view, std::uint32_t modifiers);
    void dragMove(const IPoint& position, std::uint32_t modifiers);
    void cancelDrag();
    void showReadout(const DPoint& view, const DPoint& image);
    void hideReadout();
    bool pointerPosition(IPoint* position) const;
    std::uint32_t currentModifiers() const;
    DRect wholeViewInImage() const;
    GuidePosition* movedEntry();

    bool createFromRuler_;
    QPointer<ImageWindow> guideWindow_;
    AbstractTool* underlying_ = nullptr;
    int reentry_ = 0;
    GPU::FastViewport* viewport_ = nullptr;
    bool dragging_ = false;
    IPoint pressPos_;
    IPoint lastPos_;
    GuidePosition start_;
    GuidePosition working_;
    DPoint handle1_;
    DPoint handle2_;
    int hoverPart_;
    int dragPart_ = kPartNone;
    bool hoverCopy_ = false;
    bool dragCopy_ = false;
    double scale_ = 1.0;
    std::unique_ptr<GPU::Decoration> pivot_;
    std::unique_ptr<GPU::Decoration> squares_[2];
    std::unique_ptr<GPU::Decoration> circles_[2];
    std::unique_ptr<GPU::Decoration> dragLine_;
    int currentCursor_ = -1;
    QCursor cursors_[kCursorCount];
};

} // namespace Orvik::DataView
