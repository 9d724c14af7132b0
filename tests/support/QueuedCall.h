#pragma once

// A call handed out by this thread's event loop, as a queued connection or a
// deferred close delivers it. Whatever is posted after it is made waits
// behind it, in the same pass over the queue. A wait inside the call that
// never ends is ended after the limit by delivering every posted event, and
// finish() reports it, so a deadlock fails the test instead of hanging it.

#include <QCoreApplication>
#include <QObject>
#include <QTimer>

#include <functional>

namespace OrvikTest {

class QueuedCall {
public:
    explicit QueuedCall(std::function<void()> call, int limitMs = 10000)
    {
        QMetaObject::invokeMethod(
            &context_,
            [this, call = std::move(call), limitMs] {
                QTimer rescue;
                rescue.setSingleShot(true);
                QObject::connect(&rescue, &QTimer::timeout, [this] {
                    rescued_ = true;
                    QCoreApplication::sendPostedEvents();
                });
                rescue.start(limitMs);
                call();
                done_ = true;
            },
            Qt::QueuedConnection);
    }
    QueuedCall(const QueuedCall&) = delete;
    QueuedCall& operator=(const QueuedCall&) = delete;

    // Runs events until the call has returned: true when it did by itself.
    bool finish()
    {
        while (!done_)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return !rescued_;
    }

private:
    QObject context_;
    bool done_ = false;
    bool rescued_ = false;
};

} // namespace OrvikTest
