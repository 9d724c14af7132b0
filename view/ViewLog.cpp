/*
 * Builds the views' log category once, with debug messages enabled.
 */
#include "view/ViewLog.h"

namespace Orvik::GPU {

const QLoggingCategory& lcDv()
{
    static const QLoggingCategory category("lib.dv", QtDebugMsg);
    return category;
}

} // namespace Orvik::GPU
