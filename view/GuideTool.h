#pragma once
// The canvas tool that creates, moves and deletes the guides of an image
// window's guidelines. For now a stand-in with the interface its users
// rely on: it finds the guide under the cursor, and a subclass decides
// whether guides may be edited now and records each change under a name
// ("New Guidelines", "Delete Guideline", "Refresh Guidelines"); dragging
// arrives with the rulers.

#include "view/AbstractTool.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace Orvik::DataView {

class Guidelines;
class ImageWindow;

class GuideTool : public QObject, public AbstractTool {
    Q_OBJECT
public:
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

    // The guide under the view point (pixels of the current pane), within
    // a few pixels; -1 when none. HoveredGuide is the one under the cursor.
    int GuideAt(const IPoint& viewPoint) const;
    int HoveredGuide() const { return hovered_; }

    void UpdateCursor(int state) override;
    void mousePressEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, int button,
                         bool* handled, int time, const PenState* pen) override;
    void mouseMoveEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, bool* handled,
                        int time, const PenState* pen) override;

public slots:
    void Rescale() {}

protected:
    int hovered_ = -1;

private:
    bool createFromRuler_;
    QPointer<ImageWindow> guideWindow_;
};

} // namespace Orvik::DataView
