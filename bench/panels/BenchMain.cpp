#include "panels/RegisterPanels.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>

// One worker thread (the figures are single-thread ones), a headless
// QApplication for the GPU widget, and the panel table filled.
int main(int argc, char** argv)
{
    setenv("ORVIK_OVERRIDE_THREADS", "1", 0);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Orvik::Document::registerPanelFactories();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
