#pragma once

// Handles events until a condition holds: a guard against a hang, not a
// timing. The answer is the evaluation that ended the wait, never a second
// one: a condition that holds only for a moment (a worker's busy flag, set
// again by a spare wake-up after its work is done) still counts.

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace OrvikTest {

inline bool waitUntil(const std::function<bool()>& done, int limitMs = 20000)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        if (done())
            return true;
        if (t.elapsed() >= limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

} // namespace OrvikTest
