#pragma once

#include <optional>
#include <string>

namespace Orvik::OXB {

class Broker;
struct BrokerOptions;

// The worker's endpoint while the message loop runs, null outside it. Only
// the main thread uses it.
Broker* currentBroker();

// The link name: the rest of the last argument that starts with
// "--master-link=" (argv[0] is scanned too). Every argument is traced.
std::optional<std::string> linkNameFromArguments(int argc, char** argv);

// The worker's side of a link: opens the pad, answers the handshake and
// serves the host's messages until it sends M2S_Quit or goes away. Returns
// the process exit code: 0 after M2S_Quit or when the host has gone after
// asking to quit; 1 when the link was shut down or the host vanished; 2
// after the error box for a standard exception; 3 for anything else.
int serveHost(const std::string& linkName, const BrokerOptions& options);

} // namespace Orvik::OXB
