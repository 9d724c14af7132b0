#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <boost/property_tree/ptree_fwd.hpp>

class QString;
class QWidget;

namespace Orvik::OXB {

class Broker;
struct BrokerOptions;
struct RunRecord;

// The window's result code while it is open (cancelled until applied).
inline constexpr std::uint16_t kRunCancelled = 0xff80;

// What the loop needs from the layers above it, so the loop itself stays in
// app/ and tests can put a window of their own in.
struct WorkerHooks {
    // Builds the run's window with the caller's result code: the window
    // sets it to kRunCancelled at once and to 0 once the result is applied.
    std::function<std::unique_ptr<QWidget>(std::uint16_t* resultCode)> createWindow;
    // Sets the application's settings root (empty after a run).
    std::function<void(const QString& root)> setSettingsRoot;
    // A run starts: drop whatever the previous run left behind.
    std::function<void()> runStarting;
    // Bytes of physical memory, which bound the host image a run may claim.
    // Empty: the machine's own.
    std::function<std::uint64_t()> physicalMemory;
    // The host has gone while the run's window is open: the window tells the
    // user, and may keep the work, within limit (it ends unanswered after
    // that). Empty: the bridge's own box. The worker ends afterwards.
    std::function<void(QWidget* window, std::chrono::milliseconds limit)> hostGone;
};

// The worker's endpoint while the message loop runs, null outside it. Only
// the main thread uses it.
Broker* currentBroker();

// The link name: the rest of the last argument that starts with
// "--master-link=" (argv[0] is scanned too). Every argument is traced.
std::optional<std::string> linkNameFromArguments(int argc, char** argv);

// One editing run: publishes the run's profile and file name, shows the
// window and runs the event loop until the window has closed. Returns 0
// (applied), 1 (cancelled) or 2 (anything else). An exception handed to
// endRunWithException is thrown from here once the loop has ended. While
// the window is open the host's liveness is checked at the bridge's step;
// a host that has gone ends the run as it ends a wait of the bridge.
int processImage(const RunRecord& record, const std::string& fileName, const std::string& profile,
                 const boost::property_tree::ptree& parameters, const WorkerHooks& hooks);

// For the window's event handlers, which must not throw into the event
// loop: ends the run's loop and has processImage throw the exception.
void endRunWithException(std::exception_ptr error);

// The worker's side of a link: opens the pad, answers the handshake and
// serves the host's messages (any number of runs) until it sends M2S_Quit
// or goes away. Returns the process exit code: 0 after M2S_Quit or when the
// host has gone after asking to quit; 1 when the link was shut down or the
// host vanished; 2 after the error box for a standard exception; 3 for
// anything else.
int serveHost(const std::string& linkName, const BrokerOptions& options, const WorkerHooks& hooks = WorkerHooks());

} // namespace Orvik::OXB
