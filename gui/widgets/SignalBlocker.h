#pragma once

#include <QList>
#include <QPointer>

class QObject;

namespace Orvik::GUI {

// Silences the signals of objects for a scope, so that loading values into a
// panel's controls does not look like a user edit. Only objects it blocked
// itself are unblocked again, and objects deleted meanwhile are skipped.
class SignalBlocker {
public:
    explicit SignalBlocker(QObject* object);
    explicit SignalBlocker(const QList<QObject*>& objects);
    ~SignalBlocker();
    SignalBlocker(const SignalBlocker&) = delete;
    SignalBlocker& operator=(const SignalBlocker&) = delete;

private:
    void block(QObject* object);

    QList<QPointer<QObject>> m_blocked;
};

} // namespace Orvik::GUI
