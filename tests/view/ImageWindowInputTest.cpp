// Input routing of the image window: the Space hand against the current
// tool, buttons and modifiers reconciled across it, the wheel's scrolling
// and zooming about the pointer, and the tabbed view's click toggle.
#include "ImageWindowFixture.h"

#include "view/MoveTool.h"
#include "view/ImageWindowLayout.h"
#include "view/MultiViewport.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTabletEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace Orvik;
using namespace Orvik::DataView;
using Orvik::Test::ImageWindowFixture;
using Orvik::Test::RecordingTool;

namespace {

using Step = std::function<void(ImageWindowFixture&, RecordingTool&)>;

void spaceDown(ImageWindowFixture& f, RecordingTool&)
{
    f.key(QEvent::KeyPress, Qt::Key_Space);
}
void spaceUp(ImageWindowFixture& f, RecordingTool&)
{
    f.key(QEvent::KeyRelease, Qt::Key_Space);
}
void spaceRepeat(ImageWindowFixture& f, RecordingTool&)
{
    f.key(QEvent::KeyPress, Qt::Key_Space, true);
    f.key(QEvent::KeyRelease, Qt::Key_Space, true);
    f.key(QEvent::KeyPress, Qt::Key_Space, true);
}
void leftDown(ImageWindowFixture& f, RecordingTool&)
{
    f.press(Qt::LeftButton, 60, 60);
}
void leftUp(ImageWindowFixture& f, RecordingTool&)
{
    f.release(Qt::LeftButton, 60, 60);
}
void rightDown(ImageWindowFixture& f, RecordingTool&)
{
    f.press(Qt::RightButton, 60, 60);
}
void rightUp(ImageWindowFixture& f, RecordingTool&)
{
    f.release(Qt::RightButton, 60, 60);
}
void ctrlDown(ImageWindowFixture& f, RecordingTool&)
{
    f.modifiers |= Qt::ControlModifier;
    f.key(QEvent::KeyPress, Qt::Key_Control);
}
void ctrlUp(ImageWindowFixture& f, RecordingTool&)
{
    f.modifiers &= ~std::uint32_t(Qt::ControlModifier);
    f.key(QEvent::KeyRelease, Qt::Key_Control);
}
void moveOver(ImageWindowFixture& f, RecordingTool&)
{
    f.move(70, 70);
}

const std::string press1 = RecordingTool::line("press", 1, 1, 0);
const std::string release1 = RecordingTool::line("release", 1, 0, 0);

// Whether an event of a type reached the GPU widget past the window's
// application-wide filter (it was not consumed) since the last question.
struct ReachProbe : QObject {
    std::vector<QEvent::Type> seen;
    bool eventFilter(QObject*, QEvent* e) override
    {
        seen.push_back(e->type());
        return false;
    }
    bool reached(QEvent::Type type)
    {
        const bool r = std::find(seen.begin(), seen.end(), type) != seen.end();
        seen.clear();
        return r;
    }
};

} // namespace

TEST(ImageWindowInput, SpaceHandAndWhatTheToolSees)
{
    struct Case {
        const char* name;
        bool allowsTemporary;
        std::vector<Step> steps;
        bool handActive;                     // after the steps
        std::vector<std::string> toolMouse;  // the tool's press and release lines, in order
    };
    const Case cases[] = {
        {"space starts the hand", false, {spaceDown}, true, {}},
        {"space and up ends it", false, {spaceDown, spaceUp}, false, {}},
        {"painting keeps control", false, {leftDown, spaceDown}, false, {press1}},
        {"a shape tool lets the hand take over", true, {leftDown, spaceDown}, true, {press1}},
        {"auto-repeat neither restarts nor ends the hand", false, {spaceDown, spaceRepeat}, true, {}},
        // Right goes down during the hand and up after it: the tool sees neither.
        {"a button pressed during the hand is hidden", false, {spaceDown, rightDown, spaceUp, rightUp}, false, {}},
        // Left held before Space and released during the hand still counts
        // as down: its next press is swallowed, the release after it is the tool's.
        {"a button held before the hand stays down",
         true,
         {leftDown, spaceDown, leftUp, spaceUp, moveOver, leftDown, leftUp},
         false,
         {press1, release1}},
        // Control pressed during the hand is not the tool's: the tool never
        // sees its release, and moves carry no Control.
        {"a key pressed during the hand is hidden", false, {spaceDown, ctrlDown, spaceUp, ctrlUp}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageWindowFixture f(4000, 3000);
        RecordingTool tool;
        tool.allowsTemporary = c.allowsTemporary;
        f.window->SetTool(&tool);
        f.move(60, 60);
        tool.log.clear();
        for (const Step& s : c.steps)
            s(f, tool);
        EXPECT_EQ(f.window->IsTemporaryToolActive(), c.handActive);
        if (c.handActive) {
            EXPECT_EQ(f.window->ActiveTemporaryTool(), f.window->Hand());
        }
        std::vector<std::string> mouse;
        for (const std::string& l : tool.log)
            if (l.rfind("press", 0) == 0 || l.rfind("release", 0) == 0)
                mouse.push_back(l);
        EXPECT_EQ(mouse, c.toolMouse);
        for (const std::string& l : tool.calls("key"))
            EXPECT_EQ(l.find(" 32 "), std::string::npos) << "Space reached the tool: " << l;
        for (const std::string& l : tool.calls("keyup"))
            EXPECT_EQ(l, "never") << "a key released after the hand reached the tool";
        f.window->SetTool(nullptr);
    }
}

TEST(ImageWindowInput, HandGetsThePressWhenItTakesOverADrag)
{
    ImageWindowFixture f(4000, 3000);
    f.window->SetImagePivotZoom(DPoint{2000, 1500}, 1.0);
    RecordingTool tool;
    tool.allowsTemporary = true;
    f.window->SetTool(&tool);
    f.press(Qt::LeftButton, 60, 60);
    f.key(QEvent::KeyPress, Qt::Key_Space);
    ASSERT_TRUE(f.window->IsTemporaryToolActive());
    EXPECT_TRUE(f.window->Hand()->IsPressed());
    // The hand drags the view by the pointer's travel.
    const DPoint pivot = f.window->GetImagePivot();
    f.move(40, 30);
    EXPECT_NEAR(f.window->GetImagePivot().x, pivot.x + 20, 0.5);
    EXPECT_NEAR(f.window->GetImagePivot().y, pivot.y + 30, 0.5);
    f.window->SetTool(nullptr);
    EXPECT_FALSE(f.window->IsTemporaryToolActive());
}

TEST(ImageWindowInput, WheelScrollsAndZoomsAboutThePointer)
{
    ImageWindowFixture f(4000, 3000);
    ImageWindow& w = *f.window;
    w.SetImagePivotZoom(DPoint{2000, 1500}, 1.0);

    // Alt: one step from 1 to 1.25; the image point under the pointer stays.
    GPU::FastViewport* pane = w.MasterViewport();
    const DPoint under = pane->ViewToImage(DPoint{100, 80});
    f.wheel(100, 80, 120, Qt::AltModifier);
    EXPECT_DOUBLE_EQ(w.GetImageZoom(), 1.25);
    const DPoint back = pane->ImageToView(under);
    EXPECT_NEAR(back.x, 100, 0.5);
    EXPECT_NEAR(back.y, 80, 0.5);
    // Back out from 1.25: the point under the pointer stays there too.
    const DPoint under2 = pane->ViewToImage(DPoint{100, 80});
    f.wheel(100, 80, -120, Qt::AltModifier);
    EXPECT_DOUBLE_EQ(w.GetImageZoom(), 1.0);
    const DPoint back2 = pane->ImageToView(under2);
    EXPECT_NEAR(back2.x, 100, 0.5);
    EXPECT_NEAR(back2.y, 80, 0.5);
    f.wheel(100, 80, -120, Qt::AltModifier);
    EXPECT_DOUBLE_EQ(w.GetImageZoom(), 0.66);

    // Plain: 20 view pixels down; Control: sideways.
    w.SetImagePivotZoom(DPoint{2000, 1500}, 2.0);
    f.wheel(100, 80, -120, Qt::NoModifier);
    EXPECT_NEAR(w.GetImagePivot().y, 1510, 0.5);
    EXPECT_NEAR(w.GetImagePivot().x, 2000, 0.5);
    f.wheel(100, 80, 120, Qt::ControlModifier);
    EXPECT_NEAR(w.GetImagePivot().x, 1990, 0.5);
    EXPECT_NEAR(w.GetImagePivot().y, 1510, 0.5);
}

TEST(ImageWindowInput, ClickTogglesTabsWhileTheButtonIsHeld)
{
    struct Case {
        const char* name;
        bool toggles, toolHandles;
        int whileHeld;
        std::vector<int> announced; // SplitTabbedIndexChanged, press to release
    };
    const Case cases[] = {{"toggles", true, false, 1, {1, 0}},
                          {"toggling off", false, false, 0, {}},
                          {"the tool takes the press", true, true, 0, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageWindowFixture f(400, 300);
        ImageWindow& w = *f.window;
        RecordingTool tool;
        tool.handles = c.toolHandles;
        w.SetTool(&tool);
        w.SetSplitMode(1, 0);
        w.SetClickTogglesTabs(c.toggles);
        ASSERT_EQ(w.GetSplitTabbedIndex(), 0);
        QSignalSpy spy(&w, &ImageWindow::SplitTabbedIndexChanged);
        f.press(Qt::LeftButton, 50, 50);
        EXPECT_EQ(w.GetSplitTabbedIndex(), c.whileHeld);
        f.release(Qt::LeftButton, 50, 50);
        EXPECT_EQ(w.GetSplitTabbedIndex(), 0);
        std::vector<int> announced;
        for (const QList<QVariant>& args : spy)
            announced.push_back(args.at(0).toInt());
        EXPECT_EQ(announced, c.announced);
        w.SetTool(nullptr);
    }
}

// Off the divider a press is the tool's, in the split view and, with no
// pane hovered, in the single one.
TEST(ImageWindowInput, APressOffTheDividerIsTheTools)
{
    for (int mode : {2, 0}) {
        SCOPED_TRACE(mode);
        ImageWindowFixture f(4000, 3000);
        ImageWindow& w = *f.window;
        w.SetSplitMode(mode, 0);
        QApplication::processEvents();
        RecordingTool tool;
        tool.flags = 3;
        w.SetTool(&tool);
        if (mode == 2) {
            f.move(20, 40);
        } else {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(f.gpu(), &leave);
        }
        tool.log.clear();
        f.press(Qt::RightButton, 20, 40);
        EXPECT_EQ(w.findChild<QMenu*>(), nullptr);
        EXPECT_FALSE(w.GetLayout()->IsDraggingDivider());
        EXPECT_EQ(tool.calls("press").size(), 1u);
        f.release(Qt::RightButton, 20, 40);
        w.SetTool(nullptr);
    }
}

// The hand takes the view's cursor from the tool and gives it back.
TEST(ImageWindowInput, TheHandTellsTheToolItsCursorLeavesAndComesBack)
{
    ImageWindowFixture f(4000, 3000);
    RecordingTool tool;
    f.window->SetTool(&tool);
    f.move(60, 60);
    tool.log.clear();
    f.key(QEvent::KeyPress, Qt::Key_Space);
    EXPECT_EQ(tool.calls("cursor"), std::vector<std::string>{"cursor 2"});
    f.key(QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_EQ(tool.calls("cursor"), (std::vector<std::string>{"cursor 2", "cursor 1"}));
    f.window->SetTool(nullptr);
}

// While a popup is open the tool still follows the pointer over the view;
// once it has closed, moves on it are its own again.
TEST(ImageWindowInput, MovesOverThePaneReachTheToolWhileAPopupIsOpen)
{
    ImageWindowFixture f(4000, 3000);
    RecordingTool tool;
    f.window->SetTool(&tool);
    f.move(60, 60);
    QMenu menu;
    menu.addAction(QStringLiteral("item"));
    auto moveOnMenu = [&](int x, int y) {
        const QPoint g = f.at(x, y);
        const QPoint global = f.gpu()->mapToGlobal(g);
        QMouseEvent e(QEvent::MouseMove, menu.mapFromGlobal(global), global, Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(&menu, &e);
    };
    menu.popup(f.window->mapToGlobal(QPoint(f.window->width() + 50, 0)));
    QApplication::processEvents();
    ASSERT_TRUE(menu.isVisible());
    tool.log.clear();
    moveOnMenu(70, 70);
    EXPECT_EQ(tool.calls("move").size(), 1u);
    menu.hide();
    QApplication::processEvents();
    tool.log.clear();
    moveOnMenu(80, 80);
    EXPECT_TRUE(tool.calls("move").empty());
    f.window->SetTool(nullptr);
}

TEST(ImageWindowInput, WhatTheWindowConsumes)
{
    ImageWindowFixture f(4000, 3000);
    ImageWindow& w = *f.window;
    RecordingTool tool;
    tool.handles = false;
    w.SetTool(&tool);
    f.move(60, 60);
    ReachProbe probe;
    f.gpu()->installEventFilter(&probe);
    // Scrolling and zooming by the wheel leave the event to the widget, as
    // does a turn without a delta.
    for (auto [delta, mods] : {std::pair{-120, Qt::KeyboardModifiers(Qt::NoModifier)},
                               std::pair{120, Qt::KeyboardModifiers(Qt::AltModifier)},
                               std::pair{0, Qt::KeyboardModifiers(Qt::NoModifier)}}) {
        f.wheel(60, 60, delta, mods);
        EXPECT_TRUE(probe.reached(QEvent::Wheel)) << delta;
    }
    // The hand's Space is taken both ways.
    f.key(QEvent::KeyPress, Qt::Key_Space);
    EXPECT_FALSE(probe.reached(QEvent::KeyPress));
    f.key(QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_FALSE(probe.reached(QEvent::KeyRelease));
    // Control held before the hand and released during it: its next press
    // is swallowed for the tool but not taken from the widget.
    f.modifiers |= Qt::ControlModifier;
    f.key(QEvent::KeyPress, Qt::Key_Control);
    f.key(QEvent::KeyPress, Qt::Key_Space);
    f.modifiers &= ~std::uint32_t(Qt::ControlModifier);
    f.key(QEvent::KeyRelease, Qt::Key_Control);
    f.key(QEvent::KeyRelease, Qt::Key_Space);
    tool.log.clear();
    probe.seen.clear();
    f.modifiers |= Qt::ControlModifier;
    f.key(QEvent::KeyPress, Qt::Key_Control);
    EXPECT_TRUE(tool.calls("key").empty());
    EXPECT_TRUE(probe.reached(QEvent::KeyPress));
    f.modifiers = 0;
    f.key(QEvent::KeyRelease, Qt::Key_Control);

    // Entering over the divider hovers it: the wheel there is taken.
    w.SetSplitMode(2, 0);
    QApplication::processEvents();
    const IRect d = w.GetMultiViewport()->DividerViewport()->ViewportRect();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.gpu(), &leave);
    f.at(d.left + 1, 40);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(f.gpu(), &enter);
    probe.seen.clear();
    f.wheel(d.left + 1, 40, -120, Qt::NoModifier);
    EXPECT_FALSE(probe.reached(QEvent::Wheel));
    f.gpu()->removeEventFilter(&probe);
    w.SetTool(nullptr);
}

TEST(ImageWindowInput, DividerDragMenuAndDoubleClick)
{
    ImageWindowFixture f(4000, 3000);
    ImageWindow& w = *f.window;
    w.SetSplitMode(2, 0);
    QApplication::processEvents();
    const IRect d = w.GetMultiViewport()->DividerViewport()->ViewportRect();
    const int x = d.left + 1, y = 40;

    // A right press opens the five shares; "33%" gives pane 0 a third.
    f.move(x, y);
    f.press(Qt::RightButton, x, y);
    QMenu* menu = w.findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 5);
    EXPECT_EQ(menu->actions().at(1)->text(), QStringLiteral("33%"));
    menu->actions().at(1)->trigger();
    EXPECT_DOUBLE_EQ(w.GetMultiViewport()->GetDividerPosition(), 0.33);
    menu->close();
    f.release(Qt::RightButton, x, y);

    // A double click puts it back in the middle.
    const int x2 = w.GetMultiViewport()->DividerViewport()->ViewportRect().left + 1;
    f.move(x2, y);
    QTest::mouseDClick(f.gpu(), Qt::LeftButton, Qt::NoModifier, f.at(x2, y));
    EXPECT_DOUBLE_EQ(w.GetMultiViewport()->GetDividerPosition(), 0.5);

    // A left drag moves it with the pointer: pane 1 comes first, so moving
    // right takes from pane 0.
    const IRect now = w.GetMultiViewport()->DividerViewport()->ViewportRect();
    f.move(now.left + 1, y);
    f.press(Qt::LeftButton, now.left + 1, y);
    f.move(now.left + 1 + f.gpu()->width() / 10, y);
    f.release(Qt::LeftButton, now.left + 1 + f.gpu()->width() / 10, y);
    EXPECT_NEAR(w.GetMultiViewport()->GetDividerPosition(), 0.4, 0.01);
}

TEST(ImageWindowInput, HoverTakesTheFocusOnlyInTheInnerArea)
{
    ImageWindowFixture f(400, 300);
    QWidget other;
    auto* edit = new QLineEdit(&other);
    other.show();
    QApplication::setActiveWindow(&other);
    edit->setFocus();
    QApplication::setActiveWindow(f.window.get());
    f.window->activateWindow();
    QWidget* before = QApplication::focusWidget();
    f.move(2, 2); // within the outer tenth
    EXPECT_EQ(QApplication::focusWidget(), before);
    f.move(f.gpu()->width() / 2, f.gpu()->height() / 2);
    EXPECT_EQ(QApplication::focusWidget(), f.gpu());

    // Never from inside a widget tree that protects its focus.
    f.window->GetLayout()->ZoomBox()->setFocus();
    f.window->GetLayout()->ZoomBox()->setProperty("_ProtectFocus_", true);
    f.move(f.gpu()->width() / 2 + 1, f.gpu()->height() / 2);
    EXPECT_EQ(QApplication::focusWidget(), f.window->GetLayout()->ZoomBox());
}

TEST(ImageWindowInput, PressesCarryTheTabletsData)
{
    ImageWindowFixture f(400, 300);
    RecordingTool tool;
    f.window->SetTool(&tool);
    f.move(50, 50);
    auto tablet = [&](QEvent::Type type, QObject* to, qreal pressure) {
        const QPointF p(50, 50);
        QTabletEvent e(type, p, QPointF(f.gpu()->mapToGlobal(QPoint(50, 50))), int(QTabletEvent::Stylus),
                       int(QTabletEvent::Pen), pressure, 0, 0, 0, 0, 0, Qt::NoModifier, 1, Qt::LeftButton,
                       Qt::LeftButton);
        QApplication::sendEvent(to, &e);
    };
    auto click = [&] {
        f.press(Qt::LeftButton, 50, 50);
        f.release(Qt::LeftButton, 50, 50);
    };
    // No tablet near: no pen state.
    click();
    EXPECT_EQ(tool.pressure, -1.0f);
    // Right after a tablet press: its pressure.
    tablet(QEvent::TabletEnterProximity, qApp, 0);
    tablet(QEvent::TabletPress, f.gpu(), 0.4);
    f.now += 20;
    click();
    EXPECT_FLOAT_EQ(tool.pressure, 0.4f);
    // Long after, the pen still near: the default record.
    f.now += 1000;
    click();
    EXPECT_FLOAT_EQ(tool.pressure, 1.0f);
    tablet(QEvent::TabletLeaveProximity, qApp, 0);
    click();
    EXPECT_EQ(tool.pressure, -1.0f);
    f.window->SetTool(nullptr);
}
