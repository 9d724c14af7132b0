// Window tests of adjustment layers: a stored project edited to hold them
// above the foreground, the colour samples of a composite to compare, and
// the check that a loaded project shows the cut-out through its layers.
#pragma once

#include "MainWindowFixture.h"
#include "MemoryFileFormats.h"
#include "ProjectCommands.h"

#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/UndoTreeDocument.h"
#include "mainwindow/ClassifyLayers.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/Region.h"

#include <QString>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <functional>
#include <vector>

namespace MainWindowTest {

// The history entry an edited document becomes: the document itself, or
// what a test makes of it (say, the document through a project file).
using StoreEdited = std::function<Orvik::Document::UndoTreeDocument::ptr_t(Orvik::Document::DocumentData*, const QString&)>;

// The stored project with one adjustment layer per entry above the
// foreground, the first lowest.
inline MemoryFormats::File withAdjustmentLayers(const MemoryFormats::File& source,
                                                const std::vector<Orvik::Document::Adjustment::ptr_t>& adjustments,
                                                const StoreEdited& store = {})
{
    using namespace Orvik::Document;
    MemoryFormats::File file = source;
    auto& pair = file.list.snapshots.documents[std::size_t(file.list.snapshots.currentIndex())];
    DocumentData::ptr_t doc(DocumentData::FromHistory(pair.first));
    DocumentData* d = doc.detach();
    ::ClassifyLayers layers;
    d->RootForEdit().detach()->Accept(layers);
    std::uint32_t below = layers.Foreground;
    for (const Adjustment::ptr_t& a : adjustments) {
        auto* adjust = new AdjustLayer;
        adjust->SetAdjustment(a);
        adjust->SetBlendChannels(d->GetChannels());
        adjust->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
        Layer::ptr_t layer(adjust);
        below = d->AddLayer(layer, 0, below, LayerGroup::Above);
    }
    pair.first = store ? store(d, pair.second) : UndoTreeDocument::ptr_t(d);
    return file;
}

// The red, green and blue samples of an 8-bit plane, one channel after the other.
inline std::vector<std::uint8_t> colourOf(const Orvik::DataStorage::PixelPlane& p)
{
    std::vector<std::uint8_t> out;
    for (int id : {2, 3, 4}) {
        std::vector<std::uint8_t> v(std::size_t(p.width()) * std::size_t(p.height()));
        Orvik::DataStorage::getData(*p.getChannel(id), p.rect(), v.data(), 0);
        out.insert(out.end(), v.begin(), v.end());
    }
    return out;
}

// The window's picture under `name` in the folder ORVIK_SCREENSHOT_DIR
// names, when it names one (say, for a look under Xvfb).
inline void saveScreenshot(QWidget& window, const QString& name)
{
    const QString shots = qEnvironmentVariable("ORVIK_SCREENSHOT_DIR");
    if (shots.isEmpty())
        return;
    QTest::qWait(500);
    EXPECT_TRUE(window.grab().save(shots + QLatin1Char('/') + name));
}

// Saves the shown cut-out as a project, stores it again with the layers
// made by `adjustments` above the foreground and loads that: the "over
// background colour" composite must equal the plain one run through each
// adjustment in order. `shot` names the picture taken after the load, and
// "plain-" + `shot` the one before it.
inline void expectLoadedLayersShowTheCutOutThroughThem(
    const std::function<std::vector<Orvik::Document::Adjustment::ptr_t>()>& adjustments, const QString& shot)
{
    using namespace Orvik;
    FakeHost host(150, 90);
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    window->findChild<QToolButton*>(QStringLiteral("viewMode1"))->click();
    ASSERT_EQ(window->viewMode(), 1);
    auto composite = [&]() -> Document::PlanePtr { return window->workSpace().GetCompositePlane(0); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(composite()); }, 20000));
    QTest::qWait(200);

    const DataStorage::PixelPlane plainComposite(*composite());
    DataStorage::PixelPlane expected(*composite());
    ASSERT_EQ(expected.defaultType(), -1);
    const DataStorage::ChannelRegion region(DataStorage::Region(expected.rect()),
                                            expected.getChannels(DataStorage::ChannelSet(0x1C)));
    for (const Document::Adjustment::ptr_t& a : adjustments())
        a->Apply(expected, expected, region, nullptr, nullptr);
    const std::vector<std::uint8_t> want = colourOf(expected);
    ASSERT_NE(want, colourOf(*composite())) << "the layers must change something";
    saveScreenshot(*window, QStringLiteral("plain-") + shot);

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
    saveScreenshot(*window, shot);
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

} // namespace MainWindowTest
