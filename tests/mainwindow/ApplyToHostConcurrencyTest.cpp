// Apply end to end: the stand-in host on a thread, the message loop here
// with the real main window, and a user who presses Apply and answers the
// boxes.
#include "EndToEndSupport.h"

#include "mainwindow/HostImage.h"
#include "mainwindow/WindowServices.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"

#include <QPointer>

#include <cstring>
#include <deque>

using namespace Orvik;
using HostSim::HostImage;

namespace {

// How the user answers the next box.
enum class Answer { Yes, No, Ok, Escape };

// What happened in the run, for the test to check afterwards.
struct ApplyScript {
    int attempts = 1;                 // presses of Apply, one after the other
    int failAtCall = -1;              // the send that fails in the first attempt (from 0)
    std::deque<Answer> answers;       // one per box, in order
    std::vector<QString> boxTexts;    // the boxes as they came
    std::vector<std::uint16_t> codes; // the result code after each attempt
    std::vector<std::vector<int>> sentIds; // per attempt, the channel ids sent
    bool stillOpen = false;           // the window was open after the last attempt
};

// The user: once the run's window takes input, presses Apply as often as
// the script says, answers the boxes, and closes the window if it is still
// open. Sends go through the bridge, one of them failing if asked.
class ApplyUser : public QObject {
public:
    explicit ApplyUser(ApplyScript& script) : script_(script)
    {
        MainWindow::HostLink link;
        link.putChannel = [this](const DataStorage::DataChannel& c, int id, OXB::RectT<int> rect) {
            if (attempt_ == 0 && script_.failAtCall >= 0 && calls_++ == script_.failAtCall)
                return false;
            script_.sentIds.back().push_back(id);
            return OXB::putChannel(c, id, rect);
        };
        MainWindow::setHostLink(link);
        MainWindow::setMessageBoxHook([this](QMessageBox::Icon, const QString&, const QString& text, int, QWidget*) {
            script_.boxTexts.push_back(text);
            const Answer answer = script_.answers.empty() ? Answer::Escape : script_.answers.front();
            if (!script_.answers.empty())
                script_.answers.pop_front();
            switch (answer) {
            case Answer::Yes: return int(QMessageBox::Yes);
            case Answer::No: return int(QMessageBox::No);
            case Answer::Ok: return int(QMessageBox::Ok);
            case Answer::Escape: return 0;
            }
            return 0;
        });
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { look(); });
        timer_.start();
    }
    ~ApplyUser() override
    {
        MainWindow::setHostLink({});
        MainWindow::setMessageBoxHook({});
    }
    std::uint16_t* code = nullptr; // the run's result code, as the window got it

private:
    void look()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<PluginUI*>(w);
            if (!window || !window->isVisible() || !window->isInteractive() || window->property("applied").toBool())
                continue;
            window->setProperty("applied", true);
            QPointer<PluginUI> alive(window);
            for (attempt_ = 0; attempt_ < script_.attempts && alive && alive->isVisible(); ++attempt_) {
                script_.sentIds.emplace_back();
                QTest::mouseClick(window->btnOK, Qt::LeftButton);
                script_.codes.push_back(*code);
            }
            script_.stillOpen = alive && alive->isVisible();
            if (script_.stillOpen)
                window->close();
        }
    }
    ApplyScript& script_;
    QTimer timer_;
    int attempt_ = 0;
    int calls_ = 0;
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
    ApplyUser user(script);
    OXB::WorkerHooks hooks = Orvik::MainWindow::pluginHooks();
    const auto create = hooks.createWindow;
    hooks.createWindow = [&user, create](std::uint16_t* code) {
        user.code = code;
        return create(code);
    };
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
        EXPECT_EQ(script.codes, std::vector<std::uint16_t>{0});
        EXPECT_FALSE(script.stillOpen);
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
        std::uint16_t code;       // the window's result code after Apply
        std::uint32_t hostResult; // what the run reports: 1 cancelled, 0 applied
    };
    const Case cases[] = {
        {"nothing dropped, No", opaqueAlpha, Answer::No, OXB::kRunCancelled, 1},
        {"nothing dropped, box closed", opaqueAlpha, Answer::Escape, OXB::kRunCancelled, 1},
        {"all dropped, Yes", clearAlpha, Answer::Yes, 0, 0},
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
        EXPECT_EQ(script.codes, std::vector<std::uint16_t>{c.code});
        ASSERT_EQ(report.runs.size(), 1u);
        EXPECT_EQ(report.runs[0].resultCode, c.hostResult);
        ASSERT_TRUE(report.image);
        if (c.hostResult != 0) {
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
    EXPECT_EQ(script.codes, std::vector<std::uint16_t>{OXB::kRunCancelled});
    EXPECT_TRUE(script.stillOpen);
    ASSERT_EQ(report.runs.size(), 1u);
    EXPECT_EQ(report.runs[0].resultCode, 1u);
}
