/*
 * Builds the panel that edits the three relief effects and turns each control's signal into a
 * change of one BaseEmboss parameter record. The constructor lays out the form by hand, puts
 * controls the base class knows into its frame and the rest into form_, then makes the
 * connections. A control change goes through modify, whose first function tells whether the record
 * already holds the value and whose second writes it. In the other direction showOwn copies a
 * record into the widgets, while ownControls lists those that must stay silent meanwhile. The
 * defaults given at construction serve both for resetting and for effects that lack a combiner.
 */
#include "panels/effects/EmbossUI.h"

#include "document/blending/LayerCombiner.h"
#include "gui/MeasureUnits.h"
#include "gui/widgets/ColorWidget.h"
#include "gui/widgets/OrvikAngle.h"
#include "gui/widgets/Param.h"
#include "gui/widgets/SignalBlocker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace Orvik::Document {

namespace {

using Params = BaseEmboss::EffectParams;

// Opacity is stored as a fraction, so it is rounded and not cut: 0.29f times 100 comes to about
// 28.999999, which a plain cast would show as 28. A missing combiner reads as 100.
int wholePercent(const LayerCombiner::ptr_t& c)
{
    return c ? int(std::lround(double(c->opacity) * 100.0)) : 100;
}

// A missing combiner reads as normal mode, so a record without one can be shown and compared
// without creating it.
int modeOf(const LayerCombiner::ptr_t& c)
{
    return c ? c->mode : LayerCombiner::kNormal;
}

} // namespace

// The defaults are copied, so the panel does not depend on the record passed in. The group box and
// the rows layout must be in the frame before the first addParam or addAngle call, since those
// helpers take no parent or layout of their own.
EmbossUI::EmbossUI(Layer* layer, int index, const BaseEmboss::EffectParams& defaults, QWidget* parent)
    : EffectPanel(layer, index, parent), defaults_(defaults)
{
    setFormClass("EmbossUIClass");
    resize(250, 362);
    setMinimumWidth(250);
    FrameForm& f = frameForEdit();
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setSpacing(4);
    outer->setContentsMargins(0, 4, 0, 4);
    f.outer = outer;
    f.groupBox_DropShadow = new QGroupBox(tr2("Emboss"), this);
    f.groupBox_DropShadow->setObjectName(QStringLiteral("groupBox"));
    f.groupBox_DropShadow->setMinimumWidth(220);
    auto* grid = new QGridLayout(f.groupBox_DropShadow);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setContentsMargins(0, 0, 0, 0);
    f.rows = new QVBoxLayout;
    f.rows->setObjectName(QStringLiteral("verticalLayout_2"));
    f.rows->setSpacing(4);
    f.rows->setContentsMargins(4, 4, 4, 4);
    grid->addLayout(f.rows, 0, 0);
    QWidget* box = f.groupBox_DropShadow;

    auto modeRow = [&](const char* labelName, const char* text, const char* comboName) {
        auto* row = new QHBoxLayout;
        auto* label = new QLabel(tr2(text), box);
        label->setObjectName(QString::fromLatin1(labelName));
        auto* combo = new QComboBox(box);
        combo->setObjectName(QString::fromLatin1(comboName));
        combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        row->addWidget(label);
        row->addWidget(combo);
        f.rows->addLayout(row);
        return std::make_pair(label, combo);
    };
    // The swatch sits inside the opacity row's own layout, third place.
    auto opacityRow = [&](const char* rowName, const char* text, const char* swatchName,
                          GUI::ColorWidget*& swatch) {
        GUI::Param* row = addParam(rowName, text);
        row->setRange(0, 100);
        row->setSuffix(QStringLiteral("%"));
        swatch = new GUI::ColorWidget(row);
        swatch->setObjectName(QString::fromLatin1(swatchName));
        swatch->setMinimumSize(48, 20);
        swatch->setCursor(Qt::PointingHandCursor);
        swatch->setStatusTip(tr2("ComponentCurrentColor_HINT"));
        setUpSwatch(swatch);
        // If the row's first item is itself a box layout, the swatch goes into that inner line,
        // otherwise into the row's outer layout. The position is capped by the item count: with
        // three items the swatch lands at index 2, with one item at index 1, the end. A row
        // without a box layout keeps the swatch as a child that no layout places.
        if (auto* layout = qobject_cast<QBoxLayout*>(row->layout())) {
            auto* top = layout->count() > 0 ? qobject_cast<QBoxLayout*>(layout->itemAt(0)->layout()) : nullptr;
            QBoxLayout* target = top ? top : layout;
            target->insertWidget(std::min(2, target->count()), swatch);
            target->setSpacing(6);
        }
        return row;
    };

    // The highlight's label and combo become the frame's, so the base class's blend-mode slot
    // serves them. The shadow row keeps only its combo in form_; its label still belongs to the
    // group box.
    std::tie(f.label, f.cbBlendMode) = modeRow("label", "Highlight Mode", "cbBlendMode");
    // The frame's slOpacity stays null here. Both opacity rows belong to form_, so this class has
    // to show them, connect them and list them itself.
    form_.slHighlightOpacity = opacityRow("slHighlightOpacity", "Highlight Opacity", "highlightColor",
                                          form_.highlightColor);
    form_.cbShadowMode = modeRow("label_3", "Shadow Mode", "cbShadowMode").second;
    form_.slShadowOpacity = opacityRow("slShadowOpacity", "Shadow Opacity", "shadowColor", form_.shadowColor);

    auto* direction = new QWidget(box);
    direction->setObjectName(QStringLiteral("horizontalWidget"));
    auto* directionRow = new QHBoxLayout(direction);
    directionRow->setObjectName(QStringLiteral("horizontalLayout_7"));
    directionRow->setSpacing(8);
    directionRow->setContentsMargins(0, 0, 0, 0);
    auto* label4 = new QLabel(tr2("Direction"), direction);
    label4->setObjectName(QStringLiteral("label_4"));
    // Qt makes radio buttons with the same parent exclude each other. Both must stay children of
    // this widget, because OnUpDownClicked reads btnUp alone and takes unchecked to mean down.
    form_.btnUp = new QRadioButton(tr2("Up"), direction);
    form_.btnUp->setObjectName(QStringLiteral("btnUp"));
    form_.btnUp->setToolTip(tr2("Layer appears to extrude"));
    form_.btnDown = new QRadioButton(tr2("Down"), direction);
    form_.btnDown->setObjectName(QStringLiteral("btnDown"));
    form_.btnDown->setToolTip(tr2("Layer appears to recede"));
    directionRow->addWidget(label4);
    directionRow->addStretch(1);
    directionRow->addWidget(form_.btnUp);
    directionRow->addWidget(form_.btnDown);
    f.rows->addWidget(direction);

    const QString pixels = GUI::unitSuffix(GUI::unitPixels);
    form_.slSmooth = addParam("slSmooth", "Smooth");
    form_.slSmooth->setRange(0, 50);
    form_.slSmooth->setSuffix(pixels);
    form_.slSize = addParam("slSize", "Size");
    form_.slSize->setRange(1, 250);
    form_.slSize->setSuffix(pixels);
    form_.slAngle = addAngle("slAngle", "Angle");
    form_.slAngle->setFrameShape(QFrame::NoFrame);
    form_.slAltitude = addParam("slAltitude", "Altitude");
    form_.slAltitude->setRange(0, 90);
    form_.slDepth = addParam("slDepth", "Depth");
    form_.slDepth->setRange(1, 150);
    form_.slDepth->setSuffix(QStringLiteral("%"));
    form_.slBorder = addParam("slBorder", "Border");
    form_.slBorder->setRange(1, 99);

    form_.framePosition = new QWidget(box);
    form_.framePosition->setObjectName(QStringLiteral("framePosition"));
    auto* positionRow = new QHBoxLayout(form_.framePosition);
    positionRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    auto* label2 = new QLabel(tr2("Position"), form_.framePosition);
    label2->setObjectName(QStringLiteral("label_2"));
    form_.cbPosition = new QComboBox(form_.framePosition);
    form_.cbPosition->setObjectName(QStringLiteral("cbPosition"));
    positionRow->addWidget(label2);
    positionRow->addWidget(form_.cbPosition, 1);
    f.rows->addWidget(form_.framePosition);
    {
        // Adding the first item to an empty combo box moves its current index from -1 to 0 and
        // would signal a change; the blocker holds that back.
        const GUI::SignalBlocker blocker(form_.cbPosition);
        form_.cbPosition->clear();
        // Each item's data equals its row number. OnPositionChanged stores the data while showOwn
        // selects by row, so a reordered or inserted item would break the match unless showOwn
        // looked the value up.
        form_.cbPosition->addItem(QCoreApplication::translate("EmbossEffect", "Bevel"), 0);
        form_.cbPosition->addItem(QCoreApplication::translate("EmbossEffect", "BaseEmboss"), 1);
        form_.cbPosition->addItem(QCoreApplication::translate("EmbossEffect", "Scarf"), 2);
    }
    // An explicit hide survives the showing of the parent, so the row stays out of sight when the
    // panel opens. The combo still takes part in showOwn and ownControls.
    form_.framePosition->setVisible(false);

    form_.wContour = new QWidget(box);
    form_.wContour->setObjectName(QStringLiteral("wContour"));
    form_.wContour->setMinimumHeight(10);
    auto* contourBox = new QVBoxLayout(form_.wContour);
    contourBox->setObjectName(QStringLiteral("verticalLayout_3"));
    auto* contourRow = new QHBoxLayout;
    contourRow->setObjectName(QStringLiteral("horizontalLayout_8"));
    f.label_2 = new QLabel(tr2("Contour"), form_.wContour);
    f.label_2->setObjectName(QStringLiteral("label_5"));
    f.cbContour = new QComboBox(form_.wContour);
    f.cbContour->setObjectName(QStringLiteral("cbContour"));
    EffectsContour::FillCombo(f.cbContour);
    contourRow->addWidget(f.label_2);
    contourRow->addWidget(f.cbContour, 1);
    contourBox->addLayout(contourRow);
    f.chkAntialias = new QCheckBox(tr2("Anti-aliased"), form_.wContour);
    f.chkAntialias->setObjectName(QStringLiteral("chkAntialias"));
    contourBox->addWidget(f.chkAntialias);
    f.rows->addWidget(form_.wContour);
    form_.wContour->setVisible(false);
    // The box is hidden on its own as well as through wContour, so showing the container alone
    // would bring back only the contour row.
    f.chkAntialias->setVisible(false);

    // endForm runs while the frame's swatch is still null, so the connections it makes cannot
    // include the highlight swatch. Setting the swatch earlier could leave the colour connected
    // twice, here and in the frame.
    endForm();
    // The frame's swatch is the highlight's, connected to its own slot.
    f.swatch = form_.highlightColor;
    // The combo is filled before its signal is connected, so selecting the initial mode cannot
    // reach OnShadowModeChanged and count as an edit.
    LayerCombiner::FillModeCombo(form_.cbShadowMode, false, true, LayerCombiner::kNormal);
    // These text-based connections are matched only at run time. A renamed slot or a differently
    // written argument type still compiles, but the control then does nothing except for a
    // warning, so keep the strings in step with the header, namespaces included.
    connect(form_.cbShadowMode, SIGNAL(currentIndexChanged(int)), this, SLOT(OnShadowModeChanged(int)));
    connect(form_.slHighlightOpacity, SIGNAL(valueChanged(int)), this, SLOT(OnHlOpacityChanged(int)));
    connect(form_.highlightColor, SIGNAL(colorChanged(Orvik::DataStorage::ColorExchange)), this,
            SLOT(OnHlColorChanged(Orvik::DataStorage::ColorExchange)));
    connect(form_.slShadowOpacity, SIGNAL(valueChanged(int)), this, SLOT(OnShOpacityChanged(int)));
    connect(form_.shadowColor, SIGNAL(colorChanged(Orvik::DataStorage::ColorExchange)), this,
            SLOT(OnShColorChanged(Orvik::DataStorage::ColorExchange)));
    // clicked comes from the user's action and not from setChecked, so selecting a button in
    // showOwn does not start an edit even apart from the blocker.
    connect(form_.btnUp, SIGNAL(clicked()), this, SLOT(OnUpDownClicked()));
    connect(form_.btnDown, SIGNAL(clicked()), this, SLOT(OnUpDownClicked()));
    connect(form_.slSize, SIGNAL(valueChanged(int)), this, SLOT(OnSizeChanged(int)));
    connect(form_.slSmooth, SIGNAL(valueChanged(int)), this, SLOT(OnSmoothChanged(int)));
    connect(form_.slAngle, SIGNAL(valueChanged(int)), this, SLOT(OnAngleChanged(int)));
    connect(form_.slAltitude, SIGNAL(valueChanged(int)), this, SLOT(OnAltitudeChanged(int)));
    connect(form_.slDepth, SIGNAL(valueChanged(int)), this, SLOT(OnDepthChanged(int)));
    connect(form_.slBorder, SIGNAL(valueChanged(int)), this, SLOT(OnBorderChanged(int)));
    connect(form_.cbPosition, SIGNAL(currentIndexChanged(int)), this, SLOT(OnPositionChanged(int)));
}

// Names the highlight as the kind's one colour for the frame; the shadow colour has its own slot
// and is shown by showOwn. The cast is unchecked, so the panel must only ever be opened on a
// BaseEmboss effect.
DataStorage::ColorExchange& EmbossUI::colourOf(LayerEffect& effect) const
{
    return static_cast<BaseEmboss&>(effect).params.highlightColor;
}

EffectsContour* EmbossUI::contourOf(LayerEffect& effect) const
{
    return &static_cast<BaseEmboss&>(effect).params.contour;
}

// Returns a new combiner that the caller owns. It is a copy, so editing it leaves defaults_ as it
// was; when the kind's record has no highlight combiner, a plain one is made.
LayerCombiner* EmbossUI::newDefaultCombiner() const
{
    return defaults_.highlightCombiner ? new LayerCombiner(*defaults_.highlightCombiner) : new LayerCombiner;
}

// Compares with the record kept from construction and not with a freshly built one, because the
// relief kinds share this class and each brings its own defaults.
bool EmbossUI::isDefault(const LayerEffect& effect) const
{
    return static_cast<const BaseEmboss&>(effect).params == defaults_;
}

void EmbossUI::setDefaults(LayerEffect& effect) const
{
    // The combiners are shared with the kept record; a later edit detaches them.
    static_cast<BaseEmboss&>(effect).params = defaults_;
}

// The constructor has no effect at hand and titles the box "Emboss"; the kind is known only here.
// A type other than bevel or scarf gets the "BaseEmboss" text.
void EmbossUI::starting(const LayerEffect& effect)
{
    const char* title = effect.GetType() == LayerEffect::TypeBevel  ? "Bevel"
                        : effect.GetType() == LayerEffect::TypeScarf ? "Scarf"
                                                                      : "BaseEmboss";
    frame().groupBox_DropShadow->setTitle(QCoreApplication::translate("EmbossEffect", title));
}

// Runs with signals blocked, so each widget set here must also be in ownControls; otherwise
// setting it would call its slot and edit the effect merely by showing it. The highlight's mode
// and colour are left out because they sit in the frame.
void EmbossUI::showOwn(const LayerEffect& effect)
{
    const Params& p = static_cast<const BaseEmboss&>(effect).params;
    form_.slHighlightOpacity->setValue(wholePercent(p.highlightCombiner));
    // A mode that the combo does not offer gives -1 from findData and leaves nothing selected; the
    // record keeps its mode.
    form_.cbShadowMode->setCurrentIndex(form_.cbShadowMode->findData(modeOf(p.shadowCombiner)));
    form_.slShadowOpacity->setValue(wholePercent(p.shadowCombiner));
    form_.shadowColor->setColor(p.shadowColor);
    (p.isUp ? form_.btnUp : form_.btnDown)->setChecked(true);
    form_.slSize->setValue(p.size);
    form_.slSmooth->setValue(p.smooth);
    form_.slAngle->setValue(p.angle);
    form_.slAltitude->setValue(p.altitude);
    form_.slDepth->setValue(p.depth);
    form_.slBorder->setValue(p.border);
    // A negative position selects the first row, so -1 shows as "Bevel" without changing the
    // record.
    form_.cbPosition->setCurrentIndex(std::max(0, p.position));
}

// Includes the hidden position combo, which showOwn sets too. Add a new control here whenever it
// gets a line in showOwn.
QList<QObject*> EmbossUI::ownControls() const
{
    return {form_.cbShadowMode, form_.slHighlightOpacity, form_.highlightColor, form_.slShadowOpacity,
            form_.shadowColor,  form_.btnUp,              form_.btnDown,        form_.slSize,
            form_.slSmooth,     form_.slAngle,            form_.slAltitude,     form_.slDepth,
            form_.slBorder,     form_.cbPosition};
}

// Shared by both opacity rows; slot is a pointer to member that picks the combiner. The comparison
// is in whole percent, so a missing combiner with v at 100 counts as unchanged and none is
// created.
void EmbossUI::setOpacity(LayerCombiner::ptr_t Params::*slot, int v)
{
    modify<BaseEmboss>([slot, v](const Params& p) { return wholePercent(p.*slot) == v; },
                       [this, slot, v](Params& p) {
                           LayerCombiner::ptr_t& c = p.*slot;
                           if (!c)
                               c.reset(newDefaultCombiner());
                           // The combiner may be shared, for example with defaults_ after a reset,
                           // so it is detached before the write; otherwise the kept defaults would
                           // change too. A v of 40 is stored as 0.4.
                           c.detach()->SetOpacity(float(v) / 100.0f);
                       });
}

void EmbossUI::OnShadowModeChanged(int index)
{
    // -1 means that nothing is selected. Its item data would convert to 0 and be written as if it
    // were a chosen mode.
    if (index < 0)
        return;
    const int code = form_.cbShadowMode->itemData(index, Qt::UserRole).toInt();
    // Choosing normal mode on a relief without a shadow combiner counts as no change, because
    // modeOf already reads it as normal.
    modify<BaseEmboss>([code](const Params& p) { return modeOf(p.shadowCombiner) == code; },
                       [this, code](Params& p) {
                           // A relief without a shadow combiner gets the kind's default first.
                           if (!p.shadowCombiner)
                               p.shadowCombiner.reset(defaults_.shadowCombiner
                                                          ? new LayerCombiner(*defaults_.shadowCombiner)
                                                          : new LayerCombiner);
                           p.shadowCombiner.detach()->SetMode(code);
                       });
}

void EmbossUI::OnHlOpacityChanged(int value)
{
    setOpacity(&Params::highlightCombiner, value);
}

void EmbossUI::OnShOpacityChanged(int value)
{
    setOpacity(&Params::shadowCombiner, value);
}

void EmbossUI::OnHlColorChanged(DataStorage::ColorExchange color)
{
    // The frame's own colour slot does the work, since colourOf names the highlight as the kind's
    // colour.
    OnColorChanged(color);
}

void EmbossUI::OnShColorChanged(DataStorage::ColorExchange color)
{
    // The functions hold color by reference, and modify captures its arguments the same way, so
    // ModifyParams must be done with them before it returns.
    modify<BaseEmboss>([&color](const Params& p) { return color.isEqual(p.shadowColor, false); },
                       [&color](Params& p) { p.shadowColor = color; });
}

void EmbossUI::OnUpDownClicked()
{
    // Serves both buttons. Clicking the one already selected gives the stored value again, so the
    // test stops the edit.
    const bool up = form_.btnUp->isChecked();
    modify<BaseEmboss>([up](const Params& p) { return p.isUp == up; }, [up](Params& p) { p.isUp = up; });
}

// Defines a slot that stores the widget's integer in one field as it is. The header declares each
// slot separately, so a new field needs a declaration, a line below, a connection and entries in
// showOwn and ownControls.
#define ORVIK_EMBOSS_FIELD(Slot, field)                                                                       \
    void EmbossUI::Slot(int value)                                                                            \
    {                                                                                                         \
        modify<BaseEmboss>([value](const Params& p) { return p.field == value; },                             \
                           [value](Params& p) { p.field = value; });                                          \
    }
ORVIK_EMBOSS_FIELD(OnSizeChanged, size)
ORVIK_EMBOSS_FIELD(OnSmoothChanged, smooth)
ORVIK_EMBOSS_FIELD(OnAngleChanged, angle)
ORVIK_EMBOSS_FIELD(OnAltitudeChanged, altitude)
ORVIK_EMBOSS_FIELD(OnDepthChanged, depth)
ORVIK_EMBOSS_FIELD(OnBorderChanged, border)
#undef ORVIK_EMBOSS_FIELD

void EmbossUI::OnPositionChanged(int index)
{
    if (index < 0)
        return;
    // Stores the item's data, not its row, so the stored value follows what the constructor
    // attached to each item.
    const int value = form_.cbPosition->itemData(index, Qt::UserRole).toInt();
    modify<BaseEmboss>([value](const Params& p) { return p.position == value; },
                       [value](Params& p) { p.position = value; });
}

} // namespace Orvik::Document
