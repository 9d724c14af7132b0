#pragma once

#include <QApplication>

namespace Orvik::Bench {

// One offscreen application for every widget benchmark of the executable.
inline QApplication& benchApplication()
{
    static int argc = 1;
    static char name[] = "bench_gui";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

} // namespace Orvik::Bench
