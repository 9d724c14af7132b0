#pragma once
// The guide tool bound to a workspace: every guide edit in the window (a
// drag, a new guide, a deletion, the guidelines dialog) becomes one named
// undo state of the document, and a right click on a guide opens its menu
// (dialog, delete, clear, lock). The workspace embeds one through the
// factory InstallGuideToolWS sets.

#include "document/WorkSpaceGuideHooks.h"
#include "view/GuideTool.h"
#include "view/GuidelinesUI.h"

#include <functional>

class QAction;
class QMenu;

namespace Orvik::Document {

class WorkSpace;

class GuideToolWS : public DataView::GuideTool, public WorkSpaceGuideTool {
    Q_OBJECT
public:
    explicit GuideToolWS(bool createFromRuler);
    ~GuideToolWS() override;

    void SetWorkSpace(WorkSpace* workspace) { workspace_ = workspace; }
    WorkSpace* GetWorkSpace() const { return workspace_; }

    QAction* DialogAction() const { return actionDialog_; }
    QAction* DeleteAction() const { return actionDelete_; }
    QAction* ClearAction() const { return actionClears_; }
    QAction* LockAction() const { return actionLocks_; }
    DataView::GuidelinesUI& PopupForm() { return popupForm_; }

    // How the context menu is run at a global position; tests replace the
    // modal exec.
    using MenuRunner = std::function<void(QMenu& menu, const QPoint& global)>;
    void SetMenuRunner(MenuRunner runner) { menuRunner_ = std::move(runner); }

    // The guide tool: editing only while the workspace is idle, each
    // change recorded under its name.
    bool CanEdit() override;
    void CommitGuides(const QString& name) override;
    // The window only while the workspace is shown in it.
    DataView::ImageWindow* GuideWindow() const override;
    void mousePressEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, int button,
                         bool* handled, int time, const DataView::PenState* pen) override;

    // What the workspace hands it.
    void FollowWindow(WorkSpaceWindow* window) override;
    void SetWindowGuides(const std::vector<DataView::GuidePosition>& guides) override;
    bool WindowHasSnapRects() const override;
    void SetWindowSnapRects(const std::vector<DRect>& rects) override;

public slots:
    void ShowGuidelinesPopupForm(QWidget* parent);

private slots:
    void Retranslate();
    void on_actionDialog_triggered();
    void on_actionDelete_triggered();
    void on_actionLocks_triggered();
    void on_actionClears_triggered();
    void HideGuidelinesPopupForm(int result);

private:
    bool workspaceIdle() const;

    WorkSpace* workspace_ = nullptr;
    DataView::GuidelinesUI popupForm_;
    QAction* actionDialog_ = nullptr;
    QAction* actionDelete_ = nullptr;
    QAction* actionClears_ = nullptr;
    QAction* actionLocks_ = nullptr;
    WorkSpaceWindow* followed_ = nullptr;
    MenuRunner menuRunner_;
};

// Every workspace built afterwards embeds a GuideToolWS.
void InstallGuideToolWS();

} // namespace Orvik::Document
