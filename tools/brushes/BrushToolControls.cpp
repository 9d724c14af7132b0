// The brush's controls: built once for the panel and once for the pop-up,
// shown by kind, and labelled by Retranslate.

#include "tools/brushes/BrushTool.h"

#include "gui/style/StyleServices.h"
#include "gui/widgets/ColorButton.h"
#include "gui/widgets/OrvikDualParam.h"
#include "gui/widgets/OrvikParam.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace Orvik {

namespace {

// The text is the lookup key in the "Tools" context. Without a translation Qt returns it
// unchanged, so a key such as BLURING_PARAM_HINT would then appear on screen as it stands.
QString tools(const char* text)
{
    return QCoreApplication::translate("Tools", text);
}

// The disambiguation is part of the lookup, so it has to match the catalogue entry as exactly as
// the text does.
QString brushes(const char* text, const char* disambiguation = nullptr)
{
    return QCoreApplication::translate("Brushes", text, disambiguation);
}

QToolButton* modeButton(QWidget* parent, const char* icon)
{
    auto* b = new QToolButton(parent);
    b->setCheckable(true);
    b->setAutoRaise(true);
    Style::setWidgetShape(b, icon, "None");
    return b;
}

} // namespace

// Creates the controls of all five kinds at once, since the kind can change later; applyVisibility
// picks those to show. The Qt parents own the widgets and c only points at them. Values are set
// here before connectControls runs, so filling the controls does not call the setters.
void BrushTool::buildControls(QWidget* parent, Controls& c, bool popup)
{
    c.strength = new OrvikParam(parent);
    c.strength->setRange(1, 100);
    c.strength->setValue(params_.penOpacity);

    c.blurRadius = new OrvikParamDouble(parent);
    // The slider's whole-number range is ten times the value range on the next line, 0.5 to 15.0,
    // which setBlurRadius clamps to as well; the limits have to change together.
    c.blurRadius->setSliderRange(5, 150);
    c.blurRadius->setRange(0.5, 15.0, 1);
    c.blurRadius->setDoubleValue(params_.blurRadius);

    c.samplingFrame = new QFrame(parent);
    c.samplingFrame->setFrameShape(QFrame::NoFrame);
    auto* samplingRow = new QHBoxLayout(c.samplingFrame);
    samplingRow->setContentsMargins(0, 0, 0, 0);
    samplingRow->setSpacing(6);
    c.sampling = new QCheckBox(c.samplingFrame);
    c.sampling->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    c.sampling->setChecked(params_.sampling);
    c.tolerance = new OrvikParam(c.samplingFrame);
    c.tolerance->setRange(1, 100);
    c.tolerance->setValue(params_.tolerance);
    // Set by hand because the connection that ties this to the sampling box is made only later, in
    // connectControls.
    c.tolerance->setEnabled(params_.sampling);
    samplingRow->addWidget(c.sampling);
    samplingRow->addWidget(c.tolerance);

    c.magicFrame = new QFrame(parent);
    c.magicFrame->setFrameShape(QFrame::NoFrame);
    c.magicFrame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* magic = new QVBoxLayout(c.magicFrame);
    magic->setContentsMargins(0, 2, 0, 0);
    magic->setSpacing(4);

    c.useLab = new QCheckBox(c.magicFrame);
    c.useLab->setChecked(params_.useLab);
    c.useWeights = new QCheckBox(c.magicFrame);
    c.useWeights->setChecked(params_.useWeight);
    // In the panel the two boxes join the Keep/Drop block's icon row.
    QHBoxLayout* iconLayout = nullptr;
    if (!popup && optionsBlock_)
        iconLayout = optionsBlock_->findChild<QHBoxLayout*>(QStringLiteral("iconLayout"));
    if (iconLayout) {
        // Inserting into this layout moves the boxes out of magicFrame and into the block's
        // widget. Hiding magicFrame then no longer hides them; they follow the visibility of
        // optionsBlock_ instead.
        iconLayout->insertWidget(0, c.useLab);
        iconLayout->insertWidget(1, c.useWeights);
    } else {
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        row->addWidget(c.useLab);
        row->addWidget(c.useWeights);
        row->addStretch();
        magic->addLayout(row);
    }

    c.modes = new QButtonGroup(c.magicFrame);
    c.modes->setExclusive(true);
    c.clean = modeButton(c.magicFrame, "brush/magic_clear");
    c.calculate = modeButton(c.magicFrame, "brush/magic_calc");
    c.repair = modeButton(c.magicFrame, "brush/magic_repair");
    auto* modeRow = new QHBoxLayout;
    modeRow->setSpacing(4);
    modeRow->addStretch();
    // The buttons stand in the order Clean, Calculate, Repair, which is not the numeric order of
    // Mode (1, 3, 2).
    for (QToolButton* b : {c.clean, c.calculate, c.repair}) {
        c.modes->addButton(b);
        modeRow->addWidget(b);
    }
    modeRow->addStretch();
    magic->addLayout(modeRow);

    c.fineTuning = new QGroupBox(c.magicFrame);
    c.fineTuning->setFlat(true);
    auto* fine = new QVBoxLayout(c.fineTuning);
    fine->setContentsMargins(0, 2, 0, 2);
    c.keepDrop = new OrvikDualParam(c.fineTuning);
    c.keepDrop->setMinDistance(10);
    // This range and the -50 to 50 of the sensitivity are the limits setToolParameters clamps
    // stored values to, so a change here needs one there.
    c.keepDrop->setRange(0, 100, 0.0, 0.0);
    c.keepDrop->setInvertedMax(true);
    c.keepDrop->setValues(params_.threshold, params_.transition);
    c.sensitivity = new OrvikParam(c.fineTuning);
    c.sensitivity->setRange(-50, 50);
    c.sensitivity->setValue(params_.alphaPower);
    fine->addWidget(c.keepDrop);
    fine->addWidget(c.sensitivity);
    magic->addWidget(c.fineTuning);

    c.recoveryGroup = new QGroupBox(c.magicFrame);
    c.recoveryGroup->setFlat(true);
    // The group's check box is the decont switch. Qt disables the contents of an unchecked group,
    // so colour and strength can be edited only while recovery is on.
    c.recoveryGroup->setCheckable(true);
    c.recoveryGroup->setChecked(params_.decont);
    auto* recovery = new QHBoxLayout(c.recoveryGroup);
    recovery->setContentsMargins(0, 2, 0, 2);
    c.recoveryColor = new colorButton(c.recoveryGroup);
    c.recoveryColor->setMinimumSize(40, 28);
    c.recoveryColor->setAllowClear(true);
    c.recoveryColor->setDialogMode(popup ? 2 : 1);
    c.recoveryColor->setColor(params_.recoveryColor);
    c.recoveryStrength = new OrvikParam(c.recoveryGroup);
    c.recoveryStrength->setRange(0, 100);
    c.recoveryStrength->setValue(params_.recovery);
    recovery->addWidget(c.recoveryColor);
    recovery->addWidget(c.recoveryStrength);
    magic->addWidget(c.recoveryGroup);

    // Comes last because it uses the button group, the three mode buttons and the recovery group,
    // which must all exist by then.
    showMode(c);
}

// The position is worked out anew for each widget, which keeps the listed order: with two items
// the strength goes to index 1, the blur radius to 2 and so on, while the button stays last. The
// layout must already hold that button.
void BrushTool::insertControls(QVBoxLayout* layout, Controls& c)
{
    // Before the last item, the Set Defaults button.
    for (QWidget* w : {static_cast<QWidget*>(c.strength), static_cast<QWidget*>(c.blurRadius),
                       static_cast<QWidget*>(c.samplingFrame), static_cast<QWidget*>(c.magicFrame)})
        layout->insertWidget(layout->count() - 1, w);
}

// To be called once for each built set, as a second call would double the connections. The setters
// write to both sets, so a change in the pop-up also moves the panel's control.
void BrushTool::connectControls(Controls& c, bool popup)
{
    connect(c.strength, QOverload<int>::of(&OrvikParam::valueChanged), this, &BrushTool::setPenOpacity);
    connect(c.blurRadius, QOverload<double>::of(&OrvikParamDouble::valueChanged), this, &BrushTool::setBlurRadius);
    connect(c.sampling, &QCheckBox::toggled, this, &BrushTool::setSampling);
    connect(c.sampling, &QCheckBox::toggled, c.tolerance, &QWidget::setEnabled);
    connect(c.tolerance, QOverload<int>::of(&OrvikParam::valueChanged), this, &BrushTool::setTolerance);
    connect(c.keepDrop, &OrvikDualParam::valueChanged, this, &BrushTool::setThresholds);
    connect(c.sensitivity, QOverload<int>::of(&OrvikParam::valueChanged), this, &BrushTool::setAlphaPower);
    connect(c.recoveryStrength, QOverload<int>::of(&OrvikParam::valueChanged), this, &BrushTool::setRecovery);
    connect(c.recoveryGroup, &QGroupBox::toggled, this, &BrushTool::setDecont);
    connect(c.useLab, &QCheckBox::toggled, this, &BrushTool::setMagicLab);
    connect(c.useWeights, &QCheckBox::toggled, this, &BrushTool::setMagicWeight);
    // The pop-up's box is left out on purpose: its change reaches the panel's box through
    // setMagicWeight, and that box then emits weightsToggled. Connecting both would announce one
    // change twice.
    if (!popup)
        connect(c.useWeights, &QCheckBox::toggled, this, &BrushTool::weightsToggled);
    // Uses clicked and not toggled, because showMode checks and unchecks these buttons itself and
    // must not set off modeChanged.
    for (QToolButton* b : {c.clean, c.calculate, c.repair})
        connect(b, &QToolButton::clicked, this, &BrushTool::modeChanged);
    connect(c.recoveryColor, &colorButton::clicked, this, &BrushTool::emitPicker);
    connect(c.recoveryColor, QOverload<int>::of(&colorButton::valueChanged), this, &BrushTool::setRecoveryColor);
    if (popup)
        connect(c.recoveryColor, &colorButton::mouseDblClickEvent, this, &BrushTool::getRecoveryColor);
}

// Reads the kind at the moment of the call, so it has to run again after toolId changes;
// CreateParamsUI and CreateContextUI do so even when the widget already exists.
void BrushTool::applyVisibility(Controls& c)
{
    const int kind = toolId();
    c.strength->setVisible(kind == kRestore || kind == kErase || kind == kDesaturation);
    c.blurRadius->setVisible(kind == kBlur);
    c.samplingFrame->setVisible(kind == kErase);
    c.magicFrame->setVisible(kind == kMagic);
}

QWidget* BrushTool::CreateParamsUI()
{
    // Must be read before the base call, after which the panel exists in either case. On a later
    // call the controls are not rebuilt, only relabelled and shown or hidden for the current kind.
    const bool fresh = !paramsUI();
    QWidget* panel = ThreadTool::CreateParamsUI();
    if (!panel)
        return nullptr;
    auto* layout = qobject_cast<QVBoxLayout*>(panel->layout());
    if (fresh && layout) {
        if (optionsBlock_)
            layout->insertWidget(0, optionsBlock_);
        buildControls(panel, panelControls_, false);
        insertControls(layout, panelControls_);
        connectControls(panelControls_, false);
    }
    Retranslate();
    applyVisibility(panelControls_);
    // This also shows or hides the Lab and weights boxes when they were placed in the block's icon
    // row.
    if (optionsBlock_)
        optionsBlock_->setVisible(toolId() == kMagic);
    if (layout)
        layout->invalidate();
    return panel;
}

QWidget* BrushTool::CreateContextUI()
{
    const bool fresh = !contextUI();
    QWidget* popup = ThreadTool::CreateContextUI();
    if (!popup)
        return nullptr;
    auto* layout = qobject_cast<QVBoxLayout*>(popup->layout());
    if (fresh && layout) {
        buildControls(popup, popupControls_, true);
        insertControls(layout, popupControls_);
        connectControls(popupControls_, true);
    }
    Retranslate();
    // Taken at each opening, not just at the first, so that a refused answer returns to the values
    // this opening started from.
    saved_ = params_;
    applyVisibility(popupControls_);
    return popup;
}

void BrushTool::getRecoveryColor()
{
    // The slot depends on sender(), so a direct call or a signal from another object does nothing.
    if (!contextUI() || sender() != popupControls_.recoveryColor)
        return;
    popupControls_.recoveryColor->showDialog();
    // The dialog took the activation away and so closed the pop-up: bring
    // it back for a new answer.
    if (GUI::ContextUiEvent* filter = contextFilter())
        filter->closed = false;
    // The pop-up is asked for again because it may have gone while the dialog was open. saved_ is
    // not renewed here, so refusing still undoes everything since the pop-up was opened, the new
    // colour included.
    if (QWidget* popup = contextUI()) {
        popup->show();
        popup->activateWindow();
    }
}

void BrushTool::retranslate(Controls& c)
{
    c.strength->setText(brushes("Strength, %", "Common"));
    // The strength control serves three kinds with a hint for each, so labels depend on the kind
    // as well as the language. The default case clears the hint a previous kind left behind.
    switch (toolId()) {
    case kRestore:
        c.strength->setStatusTip(brushes("HistoryBrush_HINT_Strength"));
        break;
    case kDesaturation:
        c.strength->setStatusTip(tools("DesaturBrush_HINT_Strength"));
        break;
    case kErase:
        c.strength->setStatusTip(brushes("Eraser_HINT_Strength"));
        break;
    default:
        c.strength->setStatusTip(QString());
        break;
    }
    c.blurRadius->setText(tools("Bluring"));
    c.blurRadius->setStatusTip(tools("BLURING_PARAM_HINT"));
    c.samplingFrame->setStatusTip(tools("ERASE_SAMPLING_HINT"));
    c.tolerance->setText(tools("Tolerance"));
    c.keepDrop->setTexts(tools("Keep Colors"), tools("Drop Colors"), nullptr);
    c.keepDrop->setStatusTip(tools("COMPLEX_SENS_KEEPDROP_HINT"));
    c.sensitivity->setText(tools("Sensitivity"));
    c.sensitivity->setStatusTip(tools("COMPLEX_SENS_BRUSH_HINT"));
    c.clean->setToolTip(tools("Clean"));
    c.clean->setStatusTip(tools("COMPLEX_BRUSHMODECLEAN_HINT"));
    c.calculate->setToolTip(tools("Calculate"));
    c.calculate->setStatusTip(tools("COMPLEX_BRUSHMODECALCULATE_HINT"));
    c.repair->setToolTip(tools("Repair"));
    c.repair->setStatusTip(tools("COMPLEX_BRUSHMODEREPAIR_HINT"));
    c.fineTuning->setTitle(tools("Fine Tuning"));
    c.fineTuning->setStatusTip(tools("COMPLEX_FINETUNING_HINT"));
    c.recoveryGroup->setTitle(tools("Foreground Recovery"));
    c.recoveryGroup->setStatusTip(tools("COMPLEX_FOREGROUNDRECOVERY_HINT"));
    c.recoveryStrength->setText(tools("Strength"));
    c.recoveryStrength->setStatusTip(tools("COMPLEX_FG_STRENGTH_HINT"));
    c.useLab->setText(tools("Use Lab"));
    c.useLab->setStatusTip(tools("COMPLEX_UseLab_HINT"));
    c.useWeights->setText(tools("Use Weights"));
    c.useWeights->setStatusTip(tools("COMPLEX_UseWeights_HINT"));
}

void BrushTool::Retranslate()
{
    ThreadTool::Retranslate();
    // Labels whichever sets are built. Both Create functions come through here, so opening the
    // pop-up relabels the panel too.
    forEachControls([this](Controls& c) { retranslate(c); });
}

} // namespace Orvik
