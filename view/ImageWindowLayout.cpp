/*
 * Creates the controls around an image view and computes where they, the GPU widget, the panes and
 * the divider go. Split mode, direction, swap flag and divider position live in the
 * multi-viewport, while this side keeps the arrangement_ derived from them, the current tab and
 * the titles flag. A change is written to the multi-viewport first, then UpdateArrangement derives
 * the arrangement, and ApplyGeometry runs setGeometry, which reads both back. Captions, divider
 * visibility and divider colour hang on titlesVisible_. Once mv_ is null, mode and divider changes
 * do nothing.
 */
#include "view/ImageWindowLayout.h"

#include "app/OrvikApplication.h"
#include "gui/style/StylePalette.h"
#include "gui/style/StyleServices.h"
#include "gui/widgets/OrvikStyledPushBTab.h"
#include "view/Decoration.h"
#include "view/FastViewport.h"
#include "view/GPUWidget.h"
#include "view/Guidelines.h"
#include "view/ImageWindowGeometry.h"
#include "view/MultiViewport.h"
#include "view/ScrollBarsJoint.h"
#include "view/ViewLog.h"
#include "view/ViewportCaption.h"
#include "view/ZoomSteps.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace Orvik::DataView {

namespace {

constexpr int kBold = 75;
constexpr int kNormal = 50;
constexpr int kBoldLimit = 57; // weights above this already read as bold
constexpr int kProgressMinHeight = 24;

// The title itself is the lookup key in the "ImageWindow" context, so a title without a
// translation comes back unchanged.
QString translatedTitle(const QString& title)
{
    if (title.isEmpty())
        return QString();
    return QCoreApplication::translate("ImageWindow", title.toUtf8().constData());
}

} // namespace

// The controls are children of the window, which deletes them. The tabs start hidden and unplaced
// because the window starts without a split; setGeometry gives them a place only in mode 1.
ImageWindowLayout::ImageWindowLayout(QWidget* window, MultiViewport* multiViewport)
    : QLayout(window), mv_(multiViewport)
{
    titles_[0] = QStringLiteral("After");
    titles_[1] = QStringLiteral("Before");
    for (int i = 0; i < 2; ++i) {
        tabs_[i] = new OrvikStyledPushBTab(window);
        tabs_[i]->setCheckable(true);
        tabs_[i]->hide();
        tabs_[i]->setProperty(i == 0 ? "After" : "Before", true);
        tabs_[i]->setText(translatedTitle(titles_[i]));
    }
    tabs_[0]->setChecked(true);
    // Matches the initial currentTab_ of 0, so the first SwitchTab has a bold tab to turn back to
    // normal.
    SetTabWeight(0, true);

    vertical_ = new QScrollBar(Qt::Vertical, window);
    vertical_->setObjectName(QStringLiteral("VertScroll"));
    // Ignored along the bar's length keeps its own hint from influencing that direction; the
    // thickness still comes from sizeHint, which setGeometry reads.
    vertical_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    vertical_->setProperty("noScrollRightBorder", true);
    horizontal_ = new QScrollBar(Qt::Horizontal, window);
    horizontal_->setObjectName(QStringLiteral("HorzScroll"));
    horizontal_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    horizontal_->setProperty("noDownBorder", true);
    Orvik::Style::setButtonShape(vertical_, "ScrollBig");
    Orvik::Style::setButtonShape(horizontal_, "ScrollBig");

    zoomBox_ = new QDoubleSpinBox(window);
    zoomBox_->setObjectName(QStringLiteral("ZoomBox"));
    // The box works in percent while minZoom and maxZoom are factors, so a factor of 0.5
    // corresponds to 50.0%.
    zoomBox_->setRange(minZoom() * 100.0, maxZoom() * 100.0);
    zoomBox_->setDecimals(1);
    zoomBox_->setSuffix(QStringLiteral("%"));
    zoomBox_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    zoomBox_->setProperty("boxBorder", true);
    zoomBox_->setProperty("unBoldFont", true);
    zoomBox_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    zoomBox_->setFixedWidth(60);

    infoBar_ = new QHBoxLayout();
    infoBar_->setObjectName(QStringLiteral("InfoBarLayout"));
    infoBar_->setSpacing(0);
    infoBar_->setContentsMargins(0, 0, 0, 0);
    // Gives the info bar a parent without listing it as an item, since count() stays 0. Nothing in
    // QLayout will place it, so setGeometry must do so explicitly.
    addChildLayout(infoBar_);
    infoBar_->addWidget(zoomBox_);
    infoBar_->addWidget(horizontal_);

    joint_ = new ScrollBarsJoint(window);

    // Under another application class there is no such signal, and the divider colour is then
    // refreshed only when the titles become visible or the slot is called directly.
    if (auto* app = qobject_cast<OrvikApplication*>(QCoreApplication::instance()))
        connect(app, &OrvikApplication::styleChanged, this, &ImageWindowLayout::UpdateSplitterColor);
}

ImageWindowLayout::~ImageWindowLayout() = default;

QString ImageWindowLayout::PaneCaptionText(int index) const
{
    GPU::FastViewport* pane = mv_ ? mv_->Viewport(index) : nullptr;
    return pane ? GPU::ViewportCaption::Of(*pane).Caption() : QString();
}

GPU::GPUWidget* ImageWindowLayout::Gpu() const
{
    return mv_ ? mv_->GetWidget() : nullptr;
}

QWidget* ImageWindowLayout::Window() const
{
    return parentWidget();
}

// Changes the weight only when it lies on the wrong side of kBoldLimit, so a font that is already
// heavy enough keeps its exact weight. Asking for bold turns 57 into 75 but leaves 63 alone;
// asking for normal turns 63 into 50 but leaves 57 alone.
void ImageWindowLayout::SetTabWeight(int index, bool bold)
{
    OrvikStyledPushBTab* tab = tabs_[index & 1];
    QFont f = tab->font();
    if (bold && f.weight() <= kBoldLimit)
        f.setWeight(kBold);
    else if (!bold && f.weight() > kBoldLimit)
        f.setWeight(kNormal);
    else
        return;
    tab->setFont(f);
}

// ---- geometry ---------------------------------------------------------------

void ImageWindowLayout::setGeometry(const QRect& rect)
{
    // An empty or inverted rectangle would produce meaningless child positions, so the last good
    // placement is kept.
    if (!rect.isValid())
        return;
    QLayout::setGeometry(rect);
    const int mode = mv_ ? mv_->GetSplitMode() : 0;

    // Gathers everything the frame calculation depends on, so frameRects needs no widgets. The bar
    // hints, the style flags and the ruler thickness are read afresh on each pass, which lets a
    // style or ruler change take effect through a plain ApplyGeometry.
    FrameInput in;
    in.rect = rect;
    in.tabbed = mode == 1;
    in.tabZeroFirst = mv_ && mv_->IsSwapped();
    in.tabHeight = tabs_[0]->sizeHint().height();
    in.modern = Orvik::Style::isModernStyle();
    in.darkShadow = Orvik::Style::isModernDarkShadow();
    in.barHeight = horizontal_->sizeHint().height();
    in.barWidth = vertical_->sizeHint().width();
    in.rulers = rulers_ && rulers_->RulersShown() ? rulers_->RulerThickness() : 0;
    const FrameRects frame = frameRects(in);

    if (in.tabbed) {
        tabs_[0]->setGeometry(frame.tab[0]);
        tabs_[1]->setGeometry(frame.tab[1]);
    }
    vertical_->setGeometry(frame.verticalBar);
    joint_->setGeometry(frame.joint);
    // A box layout skips its work when its rectangle is unchanged and it is not dirty.
    // Invalidating first makes it place the zoom box and horizontal bar again even then.
    infoBar_->invalidate();
    infoBar_->setGeometry(frame.infoBar);
    // The rulers go first because the inset they return decides how much is left for the GPU
    // widget.
    const IPoint inset = rulers_ ? rulers_->PlaceRulers(frame.rulerArea) : IPoint{};
    const QRect gpuRect = gpuRectAfterRulers(frame, inset);

    GPU::GPUWidget* gpu = Gpu();
    // Gpu() is also null when mv_ is, so the code below can use mv_ unchecked.
    if (!gpu)
        return;
    gpu->setGeometry(gpuRect);
    // Pane and divider rectangles are relative to the GPU widget, hence the origin at 0,0.
    // Clamping keeps a window smaller than its bars from passing negative sizes on.
    const int w = std::max(0, gpuRect.width()), h = std::max(0, gpuRect.height());

    if (mode == 0 || mode == 1) {
        // Only the shown pane is sized here. The other keeps its old rectangle until it becomes
        // current, which is why SwitchTab and SetPanes finish with ApplyGeometry.
        if (GPU::FastViewport* pane = mv_->CurrentViewport())
            pane->SetViewportRect(IRect{0, 0, w, h});
    } else {
        // Mode 3 splits in the middle and ignores the stored divider position, which remains
        // available for a return to mode 2.
        const double position = mode == 2 ? mv_->GetDividerPosition() : 0.5;
        const SplitRects split = splitPaneRects(w, h, arrangement_, position);
        for (int i = 0; i < 2; ++i) {
            GPU::FastViewport* pane = mv_->Viewport(i);
            if (!pane)
                continue;
            if (mode == 2)
                mv_->SetPanePivot(i, ISize{split.pane[i].width(), split.pane[i].height()}, split.pane[i]);
            pane->SetViewportRect(split.pane[i]);
        }
        GPU::FastViewport* divider = mv_->DividerViewport();
        divider->SetViewportRect(split.divider);
        // The line is computed from the divider's size alone, so its end points are relative to
        // the divider viewport and not to the GPU widget.
        const DividerLine line = dividerLine(split.divider.width(), split.divider.height(), arrangement_);
        GPU::Decoration& deco = mv_->DividerDecoration();
        deco.MarkChanged();
        deco.UpdateLine(MultiViewport::kDividerLineId, line.x0, line.y0, line.x1, line.y1);
        deco.Update();
    }

    // The progress widget is a separate top-level window, so it does not follow its neighbours by
    // itself.
    if (progress_ && progress_->isVisible())
        RefreshProgressGeometry();
}

// Adds bars, rulers and, in mode 1, the tabs around a fixed 131 pixel allowance. With a 16 pixel
// bar and 20 pixel rulers the width is 16 + 131 + 20 = 167; tabs 60 wide raise it to 287. Tab 0 is
// measured for both tabs.
QSize ImageWindowLayout::HintFrom(bool minimum) const
{
    const int mode = mv_ ? mv_->GetSplitMode() : 0;
    auto size = [minimum](QWidget* w) { return minimum ? w->minimumSizeHint() : w->sizeHint(); };
    const int rulers = rulers_ && rulers_->RulersShown() ? rulers_->RulerThickness() : 0;
    int width = size(vertical_).width() + 131 + rulers;
    int height = (minimum ? infoBar_->minimumSize() : infoBar_->sizeHint()).height() + 131 + rulers;
    if (mode == 1) {
        width += 2 * size(tabs_[0]).width();
        height += size(tabs_[0]).height() + 1;
    }
    return {width, height};
}

QSize ImageWindowLayout::sizeHint() const
{
    return HintFrom(false);
}

QSize ImageWindowLayout::minimumSize() const
{
    return HintFrom(true);
}

Qt::Orientations ImageWindowLayout::expandingDirections() const
{
    return Qt::Horizontal | Qt::Vertical;
}

// The layout places its children itself and lists none.
void ImageWindowLayout::addItem(QLayoutItem* item)
{
    // QLayout hands over ownership of the item, so it is deleted to avoid a leak. Deleting a
    // widget item leaves the widget alive, but a widget added this way is never placed by this
    // layout.
    delete item;
}

QLayoutItem* ImageWindowLayout::itemAt(int) const
{
    return nullptr;
}

QLayoutItem* ImageWindowLayout::takeAt(int)
{
    return nullptr;
}

int ImageWindowLayout::count() const
{
    // Must agree with itemAt and takeAt, which return null for every index. QLayout searches such
    // as indexOf therefore find no widget here, not even the tabs.
    return 0;
}

// Places the children at once instead of waiting for a posted layout request, so callers can rely
// on the new rectangles when this returns.
void ImageWindowLayout::ApplyGeometry()
{
    if (QWidget* w = Window())
        setGeometry(w->rect());
}

// Must run inside the window's paint event, as it opens a painter on the window itself. The clip
// limits the fill to the exposed region.
void ImageWindowLayout::paint(QPaintEvent* event)
{
    QWidget* w = Window();
    if (!w)
        return;
    QPainter p(w);
    p.setClipRegion(event->region());
    p.fillRect(w->rect(), w->palette().window());
}

// ---- split modes --------------------------------------------------------------

void ImageWindowLayout::UpdateArrangement()
{
    arrangement_ = splitArrangement(mv_->GetSplitDirection(), mv_->IsSwapped());
    UpdateCaptions();
}

// The old mode is read before it is overwritten, since it decides which pane the new mode
// synchronises from. BeginUpdate and EndUpdate enclose the whole change, and the signals follow
// once it is complete.
void ImageWindowLayout::SetSplitMode(int mode, int dir)
{
    if (!mv_)
        return;
    mv_->BeginUpdate();
    const int old = mv_->GetSplitMode();
    mv_->SetSplitMode(mode);
    mv_->SetSplitDirection(dir);
    int previous = 0;
    if (old == 2 && mode != 2)
        mv_->ResetPanMode();
    else
        previous = old == 1 ? currentTab_ : 0;

    if (mode == 1) {
        // currentTab_ survives the other modes, so tabbed mode reopens on the tab last selected.
        SetPanes(1, currentTab_, previous);
        SetTabsVisible(true);
        SetTitlesVisible(false);
    } else if (mode == 2 || mode == 3) {
        // The current index can be 2, which is not one of the two panes handled here, so it falls
        // back to pane 0.
        SetPanes(mode, mv_->CurrentIndex() == 2 ? 0 : mv_->CurrentIndex(), previous);
        SetTitlesVisible(true);
        SetTabsVisible(false);
    } else {
        SetPanes(0, 0, previous);
        SetTabsVisible(false);
        SetTitlesVisible(false);
    }
    // SetTitlesVisible returns early when the flag does not change, so the captions are refreshed
    // here regardless.
    UpdateCaptions();
    mv_->ApplyPendingViews();
    if (rulers_)
        rulers_->SetSplitMode(mode);
    mv_->EndUpdate();
    mv_->EmitSetBaseImage();
    mv_->EmitViewportMoved();
}

// Expects the split mode to be stored in mv_ already, because ApplyGeometry lays out for
// mv_->GetSplitMode() and not for the mode argument.
void ImageWindowLayout::SetPanes(int mode, int index, int previous)
{
    if (mode == 0) {
        mv_->SetCurrentIndex(index);
        if (index != previous)
            mv_->SyncFrom(previous, index, true);
        for (int i = 0; i < 2; ++i)
            if (GPU::FastViewport* pane = mv_->Viewport(i))
                pane->setVisible(i == index);
        ApplyGeometry();
        return;
    }
    GPU::FastViewport* master = mv_->Viewport(0);
    // The second pane is created on the first use of a mode that needs it. It stays registered
    // when mode 0 returns and is merely hidden, so later switches reuse it.
    if (!mv_->Viewport(1)) {
        auto* second = new GPU::FastViewport();
        second->setObjectName(QStringLiteral("ImageWindowSlaveViewport"));
        if (master)
            second->SetBackgroundColor(master->BackgroundColor());
        mv_->SetViewport(1, second);
        second->setVisible(index == 1);
    }
    mv_->SetCurrentIndex(index);
    if (mode == 1) {
        if (index != previous)
            mv_->SyncFrom(previous, index, true);
        for (int i = 0; i < 2; ++i)
            if (GPU::FastViewport* pane = mv_->Viewport(i))
                pane->setVisible(i == index);
    } else if (mode == 2) {
        UpdateArrangement();
        // Direction 0 gives pan mode 1 and any other direction gives -1; SetSplitDirection must
        // use the same mapping.
        const int pan = mv_->GetSplitDirection() ? -1 : 1;
        for (int i = 0; i < 2; ++i) {
            mv_->Viewport(i)->SetPanMode(pan);
            mv_->Viewport(i)->setVisible(true);
        }
        mv_->UpdateCommonPivot(previous);
    } else {
        UpdateArrangement();
        mv_->SyncFrom(previous, 2, true);
        for (int i = 0; i < 2; ++i)
            mv_->Viewport(i)->setVisible(true);
    }
    ApplyGeometry();
}

void ImageWindowLayout::SetSplitDirection(int dir)
{
    if (!mv_ || mv_->GetSplitDirection() == dir)
        return;
    mv_->SetSplitDirection(dir);
    const int mode = mv_->GetSplitMode();
    // Modes 0 and 1 show a single pane, so the direction is only stored.
    if (mode == 0 || mode == 1)
        return;
    if (mode == 2) {
        const int pan = dir ? -1 : 1;
        for (int i = 0; i < 2; ++i)
            if (GPU::FastViewport* pane = mv_->Viewport(i))
                pane->SetPanMode(pan);
    }
    const int old = arrangement_;
    UpdateArrangement();
    if (arrangement_ != old && Window() && Window()->isVisible())
        ApplyGeometry();
    if (rulers_)
        rulers_->Refresh();
    mv_->EmitViewportMoved();
    mv_->EmitDefferedUpdate(false);
}

void ImageWindowLayout::SetSwapped(bool swapped)
{
    if (!mv_ || mv_->IsSwapped() == swapped)
        return;
    mv_->SetSwapped(swapped);
    const int mode = mv_->GetSplitMode();
    if (mode == 0)
        return;
    // Swapping tabs changes only their order, which setGeometry reads from IsSwapped(); the
    // arrangement is not involved.
    if (mode == 1) {
        if (Window() && Window()->isVisible())
            ApplyGeometry();
        return;
    }
    if (mode == 2)
        mv_->SetDividerPosition(1.0 - mv_->GetDividerPosition());
    const int old = arrangement_;
    UpdateArrangement();
    // The divider keeps its place on screen, so the geometry changes with the arrangement only.
    if (arrangement_ != old)
        ApplyGeometry();
    if (mode == 2)
        mv_->ApplyPendingViews();
    if (rulers_)
        rulers_->Refresh();
    mv_->EmitViewportMoved();
    mv_->EmitDefferedUpdate(false);
}

// ---- tabs and titles --------------------------------------------------------------

void ImageWindowLayout::SwitchTab(int index)
{
    if (!mv_ || mv_->GetSplitMode() != 1 || index == currentTab_ || (index != 0 && index != 1))
        return;
    mv_->BeginUpdate();
    const int old = currentTab_;
    SetTabWeight(old, false);
    SetTabWeight(index, true);
    currentTab_ = index;
    mv_->SetCurrentIndex(index);
    mv_->SyncFrom(old, index, true);
    for (int i = 0; i < 2; ++i)
        if (GPU::FastViewport* pane = mv_->Viewport(i))
            pane->setVisible(i == index);
    // The pane just shown may still carry a rectangle from an earlier window size.
    ApplyGeometry();
    mv_->ApplyPendingViews();
    mv_->EmitSetBaseImage();
    mv_->EndUpdate();
}

// Outside mode 1 this preselects the tab that SetSplitMode will open. In mode 1 it only checks the
// button and leaves currentTab_ alone, since SwitchTab would otherwise see no change and skip the
// pane switch.
void ImageWindowLayout::SetTabButton(int index)
{
    index &= 1;
    if (mv_ && mv_->GetSplitMode() != 1 && index != currentTab_) {
        SetTabWeight(currentTab_, false);
        SetTabWeight(index, true);
        currentTab_ = index;
    }
    tabs_[index]->setChecked(true);
}

void ImageWindowLayout::SetTabsVisible(bool visible)
{
    tabs_[0]->setVisible(visible);
    tabs_[1]->setVisible(visible);
}

// Each title goes to an outer corner of its own pane. With pane 1 first and the panes side by
// side, pane 1 gets bottom-left and pane 0 bottom-right. When titles are off the caption text is
// emptied and the alignment is left as it was.
void ImageWindowLayout::UpdateCaptions()
{
    if (!mv_)
        return;
    const bool shown = titlesVisible_ && mv_->GetSplitMode() > 1;
    const bool stacked = isStacked(arrangement_);
    const int first = paneOneFirst(arrangement_) ? 1 : 0;
    for (int i = 0; i < 2; ++i) {
        GPU::FastViewport* pane = mv_->Viewport(i);
        if (!pane)
            continue;
        const bool isFirst = i == first;
        // Side by side: bottom-left and bottom-right; stacked: top-left and bottom-left.
        const Qt::Alignment align = stacked ? (isFirst ? Qt::AlignTop | Qt::AlignLeft : Qt::AlignBottom | Qt::AlignLeft)
                                            : (isFirst ? Qt::AlignBottom | Qt::AlignLeft
                                                       : Qt::AlignBottom | Qt::AlignRight);
        GPU::ViewportCaption& caption = GPU::ViewportCaption::Of(*pane);
        if (shown) {
            GPU::CaptionStyle style = caption.GetCaptionStyle();
            style.alignment = std::uint32_t(align);
            caption.SetCaptionStyle(style);
        }
        caption.SetCaption(shown ? translatedTitle(titles_[i]) : QString());
    }
}

void ImageWindowLayout::SetTitlesVisible(bool visible)
{
    if (titlesVisible_ == visible || !mv_)
        return;
    // Must be set before the calls below, as UpdateCaptions and UpdateSplitterColor both read it.
    titlesVisible_ = visible;
    UpdateCaptions();
    GPU::FastViewport* divider = mv_->DividerViewport();
    GPU::Decoration& line = mv_->DividerDecoration();
    divider->setVisible(visible);
    line.SetVisible(visible);
    if (visible)
        UpdateSplitterColor();
}

void ImageWindowLayout::SetPaneTitle(int index, const QString& title)
{
    index &= 1;
    if (titles_[index] == title)
        return;
    // Kept untranslated so that Retranslate can look it up again after a language change.
    titles_[index] = title;
    tabs_[index]->setText(translatedTitle(title));
    UpdateCaptions();
}

void ImageWindowLayout::Retranslate()
{
    for (int i = 0; i < 2; ++i)
        tabs_[i]->setText(translatedTitle(titles_[i]));
    UpdateCaptions();
}

void ImageWindowLayout::UpdateSplitterColor()
{
    if (!mv_ || !titlesVisible_)
        return;
    QWidget* w = Window();
    // Filling the divider with the window's own background leaves just the line visible against
    // it.
    if (w)
        mv_->DividerViewport()->SetBackgroundColor(w->palette().window().color());
    const int role = mv_->GetSplitMode() == 2 ? 68 : 69;
    GPU::Decoration& line = mv_->DividerDecoration();
    line.MarkChanged();
    line.SetShapeColor(MultiViewport::kDividerLineId, Orvik::Style::color(role, QColor(136, 136, 136)));
    line.Update();
}

// ---- divider --------------------------------------------------------------

bool ImageWindowLayout::IsSplit() const
{
    return mv_ && mv_->GetSplitMode() == 2;
}

void ImageWindowLayout::SetDividerPosition(double position)
{
    if (!mv_)
        return;
    // Clamping before comparing means that dragging on beyond the limit yields the same value
    // again and triggers no new layout.
    position = clampDividerPosition(position);
    if (std::fabs(position - mv_->GetDividerPosition()) <= 1e-6)
        return;
    mv_->SetDividerPosition(position);
    if (IsSplit() && Window() && Window()->isVisible())
        ApplyGeometry();
}

// Remembers the starting point and position so that each move is measured from the start. Rounding
// then does not add up over a long drag, and points passed later must use the same coordinates as
// this one.
void ImageWindowLayout::BeginDividerDrag(const IPoint& point)
{
    dragging_ = true;
    dragStart_ = point;
    dragStartPosition_ = mv_ ? mv_->GetDividerPosition() : 0.5;
}

double ImageWindowLayout::DividerPositionAt(const IPoint& point) const
{
    const GPU::GPUWidget* gpu = Gpu();
    if (!gpu)
        return 0.5;
    return dividerPositionAt(dragStart_, dragStartPosition_, point, ISize{gpu->width(), gpu->height()},
                             arrangement_);
}

void ImageWindowLayout::DragDivider(const IPoint& point)
{
    SetDividerPosition(DividerPositionAt(point));
}

void ImageWindowLayout::EndDividerDrag(const IPoint& point)
{
    // Cleared first, so IsDraggingDivider() is already false during the final layout.
    dragging_ = false;
    SetDividerPosition(DividerPositionAt(point));
}

// ---- progress widget --------------------------------------------------------------

void ImageWindowLayout::SetProgressWidget(QWidget* widget)
{
    if (widget == progress_)
        return;
    if (progress_) {
        progress_->setProperty("ReshowProgress", QVariant());
        if (!progress_->isHidden())
            progress_->hide();
        progress_ = nullptr;
    }
    if (!widget)
        return;
    // A widget placed by another widget's layout would be fought over.
    QWidget* parent = widget->parentWidget();
    if (parent && parent->layout() && parent->layout()->indexOf(widget) >= 0) {
        qCDebug(Orvik::GPU::lcDv) << "ProgressWidget has parent layout";
        return;
    }
    progress_ = widget;
    // Hidden before the flags change because setWindowFlags turns it into a top-level window;
    // ShowProgressWidget brings it up later.
    widget->hide();
    const Qt::WindowFlags floating = Qt::Tool | Qt::FramelessWindowHint;
    if (widget->windowFlags() != floating)
        widget->setWindowFlags(floating);
}

void ImageWindowLayout::ShowProgressWidget()
{
    if (!progress_ || !progress_->isHidden())
        return;
    QWidget* w = Window();
    if (!w || !w->isVisible()) {
        // The request is recorded on the widget as a property, as a floating tool window must not
        // appear without its image window.
        progress_->setProperty("ReshowProgress", true);
        return;
    }
    progress_->setProperty("ReshowProgress", QVariant());
    progress_->setProperty("RefreshGeomety", true);
    progress_->show();
    // A widget with its own layout is not placed at once; the property set above stays until
    // RefreshProgressGeometry runs.
    if (QLayout* own = progress_->layout())
        own->invalidate();
    else
        RefreshProgressGeometry();
    progress_->raise();
}

// Returns true only when the widget was actually moved or resized. The position is global because
// the widget is a top-level window. Its height is the hint but at least 24, so a hint of 18 gives
// 24 and 40 stays 40.
bool ImageWindowLayout::RefreshProgressGeometry()
{
    if (!progress_)
        return false;
    progress_->setProperty("RefreshGeomety", QVariant());
    GPU::GPUWidget* gpu = Gpu();
    if (!gpu)
        return false;
    const QPoint p = gpu->mapToGlobal(QPoint(0, 0));
    const int h = std::max(kProgressMinHeight, progress_->sizeHint().height());
    const QRect want(p.x(), p.y(), gpu->width(), h);
    if (progress_->geometry() == want)
        return false;
    progress_->setGeometry(want);
    return true;
}

} // namespace Orvik::DataView
