/*
 * Lets the user edit a gradient by its markers and reports the result through dataChanged. Mouse
 * handlers first ask hitTest what lies under the pointer; its answer in m_hit, together with
 * m_selected, steers the rest of a drag. A stop dragged off the widget leaves the gradient and
 * waits in m_heldStop until it comes back. A pop-up holding the stop editor works on a copy of the
 * selected stop, and OnContextChanged writes that copy back. While the pop-up is visible, presses,
 * moves and double clicks are ignored here.
 */
#include "gui/widgets/GradientEdit.h"

#include "gui/PopupDialog.h"
#include "gui/style/StyleScaling.h"
#include "gui/style/StyleServices.h"
#include "gui/widgets/GradientContextUI.h"
#include "gui/widgets/GradientStrip.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace Orvik::GUI {

// The editor starts without a parent and is moved into the pop-up when that is first built in
// openStopPopup.
GradientEdit::GradientEdit(QWidget* parent) : QWidget(parent), m_stopEditor(new GradientContextUI(nullptr))
{
    setMouseTracking(true);
    connect(m_stopEditor.data(), &GradientContextUI::ParamsChanged, this, &GradientEdit::OnContextChanged);
}

GradientEdit::~GradientEdit()
{
    // Without a popup the stop editor has no parent to take it along.
    if (m_stopEditor && !m_stopEditor->parent())
        m_stopEditor->deleteLater();
    if (m_popup && !m_popup->parent())
        m_popup->deleteLater();
}

void GradientEdit::setGradient(const DataStorage::GradientData& gradient)
{
    m_gradient.stops = gradient.stops;
    m_gradient.smoothness = gradient.smoothness;
    // The old index means nothing in the new stops. Until a marker is selected again,
    // OnContextChanged also drops edits from a pop-up that is still open.
    m_selected = -1;
    update();
}

int GradientEdit::markerRadius() const
{
    return int(std::lround(6.0 * Style::scale()));
}

// With a width of 200 and a radius of 6, positions 0 to 1 are painted from column 7 to 193, and
// 0.5 falls on column 100.
double GradientEdit::paintColumn(float position) const
{
    const int r = markerRadius();
    return (r + 1) + double(position) * (width() - 2 * r - 2);
}

// Cuts down to a whole column: with a width of 200 and a radius of 6, position 0.5 gives 6 + 93.5,
// so 99.
int GradientEdit::hitColumn(float position) const
{
    const int r = markerRadius();
    return int(r + double(position) * (width() - 1 - 2 * r));
}

// The inverse of hitColumn, apart from its rounding. The result is not clamped: a point left of
// the track gives a negative position, which the callers use to tell that the pointer is outside.
// A widget too narrow for a track gives 0.
double GradientEdit::positionAt(int x) const
{
    const int r = markerRadius();
    const int span = width() - 1 - 2 * r;
    return span > 0 ? double(x - r) / span : 0.0;
}

QRect GradientEdit::stripRect() const
{
    const int r = markerRadius();
    return QRect(QPoint(r + 1, 1), QPoint(width() - r - 2, height() - 2));
}

// The mouse handlers test this first because hitTest moves m_selected, and the stop being edited
// in the pop-up has to stay selected.
bool GradientEdit::popupShown() const
{
    return m_popup && m_popup->isVisible();
}

// Besides returning the hit, this stores the marker's index in m_selected and its column in
// m_markerX; a miss leaves both as they were. Where markers overlap, the lowest index wins.
int GradientEdit::hitTest(const QPoint& point)
{
    const int r = markerRadius();
    const int h = height();
    const int n = int(m_gradient.stops.size());
    for (int i = 0; i < n; ++i) {
        const int mx = hitColumn(m_gradient.stops[std::size_t(i)].position);
        const int dx = mx - point.x();
        const int dy = h - r - 3 - point.y();
        if (dx * dx + dy * dy < r * r) {
            m_selected = i;
            m_markerX = mx;
            return i == 0 ? HitFirst : (i == n - 1 ? HitLast : HitInner);
        }
    }
    // Markers are tested before the band they lie on. With a height of 40 and a radius of 6 the
    // band covers rows 25 to 36, and the marker centres are on row 31.
    return (h - 2 * r - 3 <= point.y() && point.y() < h - 3) ? HitBand : HitNone;
}

void GradientEdit::updateCursor()
{
    setCursor(m_hit == HitBand ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void GradientEdit::mousePressEvent(QMouseEvent* event)
{
    if (popupShown())
        return;
    const QPoint at = event->localPos().toPoint();
    if (event->button() == Qt::LeftButton) {
        m_dragging = 1;
        m_hit = hitTest(at);
        if (m_hit == HitBand) {
            const double p = positionAt(at.x());
            // Too close to an end nothing is added, and the hit stays HitBand, so neither a drag
            // nor dataChanged follows.
            const int added = p > 0.01 && p < 0.99 ? m_gradient.insertStopAt(float(p)) : -1;
            if (added >= 0) {
                m_selected = added;
                m_markerX = at.x();
                // Treating the new stop as a hit marker lets the same press go on as a drag, and
                // the release then announces the change.
                m_hit = HitInner;
                update();
            }
        }
        // Keeps the marker from jumping under the pointer: a marker at column 99 pressed at 102
        // gives -3, so a move to 110 puts it at 107.
        m_dragOffset = m_markerX - at.x();
    } else if (event->button() == Qt::RightButton && !m_dragging) {
        m_hit = hitTest(at);
        if (m_hit >= HitFirst)
            openStopPopup(m_selected);
    }
    QWidget::mousePressEvent(event);
}

void GradientEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (popupShown())
        return;
    const QPoint at = event->localPos().toPoint();
    if (m_dragging && !(event->buttons() & Qt::LeftButton)) {
        // The release was lost: finish the drag here.
        QMouseEvent release(QEvent::MouseButtonRelease, event->localPos(), event->screenPos(), Qt::LeftButton,
                            Qt::NoButton, event->modifiers());
        mouseReleaseEvent(&release);
        return;
    }
    if (!m_dragging) {
        m_hit = hitTest(at);
        updateCursor();
    } else if (m_hit == HitInner) {
        const double p = positionAt(m_dragOffset + at.x());
        const bool outside = p < 0.01 || p > 0.99 || at.y() < 0 || at.y() >= height();
        // During an inner drag a negative selection means that the stop is off the widget and kept
        // in m_heldStop. It returns at the pointer's position with its other settings unchanged.
        if (m_selected < 0) {
            if (!outside) {
                m_heldStop.position = float(p);
                m_selected = m_gradient.addStop(m_heldStop);
                update();
            }
        } else if (m_selected > 0 && m_selected < int(m_gradient.stops.size()) - 1) {
            // Only inner stops leave; the end stops stay where they are.
            if (outside) {
                // The copy must be taken before the removal, since the stop is added back from it.
                m_heldStop = m_gradient.stops[std::size_t(m_selected)];
                m_gradient.removeStop(m_selected);
                m_selected = -1;
                update();
            } else if (float(p) != m_gradient.stops[std::size_t(m_selected)].position) {
                m_gradient.stops[std::size_t(m_selected)].position = float(p);
                // Passing a neighbour changes the stop's index, so the selection takes the new one
                // and the drag stays with the same stop.
                m_selected = m_gradient.sortStop(m_selected);
                update();
            }
        }
    }
    QWidget::mouseMoveEvent(event);
}

// Announces a whole inner drag once, at its end. A stop that is off the widget at this point stays
// removed.
void GradientEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_dragging = 0;
        if (m_hit == HitInner)
            emit dataChanged();
    }
    QWidget::mouseReleaseEvent(event);
}

void GradientEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (popupShown())
        return;
    if (!m_dragging) {
        m_hit = hitTest(event->localPos().toPoint());
        if (m_hit >= HitFirst) {
            openStopPopup(m_selected);
            return;
        }
    }
    // QWidget's version calls mousePressEvent, so a double click away from the markers acts as
    // another press and can add a stop.
    QWidget::mouseDoubleClickEvent(event);
}

void GradientEdit::enterEvent(QEvent* event)
{
    updateCursor();
    QWidget::enterEvent(event);
}

void GradientEdit::leaveEvent(QEvent*) {}

void GradientEdit::openStopPopup(int index)
{
    if (!m_stopEditor || index < 0 || index >= int(m_gradient.stops.size()))
        return;
    m_selected = index;
    m_stopEditor->stop = m_gradient.stops[std::size_t(index)];
    // Both fields have to be set before updateControls, which reads them to choose the position
    // range and the enabled controls.
    m_stopEditor->endStop = index == 0 || index == int(m_gradient.stops.size()) - 1;
    m_stopEditor->updateControls();
    if (!m_popup) {
        m_popup = new PopupDialog(this, 1);
        auto* box = new QVBoxLayout(m_popup);
        box->setSpacing(2);
        if (Style::isModernStyle())
            box->setContentsMargins(3, 3, 7, 7);
        else
            box->setContentsMargins(2, 2, 2, 2);
        // The layout hands the editor over to the pop-up as its parent, so the destructor no
        // longer deletes it separately.
        box->addWidget(m_stopEditor);
        connect(m_popup, &PopupDialog::finished, this, &GradientEdit::StopPopupForm);
    }
    const QRect place = PopupDialog::fitToScreen(QCursor::pos() - QPoint(2, 2), m_popup);
    m_popup->popup(place.topLeft());
    emit EyedropperEnabled(true, m_selected);
}

void GradientEdit::StopPopupForm(int)
{
    if (m_popup)
        emit EyedropperEnabled(false, 0);
}

void GradientEdit::OnContextChanged()
{
    if (!m_stopEditor || m_selected < 0 || m_selected >= int(m_gradient.stops.size()))
        return;
    // The edited position may lie beyond a neighbour, so the stop is sorted in again and
    // m_selected follows it for the next edit.
    m_gradient.stops[std::size_t(m_selected)] = m_stopEditor->stop;
    m_selected = m_gradient.sortStop(m_selected);
    update();
    emit dataChanged();
}

void GradientEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool enabled = isEnabled();
    drawGradientStrip(painter, this, m_gradient, stripRect(), enabled);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const int r = markerRadius();
    const double y = height() - r - 3;
    for (const auto& stop : m_gradient.stops) {
        const QPointF centre(paintColumn(stop.position), y);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white));
        // A white ring one pixel wider goes under the dark outline, so a marker stands out on dark
        // and light colours alike.
        painter.drawEllipse(centre, r + 1, r + 1);
        QColor fill = stop.color.toQColor();
        if (!enabled) {
            const int g = disabledGrey(fill.red(), fill.green(), fill.blue());
            fill = QColor(g, g, g, fill.alpha());
        }
        painter.setPen(QPen(enabled ? Qt::black : Qt::darkGray));
        painter.setBrush(fill);
        painter.drawEllipse(centre, r, r);
    }
}

} // namespace Orvik::GUI
