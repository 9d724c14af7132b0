// The start-up calculation in a small window of real panels and a real
// image window: what the user can and cannot do while the Lab copy is being
// built, and what the window looks like once it is done, cancelled or
// destroyed on the way.
#include "color/ColorXForm.h"
#include "mainwindow/CalcThread.h"
#include "mainwindow/DataUtils.h"
#include "mainwindow/EvalProgressBar.h"
#include "mainwindow/Interactivity.h"
#include "mainwindow/StartupCalculation.h"
#include "storage/ElementTypes.h"
#include "storage/PixelPlane.h"
#include "view/AbstractTool.h"
#include "view/ImageWindow.h"

#include <QAction>
#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

using namespace Orvik;
using namespace Orvik::DataStorage;
using Orvik::MainWindow::ActiveTool;
using Orvik::MainWindow::InteractiveParts;
using Orvik::MainWindow::Interactivity;
using Orvik::MainWindow::StartupCalculation;

namespace {

// A do-nothing tool: the tests only compare its address with the image window's current tool.
class StartupProbeTool : public DataView::AbstractTool {
public:
    void UpdateCursor(int) override {}
};

// Warnings of category "default" as logged, so the checkpoint records show.
class StartupLog {
public:
    // A Qt message handler is a plain function with no object to point to, so the lines live in
    // statics and must be emptied here, or one test would count another's records.
    StartupLog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex());
            lines().clear();
        }
        previous_ = qInstallMessageHandler(&StartupLog::handle);
    }
    // Declare a log before the window it watches: locals die in reverse order, so the window's own
    // closing messages still reach this handler.
    ~StartupLog() { qInstallMessageHandler(previous_); }
    static int count(const QString& text)
    {
        // The list counts entries equal to the whole text, not ones that contain it, so a caller
        // has to spell out the trailing newline too.
        std::lock_guard<std::mutex> lock(mutex());
        return int(lines().count(text));
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        // Other message types are dropped, not passed on to the previous handler.
        if (type != QtWarningMsg)
            return;
        // Qt calls the handler on whichever thread logs, so the calculation thread and the test
        // thread can both append here.
        std::lock_guard<std::mutex> lock(mutex());
        lines().append(text);
    }
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static QStringList& lines()
    {
        static QStringList l;
        return l;
    }
    QtMessageHandler previous_;
};

// The window's parts around one start-up calculation over a flat RGB image.
struct StartupWindow {
    explicit StartupWindow(ISize size)
    {
        registerColorServices();
        window = std::make_unique<QWidget>();
        topPanel = new QWidget(window.get());
        toolsPanel = new QWidget(window.get());
        toolButton = new QToolButton(toolsPanel);
        params = new QWidget(window.get());
        imageWindow = new DataView::ImageWindow(window.get());
        navigator = new QWidget(window.get());
        auto* layout = new QVBoxLayout(window.get());
        // The cast gives the braced list a single element type; an ImageWindow pointer among
        // QWidget pointers would not compile.
        for (QWidget* w : {topPanel, toolsPanel, params, static_cast<QWidget*>(imageWindow), navigator})
            layout->addWidget(w);
        apply = new QAction(QStringLiteral("Apply"), window.get());
        apply->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
        // An action's shortcut fires only once the action belongs to a widget; having the window
        // as parent is not enough.
        window->addAction(apply);
        // Both lambdas keep this, so the object must stay at its address while the button and the
        // action live; they go with the window in destroy().
        QObject::connect(toolButton, &QToolButton::clicked, [this] { ++toolClicks; });
        QObject::connect(apply, &QAction::triggered, [this] { ++applies; });

        PixelPlane plane(ChannelSet((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue)), kTypeUInt8, size);
        data.source().assign(plane);

        InteractiveParts parts;
        parts.window = window.get();
        parts.topPanel = topPanel;
        parts.toolsPanel = toolsPanel;
        parts.params = params;
        parts.navigator = navigator;
        parts.imageWindow = imageWindow;
        // The tool is described anew at each call, so a test may set selectionTool after
        // construction, as long as it does so before start().
        parts.activeTool = [this] {
            ActiveTool active;
            active.face = &tool;
            if (selectionTool)
                active.setSelectionEnabled = [this](bool on) { selectionEnabled = on; };
            return active;
        };
        parts.commands = {apply};
        interactivity = std::make_unique<Interactivity>(parts);
        bar = new Document::EvalProgressBar(nullptr, window.get());
        calc = new StartupCalculation(&data, interactivity.get(), imageWindow, bar, window.get());
        imageWindow->SetTool(&tool);
        // Starting on tab 1 makes the outcomes distinguishable: a finished copy moves to tab 0, a
        // cancelled one stays here.
        imageWindow->SetSplitTabbedIndex(1, false);
        window->show();
        // Shortcuts need an active window, hence the wait that follows. Its result is dropped, so
        // a platform that does not activate windows does not fail here.
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window.get());
    }
    ~StartupWindow() { destroy(); }
    // The window's order: the thread stops before the data it reads goes.
    void destroy()
    {
        // Makes a second call harmless, such as the destructor's after a call by hand. The raw
        // widget pointers dangle once the window is gone.
        if (!window)
            return;
        calc->stop();
        window.reset();
    }
    // Not the opposite of panelsDisabled(): with one panel on and another off both return false,
    // so a half-switched window fails either check.
    bool panelsEnabled() const
    {
        return topPanel->isEnabled() && toolsPanel->isEnabled() && params->isEnabled();
    }
    bool panelsDisabled() const
    {
        return !topPanel->isEnabled() && !toolsPanel->isEnabled() && !params->isEnabled();
    }

    ::DataUtils data{nullptr};
    StartupProbeTool tool;
    bool selectionTool = false;
    bool selectionEnabled = true;
    int toolClicks = 0;
    int applies = 0;
    // Declared before the window, as are data and tool, so all three outlive the widgets and the
    // calculation that hold pointers to them.
    std::unique_ptr<Interactivity> interactivity;
    std::unique_ptr<QWidget> window;
    QWidget* topPanel = nullptr;
    QWidget* toolsPanel = nullptr;
    QToolButton* toolButton = nullptr;
    QWidget* params = nullptr;
    QWidget* navigator = nullptr;
    QAction* apply = nullptr;
    DataView::ImageWindow* imageWindow = nullptr;
    Document::EvalProgressBar* bar = nullptr;
    StartupCalculation* calc = nullptr;
};

} // namespace

TEST(StartupCalculation, WaitsWithoutToolsThenBecomesInteractiveOnTheFirstTab)
{
    StartupLog log;
    StartupWindow w(ISize{300, 200});
    ASSERT_EQ(w.imageWindow->GetSplitTabbedIndex(), 1);
    w.calc->start();

    // Until the end is delivered on this thread nothing reacts.
    EXPECT_FALSE(w.interactivity->isInteractive());
    EXPECT_TRUE(w.panelsDisabled());
    EXPECT_EQ(w.imageWindow->CurrentTool(), nullptr);
    EXPECT_EQ(w.window->cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(w.imageWindow->GetProgressWidget(), w.bar);
    EXPECT_EQ(w.bar->buttonMode(), 0);
    // click() does nothing on a disabled button, and a button counts as disabled when its panel
    // is.
    w.toolButton->click();
    QTest::keyClick(w.window.get(), Qt::Key_Return, Qt::ControlModifier);
    w.calc->start(); // a second start does nothing
    // Blocks without running this thread's event loop, so the copy is finished while its end is
    // still undelivered; the counters must be zero even then.
    w.calc->thread()->wait();
    EXPECT_EQ(w.toolClicks, 0);
    EXPECT_EQ(w.applies, 0);

    // Runs the event loop until the condition holds, which is what lets the thread's end arrive.
    QTRY_VERIFY(w.interactivity->isInteractive());
    EXPECT_TRUE(w.calc->labReady());
    EXPECT_TRUE(w.panelsEnabled());
    EXPECT_EQ(w.imageWindow->CurrentTool(), &w.tool);
    EXPECT_NE(w.window->cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(w.imageWindow->GetProgressWidget(), nullptr);
    EXPECT_EQ(w.imageWindow->GetSplitTabbedIndex(), 0);
    EXPECT_TRUE(w.apply->isEnabled());
    ASSERT_TRUE(w.data.labImage);
    EXPECT_EQ(w.data.labImage->width(), 300);
    // Exactly one record also shows that the second start() did not begin another run.
    EXPECT_EQ(StartupLog::count(QStringLiteral("runFinishEvent(): makeLabOk = 1\n")), 1);
    // The same two inputs now count, which proves that the zeros above came from the waiting state
    // and not from input that never arrives.
    w.toolButton->click();
    QTest::keyClick(w.window.get(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(w.toolClicks, 1);
    EXPECT_EQ(w.applies, 1);
}

TEST(StartupCalculation, CancelledCopyStillEnablesTheWindowOnItsTab)
{
    StartupLog log;
    // 1200 x 1100 is 1,320,000 pixels, enough work for cancel() to arrive before the copy is
    // complete.
    StartupWindow w(ISize{1200, 1100});
    w.calc->start();
    w.calc->cancel();
    // A cancelled run ends through the same event as a finished one; the limit is 30 seconds in
    // place of the macro's usual 5.
    QTRY_VERIFY_WITH_TIMEOUT(w.interactivity->isInteractive(), 30000);
    EXPECT_FALSE(w.calc->labReady());
    EXPECT_TRUE(w.panelsEnabled());
    EXPECT_EQ(w.imageWindow->GetSplitTabbedIndex(), 1);
    EXPECT_EQ(w.imageWindow->CurrentTool(), &w.tool);
    EXPECT_FALSE(w.data.labImage);
    EXPECT_EQ(StartupLog::count(QStringLiteral("runFinishEvent(): makeLabOk = 0\n")), 1);
}

TEST(StartupCalculation, DestroyingTheWindowWaitsForTheThread)
{
    StartupLog log;
    // Held by pointer so that the test can destroy the window in mid-body and then look at what
    // was logged.
    auto w = std::make_unique<StartupWindow>(ISize{2500, 2000});
    w->calc->start();
    QThread* thread = w->calc->thread();
    ASSERT_TRUE(thread->isRunning());
    bool finishedBeforeGone = false;
    // A direct connection runs the lambda on the thread that emits finished(). A queued one would
    // need this thread's event loop, which does not run during the reset.
    QObject::connect(thread, &QThread::finished, thread, [&] { finishedBeforeGone = true; }, Qt::DirectConnection);
    w.reset();
    EXPECT_TRUE(finishedBeforeGone);
    // Gives an end event still in the queue its chance to be delivered, so that the zero counts
    // below mean something.
    QApplication::processEvents();
    EXPECT_EQ(StartupLog::count(QStringLiteral("runFinishEvent(): makeLabOk = 0\n")), 0);
    EXPECT_EQ(StartupLog::count(QStringLiteral("runFinishEvent(): makeLabOk = 1\n")), 0);
    EXPECT_EQ(StartupLog::count(QStringLiteral("~CalcThread() exec\n")), 1);
}

TEST(StartupCalculation, SelectionToolStaysOnTheViewAndIsOnlySwitchedOff)
{
    StartupWindow w(ISize{64, 64});
    // Set before start(), because the callback reads the flag when it is asked for the active
    // tool.
    w.selectionTool = true;
    w.calc->start();
    // A plain tool would be gone from the view by now; this one stays and is told to switch its
    // selection off.
    EXPECT_EQ(w.imageWindow->CurrentTool(), &w.tool);
    EXPECT_FALSE(w.selectionEnabled);
    QTRY_VERIFY(w.interactivity->isInteractive());
    EXPECT_TRUE(w.selectionEnabled);
    EXPECT_EQ(w.imageWindow->CurrentTool(), &w.tool);
}

TEST(StartupCalculation, WholeWindowFormDisablesTheWindowAndItsCommands)
{
    StartupWindow w(ISize{16, 16});
    // With false as the second argument the window itself is disabled, not its separate panels.
    w.interactivity->setInteractive(false, false);
    EXPECT_FALSE(w.window->isEnabled());
    // isEnabled() would be false here because the parent is disabled; isEnabledTo() leaves the
    // window's own state out of the answer.
    EXPECT_TRUE(w.topPanel->isEnabledTo(w.window.get())); // the panels themselves are left as they were
    EXPECT_FALSE(w.apply->isEnabled());
    // A command disabled by someone else stays disabled afterwards.
    w.interactivity->setInteractive(true, false);
    EXPECT_TRUE(w.window->isEnabled());
    EXPECT_TRUE(w.apply->isEnabled());
    // Switched off while the window is interactive, so the next round trip has to remember that
    // this command was off already.
    w.apply->setEnabled(false);
    w.interactivity->setInteractive(false, false);
    w.interactivity->setInteractive(true, false);
    EXPECT_FALSE(w.apply->isEnabled());
}
