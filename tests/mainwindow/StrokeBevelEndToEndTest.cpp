// A loaded project whose foreground carries a centre stroke and a bevel:
// the window's composite in view mode 1 (over the background colour)
// equals the scene-graph harness's render of the same layers, and both
// styles show in it.
#include "StyledProjects.h"

#include "app/SettingsGroup.h"
#include "document/DocumentData.h"
#include "document/RasterLayer.h"
#include "document/WorkSpace.h"
#include "document/effects/BaseEmboss.h"
#include "document/effects/ColorStroke.h"
#include "mainwindow/ClassifyLayers.h"
#include "storage/DataChannel.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace Orvik;
using namespace MainWindowTest;

namespace {

// The foreground cut to a square (x 30..129, y 25..94), bevelled and stroked.
MemoryFormats::File styledProject(const MemoryFormats::File& source)
{
    using namespace Orvik::Document;
    auto* stroke = new ColorStroke;
    stroke->params.size = 4;
    stroke->params.position = LayerEffect::Centre;
    stroke->params.colour = DataStorage::ColorExchange(QColor(200, 30, 40));
    auto* bevel = new Bevel;
    bevel->params.size = 10;
    bevel->params.angle = 0;
    return withStyledSquare(source, {30, 25, 130, 95}, {LayerEffect::ptr_t(bevel), LayerEffect::ptr_t(stroke)});
}

} // namespace

TEST(StrokeBevelEndToEnd, LoadedStrokeAndBevelShowInTheComposite)
{
    FakeHost host(160, 120);
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    DataStorage::PixelPlane want;
    Document::Layer* fg = nullptr;
    expectStyledProjectMatchesTheHarness(*window, 2, styledProject, want, fg);
    if (HasFatalFailure())
        return;
    using namespace Orvik::Document;
    // The stroke's red just outside the square's left edge; the bevel, lit
    // from the right (angle 0), lightens the layer's own pixels inside the
    // right edge and darkens them inside the left one.
    const PlanePtr& shown = window->workSpace().GetCompositePlane(0);
    ASSERT_TRUE(shown);
    auto at = [&](int id, int x, int y) { return int(TestSupport::sampleAt(*shown->getChannel(id), x, y)); };
    EXPECT_GT(at(2, 29, 60), at(3, 29, 60) + 100);
    EXPECT_GT(at(2, 29, 60), at(4, 29, 60) + 100);
    const DataStorage::PixelPlane& own = *fg->GetPixels();
    const int ox = int(fg->GetOffset().x), oy = int(fg->GetOffset().y);
    const auto lift = [&](int x, int y) {
        int d = 0;
        for (int id : {2, 3, 4})
            d += at(id, x, y) - int(TestSupport::sampleAt(*own.getChannel(id), x - ox, y - oy));
        return d;
    };
    for (int y : {45, 60, 75}) {
        EXPECT_GT(lift(124, y), 0) << y;
        EXPECT_LT(lift(35, y), 0) << y;
    }

    // For a look at the window (say under Xvfb): ORVIK_SCREENSHOT_DIR names the folder.
    const QString shots = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        QTest::qWait(500);
        EXPECT_TRUE(window->grab().save(shots + QStringLiteral("/stroke-bevel.png")));
    }
}
