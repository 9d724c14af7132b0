// The window's application-wide event filter as the user meets it (keys
// and clicks while picking, the view-mode button, double clicks on the hand
// and zoom buttons, the background colour button following the pointer) and
// which dropped files the window takes.
#include "MainWindowFixture.h"

#include "gui/widgets/ColorButton.h"
#include "gui/widgets/RollupBox.h"
#include "tools/brushes/BrushTool.h"
#include "tools/eyedropper/EyeDropperTool.h"
#include "view/GPUWidget.h"
#include "view/ImageWindow.h"
#include "view/Navigator.h"

#include <QDragEnterEvent>
#include <QApplication>
#include <QDropEvent>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>

using namespace Orvik;
using namespace MainWindowTest;

namespace {

// Counts the key presses that reach a widget.
class KeyCounter : public QObject {
public:
    int presses = 0;

protected:
    // Returning false lets the event travel on, so counting changes nothing for the watched
    // widget. Qt runs filters installed on the application before those on an object, so a key
    // swallowed by the window's application-wide filter never gets here and leaves the count at 0.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++presses;
        return false;
    }
};

// The caller must keep its host alive longer than the returned window, which the tests do by
// declaring the host first. The check is an EXPECT because gtest's ASSERT macros cannot be used in
// a function that returns a value.
std::unique_ptr<PluginUI> openEventsWindow(FakeHost& host, std::uint16_t& code)
{
    std::unique_ptr<PluginUI> window = host.open(&code);
    window->show();
    EXPECT_TRUE(waitInteractive(*window));
    return window;
}

// Delivers the enter event directly and synchronously, so the effect can be checked on the next
// line and the real cursor position plays no part.
void enter(QWidget* widget)
{
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

TEST(WindowEvents, KeysWhilePickingFollowTheTable)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = openEventsWindow(host, code);
    KeyCounter counter;
    window->mainView->installEventFilter(&counter);
    struct Row {
        Qt::Key key;
        bool picking; // afterwards
        bool delivered;
    };
    const Row rows[] = {
        {Qt::Key_Shift, true, true},
        {Qt::Key_Control, true, true},
        {Qt::Key_J, false, true}, // a letter that is no hot key (those go to their actions)
        {Qt::Key_Escape, false, false},
    };
    // Picking is started again only where the row before ended it: Control still runs in the
    // session begun for Shift, while Escape needs a new click because J ended picking.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        if (!window->pickButton())
            QTest::mouseClick(window->btnEyeKeep, Qt::LeftButton);
        ASSERT_EQ(window->pickButton(), window->btnEyeKeep);
        // Reset after the click above, so that only this row's key is counted.
        counter.presses = 0;
        QTest::keyPress(window->mainView, row.key);
        EXPECT_EQ(window->pickButton() != nullptr, row.picking);
        EXPECT_EQ(counter.presses, row.delivered ? 1 : 0);
        QTest::keyRelease(window->mainView, row.key);
    }
    // Not picking: Escape goes on to the widget.
    counter.presses = 0;
    // This relies on Escape being the last row of the table, which leaves picking off.
    QTest::keyPress(window->mainView, Qt::Key_Escape);
    EXPECT_EQ(counter.presses, 1);
}

TEST(WindowEvents, ClicksElsewhereEndPickingButNotOnTheViewsOrColourButtons)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = openEventsWindow(host, code);
    // An activation change ends picking too: the window is active first.
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    struct Row {
        QWidget* target;
        bool picking;
    };
    // The first three rows share one picking session, since none of them may end it; btnUndo needs
    // a fresh one after PLtextInfo.
    const Row rows[] = {
        {window->mainNavigator->GpuWidget(), true},
        {window->btnEyeDrop, true},
        {window->btnPopupColor, true},
        {window->PLtextInfo, false},
        {window->btnUndo, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.target->objectName().toStdString());
        // Picking is started by a direct call, so no other mouse press passes the event filter
        // before the row's own.
        if (!window->pickButton())
            window->pickerClicked(window->btnEyeKeep);
        ASSERT_EQ(window->pickButton(), window->btnEyeKeep);
        // Only a press is sent. A Qt button reports a click on release, so picking has to end, or
        // go on, by the press alone.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(row.target, &press);
        EXPECT_EQ(window->pickButton() != nullptr, row.picking);
    }
}

TEST(WindowEvents, TheBrushPopupHandsKeysToTheViewWhileTheEyedropperPicks)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = openEventsWindow(host, code);
    // The pop-up belongs to the brush on the view.
    if (window->mainView->CurrentTool() != &window->brushTool())
        window->selectToolById(6);
    ASSERT_EQ(window->mainView->CurrentTool(), &window->brushTool());
    // The pop-up is made while the brush is still the current tool, because starting to pick below
    // puts the eyedropper in its place.
    QWidget* popup = window->brushTool().CreateContextUI();
    ASSERT_NE(popup, nullptr);
    window->pickerClicked(window->btnEyeKeep);
    ASSERT_EQ(window->mainView->CurrentTool(), &window->eyeDropper());
    KeyCounter onView, onPopup;
    // The handed-over key is expected on the view's inner GPU widget, so the counter sits there
    // and not on mainView.
    window->mainView->GetGPUWidget()->installEventFilter(&onView);
    popup->installEventFilter(&onPopup);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QCoreApplication::sendEvent(popup, &press);
    EXPECT_EQ(onView.presses, 1);
    // The key is moved, not copied: the pop-up's own filter must not see it.
    EXPECT_EQ(onPopup.presses, 0);
    // Not picking: the pop-up keeps its keys.
    window->stopPicking();
    QCoreApplication::sendEvent(popup, &press);
    // The counters are not reset between the two sends, so a view count still at 1 means that the
    // second press stayed with the pop-up.
    EXPECT_EQ(onView.presses, 1);
    EXPECT_EQ(onPopup.presses, 1);
}

TEST(WindowEvents, RightPressOnTheViewModeButtonOpensTheMenu)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = openEventsWindow(host, code);
    auto* viewButton = window->findChild<QToolButton*>(QStringLiteral("viewModeButton"));
    auto* row = window->findChild<QWidget*>(QStringLiteral("viewModeRow"));
    ASSERT_TRUE(viewButton && row);
    // The menu is reached through the row of view modes, whose parent widget it is.
    auto* menu = qobject_cast<QMenu*>(row->parentWidget());
    ASSERT_NE(menu, nullptr);
    for (Qt::MouseButton button : {Qt::RightButton, Qt::LeftButton}) {
        SCOPED_TRACE(button);
        QTest::mouseClick(viewButton, button);
        EXPECT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 5000));
        // Without hiding it, the left button's turn would find the menu still open from the right
        // button and pass without opening anything.
        menu->hide();
    }
}

TEST(WindowEvents, DoubleClicksOnHandAndZoomButtonsZoom)
{
    FakeHost host(1600, 1200);
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = openEventsWindow(host, code);
    const double fitted = window->mainView->GetImageZoom();
    // The image must start out reduced, or the jump to 1.0 below would show no change.
    ASSERT_LT(fitted, 1.0);
    QTest::mouseDClick(window->btnZoomTool, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->mainView->GetImageZoom() == 1.0; }, 5000));
    QTest::mouseDClick(window->btnHandTool, Qt::LeftButton);
    // The hand button has to bring back exactly the zoom the window opened with, hence the
    // comparison without a tolerance.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->mainView->GetImageZoom() == fitted; }, 5000));
}

TEST(WindowEvents, TheColourButtonFollowsThePointerAndHidesOnDeactivation)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = openEventsWindow(host, code);
    QWidget* colourMode = window->findChild<QToolButton*>(QStringLiteral("viewMode1"));
    QWidget* popup = window->btnPopupColor;
    struct Row {
        QWidget* target;
        bool shown;
    };
    // The rows are one continuous walk of the pointer, so their order matters: popup and mainView
    // must keep a button that is already shown, and colourMode comes a second time so that
    // boxHistory has something to hide.
    const Row rows[] = {
        {colourMode, true},       {popup, true},      {window->mainView, true},
        {window->btnUndo, false}, {colourMode, true}, {window->boxHistory, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.target->objectName().toStdString());
        enter(row.target);
        EXPECT_EQ(popup->isVisible(), row.shown);
    }
    EXPECT_EQ(popup->pos(), window->backColorPosition());
    // The last row left the button hidden, so it is shown again for the deactivation to act on.
    enter(colourMode);
    ASSERT_TRUE(popup->isVisible());
    // Hiding the button activates the window, which offscreen happens whenever
    // the queued activation lands: take activation away so the change is seen.
    QApplication::setActiveWindow(nullptr);
    // An ActivationChange event does not say which way the change went; a receiver has to ask the
    // window, which must therefore be inactive before the event is sent.
    ASSERT_FALSE(window->isActiveWindow());
    QEvent change(QEvent::ActivationChange);
    QCoreApplication::sendEvent(window.get(), &change);
    EXPECT_FALSE(popup->isVisible());
}

TEST(WindowEvents, OnlyOneFileOfTheNativeFormatIsDropped)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = openEventsWindow(host, code);
    QStringList opened;
    // The first handler decides by suffix, without the dot and in either case, so cat.ORVIK
    // passes; the second only records the path it is given.
    window->setDropHandlers(
        [](const QString& suffix) {
            return suffix.compare(QLatin1String("orvik"), Qt::CaseInsensitive) == 0;
        },
        [&](const QString& path) { opened << path; });
    const QUrl project = QUrl::fromLocalFile(QStringLiteral("/tmp/cat.ORVIK"));
    struct Row {
        const char* what;
        QList<QUrl> urls;
        bool accepted;
    };
    // Each refused row breaks one condition: two files fail although both suffixes fit, and the
    // web address fails although its suffix is right, because it is not a local file.
    const Row rows[] = {
        {"one project", {project}, true},
        {"two files", {project, QUrl::fromLocalFile(QStringLiteral("/tmp/b.orvik"))}, false},
        {"PNG", {QUrl::fromLocalFile(QStringLiteral("/tmp/cat.png"))}, false},
        {"folder", {QUrl::fromLocalFile(QStringLiteral("/tmp/projects"))}, false},
        {"web address", {QUrl(QStringLiteral("https://example.com/cat.orvik"))}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The drag events keep only a pointer to this data, so it has to outlive all three of
        // them.
        QMimeData data;
        data.setUrls(row.urls);
        // Any URL is taken on entering; the refusal comes with the first move.
        QDragEnterEvent enterEvent(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &enterEvent);
        EXPECT_TRUE(enterEvent.isAccepted());
        QDragMoveEvent move(QPoint(6, 6), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &move);
        EXPECT_EQ(move.isAccepted(), row.accepted);
        opened.clear();
        // The drop is sent even after a refused move, so the drop handling must refuse by itself
        // and not rely on the move before it.
        QDropEvent drop(QPointF(6, 6), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &drop);
        EXPECT_EQ(drop.isAccepted(), row.accepted);
        // An accepted row opens exactly one path, with the upper-case suffix kept as it was
        // dropped.
        EXPECT_EQ(opened, row.accepted ? QStringList{project.toLocalFile()} : QStringList{});
    }
    QMimeData one;
    one.setUrls({project});
    // Busy, or without a loader of the native format: refused.
    window->serviceTopPanel->setEnabled(false);
    EXPECT_FALSE(window->canDropFile(&one));
    // The panel is enabled again so that the next refusal can come only from the empty handlers.
    // The same project was accepted in the table, so its URL is not the reason either.
    window->serviceTopPanel->setEnabled(true);
    window->setDropHandlers({}, {});
    EXPECT_FALSE(window->canDropFile(&one));
    QMimeData text;
    text.setText(QStringLiteral("cat.orvik"));
    QDragEnterEvent plain(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.get(), &plain);
    // Text that merely looks like a fitting file name carries no URL, so it is refused on entering
    // already, unlike the rows above.
    EXPECT_FALSE(plain.isAccepted());
}
