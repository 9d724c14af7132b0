#include "app/oxb/MessageLoop.h"

#include "app/oxb/BridgeLog.h"
#include "app/oxb/Broker.h"
#include "app/oxb/Exceptions.h"
#include "app/oxb/ParameterText.h"
#include "app/oxb/RunRecord.h"
#include "app/ApplicationSettings.h"
#include "app/ProductInfo.h"
#include "platform/SystemInfo.h"

#include <boost/property_tree/ptree.hpp>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>

namespace Orvik::OXB {

namespace {

Broker* current = nullptr;
std::exception_ptr runError;

// Ends the run's event loop once its window has really closed (a close the
// window refuses leaves it visible and the loop running). The hide is
// watched too: a window that asks a question while closing runs a modal
// loop, where the check queued by the close event runs before the answer.
class CloseWatcher : public QObject {
public:
    explicit CloseWatcher(QWidget* window) : window_(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && (event->type() == QEvent::Close || event->type() == QEvent::Hide)) {
            QPointer<QWidget> window = window_;
            QMetaObject::invokeMethod(
                this,
                [window] {
                    if (!window || !window->isVisible())
                        QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
};

void setSettingsRoot(const WorkerHooks& hooks, const QString& root)
{
    if (hooks.setSettingsRoot)
        hooks.setSettingsRoot(root);
}

std::uint64_t physicalMemory(const WorkerHooks& hooks)
{
    return hooks.physicalMemory ? hooks.physicalMemory() : Platform::physicalMemoryBytes();
}

// One M2S_Run: the run's own errors are answered in S2M_Done; a request for
// another product, a parameter text that does not parse and a failed reply
// end the worker.
void serveRun(Broker& broker, const WorkerHooks& hooks)
{
    rpc_log("Received M2S_Run\n");
    std::uint32_t result = 2;
    std::string errorText;
    std::string parameters;
    RunRequest request;
    // A request this run cannot serve is that run's failure only.
    std::string refused;
    try {
        request = parseRunRequest(broker.data(), broker.msg_size());
    } catch (const std::runtime_error& e) {
        refused = e.what();
    }
    if (refused.empty()) {
        const RunRecord& record = request.record;
        setCurrentRun(record, request.fileName, request.profile);
        if (!request.fileName.empty())
            rpc_log("   filename = %s\n", request.fileName.c_str());
        if (!request.profile.empty())
            rpc_log("   profile size = %d\n", int(request.profile.size()));
        if (!request.parameters.empty()) {
            rpc_log("   param_bytes = %d\n", int(request.parameters.size()));
            rpc_log("   params = %s\n", request.parameters.c_str());
        }
        if (record.product() != ProductInfo::builtinProductName().toStdString())
            throw std::runtime_error("request mismatch");
        // Both are checked before anything is allocated or parsed.
        try {
            checkImageFits(record, physicalMemory(hooks));
            checkParameterTextLimits(request.parameters);
        } catch (const std::runtime_error& e) {
            refused = e.what();
        }
    }
    if (!refused.empty()) {
        rpc_error("%s\n", refused.c_str());
        errorText = refused;
    } else {
        const RunRecord& record = request.record;
        const boost::property_tree::ptree tree = readParameterText(request.parameters);
        rpc_log("Before processImage()\n");
        try {
            if (hooks.runStarting)
                hooks.runStarting();
            setSettingsRoot(hooks, ApplicationSettings::runSettingsRoot());
            result = std::uint32_t(processImage(record, request.fileName, request.profile, tree, hooks));
            setSettingsRoot(hooks, QString());
            rpc_log("processImage() return %d\n", int(result));
        } catch (const silent_exception&) {
            rpc_log("Silent exception\n");
            result = 1;
        } catch (const std::exception& e) {
            rpc_error("std::exception: %s\n", e.what());
            result = 2;
            errorText = e.what();
        }
        if (result == 0 && !tree.empty()) {
            parameters = writeParameterText(tree);
            rpc_log("  Returned param_bytes = %d\n", int(parameters.size()));
        }
    }
    const std::uint32_t capacity = std::min(Broker::capacity(), broker.pad()->max_data_size_);
    std::uint32_t size = 0;
    try {
        size = writeDone(broker.data(), capacity, result, errorText, parameters);
    } catch (const std::runtime_error& e) {
        // Written back, the parameters can outgrow the text the host sent
        // (four blanks a level): the run fails, the worker stays.
        rpc_error("%s\n", e.what());
        size = writeDone(broker.data(), capacity, 2, e.what(), std::string());
    }
    // The host may take its time before the next request; only its death ends the wait.
    if (!broker.send_final_message(S2M_Done, size))
        throw std::runtime_error("Failed to send S2M_Done");
}

// Publishes the endpoint for the length of the loop.
class CurrentBroker {
public:
    explicit CurrentBroker(Broker& broker) { current = &broker; }
    ~CurrentBroker() { current = nullptr; }
    CurrentBroker(const CurrentBroker&) = delete;
    CurrentBroker& operator=(const CurrentBroker&) = delete;
};

int messageLoop(const std::string& linkName, const BrokerOptions& options, const WorkerHooks& hooks)
{
    rpc_log("[S] Master link = %s\n", linkName.c_str());
    Broker broker(linkName, false, std::string(), options);
    CurrentBroker published(broker);
    rpc_log("[S] Broker constructed\n");
    rpc_log("Before loop\n");
    while (broker.other_side_still_running()) {
        const std::uint32_t mid = broker.msg_id();
        // The bridge only ever returns with an answer from the host's range.
        OXB_ASSERT(msg_in_range(mid, true), "mainOXB", "main");
        rpc_log("Host still running, msg_id = %d\n", int(mid));
        if (mid == M2S_Quit) {
            rpc_log("Received M2S_Quit\n");
            break;
        }
        if (mid != M2S_Run)
            throw std::runtime_error("Unexpected message");
        serveRun(broker, hooks);
    }
    return 0;
}

} // namespace

Broker* currentBroker()
{
    return current;
}

std::optional<std::string> linkNameFromArguments(int argc, char** argv)
{
    static constexpr char kPrefix[] = "--master-link=";
    static constexpr std::size_t kPrefixLength = sizeof kPrefix - 1;
    std::optional<std::string> link;
    for (int i = 0; i < argc; ++i) {
        if (!argv[i])
            continue;
        rpc_log("[S] argv[%d] = %s\n", i, argv[i]);
        if (std::strncmp(argv[i], kPrefix, kPrefixLength) == 0)
            link = std::string(argv[i] + kPrefixLength);
    }
    return link;
}

int processImage(const RunRecord& record, const std::string& fileName, const std::string& profile,
                 const boost::property_tree::ptree& parameters, const WorkerHooks& hooks)
{
    (void)parameters; // the window reads the run's settings, not the tree
    setCurrentRun(record, fileName, profile);
    if (!hooks.createWindow || !QCoreApplication::instance())
        throw std::runtime_error("No window to edit the image in");
    runError = nullptr;
    std::uint16_t code = 0;
    std::unique_ptr<QWidget> window = hooks.createWindow(&code);
    {
        CloseWatcher watcher(window.get());
        // The bridge is idle while the window is open: watch the host here.
        QTimer liveness;
        Broker* broker = currentBroker();
        // While the window is open a host that goes is told through it: the
        // window may still hold work the user has not saved.
        if (broker && hooks.hostGone) {
            QWidget* shown = window.get();
            broker->setHostGoneNotice(
                [&hooks, shown](std::chrono::milliseconds limit) { hooks.hostGone(shown, limit); });
        }
        struct NoticeReset {
            Broker* broker;
            ~NoticeReset()
            {
                if (broker)
                    broker->setHostGoneNotice({});
            }
        } noticeReset{broker};
        if (broker) {
            liveness.setInterval(int(std::min<std::int64_t>(broker->livenessStep().count(), INT_MAX)));
            QObject::connect(&liveness, &QTimer::timeout, [broker, &liveness] {
                // The error box of a check runs its own event loop: no second
                // check (and box) may start inside it.
                liveness.stop();
                try {
                    broker->checkHostWhileIdle();
                    liveness.start();
                } catch (...) {
                    endRunWithException(std::current_exception());
                }
            });
            liveness.start();
        }
        qWarning("UI8.0\n");
        window->show();
        qWarning("UI8.1\n");
        QCoreApplication::exec();
        qWarning("UI8.2\n");
    }
    window.reset();
    if (runError) {
        std::exception_ptr error = runError;
        runError = nullptr;
        std::rethrow_exception(error);
    }
    return code == 0 ? 0 : code == kRunCancelled ? 1 : 2;
}

void endRunWithException(std::exception_ptr error)
{
    if (!runError)
        runError = error;
    QCoreApplication::exit(0);
}

int serveHost(const std::string& linkName, const BrokerOptions& options, const WorkerHooks& hooks)
{
    // The endpoint is destroyed (announcing S2M_Quit) before any handler runs.
    try {
        return messageLoop(linkName, options, hooks);
    } catch (const host_gone_exception& e) {
        return e.exitCode();
    } catch (const silent_exception&) {
        rpc_log("Silent exception\n");
        return 1;
    } catch (const std::exception& e) {
        rpc_error_box("[S] Exception caught: %s", e.what());
        return 2;
    } catch (...) {
        return 3;
    }
}

} // namespace Orvik::OXB
