/*
 * Supplies the message loop with its callbacks for making a run's window, starting a run and
 * reacting to a lost host.
 */
#include "mainwindow/PluginHooks.h"

#include "app/oxb/BridgeLog.h"
#include "mainwindow/HostImage.h"
#include "mainwindow/PluginUI.h"

namespace Orvik::MainWindow {

OXB::WorkerHooks pluginHooks()
{
    OXB::WorkerHooks hooks;
    hooks.createWindow = [](std::uint16_t* resultCode) -> std::unique_ptr<QWidget> {
        return std::make_unique<PluginUI>(nullptr, nullptr, resultCode);
    };
    hooks.runStarting = [] { OXB::clearDocumentProfile(); };
    hooks.hostGone = [](QWidget* window, std::chrono::milliseconds limit) {
        // A null window or one of another class fails the cast and gets the timed box instead.
        if (auto* ui = qobject_cast<PluginUI*>(window))
            ui->hostHasGone(limit);
        else
            OXB::rpc_timed_error_box(limit, "Slave: host is not running anymore");
    };
    return hooks;
}

} // namespace Orvik::MainWindow
