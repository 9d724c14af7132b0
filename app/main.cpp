#include "app/CrashReporter.h"
#include "app/oxb/BridgeLog.h"
#include "app/oxb/Broker.h"
#include "app/oxb/MessageLoop.h"
#include "mainwindow/PluginHooks.h"

#include <QApplication>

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
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Merrowlight"));
    application.setQuitOnLastWindowClosed(false);

    const std::optional<std::string> link = linkNameFromArguments(argc, argv);
    if (!link) {
        rpc_error_box("Please don't run this file directly");
        return 1;
    }
    return serveHost(*link, BrokerOptions(), Orvik::MainWindow::pluginHooks());
}
