#pragma once

#include <QObject>

namespace Orvik::GUI::Detail {

// Runs call with object's signals blocked and puts the previous blocking back.
template <class Call>
void withSignalsBlocked(QObject* object, Call&& call)
{
    const bool was = object->blockSignals(true);
    call();
    object->blockSignals(was);
}

} // namespace Orvik::GUI::Detail
