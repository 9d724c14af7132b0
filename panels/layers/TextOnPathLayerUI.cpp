/*
 * Edits the fill and stroke of a text-on-path layer inside one workspace transaction. The start
 * slot opens the transaction, takes private copies of the layer and its text holder, and builds
 * the pages from them. Each page signal then leads to OnLayerInvalidateFS, which copies changed
 * values into a freshly detached holder, lays the text out, renders it and invalidates the old and
 * new areas. The accept slot closes the session once, and later signals are ignored.
 */
#include "panels/layers/TextOnPathLayerUI.h"

#include "document/DocumentData.h"
#include "document/WorkSpace.h"
#include "document/StorageFit.h"

#include <QCoreApplication>
#include <QTabWidget>

#include <cmath>

namespace Orvik::Document {

TextOnPathLayerUI::TextOnPathLayerUI(TextOnPathLayer* layer)
    : BaseAutomationUI(nullptr), layer_(layer)
{
    setObjectName(QStringLiteral("ShapesFS_UIClass"));
    if (auto* app = QCoreApplication::instance())
        connect(app, SIGNAL(languageChanged(QString)), this, SLOT(Retranslate()));
}

TextOnPathLayerUI::~TextOnPathLayerUI() = default;

void TextOnPathLayerUI::start(WorkSpace* ws)
{
    // One panel serves one session: a second start, or a start without workspace or layer, must
    // not open another transaction.
    if (workspace_ || !ws || !layer_)
        return;
    workspace_ = ws;
    ws->BeginTransaction(QStringLiteral("Shapes Layer Property"), QString(), WorkSpace::BusyPanel);
    const WorkSpace::DocPtr& current = ws->GetDocument();
    // The type is checked on the read-only document first, so a layer that is missing or of
    // another kind is never detached for editing.
    if (current && qobject_cast<const TextOnPathLayer*>(current->FindLayer(layer_->GetId()).get())) {
        Layer::ptr_t& slot = ws->EditLayer(ws->EditDocument(), layer_->GetId(), 4);
        edited_ = slot ? qobject_cast<TextOnPathLayer*>(slot.detach()) : nullptr;
    }
    // The holder is shared with the history: edit a complete copy.
    if (edited_ && edited_->textData) {
        holder_ = edited_->textData.detach();
        // The pages take their values before Build makes the controls, and the connections wait
        // for Build because the page widgets come from it.
        pages_.fill = holder_->fill;
        pages_.stroke = holder_->stroke;
    }
    tabs_ = pages_.Build(this);
    connect(fillPage(), &ShapesFillUI::DefferedUpdate, this, &TextOnPathLayerUI::OnLayerInvalidateFS);
    connect(strokePage(), &ShapesStrokeUI::DefferedUpdate, this, &TextOnPathLayerUI::OnLayerInvalidateFS);
}

void TextOnPathLayerUI::Retranslate()
{
    retranslateShapesTabs(tabs_);
}

void TextOnPathLayerUI::OnLayerInvalidateFS()
{
    if (!workspace_ || accepted_ || !workspace_->IsInTransaction() || !edited_ || !holder_)
        return;
    // Comparing with the holder, not with the previous signal, makes a repeated notification with
    // equal values cost no detach and no repaint.
    const bool fillChanged = !shapeFillEqual(holder_->fill, pages_.fill);
    const bool strokeChanged = !shapeStrokeEqual(holder_->stroke, pages_.stroke);
    if (!fillChanged && !strokeChanged)
        return;
    // Every change detaches again: whatever took the document since the
    // last change keeps the layer and text it took.
    TextOnPathLayer* edited = workspace_->EditTextOnPathLayer(workspace_->EditDocument(), layer_->GetId(), 4);
    if (!edited || !edited->textData)
        return; // the layer is gone or no longer a text-on-path layer
    edited_ = edited;
    holder_ = edited->textData.detach();
    if (fillChanged)
        holder_->fill = pages_.fill;
    if (strokeChanged)
        holder_->stroke = pages_.stroke;

    edited_->CalcBounds(nullptr);
    // The bounds are read before the new layout, since afterwards the area the old text covered
    // could no longer be found.
    const IRect before = edited_->GetBounds();
    const IPoint origin = Document::Detail::floorPoint(edited_->GetOffset());
    const ISize size = workspace_->GetDocument() ? workspace_->GetDocument()->GetSize() : ISize{};
    SharedPtr<TextOnPathLayer::Cache> cache = TextOnPathLayer::GetCache(cache_);
    holder_->SyncCache(TextOnPathLayer::StyleChanged, edited_->path.get(), *cache.data());
    holder_->Relayout(edited_->path.get(), *cache.data());
    DataStorage::Region changed;
    holder_->Render(size, *cache.data(), &cache_, &changed);
    holder_->needsRender = false;
    edited_->CalcBounds(nullptr);

    DataStorage::Region dirty;
    // Layer areas are shifted by the layer's offset into document coordinates: with an origin of
    // 10, 5, old bounds starting at 0, 0 become dirty from 10, 5. Empty old bounds add nothing.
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
    // Set before Finish, so a page signal or a second accept arriving while it runs returns early.
    // Without a holder the changed flag passed on is false.
    accepted_ = true;
    ShapesPages::Finish(workspace_, ok, holder_ && pages_.ChangedFrom(holder_->fill, holder_->stroke));
}

} // namespace Orvik::Document
