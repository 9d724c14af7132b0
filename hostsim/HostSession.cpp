/*
 * Takes one worker session from the command line to an exit code. parseArguments fills the
 * options, runHost carries them out and collects a HostReport, and oxbhostMain prints that report.
 * The order inside runHost is fixed: load the picture, make the broker, serve the runs or send the
 * one message, let the broker go, write the output, and only then wait for the worker. Standard
 * exceptions in the session become text in report.error, so the steps after it still take place.
 */
#include "hostsim/HostSession.h"

#include "platform/TerminationCleanup.h"

#include "app/oxb/BridgeLog.h"
#include "app/oxb/Exceptions.h"
#include "hostsim/HostRun.h"

#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <unistd.h>

namespace Orvik::HostSim {

namespace {

// Puts the number together byte by byte, lowest first, so neither the alignment nor the machine's
// byte order matters.
std::uint32_t readU32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

// Base 0 lets the prefix choose the number system: 16 and 0x10 are the same id, while 010 is octal
// and means 8.
std::optional<std::uint32_t> parseId(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    try {
        std::size_t used = 0;
        const unsigned long long value = std::stoull(text, &used, 0);
        // stoull stops quietly at the first character it cannot use, so 12x would pass as 12
        // without the length test. It also accepts a minus sign and wraps the number around, hence
        // the separate test for it.
        if (used != text.size() || value > 0xffffffffull || text[0] == '-')
            return std::nullopt;
        return std::uint32_t(value);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QImage readPicture(const std::string& path, const char* what)
{
    QImageReader reader(QString::fromStdString(path));
    QImage image = reader.read();
    if (image.isNull())
        throw std::runtime_error(std::string("cannot read the ") + what + " " + path + ": " +
                                 reader.errorString().toStdString());
    return image;
}

// The image of the runs: the one given, else the picture read from inPath.
std::optional<HostImage> runImage(const HostOptions& options)
{
    // An image handed in directly is taken with its own mode, sample size and lock; the options
    // for these apply only to a picture read from a file.
    if (options.image)
        return options.image;
    if (options.inPath.empty())
        return std::nullopt;
    // The depth is in bits and the sample size in bytes: 8, 16 and 32 become 1, 2 and 4.
    HostImage image = hostImageFromQImage(readPicture(options.inPath, "image"), options.mode, options.depth / 8,
                                          options.alpha);
    image.alphaLocked = options.alphaLocked;
    if (!options.selectionPath.empty())
        setSelectionFromQImage(image, readPicture(options.selectionPath, "selection"));
    return image;
}

} // namespace

// The message holds the result code at byte 0, the two text lengths at 8 and 12, and from byte 16
// the error text directly followed by the parameter text. Neither text is terminated, so the
// lengths alone separate them.
DoneMessage parseDone(const std::uint8_t* data, std::uint32_t size)
{
    if (size < 16)
        throw std::runtime_error("S2M_Done: message of " + std::to_string(size) +
                                 " bytes, at least 16 expected");
    const std::uint32_t errorLength = readU32(data + 8);
    const std::uint32_t parameterLength = readU32(data + 12);
    // Added in 64 bits, because two large lengths could wrap to a small sum in 32 bits and pass.
    // The size is at least 16 here, so the subtraction cannot wrap either. A message of 40 bytes
    // has room for texts of 10 and 14 bytes, but not of 10 and 15.
    if (std::uint64_t(errorLength) + parameterLength > size - 16u)
        throw std::runtime_error("S2M_Done: text lengths exceed the message");
    DoneMessage done;
    done.resultCode = readU32(data);
    done.errorText.assign(reinterpret_cast<const char*>(data + 16), errorLength);
    done.parameterText.assign(reinterpret_cast<const char*>(data + 16 + errorLength), parameterLength);
    return done;
}

// The process id separates processes running at the same time, and the atomic counter separates
// sessions within one process, also across threads.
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
    // A copy, because startChild is replaced below and the caller's options are const.
    OXB::BrokerOptions brokerOptions = options.broker;
    const auto starter = brokerOptions.startChild;
    const std::string pad = OXB::Broker::mappingName(link);
    // Wraps the caller's starter, or the platform's when there is none, just to learn the pid. It
    // captures local variables by reference, which holds because the broker using it is gone
    // before they are.
    brokerOptions.startChild = [&](const std::string& path, const std::string& argument) {
        workerPid = starter ? starter(path, argument) : Platform::startProcess(path, {argument});
        // A starter that runs the worker on a thread returns this process's own pid, which must
        // not be registered as a child to end.
        if (workerPid != ::getpid())
            Platform::setTerminationCleanup(pad, workerPid);
        return workerPid;
    };
    // Stopped by a signal from here on, oxbhost removes its pad (and ends its worker).
    Platform::setTerminationCleanup(pad, 0);

    try {
        // Loaded before the broker exists, so a picture that cannot be read fails without a worker
        // having been started.
        std::optional<HostImage> image = runImage(options);
        OXB::Broker broker(link, true, options.workerPath, brokerOptions);
        // Reaching this line means that the broker's constructor did not throw.
        report.handshake = true;
        if (image) {
            // The runs work directly on the report's image, so it is there for the caller even
            // when a run throws.
            report.image = std::move(image);
            serveImageRuns(broker, options, *report.image, report);
        } else if (options.sendId) {
            // A failed send is not recorded as an error; it shows only in the missing answerId.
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

    // The image of the last applied run, not whatever a later cancelled or
    // failed run left in the host's copy; a later run that broke off does
    // not undo it.
    if (!options.outPath.empty() && report.appliedImage) {
        std::string failure;
        try {
            QImageWriter writer(QString::fromStdString(options.outPath));
            if (writer.write(hostImageToQImage(*report.appliedImage)))
                report.written = options.outPath;
            else
                failure = "cannot write " + options.outPath + ": " + writer.errorString().toStdString();
        } catch (const std::exception& e) {
            failure = "cannot write " + options.outPath + ": " + e.what();
        }
        // The earlier error stays in front, since it is usually the cause; the write failure is
        // added after a semicolon.
        if (!failure.empty())
            report.error = report.error.empty() ? failure : report.error + "; " + failure;
    }

    // A worker on a thread of this process (tests) is not ours to reap.
    if (workerPid > 0 && workerPid != ::getpid()) {
        // The broker was destroyed at the end of the try block, on the error path too, so the
        // worker has already been told to quit when this wait begins. Waiting inside that block
        // would hold back the quit message and run into the time limit.
        report.workerExit = Platform::waitForChild(workerPid, options.exitWait);
        if (!report.workerExit) {
            report.workerKilled = true;
            report.workerExit = Platform::killChild(workerPid);
            // An error from the session itself explains more than the forced end and is kept.
            if (report.error.empty())
                report.error = "the worker did not end after M2S_Quit";
        }
    }

    // Cleared only now, so that a signal during the wait still finds the worker registered.
    // Afterwards the pid has been reaped and the system may give it to another process.
    Platform::setTerminationCleanup(std::string(), 0);

    const bool inProcess = workerPid == ::getpid();
    // A worker that was never started has no exit status and counts as not ended, so the session
    // is not ok.
    const bool ended = inProcess || (report.workerExit && !report.workerExit->signalled && !report.workerKilled);
    report.ok = report.handshake && report.error.empty() && ended;
    const bool imageRuns = options.image || !options.inPath.empty();
    // Guards against a session that stopped between runs: each requested run needs its own answer,
    // although the answer may carry any result code.
    if (imageRuns)
        report.ok = report.ok && int(report.runs.size()) == options.runs;
    // With --send the worker may end with any exit code; the other two actions demand 0. When the
    // worker is a process, report.ok can still be true here only if workerExit is set, so the
    // short circuit protects the dereference.
    if ((options.quitAfterHandshake && !options.sendId) || imageRuns)
        report.ok = report.ok && (inProcess || report.workerExit->code == 0);
    return report;
}

// The defaults, accepted values and exit rules described here are set in HostOptions,
// parseArguments and runHost, so a change there has to be repeated in this text.
std::string usage()
{
    return "Usage: oxbhost --worker PATH (--quit-after-handshake | --send ID | --in IMAGE [image options])\n"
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
           "Image runs (the worker opens its window on the image):\n"
           "  --in IMAGE              the document, read with Qt's image reader\n"
           "  --mode rgb|lab|gray|cmyk  the document's colour mode (default rgb)\n"
           "  --depth 8|16|32         bits per sample; 32 is float (default 8)\n"
           "  --alpha, --no-alpha     with (default) or without an alpha channel\n"
           "  --alpha-locked          the worker must not write the alpha channel\n"
           "  --selection MASK        a selection: the gray levels of MASK (same size)\n"
           "  --params TEXT           the run's parameter text (INFO format)\n"
           "  --product NAME          the product the request is for (default Quillmere)\n"
           "  --runs N                send N run requests one after the other (default 1)\n"
           "  --out IMAGE             write the image as the last applied run returned\n"
           "                          it, alpha included, and say which run that was;\n"
           "                          nothing is written when no run was applied\n"
           "\n"
           "Prints the worker's answers (for each run its S2M_Done: result code, error\n"
           "text, parameter text) and exit code; exits 0 when every run was answered and\n"
           "the worker ended with exit code 0. ORVIK_RPC_LOG turns on the bridge log of\n"
           "both processes.\n";
}

ParsedArguments parseArguments(const std::vector<std::string>& arguments)
{
    ParsedArguments parsed;
    HostOptions& o = parsed.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        // True for the bare name and for name=value, but not for a longer option that merely
        // begins with the same letters.
        auto is = [&](const char* name) {
            return a == name || a.rfind(std::string(name) + "=", 0) == 0;
        };
        // Takes what follows the equals sign, or else the next argument, which it uses up by
        // advancing the loop's i. The reference a stays bound to the option itself. The next
        // argument is taken as it is, even if it looks like an option; nullopt means that there
        // was none.
        auto value = [&](const char* name) -> std::optional<std::string> {
            const std::string prefix = std::string(name) + "=";
            if (a.compare(0, prefix.size(), prefix) == 0)
                return a.substr(prefix.size());
            if (a == name && i + 1 < arguments.size())
                return arguments[++i];
            return std::nullopt;
        };
        // allowEmpty separates texts that may be empty, such as --params=, from paths, where an
        // empty value would look like an option not given.
        auto text = [&](const char* name, std::string& out, bool allowEmpty) {
            const auto v = value(name);
            if (!v || (!allowEmpty && v->empty()))
                parsed.error = std::string(name) + " needs a value";
            else
                out = *v;
        };
        if (a == "-h" || a == "--help") {
            parsed.help = true;
        } else if (a == "--quit-after-handshake") {
            o.quitAfterHandshake = true;
        } else if (is("--worker")) {
            text("--worker", o.workerPath, false);
        } else if (is("--send")) {
            const auto t = value("--send");
            const auto id = t ? parseId(*t) : std::nullopt;
            if (!id)
                parsed.error = "--send needs a message id from 0 to 4294967295";
            else
                o.sendId = id;
        } else if (is("--in")) {
            text("--in", o.inPath, false);
        } else if (is("--out")) {
            text("--out", o.outPath, false);
        } else if (is("--selection")) {
            text("--selection", o.selectionPath, false);
        } else if (is("--params")) {
            text("--params", o.params, true);
        } else if (is("--product")) {
            text("--product", o.product, true);
        } else if (is("--mode")) {
            const auto v = value("--mode");
            // An empty optional is equal to none of these strings, so a missing value ends in the
            // same error as an unknown one.
            if (v == "rgb")
                o.mode = HostMode::RGB;
            else if (v == "lab")
                o.mode = HostMode::Lab;
            else if (v == "gray")
                o.mode = HostMode::Gray;
            else if (v == "cmyk")
                o.mode = HostMode::CMYK;
            else
                parsed.error = "--mode needs rgb, lab, gray or cmyk";
        } else if (is("--depth")) {
            const auto v = value("--depth");
            if (v == "8" || v == "16" || v == "32")
                o.depth = std::stoi(*v);
            else
                parsed.error = "--depth needs 8, 16 or 32";
        } else if (is("--runs")) {
            const auto v = value("--runs");
            const auto n = v ? parseId(*v) : std::nullopt;
            // Shares parseId with --send, so the count may be hexadecimal too: 0x10 asks for 16
            // runs. The upper limit also keeps the conversion to int in range.
            if (!n || *n < 1 || *n > 1000000)
                parsed.error = "--runs needs a count from 1 to 1000000";
            else
                o.runs = int(*n);
        } else if (a == "--alpha") {
            // The last of --alpha and --no-alpha on the command line wins.
            o.alpha = true;
        } else if (a == "--no-alpha") {
            o.alpha = false;
        } else if (a == "--alpha-locked") {
            o.alphaLocked = true;
        } else {
            parsed.error = "unknown option: " + a;
        }
        // Stops at the first bad argument. A --help before it still takes effect, because
        // oxbhostMain looks at help first; a --help after it is not reached.
        if (!parsed.error.empty())
            return parsed;
    }
    if (parsed.help)
        return parsed;
    // Exactly one of the three actions has to be chosen, and adding up the flags tells none from
    // too many.
    const int actions = int(o.quitAfterHandshake) + int(bool(o.sendId)) + int(!o.inPath.empty());
    if (o.workerPath.empty())
        parsed.error = "--worker PATH is required";
    else if (actions == 0)
        parsed.error = "nothing to do: give --quit-after-handshake, --send ID or --in IMAGE";
    else if (actions > 1)
        parsed.error = "give only one of --quit-after-handshake, --send ID and --in IMAGE";
    else if (o.inPath.empty() && (!o.outPath.empty() || !o.selectionPath.empty()))
        parsed.error = "--out and --selection need --in IMAGE";
    return parsed;
}

// Returns 0 for a good session or the help text, 1 for a session that went wrong and 2 for a
// command line that could not be used.
int oxbhostMain(int argc, char** argv)
{
    OXB::setRpcSideLetter('M');
    // Comes before runHost, which registers the pad and the worker that the clean-up deals with.
    Platform::installTerminationCleanup();
    const ParsedArguments parsed = parseArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.help) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "oxbhost: %s\n\n%s", parsed.error.c_str(), usage().c_str());
        return 2;
    }

    HostReport report = runHost(parsed.options);
    std::printf("handshake: %s\n", report.handshake ? "OK" : "failed");
    if (report.answerId)
        std::printf("answer: %u\n", *report.answerId);
    // A done message that answers --send is kept only in report.done; moving it into the list lets
    // the loop below print both cases.
    if (report.runs.empty() && report.done)
        report.runs.push_back(*report.done);
    for (std::size_t i = 0; i < report.runs.size(); ++i) {
        const DoneMessage& done = report.runs[i];
        if (report.runs.size() > 1)
            std::printf("run %zu:\n", i + 1);
        std::printf("result code: %u\n", done.resultCode);
        std::printf("error text: %s\n", done.errorText.c_str());
        std::printf("parameter text: %s\n", done.parameterText.c_str());
    }
    if (report.image)
        std::printf("bands sent: %d, bands received: %d\n", report.channelsSent, report.channelsReceived);
    // Whether the picture was written is read from report.written, which stays empty when no run
    // was applied or the writer failed.
    if (!parsed.options.outPath.empty()) {
        if (!report.written.empty())
            std::printf("written: %s (the image after run %d)\n", report.written.c_str(), report.appliedRun);
        else
            std::printf("nothing written to %s\n", parsed.options.outPath.c_str());
    }
    if (report.workerExit) {
        if (report.workerExit->signalled)
            std::printf("worker ended by signal %d%s\n", report.workerExit->code,
                        report.workerKilled ? " (killed by oxbhost)" : "");
        else
            std::printf("worker exit code: %d\n", report.workerExit->code);
    }
    // Flushed before anything goes to stderr, so the two keep their order when both end up in the
    // same terminal or log.
    std::fflush(stdout);
    if (!report.error.empty())
        std::fprintf(stderr, "oxbhost: %s\n", report.error.c_str());
    return report.ok ? 0 : 1;
}

} // namespace Orvik::HostSim
