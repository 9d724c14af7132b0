/*
 * Holds two panes and a divider viewport on one GPU widget and answers view questions for them as
 * if they were a single view. SetWidget and SetViewport may come in either order, since each
 * attaches whatever the other has already supplied. In mode 1 the current pane answers; in mode 2
 * the panes are parts of one combined view, whose coordinates differ from a pane's own by the
 * shift that PaneRect yields. The mapping methods go through the active pane and add or subtract
 * that shift. direction_ 0 places the panes side by side, other values one above the other.
 */
#include "view/MultiViewport.h"

#include "view/FastViewport.h"
#include "view/GPUWidget.h"

#include <QApplication>

#include <algorithm>

namespace Orvik::DataView {

using GPU::FastViewport;

MultiViewport::MultiViewport(QObject* parent) : QObject(parent)
{
    divider_ = new FastViewport();
    divider_->setObjectName(QStringLiteral("SplitterLine"));
    dividerLine_.Reset(GPU::cDecoShape::kColored, 1.0f, false, 4);
    // The line starts with no length; its id lets it be found again later.
    dividerLine_.AddLine(0, 0, 0, 0, true, kDividerLineId);
    dividerLine_.Refresh();
    divider_->ConnectDecoration(&dividerLine_);
}

MultiViewport::~MultiViewport()
{
    for (FastViewport*& pane : panes_) {
        // Signals are cut before the delete, so a dying pane cannot call back into this
        // half-destroyed object.
        if (pane)
            disconnect(pane, nullptr, this, nullptr);
        delete pane;
        pane = nullptr;
    }
    // The line is a member and outlives this body, but the divider must let go of it before being
    // deleted.
    divider_->DisconnectDecoration(&dividerLine_);
    delete divider_;
}

// ---- widget and panes

void MultiViewport::SetWidget(GPU::GPUWidget* widget)
{
    if (widget == widget_)
        return;
    // The viewports leave the old widget before they join the new one, and the old widget's
    // signals no longer arrive here.
    if (widget_) {
        disconnect(widget_, nullptr, this, nullptr);
        for (FastViewport* v : {panes_[0], panes_[1], divider_})
            if (v)
                v->SetWidget(nullptr);
    }
    widget_ = widget;
    if (!widget_)
        return;
    for (FastViewport* v : {panes_[0], panes_[1], divider_})
        if (v)
            v->SetWidget(widget_);
    connect(widget_, &GPU::GPUWidget::ResizeGPU, this, &MultiViewport::OnResizeGPU);
    connect(widget_, &QObject::destroyed, this, &MultiViewport::OnDestroyedGPU);
}

void MultiViewport::OnDestroyedGPU()
{
    // The widget is half gone: nothing may call into it. Each viewport
    // follows its widget's destruction and forgets it by itself.
    widget_ = nullptr;
}

// Takes ownership of viewport; null empties the slot. An index other than 0 or 1, or the pane
// already there, changes nothing.
void MultiViewport::SetViewport(int index, FastViewport* viewport)
{
    if (index < 0 || index > 1 || panes_[index] == viewport)
        return;
    if (FastViewport* old = panes_[index]) {
        old->SetWidget(nullptr);
        disconnect(old, nullptr, this, nullptr);
        // Deferred deletion lets a signal handler of the old pane that is still running finish
        // first.
        old->deleteLater();
    }
    panes_[index] = viewport;
    if (!viewport)
        return;
    if (widget_)
        viewport->SetWidget(widget_);
    connect(viewport, &FastViewport::SetBaseImage, this, &MultiViewport::OnSetBaseImage);
    connect(viewport, &FastViewport::ImageZoomed, this, &MultiViewport::OnImageZoomed);
    connect(viewport, &FastViewport::ViewportSized, this, &MultiViewport::OnViewportSized);
    connect(viewport, &FastViewport::ViewportMoved, this, &MultiViewport::OnViewportMoved);
    // Only pane 0 is listened to: its background is copied to pane 1, and a scheme signal from
    // pane 1 would not be passed on.
    if (index == 0)
        connect(viewport, &FastViewport::EffectSchemeChanged, this, &MultiViewport::OnEffectSchemeChanged);
}

FastViewport* MultiViewport::Viewport(int index) const
{
    return index == 0 || index == 1 ? panes_[index] : nullptr;
}

FastViewport* MultiViewport::CurrentViewport() const
{
    return Viewport(current_);
}

int MultiViewport::ActiveIndex() const
{
    // Outside mode 1 pane 0 stands for the view, whichever pane is current.
    return mode_ == 1 ? current_ : 0;
}

int MultiViewport::IndexOf(const FastViewport* viewport) const
{
    // The null test matters because an empty slot would otherwise match a null argument. The
    // result 2 means neither pane, and Viewport(2) gives null.
    if (viewport && viewport == panes_[0])
        return 0;
    if (viewport && viewport == panes_[1])
        return 1;
    return 2;
}

FastViewport* MultiViewport::ViewportAt(const IPoint& global, bool includeDivider) const
{
    // A point covered by another widget or window belongs to no viewport, even if it lies within a
    // pane's bounds.
    if (!widget_ || QApplication::widgetAt(QPoint(global.x, global.y)) != widget_)
        return nullptr;
    auto contains = [&](FastViewport* v) {
        if (!v || !v->IsShown())
            return false;
        const IPoint p = v->MapFromGlobal(global);
        const ISize s = v->GetViewportSize();
        // The right and bottom edges are exclusive, so a point on a shared border is not claimed
        // by both neighbours.
        return p.x >= 0 && p.y >= 0 && p.x < s.width && p.y < s.height;
    };
    for (FastViewport* pane : panes_)
        if (contains(pane))
            return pane;
    if (includeDivider && contains(divider_))
        return divider_;
    return nullptr;
}

void MultiViewport::SetMouseTracking(bool on)
{
    if (widget_)
        widget_->setMouseTracking(on);
}

void MultiViewport::Repaint(int deferMS)
{
    for (FastViewport* pane : panes_)
        if (pane)
            pane->Repaint(deferMS);
    if (divider_->IsShown())
        divider_->Repaint(deferMS);
}

void MultiViewport::OnEffectSchemeChanged(int effect)
{
    if (effect == FastViewport::kSchemeBackground && panes_[0] && panes_[1])
        panes_[1]->SetBackgroundColor(panes_[0]->BackgroundColor());
    emit EffectSchemeChanged(effect);
}

// ---- the view of the active pane

bool MultiViewport::HasImage() const
{
    auto has = [](const FastViewport* v) { return v && v->HasImage(); };
    if (current_ == 0 || current_ == 1) {
        if (has(panes_[current_]))
            return true;
        // In mode 1 only the current pane counts; in other modes an image in the other pane is
        // enough.
        return mode_ != 1 && has(panes_[1 - current_]);
    }
    // Reached when current_ names neither pane, which in mode 1 means no image.
    return mode_ != 1 && (has(panes_[0]) || has(panes_[1]));
}

ISize MultiViewport::GetImageSize() const
{
    const FastViewport* pane = ActivePane();
    return pane ? pane->GetImageSize() : ISize{0, 0};
}

IRect MultiViewport::GetImageRect() const
{
    const ISize s = GetImageSize();
    return IRect(0, 0, s.width, s.height);
}

DPoint MultiViewport::GetScaledImageSize() const
{
    const FastViewport* pane = ActivePane();
    return pane ? pane->GetScaledImageSize() : DPoint{0, 0};
}

DPoint MultiViewport::GetImagePivot() const
{
    // A combined view has one pivot of its own, kept apart from the pivots of its panes.
    if (mode_ == 2)
        return common_;
    const FastViewport* pane = ActivePane();
    return pane ? pane->GetPivot() : DPoint{0, 0};
}

DPoint MultiViewport::GetImageScale() const
{
    const FastViewport* pane = ActivePane();
    // Without a pane the scale is 1, not 0, so callers can still divide by it.
    return pane ? pane->GetScales() : DPoint{1, 1};
}

double MultiViewport::GetImageZoom() const
{
    const FastViewport* pane = ActivePane();
    if (!pane)
        return 1.0;
    // In a combined view with panes side by side, the vertical scale is taken as the zoom.
    return mode_ == 2 && direction_ == 0 ? pane->GetScales().y : pane->GetScale();
}

ISize MultiViewport::GetCombinedSize() const
{
    if (mode_ != 2) {
        const FastViewport* pane = ActivePane();
        return pane ? pane->GetViewportSize() : ISize{0, 0};
    }
    const ISize a = panes_[0] ? panes_[0]->GetViewportSize() : ISize{0, 0};
    const ISize b = panes_[1] ? panes_[1]->GetViewportSize() : ISize{0, 0};
    const double d = GetDividerPosition();
    // With the divider at either end one pane fills the view, so the larger extent is used and a
    // size left in the other pane is not added. Otherwise widths of 400 and 600 side by side make
    // 1000; the divider's own width is not counted.
    const bool oneShown = d == 0.0 || d == 1.0;
    auto along = [&](int x, int y) { return oneShown ? std::max(x, y) : x + y; };
    if (direction_ == 0)
        return {along(a.width, b.width), std::max(a.height, b.height)};
    return {std::max(a.width, b.width), along(a.height, b.height)};
}

// Gives the combined view's rectangle in the pane's own pixels. The pane that comes first starts
// at 0; for the second, the origin lies before the pane and is negative.
DRect MultiViewport::PaneRect(int index) const
{
    const FastViewport* pane = Viewport(index);
    const ISize combined = GetCombinedSize();
    const ISize own = pane ? pane->GetViewportSize() : ISize{0, 0};
    const double d = GetDividerPosition();
    const double s = swapped_ ? 1.0 : -1.0;
    const double k = index == 0 ? 1.0 - d : d;
    // Unswapped, pane 0 comes second and pane 1 first; swapped, the reverse. k drops to 0 when the
    // divider is at the end where this pane needs no offset: 1 for pane 0, 0 for pane 1.
    const bool second = (index == 0 ? s : -s) * k < 0;
    double ox = 0, oy = 0;
    if (second) {
        // For a pane 400 wide in a combined width of 1000, ox is -600 less the divider width: the
        // first pane and the divider lie to its left.
        if (direction_ == 0)
            ox = own.width - combined.width - kDividerWidth;
        else
            oy = own.height - combined.height - kDividerWidth;
    }
    return DRect(ox, oy, combined.width + ox, combined.height + oy);
}

DPoint MultiViewport::CombinedShift(bool paneLocal) const
{
    // Callers that want a pane's own pixels, and modes without a combined view, get no shift.
    if (mode_ != 2 || paneLocal)
        return {0, 0};
    const DRect r = PaneRect(ActiveIndex());
    return {r.left, r.top};
}

DPoint MultiViewport::ImageToView(const DPoint& image, bool paneLocal) const
{
    const FastViewport* pane = ActivePane();
    if (!pane)
        return {0, 0};
    const DPoint v = pane->ImageToView(image, nullptr);
    const DPoint shift = CombinedShift(paneLocal);
    // Subtracting the negative origin moves a point of the second pane on past the first pane and
    // the divider.
    return {v.x - shift.x, v.y - shift.y};
}

DRect MultiViewport::MapRectToView(const DRect& image, bool paneLocal) const
{
    const FastViewport* pane = ActivePane();
    if (!pane)
        return DRect();
    const DRect v = pane->MapRectToView(image, nullptr);
    const DPoint shift = CombinedShift(paneLocal);
    return DRect(v.left - shift.x, v.top - shift.y, v.right - shift.x, v.bottom - shift.y);
}

DPoint MultiViewport::ViewToImage(const DPoint& view, bool paneLocal) const
{
    const FastViewport* pane = ActivePane();
    if (!pane)
        return {0, 0};
    const DPoint shift = CombinedShift(paneLocal);
    // The inverse of ImageToView: the shift is added back before the pane maps the point, since
    // the pane knows only its own pixels.
    return pane->ViewToImage(DPoint{view.x + shift.x, view.y + shift.y}, nullptr);
}

DRect MultiViewport::MapRectToImage(const DRect& view, bool paneLocal) const
{
    const FastViewport* pane = ActivePane();
    if (!pane)
        return DRect();
    const DPoint shift = CombinedShift(paneLocal);
    return pane->MapRectToImage(
        DRect(view.left + shift.x, view.top + shift.y, view.right + shift.x, view.bottom + shift.y), nullptr);
}

DRect MultiViewport::VisibleImageRect(bool clip) const
{
    const FastViewport* pane = ActivePane();
    if (!pane)
        return DRect();
    if (mode_ != 2)
        return pane->VisibleImageRect(nullptr, clip);
    // The whole combined rectangle is mapped through one pane, so the result also covers the part
    // shown by the other. It can reach beyond the image, which is why clip cuts it afterwards.
    DRect r = pane->MapRectToImage(PaneRect(ActiveIndex()), nullptr);
    if (clip) {
        const ISize s = pane->GetImageSize();
        r = DRect::intersected(r, DRect(0, 0, s.width, s.height));
    }
    return r;
}

} // namespace Orvik::DataView
