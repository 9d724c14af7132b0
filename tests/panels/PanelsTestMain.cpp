#include "app/OrvikApplication.h"
#include "app/TestRoot.h"
#include "gui/GuiHooks.h"
#include "panels/RegisterPanels.h"

#include <gtest/gtest.h>

// The panels run inside the application object, built as the worker's main
// builds it, with every folder and settings store in a root of this process.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ScopedTestRoot root;
    Orvik::GUI::registerApplicationHooks();
    Orvik::Document::registerPanelFactories();
    OrvikApplication app(argc, argv, QStringLiteral("Merrowlight"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
