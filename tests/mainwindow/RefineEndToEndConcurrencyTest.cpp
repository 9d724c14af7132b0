// Refine Edges end to end: the stand-in host on a thread sends the hair
// scene as a 16-bit image whose alpha is the hard mask (coverage >= 0.5);
// the user opens Refine Edges on the cut-out, drags the blue pen along the
// edge, keeps the rows at their defaults, presses OK and then Apply; the
// hairs come back with their coverage as alpha and nothing else changes.
#include "EndToEndSupport.h"

#include "color/ColorXForm.h"
#include "masking/refine/RefineEdgeForm.h"
#include "masking/refine/RefineEdgeUI.h"
#include "masking/refine/RefineParams.h"
#include "masking/refine/RefineThread.h"
#include "masking/refine/ToolUtils.h"
#include "support/HairScene.h"
#include "view/FastViewport.h"
#include "view/GPUWidget.h"
#include "view/ImageWindow.h"

#include <QDialogButtonBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

using namespace Orvik;

namespace {

// These sizes also serve as the row stride wherever a plane or the Lab buffer is indexed below, so
// the sent and returned images must both be exactly this wide.
constexpr int kHairW = HairScene::kWidth;
constexpr int kHairH = HairScene::kHeight;
constexpr int kHairPen = 300;
// Along the edge, through the middle of the hairs, over every row.
const DPoint kStrokeFrom{415, 0}, kStrokeTo{415, kHairH - 1};

// The scene composited in Lab, converted to RGB by the colour services.
HostSim::HostImage hairImage()
{
    // Registration comes first because toRgb below converts through these services.
    DataStorage::registerColorServices();
    std::vector<std::uint16_t> lab(std::size_t(kHairW) * kHairH * 3);
    for (int y = 0; y < kHairH; ++y)
        for (int x = 0; x < kHairW; ++x) {
            // Three interleaved samples per pixel. Only the second varies with coverage; the first
            // and third stay at the background's values, so the hairs differ from the background
            // in that one channel.
            std::uint16_t* p = &lab[(std::size_t(y) * kHairW + x) * 3];
            p[0] = HairScene::kBackL;
            p[1] = HairScene::labA(HairScene::coverage(x, y));
            p[2] = HairScene::kBackB;
        }
    const std::vector<std::uint16_t> rgb = EndToEnd::toRgb(lab, kHairW, kHairH);
    HostSim::HostImage image;
    image.width = kHairW;
    image.height = kHairH;
    image.sampleSize = 2;
    const int ids[3] = {HostSim::kHostRed, HostSim::kHostGreen, HostSim::kHostBlue};
    for (int c = 0; c < 3; ++c) {
        // The host image holds one byte plane per channel, so the interleaved samples are split
        // and copied as two bytes each: for c = 1, pixel 2 takes rgb[7] into bytes 4 and 5.
        std::vector<std::uint8_t>& out = image.channels[ids[c]];
        out.resize(std::size_t(kHairW) * kHairH * 2);
        for (std::size_t i = 0; i < std::size_t(kHairW) * kHairH; ++i)
            std::memcpy(&out[i * 2], &rgb[i * 3 + std::size_t(c)], 2);
    }
    std::vector<std::uint8_t>& alpha = image.channels[HostSim::kHostAlpha];
    alpha.resize(std::size_t(kHairW) * kHairH * 2);
    for (int y = 0; y < kHairH; ++y)
        for (int x = 0; x < kHairW; ++x) {
            // The alpha has no middle values: coverage 0.5 gives 65535 and 0.49 gives 0. Partial
            // coverage in the result therefore has to come from the refinement.
            const std::uint16_t a = HairScene::coverage(x, y) >= 0.5 ? 65535 : 0;
            std::memcpy(&alpha[(std::size_t(y) * kHairW + x) * 2], &a, 2);
        }
    return image;
}

// Reads one 16-bit sample from a byte plane. The channel must exist, since at() throws otherwise,
// and x and y must lie inside the scene because nothing checks them here.
std::uint16_t sample16(const HostSim::HostImage& image, int id, int x, int y)
{
    std::uint16_t v = 0;
    std::memcpy(&v, &image.channels.at(id)[(std::size_t(y) * kHairW + x) * 2], 2);
    return v;
}

// Projects p onto the line through a and b and clamps the position t to the segment, so points
// past an end measure to that end. With a (415,0), b (415,10) and p (418,14), t is 1.4, clamped to
// 1, and the distance is hypot(3, 4) = 5. A segment of zero length gives the distance to a.
double distanceToSegment(DPoint p, DPoint a, DPoint b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = dx * dx + dy * dy;
    const double t = len > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// sendEvent delivers before it returns, so events reach the view in call order. button is the one
// that changed, NoButton for a move; buttons is the state after the event, so a release passes
// NoButton there.
void sendViewMouse(PluginUI& w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QWidget* gpu = w.mainView->GetGPUWidget();
    QMouseEvent e(type, at, gpu->mapToGlobal(at), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(gpu, &e);
}

// Rounds to a whole view pixel, so the result can map back to a slightly different image point.
QPoint viewPointOf(PluginUI& w, DPoint image)
{
    const DPoint v = w.mainView->MasterViewport()->ImageToView(image);
    return QPoint(int(std::lround(v.x)), int(std::lround(v.y)));
}

// Runs the event loop while waiting, so that timers and queued calls on this thread still get
// through. After 120 seconds the condition is tested one last time and that answer is returned.
bool waitForRefine(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
}

// A stopped thread is not enough: a run may still be requested, or the panel may not have finished
// with the last one. All three must agree.
bool refineIdle(RefineEdgeUI& panel)
{
    ns_RefineEdge::calcThread& calc = panel.calculation();
    return panel.calculationIdle() && !calc.isRunning() && !calc.needsRun();
}

// The user: Refine Edges on the cut-out, the blue pen along the edge, OK, Apply.
class RefineUser : public QObject {
public:
    // Polls from the event loop, so the object has to exist before EndToEnd::run starts and stay
    // alive until it returns.
    RefineUser()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { look(); });
        timer_.start();
    }
    // Set only at the end of play(), so it stays false when an ASSERT there returns early.
    bool refined = false;
    // The stroke's ends as the view delivered them, in image coordinates.
    DPoint from{}, to{};

private:
    void look()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<PluginUI*>(widget);
            if (!window || !window->isVisible() || !window->isInteractive() || window->property("refined").toBool())
                continue;
            // Both the mark and the stopped timer come before play(), which processes events
            // itself; a tick arriving there would otherwise start the same window again.
            window->setProperty("refined", true);
            timer_.stop();
            play(*window);
            // Reached even when play() gave up early, so the window is still dismissed and the run
            // can end.
            QTest::mouseClick(window->btnOK, Qt::LeftButton);
            if (window->isVisible())
                window->close();
        }
    }

    void play(PluginUI& window)
    {
        // The first zoom is queued at the first show.
        QApplication::processEvents();
        ASSERT_TRUE(window.btnRefine->isEnabled());
        QTest::mouseClick(window.btnRefine, Qt::LeftButton);
        auto* panel = window.findChild<RefineEdgeUI*>();
        ASSERT_TRUE(panel);
        ASSERT_TRUE(panel->isConnected());
        Ui_RefineEdgeUIClass& ui = panel->form();
        // No selection: the cut-out is refined.
        ASSERT_TRUE(ui.btnUseMask->isChecked());
        ui.btnDefault->click();
        const ns_RefineEdge::calcParams rows = panel->readParams();
        ASSERT_EQ(rows.thresDrop, 0);
        ASSERT_EQ(rows.transDrop, 50);
        // Lets the work started by opening the panel and resetting the rows settle before the tool
        // is changed.
        ASSERT_TRUE(waitForRefine([&] { return refineIdle(*panel); }));

        panel->toolEntries().at(ToolUtils::PlusTool).button->click();
        panel->toolSizeChanged(kHairPen);
        panel->toolHardChanged(100);
        ToolUtils& tools = panel->brushTools();
        ASSERT_EQ(tools.currentPenCode(), ToolUtils::BluePen);
        // The pixel checks in the test derive their distances from kHairPen, so the pen must
        // really have this size.
        ASSERT_EQ(tools.penSettings(ToolUtils::PlusTool).size, kHairPen);
        ASSERT_EQ(tools.penSettings(ToolUtils::PlusTool).hard, 100);

        const QPoint a = viewPointOf(window, kStrokeFrom), b = viewPointOf(window, kStrokeTo);
        sendViewMouse(window, QEvent::MouseMove, a, Qt::NoButton, Qt::NoButton);
        sendViewMouse(window, QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
        // Multiplying before dividing keeps rounding errors from adding up: over 240 view pixels
        // step 1 is at 10, and step 24 lands exactly on b.
        for (int i = 1; i <= 24; ++i)
            sendViewMouse(window, QEvent::MouseMove, a + (b - a) * i / 24, Qt::NoButton, Qt::LeftButton);
        sendViewMouse(window, QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
        const GPU::FastViewport* viewport = window.mainView->MasterViewport();
        // Converted back from the whole pixels actually sent, so the test measures distances from
        // the real stroke and not from kStrokeFrom and kStrokeTo.
        from = viewport->ViewToImage(DPoint{double(a.x()), double(a.y())});
        to = viewport->ViewToImage(DPoint{double(b.x()), double(b.y())});

        // The stroke lands in the history, then its marks are refined.
        ASSERT_TRUE(waitForRefine([&] { return tools.canUndo(); }));
        // Must follow the wait for canUndo: the calculation was already idle before the stroke, so
        // this wait alone could pass at once.
        ASSERT_TRUE(waitForRefine([&] { return refineIdle(*panel); }));
        EXPECT_EQ(panel->lastAppliedParams().noStrokes, 0);
        // Matching ids show that the applied result was computed from this stroke's marks and not
        // from an earlier state.
        EXPECT_EQ(panel->lastAppliedParams().strokeVersion, tools.currentStateId());

        ui.btnBox->button(QDialogButtonBox::Ok)->click();
        EXPECT_FALSE(panel->isConnected());
        refined = true;
    }
    QTimer timer_;
};

} // namespace

TEST(RefineEndToEnd, TheBluePenGivesTheHairsTheirCoverage)
{
    const HostSim::HostImage sent = hairImage();
    RefineUser user;
    HostSim::HostOptions options;
    options.image = sent;
    const HostSim::HostReport report = EndToEnd::run(options, Orvik::MainWindow::pluginHooks());
    // Checked first, because without a finished stroke from and to are still zero and the
    // distances below mean nothing.
    ASSERT_TRUE(user.refined);
    EXPECT_TRUE(report.ok) << report.error;
    ASSERT_EQ(report.runs.size(), 1u);
    EXPECT_EQ(report.runs[0].resultCode, 0u);
    ASSERT_TRUE(report.image);
    const HostSim::HostImage& back = *report.image;

    for (int id : {HostSim::kHostRed, HostSim::kHostGreen, HostSim::kHostBlue})
        EXPECT_TRUE(back.channels.at(id) == sent.channels.at(id)) << id;

    // The pen's hard core reaches half its size less the tip's soft band of 2 px.
    const double core = kHairPen / 2.0 - 2.0;
    // For the 300 px pen core is 148 and reach is 151. Pixels between the two are not tested for
    // staying unchanged, and partly covered pixels must all lie within core.
    const double reach = kHairPen / 2.0 + 1.0;
    double sum = 0.0, hardSum = 0.0;
    int hairs = 0, beyond = 0, changed = 0;
    for (int y = 0; y < kHairH; ++y)
        for (int x = 0; x < kHairW; ++x) {
            const DPoint centre{x + 0.5, y + 0.5};
            const double d = distanceToSegment(centre, user.from, user.to);
            const double coverage = HairScene::coverage(x, y);
            const std::uint16_t got = sample16(back, HostSim::kHostAlpha, x, y);
            if (d > reach) {
                ++beyond;
                // Adds 1 for each pixel outside the pen whose alpha differs from what was sent.
                changed += got != sample16(sent, HostSim::kHostAlpha, x, y);
            }
            if (coverage > 0.0 && coverage < 1.0) {
                ASSERT_LE(d, core) << x << "," << y;
                ++hairs;
                // Errors are on a 0 to 1 scale. At coverage 0.6 a returned 39321 adds 0 here,
                // while the hard mask adds 0.4 to hardSum.
                sum += std::abs(got / 65535.0 - coverage);
                hardSum += std::abs((coverage >= 0.5 ? 1.0 : 0.0) - coverage);
            }
        }
    // Keeps the next check from passing on too few pixels; the minimum of hairs likewise guards
    // the division below.
    ASSERT_GT(beyond, kHairW * kHairH / 3);
    EXPECT_EQ(changed, 0);
    ASSERT_GT(hairs, 1000);
    // Under the formula below the error peaks at coverage 50 / D, where alpha first reaches 1, and
    // is 1 - 50 / D there. If D were 62.5, that would be 0.2 at coverage 0.8. A mean cannot exceed
    // this peak.
    const double mad = sum / hairs, hardMad = hardSum / hairs;
    // Background estimate B and weight 1 in the core: alpha = min(1, coverage D / 50).
    EXPECT_LE(mad, (1.0 - 50.0 / HairScene::kDistance) + 1.0 / 255.0);
    // A relative check beside the absolute one: a hard-mask error of 0.25 would allow at most
    // 0.025.
    EXPECT_LE(mad, hardMad / 10.0);
    std::printf("hairs %d pixels: mean error %.5f (hard mask %.5f)\n", hairs, mad, hardMad);
}
