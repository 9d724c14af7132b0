#pragma once
// Calls waiting in this thread's event queue, read under the queue's lock
// and delivering nothing: a test waits with it until a worker's blocking
// call is posted, so the worker is certain to wait in that call.

#include <QObject>

#include <chrono>
#include <functional>
#include <thread>

namespace OrvikTest {

// Queued calls for receivers `to` accepts, posted to this thread and not
// yet delivered or dropped (PostedCalls.cpp: Qt's private queue).
int postedCalls(const std::function<bool(const QObject*)>& to);

inline int postedCallsTo(const QObject* receiver)
{
    return postedCalls([receiver](const QObject* r) { return r == receiver; });
}

// Polls, handling no event, until more than `already` calls `to` accepts
// are posted: false when none came within the limit (a guard against a
// hang, not a timing).
inline bool waitUntilCallPosted(const std::function<bool(const QObject*)>& to, int already = 0,
                                std::chrono::seconds limit = std::chrono::seconds(20))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (postedCalls(to) <= already) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::yield();
    }
    return true;
}

} // namespace OrvikTest
