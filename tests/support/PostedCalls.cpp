/*
 * Walks Qt's private list of events posted to the calling thread and counts the queued method
 * calls whose receiver the predicate accepts.
 */
#include "support/PostedCalls.h"

#include <QMutexLocker>
#include <QThread>
#include <QtCore/private/qthread_p.h>

namespace OrvikTest {

int postedCalls(const std::function<bool(const QObject*)>& to)
{
    QThreadData* data = QThreadData::get2(QThread::currentThread());
    // Held while `to` runs, so the predicate must not post to this thread: that would lock the
    // same non-recursive mutex again.
    QMutexLocker lock(&data->postEventList.mutex);
    int n = 0;
    for (int i = data->postEventList.startOffset; i < data->postEventList.size(); ++i) {
        const QPostEvent& posted = data->postEventList.at(i);
        // A dropped event leaves its place with no event.
        if (posted.event && posted.event->type() == QEvent::MetaCall && to(posted.receiver))
            ++n;
    }
    return n;
}

} // namespace OrvikTest
