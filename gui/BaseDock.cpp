/*
 * Keeps the list of docks and shows where a dragged one would land. Docks enter the list on
 * construction and leave it on destruction. During a drag updateDockZone() asks findZone() for the
 * first dock that takes the drag, stores it with its zone in m_zone and shows that dock's overlay;
 * comeToMe() then hands the drag to it and clears the zone. Both steps share m_zone, so a drop
 * without a zone does nothing.
 */
#include "gui/BaseDock.h"

#include "gui/LineDock.h"
#include "gui/style/StylePalette.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <vector>

namespace Orvik::GUI {

namespace {
constexpr int RoleZoneBorder = 37;
constexpr int RoleZoneFill = 38;
constexpr int WindowBits = 0x0B;

// Lower goes first: a LineDock is asked before all other docks under the cursor.
int priorityOf(const BaseDock* dock)
{
    return qobject_cast<const LineDock*>(dock) ? 1 : 100;
}
} // namespace

Overlay::Overlay(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint | Qt::MSWindowsOwnDC)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Overlay::paintEvent(QPaintEvent*)
{
    // A default QRect has its right one less than its left, so an overlay without a zone paints
    // nothing.
    if (zone.left() > zone.right() || zone.top() > zone.bottom())
        return;
    QPainter painter(this);
    painter.fillRect(zone, Orvik::Style::color(RoleZoneFill, QColor(0, 160, 255, 100)));
    const QPen previous = painter.pen();
    painter.setPen(QPen(Orvik::Style::color(RoleZoneBorder, QColor(0, 160, 255, 255)), 2));
    // The inset keeps the 2 pixel pen inside: a zone 100 wide gives an outline from x = 1 to 98.
    painter.drawRect(zone.adjusted(1, 1, -2, -2));
    painter.setPen(previous);
}

BaseDock::BaseDock(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    overlay = new Overlay(this);
    overlay->setGeometry(QRect());
    overlay->hide();
    DockList::instance()->add(this);
}

BaseDock::~BaseDock()
{
    // Leaves no pointer to this dock in the list or the zone; the overlay, a child widget, still
    // exists at this point for hideZone().
    DockList::instance()->remove(this);
}

bool BaseDock::acceptsArea(fDockArea) const
{
    return false;
}

fDockType BaseDock::dockTypes() const
{
    return 0;
}

PDockOptions BaseDock::dockOptionsAt(const QPoint& globalPos)
{
    if (!isVisible() || !rect().contains(mapFromGlobal(globalPos)))
        return {};
    auto options = std::make_shared<DockOptions>();
    options->zone = QRect(0, 0, width(), height());
    return options;
}

void BaseDock::saveState(Orvik::SettingsGroupRO*) {}

bool BaseDock::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        DockList::instance()->moveToBack(this);
    return QWidget::event(e);
}

DockList* DockList::instance()
{
    static DockList list;
    return &list;
}

void DockList::add(BaseDock* dock)
{
    m_registry.push_back(dock);
}

void DockList::remove(BaseDock* dock)
{
    if (m_zone && m_zone->first == dock) {
        hideZone();
        m_zone.reset();
    }
    m_registry.remove(dock);
}

void DockList::moveToBack(BaseDock* dock)
{
    m_registry.remove(dock);
    m_registry.push_back(dock);
}

void DockList::hideZone()
{
    if (!m_zone)
        return;
    Overlay* overlay = m_zone->first->overlayWidget();
    overlay->hide();
    overlay->setGeometry(QRect());
    overlay->update();
    m_zone.reset();
}

std::shared_ptr<DockList::Zone> DockList::findZone(const QPoint& cursorPos, QWidget* dragged, fDockType type,
                                                   fDockArea areas) const
{
    std::vector<BaseDock*> sorted(m_registry.begin(), m_registry.end());
    // Stable, so docks of equal priority keep their registry order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const BaseDock* a, const BaseDock* b) { return priorityOf(a) < priorityOf(b); });
    for (BaseDock* dock : sorted) {
        if (!dock->acceptsArea(areas) || !(type & dock->dockTypes()) ||
            (dock->windowState() & Qt::WindowMinimized))
            continue;
        // Neither the dragged dock nor a dock inside it is a target.
        bool inside = false;
        for (QWidget* w = dock; w; w = w->parentWidget()) {
            if (w == dragged) {
                inside = true;
                break;
            }
            // Stops at the window's edge, but after the test against dragged, so a dragged window
            // is still recognised; parents beyond it do not count.
            if (int(w->windowFlags()) & WindowBits)
                break;
        }
        if (inside)
            continue;
        if (PDockOptions options = dock->dockOptionsAt(cursorPos))
            return std::make_shared<Zone>(dock, std::move(options));
    }
    return {};
}

void DockList::updateDockZone(const QPoint& cusorPos, int dockType, int areas)
{
    auto* dragged = qobject_cast<QWidget*>(sender());
    hideZone();
    m_zone = findZone(cusorPos, dragged, dockType, areas);
    if (!m_zone)
        return;
    Overlay* overlay = m_zone->first->overlayWidget();
    const QRect zone = m_zone->second->zone;
    // The overlay is a child of the dock, so its geometry takes the zone as it is, while
    // overlay->zone starts at its own corner: (200, 0, 50 x 300) becomes (0, 0, 50 x 300).
    overlay->setGeometry(zone);
    overlay->zone = QRect(QPoint(0, 0), zone.size());
    if (overlay->zone.isValid()) {
        overlay->show();
        overlay->raise();
        overlay->update();
    }
}

void DockList::comeToMe()
{
    auto* dragged = qobject_cast<QWidget*>(sender());
    if (m_zone) {
        // A copy: taking the drag may destroy docks and so clear the zone.
        const std::shared_ptr<Zone> zone = m_zone;
        zone->first->takeDock(dragged, zone->second);
    }
    // Tested again, since takeDock() may have cleared m_zone through a destroyed dock.
    if (m_zone) {
        Overlay* overlay = m_zone->first->overlayWidget();
        overlay->hide();
        overlay->setGeometry(QRect());
        overlay->update();
    }
    m_zone.reset();
}

} // namespace Orvik::GUI
