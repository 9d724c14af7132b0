// A loaded project whose foreground carries a centre stroke and a bevel:
// the window's composite in view mode 1 (over the background colour)
// equals the scene-graph harness's render of the same layers, and both
// styles show in it.
#include "MainWindowFixture.h"
#include "MemoryFileFormats.h"
#include "ProjectCommands.h"

#include "../document/scenegraph/NodeHarness.h"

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

// The stored project with a square cut out of the foreground, stroked and bevelled.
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
    alpha->fillRect({30, 25, 130, 95}, &full);
    raster->SetPixels(pixels);
    auto* stroke = new ColorStroke;
    stroke->params.size = 4;
    stroke->params.position = LayerEffect::Centre;
    stroke->params.colour = DataStorage::ColorExchange(QColor(200, 30, 40));
    auto* bevel = new Bevel;
    bevel->params.size = 10;
    bevel->params.angle = 0;
    fg->AddEffect(LayerEffect::ptr_t(bevel), -1);
    fg->AddEffect(LayerEffect::ptr_t(stroke), -1);
    fg->CalcBounds(nullptr);
    pair.first = UndoTreeDocument::ptr_t(d);
    return file;
}

} // namespace

TEST(StrokeBevelEndToEnd, LoadedStrokeAndBevelShowInTheComposite)
{
    FakeHost host(160, 120);
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    MemoryFormats formats;
    window->setFileFormatManagers(&formats, &formats);
    MainWindow::openRootSettings()->setValue(QStringLiteral("currentSavePath"), QStringLiteral("/p/cat.orvik"));
    window->btnOrvikSave->click();
    ASSERT_TRUE(waitInteractive(*window));
    ASSERT_EQ(formats.files.count(QStringLiteral("/p/cat.orvik")), 1u);
    const QString styled = QStringLiteral("/p/bevelled.orvik");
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
    // The square spans x 30..129, y 25..94. The stroke's red just outside
    // its left edge; the bevel, lit from the right (angle 0), lightens the
    // layer's own pixels inside the right edge and darkens them inside the
    // left one.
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
