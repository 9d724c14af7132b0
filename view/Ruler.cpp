/*
 * Paints a ruler's scale and turns mouse drags on it into guide drags in the image view. Painting
 * goes from the host's unit, origin and resolution through RulerTicks, which chooses the spacing,
 * and RulerTickMarks, which places the ticks, to PaintScale, which draws one pane into a cached
 * pixmap. paintEvent redraws that pixmap when it is dirty or the size changed, then lays the
 * pointer marker over it. A left press makes the guide tool the window's temporary tool, and from
 * then on press, moves and release are sent to the GPU widget until release or leave ends the
 * drag.
 */
#include "view/Ruler.h"

#include "app/OrvikApplication.h"
#include "gui/MeasureUnits.h"
#include "gui/style/StyleScaling.h"
#include "gui/style/StyleServices.h"
#include "view/FastViewport.h"
#include "view/GPUWidget.h"
#include "view/GuideTool.h"
#include "view/ImageWindow.h"
#include "view/RulerHost.h"
#include "view/RulerUnits.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Orvik::DataView {

namespace {

// One candidate division: a labelled tick every `major` units, split into `count` medium parts of
// `minor` small parts each. {36, 3, 4} labels every 36 units, with medium ticks 12 apart and minor
// ticks 3 apart.
struct TickRow {
    int major;
    int count;
    int minor;
};

// Rows must ascend in major, because pickRow keeps the last one that fits. A last field of 1 means
// no minor ticks.
constexpr TickRow kPointRows[] = {{1, 1, 1},   {3, 3, 1},   {6, 2, 3},    {12, 2, 2},   {36, 3, 4},
                                  {72, 2, 3},  {144, 2, 2}, {360, 5, 2},  {720, 2, 5},  {1440, 2, 5}};
constexpr TickRow kPicaRows[] = {{1, 4, 3}, {3, 3, 4}, {6, 2, 3}, {12, 2, 2}, {30, 5, 2}, {60, 2, 5}, {120, 2, 5}};
constexpr TickRow kOtherRows[] = {{1, 1, 1}, {2, 2, 1}, {5, 5, 1}, {10, 2, 5}, {20, 2, 5}, {50, 5, 2}};

// The largest row whose major is no more than `units`. When units is 0, as in a strongly enlarged
// view, no row fits and the undivided one-unit row is returned.
template <size_t N> TickRow pickRow(const TickRow (&rows)[N], std::int64_t units)
{
    TickRow found{1, 1, 1};
    for (const TickRow& row : rows)
        if (row.major <= units)
            found = row;
    return found;
}

// A ruler position as a pixel, kept where painting and int arithmetic are
// safe: a huge resolution may put ticks far outside any widget.
int rulerPixel(double position)
{
    return int(std::clamp(position, -1e7, 1e7));
}

QPen rulerPen(const QColor& color)
{
    QPen pen(color, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    return pen;
}

} // namespace

// Chooses the largest tabled step that fits in about 70 pixels at style scale 1. With pixels at
// zoom 0.25, 280 units fit; that is reduced to 28 with power 10, row {20, 2, 5} is picked, and the
// step becomes 200 units or 50 view pixels, with medium ticks 25 and minor ticks 5 pixels apart.
RulerTickSpacing RulerTicks(double unitScale, int unit, double styleScale)
{
    // Returned as it is, this has major 0, which RulerTickMarks takes as nothing to draw. The
    // negated comparison also catches NaN.
    RulerTickSpacing spacing;
    // No resolution or a collapsed view: no unit has a width to tick.
    if (!(unitScale > 1e-6) || !std::isfinite(unitScale))
        return spacing;
    if (!(styleScale > 0))
        styleScale = 1;
    // Dividing by the style scale widens the target along with the font, so labels keep their
    // room. The lower bound on unitScale keeps the quotient well inside 64 bits.
    std::int64_t units = std::int64_t(std::trunc(70.0 / (unitScale / styleScale)));
    // A count above ten times the pivot is divided by ten until it is not, so a reduced count is
    // never below the pivot. Reduced points therefore use only the rows 360, 720 and 1440, times a
    // power of ten.
    const int pivot = unit == kUnitPoints ? 360 : unit == kUnitPicas ? 30 : 10;
    std::int64_t power = 1;
    while (units > 10 * pivot) {
        units /= 10;
        power *= 10;
    }
    TickRow row = unit == kUnitPoints ? pickRow(kPointRows, units)
                  : unit == kUnitPicas ? pickRow(kPicaRows, units)
                                       : pickRow(kOtherRows, units);
    // A single unit is divided in the way natural to it. An inch 96 pixels wide gets quarters of
    // 24 pixels and sixteenths of 6; pixels, points and percent stay whole.
    if (row.major == 1) {
        if (unit == kUnitInches)
            row.count = 4, row.minor = 4;
        else if (unit == kUnitMillimetres || unit == kUnitCentimetres)
            row.count = 2, row.minor = 5;
        else if (unit == kUnitPicas)
            row.count = 4, row.minor = 3;
    }
    spacing.step = double(row.major) * double(power);
    spacing.count = row.count;
    spacing.minor = row.minor;
    spacing.major = spacing.step * unitScale;
    spacing.medium = spacing.major / row.count;
    spacing.minorSpacing = spacing.medium / row.minor;
    return spacing;
}

// Walks from a major tick at or before the pane's start to just past its end, adding the
// subdivisions after each major tick. Positions include `offset`, so they are ruler pixels and not
// pane pixels; ticks outside the pane are left for the painter's clip to cut.
RulerMarks RulerTickMarks(const RulerTickSpacing& spacing, double unitScale, double imageStart, double originOffset,
                          double offset, double length)
{
    RulerMarks marks;
    if (!(spacing.major > 0) || !(unitScale > 1e-6) || !(spacing.step > 0))
        return marks;
    const double start = imageStart + originOffset;
    // Starts at least one step early so that subdivisions cover the pane's beginning. With the
    // origin at 120, one pixel per unit and a step of 50, the first label is -150 at p = -29,
    // followed by -100 at 21, -50 at 71 and 0 at 121.
    double label = -(std::trunc(start / unitScale / spacing.step) + 1) * spacing.step;
    double p = start + label * unitScale + 1;
    const double end = length + 1;
    while (p < end) {
        const int q = rulerPixel(std::trunc(offset + p));
        // Labels carry no sign: they count upwards on both sides of the origin.
        marks.majors.emplace_back(q, QString::number(std::llround(std::fabs(label))));
        for (int j = 0; j < spacing.count; ++j) {
            // Subdivisions are measured from the truncated major tick, so they keep their distance
            // to the line drawn. The next major comes from p, which stays fractional, so this
            // rounding does not add up.
            const double at = q + j * spacing.medium;
            if (j > 0)
                marks.mediums.push_back(rulerPixel(std::round(at)));
            // Minor ticks closer than this would run together, so they are dropped. k starts at 1
            // because position 0 already has a major or medium tick.
            if (spacing.minorSpacing > 3.5)
                for (int k = 1; k < spacing.minor; ++k)
                    marks.minors.push_back(rulerPixel(std::round(at + k * spacing.minorSpacing)));
        }
        label += spacing.step;
        p += spacing.major;
    }
    return marks;
}

void ForwardMouseToView(ImageWindow* window, int type, const QPoint& global, Qt::MouseButton button,
                        Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    QWidget* gpu = window ? static_cast<QWidget*>(window->GetGPUWidget()) : nullptr;
    if (!gpu)
        return;
    // The local position is worked out anew from the global one, since the event came to another
    // widget. sendEvent delivers before it returns, so the event can live on the stack.
    QMouseEvent forwarded(QEvent::Type(type), gpu->mapFromGlobal(global), global, button, buttons, modifiers);
    QCoreApplication::sendEvent(gpu, &forwarded);
}

void ForwardReleaseAtPointer(ImageWindow* window)
{
    if (!window)
        return;
    const ImageWindow::Machine& machine = window->GetMachine();
    // Pointer, buttons and modifiers come from the window's own functions where these are set, and
    // from Qt otherwise.
    const QPoint global = machine.pointer ? machine.pointer() : QCursor::pos();
    const auto buttons = machine.buttons ? Qt::MouseButtons(int(machine.buttons())) : QApplication::mouseButtons();
    const auto modifiers = machine.modifiers ? Qt::KeyboardModifiers(int(machine.modifiers()))
                                             : QApplication::keyboardModifiers();
    ForwardMouseToView(window, QEvent::MouseButtonRelease, global, Qt::LeftButton, buttons, modifiers);
}

void ForwardKeyToView(ImageWindow* window, const QKeyEvent& event)
{
    QWidget* gpu = window ? static_cast<QWidget*>(window->GetGPUWidget()) : nullptr;
    if (!gpu)
        return;
    // A copy is sent, so whether the view accepts the key does not change the event the ruler
    // received.
    QKeyEvent copy(event.type(), event.key(), event.modifiers(), event.text(), event.isAutoRepeat());
    QCoreApplication::sendEvent(gpu, &copy);
}

Ruler::Ruler(int orientation, RulerHost* host, QWidget* parent) : QWidget(parent), orientation_(orientation), host_(host)
{
    // The actions belong to the ruler and are stored in unit order; RetranslateUnits relies on
    // list index and unit number being the same.
    for (int unit = 0; unit < GUI::measureUnitCount; ++unit) {
        auto* action = new QAction(this);
        action->setCheckable(true);
        action->setData(unit);
        connect(action, &QAction::triggered, this, &Ruler::OnActionUnits_triggered);
        units_.append(action);
    }
    RetranslateUnits();
    LoadCursors();
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &Ruler::showContextMenu);
    if (auto* app = OrvikApplication::instance())
        connect(app, &OrvikApplication::styleScaleChanged, this, &Ruler::Rescale);
}

Ruler::~Ruler() = default;

void Ruler::RetranslateUnits()
{
    for (int i = 0; i < units_.size(); ++i)
        units_[i]->setText(GUI::unitLongName(i));
}

void Ruler::LoadCursors()
{
    horizontalSplit_ = Style::loadCursor("split_hor_cursor.svg");
    verticalSplit_ = Style::loadCursor("split_ver_cursor.svg");
}

void Ruler::Rescale()
{
    LoadCursors();
}

void Ruler::showContextMenu(const QPoint& pos)
{
    QMenu menu(this);
    const int current = host_->GetRulerStyle().unit;
    for (QAction* action : units_) {
        // The check mark is set from the host each time the menu opens, because the unit can
        // change elsewhere and triggering a checkable action toggles it.
        action->setChecked(action->data().toInt() == current);
        menu.addAction(action);
    }
    menu.exec(mapToGlobal(pos));
}

void Ruler::OnActionUnits_triggered()
{
    // Works only as a slot: called directly there is no sender, and nothing happens.
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    const int unit = action->data().toInt();
    if (unit == host_->GetRulerStyle().unit)
        return;
    host_->SetRulerUnit(unit);
    if (window_)
        emit window_->InternalAssistantChanged();
}

void Ruler::Forward(int type, const QPoint& global, Qt::MouseButton button, Qt::MouseButtons buttons,
                    Qt::KeyboardModifiers modifiers)
{
    ForwardMouseToView(window_, type, global, button, buttons, modifiers);
}

void Ruler::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !window_)
        return;
    // A guide can be pulled only while the host offers a guide tool and the master viewport shows
    // an image; otherwise the press has no effect.
    GuideTool* tool = host_->ActiveGuideTool();
    GPU::FastViewport* first = window_->MasterViewport();
    if (!tool || !first || !first->HasImage())
        return;
    dragging_ = true;
    setCursor(orientation_ == kVertical ? horizontalSplit_ : verticalSplit_);
    // The orientation is set before the press is forwarded, so it is in place when the tool
    // starts. The vertical ruler pulls vertical guides, which move sideways, hence the horizontal
    // split cursor.
    host_->SetNewGuideVertical(orientation_ == kVertical ? 1 : 0);
    // Another temporary tool still running is ended before the guide tool takes its place.
    if (window_->IsTemporaryToolActive())
        window_->SetTemporaryTool(nullptr);
    window_->SetTemporaryTool(tool);
    Forward(QEvent::MouseButtonPress, event->globalPos(), event->button(), event->buttons(), event->modifiers());
}

void Ruler::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_)
        Forward(QEvent::MouseMove, event->globalPos(), event->button(), event->buttons(), event->modifiers());
}

void Ruler::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !dragging_)
        return;
    // Cleared before forwarding, so a leave event caused by the release cannot send a second one.
    dragging_ = false;
    setCursor(Qt::ArrowCursor);
    Forward(QEvent::MouseButtonRelease, event->globalPos(), event->button(), event->buttons(), event->modifiers());
}

void Ruler::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // Leaving during a drag ends it. A leave event has no buttons or global position, so the
    // release is built from the current pointer state; the real release is then ignored because
    // dragging_ is off.
    if (!dragging_)
        return;
    dragging_ = false;
    setCursor(Qt::ArrowCursor);
    ForwardReleaseAtPointer(window_);
}

void Ruler::keyPressEvent(QKeyEvent* event)
{
    ForwardKeyToView(window_, *event);
}

void Ruler::keyReleaseEvent(QKeyEvent* event)
{
    ForwardKeyToView(window_, *event);
}

// Draws one pane's scale starting at `offset` along the ruler. Offset 0 stands for the first or
// only pane, which also paints the ruler's edge lines; any other offset is the second pane of a
// split.
void Ruler::PaintScale(QPainter& painter, GPU::FastViewport* pane, int offset)
{
    const RulerStyle& style = host_->GetRulerStyle();
    const bool horizontal = orientation_ == kHorizontal;
    const ISize viewSize = pane->GetViewportSize();
    const int length = horizontal ? viewSize.width : viewSize.height;
    // Without an image the scale counts the viewport's own pixels at zoom 1.
    double zoom = 1;
    IRect image(0, 0, viewSize.width, viewSize.height);
    if (pane->HasImage()) {
        zoom = pane->GetScale();
        const ISize size = pane->GetImageSize();
        image = pane->MapRectToView(IRect(0, 0, size.width, size.height));
    }
    const IPoint origin = host_->GetOrigin();
    const DPoint dpi = host_->GetResolution();
    const double originOffset = (horizontal ? origin.x : origin.y) * zoom;
    const double unitScale = RulerUnitScale(zoom, style.unit, horizontal ? dpi.x : dpi.y,
                                            horizontal ? image.width() : image.height());
    const double s = Style::scale();
    const RulerTickSpacing spacing = RulerTicks(unitScale, style.unit, s);

    QFont font = painter.font();
    font.setPixelSize(std::max(1, int(10 * s)));
    painter.setFont(font);
    painter.setPen(rulerPen(style.text));

    const int thickness = horizontal ? height() : width();
    if (Style::isModernStyle() && offset == 0)
        painter.fillRect(rect(), style.background);
    // Clipping to the pane's stretch keeps early ticks and long labels of the second pane out of
    // the first one.
    const QRect range = horizontal ? QRect(offset, 0, length + 1, thickness) : QRect(0, offset, thickness, length + 1);
    painter.setClipRect(range);
    painter.fillRect(range, style.background);

    const RulerMarks marks = RulerTickMarks(spacing, unitScale, horizontal ? image.left : image.top, originOffset,
                                            offset, length);
    const int mediumLength = int(4 * s);
    const int minorLength = int(3 * s);
    // Ticks grow from the edge at thickness - 1 outwards; a major tick passes the full thickness
    // and so crosses the ruler.
    auto tick = [&](int at, int len) {
        if (horizontal)
            painter.drawLine(at, thickness - len, at, thickness - 1);
        else
            painter.drawLine(thickness - len, at, thickness - 1, at);
    };
    const double baseline = std::trunc(10 * s) - 2 * s;
    for (const auto& [at, label] : marks.majors) {
        tick(at, thickness);
        if (horizontal) {
            painter.drawText(QPointF(std::trunc(at + 2.5), std::trunc(baseline)), label);
        } else {
            const double labelWidth = painter.fontMetrics().horizontalAdvance(label);
            painter.save();
            // Turned by 270 degrees the text runs upwards, so it starts its own width further down
            // and ends 2.5 pixels below the tick.
            painter.translate(baseline, at + 2.5 + labelWidth);
            painter.rotate(270);
            painter.drawText(QPointF(0, 0), label);
            painter.restore();
        }
    }
    for (int at : marks.mediums)
        tick(at, mediumLength);
    for (int at : marks.minors)
        tick(at, minorLength);

    // The gap lies before the clip range, so clipping must be off to fill it.
    if (offset != 0) {
        const QRect gap = horizontal ? QRect(offset - 2, 0, 2, thickness) : QRect(0, offset - 2, thickness, 2);
        painter.setClipping(false);
        painter.fillRect(gap, style.background);
        return;
    }
    painter.setClipping(false);
    QColor faint = style.text;
    faint.setAlpha(85);
    if (horizontal) {
        painter.drawLine(0, thickness - 1, width() - 1, thickness - 1);
        painter.setPen(rulerPen(faint));
        painter.drawLine(0, 0, 0, thickness - 1);
    } else {
        painter.drawLine(thickness - 1, 0, thickness - 1, height() - 1);
        painter.setPen(rulerPen(faint));
        painter.drawLine(0, 0, thickness - 1, 0);
    }
}

void Ruler::paintEvent(QPaintEvent*)
{
    if (!window_)
        return;
    // The scale is cached because the marker follows the pointer; moving it only needs the pixmap
    // copied again.
    if (dirty_ || pixmap_.size() != size()) {
        pixmap_ = QPixmap(size());
        pixmap_.fill(host_->GetRulerStyle().background);
        QPainter painter(&pixmap_);
        if (window_->GetSplitMode() == 2) {
            // The first pane is the one at the ruler's start, which depends on whether the split
            // is swapped.
            GPU::FastViewport* first = window_->Viewport(window_->IsSplitSwapped() ? 0 : 1);
            GPU::FastViewport* second = window_->Viewport(window_->IsSplitSwapped() ? 1 : 0);
            if (first)
                PaintScale(painter, first, 0);
            // Only a split along this ruler puts both panes on it. Across it, the first pane's
            // scale serves alone.
            const bool along = window_->GetSplitDirection() == (orientation_ == kHorizontal ? 0 : 1);
            if (first && second && along) {
                const ISize size = first->GetViewportSize();
                // A first pane of 400 pixels covers 0 to 400, the gap takes 401 and 402, and the
                // second scale starts at 403.
                PaintScale(painter, second, (orientation_ == kHorizontal ? size.width : size.height) + 3);
            }
        } else if (GPU::FastViewport* pane = window_->ActiveViewport()) {
            PaintScale(painter, pane, 0);
        }
        dirty_ = false;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, pixmap_);
    painter.setPen(rulerPen(host_->GetRulerStyle().marker));
    // The test for no pointer uses the global coordinate, since the mapped one may well be 0 for a
    // real position.
    const QPoint local = mapFromGlobal(QPoint(pointer_.x, pointer_.y));
    if (orientation_ == kHorizontal && pointer_.x != 0)
        painter.drawLine(local.x(), 0, local.x(), height() - 1);
    else if (orientation_ == kVertical && pointer_.y != 0)
        painter.drawLine(0, local.y(), width() - 1, local.y());
}

} // namespace Orvik::DataView
