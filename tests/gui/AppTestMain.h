#pragma once

#include <QStringList>

// What the application's constructor asked of the widget library and the
// styles, in order, with the interface language at the time of each call.
QStringList startupHookLog();
