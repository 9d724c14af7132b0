/*
 * Turns mouse input over one pane into strokes in image coordinates and keeps the brush outline
 * under the pointer. A press opens a stroke with key_pressed(true), moves send mouse_moved
 * segments that join end to end, and the release sends any last segment and then
 * key_pressed(false). pressed_ and lastImagePoint_ carry the stroke between these calls. The
 * outline is scaled by the window's zoom, so it is rebuilt on attach, on a size change and when
 * the zoom changes.
 */
#include "view/PenTool.h"

#include "view/GPUWidget.h"
#include "view/ToolHost.h"
#include "view/ViewLog.h"

#include <algorithm>

namespace Orvik::DataView {

namespace {

constexpr std::uint32_t kShiftModifier = 0x02000000;
constexpr int kLeftButton = 1;
// A full turn as the single-precision value the outline has always used.
const double kFullTurn = double(6.2831854820251465f);
constexpr double kInitialRadius = 20.0;

QPointF toQt(const DPoint& p)
{
    return {p.x, p.y};
}

} // namespace

PenTool::PenTool(QObject* parent) : QObject(parent)
{
    outline_.Reset(9, 1.0f, false, 4);
    // The cross's pieces leave the centre pixel to one segment, so that
    // the inverted drawing turns it over once.
    const DPoint cross[] = {{-4, 0}, {0, 0}, {1, 0}, {5, 0}, {0, -4}, {0, 5}};
    outline_.AddLines(cross, 6, false, kCross);
    outline_.AddPie({0, 0}, kInitialRadius, 1.0, 0.0, kFullTurn, false, false, kHardnessCircle);
    outline_.AddPie({0, 0}, kInitialRadius, 1.0, 0.0, kFullTurn, false, false, kSizeCircle);
}

// Detaching takes outline_, a member about to be destroyed, off the window.
PenTool::~PenTool()
{
    if (window_)
        PenTool::DetachWindow();
}

int PenTool::SetPenSize(int size)
{
    penSize_ = std::clamp(size, kMinPenSize, kMaxPenSize);
    UpdatePenShape();
    return penSize_;
}

// Here d is the brush diameter in view pixels: size 50 at zoom 0.5 gives 25, so the circle is
// shown with radius 12.5, and without a hardness circle the cross is hidden because 25 is under
// 32. Below 10 only the cross is shown.
void PenTool::UpdatePenShape()
{
    if (!window_ || !window_->HasPane(pane()))
        return;
    outline_.MarkChanged();
    const double zoom = window_->GetImageZoom();
    const double d = zoom * penSize_;
    bool cross = true, hardness = false, size = false;
    if (d >= 10) {
        size = true;
        outline_.UpdatePie(kSizeCircle, {0, 0}, d / 2, 1.0, 0.0, kFullTurn, false);
        if (showHardness_) {
            // Keeps the inner circle at least 2 pixels inside the outer one: d 100 with ratio 1
            // gives 96.
            const double c = std::min(d - 4, zoom * penSize_ * double(hardnessRatio_));
            hardness = c >= 10;
            if (hardness)
                outline_.UpdatePie(kHardnessCircle, {0, 0}, c / 2, 1.0, 0.0, kFullTurn, false);
            cross = c >= 32;
        } else {
            cross = d >= 32;
        }
    }
    outline_.SetShapeVisible(kSizeCircle, size);
    outline_.SetShapeVisible(kHardnessCircle, hardness);
    outline_.SetShapeVisible(kCross, cross);
    outline_.Update();
}

void PenTool::followPointer(const IPoint& position)
{
    outline_.SetTransform(DAffineTransform::translation(position.x, position.y));
}

void PenTool::AttachWindow(ToolHost* window)
{
    AbstractTool::AttachWindow(window);
    pressed_ = false;
    // A shift-press must not draw a line from a point in the previous window.
    haveRelease_ = false;
    if (!window)
        return;
    UpdatePenShape();
    if (window->HasPane(pane())) {
        // Remembered because SetSecondPane can change pane() before DetachWindow runs.
        connectedPane_ = pane();
        window->ConnectDecoration(connectedPane_, &outline_);
    }
    IPoint position;
    if (window->PointerInPane(pane(), &position)) {
        followPointer(position);
        UpdateCursor(kCursorActive);
    } else {
        UpdateCursor(kCursorLeave);
    }
}

// The cursor and outline are released while window_ is still needed, so the base class comes last.
// An open stroke is closed at its last point, so its owner still gets an end for it.
void PenTool::DetachWindow()
{
    UpdateCursor(kCursorLeave);
    if (window_ && connectedPane_ >= 0)
        window_->DisconnectDecoration(connectedPane_, &outline_);
    connectedPane_ = -1;
    if (pressed_) {
        pressed_ = false;
        emit key_pressed(false, toQt(lastImagePoint_));
    }
    AbstractTool::DetachWindow();
}

std::uint32_t PenTool::InputFlags()
{
    return secondPane_ ? kSecondPane : kFirstPane;
}

void PenTool::UpdateCursor(int state)
{
    if (state == kCursorRefresh && !IsActiveOnView())
        return;
    GPU::GPUWidget* widget = window_ ? window_->GetGPUWidget() : nullptr;
    if (state != kCursorLeave && window_ && window_->HasPane(pane())) {
        IPoint position;
        const bool inside = window_->PointerInPane(pane(), &position);
        // An open stroke keeps the outline shown even outside the pane.
        if (!pressed_ && !inside)
            return;
        if (state == kCursorRefresh)
            UpdatePenShape();
        if (widget)
            widget->ApplyCursor();
        outline_.SetVisible(true);
    } else {
        outline_.SetVisible(false);
        if (widget)
            widget->RestoreCursor();
    }
    qCDebug(GPU::lcDv(), "UpdateCursor: leave");
}

void PenTool::OnImageZoomed(double)
{
    UpdatePenShape();
}

void PenTool::mousePressEvent(const IPoint& position, std::uint32_t, std::uint32_t modifiers, int button,
                              bool* handled, int, const PenState*)
{
    if (button != kLeftButton) {
        // Another button during a stroke is swallowed and does not end it.
        if (pressed_ && handled)
            *handled = true;
        return;
    }
    if (!window_ || !window_->HasImage())
        return;
    pressed_ = true;
    if (handled)
        *handled = true;
    lastPosition_ = position;
    const DPoint point = window_->ViewToImage({double(position.x), double(position.y)});
    lastImagePoint_ = point;
    // After a stroke ending at 10, 10, a shift-press at 50, 10 sends the start at 10, 10 and then
    // a segment to 50, 10.
    if ((modifiers & kShiftModifier) && haveRelease_ && releasePoint_ != point) {
        // A straight stroke on from where the previous one ended.
        emit key_pressed(true, toQt(releasePoint_));
        emit mouse_moved(toQt(releasePoint_), toQt(point));
    } else {
        emit key_pressed(true, toQt(point));
    }
}

void PenTool::mouseReleaseEvent(const IPoint& position, std::uint32_t, std::uint32_t, int button, bool* handled,
                                int, const PenState*)
{
    if (button != kLeftButton || !pressed_)
        return;
    pressed_ = false;
    if (handled)
        *handled = true;
    const DPoint point = window_ ? window_->ViewToImage({double(position.x), double(position.y)}) : lastImagePoint_;
    releasePoint_ = point;
    haveRelease_ = true;
    // Sends the travel too short for mouseMoveEvent, so the stroke ends exactly at the release
    // point.
    if (point != lastImagePoint_)
        emit mouse_moved(toQt(lastImagePoint_), toQt(point));
    emit key_pressed(false, toQt(point));
}

void PenTool::mouseDoubleClickEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers,
                                    int button, bool* handled, int time, const PenState* pen)
{
    // Qt sends a double click in place of the second press, so without this a quick second stroke
    // would not open.
    mousePressEvent(position, buttons, modifiers, button, handled, time, pen);
}

void PenTool::mouseMoveEvent(const IPoint& position, std::uint32_t, std::uint32_t, bool* handled, int,
                             const PenState*)
{
    followPointer(position);
    if (!pressed_ || !window_)
        return;
    const long dx = position.x - lastPosition_.x, dy = position.y - lastPosition_.y;
    // With minStep_ 5, a move of 3, 4 is held back (25 is not over 25) and 4, 4 is sent.
    // lastPosition_ stays put meanwhile, so small moves add up.
    if (dx * dx + dy * dy <= long(minStep_) * minStep_)
        return;
    if (handled)
        *handled = true;
    lastPosition_ = position;
    const DPoint point = window_->ViewToImage({double(position.x), double(position.y)});
    emit mouse_moved(toQt(lastImagePoint_), toQt(point));
    lastImagePoint_ = point;
}

} // namespace Orvik::DataView
