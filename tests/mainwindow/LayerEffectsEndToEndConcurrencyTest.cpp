// A loaded project whose foreground carries a drop shadow and an outer
// glow: the window's composite in view mode 1 (over the background colour)
// equals the scene-graph harness's render of the same layers.
#include "StyledProjects.h"

#include "app/SettingsGroup.h"
#include "document/DocumentData.h"
#include "document/RasterLayer.h"
#include "document/WorkSpace.h"
#include "document/effects/DropShadow.h"
#include "document/effects/OuterGlow.h"
#include "mainwindow/ClassifyLayers.h"
#include "storage/DataChannel.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace Orvik;
using namespace MainWindowTest;

namespace {

// The foreground cut to a square, with an outer glow and a drop shadow.
MemoryFormats::File styledProject(const MemoryFormats::File& source)
{
    using namespace Orvik::Document;
    auto* shadow = new DropShadow;
    shadow->params.distance = 4;
    shadow->params.size = 4;
    shadow->params.combiner.detach()->SetOpacity(1.0f);
    auto* glow = new OuterGlow;
    glow->params.size = 3;
    glow->params.combiner.detach()->SetOpacity(0.8f);
    return withStyledSquare(source, {12, 8, 28, 20}, {LayerEffect::ptr_t(glow), LayerEffect::ptr_t(shadow)});
}

} // namespace

TEST(LayerEffectsEndToEnd, LoadedStylesShowInTheComposite)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    DataStorage::PixelPlane want;
    Document::Layer* fg = nullptr;
    expectStyledProjectMatchesTheHarness(*window, 2, styledProject, want, fg);
    if (HasFatalFailure())
        return;
    using namespace Orvik::Document;
    // The shadow shows beside the square, right of and below it.
    const int below = TestSupport::sampleAt(*want.getChannel(2), 30, 22);
    const int away = TestSupport::sampleAt(*want.getChannel(2), 2, 2);
    EXPECT_NE(below, away);

    if (qEnvironmentVariableIsSet("ORVIK_BIN_DIR")) {
        const QString folder = qEnvironmentVariable("ORVIK_BIN_DIR") + QStringLiteral("/../tests/mainwindow/gallery");
        QDir().mkpath(folder);
        window->grab().save(folder + QStringLiteral("/layer_effects.png"));
    }
}
