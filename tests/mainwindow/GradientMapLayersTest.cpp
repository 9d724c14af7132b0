// A project whose solid and noise gradient-map layers lie above the
// foreground, loaded in the window through an in-memory format manager: the
// "over background colour" composite shows the cut-out recoloured by both,
// in order.
#include "MainWindowFixture.h"
#include "AdjustmentLayerProjects.h"
#include "MemoryFileFormats.h"
#include "ProjectCommands.h"

#include "app/SettingsGroup.h"
#include "document/DocumentData.h"
#include "document/LayerKinds.h"
#include "document/UndoTreeDocument.h"
#include "document/WorkSpace.h"
#include "document/adjustments/Adjustment_GradientMapNoise.h"
#include "document/adjustments/Adjustment_GradientMapSolid.h"
#include "mainwindow/ClassifyLayers.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/Region.h"

#include <QColor>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace Orvik;
using namespace MainWindowTest;

namespace GradientMapLayersTest {

// Builds a new pair of adjustments on each call, the solid map first and the noise map second; the
// loaded layers are expected to act in that order.
std::vector<Document::Adjustment::ptr_t> adjustments()
{
    using Stop = DataStorage::GradientData::Stop;
    auto* solid = new Document::Adjustment_GradientMapSolid;
    DataStorage::GradientData& g = solid->params.gradient;
    // Drops whatever stops a new gradient holds, so that the three below are the whole gradient.
    g.stops.clear();
    const std::pair<float, QColor> stops[] = {{0.f, QColor(20, 30, 160)}, {0.45f, QColor(240, 200, 40)},
                                              {1.f, QColor(180, 20, 30)}};
    for (const auto& [position, colour] : stops) {
        Stop stop;
        stop.position = position;
        stop.color = DataStorage::ColorExchange(colour);
        g.addStop(stop);
    }
    solid->params.smoothness = 60.f;
    auto* noise = new Document::Adjustment_GradientMapNoise;
    // The seed is fixed so that repeated calls describe the same noise; otherwise two builds of
    // the project could differ in colour.
    noise->params.seed = 7;
    noise->params.roughness = 80.f;
    noise->params.channel2Min = 0.2f;
    // The raw pointers pass to their owning pointers only here, once all parameters are set.
    return {Document::Adjustment::ptr_t(solid), Document::Adjustment::ptr_t(noise)};
}

TEST(GradientMapLayers, LoadedProjectShowsTheCutOutThroughBoth)
{
    // Passes the function rather than its result, so the helper can make fresh adjustments
    // whenever it needs them.
    expectLoadedLayersShowTheCutOutThroughThem(adjustments, QStringLiteral("gradient-map-layers.png"));
}

} // namespace GradientMapLayersTest
