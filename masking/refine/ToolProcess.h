#pragma once
// The stroke thread of the refine pens: pen events queued by the GUI thread
// are handed in batches to their effect on this thread. The effect asks the
// GUI thread for its channels and overlays through guiNotify, which the
// thread emits in the GUI thread while it waits there, so the working
// channels are never touched by both threads at once. The hand-off is a
// blocking call without arguments plus a mutex around the pending
// notification, which race checkers can follow; owners connect guiNotify
// directly.

#include "storage/ProgressData.h"

#include <QObject>
#include <QThread>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

namespace Orvik {

class ToolEffect;

struct ToolEvent {
    enum Type : std::int32_t { None = 0, Press = 1, Move = 2, Release = 3 };
    ToolEffect* effect = nullptr;
    std::int32_t type = None;
    double x = 0.0;
    double y = 0.0;
    std::int32_t strokeId = -1;
};

class ToolEffect : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void beginStroke(const ToolEvent& event, DataStorage::ProgressData* progress) = 0;
    virtual void strokeTo(const ToolEvent& previous, const ToolEvent& event, DataStorage::ProgressData* progress) = 0;
    virtual bool applyStroke(const ToolEvent& event, DataStorage::ProgressData* progress) = 0;

public slots:
    virtual void guiNotify(int code, const void* data = nullptr);
};

class ToolNotifyRelay;

class ToolProcess : public QThread {
    Q_OBJECT
public:
    // Notification codes, each with a pointer to the event concerned.
    enum Notify : int { PrepareStroke = -1, FinishStroke = -2, ShowStroke = -4 };

    explicit ToolProcess(QObject* parent = nullptr);
    ~ToolProcess() override;

    // GUI thread: appends under the queue mutex.
    void appendEvent(const ToolEvent& event);
    int busyCount() const { return busy_.load(); }
    bool isIdle() const { return busy_.load() <= 0; }
    bool isCancelled() const { return cancel_.load(); }

    // Clears the stop flag, moves the object into its own thread and starts
    // it with low priority. Nothing when it runs.
    void startProcess();
    // Sets the stop flag and waits for the thread to end. While it waits the
    // calling (GUI) thread handles pending events except user input, so a
    // notification the thread is blocked in can be delivered.
    void stopProcess();

signals:
    void wakeUp();
    // Emitted in the creating (GUI) thread while the stroke thread waits;
    // connect it directly.
    void guiNotify(int code, const void* data = nullptr);

public slots:
    void toolEventLoop();
    void setCancel(bool cancel = true);

protected:
    void run() override;

private:
    friend class ToolNotifyRelay;
    // Stroke thread: emits guiNotify in the GUI thread and waits for it.
    void notify(int code, const ToolEvent& event);
    void deliverNotify();

    std::unique_ptr<ToolNotifyRelay> relay_;
    std::mutex notifyMutex_;
    int pendingCode_ = 0;
    const ToolEvent* pendingEvent_ = nullptr;
    std::unique_ptr<DataStorage::ProgressData> progress_;
    std::atomic<int> busy_{0};
    bool strokeActive_ = false;
    std::deque<ToolEvent> queue_;
    ToolEvent last_;
    std::mutex queueMutex_;
    std::atomic<bool> cancel_{false};
    QThread* home_ = nullptr;
    std::atomic<int> runsEnded_{0};
};

} // namespace Orvik
