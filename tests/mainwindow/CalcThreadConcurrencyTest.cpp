/*
 * Runs the worker that makes the Lab copy of the source image to its end, cancelled before its
 * start, and destroyed in the middle of its work. The colour services are registered first, then a
 * DataUtils gets a flat RGB image and is handed to a CalcThread, which must go before it. The
 * outcome is read from the thread's result and from the width of the Lab copy, which stays 0 when
 * the work did not complete.
 */
#include "mainwindow/CalcThread.h"
#include "mainwindow/DataUtils.h"

#include "color/ColorXForm.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>

using namespace Orvik::DataStorage;

namespace {

constexpr ChannelSet kCalcRgb((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue));

void fillCalcSource(::DataUtils& data, Orvik::ISize size)
{
    PixelPlane plane(kCalcRgb, kTypeUInt8, size);
    const std::uint8_t grey[3] = {90, 120, 150};
    plane.fillRect(plane.rect(), grey, PixelFormat(kCalcRgb, kTypeUInt8));
    data.source().assign(plane);
}

// Runs the thread and waits for its queued finished, as the window does.
bool runToFinished(CalcThread& thread, bool cancelFirst)
{
    bool delivered = false;
    QEventLoop loop;
    // With the loop as receiver and a queued connection the lambda runs in the test's thread, so a
    // plain bool is enough.
    QObject::connect(&thread, &QThread::finished, &loop, [&] {
        delivered = true;
        loop.quit();
    }, Qt::QueuedConnection);
    // The reset has to come before the cancel, or it would wipe out the request.
    thread.progress().reset();
    if (cancelFirst)
        thread.progress().cancel();
    thread.start();
    // Gives up after a minute; delivered is then still false and the caller's assertion fails
    // instead of hanging.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    return delivered;
}

} // namespace

TEST(CalcThread, BuildsTheLabCopyAndReportsThroughFinished)
{
    registerColorServices();
    struct Case {
        bool cancel;
        bool result;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.cancel);
        ::DataUtils data(nullptr);
        fillCalcSource(data, Orvik::ISize{300, 200});
        CalcThread thread(&data, nullptr);
        ASSERT_TRUE(runToFinished(thread, c.cancel));
        EXPECT_EQ(thread.result(), c.result);
        EXPECT_EQ(data.srcLab().width(), c.result ? 300 : 0);
    }
}

TEST(CalcThread, DestroyedWhileRunningStopsAndWaits)
{
    registerColorServices();
    ::DataUtils data(nullptr);
    // Six million pixels, so that the work is still going on when the thread object is destroyed.
    fillCalcSource(data, Orvik::ISize{3000, 2000});
    // Atomic because the connection below has no receiver object, so its lambda runs in the worker
    // thread.
    std::atomic<bool> ended{false};
    {
        CalcThread thread(&data, nullptr);
        // The thread's own last word, sent from it just before it ends.
        QObject::connect(&thread, &QThread::finished, [&ended] { ended = true; });
        thread.progress().reset();
        thread.start();
        ASSERT_TRUE(thread.isRunning());
    } // cancels and joins; DataUtils outlives the thread
    EXPECT_TRUE(ended) << "the destructor returned while the thread ran";
    EXPECT_EQ(data.srcLab().width(), 0) << "the work ran to its end instead of stopping";
    // Nothing of the stopped work lands later either.
    QCoreApplication::processEvents();
    EXPECT_EQ(data.srcLab().width(), 0);
}
