// M2S_Run served end to end by the real message loop, with a stand-in
// window that applies, cancels or fails; the host runs on a thread.
#include "RunSupport.h"

#include "app/oxb/BridgeLog.h"
#include "app/oxb/Exceptions.h"

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <fstream>

using namespace Orvik::OXB;
using namespace RunSupport;

namespace {

enum class Action { Apply, Cancel, RefuseThenApply, FailInHandler, SilentInHandler };

// Does what a user would, once the event loop runs.
class StandInWindow : public QWidget {
public:
    StandInWindow(std::uint16_t* code, Action action) : code_(code)
    {
        *code = kRunCancelled;
        QTimer::singleShot(0, this, [this, action] { act(action); });
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (refuseClose_) {
            refuseClose_ = false;
            event->ignore();
            QTimer::singleShot(0, this, [this] { act(Action::Apply); });
        }
    }

private:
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
        case Action::RefuseThenApply:
            refuseClose_ = true;
            close();
            break;
        case Action::FailInHandler:
            endRunWithException(std::make_exception_ptr(std::runtime_error("late failure")));
            break;
        case Action::SilentInHandler:
            endRunWithException(std::make_exception_ptr(silent_exception()));
            break;
        }
    }
    std::uint16_t* code_;
    bool refuseClose_ = false;
};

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

} // namespace

TEST(RunLoop, EachOutcomeOfTheWindowIsAnsweredInDone)
{
    struct Case {
        Action action;
        std::string params;
        Done done;
    };
    const std::string twoKeys = "first 1\nsecond\n{\n child \"two words\"\n}\n";
    const Case cases[] = {
        {Action::Cancel, twoKeys, {1, "", ""}},
        {Action::Apply, twoKeys, {0, "", "first 1\nsecond\n{\n    child \"two words\"\n}\n"}},
        {Action::Apply, "", {0, "", ""}},
        {Action::RefuseThenApply, "", {0, "", ""}},
        {Action::FailInHandler, twoKeys, {2, "late failure", ""}},
        {Action::SilentInHandler, twoKeys, {1, "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params + " / " + std::to_string(int(c.action)));
        Done done;
        const int code = runLink(
            [&](Broker& master) {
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
    ASSERT_EQ(roots.size(), 6u);
    EXPECT_EQ(roots[0], "Filters/OXB/Quillmere");
    EXPECT_EQ(roots[1], "");
    EXPECT_EQ(hostFileNameBytes(), "doc.psd");
}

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

TEST(RunLoop, ABadRecordEndsOnlyThatRun)
{
    std::vector<std::uint8_t> tooLong = payload(kImage, "k 1\n");
    std::memcpy(tooLong.data() + 16, "\xff\xff\xff\x7f", 4); // parameter length past the message
    RunRecord huge = kImage;
    huge.height = -5;
    RunRecord unterminated = kImage;
    std::memset(unterminated.productName, 'Q', sizeof unterminated.productName);
    const std::vector<std::uint8_t> bad[] = {tooLong, payload(huge), payload(unterminated),
                                             std::vector<std::uint8_t>(79, 0)};
    int windows = 0;
    std::vector<Done> answers;
    EXPECT_EQ(runLink(
                  [&](Broker& master) {
                      for (const auto& bytes : bad) {
                          ASSERT_TRUE(master.send_message(M2S_Run, bytes.data(), std::uint32_t(bytes.size())));
                          answers.push_back(readDone(master));
                      }
                      ASSERT_TRUE(sendRun(master, payload(kImage)));
                      answers.push_back(readDone(master));
                  },
                  hooksFor(Action::Apply, &windows)),
              0);
    ASSERT_EQ(answers.size(), 5u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(answers[i].result, 2u) << i;
        EXPECT_NE(answers[i].error, "") << i;
    }
    EXPECT_EQ(answers[4].result, 0u);
    EXPECT_EQ(windows, 1);
}

TEST(RunLoop, RequestsTheWorkerRefusesEndIt)
{
    const std::string secret = std::string(std::getenv("ORVIK_TEST_ROOT") ? std::getenv("ORVIK_TEST_ROOT") : "/tmp") +
                               "/secret-" + std::to_string(::getpid()) + ".info";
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
                          answer = master.msg_id();
                      },
                      hooksFor(Action::Apply, &windows)),
                  2);
        EXPECT_EQ(answer, S2M_Quit);
        EXPECT_EQ(windows, 0);
    }
    std::remove(secret.c_str());
}
