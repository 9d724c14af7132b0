/*
 * Keeps a row of the colours chosen last, newest in cell 0, and stores it in the settings. build
 * makes the cells and has to run first, since load clamps its count to the number of cells and
 * PushColor returns when there are none. The first m_filled cells are the list, and a push shifts
 * them one place along. A click on a cell only passes its colour on through ColorSelected; the
 * order changes when PushColor is called.
 */
#include "gui/widgets/RecentColors.h"

#include "app/SettingsGroup.h"
#include "gui/style/StylePalette.h"
#include "gui/widgets/ColorWidget.h"
#include "storage/PlaneImage.h"

#include <QEvent>
#include <QHBoxLayout>

#include <algorithm>

namespace Orvik::GUI {

using DataStorage::ColorExchange;

namespace {

// The list lives in the given group, or under "Gradient/RecentColors" when
// the group is the store's root.
QString placeOf(const SettingsGroupRO& group)
{
    return group.path().isEmpty() ? QStringLiteral("Gradient/RecentColors") : group.path();
}

// The brush goes into all three colour groups so that the widget looks the same when disabled or
// in an inactive window. A child widget paints its Window brush only with autoFillBackground on.
void fillWindow(QWidget* w, const QColor& color)
{
    QPalette palette = w->palette();
    for (auto g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(g, QPalette::Window, QBrush(color));
    w->setPalette(palette);
    w->setAutoFillBackground(true);
}

// A swatch ignores a new colour that differs only in alpha; the list keeps
// such colours apart, so the cell is emptied first.
void assign(ColorWidget* cell, const ColorExchange& color)
{
    if (!cell->isEmpty() && cell->color().isEqual(color, true) && !cell->color().isEqual(color, false))
        cell->clearColor();
    cell->setColor(color);
}

} // namespace

RecentColors::RecentColors(QWidget* parent) : QWidget(parent) {}

RecentColors::~RecentColors() = default;

void RecentColors::build(int count)
{
    // The layout is installed on the last line of build, so its presence shows that the cells
    // exist.
    if (layout())
        return;
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QCursor eyedropper;
    DataStorage::loadCursor(eyedropper, QStringLiteral("EyeDrop_32x32.png"), 2, 15);
    setCursor(eyedropper);

    m_strip = new QWidget(this);
    m_strip->setMaximumHeight(17);
    m_strip->setMaximumWidth(145);
    auto* stripLayout = new QHBoxLayout(m_strip);
    stripLayout->setSpacing(1);
    stripLayout->setContentsMargins(1, 1, 1, 1);
    // The black shows through the one-pixel margins and spacing as grid lines around the cells.
    fillWindow(m_strip, Qt::black);
    row->addWidget(m_strip);

    ColorWidget::Options options;
    options.frameColor = Style::color(11, QColor());
    options.frameWidth = 0;
    options.cornerRadius = 0;
    options.sunken = false;
    options.innerRing = false;
    for (int i = 0; i < count; ++i) {
        auto* cell = new ColorWidget(this);
        fillWindow(cell, QColor(180, 180, 180));
        cell->setOptions(options);
        cell->id = i + 1;
        cell->clickMode = 2;
        cell->setFixedSize(15, 15);
        m_cells.push_back(cell);
        // Adding the cell to this layout makes m_strip its parent, which then deletes it; m_cells
        // only points to it.
        stripLayout->addWidget(cell);
        connect(cell, &ColorWidget::colorSelected, this, &RecentColors::ColorSelected);
    }
    m_strip->installEventFilter(this);
    setLayout(row);
}

bool RecentColors::eventFilter(QObject* watched, QEvent* event)
{
    // Fits the strip to its cells: nine cells of 15 pixels give a height of 15 + 2 = 17 and a
    // width of 16 * 9 + 1 = 145.
    if (watched == m_strip && event->type() == QEvent::Resize && !m_cells.empty()) {
        const QSize cell = m_cells.front()->size();
        m_strip->setMaximumHeight(cell.height() + 2);
        m_strip->setMaximumWidth((cell.width() + 1) * int(m_cells.size()) + 1);
        m_strip->layout()->setContentsMargins(1, 1, 1, 1);
        m_strip->layout()->setSpacing(1);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void RecentColors::PushColor(ColorExchange color)
{
    if (m_cells.empty())
        return;
    if (m_filled > 0 && color.isEqual(m_cells[0]->color(), false))
        return;
    changed = true;
    // k is the cell that gets overwritten: the first empty or equal one, else the next free one,
    // else the last. With 3 of 9 cells filled, a new colour gives k = 3 and the count becomes 4; a
    // colour equal to cell 2 gives k = 2, cells 0 and 1 move to 1 and 2, and the count stays 3.
    const int limit = std::min(int(m_cells.size()) - 1, m_filled);
    int k = limit;
    for (int i = 0; i < m_filled; ++i) {
        if (m_cells[i]->isEmpty() || m_cells[i]->color().isEqual(color, false)) {
            k = i;
            break;
        }
    }
    // Runs from the far end down so that each colour is copied before its cell is overwritten.
    for (int i = k; i >= 1; --i) {
        if (!m_cells[i - 1]->isEmpty())
            assign(m_cells[i], m_cells[i - 1]->color());
    }
    assign(m_cells[0], color);
    if (k == m_filled)
        m_filled = std::min(int(m_cells.size()), m_filled + 1);
}

void RecentColors::load(const SettingsGroupRO& group)
{
    const SettingsGroupRO place(group.store(), placeOf(group));
    // The stored count is limited to the cells present: with 9 cells, 40 becomes 9 and -3 becomes
    // 0.
    m_filled = std::min(int(m_cells.size()), std::max(0, place.value(QStringLiteral("Count"), 0).toInt()));
    for (int i = 0; i < m_filled; ++i) {
        const SettingsGroupRO point(place, QStringLiteral("Point_%1").arg(i));
        if (point.value(QStringLiteral("Empty"), false).toBool())
            m_cells[i]->clearColor();
        else
            m_cells[i]->setColor(ColorExchange::read(point, "Color", ColorExchange(DataStorage::ColorSpace_RGB)));
    }
}

void RecentColors::save(SettingsGroupRW& group)
{
    // Goes through placeOf as load does; the two must agree on the place and the key names.
    SettingsGroupRW place(group.store(), placeOf(group));
    place.setValue(QStringLiteral("Count"), m_filled);
    for (int i = 0; i < m_filled; ++i) {
        SettingsGroupRW point(place, QStringLiteral("Point_%1").arg(i));
        const bool empty = m_cells[i]->isEmpty();
        point.setValue(QStringLiteral("Empty"), empty);
        if (!empty)
            ColorExchange::write(point, "Color", m_cells[i]->color());
    }
    changed = false;
}

} // namespace Orvik::GUI
