/*
 * Builds the common form of a layer effect's options and runs its edits inside one workspace
 * transaction. The form comes from beginForm, then the add functions in row order, then endForm,
 * which makes the signal connections. After that start opens the transaction and fills the
 * controls, the slots send each change through ModifyParams, and accept commits or cancels. The
 * first real change detaches the layer, and from then on currentLayer_ points at the edited copy
 * while layer_ stays as the reference for the final comparison. What differs between kinds of
 * effect is reached through colourOf, contourOf, showOwn and setDefaults.
 */
#include "panels/effects/EffectPanel.h"

#include "document/Layer.h"
#include "document/WorkSpace.h"
#include "document/blending/LayerCombiner.h"
#include "gui/style/StylePalette.h"
#include "gui/style/StyleServices.h"
#include "gui/widgets/ColorWidget.h"
#include "gui/widgets/OrvikAngle.h"
#include "gui/widgets/Param.h"
#include "gui/widgets/SignalBlocker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Orvik::Document {

namespace {
// The scene-graph change kind of a whole layer node (effects included).
constexpr int kWholeNode = -1;
constexpr int kEffectChanges = 0x400000;
} // namespace

// The pointer is borrowed from the layer and is null for a null layer, a negative index or one
// past the end, so callers can pass the result of a failed lookup straight in.
const LayerEffect* effectAt(const Layer* layer, int index)
{
    if (!layer || index < 0 || index >= int(layer->GetEffects().size()))
        return nullptr;
    return layer->GetEffects()[std::size_t(index)].get();
}

// Until the first edit currentLayer_ is the given layer itself. PrepareLayerEdit later redirects
// it to the detached copy.
EffectPanel::EffectPanel(Layer* layer, int index, QWidget* parent)
    : BaseAutomationUI(parent), layer_(layer), index_(index), currentLayer_(layer)
{
    // A queued connection looks up the argument type by name, so the registered name has to match
    // the spelling in the SIGNAL and SLOT strings of endForm.
    qRegisterMetaType<DataStorage::ColorExchange>("Orvik::DataStorage::ColorExchange");
}

EffectPanel::~EffectPanel() = default;

// Takes the text between the first and second equals sign, or up to the end if there is only one.
// "key=Linear=x" has them at 3 and 10, so 10 - 3 - 1 = 6 characters give "Linear". A name without
// the sign, or with nothing after it as in "key=", comes back whole.
QString EffectPanel::contourDisplayName(const QString& name)
{
    const int first = name.indexOf(QLatin1Char('='));
    if (first < 0)
        return name;
    const int next = name.indexOf(QLatin1Char('='), first + 1);
    const QString tail = name.mid(first + 1, next < 0 ? -1 : next - first - 1);
    return tail.isEmpty() ? name : tail;
}

// Looks the effect up anew on each call, so it follows currentLayer_ from the original layer to
// the edited one.
const LayerEffect* EffectPanel::currentEffect() const
{
    return effectAt(currentLayer_, index_);
}

// The translation context is the class name stored by setFormClass, which therefore has to be set
// before any text is built.
QString EffectPanel::tr2(const char* text) const
{
    return QCoreApplication::translate(formClass_, text);
}

// ---- form

void EffectPanel::setFormClass(const char* formClass)
{
    formClass_ = formClass;
    // A name the host has already given the panel is kept.
    if (objectName().isEmpty())
        setObjectName(QString::fromLatin1(formClass));
}

void EffectPanel::setUpSwatch(GUI::ColorWidget* swatch)
{
    swatch->clickMode = 0;    // a single click opens the dialog
    swatch->removable = false; // a right click keeps the colour
    GUI::ColorWidget::Options options;
    options.frameColor = Style::color(90, options.frameColor);
    options.frameWidth = 2;
    options.cornerRadius = 5;
    options.sunken = false;
    options.innerRing = true;
    swatch->setOptions(options);
}

// Has to run before any add function, because those parent their widgets to the group box and
// append to the rows layout made here. The outer layout stays empty until endForm places the group
// box, the line and the button.
void EffectPanel::beginForm(const char* formClass, const char* title, const char* swatchName, bool gridOuter,
                            const char* groupName)
{
    setFormClass(formClass);
    if (gridOuter) {
        auto* grid = new QGridLayout(this);
        grid->setObjectName(QStringLiteral("gridLayout"));
        frame_.outer = grid;
    } else {
        auto* box = new QVBoxLayout(this);
        box->setObjectName(QStringLiteral("verticalLayout"));
        frame_.outer = box;
    }
    frame_.outer->setContentsMargins(4, 4, 4, 4);
    frame_.groupBox_DropShadow = new QGroupBox(this);
    frame_.groupBox_DropShadow->setObjectName(QString::fromLatin1(groupName));
    frame_.groupBox_DropShadow->setFlat(true);
    frame_.groupBox_DropShadow->setTitle(tr2(title));
    frame_.rows = new QVBoxLayout(frame_.groupBox_DropShadow);
    frame_.rows->setSpacing(2);

    auto* modeRow = new QHBoxLayout;
    frame_.label = new QLabel(tr2("Blend Mode"), frame_.groupBox_DropShadow);
    frame_.label->setObjectName(QStringLiteral("label"));
    frame_.cbBlendMode = new QComboBox(frame_.groupBox_DropShadow);
    frame_.cbBlendMode->setObjectName(QStringLiteral("cbBlendMode"));
    frame_.cbBlendMode->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    modeRow->addWidget(frame_.label);
    modeRow->addWidget(frame_.cbBlendMode);
    frame_.rows->addLayout(modeRow);

    auto* colourRow = new QHBoxLayout;
    frame_.label_Color = new QLabel(tr2("Color"), frame_.groupBox_DropShadow);
    frame_.label_Color->setObjectName(QStringLiteral("label_Color"));
    frame_.swatch = new GUI::ColorWidget(frame_.groupBox_DropShadow);
    frame_.swatch->setObjectName(QString::fromLatin1(swatchName));
    frame_.swatch->setMinimumSize(48, 22);
    frame_.swatch->setCursor(Qt::PointingHandCursor);
    frame_.swatch->setStatusTip(tr2("ComponentCurrentColor_HINT"));
    colourRow->addWidget(frame_.label_Color);
    colourRow->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    colourRow->addWidget(frame_.swatch);
    frame_.rows->addLayout(colourRow);

    frame_.slOpacity = addParam("slOpacity", "Opacity");
    frame_.slOpacity->setRange(0, 100);
    frame_.slOpacity->setSuffix(QStringLiteral("%"));
}

GUI::Param* EffectPanel::addParam(const char* name, const char* text)
{
    auto* p = new GUI::Param(frame_.groupBox_DropShadow);
    p->setObjectName(QString::fromLatin1(name));
    p->setText(tr2(text));
    frame_.rows->addWidget(p);
    return p;
}

OrvikAngleParam* EffectPanel::addAngle(const char* name, const char* text)
{
    auto* a = new OrvikAngleParam(frame_.groupBox_DropShadow);
    a->setObjectName(QString::fromLatin1(name));
    a->setText(tr2(text));
    // Whole degrees 0 to 360, counted counter-clockwise from the right.
    a->setHalfCircle(false);
    a->setInverted(false);
    a->setMinimum(0);
    frame_.rows->addWidget(a);
    return a;
}

QCheckBox* EffectPanel::addCheck(const char* name, const char* text)
{
    auto* c = new QCheckBox(tr2(text), frame_.groupBox_DropShadow);
    c->setObjectName(QString::fromLatin1(name));
    frame_.rows->addWidget(c);
    return c;
}

// The contour, anti-alias and noise controls are optional. A form that skips them leaves their
// pointers null, and endForm and ParamsToUI test for that.
void EffectPanel::addContourRows()
{
    auto* row = new QHBoxLayout;
    frame_.label_2 = new QLabel(tr2("Contour"), frame_.groupBox_DropShadow);
    frame_.label_2->setObjectName(QStringLiteral("label_2"));
    frame_.cbContour = new QComboBox(frame_.groupBox_DropShadow);
    frame_.cbContour->setObjectName(QStringLiteral("cbContour"));
    // Filled before endForm connects the combo, so index changes during filling reach no slot.
    EffectsContour::FillCombo(frame_.cbContour);
    row->addWidget(frame_.label_2);
    row->addWidget(frame_.cbContour, 1);
    frame_.rows->addLayout(row);
    // Carried and shown in the record, not offered.
    frame_.chkAntialias = addCheck("chkAntialias", "Anti-aliased");
    frame_.chkAntialias->setVisible(false);
}

GUI::Param* EffectPanel::addNoise()
{
    frame_.slNoise = addParam("slNoise", "Noise");
    frame_.slNoise->setRange(0, 100);
    frame_.slNoise->setSuffix(QStringLiteral("%"));
    return frame_.slNoise;
}

// The returned box is empty and unconnected. The caller fills and connects it, and has to list it
// in ownControls so that ParamsToUI can set it without triggering an edit.
QComboBox* EffectPanel::addCombo(const char* name, const char* labelName, const char* text)
{
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(tr2(text), frame_.groupBox_DropShadow);
    label->setObjectName(QString::fromLatin1(labelName));
    auto* box = new QComboBox(frame_.groupBox_DropShadow);
    box->setObjectName(QString::fromLatin1(name));
    row->addWidget(label);
    row->addWidget(box, 1);
    frame_.rows->addLayout(row);
    return box;
}

// Comes last, since only controls that exist by now are connected. With defaultOnPress the
// defaults apply as the mouse button goes down, otherwise on release over the button.
void EffectPanel::endForm(bool defaultOnPress)
{
    frame_.line = new QFrame(this);
    frame_.line->setObjectName(QStringLiteral("line"));
    frame_.line->setFrameShape(QFrame::HLine);
    frame_.line->setFrameShadow(Style::isModernStyle() ? QFrame::Plain : QFrame::Sunken);
    auto* buttons = new QHBoxLayout;
    buttons->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum));
    frame_.btnDefault = new QPushButton(tr2("Default"), this);
    frame_.btnDefault->setObjectName(QStringLiteral("btnDefault"));
    buttons->addWidget(frame_.btnDefault);
    // The cast tells which layout beginForm created. Only a grid or a vertical box is possible,
    // which makes the static_cast in the other branch valid.
    if (auto* grid = qobject_cast<QGridLayout*>(frame_.outer)) {
        grid->addWidget(frame_.groupBox_DropShadow, 0, 0);
        grid->addWidget(frame_.line, 1, 0);
        grid->addLayout(buttons, 2, 0);
    } else {
        auto* box = static_cast<QVBoxLayout*>(frame_.outer);
        box->addWidget(frame_.groupBox_DropShadow);
        box->addWidget(frame_.line);
        box->addLayout(buttons);
    }

    // Filling precedes the connection, so selecting the initial mode is not taken for a user edit.
    LayerCombiner::FillModeCombo(frame_.cbBlendMode, false, true, LayerCombiner::kNormal);
    connect(frame_.cbBlendMode, SIGNAL(currentIndexChanged(int)), this, SLOT(OnBlendModeChanged(int)));
    if (frame_.slOpacity)
        connect(frame_.slOpacity, SIGNAL(valueChanged(int)), this, SLOT(OnOpacityChanged(int)));
    if (frame_.swatch) {
        setUpSwatch(frame_.swatch);
        connect(frame_.swatch, SIGNAL(colorChanged(Orvik::DataStorage::ColorExchange)), this,
                SLOT(OnColorChanged(Orvik::DataStorage::ColorExchange)));
    }
    if (frame_.cbContour)
        connect(frame_.cbContour, SIGNAL(currentIndexChanged(int)), this, SLOT(OnContourChanged(int)));
    if (frame_.chkAntialias)
        connect(frame_.chkAntialias, SIGNAL(toggled(bool)), this, SLOT(OnAntialiasChanged(bool)));
    if (frame_.slNoise)
        connect(frame_.slNoise, SIGNAL(valueChanged(int)), this, SLOT(OnNoiseChanged(int)));
    if (defaultOnPress)
        connect(frame_.btnDefault, SIGNAL(pressed()), this, SLOT(OnDefaultPressed()));
    else
        connect(frame_.btnDefault, SIGNAL(clicked()), this, SLOT(OnDefaultPressed()));
}

// ---- edit cycle

void EffectPanel::start(WorkSpace* ws)
{
    // A panel starts once; a second call, or one without a workspace, changes nothing.
    if (started_ || !ws)
        return;
    started_ = true;
    workspace_ = ws;
    ws->BeginTransaction(QStringLiteral("Layer Effect Options"), QString(), WorkSpace::BusyPanel);
    // Without an effect the transaction stays open and the controls unfilled. accept still has to
    // be called, and it then cancels because there is nothing to compare.
    const LayerEffect* effect = effectAt(layer_, index_);
    if (!effect)
        return;
    // A copy of the contour as it was at the start, from which OnContourChanged can restore the
    // shape after presets have been tried.
    if (EffectsContour* contour = contourOf(const_cast<LayerEffect&>(*effect)))
        startContour_ = *contour;
    starting(*effect);
    ParamsToUI(*effect);
}

// Detaches the layer on the first edit and returns early on later ones, so one edit cycle works on
// a single copy. False means that nothing may be written.
bool EffectPanel::PrepareLayerEdit()
{
    if (editedLayer_)
        return true;
    if (!workspace_ || !layer_)
        return false;
    // A layer that is gone, or has no effect at the index any more: the
    // document stays exactly as it is, not even detached.
    const WorkSpace::DocPtr& current = workspace_->GetDocument();
    if (!current || !effectAt(current->FindLayer(layer_->GetId()).get(), index_))
        return false;
    WorkSpace::DocPtr& document = workspace_->EditDocument();
    Layer::ptr_t& slot = workspace_->EditLayer(document, layer_->GetId(), 2);
    if (!slot)
        return false;
    editedLayer_ = slot.detach();
    // From here currentEffect reads the edited values, so the next test compares with the latest
    // change and not with the starting state.
    currentLayer_ = editedLayer_;
    return true;
}

// The test tells whether the effect already holds the wanted value, and the setter writes it.
// Testing first means that a repeated value neither detaches the layer nor updates the scene
// graph. Both callables run before this returns and are not stored, so they may capture the
// caller's locals by reference.
void EffectPanel::ModifyParams(const Test& test, const Setter& setter)
{
    if (!workspace_ || accepted_ || !workspace_->IsInTransaction())
        return;
    const LayerEffect* current = currentEffect();
    if (!current || test(*current))
        return;
    if (!PrepareLayerEdit())
        return;
    // The effect read above is const and may belong to the layer before it was detached, so the
    // writable one is fetched again by id and index.
    LayerEffect* effect = workspace_->EditLayerEffect(editedLayer_->GetId(), index_);
    if (!effect)
        return;
    setter(*effect);
    workspace_->UpdateLayerNode(editedLayer_->GetId(), kWholeNode);
    if (processesChangesAtOnce())
        workspace_->NotifyChanges(kEffectChanges);
}

// The slot keeps ownership, and the returned pointer is for immediate writing. Detaching keeps the
// write away from other holders of a shared combiner.
LayerCombiner* EffectPanel::combinerForEdit(LayerEffect& effect) const
{
    LayerCombiner::ptr_t* slot = effect.CombinerRef();
    // An effect without a combiner gets the kind's default one first.
    if (!*slot)
        slot->reset(newDefaultCombiner());
    return slot->detach();
}

void EffectPanel::ParamsToUI(const LayerEffect& effect)
{
    QList<QObject*> controls{frame_.cbBlendMode};
    for (QObject* o : {static_cast<QObject*>(frame_.slOpacity), static_cast<QObject*>(frame_.swatch),
                       static_cast<QObject*>(frame_.cbContour), static_cast<QObject*>(frame_.chkAntialias),
                       static_cast<QObject*>(frame_.slNoise)})
        if (o)
            controls << o;
    controls << ownControls();
    // Setting a control emits its change signal, which would come back through the slots as an
    // edit. The blocker silences all listed controls until the function returns.
    const GUI::SignalBlocker blocker(controls);

    const LayerCombiner::ptr_t combiner = effect.GetCombiner();
    // findData gives -1 for a mode that is not in the list, which leaves the combo without a
    // selection.
    frame_.cbBlendMode->setCurrentIndex(frame_.cbBlendMode->findData(combiner ? combiner->mode : LayerCombiner::kNormal));
    const double opacity = combiner ? combiner->opacity : 1.0;
    // Rounding matters because opacity is written as a float: 29 percent is stored as slightly
    // less than 0.29, so times 100 it is about 28.999999, which truncation would show as 28.
    if (frame_.slOpacity)
        frame_.slOpacity->setValue(int(std::lround(frame_.slOpacity->maximum() * opacity)));
    auto& writable = const_cast<LayerEffect&>(effect); // read only: the accessors serve both ways
    if (frame_.swatch)
        frame_.swatch->setColor(colourOf(writable));
    showOwn(effect);
    if (const EffectsContour* contour = contourOf(writable); contour && frame_.cbContour) {
        frame_.cbContour->setCurrentIndex(frame_.cbContour->findData(EffectsContour::PresetIndex(contour->Name)));
        if (frame_.chkAntialias)
            frame_.chkAntialias->setChecked(contour->Antialias);
        if (frame_.slNoise)
            frame_.slNoise->setValue(contour->Noise);
    }
}

// Ends the cycle once. The transaction is cancelled when ok is false, when nothing was edited, or
// when the edits led back to the starting values, so such a cycle leaves no command.
void EffectPanel::accept(bool ok)
{
    if (!started_ || accepted_)
        return;
    // Set before the workspace is touched, so a slot that fires during the commit or cancel finds
    // the panel closed and does nothing.
    accepted_ = true;
    // The panel may outlive the workspace from here on (its host deletes
    // it later): nothing after accept reaches the workspace.
    WorkSpace* ws = std::exchange(workspace_, nullptr);
    if (!ws || !ws->IsInTransaction())
        return;
    const LayerEffect* before = effectAt(layer_, index_);
    // editedLayer_ is null if no edit got through, which makes this null and leads to the cancel
    // branch.
    const LayerEffect* after = effectAt(editedLayer_, index_);
    if (ok && after && before && !after->IsEqual(before)) {
        // Recorded before the commit, with the edited effect as owner.
        SendCommand(after, "SetLayerEffectParams", ws);
        ws->Commit();
    } else {
        ws->CancelTransaction();
    }
}

// ---- shared slots

void EffectPanel::OnBlendModeChanged(int index)
{
    // Qt reports -1 when a combo loses its selection, and no mode belongs to that.
    if (index < 0)
        return;
    const int code = frame_.cbBlendMode->itemData(index, Qt::UserRole).toInt();
    // A missing combiner counts as Normal, so picking Normal there creates no combiner.
    ModifyParams(
        [code](const LayerEffect& e) {
            const LayerCombiner::ptr_t c = e.GetCombiner();
            return (c ? c->mode : LayerCombiner::kNormal) == code;
        },
        [this, code](LayerEffect& e) { combinerForEdit(e)->SetMode(code); });
}

void EffectPanel::OnOpacityChanged(int value)
{
    // The floor of 1 prevents a division by zero for an empty range. With a maximum of 100, a
    // value of 25 becomes 0.25.
    const int maximum = std::max(1, frame_.slOpacity->maximum());
    const float x = std::clamp(float(value) / float(maximum), 0.0f, 1.0f);
    ModifyParams(
        [x](const LayerEffect& e) {
            const LayerCombiner::ptr_t c = e.GetCombiner();
            return (c ? c->opacity : 1.0f) == x;
        },
        [this, x](LayerEffect& e) { combinerForEdit(e)->SetOpacity(x); });
}

void EffectPanel::OnColorChanged(DataStorage::ColorExchange color)
{
    ModifyParams([this, &color](const LayerEffect& e) {
                     return color.isEqual(colourOf(const_cast<LayerEffect&>(e)), false);
                 },
                 [this, &color](LayerEffect& e) { colourOf(e) = color; });
}

void EffectPanel::OnContourChanged(int index)
{
    if (!frame_.cbContour || index < 0)
        return;
    const int v = frame_.cbContour->itemData(index, Qt::UserRole).toInt();
    // The test also answers true for an effect without a contour. This keeps the setter from
    // running, which is why it can use the pointer unchecked; the anti-alias and noise slots rely
    // on the same rule.
    ModifyParams(
        [this, v](const LayerEffect& e) {
            const EffectsContour* c = contourOf(const_cast<LayerEffect&>(e));
            return !c || contourDisplayName(c->Name) == EffectsContour::PresetName(v);
        },
        [this, v](LayerEffect& e) {
            EffectsContour* c = contourOf(e);
            // A negative code stands for the shape held at the start and brings back the copy
            // taken in start. Other codes select a preset.
            if (v < 0)
                c->SetShape(startContour_);
            else
                c->SetPreset(v);
        });
}

void EffectPanel::OnAntialiasChanged(bool on)
{
    ModifyParams(
        [this, on](const LayerEffect& e) {
            const EffectsContour* c = contourOf(const_cast<LayerEffect&>(e));
            return !c || c->Antialias == on;
        },
        [this, on](LayerEffect& e) { contourOf(e)->Antialias = on; });
}

void EffectPanel::OnNoiseChanged(int value)
{
    ModifyParams(
        [this, value](const LayerEffect& e) {
            const EffectsContour* c = contourOf(const_cast<LayerEffect&>(e));
            return !c || c->Noise == value;
        },
        [this, value](LayerEffect& e) { contourOf(e)->Noise = value; });
}

// Follows the steps of ModifyParams but replaces the whole parameter set, so the controls have to
// be refreshed too. An effect already at its defaults is left alone and its layer is not detached.
void EffectPanel::OnDefaultPressed()
{
    if (!workspace_ || accepted_ || !workspace_->IsInTransaction())
        return;
    const LayerEffect* current = currentEffect();
    if (!current || isDefault(*current))
        return;
    if (!PrepareLayerEdit())
        return;
    LayerEffect* effect = workspace_->EditLayerEffect(editedLayer_->GetId(), index_);
    if (!effect)
        return;
    setDefaults(*effect);
    // Signals are blocked in there, so showing the defaults does not start further edits.
    ParamsToUI(*effect);
    // Gathered with the next change request or the end of the transaction.
    workspace_->UpdateLayerNode(editedLayer_->GetId(), kWholeNode);
}

} // namespace Orvik::Document
