/*
 * Edits a layer's blending inside one workspace transaction. The constructor shows the layer's
 * present values, and start() sets up the channel boxes and opens the transaction. Each slot then
 * compares the new value with the current one, has a Prepare method make editable copies, writes
 * to them and asks the workspace to update the layer's node. layer_ stays the layer as given,
 * while the edited pointers refer to the copies and the current pointers to whichever is newest.
 * accept() compares the given layer with the edited one to choose between commit and cancel.
 */
#include "panels/effects/CombinerUI.h"

#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"
#include "document/Layer.h"
#include "document/WorkSpace.h"
#include "document/blending/LayerCombiner.h"
#include "gui/widgets/Param.h"
#include "gui/widgets/RangeGradientSlider.h"
#include "storage/ElementTypes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace Orvik::Document {

namespace {

constexpr int kGroupKind = 0;
// The bits of ids 1 to 12.
constexpr std::uint32_t kColourIds = 0x1FFE;
// The bit of id 13, the channel reported as changed by an opacity edit.
constexpr std::uint32_t kAlphaBit = 0x2000;

QString combinerText(const char* text)
{
    return QCoreApplication::translate("CombinerUIClass", text);
}

// The table is indexed by channel id, so its order must not change. Ids outside 1 to 11 give an
// empty string, not a null pointer.
const char* channelLetter(int id)
{
    static const char* const letters[] = {"", "Gray", "R", "G", "B", "C", "M", "Y", "K", "L", "A", "B"};
    return id >= 1 && id <= 11 ? letters[id] : "";
}

} // namespace

// Writes the names of the set bits, lowest first, joined by "|". The value 28 gives the names of
// ids 2, 3 and 4; an empty set still writes the key, with an empty text.
void saveChannelSet(const std::uint32_t* set, SettingsGroupRW& group)
{
    QString text;
    for (unsigned i = 0; i < 32; ++i) {
        if (!((*set >> i) & 1u))
            continue;
        const QString name = QString::fromLatin1(DataStorage::channelIdName(i));
        text = text.isEmpty() ? name : text + QLatin1Char('|') + name;
    }
    group.setValue(QStringLiteral("Set"), text);
}

// Pass-through is tested first, so a change from pass-through to dissolve gives -4 and not -3.
// Entering and leaving a mode count alike, and a change between two other modes gives -2.
int CombinerUI::modeChangeCode(int oldMode, int newMode)
{
    if ((oldMode == LayerCombiner::kPassThrough) != (newMode == LayerCombiner::kPassThrough))
        return -4;
    if ((oldMode == LayerCombiner::kDissolve) != (newMode == LayerCombiner::kDissolve))
        return -3;
    return -2;
}

// A joined pair shows one number, a split pair both: 10 and 10 give "10", 10 and 40 give "10 /
// 40".
QString CombinerUI::rangeText(int first, int second)
{
    return first == second ? QString::number(first) : QStringLiteral("%1 / %2").arg(first).arg(second);
}

// Builds the widgets, loads them from the layer and then connects them. A null layer is allowed
// and shows the defaults. The channel boxes stay unconnected with provisional names until start()
// knows the document.
CombinerUI::CombinerUI(Layer* layer, QWidget* parent)
    : BaseAutomationUI(parent), layer_(layer), currentLayer_(layer)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CombinerUIClass"));
    resize(270, 209);
    setMinimumWidth(270);
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setSpacing(4);
    outer->setContentsMargins(4, 4, 4, 4);

    auto* general = new QGroupBox(combinerText("General"), this);
    general->setObjectName(QStringLiteral("groupBox_General"));
    auto* generalGrid = new QGridLayout(general);
    generalGrid->setObjectName(QStringLiteral("gridLayout_2"));
    generalGrid->setSpacing(4);
    generalGrid->setContentsMargins(4, 4, 4, 4);
    auto* modeLabel = new QLabel(combinerText("Blend Mode"), general);
    modeLabel->setObjectName(QStringLiteral("label"));
    form_.cbBlendMode = new QComboBox(general);
    form_.cbBlendMode->setObjectName(QStringLiteral("cbBlendMode"));
    form_.cbBlendMode->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    form_.slOpacity = new GUI::Param(general);
    form_.slOpacity->setObjectName(QStringLiteral("slOpacity"));
    form_.slOpacity->setText(combinerText("Opacity"));
    generalGrid->addWidget(modeLabel, 0, 0);
    generalGrid->addWidget(form_.cbBlendMode, 0, 1, 1, 6);
    generalGrid->addWidget(form_.slOpacity, 1, 0, 1, 7);
    outer->addWidget(general);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    outer->addWidget(line);

    auto* fillGrid = new QGridLayout;
    fillGrid->setObjectName(QStringLiteral("gridLayout_3"));
    fillGrid->setSpacing(4);
    fillGrid->setContentsMargins(4, 0, 4, 4);
    form_.slFill = new GUI::Param(this);
    form_.slFill->setObjectName(QStringLiteral("slFill"));
    form_.slFill->setText(combinerText("Fill Opacity"));
    fillGrid->addWidget(form_.slFill, 0, 0, 1, 6);
    auto* channelsLabel = new QLabel(combinerText("Channels"), this);
    channelsLabel->setObjectName(QStringLiteral("label_3"));
    fillGrid->addWidget(channelsLabel, 1, 0);
    for (int i = 0; i < 4; ++i) {
        auto* box = new QCheckBox(QStringLiteral("Ch%1").arg(i + 1), this);
        box->setObjectName(QStringLiteral("checkBoxCh%1").arg(i + 1));
        form_.channels[std::size_t(i)] = box;
        fillGrid->addWidget(box, 1, i + 1);
    }
    fillGrid->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 5);
    outer->addLayout(fillGrid);

    auto* blendIf = new QGroupBox(combinerText("Blend If"), this);
    blendIf->setObjectName(QStringLiteral("groupBoxBlendIf"));
    auto* blendGrid = new QGridLayout(blendIf);
    blendGrid->setObjectName(QStringLiteral("gridLayout"));
    blendGrid->setSpacing(4);
    blendGrid->setContentsMargins(4, 4, 4, 4);
    // The text is only a start value; ShowRangeValues() replaces it further down.
    auto valueLabel = [&](const char* name) {
        auto* label = new QLabel(QStringLiteral("255 / 255"), blendIf);
        label->setObjectName(QString::fromLatin1(name));
        return label;
    };
    auto* thisLabel = new QLabel(combinerText("This Layer"), blendIf);
    thisLabel->setObjectName(QStringLiteral("label_4"));
    form_.vThisLayerMin = valueLabel("vThisLayerMin");
    form_.vThisLayerMax = valueLabel("vThisLayerMax");
    form_.slThisLayer = new GUI::RangeGradientSlider(blendIf);
    form_.slThisLayer->setObjectName(QStringLiteral("slThisLayer"));
    form_.slThisLayer->setMinimumHeight(13);
    auto* underLabel = new QLabel(combinerText("Underlying Layer"), blendIf);
    underLabel->setObjectName(QStringLiteral("label_5"));
    form_.vUnderLayerMin = valueLabel("vUnderLayerMin");
    form_.vUnderLayerMax = valueLabel("vUnderLayerMax");
    form_.slUnderLayer = new GUI::RangeGradientSlider(blendIf);
    form_.slUnderLayer->setObjectName(QStringLiteral("slUnderLayer"));
    form_.slUnderLayer->setMinimumHeight(13);
    blendGrid->addWidget(thisLabel, 0, 0);
    blendGrid->addWidget(form_.vThisLayerMin, 0, 1);
    blendGrid->addWidget(form_.vThisLayerMax, 0, 2);
    blendGrid->addWidget(form_.slThisLayer, 1, 0, 1, 3);
    blendGrid->addWidget(underLabel, 2, 0);
    blendGrid->addWidget(form_.vUnderLayerMin, 2, 1);
    blendGrid->addWidget(form_.vUnderLayerMax, 2, 2);
    blendGrid->addWidget(form_.slUnderLayer, 3, 0, 1, 3);
    outer->addWidget(blendIf);

    // Loading the widgets before connecting them sends no change.
    const LayerCombiner* combiner = layer_ ? layer_->GetCombiner().get() : nullptr;
    // These raw pointers refer to objects held by the layer. Null means that the layer has none,
    // and the defaults then stand in for it.
    currentCombiner_ = combiner;
    currentFilter_ = layer_ ? layer_->GetCombinerFilter().get() : nullptr;
    const int mode = combiner ? combiner->mode : defaultMode();
    const bool group = layer_ && layer_->GetKind() == kGroupKind;
    // Pass-through is a group's default mode, so the list has to know whether the layer is a
    // group.
    LayerCombiner::FillModeCombo(form_.cbBlendMode, group, false, mode);
    connect(form_.cbBlendMode, SIGNAL(currentIndexChanged(int)), this, SLOT(OnBlendModeChanged(int)));
    form_.slOpacity->setRange(0, 100);
    form_.slFill->setRange(0, 100);
    // Rounded, not truncated: an opacity of 0.29f times 100 is just under 29 and would otherwise
    // show as 28.
    form_.slOpacity->setValue(int(std::lround(100.0 * (combiner ? combiner->opacity : 1.0f))));
    form_.slFill->setValue(int(std::lround(100.0 * (combiner ? combiner->fillOpacity : 1.0f))));
    connect(form_.slOpacity, SIGNAL(valueChanged(int)), this, SLOT(OnOpacityChanged(int)));
    connect(form_.slFill, SIGNAL(valueChanged(int)), this, SLOT(OnFillChanged(int)));

    // A layer without ranges is shown with those of a default-constructed filter. It must outlive
    // the uses of the reference below, so it is a local of the constructor.
    const LayerCombinerFilter neutral;
    const LayerCombinerFilter& filter = currentFilter_ ? *currentFilter_ : neutral;
    // The four bytes become handle positions from 0 to 1, so 51 becomes 0.2. Handles 0 and 1 form
    // the lower pair and 2 and 3 the upper one, matching the two value labels.
    auto setUpSlider = [](GUI::RangeGradientSlider* slider, const std::uint8_t values[4]) {
        slider->setPaired(true);
        slider->setHandles({values[0] / 255.f, values[1] / 255.f, values[2] / 255.f, values[3] / 255.f});
        for (int i = 0; i < 4; ++i)
            slider->setHandleColors(i, i < 2 ? QColor(Qt::white) : QColor(64, 64, 64), QColor(Qt::black));
    };
    setUpSlider(form_.slThisLayer, filter.thisLayer);
    setUpSlider(form_.slUnderLayer, filter.underlying);
    ShowRangeValues(form_.vThisLayerMin, form_.vThisLayerMax, filter.thisLayer);
    ShowRangeValues(form_.vUnderLayerMin, form_.vUnderLayerMax, filter.underlying);
    connect(form_.slThisLayer, SIGNAL(defferedValueChanged()), this, SLOT(OnCombinerFilterChanged()));
    connect(form_.slUnderLayer, SIGNAL(defferedValueChanged()), this, SLOT(OnCombinerFilterChanged()));
}

CombinerUI::~CombinerUI() = default;

int CombinerUI::defaultMode() const
{
    return layer_ && layer_->GetKind() == kGroupKind ? LayerCombiner::kPassThrough : LayerCombiner::kNormal;
}

void CombinerUI::ShowRangeValues(QLabel* lower, QLabel* upper, const std::uint8_t values[4])
{
    lower->setText(rangeText(values[0], values[1]));
    upper->setText(rangeText(values[2], values[3]));
}

// Takes effect once: a second call, or one without a workspace, returns before anything changes.
// Until it has run, editable() is false and the slots do nothing.
void CombinerUI::start(WorkSpace* ws)
{
    if (workspace_ || !ws)
        return;
    workspace_ = ws;
    const DataStorage::ChannelSet docChannels =
        ws->GetDocument() ? ws->GetDocument()->GetChannels() : DataStorage::ChannelSet();
    std::size_t next = 0;
    for (int id : docChannels) {
        // Skips ids without a letter and stops handing out boxes once they are used up. A document
        // with ids 2, 3, 4 and 13 fills three boxes.
        if (id < 1 || id > 11 || next >= form_.channels.size())
            continue;
        QCheckBox* box = form_.channels[next++];
        // Checked before the connection is made, so the initial state is not taken for an edit.
        box->setChecked(layer_ && layer_->GetBlendChannels().contains(id));
        box->setText(QString::fromLatin1(channelLetter(id)));
        // OnChannelsChanged() reads the id back from this property to learn which channel the box
        // stands for.
        box->setProperty("channelType", id);
        connect(box, SIGNAL(stateChanged(int)), this, SLOT(OnChannelsChanged()));
    }
    // Boxes without a channel are hidden; without a document that is the whole row.
    for (std::size_t i = next; i < form_.channels.size(); ++i)
        form_.channels[i]->setVisible(false);
    ws->BeginTransaction(QStringLiteral("Blend Property"), QString(), WorkSpace::BusyPanel);
}

// Each slot asks this first. It also covers a signal that arrives after accept() has ended the
// transaction, and it makes the pointers used by the Prepare methods non-null.
bool CombinerUI::editable() const
{
    return workspace_ && workspace_->IsInTransaction() && layer_;
}

// Every change goes into copies of its own of the layer, its combiner and
// its ranges, made only where something else still holds them: the render
// that the last change started reads the combiner and ranges it took then.
bool CombinerUI::PrepareLayerEdit()
{
    // A layer that is gone: the document stays exactly as it is.
    const WorkSpace::DocPtr& current = workspace_->GetDocument();
    // Tested on the current document before EditDocument() is called, so that a failed edit does
    // not touch it.
    if (!current || !current->FindLayer(layer_->GetId()))
        return false;
    WorkSpace::DocPtr& document = workspace_->EditDocument();
    Layer::ptr_t& slot = workspace_->EditLayer(document, layer_->GetId(), 2);
    if (!slot)
        return false;
    // The edited layer belongs to the document being edited; this is only a borrowed pointer.
    // layer_ is not moved along, because accept() needs it as the state before the edit.
    editedLayer_ = slot.detach();
    currentLayer_ = editedLayer_;
    return true;
}

bool CombinerUI::PrepareCombinerEdit()
{
    if (!PrepareLayerEdit())
        return false;
    // Taken out of the layer, so that only another holder makes it copy.
    LayerCombiner::ptr_t combiner = editedLayer_->GetCombiner();
    // With the layer's own reference gone, the local pointer is the only one left unless something
    // else holds the combiner, and detach() copies only in that case.
    editedLayer_->SetCombiner(LayerCombiner::ptr_t());
    if (combiner)
        combiner.detach();
    else
        combiner.reset(new LayerCombiner);
    editedLayer_->SetCombiner(combiner);
    // Read back from the layer after it was stored there, so the pointer refers to the object the
    // layer now holds. The cast is there because the combiner is handed out as const.
    editedCombiner_ = const_cast<LayerCombiner*>(editedLayer_->GetCombiner().get());
    currentCombiner_ = editedCombiner_;
    return true;
}

// Prepares layer and combiner first, then treats the ranges in the same way: taken out, copied if
// shared or created if missing, and put back. All three edited pointers are set when it returns
// true.
bool CombinerUI::PrepareFilterEdit()
{
    if (!PrepareCombinerEdit())
        return false;
    LayerCombinerFilter::ptr_t filter = editedLayer_->GetCombinerFilter();
    editedLayer_->SetCombinerFilter(LayerCombinerFilter::ptr_t());
    if (filter)
        filter.detach();
    else
        filter.reset(new LayerCombinerFilter);
    editedLayer_->SetCombinerFilter(filter);
    editedFilter_ = const_cast<LayerCombinerFilter*>(editedLayer_->GetCombinerFilter().get());
    currentFilter_ = editedFilter_;
    return true;
}

void CombinerUI::OnBlendModeChanged(int index)
{
    // The index is -1 when the box has no selection, and there is no mode to read then.
    if (!editable() || index < 0)
        return;
    const int mode = form_.cbBlendMode->itemData(index, Qt::UserRole).toInt();
    const int old = currentCombiner_ ? currentCombiner_->mode : defaultMode();
    // The order matters: an unchanged mode returns before any copy is made.
    if (mode == old || !PrepareCombinerEdit())
        return;
    editedCombiner_->SetMode(mode);
    // The code depends on both modes, so the old one is read before the edit; afterwards
    // currentCombiner_ refers to the edited object.
    workspace_->UpdateLayerNode(layer_->GetId(), modeChangeCode(old, mode));
    workspace_->NotifyChanges(128);
}

void CombinerUI::OnOpacityChanged(int value)
{
    if (!editable())
        return;
    // The slider value becomes a fraction, 50 of 100 giving 0.5. The lower bound of 1 keeps a
    // maximum of 0 from dividing by zero.
    const float x = std::clamp(float(value) / float(std::max(1, form_.slOpacity->maximum())), 0.0f, 1.0f);
    const float current = currentCombiner_ ? currentCombiner_->opacity : 1.0f;
    // Compared with a small tolerance because both are floats; a difference up to 0.000001 counts
    // as no change.
    if (std::abs(x - current) <= 1e-6f || !PrepareCombinerEdit())
        return;
    editedCombiner_->SetOpacity(x);
    // Opacity is reported for the alpha bit alone, with the stronger code -3 while the mode is
    // dissolve.
    workspace_->UpdateLayerNode(layer_->GetId(), editedCombiner_->mode == LayerCombiner::kDissolve ? -3 : -2,
                                DataStorage::ChannelSet(kAlphaBit));
    workspace_->NotifyChanges(128);
}

void CombinerUI::OnFillChanged(int value)
{
    if (!editable())
        return;
    const float x = std::clamp(float(value) / float(std::max(1, form_.slFill->maximum())), 0.0f, 1.0f);
    const float current = currentCombiner_ ? currentCombiner_->fillOpacity : 1.0f;
    if (std::abs(x - current) <= 1e-6f || !PrepareCombinerEdit())
        return;
    editedCombiner_->SetFillOpacity(x);
    // Unlike opacity, fill is reported with -4 whatever the mode, and for the layer's blend
    // channels instead of alpha.
    workspace_->UpdateLayerNode(layer_->GetId(), -4, editedLayer_->GetBlendChannels());
    workspace_->NotifyChanges(128);
}

void CombinerUI::OnChannelsChanged()
{
    // One slot serves the channel boxes, so the sender tells which one changed. A direct call
    // without a sender does nothing.
    auto* box = qobject_cast<QCheckBox*>(sender());
    if (!editable() || !box)
        return;
    const int id = box->property("channelType").toInt();
    // Keeps the shift below within the 32 bits of the mask.
    if (id < 0 || id > 31)
        return;
    const std::uint32_t bit = 1u << id;
    const std::uint32_t old = currentLayer_->GetBlendChannels();
    // Changes one bit and keeps the others: with 28 set, clearing id 3 gives 28 - 8 = 20.
    const std::uint32_t now = box->checkState() == Qt::Checked ? (old | bit) : (old & ~bit);
    // The blend channels belong to the layer itself, so the combiner is not copied here.
    if (now == old || !PrepareLayerEdit())
        return;
    editedLayer_->SetBlendChannels(DataStorage::ChannelSet(now));
    const LayerCombiner* given = layer_->GetCombiner().get();
    workspace_->UpdateLayerNode(layer_->GetId(), given && given->mode == LayerCombiner::kDissolve ? -3 : -2,
                                DataStorage::ChannelSet(bit));
    workspace_->NotifyChanges(192);
}

void CombinerUI::OnCombinerFilterChanged()
{
    auto* slider = qobject_cast<GUI::RangeGradientSlider*>(sender());
    // Four handles are needed, since the loop below reads positions 0 to 3.
    if (!editable() || !slider || (slider != form_.slThisLayer && slider != form_.slUnderLayer) ||
        slider->handleCount() < 4)
        return;
    const bool mine = slider == form_.slThisLayer;
    std::uint8_t v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = std::uint8_t(std::clamp(int(slider->handlePosition(i) * 255.f + 0.5f), 0, 255));
    // Ordered from the top down.
    v[2] = std::min(v[2], v[3]);
    v[1] = std::min(v[1], v[2]);
    v[0] = std::min(v[0], v[1]);
    // The labels follow the handles even when the rounded bytes are equal to the stored ones and
    // the slot returns below.
    ShowRangeValues(mine ? form_.vThisLayerMin : form_.vUnderLayerMin,
                    mine ? form_.vThisLayerMax : form_.vUnderLayerMax, v);
    const LayerCombinerFilter neutral;
    const LayerCombinerFilter& current = currentFilter_ ? *currentFilter_ : neutral;
    // Points into the current ranges, so the comparison has to come before PrepareFilterEdit(),
    // which may replace them.
    const std::uint8_t* side = mine ? current.thisLayer : current.underlying;
    if (std::equal(v, v + 4, side) || !PrepareFilterEdit())
        return;
    // Only the moved slider's side is written; the other keeps its values in the same filter.
    std::copy(v, v + 4, mine ? editedFilter_->thisLayer : editedFilter_->underlying);
    workspace_->UpdateLayerNode(layer_->GetId(), -3, editedLayer_->GetBlendChannels());
    workspace_->NotifyChanges(128);
}

// Ends the transaction: it commits only when ok is true and something really differs from the
// given layer, and cancels otherwise. Without an open transaction it does nothing, so a second
// call is harmless.
void CombinerUI::accept(bool ok)
{
    WorkSpace* ws = workspace_;
    if (!ws || !ws->IsInTransaction())
        return;
    bool channelsChanged = false;
    bool combinerChanged = false;
    bool filterChanged = false;
    bool filterRemoved = false;
    // Without an edited layer no edit has succeeded, the flags stay false and the transaction is
    // cancelled.
    if (editedLayer_) {
        channelsChanged = layer_->GetBlendChannels() != editedLayer_->GetBlendChannels();
        // Compares contents, so a mode changed and then changed back does not count. A combiner
        // created where the layer had none does count.
        combinerChanged =
            editedCombiner_ && (!layer_->GetCombiner() || !(*layer_->GetCombiner() == *editedCombiner_));
        // Neutral ranges are stored as no ranges at all. The pointer is cleared before the layer
        // lets go of the filter, since it may be the last holder.
        if (editedFilter_ && editedFilter_->IsNeutral()) {
            editedFilter_ = nullptr;
            editedLayer_->SetCombinerFilter(LayerCombinerFilter::ptr_t());
        }
        const LayerCombinerFilter* before = layer_->GetCombinerFilter().get();
        // The old side gets the same treatment, so going from neutral ranges to none is not a
        // change.
        if (before && before->IsNeutral())
            before = nullptr;
        const LayerCombinerFilter* after = editedLayer_->GetCombinerFilter().get();
        filterChanged = (before == nullptr) != (after == nullptr) || (before && after && *before != *after);
        filterRemoved = before && !after;
    }
    if (!ok || !(channelsChanged || combinerChanged || filterChanged)) {
        ws->CancelTransaction();
        return;
    }
    // Only the parts that changed are written, from the edited copies and before the commit below
    // ends the transaction.
    if (recording) {
        SettingsMap map;
        SettingsGroupRW root(&map, QString());
        if (combinerChanged)
            editedCombiner_->Save(root);
        if (channelsChanged) {
            SettingsGroupRW channels(root, QStringLiteral("BlendChannels"));
            // Bits other than those of ids 1 to 12 are left out of the recorded set.
            const std::uint32_t set = std::uint32_t(editedLayer_->GetBlendChannels()) & kColourIds;
            saveChannelSet(&set, channels);
        }
        if (filterChanged && editedFilter_) {
            editedFilter_->Save(root);
        } else if (filterRemoved) {
            SettingsGroupRW filter(root, QStringLiteral("CombinerFilter"));
            filter.setValue(QStringLiteral("remove"), true);
        }
        emit WriteCommand("SetLayerBlendParams", ws, &root);
    }
    ws->Commit();
}

} // namespace Orvik::Document
