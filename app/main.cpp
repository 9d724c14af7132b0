#include "app/CrashReporter.h"
#include "app/oxb/BridgeLog.h"
#include "app/oxb/Broker.h"
#include "app/oxb/MessageLoop.h"

#include <memory>

#include <QApplication>

namespace {

// Stands in for the worker's application object until it exists: a GUI
// application when there is a display (or a platform was chosen), else a
// console one, so a headless start never aborts in the platform plug-in.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv)
{
    const bool canShowWindows = !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
                                !qEnvironmentVariableIsEmpty("DISPLAY") ||
                                !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (canShowWindows)
        return std::make_unique<QApplication>(argc, argv);
    return std::make_unique<QCoreApplication>(argc, argv);
}

} // namespace

int main(int argc, char** argv)
{
    using namespace Orvik::OXB;
    rpc_log("[S] mainOXB start\n");
    CrashReporter crashReporter;
    const auto application = makeApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Merrowlight"));

    const std::optional<std::string> link = linkNameFromArguments(argc, argv);
    if (!link) {
        rpc_error_box("Please don't run this file directly");
        return 1;
    }
    return serveHost(*link, BrokerOptions());
}
