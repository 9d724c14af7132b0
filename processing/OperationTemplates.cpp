/*
 * The createFrom templates call these with the refused type codes just before they return an empty
 * pointer, one critical record per refusal.
 */
#include "processing/OperationTemplates.h"
#include "storage/StorageLog.h"

namespace Orvik::DataStorage::Detail {

void logUnsupportedTypes(int a, int b, int c)
{
    qCCritical(lcDataStorage, "( %d, %d, %d ) unsupported parameters type\n", a, b, c);
}

void logUnsupportedPair(int a, int b)
{
    qCCritical(lcDataStorage, "( %d, %d ) unsupported parameters type\n", a, b);
}

} // namespace Orvik::DataStorage::Detail
