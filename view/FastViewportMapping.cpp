// The fast viewport's view: the base image, zoom and scroll, and the mapping
// between image and view pixels.
#include "view/FastViewport.h"

#include "storage/DataPyramid.h"
#include "view/GPUWidget.h"
#include "view/SourceItems.h"
#include "view/ZoomSteps.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Orvik::GPU {

namespace DS = DataStorage;

namespace {

// The view tolerance: single-precision 1e-6 widened to double.
const double kViewEps = double(1e-6f);
// Scales this close to 1 snap to exactly 1.
const double kViewSnapLow = double(0.999999f);
constexpr double kViewSnapHigh = 1.000001;

double roundHalfAway(double v)
{
    return std::round(v); // std::round rounds halves away from zero
}

// The tolerance is absolute, the same for scales and for pixel offsets: 1.0000005 counts as 1,
// 1.00001 does not. NaN on either side compares as different.
bool nearView(double a, double b)
{
    return std::fabs(a - b) <= kViewEps;
}

// The second bound moved one double up when both are equal.
double nextIfSame(double a, double b)
{
    return a == b ? std::nextafter(b, std::numeric_limits<double>::infinity()) : b;
}

// Level 0 gives the image size. A null source, another kind of object and a pyramid without levels
// all end as 0 x 0, which HasImage reads as no image.
ISize pyramidSize(QObject* source)
{
    auto* p = qobject_cast<DS::DataPyramid*>(source);
    if (!p || p->levelCount() == 0)
        return ISize{0, 0};
    return p->level(0).size();
}

} // namespace

// ---- the image

bool FastViewport::HasImage() const
{
    const ISize s = GetImageSize();
    return s.width > 0 && s.height > 0;
}

ISize FastViewport::GetImageSize() const
{
    DrawItemWO* base = GetBaseSource();
    return base ? pyramidSize(base->GetSource()) : ISize{0, 0};
}

DPoint FastViewport::GetScaledImageSize() const
{
    const ISize s = GetImageSize();
    return DPoint{s.width * scale_.x, s.height * scale_.y};
}

// Brings the view in line with the current base image. Without an image the shown view is reset,
// but the requested pivot and scale are kept, so they can still be applied when an image arrives.
void FastViewport::BaseChanged()
{
    if (!HasImage()) {
        scale_ = DPoint{1, 1};
        offset_ = DPoint{0, 0};
        pivot_ = DPoint{0, 0};
        lastPivot_ = DPoint{-1, -1};
        emit SetBaseImage();
        return;
    }
    if (!widget_ || !widget_->isVisible() || !visible_) {
        // A view that cannot be shown is not applied. The state -1 makes OnVisibleChanged call
        // this method again on the next show.
        viewState_ = -1;
        return;
    }
    const ISize size = GetImageSize();
    if (size != lastBaseSize_) {
        // Keeps the requested pivot at the same relative place when the image size changes: (500,
        // 400) in 1000 x 800 becomes (1000, 800) in 2000 x 1600. The -666 mark means the pivot was
        // set for the new image already and must not be rescaled.
        if (lastBaseSize_.width != -666 && lastBaseSize_.width > 0 && lastBaseSize_.height > 0) {
            requestedPivot_.x *= double(size.width) / lastBaseSize_.width;
            requestedPivot_.y *= double(size.height) / lastBaseSize_.height;
        }
        lastBaseSize_ = size;
    }
    // State 0 keeps SetPivot and SetPivotScale from emitting their signals or asking for repaints,
    // so listeners get the one SetBaseImage after the view is complete.
    viewState_ = 0;
    ApplyView();
    viewState_ = 1;
    emit SetBaseImage();
}

// ---- zoom and scroll

double FastViewport::NormalizeScale(double scale, bool testZoomRange)
{
    // Without the range test the scale is cut to six decimals, so 0.12345678 gives 0.123456. With
    // it the scale is clamped first and then rounded to three decimals, so 0.33337 gives 0.333.
    if (!testZoomRange)
        return std::trunc(scale * 1000000.0) / 1000000.0;
    const double s = std::clamp(scale, DataView::minZoom(), DataView::maxZoom());
    return roundHalfAway(s * 1000.0) / 1000.0;
}

// Finds the scroll offset on one axis from the pivot p, the view length v and the image length i,
// all in view pixels. An image of 400 in a view of 1000 is centred at -300. An image of 3000 with
// pivot 2800 would start at 2300 and is held at 2000, so no gap opens at its end.
double FastViewport::place(double p, double v, double i, bool free)
{
    double o;
    if (std::fabs(i) <= kViewEps)
        return 0;
    if (free) {
        o = p - v / 2;
    } else if (i <= v) {
        o = i / 2 - v / 2;
    } else {
        o = p - v / 2;
        if (o > i - v)
            o = i - v;
        else if (o < 0)
            o = 0;
    }
    // Whole offsets keep the image from shifting by fractions of a view pixel while scrolling.
    return roundHalfAway(o);
}

void FastViewport::SetPivot(const DPoint& pivot, bool testChange)
{
    const ISize image = GetImageSize();
    const double w = rect_.width(), h = rect_.height();
    const double s = scale_.x, sy = scale_.y;
    const double ox = place(pivot.x * s, w, image.width * s, panMode_ > 0);
    const double oy = place(pivot.y * sy, h, image.height * sy, panMode_ < 0);
    // The test compares the placed offsets, not the pivots: a pivot that ends at the same clamped
    // offset changes nothing, and the stored pivots stay as they were.
    if (testChange && nearView(ox, offset_.x) && nearView(oy, offset_.y))
        return;
    offset_ = DPoint{ox, oy};
    DPoint next = pivot;
    // When no axis is free, the pivot becomes the centre of what is really shown. At scale 1, an
    // offset of 2000 in a view of 1000 gives 2500, even if 2800 was asked for. With a free axis
    // the pivot is stored as given.
    if (panMode_ == 0) {
        next.x = (ox / s + nextIfSame(ox / s, (ox + w) / s)) / 2;
        next.y = (oy / sy + nextIfSame(oy / sy, (oy + h) / sy)) / 2;
    }
    pivot_ = next;
    requestedPivot_ = next;
    if (viewState_ > 0) {
        // The comparison is with the last pivot announced, not the previous one, so moves made
        // while the state was 0 still count.
        if (!nearView(pivot_.x, lastPivot_.x) || !nearView(pivot_.y, lastPivot_.y)) {
            lastPivot_ = pivot_;
            emit ViewportMoved(pivot_);
        }
        Repaint(1);
    }
}

// Changes scale and pivot together. Both axes take their scale from scale.x; if the scale stays
// the same within the tolerance, this is a plain scroll.
void FastViewport::SetPivotScale(const DPoint& pivot, const DPoint& scale, bool testZoomRange)
{
    if (nearView(scale_.x, scale.x) && nearView(scale_.y, scale.y)) {
        SetPivot(pivot, true);
        return;
    }
    const double v = NormalizeScale(scale.x, testZoomRange);
    requestedScale_ = DPoint{v, v};
    double s = v;
    // The scale is a divisor in SetPivot and ViewToImage, so it must stay above zero.
    if (s < kViewEps)
        s = kViewEps;
    else if (s >= kViewSnapLow && s <= kViewSnapHigh)
        s = 1.0;
    scale_ = DPoint{s, s};
    if (viewState_ > 0) {
        // SetPivot must place the image anew for the new scale even if the offset is equal, hence
        // false. State 0 meanwhile holds back ViewportMoved and a second repaint request;
        // ImageZoomed reports the change.
        const int state = viewState_;
        viewState_ = 0;
        SetPivot(pivot, false);
        viewState_ = state;
        emit ImageZoomed(scale_.x);
        Repaint(1);
    } else {
        SetPivot(pivot, false);
    }
}

void FastViewport::ResetView()
{
    const ISize image = GetImageSize();
    const DPoint centre = HasImage() ? DPoint{image.width / 2.0, image.height / 2.0} : DPoint{0, 0};
    SetPivotScale(centre, DPoint{1, 1}, false);
}

void FastViewport::FitImage(bool testZoomRange)
{
    const ISize image = GetImageSize();
    const int w = rect_.width(), h = rect_.height();
    if ((w == 0 && h == 0) || (image.width == 0 && image.height == 0))
        return;
    // Here one side of the view is zero, so no fitting scale exists.
    if (rect_.isEmpty()) {
        ResetView();
        return;
    }
    // A side of length zero gives infinity, so the minimum picks the other side. A view of 800 x
    // 600 and an image of 1600 x 900 give 0.5 and 0.667, hence 0.5.
    const double sx = image.width > 0 ? double(w) / image.width : std::numeric_limits<double>::infinity();
    const double sy = image.height > 0 ? double(h) / image.height : std::numeric_limits<double>::infinity();
    const double s = NormalizeScale(std::min(sx, sy), testZoomRange);
    SetPivotScale(DPoint{image.width / 2.0, image.height / 2.0}, DPoint{s, s}, testZoomRange);
}

void FastViewport::SetRequestedView(const DPoint& pivot)
{
    // The view is stored, not applied: BaseChanged or ApplyView does that. The size mark makes
    // BaseChanged take this pivot without rescaling it.
    requestedPivot_ = pivot;
    lastBaseSize_ = ISize{-666, -666};
}

void FastViewport::SetRequestedView(const DPoint& pivot, const DPoint& scale)
{
    requestedPivot_ = pivot;
    requestedScale_ = scale;
    lastBaseSize_ = ISize{-666, -666};
}

bool FastViewport::HasPendingView() const
{
    return !nearView(scale_.x, requestedScale_.x) || !nearView(scale_.y, requestedScale_.y) ||
           !nearView(pivot_.x, requestedPivot_.x) || !nearView(pivot_.y, requestedPivot_.y);
}

void FastViewport::ApplyView()
{
    // The requested scale is not held to the zoom range, so a scale that FitImage or a caller set
    // outside it survives.
    if (nearView(requestedScale_.x, scale_.x) && nearView(requestedScale_.y, scale_.y))
        SetPivot(requestedPivot_, true);
    else
        SetPivotScale(requestedPivot_, requestedScale_, false);
}

// ---- mapping

DrawItemWO* FastViewport::OffsetSource(DrawItemWO* source) const
{
    // Returns the source if its own offset has to be added to the mapping. The base and items that
    // are not in sources_ map without one.
    if (!source || source->GetEffect() == kEffectBase)
        return nullptr;
    return std::find(sources_.begin(), sources_.end(), source) != sources_.end() ? source : nullptr;
}

// Scale first, then scroll: at scale 2 and offset 100, image x 80 lands on view x 60. A source
// offset of 10 is in image pixels, so it adds 20 and gives 80.
DPoint FastViewport::ImageToView(const DPoint& image, DrawItemWO* source) const
{
    DPoint v{image.x * scale_.x - offset_.x, image.y * scale_.y - offset_.y};
    if (DrawItemWO* s = OffsetSource(source)) {
        v.x += s->GetOffset().x * scale_.x;
        v.y += s->GetOffset().y * scale_.y;
    }
    return v;
}

IPoint FastViewport::ImageToView(const IPoint& image, DrawItemWO* source) const
{
    const DPoint v = ImageToView(DPoint{double(image.x), double(image.y)}, source);
    return IPoint{int(roundHalfAway(v.x)), int(roundHalfAway(v.y))};
}

// The exact inverse of ImageToView, in reverse order: view x 80 gives (80 + 100) / 2 - 10 = 80.
DPoint FastViewport::ViewToImage(const DPoint& view, DrawItemWO* source) const
{
    DPoint p{(view.x + offset_.x) / scale_.x, (view.y + offset_.y) / scale_.y};
    if (DrawItemWO* s = OffsetSource(source)) {
        p.x -= s->GetOffset().x;
        p.y -= s->GetOffset().y;
    }
    return p;
}

IPoint FastViewport::ViewToImage(const IPoint& view, DrawItemWO* source) const
{
    // The pixel that holds the point: left of the image is negative, so
    // truncation would fold view -1 onto pixel 0 when zoomed in.
    const DPoint p = ViewToImage(DPoint{double(view.x), double(view.y)}, source);
    return IPoint{int(std::floor(p.x)), int(std::floor(p.y))};
}

DRect FastViewport::MapRectToView(const DRect& image, DrawItemWO* source) const
{
    const DPoint a = ImageToView(DPoint{image.left, image.top}, source);
    const DPoint b = ImageToView(DPoint{image.right, image.bottom}, source);
    // A rectangle of zero width or height keeps its far bound one double above the near one.
    return DRect(a.x, a.y, nextIfSame(a.x, b.x), nextIfSame(a.y, b.y));
}

IRect FastViewport::MapRectToView(const IRect& image, DrawItemWO* source) const
{
    const DRect r = MapRectToView(DRect(image.left, image.top, image.right, image.bottom), source);
    // Each edge is rounded by itself, not the width, so rectangles that share an image edge also
    // share it in the view.
    return IRect(int(roundHalfAway(r.left)), int(roundHalfAway(r.top)), int(roundHalfAway(r.right)),
                 int(roundHalfAway(r.bottom)));
}

DRect FastViewport::MapRectToImage(const DRect& view, DrawItemWO* source) const
{
    const DPoint a = ViewToImage(DPoint{view.left, view.top}, source);
    const DPoint b = ViewToImage(DPoint{view.right, view.bottom}, source);
    return DRect(a.x, a.y, nextIfSame(a.x, b.x), nextIfSame(a.y, b.y));
}

DAffineTransform FastViewport::ImageToViewTransform(DrawItemWO* source) const
{
    // Must stay in step with ImageToView, which does the same sum point by point. The translation
    // sits in the last row.
    DPoint t{-offset_.x, -offset_.y};
    if (DrawItemWO* s = OffsetSource(source)) {
        t.x += s->GetOffset().x * scale_.x;
        t.y += s->GetOffset().y * scale_.y;
    }
    return DAffineTransform(scale_.x, 0, 0, 0, scale_.y, 0, t.x, t.y, 1);
}

DRect FastViewport::VisibleImageRect(DrawItemWO* source, bool clip) const
{
    DRect r = MapRectToImage(DRect(0, 0, rect_.width(), rect_.height()), source);
    if (!clip)
        return r;
    ISize size = GetImageSize();
    // The result is in the source's own pixels, so it is clipped to that source's size; otherwise
    // the base image's size applies.
    if (source && std::find(sources_.begin(), sources_.end(), source) != sources_.end())
        size = pyramidSize(source->GetSource());
    r = r.intersected(DRect(0, 0, size.width, size.height));
    return r.isEmpty() ? DRect() : r;
}

DRect FastViewport::SelectionBounds() const
{
    DRect bounds;
    for (DrawItemWO* item : sources_) {
        auto* selection = dynamic_cast<SelectionDI*>(item);
        if (!selection || !selection->IsVisible())
            continue;
        const DRect b = selection->Bounds();
        // Each selection is moved by its item's offset into base image pixels before the union,
        // and the sum is then cut to the base image.
        if (!b.isEmpty())
            bounds |= b.translated(item->GetOffset().x, item->GetOffset().y);
    }
    const ISize image = GetImageSize();
    bounds = bounds.intersected(DRect(0, 0, image.width, image.height));
    return bounds.isEmpty() ? DRect() : bounds;
}

} // namespace Orvik::GPU
