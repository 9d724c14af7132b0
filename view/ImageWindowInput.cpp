// The image window's input routing: who gets the GPU widget's pointer,
// wheel, tablet and key input (the current tool, a temporary tool, the Space
// hand or the assistant), which pane is hovered, tablet data for mouse
// events, the wheel's scrolling and zooming, the divider's drag and menu,
// focus on hover and pointer moves while popups are open.
#include "view/ImageWindow.h"

#include "gui/style/StyleServices.h"
#include "view/AbstractTool.h"
#include "view/FastViewport.h"
#include "view/GPUWidget.h"
#include "view/Guidelines.h"
#include "view/ImageWindowLayout.h"
#include "view/MoveTool.h"
#include "view/MultiViewport.h"
#include "view/ViewAssistant.h"
#include "view/ZoomSteps.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTabletEvent>
#include <QWheelEvent>

namespace Orvik::DataView {

namespace {

constexpr int kWheelStep = 20; // view pixels per wheel notch
constexpr int kZoomDelay = 30;
// Popups and tool windows: the window type bits that both share.
constexpr int kPopupTypeMask = 0xD;
// The mask drops bit 0x2, so Qt::Popup (0x9) and Qt::Tool (0xB) both compare as 0x9. Qt::ToolTip
// (0xD) stays 0xD and Qt::Dialog (0x3) becomes 0x1, so neither matches.
constexpr int kPopupType = 0x9;

bool isPopupOrTool(const QWidget* w)
{
    return w && w->isWindow() && (int(w->windowType()) & kPopupTypeMask) == kPopupType;
}

// The property counts on the widget itself or on any ancestor, so marking a container covers its
// children. A null widget gives false, which lets the hover code take focus when nothing has it.
bool focusProtected(const QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (w->property("_ProtectFocus_").toBool())
            return true;
    return false;
}

QPoint globalOf(const QMouseEvent* e)
{
    return e->globalPos();
}

// Keeps the progress widget's geometry refreshes from re-entering, across windows.
int progressRefreshDepth = 0;

PenState penOf(const QTabletEvent* e)
{
    PenState p;
    p.z = e->z();
    p.pressure = float(e->pressure());
    p.tangentialPressure = float(e->tangentialPressure());
    p.xTilt = e->xTilt();
    p.yTilt = e->yTilt();
    p.rotation = float(e->rotation());
    p.device = int(e->deviceType());
    p.pointerType = int(e->pointerType());
    return p;
}

} // namespace

// Bit i of the tool's InputFlags stands for pane i, so an index outside 0 and 1 takes no input.
// Callers use ToolInCharge() without a null check after this returns true, so the tool test here
// must stay.
bool ImageWindow::TakesInput() const
{
    AbstractTool* t = ToolInCharge();
    if (!t || !mv_)
        return false;
    const int i = mv_->CurrentIndex();
    return i >= 0 && i < 2 && (t->InputFlags() & (1u << i)) != 0;
}

IPoint ImageWindow::ToPane(const QPoint& g) const
{
    GPU::FastViewport* pane = CurrentViewport();
    return pane ? pane->MapFromGlobal(IPoint{g.x(), g.y()}) : IPoint{};
}

// Uses the pointer kept by machine_, not an event's position, so it also works where no mouse
// event is at hand, as when a temporary tool starts or ends.
IPoint ImageWindow::PointerInPane() const
{
    return ToPane(machine_.pointer());
}

const PenState* ImageWindow::PenFor(int kind, int button, std::uint32_t buttons, int time, bool updateDefault)
{
    return pens_.For(kind, button, buttons, time, updateDefault);
}

// The assistant sets the cursor only when there is no regular tool; a tool that does not take the
// current pane's input gets the widget's own cursor back instead.
void ImageWindow::ToolsCursor(int state)
{
    if (tool_) {
        if (TakesInput())
            tool_->UpdateCursor(state);
        else if (gpu_)
            gpu_->RestoreCursor();
    } else if (assistant_) {
        assistant_->UpdateCursor(state);
    } else if (gpu_) {
        gpu_->RestoreCursor();
    }
}

// ---- hover ----------------------------------------------------------------

bool ImageWindow::SetHoveredPane(GPU::FastViewport* pane, const QPoint& globalPos)
{
    // Returns whether a pane is hovered afterwards. Staying on the same pane returns early, so a
    // tool gets one enterEvent per arrival and not one per mouse move.
    if (!pane) {
        ClearHoveredPane();
        return false;
    }
    if (pane == hovered_)
        return true;
    // The old pane is left before the current index changes below, so the leaveEvent is still
    // decided by the old pane's input flags.
    ClearHoveredPane();
    hovered_ = pane;
    GPU::FastViewport* divider = mv_->DividerViewport();
    // The divider counts as hovered but does not become the current pane, and no tool is told. The
    // cursor is pushed here once, and dividerCursor_ remembers that a pop is owed.
    if (pane == divider) {
        if (GetSplitMode() == 2 && gpu_) {
            dividerCursor_ = true;
            gpu_->PushCursor();
            gpu_->ApplyCursor(Orvik::Style::loadCursor(GetSplitDirection() == 0 ? "split_hor_cursor.svg"
                                                                                  : "split_ver_cursor.svg"));
        }
        return true;
    }
    // The index has to change first, because TakesInput and ToPane below both work on the current
    // pane.
    if (pane != CurrentViewport())
        mv_->SetCurrentIndex(mv_->IndexOf(pane));
    if (TakesInput()) {
        // While a temporary tool runs, the regular tool sees no enter or leave, so the balance
        // keeps count. Leaving the pane once without coming back gives -1, which SetHandActive
        // later turns into a leaveEvent for tool_.
        if (temporaryActive_)
            ++enterBalance_;
        ToolInCharge()->enterEvent(ToPane(globalPos));
    }
    return true;
}

// The cursor saved when the pointer came over the divider, given back once.
void ImageWindow::RestoreDividerCursor()
{
    if (!dividerCursor_)
        return;
    dividerCursor_ = false;
    if (gpu_)
        gpu_->PopCursor();
}

void ImageWindow::ClearHoveredPane()
{
    if (!hovered_)
        return;
    // The old pointer is only compared, never followed. hovered_ is cleared before the tool is
    // called, so a nested call from its leaveEvent finds nothing more to leave.
    QObject* old = hovered_;
    hovered_ = nullptr;
    if (mv_ && old == mv_->DividerViewport()) {
        RestoreDividerCursor();
        return;
    }
    if (TakesInput()) {
        if (temporaryActive_)
            --enterBalance_;
        ToolInCharge()->leaveEvent(IPoint{0, 0});
    }
}

// ---- temporary tools and the hand ----------------------------------------------------------------

void ImageWindow::StartTemporary(AbstractTool* tool)
{
    // The regular tool's cursor is put away before temporary_ is set, while TakesInput is still
    // answered for that tool. SetHandActive raises activity_ again, so each start needs exactly
    // one end.
    if (--activity_ == 0)
        ToolsCursor(AbstractTool::kCursorLeave);
    temporary_ = tool;
    temporaryActive_ = true;
    enterBalance_ = 0;
    // Kept for two later uses: the press handed to the hand when Space goes down during a
    // left-button hold, and the check at the end whether the pointer has moved.
    handStart_ = PointerInPane();
    held_.Start(machine_.buttons(), machine_.modifiers());
    tool->AttachWindow(this);
}

// Null ends whichever temporary tool is running, the hand included. A request made while one is
// already active is ignored, not queued or swapped in.
void ImageWindow::SetTemporaryTool(AbstractTool* tool)
{
    if (!tool) {
        SetHandActive(0);
        return;
    }
    if (!temporaryActive_ && mv_)
        StartTemporary(tool);
}

// A positive n starts the hand, and zero or less ends whatever temporary tool runs. Zero forgets
// the held input and hover state; a negative n, used when Space is released, keeps them and
// reconciles the held buttons and modifiers with the present ones.
void ImageWindow::SetHandActive(int n)
{
    if (n > 0) {
        if (!temporaryActive_ && mv_ && hand_)
            StartTemporary(hand_.get());
        return;
    }
    if (!temporaryActive_)
        return;
    if (n == 0) {
        held_.Clear();
        enterBalance_ = 0;
        // Dropped without a leaveEvent. The next SetHoveredPane then treats the pane as newly
        // reached and runs the whole enter path.
        hovered_ = nullptr;
        RestoreDividerCursor();
    }
    // The state is cleared before DetachWindow, so anything the ending tool calls back into
    // already finds no temporary tool active.
    AbstractTool* ending = temporary_;
    temporaryActive_ = false;
    temporary_ = nullptr;
    if (ending)
        ending->DetachWindow();

    // With nobody to resume, only the activity count and the cursor are put back. Returning here
    // also skips the catch-up events, which would otherwise reach a tool that does not accept this
    // pane.
    if (!TakesInput() && !assistant_) {
        if (++activity_ == 1 && gpu_)
            gpu_->RestoreCursor();
        return;
    }
    const std::uint32_t buttonsNow = machine_.buttons();
    const std::uint32_t modifiersNow = machine_.modifiers();
    if (n < 0)
        held_.Reconcile(buttonsNow, modifiersNow);
    // Catch-up for the regular tool follows a fixed order: enter if the pointer is inside the
    // current pane, then the cursor, then one move, then a leave if one is still owed.
    IPoint pos = PointerInPane();
    if (tool_) {
        IPoint inside;
        if (PointerInPane(CurrentPaneIndex(), &inside)) {
            hovered_ = CurrentViewport();
            tool_->enterEvent(inside);
        }
    }
    if (++activity_ == 1)
        ToolsCursor(AbstractTool::kCursorActive);
    // Moves made meanwhile went to the temporary tool, so the regular one gets a single move to
    // the present position. It carries no pen data, as no tablet event stands behind it.
    if (tool_ && pos != handStart_) {
        bool handled = false;
        tool_->mouseMoveEvent(pos, held_.Buttons(buttonsNow), held_.Modifiers(modifiersNow), &handled, Now(),
                              nullptr);
    }
    if (enterBalance_ < 0) {
        enterBalance_ = 0;
        if (tool_)
            tool_->leaveEvent(IPoint{0, 0});
    }
}

// ---- the application-wide filter ----------------------------------------------------------------

bool ImageWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (!mv_)
        return false;
    const int time = Now();
    const QEvent::Type type = event->type();

    // Proximity is tracked before the visibility test below and for any watched object, so the pen
    // type stays current while this window is hidden.
    if (type == QEvent::TabletEnterProximity) {
        const auto* te = static_cast<QTabletEvent*>(event);
        pens_.SetProximity(int(te->deviceType()), int(te->pointerType()));
    } else if (type == QEvent::TabletLeaveProximity) {
        pens_.SetProximity(0, 0);
    }

    if (QWidget* progress = layout_->ProgressWidget()) {
        bool refresh = false;
        if (watched == progress) {
            // The progress widget is placed again when its own layout changes, on resize or show
            // if its property asks for it, and when a top-level window above it moves, since that
            // move brings the widget no event of its own.
            refresh = type == QEvent::LayoutRequest ||
                      ((type == QEvent::Resize || type == QEvent::Show) &&
                       progress->property("RefreshGeomety").toBool());
        } else if (type == QEvent::Move) {
            for (QWidget* p = progress->parentWidget(); p; p = p->parentWidget())
                if (p == watched && p->isWindow()) {
                    refresh = true;
                    break;
                }
        }
        // Placing the widget can itself raise resize or move events that come back through this
        // filter; the depth test stops that loop.
        if (refresh && progressRefreshDepth == 0) {
            ++progressRefreshDepth;
            layout_->RefreshProgressGeometry();
            --progressRefreshDepth;
        }
        if (watched == progress)
            return false;
    }

    FilterNavigatorEvent(watched, type);

    // From here on input is routed, which a hidden window must not do. Returning false lets the
    // event continue to its receiver.
    if (!isVisible())
        return false;
    if (watched == gpu_)
        return FilterGpuEvent(event);
    return FilterOtherEvent(watched, event, time);
}

bool ImageWindow::FilterGpuEvent(QEvent* event)
{
    const int time = Now();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return OnMousePress(static_cast<QMouseEvent*>(event), time);
    case QEvent::MouseButtonRelease:
        return OnMouseRelease(static_cast<QMouseEvent*>(event), time);
    case QEvent::MouseButtonDblClick:
        return OnMouseDoubleClick(static_cast<QMouseEvent*>(event), time);
    case QEvent::MouseMove:
        return OnMouseMove(static_cast<QMouseEvent*>(event), time);
    case QEvent::Wheel:
        return OnWheel(static_cast<QWheelEvent*>(event), time);
    case QEvent::KeyPress:
        return OnKeyPress(static_cast<QKeyEvent*>(event), time);
    case QEvent::KeyRelease:
        return OnKeyRelease(static_cast<QKeyEvent*>(event), time);
    // The position comes from machine_. If no pane lies under it, the current one counts as
    // hovered, so the tool still gets its enterEvent.
    case QEvent::Enter: {
        const QPoint g = machine_.pointer();
        GPU::FastViewport* pane = mv_->ViewportAt(IPoint{g.x(), g.y()}, true);
        SetHoveredPane(pane ? pane : CurrentViewport(), g);
        return false;
    }
    case QEvent::Leave:
        if (guidelines_)
            guidelines_->ClearPointerPosition();
        ClearHoveredPane();
        return false;
    // Tablet events are only recorded. Since they are not consumed, Qt can follow with a mouse
    // event, and its handler fetches the stored pen state through PenFor.
    case QEvent::TabletMove:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        OnTablet(static_cast<QTabletEvent*>(event), time);
        return false;
    default:
        return false;
    }
}

void ImageWindow::OnTablet(QTabletEvent* e, int time)
{
    // Pen data is stored only for the regular tool, and not over the divider, where presses move
    // the divider instead of drawing on a pane.
    if (temporaryActive_ || hovered_ == mv_->DividerViewport() || !tool_ || !TakesInput())
        return;
    const int kind = e->type() == QEvent::TabletPress     ? PenTracker::Press
                     : e->type() == QEvent::TabletRelease ? PenTracker::Release
                                                          : PenTracker::Move;
    pens_.Store(kind, time, penOf(e));
}

// ---- mouse ----------------------------------------------------------------

bool ImageWindow::ToggleTabOnPress(std::uint32_t buttons)
{
    // The left button must be down alone. tabToggle_ runs 0, 1 while the button is held, 2 during
    // the switch back, then 0 again: with tab 0 showing, the press shows tab 1 and the release
    // returns to tab 0.
    if (GetSplitMode() != 1 || !clickTogglesTabs_ || buttons != Qt::LeftButton || !isEnabled())
        return false;
    tabToggle_ = 1;
    SetSplitTabbedIndex(1 - GetSplitTabbedIndex(), true);
    return true;
}

void ImageWindow::OpenDividerMenu(const QPoint& globalPos)
{
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (int percent : {25, 33, 50, 66, 75}) {
        QAction* a = menu->addAction(QStringLiteral("%1%").arg(percent));
        a->setData(percent);
    }
    connect(menu, &QMenu::triggered, this, &ImageWindow::OnMenuSplitDivider);
    menu->popup(globalPos);
}

bool ImageWindow::OnMousePress(QMouseEvent* e, int time)
{
    const QPoint g = globalOf(e);
    const std::uint32_t buttons = std::uint32_t(e->buttons());
    const std::uint32_t modifiers = std::uint32_t(e->modifiers());
    const int button = int(e->button());
    // A left press looks up the pane again, because the hover can be out of date and decides below
    // whether the divider or a tool gets the press.
    if (e->button() == Qt::LeftButton)
        SetHoveredPane(mv_->ViewportAt(IPoint{g.x(), g.y()}, true), g);
    if (GetSplitMode() == 2 && hovered_ && hovered_ == mv_->DividerViewport()) {
        if (e->button() == Qt::LeftButton) {
            const QPoint p = gpu_->mapFromGlobal(g);
            // Drag points are in the GPU widget's coordinates for begin, move and end alike;
            // mixing in global ones would make the divider jump.
            layout_->BeginDividerDrag(IPoint{p.x(), p.y()});
        } else if (e->buttons() == Qt::RightButton) {
            OpenDividerMenu(g);
        }
        return true;
    }
    if (TakesInput()) {
        const PenState* pen = PenFor(PenTracker::Press, button, buttons, time, true);
        const IPoint pos = ToPane(g);
        bool handled = false;
        if (temporaryActive_) {
            temporary_->mousePressEvent(pos, buttons, modifiers, button, &handled, time, pen);
        } else {
            // A swallowed press ends here, so it neither reaches the tool nor switches tabs. This
            // applies to the regular tool only; a temporary one gets the raw buttons.
            if (held_.SwallowPress(std::uint32_t(button)))
                return false;
            tool_->mousePressEvent(pos, held_.Buttons(buttons), held_.Modifiers(modifiers), button, &handled, time,
                                   pen);
        }
        if (handled)
            return true;
    }
    // Reached only when no tool handled the press, so a tool that uses the click keeps the tabs
    // from switching.
    return ToggleTabOnPress(buttons);
}

bool ImageWindow::OnMouseRelease(QMouseEvent* e, int time)
{
    const QPoint g = globalOf(e);
    const std::uint32_t buttons = std::uint32_t(e->buttons());
    const std::uint32_t modifiers = std::uint32_t(e->modifiers());
    const int button = int(e->button());
    // The value 2 marks the switch back while SetSplitTabbedIndex runs. It goes to 0 only
    // afterwards, so the next press can toggle again.
    if (tabToggle_ && e->button() == Qt::LeftButton) {
        tabToggle_ = 2;
        SetSplitTabbedIndex(1 - GetSplitTabbedIndex(), true);
        tabToggle_ = 0;
    }
    // Ending the drag does not return: the release still goes to the tool if it takes input, and
    // the hover is refreshed below.
    if (layout_->IsDraggingDivider()) {
        const QPoint p = gpu_->mapFromGlobal(g);
        layout_->EndDividerDrag(IPoint{p.x(), p.y()});
    }
    bool handled = false;
    if (TakesInput()) {
        const PenState* pen = PenFor(PenTracker::Release, button, buttons, time, true);
        const IPoint pos = ToPane(g);
        if (temporaryActive_)
            temporary_->mouseReleaseEvent(pos, buttons, modifiers, button, &handled, time, pen);
        else if (!held_.SwallowRelease(std::uint32_t(button)))
            tool_->mouseReleaseEvent(pos, held_.Buttons(buttons), held_.Modifiers(modifiers), button, &handled,
                                     time, pen);
    }
    // Moves with the left button down leave the hovered pane alone, so the pane under the pointer
    // has to be looked up once the button is up.
    if (e->button() == Qt::LeftButton)
        SetHoveredPane(mv_->ViewportAt(IPoint{g.x(), g.y()}, true), g);
    return handled;
}

bool ImageWindow::OnMouseDoubleClick(QMouseEvent* e, int time)
{
    const QPoint g = globalOf(e);
    if (GetSplitMode() == 2 && hovered_ && hovered_ == mv_->DividerViewport()) {
        layout_->SetDividerPosition(0.5);
        return true;
    }
    bool handled = false;
    if (TakesInput()) {
        const PenState* pen = PenFor(PenTracker::DoubleClick, int(e->button()), std::uint32_t(e->buttons()), time,
                                     false);
        ToolInCharge()->mouseDoubleClickEvent(ToPane(g), std::uint32_t(e->buttons()), std::uint32_t(e->modifiers()),
                                              int(e->button()), &handled, time, pen);
    }
    if (handled)
        return true;
    // Qt sends a double click in place of the second press, so without this the second click would
    // not switch tabs. The test for 0 avoids a second switch while one is still waiting for its
    // release.
    return tabToggle_ == 0 && ToggleTabOnPress(std::uint32_t(e->buttons()));
}

bool ImageWindow::OnMouseMove(QMouseEvent* e, int time)
{
    const QPoint g = globalOf(e);
    QWidget* focus = QApplication::focusWidget();
    // Hovering takes keyboard focus only in the middle of the view, leaving out a tenth at each
    // side. For a width of 805 that is x from 80 to 724, so brushing an edge on the way past
    // leaves the focus alone.
    if (focus != gpu_ && !focusProtected(focus)) {
        const QPoint p = gpu_->mapFromGlobal(g);
        const int w = gpu_->width(), h = gpu_->height();
        if (p.x() >= w / 10 && p.x() < w - w / 10 && p.y() >= h / 10 && p.y() < h - h / 10)
            gpu_->setFocus(Qt::MouseFocusReason);
    }
    if (guidelines_)
        guidelines_->SetPointerPosition(IPoint{g.x(), g.y()});
    if (layout_->IsDraggingDivider()) {
        const QPoint p = gpu_->mapFromGlobal(g);
        layout_->DragDivider(IPoint{p.x(), p.y()});
        return true;
    }
    // During a left-button drag the hovered pane is frozen, so a stroke that crosses into the
    // other pane keeps going to the pane where it began.
    if (!(e->buttons() & Qt::LeftButton))
        SetHoveredPane(mv_->ViewportAt(IPoint{g.x(), g.y()}, true), g);
    if (!TakesInput())
        return false;
    const std::uint32_t buttons = std::uint32_t(e->buttons());
    const std::uint32_t modifiers = std::uint32_t(e->modifiers());
    const PenState* pen = PenFor(PenTracker::Move, 0, buttons, time, false);
    bool handled = false;
    if (temporaryActive_)
        temporary_->mouseMoveEvent(ToPane(g), buttons, modifiers, &handled, time, pen);
    else
        tool_->mouseMoveEvent(ToPane(g), held_.Buttons(buttons), held_.Modifiers(modifiers), &handled, time, pen);
    return handled;
}

bool ImageWindow::OnWheel(QWheelEvent* e, int time)
{
    // Wheel input is consumed while a tab is held switched or the pointer is on the divider, so
    // the image neither scrolls nor zooms then.
    if (tabToggle_ || (hovered_ && hovered_ == mv_->DividerViewport()))
        return true;
    GPU::FastViewport* pane = CurrentViewport();
    if (!pane)
        return false;
    std::uint32_t buttons = std::uint32_t(e->buttons());
    std::uint32_t modifiers = std::uint32_t(e->modifiers());
    if (!temporaryActive_) {
        buttons = held_.Buttons(buttons);
        modifiers = held_.Modifiers(modifiers);
    }
    const QPoint angle = e->angleDelta();
    // The vertical axis wins when both are set: (120, -120) gives delta -120, while (120, 0) is
    // horizontal with delta 120. A (0, 0) event counts as vertical, is offered to the tool and
    // then ends at the zero test.
    const bool vertical = angle.y() != 0 || angle.x() == 0;
    const int delta = vertical ? angle.y() : angle.x();
    const IPoint pos = ToPane(e->globalPosition().toPoint());
    if (TakesInput()) {
        bool handled = false;
        ToolInCharge()->wheelEvent(pos, buttons, modifiers, delta, vertical ? Qt::Vertical : Qt::Horizontal,
                                   &handled, time);
        if (handled)
            return true;
    }
    if (!pane->HasImage())
        return true;
    if (delta == 0)
        return false;

    if (modifiers & Qt::AltModifier) {
        const double zoom = GetImageZoom();
        const double next = delta < 0 ? previousZoomStep(zoom) : nextZoomStep(zoom);
        if (next != zoom) {
            // The image point under the pointer stays where it is.
            const DPoint a = pane->ViewToImage(DPoint{double(pos.x), double(pos.y)});
            const DPoint pivot = GetImagePivot();
            // The pointer's distance from the pivot in view pixels must not change. With a.x =
            // 100, pivot.x = 60, zoom 1 and next 2, np.x is 100 + (60 - 100) / 2 = 80, and (100 -
            // 80) * 2 is still 40 pixels.
            const DPoint np{a.x + zoom * (pivot.x - a.x) / next, a.y + zoom * (pivot.y - a.y) / next};
            mv_->SetImagePivotZoom(np, next, true);
            RestartTimer(kZoomDelay);
        }
        return false;
    }
    const DPoint scale = GetImageScale();
    DPoint pivot = GetImagePivot();
    // Only the sign of delta is used, so each event moves one step whatever its size. Dividing by
    // the scale keeps the step even on screen: at scale 2, 20 view pixels are 10 image units.
    const double sign = delta < 0 ? 1.0 : -1.0;
    if (modifiers & Qt::ControlModifier)
        pivot.x += sign * kWheelStep / scale.x;
    else
        pivot.y += sign * kWheelStep / scale.y;
    mv_->SetImagePivot(pivot, true);
    return false;
}

// ---- keys ----------------------------------------------------------------

bool ImageWindow::OnKeyPress(QKeyEvent* e, int time)
{
    const int key = e->key();
    const bool repeat = e->isAutoRepeat();
    if (key == Qt::Key_Space) {
        if (temporaryActive_)
            return temporary_ == hand_.get(); // absorbs auto-repeat
        // In the middle of a left-button action the regular tool can refuse to be interrupted.
        // After that the hand itself must accept the current pane.
        if (tool_ && (machine_.buttons() & Qt::LeftButton) && !tool_->AllowsTemporaryTool(false))
            return false;
        const int index = CurrentPaneIndex();
        if (index < 0 || index > 1 || !(hand_->InputFlags() & (1u << index)))
            return false;
        // Auto-repeat is consumed but does not start the hand, so keeping Space down after another
        // temporary tool has ended brings up nothing.
        if (repeat)
            return true;
        const bool leftDown = (machine_.buttons() & Qt::LeftButton) != 0;
        SetHandActive(1);
        if (leftDown) {
            bool handled = false;
            // The button went down before the hand took over, so the hand never saw that press. It
            // is given one at the starting point, which lets panning begin without a new click.
            hand_->mousePressEvent(handStart_, held_.HeldButtons(), held_.HeldModifiers(), Qt::LeftButton, &handled,
                                   time, nullptr);
        }
        return true;
    }
    const std::uint32_t modifiers = std::uint32_t(e->modifiers());
    bool handled = false;
    // A temporary tool gets keys with their raw modifiers, and nothing falls through to the
    // regular tool or the assistant, even when it leaves the key unhandled.
    if (temporaryActive_) {
        if (TakesInput())
            temporary_->keyPressEvent(key, modifiers, repeat, &handled, time);
        return handled;
    }
    if (held_.SwallowKeyPress(key))
        return false;
    const std::uint32_t corrected = held_.Modifiers(modifiers);
    // The regular tool comes first, and the assistant sees the key only if the tool did not handle
    // it. Key releases follow the same order.
    if (tool_ && TakesInput()) {
        tool_->keyPressEvent(key, corrected, repeat, &handled, time);
        if (handled)
            return true;
    }
    if (assistant_)
        assistant_->keyPressEvent(key, corrected, repeat, &handled, time);
    return handled;
}

bool ImageWindow::OnKeyRelease(QKeyEvent* e, int time)
{
    const int key = e->key();
    const bool repeat = e->isAutoRepeat();
    if (key == Qt::Key_Space) {
        if (!temporaryActive_ || temporary_ != hand_.get())
            return false;
        // Auto-repeat can deliver releases while the key is still down, so only a real one ends
        // the hand. The -1 reconciles buttons and modifiers that changed while the hand was
        // active.
        if (!repeat)
            SetHandActive(-1);
        return true;
    }
    const std::uint32_t modifiers = std::uint32_t(e->modifiers());
    bool handled = false;
    if (temporaryActive_) {
        if (TakesInput())
            temporary_->keyReleaseEvent(key, modifiers, repeat, &handled, time);
        return handled;
    }
    if (held_.SwallowKeyRelease(key))
        return false;
    const std::uint32_t corrected = held_.Modifiers(modifiers);
    if (tool_ && TakesInput()) {
        tool_->keyReleaseEvent(key, corrected, repeat, &handled, time);
        if (handled)
            return true;
    }
    if (assistant_)
        assistant_->keyReleaseEvent(key, corrected, repeat, &handled, time);
    return handled;
}

// ---- events of other widgets ----------------------------------------------------------------

bool ImageWindow::FilterOtherEvent(QObject* watched, QEvent* event, int time)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    const QEvent::Type type = event->type();
    // Pressing Alt can move the focus to the menu bar, and its release then arrives there. The
    // tool is told anyway, and if it handles the key the GPU widget gets the focus back; the menu
    // bar still receives the event.
    if (type == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt &&
        widget == QApplication::focusWidget() && qobject_cast<QMenuBar*>(widget) && TakesInput()) {
        auto* ke = static_cast<QKeyEvent*>(event);
        bool handled = false;
        ToolInCharge()->keyReleaseEvent(ke->key(), std::uint32_t(ke->modifiers()), ke->isAutoRepeat(), &handled,
                                        time);
        if (handled && gpu_)
            gpu_->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Show and Hide keep a count of open popups and tool windows. The floor at 0 covers a Hide
    // whose Show was not counted, which would otherwise cancel out the next popup.
    if (isPopupOrTool(widget)) {
        if (type == QEvent::Show)
            ++popupCount_;
        else if (type == QEvent::Hide)
            popupCount_ = std::max(0, popupCount_ - 1);
    }
    // An open popup grabs the mouse, so the GPU widget gets no moves. They are taken from the
    // popup here and passed on by global position, except with the left button down, when the drag
    // belongs to the popup.
    if (popupCount_ > 0 && type == QEvent::MouseMove && isPopupOrTool(widget->window())) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->buttons() & Qt::LeftButton)
            return false;
        const QPoint g = globalOf(me);
        GPU::FastViewport* pane = mv_->ViewportAt(IPoint{g.x(), g.y()}, false);
        if (pane) {
            SetHoveredPane(pane, g);
            if (TakesInput()) {
                bool handled = false;
                const std::uint32_t buttons = std::uint32_t(me->buttons());
                const std::uint32_t modifiers = std::uint32_t(me->modifiers());
                const PenState* pen = PenFor(PenTracker::Move, 0, buttons, time, false);
                if (temporaryActive_)
                    temporary_->mouseMoveEvent(ToPane(g), buttons, modifiers, &handled, time, pen);
                else
                    tool_->mouseMoveEvent(ToPane(g), held_.Buttons(buttons), held_.Modifiers(modifiers), &handled,
                                          time, pen);
            }
        } else if (!hovered_) {
            QWidget* under = QApplication::widgetAt(g);
            // Remembering the last widget limits the cursor refresh to the moment the pointer
            // reaches a new one, not every move across it.
            if (under && under != lastPopupWidget_) {
                // Set a different shape and back, so that the system shows this widget's cursor.
                const bool had = under->testAttribute(Qt::WA_SetCursor);
                const QCursor old = under->cursor();
                under->setCursor(old.shape() == Qt::ArrowCursor ? Qt::IBeamCursor : Qt::ArrowCursor);
                // A widget without a cursor of its own must go back to inheriting its parent's;
                // calling setCursor(old) there would fix the inherited shape on it for good.
                if (had)
                    under->setCursor(old);
                else
                    under->unsetCursor();
            }
            lastPopupWidget_ = under;
        }
    }
    return false;
}

} // namespace Orvik::DataView
