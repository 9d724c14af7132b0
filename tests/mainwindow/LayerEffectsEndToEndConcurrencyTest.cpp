// A loaded project whose foreground carries a drop shadow and an outer
// glow: the window's composite in view mode 1 (over the background colour)
// equals the scene-graph harness's render of the same layers.
#include "MainWindowFixture.h"
#include "MemoryFileFormats.h"
#include "ProjectCommands.h"

#include "../document/scenegraph/NodeHarness.h"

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

// The stored project with a square cut out of the foreground and the two styles on it.
MemoryFormats::File styledProject(const MemoryFormats::File& source)
{
    using namespace Orvik::Document;
    MemoryFormats::File file = source;
    auto& pair = file.list.snapshots.documents[std::size_t(file.list.snapshots.currentIndex())];
    DocumentData::ptr_t doc(DocumentData::FromHistory(pair.first));
    DocumentData* d = doc.detach();
    ClassifyLayers layers;
    d->RootForEdit().detach()->Accept(layers);
    Layer* fg = d->RootForEdit().data()->FindLayerForEdit(layers.Foreground).detach();
    auto* raster = dynamic_cast<RasterLayer*>(fg);
    if (!raster)
        return file;
    PlanePtr pixels(new DataStorage::PixelPlane(*raster->GetPixels()));
    DataStorage::DataChannel* alpha = pixels.data()->getWritableChannel(DataStorage::kChAlpha);
    const std::uint8_t none = 0, full = 255;
    alpha->fillRect(alpha->rect(), &none);
    alpha->fillRect({12, 8, 28, 20}, &full);
    raster->SetPixels(pixels);
    auto* shadow = new DropShadow;
    shadow->params.distance = 4;
    shadow->params.size = 4;
    shadow->params.combiner.detach()->SetOpacity(1.0f);
    auto* glow = new OuterGlow;
    glow->params.size = 3;
    glow->params.combiner.detach()->SetOpacity(0.8f);
    fg->AddEffect(LayerEffect::ptr_t(glow), -1);
    fg->AddEffect(LayerEffect::ptr_t(shadow), -1);
    fg->CalcBounds(nullptr);
    pair.first = UndoTreeDocument::ptr_t(d);
    return file;
}

} // namespace

TEST(LayerEffectsEndToEnd, LoadedStylesShowInTheComposite)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    MemoryFormats formats;
    window->setFileFormatManagers(&formats, &formats);
    MainWindow::openRootSettings()->setValue(QStringLiteral("currentSavePath"), QStringLiteral("/p/cat.orvik"));
    window->btnOrvikSave->click();
    ASSERT_TRUE(waitInteractive(*window));
    ASSERT_EQ(formats.files.count(QStringLiteral("/p/cat.orvik")), 1u);
    const QString styled = QStringLiteral("/p/styled.orvik");
    formats.files[styled] = styledProject(formats.files[QStringLiteral("/p/cat.orvik")]);
    loadProjectFrom(*window, formats, styled);
    auto* overColour = window->findChild<QToolButton*>(QStringLiteral("viewMode1"));
    ASSERT_TRUE(overColour);
    overColour->click();
    ASSERT_EQ(window->viewMode(), 1);

    // The harness renders the layers the window shows, bottom first.
    using namespace Orvik::Document;
    const auto& doc = window->workSpace().GetDocument();
    ASSERT_TRUE(doc);
    ClassifyLayers layers;
    const_cast<Layer*>(doc->Root().get())->Accept(layers);
    Layer* fg = const_cast<Layer*>(doc->FindLayer(layers.Foreground).get());
    Layer* colour = const_cast<Layer*>(doc->FindLayer(layers.Background_Color).get());
    ASSERT_TRUE(fg && colour);
    ASSERT_EQ(fg->GetEffects().size(), 2u);
    const ISize size{doc->GetWidth(), doc->GetHeight()};
    TestSupport::NodeHarness h(size);
    h.add(colour);
    h.add(fg);
    h.adoptAll();
    h.prepare();
    h.render(0);
    const DataStorage::PixelPlane& want = h.composite.level(0).plane;

    int worst = 255;
    auto matches = [&] {
        const PlanePtr& shown = window->workSpace().GetCompositePlane(0);
        if (!shown || shown->width() < size.width || shown->height() < size.height)
            return false;
        worst = 0;
        for (int id : {2, 3, 4})
            for (int y = 0; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x)
                    worst = std::max(worst, std::abs(TestSupport::sampleAt(*shown->getChannel(id), x, y) -
                                                     TestSupport::sampleAt(*want.getChannel(id), x, y)));
        return worst <= 1;
    };
    EXPECT_TRUE(QTest::qWaitFor(matches, 20000)) << "largest difference " << worst;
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
