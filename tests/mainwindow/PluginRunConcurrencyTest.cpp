// Runs end to end through the bridge: the stand-in host on a thread, the
// worker's loop and its window on the main thread, buttons pressed as a
// user would.
#include "EndToEndSupport.h"

#include "app/oxb/RunRecord.h"
#include "color/ColorXForm.h"
#include "mainwindow/HostImage.h"
#include "mainwindow/WindowServices.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"

#include <QDir>
#include <QImage>
#include <QMessageBox>

#include <cstring>

using namespace Orvik;
using namespace EndToEnd;
using HostSim::HostImage;

namespace {

// A small 16-bit RGB image with alpha whose samples all differ. The alpha
// holds whole 8-bit steps (v * 257): it becomes the 8-bit mask, and Apply
// sends the mask back as alpha, so these survive the round trip.
HostImage image16(int width, int height, bool alpha = true)
{
    HostImage image;
    image.width = width;
    image.height = height;
    image.sampleSize = 2;
    std::vector<int> ids = {HostSim::kHostRed, HostSim::kHostGreen, HostSim::kHostBlue};
    if (alpha)
        ids.push_back(HostSim::kHostAlpha);
    // One sequence runs on through all channels, so no channel repeats another. A swapped channel
    // therefore shows up in a comparison.
    std::uint16_t seed = 7;
    for (int id : ids) {
        std::vector<std::uint8_t>& c = image.channels[id];
        c.resize(std::size_t(width) * height * 2);
        for (std::size_t i = 0; i < c.size(); i += 2) {
            // The cast keeps the low 16 bits. From 7 the first step gives 7 * 31421 + 6927 =
            // 226874, which becomes 30266. The sequence visits all 65536 values before it repeats,
            // more than the 54000 samples of the largest image used here.
            seed = std::uint16_t(seed * 31421u + 6927u);
            // For alpha the high byte is repeated in the low one, so a seed of 0x763A would give
            // 0x7676. Colour channels take the seed unchanged.
            const std::uint16_t v = id == HostSim::kHostAlpha ? std::uint16_t((seed >> 8) * 257) : seed;
            std::memcpy(&c[i], &v, 2);
        }
    }
    return image;
}

HostSim::HostOptions optionsFor(HostImage image)
{
    HostSim::HostOptions o;
    o.image = std::move(image);
    return o;
}

} // namespace

TEST(PluginRun, ApplyReturnsA16BitImageWithAlphaBitExact)
{
    const HostImage original = image16(150, 90); // more than one tile each way
    User user({Press::Apply});
    int exitCode = -1;
    HostSim::HostOptions o = optionsFor(original);
    o.outPath = qEnvironmentVariable("ORVIK_TEST_ROOT").toStdString() + "/applied.png";
    // The folder has to exist before the run, since the host writes its picture there during the
    // run.
    QDir().mkpath(qEnvironmentVariable("ORVIK_TEST_ROOT"));
    const HostSim::HostReport report = run(o, MainWindow::pluginHooks(), &exitCode);
    EXPECT_EQ(user.pressed(), 1);
    EXPECT_TRUE(report.ok) << report.error;
    ASSERT_EQ(report.runs.size(), 1u);
    EXPECT_EQ(report.runs[0].resultCode, 0u);
    EXPECT_EQ(report.runs[0].errorText, "");
    // Red, green, blue and alpha, one channel each.
    EXPECT_EQ(report.channelsReceived, 4);
    ASSERT_TRUE(report.image);
    // Compares the channel maps byte for byte, so the smallest rounding on the way through the
    // window would fail here.
    EXPECT_TRUE(report.image->channels == original.channels);
    EXPECT_EQ(exitCode, 0);
    // The host writes what came back as a 16-bit picture with its alpha.
    const QImage written = QImage(QString::fromStdString(o.outPath)).convertToFormat(QImage::Format_RGBA64);
    // A picture that failed to load has size 0 by 0. Stopping here keeps the scan line access
    // below within the image.
    ASSERT_EQ(written.size(), QSize(150, 90));
    // Reads one sample from the original's packed rows of two bytes a sample. For (149, 89) the
    // offset is (89 * 150 + 149) * 2 = 26998, the last sample of a 27000-byte channel.
    auto sample = [&](int id, int x, int y) {
        std::uint16_t v;
        std::memcpy(&v, &original.channels.at(id)[(std::size_t(y) * 150 + x) * 2], 2);
        return v;
    };
    // The bottom right pixel is checked because an error in row length or tile position adds up
    // until there.
    const QRgba64 pixel = reinterpret_cast<const QRgba64*>(written.constScanLine(89))[149];
    EXPECT_EQ(pixel.red(), sample(HostSim::kHostRed, 149, 89));
    EXPECT_EQ(pixel.alpha(), sample(HostSim::kHostAlpha, 149, 89));
}

TEST(PluginRun, CancelAndParametersAndManyRunsOnOneLink)
{
    HostSim::HostOptions o = optionsFor(image16(20, 10));
    // The child is indented by one space here and by four in the text that comes back, so the
    // parameters are parsed and written out again, not passed through as they came.
    o.params = "first 1\nsecond\n{\n child 2\n}\n";
    o.runs = 3;
    // One press for each run, in order.
    User user({Press::Cancel, Press::Apply, Press::Cancel});
    const HostSim::HostReport report = run(o, MainWindow::pluginHooks());
    EXPECT_TRUE(report.ok) << report.error;
    ASSERT_EQ(report.runs.size(), 3u);
    EXPECT_EQ(report.runs[0].resultCode, 1u);
    EXPECT_EQ(report.runs[0].errorText, "");
    // A cancelled run hands back no parameters at all, not even the ones it was given.
    EXPECT_EQ(report.runs[0].parameterText, "");
    EXPECT_EQ(report.runs[1].resultCode, 0u);
    EXPECT_EQ(report.runs[1].parameterText, "first 1\nsecond\n{\n    child 2\n}\n");
    EXPECT_EQ(report.runs[2].resultCode, 1u);
    // Only the middle run applies, so just one set of four channels comes back.
    EXPECT_EQ(report.channelsReceived, 4);
}

TEST(PluginRun, DocumentsTheWindowRefuses)
{
    struct Case {
        HostImage image;
        bool locked;
        const char* text;
    };
    HostImage lab = image16(8, 8);
    lab.mode = HostSim::HostMode::Lab;
    lab.sampleSize = 3; // no such sample size: the image cannot be read
    const Case cases[] = {
        {image16(8, 8, false), false, "Source image has no alpha channel"},
        {image16(8, 8), true, "Source image has read-only alpha channel"},
        {lab, false, "Source image load error"},
    };
    QString shown;
    // The hook stands in for the modal box: it keeps the text and answers at once, so the run does
    // not wait for a user.
    MainWindow::setMessageBoxHook([&](QMessageBox::Icon, const QString&, const QString& text, int, QWidget*) {
        shown = text;
        return int(QMessageBox::Ok);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared for each case, so that a text left by the previous one cannot satisfy the check.
        shown.clear();
        HostSim::HostOptions o = optionsFor(c.image);
        o.image->alphaLocked = c.locked;
        const HostSim::HostReport report = run(o, MainWindow::pluginHooks());
        ASSERT_EQ(report.runs.size(), 1u) << report.error;
        // The code 2 marks a failed run, as against 0 for applied and 1 for cancelled.
        EXPECT_EQ(report.runs[0].resultCode, 2u);
        EXPECT_EQ(report.runs[0].errorText, "getFromHost");
        EXPECT_EQ(shown, c.text);
    }
    // The hook refers to a local variable, so it has to be removed before the test returns.
    MainWindow::setMessageBoxHook({});
}

TEST(PluginRun, ABrokenTransferEndsOnlyThatRun)
{
    HostSim::HostOptions o = optionsFor(image16(16, 16));
    o.breakFirstTransfer = true;
    o.runs = 2;
    // One press is enough for two runs, since the first fails before its window needs one. The
    // press is left for the second run, which must succeed.
    User user({Press::Apply});
    int exitCode = -1;
    const HostSim::HostReport report = run(o, MainWindow::pluginHooks(), &exitCode);
    ASSERT_EQ(report.runs.size(), 2u) << report.error;
    EXPECT_EQ(report.runs[0].resultCode, 2u);
    EXPECT_NE(report.runs[0].errorText, "");
    EXPECT_EQ(report.runs[1].resultCode, 0u);
    // The worker still ends normally, although one of its runs failed.
    EXPECT_EQ(exitCode, 0);
}

TEST(PluginRun, AFailedWriteShowsTheErrorAndStaysOpen)
{
    bool pressed = false, stayedOpen = false;
    std::vector<QString> boxes;
    MainWindow::setMessageBoxHook([&](QMessageBox::Icon, const QString&, const QString& text, int, QWidget*) {
        boxes.push_back(text);
        return int(QMessageBox::Ok);
    });
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<PluginUI*>(w);
            // The timer keeps firing every 5 ms, so it passes over windows that are not ready yet
            // and does nothing once the button has been pressed.
            if (!window || !window->isVisible() || !window->isInteractive() || pressed)
                continue;
            // The run record now names an empty image: every write fails.
            OXB::RunRecord r = OXB::runRecord();
            r.width = 0;
            OXB::setCurrentRun(r, OXB::hostFileNameBytes(), OXB::hostProfileBytes());
            // Set before the click, so that a further tick while the click is handled cannot press
            // again.
            pressed = true;
            QTest::mouseClick(window->btnOK, Qt::LeftButton);
            // The click is delivered synchronously and the hook answers the box at once, so the
            // outcome is already known here.
            stayedOpen = window->isVisible();
            window->close(); // the user gives up: cancelled
        }
    });
    watch.start();
    const HostSim::HostReport report = run(optionsFor(image16(8, 8)), MainWindow::pluginHooks());
    MainWindow::setMessageBoxHook({});
    EXPECT_TRUE(stayedOpen);
    // Comparing the whole list also requires that the error was shown exactly once.
    EXPECT_EQ(boxes, std::vector<QString>{QStringLiteral("Error saving image data back to host application")});
    ASSERT_EQ(report.runs.size(), 1u);
    EXPECT_EQ(report.runs[0].resultCode, 1u);
    EXPECT_EQ(report.channelsReceived, 0);
}

TEST(PluginRun, ACorruptHostProfileStillRunsOnTheWorkingProfile)
{
    DataStorage::registerColorServices(); // as the worker's main does
    const HostImage original = image16(70, 40);
    HostSim::HostOptions o = optionsFor(original);
    // 300 equal bytes are present but form no profile, so this covers a profile that cannot be
    // read, not an absent one.
    o.profile = std::string(300, '\x5a'); // not an ICC profile
    User user({Press::Apply});
    const HostSim::HostReport report = run(o, MainWindow::pluginHooks());
    EXPECT_TRUE(report.ok) << report.error;
    ASSERT_EQ(report.runs.size(), 1u);
    EXPECT_EQ(report.runs[0].resultCode, 0u);
    ASSERT_TRUE(report.image);
    EXPECT_TRUE(report.image->channels == original.channels); // read and sent back in the working profile
}
