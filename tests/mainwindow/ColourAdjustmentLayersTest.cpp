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
    FakeHost host(150, 90);
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    window->findChild<QToolButton*>(QStringLiteral("viewMode1"))->click();
    ASSERT_EQ(window->viewMode(), 1);
    auto composite = [&]() -> Document::PlanePtr { return window->workSpace().GetCompositePlane(0); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(composite()); }, 20000));
    QTest::qWait(200);

    // The reference: the composite without the layers, run through each.
    const DataStorage::PixelPlane plainComposite(*composite());
    DataStorage::PixelPlane expected(*composite());
    ASSERT_EQ(expected.defaultType(), -1);
    const DataStorage::ChannelRegion region(DataStorage::Region(expected.rect()),
                                            expected.getChannels(DataStorage::ChannelSet(0x1C)));
    for (const Document::Adjustment::ptr_t& a : adjustments())
        a->Apply(expected, expected, region, nullptr, nullptr);
    const std::vector<std::uint8_t> want = colourOf(expected);
    ASSERT_NE(want, colourOf(*composite())) << "the layers must change something";

    MemoryFormats formats;
    // Saving proposes the document's own name.
    const QString plain = QStringLiteral("/p/cat.orvik"), adjusted = QStringLiteral("/p/adjusted.orvik");
    saveProjectTo(*window, formats, plain);
    formats.files[adjusted] = withAdjustmentLayers(formats.files[plain], adjustments());
    loadProjectFrom(*window, formats, adjusted);
    EXPECT_TRUE(host.boxes.empty());
    ASSERT_EQ(window->viewMode(), 1);
    const bool same = QTest::qWaitFor(
        [&] {
            const Document::PlanePtr c = composite();
            return c && colourOf(*c) == want;
        },
        20000);
    EXPECT_TRUE(same);
    // For a look at the window (say under Xvfb): ORVIK_SCREENSHOT_DIR names
    // the folder the picture goes to.
    const QString shots = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
    if (!shots.isEmpty()) {
        QTest::qWait(500);
        EXPECT_TRUE(window->grab().save(shots + QStringLiteral("/colour-adjustment-layers.png")));
    }
    if (!same && composite()) {
        const std::vector<std::uint8_t> got = colourOf(*composite());
        int differ = 0, worst = 0;
        for (std::size_t i = 0; i < got.size(); ++i)
            if (got[i] != want[i]) {
                ++differ;
                worst = std::max(worst, std::abs(int(got[i]) - int(want[i])));
            }
        ADD_FAILURE() << differ << " samples differ, by up to " << worst
                      << "; unchanged from plain: " << (got == colourOf(plainComposite)) << " channels "
                      << std::uint32_t(composite()->getChannels()) << " type " << composite()->defaultType()
                      << " first " << int(got[0]) << " want " << int(want[0]) << " plain "
                      << int(colourOf(plainComposite)[0]);
    }
}

} // namespace ColourAdjustmentLayersTest
