// M2S_Run served end to end by the real message loop, with a stand-in
// window that applies, cancels or fails; the host runs on a thread.
#include "RunSupport.h"

#include "app/oxb/BridgeLog.h"
#include "app/oxb/Exceptions.h"
#include "app/oxb/ParameterText.h"
#include "platform/MessageBox.h"
#include "platform/Process.h"

#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <fstream>

using namespace Orvik::OXB;
using namespace RunSupport;

namespace {

enum class Action { Apply, Cancel, CloseWithError, RefuseThenApply, AskThenApply, FailInHandler, SilentInHandler, StayOpen };

// Does what a user would, once the event loop runs.
class StandInWindow : public QWidget {
public:
    // The window reports its outcome through code, which belongs to the caller and must outlive
    // the window. It starts as cancelled, so a plain close needs no further write to count as a
    // cancel.
    StandInWindow(std::uint16_t* code, Action action) : code_(code)
    {
        *code = kRunCancelled;
        // The zero timer puts the action off until an event loop runs, after createWindow has
        // returned. Acting here would close a window the run does not have yet. With this as
        // context, the timer is dropped if the window goes first.
        QTimer::singleShot(0, this, [this, action] { act(action); });
    }

protected:
    // With neither flag set the event keeps its default, accepted, and the window closes. A flag
    // is cleared before anything else happens, so it affects one close and a later one goes
    // through.
    void closeEvent(QCloseEvent* event) override
    {
        if (refuseClose_) {
            refuseClose_ = false;
            event->ignore();
            // The refused close returns first and the window stays open with the code still at
            // cancelled. The later Apply sets it to 0 and closes again, this time unhindered. A
            // run that took the first close for the end would answer 1 instead of 0.
            QTimer::singleShot(0, this, [this] { act(Action::Apply); });
        } else if (askOnClose_) {
            // A question box: a modal loop runs before the answer.
            askOnClose_ = false;
            // For 20 ms the close is under way but undecided, with the code still at cancelled.
            // Since the nested loop also serves other events, a run that read the code before this
            // handler finished would answer 1 instead of 0.
            QEventLoop question;
            QTimer::singleShot(20, &question, &QEventLoop::quit);
            question.exec();
            *code_ = 0;
            event->accept();
        }
    }

private:
    // Runs from a timer, inside the event loop. The code must be set before close(), because
    // closing is what lets the run go on and read it.
    void act(Action action)
    {
        switch (action) {
        case Action::Apply:
            *code_ = 0;
            close();
            break;
        case Action::Cancel:
            close();
            break;
        case Action::CloseWithError:
            *code_ = 3; // neither applied nor cancelled
            close();
            break;
        case Action::RefuseThenApply:
            refuseClose_ = true;
            close();
            break;
        case Action::AskThenApply:
            askOnClose_ = true;
            close();
            break;
        case Action::FailInHandler:
            // The exception is handed over as a pointer instead of thrown, since Qt does not
            // support exceptions passing through its event loop. Its text ends up in the error
            // field of the reply with result 2.
            endRunWithException(std::make_exception_ptr(std::runtime_error("late failure")));
            break;
        case Action::SilentInHandler:
            // The silent kind counts as a cancel: result 1 and an empty error text.
            endRunWithException(std::make_exception_ptr(silent_exception()));
            break;
        case Action::StayOpen:
            // Only something outside the window ends the run; past a bound the
            // window gives up, so a fault fails the test instead of hanging it.
            QTimer::singleShot(60000, this, [this] { close(); });
            break;
        }
    }
    std::uint16_t* code_;
    bool refuseClose_ = false;
    bool askOnClose_ = false;
};

// Builds hooks whose window performs the given action. The optional counter tells how often a
// window was asked for, which shows whether a request was refused before that point. It is kept as
// a pointer, so it must outlive the link.
WorkerHooks hooksFor(Action action, int* windows = nullptr)
{
    WorkerHooks hooks;
    hooks.createWindow = [action, windows](std::uint16_t* code) -> std::unique_ptr<QWidget> {
        if (windows)
            ++*windows;
        return std::make_unique<StandInWindow>(code, action);
    };
    return hooks;
}

const RunRecord kImage = record(4, 3, 1, 2, true);

// Gives the pid of a process that has already ended. The test's host is a thread of the same
// process, so its real pid would stay alive throughout; writing this one into the pad is how a
// test lets the host die. Without the wait the child might still be running when the pid is looked
// at.
std::int64_t deadPid()
{
    const auto pid = Orvik::Platform::startProcess("/bin/true", {});
    Orvik::Platform::waitForChild(pid, std::chrono::seconds(10));
    return pid;
}

} // namespace

TEST(RunLoop, EachOutcomeOfTheWindowIsAnsweredInDone)
{
    struct Case {
        Action action;
        std::string params;
        Done done;
    };
    // As in the worker: only the run's own watcher ends the loop.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Indented by one blank on purpose: the applied case expects four, which shows that the text
    // was parsed and written anew, not passed through. The other outcomes must return no
    // parameters even though some were sent.
    const std::string twoKeys = "first 1\nsecond\n{\n child \"two words\"\n}\n";
    const Case cases[] = {
        {Action::Cancel, twoKeys, {1, "", ""}},
        {Action::CloseWithError, twoKeys, {2, "", ""}},
        {Action::Apply, twoKeys, {0, "", "first 1\nsecond\n{\n    child \"two words\"\n}\n"}},
        {Action::Apply, "", {0, "", ""}},
        {Action::RefuseThenApply, "", {0, "", ""}},
        {Action::AskThenApply, "", {0, "", ""}},
        {Action::FailInHandler, twoKeys, {2, "late failure", ""}},
        {Action::SilentInHandler, twoKeys, {1, "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params + " / " + std::to_string(int(c.action)));
        Done done;
        const int code = runLink(
            [&](Broker& master) {
                // A failed ASSERT leaves just this lambda, so the checks after runLink still run,
                // on a Done that was not filled.
                ASSERT_TRUE(sendRun(master, payload(kImage, c.params)));
                done = readDone(master);
            },
            hooksFor(c.action));
        EXPECT_EQ(code, 0);
        EXPECT_EQ(done.result, c.done.result);
        EXPECT_EQ(done.error, c.done.error);
        EXPECT_EQ(done.parameters, c.done.parameters);
    }
}

// Here the exception comes straight out of createWindow, before there is any window to close. The
// worker must still answer with result 2 and then end normally with code 0.
TEST(RunLoop, AnExceptionFromTheWindowGivesResultTwoWithItsText)
{
    WorkerHooks hooks;
    hooks.createWindow = [](std::uint16_t*) -> std::unique_ptr<QWidget> { throw std::runtime_error("boom"); };
    Done done;
    EXPECT_EQ(runLink([&](Broker& master) { ASSERT_TRUE(sendRun(master, payload(kImage, "a 1\n"))); done = readDone(master); },
                      hooks),
              0);
    EXPECT_EQ(done.result, 2u);
    EXPECT_EQ(done.error, "boom");
    EXPECT_EQ(done.parameters, "");
}

TEST(RunLoop, ManyRunsOnOneLinkEachWithItsOwnSettingsRootAndStart)
{
    WorkerHooks hooks = hooksFor(Action::Apply);
    std::vector<QString> roots;
    int starts = 0;
    hooks.setSettingsRoot = [&](const QString& root) { roots.push_back(root); };
    // The record must already be in place when this hook is called, which the width of 4 from
    // kImage confirms.
    hooks.runStarting = [&] {
        ++starts;
        EXPECT_EQ(runRecord().width, 4);
    };
    std::vector<Done> answers;
    EXPECT_EQ(runLink(
                  [&](Broker& master) {
                      for (int i = 0; i < 3; ++i) {
                          ASSERT_TRUE(sendRun(master, payload(kImage, "", "doc.psd")));
                          answers.push_back(readDone(master));
                      }
                  },
                  hooks),
              0);
    ASSERT_EQ(answers.size(), 3u);
    for (const Done& d : answers)
        EXPECT_EQ(d.result, 0u);
    EXPECT_EQ(starts, 3);
    // Two calls per run, three runs: the product's root is set for the run and the empty root is
    // put back after it. Without the second call, settings read between runs would still use the
    // product's root.
    ASSERT_EQ(roots.size(), 6u);
    EXPECT_EQ(roots[0], "Filters/OXB/Quillmere");
    EXPECT_EQ(roots[1], "");
    EXPECT_EQ(hostFileNameBytes(), "doc.psd");
}

// The answer limit bounds the wait for a reply, not the idle time between runs. The worker's limit
// is 150 ms and the host pauses for 600 ms, so a worker that applied the limit while idle would be
// gone before the second request.
TEST(RunLoop, AfterDoneTheWorkerWaitsLongerThanTheAnswerLimit)
{
    BrokerOptions worker = TestLink::fastOptions(std::chrono::milliseconds(150));
    std::vector<Done> answers;
    EXPECT_EQ(runLink(
                  [&](Broker& master) {
                      for (int i = 0; i < 2; ++i) {
                          if (i == 1)
                              std::this_thread::sleep_for(std::chrono::milliseconds(600));
                          ASSERT_TRUE(sendRun(master, payload(kImage)));
                          answers.push_back(readDone(master));
                      }
                  },
                  hooksFor(Action::Cancel), worker),
              0);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[1].result, 1u);
}

// Sends malformed requests one after another over a single link. Each must be answered with result
// 2 and a text, and the good request at the end shows that the worker is still serving.
TEST(RunLoop, ABadRecordEndsOnlyThatRun)
{
    std::vector<std::uint8_t> tooLong = payload(kImage, "k 1\n");
    // Bytes 16 to 19 hold the parameter length, little-endian, so these four make it 2147483647
    // while the message carries only a few bytes of text.
    std::memcpy(tooLong.data() + 16, "\xff\xff\xff\x7f", 4); // parameter length past the message
    RunRecord huge = kImage;
    huge.height = -5;
    RunRecord unterminated = kImage;
    std::memset(unterminated.productName, 'Q', sizeof unterminated.productName);
    RunRecord wide = kImage;
    wide.width = (1 << 20) + 1;
    // The plain 79 bytes are one short of the 80-byte record, so not even the fixed part can be
    // read. The wide image has a side of 1048577, one above the accepted 1048576.
    const std::vector<std::uint8_t> bad[] = {tooLong, payload(huge), payload(unterminated),
                                             std::vector<std::uint8_t>(79, 0), payload(wide)};
    const std::size_t badCount = sizeof bad / sizeof bad[0];
    int windows = 0;
    std::vector<Done> answers;
    EXPECT_EQ(runLink(
                  [&](Broker& master) {
                      for (const auto& bytes : bad) {
                          ASSERT_TRUE(master.send_message(M2S_Run, bytes.data(), std::uint32_t(bytes.size())));
                          answers.push_back(readDone(master));
                      }
                      // A message size beyond the data area.
                      ASSERT_TRUE(master.send_prepared_message(M2S_Run, 0x4000C01));
                      answers.push_back(readDone(master));
                      ASSERT_TRUE(sendRun(master, payload(kImage)));
                      answers.push_back(readDone(master));
                  },
                  hooksFor(Action::Apply, &windows)),
              0);
    ASSERT_EQ(answers.size(), badCount + 2);
    // The bound includes badCount itself, because the oversized message follows the five bad
    // records: answers 0 to 5 are failures and answer 6 is the good run.
    for (std::size_t i = 0; i <= badCount; ++i) {
        EXPECT_EQ(answers[i].result, 2u) << i;
        EXPECT_NE(answers[i].error, "") << i;
    }
    EXPECT_EQ(answers[badCount].error, "Broker: message size 67111937 exceeds the data area");
    EXPECT_EQ(answers[badCount + 1].result, 0u);
    // Only the good run got as far as a window; the others were turned down before one was
    // created.
    EXPECT_EQ(windows, 1);
}

TEST(RunLoop, ImagesAndParametersBeyondTheLimitsEndOnlyThatRun)
{
    // Puts the leaves inside depth nested blocks, with a line break after each brace. Leaves and
    // depth vary separately, so a text can be small as sent and still grow large once it is
    // indented.
    const auto nested = [](int depth, int leaves = 1, const std::string& leaf = "leaf 1\n") {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "k\n{\n";
        for (int i = 0; i < leaves; ++i)
            text += leaf;
        for (int i = 0; i < depth; ++i)
            text += "}\n";
        return text;
    };
    // The reply that outgrows the data area starts as 540384 bytes, under the limit of 1048576.
    // Written back, each of its 270000 leaves sits 64 levels deep behind 256 blanks, and these
    // blanks alone make 69120000 bytes, more than the 67111936 the data area holds.
    struct Case {
        RunRecord record;
        std::string params;
        std::uint32_t result;
        std::string error;
    };
    // 64 MiB of memory: an image may take 32 MiB.
    const Case cases[] = {
        {record(4096, 4096, 1, 4, true), "", 2, "image too large: 4096 \u00d7 4096"},
        {record(1 << 20, 1 << 20, 1, 4, true), "", 2, "image too large: 1048576 \u00d7 1048576"},
        // Four float channels in 64 x 64 tiles: 512 tiles are just over, 496 under.
        {record(2048, 1024, 1, 4, true), "", 2, "image too large: 2048 \u00d7 1024"},
        {record(1984, 1024, 1, 4, true), "", 0, ""},
        {record(4, 3, 1, 2, true), nested(kMaxParameterDepth + 1), 2, "run parameters nested deeper than 64 levels"},
        {record(4, 3, 1, 2, true), "k " + std::string(kMaxParameterBytes, 'v') + "\n", 2,
         "run parameters of 1048579 bytes exceed the limit of 1048576"},
        {record(4, 3, 1, 2, true), nested(kMaxParameterDepth), 0, ""},
        // Braces in quotes and comments open no block.
        {record(4, 3, 1, 2, true), "k \"" + std::string(100, '{') + "\" ; " + std::string(100, '{') + "\n", 0, ""},
        // Within the limits, but indented four blanks a level it outgrows the data area.
        {record(4, 3, 1, 2, true), nested(kMaxParameterDepth, 270000, "a\n"), 2,
         "The parameter text is too large for the reply"},
    };
    WorkerHooks hooks = hooksFor(Action::Apply);
    // A fixed amount keeps the outcome independent of the machine. Half of it is 33554432 bytes.
    // With 8-byte pointers a float tile takes 16392 bytes, so 512 tiles in four channels need
    // 33570816 and are refused, while 496 tiles need 32521728 and pass.
    hooks.physicalMemory = [] { return std::uint64_t(64) << 20; };
    std::vector<Done> answers;
    EXPECT_EQ(runLink(
                  [&](Broker& master) {
                      for (const Case& c : cases) {
                          ASSERT_TRUE(sendRun(master, payload(c.record, c.params)));
                          answers.push_back(readDone(master));
                      }
                  },
                  hooks),
              0);
    ASSERT_EQ(answers.size(), sizeof cases / sizeof cases[0]);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        EXPECT_EQ(answers[i].result, cases[i].result) << i;
        EXPECT_EQ(answers[i].error, cases[i].error) << i;
    }
    // The deepest text allowed comes back as it was read.
    EXPECT_EQ(readParameterText(answers[6].parameters), readParameterText(nested(kMaxParameterDepth)));
}

// The worker's own output must be valid input for it. A key such as #key written without quotes
// would look like a directive when it came back, and the second run would be refused.
TEST(RunLoop, ParametersTheWorkerReturnsAreReadBackByIt)
{
    // Keys the host may send quoted, which would start a line with '#' unquoted.
    const std::string params = "\"#key\" 1\nouter\n{\n  \"#inner\" \"#value\"\n}\n";
    std::vector<Done> answers;
    EXPECT_EQ(runLink(
                  [&](Broker& master) {
                      ASSERT_TRUE(sendRun(master, payload(kImage, params)));
                      answers.push_back(readDone(master));
                      // A host that echoes the returned text back.
                      ASSERT_TRUE(sendRun(master, payload(kImage, answers.back().parameters)));
                      answers.push_back(readDone(master));
                  },
                  hooksFor(Action::Apply)),
              0);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].result, 0u);
    EXPECT_EQ(answers[1].result, 0u);
    // The second pass must change nothing, so the texts are compared directly. The first reply
    // differs from the request in its indentation, which is why that comparison is made on the
    // parsed trees.
    EXPECT_EQ(answers[1].parameters, answers[0].parameters);
    EXPECT_EQ(readParameterText(answers[0].parameters), readParameterText(params));
}

TEST(RunLoop, AHostThatDiesWhileTheWindowIsOpenEndsTheWorker)
{
    std::string linkName;
    bool padLeft = true;
    std::uint32_t answer = 0;
    WorkerHooks hooks = hooksFor(Action::StayOpen);
    // A copy taken before the hook is replaced. Calling hooks.createWindow from inside the new
    // function would call that function again without end.
    const auto create = hooks.createWindow;
    hooks.createWindow = [&](std::uint16_t* code) {
        // The host dies once the window is up.
        __atomic_store_n(&currentBroker()->pad()->masterPid, std::uint64_t(deadPid()), __ATOMIC_SEQ_CST);
        return create(code);
    };
    EXPECT_EQ(runLink(
                  [&](Broker& master) {
                      ASSERT_TRUE(sendRun(master, payload(kImage)));
                      answer = master.msg_id();
                      // Looked up while the host's function is still running, so the pad's absence
                      // is not owed to a clean-up at the end of the test. The flag starts as true,
                      // so a check that was never reached fails as well.
                      padLeft = TestLink::padExists(currentLinkName());
                  },
                  hooks),
              1);
    EXPECT_EQ(answer, S2M_Quit); // no S2M_Done: the worker ended
    EXPECT_FALSE(padLeft);
}

// The previous death happens before the first look at the host from an open window. This one comes
// later, so a worker that checked once and then relied on the result would leave the window open.
TEST(RunLoop, AHostThatDiesLongAfterTheWindowOpenedEndsTheWorker)
{
    WorkerHooks hooks = hooksFor(Action::StayOpen);
    const auto create = hooks.createWindow;
    hooks.createWindow = [&](std::uint16_t* code) {
        auto window = create(code);
        // The host dies only after the bridge has found it alive several times.
        Broker* broker = currentBroker();
        // Ten liveness steps, which is 200 ms for a step of 20 ms. The window is the timer's
        // context, so the pad is not touched through the broker pointer if the window has already
        // gone.
        QTimer::singleShot(int(10 * broker->livenessStep().count()), window.get(), [broker] {
            __atomic_store_n(&broker->pad()->masterPid, std::uint64_t(deadPid()), __ATOMIC_SEQ_CST);
        });
        return window;
    };
    std::uint32_t answer = 0;
    EXPECT_EQ(runLink(
                  [&](Broker& master) {
                      ASSERT_TRUE(sendRun(master, payload(kImage)));
                      answer = master.msg_id();
                  },
                  hooks),
              1);
    EXPECT_EQ(answer, S2M_Quit);
}

// With a hostGone hook set, the news goes to the window along with the time it may take. The hook
// throws here to show that a failure in it does not keep the worker from ending with code 1.
TEST(RunLoop, AHostThatDiesWhileTheWindowIsOpenIsToldThroughTheWindow)
{
    WorkerHooks hooks = hooksFor(Action::StayOpen);
    const auto create = hooks.createWindow;
    QWidget* created = nullptr;
    hooks.createWindow = [&](std::uint16_t* code) {
        __atomic_store_n(&currentBroker()->pad()->masterPid, std::uint64_t(deadPid()), __ATOMIC_SEQ_CST);
        auto window = create(code);
        created = window.get();
        return window;
    };
    std::vector<std::pair<QWidget*, std::chrono::milliseconds>> told;
    hooks.hostGone = [&](QWidget* window, std::chrono::milliseconds limit) {
        told.emplace_back(window, limit);
        throw std::runtime_error("the window could not save"); // the worker ends all the same
    };
    BrokerOptions options = TestLink::fastOptions();
    options.hostGoneBoxLimit = std::chrono::milliseconds(1234);
    std::uint32_t answer = 0;
    EXPECT_EQ(runLink(
                  [&](Broker& master) {
                      ASSERT_TRUE(sendRun(master, payload(kImage)));
                      answer = master.msg_id();
                  },
                  hooks, options),
              1);
    EXPECT_EQ(answer, S2M_Quit);
    // One entry means the hook was called once, although it threw. The window is gone by now, so
    // its pointer serves for comparing addresses and must not be followed.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].first, created);
    EXPECT_EQ(told[0].second, std::chrono::milliseconds(1234));
}

// No hostGone hook is set in this test, so the worker shows its own message box. Nobody clicks it:
// the box has to close when its 200 ms are over, or the worker would hang.
TEST(RunLoop, TheBoxAboutADeadHostClosesByItselfAndTheWorkerEnds)
{
    // The box goes on screen as on a display nobody watches.
    Orvik::Platform::overrideHeadless(false);
    WorkerHooks hooks = hooksFor(Action::StayOpen);
    const auto create = hooks.createWindow;
    hooks.createWindow = [&](std::uint16_t* code) {
        __atomic_store_n(&currentBroker()->pad()->masterPid, std::uint64_t(deadPid()), __ATOMIC_SEQ_CST);
        return create(code);
    };
    int boxesSeen = 0;
    bool hadToAnswer = false;
    QTimer watcher;
    QMessageBox* seen = nullptr;
    QElapsedTimer up;
    // The box runs a modal loop, and timers keep firing inside it, so this watcher can look at the
    // box while the worker is blocked. A box already seen is recognised by its address and not
    // counted again.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->text().contains(QStringLiteral("host is not running anymore")))
            return;
        if (box != seen) {
            seen = box;
            ++boxesSeen;
            up.start();
        } else if (up.elapsed() > 20000) { // far beyond the box's own limit: nobody else will close it
            hadToAnswer = true;
            box->accept();
        }
    });
    watcher.start(5);
    BrokerOptions options = TestLink::fastOptions();
    options.hostGoneBoxLimit = std::chrono::milliseconds(200);
    EXPECT_EQ(runLink([&](Broker& master) { ASSERT_TRUE(sendRun(master, payload(kImage))); }, hooks, options), 1);
    // The override holds for the whole process, so it is lifted here for the tests that follow.
    Orvik::Platform::overrideHeadless(std::nullopt);
    EXPECT_EQ(boxesSeen, 1);
    EXPECT_FALSE(hadToAnswer);
}

// The area shrinks after the request was taken and before the reply is written, so the reply must
// go by the size at that later moment. Of 20 bytes the head takes 16, which leaves four for the
// text: "late failure" becomes "late".
TEST(RunLoop, AnAreaShrunkByTheHostCutsTheErrorText)
{
    WorkerHooks hooks = hooksFor(Action::FailInHandler);
    const auto create = hooks.createWindow;
    hooks.createWindow = [&](std::uint16_t* code) {
        __atomic_store_n(&currentBroker()->pad()->max_data_size_, 20u, __ATOMIC_SEQ_CST);
        return create(code);
    };
    Done done;
    EXPECT_EQ(runLink(
                  [&](Broker& master) {
                      ASSERT_TRUE(sendRun(master, payload(kImage)));
                      done = readDone(master);
                  },
                  hooks),
              0);
    EXPECT_EQ(done.result, 2u);
    EXPECT_EQ(done.error, "late");
}

// Unlike a malformed record, which costs one run, these requests end the worker itself: the host
// gets S2M_Quit in place of a Done, runLink returns 2 and no window is created.
TEST(RunLoop, RequestsTheWorkerRefusesEndIt)
{
    const std::string secret = std::string(std::getenv("ORVIK_TEST_ROOT") ? std::getenv("ORVIK_TEST_ROOT") : "/tmp") +
                               "/secret-" + std::to_string(::getpid()) + ".info";
    // The file really exists, so a refused include cannot be put down to a missing file. The pid
    // in its name keeps parallel test runs from removing each other's copy.
    std::ofstream(secret) << "password hunter2\n";
    RunRecord other = kImage;
    other.setProduct("Otherware");
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* why;
    };
    const Case cases[] = {
        {payload(other), "request mismatch"},
        {payload(kImage, "#include \"" + secret + "\"\n"), "include"},
        {payload(kImage, "  #include " + secret + "\nkey 1\n"), "indented include"},
        {payload(kImage, "key {\n"), "syntax error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        int windows = 0;
        std::uint32_t answer = 0;
        EXPECT_EQ(runLink(
                      [&](Broker& master) {
                          ASSERT_TRUE(master.send_message(M2S_Run, c.bytes.data(), std::uint32_t(c.bytes.size())));
                          // send_message has already waited for the worker's reply, so the pad
                          // holds its id here and no separate receive is needed.
                          answer = master.msg_id();
                      },
                      hooksFor(Action::Apply, &windows)),
                  2);
        EXPECT_EQ(answer, S2M_Quit);
        EXPECT_EQ(windows, 0);
    }
    std::remove(secret.c_str());
}
