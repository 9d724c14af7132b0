#include "hostsim/HostSession.h"

#include "app/oxb/BridgeLog.h"
#include "app/oxb/Exceptions.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <unistd.h>

namespace Orvik::HostSim {

namespace {

std::uint32_t readU32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::optional<std::uint32_t> parseId(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    try {
        std::size_t used = 0;
        const unsigned long long value = std::stoull(text, &used, 0);
        if (used != text.size() || value > 0xffffffffull || text[0] == '-')
            return std::nullopt;
        return std::uint32_t(value);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

DoneMessage parseDone(const std::uint8_t* data, std::uint32_t size)
{
    if (size < 16)
        throw std::runtime_error("S2M_Done: message of " + std::to_string(size) +
                                 " bytes, at least 16 expected");
    const std::uint32_t errorLength = readU32(data + 8);
    const std::uint32_t parameterLength = readU32(data + 12);
    if (std::uint64_t(errorLength) + parameterLength > size - 16u)
        throw std::runtime_error("S2M_Done: text lengths exceed the message");
    DoneMessage done;
    done.resultCode = readU32(data);
    done.errorText.assign(reinterpret_cast<const char*>(data + 16), errorLength);
    done.parameterText.assign(reinterpret_cast<const char*>(data + 16 + errorLength), parameterLength);
    return done;
}

std::string uniqueLinkName()
{
    static std::atomic<unsigned> counter{0};
    return "oxbhost-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

HostReport runHost(const HostOptions& options)
{
    HostReport report;
    const std::string link = options.linkName.empty() ? uniqueLinkName() : options.linkName;

    // Remember the worker's pid even when the handshake fails, to reap it.
    std::int64_t workerPid = 0;
    OXB::BrokerOptions brokerOptions = options.broker;
    const auto starter = brokerOptions.startChild;
    brokerOptions.startChild = [&](const std::string& path, const std::string& argument) {
        workerPid = starter ? starter(path, argument) : Platform::startProcess(path, {argument});
        return workerPid;
    };

    try {
        OXB::Broker broker(link, true, options.workerPath, brokerOptions);
        report.handshake = true;
        if (options.sendId) {
            if (broker.send_prepared_message(*options.sendId, 0)) {
                report.answerId = broker.msg_id();
                if (*report.answerId == OXB::S2M_Done)
                    report.done = parseDone(broker.data(), broker.msg_size());
            }
        }
        // The broker's destructor sends M2S_Quit.
    } catch (const std::exception& e) {
        report.error = e.what();
    }

    if (workerPid > 0) {
        report.workerExit = Platform::waitForChild(workerPid, options.exitWait);
        if (!report.workerExit) {
            report.workerKilled = true;
            report.workerExit = Platform::killChild(workerPid);
            if (report.error.empty())
                report.error = "the worker did not end after M2S_Quit";
        }
    }

    const bool ended = report.workerExit && !report.workerExit->signalled && !report.workerKilled;
    report.ok = report.handshake && report.error.empty() && ended;
    if (options.quitAfterHandshake && !options.sendId)
        report.ok = report.ok && report.workerExit->code == 0;
    return report;
}

std::string usage()
{
    return "Usage: oxbhost --worker PATH (--quit-after-handshake | --send ID)\n"
           "\n"
           "Plays the host editor's plug-in module: creates the shared-memory pad,\n"
           "starts the worker with --master-link=NAME and sends the handshake.\n"
           "\n"
           "Options:\n"
           "  --worker PATH           the worker executable to start\n"
           "  --quit-after-handshake  send M2S_Quit right after the handshake; exits 0\n"
           "                          only when the handshake and the quit went right\n"
           "                          and the worker ended with exit code 0\n"
           "  --send ID               after the handshake send the raw message ID\n"
           "                          (decimal or 0x-hexadecimal, no payload), print the\n"
           "                          worker's answer, then quit; exits 0 when the\n"
           "                          worker answered the handshake and ended by itself\n"
           "  -h, --help              show this text\n"
           "\n"
           "Prints the worker's answer and exit code. ORVIK_RPC_LOG turns on the bridge\n"
           "log of both processes.\n";
}

ParsedArguments parseArguments(const std::vector<std::string>& arguments)
{
    ParsedArguments parsed;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        auto value = [&](const char* name) -> std::optional<std::string> {
            const std::string prefix = std::string(name) + "=";
            if (a.compare(0, prefix.size(), prefix) == 0)
                return a.substr(prefix.size());
            if (a == name && i + 1 < arguments.size())
                return arguments[++i];
            return std::nullopt;
        };
        if (a == "-h" || a == "--help") {
            parsed.help = true;
        } else if (a == "--quit-after-handshake") {
            parsed.options.quitAfterHandshake = true;
        } else if (a == "--worker" || a.rfind("--worker=", 0) == 0) {
            const auto path = value("--worker");
            if (!path || path->empty())
                parsed.error = "--worker needs a path";
            else
                parsed.options.workerPath = *path;
        } else if (a == "--send" || a.rfind("--send=", 0) == 0) {
            const auto text = value("--send");
            const auto id = text ? parseId(*text) : std::nullopt;
            if (!id)
                parsed.error = "--send needs a message id from 0 to 4294967295";
            else
                parsed.options.sendId = id;
        } else {
            parsed.error = "unknown option: " + a;
        }
        if (!parsed.error.empty())
            return parsed;
    }
    if (parsed.help)
        return parsed;
    if (parsed.options.workerPath.empty())
        parsed.error = "--worker PATH is required";
    else if (!parsed.options.quitAfterHandshake && !parsed.options.sendId)
        parsed.error = "nothing to do: give --quit-after-handshake or --send ID";
    return parsed;
}

int oxbhostMain(int argc, char** argv)
{
    OXB::setRpcSideLetter('M');
    const ParsedArguments parsed = parseArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.help) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "oxbhost: %s\n\n%s", parsed.error.c_str(), usage().c_str());
        return 2;
    }

    const HostReport report = runHost(parsed.options);
    std::printf("handshake: %s\n", report.handshake ? "OK" : "failed");
    if (report.answerId)
        std::printf("answer: %u\n", *report.answerId);
    if (report.done) {
        std::printf("result code: %u\n", report.done->resultCode);
        std::printf("error text: %s\n", report.done->errorText.c_str());
        std::printf("parameter text: %s\n", report.done->parameterText.c_str());
    }
    if (report.workerExit) {
        if (report.workerExit->signalled)
            std::printf("worker ended by signal %d%s\n", report.workerExit->code,
                        report.workerKilled ? " (killed by oxbhost)" : "");
        else
            std::printf("worker exit code: %d\n", report.workerExit->code);
    }
    std::fflush(stdout);
    if (!report.error.empty())
        std::fprintf(stderr, "oxbhost: %s\n", report.error.c_str());
    return report.ok ? 0 : 1;
}

} // namespace Orvik::HostSim
