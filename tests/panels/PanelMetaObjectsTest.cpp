// Every panel's declared signals and slots as the meta-object system sees
// them: names, kinds, parameter types and names, the order in which each
// class declares them, and the connections made from signature texts.
#include "panels/adjustments/Adj_BlackAndWhiteUI.h"
#include "panels/adjustments/Adj_BrightnessContrastUI.h"
#include "panels/adjustments/Adj_CurvesUI.h"
#include "panels/adjustments/Adj_HueSaturationUI.h"
#include "panels/adjustments/Adj_LevelsUI.h"
#include "panels/adjustments/Adj_PosterizeUI.h"
#include "panels/adjustments/Adj_ThresholdUI.h"
#include "panels/adjustments/Adj_VibranceSaturationUI.h"
#include "panels/adjustments/ColorBalanceUI.h"
#include "panels/adjustments/GradientMapNoiseUI.h"
#include "panels/adjustments/PhotoFilterUI.h"
#include "panels/effects/ColorPanels.h"
#include "panels/effects/CombinerUI.h"
#include "panels/effects/ShadowPanels.h"
#include "panels/effects/ShapesPanels.h"

#include <QMetaMethod>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace PanelMetaObjectsTest {

using namespace Orvik::Document;

// One declared method: "s" for a signal, then the access (+ public,
// # protected, - private), the name with its parameter types as the
// declarations spell them (namespaces left out), then the parameter names
// where the declarations carry them.
using Rows = std::vector<const char*>;

// A row text after parsing. Empty names mean that the row makes no claim about parameter names.
struct Expected {
    bool signal = false;
    QString signature; // without namespaces
    QStringList names;
};

// Splits a row at fixed places: "- OnChannel1Changed(int,int) val1 val2" gives the signature
// "OnChannel1Changed(int,int)" and the names val1 and val2. A row must therefore keep the access
// sign and exactly one space before the method name.
Expected parse(const char* text)
{
    Expected e;
    QString t = QString::fromLatin1(text);
    // The marker cannot be mistaken for a method name, since a row without it begins with its
    // access sign.
    if (t.startsWith('s')) {
        e.signal = true;
        t.remove(0, 1);
    }
    t = t.mid(2); // the access: the panels declare their slots public (called directly)
    // The first closing bracket ends the signature, so a parameter type written with brackets of
    // its own would be cut short.
    const int close = t.indexOf(')');
    e.signature = t.left(close + 1);
    const QString rest = t.mid(close + 1).trimmed();
    // Splitting an empty text would give one empty name, which would then be compared as if the
    // row had asked for it.
    if (!rest.isEmpty())
        e.names = rest.split(' ');
    return e;
}

// Makes signatures comparable with the rows by removing each such qualifier wherever it stands. A
// nested scope such as Presets:: is kept, so rows have to spell it out.
QString bare(QString signature)
{
    static const QRegularExpression ns(QStringLiteral("Orvik::(Document::|DataStorage::|GUI::)?"));
    return signature.remove(ns);
}

// The methods above BaseAutomationUI, block by block (each class's own).
std::vector<std::vector<QMetaMethod>> blocksOf(const QMetaObject* mo)
{
    // Each class is inserted at the front while walking up, so shared bases come first and the
    // class itself is the last block. differences() relies on that when it picks the last block as
    // the class's own.
    std::vector<const QMetaObject*> chain;
    for (const QMetaObject* m = mo; m && m != &BaseAutomationUI::staticMetaObject; m = m->superClass())
        chain.insert(chain.begin(), m);
    std::vector<std::vector<QMetaMethod>> blocks;
    for (const QMetaObject* m : chain) {
        std::vector<QMetaMethod> own;
        // Indices below methodOffset belong to the superclasses; starting there keeps inherited
        // methods out of this block. moc lists signals ahead of slots, which is why rows begin
        // with their signals where a class has both.
        for (int i = m->methodOffset(); i < m->methodCount(); ++i)
            own.push_back(m->method(i));
        // A class that declares nothing still adds an empty block, so the last block stays that of
        // the class itself.
        blocks.push_back(own);
    }
    return blocks;
}

// Every difference between the class and the rows, one line each.
QStringList differences(const QMetaObject* mo, const Rows& rows)
{
    QStringList out;
    std::vector<Expected> expected;
    for (const char* r : rows)
        expected.push_back(parse(r));
    // The blocks are flattened so that one index gives both the method and, through blockOf, the
    // class level that declares it. The two lists must grow together.
    std::vector<QMetaMethod> all;
    std::vector<int> blockOf;
    int b = 0;
    for (const auto& block : blocksOf(mo)) {
        for (const QMetaMethod& m : block) {
            all.push_back(m);
            blockOf.push_back(b);
        }
        ++b;
    }
    // Holds the index in all for each row, with -1 for a row that has no match; the order check
    // below skips those.
    std::vector<int> found(expected.size(), -1);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Expected& e = expected[i];
        // The search goes on after a match, so when a base and the class declare the same
        // signature the later, more derived one is used. Methods without a row play no part in the
        // comparison.
        for (std::size_t j = 0; j < all.size(); ++j)
            if (bare(QString::fromLatin1(all[j].methodSignature())) == e.signature)
                found[i] = int(j);
        if (found[i] < 0) {
            out << QStringLiteral("missing ") + e.signature;
            // Without a method there is no kind or name to compare, so a missing row gives a
            // single line and not several.
            continue;
        }
        const QMetaMethod& m = all[std::size_t(found[i])];
        if ((m.methodType() == QMetaMethod::Signal) != e.signal)
            out << e.signature + QStringLiteral(": kind");
        QStringList names;
        for (const QByteArray& n : m.parameterNames())
            names << QString::fromLatin1(n);
        // Names are compared when the row lists them; a row without names accepts whatever the
        // declaration has.
        if (!e.names.isEmpty() && names != e.names)
            out << e.signature + QStringLiteral(": names ") + names.join(',');
    }
    // What the class declares itself comes in the listed order (shared
    // bases declare theirs before it).
    const int own = b - 1;
    // Compares pairs of rows, not just neighbours. If the first row is found at index 7 and the
    // second at 5 in the class's own block, the first is reported as standing after the second.
    for (std::size_t i = 0; i + 1 < expected.size(); ++i)
        for (std::size_t k = i + 1; k < expected.size(); ++k)
            if (found[i] >= 0 && found[k] >= 0 && blockOf[std::size_t(found[i])] == own &&
                blockOf[std::size_t(found[k])] == own && found[i] > found[k])
                out << QStringLiteral("order ") + expected[i].signature + QStringLiteral(" after ") +
                           expected[k].signature;
    return out;
}

// Puts the rows common to most adjustment panels in front of a panel's own. The order is part of
// the expectation, so a panel that declares these differently has to list its rows in full.
Rows adjustment(Rows tail)
{
    Rows rows = {"s+ DefferedUpdate()", "+ retranslate()", "+ start(WorkSpace*)", "+ accept(bool)",
                 "+ OnRestoreDefaults()", "- OnLayerInvalidate()"};
    rows.insert(rows.end(), tail.begin(), tail.end());
    return rows;
}

// The preset slots go after the panel's own rows, so adjustment(withPresets(...)) reads as common
// rows, own rows, preset slots.
Rows withPresets(Rows rows)
{
    for (const char* r : {"- SetCustomPreset()", "- Preset_Activated(QString) key",
                          "- Preset_GetParams(Presets::Preset::ptr_t&) preset"})
        rows.push_back(r);
    return rows;
}

// Kept out of withPresets because just the levels and curves panels declare it, as their last
// slot; SignatureTextsResolve checks that the others lack it.
const char* const kValidate = "- Preset_Validate(bool,const Presets::Preset*,bool&) silence preset valid";

// The name has no namespace: the tests add it when they compare the class name, and print it to
// show which panel failed.
struct Panel {
    const char* name;
    const QMetaObject* mo;
    Rows rows;
};

std::vector<Panel> panels()
{
    // The shadow and glow panels, satin, colour overlay and colour stroke share these three slots
    // in this order.
    const Rows shadowHead = {"# OnBlendModeChanged(int)", "# OnOpacityChanged(int)", "# OnColorChanged(ColorExchange) color"};
    // Takes its first list by value and extends that copy, so shadowHead and tail can be reused
    // for one panel after another.
    auto cat = [](Rows a, const Rows& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Closes the effect panels that declare these last. ColorOverlayUI has start and accept first
    // and OnDefaultPressed at the end, so it builds its list differently.
    const Rows tail = {"# OnDefaultPressed()", "+ start(WorkSpace*)", "+ accept(bool)"};
    // Some panels cannot use the helpers. Adj_CurvesUI has two more signals before retranslate,
    // and ColorBalanceUI declares retranslate after OnRestoreDefaults; with adjustment() the
    // former would miss checks on those signals and the latter would expect another order.
    return {
        {"CombinerUI", &CombinerUI::staticMetaObject,
         {"+ start(WorkSpace*)", "+ accept(bool)", "# OnBlendModeChanged(int)", "# OnOpacityChanged(int)",
          "# OnFillChanged(int)", "# OnChannelsChanged()", "# OnCombinerFilterChanged()"}},
        {"DropShadowUI", &DropShadowUI::staticMetaObject,
         cat(cat(shadowHead, {"# OnDistanceChanged(int)", "# OnAngleChanged(int)", "# OnSpreadChanged(int)",
                              "# OnSizeChanged(int)", "# OnContourChanged(int)", "# OnAntialiasChanged(bool)",
                              "# OnNoiseChanged(int)", "# OnKnocksChanged(bool)"}),
             tail)},
        {"InnerShadowUI", &InnerShadowUI::staticMetaObject,
         cat(cat(shadowHead, {"# OnDistanceChanged(int)", "# OnAngleChanged(int)", "# OnChokeChanged(int)",
                              "# OnSizeChanged(int)", "# OnContourChanged(int)", "# OnAntialiasChanged(bool)",
                              "# OnNoiseChanged(int)"}),
             tail)},
        {"OuterGlowUI", &OuterGlowUI::staticMetaObject,
         cat(cat(shadowHead, {"# OnRangeChanged(int)", "# OnSpreadChanged(int)", "# OnSizeChanged(int)",
                              "# OnContourChanged(int)", "# OnAntialiasChanged(bool)", "# OnNoiseChanged(int)"}),
             tail)},
        {"InnerGlowUI", &InnerGlowUI::staticMetaObject,
         cat(cat(shadowHead, {"# OnRangeChanged(int)", "# OnChokeChanged(int)", "# OnSizeChanged(int)",
                              "# OnContourChanged(int)", "# OnAntialiasChanged(bool)", "# OnNoiseChanged(int)"}),
             tail)},
        {"SatinUI", &SatinUI::staticMetaObject,
         cat(cat(shadowHead, {"# OnDistanceChanged(int)", "# OnAngleChanged(int)", "# OnSizeChanged(int)",
                              "# OnContourChanged(int)", "# OnAntialiasChanged(bool)", "# OnInvertChanged(bool)"}),
             tail)},
        {"ColorOverlayUI", &ColorOverlayUI::staticMetaObject,
         cat({"+ start(WorkSpace*)", "+ accept(bool)"}, cat(shadowHead, {"# OnDefaultPressed()"}))},
        {"ColorStrokeUI", &ColorStrokeUI::staticMetaObject,
         cat(cat(shadowHead, {"# OnSizeChanged(int)", "# OnSmoothChanged(int)", "# OnPositionChanged(int)"}), tail)},
        {"ShapesFillUI", &ShapesFillUI::staticMetaObject,
         {"s+ DefferedUpdate()", "- Retranslate()", "- OnFillDefaults()", "- onTextChanged(QString) text",
          "- OnModeClicked()", "- OnGrEditChanged()", "- OnGrTypeChanged(QAction*)", "- OnGrReverseChanged(bool)",
          "- OnGrDitherChanged(bool)", "- OnGrLayerAlignChanged(bool)", "- OnGrScale(int)", "- OnGrRotate(int)",
          "- OnGrSmooth(int)", "- OnOpacity(int)", "- OnColorChanged(ColorExchange)",
          "- OnColorFinished(ColorExchange) color"}},
        {"ShapesStrokeUI", &ShapesStrokeUI::staticMetaObject,
         {"s+ DefferedUpdate()", "- Retranslate()", "- OnStrokeDefaults()", "- OnModeClicked()",
          "- OnColorChanged(ColorExchange)", "- OnColorFinished(ColorExchange) color", "- OnOpacity(int)",
          "- OnStrokeStyleChanged()", "- OnStrokeCapStyleChanged(QAction*)", "- OnStrokeJoinStyleChanged(QAction*)",
          "- onTextChanged(QString) text", "- OnStrokeWidthChanged(int)"}},
        {"Adj_LevelsUI", &Adj_LevelsUI::staticMetaObject,
         cat(adjustment(withPresets({"- OnParameterChanged()", "- OnChannelsChanged(int)", "- OnSliderChanged(int,float)",
                                     "- OnEyeDropperBtns()", "- OnAutoBtns()", "- OnGetColor(ColorExchange)",
                                     "- OnGetAutoLevelsParams()"})),
             {kValidate})},
        {"Adj_CurvesUI", &Adj_CurvesUI::staticMetaObject,
         cat({"s+ DefferedUpdate()", "s+ DefferedUpdateIfClipped()", "s+ ParamsToUICalled()", "+ retranslate()",
              "+ start(WorkSpace*)", "+ accept(bool)", "+ OnRestoreDefaults()", "- OnLayerInvalidate()"},
             cat(withPresets({"- OnChannelsChanged(int)", "- OnCurvesBoxMode()", "- OnCurveBoxChanged(int)",
                              "- OnCurveBoxUpdateBackground()", "- OnCurvesSliderChanged(int,float)",
                              "- OnEyeDropperBtns()", "- OnClickColor(ColorExchange,IPoint)",
                              "- OnSelectColor(ColorExchange,IPoint)", "- OnReleaseColor()", "- OnAutoBtns()",
                              "- OnGetAutoLevelsParams()"}),
                 {kValidate}))},
        {"Adj_BrightnessContrastUI", &Adj_BrightnessContrastUI::staticMetaObject,
         adjustment(withPresets({"- OnBrightnessChanged(double) b", "- OnContrastChanged(double) c"}))},
        {"Adj_VibranceSaturationUI", &Adj_VibranceSaturationUI::staticMetaObject,
         adjustment(withPresets({"- OnVibranceChanged(double) b", "- OnSaturationChanged(double) c"}))},
        {"Adj_HueSaturationUI", &Adj_HueSaturationUI::staticMetaObject,
         adjustment(withPresets({"- OnParamChbColorizeChecked()", "- OnParamChbColorize()",
                                 "- OnParamChangedColorize(int)", "- OnParamChanged(int)", "- OnComboBoxChanged(int)",
                                 "- OnRangeChanged()"}))},
        {"Adj_ThresholdUI", &Adj_ThresholdUI::staticMetaObject,
         adjustment(withPresets({"- OnThresholdChanged(int) b"}))},
        {"Adj_PosterizeUI", &Adj_PosterizeUI::staticMetaObject,
         adjustment(withPresets({"- OnParameterChanged(int)"}))},
        {"Adj_BlackAndWhiteUI", &Adj_BlackAndWhiteUI::staticMetaObject,
         adjustment(withPresets({"- OnParameterChanged()"}))},
        {"PhotoFilterUI", &PhotoFilterUI::staticMetaObject,
         adjustment(withPresets({"- OnCoefLightnessChanged(int)", "- OnrbFilterOrColorChanged(int,bool) btn btnChecked",
                                 "- OnColorChanged(int)", "- OnPositionChanged(int)",
                                 "- OnchbPerserveLuminocityChanged(int)"}))},
        {"ColorBalanceUI", &ColorBalanceUI::staticMetaObject,
         {"s+ DefferedUpdate()", "+ start(WorkSpace*)", "+ accept(bool)", "+ OnRestoreDefaults()", "+ retranslate()",
          "- OnLayerInvalidate()", "- SetCustomPreset()", "- Preset_Activated(QString) key",
          "- Preset_GetParams(Presets::Preset::ptr_t&) preset", "- OnColorChanged()",
          "- OnchbPerserveLuminocityChanged()"}},
        {"GradientMapNoiseUI", &GradientMapNoiseUI::staticMetaObject,
         adjustment(withPresets({"- OnColorModelTypeActivated(int) index", "- OnSeedChanged()",
                                 "- OnChannel1Changed(int,int) val1 val2", "- OnChannel2Changed(int,int) val1 val2",
                                 "- OnChannel3Changed(int,int) val1 val2", "- OnRoughnessChanged(int) val",
                                 "- OnUseTransparencyChanged(bool) use", "- OnBtnRandomSeedClicked()",
                                 "- OnChDitheringChanged(bool) dithering"}))},
    };
}

TEST(PanelMetaObjects, EveryPanelDeclaresItsSignalsAndSlots)
{
    for (const Panel& p : panels()) {
        // All differences of a panel are gathered before the check, so one run shows its whole
        // list and then goes on to the next panel.
        const QStringList diff = differences(p.mo, p.rows);
        EXPECT_TRUE(diff.isEmpty()) << p.name << ":\n  " << qPrintable(diff.join("\n  "));
    }
}
TEST(PanelMetaObjects, SignatureTextsResolve)
{
    for (const Panel& p : panels()) {
        const QMetaObject* mo = p.mo;
        // The kind of panel is read from its rows. The shape panels also start with DefferedUpdate
        // but have no OnLayerInvalidate, so they are left out. The size test comes first and keeps
        // rows[0] from being read on an empty list; QByteArray makes the comparison one of text,
        // not of pointers.
        const bool adjustmentPanel = p.rows.size() > 5 && QByteArray(p.rows[0]) == "s+ DefferedUpdate()" &&
                                     std::any_of(p.rows.begin(), p.rows.end(), [](const char* r) {
                                         // A substring search is enough and avoids repeating the
                                         // access sign and brackets of the row.
                                         return QByteArray(r).contains("OnLayerInvalidate");
                                     });
        if (adjustmentPanel) {
            // The lookup returns -1 for an unknown signature, so both indices are asserted before
            // method() is called with them.
            const int signal = mo->indexOfSignal(QMetaObject::normalizedSignature("DefferedUpdate()"));
            const int slot = mo->indexOfSlot(QMetaObject::normalizedSignature("OnLayerInvalidate()"));
            ASSERT_GE(signal, 0) << p.name;
            ASSERT_GE(slot, 0) << p.name;
            // The slot may take fewer arguments than the signal sends, but those it takes must
            // match; here both have none.
            EXPECT_TRUE(QMetaObject::checkConnectArgs(mo->method(signal), mo->method(slot))) << p.name;
            EXPECT_GE(mo->indexOfSlot(QMetaObject::normalizedSignature("Preset_Activated(QString)")), 0) << p.name;
            // Unlike differences(), this lookup strips no namespaces, so the declared spelling
            // itself has to resolve.
            EXPECT_GE(mo->indexOfSlot(QMetaObject::normalizedSignature("Preset_GetParams(Presets::Preset::ptr_t&)")), 0)
                << p.name;
            // Each class has one static meta-object, so comparing addresses identifies the two
            // panels that validate presets.
            const bool tone = p.mo == &Adj_LevelsUI::staticMetaObject || p.mo == &Adj_CurvesUI::staticMetaObject;
            // Comparing with tone checks both directions: the slot must exist in these two panels
            // and be absent from the other adjustment panels. Normalizing removes the spaces after
            // the commas, without which the text would not match.
            EXPECT_EQ(mo->indexOfSlot(QMetaObject::normalizedSignature(
                          "Preset_Validate(bool, const Presets::Preset*, bool&)")) >= 0,
                      tone)
                << p.name;
        }
        // Casting by the full class name, then by the automation base's.
        EXPECT_STREQ(mo->className(), qPrintable(QStringLiteral("Orvik::Document::") + p.name));
        // blocksOf() also depends on this base: if it were not in the chain, the walk would run to
        // the root and count the methods of QObject as part of the panel.
        EXPECT_TRUE(mo->inherits(&BaseAutomationUI::staticMetaObject)) << p.name;
    }
}

} // namespace PanelMetaObjectsTest
