// Adjustment layers in a loaded project: a hue-saturation (colorize) and a
// threshold layer above the foreground change what the masking view shows
// over the background colour exactly as the two adjustments change it.
#include "MainWindowFixture.h"
#include "MemoryFileFormats.h"
#include "ProjectCommands.h"

#include "app/SettingsGroup.h"
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/WorkSpace.h"
#include "document/adjustments/Adjustment_HueSaturation.h"
#include "document/adjustments/Adjustment_Threshold.h"
#include "mainwindow/ClassifyLayers.h"
#include "storage/BufferMgr.h"
#include "storage/PixelFormat.h"
#include "storage/PixelTransfer.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace Orvik;
using namespace MainWindowTest;

namespace {

using namespace Orvik::DataStorage;

// Each id sets one bit. The test reads transfers with this set as four bytes per pixel in the
// order red, green, blue, alpha, so offset 3 of a pixel is its alpha.
constexpr std::uint32_t kRGBA = (1u << kChRed) | (1u << kChGreen) | (1u << kChBlue) | (1u << kChAlpha);

// Copies composite plane 0 into 8-bit RGBA without row padding. A plane that is not there yet
// gives an empty vector, which the polling loops below take as "keep waiting".
std::vector<std::uint8_t> compositeRGBA(PluginUI& w)
{
    const Document::PlanePtr& plane = w.workSpace().GetCompositePlane(0);
    if (!plane)
        return {};
    std::vector<std::uint8_t> px(std::size_t(plane->width()) * std::size_t(plane->height()) * 4);
    tGetData(*plane, plane->rect(), px.data(), 0, PixelFormat(ChannelSet(kRGBA), kTypeUInt8));
    return px;
}

// Gives a new object per call, so the layer in the project and the reference calculation share
// parameters but no state.
Document::Adjustment::ptr_t colorize()
{
    auto* a = new Document::Adjustment_HueSaturation;
    a->params.colorize = true;
    a->params.hueColorize = 0.3f;
    a->params.saturationColorize = 0.5f;
    a->params.lightnessColorize = 0.1f;
    return Document::Adjustment::ptr_t(a);
}
// Placed after colorize in both the layer stack and the reference; its output is what the
// black-or-white check at the end of the test relies on.
Document::Adjustment::ptr_t threshold()
{
    auto* a = new Document::Adjustment_Threshold;
    a->threshold = 45;
    return Document::Adjustment::ptr_t(a);
}

// The stored project with the two adjustment layers above the foreground (threshold on top).
MemoryFormats::File withAdjustments(const MemoryFormats::File& source)
{
    using namespace Orvik::Document;
    MemoryFormats::File file = source;
    // Just the current snapshot gets a new document; the list's other snapshots stay as copied.
    auto& pair = file.list.snapshots.documents[std::size_t(file.list.snapshots.currentIndex())];
    DocumentData::ptr_t doc(DocumentData::FromHistory(pair.first));
    DocumentData* d = doc.detach();
    ClassifyLayers layers;
    d->RootForEdit().detach()->Accept(layers);
    // Id of the layer the next one goes on top of. It starts at the foreground and then takes what
    // AddLayer returns, so colorize lands above the foreground and threshold above colorize.
    std::uint32_t below = layers.Foreground;
    for (const Adjustment::ptr_t& a : {colorize(), threshold()}) {
        auto* l = new AdjustLayer;
        l->SetAdjustment(a);
        l->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner)); // normal, fully opaque
        l->SetBlendChannels(d->GetChannels());
        Layer::ptr_t layer(l);
        below = d->AddLayer(layer, 0, below, LayerGroup::Above);
    }
    pair.first = UndoTreeDocument::ptr_t(d);
    return file;
}

} // namespace

// Captures the composite, saves the project into memory, loads a copy with two more layers and
// compares the new composite with the adjustments applied by hand to the captured colours.
TEST(AdjustmentLayers, ALoadedProjectShowsTheAdjustedCutOut)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    // Over the background colour; the project keeps the mode.
    window->findChild<QToolButton*>(QStringLiteral("viewMode1"))->click();
    ASSERT_EQ(window->viewMode(), 1);
    std::vector<std::uint8_t> before;
    // The composite may take a while to appear. Byte 3 * 4 + 3 = 15 is the alpha of the fourth
    // pixel in the top row; a plane still blank there does not count as the starting picture.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        before = compositeRGBA(*window);
        return !before.empty() && before[3 * 4 + 3] != 0;
    }, 20000));
    // Read before the load, so the reference plane has the size of the captured pixels.
    const int width = window->workSpace().GetCompositePlane(0)->width();
    const int height = window->workSpace().GetCompositePlane(0)->height();

    MemoryFormats formats;
    window->setFileFormatManagers(&formats, &formats);
    // The save button takes its target from this setting; the file count checked below proves that
    // it went there.
    MainWindow::openRootSettings()->setValue(QStringLiteral("currentSavePath"), QStringLiteral("/p/cat.orvik"));
    window->btnOrvikSave->click();
    ASSERT_TRUE(waitInteractive(*window));
    ASSERT_EQ(formats.files.count(QStringLiteral("/p/cat.orvik")), 1u);
    // The edited project goes under a second name, so the load reads a file that the window did
    // not write itself.
    formats.files[QStringLiteral("/p/adjusted.orvik")] = withAdjustments(formats.files[QStringLiteral("/p/cat.orvik")]);
    loadProjectFrom(*window, formats, QStringLiteral("/p/adjusted.orvik"));
    // If the load changed the mode, the two composites would show different things and the
    // comparison would mean nothing.
    EXPECT_EQ(window->viewMode(), 1);

    // The reference: the two adjustments applied in turn to the cut-out's colours.
    PixelPlane expected(ChannelSet((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue)), kTypeUInt8, {width, height});
    // The plane has no alpha channel, so just the colours of the RGBA bytes reach it.
    tSetData(expected, expected.rect(), before.data(), 0, PixelFormat(ChannelSet(kRGBA), kTypeUInt8));
    const ChannelRegion all(Region(expected.rect()), expected.getChannels());
    BufferMgr buffers;
    // Both run in place and in layer order. The other way round, colorize would tint the black and
    // white that threshold leaves.
    colorize()->Apply(expected, expected, all, nullptr, &buffers);
    threshold()->Apply(expected, expected, all, nullptr, &buffers);
    std::vector<std::uint8_t> want(before.size());
    // The alpha bytes of want carry no information, as the plane has none; the comparison checks
    // alpha against 255 instead.
    tGetData(expected, expected.rect(), want.data(), 0, PixelFormat(ChannelSet(kRGBA), kTypeUInt8));

    std::vector<std::uint8_t> after;
    int opaque = 0, mismatches = 0;
    // Compares again on each poll until the composite of the loaded project has caught up.
    const bool reached = QTest::qWaitFor([&] {
        after = compositeRGBA(*window);
        // Also covers the empty vector of an absent plane, and keeps the indexing into before and
        // want in range.
        if (after.size() != before.size())
            return false;
        // Counted afresh on each poll, so the failure message describes the last look and not a
        // sum over all of them.
        opaque = mismatches = 0;
        for (std::size_t i = 0; i < after.size(); i += 4) {
            // Partly covered pixels are left out: the reference was worked out from colours alone.
            if (before[i + 3] != 255)
                continue;
            ++opaque;
            if (after[i + 3] != 255 || after[i] != want[i] || after[i + 1] != want[i + 1] || after[i + 2] != want[i + 2])
                ++mismatches;
        }
        return mismatches == 0;
    }, 20000);
    EXPECT_TRUE(reached) << mismatches << " of " << opaque << " opaque pixels differ";
    // With no opaque pixel there would be no mismatch either, and the wait would succeed without
    // having compared anything.
    EXPECT_GT(opaque, 0);
    // Only black and white remain where the cut-out is opaque.
    for (std::size_t i = 0; i < after.size(); i += 4)
        if (before[i + 3] == 255)
            ASSERT_TRUE((after[i] == 0 || after[i] == 255) && after[i] == after[i + 1] && after[i] == after[i + 2]);

    // A screenshot of the window for a look by eye (build tree, "gallery/").
    QString bin = qEnvironmentVariable("ORVIK_BIN_DIR");
    if (bin.isEmpty())
        bin = QCoreApplication::applicationDirPath();
    const QString folder = bin + QStringLiteral("/../tests/mainwindow/gallery");
    QDir().mkpath(folder);
    const QPixmap shot = window->grab();
    EXPECT_FALSE(shot.isNull());
    // The result of the save is not checked, so a folder that cannot be written does not fail the
    // test.
    shot.save(folder + QStringLiteral("/adjustment_layers.png"));
}
