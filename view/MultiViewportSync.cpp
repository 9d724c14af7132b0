// The multi-viewport's view requests, how the other pane follows the pane
// being changed, the common pivot of split mode, and fitting.
#include "view/MultiViewport.h"

#include "view/FastViewport.h"
#include "view/GPUWidget.h"

#include <algorithm>
#include <cmath>

namespace Orvik::DataView {

using GPU::FastViewport;

namespace {

// The single-precision 1e-6 widened, as the viewport compares scales.
constexpr double kScaleEpsilon = 9.999999974752427e-7;

DPoint times(const DPoint& a, const DPoint& b)
{
    return {a.x * b.x, a.y * b.y};
}

// With b taken from SizeRatio this converts a pivot into the other image's pixels; b must have no
// zero component.
DPoint over(const DPoint& a, const DPoint& b)
{
    return {a.x / b.x, a.y / b.y};
}

// The scale a pane ends with after SetPivotScale (scale, testZoomRange).
DPoint resultingScale(const FastViewport& pane, const DPoint& scale, bool testZoomRange)
{
    // A scale that matches within the epsilon is returned unchanged, so unequal x and y survive.
    // Otherwise only scale.x counts, for both axes.
    const DPoint now = pane.GetScales();
    if (std::fabs(now.x - scale.x) <= kScaleEpsilon && std::fabs(now.y - scale.y) <= kScaleEpsilon)
        return now;
    double v = FastViewport::NormalizeScale(scale.x, testZoomRange);
    if (v < kScaleEpsilon)
        v = kScaleEpsilon;
    else if (v > 0.9999989867210388 && v < 1.000001)
        v = 1.0;
    return {v, v};
}

} // namespace

// ---- split mode's common pivot

DPoint MultiViewport::SizeRatio(int a, int b) const
{
    const FastViewport* pa = Viewport(a);
    const FastViewport* pb = Viewport(b);
    if (!pa || !pb || !pa->HasImage() || !pb->HasImage())
        return {1, 1};
    const ISize sa = pa->GetImageSize(), sb = pb->GetImageSize();
    // Images 4000 and 2000 wide give 2 for (0, 1) and 0.5 for (1, 0). Pivot 1000 at scale 0.5 in
    // the first then matches pivot 500 at scale 1 in the second.
    return {double(sa.width) / sb.width, double(sa.height) / sb.height};
}

// Clamps the common pivot to pane 0's image, then shifts it by the distance between the centres of
// the pane and the combined area. For a pane 400 wide at the left of an area from 0 to 800, at
// scale 2, the shift is (400 - 200) / 2 = 100 image pixels to the left.
DPoint MultiViewport::PanePivotFromCommon(const DPoint& common, const DPoint& scale, const DRect& paneArea,
                                          const ISize& paneSize) const
{
    const ISize image = panes_[0] ? panes_[0]->GetImageSize() : ISize{0, 0};
    // The combined area stays over the image as far as it can.
    auto clamp = [](double p, double imageExtent, double areaExtent) {
        // m is half the visible extent in image pixels, or half the image if that is smaller. An
        // image of 1000 under an area of 400 allows 200 to 800; an image of 300 is held at its
        // centre, 150.
        const double m = 0.5 * std::min(imageExtent, areaExtent);
        if (p > imageExtent - m)
            return imageExtent - m;
        return std::max(p, m);
    };
    const DPoint clamped{clamp(common.x, image.width, paneArea.width() / scale.x),
                         clamp(common.y, image.height, paneArea.height() / scale.y)};
    return {clamped.x - ((paneArea.left + paneArea.right) / 2 - paneSize.width / 2.0) / scale.x,
            clamped.y - ((paneArea.top + paneArea.bottom) / 2 - paneSize.height / 2.0) / scale.y};
}

// Adds back the shift that PanePivotFromCommon took off but does not undo its clamping, so a pivot
// run through both comes out as the clamped common pivot.
DPoint MultiViewport::CommonFromPanePivot(const DPoint& pivot, const DPoint& scale, const DRect& paneArea,
                                          const ISize& paneSize)
{
    return {pivot.x + ((paneArea.left + paneArea.right) / 2 - paneSize.width / 2.0) / scale.x,
            pivot.y + ((paneArea.top + paneArea.bottom) / 2 - paneSize.height / 2.0) / scale.y};
}

// For either pane the pivot is worked out in pane 0's image pixels, the units of common_ and of
// the clamping, and only then converted for pane 1.
void MultiViewport::SplitView(int o, const DPoint& s0, DPoint& pivot, DPoint& scale) const
{
    const FastViewport* pane = Viewport(o);
    const ISize size = pane ? pane->GetViewportSize() : ISize{0, 0};
    pivot = PanePivotFromCommon(common_, s0, PaneRect(o), size);
    // SyncFrom passes one variable as both s0 and scale when o is 0, so scale must not be written
    // before the pivot has been computed.
    scale = s0;
    if (o == 1) {
        const DPoint r = SizeRatio(0, 1);
        pivot = over(pivot, r);
        scale = times(s0, r);
    }
}

// From pane 1 the pivot is converted into pane 0's image pixels, and pane 0 is asked for the
// matching scale, because SetPanePivot derives both panes' views from pane 0's requested scale.
void MultiViewport::UpdateCommonPivot(int index)
{
    FastViewport* one = panes_[1];
    if (index == 1 && one && one->HasImage()) {
        const DPoint r = SizeRatio(1, 0);
        if (FastViewport* zero = panes_[0]) {
            const DPoint s = times(one->GetScales(), r);
            const DPoint want = zero->RequestedScale();
            if (std::fabs(want.x - s.x) > kScaleEpsilon || std::fabs(want.y - s.y) > kScaleEpsilon)
                zero->SetRequestedView(zero->RequestedPivot(), s);
        }
        common_ = over(one->GetPivot(), r);
        return;
    }
    if (const FastViewport* pane = Viewport(index))
        common_ = pane->GetPivot();
}

void MultiViewport::SetPanePivot(int index, const ISize& paneSize, const IRect& paneRect)
{
    FastViewport* pane = Viewport(index);
    if (!pane)
        return;
    // Both panes and the divider fill the widget; the combined area counts
    // the panes only, as GetCombinedSize does.
    ISize combined = GetCombinedSize();
    // The pane does not have its new rectangle yet, so the area is built from the widget: with
    // direction_ 0, a width of 803 leaves 800 for the panes.
    if (widget_) {
        combined = direction_ == 0 ? ISize{widget_->width() - kDividerWidth, widget_->height()}
                                   : ISize{widget_->width(), widget_->height() - kDividerWidth};
    }
    const DRect area(-paneRect.left, -paneRect.top, combined.width - paneRect.left,
                     combined.height - paneRect.top);
    const DPoint s0 = panes_[0] ? panes_[0]->RequestedScale() : DPoint{1, 1};
    DPoint pivot = PanePivotFromCommon(common_, s0, area, paneSize);
    DPoint scale = s0;
    if (index == 1) {
        const DPoint r = SizeRatio(0, 1);
        pivot = over(pivot, r);
        scale = times(s0, r);
    }
    pane->SetRequestedView(pivot, scale);
}

void MultiViewport::ResetPanMode()
{
    // Both panes are given the plain common pivot, without the shift of SplitView, so that they
    // centre on the same point of the picture. Pane 1's scale follows from pane 0's current scale.
    for (FastViewport* pane : panes_)
        if (pane)
            pane->SetPanMode(0);
    if (panes_[0])
        panes_[0]->SetRequestedView(common_);
    if (panes_[1]) {
        const DPoint r = SizeRatio(0, 1);
        const DPoint s0 = panes_[0] ? panes_[0]->GetScales() : DPoint{1, 1};
        panes_[1]->SetRequestedView(over(common_, r), times(s0, r));
    }
}

// ---- copying views between panes

void MultiViewport::SyncFrom(int source, int target, bool useRequested)
{
    const FastViewport* from = Viewport(source);
    if (source == target || !from || !from->HasImage())
        return;
    const DPoint pivot = useRequested ? from->RequestedPivot() : from->GetPivot();
    const DPoint scale = useRequested ? from->RequestedScale() : from->GetScales();
    for (int o = 0; o < 2; ++o) {
        FastViewport* pane = panes_[o];
        if (o == source || (target != 2 && o != target) || !pane)
            continue;
        if (!pane->HasImage()) {
            pane->SetRequestedView(pivot, scale);
            continue;
        }
        const DPoint r = SizeRatio(source, o);
        DPoint p = over(pivot, r);
        DPoint s = times(scale, r);
        // In split mode pane 0's scale is s for o = 0 and the source's for o = 1.
        if (mode_ == 2)
            SplitView(o, o == 0 ? s : scale, p, s);
        // A requested view is only recorded here, otherwise the pane changes at once. The zoom
        // range is not tested, because clamping the follower alone would break the match with the
        // source.
        if (useRequested)
            pane->SetRequestedView(p, s);
        else
            pane->SetPivotScale(p, s, false);
    }
}

void MultiViewport::ApplyPendingViews()
{
    for (FastViewport* pane : panes_)
        if (pane && pane->HasImage() && pane->HasPendingView())
            pane->ApplyView();
}

// Updates nest, and a surplus EndUpdate has no effect. Pane signals that arrive while lock_ is
// above 0 are dropped and not replayed here.
void MultiViewport::EndUpdate()
{
    if (lock_ > 0)
        --lock_;
}

// ---- view requests

void MultiViewport::SetImagePivotScale(const DPoint& imagePivot, const DPoint& imageScale, bool testZoomRange)
{
    FastViewport* pane = ActivePane();
    if (!pane || drive_ != 2)
        return;
    const int active = ActiveIndex();
    // drive_ names the pane whose signals FollowPane accepts, and 2 means that no request is
    // running. The follower's echoes are thus ignored, and a request made by a listener meanwhile
    // is dropped by the test above.
    drive_ = active;
    if (mode_ == 2) {
        // The clamping needs the scale the pane will end with, so it is predicted. common_ has to
        // be stored before SetPivotScale, whose signals lead through FollowPane to SplitView,
        // which reads it.
        const DPoint s = resultingScale(*pane, imageScale, testZoomRange);
        const DRect area = PaneRect(active);
        const ISize size = pane->GetViewportSize();
        const DPoint panePivot = PanePivotFromCommon(imagePivot, s, area, size);
        common_ = CommonFromPanePivot(panePivot, s, area, size);
        pane->SetPivotScale(panePivot, imageScale, testZoomRange);
    } else {
        pane->SetPivotScale(imagePivot, imageScale, testZoomRange);
        common_ = pane->GetPivot();
    }
    drive_ = 2;
}

void MultiViewport::SetImagePivot(const DPoint& imagePivot, bool testPivotChange)
{
    FastViewport* pane = ActivePane();
    if (!pane || drive_ != 2)
        return;
    const int active = ActiveIndex();
    drive_ = active;
    if (mode_ == 2) {
        const DPoint s = pane->GetScales();
        const DRect area = PaneRect(active);
        const ISize size = pane->GetViewportSize();
        const DPoint panePivot = PanePivotFromCommon(imagePivot, s, area, size);
        common_ = CommonFromPanePivot(panePivot, s, area, size);
        pane->SetPivot(panePivot, testPivotChange);
    } else {
        pane->SetPivot(imagePivot, testPivotChange);
        common_ = pane->GetPivot();
    }
    drive_ = 2;
}

void MultiViewport::SetImageZoom(double imageZoom, bool testZoomRange)
{
    SetImagePivotScale(GetImagePivot(), DPoint{imageZoom, imageZoom}, testZoomRange);
}

void MultiViewport::SetImagePivotZoom(const DPoint& imagePivot, double imageZoom, bool testZoomRange)
{
    SetImagePivotScale(imagePivot, DPoint{imageZoom, imageZoom}, testZoomRange);
}

void MultiViewport::SetImageScale(const DPoint& imageScale, bool testZoomRange)
{
    SetImagePivotScale(GetImagePivot(), imageScale, testZoomRange);
}

// ---- following the panes

int MultiViewport::SenderIndex() const
{
    // sender() is set only while a slot runs through a signal, so slots that use this index have
    // to be connected, not called directly.
    return IndexOf(qobject_cast<const FastViewport*>(sender()));
}

void MultiViewport::OnSetBaseImage()
{
    if (lock_ > 0)
        return;
    if (mode_ == 2) {
        const int b = SenderIndex();
        if (b == 0) {
            SetImagePivotScale(common_, panes_[0]->GetScales(), true);
        } else if (b == 1) {
            // A new image in pane 1 first takes pane 0's view. Otherwise FollowPane below, which
            // copies from the sending pane, would impose pane 1's view on pane 0.
            const int saved = drive_;
            drive_ = 0;
            pendingMask_ = 0;
            pendingSource_ = 2;
            SyncFrom(0, 2, false);
            drive_ = saved;
        }
    }
    FollowPane(1, 0, DPoint(), ISize());
}

void MultiViewport::OnImageZoomed(double imageZoom)
{
    FollowPane(2, imageZoom, DPoint(), ISize());
}

void MultiViewport::OnViewportMoved(const DPoint& imagePivot)
{
    FollowPane(4, 0, imagePivot, ISize());
}

void MultiViewport::OnViewportSized(const ISize& viewportSize)
{
    FollowPane(8, 0, DPoint(), viewportSize);
}

void MultiViewport::FollowPane(int bit, double zoom, const DPoint& pivot, const ISize& size)
{
    if (lock_ > 0)
        return;
    const int b = SenderIndex();
    if (drive_ != 2 && b != drive_)
        return;
    if (mode_ == 0 || mode_ == 1) {
        switch (bit) {
        case 1:
            emit SetBaseImage();
            break;
        case 2:
            emit ImageZoomed(zoom);
            break;
        case 4:
            emit ViewportMoved(pivot);
            break;
        default:
            emit ViewportSized(size);
            break;
        }
        return;
    }
    const int a = drive_ != 2 ? drive_ : b;
    // A new base image is copied across at once, and pending changes are dropped because the copy
    // covers pivot and scale.
    if (bit == 1) {
        const int saved = drive_;
        drive_ = a;
        pendingMask_ = 0;
        pendingSource_ = 2;
        SyncFrom(a, 2, false);
        drive_ = saved;
        emit SetBaseImage();
        return;
    }
    pendingMask_ |= bit;
    if (pendingSource_ != 0)
        pendingSource_ = a;
    if (pendingSource_ == 2)
        return;
    // Taken out and cleared before a pane changes or a signal is emitted, so that a nested call
    // starts with nothing pending.
    const int p = pendingSource_;
    const int mask = pendingMask_;
    pendingMask_ = 0;
    pendingSource_ = 2;
    FastViewport* from = panes_[p];
    if (!from)
        return;
    const int saved = drive_;
    drive_ = p;
    if (from->HasImage()) {
        for (int o = 0; o < 2; ++o) {
            FastViewport* pane = panes_[o];
            if (o == p || !pane)
                continue;
            if (!pane->HasImage()) {
                pane->SetRequestedView(from->GetPivot(), from->GetScales());
                continue;
            }
            const DPoint r = SizeRatio(p, o);
            DPoint s = times(from->GetScales(), r);
            DPoint v;
            if (mode_ == 2)
                SplitView(o, o == 0 ? s : from->GetScales(), v, s);
            else
                v = over(from->GetPivot(), r);
            pane->SetPivotScale(v, s, false);
        }
    }
    // The follower is updated and drive_ restored before anything is emitted, so a listener may
    // make a new request unless an outer one is still running. The values come from the source
    // pane, not from the arguments.
    drive_ = saved;
    if (mask & 2)
        emit ImageZoomed(from->GetScale());
    if (mask & 4)
        emit ViewportMoved(from->GetPivot());
    if (mask & 8)
        emit ViewportSized(from->GetViewportSize());
}

// ---- fitting

bool MultiViewport::FitSizes(ISize& view, ISize& image) const
{
    // Fails without an active pane or when both view extents are zero. The image is not tested, so
    // each caller checks the extents it divides by.
    view = GetCombinedSize();
    image = GetImageSize();
    return ActivePane() && !(view.width == 0 && view.height == 0);
}

void MultiViewport::Fit(double zoom, const DPoint& pivot)
{
    // The callers have normalized the zoom already; testing it again would clamp a fit that asked
    // not to be tested.
    SetImagePivotScale(pivot, DPoint{zoom, zoom}, false);
}

void MultiViewport::Fit2Viewport(bool testZoomRange)
{
    ISize v, i;
    if (!FitSizes(v, i) || i.width <= 0 || i.height <= 0)
        return;
    // The smaller ratio keeps the whole image in view: 4000 by 2000 in 800 by 600 gives min(0.3,
    // 0.2) = 0.2, shown as 800 by 400.
    const double zoom = std::min(double(v.height) / i.height, double(v.width) / i.width);
    Fit(FastViewport::NormalizeScale(zoom, testZoomRange), DPoint{i.width / 2.0, i.height / 2.0});
}

void MultiViewport::FitWidth2Viewport(bool testZoomRange)
{
    ISize v, i;
    if (!FitSizes(v, i) || i.width <= 0)
        return;
    Fit(FastViewport::NormalizeScale(double(v.width) / i.width, testZoomRange),
        DPoint{i.width / 2.0, i.height / 2.0});
}

void MultiViewport::FitHeight2Viewport(bool testZoomRange)
{
    ISize v, i;
    if (!FitSizes(v, i) || i.height <= 0)
        return;
    Fit(FastViewport::NormalizeScale(double(v.height) / i.height, testZoomRange),
        DPoint{i.width / 2.0, i.height / 2.0});
}

void MultiViewport::FitFilled2Viewport(bool)
{
    ISize v, i;
    if (!FitSizes(v, i) || i.width <= 0 || i.height <= 0)
        return;
    // Compares the two ratios by cross products, in double so that no int overflows. For 4000 by
    // 2000 in 800 by 600, 1600000 < 2400000 picks 0.3, the larger ratio, and the image covers the
    // view at 1200 by 600.
    const bool heightDecides = double(i.height) * v.width < double(i.width) * v.height;
    const double zoom = heightDecides ? double(v.height) / i.height : double(v.width) / i.width;
    Fit(FastViewport::NormalizeScale(zoom, false), DPoint{i.width / 2.0, i.height / 2.0});
}

void MultiViewport::FitRect2Viewport(const IRect& imageRect, bool testZoomRange)
{
    ISize v, i;
    if (!FitSizes(v, i) || imageRect.width() <= 0 || imageRect.height() <= 0)
        return;
    // A rectangle of 400 by 200 in a view of 800 by 600 gives min(3, 2) = 2.
    const double zoom = std::min(double(v.height) / imageRect.height(), double(v.width) / imageRect.width());
    Fit(FastViewport::NormalizeScale(zoom, testZoomRange),
        DPoint{(imageRect.left + imageRect.right) / 2.0, (imageRect.top + imageRect.bottom) / 2.0});
}

void MultiViewport::Reset()
{
    // Without an image the pivot stays at the origin; the scale becomes 1 either way.
    DPoint pivot{0, 0};
    if (HasImage()) {
        const ISize i = GetImageSize();
        pivot = {i.width / 2.0, i.height / 2.0};
    }
    SetImagePivotScale(pivot, DPoint{1, 1}, false);
}

} // namespace Orvik::DataView
