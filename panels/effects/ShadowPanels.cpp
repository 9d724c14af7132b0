/*
 * Defines the panels for drop shadow, inner shadow, satin and the two glows, and registers the
 * makers through which the document model opens these and other panels. A class template supplies
 * what the five share: access to colour and contour, and defaults taken from a freshly built
 * parameter record. Each constructor adds its rows between beginForm and endForm, then sets ranges
 * and connects signals to slots that write one field through modify. Each showOwn fills the same
 * widgets from a record, and its ownControls must name them so that showing causes no edit.
 * registerEffectPanels has to run before a maker is looked up in the table.
 */
#include "panels/effects/ShadowPanels.h"

#include "document/Layer.h"
#include "document/PanelFactories.h"
#include "panels/effects/ColorPanels.h"
#include "panels/effects/CombinerUI.h"
#include "panels/effects/EmbossUI.h"
#include "panels/effects/ShapesPanels.h"
#include "panels/layers/SmartObjectLayerUI.h"
#include "panels/layers/TextOnPathLayerUI.h"
#include "document/LayerKinds.h"
#include "document/UserCommands.h"
#include "document/effects/DropShadow.h"
#include "document/effects/InnerGlow.h"
#include "document/effects/InnerShadow.h"
#include "document/effects/OuterGlow.h"
#include "document/effects/Satin.h"
#include "gui/MeasureUnits.h"
#include "gui/widgets/OrvikAngle.h"
#include "gui/widgets/Param.h"

#include <QCheckBox>
#include <QGroupBox>

namespace Orvik::Document {

// Returns a reference into the effect itself, so the frame reads and writes the record in place.
// The cast is unchecked: the panel must be opened on an effect of its own kind, which the table's
// pairing of type and maker provides for.
template <class Effect>
DataStorage::ColorExchange& ShadowFamilyPanel<Effect>::colourOf(LayerEffect& effect) const
{
    return static_cast<Effect&>(effect).params.colour;
}

// Never null, because each kind in this family has a contour in its record.
template <class Effect> EffectsContour* ShadowFamilyPanel<Effect>::contourOf(LayerEffect& effect) const
{
    return &static_cast<Effect&>(effect).params.contour;
}

// Copies the combiner of a default record, which lives until the end of the statement, so the copy
// is finished in time. The combiner is dereferenced without a check: a kind used with this
// template must build its default record with one. The caller owns the result.
template <class Effect> LayerCombiner* ShadowFamilyPanel<Effect>::newDefaultCombiner() const
{
    return new LayerCombiner(*typename Effect::EffectParams().combiner);
}

// A default-built record is the reference here, so changing a default in the effect's own
// parameters changes this test and setDefaults together. The relief panel differs: it compares
// with a record handed to it.
template <class Effect> bool ShadowFamilyPanel<Effect>::isDefault(const LayerEffect& effect) const
{
    return static_cast<const Effect&>(effect).params == typename Effect::EffectParams();
}

// Replaces the whole record, including fields that have no row in the panel.
template <class Effect> void ShadowFamilyPanel<Effect>::setDefaults(LayerEffect& effect) const
{
    static_cast<Effect&>(effect).params = typename Effect::EffectParams();
}

// The template's member bodies are in this source file, so other files can link to them only for
// the kinds instantiated here. A new kind of this family needs its own line, placed after the
// definitions above.
template class ShadowFamilyPanel<DropShadow>;
template class ShadowFamilyPanel<InnerShadow>;
template class ShadowFamilyPanel<Satin>;
template class ShadowFamilyPanel<OuterGlow>;
template class ShadowFamilyPanel<InnerGlow>;

// One own slot: the field takes the widget value as it is.
#define ORVIK_FIELD_SLOT(Panel, Effect, Slot, Type, field)                                                    \
    void Panel::Slot(Type value)                                                                              \
    {                                                                                                         \
        modify<Effect>([value](const Effect::EffectParams& p) { return p.field == value; },                   \
                       [value](Effect::EffectParams& p) { p.field = value; });                                \
    }

// Each line defines one slot that the panel's header declares. A value equal to the stored one
// makes the test true and nothing is edited: with distance at 10, a signal of 10 is ignored and 11
// is written. The names must match the SLOT texts in the constructors, which are checked only at
// run time.
ORVIK_FIELD_SLOT(DropShadowUI, DropShadow, OnDistanceChanged, int, distance)
ORVIK_FIELD_SLOT(DropShadowUI, DropShadow, OnAngleChanged, int, angle)
ORVIK_FIELD_SLOT(DropShadowUI, DropShadow, OnSpreadChanged, int, spread)
ORVIK_FIELD_SLOT(DropShadowUI, DropShadow, OnSizeChanged, int, size)
ORVIK_FIELD_SLOT(DropShadowUI, DropShadow, OnKnocksChanged, bool, layerKnocks)
ORVIK_FIELD_SLOT(InnerShadowUI, InnerShadow, OnDistanceChanged, int, distance)
ORVIK_FIELD_SLOT(InnerShadowUI, InnerShadow, OnAngleChanged, int, angle)
ORVIK_FIELD_SLOT(InnerShadowUI, InnerShadow, OnChokeChanged, int, choke)
ORVIK_FIELD_SLOT(InnerShadowUI, InnerShadow, OnSizeChanged, int, size)
ORVIK_FIELD_SLOT(SatinUI, Satin, OnDistanceChanged, int, distance)
ORVIK_FIELD_SLOT(SatinUI, Satin, OnAngleChanged, int, angle)
ORVIK_FIELD_SLOT(SatinUI, Satin, OnSizeChanged, int, size)
ORVIK_FIELD_SLOT(SatinUI, Satin, OnInvertChanged, bool, invert)
ORVIK_FIELD_SLOT(OuterGlowUI, OuterGlow, OnRangeChanged, int, range)
ORVIK_FIELD_SLOT(OuterGlowUI, OuterGlow, OnSpreadChanged, int, spread)
ORVIK_FIELD_SLOT(OuterGlowUI, OuterGlow, OnSizeChanged, int, size)
ORVIK_FIELD_SLOT(InnerGlowUI, InnerGlow, OnRangeChanged, int, range)
ORVIK_FIELD_SLOT(InnerGlowUI, InnerGlow, OnChokeChanged, int, choke)
ORVIK_FIELD_SLOT(InnerGlowUI, InnerGlow, OnSizeChanged, int, size)

#undef ORVIK_FIELD_SLOT

namespace {

QString pixels()
{
    return GUI::unitSuffix(GUI::unitPixels);
}

// Used for the two shadows, whose distance reaches 3000 on a non-linear scale. Satin sets its own
// shorter range.
void setUpDistance(GUI::Param* p)
{
    p->setNonLinearRange(0, 3000, 50);
    p->setSuffix(pixels());
}

// Shared by all five panels, so a change to the limit of 250 affects each of them. Zero is allowed
// here, while the relief panel's size starts at 1.
void setUpSize(GUI::Param* p)
{
    p->setRange(0, 250);
    p->setSuffix(pixels());
}

// The lower end differs by use: the glows' spread and choke may be 0, while their range starts at
// 1.
void setUpPercent(GUI::Param* p, int minimum)
{
    p->setRange(minimum, 100);
    p->setSuffix(QStringLiteral("%"));
}

} // namespace

// ---- drop shadow

DropShadowUI::DropShadowUI(Layer* layer, int index, QWidget* parent) : ShadowFamilyPanel(layer, index, parent)
{
    // beginForm must come first, as it creates the group box and the rows that the helpers after
    // it add to; it also brings the blend-mode, colour and opacity rows. The remaining helpers are
    // called in the order in which the rows appear.
    beginForm("DropShadowUIClass", "Drop Shadow", "shadowColor", false);
    resize(250, 287);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    frame().groupBox_DropShadow->setMinimumWidth(220);
    form_.slDistance = addParam("slDistance", "Distance");
    form_.slAngle = addAngle("slAngle", "Angle");
    form_.slSpread = addParam("slSpread", "Spread");
    form_.slSize = addParam("slSize", "Size");
    addContourRows();
    addNoise();
    form_.chkKnocks = addCheck("chkKnocks", "Layer Knocks Out");
    // Closes the form with the frame's connections, so the contour and noise rows must exist by
    // now. The panel's own controls are connected separately below.
    endForm();
    // Ranges are set before the signals are connected, so a value that a new range pushes inside
    // its limits cannot reach a slot as if the user had changed it.
    setUpDistance(form_.slDistance);
    form_.slSpread->setRange(0, 100);
    setUpSize(form_.slSize);
    connect(form_.slDistance, SIGNAL(valueChanged(int)), this, SLOT(OnDistanceChanged(int)));
    connect(form_.slAngle, SIGNAL(valueChanged(int)), this, SLOT(OnAngleChanged(int)));
    connect(form_.slSpread, SIGNAL(valueChanged(int)), this, SLOT(OnSpreadChanged(int)));
    connect(form_.slSize, SIGNAL(valueChanged(int)), this, SLOT(OnSizeChanged(int)));
    // toggled also fires when setChecked changes the state in code, so this box depends on the
    // blocker while showOwn runs.
    connect(form_.chkKnocks, SIGNAL(toggled(bool)), this, SLOT(OnKnocksChanged(bool)));
}

// Sets only this panel's rows; blend mode, colour, opacity, contour and noise belong to the frame.
// It relies on signals being blocked, so that each setValue does not come back as an edit.
void DropShadowUI::showOwn(const LayerEffect& effect)
{
    const auto& p = static_cast<const DropShadow&>(effect).params;
    form_.slDistance->setValue(p.distance);
    form_.slAngle->setValue(p.angle);
    form_.slSpread->setValue(p.spread);
    form_.slSize->setValue(p.size);
    form_.chkKnocks->setChecked(p.layerKnocks);
}

// Must list every widget that showOwn sets. One left out would signal while a record is being
// shown and start a change nobody made.
QList<QObject*> DropShadowUI::ownControls() const
{
    return {form_.slDistance, form_.slAngle, form_.slSpread, form_.slSize, form_.chkKnocks};
}

// ---- inner shadow

InnerShadowUI::InnerShadowUI(Layer* layer, int index, QWidget* parent)
    : ShadowFamilyPanel(layer, index, parent)
{
    // Asks for a grid as the outer layout, unlike the other four panels here. The rows follow the
    // drop shadow's, with choke in place of spread and no knock-out box.
    beginForm("InnerShadowUIClass", "Inner Shadow", "shadowColor", true);
    resize(250, 266);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    frame().groupBox_DropShadow->setMinimumWidth(220);
    form_.slDistance = addParam("slDistance", "Distance");
    form_.slAngle = addAngle("slAngle", "Angle");
    form_.slChoke = addParam("slChoke", "Choke");
    form_.slSize = addParam("slSize", "Size");
    addContourRows();
    addNoise();
    endForm();
    setUpDistance(form_.slDistance);
    form_.slChoke->setRange(0, 100);
    setUpSize(form_.slSize);
    connect(form_.slDistance, SIGNAL(valueChanged(int)), this, SLOT(OnDistanceChanged(int)));
    connect(form_.slAngle, SIGNAL(valueChanged(int)), this, SLOT(OnAngleChanged(int)));
    connect(form_.slChoke, SIGNAL(valueChanged(int)), this, SLOT(OnChokeChanged(int)));
    connect(form_.slSize, SIGNAL(valueChanged(int)), this, SLOT(OnSizeChanged(int)));
}

// The choke field takes the place that spread has in the drop shadow; the frame shows the shared
// rows.
void InnerShadowUI::showOwn(const LayerEffect& effect)
{
    const auto& p = static_cast<const InnerShadow&>(effect).params;
    form_.slDistance->setValue(p.distance);
    form_.slAngle->setValue(p.angle);
    form_.slChoke->setValue(p.choke);
    form_.slSize->setValue(p.size);
}

QList<QObject*> InnerShadowUI::ownControls() const
{
    return {form_.slDistance, form_.slAngle, form_.slChoke, form_.slSize};
}

// ---- satin

SatinUI::SatinUI(Layer* layer, int index, QWidget* parent) : ShadowFamilyPanel(layer, index, parent)
{
    // The swatch name differs from the shadows' "shadowColor", so a lookup by object name has to
    // use the one given here.
    beginForm("SatinUIClass", "Satin", "satinColor", false);
    resize(250, 253);
    setMinimumWidth(250);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    form_.slDistance = addParam("slDistance", "Distance");
    form_.slAngle = addAngle("slAngle", "Angle");
    form_.slSize = addParam("slSize", "Size");
    addContourRows();
    // Satin has no noise row: addNoise is not called, so the frame's slNoise stays null and code
    // that uses the frame must allow for that.
    form_.chkInvert = addCheck("chkInvert", "Invert");
    endForm();
    // Satin distances are short: a plain 0 to 250 row.
    form_.slDistance->setRange(0, 250);
    form_.slDistance->setSuffix(pixels());
    setUpSize(form_.slSize);
    connect(form_.slDistance, SIGNAL(valueChanged(int)), this, SLOT(OnDistanceChanged(int)));
    connect(form_.slAngle, SIGNAL(valueChanged(int)), this, SLOT(OnAngleChanged(int)));
    connect(form_.slSize, SIGNAL(valueChanged(int)), this, SLOT(OnSizeChanged(int)));
    // Like the drop shadow's box, this one signals on setChecked too and therefore has to be in
    // ownControls.
    connect(form_.chkInvert, SIGNAL(toggled(bool)), this, SLOT(OnInvertChanged(bool)));
}

void SatinUI::showOwn(const LayerEffect& effect)
{
    const auto& p = static_cast<const Satin&>(effect).params;
    form_.slDistance->setValue(p.distance);
    form_.slAngle->setValue(p.angle);
    form_.slSize->setValue(p.size);
    form_.chkInvert->setChecked(p.invert);
}

QList<QObject*> SatinUI::ownControls() const
{
    return {form_.slDistance, form_.slAngle, form_.slSize, form_.chkInvert};
}

// ---- outer glow

OuterGlowUI::OuterGlowUI(Layer* layer, int index, QWidget* parent) : ShadowFamilyPanel(layer, index, parent)
{
    // A glow has neither distance nor angle, so no rows are added for them. Its range row comes
    // after the shared contour and noise rows, which is why addParam is called again below them.
    beginForm("OuterGlowUIClass", "Outer Glow", "glowColor", false);
    resize(250, 249);
    setMinimumWidth(220);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    frame().groupBox_DropShadow->setMinimumWidth(220);
    form_.slSpread = addParam("slSpread", "Spread");
    form_.slSize = addParam("slSize", "Size");
    addContourRows();
    addNoise();
    form_.slRange = addParam("slRange", "Range");
    endForm();
    setUpPercent(form_.slSpread, 0);
    setUpSize(form_.slSize);
    // The minimum of 1 keeps the user from choosing a range of 0; the spread above may go down to
    // 0.
    setUpPercent(form_.slRange, 1);
    connect(form_.slRange, SIGNAL(valueChanged(int)), this, SLOT(OnRangeChanged(int)));
    connect(form_.slSpread, SIGNAL(valueChanged(int)), this, SLOT(OnSpreadChanged(int)));
    connect(form_.slSize, SIGNAL(valueChanged(int)), this, SLOT(OnSizeChanged(int)));
}

// The order of these calls does not matter, since each one sets an independent widget and signals
// are blocked.
void OuterGlowUI::showOwn(const LayerEffect& effect)
{
    const auto& p = static_cast<const OuterGlow&>(effect).params;
    form_.slSpread->setValue(p.spread);
    form_.slSize->setValue(p.size);
    form_.slRange->setValue(p.range);
}

QList<QObject*> OuterGlowUI::ownControls() const
{
    return {form_.slSpread, form_.slSize, form_.slRange};
}

// ---- inner glow

InnerGlowUI::InnerGlowUI(Layer* layer, int index, QWidget* parent) : ShadowFamilyPanel(layer, index, parent)
{
    // Same build as the outer glow, but with choke in place of spread; the connections therefore
    // lead to OnChokeChanged.
    beginForm("InnerGlowUIClass", "Inner Glow", "glowColor", false);
    resize(250, 249);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    frame().groupBox_DropShadow->setMinimumWidth(220);
    form_.slChoke = addParam("slChoke", "Choke");
    form_.slSize = addParam("slSize", "Size");
    addContourRows();
    addNoise();
    form_.slRange = addParam("slRange", "Range");
    endForm();
    setUpPercent(form_.slChoke, 0);
    setUpSize(form_.slSize);
    setUpPercent(form_.slRange, 1);
    connect(form_.slRange, SIGNAL(valueChanged(int)), this, SLOT(OnRangeChanged(int)));
    connect(form_.slChoke, SIGNAL(valueChanged(int)), this, SLOT(OnChokeChanged(int)));
    connect(form_.slSize, SIGNAL(valueChanged(int)), this, SLOT(OnSizeChanged(int)));
}

void InnerGlowUI::showOwn(const LayerEffect& effect)
{
    const auto& p = static_cast<const InnerGlow&>(effect).params;
    form_.slChoke->setValue(p.choke);
    form_.slSize->setValue(p.size);
    form_.slRange->setValue(p.range);
}

// Covers the three rows that showOwn sets; the frame's own controls are not repeated here.
QList<QObject*> InnerGlowUI::ownControls() const
{
    return {form_.slChoke, form_.slSize, form_.slRange};
}

// ---- registration

void registerEffectPanels()
{
    // The table must be taken by reference; filling a copy would leave the shared one without
    // makers. Running this again only assigns equivalent makers to the same entries.
    PanelFactories& table = panelFactories();
    // The key decides which effect class the panel casts to without a check, so type and panel
    // must match. The index is passed on untested, unlike in the relief maker below, which has to
    // read the effect before it can build a panel.
    table.effect[LayerEffect::TypeDropShadow] = [](Layer* layer, int index) -> BaseAutomationUI* {
        return new DropShadowUI(layer, index);
    };
    table.effect[LayerEffect::TypeInnerShadow] = [](Layer* layer, int index) -> BaseAutomationUI* {
        return new InnerShadowUI(layer, index);
    };
    table.effect[LayerEffect::TypeSatin] = [](Layer* layer, int index) -> BaseAutomationUI* {
        return new SatinUI(layer, index);
    };
    table.effect[LayerEffect::TypeOuterGlow] = [](Layer* layer, int index) -> BaseAutomationUI* {
        return new OuterGlowUI(layer, index);
    };
    table.effect[LayerEffect::TypeInnerGlow] = [](Layer* layer, int index) -> BaseAutomationUI* {
        return new InnerGlowUI(layer, index);
    };
    table.effect[LayerEffect::TypeColorOverlay] = [](Layer* layer, int index) -> BaseAutomationUI* {
        return new ColorOverlayUI(layer, index);
    };
    table.effect[LayerEffect::TypeColorStroke] = [](Layer* layer, int index) -> BaseAutomationUI* {
        return new ColorStrokeUI(layer, index);
    };
    // One maker for the three relief kinds, with the effect's own defaults.
    const PanelFactories::EffectMaker relief = [](Layer* layer, int index) -> BaseAutomationUI* {
        // Guards the element access below: with two effects, index 2 or -1 gives null instead of a
        // read outside the list. The layer itself must not be null.
        if (index < 0 || index >= int(layer->GetEffects().size()))
            return nullptr;
        // The cast gives null when the effect at this index is no relief, for instance after the
        // list has changed. Callers must therefore expect a null panel.
        const auto* effect = qobject_cast<const BaseEmboss*>(layer->GetEffects()[std::size_t(index)].get());
        // Defaults are asked of the effect itself, so each relief kind supplies its own, and the
        // panel keeps a copy. No parent is given, so whoever calls the maker has to take
        // ownership.
        return effect ? new EmbossUI(layer, index, effect->DefaultParams()) : nullptr;
    };
    // All three keys share one maker; the panel tells the kinds apart later, when it sets its
    // title from the effect's type.
    table.effect[LayerEffect::TypeEmboss] = relief;
    table.effect[LayerEffect::TypeBevel] = relief;
    table.effect[LayerEffect::TypeScarf] = relief;
    // Takes a layer of any kind, so there is no cast here and no null result as in the makers
    // below.
    table.blending = [](Layer* layer) -> BaseAutomationUI* { return new CombinerUI(layer); };
    table.shapes = [](Layer* layer) -> BaseAutomationUI* {
        // A layer of another kind gives null instead of a panel, and so does a null layer, since
        // qobject_cast passes null through. The text and smart object makers work the same way.
        auto* shapes = qobject_cast<ShapesLayer*>(layer);
        return shapes ? new ShapesLayerUI(shapes) : nullptr;
    };
    table.textOnPath = [](Layer* layer) -> BaseAutomationUI* {
        auto* text = qobject_cast<TextOnPathLayer*>(layer);
        return text ? new TextOnPathLayerUI(text) : nullptr;
    };
    table.smartObject = [](Layer* layer) -> BaseAutomationUI* {
        auto* object = qobject_cast<SmartObjectLayer*>(layer);
        return object ? new SmartObjectLayerUI(object) : nullptr;
    };
    // Hands over the function and not its result, so the flags can be worked out when the panel
    // asks for them and not at registration. It is set on the class, so one setting serves every
    // smart object panel.
    SmartObjectLayerUI::setFlagsQuery(&UserCommands::SO_Flags);
}

} // namespace Orvik::Document
