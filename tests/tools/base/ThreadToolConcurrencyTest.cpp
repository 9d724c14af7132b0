#include "tools/base/ThreadTool.h"

#include "platform/ThreadPriority.h"
#include "view/FastViewport.h"
#include "view/ImageWindow.h"
#include "../../view/ImageWindowFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

using Orvik::ThreadTool;

namespace {

// Opens and closes its "transaction" in the reports and logs every call
// of both threads in order.
class WorkLogTool : public ThreadTool {
public:
    WorkLogTool() : ThreadTool(false, nullptr) {}
    ~WorkLogTool() override { Stop(); }

    std::vector<std::string> lines() const
    {
        std::lock_guard<std::mutex> lock(logMutex_);
        return log_;
    }
    bool logged(const std::string& line) const
    {
        for (const std::string& s : lines())
            if (s == line)
                return true;
        return false;
    }

    // Work-thread hooks: DrawOne waits while the gate is shut; DrawPair
    // runs onPair with the number of pairs drawn so far.
    void shutGate()
    {
        std::lock_guard<std::mutex> lock(gateMutex_);
        gateOpen_ = false;
    }
    void openGate()
    {
        {
            std::lock_guard<std::mutex> lock(gateMutex_);
            gateOpen_ = true;
        }
        gate_.notify_all();
    }
    std::function<void(int)> onPair;
    std::atomic<int> workNice{0};

    void DrawOne(const StrokeEvent& e) override
    {
        workNice = Orvik::Platform::currentThreadNice();
        add("one " + std::to_string(int(e.point.x)));
        std::unique_lock<std::mutex> lock(gateMutex_);
        gate_.wait(lock, [this] { return gateOpen_; });
    }
    void DrawPair(const StrokeEvent& a, const StrokeEvent& b) override
    {
        add("pair " + std::to_string(int(a.point.x)) + " " + std::to_string(int(b.point.x)));
        if (onPair)
            onPair(++pairs_);
    }
    void Apply(int toolId) override { add("apply " + std::to_string(toolId)); }
    void SignalFromWorkThread(int tag, const void* data) override
    {
        const auto* e = static_cast<const StrokeEvent*>(data);
        add("report " + std::to_string(tag) + " " + std::to_string(int(e->point.x)));
        if (tag == kStrokeBegins)
            setTransactionOpen(true);
        else if (tag == kStrokeEnds || tag == kStrokeCancelled)
            setTransactionOpen(false);
    }

private:
    void add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(logMutex_);
        log_.push_back(line);
    }

    mutable std::mutex logMutex_;
    std::vector<std::string> log_;
    std::mutex gateMutex_;
    std::condition_variable gate_;
    bool gateOpen_ = true;
    int pairs_ = 0;
};

// Image x of view x, for a window at zoom 1 whose image starts at view 0.
struct WorkFixture {
    Orvik::Test::ImageWindowFixture f{400, 300};
    WorkLogTool tool;
    int origin = 0;

    WorkFixture()
    {
        f.window->SetImagePivotZoom({200, 150}, 1.0, false);
        QApplication::processEvents();
        tool.setToolId(7);
        tool.AttachWindow(f.window.get());
        origin = int(tool.ToolViewport()->ImageToView(Orvik::DPoint{0, 0}).x);
    }
    ~WorkFixture()
    {
        tool.openGate();
        if (tool.Window())
            tool.DetachWindow();
    }

    // Positions by image x, all on image row 100.
    void press(int x) { event(1, x); }
    void move(int x) { event(2, x); }
    void release(int x) { event(3, x); }
    void event(int kind, int x)
    {
        const int vy = int(tool.ToolViewport()->ImageToView(Orvik::DPoint{0, 100}).y);
        bool handled = false;
        if (kind == 1)
            tool.mousePressEvent({x + origin, vy}, Qt::LeftButton, 0, Qt::LeftButton, &handled, 0, nullptr);
        else if (kind == 2)
            tool.mouseMoveEvent({x + origin, vy}, Qt::LeftButton, 0, &handled, 0, nullptr);
        else
            tool.mouseReleaseEvent({x + origin, vy}, 0, 0, Qt::LeftButton, &handled, 0, nullptr);
    }
    // Handles reports until the line is logged (or 5 s pass).
    bool waitFor(const std::string& line)
    {
        QElapsedTimer t;
        t.start();
        while (!tool.logged(line) && t.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        return tool.logged(line);
    }
    void settle() { tool.WaitIdle(); }
};

using Lines = std::vector<std::string>;

} // namespace

TEST(ThreadToolConcurrency, OneBatchGivesOneApplyAndOneUpdate)
{
    WorkFixture w;
    w.tool.shutGate();
    w.press(10);
    ASSERT_TRUE(w.waitFor("one 10"));
    // These gather while the press is drawn: one batch.
    w.move(20);
    w.move(30);
    w.move(40);
    w.tool.openGate();
    w.settle();
    w.release(40);
    w.settle();
    EXPECT_EQ(w.tool.lines(), (Lines{"report -1 10", "one 10", "apply 7", "report -4 10", "pair 10 20",
                                     "pair 20 30", "pair 30 40", "apply 7", "report -4 40", "pair 40 40",
                                     "apply 7", "report -2 40"}));
    EXPECT_FALSE(w.tool.transactionOpen());
}

TEST(ThreadToolConcurrency, ReleaseAtTheLastMovesPointInTheSameBatchStillUpdates)
{
    // The release adds no segment of its own, but the moves before it in
    // its batch were never reported: the update must come before the end.
    WorkFixture w;
    w.tool.shutGate();
    w.press(10);
    ASSERT_TRUE(w.waitFor("one 10"));
    w.move(20);
    w.move(40);
    w.release(40);
    w.tool.openGate();
    w.settle();
    EXPECT_EQ(w.tool.lines(), (Lines{"report -1 10", "one 10", "apply 7", "report -4 10", "pair 10 20",
                                     "pair 20 40", "pair 40 40", "apply 7", "report -4 40", "report -2 40"}));
    EXPECT_FALSE(w.tool.transactionOpen());
}

TEST(ThreadToolConcurrency, StrokeWithoutReleaseIsClosedBeforeTheNext)
{
    WorkFixture w;
    w.press(10);
    w.move(30);
    w.settle();
    // Detached mid-stroke: the release never comes.
    w.tool.DetachWindow();
    EXPECT_FALSE(w.tool.strokeActive());
    EXPECT_TRUE(w.tool.transactionOpen());
    w.tool.AttachWindow(w.f.window.get());
    w.press(60);
    w.settle();
    const Lines lines = w.tool.lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(Lines(lines.end() - 5, lines.end()),
              (Lines{"report -2 30", "report -1 60", "one 60", "apply 7", "report -4 60"}));
}

TEST(ThreadToolConcurrency, DisablingMidBatchCancels)
{
    WorkFixture w;
    w.tool.shutGate();
    w.press(10);
    ASSERT_TRUE(w.waitFor("one 10"));
    w.move(20);
    w.move(30);
    w.move(40);
    // The thread is switched off after the first pair of the next batch.
    w.tool.onPair = [&w](int n) {
        if (n == 1)
            w.tool.SetRunning(false);
    };
    w.tool.openGate();
    ASSERT_TRUE(w.waitFor("report -3 20"));
    w.settle();
    const Lines lines = w.tool.lines();
    EXPECT_EQ(Lines(lines.begin() + 4, lines.end()), (Lines{"pair 10 20", "report -3 20"}));
    EXPECT_FALSE(w.tool.transactionOpen());

    // The next post switches the thread on again.
    w.tool.onPair = nullptr;
    w.release(50);
    w.press(70);
    w.settle();
    EXPECT_EQ(w.tool.lines().back(), "report -4 70");
}

TEST(ThreadToolConcurrency, DetachWaitsWithoutBlockingReports)
{
    WorkFixture w;
    w.tool.shutGate();
    w.press(10);
    ASSERT_TRUE(w.waitFor("one 10"));
    w.move(25);
    // The work finishes only after the detach has begun waiting; its
    // reports must still arrive while it waits.
    QTimer::singleShot(30, [&w] { w.tool.openGate(); });
    w.tool.DetachWindow();
    EXPECT_FALSE(w.tool.IsWorking());
    EXPECT_TRUE(w.tool.logged("report -4 25"));
    EXPECT_EQ(w.tool.Window(), nullptr);
}

TEST(ThreadToolConcurrency, WorkThreadRunsBelowTheGuiThread)
{
    WorkFixture w;
    w.press(10);
    w.settle();
    const int gui = Orvik::Platform::currentThreadNice();
    if (gui < 19)
        EXPECT_GT(w.tool.workNice.load(), gui);
    else
        EXPECT_EQ(w.tool.workNice.load(), gui);
}
