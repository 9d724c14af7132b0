/*
 * Runs the worker process that a host talks to over a named link. main() registers hooks,
 * factories and colour services, builds the application object, takes the link name from the
 * arguments and hands control to serveHost(), whose result becomes the exit code. Without a link
 * name it shows an error box and returns 1.
 */
#include "app/CrashReporter.h"
#include "app/OrvikApplication.h"
#include "app/oxb/BridgeLog.h"
#include "app/oxb/Broker.h"
#include "app/oxb/MessageLoop.h"
#include "color/ColorXForm.h"
#include "fileformats/ui/FileFormatUi.h"
#include "gui/GuiHooks.h"
#include "gui/widgets/DisplayColors.h"
#include "mainwindow/PluginHooks.h"
#include "panels/RegisterPanels.h"

int main(int argc, char** argv)
{
    using namespace Orvik::OXB;
    rpc_log("[S] mainOXB start\n");
    CrashReporter crashReporter;
    // Without a display the window lives offscreen rather than aborting the
    // worker in the platform plug-in.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Orvik::GUI::registerApplicationHooks();
    Orvik::Document::registerPanelFactories();
    Orvik::Document::FileFormat::registerFileFormatUi();
    Orvik::DataStorage::registerColorServices();
    Orvik::GUI::installScreenColorConversion();
    OrvikApplication application(argc, argv, QStringLiteral("Merrowlight"));

    const std::optional<std::string> link = linkNameFromArguments(argc, argv);
    if (!link) {
        rpc_error_box("Please don't run this file directly");
        return 1;
    }
    WorkerHooks hooks = Orvik::MainWindow::pluginHooks();
    // The lambda holds a reference to application, which stays valid because serveHost() returns
    // before main's locals are destroyed.
    hooks.setSettingsRoot = [&application](const QString& root) { application.setSettingsRoot(root); };
    return serveHost(*link, BrokerOptions(), hooks);
}
