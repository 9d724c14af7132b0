/*
 * Connects the multi-viewport with the bars, zoom box, tabs and tools around it. View operations
 * go down through ViewOp; the multi-viewport's change signals come back up, where the scroll bars
 * are updated first, then tools and assistant are told, then the signal is emitted again. Both
 * directions restart one shared one-shot timer, and once the view has been still for its delay,
 * timerEvent updates the zoom box and announces the settled view. Scroll bars and zoom box drive
 * the view in turn, so writes back to them are made with signals blocked. Tools and the assistant
 * are held by plain pointer and are attached and detached here, not deleted.
 */
#include "view/ImageWindow.h"

#include "app/OrvikApplication.h"
#include "gui/style/StylePalette.h"
#include "gui/widgets/OrvikStyledPushBTab.h"
#include "gui/widgets/SpinBoxBuster.h"
#include "platform/SteadyClock.h"
#include "view/AbstractTool.h"
#include "view/FastViewport.h"
#include "view/GPUWidget.h"
#include "view/Guidelines.h"
#include "view/ImageWindowGeometry.h"
#include "view/ImageWindowLayout.h"
#include "view/MoveTool.h"
#include "view/MultiViewport.h"
#include "view/ViewAssistant.h"
#include "view/ZoomSteps.h"

#include <QAction>
#include <QButtonGroup>
#include <QContextMenuEvent>
#include <QPaintEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDoubleSpinBox>
#include <QGuiApplication>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QTimerEvent>

#include <cmath>

namespace Orvik::DataView {

namespace {

// Milliseconds the view must stay still before timerEvent reports it: short after a direct
// operation, long after change signals and scrolling, which tend to come in bursts.
constexpr int kShortDelay = 30;
constexpr int kLongDelay = 100;
// Much longer than the others, so that dragging the window's edge gives one report at the end and
// not one per step.
constexpr int kResizeDelay = 500;
// Compared with zoom factors, not percentages: 0.001 is a tenth of a percent in the zoom box.
constexpr double kZoomBoxTolerance = 0.001;

// Sets a bar with its signals blocked, so that setting it does not move the view.
void setBar(QScrollBar* bar, int maximum, int value, int page, int step)
{
    const QSignalBlocker block(bar);
    // An image smaller than the view can give a negative maximum; it becomes 0, which leaves the
    // bar nothing to scroll.
    bar->setRange(0, std::max(0, maximum));
    bar->setPageStep(page);
    bar->setSingleStep(step);
    // Set after the range, because the bar clamps a value to the range it has at that moment.
    bar->setValue(value);
}

} // namespace

ImageWindow::ImageWindow(QWidget* parent) : QFrame(parent), hand_(std::make_unique<MoveTool>())
{
    setObjectName(QStringLiteral("ImageWindow"));
    // Default sources read the real machine. SetMachine can replace them one by one.
    machine_.clock = [] { return Platform::steadyMilliseconds(); };
    machine_.buttons = [] { return std::uint32_t(QGuiApplication::mouseButtons()); };
    machine_.modifiers = [] { return std::uint32_t(QGuiApplication::queryKeyboardModifiers()); };
    machine_.pointer = [] { return QCursor::pos(); };

    gpu_ = new GPU::GPUWidget(this);
    gpu_->setObjectName(QStringLiteral("ImageWindowGPU"));
    // Created without a parent, so the unique_ptr is its sole owner and the destructor decides
    // when it goes. The GPU widget is a child of this frame and lives on until the frame's base
    // class deletes it.
    mv_ = std::make_unique<MultiViewport>(nullptr);
    mv_->setObjectName(QStringLiteral("ImageWindowMuliViewport"));
    mv_->SetWidget(gpu_);
    auto* master = new GPU::FastViewport();
    master->setObjectName(QStringLiteral("ImageWindowMasterViewport"));
    mv_->SetViewport(0, master);
    master->setVisible(true);

    layout_ = new ImageWindowLayout(this, mv_.get());
    guidelines_ = new Guidelines(this);
    layout_->SetRulersItem(guidelines_);

    setAutoFillBackground(true);
    setMouseTracking(true);
    setFocusPolicy(Qt::WheelFocus);
    // Focus given to the frame passes to the GPU widget, so keys arrive there.
    setFocusProxy(gpu_);
    gpu_->setFocusPolicy(Qt::StrongFocus);
    gpu_->setMouseTracking(true);

    tabGroup_ = new QButtonGroup(this);
    // The button ids equal the tab indexes, so onTabClicked can use the id it receives as an
    // index.
    tabGroup_->addButton(layout_->Tab(0), 0);
    tabGroup_->addButton(layout_->Tab(1), 1);
    // idClicked reports clicks, not setChecked, so the code below can put a button back without
    // coming through here again.
    connect(tabGroup_, &QButtonGroup::idClicked, this,
            [this](int id) { onTabClicked(id, true); });
    layout_->Retranslate();
    UpdateScrolls();

    connect(gpu_, &GPU::GPUWidget::ResizeGPU, this, &ImageWindow::OnResizeGPU);
    connect(layout_->HorizontalBar(), &QScrollBar::valueChanged, this, &ImageWindow::UpdateViewportX);
    connect(layout_->VerticalBar(), &QScrollBar::valueChanged, this, &ImageWindow::UpdateViewportY);
    // The press and release of a slider bracket a drag; UpdateViewportX and UpdateViewportY leave
    // the timer alone in between.
    for (QScrollBar* bar : {layout_->HorizontalBar(), layout_->VerticalBar()}) {
        connect(bar, &QScrollBar::sliderPressed, this, &ImageWindow::BeginDragScrolls);
        connect(bar, &QScrollBar::sliderReleased, this, &ImageWindow::EndDragScrolls);
    }
    connect(mv_.get(), &MultiViewport::SetBaseImage, this, &ImageWindow::OnSetBaseImage);
    connect(mv_.get(), &MultiViewport::ImageZoomed, this, &ImageWindow::OnImageZoomed);
    connect(mv_.get(), &MultiViewport::ViewportSized, this, &ImageWindow::OnViewportSized);
    connect(mv_.get(), &MultiViewport::ViewportMoved, this, &ImageWindow::OnViewportMoved);
    connect(mv_.get(), &MultiViewport::EffectSchemeChanged, this, &ImageWindow::EffectSchemeChanged);
    connect(mv_.get(), &MultiViewport::DeferredUpdate, this, &ImageWindow::RestartUpdateTimer);
    connect(layout_->ZoomBox(), &QDoubleSpinBox::editingFinished, this, &ImageWindow::OnZoomBoxChanged);

    buster_ = new SpinBoxBuster(this);
    installSpinBoxBuster(buster_, layout_->ZoomBox(), [this](int steps) { StepZoomBox(steps); });

    // A filter on the application object sees the events of all objects in the GUI thread, not
    // just those of this window and its children.
    QCoreApplication::instance()->installEventFilter(this);
    // Under a plain Qt application object the cast gives null, and the window then works without
    // following language and style changes.
    if (auto* app = qobject_cast<OrvikApplication*>(QCoreApplication::instance())) {
        connect(app, &OrvikApplication::languageChanged, this, &ImageWindow::Retranslate);
        connect(app, &OrvikApplication::styleChanged, this, &ImageWindow::OnStyleChange);
    }
}

ImageWindow::~ImageWindow()
{
    // Tools and the assistant first: each keeps a pointer to this window and
    // would otherwise use it after it is gone when it is next detached.
    SetTool(nullptr);
    // Comes after SetTool(nullptr), though it would also drop a tool itself: both calls go through
    // the normal detach path while the multi-viewport still exists.
    SetInternalAssistant(nullptr);
    SetHandActive(0);
    // The children outlive this body (the frame deletes them): a zoom box
    // losing the focus as the window hides must not reach these slots.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
    if (timerId_) {
        killTimer(timerId_);
        timerId_ = 0;
    }
    delete guidelines_;
    guidelines_ = nullptr;
    layout_->SetRulersItem(nullptr);
    ReleaseNavigator();
    QCoreApplication::instance()->removeEventFilter(this);
    // The layout was given a raw pointer to the multi-viewport, so it has to let go before the
    // reset. From the reset on, the null mv_ makes the queries give their neutral answers.
    layout_->DetachMultiViewport();
    mv_.reset();
    hand_.reset();
}

// Replaces just the functions that are set; an empty one keeps the current source. A test can thus
// swap the clock alone, and none of the four can become empty and throw when called.
void ImageWindow::SetMachine(const Machine& machine)
{
    if (machine.clock)
        machine_.clock = machine.clock;
    if (machine.buttons)
        machine_.buttons = machine.buttons;
    if (machine.modifiers)
        machine_.modifiers = machine.modifiers;
    if (machine.pointer)
        machine_.pointer = machine.pointer;
}

int ImageWindow::Now() const
{
    // Keeps the low 32 bits of the clock, so the time wraps around after about 49.7 days and can
    // be negative: 3,000,000,000 ms becomes -1,294,967,296. A single value means little; the
    // distance between two does.
    return int(std::uint32_t(machine_.clock()));
}

// ---- queries ----------------------------------------------------------------

GPU::GPUWidget* ImageWindow::GetGPUWidget() const
{
    // Tests mv_ and not gpu_, because the widget outlives the multi-viewport during destruction.
    return mv_ ? gpu_ : nullptr;
}

GPU::FastViewport* ImageWindow::MasterViewport() const
{
    return mv_ ? mv_->Viewport(0) : nullptr;
}

GPU::FastViewport* ImageWindow::SlaveViewport() const
{
    return mv_ ? mv_->Viewport(1) : nullptr;
}

GPU::FastViewport* ImageWindow::Viewport(int index) const
{
    return mv_ ? mv_->Viewport(index) : nullptr;
}

GPU::FastViewport* ImageWindow::CurrentViewport() const
{
    return mv_ ? mv_->CurrentViewport() : nullptr;
}

GPU::FastViewport* ImageWindow::ActiveViewport() const
{
    return mv_ ? mv_->Viewport(mv_->ActiveIndex()) : nullptr;
}

int ImageWindow::CurrentPaneIndex() const
{
    // The panes are 0 and 1, so 2 matches neither.
    return mv_ ? mv_->CurrentIndex() : 2;
}

bool ImageWindow::HasImage() const
{
    return mv_ && mv_->HasImage();
}

ISize ImageWindow::GetImageSize() const
{
    return mv_ ? mv_->GetImageSize() : ISize{};
}

IRect ImageWindow::GetImageRect() const
{
    const ISize s = GetImageSize();
    return {0, 0, s.width, s.height};
}

double ImageWindow::GetImageZoom() const
{
    return mv_ ? mv_->GetImageZoom() : 1.0;
}

DPoint ImageWindow::GetImageScale() const
{
    return mv_ ? mv_->GetImageScale() : DPoint{1, 1};
}

DPoint ImageWindow::GetImagePivot() const
{
    return mv_ ? mv_->GetImagePivot() : DPoint{};
}

DRect ImageWindow::GetVisibleImageRect(bool clipToImage) const
{
    return mv_ ? mv_->VisibleImageRect(clipToImage) : DRect{};
}

// Compares in image pixels: a view 800 wide at scale 2 shows 400 image pixels, so an image 500
// wide is scrollable. One overflowing axis is enough.
bool ImageWindow::IsScrollable() const
{
    if (!mv_)
        return false;
    const ISize view = mv_->GetCombinedSize();
    const ISize image = GetImageSize();
    const DPoint scale = GetImageScale();
    return view.width / scale.x < image.width || view.height / scale.y < image.height;
}

// Asks much the same as IsScrollable but in view pixels, using the scaled size the multi-viewport
// reports: 500 image pixels at scale 2 are 1000, more than a view of 800.
bool ImageWindow::CanScroll() const
{
    if (!mv_)
        return false;
    const ISize view = mv_->GetCombinedSize();
    const DPoint scaled = mv_->GetScaledImageSize();
    return scaled.x > view.width || scaled.y > view.height;
}

DPoint ImageWindow::ImageToView(const DPoint& imagePoint) const
{
    return mv_ ? mv_->ImageToView(imagePoint, false) : imagePoint;
}

DPoint ImageWindow::ViewToImage(const DPoint& viewPoint) const
{
    return mv_ ? mv_->ViewToImage(viewPoint, false) : viewPoint;
}

IRect ImageWindow::ImageRectToView(const IRect& r) const
{
    if (!mv_)
        return r;
    // Each edge is rounded on its own, not the width and height, so rectangles sharing an edge
    // still share it afterwards. Edges at 10.4 and 20.6 become 10 and 21.
    const DRect d = mv_->MapRectToView(DRect(r.left, r.top, r.right, r.bottom), false);
    return {int(std::round(d.left)), int(std::round(d.top)), int(std::round(d.right)), int(std::round(d.bottom))};
}

IRect ImageWindow::ViewRectToImage(const IRect& r) const
{
    if (!mv_)
        return r;
    const DRect d = mv_->MapRectToImage(DRect(r.left, r.top, r.right, r.bottom), false);
    return {int(std::round(d.left)), int(std::round(d.top)), int(std::round(d.right)), int(std::round(d.bottom))};
}

QWidget* ImageWindow::GetProgressWidget() const
{
    return layout_->ProgressWidget();
}

int ImageWindow::GetSplitMode() const
{
    return mv_ ? mv_->GetSplitMode() : 0;
}

int ImageWindow::GetSplitDirection() const
{
    return mv_ ? mv_->GetSplitDirection() : 0;
}

int ImageWindow::GetSplitTabbedIndex() const
{
    return layout_->CurrentTab();
}

bool ImageWindow::IsSplitSwapped() const
{
    return mv_ && mv_->IsSwapped();
}

// ---- what tools ask ----------------------------------------------------------------

ISize ImageWindow::PaneSize(int pane) const
{
    GPU::FastViewport* v = Viewport(pane);
    return v ? v->GetViewportSize() : ISize{};
}

// The position is written even when the pointer lies outside the pane, where it may be negative or
// past the size. It is left untouched when the pane does not exist.
bool ImageWindow::PointerInPane(int pane, IPoint* position) const
{
    GPU::FastViewport* v = Viewport(pane);
    if (!v)
        return false;
    const QPoint g = machine_.pointer();
    const IPoint p = v->MapFromGlobal(IPoint{g.x(), g.y()});
    if (position)
        *position = p;
    const ISize s = v->GetViewportSize();
    // The far edges are excluded: in a pane 100 wide, x runs from 0 to 99.
    return p.x >= 0 && p.y >= 0 && p.x < s.width && p.y < s.height;
}

void ImageWindow::ConnectDecoration(int pane, GPU::Decoration* decoration)
{
    if (GPU::FastViewport* v = Viewport(pane))
        v->ConnectDecoration(decoration);
}

void ImageWindow::DisconnectDecoration(int pane, GPU::Decoration* decoration)
{
    if (GPU::FastViewport* v = Viewport(pane))
        v->DisconnectDecoration(decoration);
}

std::uint32_t ImageWindow::SnapKinds() const
{
    return guidelines_ ? guidelines_->SnapKinds() : 0;
}

bool ImageWindow::CanSnap(std::uint32_t kinds) const
{
    return guidelines_ && guidelines_->CanSnap(kinds, MasterViewport());
}

DPoint ImageWindow::SnapPoint(const DPoint& imagePoint, std::uint32_t kinds, int* snappedX, int* snappedY)
{
    // Without guidelines the snappedX and snappedY outputs are not written, so callers should set
    // them beforehand.
    if (!guidelines_)
        return {};
    return guidelines_->SnapPoint(imagePoint, kinds, snappedX, snappedY);
}

DPoint ImageWindow::SnapRect(const DRect& imageRect, std::uint32_t kinds, int* snappedX, int* snappedY)
{
    if (!guidelines_)
        return {};
    return guidelines_->SnapRect(imageRect, kinds, snappedX, snappedY);
}

void ImageWindow::HideSnapFeedback()
{
    if (guidelines_)
        guidelines_->HideSnapFeedback();
}

// ---- view slots ----------------------------------------------------------------

template <typename Op>
void ImageWindow::ViewOp(Op&& op)
{
    if (!mv_)
        return;
    // The operation may emit change signals that come straight back to the handlers below, which
    // start the long delay. Starting the timer afterwards lets the short delay win.
    op(*mv_);
    RestartTimer(kShortDelay);
}

void ImageWindow::Reset()
{
    ViewOp([&](MultiViewport& mv) { mv.Reset(); });
}

void ImageWindow::Fit2Viewport(bool testZoomRange)
{
    ViewOp([&](MultiViewport& mv) { mv.Fit2Viewport(testZoomRange); });
}

void ImageWindow::FitWidth2Viewport(bool testZoomRange)
{
    ViewOp([&](MultiViewport& mv) { mv.FitWidth2Viewport(testZoomRange); });
}

void ImageWindow::FitHeight2Viewport(bool testZoomRange)
{
    ViewOp([&](MultiViewport& mv) { mv.FitHeight2Viewport(testZoomRange); });
}

void ImageWindow::FitFilled2Viewport(bool testZoomRange)
{
    ViewOp([&](MultiViewport& mv) { mv.FitFilled2Viewport(testZoomRange); });
}

void ImageWindow::FitRect2Viewport(const IRect& imageRect, bool testZoomRange)
{
    ViewOp([&](MultiViewport& mv) { mv.FitRect2Viewport(imageRect, testZoomRange); });
}

void ImageWindow::SetImagePivot(const DPoint& imagePivot, bool testPivotChange)
{
    ViewOp([&](MultiViewport& mv) { mv.SetImagePivot(imagePivot, testPivotChange); });
}

void ImageWindow::SetImageZoom(double imageZoom, bool testZoomRange)
{
    ViewOp([&](MultiViewport& mv) { mv.SetImageZoom(imageZoom, testZoomRange); });
}

void ImageWindow::SetImagePivotZoom(const DPoint& imagePivot, double imageZoom, bool testZoomRange)
{
    ViewOp([&](MultiViewport& mv) { mv.SetImagePivotZoom(imagePivot, imageZoom, testZoomRange); });
}

void ImageWindow::SetImageScale(const DPoint& imageScale, bool testZoomRange)
{
    ViewOp([&](MultiViewport& mv) { mv.SetImageScale(imageScale, testZoomRange); });
}

void ImageWindow::SetImagePivotScale(const DPoint& imagePivot, const DPoint& imageScale, bool testZoomRange)
{
    ViewOp([&](MultiViewport& mv) { mv.SetImagePivotScale(imagePivot, imageScale, testZoomRange); });
}

// ---- update timer ----------------------------------------------------------------

void ImageWindow::RestartTimer(int ms)
{
    // At most one timer runs. Killing the old one pushes the report back, so a stream of changes
    // is reported once, after the last of them.
    if (timerId_)
        killTimer(timerId_);
    timerId_ = startTimer(ms, Qt::CoarseTimer);
}

void ImageWindow::RestartUpdateTimer(bool longDelay)
{
    RestartTimer(longDelay ? kLongDelay : kShortDelay);
}

void ImageWindow::timerEvent(QTimerEvent* event)
{
    // Timers of the base class also arrive here and are passed on. The test for zero keeps a
    // cleared id from matching.
    if (event->timerId() != timerId_ || !timerId_) {
        QFrame::timerEvent(event);
        return;
    }
    // Qt timers repeat, so it is killed to fire once. The id is cleared before listeners run, so a
    // timer they start is not lost.
    killTimer(timerId_);
    timerId_ = 0;
    GPU::FastViewport* pane = CurrentViewport();
    if (!pane) {
        // Forgetting the pane makes the next settled view count as changed, even if its scale and
        // visible area are the same as before.
        lastViewport_ = nullptr;
        return;
    }
    const DPoint scale = pane->GetScales();
    const DRect visible = pane->VisibleImageRect(nullptr, true);
    // A view that moved and came back before the delay ran out is not reported.
    if (pane == lastViewport_ && scale == lastScale_ && visible == lastVisible_)
        return;
    lastViewport_ = pane;
    lastScale_ = scale;
    lastVisible_ = visible;
    {
        // The box follows the view here, so its own change signals are held back. It shows
        // percent: a scale of 0.5 is set as 50.
        const QSignalBlocker block(layout_->ZoomBox());
        layout_->ZoomBox()->setValue(scale.x * 100.0);
    }
    // Pane 0 is bit 1 and pane 1 is bit 2. A tool is told just when its input flags include the
    // current pane; the assistant is told regardless.
    const std::uint32_t bit = 1u << CurrentPaneIndex();
    if (temporaryActive_ && temporary_ && (temporary_->InputFlags() & bit))
        temporary_->OnViewChangeFinished();
    if (tool_ && (tool_->InputFlags() & bit))
        tool_->OnViewChangeFinished();
    if (assistant_)
        assistant_->OnViewChangeFinished();
    emit DefferedUpdate();
}

// ---- scroll bars and zoom box ----------------------------------------------------------------

void ImageWindow::UpdateScrolls()
{
    QScrollBar* h = layout_->HorizontalBar();
    QScrollBar* v = layout_->VerticalBar();
    GPU::FastViewport* pane = mv_ ? ActiveViewport() : nullptr;
    if (!pane || !HasImage()) {
        // With no image the range shrinks to 0..0 and the step sizes are kept.
        setBar(h, 0, 0, h->pageStep(), h->singleStep());
        setBar(v, 0, 0, v->pageStep(), v->singleStep());
        return;
    }
    if (guidelines_)
        guidelines_->Refresh();
    const DPoint scaled = mv_->GetScaledImageSize();
    // The bar values come from where the image's origin lies in the view, so they follow any way
    // of moving the view, not just scrolling.
    const ScrollBarState s = scrollBarState(mv_->GetCombinedSize(), scaled.x, scaled.y,
                                            mv_->ImageToView(DPoint{0, 0}, false), mv_->GetImageScale());
    setBar(h, s.hMax, s.hValue, s.hPage, s.hStep);
    setBar(v, s.vMax, s.vValue, s.vPage, s.vStep);
}

void ImageWindow::UpdateViewportX()
{
    if (!HasImage())
        return;
    DPoint pivot = mv_->GetImagePivot();
    // Only one axis is replaced, the other keeps its current pivot. The move comes back through
    // OnViewportMoved to UpdateScrolls, which sets the bars with signals blocked, so there is no
    // endless loop.
    pivot.x = pivotForScrollValue(layout_->HorizontalBar()->value(), mv_->GetCombinedSize().width,
                                  mv_->GetImageScale().x);
    mv_->SetImagePivot(pivot, true);
    if (!scrollDragging_)
        RestartTimer(kLongDelay);
}

void ImageWindow::UpdateViewportY()
{
    if (!HasImage())
        return;
    DPoint pivot = mv_->GetImagePivot();
    pivot.y = pivotForScrollValue(layout_->VerticalBar()->value(), mv_->GetCombinedSize().height,
                                  mv_->GetImageScale().y);
    mv_->SetImagePivot(pivot, true);
    if (!scrollDragging_)
        RestartTimer(kLongDelay);
}

void ImageWindow::BeginDragScrolls()
{
    scrollDragging_ = true;
}

void ImageWindow::EndDragScrolls()
{
    scrollDragging_ = false;
    // Starts the wait that the two scroll slots skipped during the drag.
    RestartTimer(kShortDelay);
}

// editingFinished also fires when the box merely loses the focus, so this runs without any edit.
void ImageWindow::OnZoomBoxChanged()
{
    if (!mv_)
        return;
    const double z = layout_->ZoomBox()->value() / 100.0;
    // The box shows a rounded value. At a zoom of 1.0004 it may read 100, and without this test
    // leaving the box would change the view to exactly 1.
    if (std::fabs(GetImageZoom() - z) < kZoomBoxTolerance)
        return;
    mv_->SetImageZoom(z, true);
    RestartTimer(kShortDelay);
}

// Steps along the zoom slider's scale and not in percent; three steps move the position by 0.03.
void ImageWindow::StepZoomBox(int steps)
{
    QDoubleSpinBox* box = layout_->ZoomBox();
    const double position = zoomToSliderPosition(box->value() / 100.0);
    box->setValue(sliderPositionToZoom(position + steps * 0.01) * 100.0);
    // setValue does not emit editingFinished, so the change is applied by hand. It reads the box
    // again and so uses the value after the box has clamped and rounded it.
    OnZoomBoxChanged();
}

// ---- view signals ----------------------------------------------------------------

void ImageWindow::OnSetBaseImage()
{
    UpdateScrolls();
    emit SetBaseImage();
}

// The callable must accept both tools and the assistant, which is why callers pass a lambda with
// an auto parameter. The bars are set first, so listeners find them in step with the view. A tool
// with no input flags is skipped.
template <typename Call>
void ImageWindow::TellViewChange(Call&& call)
{
    UpdateScrolls();
    if (temporaryActive_ && temporary_ && temporary_->InputFlags())
        call(*temporary_);
    if (tool_ && tool_->InputFlags())
        call(*tool_);
    if (assistant_)
        call(*assistant_);
}

void ImageWindow::OnImageZoomed(double zoom)
{
    TellViewChange([&](auto& listener) { listener.OnImageZoomed(zoom); });
    emit ImageZoomed(zoom);
    // Each zoom step restarts the wait, so a run of wheel steps ends in one settled report.
    RestartTimer(kLongDelay);
}

void ImageWindow::OnViewportMoved(const DPoint& pivot)
{
    TellViewChange([&](auto& listener) { listener.OnViewportMoved(pivot); });
    emit ViewportMoved(pivot);
    RestartTimer(kLongDelay);
}

void ImageWindow::OnViewportSized(const ISize& size)
{
    TellViewChange([&](auto& listener) { listener.OnViewportSized(size); });
    emit ViewportSized(size);
    RestartTimer(kLongDelay);
}

void ImageWindow::OnNavigatorSized(const ISize& size)
{
    // The navigator's size does not touch the main view, so neither the scroll bars nor the timer
    // are involved.
    if (TakesInput()) {
        if (temporaryActive_ && temporary_)
            temporary_->OnNavigatorSized(size);
        if (tool_)
            tool_->OnNavigatorSized(size);
    }
    if (assistant_)
        assistant_->OnNavigatorSized(size);
    emit NavigatorSized(size);
}

void ImageWindow::OnResizeGPU()
{
    if (HasImage())
        RestartTimer(kResizeDelay);
}

void ImageWindow::OnStyleChange()
{
    const QColor canvas = Orvik::Style::color(66, QColor(136, 136, 136));
    for (int i = 0; i < 2; ++i)
        if (GPU::FastViewport* v = Viewport(i))
            v->SetBackgroundColor(canvas);
}

void ImageWindow::Retranslate()
{
    layout_->Retranslate();
    if (guidelines_)
        guidelines_->Retranslate();
}

// Holds until the next style change, when OnStyleChange gives both panes the style's colour again.
void ImageWindow::SetBackgroundColor(const QColor& color)
{
    for (int i = 0; i < 2; ++i)
        if (GPU::FastViewport* v = Viewport(i))
            v->SetBackgroundColor(color);
}

// ---- tools, assistant, navigator ----------------------------------------------------------------

void ImageWindow::SetTool(AbstractTool* tool)
{
    // Comes before the comparison, so setting the same tool again still ends a running temporary
    // tool.
    SetHandActive(0);
    if (tool == tool_)
        return;
    if (AbstractTool* old = tool_) {
        DetachFromNavigator(old);
        // Cleared before the detach call, so that CurrentTool already answers null if the old tool
        // asks while it detaches.
        tool_ = nullptr;
        old->DetachWindow();
    }
    tool_ = tool;
    if (tool_) {
        // tool_ is already set at this point, so a tool that queries the window while attaching
        // finds itself as the current one.
        tool_->AttachWindow(this);
        if (NavigatorVisible())
            AttachToNavigator(tool_);
    }
}

void ImageWindow::SetInternalAssistant(ViewAssistant* assistant)
{
    SetHandActive(0);
    // The current tool is dropped even when the assistant stays the same. To have both, set the
    // assistant first and the tool after it.
    if (AbstractTool* old = tool_) {
        DetachFromNavigator(old);
        tool_ = nullptr;
        old->DetachWindow();
    }
    if (assistant == assistant_)
        return;
    if (ViewAssistant* old = assistant_) {
        DetachFromNavigator(old);
        assistant_ = nullptr;
        old->DetachWindow();
    }
    assistant_ = assistant;
    if (assistant_) {
        assistant_->AttachWindow(this);
        if (NavigatorVisible())
            AttachToNavigator(assistant_);
    }
}

// ---- split modes and tabs ----------------------------------------------------------------

void ImageWindow::SetSplitMode(int mode, int dir)
{
    // The panes must not change under a running temporary tool, so the request is dropped, not
    // postponed.
    if (!mv_ || temporaryActive_)
        return;
    // With the mode unchanged only the direction is applied, and tools and assistant are not told.
    if (mode == mv_->GetSplitMode()) {
        layout_->SetSplitDirection(dir);
        emit SplitDirectionChanged(dir);
        return;
    }
    // The layout changes first, so listeners that ask for panes or sizes see the new arrangement.
    layout_->SetSplitMode(mode, dir);
    if (tool_)
        tool_->OnSplitModeChanged(mode);
    if (assistant_)
        assistant_->OnSplitModeChanged(mode);
    emit SplitModeChanged(mode);
}

void ImageWindow::SetSplitSwapped(bool swapped)
{
    layout_->SetSwapped(swapped);
}

void ImageWindow::SetSplitTabbedIndex(int index, bool emitSignal)
{
    const int previous = layout_->CurrentTab();
    if (index == previous || (index != 0 && index != 1))
        return;
    // The button is set in every split mode, but the panes switch just in mode 1, the tabbed one.
    layout_->SetTabButton(index);
    if (GetSplitMode() != 1)
        return;
    if (temporaryActive_) {
        // Undoes the button change made above, so the buttons keep matching the tab on show while
        // a temporary tool runs.
        layout_->Tab(previous)->setChecked(true);
        return;
    }
    layout_->SwitchTab(index);
    // Without emitSignal the tab switches silently: tool and assistant are not told either.
    if (emitSignal) {
        if (tool_)
            tool_->OnSplitTabbedIndexChanged(index);
        if (assistant_)
            assistant_->OnSplitTabbedIndexChanged(index);
        emit SplitTabbedIndexChanged(index);
    }
}

void ImageWindow::onTabClicked(int index, bool emitSignal)
{
    if (GetSplitMode() != 1 || index == layout_->CurrentTab())
        return;
    if (temporaryActive_) {
        // The click has already checked the other button, so the current tab's button is checked
        // again.
        layout_->Tab(layout_->CurrentTab())->setChecked(true);
        return;
    }
    layout_->SwitchTab(index);
    if (emitSignal) {
        if (tool_)
            tool_->OnSplitTabbedIndexChanged(index);
        if (assistant_)
            assistant_->OnSplitTabbedIndexChanged(index);
        emit SplitTabbedIndexChanged(index);
    }
}

void ImageWindow::SetPaneTitle(int index, const QString& title)
{
    layout_->SetPaneTitle(index, title);
}

void ImageWindow::OnMenuSplitDivider(QAction* action)
{
    if (!action || GetSplitMode() != 2)
        return;
    // The action carries a percentage: 25 puts the divider at 0.25. Only split mode 2 has a
    // divider to move.
    layout_->SetDividerPosition(action->data().toDouble() / 100.0);
}

// ---- progress widget ----------------------------------------------------------------

void ImageWindow::SetProgressWidget(QWidget* widget, int delayMs)
{
    if (widget == layout_->ProgressWidget())
        return;
    layout_->SetProgressWidget(widget);
    // Even a delay of 0 goes through the event loop. With this window as context the call is
    // dropped if the window goes first, and what gets shown is the widget the layout holds when
    // the delay ends.
    if (layout_->ProgressWidget())
        QTimer::singleShot(std::max(0, delayMs), this, &ImageWindow::ShowProgressWidget);
}

void ImageWindow::ShowProgressWidget()
{
    layout_->ShowProgressWidget();
}

bool ImageWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
        // The layout does the whole painting; QFrame's own is not run.
        layout_->paint(static_cast<QPaintEvent*>(event));
        return true;
    case QEvent::ContextMenu:
        if (static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse &&
            contextMenuPolicy() != Qt::CustomContextMenu) {
            // Ignored but reported as handled: QFrame does not act on it, and Qt offers it to the
            // parent widget. A menu asked for by keyboard, or under the custom policy, takes the
            // normal path.
            event->ignore();
            return true;
        }
        break;
    case QEvent::MouseTrackingChange:
        if (gpu_)
            gpu_->setMouseTracking(hasMouseTracking());
        break;
    case QEvent::Hide:
        // A widget hidden explicitly does not return with its parent, so the mark records that it
        // was on show and the Show case brings it back.
        if (QWidget* p = layout_->ProgressWidget(); p && p->isVisible()) {
            p->hide();
            p->setProperty("ReshowProgress", true);
        }
        break;
    case QEvent::Show:
        // The mark is needed because a hidden progress widget may simply be waiting for its first
        // delay and must not appear early.
        if (QWidget* p = layout_->ProgressWidget(); p && p->isHidden() && p->property("ReshowProgress").toBool())
            layout_->ShowProgressWidget();
        break;
    default:
        break;
    }
    return QFrame::event(event);
}

} // namespace Orvik::DataView
