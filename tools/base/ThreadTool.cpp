/*
 * Keeps the brush size and hardness of the painting tools, draws the outline at the pointer,
 * builds the option controls and binds the tool to a window. The setters clamp a value, resize the
 * outline and pass the value to the panel and the pop-up where they exist; the controls of both
 * lead back to the same setters. AttachWindow() connects the outline and starts the work thread,
 * and DetachWindow() waits for that thread before it lets go of the viewport. The pop-up changes
 * the live values, so cancelling it puts back a snapshot taken when it was prepared.
 */
#include "tools/base/ThreadTool.h"

#include "app/OrvikApplication.h"
#include "gui/widgets/OrvikParam.h"
#include "gui/widgets/PowerParam.h"
#include "view/FastViewport.h"
#include "view/GPUWidget.h"
#include "view/ToolHost.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Orvik {

namespace {

// A full turn as the single-precision value the outline has always used.
const double kFullTurn = double(6.2831854820251465f);

int roundHalfAway(double v)
{
    return int(std::lround(v));
}

// Looks the text up in the "Tools" context; without a translation Qt returns the source text
// itself.
QString toolsText(const char* text)
{
    return QCoreApplication::translate("Tools", text);
}

} // namespace

ThreadTool::ThreadTool(bool secondView, QObject* parent) : MyAbstractTool(secondView, parent)
{
    UpdateBrushShape();
    if (auto* app = qobject_cast<OrvikApplication*>(QCoreApplication::instance()))
        connect(app, &OrvikApplication::languageChanged, this, &ThreadTool::Retranslate);
}

ThreadTool::~ThreadTool()
{
    if (auto* app = qobject_cast<OrvikApplication*>(QCoreApplication::instance()))
        disconnect(app, &OrvikApplication::languageChanged, this, &ThreadTool::Retranslate);
    // A widget that was given a parent is deleted by that parent; only one still without a parent
    // is the tool's to delete.
    if (popup_ && !popup_->parent())
        popup_->deleteLater();
    if (panel_ && !panel_->parent())
        panel_->deleteLater();
    if (popupFilter_ && !popupFilter_->parent())
        popupFilter_->deleteLater();
    // The viewport was given the address of a member, so the link must be cut before the member is
    // destroyed.
    if (outlineViewport_ && outlineViewport_->IsConnected(&outline_))
        outlineViewport_->DisconnectDecoration(&outline_);
    outlineViewport_ = nullptr;
    // The thread calls this object's overrides: it must end before the
    // members go.
    Stop();
}

// ---- size and hardness

void ThreadTool::setPenSize(int size)
{
    // The lower limit is applied last, so the size stays at least 1 even when maxSize_ is 0 or
    // negative.
    penSize_ = std::max(std::min(size, maxSize_), 1);
    UpdateBrushCursor();
    // Panel and pop-up can exist at the same time; setting both makes a change in one show in the
    // other.
    for (bool popup : {false, true})
        if (const Controls* c = controls(popup))
            c->size->setValue(penSize_);
}

void ThreadTool::setPenHard(int hardness)
{
    penHard_ = std::clamp(hardness, 0, 100);
    UpdateBrushCursor();
    for (bool popup : {false, true})
        if (const Controls* c = controls(popup))
            c->hardness->setValue(penHard_);
}

// Sets both values with a single outline update; the defaults and a cancelled pop-up come through
// here.
void ThreadTool::setPenParameters(int size, int hardness)
{
    penSize_ = std::max(std::min(size, maxSize_), 1);
    penHard_ = std::clamp(hardness, 0, 100);
    UpdateBrushCursor();
    for (bool popup : {false, true}) {
        if (const Controls* c = controls(popup)) {
            c->size->setValue(penSize_);
            c->hardness->setValue(penHard_);
        }
    }
}

void ThreadTool::setMaxSize(int size)
{
    maxSize_ = size;
    for (bool popup : {false, true})
        if (const Controls* c = controls(popup))
            c->size->setRange(1, maxSize_, sizeLinearEnd());
    // Lowering the maximum from 500 to 8 with a size of 10 brings the size down to 8; raising it
    // leaves the size alone.
    if (maxSize_ < penSize_)
        setPenSize(maxSize_);
}

void ThreadTool::setDefaults()
{
    setPenParameters(kDefaultPenSize, kDefaultPenHard);
    emit DefaultsClicked();
}

void ThreadTool::setHardnessShown(bool shown)
{
    if (shown == hardnessShown_)
        return;
    hardnessShown_ = shown;
    UpdateBrushCursor();
    placeHardness(false);
    placeHardness(true);
}

void ThreadTool::placeHardness(bool popup)
{
    const Controls* c = controls(popup);
    QVBoxLayout* layout = controlsLayout(popup);
    if (!c || !layout)
        return;
    // Taken out first, so the control can't end up in the layout twice. Index 1 puts it back
    // between the size control and the defaults button, the order buildControls() uses.
    layout->removeWidget(c->hardness);
    if (hardnessShown_)
        layout->insertWidget(1, c->hardness);
    c->hardness->setVisible(hardnessShown_);
}

// ---- parameters

void ThreadTool::getToolParameters(ToolParameterMap& map)
{
    map.clear();
    map.insert(QStringLiteral("maxSize"), maxSize_);
    map.insert(QStringLiteral("penSize"), penSize_);
    if (hardnessShown_)
        map.insert(QStringLiteral("brushHard"), penHard_);
}

// A value that does not convert to an int is treated like a missing key, and the current setting
// stays.
void ThreadTool::setToolParameters(const ToolParameterMap& map)
{
    auto intValue = [&map](const char* key, int* out) {
        const auto it = map.constFind(QLatin1String(key));
        if (it == map.constEnd())
            return false;
        bool ok = false;
        *out = it->toInt(&ok);
        return ok;
    };
    int v = 0;
    // The maximum must come first because setPenSize() clamps to it: with a maximum of 500, a map
    // holding maxSize 800 and penSize 700 would otherwise end with size 500.
    if (intValue("maxSize", &v))
        setMaxSize(v);
    if (intValue("penSize", &v))
        setPenSize(v);
    if (hardnessShown_ && intValue("brushHard", &v))
        setPenHard(v);
}

// ---- outline and cursor

void ThreadTool::UpdateBrushShape()
{
    // Saved here and put back after the shapes are rebuilt, so the outline keeps its position.
    const DAffineTransform transform = outline_.Transform();
    outline_.Reset(9, 1.0f, true, 4);
    const DPoint cross[] = {{-4, 0}, {0, 0}, {1, 0}, {5, 0}, {0, -4}, {0, 5}};
    outline_.AddLines(cross, 6, false, kCross);
    // Radii are in image units here: size 10 and hardness 50 give 2.5 for this circle and 5 for
    // the size circle. UpdateBrushCursor() replaces them with zoomed ones.
    outline_.AddPie({0, 0}, penHard_ * 0.01 * penSize_ * 0.5, 1.0, 0.0, kFullTurn, false, false, kHardnessCircle);
    outline_.AddPie({0, 0}, penSize_ * 0.5, 1.0, 0.0, kFullTurn, false, false, kSizeCircle);
    outline_.SetTransform(transform);
    outline_.SetVisible(false);
}

// Chooses the shapes by the brush's diameter on screen. With size 10, hardness 50 and the hardness
// shown, zoom 1 gives the size circle and the cross, since the inner diameter 5 is under 6. Zoom 4
// gives circles of 40 and 20 without the cross, and zoom 8 gives 80 and 40 with the cross again,
// as 40 exceeds 32.
void ThreadTool::UpdateBrushCursor()
{
    GPU::FastViewport* viewport = ToolViewport();
    if (!viewport)
        return;
    const double zoom = viewport->GetScale();
    const int b = roundHalfAway(penSize_ * zoom);
    bool cross = true;
    bool hardness = false;
    bool size = false;
    outline_.MarkChanged();
    // At 5 pixels or less no circle is drawn, and the cross alone marks the position.
    if (b > 5) {
        size = true;
        outline_.UpdatePie(kSizeCircle, {0, 0}, b * 0.5, 1.0, 0.0, kFullTurn, false);
        if (hardnessShown_) {
            const int h = roundHalfAway(penHard_ * 0.01 * zoom * penSize_);
            // Keeps the inner circle at least 2 pixels inside the outer one all round: at hardness
            // 100 and b = 40 the diameter is 36, not 40.
            const int d = std::min(h, b - 4);
            if (d >= 6) {
                hardness = true;
                outline_.UpdatePie(kHardnessCircle, {0, 0}, d * 0.5, 1.0, 0.0, kFullTurn, false);
                cross = d > 32;
            }
        } else {
            cross = b > 32;
        }
    }
    outline_.SetShapeVisible(kSizeCircle, size);
    outline_.SetShapeVisible(kHardnessCircle, hardness);
    outline_.SetShapeVisible(kCross, cross);
    outline_.Update();
}

void ThreadTool::moveOutline(const IPoint& viewPoint)
{
    // The shapes are built around (0, 0), so following the pointer only takes a new translation,
    // without touching the shapes.
    outline_.SetTransform(DAffineTransform::translation(viewPoint.x, viewPoint.y));
}

void ThreadTool::UpdateCursor(int state)
{
    GPU::FastViewport* viewport = ToolViewport();
    GPU::GPUWidget* widget = Window() ? Window()->GetGPUWidget() : nullptr;
    if (!viewport || !widget)
        return;
    switch (state) {
    case kCursorRefresh:
        if (!IsActiveOnView())
            return;
        // The shapes are brought up to the current zoom before they are made visible, so no
        // outdated circle appears.
        UpdateBrushCursor();
        widget->ApplyCursor();
        outline_.SetVisible(true);
        break;
    case kCursorActive:
        widget->ApplyCursor();
        outline_.SetVisible(true);
        break;
    case kCursorLeave:
        outline_.SetVisible(false);
        widget->RestoreCursor();
        break;
    default:
        break;
    }
}

void ThreadTool::OnImageZoomed(double)
{
    // The circles are sized in screen pixels and go out of date with each zoom. The argument is
    // not needed, as the scale is read from the viewport.
    UpdateBrushCursor();
}

void ThreadTool::enterEvent(const IPoint& position)
{
    UpdateCursor(kCursorRefresh);
    moveOutline(position);
}

// ---- window binding

void ThreadTool::AttachWindow(DataView::ToolHost* window)
{
    MyAbstractTool::AttachWindow(window);
    if (!window)
        return;
    if (GPU::FastViewport* viewport = ToolViewport()) {
        viewport->ConnectDecoration(&outline_);
        // Remembered so that detaching and destruction cut the link on the very viewport that was
        // connected, without asking ToolViewport() again.
        outlineViewport_ = viewport;
    }
    UpdateBrushCursor();
    IPoint position;
    if (window->PointerInPane(pane(), &position)) {
        moveOutline(position);
        outline_.SetVisible(true);
    } else {
        outline_.SetVisible(false);
    }
    // The slot is named by a string that Qt resolves at run time: its signature must match the
    // declaration in the header exactly, and the compiler won't report a mismatch.
    Start(this, SLOT(SignalFromWorkThread(int, const void*)), false, QThread::LowPriority);
}

void ThreadTool::DetachWindow()
{
    if (IsWorking()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The work thread may be blocked in a report that only this thread can answer, so events
        // must keep running during the wait. User input is held back so that no new stroke events
        // are queued meanwhile.
        WaitIdle(QEventLoop::ExcludeUserInputEvents);
        QApplication::restoreOverrideCursor();
    }
    // A stroke without its release is ended at the next press.
    strokeActive_ = false;
    if (outlineViewport_) {
        if (outlineViewport_->IsConnected(&outline_))
            outlineViewport_->DisconnectDecoration(&outline_);
        outlineViewport_->SetCursor(QCursor(Qt::ArrowCursor));
        outlineViewport_ = nullptr;
    }
    MyAbstractTool::DetachWindow();
}

// ---- panel and pop-up

const ThreadTool::Controls* ThreadTool::controls(bool popup) const
{
    if (popup)
        return popup_ && popupControls_.size ? &popupControls_ : nullptr;
    return panel_ && panelControls_.size ? &panelControls_ : nullptr;
}

PowerParam* ThreadTool::sizeControl(bool popup) const
{
    const Controls* c = controls(popup);
    return c ? c->size : nullptr;
}

OrvikParam* ThreadTool::hardnessControl(bool popup) const
{
    const Controls* c = controls(popup);
    return c ? c->hardness : nullptr;
}

QPushButton* ThreadTool::defaultsButton(bool popup) const
{
    const Controls* c = controls(popup);
    return c ? c->defaults : nullptr;
}

QVBoxLayout* ThreadTool::controlsLayout(bool popup) const
{
    QWidget* w = popup ? popup_.data() : panel_.data();
    return w ? qobject_cast<QVBoxLayout*>(w->layout()) : nullptr;
}

void ThreadTool::buildControls(QWidget* parent, QVBoxLayout* layout, Controls& c)
{
    c.size = new PowerParam(parent);
    c.size->setRange(1, maxSize_, sizeLinearEnd());
    // Values are set before the signals are connected, so filling in a new control does not call
    // the setters.
    c.size->setValue(penSize_);
    c.hardness = new OrvikParam(parent);
    c.hardness->setRange(0, 100);
    c.hardness->setValue(penHard_);
    c.defaults = new QPushButton(parent);
    layout->addWidget(c.size);
    if (hardnessShown_)
        layout->addWidget(c.hardness);
    else
        c.hardness->hide();
    layout->addWidget(c.defaults, 0, Qt::AlignRight);
    connect(c.size, &PowerParam::valueChanged, this, &ThreadTool::setPenSize);
    connect(c.hardness, QOverload<int>::of(&OrvikParam::valueChanged), this, &ThreadTool::setPenHard);
    connect(c.defaults, &QPushButton::clicked, this, &ThreadTool::setDefaults);
}

QWidget* ThreadTool::CreateParamsUI()
{
    if (!panel_) {
        auto* panel = new QWidget;
        panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        auto* layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 2);
        layout->setSpacing(2);
        // Must be set before Retranslate(), which reaches the controls through controls() and
        // would skip a panel not yet recorded.
        panel_ = panel;
        buildControls(panel, layout, panelControls_);
        Retranslate();
    }
    return panel_;
}

QWidget* ThreadTool::popupParent() const
{
    DataView::ToolHost* host = Window();
    if (!host)
        return nullptr;
    // The host interface need not be a widget itself; if this object is not one, the GPU widget
    // serves as parent.
    if (auto* w = dynamic_cast<QWidget*>(host))
        return w;
    return host->GetGPUWidget();
}

QWidget* ThreadTool::CreateContextUI()
{
    QWidget* parent = popupParent();
    if (!parent)
        return nullptr;
    if (!popup_) {
        auto* popup = new QWidget(parent, Qt::Popup | Qt::FramelessWindowHint);
        popup->setProperty("ContextUI", true);
        popup->setMinimumWidth(200);
        popup->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        auto* layout = new QVBoxLayout(popup);
        layout->setContentsMargins(6, 6, 6, 6);
        layout->setSpacing(2);
        popup_ = popup;
        buildControls(popup, layout, popupControls_);
        Retranslate();
    }
    if (!popupFilter_) {
        popupFilter_ = new GUI::ContextUiEvent(parent);
        popup_->installEventFilter(popupFilter_);
        connect(popupFilter_.data(), &GUI::ContextUiEvent::accept, this, &ThreadTool::AcceptContextUI);
    }
    popupFilter_->closed = false;
    // Taken on each call, not only when the pop-up is built, so cancelling returns to the values
    // of this opening.
    savedSize_ = penSize_;
    savedHard_ = penHard_;
    return popup_;
}

void ThreadTool::ExecContextUI()
{
    qWarning("ExecContextUI()");
    QWidget* popup = CreateContextUI();
    if (!popup)
        return;
    if (popupFilter_)
        popupFilter_->closed = false;
    GUI::showPopupAtCursor(popup);
}

// Edits took effect while the controls were moved, so accepting has nothing to apply and
// cancelling writes the snapshot back.
void ThreadTool::AcceptContextUI(bool ok)
{
    if (!ok)
        setPenParameters(savedSize_, savedHard_);
    if (popup_)
        popup_->hide();
}

void ThreadTool::Retranslate()
{
    for (bool popup : {false, true}) {
        const Controls* c = controls(popup);
        if (!c)
            continue;
        c->size->setText(toolsText("Brush size"));
        c->size->setStatusTip(toolsText("PEN_SIZE_PARAM_HINT"));
        c->hardness->setText(toolsText("Brush hardness"));
        c->hardness->setStatusTip(toolsText("BRUSH_HARD_PARAM_HINT"));
        c->defaults->setText(toolsText("Set Defaults"));
        c->defaults->setStatusTip(toolsText("SET_DEFAULTS_HINT"));
    }
}

void ThreadTool::queueContextUI()
{
    // A zero timer runs from the event loop, so the pop-up opens after the mouse or key handler
    // that asked for it has returned.
    QTimer::singleShot(0, this, &ThreadTool::ExecContextUI);
}

} // namespace Orvik
