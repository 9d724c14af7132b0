#pragma once
// Warnings and debug records of the refinement passes, in the log's
// "default" category.

namespace Orvik::ns_RefineEdge {

void logRefineWarning(const char* text);
void logRefineDebug(const char* text);

} // namespace Orvik::ns_RefineEdge
