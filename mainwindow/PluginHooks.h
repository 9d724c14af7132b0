#pragma once

#include "app/oxb/MessageLoop.h"

namespace Orvik::MainWindow {

// The message loop's hooks for the worker: each run's window is a PluginUI,
// and a new run starts with no colour profile of the last one.
OXB::WorkerHooks pluginHooks();

} // namespace Orvik::MainWindow
