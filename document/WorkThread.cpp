#include "document/WorkThread.h"

#include "document/WorkJob.h"

#include "app/CrashReporter.h"

namespace Orvik::Document {

WorkThread::WorkThread(WorkJobContext* context) : m_context(context) {}

WorkThread::~WorkThread() = default;

void WorkThread::run()
{
    CrashReporter crashScope;
    if (m_stop)
        return;
    for (;;) {
        m_busy = false;
        m_mutex.lock();
        if (m_enabled && m_context->TakeWork()) {
            m_busy = true;
            m_signalled = false;
            m_mutex.unlock();
            if (m_enabled) {
                auto& progress = m_context->m_progress;
                if (!progress.isFlat())
                    progress.reset();
                m_context->DoWork();
            }
        } else {
            if (m_stop) {
                m_mutex.unlock();
                return;
            }
            m_waiting = true;
            m_signalled = false;
            m_wake.wait(&m_mutex);
            m_waiting = false;
            m_mutex.unlock();
        }
        // Nothing of the context is touched once stop is set: a context
        // destroyed from its own job is gone by then.
        if (m_stop)
            return;
    }
}

} // namespace Orvik::Document
