#pragma once

#include <QByteArray>

namespace Orvik::Platform {

// Stand-in for the debugger output channel: standard error when it is a
// terminal, nothing otherwise (a redirected stderr belongs to the caller).
void debugOutput(const QByteArray& utf8Text);

// True when standard error is a terminal.
bool debugOutputAttached();

} // namespace Orvik::Platform
