/*
 * Blocks signals on construction and unblocks them on destruction.
 */
#include "gui/widgets/SignalBlocker.h"

#include <QObject>

namespace Orvik::GUI {

SignalBlocker::SignalBlocker(QObject* object)
{
    block(object);
}

SignalBlocker::SignalBlocker(const QList<QObject*>& objects)
{
    for (QObject* object : objects)
        block(object);
}

SignalBlocker::~SignalBlocker()
{
    for (const QPointer<QObject>& object : m_blocked) {
        if (object)
            object->blockSignals(false);
    }
}

void SignalBlocker::block(QObject* object)
{
    // Leaving out objects already blocked lets blockers nest: only the outermost one unblocks. A
    // duplicate in the list is skipped the same way.
    if (!object || object->signalsBlocked())
        return;
    m_blocked.append(object);
    object->blockSignals(true);
}

} // namespace Orvik::GUI
