// The main window's start-up calculation: what the window shows and allows
// while the Lab copy is being built, and how it ends when done, cancelled or
// closed on the way.
#include "MainWindowFixture.h"

#include "app/oxb/MessageLoop.h"
#include "mainwindow/CalcThread.h"
#include "mainwindow/ActionSet.h"
#include "mainwindow/DataUtils.h"
#include "mainwindow/EvalProgressBar.h"
#include "storage/PixelPlane.h"
#include "view/ImageWindow.h"

#include <QAction>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

#include <mutex>

using namespace Orvik;
using namespace MainWindowTest;

namespace {

// The warnings logged while it lives, so the checkpoint records show.
class StartupLog {
public:
    // The statics outlast a single log, so each one starts by clearing them. The lock is released
    // before the handler that takes it is installed.
    StartupLog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex());
            lines().clear();
        }
        previous_ = qInstallMessageHandler(&StartupLog::handle);
    }
    // Records logged while a window is destroyed are counted only if the log is still alive, so
    // each test declares it first.
    ~StartupLog() { qInstallMessageHandler(previous_); }
    static int count(const char* text)
    {
        std::lock_guard<std::mutex> lock(mutex());
        // Compares whole entries, so the newline at the end of a record is part of the text to
        // look for.
        return int(lines().count(QString::fromLatin1(text)));
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type != QtWarningMsg)
            return;
        // Needed because the calculation thread may log while the test thread counts.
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

Document::EvalProgressBar* progressBarOf(PluginUI& window)
{
    // The cast yields null for no widget as well as for one of another class, so the caller checks
    // the result before using it.
    return qobject_cast<Document::EvalProgressBar*>(window.mainView->GetProgressWidget());
}

} // namespace

TEST(MainWindowStartup, PanelsWaitWithoutAToolThenTheFirstTabShows)
{
    StartupLog log;
    // Declared before the window so that the window, destroyed first, still has its host while
    // closing.
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.open(&code);
    window->mainView->SetSplitTabbedIndex(1, false);
    // Puts a real tool on the view first; without it the later null check would pass even if
    // nothing had been taken away.
    window->btnZoomTool->click();
    ASSERT_EQ(window->mainView->CurrentTool() != nullptr, true);
    window->show(); // starts the calculation; its end is delivered as an event

    EXPECT_FALSE(window->isInteractive());
    // The list type is spelled out so that pointers to different widget classes convert to one
    // element type.
    for (QWidget* panel : std::initializer_list<QWidget*>{window->serviceTopPanel, window->toolsPanel, window->stackedParams})
        EXPECT_FALSE(panel->isEnabled()) << panel->objectName().toStdString();
    EXPECT_EQ(window->mainView->CurrentTool(), nullptr);
    EXPECT_EQ(window->cursor().shape(), Qt::WaitCursor);
    Document::EvalProgressBar* bar = progressBarOf(*window);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->buttonMode(), 0);
    // isHidden() reports a button's own hidden state, whereas isVisible() would also be false
    // because of a hidden parent.
    for (auto* button : bar->findChildren<QPushButton*>())
        EXPECT_TRUE(button->isHidden());

    // The calculation's end needs a running event loop, so everything checked above still belongs
    // to the waiting state.
    ASSERT_TRUE(waitInteractive(*window));
    for (QWidget* panel : std::initializer_list<QWidget*>{window->serviceTopPanel, window->toolsPanel, window->stackedParams})
        EXPECT_TRUE(panel->isEnabled()) << panel->objectName().toStdString();
    EXPECT_EQ(window->mainView->GetProgressWidget(), nullptr);
    EXPECT_NE(window->mainView->CurrentTool(), nullptr);
    EXPECT_NE(window->cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(window->mainView->GetSplitTabbedIndex(), 0);
    ASSERT_TRUE(window->dataUtils().labImage);
    EXPECT_EQ(window->dataUtils().labImage->width(), host.record().width);
    EXPECT_EQ(StartupLog::count("runFinishEvent(): makeLabOk = 1\n"), 1);
}

TEST(MainWindowStartup, CancelMakesTheWindowInteractiveOnItsTab)
{
    StartupLog log;
    // 1,080,000 pixels, so that the copy is still running after the events handled below and there
    // is something left to cancel.
    FakeHost host(1200, 900);
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.open(&code);
    window->show();
    QApplication::processEvents(); // the first zoom shows tab 0
    // Set after those events: set earlier, tab 1 would be overwritten by the first zoom and the
    // check at the end would fail.
    window->mainView->SetSplitTabbedIndex(1, false);
    // The action set's Cancel reaches the stop handler.
    window->actionSet().cancelAction()->trigger();
    ASSERT_TRUE(waitInteractive(*window));
    EXPECT_TRUE(window->toolsPanel->isEnabled());
    EXPECT_EQ(window->mainView->GetSplitTabbedIndex(), 1);
    EXPECT_FALSE(window->dataUtils().labImage);
    EXPECT_EQ(StartupLog::count("runFinishEvent(): makeLabOk = 0\n"), 1);
    // The code passed to open() by address is where the run's result is left; cancelling the
    // calculation marks the run as cancelled.
    EXPECT_EQ(code, OXB::kRunCancelled);
}

TEST(MainWindowStartup, ClosingDuringTheCalculationWaitsForIt)
{
    StartupLog log;
    // Five million pixels keep the thread busy until the window is closed; the check on
    // isRunning() below guards that assumption.
    FakeHost host(2500, 2000);
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.open(&code);
    window->show();
    // The thread is found as a child of the window, so destroying the window destroys the thread
    // object too.
    auto* thread = window->findChild<CalcThread*>();
    ASSERT_NE(thread, nullptr);
    ASSERT_TRUE(thread->isRunning());
    window->close();
    // As the message loop does once the window has closed. A thread still
    // running when its object goes would abort the process.
    window.reset();
    // An end event that survived the window would be handled here and show up in the two counts
    // that must stay zero.
    QApplication::processEvents();
    EXPECT_EQ(StartupLog::count("runFinishEvent(): makeLabOk = 0\n"), 0);
    EXPECT_EQ(StartupLog::count("runFinishEvent(): makeLabOk = 1\n"), 0);
    // The thread object's destructor ran, and ran once.
    EXPECT_EQ(StartupLog::count("~CalcThread() exec\n"), 1);
    EXPECT_EQ(code, OXB::kRunCancelled);
}
