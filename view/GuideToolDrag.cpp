// The guide tool's drag: press, move (line, pivot, rotation, end handles),
// release with its one named change, double click, wheel nudges, keys and
// auto-scroll.
#include "view/GuideTool.h"

#include "gui/MeasureUnits.h"
#include "view/Decoration.h"
#include "view/FastViewport.h"
#include "view/Guidelines.h"
#include "view/ImageWindow.h"
#include "view/MouseInfoPanel.h"
#include "view/ToolHost.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

namespace Orvik::DataView {

namespace {

// Turns mouse, wheel, key and timer events into the drag of one guide. A press copies the guide
// into start_ and working_; later events go through dragTo, which recomputes working_ and shows it
// as the drag line while the stored entry of a moved guide is hidden by its angle. Release
// compares working_ with start_ and the list, then commits at most one change. Escape runs
// cancelDrag and commits nothing. Both finish in EndDrag, which needs hovered_ to still name the
// moved entry. hovered_ is an index into the model's list, so it must be reset when that entry is
// erased.
constexpr std::uint32_t kAlt = Qt::AltModifier;
constexpr std::uint32_t kShift = Qt::ShiftModifier;
constexpr std::uint32_t kControl = Qt::ControlModifier;

// Brings an angle in degrees into -180 to 180 by whole turns, with both ends allowed: 190 becomes
// -170, while 180 and -180 stay as they are.
double wrapAngle(double a)
{
    while (a < -180.0)
        a += 360.0;
    while (a > 180.0)
        a -= 360.0;
    return a;
}

} // namespace

// Looks the entry up by hovered_ on each call and gives null when there is no model or the index
// is out of range. The pointer leads into the model's vector, so it must not be kept across an
// insert or erase.
GuidePosition* GuideTool::movedEntry()
{
    Guidelines* model = WindowGuidelines();
    if (!model || hovered_ < 0 || hovered_ >= int(model->GetGuides().size()))
        return nullptr;
    return &model->GetGuides()[std::size_t(hovered_)];
}

void GuideTool::mousePressEvent(const IPoint& position, std::uint32_t, std::uint32_t modifiers, int button,
                                bool* handled, int, const PenState*)
{
    Guidelines* model = WindowGuidelines();
    if (button != Qt::LeftButton || !viewport_ || !model)
        return;
    GuidePosition record;
    // A pulled guide starts with its pivot in the middle of the image and its line on the whole
    // pixel nearest the pointer. In an 800 by 600 image with the pointer at (123.4, 77.6), a
    // horizontal guide starts at (400, 78) with angle 0, a vertical one at (123, 300) with angle
    // 90.
    if (createFromRuler_) {
        if (!model->CheckEditable(nullptr)) {
            if (handled)
                *handled = true;
            return;
        }
        const ISize size = viewport_->GetImageSize();
        const DPoint i = viewport_->ViewToImage(DPoint{double(position.x), double(position.y)});
        if (model->NewGuideVertical() == 0)
            record = GuidePosition{size.width / 2.0, std::round(i.y), 0.0f};
        else
            record = GuidePosition{std::round(i.x), size.height / 2.0, 90.0f};
    } else {
        // Hover is worked out anew at the press point, as dragMove later takes the part and the
        // copy choice from it. With no guide there, the event stays unhandled.
        HoverAt(position, modifiers);
        if (hovered_ < 0)
            return;
        // When editing is refused the press is still marked handled, but no drag begins.
        if (!model->CheckEditable(nullptr)) {
            if (handled)
                *handled = true;
            return;
        }
        record = model->GetGuides()[std::size_t(hovered_)];
    }
    if (handled)
        *handled = true;
    dragging_ = true;
    const DPoint pivot = viewport_->ImageToView(DPoint{record.x, record.y});
    pressPos_ = IPoint{int(pivot.x), int(pivot.y)};
    lastPos_ = position;
    SetAutoScrollEnabled(false);
    // The part stays open until the first move, so a press alone hides nothing in the list.
    dragPart_ = kPartNone;
    // start_ keeps the guide as it was, for computing the drag and for restoring the angle; dragTo
    // changes working_.
    start_ = working_ = record;
    ResetSnap();
}

void GuideTool::mouseMoveEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, bool* handled,
                               int, const PenState*)
{
    if (dragging_ && (buttons & Qt::LeftButton)) {
        if (handled)
            *handled = true;
        dragMove(position, modifiers);
        return;
    }
    if (!dragging_ && !createFromRuler_) {
        HoverAt(position, modifiers);
        if (handled && hovered_ >= 0)
            *handled = true;
    }
}

void GuideTool::dragMove(const IPoint& position, std::uint32_t modifiers)
{
    lastPos_ = position;
    // First move of the drag: part and copy choice are fixed here, so changes of the hover state
    // during the drag do not affect them.
    if (dragPart_ == kPartNone) {
        dragPart_ = hoverPart_;
        dragCopy_ = hoverCopy_;
        // The original stays in the list, so that its index holds, but gets the hidden angle while
        // the drag line stands in for it. Each way out of the drag must restore, overwrite or
        // erase this entry. A copy leaves its original visible.
        if (dragPart_ > kPartNew && !dragCopy_)
            if (GuidePosition* moved = movedEntry()) {
                moved->angle = GuideHiddenAngle;
                WindowGuidelines()->RefreshGuides(true);
            }
    }
    dragTo(DPoint{double(position.x), double(position.y)}, modifiers);
    if (!viewport_)
        return;
    const ISize size = viewport_->GetViewportSize();
    // Auto-scroll is switched on once the pointer has been inside the viewport. A guide pulled
    // from a ruler begins outside it and would otherwise scroll the image at once.
    if (position.x >= 0 && position.y >= 0 && position.x < size.width && position.y < size.height)
        SetAutoScrollEnabled(true);
    if (window_)
        AutoScrollUpdate(this, window_, position);
}

void GuideTool::dragTo(DPoint p, std::uint32_t modifiers)
{
    if (!viewport_ || (p.x == pressPos_.x && p.y == pressPos_.y))
        return;
    DPoint ip = viewport_->ViewToImage(p);
    // Alt and Shift together leave the point as it is. Otherwise Control cuts it towards zero to
    // tens of image pixels (47 becomes 40, -47 becomes -40), and without Alt it may snap. p is
    // recomputed from the adjusted point, since the readout is placed by it.
    if (!((modifiers & kAlt) && (modifiers & kShift))) {
        if (modifiers & kControl) {
            ip = {std::trunc(ip.x / 10) * 10, std::trunc(ip.y / 10) * 10};
            p = viewport_->ImageToView(ip);
        } else if (!(modifiers & kAlt) && dragPart_ != kPartRotate && CanSnap()) {
            const DPoint o = SnapPoint(ip);
            ip = {ip.x + o.x, ip.y + o.y};
            p = viewport_->ImageToView(ip);
        }
    }
    const DPoint press = viewport_->ViewToImage(DPoint{double(pressPos_.x), double(pressPos_.y)});
    const double dx = ip.x - press.x, dy = ip.y - press.y;
    const DRect v = wholeViewInImage();
    switch (dragPart_) {
    case kPartNew:
    case kPartLine:
        // A horizontal or vertical guide follows one axis and keeps the other pivot coordinate; an
        // angled one follows both.
        switch (working_.kind()) {
        case GuidePosition::kHorizontal:
            working_.y = start_.y + dy;
            break;
        case GuidePosition::kVertical:
            working_.x = start_.x + dx;
            break;
        case GuidePosition::kAngled:
            working_.x = start_.x + dx;
            working_.y = start_.y + dy;
            break;
        }
        break;
    // The pivot slides along the guide without shifting the line. With ends (0, 50) and (200, 50),
    // a start pivot of (100, 50) and a displacement of (30, 20), the foot of (130, 70) is (130,
    // 50).
    case kPartPivot: {
        const DPoint f = FootOnLine({start_.x + dx, start_.y + dy}, {working_.x1, working_.y1},
                                    {working_.x2, working_.y2});
        working_.x = f.x;
        working_.y = f.y;
        break;
    }
    case kPartRotate: {
        const DPoint c = viewport_->ImageToView(DPoint{start_.x, start_.y});
        double a = (std::atan2(p.y - c.y, p.x - c.x) - std::atan2(pressPos_.y - c.y, pressPos_.x - c.x)) * 180.0 / M_PI +
                   double(start_.angle);
        a = wrapAngle(a);
        // Alt alone turns in steps of 5 degrees, so 47.3 becomes 45 and 48 becomes 50; any other
        // combination uses hundredths.
        const double step = (modifiers & (kAlt | kShift | kControl)) == kAlt ? 5.0 : 0.01;
        a = std::round(a / step) * step;
        // Compared with the last angle taken, not with start_, so a slow turn adds up until it
        // counts. Returning here leaves the line and the readout untouched.
        if (std::fabs(a - double(working_.angle)) <= 0.01)
            return;
        working_.angle = float(a);
        break;
    }
    case kPartEnd1:
    case kPartEnd2: {
        DPoint moved = dragPart_ == kPartEnd1 ? DPoint{start_.x1, start_.y1} : DPoint{start_.x2, start_.y2};
        const DPoint fixed = dragPart_ == kPartEnd1 ? DPoint{start_.x2, start_.y2} : DPoint{start_.x1, start_.y1};
        // o is the distance from the moved end to the pivot and x the length between the ends.
        // Their ratio fixes where the pivot goes on the new line, so a zero in either ends the
        // step before the division.
        const double o = std::hypot(moved.x - start_.x, moved.y - start_.y);
        const double x = std::hypot(fixed.x - moved.x, fixed.y - moved.y);
        if (!(o > 0) || !(x > 0))
            return;
        // An end on the left or right edge of the view slides up and down; any other end slides
        // sideways.
        const bool vertical = std::fabs(moved.x - v.left) <= 1e-6 || std::fabs(moved.x - v.right) <= 1e-6;
        if (vertical)
            moved.y += dy;
        else
            moved.x += dx;
        const double ddx = fixed.x - moved.x, ddy = fixed.y - moved.y;
        const double len = std::hypot(ddx, ddy);
        if (!(len > 0))
            return;
        const double ux = ddx / len, uy = ddy / len;
        // The whole line through both ends, clipped to the view.
        const double reach = 4 * (std::hypot(v.width(), v.height()) + len + std::hypot(moved.x - v.left, moved.y - v.top));
        // The start lies reach before the moved end and the segment is twice as long, so it runs
        // past the view on both sides and clipping finds where the line enters and leaves.
        const double x0 = moved.x - reach * ux, y0 = moved.y - reach * uy;
        double t0 = 0, t1 = 0;
        if (!clipLineToRect(x0, y0, 2 * reach * ux, 2 * reach * uy, v.left, v.top, v.right, v.bottom, &t0, &t1))
            return;
        const DPoint a{x0 + t0 * 2 * reach * ux, y0 + t0 * 2 * reach * uy};
        const DPoint b{x0 + t1 * 2 * reach * ux, y0 + t1 * 2 * reach * uy};
        const double clipped = std::hypot(b.x - a.x, b.y - a.y);
        // a lies on the moved end's side (the line runs from it towards the fixed end).
        working_.x = a.x + ux * clipped * o / x;
        // Keeps the pivot's share of the line: 50 from the moved end of a 200 long line is a
        // quarter, so on a clipped length of 220 it lies 55 from a.
        working_.y = a.y + uy * clipped * o / x;
        double dirX = ux, dirY = uy;
        // A line has two opposite directions; one is picked so that acos gives a single angle. On
        // a side edge dirX is made non-negative and the sign comes from dirY: (0.8, -0.6) gives
        // -36.87. Otherwise dirY is made non-negative: the same line becomes (-0.8, 0.6) and gives
        // 143.13.
        if (vertical ? dirX < 0 : dirY < 0) {
            dirX = -dirX;
            dirY = -dirY;
        }
        // The clamp keeps a rounding error just past 1 from turning acos into NaN.
        double angle = std::acos(std::clamp(dirX, -1.0, 1.0)) * 180.0 / M_PI;
        angle = std::round(angle * 100.0) / 100.0;
        if (vertical && ((dirX > 0 && dirY < 0) || (dirX < 0 && dirY > 0)))
            angle = -angle;
        working_.angle = float(angle);
        break;
    }
    default:
        break;
    }
    // The pivot or angle has changed, so the ends are cut to the view again before the handles and
    // the drag line are placed from them.
    working_.ClipToRect(v.left, v.top, v.right, v.bottom);
    if (!createFromRuler_)
        updateHandlePositions(working_);
    GPU::Decoration& line = *dragLine_;
    const DPoint a = viewport_->ImageToView(DPoint{working_.x1, working_.y1});
    const DPoint b = viewport_->ImageToView(DPoint{working_.x2, working_.y2});
    line.MarkChanged();
    line.UpdateLine(1, a.x, a.y, b.x, b.y);
    line.Update();
    line.SetVisible(true);
    if (!createFromRuler_)
        updateHandles();
    showReadout(p, ip);
}

void GuideTool::showReadout(const DPoint& view, const DPoint& image)
{
    Guidelines* model = WindowGuidelines();
    MouseInfoPanel* panel = model ? model->GetInfoPanel(true) : nullptr;
    if (!panel || !viewport_)
        return;
    const int unit = model->GetRulerStyle().unit;
    const ISize size = viewport_->GetImageSize();
    const QString u = GUI::unitSuffix(unit);
    auto number = [&](double pixels, double dpi, double base) {
        return GUI::formatUnitValue(GUI::convertUnits(pixels, GUI::unitPixels, unit, dpi, base), unit, 1);
    };
    const QString x = number(image.x, model->GetResolution().x, size.width);
    const QString y = number(image.y, model->GetResolution().y, size.height);
    const QString a = QCoreApplication::translate("Tools", "A", "angle");
    const QString angle = QString::number(double(working_.angle), 'f', 1);
    QString text;
    // Shows what the drag changes: the angle while rotating, one coordinate for a horizontal or
    // vertical guide, both for an angled one.
    if (dragPart_ == kPartRotate) {
        // The values go in through one arg call, so a percent sign within a value is not taken for
        // a place marker.
        text = QStringLiteral("%1: %2%3").arg(a, angle, QStringLiteral("°"));
    } else {
        switch (working_.kind()) {
        case GuidePosition::kAngled:
            text = QStringLiteral("<html><body><table><tr><td align=right>X: </td><td align=right>%1%2</td></tr>"
                                  "<tr><td align=right>Y: </td><td align=right>%3%4</td></tr></table></body></html>")
                       .arg(x, u, y, u);
            break;
        case GuidePosition::kVertical:
            text = QStringLiteral("%1: %2%3").arg(QStringLiteral("X"), x, u);
            break;
        case GuidePosition::kHorizontal:
            text = QStringLiteral("%1: %2%3").arg(QStringLiteral("Y"), y, u);
            break;
        }
        if (dragPart_ == kPartEnd1 || dragPart_ == kPartEnd2)
            text += QStringLiteral("\n%1: %2%3").arg(a, angle, QStringLiteral("°"));
    }
    panel->EnsureLabel()->setText(text);
    const IRect pane = viewport_->ViewportRect();
    // view counts from the pane's corner, so the pane's offset is added.
    panel->MoveNear(QPoint(int(std::lround(view.x)) + pane.left, int(std::lround(view.y)) + pane.top), -10);
}

void GuideTool::hideReadout()
{
    if (Guidelines* model = WindowGuidelines())
        if (MouseInfoPanel* panel = model->GetInfoPanel(false))
            panel->SetContent(nullptr);
}

void GuideTool::mouseReleaseEvent(const IPoint& position, std::uint32_t, std::uint32_t modifiers, int button,
                                  bool* handled, int, const PenState*)
{
    if (button != Qt::LeftButton || !dragging_)
        return;
    if (position.x != pressPos_.x || position.y != pressPos_.y || dragPart_ != kPartNone)
        dragMove(position, modifiers);
    hideReadout();
    dragging_ = false;
    if (handled)
        *handled = true;
    SetAutoScrollTimer(this, false);
    // Whole pixels, halves away from zero.
    working_.x = std::round(working_.x);
    working_.y = std::round(working_.y);
    Guidelines* model = WindowGuidelines();
    // True when an existing entry was hidden by dragMove. It has to be read before dragPart_ is
    // cleared below.
    const bool moving = dragPart_ > kPartNew && !dragCopy_;
    // Back at its old place, the guide just gets its angle back and no change is recorded; a new
    // guide or a copy is not added.
    if (model && working_.SamePlace(start_)) {
        if (moving)
            if (GuidePosition* moved = movedEntry()) {
                moved->angle = start_.angle;
                model->RefreshGuides(true);
            }
    } else if (model) {
        std::vector<GuidePosition>& list = model->GetGuides();
        QString name;
        // Hidden entries are skipped, so the guide being moved cannot match itself.
        const bool taken = std::any_of(list.begin(), list.end(), [&](const GuidePosition& g) {
            return g.angle != GuideHiddenAngle && g.SamePlace(working_);
        });
        if (working_.IsDegenerate()) {
            // Dropped outside the view: a moved guide goes, a new one or a copy is not made.
            if (moving && movedEntry()) {
                list.erase(list.begin() + hovered_);
                // After the erase the old index would name the following guide, so it is dropped.
                hovered_ = -1;
                name = QStringLiteral("Delete Guideline");
            }
        } else if (taken) {
            // Dropped onto another guide: the two become one rather than
            // leaving the moved one hidden (and stored so).
            if (moving && movedEntry()) {
                list.erase(list.begin() + hovered_);
                hovered_ = -1;
                name = QStringLiteral("Refresh Guidelines");
            }
        } else if (dragPart_ == kPartNew || dragCopy_) {
            list.push_back(working_);
            name = QStringLiteral("New Guidelines");
            // A guide pulled from the ruler while guides are hidden would not be seen, so they are
            // switched on.
            if (createFromRuler_ && !model->GuidesVisible()) {
                model->SetGuidesVisible(true);
                if (ImageWindow* window = model->Window())
                    emit window->InternalAssistantChanged();
            }
        } else if (GuidePosition* moved = movedEntry()) {
            *moved = working_;
            // Overwriting the entry also ends its hiding, as working_ was copied before the hidden
            // angle was set.
            name = QStringLiteral("Refresh Guidelines");
        }
        // An empty name means the list did not change, so nothing is recorded.
        if (!name.isEmpty()) {
            model->RefreshGuides(true);
            CommitGuides(name);
        }
    }
    // The list is settled by now; clearing the part first makes EndDrag skip its restore.
    dragPart_ = kPartNone;
    HideSnapMarker();
    EndDrag();
    // EndDrag makes the free tool forget its hovered guide, so the one under the pointer is looked
    // up again.
    HoverAt(position, modifiers);
}

// Leaves dragging_ alone: mouseReleaseEvent and cancelDrag clear it before they call this. The
// hidden guide is restored first, because movedEntry needs hovered_, which is reset at the end.
void GuideTool::EndDrag()
{
    if (!viewport_)
        return;
    if (dragPart_ > kPartNew && !dragCopy_)
        if (GuidePosition* moved = movedEntry(); moved && moved->angle == GuideHiddenAngle) {
            moved->angle = start_.angle;
            WindowGuidelines()->RefreshGuides(true);
        }
    if (dragPart_ != kPartNone) {
        dragPart_ = kPartNone;
        UpdateCursor(kCursorLeave);
    }
    dragLine_->SetVisible(false);
    if (createFromRuler_) {
        auto* window = dynamic_cast<ImageWindow*>(window_);
        // The ruler's tool serves one pull and then steps down, but only if it is still the active
        // temporary tool, so that another one is not removed.
        if (window && window->ActiveTemporaryTool() == this)
            window->SetTemporaryTool(nullptr);
        // Returns before the hover fields are reset, so hoverPart_ survives in ruler mode.
        return;
    }
    hoverPart_ = kPartNone;
    hoverCopy_ = dragCopy_ = false;
    hovered_ = -1;
    updateHandles();
}

// dragPart_ is left set for EndDrag, which needs it to see that a stored guide may still be
// hidden.
void GuideTool::cancelDrag()
{
    hideReadout();
    dragging_ = false;
    SetAutoScrollTimer(this, false);
    HideSnapMarker();
    EndDrag();
}

// Moves the pivot to the whole pixel nearest the foot of the clicked point on the guide. For a
// vertical guide at x 300, a double click at (302.4, 75.6) puts it at (300, 76). If it is already
// there, nothing is recorded.
void GuideTool::mouseDoubleClickEvent(const IPoint& position, std::uint32_t, std::uint32_t, int button, bool* handled,
                                      int, const PenState*)
{
    Guidelines* model = WindowGuidelines();
    GuidePosition* g = movedEntry();
    if (createFromRuler_ || !viewport_ || !model || !g)
        return;
    if (!model->CheckEditable(nullptr)) {
        if (handled)
            *handled = true;
        return;
    }
    if (button != Qt::LeftButton)
        return;
    if (handled)
        *handled = true;
    const DPoint i = viewport_->ViewToImage(DPoint{double(position.x), double(position.y)});
    const DPoint f = FootOnLine(i, {g->x1, g->y1}, {g->x2, g->y2});
    const DPoint pivot{std::round(f.x), std::round(f.y)};
    if (pivot.x == g->x && pivot.y == g->y)
        return;
    working_ = *g;
    working_.x = pivot.x;
    working_.y = pivot.y;
    // The handles are placed from working_, so it takes the new pivot along with the stored guide.
    updateHandlePositions(working_);
    *g = working_;
    model->RefreshGuides(true);
    CommitGuides(QStringLiteral("Refresh Guidelines"));
    updateHandles();
}

void GuideTool::wheelEvent(const IPoint&, std::uint32_t, std::uint32_t modifiers, int delta, int, bool* handled, int)
{
    if (!dragging_ || !CanSnap())
        return;
    AccumulateWheel(delta);
    // No mouse move comes with a wheel turn, so the drag is replayed at the last position to take
    // in the accumulated amount.
    dragMove(lastPos_, modifiers);
    if (handled)
        *handled = true;
}

void GuideTool::keyPressEvent(int key, std::uint32_t modifiers, bool, bool* handled, int)
{
    if (dragging_) {
        if (handled)
            *handled = true;
        // Escape is dealt with before the replay below, which would otherwise carry the drag on.
        if (key == Qt::Key_Escape) {
            cancelDrag();
            IPoint at;
            if (pointerPosition(&at))
                HoverAt(at, modifiers);
            return;
        }
        // Alt suspends snapping, so its marker goes; a rotation does not snap.
        if (key == Qt::Key_Alt && dragPart_ != kPartRotate)
            HideSnapMarker();
        // Replays the drag so that changed modifiers act without a mouse move. lastPos_ serves as
        // the fallback position.
        IPoint at = lastPos_;
        pointerPosition(&at);
        dragMove(at, modifiers);
        return;
    }
    if (createFromRuler_ || key != Qt::Key_Shift)
        return;
    // Shift just went down: with Alt held that asks for a copy.
    const bool copy = (modifiers & kAlt) != 0;
    if (copy != hoverCopy_) {
        hoverCopy_ = copy;
        updateCursorShape();
        if (handled && hovered_ >= 0)
            *handled = true;
    }
}

void GuideTool::keyReleaseEvent(int key, std::uint32_t modifiers, bool, bool* handled, int)
{
    if (dragging_) {
        if (handled)
            *handled = true;
        if (key == Qt::Key_Alt) {
            if (dragPart_ != kPartRotate)
                ResetSnap();
            // Alt is taken out so that the replay treats it as released even if the event's flags
            // still contain it.
            modifiers &= ~kAlt;
        }
        IPoint at = lastPos_;
        pointerPosition(&at);
        dragMove(at, modifiers);
        return;
    }
    if (createFromRuler_ || key != Qt::Key_Shift)
        return;
    // Shift went up: no copy any more.
    if (hoverCopy_) {
        // Clearing the flag before the shape is updated lets the cursor show a plain move again.
        hoverCopy_ = false;
        updateCursorShape();
        if (handled && hovered_ >= 0)
            *handled = true;
    }
}

void GuideTool::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != AutoScrollTimerId())
        return;
    const DPoint v = AutoScrollVelocity();
    // With no velocity left the timer stops itself instead of firing on.
    if (v.x == 0 && v.y == 0) {
        SetAutoScrollTimer(this, false);
        return;
    }
    // The press point shifts against the scroll, so that it stays over the same image spot and the
    // displacement in dragTo includes the scrolled distance.
    pressPos_.x -= int(std::lround(v.x));
    pressPos_.y -= int(std::lround(v.y));
    AutoScrollStep(window_, [this] {
        IPoint at = lastPos_;
        pointerPosition(&at);
        // Calls dragTo rather than dragMove, which would store the position and update auto-scroll
        // again from within its own step.
        dragTo(DPoint{double(at.x), double(at.y)}, currentModifiers());
    });
}

} // namespace Orvik::DataView
