#include "app/OrvikApplication.h"
#include "app/TestRoot.h"
#include "gui/GuiHooks.h"
#include "panels/RegisterPanels.h"
#include "platform/Registry.h"

#include <QFile>
#include <QLibraryInfo>
#include <QSettings>

#include <gtest/gtest.h>

// The panels run inside the application object, built as the worker's main
// builds it, with every folder and settings store in a root of this process.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef ORVIK_TEST_QUIET_THREADS
    // The threads under test are ours: only the platform plugin (the network
    // bearer plugins start D-Bus threads of their own) and no TLS set-up on
    // Qt's pool.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM_PLUGIN_PATH")) {
        const QString platforms = QLibraryInfo::location(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
        qputenv("QT_QPA_PLATFORM_PLUGIN_PATH", QFile::encodeName(platforms));
    }
    QCoreApplication::setLibraryPaths({});
#endif
    ScopedTestRoot root;
#ifdef ORVIK_TEST_QUIET_THREADS
    {
        const auto store = Orvik::Platform::openRegistryStore(Orvik::Platform::RegistryScope::User,
                                                              QStringLiteral("ORVIK"), QStringLiteral("Merrowlight"));
        store->setValue(QStringLiteral("NoInternet"), QStringLiteral("true"));
        store->sync();
    }
#endif
    Orvik::GUI::registerApplicationHooks();
    Orvik::Document::registerPanelFactories();
    OrvikApplication app(argc, argv, QStringLiteral("Merrowlight"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
