/*
 * Holds the one definition behind the category its header declares.
 */
#include "storage/StorageLog.h"

namespace Orvik::DataStorage {
Q_LOGGING_CATEGORY(lcDataStorage, "lib.ds")
}
