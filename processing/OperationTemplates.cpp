#include "processing/OperationTemplates.h"

namespace Orvik::DataStorage::Detail {

void logUnsupportedTypes(int a, int b, int c)
{
    qCCritical(lcDataStorage, "( %d, %d, %d ) unsupported parameters type\n", a, b, c);
}

} // namespace Orvik::DataStorage::Detail
