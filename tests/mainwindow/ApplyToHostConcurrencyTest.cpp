// Apply end to end: the stand-in host on a thread, the message loop here
// with a small window that builds the run's document from the host image
// and applies it, and a user who answers the boxes.
#include "EndToEndSupport.h"

#include "document/WorkSpace.h"
#include "gui/OrvikMessageBox.h"
#include "mainwindow/ApplyToHost.h"
#include "mainwindow/DataUtils.h"
#include "mainwindow/HostDocument.h"
#include "mainwindow/HostImage.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"

#include <QLabel>

#include <cstring>
#include <deque>

using namespace Orvik;
using Orvik::MainWindow::ApplyOutcome;
using HostSim::HostImage;

namespace {

// How the user answers the next box.
enum class Answer { Yes, No, Ok, Escape };

// What the window did, for the test to check after the run.
struct ApplyScript {
    int attempts = 1;                 // presses of Apply, one after the other
    int failAtCall = -1;              // the send that fails in the first attempt (from 0)
    std::deque<Answer> answers;       // one per box, in order
    std::vector<QString> boxTexts;    // the boxes as they came
    std::vector<ApplyOutcome> outcomes;
    std::vector<std::uint16_t> codes;  // the result code after each attempt
    std::vector<std::vector<int>> sentIds; // per attempt, the channel ids sent
    bool stillOpen = false;           // the window was open after the last attempt
};

// The run's window, reduced to what Apply needs: the document built from the
// host image, and Apply pressed as soon as it is shown.
class ApplyProbeWindow : public QLabel {
public:
    ApplyProbeWindow(std::uint16_t* code, ApplyScript& script)
        : code_(code), script_(script), workspace_(3, false), data_(&workspace_)
    {
        *code_ = OXB::kRunCancelled;
        DataStorage::PixelPlane image;
        if (!OXB::readHostImage(image, true))
            throw std::runtime_error("Source image load error");
        MainWindow::buildHostDocument(data_, workspace_, image, nullptr, MainWindow::BackgroundRgba(),
                                      OXB::hostFileName());
        QTimer::singleShot(0, this, [this] { pressApply(); });
    }

private:
    void pressApply()
    {
        for (int attempt = 0; attempt < script_.attempts; ++attempt) {
            std::vector<int> ids;
            int calls = 0;
            const bool failing = attempt == 0 && script_.failAtCall >= 0;
            const auto send = [&](const DataStorage::DataChannel& c, int id, OXB::RectT<int> rect) {
                if (failing && calls++ == script_.failAtCall)
                    return false;
                ids.push_back(id);
                return OXB::putChannel(c, id, rect);
            };
            script_.outcomes.push_back(MainWindow::applyToHost(this, data_, code_, send));
            script_.sentIds.push_back(ids);
            script_.codes.push_back(*code_);
            if (script_.outcomes.back() == ApplyOutcome::Sent) {
                close();
                return;
            }
        }
        script_.stillOpen = isVisible();
        close();
    }

    std::uint16_t* code_;
    ApplyScript& script_;
    Document::WorkSpace workspace_;
    ::DataUtils data_;
};

// Answers each message box that comes up, in the script's order.
class BoxAnswerer : public QObject {
public:
    explicit BoxAnswerer(ApplyScript& script) : script_(script)
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { look(); });
        timer_.start();
    }

private:
    void look()
    {
        auto* box = qobject_cast<OrvikMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        script_.boxTexts.push_back(box->textLabel()->text());
        const Answer answer = script_.answers.empty() ? Answer::Escape : script_.answers.front();
        if (!script_.answers.empty())
            script_.answers.pop_front();
        switch (answer) {
        case Answer::Yes: box->button(QDialogButtonBox::Yes)->click(); break;
        case Answer::No: box->button(QDialogButtonBox::No)->click(); break;
        case Answer::Ok: box->button(QDialogButtonBox::Ok)->click(); break;
        case Answer::Escape: box->reject(); break;
        }
    }
    ApplyScript& script_;
    QTimer timer_;
};

// An RGB image of the given sample size with random colours and the alpha
// given per pixel (8-bit values; a 16-bit host gets them times 257, so the
// 8-bit mask made from them goes back unchanged).
HostImage applyImage(int sampleSize, int width, int height, int (*alpha)(int x, int y))
{
    HostImage image;
    image.width = width;
    image.height = height;
    image.sampleSize = sampleSize;
    std::uint32_t seed = 11;
    for (int id : {HostSim::kHostRed, HostSim::kHostGreen, HostSim::kHostBlue}) {
        std::vector<std::uint8_t>& c = image.channels[id];
        c.resize(std::size_t(width) * height * sampleSize);
        for (std::uint8_t& b : c) {
            seed = seed * 1664525u + 1013904223u;
            b = std::uint8_t(seed >> 24);
        }
    }
    std::vector<std::uint8_t>& a = image.channels[HostSim::kHostAlpha];
    a.resize(std::size_t(width) * height * sampleSize);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint16_t v = std::uint16_t(alpha(x, y) * (sampleSize == 2 ? 257 : 1));
            std::memcpy(&a[(std::size_t(y) * width + x) * sampleSize], &v, std::size_t(sampleSize));
        }
    return image;
}

int rampAlpha(int x, int y)
{
    return (x * 3 + y) & 255;
}
int opaqueAlpha(int, int)
{
    return 255;
}
int clearAlpha(int, int)
{
    return 0;
}

HostSim::HostReport applyRun(const HostImage& image, ApplyScript& script)
{
    OXB::WorkerHooks hooks = Orvik::MainWindow::pluginHooks();
    hooks.createWindow = [&script](std::uint16_t* code) -> std::unique_ptr<QWidget> {
        return std::make_unique<ApplyProbeWindow>(code, script);
    };
    BoxAnswerer answerer(script);
    HostSim::HostOptions options;
    options.image = image;
    return EndToEnd::run(options, hooks);
}

const QString kEmptyQuestion = QStringLiteral("There is no mask, the result will be empty.\nDo you want to continue ?");
const QString kSendError = QStringLiteral("Error saving image data back to host application");

} // namespace

TEST(ApplyToHost, SendsTheColoursBitExactAndTheMaskAsAlpha)
{
    for (int sampleSize : {1, 2}) {
        SCOPED_TRACE(sampleSize);
        const HostImage original = applyImage(sampleSize, 150, 90, rampAlpha); // several tiles each way
        ApplyScript script;
        const HostSim::HostReport report = applyRun(original, script);
        EXPECT_TRUE(report.ok) << report.error;
        ASSERT_EQ(report.runs.size(), 1u);
        EXPECT_EQ(report.runs[0].resultCode, 0u);
        EXPECT_TRUE(script.boxTexts.empty());
        ASSERT_EQ(script.outcomes, std::vector<ApplyOutcome>{ApplyOutcome::Sent});
        ASSERT_TRUE(report.image);
        // The foreground's own alpha was made opaque; what comes back is the mask.
        EXPECT_TRUE(report.image->channels == original.channels);
    }
}

TEST(ApplyToHost, UniformMaskAsksFirst)
{
    struct Case {
        const char* name;
        int (*alpha)(int, int);
        Answer answer;
        ApplyOutcome outcome;
        std::uint16_t code;       // the window's result code after Apply
        std::uint32_t hostResult; // what the run reports: 1 cancelled, 0 applied
    };
    const Case cases[] = {
        {"nothing dropped, No", opaqueAlpha, Answer::No, ApplyOutcome::Declined, OXB::kRunCancelled, 1},
        {"nothing dropped, box closed", opaqueAlpha, Answer::Escape, ApplyOutcome::Declined, OXB::kRunCancelled, 1},
        {"all dropped, Yes", clearAlpha, Answer::Yes, ApplyOutcome::Sent, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HostImage original = applyImage(1, 70, 40, c.alpha);
        ApplyScript script;
        script.answers = {c.answer};
        const HostSim::HostReport report = applyRun(original, script);
        EXPECT_TRUE(report.ok) << report.error;
        ASSERT_EQ(script.boxTexts.size(), 1u);
        EXPECT_EQ(script.boxTexts[0], kEmptyQuestion);
        ASSERT_EQ(script.outcomes, std::vector<ApplyOutcome>{c.outcome});
        EXPECT_EQ(script.codes, std::vector<std::uint16_t>{c.code});
        ASSERT_EQ(report.runs.size(), 1u);
        EXPECT_EQ(report.runs[0].resultCode, c.hostResult);
        ASSERT_TRUE(report.image);
        if (c.outcome == ApplyOutcome::Declined) {
            EXPECT_TRUE(script.stillOpen);
            EXPECT_EQ(report.channelsReceived, 0);
        } else {
            // Alpha 0 everywhere goes back as asked.
            EXPECT_TRUE(report.image->channels == original.channels);
        }
    }
}

TEST(ApplyToHost, FailedSendKeepsTheWindowAndARetrySendsEveryChannel)
{
    for (int failAt : {0, 2, 3}) {
        SCOPED_TRACE(failAt);
        const HostImage original = applyImage(2, 80, 70, rampAlpha);
        ApplyScript script;
        script.attempts = 2;
        script.failAtCall = failAt;
        script.answers = {Answer::Ok};
        const HostSim::HostReport report = applyRun(original, script);
        EXPECT_TRUE(report.ok) << report.error;
        ASSERT_EQ(script.boxTexts, std::vector<QString>{kSendError});
        ASSERT_EQ(script.outcomes, (std::vector<ApplyOutcome>{ApplyOutcome::Failed, ApplyOutcome::Sent}));
        EXPECT_EQ(script.codes, (std::vector<std::uint16_t>{OXB::kRunCancelled, 0}));
        ASSERT_EQ(script.sentIds.size(), 2u);
        EXPECT_EQ(int(script.sentIds[0].size()), failAt);
        EXPECT_EQ(script.sentIds[1],
                  (std::vector<int>{DataStorage::kChRed, DataStorage::kChGreen, DataStorage::kChBlue,
                                    DataStorage::kChAlpha}));
        ASSERT_EQ(report.runs.size(), 1u);
        EXPECT_EQ(report.runs[0].resultCode, 0u);
        ASSERT_TRUE(report.image);
        EXPECT_TRUE(report.image->channels == original.channels);
    }
}

TEST(ApplyToHost, FailedSendLeavesTheRunCancelled)
{
    const HostImage original = applyImage(1, 40, 30, rampAlpha);
    ApplyScript script;
    script.failAtCall = 1;
    script.answers = {Answer::Ok};
    const HostSim::HostReport report = applyRun(original, script);
    EXPECT_TRUE(report.ok) << report.error;
    ASSERT_EQ(script.outcomes, std::vector<ApplyOutcome>{ApplyOutcome::Failed});
    EXPECT_EQ(script.codes, std::vector<std::uint16_t>{OXB::kRunCancelled});
    EXPECT_TRUE(script.stillOpen);
    ASSERT_EQ(report.runs.size(), 1u);
    EXPECT_EQ(report.runs[0].resultCode, 1u);
}
