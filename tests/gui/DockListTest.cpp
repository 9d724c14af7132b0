#include "gui/BaseDock.h"
#include "gui/LineDock.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using Orvik::GUI::BaseDock;
using Orvik::GUI::DockList;
using Orvik::GUI::PDockOptions;

namespace {

// A dock that takes drags of the given areas and types over its whole
// rectangle and records what it was asked to take.
class FakeDock : public BaseDock {
public:
    FakeDock(int areas, int types, QWidget* parent = nullptr) : BaseDock(parent), m_areas(areas), m_types(types) {}
    bool acceptsArea(int areas) const override { return (areas & m_areas) != 0; }
    int dockTypes() const override { return m_types; }
    void takeDock(QWidget* dragged, PDockOptions options) override
    {
        taken.push_back(dragged);
        lastOptions = std::move(options);
    }
    std::vector<QWidget*> taken;
    PDockOptions lastOptions;

private:
    int m_areas;
    int m_types;
};

// The floating dock being dragged: emits the two drag signals.
class DraggedDock : public QWidget {
    Q_OBJECT

public:
    DraggedDock()
    {
        connect(this, &DraggedDock::showDockZone, DockList::instance(), &DockList::updateDockZone);
        connect(this, &DraggedDock::takeMe, DockList::instance(), &DockList::comeToMe);
    }
    void dragOver(const QPoint& at, int type = 2, int areas = 1) { emit showDockZone(at, type, areas); }
    void drop() { emit takeMe(); }

signals:
    void showDockZone(const QPoint& cursorPos, int dockType, int areas);
    void takeMe();
};

// One window for the docks of a test, active before they are made (a
// window's activation moves its docks in the list, so the tests decide
// when), and closed with the test: a window left open would become the
// parent that later tests' dialogs find. Declared first, so the docks go
// before it.
struct Desk {
    Desk()
    {
        window.setGeometry(0, 0, 800, 600);
        window.show();
        QApplication::setActiveWindow(&window);
        QCoreApplication::processEvents();
    }
    QWidget window;
};

template <class Dock>
void place(Dock& dock, const QRect& at)
{
    dock.setGeometry(at);
    dock.show();
}

const QRect Spot(100, 100, 200, 150);
const QPoint Inside(150, 150);

} // namespace

TEST(DockList, ZoneSearchSkipsWhatMayNotTakeTheDrag)
{
    Desk desk;
    // Each case: what makes the first of two overlapping docks unfit (or
    // not), and whether the first (0) or second (1) one gets the zone.
    const struct {
        const char* name;
        std::function<void(FakeDock& first, DraggedDock& dragged)> setUp;
        int winner;
    } cases[] = {
        {"registered earlier goes first", [](FakeDock&, DraggedDock&) {}, 0},
        {"activated goes behind",
         [](FakeDock& first, DraggedDock&) {
             QEvent activate(QEvent::WindowActivate);
             QApplication::sendEvent(&first, &activate);
         },
         1},
        {"minimized", [](FakeDock& first, DraggedDock&) { first.setWindowState(Qt::WindowMinimized); }, 1},
    };
    for (const auto& c : cases) {
        FakeDock first(1, 2, &desk.window);
        FakeDock second(1, 2, &desk.window);
        place(first, Spot);
        place(second, Spot);
        DraggedDock dragged;
        c.setUp(first, dragged);
        dragged.dragOver(Inside);
        const auto& zone = DockList::instance()->currentZone();
        ASSERT_TRUE(zone) << c.name;
        EXPECT_EQ(zone->first, c.winner == 0 ? &first : &second) << c.name;
        EXPECT_TRUE(zone->first->overlayWidget()->isVisible()) << c.name;
        EXPECT_EQ(zone->first->overlayWidget()->geometry(), QRect(QPoint(0, 0), Spot.size())) << c.name;
        dragged.drop();
    }
}

TEST(DockList, AreaTypeAndTheDraggedDockItselfAreNeverTargets)
{
    Desk desk;
    const struct {
        const char* name;
        int areas;
        int types;
        bool insideDragged;
    } cases[] = {
        {"no common area", 4, 2, false},
        {"no common type", 1, 4, false},
        {"inside the dragged dock", 1, 2, true},
    };
    for (const auto& c : cases) {
        DraggedDock dragged;
        dragged.setGeometry(Spot);
        auto dock = c.insideDragged ? std::make_unique<FakeDock>(c.areas, c.types, &dragged)
                                    : std::make_unique<FakeDock>(c.areas, c.types, &desk.window);
        if (c.insideDragged) {
            dock->setGeometry(QRect(QPoint(0, 0), Spot.size()));
            dragged.show();
        } else {
            place(*dock, Spot);
        }
        dragged.dragOver(Inside);
        EXPECT_FALSE(DockList::instance()->currentZone()) << c.name;
        EXPECT_FALSE(dock->overlayWidget()->isVisible()) << c.name;
        dragged.drop();
        EXPECT_TRUE(dock->taken.empty()) << c.name;
    }
}

TEST(DockList, LineDocksGoBeforeOtherDocks)
{
    Desk desk;
    FakeDock plain(1, 2, &desk.window);
    place(plain, Spot);
    Orvik::GUI::LineDock line(0x1, &desk.window);
    auto* item = new QWidget;
    item->resize(100, 40);
    line.addWidget(item);
    place(line, Spot);
    QCoreApplication::processEvents();
    DraggedDock dragged;
    // Over the end of the line: both docks offer a zone there.
    dragged.dragOver(line.mapToGlobal(QPoint(10, item->geometry().bottom())), 2, 1);
    const auto& zone = DockList::instance()->currentZone();
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->first, &line);
    dragged.drop();
}

TEST(DockList, DropGoesToTheZoneAndMovingAwayHidesIt)
{
    Desk desk;
    FakeDock dock(1, 2, &desk.window);
    place(dock, Spot);
    DraggedDock dragged;
    dragged.dragOver(Inside);
    ASSERT_TRUE(dock.overlayWidget()->isVisible());
    // Moving over nothing hides the zone shown a moment before.
    dragged.dragOver(QPoint(10, 10));
    EXPECT_FALSE(dock.overlayWidget()->isVisible());
    EXPECT_FALSE(DockList::instance()->currentZone());
    dragged.drop();
    EXPECT_TRUE(dock.taken.empty());

    dragged.dragOver(Inside);
    dragged.drop();
    ASSERT_EQ(dock.taken.size(), 1u);
    EXPECT_EQ(dock.taken[0], &dragged);
    ASSERT_TRUE(dock.lastOptions);
    EXPECT_EQ(dock.lastOptions->zone, QRect(QPoint(0, 0), Spot.size()));
    EXPECT_FALSE(dock.overlayWidget()->isVisible());
    EXPECT_FALSE(DockList::instance()->currentZone());
}

TEST(DockList, DestroyingTheZonesDockClearsTheZoneAndOnlyThat)
{
    Desk desk;
    auto holder = std::make_unique<FakeDock>(1, 2, &desk.window);
    place(*holder, Spot);
    FakeDock other(1, 2, &desk.window);
    place(other, QRect(500, 100, 50, 50));
    DraggedDock dragged;
    dragged.dragOver(Inside);
    ASSERT_TRUE(DockList::instance()->currentZone());

    auto bystander = std::make_unique<FakeDock>(1, 2);
    bystander.reset();
    EXPECT_TRUE(DockList::instance()->currentZone());
    holder.reset();
    EXPECT_FALSE(DockList::instance()->currentZone());
    dragged.drop();
    EXPECT_TRUE(other.taken.empty());
    for (BaseDock* d : DockList::instance()->registry())
        EXPECT_EQ(d, &other);
}

#include "DockListTest.moc"
