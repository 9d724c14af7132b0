/*
 * Ties a guide tool to one workspace and to the image window that shows it, so that guide edits
 * end up as undo states. FollowWindow makes the link: it leaves the old window's guide model, then
 * registers with the new one. Edits such as a deletion first change the list inside the window's
 * model, and CommitGuides then hands that list to the workspace under a name. SetWindowGuides
 * carries guides the other way and records nothing. The right-click menu leaves the chosen guide's
 * index in hovered_, where the delete slot picks it up.
 */
#include "view/GuideToolWS.h"

#include "document/WorkSpace.h"
#include "view/Guidelines.h"
#include "view/ImageWindow.h"
#include "view/WorkSpaceViewLink.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QMenu>

namespace Orvik::Document {

namespace {

std::unique_ptr<WorkSpaceGuideTool> makeGuideTool(WorkSpace& workspace)
{
    // The tool is built with ruler creation on, which FollowWindow later passes to the model
    // through SetGuideCreation.
    auto tool = std::make_unique<GuideToolWS>(true);
    tool->SetWorkSpace(&workspace);
    return tool;
}

} // namespace

void InstallGuideToolWS()
{
    SetGuideToolFactory(&makeGuideTool);
}

GuideToolWS::GuideToolWS(bool createFromRuler) : GuideTool(createFromRuler)
{
    // The actions get no parent, so this object owns them and the destructor deletes them.
    actionDialog_ = new QAction(nullptr);
    connect(actionDialog_, SIGNAL(triggered(bool)), this, SLOT(on_actionDialog_triggered()));
    actionDelete_ = new QAction(nullptr);
    connect(actionDelete_, SIGNAL(triggered(bool)), this, SLOT(on_actionDelete_triggered()));
    actionClears_ = new QAction(nullptr);
    connect(actionClears_, SIGNAL(triggered(bool)), this, SLOT(on_actionClears_triggered()));
    actionLocks_ = new QAction(nullptr);
    connect(actionLocks_, SIGNAL(triggered(bool)), this, SLOT(on_actionLocks_triggered()));
    actionLocks_->setCheckable(true);
    Retranslate();
    // Only the worker's own application announces language changes.
    if (QCoreApplication* app = QCoreApplication::instance())
        if (app->metaObject()->indexOfSignal("languageChanged(QString)") >= 0)
            connect(app, SIGNAL(languageChanged(QString)), this, SLOT(Retranslate()));
}

GuideToolWS::~GuideToolWS()
{
    delete actionLocks_;
    delete actionClears_;
    delete actionDelete_;
    delete actionDialog_;
    // The base class's window is asked for on purpose: the override answers null once the
    // workspace is shown elsewhere, and the tool would then not be taken out of the old model. A
    // model that already has another tool is left alone.
    if (DataView::ImageWindow* window = GuideTool::GuideWindow())
        if (DataView::Guidelines* guides = window->GetGuidelines(); guides && guides->GetGuideTool() == this)
            guides->SetGuideTool(nullptr);
}

bool GuideToolWS::workspaceIdle() const
{
    // Having no workspace counts as not idle, so callers that test this need no null check of
    // their own.
    return workspace_ && !workspace_->IsInTransaction();
}

bool GuideToolWS::CanEdit()
{
    return workspaceIdle();
}

void GuideToolWS::CommitGuides(const QString& name)
{
    DataView::Guidelines* guides = WindowGuidelines();
    if (!workspace_ || !guides)
        return;
    if (workspace_->IsInTransaction()) {
        // Another edit is open: the window shows the document's guides again
        // rather than a change that no state holds.
        workspace_->SendGuidesToWindow();
        return;
    }
    // The model already holds the edited list at this point; this call only records it.
    workspace_->RecordGuideChange(name, guides->GetGuides());
}

DataView::ImageWindow* GuideToolWS::GuideWindow() const
{
    // followed_ is compared with the window the workspace names now. If the workspace has moved to
    // another window, or FollowWindow found no image window, the tool answers null and its menu
    // and dialog do nothing.
    if (!workspace_ || !followed_ || workspace_->ImageWindow() != followed_)
        return nullptr;
    return GuideTool::GuideWindow();
}

void GuideToolWS::FollowWindow(WorkSpaceWindow* window)
{
    // The old model is released before the new window is stored, because afterwards the base class
    // no longer knows the old one. The test against this keeps a tool that has since taken over
    // that model.
    if (DataView::ImageWindow* old = GuideTool::GuideWindow())
        if (DataView::Guidelines* guides = old->GetGuidelines(); guides && guides->GetGuideTool() == this)
            guides->SetGuideTool(nullptr);
    // A null window, or one that is no ImageWindowLink, gives a null link; the tool then follows
    // nothing.
    auto* link = dynamic_cast<DataView::ImageWindowLink*>(window);
    DataView::ImageWindow* imageWindow = link ? link->Window() : nullptr;
    followed_ = imageWindow ? window : nullptr;
    SetGuideWindow(imageWindow);
    if (DataView::Guidelines* guides = WindowGuidelines()) {
        guides->SetGuideTool(this);
        // The workspace's tool is the one the rulers pull new guides for.
        guides->SetGuideCreation(CreatesFromRuler());
    }
}

void GuideToolWS::SetWindowGuides(const std::vector<DataView::GuidePosition>& guides)
{
    if (DataView::Guidelines* model = WindowGuidelines())
        model->SetGuides(guides);
}

bool GuideToolWS::WindowHasSnapRects() const
{
    DataView::Guidelines* model = WindowGuidelines();
    return model && !model->GetSnapRects().empty();
}

void GuideToolWS::SetWindowSnapRects(const std::vector<DRect>& rects)
{
    if (DataView::Guidelines* model = WindowGuidelines())
        model->SetSnapRects(rects);
}

void GuideToolWS::mousePressEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, int button,
                                  bool* handled, int time, const DataView::PenState* pen)
{
    DataView::ImageWindow* window = GuideWindow();
    if (window && workspace_ && workspace_->IsInTransaction())
        return; // another edit is open: the press is ignored
    constexpr std::uint32_t kHeld = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // The menu needs the right button alone: with the left one held too, buttons is 3 instead of 2
    // and the press goes to the base tool. Shift, Ctrl or Alt also send it there, as does a press
    // that hits no guide.
    if (window && workspace_ && button == Qt::RightButton && buttons == std::uint32_t(Qt::RightButton) &&
        !(modifiers & kHeld)) {
        const int guide = GuideAt(position);
        if (guide >= 0) {
            // The delete slot runs while the menu is open and finds its guide through this index.
            hovered_ = guide;
            if (handled)
                *handled = true;
            DataView::Guidelines* guides = window->GetGuidelines();
            // The check mark is brought in line with the model before each showing. setChecked
            // does not emit triggered, so this does not run the lock slot.
            actionLocks_->setChecked(guides && guides->IsLocked());
            // The menu lives on the stack and only borrows the actions; they outlive it for the
            // next right click.
            QMenu menu(window);
            menu.addAction(actionDialog_);
            menu.addAction(actionDelete_);
            menu.addAction(actionClears_);
            menu.addAction(actionLocks_);
            const QPoint at = QCursor::pos();
            if (menuRunner_)
                menuRunner_(menu, at);
            else
                menu.exec(at);
            return;
        }
    }
    GuideTool::mousePressEvent(position, buttons, modifiers, button, handled, time, pen);
}

void GuideToolWS::ShowGuidelinesPopupForm(QWidget* parent)
{
    DataView::ImageWindow* window = GuideWindow();
    if (!window)
        return;
    popupForm_.ShowAt(parent, window, this, SLOT(HideGuidelinesPopupForm(int)), window->GetGuidelines());
}

void GuideToolWS::Retranslate()
{
    actionDialog_->setText(QCoreApplication::translate("WorkSpace", "Guidelines Dialog..."));
    actionDialog_->setStatusTip(QCoreApplication::translate("WorkSpace", "GuidelinesDlg_HINT"));
    actionDelete_->setText(QCoreApplication::translate("WorkSpace", "Guideline Delete"));
    actionDelete_->setStatusTip(QCoreApplication::translate("WorkSpace", "GuidelineDelete_HINT"));
    actionLocks_->setText(QCoreApplication::translate("WorkSpace", "Lock Guidelines"));
    actionLocks_->setStatusTip(QCoreApplication::translate("WorkSpace", "LockGuidelines_HINT"));
    actionClears_->setText(QCoreApplication::translate("WorkSpace", "Clear Guidelines"));
    actionClears_->setStatusTip(QCoreApplication::translate("WorkSpace", "ClearGuidelines_HINT"));
}

void GuideToolWS::on_actionDialog_triggered()
{
    DataView::ImageWindow* window = GuideWindow();
    if (!window)
        return;
    popupForm_.Setup(window, QCursor::pos(), this, SLOT(HideGuidelinesPopupForm(int)), window->GetGuidelines());
}

void GuideToolWS::HideGuidelinesPopupForm(int result)
{
    // Only result 1 together with a non-empty undo name leads to a recorded state.
    if (result != 1 || popupForm_.UndoName().isEmpty())
        return;
    CommitGuides(popupForm_.UndoName());
}

void GuideToolWS::on_actionDelete_triggered()
{
    DataView::ImageWindow* window = GuideWindow();
    DataView::Guidelines* guides = window ? window->GetGuidelines() : nullptr;
    // CheckEditable comes last because it may show a notice; the silent reasons to stop are tested
    // first.
    if (!workspace_ || !guides || !workspaceIdle() || !guides->CheckEditable(window))
        return;
    std::vector<DataView::GuidePosition>& list = guides->GetGuides();
    // The index may be unset, or stale if the list has shrunk since it was stored.
    if (hovered_ < 0 || hovered_ >= int(list.size()))
        return;
    list.erase(list.begin() + hovered_);
    // After the erase the index would name the next guide: with three guides and index 1 deleted,
    // index 1 is now the former third one.
    hovered_ = -1;
    // The list was changed in place, so the model must be told to redraw before the change is
    // recorded.
    guides->RefreshGuides(true);
    CommitGuides(QStringLiteral("Delete Guideline"));
}

void GuideToolWS::on_actionLocks_triggered()
{
    DataView::ImageWindow* window = GuideWindow();
    DataView::Guidelines* guides = window ? window->GetGuidelines() : nullptr;
    // The new state is read from the action that sent the signal; a direct call has no sender and
    // changes nothing. Qt flips a checkable action before it emits triggered, so isChecked is
    // already the wanted state.
    auto* action = qobject_cast<QAction*>(sender());
    if (!workspace_ || !guides || !action)
        return;
    guides->SetLocked(action->isChecked());
}

void GuideToolWS::on_actionClears_triggered()
{
    DataView::ImageWindow* window = GuideWindow();
    DataView::Guidelines* guides = window ? window->GetGuidelines() : nullptr;
    if (!workspaceIdle() || !guides || !guides->CheckEditable(window))
        return;
    // Unlike the delete slot, this leaves the model's list alone and asks the workspace to do the
    // clearing, so there is no CommitGuides here.
    workspace_->ClearGuidelines();
}

} // namespace Orvik::Document
