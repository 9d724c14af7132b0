/*
 * Each function owns one static category, built on its first call and returned by reference
 * afterwards.
 */
#include "app/LogCategories.h"

namespace Orvik {

const QLoggingCategory& lcKernel()
{
    static const QLoggingCategory category("lib.kernel", QtDebugMsg);
    return category;
}

const QLoggingCategory& lcMt()
{
    static const QLoggingCategory category("lib.mt", QtDebugMsg);
    return category;
}

} // namespace Orvik
