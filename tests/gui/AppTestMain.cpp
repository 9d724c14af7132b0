#include "AppTestMain.h"
#include "StyleTestSupport.h"

#include "app/ApplicationHooks.h"
#include "app/OrvikApplication.h"
#include "gui/GuiHooks.h"
#include "platform/Registry.h"

#include <QFile>
#include <QLibraryInfo>
#include <QSettings>
#include "app/TestRoot.h"

#include <gtest/gtest.h>

#include <string>

namespace {
QStringList g_log;
// Only the constructor's calls are recorded: tests that switch styles later
// go through the same hooks.
bool g_starting = true;
Orvik::ApplicationHooks g_real;

// The catalogues are translated: each test starts in English, but the
// application's own tests in the start-up language (the stored number 3).
class LanguagePerTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& test) override
    {
        const bool startup = std::string(test.test_suite_name()).rfind("OrvikApplication", 0) == 0;
        OrvikApplication::instance()->switchLanguage(startup ? QStringLiteral("es") : QStringLiteral("en"));
    }
};

[[maybe_unused]] void record(const QString& what)
{
    if (!g_starting)
        return;
    const OrvikApplication* app = OrvikApplication::instance();
    g_log << what + QStringLiteral(" lang=") + (app ? app->language() : QStringLiteral("?"));
}
} // namespace

QStringList startupHookLog()
{
    return g_log;
}

// The tests of this folder run inside the real application object, built the
// way the worker's main builds it: widget-library hooks first (wrapped here so
// the start-up order can be checked), then the application.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef ORVIK_TEST_QUIET_PLUGINS
    // Only the platform plugin: the network bearer plugins start threads of
    // their own (D-Bus) whose uninstrumented work ThreadSanitizer cannot follow.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM_PLUGIN_PATH")) {
        const QString platforms = QLibraryInfo::location(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
        qputenv("QT_QPA_PLATFORM_PLUGIN_PATH", QFile::encodeName(platforms));
    }
    QCoreApplication::setLibraryPaths({});
#endif
    // Stores of this process only: test processes run side by side.
    ScopedTestRoot root;
    {
        // What a returning user left in the store: a language number, an older
        // style name and a scale. The start-up test checks how they are read.
        const auto store = Orvik::Platform::openRegistryStore(Orvik::Platform::RegistryScope::User,
                                                              QStringLiteral("ORVIK"), QStringLiteral("Merrowlight"));
        store->setValue(QStringLiteral("LangNo"), QStringLiteral("3"));
        store->setValue(QStringLiteral("Style"), QStringLiteral("MidStyle"));
        store->setValue(QStringLiteral("UIScale"), QStringLiteral("1.5"));
#ifdef ORVIK_TEST_NO_INTERNET
        store->setValue(QStringLiteral("NoInternet"), QStringLiteral("true"));
#endif
        store->sync();
    }
#ifndef ORVIK_TEST_NO_HOOKS
    InjectedScreen::useTestDesktop();
    Orvik::GUI::registerApplicationHooks();
    g_real = Orvik::applicationHooks();
    Orvik::ApplicationHooks hooks = g_real;
    hooks.initLibraryResources = [] { record(QStringLiteral("initLibraryResources")); g_real.initLibraryResources(); };
    hooks.resolveStyleName = [](const QString& s) { record(QStringLiteral("resolveStyleName")); return g_real.resolveStyleName(s); };
    hooks.createStyle = [](const QString& s) { record(QStringLiteral("createStyle ") + s); return g_real.createStyle(s); };
    hooks.autoScale = [] { record(QStringLiteral("autoScale")); return g_real.autoScale(); };
    hooks.applyStyleScale = [](QStyle* style, double scale) { record(QStringLiteral("applyStyleScale")); g_real.applyStyleScale(style, scale); };
    Orvik::setApplicationHooks(hooks);
#endif

    OrvikApplication app(argc, argv, QStringLiteral("Merrowlight"));
    g_starting = false;
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new LanguagePerTest);
    return RUN_ALL_TESTS();
}
