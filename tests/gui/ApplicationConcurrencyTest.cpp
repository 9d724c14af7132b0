/*
 * Checks that calls made on worker threads run on the GUI thread and block their caller until they
 * are done, first for plain functions and then for a message box. The test body itself occupies
 * the GUI thread, so it has to keep serving events while the workers wait; serveUntilDone does
 * this until a shared counter shows that the workers have finished. Results land in locals of the
 * test, which it checks after the threads are joined.
 */
#include "app/OrvikApplication.h"
#include "gui/OrvikMessageBox.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Runs the GUI thread's events until every worker thread has finished.
void serveUntilDone(std::vector<std::thread>& threads, const std::atomic<int>& finished)
{
    // Joining straight away would deadlock, because the workers wait for functions that only this
    // event loop can run. One pass handles events for about 20 ms at most before the counter is
    // read again.
    while (finished.load() < int(threads.size()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    for (std::thread& t : threads)
        t.join();
}

} // namespace

TEST(OrvikApplicationThreads, DoInGuiThreadRunsOnTheGuiThreadAndWaits)
{
    OrvikApplication* app = OrvikApplication::instance();
    ASSERT_NE(app, nullptr);
    constexpr int kThreads = 4;
    constexpr int kCalls = 25;
    int counter = 0; // touched on the GUI thread only
    std::atomic<int> wrongThread{0};
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kCalls; ++i) {
                int seen = -1;
                app->do_in_gui_thread([&] {
                    if (QThread::currentThread() != app->thread())
                        ++wrongThread;
                    seen = ++counter;
                });
                // The call returned only after the function ran.
                if (seen <= 0)
                    ++wrongThread;
            }
            app->do_in_gui_thread({}); // an empty function does nothing
            ++finished;
        });
    }
    serveUntilDone(threads, finished);
    // Four threads with 25 calls each give 100. The plain int is enough only because the
    // increments all happen on one thread.
    EXPECT_EQ(counter, kThreads * kCalls);
    EXPECT_EQ(wrongThread.load(), 0);

    bool ranHere = false;
    // On the GUI thread the function has to run directly: no loop is serving events here, so a
    // queued call would never finish.
    app->do_in_gui_thread([&] { ranHere = true; });
    EXPECT_TRUE(ranHere);
}

TEST(OrvikApplicationThreads, ShowDialogFromAnotherThreadBlocksForTheAnswer)
{
    OrvikApplication* app = OrvikApplication::instance();
    ASSERT_NE(app, nullptr);
    QWidget window;
    window.resize(640, 480);
    window.show();

    // Answer the box with "No" once it is up, from the GUI thread.
    QWidget* seenParent = nullptr;
    bool seenOwnBox = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // The timer starts before the worker asks, so the first ticks may find no box yet and
        // simply wait for the next one.
        if (!modal)
            return;
        auto* box = qobject_cast<OrvikMessageBox*>(modal);
        seenOwnBox = box != nullptr;
        if (!box)
            return;
        // The box hangs below its shadow window, which the parent owns.
        seenParent = box->shadow() ? box->shadow()->parentWidget() : box->parentWidget();
        box->button(QDialogButtonBox::No)->click();
    });
    answer.start(10);

    int result = -1;
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    threads.emplace_back([&] {
        app->show_dialog(QStringLiteral("Title"), QStringLiteral("Question?"), QMessageBox::Yes | QMessageBox::No,
                         QMessageBox::Question, &result);
        ++finished;
    });
    serveUntilDone(threads, finished);
    answer.stop();
    EXPECT_EQ(result, int(QMessageBox::No));
    EXPECT_TRUE(seenOwnBox);
    EXPECT_EQ(seenParent, &window);
}
