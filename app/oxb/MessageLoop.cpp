#include "app/oxb/MessageLoop.h"

#include "app/oxb/BridgeLog.h"
#include "app/oxb/Broker.h"
#include "app/oxb/Exceptions.h"

#include <cstring>
#include <stdexcept>

namespace Orvik::OXB {

namespace {

Broker* current = nullptr;

// Publishes the endpoint for the length of the loop.
class CurrentBroker {
public:
    explicit CurrentBroker(Broker& broker) { current = &broker; }
    ~CurrentBroker() { current = nullptr; }
    CurrentBroker(const CurrentBroker&) = delete;
    CurrentBroker& operator=(const CurrentBroker&) = delete;
};

int messageLoop(const std::string& linkName, const BrokerOptions& options)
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
        // M2S_Run is served once the image exchange exists; until then a run
        // request is as unexpected as any other id.
        throw std::runtime_error("Unexpected message");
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

int serveHost(const std::string& linkName, const BrokerOptions& options)
{
    // The endpoint is destroyed (announcing S2M_Quit) before any handler runs.
    try {
        return messageLoop(linkName, options);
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
