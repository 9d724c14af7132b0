/*
 * Carries an adjustment panel from opening to acceptance. A widget slot changes the kind's working
 * record and emits DefferedUpdate; OnLayerInvalidate then writes the record into a copy of the
 * layer's adjustment inside the open transaction and asks for a new render. The panel's own layer_
 * is read as the state before the edit, edited_ as the state after it, and accept compares the two
 * to commit or cancel. Nothing reaches the document before start has set workspace_ or after
 * accept has cleared it.
 */
#include "panels/adjustments/AdjustmentPanel.h"

#include "document/LayerKinds.h"
#include "document/WorkSpace.h"
#include "panels/presets/PresetsUI.h"

#include <QDebug>
#include <QFrame>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace Orvik::Document {

namespace {
// Bit 0 is clear, so a render limited to this mask leaves channel 0 out.
constexpr int kColourChannels = 0x1FFE; // channel ids 1 to 12
}

AdjustmentPanel::AdjustmentPanel(AdjustLayer* layer, ListOf list)
    : BaseAutomationUI(nullptr), layer_(layer), list_(list)
{
}

AdjustmentPanel::~AdjustmentPanel()
{
    if (Presets* list = presetList())
        list->flush();
}

void AdjustmentPanel::retranslate()
{
    // Before start the form's widgets do not exist yet, so there is no text to set.
    if (started_)
        retranslateForm();
}

void AdjustmentPanel::start(WorkSpace* ws)
{
    // A second call would open another transaction and build the form again.
    if (started_ || !ws)
        return;
    started_ = true;
    // Set before the hooks run, because some of them read the document through workspace().
    workspace_ = ws;
    ws->BeginTransaction(QStringLiteral("Adjustment Property"), QString(), WorkSpace::BusyPanel);
    setupForm();
    addGradientGroup(this, adjustmentType(), defaultsSlot());
    // The leading 1 is what Qt's SLOT() macro puts before a signature. These connections are
    // matched by text at run time, so renaming a slot here needs the same change in the string.
    PresetsUI::connectPanel(presetRow(), presetList(), this, "1Preset_Activated(QString)",
                            "1Preset_GetParams(Presets::Preset::ptr_t&)", presetValidateSlot());
    setupControls();
    if (layer_ && layer_->GetAdjustment())
        readRecord(*layer_->GetAdjustment());
    // Connected after the record has been read, so a signal sent during the set-up cannot write a
    // half-filled record into the document.
    connect(this, &AdjustmentPanel::DefferedUpdate, this, &AdjustmentPanel::OnLayerInvalidate,
            Qt::UniqueConnection);
    if (Presets* list = presetList()) {
        const Presets::Preset::ptr_t preset = presetOfRecord();
        if (PresetsUI* row = presetRow())
            row->ActivatePreset(list->findPresetName(preset.get()));
    }
    showRecord();
    started();
}

void AdjustmentPanel::recordChanged()
{
    // A value changed by hand no longer stands for the named preset, so the row moves to "Custom"
    // before the update goes out.
    SetCustomPreset();
    emit DefferedUpdate();
}

QVBoxLayout* AdjustmentPanel::addFormLayout(const char* name)
{
    auto* main = new QVBoxLayout(this);
    main->setObjectName(QString::fromLatin1(name));
    main->setSpacing(0);
    main->setContentsMargins(0, 2, 0, 0);
    return main;
}

// Both presets and line are outputs: they point at the form's own members, which are filled here.
QVBoxLayout* AdjustmentPanel::addPresetRow(QVBoxLayout* main, PresetsUI*& presets, QFrame*& line, bool sunken)
{
    auto* top = new QVBoxLayout;
    // A margin of -1 leaves that side to the widget style.
    top->setContentsMargins(7, -1, 7, -1);
    presets = new PresetsUI(this);
    presets->setObjectName(QStringLiteral("Presets"));
    top->addWidget(presets);
    main->addLayout(top);
    line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(sunken ? QFrame::Sunken : QFrame::Plain);
    main->addWidget(line);
    return top;
}

void AdjustmentPanel::OnLayerInvalidate()
{
    // Edits only inside the panel's own transaction: after `accept` (or
    // before `start`) a late signal changes nothing.
    if (!workspace_ || accepted_ || !workspace_->IsInTransaction() || !layer_)
        return;
    // The first change is tested against the layer's own adjustment, later ones against the last
    // written copy. Going back to the original values is therefore still written and shown.
    if (!edited_) {
        const Adjustment* before = layer_->GetAdjustment().get();
        if (!before || recordEquals(*before))
            return;
        // A layer that is gone or no longer an adjustment layer: the
        // document stays exactly as it is, not even detached.
        const WorkSpace::DocPtr& current = workspace_->GetDocument();
        if (!current || !qobject_cast<const AdjustLayer*>(current->FindLayer(layer_->GetId()).get()))
            return;
    } else if (recordEquals(*edited_)) {
        return;
    }
    // Every change goes into a copy of its own: the render that the last
    // change started may still be reading the adjustment and its layer.
    WorkSpace::DocPtr& document = workspace_->EditDocument();
    Layer::ptr_t& slot = workspace_->EditAdjustLayer(document, layer_->GetId(), 2);
    if (!slot)
        return; // the layer is gone or no longer an adjustment layer
    auto* edited = qobject_cast<AdjustLayer*>(slot.detach());
    if (!edited)
        return;
    // This pointer shares the adjustment with the layer, so detaching it makes a separate copy
    // that has to be set on the layer again.
    Adjustment::ptr_t adjustment = edited->GetAdjustment();
    if (!adjustment)
        return;
    adjustment.detach();
    edited->SetAdjustment(adjustment);
    // A plain pointer that owns nothing. It moves to a new copy with each written change, so a
    // result of editedAdjustment() should not be kept across changes.
    edited_ = adjustment.data();
    writeRecord(*edited_);
    const DataStorage::ChannelSet channels =
        workspace_->GetDocument() ? workspace_->GetDocument()->GetChannels() : DataStorage::ChannelSet();
    // With channels 0x000F the colour mask leaves 0x000E; the full mask keeps 0x000F.
    const std::uint32_t mask = invalidatesAllChannels() ? ~0u : kColourChannels;
    workspace_->InvalidateLayer(layer_->GetId(), DataStorage::ChannelSet(std::uint32_t(channels) & mask), true);
}

void AdjustmentPanel::accept(bool ok)
{
    if (!started_ || accepted_)
        return;
    // Runs while workspace_ is still set, since a hook may need the workspace to reach the image
    // window.
    accepting(ok);
    accepted_ = true;
    // The panel may outlive the workspace from here on (its host deletes
    // it later): nothing after accept reaches the workspace.
    WorkSpace* ws = std::exchange(workspace_, nullptr);
    if (!ws || !ws->IsInTransaction())
        return;
    const Adjustment* before = layer_ ? layer_->GetAdjustment().get() : nullptr;
    // Values moved and then moved back compare equal, so they end in the cancel branch and leave
    // no undo state.
    if (ok && edited_ && before && !before->IsEqual(*edited_)) {
        ws->Commit();
        SendCommand(edited_, "SetAdjustLayerParams", ws);
    } else {
        ws->CancelTransaction();
    }
}

void AdjustmentPanel::OnRestoreDefaults()
{
    // Returning here also keeps the preset row's present name.
    if (recordIsDefault())
        return;
    setDefaultRecord();
    showRecord();
    if (PresetsUI* row = presetRow())
        row->ActivatePreset(QStringLiteral("Default"));
    // Emitted directly, because recordChanged would turn the row from "Default" to "Custom".
    emit DefferedUpdate();
}

void AdjustmentPanel::SetCustomPreset()
{
    if (PresetsUI* row = presetRow())
        row->ActivatePreset(QStringLiteral("Custom"));
}

void AdjustmentPanel::Preset_Activated(QString key)
{
    // "Default" is not looked up in the list. That key, an unknown key and a list already gone all
    // leave preset null, which selects the default record below.
    Presets* list = presetList();
    const Presets::Preset::ptr_t preset =
        key != QLatin1String("Default") && list ? list->find(key) : Presets::Preset::ptr_t();
    if (preset)
        recordFromPreset(*preset);
    else
        setDefaultRecord();
    showRecord();
    emit DefferedUpdate();
}

void AdjustmentPanel::Preset_GetParams(Presets::Preset::ptr_t& preset)
{
    preset = presetOfRecord();
}

} // namespace Orvik::Document
