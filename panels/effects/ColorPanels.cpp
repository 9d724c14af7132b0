/*
 * Builds two layer effect panels on a common base. Each constructor lays out its form between
 * beginForm() and endForm(), and a macro supplies the four overrides that reach into the params of
 * the concrete effect. The overlay adds no controls of its own. The stroke adds size, smoothness
 * and position: its slots send a change through modify(), and showOwn() goes the other way, from
 * an effect's params to the controls. The position travels as the combo item's data, not as its
 * index.
 */
#include "panels/effects/ColorPanels.h"

#include "document/effects/ColorOverlay.h"
#include "document/effects/ColorStroke.h"
#include "gui/MeasureUnits.h"
#include "gui/widgets/Param.h"
#include "gui/widgets/SignalBlocker.h"

#include <QComboBox>
#include <QCoreApplication>

namespace Orvik::Document {

// Defines the four overrides for one panel and effect type. The casts are unchecked, so the effect
// passed in must really be of type Effect. Defaults come from a default-constructed EffectParams,
// whose combiner must not be null: newDefaultCombiner() copies it into a new object while the
// temporary still exists. isDefault() compares the params as a whole.
#define ORVIK_COLOUR_EFFECT_KIND(Panel, Effect)                                                               \
    DataStorage::ColorExchange& Panel::colourOf(LayerEffect& effect) const                                   \
    {                                                                                                         \
        return static_cast<Effect&>(effect).params.colour;                                                    \
    }                                                                                                         \
    LayerCombiner* Panel::newDefaultCombiner() const                                                          \
    {                                                                                                         \
        return new LayerCombiner(*Effect::EffectParams().combiner);                                           \
    }                                                                                                         \
    bool Panel::isDefault(const LayerEffect& effect) const                                                    \
    {                                                                                                         \
        return static_cast<const Effect&>(effect).params == Effect::EffectParams();                           \
    }                                                                                                         \
    void Panel::setDefaults(LayerEffect& effect) const                                                        \
    {                                                                                                         \
        static_cast<Effect&>(effect).params = Effect::EffectParams();                                         \
    }

ORVIK_COLOUR_EFFECT_KIND(ColorOverlayUI, ColorOverlay)
ORVIK_COLOUR_EFFECT_KIND(ColorStrokeUI, ColorStroke)

#undef ORVIK_COLOUR_EFFECT_KIND

ColorOverlayUI::ColorOverlayUI(Layer* layer, int index, QWidget* parent) : EffectPanel(layer, index, parent)
{
    beginForm("ColorOverlayUIClass", "Color Overlay", "overlayColor", false, "groupBox_ColorOpacity");
    resize(250, 137);
    setMinimumWidth(250);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    endForm(true);
}

ColorStrokeUI::ColorStrokeUI(Layer* layer, int index, QWidget* parent) : EffectPanel(layer, index, parent)
{
    beginForm("ColorStrokeUIClass", "Color Stroke", "satinColor", false, "groupBox_ColorStroke");
    resize(250, 195);
    form_.slSize = addParam("slSize", "Size");
    form_.slSmooth = addParam("slSmooth", "Smooth");
    form_.cbPosition = addCombo("cbPosition", "label_2", "Position");
    endForm(true);
    const QString pixels = GUI::unitSuffix(GUI::unitPixels);
    // Ranges, suffixes and items are set before the slots are connected, so setting up the form
    // stores nothing in the effect.
    form_.slSize->setRange(1, 250);
    form_.slSize->setSuffix(pixels);
    form_.slSmooth->setRange(0, 50);
    form_.slSmooth->setSuffix(pixels);
    {
        const GUI::SignalBlocker blocker(form_.cbPosition);
        form_.cbPosition->clear();
        // Each item carries its LayerEffect constant, so items can be moved or renamed without
        // changing what is stored.
        form_.cbPosition->addItem(QCoreApplication::translate("StrokeEffect", "Inner"), LayerEffect::Inside);
        form_.cbPosition->addItem(QCoreApplication::translate("StrokeEffect", "Center"), LayerEffect::Centre);
        form_.cbPosition->addItem(QCoreApplication::translate("StrokeEffect", "Outer"), LayerEffect::Outside);
    }
    connect(form_.slSize, SIGNAL(valueChanged(int)), this, SLOT(OnSizeChanged(int)));
    connect(form_.slSmooth, SIGNAL(valueChanged(int)), this, SLOT(OnSmoothChanged(int)));
    connect(form_.cbPosition, SIGNAL(currentIndexChanged(int)), this, SLOT(OnPositionChanged(int)));
}

void ColorStrokeUI::OnSizeChanged(int value)
{
    // The first function tells whether the params already hold the value, the second writes it.
    // Both capture the value by copy, so they do not depend on this call's argument.
    modify<ColorStroke>([value](const ColorStroke::EffectParams& p) { return p.size == value; },
                        [value](ColorStroke::EffectParams& p) { p.size = value; });
}

void ColorStrokeUI::OnSmoothChanged(int value)
{
    modify<ColorStroke>([value](const ColorStroke::EffectParams& p) { return p.smooth == value; },
                        [value](ColorStroke::EffectParams& p) { p.smooth = value; });
}

void ColorStrokeUI::OnPositionChanged(int index)
{
    // A combo box reports -1 when nothing is selected, as when showOwn() finds no item for a
    // stored position. Going on would read the data of a missing item, which converts to 0, and
    // store that.
    if (index < 0)
        return;
    const int value = form_.cbPosition->itemData(index, Qt::UserRole).toInt();
    modify<ColorStroke>([value](const ColorStroke::EffectParams& p) { return p.position == value; },
                        [value](ColorStroke::EffectParams& p) { p.position = value; });
}

void ColorStrokeUI::showOwn(const LayerEffect& effect)
{
    const auto& p = static_cast<const ColorStroke&>(effect).params;
    form_.slSize->setValue(p.size);
    form_.slSmooth->setValue(p.smooth);
    // findData() turns the stored position back into an index; for a value without an item it
    // gives -1, which clears the selection.
    form_.cbPosition->setCurrentIndex(form_.cbPosition->findData(p.position));
}

// Names the controls that this panel adds to the shared ones. A control added to the constructor
// and to showOwn() belongs in this list too.
QList<QObject*> ColorStrokeUI::ownControls() const
{
    return {form_.slSize, form_.slSmooth, form_.cbPosition};
}

} // namespace Orvik::Document
