#pragma once
// The one offscreen application the window benchmarks of this program share,
// with the colour services registered.

#include "color/ColorXForm.h"

#include <QApplication>
#include <QByteArray>

namespace Orvik::Bench {

inline void ensureWindowBenchApp()
{
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_mainwindow";
        static char* argv[] = {name, nullptr};
        auto* a = new QApplication(argc, argv);
        DataStorage::registerColorServices();
        return a;
    }();
    (void)app;
}

} // namespace Orvik::Bench
