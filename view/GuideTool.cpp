/*
 * Lets the user find and grab the guides of an image window by showing handles and a matching
 * cursor near the pointer. UpdateCursor reads the pointer and passes it to HoverAt, which picks
 * the nearest guide and the part of it that was hit; updateHandles then places the markers and
 * updateCursorShape sets the cursor. The shared state is hovered_, an index into the window's
 * guide list, which gives way to working_ while a drag is on. A tool made for dragging out of the
 * ruler has no markers and skips the hover search. The guide window should be set before
 * AttachWindow, which takes the guide colour and pattern from it.
 */
#include "view/GuideTool.h"

#include "app/OrvikApplication.h"
#include "gui/style/StyleServices.h"
#include "view/Decoration.h"
#include "view/FastViewport.h"
#include "view/GPUWidget.h"
#include "view/Guidelines.h"
#include "view/ImageWindow.h"
#include "view/ToolHost.h"

#include <QCoreApplication>

#include <cmath>

namespace Orvik::DataView {

namespace {

double currentStyleScale()
{
    auto* app = qobject_cast<OrvikApplication*>(QCoreApplication::instance());
    return app ? app->styleScale() : 1.0;
}

double distanceToLine(const DPoint& p, const DPoint& a, const DPoint& b)
{
    const DPoint f = FootOnLine(p, a, b);
    return std::hypot(p.x - f.x, p.y - f.y);
}

} // namespace

// Projects p onto the endless line through a and b; t is not limited to 0..1, so the foot may lie
// beyond either point. For p (3,4), a (0,0) and b (10,0), t is 0.3 and the foot (3,0).
DPoint FootOnLine(const DPoint& p, const DPoint& a, const DPoint& b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    // Coinciding points give no direction, so a itself is the answer. The negated comparison also
    // catches a NaN length.
    if (!(len2 > 0))
        return a;
    const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
    return {a.x + t * dx, a.y + t * dy};
}

// The table is indexed by the cursor constants, so its order must follow theirs. An index outside
// the range gives an empty name.
const char* GuideTool::CursorName(int cursor)
{
    static const char* const names[kCursorCount] = {
        "move_pivot_cursor.svg", "split_hor_cursor.svg",      "split_hor_copy_cursor.svg", "split_ver_cursor.svg",
        "split_ver_copy_cursor.svg", "move_cursor.svg",       "copy_cursor.svg",           "size_hor_cursor.svg",
        "size_hor_copy_cursor.svg",  "size_ver_cursor.svg",   "size_ver_copy_cursor.svg",  "rotate_cursor.svg",
        "copy_rotate_cursor.svg",
    };
    return cursor >= 0 && cursor < kCursorCount ? names[cursor] : "";
}

GuideTool::GuideTool(bool createFromRuler)
    : createFromRuler_(createFromRuler), hoverPart_(createFromRuler ? kPartNew : kPartNone)
{
    dragLine_ = std::make_unique<GPU::Decoration>();
    dragLine_->Reset(2, 1.0f, false, 4);
    dragLine_->AddLine(0, 0, 0, 0, true, 1);
    if (!createFromRuler_) {
        // scale_ is set before the markers are built because their sizes depend on it. Rescale
        // then finds the scale unchanged and just loads the cursors, without building the markers
        // a second time.
        scale_ = currentStyleScale();
        buildMarkers();
        Rescale();
        if (auto* app = qobject_cast<OrvikApplication*>(QCoreApplication::instance()))
            connect(app, &OrvikApplication::styleScaleChanged, this, &GuideTool::Rescale);
    }
}

// The tool owns the decorations, so the window has to let go of them before the members are
// destroyed.
GuideTool::~GuideTool()
{
    if (window_)
        connectMarkers(false);
}

void GuideTool::SetGuideWindow(ImageWindow* window)
{
    guideWindow_ = window;
    // The index referred to the previous window's guide list and would pick an arbitrary guide in
    // the new one.
    hovered_ = -1;
}

ImageWindow* GuideTool::GuideWindow() const
{
    return guideWindow_.data();
}

Guidelines* GuideTool::WindowGuidelines() const
{
    ImageWindow* window = GuideWindow();
    return window ? window->GetGuidelines() : nullptr;
}

// Builds the markers around the origin in view units; updateHandles later moves them by a
// translation, so they keep their size at any zoom. Calling this again destroys the previous
// decorations, which must be disconnected from the window first.
void GuideTool::buildMarkers()
{
    const double s = scale_;
    pivot_ = std::make_unique<GPU::Decoration>();
    pivot_->Reset(9, 1.0f, false, 4);
    const DPoint origin{0, 0};
    pivot_->AddDots(&origin, 1, true, 0);
    pivot_->AddPie(origin, 3.5 * s, 1.0, 0, 2 * M_PI, false, true, 0);
    pivot_->AddLine(-3.5 * s - 1, 0, -7.5 * s, 0, true, 0);
    pivot_->AddLine(3.5 * s, 0, 7.5 * s - 1, 0, true, 0);
    pivot_->AddLine(0, -3.5 * s - 1, 0, -7.5 * s, true, 0);
    pivot_->AddLine(0, 3.5 * s, 0, 7.5 * s - 1, true, 0);
    for (int i = 0; i < 2; ++i) {
        circles_[i] = std::make_unique<GPU::Decoration>();
        circles_[i]->Reset(9, 1.0f, false, 4);
        circles_[i]->AddPie(origin, 3.5 * s, 1.0, 0, 2 * M_PI, false, true, 0);
        squares_[i] = std::make_unique<GPU::Decoration>();
        squares_[i]->Reset(2, 1.0f, false, 4);
        squares_[i]->SetColor(Qt::white);
        squares_[i]->AddArea(1 - 4.5 * s, 1 - 4.5 * s, 4.5 * s - 2, 4.5 * s - 2, true, true, 1);
        squares_[i]->SetColor(Qt::black);
        squares_[i]->AddArea(-4.5 * s, -4.5 * s, 4.5 * s - 1, 4.5 * s - 1, false, true, 0);
    }
    // Without their shape bounds the markers would never be painted.
    for (GPU::Decoration* d : {pivot_.get(), squares_[0].get(), squares_[1].get(), circles_[0].get(),
                               circles_[1].get()})
        d->Refresh();
}

// Can be called repeatedly, since each decoration is checked for its present state first. A ruler
// tool has just the drag line to connect.
void GuideTool::connectMarkers(bool connect)
{
    if (!window_)
        return;
    std::vector<GPU::Decoration*> all{dragLine_.get()};
    if (!createFromRuler_)
        all.insert(all.end(), {pivot_.get(), squares_[0].get(), squares_[1].get(), circles_[0].get(),
                               circles_[1].get()});
    for (GPU::Decoration* d : all) {
        if (!d)
            continue;
        if (connect && !d->IsConnected())
            window_->ConnectDecoration(0, d);
        else if (!connect && d->IsConnected())
            window_->DisconnectDecoration(0, d);
    }
}

void GuideTool::Rescale()
{
    const double s = currentStyleScale();
    for (int i = 0; i < kCursorCount; ++i) {
        // Cursors without a hot spot of their own pass -1 for both values. The others scale
        // theirs: at 1.5, the point (4, 3) becomes (6, 5), as lround takes 4.5 away from zero.
        int hx = -1, hy = -1;
        if (i == kCursorMovePivot || i == kCursorCopy) {
            hx = int(std::lround(4 * s));
            hy = int(std::lround(3 * s));
        } else if (i == kCursorMove) {
            hx = int(std::lround(3.5 * s));
            hy = int(std::lround(1.5 * s));
        }
        cursors_[i] = Style::loadCursor(CursorName(i), hx, hy);
    }
    if (createFromRuler_ || s == scale_)
        return;
    const bool attached = window_ != nullptr;
    // buildMarkers replaces the objects, so the window must drop the old ones beforehand. The drag
    // line is not rebuilt and stays connected, and connectMarkers skips it afterwards.
    if (attached) {
        for (GPU::Decoration* d : {pivot_.get(), squares_[0].get(), squares_[1].get(), circles_[0].get(),
                                   circles_[1].get()})
            if (d->IsConnected())
                window_->DisconnectDecoration(0, d);
    }
    scale_ = s;
    buildMarkers();
    if (attached)
        connectMarkers(true);
}

std::uint32_t GuideTool::SnapFlags()
{
    // Never to guides: a dragged guide would find itself.
    if (dragging_) {
        switch (working_.kind()) {
        case GuidePosition::kHorizontal:
            // Both drag values keep all the bits of the default 247 and add one: 256 for a
            // horizontal guide and 512 for a vertical one.
            return 503;
        case GuidePosition::kVertical:
            return 759;
        default:
            break;
        }
    }
    return 247;
}

void GuideTool::AttachWindow(ToolHost* window)
{
    AbstractTool::AttachWindow(window);
    viewport_ = window ? window->MasterViewport() : nullptr;
    if (Guidelines* model = WindowGuidelines()) {
        dragLine_->SetShapeColor(1, model->GuideColor());
        dragLine_->SetShapeLinePattern(1, model->GuidePattern());
    }
    connectMarkers(true);
}

// The markers are disconnected while window_ is still set, because connectMarkers does nothing
// without it. That is why the base class call comes last. A running drag is cancelled first, while
// the viewport is still there.
void GuideTool::DetachWindow()
{
    if (dragging_)
        cancelDrag();
    hideReadout();
    SetAutoScrollTimer(this, false);
    connectMarkers(false);
    viewport_ = nullptr;
    AbstractTool::DetachWindow();
}

// Returns the index of the first guide within 3 view units of the point, not the nearest one, or
// -1. Measuring in the view keeps the reach the same at any zoom.
int GuideTool::GuideAt(const IPoint& viewPoint) const
{
    ImageWindow* window = GuideWindow();
    Guidelines* guides = window ? window->GetGuidelines() : nullptr;
    if (!guides)
        return -1;
    const DPoint p{double(viewPoint.x), double(viewPoint.y)};
    const std::vector<GuidePosition>& list = guides->GetGuides();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const GuidePosition& g = list[i];
        if (g.angle == GuideHiddenAngle)
            continue;
        const double a = double(g.angle) * M_PI / 180.0;
        const DPoint p0 = window->ImageToView({g.x, g.y});
        // A second point one unit along the guide's angle fixes its direction in the view; at 90
        // degrees that is (x, y + 1). If both points map to the same place there is no line, and
        // the condition below rejects the guide.
        const DPoint p1 = window->ImageToView({g.x + std::cos(a), g.y + std::sin(a)});
        if (distanceToLine(p, p0, p1) <= 3.0 && (p0.x != p1.x || p0.y != p1.y))
            return int(i);
    }
    return -1;
}

void GuideTool::updateHandlePositions(const GuidePosition& g)
{
    if (g.IsDegenerate() || !viewport_)
        return;
    // The rotate handles sit at a fixed view distance from the pivot, converted to image units. At
    // style scale 1 that is 17 view units, or 8.5 image pixels at 200% zoom.
    const double a = viewport_->ScaleToImage(DPoint{7 * scale_ + 10, 0}).x;
    auto towards = [&](double x, double y) {
        const double dx = x - g.x, dy = y - g.y, len = std::hypot(dx, dy);
        // An end that coincides with the pivot has no direction, so its handle falls on the pivot
        // and the division by zero is avoided.
        return len > 0 ? DPoint{g.x + a * dx / len, g.y + a * dy / len} : DPoint{g.x, g.y};
    };
    handle1_ = towards(g.x1, g.y1);
    handle2_ = towards(g.x2, g.y2);
}

// Places the markers for the dragged or hovered guide, or hides them if there is none. It reads
// handle1_ and handle2_, so updateHandlePositions must have run for the same guide. The hovered
// index is checked against the list because guides may have been removed since it was stored.
void GuideTool::updateHandles()
{
    if (createFromRuler_ || !pivot_)
        return;
    Guidelines* model = WindowGuidelines();
    const GuidePosition* g = nullptr;
    if (dragging_)
        g = &working_;
    else if (model && hovered_ >= 0 && hovered_ < int(model->GetGuides().size()))
        g = &model->GetGuides()[std::size_t(hovered_)];
    const bool show = viewport_ && g && !g->IsDegenerate();
    if (show) {
        const DAffineTransform t = viewport_->ImageToViewTransform();
        auto place = [&](GPU::Decoration& d, const DPoint& image) {
            const DPoint v = t.map(image);
            // Rounding to whole view units keeps the thin marker lines on the pixel grid.
            d.SetTransform(DAffineTransform::translation(std::round(v.x), std::round(v.y)));
        };
        place(*pivot_, {g->x, g->y});
        place(*circles_[0], handle1_);
        place(*circles_[1], handle2_);
        // Moves the end squares inwards along the guide by half their size, since a square centred
        // on an end at the view's edge would be partly cut off.
        const double inset = viewport_->ScaleToImage(DPoint{4.5 * scale_, 0}).x;
        const double len = std::hypot(g->x2 - g->x1, g->y2 - g->y1);
        const double ux = len > 0 ? (g->x2 - g->x1) / len : 0, uy = len > 0 ? (g->y2 - g->y1) / len : 0;
        place(*squares_[0], {g->x1 + ux * inset, g->y1 + uy * inset});
        place(*squares_[1], {g->x2 - ux * inset, g->y2 - uy * inset});
    }
    // The pivot stands for all the markers, as they are shown and hidden together.
    if (show != pivot_->IsVisible())
        for (GPU::Decoration* d : {pivot_.get(), squares_[0].get(), squares_[1].get(), circles_[0].get(),
                                   circles_[1].get()})
            d->SetVisible(show);
}

void GuideTool::HoverAt(const IPoint& viewPoint, std::uint32_t modifiers)
{
    if (!viewport_ || createFromRuler_)
        return;
    hoverCopy_ = (modifiers & Qt::AltModifier) && (modifiers & Qt::ShiftModifier);
    if (dragging_) {
        updateHandles();
        return;
    }
    Guidelines* model = WindowGuidelines();
    const int previous = hovered_;
    hovered_ = -1;
    const DPoint i = viewport_->ViewToImage(DPoint{double(viewPoint.x), double(viewPoint.y)});
    const double tol = viewport_->ScaleToImage(DPoint{4, 0}).x;
    // Four view units in image terms, plus a small margin; at 200% zoom that is 2 + 0.1. The
    // strict comparison below means that of two guides at equal distance the earlier one wins.
    double best = tol + 0.1;
    if (model && model->GuidesVisible()) {
        const std::vector<GuidePosition>& list = model->GetGuides();
        for (std::size_t k = 0; k < list.size(); ++k) {
            const GuidePosition& g = list[k];
            if (g.angle == GuideHiddenAngle || g.IsDegenerate())
                continue;
            double d = 0;
            switch (g.kind()) {
            case GuidePosition::kVertical:
                d = std::fabs(g.x - i.x);
                break;
            case GuidePosition::kHorizontal:
                d = std::fabs(g.y - i.y);
                break;
            case GuidePosition::kAngled:
                d = distanceToLine(i, {g.x1, g.y1}, {g.x2, g.y2});
                break;
            }
            if (d < best) {
                best = d;
                hovered_ = int(k);
            }
        }
    }
    if (hovered_ < 0) {
        if (previous >= 0) {
            updateHandles();
            if (underlying_) {
                // While the counter is above zero, this tool's UpdateCursor returns at once, so a
                // call that comes back from the underlying tool can't start another hover search.
                ++reentry_;
                underlying_->UpdateCursor(0);
                --reentry_;
            }
        }
        return;
    }
    const GuidePosition& g = model->GetGuides()[std::size_t(hovered_)];
    // Has to come before the hit tests, which compare the pointer with the handle positions
    // computed here.
    updateHandlePositions(g);
    hoverPart_ = kPartLine;
    auto near = [&](const DPoint& p) { return std::hypot(p.x - i.x, p.y - i.y) < tol; };
    // The order decides where parts lie close together: pivot first, then the rotate handles, then
    // the ends, with the line itself for anything else.
    if (near({g.x, g.y}))
        hoverPart_ = kPartPivot;
    else if (near(handle1_) || near(handle2_))
        hoverPart_ = kPartRotate;
    else if (near({g.x1, g.y1}))
        hoverPart_ = kPartEnd1;
    else if (near({g.x2, g.y2}))
        hoverPart_ = kPartEnd2;
    updateHandles();
    if (previous < 0 && underlying_) {
        ++reentry_;
        underlying_->UpdateCursor(2);
        --reentry_;
    }
    updateCursorShape();
}

void GuideTool::updateCursorShape()
{
    if (!viewport_)
        return;
    Guidelines* model = WindowGuidelines();
    const GuidePosition* g = dragging_ ? &working_ : nullptr;
    if (!g && model && hovered_ >= 0 && hovered_ < int(model->GetGuides().size()))
        g = &model->GetGuides()[std::size_t(hovered_)];
    if (!createFromRuler_ && !g)
        return;
    const int part = dragging_ ? dragPart_ : hoverPart_;
    const bool copy = dragging_ ? dragCopy_ : hoverCopy_;
    int cursor = -1;
    switch (part) {
    case kPartPivot:
        cursor = kCursorMovePivot;
        break;
    case kPartLine:
        if (!g)
            break;
        // The cursor shows the direction of movement, not that of the guide: a horizontal guide is
        // moved up and down and gets the vertical split cursor.
        if (g->kind() == GuidePosition::kHorizontal)
            cursor = copy ? kCursorSplitVerCopy : kCursorSplitVer;
        else if (g->kind() == GuidePosition::kVertical)
            cursor = copy ? kCursorSplitHorCopy : kCursorSplitHor;
        else
            cursor = copy ? kCursorCopy : kCursorMove;
        break;
    case kPartEnd1:
    case kPartEnd2: {
        if (!g)
            break;
        const double x = part == kPartEnd1 ? g->x1 : g->x2;
        const DRect v = wholeViewInImage();
        // An end on the left or right edge of the view can travel along that edge, so it gets the
        // vertical size cursor, and otherwise the horizontal one. The tolerance absorbs rounding
        // from mapping the view into the image.
        const bool side = std::fabs(x - v.left) <= 1e-6 || std::fabs(x - v.right) <= 1e-6;
        cursor = side ? (copy ? kCursorSizeVerCopy : kCursorSizeVer) : (copy ? kCursorSizeHorCopy : kCursorSizeHor);
        break;
    }
    case kPartRotate:
        cursor = copy ? kCursorCopyRotate : kCursorRotate;
        break;
    default:
        return;
    }
    if (cursor < 0)
        return;
    currentCursor_ = cursor;
    viewport_->SetCursor(cursors_[cursor]);
}

void GuideTool::UpdateCursor(int state)
{
    if (reentry_ || !viewport_)
        return;
    if (state == kCursorLeave) {
        // With the index set to -1, updateHandles hides the markers unless a drag is on. The index
        // is then put back, so the next HoverAt still knows which guide was hovered before.
        const int keep = hovered_;
        hovered_ = -1;
        updateHandles();
        hovered_ = keep;
        currentCursor_ = -1;
        if (window_ && window_->GetGPUWidget())
            window_->GetGPUWidget()->RestoreCursor();
        return;
    }
    if (createFromRuler_)
        return;
    IPoint at;
    if (pointerPosition(&at))
        HoverAt(at, currentModifiers());
}

std::uint32_t GuideTool::currentModifiers() const
{
    auto* window = dynamic_cast<ImageWindow*>(window_);
    // The modifiers member is a callable that may be unset, so it is tested before the call.
    // Without it, or in a window of another type, no keys count as pressed.
    return window && window->GetMachine().modifiers ? window->GetMachine().modifiers() : 0u;
}

bool GuideTool::pointerPosition(IPoint* position) const
{
    return window_ && window_->PointerInPane(0, position);
}

DRect GuideTool::wholeViewInImage() const
{
    if (!viewport_)
        return {};
    const ISize size = viewport_->GetViewportSize();
    return viewport_->MapRectToImage(DRect(0, 0, size.width, size.height));
}

} // namespace Orvik::DataView
