// A cut-out end to end: the stand-in host on a thread sends a two-colour
// image with partly transparent alpha, the user switches tools, picks a
// colour and drags a stroke in the real window, and Apply sends the result
// back through the bridge.
#include "EndToEndSupport.h"
#include "ViewMouse.h"

#include "mainwindow/DataUtils.h"
#include "mainwindow/ToolRegistry.h"

#include <algorithm>
#include <cmath>

using namespace Orvik;
using HostSim::HostImage;

namespace {

constexpr int kWidth = 200, kHeight = 120;
constexpr std::uint8_t kBackground[3] = {30, 60, 200};
constexpr std::uint8_t kSubject[3] = {230, 190, 40};
constexpr int kPen = 16;
// The stroke runs over the background above the subject.
const DPoint kFrom{30, 22}, kTo{170, 22};

bool inSubject(int x, int y)
{
    return x >= 60 && x < 140 && y >= 50 && y < 110;
}

HostImage twoColours()
{
    HostImage image;
    image.width = kWidth;
    image.height = kHeight;
    image.sampleSize = 1;
    const int ids[] = {HostSim::kHostRed, HostSim::kHostGreen, HostSim::kHostBlue, HostSim::kHostAlpha};
    for (int id : ids)
        image.channels[id].resize(std::size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const std::size_t i = std::size_t(y) * kWidth + x;
            const std::uint8_t* colour = inSubject(x, y) ? kSubject : kBackground;
            for (int c = 0; c < 3; ++c)
                image.channels[ids[c]][i] = colour[c];
            // Opaque, with a partly transparent band across the stroke's path.
            image.channels[HostSim::kHostAlpha][i] = std::uint8_t(x >= 80 && x < 120 ? 40 + y : 255);
        }
    return image;
}

// Distance from p to the segment a-b; alongside is set when p lies beside
// the segment rather than beyond one of its ends (where the last stamp of a
// spaced stroke may fall short).
double segmentDistance(DPoint p, DPoint a, DPoint b, bool* alongside)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
    *alongside = t >= 0 && t <= 1;
    const double c = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + c * dx), p.y - (a.y + c * dy));
}

using ViewMouse::drag;
using ViewMouse::ScriptedUser;
using ViewMouse::Stroke;

Stroke eraseStroke(PluginUI& w)
{
    QTest::mouseClick(w.btnEraseBrush, Qt::LeftButton);
    EXPECT_EQ(w.brushTool().toolId(), BrushTool::kErase);
    EXPECT_EQ(w.brushTool().params().penOpacity, 100);
    w.brushTool().setPenSize(kPen);
    return drag(w, kFrom, kTo);
}

Stroke cleanStrokeAfterDropPick(PluginUI& w)
{
    QTest::mouseClick(w.btnEyeDrop, Qt::LeftButton);
    EXPECT_EQ(w.pickButton(), w.btnEyeDrop);
    ViewMouse::click(w, DPoint{10.5, 10.5});
    QTest::mouseClick(w.btnEyeDrop, Qt::LeftButton);
    EXPECT_EQ(w.pickButton(), nullptr);
    EXPECT_EQ(w.dataUtils().dropColors.size(), 1);
    EXPECT_EQ(w.dataUtils().dropColors[0].color, QColor(kBackground[0], kBackground[1], kBackground[2]));
    EXPECT_EQ(w.brushTool().toolId(), BrushTool::kMagic);
    if (const BrushTool::Controls* controls = w.brushTool().controls(false))
        QTest::mouseClick(controls->clean, Qt::LeftButton);
    EXPECT_EQ(w.brushTool().params().mode, BrushTool::kClean);
    w.brushTool().setPenSize(kPen);
    return drag(w, kFrom, kTo);
}

} // namespace

TEST(CutOutConcurrency, AStrokeClearsTheAlphaUnderItAndNothingElse)
{
    struct Row {
        const char* name;
        Stroke (*script)(PluginUI&);
    };
    const Row rows[] = {{"Erase Brush at opacity 100", eraseStroke},
                        {"Magic Brush, Clean, background dropped", cleanStrokeAfterDropPick}};
    const HostImage sent = twoColours();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HostSim::HostOptions options;
        options.image = sent;
        Stroke stroke{};
        ScriptedUser user([&](PluginUI& w) {
            stroke = row.script(w);
            QTest::mouseClick(w.btnOK, Qt::LeftButton);
        });
        const HostSim::HostReport report = EndToEnd::run(options, MainWindow::pluginHooks());
        EXPECT_TRUE(user.played());
        ASSERT_TRUE(report.ok) << report.error;
        ASSERT_EQ(report.runs.size(), 1u);
        EXPECT_EQ(report.runs[0].resultCode, 0u);
        ASSERT_TRUE(report.image);
        const HostImage& back = *report.image;
        for (int id : {HostSim::kHostRed, HostSim::kHostGreen, HostSim::kHostBlue})
            EXPECT_TRUE(back.channels.at(id) == sent.channels.at(id)) << id;
        const std::vector<std::uint8_t>& alpha = back.channels.at(HostSim::kHostAlpha);
        const std::vector<std::uint8_t>& before = sent.channels.at(HostSim::kHostAlpha);
        int cleared = 0, wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const std::size_t i = std::size_t(y) * kWidth + x;
                bool alongside = false;
                const double d = segmentDistance({x + 0.5, y + 0.5}, stroke.from, stroke.to, &alongside);
                if (alongside && d <= kPen * 0.25) {
                    ++cleared;
                    wrong += alpha[i] != 0;

                } else if (d > kPen * 0.5 + 1.5) {
                    wrong += alpha[i] != before[i];

                }
            }
        EXPECT_GT(cleared, 500);
        EXPECT_EQ(wrong, 0);
    }
}
