// Window tests of layer styles: a stored project whose foreground is cut to
// a square and styled, shown in view mode 1 (over the background colour)
// and compared with the scene-graph harness's render of the same layers.
#pragma once

#include "MainWindowFixture.h"
#include "MemoryFileFormats.h"
#include "ProjectCommands.h"

#include "../document/scenegraph/NodeHarness.h"

#include "app/SettingsGroup.h"
#include "document/DocumentData.h"
#include "document/RasterLayer.h"
#include "document/WorkSpace.h"
#include "mainwindow/ClassifyLayers.h"
#include "storage/DataChannel.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace MainWindowTest {

// The stored project with the foreground cut to square and the effects
// added to it in order.
inline MemoryFormats::File withStyledSquare(const MemoryFormats::File& source, const Orvik::IRect& square,
                                            const std::vector<Orvik::Document::LayerEffect::ptr_t>& effects)
{
    using namespace Orvik;
    using namespace Orvik::Document;
    MemoryFormats::File file = source;
    auto& pair = file.list.snapshots.documents[std::size_t(file.list.snapshots.currentIndex())];
    DocumentData::ptr_t doc(DocumentData::FromHistory(pair.first));
    DocumentData* d = doc.detach();
    ::ClassifyLayers layers;
    d->RootForEdit().detach()->Accept(layers);
    Layer* fg = d->RootForEdit().data()->FindLayerForEdit(layers.Foreground).detach();
    auto* raster = dynamic_cast<RasterLayer*>(fg);
    if (!raster)
        return file;
    PlanePtr pixels(new DataStorage::PixelPlane(*raster->GetPixels()));
    DataStorage::DataChannel* alpha = pixels.data()->getWritableChannel(DataStorage::kChAlpha);
    const std::uint8_t none = 0, full = 255;
    alpha->fillRect(alpha->rect(), &none);
    alpha->fillRect(square, &full);
    raster->SetPixels(pixels);
    for (const LayerEffect::ptr_t& e : effects)
        fg->AddEffect(e, -1);
    fg->CalcBounds(nullptr);
    pair.first = UndoTreeDocument::ptr_t(d);
    return file;
}

// Saves the shown cut-out as a project, loads `styled` of it and waits until
// the window's composite equals the harness's render of the background
// colour and the foreground within 1. want receives that render, fg the
// loaded foreground.
inline void expectStyledProjectMatchesTheHarness(
    PluginUI& window, int effectCount, const std::function<MemoryFormats::File(const MemoryFormats::File&)>& styled,
    Orvik::DataStorage::PixelPlane& want, Orvik::Document::Layer*& fg)
{
    using namespace Orvik;
    using namespace Orvik::Document;
    MemoryFormats formats;
    window.setFileFormatManagers(&formats, &formats);
    MainWindow::openRootSettings()->setValue(QStringLiteral("currentSavePath"), QStringLiteral("/p/cat.orvik"));
    window.btnOrvikSave->click();
    ASSERT_TRUE(waitInteractive(window));
    ASSERT_EQ(formats.files.count(QStringLiteral("/p/cat.orvik")), 1u);
    const QString path = QStringLiteral("/p/styled.orvik");
    formats.files[path] = styled(formats.files[QStringLiteral("/p/cat.orvik")]);
    loadProjectFrom(window, formats, path);
    auto* overColour = window.findChild<QToolButton*>(QStringLiteral("viewMode1"));
    ASSERT_TRUE(overColour);
    overColour->click();
    ASSERT_EQ(window.viewMode(), 1);

    // The harness renders the layers the window shows, bottom first.
    const auto& doc = window.workSpace().GetDocument();
    ASSERT_TRUE(doc);
    ::ClassifyLayers layers;
    const_cast<Layer*>(doc->Root().get())->Accept(layers);
    fg = const_cast<Layer*>(doc->FindLayer(layers.Foreground).get());
    Layer* colour = const_cast<Layer*>(doc->FindLayer(layers.Background_Color).get());
    ASSERT_TRUE(fg && colour);
    ASSERT_EQ(fg->GetEffects().size(), std::size_t(effectCount));
    const ISize size{doc->GetWidth(), doc->GetHeight()};
    TestSupport::NodeHarness h(size);
    h.add(colour);
    h.add(fg);
    h.adoptAll();
    h.prepare();
    h.render(0);
    want = h.composite.level(0).plane;

    int worst = 255;
    auto matches = [&] {
        const PlanePtr& shown = window.workSpace().GetCompositePlane(0);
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
}

} // namespace MainWindowTest
