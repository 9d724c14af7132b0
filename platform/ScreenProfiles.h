#pragma once
// The colour profile file of each screen, as the desktop's colour settings
// would give it: per screen of QGuiApplication::screens(), in that order, the
// environment variable ORVIK_SCREEN_PROFILE<n> when set, else the value
// "Screen<n>Profile" of the user registry key "Software\Orvik\Display",
// else empty (no profile: the caller's fallback applies).

#include <QString>
#include <QStringList>

class QWidget;

namespace Orvik::Platform {

// One entry per screen; empty without a GUI application.
QStringList screenProfileFiles();

// The position of the widget's screen in QGuiApplication::screens(); 0 for
// a null widget or an unknown screen.
int screenNumberOf(const QWidget* widget);

} // namespace Orvik::Platform
