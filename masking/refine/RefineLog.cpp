/*
 * Prints each message through "%s", so percent signs in it come out unchanged, with no source
 * file, line or function attached.
 */
#include "masking/refine/RefineLog.h"

#include <QMessageLogger>

namespace Orvik::ns_RefineEdge {

void logRefineWarning(const char* text)
{
    QMessageLogger(nullptr, 0, nullptr, "default").warning("%s", text);
}

} // namespace Orvik::ns_RefineEdge

namespace Orvik::ns_RefineEdge {

void logRefineDebug(const char* text)
{
    QMessageLogger(nullptr, 0, nullptr, "default").debug("%s", text);
}

} // namespace Orvik::ns_RefineEdge
