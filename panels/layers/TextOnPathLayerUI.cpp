#include "panels/layers/TextOnPathLayerUI.h"

#include "document/DocumentData.h"
#include "document/WorkSpace.h"
#include "panels/effects/ShapesPanels.h"

#include <QCoreApplication>
#include <QTabWidget>

#include <cmath>

namespace Orvik::Document {

TextOnPathLayerUI::TextOnPathLayerUI(TextOnPathLayer* layer)
    : BaseAutomationUI(nullptr), fill_(std::make_unique<ShapesFillUI>(&workingFill_)),
      stroke_(std::make_unique<ShapesStrokeUI>(&workingStroke_)), layer_(layer)
{
    setObjectName(QStringLiteral("ShapesFS_UIClass"));
    if (auto* app = QCoreApplication::instance())
        connect(app, SIGNAL(languageChanged(QString)), this, SLOT(Retranslate()));
}

TextOnPathLayerUI::~TextOnPathLayerUI()
{
    // The pages live in the tabs once built; the owners below delete them.
    if (fill_)
        fill_->setParent(nullptr);
    if (stroke_)
        stroke_->setParent(nullptr);
}

void TextOnPathLayerUI::start(WorkSpace* ws)
{
    if (workspace_ || !ws || !layer_)
        return;
    workspace_ = ws;
    ws->BeginTransaction(QStringLiteral("Shapes Layer Property"), QString(), WorkSpace::BusyPanel);
    const WorkSpace::DocPtr& current = ws->GetDocument();
    if (current && qobject_cast<const TextOnPathLayer*>(current->FindLayer(layer_->GetId()).get())) {
        Layer::ptr_t& slot = ws->EditLayer(ws->EditDocument(), layer_->GetId(), 4);
        edited_ = slot ? qobject_cast<TextOnPathLayer*>(slot.detach()) : nullptr;
    }
    // The holder is shared with the history: edit a complete copy.
    if (edited_ && edited_->textData) {
        holder_ = edited_->textData.detach();
        workingFill_ = holder_->fill;
        workingStroke_ = holder_->stroke;
    }
    tabs_ = buildShapesTabs(this, fill_.get(), stroke_.get());
    connect(fill_.get(), &ShapesFillUI::DefferedUpdate, this, &TextOnPathLayerUI::OnLayerInvalidateFS);
    connect(stroke_.get(), &ShapesStrokeUI::DefferedUpdate, this, &TextOnPathLayerUI::OnLayerInvalidateFS);
}

void TextOnPathLayerUI::Retranslate()
{
    retranslateShapesTabs(tabs_);
}

void TextOnPathLayerUI::OnLayerInvalidateFS()
{
    if (!workspace_ || accepted_ || !workspace_->IsInTransaction() || !edited_ || !holder_)
        return;
    const bool fillChanged = !shapeFillEqual(holder_->fill, workingFill_);
    if (fillChanged)
        holder_->fill = workingFill_;
    const bool strokeChanged = !shapeStrokeEqual(holder_->stroke, workingStroke_);
    if (strokeChanged)
        holder_->stroke = workingStroke_;
    if (!fillChanged && !strokeChanged)
        return;

    edited_->CalcBounds(nullptr);
    const IRect before = edited_->GetBounds();
    const IPoint origin{int(std::floor(edited_->GetOffset().x)), int(std::floor(edited_->GetOffset().y))};
    const ISize size = workspace_->GetDocument() ? workspace_->GetDocument()->GetSize() : ISize{};
    SharedPtr<TextOnPathLayer::Cache> cache = TextOnPathLayer::GetCache(cache_);
    holder_->SyncCache(TextOnPathLayer::StyleChanged, edited_->path.get(), *cache.data());
    holder_->Relayout(edited_->path.get(), *cache.data());
    DataStorage::Region changed;
    holder_->Render(size, *cache.data(), &cache_, &changed);
    holder_->needsRender = false;
    edited_->CalcBounds(nullptr);

    DataStorage::Region dirty;
    if (!before.isEmpty())
        dirty.add(offsetRegion(DataStorage::Region(before), origin).boundingRect());
    dirty.unite(offsetRegion(changed, origin));
    lastDirty_ = dirty;
    const DataStorage::ChannelSet channels =
        workspace_->GetDocument() ? workspace_->GetDocument()->GetChannels() : DataStorage::ChannelSet();
    workspace_->InvalidateLayerRegion(layer_->GetId(), DataStorage::ChannelRegion(dirty, channels), true);
    workspace_->NotifyChanges(64);
}

void TextOnPathLayerUI::accept(bool ok)
{
    if (!workspace_ || accepted_)
        return;
    accepted_ = true;
    WorkSpace* ws = std::exchange(workspace_, nullptr);
    if (!ws->IsInTransaction())
        return;
    const bool changed = holder_ && (!shapeFillEqual(fill_->initial(), holder_->fill) ||
                                     !shapeStrokeEqual(stroke_->initial(), holder_->stroke));
    if (ok && changed)
        ws->Commit();
    else
        ws->CancelTransaction();
}

} // namespace Orvik::Document
