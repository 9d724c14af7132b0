#include "mainwindow/PluginHooks.h"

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
    return hooks;
}

} // namespace Orvik::MainWindow
