// The presets of the colour and tone panels: each kind written to its user
// file and read back equal, and hostile files (NaN, infinities, claimed
// sizes in the billions, hundreds of stops) read as defaults or capped.
#include "PresetsTestSupport.h"

#include "app/SettingsGroup.h"
#include "app/SettingsXML.h"
#include "panels/adjustments/Adj_BlackAndWhiteUI.h"
#include "panels/adjustments/Adj_BrightnessContrastUI.h"
#include "panels/adjustments/Adj_HueSaturationUI.h"
#include "panels/adjustments/Adj_PosterizeUI.h"
#include "panels/adjustments/Adj_ThresholdUI.h"
#include "panels/adjustments/Adj_VibranceSaturationUI.h"
#include "panels/adjustments/ColorBalanceUI.h"
#include "panels/adjustments/GradientMapNoiseUI.h"
#include "panels/adjustments/GradientMapSolidUI.h"
#include "panels/adjustments/PhotoFilterUI.h"
#include "panels/adjustments/SelectiveColorUI.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace panel_preset_files_test {

using namespace Orvik;
using namespace Orvik::Document;
using PanelsTest::PresetFolders;

// Presets reach their loading code here by two routes. The first goes through real files: kinds()
// pairs a list factory with an edited-preset factory for each panel, and one test runs every pair
// through a writing list and then a separate reading list. The second skips lists and files:
// readPreset wraps a fragment of XML in memory and calls the preset's own Load on it, while
// arrayXml and itemXml build the numbered groups that arrays are stored as. The claimed array size
// is passed apart from the items, so a test can make the two disagree.
struct Kind {
    const char* name;
    // Each call builds a new list. The round trip calls it twice, so the list that reads shares no
    // object with the one that wrote.
    std::function<std::unique_ptr<Presets>()> makeList;
    // A preset away from the defaults.
    std::function<Presets::Preset::ptr_t()> makeEdited;
};

// List and P are used only inside the two lambdas, so kinds of unrelated types fit in one vector.
// Both are spelled out by the caller, and the std::function parameter then gives the generic edit
// lambdas their concrete P.
template <class List, class P> Kind kindOf(const char* name, std::function<void(P&)> edit)
{
    return {name, [] { return std::unique_ptr<Presets>(new List); },
            [edit] {
                // The edit needs the concrete type, so it runs on the raw P before the pointer is
                // handed over as the base class's ptr_t. Fields the edit leaves alone keep what
                // P's constructor gave them.
                auto* p = new P;
                edit(*p);
                return Presets::Preset::ptr_t(p);
            }};
}

std::vector<Kind> kinds()
{
    // The name is more than a label for failures: the round trip looks for "/user/" + name +
    // ".presets", so a new entry must use the file stem its list writes.
    return {
        kindOf<Presets_Adj_BrightnessContrastUI, Adj_BrightnessContrastUI::sPreset>(
            "BrightnessContrast",
            [](auto& p) {
                // A fraction and a negative number together, so the file has to carry both
                // decimals and sign.
                p.params = {12.5, -40};
            }),
        kindOf<Presets_Adj_VibranceSaturationUI, Adj_VibranceSaturationUI::sPreset>("VibranceSaturation",
                                                                                    [](auto& p) {
                                                                                        p.params = {-3.5, 60};
                                                                                    }),
        kindOf<Presets_Adj_ThresholdUI, Adj_ThresholdUI::sPreset>("Threshold",
                                                                  [](auto& p) { p.threshold = 71; }),
        kindOf<Presets_Adj_PosterizeUI, Adj_PosterizeUI::sPreset>("Posterize", [](auto& p) { p.levels = 9; }),
        kindOf<Presets_Adj_BlackAndWhiteUI, Adj_BlackAndWhiteUI::sPreset>("BlackAndWhite",
                                                                          [](auto& p) {
                                                                              // A single weight in the middle is changed. The
                                                                              // others must come back as their defaults, so a
                                                                              // shift by one place would show.
                                                                              p.params.weights[4] = -1.25f;
                                                                              p.params.hue = 0.3f;
                                                                              p.params.saturation = 0.2f;
                                                                              p.params.coloration = 30;
                                                                          }),
        kindOf<Presets_Adj_HueSaturationUI, Adj_HueSaturationUI::sPreset>("HueSaturation",
                                                                          [](auto& p) {
                                                                              // Ranges 0 and 3 are edited and those between left
                                                                              // alone, so each edited range has to return to its
                                                                              // own index.
                                                                              p.params.ranges[0].hue = 0.5f;
                                                                              p.params.ranges[3].saturation =
                                                                                  -0.25f;
                                                                              p.params.ranges[3].edge1 = -1.f;
                                                                          }),
        kindOf<Presets_PhotoFilterUI, PhotoFilterUI::sPreset>("PhotoFilter",
                                                              [](auto& p) {
                                                                  p.params._IsFilter = false;
                                                                  p.params.color1 = QColor(255, 0, 0);
                                                                  p.params.coef_lightness = 77;
                                                                  p.params.filterColor = 5;
                                                              }),
        kindOf<Presets_ColorBalanceUI, ColorBalanceUI::sPreset>("ColorBalance",
                                                                [](auto& p) {
                                                                    p.params.midtones[0] = 50;
                                                                    p.params.highlights[2] = -20;
                                                                    p.params.preserveLuminosity = true;
                                                                }),
        kindOf<Presets_GradientMapNoiseUI, GradientMapNoiseUI::sPreset>("GradientMapNoise",
                                                                        [](auto& p) {
                                                                            p.params.colorModelType = 2;
                                                                            p.params.seed = 321;
                                                                            p.params.channel2Max = 0.5f;
                                                                            p.params.roughness = 12;
                                                                            p.params.dithering = true;
                                                                        }),
        kindOf<Presets_GradientMapSolidUI, GradientMapSolidUI::sPreset>(
            "GradientMapSolid",
            [](auto& p) {
                p.params.smoothness = 40;
                p.params.useAlpha = true;
                // Indexing stops[1] relies on a newly made preset already holding at least two
                // stops; operator[] does not check.
                p.params.gradient.stops[1].position = 0.75f;
                p.params.gradient.stops[1].opacity = 40;
            }),
        kindOf<Presets_SelectiveColorUI, SelectiveColorUI::sPreset>("SelectiveColor",
                                                                    [](auto& p) {
                                                                        // Row 0, column 0 is the Cyan value of the "Reds"
                                                                        // group, as the test of not finite numbers reads it;
                                                                        // column 3 in the next line is Black.
                                                                        p.params.ranges[0][0] = 1.f;
                                                                        p.params.ranges[8][3] = -0.37f;
                                                                        p.params.relative = false;
                                                                    }),
    };
}

TEST(PanelPresetFiles, EveryKindWritesItsFileAndReadsItBackEqual)
{
    for (const Kind& k : kinds()) {
        // Made anew for each kind and declared before the lists, so the folders outlive them and
        // no file is left over from the previous kind.
        PresetFolders folders;
        const Presets::Preset::ptr_t edited = k.makeEdited();
        // A default preset would compare equal even if Load ignored the file, so an edit that
        // changes nothing must stop the test here.
        ASSERT_FALSE(edited->IsDefault()) << k.name;
        {
            // The writing list lives only in this block. It is gone before the second list is
            // made, which can therefore get "Mine" only from the file.
            auto list = k.makeList();
            list->setPreset("Mine", edited);
            ASSERT_TRUE(list->flush()) << k.name;
        }
        EXPECT_TRUE(QFile::exists(folders.dir.path() + "/user/" + k.name + ".presets")) << k.name;
        auto again = k.makeList();
        // false picks the user file; the built-in one is loaded with true.
        again->loadFile(false);
        const Presets::Preset::ptr_t back = again->find("Mine");
        ASSERT_TRUE(back) << k.name;
        EXPECT_TRUE(back->IsEqual(edited.get())) << k.name;
        // The reading list has not seen this object, so the name can only be found by comparing
        // contents, not pointers.
        EXPECT_EQ(again->findPresetName(edited.get()), "Mine") << k.name;
    }
}

// One preset's parameter group read from XML text.
template <class P> P readPreset(const QByteArray& body)
{
    // The store is given the address of this buffer, so it is a named local declared before the
    // store and lives until Load has finished.
    QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Orvik><group name=\"P\">" + body + "</group></Orvik>\n";
    SettingsXML store(&xml, true);
    P p;
    // The group name must match the one in the wrapper above, or Load would look in a group that
    // is not there.
    p.Load(SettingsGroupRO(&store, QStringLiteral("P")));
    return p;
}

// The size is text and is not checked against the items, so six items can go under a size of "2"
// or "1000000000".
QByteArray arrayXml(const char* name, const QByteArray& items, const QByteArray& size)
{
    return "<group name=\"" + QByteArray(name) + "\">" + items + "<item size=\"" + size + "\"/></group>";
}

// An array item; the store keeps one key per "item" element.
QByteArray itemXml(int n, const QByteArray& attributes)
{
    // Attributes are split at spaces, one element each: Model="2" Hue="0.5" becomes two item
    // elements. A value must therefore hold no space itself, which RGB(1/0/0) satisfies.
    QByteArray items;
    for (const QByteArray& a : attributes.split(' '))
        if (!a.isEmpty())
            items += "<item " + a + "/>";
    // The group's name is the item's number. Numbers start at 1, while the C++ arrays start at 0.
    return "<group name=\"" + QByteArray::number(n) + "\">" + items + "</group>";
}

TEST(PanelPresetFiles, NotFiniteNumbersReadAsTheDefaults)
{
    const auto bc =
        readPreset<Adj_BrightnessContrastUI::sPreset>("<item Brightness=\"nan\"/><item Contrast=\"inf\"/>");
    EXPECT_TRUE(bc.IsDefault());
    const auto vs =
        readPreset<Adj_VibranceSaturationUI::sPreset>("<item Vibrance=\"-inf\"/><item Saturation=\"nan\"/>");
    EXPECT_TRUE(vs.IsDefault());
    // The expected 50 here and 4 for the posterize levels are the defaults, written out as numbers
    // so that a changed default is noticed as well.
    EXPECT_EQ(readPreset<Adj_ThresholdUI::sPreset>("<item Threshold=\"nan\"/>").threshold, 50);
    EXPECT_EQ(readPreset<Adj_PosterizeUI::sPreset>("<item Levels=\"inf\"/>").levels, 4);
    const auto pf =
        readPreset<PhotoFilterUI::sPreset>("<item coef_lightness=\"nan\"/><item filterColor=\"inf\"/>");
    EXPECT_EQ(pf.params.coef_lightness, 50);
    EXPECT_EQ(pf.params.filterColor, 0);
    // A bad value beside a good one: only the bad field falls back, and the 12 next to it is still
    // read.
    const auto cb = readPreset<ColorBalanceUI::sPreset>(
        "<item Midtones_Cyan_Red=\"nan\"/><item Shadows_Yellow_Blue=\"12\"/>");
    EXPECT_EQ(cb.params.midtones[0], 0);
    EXPECT_EQ(cb.params.shadows[2], 12);
    const auto nm = readPreset<GradientMapNoiseUI::sPreset>(
        "<item Roughness=\"nan\"/><item Channel1Max=\"inf\"/><item Channel2Min=\"-inf\"/><item "
        "Seed=\"nan\"/><item ColorModelType=\"nan\"/>");
    EXPECT_TRUE(nm.IsDefault());
    const auto sc = readPreset<SelectiveColorUI::sPreset>(
        "<group name=\"Reds\"><item Cyan=\"nan\"/><item Magenta=\"inf\"/><item Black=\"0.5\"/></group>");
    EXPECT_EQ(sc.params.ranges[0][0], 0.f);
    EXPECT_EQ(sc.params.ranges[0][1], 0.f);
    EXPECT_EQ(sc.params.ranges[0][3], 0.5f);
    // Item 1 is not finite and keeps the default 0.5 in weights[0]; item 2 lands in weights[1] as
    // 1.5. One bad item must not end the reading of the array.
    const auto bw = readPreset<Adj_BlackAndWhiteUI::sPreset>(
        "<item Hue=\"nan\"/><item Saturation=\"inf\"/><item Coloration=\"nan\"/>" +
        arrayXml("MixerParams", itemXml(1, "V=\"nan\"") + itemXml(2, "V=\"1.5\""), "6"));
    EXPECT_EQ(bw.params.weights[0], 0.5f);
    EXPECT_EQ(bw.params.weights[1], 1.5f);
    EXPECT_EQ(bw.params.hue, 0.f);
    EXPECT_EQ(bw.params.saturation, 0.f);
    EXPECT_EQ(bw.params.coloration, 0.f);
    // The range is chosen by Model, not by the item's number: item 1 with Model 2 fills ranges[2].
    const auto hs = readPreset<Adj_HueSaturationUI::sPreset>(arrayXml(
        "Params",
        "<item HueColorize=\"nan\"/>" + itemXml(1, "Model=\"2\" Saturation=\"nan\" Hue=\"0.5\" pH1=\"inf\""),
        "1"));
    EXPECT_EQ(hs.params.hueColorize, 0.f);
    EXPECT_EQ(hs.params.ranges[2].saturation, 0.f);
    EXPECT_EQ(hs.params.ranges[2].hue, 0.5f);
    // Compared with a newly built sParams, so the edge's default is not repeated here as a number.
    EXPECT_EQ(hs.params.ranges[2].edge1, Adjustment_HueSaturation::sParams().ranges[2].edge1);
}

TEST(PanelPresetFiles, ArraysAreReadToTheirFixedCountsWhateverSizeClaims)
{
    QElapsedTimer t;
    // Loading time is part of the test: a loop that ran to the claimed billion items should
    // overrun the five-second limit at the end.
    t.start();
    // Six mixer items under a claimed size of two, and a billion.
    QByteArray six;
    for (int i = 1; i <= 6; ++i)
        six += itemXml(i, "V=\"" + QByteArray::number(i) + "\"");
    // One claim is too small and one far too large. Both must give the same six weights, so item i
    // + 1 is expected in weights[i] either way.
    for (const QByteArray& size : {QByteArray("2"), QByteArray("1000000000")}) {
        const auto bw = readPreset<Adj_BlackAndWhiteUI::sPreset>(arrayXml("MixerParams", six, size));
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(bw.params.weights[i], float(i + 1)) << size.constData() << " " << i;
    }
    // Hue/saturation: one item per range at most, at once.
    const auto hs = readPreset<Adj_HueSaturationUI::sPreset>(
        arrayXml("Params", itemXml(1, "Model=\"4\" Lightness=\"0.25\""), "1000000000"));
    // Model 4 puts the only item in ranges[4]; range 0 shows that the item's number 1 did not send
    // it elsewhere.
    EXPECT_EQ(hs.params.ranges[4].lightness, 0.25f);
    EXPECT_EQ(hs.params.ranges[0].hue, 0.f);
    EXPECT_LT(t.elapsed(), 5000);
}

TEST(PanelPresetFiles, GradientStopsAreCappedClampedAndSorted)
{
    // Here the claimed size is honest: 300 stops really are present, at positions from 1/300 up to
    // 1, so only the cap can shorten the result.
    QByteArray many;
    for (int i = 1; i <= 300; ++i)
        many +=
            itemXml(i, "color=\"RGB(1/0/0)\" opacity=\"100\" position=\"" + QByteArray::number(i / 300.0) +
                           "\" colorEnabled=\"true\" opacityEnabled=\"true\"");
    const auto capped = readPreset<GradientMapSolidUI::sPreset>(arrayXml("gradientsPoints", many, "300"));
    // This can hold only while kMaxPresetStops is at most 300; a higher cap needs more stops
    // above.
    EXPECT_EQ(capped.params.gradient.stops.size(), std::size_t(GradientMapSolidUI::kMaxPresetStops));

    QElapsedTimer t;
    t.start();
    const auto hostile = readPreset<GradientMapSolidUI::sPreset>(
        "<item Smoothness=\"nan\"/>" + arrayXml("gradientsPoints",
                                                itemXml(1, "position=\"0.9\" opacity=\"250\"") +
                                                    itemXml(2, "position=\"-3\" opacity=\"nan\"") +
                                                    itemXml(3, "position=\"nan\" opacity=\"-5\"") +
                                                    itemXml(4, "position=\"7\" opacity=\"50\""),
                                                "1000000000"));
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(hostile.params.smoothness, 100.f);
    const auto& stops = hostile.params.gradient.stops;
    // Stops the test on a wrong count, because indexes 2 and 3 are read further down.
    ASSERT_EQ(stops.size(), 4u);
    for (std::size_t i = 0; i < stops.size(); ++i) {
        EXPECT_GE(stops[i].position, 0.f) << i;
        EXPECT_LE(stops[i].position, 1.f) << i;
        EXPECT_GE(stops[i].opacity, 0) << i;
        EXPECT_LE(stops[i].opacity, 100) << i;
        if (i > 0)
            EXPECT_LE(stops[i - 1].position, stops[i].position) << i;
    }
    // Of the positions 0.9, -3, nan and 7, the -3 clamps to 0 and the 7 to 1, so 0.9 sorts third.
    // Its opacity of 250 is cut to 100 and must have moved with it.
    EXPECT_EQ(stops[2].position, 0.9f);
    EXPECT_EQ(stops[2].opacity, 100);
    EXPECT_EQ(stops[3].position, 1.f);

    // No array: no stops, as stored.
    const auto empty = readPreset<GradientMapSolidUI::sPreset>("<item Smoothness=\"30\"/>");
    // A new preset starts with stops of its own, so an empty result shows that Load replaces them
    // instead of keeping them.
    EXPECT_TRUE(empty.params.gradient.stops.empty());
    EXPECT_EQ(empty.params.smoothness, 30.f);
}

} // namespace panel_preset_files_test
