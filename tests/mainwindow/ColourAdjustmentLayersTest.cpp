// A project whose photo filter, exposure and selective colour layers lie
// above the foreground, loaded in the window through an in-memory format
// manager: the "over background colour" composite shows the cut-out through
// all three, in order.
#include "MainWindowFixture.h"
#include "AdjustmentLayerProjects.h"
#include "MemoryFileFormats.h"
#include "ProjectCommands.h"

#include "app/SettingsGroup.h"
#include "document/DocumentData.h"
#include "document/LayerKinds.h"
#include "document/UndoTreeDocument.h"
#include "document/WorkSpace.h"
#include "document/adjustments/Adjustment_Exposure.h"
#include "document/adjustments/Adjustment_PhotoFilter.h"
#include "document/adjustments/Adjustment_SelectiveColor.h"
#include "mainwindow/ClassifyLayers.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/Region.h"

#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace Orvik;
using namespace MainWindowTest;

namespace ColourAdjustmentLayersTest {

std::vector<Document::Adjustment::ptr_t> adjustments()
{
    auto* filter = new Document::Adjustment_PhotoFilter;
    filter->filterIndex = 3;
    filter->density = 80;
    auto* exposure = new Document::Adjustment_Exposure;
    exposure->params.exposure = 0.7f;
    exposure->params.offset = 0.05f;
    exposure->params.gamma = 1.3f;
    auto* selective = new Document::Adjustment_SelectiveColor;
    selective->params.ranges[0] = {0.4f, -0.3f, 0.2f, 0.1f};
    selective->params.ranges[7] = {-0.2f, 0.3f, 0.f, 0.f};
    return {Document::Adjustment::ptr_t(filter), Document::Adjustment::ptr_t(exposure),
            Document::Adjustment::ptr_t(selective)};
}

TEST(ColourAdjustmentLayers, LoadedProjectShowsTheCutOutThroughThem)
{
    expectLoadedLayersShowTheCutOutThroughThem(adjustments, QStringLiteral("colour-adjustment-layers.png"));
}

} // namespace ColourAdjustmentLayersTest
