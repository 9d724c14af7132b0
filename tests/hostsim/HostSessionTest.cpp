// The stand-in host and the worker as real processes.
#include "hostsim/HostSession.h"
#include "hostsim/HostRun.h"

#include "app/oxb/Broker.h"
#include "app/oxb/RunRecord.h"
#include "platform/Process.h"

#include <gtest/gtest.h>

#include <atomic>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <boost/interprocess/mapped_region.hpp>
#include <boost/interprocess/shared_memory_object.hpp>
#include <csignal>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <future>
#include <limits>
#include <thread>
#include <unistd.h>

using namespace Orvik;

namespace {

// Takes the folder of the built programs from ORVIK_BIN_DIR. With the variable unset the path
// starts at the root directory, and the tests that start a program then fail at their own checks.
QString binary(const char* name)
{
    return qEnvironmentVariable("ORVIK_BIN_DIR") + QLatin1Char('/') + QLatin1String(name);
}

// A mapping name unique to this test, removed whatever happens.
struct UniqueLink {
    // The process id keeps test programs running side by side apart, and the counter keeps the
    // links of one program apart.
    UniqueLink()
        : name("oxbhosttest-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1)))
    {
    }
    // Removing a name that is already gone merely returns false, so this can follow a host that
    // has cleaned up after itself. It also runs when an ASSERT leaves the test early.
    ~UniqueLink() { boost::interprocess::shared_memory_object::remove(name.c_str()); }
    static inline std::atomic<unsigned> counter{0};
    const std::string name;
};

// Options for a host that starts the real worker program. The name is copied, but link must be
// declared before the run and stay alive through it, so that its removal comes last.
HostSim::HostOptions hostOptions(const UniqueLink& link)
{
    HostSim::HostOptions o;
    o.workerPath = binary("quillmere").toStdString();
    o.linkName = link.name;
    return o;
}

} // namespace

TEST(HostSession, ARealWorkerAnswersTheHandshakeAndQuitsWithZero)
{
    UniqueLink link;
    HostSim::HostOptions o = hostOptions(link);
    o.quitAfterHandshake = true;
    const HostSim::HostReport report = HostSim::runHost(o);
    EXPECT_TRUE(report.handshake);
    EXPECT_EQ(report.error, "");
    ASSERT_TRUE(report.workerExit);
    // Checked before the code, because for a worker ended by a signal the code holds the signal's
    // number instead of an exit code.
    EXPECT_FALSE(report.workerExit->signalled);
    EXPECT_EQ(report.workerExit->code, 0);
    EXPECT_TRUE(report.ok);
}

TEST(HostSession, RawIdsSentToARealWorker)
{
    struct Case {
        std::uint32_t id;
        // Empty where the worker ends before it has answered.
        std::optional<std::uint32_t> answer;
        int exitCode;
    };
    // 258 quits; 260 is unexpected; 600 lies in neither range, so the
    // worker's handshake itself fails and it leaves without a word.
    for (const Case& c : {Case{258, 514u, 0}, Case{260, 514u, 2}, Case{600, std::nullopt, 2}}) {
        SCOPED_TRACE(c.id);
        UniqueLink link;
        HostSim::HostOptions o = hostOptions(link);
        o.sendId = c.id;
        o.broker.livenessStep = std::chrono::milliseconds(50); // notice the ended worker soon
        const HostSim::HostReport report = HostSim::runHost(o);
        // This is the host's view of the handshake. It is true for 600 as well, where only the
        // worker's side fails.
        EXPECT_TRUE(report.handshake);
        EXPECT_EQ(report.answerId, c.answer);
        ASSERT_TRUE(report.workerExit);
        EXPECT_EQ(report.workerExit->code, c.exitCode);
        // A worker that exits with 2 does not make the report fail here: after a raw id the host
        // passes on what it saw, and the exit code stands beside it for the caller to judge.
        EXPECT_TRUE(report.ok) << report.error;
    }
}

TEST(HostSession, TheOxbhostProgramDrivesTheWorkerProgram)
{
    QProcess host;
    host.start(binary("oxbhost"), {"--worker", binary("quillmere"), "--quit-after-handshake"});
    ASSERT_TRUE(host.waitForFinished(60000));
    // Read once into a variable, since readAllStandardOutput() empties the buffer and both text
    // checks below need the whole output.
    const QString out = QString::fromLocal8Bit(host.readAllStandardOutput());
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains("handshake: OK")) << out.toStdString();
    EXPECT_TRUE(out.contains("worker exit code: 0")) << out.toStdString();
}

TEST(HostSession, TheWorkerStartedWithoutALinkRefusesWithOne)
{
    // The option without its value has to be refused just like an empty command line.
    for (const QStringList& arguments : {QStringList{}, QStringList{"--master-link"}}) {
        QProcess worker;
        worker.start(binary("quillmere"), arguments);
        ASSERT_TRUE(worker.waitForFinished(60000));
        EXPECT_EQ(worker.exitCode(), 1);
        EXPECT_TRUE(worker.readAllStandardError().contains("Please don't run this file directly"));
    }
}

TEST(HostSession, ARealWorkerWhoseHostVanishesEndsWithOne)
{
    UniqueLink link;
    std::int64_t workerPid = 0;
    {
        // The broker lives until the end of this block, past the wait for the worker. The worker
        // therefore ends because its host's process is dead and not because the link was closed.
        OXB::BrokerOptions o;
        o.quitPause = std::chrono::milliseconds(1);
        // The test plays the host itself: with true the broker takes the host's side and starts
        // the worker, whose first message is S2M_Started.
        OXB::Broker host(link.name, true, binary("quillmere").toStdString(), o);
        workerPid = host.child_pid();
        ASSERT_EQ(host.msg_id(), OXB::S2M_Started);
        // The worker waits for the next message; make its host a dead process.
        const auto dead = Platform::startProcess("/bin/true", {});
        // Waiting also reaps the child. Until then it would linger as a zombie, and its process id
        // would still belong to an existing process.
        Platform::waitForChild(dead, std::chrono::seconds(10));
        // The worker reads this field from another process, hence the atomic store. It replaces
        // the id of the test program, which stays alive and would keep the worker waiting.
        __atomic_store_n(&host.pad()->masterPid, std::uint64_t(dead), __ATOMIC_RELEASE);
        // It checks its host once per liveness step (10 s in the worker).
        const auto status = Platform::waitForChild(workerPid, std::chrono::seconds(60));
        ASSERT_TRUE(status);
        EXPECT_FALSE(status->signalled);
        EXPECT_EQ(status->code, 1);
    }
}

TEST(HostSession, CommandLine)
{
    using HostSim::parseArguments;
    auto p = parseArguments({"--worker", "w", "--quit-after-handshake"});
    EXPECT_EQ(p.error, "");
    EXPECT_EQ(p.options.workerPath, "w");
    EXPECT_TRUE(p.options.quitAfterHandshake);

    // The value may follow an equals sign or stand as its own argument, and an id may be given in
    // hexadecimal: 0x104 is 260.
    p = parseArguments({"--worker=w", "--send", "0x104"});
    EXPECT_EQ(p.error, "");
    EXPECT_EQ(p.options.sendId, 260u);

    EXPECT_TRUE(parseArguments({"--help"}).help);
    // In order: a worker with nothing to do, no worker at all, a negative id, an id one above the
    // largest 32-bit number, an option without its value, and an unknown option.
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--worker", "w"},
                                                {"--quit-after-handshake"},
                                                {"--worker", "w", "--send", "-1"},
                                                {"--worker", "w", "--send", "4294967296"},
                                                {"--worker", "w", "--send"},
                                                {"--bogus"}})
        EXPECT_NE(parseArguments(bad).error, "");
}

TEST(HostSession, TheRunRequestDescribesTheImageAsTheWorkerReadsIt)
{
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(qRgba(10, 20, 30, 40));
    // The second row turns over each flag of the first, so alpha, selection and lock are each seen
    // both set and clear.
    const struct {
        bool alpha, selection, locked;
    } cases[] = {{true, false, true}, {false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.alpha) + std::to_string(c.selection) + std::to_string(c.locked));
        HostSim::HostImage image = HostSim::hostImageFromQImage(picture, HostSim::HostMode::Lab, 2, c.alpha);
        image.alphaLocked = c.locked;
        // The picture serves as its own mask because a selection must have the image's size;
        // setSelectionFromQImage throws for any other.
        if (c.selection)
            HostSim::setSelectionFromQImage(image, picture);
        // A round trip through both ends of the format: runPayload writes the bytes as the host
        // does and parseRunRequest reads them as the worker does. A change to the layout has to be
        // made on both sides to keep this test passing.
        const std::vector<std::uint8_t> bytes = HostSim::runPayload(image, "Quillmere", "a.psd", "icc", "k 1\n");
        const OXB::RunRequest r = OXB::parseRunRequest(bytes.data(), std::uint32_t(bytes.size()));
        EXPECT_EQ(r.record.width, 3);
        EXPECT_EQ(r.record.height, 2);
        EXPECT_EQ(r.record.colorMode, OXB::HostLab);
        EXPECT_EQ(r.record.sampleSize, 2);
        EXPECT_EQ(r.record.hasAlpha, c.alpha ? 1 : 0);
        EXPECT_EQ(r.record.hasSelection, c.selection ? 1 : 0);
        EXPECT_EQ(r.record.alphaLocked, c.locked ? 1 : 0);
        EXPECT_EQ(r.record.product(), "Quillmere");
        EXPECT_EQ(r.fileName, "a.psd");
        EXPECT_EQ(r.profile, "icc");
        EXPECT_EQ(r.parameters, "k 1\n");
    }
}

TEST(HostSession, LinkNamesOfOneProcessDiffer)
{
    const std::string prefix = "oxbhost-" + std::to_string(::getpid()) + "-";
    const std::string first = HostSim::uniqueLinkName(), second = HostSim::uniqueLinkName();
    // rfind with start 0 can only match at the very beginning, so this tests for a prefix without
    // searching the rest of the name.
    EXPECT_EQ(first.rfind(prefix, 0), 0u) << first;
    EXPECT_EQ(second.rfind(prefix, 0), 0u) << second;
    EXPECT_NE(first, second);
}

TEST(HostSession, DoneMessagesAreReadWithinTheirSize)
{
    const std::uint8_t done[] = {2, 0, 0, 0, 0,   0,   0,   0,   4,   0,   0,  0,
                                 3, 0, 0, 0, 'b', 'o', 'o', 'm', 'a', '=', '1'};
    const HostSim::DoneMessage m = HostSim::parseDone(done, sizeof done);
    EXPECT_EQ(m.resultCode, 2u);
    EXPECT_EQ(m.errorText, "boom");
    EXPECT_EQ(m.parameterText, "a=1");
    // Both calls pass a size below the real one. The remaining bytes do lie in the array, but the
    // parser may go only by the size it is given and has to throw.
    EXPECT_THROW(HostSim::parseDone(done, sizeof done - 1), std::runtime_error);
    EXPECT_THROW(HostSim::parseDone(done, 15), std::runtime_error);
    // Lengths whose 32-bit sum wraps to within the message.
    const std::uint8_t wrapping[] = {0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 2, 0, 0, 0, 'x'};
    EXPECT_THROW(HostSim::parseDone(wrapping, sizeof wrapping), std::runtime_error);
}

namespace {

struct HostRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs oxbhost on the sample picture until it ends and collects its exit code and both outputs;
// extra is added after the fixed arguments. A host still running after 120 s is killed and waited
// for, so the function returns in any case and the caller's checks on the output decide.
HostRun runOxbhost(const QStringList& extra, const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess host;
    host.setProcessEnvironment(environment);
    QStringList arguments{"--worker", binary("quillmere"), "--in",
                          qEnvironmentVariable("ORVIK_SOURCE_DIR") + "/samples/chelsea.png"};
    host.start(binary("oxbhost"), arguments + extra);
    HostRun r;
    if (!host.waitForFinished(120000)) {
        host.kill();
        host.waitForFinished();
    }
    r.exitCode = host.exitCode();
    r.out = QString::fromLocal8Bit(host.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(host.readAllStandardError());
    return r;
}

} // namespace

TEST(HostSession, RealProcessesAnswerRunsTheWindowRefuses)
{
    // No alpha: the worker answers each run with the refusal and stays for
    // the next; the message is the window's (logged here, without a display).
    const HostRun noAlpha = runOxbhost({"--no-alpha", "--runs", "2", "--depth", "16", "--params", "a 1\n"});
    EXPECT_EQ(noAlpha.exitCode, 0) << noAlpha.err.toStdString();
    // The three lines are matched as one block, so the count of 2 shows that each run got the full
    // refusal. The parameter text in it is empty: the parameters passed in do not come back with a
    // refused run.
    EXPECT_EQ(noAlpha.out.count("result code: 2\nerror text: getFromHost\nparameter text: \n"), 2)
        << noAlpha.out.toStdString();
    EXPECT_EQ(noAlpha.err.count("Source image has no alpha channel"), 2) << noAlpha.err.toStdString();
    EXPECT_TRUE(noAlpha.out.contains("worker exit code: 0")) << noAlpha.out.toStdString();

    // Both refusals carry the same error text, getFromHost. Only the message on standard error
    // tells a locked alpha channel from a missing one.
    const HostRun locked = runOxbhost({"--alpha-locked", "--mode", "lab"});
    EXPECT_TRUE(locked.out.contains("error text: getFromHost")) << locked.out.toStdString();
    EXPECT_TRUE(locked.err.contains("Source image has read-only alpha channel")) << locked.err.toStdString();
}

TEST(HostSession, AWorkerWithoutADisplayRunsOffscreen)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only this copy loses the variables, and it is handed to oxbhost, whose worker has to manage
    // without a display. The environment of the test program itself stays as it was.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QLatin1String(name));
    const HostRun run = runOxbhost({"--no-alpha"}, environment);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("error text: getFromHost")) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains("Source image has no alpha channel")) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("worker exit code: 0")) << run.out.toStdString();
}

TEST(HostSession, OxbhostStoppedBySignalRemovesItsPadAndEndsItsWorker)
{
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // The process id returned here does double duty: it is part of the pad's name below and it
        // is the target of the signal.
        const auto host = Platform::startProcess(
            binary("oxbhost").toStdString(),
            {"--worker", binary("quillmere").toStdString(), "--in",
             (qEnvironmentVariable("ORVIK_SOURCE_DIR") + "/samples/chelsea.png").toStdString()});
        // Follows the pattern of uniqueLinkName, the prefix, the host's process id and a counter;
        // the first name a process hands out ends in 0.
        const std::string pad = "oxbhost-" + std::to_string(host) + "-0";
        // Wait (bounded) for the worker to have started and opened its window:
        // it has then asked for the image, so the pad holds a later message than the handshake.
        std::int64_t worker = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            try {
                namespace bip = boost::interprocess;
                // Until the host has made the pad this open throws interprocess_exception. The
                // empty catch below swallows it, and the loop tries again after 20 ms. The mapping
                // is read-only, so watching cannot disturb the link.
                bip::shared_memory_object shm(bip::open_only, pad.c_str(), bip::read_only);
                bip::mapped_region region(shm, bip::read_only);
                const auto* base = static_cast<const std::uint8_t*>(region.get_address());
                // The id of the current message is read at byte 44 of the pad and the worker's
                // process id at byte 24. These offsets repeat the pad's layout and must follow any
                // change to it. Both loads are atomic because other processes write these fields
                // meanwhile.
                const std::uint32_t id = __atomic_load_n(reinterpret_cast<const std::uint32_t*>(base + 44), __ATOMIC_ACQUIRE);
                if (id == OXB::M2S_DataStream || id == OXB::M2S_ClearToSend) {
                    worker = std::int64_t(__atomic_load_n(reinterpret_cast<const std::uint64_t*>(base + 24), __ATOMIC_ACQUIRE));
                    break;
                }
            } catch (const boost::interprocess::interprocess_exception&) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // worker keeps its 0 when the deadline passes without a later message, which stops the
        // test here before it signals anything.
        ASSERT_GT(worker, 0) << "the worker did not start within 60 s";
        ASSERT_TRUE(Platform::processIsRunning(worker));
        ::kill(pid_t(host), signal);
        const auto status = Platform::waitForChild(host, std::chrono::seconds(60));
        ASSERT_TRUE(status);
        // The host has to end by the signal itself and not by an ordinary exit, even though it
        // first removes the pad. Whoever started it can then still see what stopped it.
        EXPECT_TRUE(status->signalled);
        EXPECT_EQ(status->code, signal);
        // Linux shows POSIX shared memory as files under /dev/shm, so a pad left behind would be
        // found there by its name.
        EXPECT_FALSE(QFile::exists(QString::fromStdString("/dev/shm/" + pad)));
        bool workerEnded = false;
        // The worker is a child of the host and not of this program, so it cannot be waited for.
        // It is polled instead, for at most 3000 × 20 ms = 60 s.
        for (int i = 0; i < 3000 && !workerEnded; ++i) {
            workerEnded = !Platform::processIsRunning(worker);
            if (!workerEnded)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_TRUE(workerEnded);
        // Clears the name even if the check above has failed, so that no mapping stays behind on
        // the machine.
        boost::interprocess::shared_memory_object::remove(pad.c_str());
    }
}

TEST(HostSession, RealProcessesARequestForAnotherProductEndsTheWorker)
{
    // The worker compares the product named in the request with its own and ends instead of
    // answering. Unlike a refused run, after which oxbhost still exits with 0, this also gives
    // oxbhost a non-zero exit code.
    const HostRun other = runOxbhost({"--product", "Otherware"});
    EXPECT_NE(other.exitCode, 0);
    EXPECT_TRUE(other.out.contains("worker exit code: 2")) << other.out.toStdString();
    EXPECT_TRUE(other.err.contains("request mismatch")) << other.err.toStdString();
}

TEST(HostSession, ImageOptions)
{
    using HostSim::parseArguments;
    auto p = parseArguments({"--worker", "w", "--in", "a.png", "--mode", "cmyk", "--depth=32", "--no-alpha",
                             "--alpha-locked", "--selection", "m.png", "--params", "k 1", "--product", "P",
                             "--runs", "3", "--out", "b.png"});
    EXPECT_EQ(p.error, "");
    EXPECT_EQ(p.options.inPath, "a.png");
    EXPECT_EQ(p.options.mode, HostSim::HostMode::CMYK);
    EXPECT_EQ(p.options.depth, 32);
    EXPECT_FALSE(p.options.alpha);
    EXPECT_TRUE(p.options.alphaLocked);
    EXPECT_EQ(p.options.selectionPath, "m.png");
    EXPECT_EQ(p.options.params, "k 1");
    EXPECT_EQ(p.options.product, "P");
    EXPECT_EQ(p.options.runs, 3);
    EXPECT_EQ(p.options.outPath, "b.png");
    // In order: an unknown mode, a depth that is not offered, zero runs, an output path for a
    // session that only shakes hands and has no image to write, and an input picture combined with
    // a raw id.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--worker", "w", "--in", "a", "--mode", "hsv"},
          {"--worker", "w", "--in", "a", "--depth", "12"},
          {"--worker", "w", "--in", "a", "--runs", "0"},
          {"--worker", "w", "--out", "b.png", "--quit-after-handshake"},
          {"--worker", "w", "--in", "a", "--send", "258"}})
        EXPECT_NE(parseArguments(bad).error, "");
}

TEST(HostSession, PicturesBecomeHostImagesAndBack)
{
    QImage picture(3, 2, QImage::Format_ARGB32);
    // With alpha 128 a premultiplied intermediate image would lose levels: 200 becomes 100 and
    // comes back as 199. The exact comparison below therefore also shows that colours travel
    // without alpha multiplied in.
    picture.fill(qRgba(200, 100, 50, 128));
    picture.setPixel(2, 1, qRgba(0, 255, 10, 255));
    for (int depth : {1, 2, 4}) {
        SCOPED_TRACE(depth);
        const HostSim::HostImage rgb = HostSim::hostImageFromQImage(picture, HostSim::HostMode::RGB, depth, true);
        EXPECT_EQ(rgb.channels.size(), 4u);
        const QImage back = HostSim::hostImageToQImage(rgb).convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(back.pixel(0, 0), picture.pixel(0, 0));
        EXPECT_EQ(back.pixel(2, 1), picture.pixel(2, 1));
        // Lab and CMYK come back close (8-bit Lab loses a few levels of saturated colours).
        for (HostSim::HostMode mode : {HostSim::HostMode::Lab, HostSim::HostMode::CMYK}) {
            const QImage round =
                HostSim::hostImageToQImage(HostSim::hostImageFromQImage(picture, mode, depth, true))
                    .convertToFormat(QImage::Format_ARGB32);
            const QRgb a = round.pixel(2, 1), b = picture.pixel(2, 1);
            // The limit applies to the three channel differences added together, not to each of
            // them: 12 levels for 8-bit samples and 3 for the deeper ones.
            EXPECT_LE(std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)),
                      depth == 1 ? 12 : 3);
        }
    }
    // One row taller than the 3 × 2 picture. Its pixels are never set, as only its size matters
    // for the refusal below.
    QImage mask(3, 3, QImage::Format_Grayscale8);
    HostSim::HostImage image = HostSim::hostImageFromQImage(picture, HostSim::HostMode::Gray, 1, false);
    EXPECT_FALSE(image.hasAlpha());
    // Grey is the luma of Rec. 601: 0.299 R + 0.587 G + 0.114 B.
    EXPECT_EQ(image.channels.at(HostSim::kHostGray)[0], 124); // 124.2 from (200, 100, 50)
    EXPECT_EQ(image.channels.at(HostSim::kHostGray)[5], 151); // 150.8 from (0, 255, 10)
    EXPECT_THROW(HostSim::setSelectionFromQImage(image, mask), std::runtime_error);
    // A selection keeps the mask's levels at the host's depth.
    QImage levels(3, 2, QImage::Format_Grayscale8);
    levels.fill(0);
    levels.setPixel(1, 0, qRgb(128, 128, 128));
    levels.setPixel(2, 1, qRgb(255, 255, 255));
    for (int depth : {1, 2}) {
        HostSim::HostImage selected = HostSim::hostImageFromQImage(picture, HostSim::HostMode::RGB, depth, false);
        HostSim::setSelectionFromQImage(selected, levels);
        const std::vector<std::uint8_t>& sel = selected.channels.at(HostSim::kHostSelection);
        // Gives sample i as a number at either depth. The 16-bit case copies bytes instead of
        // casting the pointer, since the buffer is a plain byte vector.
        auto at = [&](int i) {
            std::uint16_t v = sel[std::size_t(i * depth)];
            if (depth == 2)
                std::memcpy(&v, sel.data() + i * 2, 2);
            return int(v);
        };
        // 255 × 257 is 65535, so this factor maps the 8-bit range exactly onto the 16-bit one; the
        // mask's 128 becomes 32896.
        const int scale = depth == 1 ? 1 : 257; // 8 to 16 bits
        EXPECT_EQ(at(0), 0) << depth;
        EXPECT_EQ(at(1), 128 * scale) << depth;
        EXPECT_EQ(at(5), 255 * scale) << depth;
    }
}

TEST(HostSession, LabAndCmykSamplesFollowTheirFormulas)
{
    // CIE Lab of sRGB under D65 (L / 100, (a + 128) / 255, (b + 128) / 255), and
    // K = 1 - max(R, G, B), C = (1 - R - K) / (1 - K): 16-bit levels worked out apart.
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(5, 5, 5)); // on the linear part of the sRGB curve
    picture.setPixel(1, 0, qRgb(200, 120, 40));
    struct Case {
        HostSim::HostMode mode;
        std::vector<int> channels;
        // Expected levels of the first and the second pixel, in the same order as channels.
        std::vector<int> dark, warm;
    };
    const Case cases[] = {
        {HostSim::HostMode::Lab, {HostSim::kHostL, HostSim::kHostA, HostSim::kHostB}, {898, 32896, 32896},
         {37953, 39397, 46795}},
        {HostSim::HostMode::CMYK, {HostSim::kHostCyan, HostSim::kHostMagenta, HostSim::kHostYellow, HostSim::kHostBlack},
         {0, 0, 0, 64250}, {0, 26214, 52428, 14135}},
    };
    // Worked through for CMYK and (200, 120, 40): K is 1 − 200 / 255, level 14135. C is 0 because
    // red is the largest, M is (200 − 120) / 200 = 0.4, level 26214, and Y is (200 − 40) / 200 =
    // 0.8, level 52428. In Lab the grey pixel has a = b = 0, which is 128 / 255 or level 32896.
    for (const Case& c : cases) {
        const HostSim::HostImage image = HostSim::hostImageFromQImage(picture, c.mode, 2, false);
        for (std::size_t i = 0; i < c.channels.size(); ++i) {
            std::uint16_t samples[2];
            std::memcpy(samples, image.channels.at(c.channels[i]).data(), sizeof samples);
            EXPECT_EQ(samples[0], c.dark[i]) << int(c.mode) << " channel " << c.channels[i];
            EXPECT_EQ(samples[1], c.warm[i]) << int(c.mode) << " channel " << c.channels[i];
        }
    }
}

TEST(HostSession, CmykSamplesBecomeRgbByTheirFormula)
{
    // R = (1 - C)(1 - K) and so on; a float NaN counts as 0 in its own
    // channel only, and samples outside 0..1 saturate.
    const float nan = std::nanf("");
    const float inf = std::numeric_limits<float>::infinity();
    // The expected values are 16-bit levels. In the first row red is 0.5 × 0.5 = 0.25, level
    // 16384, and green is 0.75 × 0.5 = 0.375, level 24576. In the last row k = −1 counts as 0, so
    // red is 0.5; the infinite magenta counts as 1 and takes green to 0, and the yellow of minus
    // infinity counts as 0 and leaves blue full.
    const struct {
        float c, m, y, k;
        int red, green, blue;
    } cases[] = {
        {0.5f, 0.25f, 1.0f, 0.5f, 16384, 24576, 0},
        {0.0f, 0.0f, 0.0f, nan, 65535, 65535, 65535},
        {nan, 0.0f, 0.0f, 0.75f, 16384, 16384, 16384},
        {nan, 0.5f, 0.25f, 0.5f, 32768, 16384, 24576},
        {-0.5f, 0.5f, 2.0f, 0.5f, 32768, 16384, 0},
        {0.5f, inf, -inf, -1.0f, 32768, 0, 65535},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.c) + " " + std::to_string(c.k));
        HostSim::HostImage image;
        image.width = image.height = 1;
        image.mode = HostSim::HostMode::CMYK;
        image.sampleSize = 4;
        const std::pair<int, float> planes[] = {{HostSim::kHostCyan, c.c},
                                                {HostSim::kHostMagenta, c.m},
                                                {HostSim::kHostYellow, c.y},
                                                {HostSim::kHostBlack, c.k}};
        for (const auto& [id, v] : planes) {
            // The image is a single pixel, so each plane holds just one float, stored as its four
            // bytes.
            image.channels[id].resize(4);
            std::memcpy(image.channels[id].data(), &v, 4);
        }
        // The converted image is a temporary that lives only until the end of this statement. The
        // [0] copies the pixel out in time; keeping the pointer would leave it dangling.
        const QRgba64 p = reinterpret_cast<const QRgba64*>(
            HostSim::hostImageToQImage(image).convertToFormat(QImage::Format_RGBA64).constScanLine(0))[0];
        // One level either way is allowed for rounding on the way through floats.
        EXPECT_NEAR(p.red(), c.red, 1);
        EXPECT_NEAR(p.green(), c.green, 1);
        EXPECT_NEAR(p.blue(), c.blue, 1);
        EXPECT_EQ(p.alpha(), 65535);
    }
}

namespace {

// One run of a stand-in worker: the result code it answers with, and the
// red level it first puts over the whole image (none when 0).
struct FakeRun {
    std::uint32_t result;
    std::uint8_t red;
};

// A run the worker leaves after its put, without S2M_Done.
constexpr std::uint32_t kLeaves = 0xffffffffu;

// Used by both ends of the in-process sessions. The short liveness step makes a side that has gone
// show up quickly, while the long answer limit keeps a slow machine from failing a session that is
// merely slow.
OXB::BrokerOptions quickLink()
{
    OXB::BrokerOptions o;
    o.livenessStep = std::chrono::milliseconds(20);
    o.answerLimit = std::chrono::seconds(60);
    o.quitPause = std::chrono::milliseconds(1);
    return o;
}

// The host run with worker() in a thread of this process as its worker,
// started once the host has made the pad.
HostSim::HostReport runWithWorker(HostSim::HostOptions& o, const std::function<void()>& worker)
{
    std::promise<void> padReady;
    // Takes the place of starting a program. Being called at all tells the thread that the pad
    // exists, and the id returned is this program's own, which stays alive for the whole run and
    // so satisfies the host's check on its worker. The options must lead the host to start its
    // child once, as the thread waits for this call.
    o.broker.startChild = [&](const std::string&, const std::string&) -> std::int64_t {
        padReady.set_value();
        return ::getpid();
    };
    // The thread is created before the host runs but stays blocked until then, because a worker
    // that joined before the pad existed would find nothing to open.
    std::thread thread([&] {
        padReady.get_future().wait();
        worker();
    });
    const HostSim::HostReport report = HostSim::runHost(o);
    // Joined before returning, so that whatever worker() wrote through its references is complete
    // when the caller reads it, and nothing it refers to goes out of scope too early.
    thread.join();
    return report;
}

// right and bottom are exclusive: {1, 0, 3, 2} covers 2 × 2 samples. The get tests use the same
// type.
struct PutBand {
    int left, top, right, bottom, channel;
};

// A band request as a worker sends it: the rectangle's edges, then the channel.
using BandRequest = std::array<std::uint8_t, 20>;
// The four 32-bit edges fill bytes 0 … 15 in the machine's own byte order, the channel goes into
// byte 16, and the last three bytes stay zero. The narrowing to one byte limits channel numbers to
// 0 … 255.
BandRequest bandRequest(const PutBand& b)
{
    BandRequest request{};
    const std::int32_t edges[4] = {b.left, b.top, b.right, b.bottom};
    std::memcpy(request.data(), edges, sizeof edges);
    request[16] = std::uint8_t(b.channel);
    return request;
}

// The worker's side of the bridge on a thread of this process, playing runs
// in turn over an image of width x height.
void fakeWorker(const std::string& link, const std::vector<FakeRun>& runs, int width, int height)
{
    // With false the broker joins the pad as the worker instead of making one, so the host has to
    // be there already.
    OXB::Broker broker(link, false, std::string(), quickLink());
    for (const FakeRun& run : runs) {
        // A round begins on the host's M2S_Run. Any other message, such as the host's quit, ends
        // the worker without an answer.
        if (broker.msg_id() != OXB::M2S_Run)
            return;
        if (run.red != 0) {
            const BandRequest request = bandRequest({0, 0, width, height, HostSim::kHostRed});
            // One byte per sample, so this worker fits only images with a sample size of 1.
            const std::vector<std::uint8_t> band(std::size_t(width * height), run.red);
            // The request goes first, because it tells the host which rectangle and channel the
            // following block belongs to. If either step fails the link is of no more use, and the
            // worker leaves.
            if (!broker.send_message(OXB::S2M_PutChannel, request.data(), request.size()) ||
                !broker.send_data_block(band.data(), band.size()))
                return;
        }
        // Returning destroys the broker, which closes the link after the put but before S2M_Done.
        // The host thus sees a run that has begun and never ends.
        if (run.result == kLeaves)
            return;
        // The answer is written straight into the pad, within its capacity, so the send below
        // passes only its size.
        const std::uint32_t size = OXB::writeDone(broker.data(), OXB::Broker::capacity(), run.result, "", "");
        if (!broker.send_final_message(OXB::S2M_Done, size))
            return;
    }
}

} // namespace

TEST(HostSession, OutHoldsTheImageOfTheLastAppliedRun)
{
    struct Case {
        std::vector<FakeRun> runs;
        int appliedRun; // 0: nothing may be written
        int red;        // the red level written
    };
    // A run that is not applied (1 cancelled, 2 failed) may have put pixels
    // before it ended: they are not its result.
    const Case cases[] = {
        {{{0, 200}, {1, 90}}, 1, 200},
        {{{1, 0}, {0, 60}, {2, 30}}, 2, 60},
        {{{0, 200}, {0, 60}}, 2, 60},
        {{{1, 90}}, 0, 0},
        // Nor does the next run start from them: applied without a put of
        // its own, it returns the image as it was.
        {{{1, 90}, {0, 0}}, 2, 10},
        {{{0, 200}, {2, 90}, {0, 0}}, 3, 200},
        // A worker that leaves during a run, whatever it put, changes nothing.
        {{{0, 200}, {kLeaves, 0}}, 1, 200},
        {{{0, 200}, {kLeaves, 90}}, 1, 200},
        {{{kLeaves, 90}}, 0, 0},
    };
    QImage picture(4, 2, QImage::Format_ARGB32);
    picture.fill(qRgba(10, 20, 30, 255));
    // Traced for the runs {0, 200}, {2, 90}, {0, 0}: the first is applied and sets red to 200. The
    // second puts 90 but fails, so its pixels are dropped. The third puts nothing and is applied
    // to the image as it stood, which makes it run 3 with red still at 200.
    for (const Case& c : cases) {
        std::string trace;
        for (const FakeRun& r : c.runs)
            trace += (r.result == kLeaves ? std::string("leaves") : std::to_string(r.result)) + "/" +
                     std::to_string(r.red) + " ";
        SCOPED_TRACE(trace);
        QTemporaryDir dir;
        const QString out = dir.filePath("out.png");
        // An earlier session's file stays as it is when nothing is applied.
        QImage earlier(1, 1, QImage::Format_ARGB32);
        earlier.fill(qRgba(1, 2, 3, 255));
        ASSERT_TRUE(earlier.save(out));

        UniqueLink link;
        HostSim::HostOptions o;
        o.linkName = link.name;
        o.broker = quickLink();
        o.image = HostSim::hostImageFromQImage(picture, HostSim::HostMode::RGB, 1, true);
        o.runs = int(c.runs.size());
        o.outPath = out.toStdString();
        const HostSim::HostReport report =
            runWithWorker(o, [&] { fakeWorker(link.name, c.runs, picture.width(), picture.height()); });
        const bool leaves = c.runs.back().result == kLeaves;
        if (leaves) {
            EXPECT_FALSE(report.ok);
            EXPECT_EQ(report.error, "the worker ended the link during the run");
        } else {
            ASSERT_TRUE(report.ok) << report.error;
        }
        // leaves counts as 1 in the subtraction: a run the worker left has no result and no entry
        // of its own, while the runs before it keep theirs.
        ASSERT_EQ(report.runs.size(), c.runs.size() - leaves);
        EXPECT_EQ(report.appliedRun, c.appliedRun);
        // The host's document itself: the image of the last applied run.
        ASSERT_TRUE(report.image);
        // Sample 7 is the last of the 4 × 2 image, so a put that covered only part of it would
        // show. 10 is the picture's own red, expected when no run was applied.
        EXPECT_EQ(report.image->channels.at(HostSim::kHostRed)[7], c.appliedRun ? c.red : 10);
        const QImage written(out);
        ASSERT_FALSE(written.isNull());
        if (c.appliedRun == 0) {
            EXPECT_EQ(report.written, "");
            EXPECT_EQ(written.size(), QSize(1, 1));
            EXPECT_EQ(written.pixel(0, 0), earlier.pixel(0, 0));
        } else {
            EXPECT_EQ(report.written, o.outPath);
            ASSERT_EQ(written.size(), picture.size());
            EXPECT_EQ(written.pixel(3, 1), qRgba(c.red, 20, 30, 255));
        }
    }
}

namespace {

// A stand-in worker that answers one run by putting one band of `value`.
void putBandWorker(const std::string& link, const PutBand& b, std::uint8_t value, const OXB::BrokerOptions& options)
{
    // This runs as the body of a thread, where an exception that got out would end the whole test
    // program. The catch therefore takes everything.
    try {
        OXB::Broker broker(link, false, std::string(), options);
        if (broker.msg_id() != OXB::M2S_Run)
            return;
        const BandRequest request = bandRequest(b);
        const std::vector<std::uint8_t> band(std::size_t((b.right - b.left) * (b.bottom - b.top)), value);
        if (!broker.send_message(OXB::S2M_PutChannel, request.data(), request.size()) ||
            !broker.send_data_block(band.data(), band.size()))
            return;
        const std::uint32_t size = OXB::writeDone(broker.data(), OXB::Broker::capacity(), 0, "", "");
        broker.send_final_message(OXB::S2M_Done, size);
    } catch (...) {
        // The host broke the link off: what the refusing cases expect.
    }
}

} // namespace

TEST(HostSession, PutBandsLandWhereTheWorkerSentThem)
{
    struct Case {
        PutBand band;
        bool locked;
        bool accepted;
    };
    const Case cases[] = {
        {{1, 0, 3, 2, HostSim::kHostRed}, false, true}, // narrower than the image
        {{2, 1, 5, 3, HostSim::kHostMask}, false, true}, // the mask is the alpha
        {{0, 2, 5, 3, HostSim::kHostAlpha}, false, true},
        {{0, 0, 5, 3, HostSim::kHostAlpha}, true, false},
        {{0, 0, 5, 3, HostSim::kHostMask}, true, false},
        {{0, 1, 5, 4, HostSim::kHostRed}, false, false}, // one row past the image
        {{1, 0, 6, 3, HostSim::kHostRed}, false, false}, // one column past
        {{0, -1, 5, 2, HostSim::kHostRed}, false, false}, // one row above
    };
    QImage picture(5, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            picture.setPixel(x, y, qRgba(10 + x, 20 + y, 30, 40 + x + 5 * y));
    // Differs from every level in the picture, whose channels hold 10 … 14, 20 … 22, 30 and 40 …
    // 54. A sample that was overwritten can thus be told from one that was not.
    const std::uint8_t put = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.band.channel) + (c.locked ? " locked" : "") + " [" + std::to_string(c.band.left) +
                     "," + std::to_string(c.band.top) + "," + std::to_string(c.band.right) + "," +
                     std::to_string(c.band.bottom) + "]");
        UniqueLink link;
        HostSim::HostOptions o;
        o.linkName = link.name;
        o.broker = quickLink();
        // A refused band leaves the worker waiting for its answer until the limit.
        if (!c.accepted)
            o.broker.answerLimit = std::chrono::milliseconds(1500);
        o.image = HostSim::hostImageFromQImage(picture, HostSim::HostMode::RGB, 1, true);
        o.image->alphaLocked = c.locked;
        o.runs = 1;
        // Copied before the run, as the checks below compare every sample of every channel with
        // it, not just those in the band. This also catches a put that spills into another plane.
        const HostSim::HostImage before = *o.image;
        const HostSim::HostReport report = runWithWorker(o, [&] { putBandWorker(link.name, c.band, put, o.broker); });
        EXPECT_EQ(report.ok, c.accepted) << report.error;
        if (!c.accepted)
            continue;
        ASSERT_TRUE(report.image);
        // A put to the mask channel lands in the alpha plane, so the change is looked for there.
        const int plane = c.band.channel == HostSim::kHostMask ? HostSim::kHostAlpha : c.band.channel;
        for (const auto& [id, samples] : before.channels)
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 5; ++x) {
                    // The same half-open edges as in the request: for {1, 0, 3, 2} columns 1 and 2
                    // of rows 0 and 1 change, and column 3 does not.
                    const bool inBand =
                        id == plane && x >= c.band.left && x < c.band.right && y >= c.band.top && y < c.band.bottom;
                    EXPECT_EQ(report.image->channels.at(id)[std::size_t(y * 5 + x)],
                              inBand ? put : samples[std::size_t(y * 5 + x)])
                        << id << " " << x << "," << y;
                }
    }
}

TEST(HostSession, DeepPicturesRoundToTheHostsLevels)
{
    // 40000 / 65535 of 255 is 155.6: the nearest 8-bit level is 156.
    QImage picture(1, 1, QImage::Format_RGBA64);
    // Levels that 8 bits cannot hold exactly, apart from the full blue: 1000 / 65535 × 255 is 3.9
    // and has to become 4, where cutting off the fraction would give 3.
    reinterpret_cast<QRgba64*>(picture.scanLine(0))[0] = QRgba64::fromRgba64(40000, 1000, 65535, 30000);
    const HostSim::HostImage host = HostSim::hostImageFromQImage(picture, HostSim::HostMode::RGB, 1, true);
    const std::pair<int, double> expected[] = {
        {HostSim::kHostRed, 40000}, {HostSim::kHostGreen, 1000}, {HostSim::kHostBlue, 65535}, {HostSim::kHostAlpha, 30000}};
    for (const auto& [id, v] : expected)
        EXPECT_EQ(host.channels.at(id)[0], std::lround(v / 65535.0 * 255.0)) << id;
    // A 16-bit host comes back as a 16-bit picture, every level kept.
    const QImage back =
        HostSim::hostImageToQImage(HostSim::hostImageFromQImage(picture, HostSim::HostMode::RGB, 2, true));
    const QRgba64 p = reinterpret_cast<const QRgba64*>(back.convertToFormat(QImage::Format_RGBA64).constScanLine(0))[0];
    EXPECT_EQ(p.red(), 40000);
    EXPECT_EQ(p.green(), 1000);
    EXPECT_EQ(p.blue(), 65535);
    EXPECT_EQ(p.alpha(), 30000);
    // Float samples: NaN is written as 0; without alpha the picture is opaque.
    HostSim::HostImage floats = HostSim::hostImageFromQImage(picture, HostSim::HostMode::RGB, 4, false);
    const float nan = std::nanf("");
    // Replaces red alone, so the checks on green and alpha show that the NaN does not affect the
    // other channels of the same pixel.
    std::memcpy(floats.channels.at(HostSim::kHostRed).data(), &nan, sizeof nan);
    const QRgba64 f = reinterpret_cast<const QRgba64*>(
        HostSim::hostImageToQImage(floats).convertToFormat(QImage::Format_RGBA64).constScanLine(0))[0];
    EXPECT_EQ(f.red(), 0);
    // A float represents every 16-bit level closely enough to bring it back unchanged, so no
    // tolerance is needed.
    EXPECT_EQ(f.green(), 1000);
    EXPECT_EQ(f.alpha(), 65535);
}

namespace {

// A stand-in worker that answers one run by getting one band into `got`.
void getBandWorker(const std::string& link, const PutBand& b, int sampleSize, std::vector<std::uint8_t>& got)
{
    try {
        OXB::Broker broker(link, false, std::string(), quickLink());
        if (broker.msg_id() != OXB::M2S_Run)
            return;
        const BandRequest request = bandRequest(b);
        // The buffer needs its full size beforehand, since the block is received into it by
        // length. On each failing path it is emptied again, so that a broken transfer cannot pass
        // for a band of zeros.
        got.assign(std::size_t((b.right - b.left) * (b.bottom - b.top) * sampleSize), 0);
        // The direction is the reverse of a put: the worker sends only the request, and the host
        // replies with the samples as a data block.
        if (!broker.send_message(OXB::S2M_GetChannel, request.data(), request.size()) ||
            !broker.receive_data_block(got.data(), got.size())) {
            got.clear();
            return;
        }
        const std::uint32_t size = OXB::writeDone(broker.data(), OXB::Broker::capacity(), 0, "", "");
        broker.send_final_message(OXB::S2M_Done, size);
    } catch (...) {
        got.clear();
    }
}

} // namespace

TEST(HostSession, GetBandsCarryTheSamplesOfTheirRectangle)
{
    QImage picture(5, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            picture.setPixel(x, y, qRgba(10 + x, 20 + y, 30 + x * y, 40 + x + 5 * y));
    struct Case {
        PutBand band;
        int sampleSize;
        std::function<int(QRgb)> sample;
    };
    // 16-bit samples of an 8-bit picture: each level times 257, little-endian.
    const Case cases[] = {
        {{1, 1, 4, 3, HostSim::kHostGreen}, 1, [](QRgb p) { return qGreen(p); }},
        {{0, 2, 5, 3, HostSim::kHostAlpha}, 1, [](QRgb p) { return qAlpha(p); }},
        {{2, 0, 3, 3, HostSim::kHostBlue}, 1, [](QRgb p) { return qBlue(p); }},
        {{0, 0, 5, 3, HostSim::kHostRed}, 1, [](QRgb p) { return qRed(p); }},
        {{1, 1, 4, 3, HostSim::kHostGreen}, 2, [](QRgb p) { return qGreen(p) * 257; }},
        {{2, 0, 5, 2, HostSim::kHostAlpha}, 2, [](QRgb p) { return qAlpha(p) * 257; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.band.channel) + " / " + std::to_string(c.sampleSize));
        UniqueLink link;
        HostSim::HostOptions o;
        o.linkName = link.name;
        o.broker = quickLink();
        o.image = HostSim::hostImageFromQImage(picture, HostSim::HostMode::RGB, c.sampleSize, true);
        o.runs = 1;
        // Filled by the worker's thread and read here only after runWithWorker has joined that
        // thread, so it needs no lock.
        std::vector<std::uint8_t> got;
        const HostSim::HostReport report =
            runWithWorker(o, [&] { getBandWorker(link.name, c.band, c.sampleSize, got); });
        ASSERT_TRUE(report.ok) << report.error;
        std::vector<std::uint8_t> want;
        // Builds the expected block row by row without padding, low byte first. For a 16-bit
        // sample of level 21 the value is 21 × 257 = 5397, which gives the bytes 21 and 21.
        for (int y = c.band.top; y < c.band.bottom; ++y)
            for (int x = c.band.left; x < c.band.right; ++x)
                for (int byte = 0; byte < c.sampleSize; ++byte)
                    want.push_back(std::uint8_t(c.sample(picture.pixel(x, y)) >> (8 * byte)));
        EXPECT_EQ(got, want);
    }
}

TEST(HostSession, TheDepthOfAPictureReadGivesTheSampleSizeOfTheRun)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("in.png");
    QImage picture(2, 2, QImage::Format_ARGB32);
    picture.fill(qRgba(1, 2, 3, 4));
    ASSERT_TRUE(picture.save(path));
    for (const auto& [depth, sampleSize] : {std::pair{8, 1}, std::pair{16, 2}, std::pair{32, 4}}) {
        SCOPED_TRACE(depth);
        UniqueLink link;
        HostSim::HostOptions o;
        o.linkName = link.name;
        o.broker = quickLink();
        o.inPath = path.toStdString();
        // Given in bits per sample, whereas the run request carries bytes per sample. Here the
        // host reads the picture from inPath itself, so this value and not the file's own depth
        // decides the sample size.
        o.depth = depth;
        int seen = 0;
        const HostSim::HostReport report = runWithWorker(o, [&] {
            OXB::Broker broker(link.name, false, std::string(), quickLink());
            if (broker.msg_id() != OXB::M2S_Run)
                return;
            // Read before the answer is prepared, because writeDone writes into the same buffer
            // the request lies in.
            seen = OXB::parseRunRequest(broker.data(), broker.msg_size()).record.sampleSize;
            const std::uint32_t size = OXB::writeDone(broker.data(), OXB::Broker::capacity(), 1, "", "");
            broker.send_final_message(OXB::S2M_Done, size);
        });
        // The worker answered with 1, a cancelled run; for the session as a whole that is still a
        // good end.
        EXPECT_TRUE(report.ok) << report.error;
        EXPECT_EQ(seen, sampleSize);
    }
}

namespace {

// A stand-in worker that answers a run with one raw message.
void strayWorker(const std::string& link, std::uint32_t id, const std::vector<std::uint8_t>& payload)
{
    try {
        OXB::BrokerOptions o = quickLink();
        // After a message the host refuses, the worker waits for an answer that does not come. The
        // shorter limit ends that wait after 1.5 s instead of a minute.
        o.answerLimit = std::chrono::milliseconds(1500);
        OXB::Broker broker(link, false, std::string(), o);
        if (broker.msg_id() == OXB::M2S_Run)
            broker.send_message(id, payload.empty() ? nullptr : payload.data(), std::uint32_t(payload.size()));
    } catch (...) {
        // The host broke the link off.
    }
}

} // namespace

TEST(HostSession, BandRequestsItCannotServeAndStrayMessagesEndTheRun)
{
    // Each request has one thing wrong: a channel the image lacks, no columns because left equals
    // right, or no rows because top equals bottom. The one named inside is valid and becomes wrong
    // only when cut to 19 of its 20 bytes below.
    const BandRequest noChannel = bandRequest({0, 0, 2, 2, 99});
    const BandRequest inside = bandRequest({0, 0, 2, 2, HostSim::kHostRed});
    const BandRequest noColumns = bandRequest({1, 0, 1, 2, HostSim::kHostRed});
    const BandRequest noRows = bandRequest({0, 1, 2, 1, HostSim::kHostRed});
    struct Case {
        std::uint32_t id;
        std::vector<std::uint8_t> payload;
        const char* error;
    };
    const Case cases[] = {
        {OXB::S2M_GetChannel, std::vector<std::uint8_t>(inside.begin(), inside.begin() + 19),
         "S2M_GetChannel: band request of 19 bytes"},
        {OXB::S2M_GetChannel, std::vector<std::uint8_t>(noChannel.begin(), noChannel.end()),
         "S2M_GetChannel: the image has no channel 99"},
        {OXB::S2M_PutChannel, std::vector<std::uint8_t>(noChannel.begin(), noChannel.end()),
         "S2M_PutChannel: the image has no channel 99"},
        {OXB::S2M_ClearToSend, {}, "unexpected message 520 during a run"},
        // Empty bands: their stream would carry nothing, and the request would stay in the pad.
        {OXB::S2M_GetChannel, std::vector<std::uint8_t>(noColumns.begin(), noColumns.end()),
         "S2M_GetChannel: band [1,0,1,2] outside the image"},
        {OXB::S2M_GetChannel, std::vector<std::uint8_t>(noRows.begin(), noRows.end()),
         "S2M_GetChannel: band [0,1,2,1] outside the image"},
    };
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(qRgba(1, 2, 3, 4));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        UniqueLink link;
        HostSim::HostOptions o;
        o.linkName = link.name;
        o.broker = quickLink();
        o.image = HostSim::hostImageFromQImage(picture, HostSim::HostMode::RGB, 1, true);
        const HostSim::HostReport report = runWithWorker(o, [&] { strayWorker(link.name, c.id, c.payload); });
        EXPECT_FALSE(report.ok);
        EXPECT_EQ(report.error, c.error);
        // Neither counter has moved: the request is refused before any sample data goes either
        // way.
        EXPECT_EQ(report.channelsSent + report.channelsReceived, 0);
    }
}

TEST(HostSession, AWorkerThatDiesDuringARunIsReportedAndTheDocumentStays)
{
    QImage picture(5, 3, QImage::Format_ARGB32);
    picture.fill(qRgba(10, 20, 30, 128));
    // The worker reads red, green, blue and alpha: it dies before the first
    // or the last of the four streams reaches it.
    for (int streamsBeforeDeath : {0, 3}) {
        SCOPED_TRACE(streamsBeforeDeath);
        QTemporaryDir dir;
        UniqueLink link;
        HostSim::HostOptions o = hostOptions(link);
        o.broker.livenessStep = std::chrono::milliseconds(50); // notice the dead worker soon
        o.image = HostSim::hostImageFromQImage(picture, HostSim::HostMode::RGB, 1, true);
        o.outPath = dir.filePath("out.png").toStdString();
        std::int64_t worker = 0;
        // Starts the real worker program with the argument the host passes, and keeps its process
        // id so that the hook below can kill it.
        o.broker.startChild = [&](const std::string& path, const std::string& argument) {
            return worker = Platform::startProcess(path, {argument});
        };
        int streams = 0;
        // Called in the host for each message it sends. The id is tested first, so streams counts
        // only data streams: with 0 the worker is killed at the first of them, with 3 at the
        // fourth. SIGKILL cannot be caught, so the worker has no chance to close the link.
        o.broker.onSend = [&](std::uint32_t id, std::uint32_t, std::uint32_t) {
            if (id == OXB::M2S_DataStream && streams++ == streamsBeforeDeath)
                ::kill(pid_t(worker), SIGKILL);
        };
        const HostSim::HostReport report = HostSim::runHost(o);
        EXPECT_FALSE(report.ok);
        EXPECT_EQ(report.error, "the worker ended during a channel transfer");
        EXPECT_TRUE(report.runs.empty());
        // The stream during which the worker died counts as sent, hence one more than the number
        // that came before it.
        EXPECT_EQ(report.channelsSent, streamsBeforeDeath + 1);
        ASSERT_TRUE(report.workerExit);
        EXPECT_TRUE(report.workerExit->signalled);
        EXPECT_EQ(report.workerExit->code, SIGKILL);
        ASSERT_TRUE(report.image);
        // Compares all planes with the image handed in: a session that broke off leaves the
        // document as it was, and the checks below show that no output file is written either.
        EXPECT_TRUE(report.image->channels == o.image->channels);
        EXPECT_EQ(report.appliedRun, 0);
        EXPECT_EQ(report.written, "");
        EXPECT_FALSE(QFile::exists(QString::fromStdString(o.outPath)));
    }
}
