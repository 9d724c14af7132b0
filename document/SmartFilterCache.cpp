/*
 * Replays a smart object's filter chain step by step and keeps each step's planes, so that a later
 * request starts from the last usable result. RenderUpTo picks the target filter, walks on from
 * the nearest clean entry, runs or blends each visible step and gives the object the final plane.
 * A run passes through the private workspace: the input becomes its layer, the mask its selection,
 * and the filter is polled until it reports. Call InvalidateFrom after a filter changes and before
 * rendering, since RenderUpTo trusts the target's flags. The mask methods work on the owner's
 * document instead, where one filter mask can stand among the selections while the previously
 * active id is remembered.
 */
#include "document/SmartFilterCache.h"

#include "app/SettingsGroup.h"
#include "app/SettingsXML.h"
#include "document/CheckpointList.h"
#include "document/DocumentLog.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/SceneGraph.h"
#include "document/UserCommands.h"
#include "document/WorkSpace.h"
#include "document/WorkSpaceFilter.h"
#include "document/blending/LayerCombiner.h"
#include "processing/ApplyProcessing.h"
#include "processing/OperationFactories.h"
#include "storage/BufferMgr.h"
#include "storage/DataChannel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cmath>

namespace Orvik::Document {

sBaseSOFsCache::~sBaseSOFsCache() = default;

namespace {

// A missing combiner counts as plain, and the opacity may differ from 1 by up to 1e-6; an opacity
// of 0.99 is a real blend.
bool isPlainNormal(const LayerCombiner* c)
{
    return !c || (c->mode == 2 && std::fabs(c->opacity - 1.0f) <= 1e-6f);
}

// The returned pointer is borrowed from the filter's mask. A mask whose channel is missing or has
// an empty rectangle counts as no mask.
const DataStorage::DataChannel* maskChannel(const SmartObjectLayer::sSmartFilter& filter)
{
    if (!filter.mask)
        return nullptr;
    const DataStorage::DataChannel* c = filter.mask->Channel().get();
    return c && !c->rect().isEmpty() ? c : nullptr;
}

} // namespace

// Fills offset, bounds, result and, with a mask, blendAlpha. The flags, output and input of the
// entry are left to the callers. An output of another size than the input cannot be blended pixel
// by pixel, so it becomes the result as it is.
void BlendFilterStep(const SmartObjectLayer::sSmartFilter& filter, sSOFsCacheEntry& entry, const PlanePtr& input,
                     const PlanePtr& output, const DPoint& offset, const DPoint& maskOrigin)
{
    entry.offset = offset;
    entry.bounds = output ? output->rect() : IRect();
    const LayerCombiner* combiner = isPlainNormal(filter.combiner.get()) ? nullptr : filter.combiner.get();
    const DataStorage::DataChannel* mask = maskChannel(filter);
    // A mask applies whatever the combiner: a plain Normal step with a mask
    // still keeps the input where the mask is empty.
    if ((!combiner && !mask) || !output || !input || input->size() != output->size()) {
        entry.result = output;
        return;
    }
    LayerCombiner normal;
    if (!combiner)
        combiner = &normal;
    PlanePtr result = input;
    // The input is usually the result of the step before, so the blend must go into a copy;
    // writing in place would spoil that entry.
    result.detach();
    const DataStorage::DataChannel* alpha = output->getChannel(DataStorage::kChAlpha);
    if (mask && alpha) {
        // The product buffer stays in the entry and serves the next blend as long as the alpha
        // keeps its size.
        if (!entry.blendAlpha || entry.blendAlpha->size() != alpha->size())
            entry.blendAlpha = ChannelPtr::make(alpha->size(), alpha->type());
        DataStorage::DataChannel* product = entry.blendAlpha.detach();
        if (DataStorage::ProcessingPtr mul =
                DataStorage::createProcessing_mul(product->type(), alpha->type(), mask->type())) {
            DataStorage::DstArg dst;
            dst.channel = product;
            dst.region = DataStorage::Region(product->rect());
            // Outside the mask nothing of the output shows.
            dst.fillOutside = true;
            dst.fillValue = 0;
            // Both offsets are document positions, while the product starts at the plane's own
            // corner. A mask at (120, 80) with maskOrigin (100, 50) is therefore read at (20, 30).
            const DPoint at{filter.mask->GetOffset().x - maskOrigin.x, filter.mask->GetOffset().y - maskOrigin.y};
            DataStorage::applyProcessing(*mul, dst, DataStorage::SrcArg{alpha, 0, 0},
                                         DataStorage::SrcArg{mask, int(std::lround(at.x)), int(std::lround(at.y))});
        }
        alpha = product;
    }
    DataStorage::BufferMgr buffers;
    const_cast<LayerCombiner*>(combiner)->Combine(*result.data(), DataStorage::Region(output->rect()),
                                                  output->getChannels(), *output, alpha, {0, 0}, false, buffers,
                                                  1.0f, true);
    entry.result = result;
}

SmartFilterCache::SmartFilterCache(WorkSpace* owner, const DocumentData& document, SmartObjectLayer* so,
                                   int selectedFilter)
    : owner_(owner), documentTag_(document.tag()), so_(so)
{
    // The transformed plane is the input of the first filter and what the object shows when no
    // filter applies.
    before_ = {so->TransformedPlane(), so->TransformedOrigin(), IRect()};
    if (selectedFilter >= 0)
        saved_ = {so->GetPixels(), so->GetOffset(), so->GetBounds()};
    entries.resize(so->Filters().size());
    // The object's pixels already carry the visible filters, so they may seed an entry only if no
    // visible filter lies above the selected one. With three filters, the last hidden and filter 1
    // selected, top is 1 and entry 1 is filled; with filter 0 selected nothing is.
    if (selectedFilter >= 0 && !(so->objectFlags() & SmartObjectLayer::FiltersOff)) {
        const int top = targetAtMost(int(entries.size()) - 1);
        if (top >= 0 && top <= selectedFilter)
            FillCacheEntry(top, entries[std::size_t(top)]);
    }

    // The chain is replayed on one raster layer of a private document.
    private_ = std::make_unique<WorkSpace>(3, false);
    // Each replayed filter commits two transactions here, so the history is kept short.
    private_->UndoTree().SetMaxStates(2);
    DocumentData::ptr_t doc(new DocumentData);
    doc.data()->SetChannels(document.GetChannels());
    doc.data()->SetElementType(document.GetElementType());
    doc.data()->SetProfile(document.GetProfile());
    doc.data()->SetSize(document.GetWidth(), document.GetHeight());
    auto* layer = new RasterLayer;
    Layer::ptr_t slot(layer);
    // The layer name follows showInPrivate, which writes the filter index; -1 stands for the
    // content before filters.
    layer->SetName(QStringLiteral("-1"));
    layer->SetPixels(before_.plane);
    layer->SetOffset(before_.offset.x, before_.offset.y);
    layer->SetBlendChannels(document.GetChannels());
    layer->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
    // The id is kept rather than the pointer, because an edit can replace the layer object by a
    // clone.
    privateLayerId_ = doc.data()->AddLayer(slot, 0, 0, LayerGroup::Above);
    ActiveLayers active;
    active.Set(privateLayerId_);
    doc.data()->SetActiveLayers(active);
    snapshots_t one;
    one.documents.emplace_back(UndoTreeDocument::ptr_t(doc.data()), QString());
    private_->SetDocuments(one, QString(), true);
}

SmartFilterCache::~SmartFilterCache()
{
    // The filter is dropped while the private workspace is still whole, before the members are
    // destroyed.
    if (private_)
        private_->SetFilter(nullptr);
}

// The highest visible filter at or below index, with index cut to the list. If filters 1 and 2 are
// hidden, index 5 becomes 2 and the search ends at 0. It gives -1 when the object is gone, its
// filters are off or no visible filter is found.
int SmartFilterCache::targetAtMost(int index) const
{
    const SmartObjectLayer* so = so_.data();
    if (!so || (so->objectFlags() & SmartObjectLayer::FiltersOff))
        return -1;
    const auto& filters = so->Filters();
    for (int i = std::min(index, int(filters.size()) - 1); i >= 0; --i)
        if (!filters[std::size_t(i)].hidden)
            return i;
    return -1;
}

void SmartFilterCache::FillCacheEntry(int index, sSOFsCacheEntry& entry) const
{
    const SmartObjectLayer* so = so_.data();
    if (!so || index < 0 || std::size_t(index) >= so->Filters().size())
        return;
    // With a plain combiner the object's pixels serve as both output and result. After a real
    // blend the filter's own output cannot be read back, so flag 1 asks for a run when the step is
    // next replayed, while the clear bit 1 lets RenderUpTo show the result at once.
    if (isPlainNormal(so->Filters()[std::size_t(index)].combiner.get())) {
        entry.flags = 0;
        entry.output = so->GetPixels();
    } else {
        entry.flags = 1;
    }
    entry.result = so->GetPixels();
    entry.offset = so->GetOffset();
    entry.bounds = so->CachedBounds();
}

// The flags replace what each entry from index on had. Passing 1 drops output and result and
// stores 3, so the filter runs again; passing 2 drops the result alone, and the kept output can be
// blended again. A negative index starts at 0.
void SmartFilterCache::InvalidateFrom(int index, int flags)
{
    if (entries.empty() || !so_)
        return;
    // The saved look belongs to the chain before the change. Once it is given back and forgotten,
    // RenderUpTo(-2) replays the chain instead of restoring it.
    if (saved_.plane)
        Reset();
    for (std::size_t i = std::size_t(std::max(index, 0)); i < entries.size(); ++i) {
        sSOFsCacheEntry& e = entries[i];
        e.flags = std::uint32_t(flags);
        if (flags & 1) {
            e.output.reset();
            e.flags |= 2;
        }
        if (e.flags & 2)
            e.result.reset();
    }
}

// Works once: the saved content is forgotten even when the object is gone or already shows that
// plane. True means the object's pixels were replaced.
bool SmartFilterCache::Reset()
{
    bool changed = false;
    if (SmartObjectLayer* so = so_.data(); so && saved_.plane && saved_.plane != so->GetPixels()) {
        so->SetPixels(saved_.plane);
        so->SetOffset(saved_.offset.x, saved_.offset.y);
        so->SetBounds(saved_.bounds, true);
        changed = true;
    }
    saved_ = sContent();
    return changed;
}

// The caller must have checked that the object still exists. An empty result clears the pixels but
// leaves the bounds alone.
void SmartFilterCache::takeResult(const sSOFsCacheEntry& entry)
{
    SmartObjectLayer* so = so_.data();
    so->SetPixels(entry.result);
    so->SetOffset(entry.offset.x, entry.offset.y);
    if (entry.result)
        so->SetBounds(entry.bounds, false);
}

void SmartFilterCache::showInPrivate(const PlanePtr& plane, const DPoint& offset, int index)
{
    WorkSpace& ws = *private_;
    ws.BeginTransaction(QStringLiteral("copy"), QString(), WorkSpace::BusyEdit);
    // Looked up by id in the transaction's document, since the layer object may have been cloned
    // since the last step.
    if (RasterLayer* layer = ws.EditRasterLayer(ws.EditDocument(), privateLayerId_, 4)) {
        layer->SetPixels(plane);
        layer->SetOffset(offset.x, offset.y);
        layer->SetName(QString::number(index));
    }
    ws.Commit();
}

// The index must be valid and the object alive; RenderUpTo checks both. It ignores the return
// value, because a failed step passes its input on and the chain continues.
bool SmartFilterCache::runFilter(int index, const PlanePtr& input, const DPoint& offset)
{
    const SmartObjectLayer::sSmartFilter& f = so_->Filters()[std::size_t(index)];
    sSOFsCacheEntry& entry = entries[std::size_t(index)];
    WorkSpace& ws = *private_;
    showInPrivate(input, offset, index);
    {
        // The filter's mask is the private document's only selection.
        ws.BeginTransaction(QStringLiteral("mask"), QString(), WorkSpace::BusyEdit);
        DocumentData* doc = ws.EditDocument().data();
        // The mask of the filter that ran before may still be listed, and it must not limit this
        // one.
        doc->SelectionsForEdit().clear();
        if (f.mask) {
            doc->SelectionsForEdit().push_back(f.mask);
            ws.SetActiveSelection(f.mask->GetId());
        } else {
            ws.SetActiveSelection(0);
        }
        ws.Commit();
    }
    QString error;
    // Without a filter the block below is skipped, request stays 0 and the error path takes over.
    SharedFilter filter = UserCommands::CreateFilter(ws, f.filterId, nullptr, true, &error);
    int request = 0;
    if (filter) {
        if (!f.parameters.isEmpty()) {
            // The reader gets a pointer to this local copy, which must outlive it and keeps the
            // stored parameters out of its reach.
            QByteArray text = f.parameters;
            SettingsXML xml(&text, true);
            filter->LoadParameters(SettingsGroupRO(&xml, QString()), true);
        }
        ++runs;
        ws.SetFilter(filter);
        // The filter's worker reports through the re-run request.
        QElapsedTimer clock;
        clock.start();
        // The filter's report may need this thread's event loop, so events are handled while
        // waiting. User input is held back to keep clicks and keys out of a running replay. The
        // thread sleeps 1 ms when no request has come, and the wait ends after timeoutMs_.
        while ((request = ws.FilterRerunRequest()) == 0 && clock.elapsed() < timeoutMs_) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            if (ws.FilterRerunRequest() == 0)
                QThread::msleep(1);
        }
        // Read once more before the filter is taken away, as an answer may have come after the
        // loop's last look.
        request = ws.FilterRerunRequest();
        ws.SetFilter(nullptr);
    }
    if (request == 2) // a structural change: the entry stays as it was
        return true;
    // The step acts as if the filter did nothing: the input becomes output and result. Flags 0
    // with the input recorded keep the next render from waiting through the same timeout again,
    // until InvalidateFrom marks the entry or its input changes.
    if (request != 1) {
        qCCritical(lcDocument).noquote()
            << (filter ? QStringLiteral("Smart filter '%1' did not finish in %2 ms").arg(f.filterId).arg(timeoutMs_)
                       : QStringLiteral("Smart filter '%1' cannot be created").arg(f.filterId));
        entry.output = input;
        entry.input = input;
        entry.result = input;
        entry.offset = offset;
        entry.bounds = input ? input->rect() : IRect();
        entry.flags = 0;
        return false;
    }
    // Found by id again, since the filter's edit may have replaced the layer object. Its offset is
    // used below because a filter may also move the layer.
    const Layer::ptr_t& layer = ws.GetDocument()->FindLayer(privateLayerId_);
    entry.output = layer ? layer->GetPixels() : PlanePtr();
    entry.input = input;
    ++blends;
    BlendFilterStep(f, entry, input, entry.output, layer ? layer->GetOffset() : offset, so_->GetOffset());
    entry.flags = 0;
    return true;
}

// Works in three stages: settle the target filter, bring its entry up to date, then compare its
// plane with the one the object shows.
bool SmartFilterCache::RenderUpTo(int index)
{
    SmartObjectLayer* so = so_.data();
    if (!so)
        return false;
    // With saved content the full look is restored without running anything. A second call finds
    // nothing saved and goes to the last entry.
    if (index < -1) {
        if (saved_.plane) {
            Reset();
            return true;
        }
        index = int(entries.size()) - 1;
    }
    const int target = targetAtMost(index);
    // Reached for index -1, and also when the filters are off or those up to index are hidden.
    if (target < 0) {
        if (so->GetPixels() == before_.plane)
            return false;
        so->SetPixels(before_.plane);
        so->SetOffset(before_.offset.x, before_.offset.y);
        return true;
    }
    // New entries start with flags 3, so a filter added to the chain runs.
    if (entries.size() < so->Filters().size())
        entries.resize(so->Filters().size());
    const auto& filters = so->Filters();
    // The target's flags alone decide, which relies on InvalidateFrom having marked it together
    // with the changed filter below it.
    if (entries[std::size_t(target)].flags & 2) {
        // Finds the last clean step before the first one that needs work. With visible filters
        // flagged 0, 0, 3, 2 and target 3, clean is 1 and first is 2, so the replay starts from
        // the result of filter 1. Flags of 1 do not count as clean.
        int clean = -1;
        int first = -1;
        for (int i = 0; i <= target; ++i) {
            if (filters[std::size_t(i)].hidden)
                continue;
            if (entries[std::size_t(i)].flags == 0 && entries[std::size_t(i)].result) {
                clean = i;
                continue;
            }
            first = i;
            break;
        }
        PlanePtr input = clean >= 0 ? entries[std::size_t(clean)].result : before_.plane;
        DPoint at = clean >= 0 ? entries[std::size_t(clean)].offset : before_.offset;
        // Suppose filter 1 gets a new opacity and the flags are 0, 2, 2. Filter 1 is blended from
        // its kept output, which yields a new plane; filter 2 then no longer has the input it was
        // made from and runs again.
        for (int i = first; i >= 0 && i <= target; ++i) {
            if (filters[std::size_t(i)].hidden)
                continue;
            sSOFsCacheEntry& e = entries[std::size_t(i)];
            // An output made from another input is out of date, whatever
            // the flags say: filters read what they are given.
            if ((e.flags & 1) || !e.output || e.input != input) {
                runFilter(i, input, at);
            } else if ((e.flags & 2) || !e.result) {
                ++blends;
                // The offset found by the last run still fits, because the output is unchanged.
                BlendFilterStep(filters[std::size_t(i)], e, input, e.output, e.offset, so->GetOffset());
                e.flags = 0;
            }
            // A step left without a result is passed over, and the next filter gets the same
            // input.
            if (e.result) {
                input = e.result;
                at = e.offset;
            }
        }
    }
    const sSOFsCacheEntry& result = entries[std::size_t(target)];
    // Planes are compared by identity, not by pixels.
    if (result.result == so->GetPixels())
        return false;
    takeResult(result);
    return true;
}

} // namespace Orvik::Document

namespace Orvik::Document {

namespace {

// Filter masks share the selection list with ordinary selections and are told apart by id. Id
// 0x100002A is a mask, and its low 24 bits give the smart object, 0x2A, as MaskEdited reads them.
bool isFilterMaskId(std::uint32_t id)
{
    return id >= 0x1000000u;
}

} // namespace

IRect FilterMaskArea(const Selection& mask)
{
    const IRect r = mask.Channel() ? mask.Channel()->rect() : IRect();
    if (r.isEmpty())
        return IRect();
    const int dx = int(std::lround(mask.GetOffset().x));
    const int dy = int(std::lround(mask.GetOffset().y));
    return IRect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

// Replaces, removes or inserts the one standing mask and moves the active selection with it. The
// list is changed without a transaction, so these steps add no undo state of their own.
void SmartFilterCache::ShowFilterMask(int index, bool makeCurrent)
{
    SmartObjectLayer* so = so_.data();
    if (!owner_ || !owner_->GetDocument())
        return;
    // The masks stand in the document object itself: it is what the
    // selection tools paint on.
    DocumentData* doc = const_cast<DocumentData*>(owner_->GetDocument().get());
    auto& list = doc->SelectionsForEdit();
    ActiveLayers& act = owner_->ActiveLayersForEdit();
    const std::uint32_t before = std::uint32_t(act.activeSelection);
    Selection::ptr_t mask;
    if (so && index >= 0 && std::size_t(index) < so->Filters().size())
        mask = so->Filters()[std::size_t(index)].mask;
    auto standing = std::find_if(list.begin(), list.end(),
                                 [](const Selection::ptr_t& s) { return s && isFilterMaskId(s->GetId()); });
    if (index < 0) {
        // The remembered id counts while active is set, so it is read before the flag is cleared
        // below.
        if (active && makeCurrent)
            act.activeSelection = std::int32_t(rememberedSelection);
        if (standing != list.end())
            list.erase(standing);
        // Nothing was remembered, yet the active id may still name the mask just removed; 0
        // selects none.
        if (makeCurrent && isFilterMaskId(std::uint32_t(act.activeSelection)))
            act.activeSelection = 0;
        active = false;
    } else if (standing != list.end()) {
        if (mask && mask->GetId() == before)
            return;
        // Compared by object, because a clone of the mask carries the same id.
        if (standing->get() != mask.get()) {
            if (mask)
                *standing = mask;
            else
                list.erase(standing);
        }
        if (makeCurrent) {
            // Only an ordinary selection is remembered. Going from selection 5 to one mask and
            // then to another leaves 5 remembered, since the id before the second switch is a
            // mask's.
            if (before != 0 && !isFilterMaskId(before) && before != rememberedSelection) {
                rememberedSelection = before;
                active = true;
            }
            // A filter without a mask gives the selection from before back.
            act.activeSelection = mask ? std::int32_t(mask->GetId())
                                       : (active ? std::int32_t(rememberedSelection) : 0);
        }
        if (!mask)
            active = false;
    } else if (mask) {
        list.insert(list.begin(), mask);
        active = true;
        if (makeCurrent) {
            if (!isFilterMaskId(before))
                rememberedSelection = before;
            act.activeSelection = std::int32_t(mask->GetId());
        }
    }
    if (std::uint32_t(act.activeSelection) != before) {
        // Looked up after the list edits, so a mask just inserted is found. A lookup without a hit
        // passes null to the scene graph.
        const Selection::ptr_t& now = doc->FindSelection(std::uint32_t(act.activeSelection), false);
        const int bits = owner_->SceneGraph()->SetCurrentSelection(now.get());
        owner_->NotifyChanges(bits | 0x300);
    }
}

// An edit may have cloned the listed selection, leaving the filter with the old mask. The edited
// object is put back into the filter, and the smart object is then marked for redrawing.
void SmartFilterCache::MaskEdited(std::uint32_t selectionId)
{
    if (!isFilterMaskId(selectionId) || !owner_)
        return;
    WorkSpace& ws = *owner_;
    WorkSpace::DocPtr& doc = ws.EditDocument();
    const Selection::ptr_t& edited = doc->FindSelection(selectionId, false);
    const std::uint32_t soId = selectionId & 0xFFFFFFu;
    const Layer::ptr_t& layer = doc->FindLayer(soId);
    const auto* found = layer ? qobject_cast<const SmartObjectLayer*>(layer.get()) : nullptr;
    if (!found || !edited)
        return;
    const auto& filters = found->Filters();
    const auto hit = std::find_if(filters.begin(), filters.end(), [&](const SmartObjectLayer::sSmartFilter& f) {
        return f.mask && f.mask->GetId() == selectionId;
    });
    if (hit == filters.end())
        return;
    // The position is kept as a number, because detaching the layer for the edit can leave the
    // iterator pointing into the former object's list.
    const std::size_t k = std::size_t(hit - filters.begin());
    // When filter and document already share the object, the layer is not opened for editing. The
    // redraw below still happens, as the pixels have changed.
    if (filters[k].mask.get() != edited.get())
        if (SmartObjectLayer* so = ws.EditSmartObjectLayer(doc, soId, 0))
            so->FiltersForEdit()[k].mask = edited;
    ws.SceneGraph()->InvalidateNode(soId, DataStorage::ChannelSet(ws.SceneGraph()->StateWord() &
                                                                  Detail::cSceneGraph::kChannelBits));
    ws.NotifyChanges(0x40);
}

// Gives the document its ordinary active selection and unlists the mask. The cache's own active
// flag and remembered id stay, so ShowFilterMask can still end the display later.
void SmartFilterCache::UpdateFromDocument(DocumentData* doc)
{
    if (!doc)
        return;
    if (active)
        doc->ActiveLayersForEdit().activeSelection = std::int32_t(rememberedSelection);
    auto& list = doc->SelectionsForEdit();
    const auto standing = std::find_if(list.begin(), list.end(),
                                       [](const Selection::ptr_t& s) { return s && isFilterMaskId(s->GetId()); });
    if (standing != list.end())
        list.erase(standing);
}

bool SmartFilterCache::ShowsAsActiveSelection(std::uint32_t id) const
{
    // Id 0 means no selection, so it does not match even when nothing is active.
    return owner_ && id != 0 && std::uint32_t(owner_->GetActiveLayers().activeSelection) == id;
}

void SmartFilterCache::InvalidateLayerArea(const Selection& mask, DataStorage::Region& region)
{
    // The region keeps what the caller put in, so passing the mask's former area redraws the old
    // and the new place together. The mask's area is added even without an owner.
    if (const IRect r = FilterMaskArea(mask); !r.isEmpty())
        region.add(r);
    if (region.isEmpty() || !owner_)
        return;
    owner_->InvalidateSelectionRegion(
        mask.GetId(), DataStorage::ChannelRegion(region, DataStorage::ChannelSet::of(DataStorage::kChSelection)), false);
    owner_->NotifyChanges(0x640);
}

Selection* SmartFilterCache::TakeBackFilterMask(SmartObjectLayer& so, std::uint32_t id)
{
    // Checked on the current document first, so an unknown id does not open the document for
    // editing.
    if (!owner_ || !owner_->GetDocument() || !owner_->GetDocument()->FindSelection(id, false))
        return nullptr;
    WorkSpace& ws = *owner_;
    WorkSpace::DocPtr& doc = ws.EditDocument();
    Selection::ptr_t& slot = ws.EditSelection(doc, id, 0);
    if (!slot)
        return nullptr;
    // EditSelection may have cloned the selection, so the filter is pointed at the slot's object;
    // otherwise it would keep the pixels from before the edit. The first filter with that id takes
    // it.
    for (SmartObjectLayer::sSmartFilter& f : so.FiltersForEdit())
        if (f.mask && f.mask->GetId() == id) {
            f.mask = slot;
            break;
        }
    ws.NotifyLayerEdited(so.GetId(), &so, false, doc, 2);
    return slot.data();
}

void SmartFilterCache::RequestMaskThumbnail(std::uint32_t id)
{
    // Records the request in the scene graph and makes no image here; without an owner or a
    // document nothing happens.
    if (owner_ && owner_->GetDocument())
        owner_->SceneGraph()->RecordThumbnailChange(3, owner_->GetDocument().get(), id);
}

} // namespace Orvik::Document
