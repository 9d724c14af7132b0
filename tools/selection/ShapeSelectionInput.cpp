// How pointer, wheel and key input makes the shape of a shape selection
// tool: the rectangle or ellipse dragged from the press position, the
// lasso captured while the button is held, the polygon built click by
// click; and when the finished shape goes to the work job.
#include "tools/selection/ShapeSelectionTool.h"

#include "tools/selection/ShapeSelectionJob.h"
#include "view/FastViewport.h"
#include "view/ToolHost.h"

#include <cmath>

namespace Orvik {

namespace {

constexpr std::uint32_t kShiftMod = Qt::ShiftModifier;
constexpr std::uint32_t kAltMod = Qt::AltModifier;
constexpr double kTwoPiInput = 6.283185307179586;

void shapeConsume(bool* handled)
{
    if (handled)
        *handled = true;
}

DPoint shapeToD(const IPoint& p) { return {double(p.x), double(p.y)}; }

// The modifiers with the key that just went down (or, released, up) counted in.
std::uint32_t shapeWithKey(int key, std::uint32_t modifiers, bool down)
{
    std::uint32_t bit = key == Qt::Key_Shift ? kShiftMod : key == Qt::Key_Alt ? kAltMod : 0;
    return down ? modifiers | bit : modifiers & ~bit;
}

} // namespace

// ---- mapping

ShapeViewMap ShapeSelectionTool::viewMap() const
{
    ShapeViewMap map;
    if (GPU::FastViewport* viewport = ToolViewport()) {
        const DPoint scale = viewport->GetScales();
        // Where image pixel (0, 0) appears in the view. With scale 2 and origin 30, image x = 10
        // shows at view x = 50.
        const DPoint origin = viewport->ImageToView(DPoint{0, 0});
        map.scaleX = scale.x;
        map.scaleY = scale.y;
        map.originX = origin.x;
        map.originY = origin.y;
    }
    return map;
}

DPoint ShapeSelectionTool::pointerImage(const DPoint& viewPoint)
{
    GPU::FastViewport* viewport = ToolViewport();
    if (!viewport)
        return {};
    // Floor, unlike a cast, also rounds negative positions down: -0.5 becomes -1, not 0. The point
    // is a whole image pixel until snapping shifts it.
    const IPoint p = viewport->ViewToImage(IPoint{int(std::floor(viewPoint.x)), int(std::floor(viewPoint.y))});
    DPoint image = shapeToD(p);
    if (CanSnap()) {
        // SnapPoint gives an offset to add, not a position.
        const DPoint snap = SnapPoint(image);
        image.x += snap.x;
        image.y += snap.y;
    }
    return image;
}

DAffineTransform ShapeSelectionTool::outlineTransform() const
{
    const ShapeViewMap map = viewMap();
    DAffineTransform t = DAffineTransform::translation(map.originX, map.originY);
    t.preScale(map.scaleX, map.scaleY);
    return t;
}

// The outline keeps its vertices in image coordinates, so following a zoom or scroll takes just a
// new transform. The rubber band is given view coordinates and has to be rebuilt instead.
void ShapeSelectionTool::setOutlineTransform() { shapeOutline_.SetTransform(outlineTransform()); }

// Repeats the last update for changes that come without a pointer move, such as zooming, scrolling
// or pressing Shift.
void ShapeSelectionTool::UpdateShapeAtCursor()
{
    IPoint at;
    if (!ToolViewport() || !Window())
        return;
    Window()->PointerInPane(0, &at);
    UpdateShape(shapeToD(at));
}

// ---- the shape

void ShapeSelectionTool::UpdateShape(const DPoint& viewPoint)
{
    if (!ToolViewport())
        return;
    // While the job works on the shape handed over, its outline stays as drawn and just follows
    // the view.
    if (jobBusy() && !pressed_ && shapeOutline_.IsVisible()) {
        setOutlineTransform();
        return;
    }
    const DPoint p1 = pointerImage(viewPoint);
    // Boxes and free lines grow only while the button is down; a polygon is built over several
    // clicks, so it also follows the pointer with the button up.
    switch (kind_) {
    case kRectangle:
    case kEllipse:
        if (pressed_)
            updateBoxShape(p1);
        break;
    case kFreeLines:
        if (pressed_)
            updateFreeLines(p1);
        break;
    default:
        updatePolylines(p1);
        break;
    }
}

void ShapeSelectionTool::updateBoxShape(const DPoint& p1)
{
    const ShapeViewMap map = viewMap();
    // The box is worked out in view space, from the press point to the pointer, and mapped back to
    // the image afterwards.
    const DRect view = shapeViewRect(pressPoint_, p1, map, params_, shiftHeld_);
    if (view.isEmpty()) {
        // A hidden outline is what mouseReleaseEvent reads as "no shape", so an empty box ends in
        // ResetTool there.
        shapeBox_ = DRect();
        shapeOutline_.SetVisible(false);
        return;
    }
    const DPoint tl = map.toImage({view.left, view.top});
    const DPoint br = map.toImage({view.right, view.bottom});
    shapeBox_ = DRect(tl.x, tl.y, br.x, br.y);
    shapeOutline_.MarkChanged();
    if (kind_ == kRectangle) {
        // The box is half-open, the drawn area names its last pixel: 10..20 is passed as 10 to 19.
        shapeOutline_.UpdateArea(1, tl.x, tl.y, br.x - 1, br.y - 1, false);
    } else {
        // Centre, horizontal radius and ratio: a box of 10..50 by 20..40 gives (30, 30), 20 and
        // 0.5.
        const double rx = (br.x - tl.x) / 2, ry = (br.y - tl.y) / 2;
        shapeOutline_.UpdatePie(2, DPoint{(tl.x + br.x) / 2, (tl.y + br.y) / 2}, rx, ry / rx, 0, kTwoPiInput, false);
    }
    shapeOutline_.Update();
    shapeOutline_.SetVisible(true);
    setOutlineTransform();
}

void ShapeSelectionTool::updateFreeLines(const DPoint& p1)
{
    std::vector<DPoint>& v = polyline_.vertices;
    // Past the limit further moves add nothing, but the vertices captured so far can still be
    // released as a shape.
    if (int(v.size()) > kMaxLiveVertices) {
        rubberBand_.SetVisible(false);
        return;
    }
    const DPoint last = polyline_.lastVertex;
    const double dx = p1.x - last.x, dy = p1.y - last.y;
    // Squared distance, so the threshold is 5 image pixels. A move of (3, 3) gives 18 and only
    // stretches the rubber band; (3, 4) gives 25 and adds a vertex.
    if (dx * dx + dy * dy < 25) {
        if (p1 == last) {
            rubberBand_.SetVisible(false);
        } else {
            const ShapeViewMap map = viewMap();
            const DPoint seg[2] = {map.toView(last), map.toView(p1)};
            rubberBand_.MarkChanged();
            rubberBand_.UpdatePolyline(1, seg, 2);
            rubberBand_.Update();
            rubberBand_.SetVisible(true);
        }
        return;
    }
    // The press point joins the list with the first real move, so a click without a drag leaves
    // the list empty. Until then lastVertex alone holds it for the distance test.
    if (v.empty())
        v.push_back(pressPoint_);
    v.push_back(p1);
    polyline_.lastVertex = p1;
    rubberBand_.SetVisible(false);
    shapeOutline_.MarkChanged();
    shapeOutline_.UpdatePolyline(3, v.data(), int(v.size()));
    shapeOutline_.Update();
    // Matches the minimum of 4 that mouseReleaseEvent posts; with fewer the outline stays hidden
    // and the release resets the tool.
    shapeOutline_.SetVisible(v.size() >= 4);
    setOutlineTransform();
}

void ShapeSelectionTool::updatePolylines(const DPoint& p1)
{
    const std::vector<DPoint>& v = polyline_.vertices;
    if (v.empty() || int(v.size()) > kMaxLiveVertices) {
        rubberBand_.SetVisible(false);
        return;
    }
    const DPoint last = polyline_.lastVertex;
    // Shift constrains the segment that starts at the last vertex; those already placed do not
    // move.
    const DPoint c = shiftHeld_ ? constrainSegment(last, p1) : p1;
    const ShapeViewMap map = viewMap();
    if (c != last) {
        const DPoint seg[2] = {map.toView(last), map.toView(c)};
        rubberBand_.MarkChanged();
        rubberBand_.UpdatePolyline(1, seg, 2);
        rubberBand_.Update();
        rubberBand_.SetVisible(true);
    } else {
        rubberBand_.SetVisible(false);
    }
    if (v.size() < 2) {
        shapeOutline_.SetVisible(false);
    } else {
        shapeOutline_.MarkChanged();
        shapeOutline_.UpdatePolyline(4, v.data(), int(v.size()));
        shapeOutline_.Update();
        shapeOutline_.SetVisible(true);
        setOutlineTransform();
    }
    // Measured in view space, so the distance for closing is the same on screen at every zoom.
    const DPoint vc = map.toView(c), vf = map.toView(v.front());
    const bool closing = v.size() >= 3 && std::hypot(vc.x - vf.x, vc.y - vf.y) < kVertexHitViewDistance;
    ShowModeSign(closing ? 5 : currentMode_);
}

// ---- pointer

void ShapeSelectionTool::enterEvent(const IPoint& position)
{
    pointerInside_ = true;
    if (available_) {
        UpdatePointer(shapeToD(position), true);
        // An unfinished polygon survives the pointer leaving the view, so its rubber band is
        // brought to the entry point.
        if (kind_ == kPolylines)
            UpdateShape(shapeToD(position));
    }
    UpdateCursor(kCursorRefresh);
}

void ShapeSelectionTool::leaveEvent(const IPoint&)
{
    UpdateCursor(kCursorLeave);
    pointerInside_ = false;
}

void ShapeSelectionTool::OnImageZoomed(double) { UpdateShapeAtCursor(); }
void ShapeSelectionTool::OnViewportMoved(const DPoint&) { UpdateShapeAtCursor(); }
void ShapeSelectionTool::OnViewportSized(const ISize&) { UpdateShapeAtCursor(); }

void ShapeSelectionTool::mousePressEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers,
                                         int button, bool* handled, int time, const DataView::PenState* pen)
{
    // A press during a job is swallowed before the base class or the shape state sees it.
    if (jobBusy()) {
        shapeConsume(handled);
        return;
    }
    // A separate flag tells whether the base class took this press; the caller's handled may be
    // null or already set.
    bool base = false;
    AbstractSelectionTool::mousePressEvent(position, buttons, modifiers, button, &base, time, pen);
    if (base) {
        shapeConsume(handled);
        return;
    }
    if (button != Qt::LeftButton)
        return;
    shapeConsume(handled);
    // A double click that closed a polygon must not start the next shape.
    if (guard_.blocksPress())
        return;
    const DPoint view = shapeToD(position);
    // The pointer state is refreshed at the press position before available_ and hover_ decide
    // what the press does.
    UpdatePointer(view, true);
    UpdateCursor(kCursorRefresh);
    if (!available_)
        return;
    pressed_ = true;
    ResetSnap();
    // Pressing where hover_ is set drags the existing selection instead of starting a shape; move
    // and release test the same flag.
    if (hover_) {
        BeginMoveSelection(view);
        return;
    }
    // Relies on the order of the kinds: rectangle, ellipse and free lines come before polylines.
    if (kind_ <= kFreeLines) {
        pressPoint_ = pointerImage(view);
        shapeBox_ = DRect();
        if (kind_ == kFreeLines) {
            polyline_.vertices.clear();
            polyline_.lastVertex = pressPoint_;
        }
    } else if (!polyline_.vertices.empty()) {
        return; // vertices are added on release
    }
    HideSelectionSource();
    // A fixed size shape needs no drag, so it is shown at once and a plain click can produce it.
    if (kind_ <= kEllipse && paramsUI() && params_.boundsStyle == 2)
        UpdateShape(view);
}

void ShapeSelectionTool::mouseMoveEvent(const IPoint& position, std::uint32_t, std::uint32_t, bool* handled, int,
                                        const DataView::PenState*)
{
    const DPoint view = shapeToD(position);
    UpdatePointer(view, !pressed_);
    shapeConsume(handled);
    if (jobBusy())
        return;
    if (pressed_) {
        if (hover_)
            DragMoveSelection(view);
        else
            UpdateShape(view);
    } else if (kind_ == kPolylines && !polyline_.vertices.empty()) {
        // With the button up, only a polygon that has its first vertex follows the pointer.
        UpdateShape(view);
    }
}

void ShapeSelectionTool::mouseReleaseEvent(const IPoint& position, std::uint32_t, std::uint32_t modifiers,
                                           int button, bool* handled, int, const DataView::PenState*)
{
    if (jobBusy()) {
        shapeConsume(handled);
        return;
    }
    // pressed_ is unset when the press was swallowed, for example by guard_, and then its release
    // must do nothing either.
    if (button != Qt::LeftButton || !pressed_)
        return;
    shapeConsume(handled);
    const DPoint view = shapeToD(position);
    GPU::FastViewport* viewport = ToolViewport();
    if (!viewport || !viewport->HasImage() || viewport->GetImageSize().isEmpty() || !available_) {
        ResetTool();
        return;
    }
    if (hover_) {
        FinishMoveSelection(view);
        ResetTool();
        return;
    }
    if (kind_ == kPolylines) {
        HideSnapMarker();
        ShowModeSign(currentMode_);
        // The button is up between clicks; the polygon lives on in polyline_, not in pressed_.
        pressed_ = false;
        std::vector<DPoint> handOver;
        switch (polyline_.release(pointerImage(view), viewMap(), shiftHeld_, handOver)) {
        case PolylineBuilder::Started:
            pressPoint_ = polyline_.lastVertex;
            rubberBand_.SetVisible(false);
            break;
        case PolylineBuilder::Closed:
            // Marks the close so that the second press of a double click, checked by blocksPress,
            // does not begin another polygon.
            guard_.mark();
            rubberBand_.SetVisible(false);
            handedOver_ = true;
            // The job gets the mode the shape was drawn in. SetMode has to follow, since it
            // switches to the mode of the modifiers held now.
            job_->postVertices(handOver, currentMode_);
            SetMode(modeFromModifiers(modifiers), true);
            break;
        case PolylineBuilder::TooFew:
            SetMode(modeFromModifiers(modifiers), true);
            break;
        case PolylineBuilder::Ignored:
            break;
        case PolylineBuilder::Added: {
            const std::vector<DPoint>& v = polyline_.vertices;
            rubberBand_.SetVisible(false);
            shapeOutline_.MarkChanged();
            shapeOutline_.UpdatePolyline(4, v.data(), int(v.size()));
            shapeOutline_.Update();
            shapeOutline_.SetVisible(true);
            setOutlineTransform();
            break;
        }
        }
        return;
    }
    // Takes in the release position first; the outline's visibility then tells whether there is a
    // shape at all.
    UpdateShape(view);
    if (!shapeOutline_.IsVisible()) {
        ResetTool();
        return;
    }
    HideSnapMarker();
    pressed_ = false;
    if (kind_ <= kEllipse) {
        if (!shapeBox_.isEmpty()) {
            handedOver_ = true;
            job_->postRect(shapeBox_, currentMode_);
        }
    } else {
        if (polyline_.vertices.size() >= 4) {
            handedOver_ = true;
            job_->postVertices(polyline_.vertices, currentMode_);
        }
        // Cleared only after posting, and also when nothing was posted, so the next lasso starts
        // empty.
        polyline_.vertices.clear();
    }
    rubberBand_.SetVisible(false);
    SetMode(modeFromModifiers(modifiers), true);
}

void ShapeSelectionTool::mouseDoubleClickEvent(const IPoint& position, std::uint32_t buttons,
                                               std::uint32_t modifiers, int button, bool* handled, int time,
                                               const DataView::PenState* pen)
{
    if (jobBusy()) {
        shapeConsume(handled);
        return;
    }
    if (kind_ != kPolylines)
        return;
    // Only records the request. The event then runs as an ordinary press, which sets pressed_, and
    // the polygon is dealt with on the release that follows.
    polyline_.closeRequested = true;
    mousePressEvent(position, buttons, modifiers, button, handled, time, pen);
}

void ShapeSelectionTool::wheelEvent(const IPoint& position, std::uint32_t, std::uint32_t, int delta, int,
                                    bool* handled, int)
{
    // The wheel acts here only while a shape is being made with snapping on; otherwise the event
    // is left unhandled.
    const bool making = pressed_ || !polyline_.vertices.empty();
    if (!making || !CanSnap())
        return;
    AccumulateWheel(delta);
    UpdateShape(shapeToD(position));
    shapeConsume(handled);
}

// ---- keys

void ShapeSelectionTool::keyPressEvent(int key, std::uint32_t modifiers, bool autoRepeat, bool* handled, int time)
{
    if (jobBusy()) {
        shapeConsume(handled);
        return;
    }
    bool base = false;
    AbstractSelectionTool::keyPressEvent(key, modifiers, autoRepeat, &base, time);
    if (base) {
        shapeConsume(handled);
        return;
    }
    modifiers = shapeWithKey(key, modifiers, true);
    // Shift and Alt choose the mode only while the button is up. During a drag the mode stays
    // fixed and Shift constrains the shape.
    if (!pressed_) {
        if (key == Qt::Key_Shift || key == Qt::Key_Alt) {
            SetMode(modeFromModifiers(modifiers), true);
            DPoint cursor;
            if (cursorInView(&cursor))
                UpdatePointer(cursor, true);
        }
        if (NudgeSelection(key, modifiers)) {
            shapeConsume(handled);
            return;
        }
    } else if (hover_) {
        return;
    }
    // Free lines have no constrained form, so Shift is left unhandled for them.
    if (key != Qt::Key_Shift || kind_ == kFreeLines)
        return;
    shapeConsume(handled);
    shiftHeld_ = true;
    if (pressed_ || (kind_ == kPolylines && rubberBand_.IsVisible()))
        UpdateShapeAtCursor();
}

void ShapeSelectionTool::keyReleaseEvent(int key, std::uint32_t modifiers, bool autoRepeat, bool* handled, int)
{
    // Tested before jobBusy, so Escape resets the tool even while a job runs. Auto-repeat is
    // swallowed without resetting again.
    if (key == Qt::Key_Escape) {
        shapeConsume(handled);
        if (!autoRepeat)
            ResetTool();
        return;
    }
    if (jobBusy()) {
        shapeConsume(handled);
        return;
    }
    if (handled && *handled)
        return;
    // The released key is taken out of the modifiers, so letting go of Shift yields the mode
    // without it.
    modifiers = shapeWithKey(key, modifiers, false);
    if (!pressed_) {
        if (key != Qt::Key_Shift && key != Qt::Key_Alt)
            return;
        SetMode(modeFromModifiers(modifiers), true);
        DPoint cursor;
        if (cursorInView(&cursor))
            UpdatePointer(cursor, true);
    }
    // shiftHeld_ is set only when keyPressEvent accepted the key, so a Shift it passed over is not
    // consumed here.
    if (key == Qt::Key_Shift && shiftHeld_) {
        shapeConsume(handled);
        shiftHeld_ = false;
        // The shape is redrawn without the constraint at once, unless the drag is moving the
        // selection.
        if ((!pressed_ && kind_ == kPolylines && rubberBand_.IsVisible()) || (pressed_ && !hover_))
            UpdateShapeAtCursor();
    }
}

} // namespace Orvik
