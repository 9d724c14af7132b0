#pragma once
// Lives in the thread that created the stroke thread (it has no parent, so
// it stays there when the thread object moves into its own thread) and
// emits the stroke thread's notifications there.

#include <QObject>

namespace Orvik {

class ToolProcess;

class ToolNotifyRelay : public QObject {
    Q_OBJECT
public:
    explicit ToolNotifyRelay(ToolProcess* process) : process_(process) {}

    Q_INVOKABLE void deliver();

private:
    ToolProcess* process_;
};

} // namespace Orvik
