/*
 * Defines the "lib.doc" logging category that the document model's sources log to.
 */
#include "document/DocumentLog.h"

namespace Orvik::Document {
Q_LOGGING_CATEGORY(lcDocument, "lib.doc")
}
