#pragma once

#include "app/oxb/Broker.h"
#include "hostsim/HostImage.h"
#include "platform/Process.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The stand-in host: plays the host editor's plug-in module on the master
// side of the bridge. Kept as a library so tests drive it in-process.
namespace Orvik::HostSim {

struct HostOptions {
    std::string workerPath;
    // Send M2S_Quit right after the handshake.
    bool quitAfterHandshake = false;
    // Send this raw message id (no payload) after the handshake, then quit.
    std::optional<std::uint32_t> sendId;
    // Image runs: given an image (or a path to read one from) the host sends
    // M2S_Run `runs` times and serves the worker's channel requests.
    std::optional<HostImage> image;
    std::string inPath;
    HostMode mode = HostMode::RGB;
    int depth = 8; // bits per sample: 8, 16 or 32 (float)
    bool alpha = true;
    bool alphaLocked = false;
    std::string selectionPath;
    std::string params;
    std::string product = "Quillmere";
    std::string profile; // ICC bytes sent with each run
    int runs = 1;
    std::string outPath; // the image after the last applied run (nothing when none was)
    // Tests: the first channel request is answered with a stream of the
    // wrong length.
    bool breakFirstTransfer = false;
    // Empty: a name unique to this process.
    std::string linkName;
    OXB::BrokerOptions broker;
    // How long to wait for the worker to end after the quit.
    std::chrono::milliseconds exitWait{10000};
};

// The worker's S2M_Done.
struct DoneMessage {
    std::uint32_t resultCode = 0;
    std::string errorText;
    std::string parameterText;
};

struct HostReport {
    bool handshake = false;
    std::optional<std::uint32_t> answerId; // the worker's answer to the sent id
    std::optional<DoneMessage> done; // the last one
    std::vector<DoneMessage> runs;   // every run's S2M_Done, in order
    std::optional<HostImage> image;  // the host's image after the runs (only applied runs change it)
    // The last run answered with result 0 (1-based, 0: none) and the image as
    // it stood right after that run; a later run that is not applied leaves both.
    int appliedRun = 0;
    std::optional<HostImage> appliedImage;
    std::string written; // the path the image was written to, empty when nothing was written
    int channelsSent = 0;            // bands served to S2M_GetChannel
    int channelsReceived = 0;        // bands taken from S2M_PutChannel
    std::vector<int> bandRows;       // rows of every band served, in order
    std::optional<Platform::ExitStatus> workerExit;
    bool workerKilled = false; // it did not end by itself and was killed
    std::string error;         // what went wrong on the host's side
    bool ok = false;           // the exchange went as the protocol says
};

// Reads S2M_Done from its payload; throws std::runtime_error when its
// lengths do not fit the message.
DoneMessage parseDone(const std::uint8_t* data, std::uint32_t size);

// A link name unique to this process: "oxbhost-<pid>-<n>".
std::string uniqueLinkName();

HostReport runHost(const HostOptions& options);

struct ParsedArguments {
    HostOptions options;
    bool help = false;
    std::string error; // non-empty: the command line was not understood
};
ParsedArguments parseArguments(const std::vector<std::string>& arguments);
std::string usage();

// The whole program: parses, runs, prints the report; returns the exit code.
int oxbhostMain(int argc, char** argv);

} // namespace Orvik::HostSim
