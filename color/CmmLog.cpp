/*
 * The function-local static makes first-use construction thread-safe and independent of static
 * initialisation order.
 */
#include "color/CmmLog.h"

namespace Orvik::CMM {

const QLoggingCategory& cmmLog()
{
    static const QLoggingCategory category("lib.cmm", QtDebugMsg);
    return category;
}

} // namespace Orvik::CMM
