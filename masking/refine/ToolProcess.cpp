#include "masking/refine/ToolProcess.h"

#include "masking/refine/ToolNotifyRelay.h"

#include <QCoreApplication>

#include <vector>

namespace Orvik {

void ToolEffect::guiNotify(int, const void*) {}

ToolProcess::ToolProcess(QObject* parent)
    : QThread(parent), relay_(std::make_unique<ToolNotifyRelay>(this)),
      progress_(std::make_unique<DataStorage::ProgressData>(true))
{
}

ToolProcess::~ToolProcess()
{
    stopProcess();
}

void ToolProcess::appendEvent(const ToolEvent& event)
{
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(event);
}

void ToolProcess::setCancel(bool cancel)
{
    cancel_.store(cancel);
    if (cancel)
        progress_->cancel();
    if (isRunning() && busy_.load() <= 0)
        emit wakeUp();
}

void ToolProcess::startProcess()
{
    if (isRunning())
        return;
    // A finished run leaves its flags behind; the record's flag cannot be cleared.
    wait();
    (void)runsEnded_.load(std::memory_order_acquire);
    progress_ = std::make_unique<DataStorage::ProgressData>(true);
    setCancel(false);
    home_ = thread();
    moveToThread(this);
    start(QThread::LowPriority);
}

void ToolProcess::stopProcess()
{
    if (!isRunning()) {
        wait();
        (void)runsEnded_.load(std::memory_order_acquire);
        return;
    }
    setCancel(true);
    const bool gui = QThread::currentThread() != this && QCoreApplication::instance() &&
                     QThread::currentThread() == QCoreApplication::instance()->thread();
    while (!wait(50)) {
        if (!gui)
            continue;
        // A notification is delivered by name: from inside a queued call the
        // event loop would not hand out calls posted before it.
        QCoreApplication::sendPostedEvents(relay_.get(), QEvent::MetaCall);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // Orders this thread after everything run did, for race checkers too.
    (void)runsEnded_.load(std::memory_order_acquire);
}

void ToolProcess::run()
{
    const QMetaObject::Connection c =
        connect(this, &ToolProcess::wakeUp, this, &ToolProcess::toolEventLoop, Qt::QueuedConnection);
    // A wake-up (or a stop) sent before the connection existed is not lost.
    QMetaObject::invokeMethod(this, &ToolProcess::toolEventLoop, Qt::QueuedConnection);
    exec();
    disconnect(c);
    // Back to the owner's thread, so it can be started again from there.
    if (home_)
        moveToThread(home_);
    runsEnded_.fetch_add(1, std::memory_order_release);
}

void ToolProcess::notify(int code, const ToolEvent& event)
{
    {
        std::lock_guard<std::mutex> lock(notifyMutex_);
        pendingCode_ = code;
        pendingEvent_ = &event;
    }
    QMetaObject::invokeMethod(relay_.get(), "deliver", Qt::BlockingQueuedConnection);
    // Takes over what the GUI thread wrote while this thread waited.
    std::lock_guard<std::mutex> handled(notifyMutex_);
}

void ToolProcess::deliverNotify()
{
    int code;
    const ToolEvent* event;
    {
        std::lock_guard<std::mutex> lock(notifyMutex_);
        code = pendingCode_;
        event = pendingEvent_;
    }
    emit guiNotify(code, event);
    // Publishes what the receivers wrote to the waiting stroke thread.
    std::lock_guard<std::mutex> handled(notifyMutex_);
}

void ToolProcess::toolEventLoop()
{
    if (busy_.load() > 0)
        return;
    ++busy_;
    std::vector<ToolEvent> batch;
    while (!cancel_.load()) {
        {
            std::lock_guard<std::mutex> lock(queueMutex_);
            if (queue_.empty())
                break;
            batch.reserve(queue_.size() + 1);
            batch.push_back(last_);
            batch.insert(batch.end(), queue_.begin(), queue_.end());
            queue_.clear();
        }
        std::size_t handled = 0;
        for (std::size_t k = 1; k < batch.size(); ++k) {
            const ToolEvent& previous = batch[k - 1];
            const ToolEvent& event = batch[k];
            handled = k;
            switch (event.type) {
            case ToolEvent::Press:
                strokeActive_ = true;
                notify(PrepareStroke, event);
                if (event.effect)
                    event.effect->beginStroke(event, progress_.get());
                break;
            case ToolEvent::Move:
                if (strokeActive_ && event.effect)
                    event.effect->strokeTo(previous, event, progress_.get());
                break;
            case ToolEvent::Release:
                if (strokeActive_ && event.effect) {
                    if (event.x != previous.x || event.y != previous.y)
                        event.effect->strokeTo(previous, event, progress_.get());
                    event.effect->applyStroke(event, progress_.get());
                    notify(FinishStroke, event);
                    strokeActive_ = false;
                }
                break;
            default:
                break;
            }
            if (cancel_.load())
                break;
        }
        if (handled > 0)
            last_ = batch[handled];
        batch.clear();
    }
    if (strokeActive_ && !cancel_.load() && last_.effect) {
        last_.effect->applyStroke(last_, progress_.get());
        notify(ShowStroke, last_);
    }
    --busy_;
    if (cancel_.load()) {
        exit(0);
        return;
    }
    // An event appended after the queue was found empty but before the
    // busy count fell saw a busy thread and sent no wake-up: run again.
    std::lock_guard<std::mutex> lock(queueMutex_);
    if (!queue_.empty())
        QMetaObject::invokeMethod(this, &ToolProcess::toolEventLoop, Qt::QueuedConnection);
}

} // namespace Orvik

namespace Orvik {

void ToolNotifyRelay::deliver()
{
    process_->deliverNotify();
}

} // namespace Orvik
