/*
 * Lets a drag choose the rulers' origin. A press shows the cross, each move resolves the pointer
 * to an image point and updates cross and readout, and a left release inside the pane hands the
 * rounded point to the host and ends the temporary tool. Keys and wheel turns during the drag
 * replay the last move. The cross is connected to one pane at a time, and pane_ is 2 while it is
 * connected to none.
 */
#include "view/SetOriginTool.h"

#include "gui/MeasureUnits.h"
#include "view/FastViewport.h"
#include "view/ImageWindow.h"
#include "view/MouseInfoPanel.h"
#include "view/RulerHost.h"
#include "view/RulerUnits.h"

#include <QLabel>

#include <cmath>

namespace Orvik::DataView {

SetOriginTool::SetOriginTool(RulerHost* host) : host_(host)
{
    cross_.Reset(9, 1.0f, false, 4);
    cross_.AddLine(0, 0, 0, 0, true, 1);
    cross_.AddLine(0, 0, 0, 0, true, 2);
}

SetOriginTool::~SetOriginTool()
{
    // The window was given the address of cross_, so it has to let go before the member is
    // destroyed.
    if (window_ && pane_ != 2)
        window_->DisconnectDecoration(pane_, &cross_);
}

void SetOriginTool::AttachWindow(ToolHost* window)
{
    // The base call comes first, because FollowCurrentPane does nothing without window_.
    AbstractTool::AttachWindow(window);
    FollowCurrentPane();
}

void SetOriginTool::FollowCurrentPane()
{
    if (!window_)
        return;
    int index = window_->CurrentPaneIndex();
    if (index != 0 && index != 1)
        index = 2;
    if (index == pane_)
        return;
    // The old pane is released before the new one is connected, so the cross never shows in both.
    if (pane_ != 2)
        window_->DisconnectDecoration(pane_, &cross_);
    pane_ = index;
    if (pane_ != 2)
        window_->ConnectDecoration(pane_, &cross_);
}

void SetOriginTool::DetachWindow()
{
    if (MouseInfoPanel* panel = host_->GetInfoPanel(false))
        panel->SetContent(nullptr);
    if (window_ && pane_ != 2)
        window_->DisconnectDecoration(pane_, &cross_);
    // Marks the cross as unconnected, so the destructor does not disconnect it again and the next
    // attach connects it afresh.
    pane_ = 2;
    dragging_ = false;
    AbstractTool::DetachWindow();
}

void SetOriginTool::SetCross(double x, double y, double width, double height)
{
    cross_.MarkChanged();
    cross_.UpdateLine(1, x, 0, x, height);
    cross_.UpdateLine(2, 0, y, width, y);
    cross_.Update();
}

void SetOriginTool::mousePressEvent(const IPoint&, std::uint32_t, std::uint32_t, int button, bool* handled, int,
                                    const PenState*)
{
    if (button != Qt::LeftButton || !window_)
        return;
    dragging_ = true;
    if (handled)
        *handled = true;
    FollowCurrentPane();
    cross_.MarkChanged();
    // Both arms are collapsed before the cross is shown, so the place of an earlier drag does not
    // flash up.
    cross_.UpdateLine(1, 0, 0, 0, 0);
    cross_.UpdateLine(2, 0, 0, 0, 0);
    cross_.SetVisible(true);
    cross_.Update();
    ResetSnap();
}

// Control comes first and cuts the image point towards zero to tens: 137.8 becomes 130 and -17
// becomes -10. Otherwise the point snaps unless Alt is held. In both cases the view point is
// recomputed, so the cross lies on the point reported.
void SetOriginTool::Resolve(const IPoint& position, std::uint32_t modifiers, DPoint* view, DPoint* image)
{
    DPoint p{double(position.x), double(position.y)};
    DPoint i = window_->ViewToImage(p);
    if (modifiers & Qt::ControlModifier) {
        i = {std::trunc(i.x / 10) * 10, std::trunc(i.y / 10) * 10};
        p = window_->ImageToView(i);
    } else if (!(modifiers & Qt::AltModifier) && CanSnap()) {
        const DPoint offset = SnapPoint(i);
        i = {i.x + offset.x, i.y + offset.y};
        p = window_->ImageToView(i);
    }
    *view = p;
    *image = i;
}

QString SetOriginTool::ReadoutText(const DPoint& imagePoint, int unit, double dpi, const ISize& imageSize)
{
    double x = imagePoint.x;
    double y = imagePoint.y;
    if (unit != kUnitPixels) {
        // Width and height are passed separately because percent counts against the image's size
        // along each axis.
        x = GUI::convertUnits(x, kUnitPixels, unit, dpi, imageSize.width);
        y = GUI::convertUnits(y, kUnitPixels, unit, dpi, imageSize.height);
    }
    const QString suffix = GUI::unitSuffix(unit);
    return QStringLiteral("<html><body><table><tr><td align=right>X: </td><td align=right>%1%2</td></tr><tr><td "
                          "align=right>Y: </td><td align=right>%3%4</td></tr></table></body></html>")
        .arg(GUI::formatUnitValue(x, unit, 0), suffix, GUI::formatUnitValue(y, unit, 0), suffix);
}

void SetOriginTool::mouseMoveEvent(const IPoint& position, std::uint32_t, std::uint32_t modifiers, bool* handled,
                                   int, const PenState*)
{
    if (!window_)
        return;
    if (handled)
        *handled = true;
    pointer_ = position;
    DPoint view;
    DPoint image;
    Resolve(position, modifiers, &view, &image);
    FollowCurrentPane();
    // Without a connected pane, pane 0 supplies the size.
    const ISize size = window_->PaneSize(pane_ == 2 ? 0 : pane_);
    SetCross(view.x, view.y, size.width, size.height);

    MouseInfoPanel* panel = host_->GetInfoPanel(true);
    if (!panel)
        return;
    panel->EnsureLabel()->setText(
        ReadoutText(image, host_->GetRulerStyle().unit, host_->GetResolution().x, window_->GetImageSize()));
    panel->MoveNear(QPoint(pointer_.x, pointer_.y), -10);
}

void SetOriginTool::mouseReleaseEvent(const IPoint& position, std::uint32_t, std::uint32_t modifiers, int button,
                                      bool* handled, int, const PenState*)
{
    if (button != Qt::LeftButton || !dragging_ || !window_)
        return;
    if (MouseInfoPanel* panel = host_->GetInfoPanel(false))
        panel->SetContent(nullptr);
    dragging_ = false;
    if (handled)
        *handled = true;
    DPoint view;
    DPoint image;
    Resolve(position, modifiers, &view, &image);
    const ISize size = window_->PaneSize(pane_ == 2 ? 0 : pane_);
    // The resolved point is tested, not the raw pointer. Outside the pane the origin stays as it
    // was.
    if (view.x >= 0 && view.x < size.width && view.y >= 0 && view.y < size.height)
        // The nearest pixel on both sides of the image's corner.
        host_->SetOrigin({int(std::floor(image.x + 0.5)), int(std::floor(image.y + 0.5))});
    FollowCurrentPane();
    SetCross(0, 0, 0, 0);
    HideSnapMarker();
    // Ending the temporary tool detaches this one.
    if (ImageWindow* window = host_->RulerWindow())
        window->SetTemporaryTool(nullptr);
}

// Replays the move at the last pointer position, so a changed modifier takes effect while the
// mouse rests. Pressing Control over image column 137 moves the cross to 130 at once.
void SetOriginTool::Key(int key, std::uint32_t modifiers, bool pressed, bool* handled, int time)
{
    if (!dragging_ || !window_)
        return;
    if (key == Qt::Key_Shift) {
        if (pressed)
            HideSnapMarker();
        else
            ResetSnap();
    }
    bool taken = false;
    mouseMoveEvent(pointer_, Qt::LeftButton, modifiers, &taken, time, nullptr);
    if (handled)
        *handled = true;
}

void SetOriginTool::keyPressEvent(int key, std::uint32_t modifiers, bool, bool* handled, int time)
{
    Key(key, modifiers, true, handled, time);
}

void SetOriginTool::keyReleaseEvent(int key, std::uint32_t modifiers, bool, bool* handled, int time)
{
    Key(key, modifiers, false, handled, time);
}

void SetOriginTool::wheelEvent(const IPoint&, std::uint32_t, std::uint32_t modifiers, int delta, int, bool* handled,
                               int time)
{
    if (!dragging_ || !window_)
        return;
    // The wheel amount is added first, so the replayed move already works with it.
    AccumulateWheel(delta);
    bool taken = false;
    mouseMoveEvent(pointer_, Qt::LeftButton, modifiers, &taken, time, nullptr);
    if (handled)
        *handled = true;
}

} // namespace Orvik::DataView
