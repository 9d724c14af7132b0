// A project saved by the window, with a levels and an invert layer added
// above the foreground, loaded again: the "over background colour"
// composite equals the two mappings worked out in double precision from
// the plain composite.
#include "MainWindowFixture.h"
#include "AdjustmentLayerProjects.h"
#include "MemoryFileFormats.h"
#include "ProjectCommands.h"

#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/UndoTreeDocument.h"
#include "document/WorkSpace.h"
#include "document/adjustments/Adjustment_Invert.h"
#include "document/adjustments/Adjustment_Levels.h"
#include "mainwindow/ClassifyLayers.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QDir>
#include <QToolButton>

#include <array>
#include <cmath>

using namespace Orvik;
using namespace MainWindowTest;

namespace LevelsInvertLayersTest {

using Document::LevelsParams;

// The arguments run input range, curve, output range, so a row of kLevels reads in the order in
// which levelsEntry applies them.
LevelsParams levelsOf(float srcDark, float srcLight, float gamma, float dstDark, float dstLight)
{
    LevelsParams p;
    p.srcDark = srcDark;
    p.srcLight = srcLight;
    p.gamma = gamma;
    p.dstDark = dstDark;
    p.dstLight = dstLight;
    return p;
}

// Red, Green and Blue (ids 2, 3, 4) and the composite (id 0) acting after them.
const std::array<std::pair<int, LevelsParams>, 4> kLevels{{
    {0, levelsOf(0.05f, 0.95f, 1.4f, 0.f, 1.f)},
    {2, levelsOf(0.2f, 0.8f, 1.f, 0.f, 1.f)},
    {3, levelsOf(0.f, 1.f, 2.f, 0.1f, 0.9f)},
    {4, levelsOf(0.3f, 0.6f, 0.7f, 0.f, 1.f)},
}};

// Filled from kLevels, the same table the reference is computed from, so the layer under test and
// the expected values cannot drift apart. The map key is the channel id, not the row number.
Document::Adjustment::ptr_t levels()
{
    auto* a = new Document::Adjustment_Levels;
    for (const auto& [id, p] : kLevels)
        a->channels[id] = p;
    return Document::Adjustment::ptr_t(a);
}

// One 8-bit table entry, in double precision.
int levelsEntry(const LevelsParams& p, int j)
{
    const double x = j / 255.0;
    double c;
    // Testing the dark end first, with equality included, leaves only srcDark < x < srcLight for
    // the last branch. The divisor there is therefore positive and f lies strictly between 0 and
    // 1.
    if (double(p.srcDark) >= x)
        c = p.dstDark;
    else if (x >= double(p.srcLight))
        c = p.dstLight;
    else {
        double f = (x - double(p.srcDark)) / (double(p.srcLight) - double(p.srcDark));
        // Green's row with j = 64: x is 0.251, its square root (gamma 2) is 0.501, the output
        // range 0.1 to 0.9 makes that 0.5008, and the entry is 128.
        if (std::abs(double(p.gamma) - 1.0) > 1e-6)
            f = std::pow(f, 1.0 / double(p.gamma));
        c = std::clamp((double(p.dstLight) - double(p.dstDark)) * f + double(p.dstDark), 0.0, 1.0);
    }
    // Adding 0.5 before the truncating cast rounds to the nearest step, which works because c is
    // not negative for the rows in kLevels.
    return int(c * 255.0 + 0.5);
}

// Index k of the result holds channel id 2 + k. The test relies on this when it pairs index k with
// row k + 1 of kLevels.
std::array<std::vector<std::uint8_t>, 3> colourOf(const DataStorage::PixelPlane& p)
{
    std::array<std::vector<std::uint8_t>, 3> out;
    for (int k = 0; k < 3; ++k) {
        out[k].resize(std::size_t(p.width()) * std::size_t(p.height()));
        DataStorage::getData(*p.getChannel(2 + k), p.rect(), out[k].data(), 0);
    }
    return out;
}

TEST(LevelsInvertLayers, LoadedProjectShowsTheCutOutThroughBoth)
{
    FakeHost host(120, 80);
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    window->findChild<QToolButton*>(QStringLiteral("viewMode1"))->click();
    ASSERT_EQ(window->viewMode(), 1);
    auto composite = [&]() -> Document::PlanePtr { return window->workSpace().GetCompositePlane(0); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(composite()); }, 20000));
    // The reference below is a single snapshot, so the window gets a further 200 ms of event
    // processing after its first composite appears.
    QTest::qWait(200);
    // The tables have 256 entries and colourOf fills byte buffers, so the comparison only makes
    // sense for 8-bit samples.
    ASSERT_EQ(composite()->defaultType(), DataStorage::kTypeUInt8);

    // The reference: each channel's table, then the composite's, then the complement.
    const auto plain = colourOf(*composite());
    std::array<std::vector<std::uint8_t>, 3> want = plain;
    std::array<int, 256> table[3];
    // Each stage is rounded to 8 bits before the next one reads it. For red 102, the channel's
    // levels give 85, the composite's levels turn that into 112, and the complement is 143.
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 256; ++j)
            table[k][std::size_t(j)] = 255 - levelsEntry(kLevels[0].second,
                                                         levelsEntry(kLevels[std::size_t(k) + 1].second, j));
    for (int k = 0; k < 3; ++k)
        for (std::uint8_t& v : want[std::size_t(k)])
            v = std::uint8_t(table[k][v]);
    // If the mappings changed nothing, the final comparison would also pass with both layers
    // ignored.
    ASSERT_NE(want, plain);
    saveScreenshot(*window, QStringLiteral("plain-levels-invert-layers.png"));

    MemoryFormats formats;
    const QString saved = QStringLiteral("/p/cat.orvik"), adjusted = QStringLiteral("/p/levels.orvik");
    saveProjectTo(*window, formats, saved);
    formats.files[adjusted] = withAdjustmentLayers(
        formats.files[saved], {levels(), Document::Adjustment::ptr_t(new Document::Adjustment_Invert)});
    loadProjectFrom(*window, formats, adjusted);
    EXPECT_TRUE(host.boxes.empty());
    ASSERT_EQ(window->viewMode(), 1);

    // The window's document holds both layers, invert on top (children list the top first).
    const auto& doc = window->workSpace().GetDocument();
    ASSERT_TRUE(doc);
    std::vector<int> kinds;
    const auto* root = dynamic_cast<const Document::LayerGroup*>(doc->Root().get());
    ASSERT_TRUE(root);
    // Only adjustment layers are collected, so the project's other children do not matter here,
    // while the relative order of the two still does.
    for (const Document::Layer::ptr_t& l : root->Children())
        if (auto* a = dynamic_cast<const Document::AdjustLayer*>(l.get()))
            kinds.push_back(a->GetAdjustment()->GetType());
    EXPECT_EQ(kinds, (std::vector<int>{Document::Adjustment::TypeInvert, Document::Adjustment::TypeLevels}));

    // Declared outside the lambda so that the failure message can report the figures of the last
    // composite compared.
    int differ = 0, worst = 0;
    const bool same = QTest::qWaitFor(
        [&] {
            const Document::PlanePtr c = composite();
            // No composite may be available at a given poll. Returning false makes qWaitFor try
            // again until the 20 seconds are up.
            if (!c)
                return false;
            const auto got = colourOf(*c);
            differ = worst = 0;
            for (int k = 0; k < 3; ++k)
                for (std::size_t i = 0; i < got[std::size_t(k)].size(); ++i) {
                    const int d = std::abs(int(got[std::size_t(k)][i]) - int(want[std::size_t(k)][i]));
                    // There is no tolerance: a sample that is off by one already counts, and worst
                    // only serves the message.
                    differ += d != 0;
                    worst = std::max(worst, d);
                }
            return differ == 0;
        },
        20000);
    EXPECT_TRUE(same) << differ << " samples differ, by up to " << worst;

    saveScreenshot(*window, QStringLiteral("levels-invert-layers.png"));
}

} // namespace LevelsInvertLayersTest
