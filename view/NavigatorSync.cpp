// The navigator following its multi-viewport: ratios, the frame and shade,
// the zoom controls, and dragging the frame.
#include "view/Navigator.h"

#include "gui/style/StylePalette.h"
#include "gui/style/StyleServices.h"
#include "gui/widgets/SkinnedSlider.h"
#include "view/FastViewport.h"
#include "view/GPUWidget.h"
#include "view/MultiViewport.h"
#include "view/ZoomSteps.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLocale>
#include <QMouseEvent>
#include <QToolButton>

#include <cmath>

namespace Orvik::DataView {

namespace {

constexpr int kFrameId = -1;
constexpr int kFrameColorRole = 87;

int roundAway(double v)
{
    return int(std::lround(v));
}

} // namespace

bool Navigator::followsImage() const
{
    return followed_ && followed_->HasImage();
}

void Navigator::hideDecorations()
{
    frame_.SetVisible(false);
    shade_.SetVisible(false);
}

void Navigator::endDrag()
{
    dragging_ = false;
}

// Takes the colours and patterns from pane 0, but keeps both checker sizes at 4 whatever the pane
// uses.
void Navigator::copySchemes()
{
    GPU::FastViewport* pane = followed_ ? followed_->Viewport(0) : nullptr;
    if (!pane || !viewport_)
        return;
    viewport_->SetOverlayColor(pane->OverlayColor());
    viewport_->SetStripeScheme(pane->GetStripeScheme());
    GPU::FastViewport::sEffectScheme alt = pane->GetAltCheckerScheme();
    alt.size = 4;
    viewport_->SetAltCheckerScheme(alt);
    GPU::FastViewport::sEffectScheme checker = pane->GetCheckerScheme();
    checker.size = 4;
    viewport_->SetCheckerScheme(checker);
}

// Drops the old connections before taking the new viewport, so a signal from the old one can no
// longer move the frame. With null, the 1.0 passed on disables the controls and resets them to
// 100%.
void Navigator::SetMultiViewport(MultiViewport* mv)
{
    if (mv == followed_)
        return;
    if (followed_)
        disconnect(followed_, nullptr, this, nullptr);
    endDrag();
    hideDecorations();
    followed_ = mv;
    if (!mv) {
        OnSyncImageZoomed(1.0);
        return;
    }
    // By the time destroyed arrives only the QObject part is left, so this clears the pointer and
    // calls nothing on the viewport.
    connect(mv, &QObject::destroyed, this, [this] {
        followed_ = nullptr;
        endDrag();
        hideDecorations();
    });
    connect(mv, &MultiViewport::SetBaseImage, this, &Navigator::OnSetBaseImage);
    connect(mv, &MultiViewport::ImageZoomed, this, &Navigator::OnSyncImageZoomed);
    connect(mv, &MultiViewport::ViewportSized, this, &Navigator::OnSyncVRect);
    connect(mv, &MultiViewport::ViewportMoved, this, &Navigator::OnSyncVRect);
    connect(mv, &MultiViewport::EffectSchemeChanged, this, &Navigator::OnSyncViewportEffectSchemeChanged);
    copySchemes();
    OnSyncImageZoomed(mv->GetImageZoom());
    // Drawn directly, because syncVRect redraws the frame only for a signal and once fitted_ is
    // set.
    if (mv->HasImage())
        UpdateFrame();
}

void Navigator::OnSyncViewportEffectSchemeChanged(int effect)
{
    GPU::FastViewport* pane = followed_ ? followed_->Viewport(0) : nullptr;
    if (!pane || !viewport_)
        return;
    switch (effect) {
    case GPU::FastViewport::kSchemeBackground:
        viewport_->SetBackgroundColor(pane->BackgroundColor());
        break;
    case GPU::FastViewport::kSchemeChecker: {
        GPU::FastViewport::sEffectScheme s = pane->GetCheckerScheme();
        s.size = 4;
        viewport_->SetCheckerScheme(s);
        break;
    }
    case GPU::FastViewport::kSchemeAltChecker: {
        GPU::FastViewport::sEffectScheme s = pane->GetAltCheckerScheme();
        s.size = 4;
        viewport_->SetAltCheckerScheme(s);
        break;
    }
    case GPU::FastViewport::kSchemeOverlay:
        viewport_->SetOverlayColor(pane->OverlayColor());
        break;
    case GPU::FastViewport::kSchemeStripes:
        viewport_->SetStripeScheme(pane->GetStripeScheme());
        break;
    default:
        break;
    }
}

void Navigator::setControlsEnabled(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(zoomBox_), static_cast<QWidget*>(slider_),
                       static_cast<QWidget*>(zoomOut_), static_cast<QWidget*>(zoomIn_)})
        if (w->isEnabled() != on)
            w->setEnabled(on);
}

// sender() is set only while a slot started by a signal runs, including direct calls made inside
// it, so a plain call refreshes ratios and controls without redrawing the frame.
void Navigator::OnSyncVRect()
{
    syncVRect(sender() != nullptr);
}

void Navigator::syncVRect(bool fromSignal)
{
    // The ratios turn navigator image pixels into main image pixels: 8000 wide against 1000 gives
    // 8. They stay 1 for equal sizes, and for an empty navigator image, which would mean dividing
    // by zero.
    ratioX_ = ratioY_ = 1.0;
    if (followsImage() && viewport_) {
        const ISize main = followed_->GetImageSize();
        const ISize nav = viewport_->GetImageSize();
        if (main != nav && !nav.isEmpty()) {
            ratioX_ = double(main.width) / nav.width;
            ratioY_ = double(main.height) / nav.height;
        }
    }
    if (followsImage()) {
        setControlsEnabled(true);
        if (fromSignal && fitted_)
            UpdateFrame();
    } else {
        setControlsEnabled(false);
        endDrag();
        hideDecorations();
    }
}

void Navigator::OnSyncImageZoomed(double z)
{
    syncVRect(sender() != nullptr);
    // Without an image only the reset value 1.0 reaches the controls.
    if (!followsImage() && z != 1.0)
        return;
    const double position = zoomToSliderPosition(z);
    // Signals are blocked so that showing the zoom is not taken for a user's change and sent back
    // to the viewport; the earlier blocked state is put back afterwards.
    const bool sliderBlocked = slider_->blockSignals(true);
    slider_->setValue(slider_->minimum() + int((slider_->maximum() - slider_->minimum()) * position));
    slider_->blockSignals(sliderBlocked);
    const bool boxBlocked = zoomBox_->blockSignals(true);
    // Rounded to a tenth of a percent: 0.33333 becomes 333 tenths and shows as 33.3%.
    zoomBox_->setEditText(QStringLiteral("%1%").arg(std::round(z * 1000.0) / 10.0));
    zoomBox_->blockSignals(boxBlocked);
}

// Maps the main view's visible rectangle into the panel, places the frame there and shades the
// rest of the image. The ratios must be current, so syncVRect sets them before calling here.
void Navigator::UpdateFrame()
{
    if (!followed_ || !viewport_)
        return;
    DRect visible = followed_->VisibleImageRect(true);
    const ISize paneSize = followed_->GetCombinedSize();
    if (visible.isEmpty() || paneSize.width <= 0 || paneSize.height <= 0) {
        hideDecorations();
        return;
    }
    // From main image pixels to navigator image pixels: with a ratio of 8, a left edge of 1600
    // becomes 200.
    visible = {visible.left / ratioX_, visible.top / ratioY_, visible.right / ratioX_, visible.bottom / ratioY_};
    DRect view = viewport_->MapRectToView(visible);
    view.left -= 1;
    view.right += 1;
    if (!Style::isModernStyle()) {
        view.top -= 1;
        view.bottom += 1;
    }
    const QColor color = dragging_ ? dragColor_
                                   : (Style::isModernStyle() ? Style::color(kFrameColorRole, frameColor_) : frameColor_);
    frame_.MarkChanged();
    frame_.SetShapeColor(kFrameId, color);
    frame_.UpdateArea(kFrameId, 0, 0, view.width() - 1, view.height() - 1, false);
    frame_.SetTransform(DAffineTransform::translation(view.left, view.top));
    frame_.SetVisible(true);
    frame_.Update();

    const ISize navImage = viewport_->GetImageSize();
    const DRect imageView = viewport_->MapRectToView(DRect(0, 0, navImage.width, navImage.height));
    const IRect outer{roundAway(imageView.left), roundAway(imageView.top), roundAway(imageView.right),
                      roundAway(imageView.bottom)};
    const IRect inner{roundAway(view.left), roundAway(view.top), roundAway(view.right), roundAway(view.bottom)};
    IRect parts[4];
    // What is left of the image outside the frame is at most four rectangles, given the shape ids
    // 1 to 4.
    const int n = IRect::subtract(outer, inner, parts);
    shade_.MarkChanged();
    for (int j = 0; j < 4; ++j) {
        if (j < n) {
            shade_.SetShapeColor(j + 1, shadeColor_);
            shade_.UpdateArea(j + 1, parts[j].left, parts[j].top, parts[j].right - 1, parts[j].bottom - 1, true);
        }
        // Ids beyond n are hidden, or a rectangle from an earlier, larger result would stay on
        // screen.
        shade_.SetShapeVisible(j + 1, j < n);
    }
    shade_.SetVisible(true);
    shade_.Update();
}

// Reverses UpdateFrame's mapping: a navigator image point of 200, 100 with ratios of 8 is 1600,
// 800 in the main image. viewport_ must not be null.
DPoint Navigator::imagePointAt(const QPoint& local) const
{
    const DPoint p = viewport_->ViewToImage(DPoint{double(local.x()), double(local.y())});
    return {p.x * ratioX_, p.y * ratioY_};
}

// Turns left button drags over the GPU widget into pivot changes. Presses and the release that
// ends a drag are consumed; moves still go on to the base class.
bool Navigator::eventFilter(QObject* watched, QEvent* e)
{
    if (watched != gpu_ || !viewport_ || !followsImage() || !isEnabled())
        return QFrame::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() != Qt::LeftButton)
            break;
        // Set before the frame is drawn, so UpdateFrame picks the drag colour.
        dragging_ = true;
        const DPoint p = imagePointAt(me->pos());
        const std::vector<int> hits = frame_.HitTest({double(me->pos().x()), double(me->pos().y())}, 0);
        const bool inside = std::find(hits.begin(), hits.end(), kFrameId) != hits.end();
        if (!inside) {
            // Jump: centre the window on the clicked point.
            dragOffsetX_ = dragOffsetY_ = 0.0;
            frame_.SetVisible(false);
            followed_->SetImagePivot(p, true);
        } else {
            const DPoint pivot = followed_->GetImagePivot();
            // Keeps the grip where the frame was taken: pivot 500 and pointer 480 give 20, so
            // moving to 530 sets the pivot to 550 and the frame does not jump.
            dragOffsetX_ = pivot.x - p.x;
            dragOffsetY_ = pivot.y - p.y;
            UpdateFrame();
        }
        return true;
    }
    case QEvent::MouseMove:
        if (dragging_) {
            const DPoint p = imagePointAt(static_cast<QMouseEvent*>(e)->pos());
            followed_->SetImagePivot({p.x + dragOffsetX_, p.y + dragOffsetY_}, true);
        }
        break;
    case QEvent::MouseButtonRelease:
        if (dragging_ && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
            // Cleared first so the frame returns to its normal colour. The deferred update is sent
            // once here, not on each move.
            dragging_ = false;
            UpdateFrame();
            followed_->EmitDefferedUpdate(false);
            return true;
        }
        break;
    default:
        break;
    }
    return QFrame::eventFilter(watched, e);
}

// Steps from the viewport's own zoom, not from the rounded text in the box. The controls are not
// written here; they follow through ImageZoomed.
void Navigator::OnZoomButtonIn()
{
    if (!followsImage())
        return;
    followed_->SetImageZoom(nextZoomStep(followed_->GetImageZoom()), true);
    followed_->EmitDefferedUpdate(true);
}

void Navigator::OnZoomButtonOut()
{
    if (!followsImage())
        return;
    followed_->SetImageZoom(previousZoomStep(followed_->GetImageZoom()), true);
    followed_->EmitDefferedUpdate(true);
}

// Reverses the position sum in OnSyncImageZoomed: 40000 on a range of 0 to 160000 is 0.25. The
// range must not be empty. No deferred update is sent; OnDefferedEndDrag does that.
void Navigator::OnZoomSlider(int value)
{
    if (!followsImage())
        return;
    const double position = double(value - slider_->minimum()) / (slider_->maximum() - slider_->minimum());
    followed_->SetImageZoom(sliderPositionToZoom(position), true);
}

void Navigator::OnDefferedEndDrag()
{
    if (followsImage())
        followed_->EmitDefferedUpdate(false);
}

void Navigator::OnZoomEdit()
{
    if (!followsImage() || zoomBox_->view()->isVisible())
        return;
    const QString text = zoomBox_->currentText();
    if (text == fitText_) {
        followed_->Fit2Viewport(false);
        // Replaces the fit text with the percentage that fitting gave.
        OnSyncImageZoomed(followed_->GetImageZoom());
        followed_->EmitDefferedUpdate(true);
        return;
    }
    const int percent = text.indexOf(QLatin1Char('%'));
    bool ok = false;
    // The percent sign is optional: "50 %" and "50" both give 50. Text that is not a number leaves
    // the zoom alone.
    double number = locale().toDouble((percent >= 0 ? text.left(percent) : text).trimmed(), &ok);
    if (!ok || !std::isfinite(number))
        return;
    number = std::round(number * 10.0) / 10.0;
    // Compared in tenths of a percent. At a zoom of one third the box shows 33.3%, and both sides
    // come to 333, so confirming that text does not change the exact zoom.
    if (std::lround(number * 10.0) != std::lround(followed_->GetImageZoom() * 1000.0)) {
        followed_->SetImageZoom(number / 100.0, true);
        followed_->EmitDefferedUpdate(true);
    }
}

void Navigator::OnFitImage()
{
    if (!viewport_ || !viewport_->HasImage())
        return;
    // Set before the sync below, which draws the frame only once this is true.
    fitted_ = true;
    viewport_->FitImage(false);
    if (followed_)
        OnSyncImageZoomed(followed_->GetImageZoom());
}

void Navigator::OnSetBaseImage()
{
    OnSyncImageZoomed(followed_ ? followed_->GetImageZoom() : 1.0);
    if (viewport_)
        viewport_->RequestRepaint(true);
}

} // namespace Orvik::DataView
