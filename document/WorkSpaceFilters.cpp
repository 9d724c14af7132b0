// Binding filters to the workspace, the smart-filter step of a commit and
// the workspace's use of the smart-filter cache.
#include "app/SettingsGroup.h"
#include "app/SettingsXML.h"
#include "document/DocumentLog.h"
#include "document/LayerKinds.h"
#include "document/SceneGraph.h"
#include "document/SmartFilterCache.h"
#include "document/WorkSpace.h"
#include "document/WorkSpaceFilter.h"
#include "document/WorkSpaceTool.h"
#include "document/blending/LayerCombiner.h"

#include <QCoreApplication>

namespace Orvik::Document {

namespace {

// Null both for an empty pointer and for a client that is not a filter, so callers need one test
// only.
WorkSpaceFilter* asFilter(const std::shared_ptr<WorkSpaceClient>& client)
{
    return dynamic_cast<WorkSpaceFilter*>(client.get());
}

// Returns the listed object itself without detaching it, so a change made through the pointer
// shows at once in that document, history states included. Code that needs a copy of its own uses
// EditSmartObjectLayer instead.
SmartObjectLayer* smartObjectIn(const DocumentData* doc, std::uint32_t id)
{
    if (!doc || id == 0)
        return nullptr;
    const Layer::ptr_t& l = doc->FindLayer(id);
    return l ? qobject_cast<SmartObjectLayer*>(const_cast<Layer*>(l.get())) : nullptr;
}

// Gives 0 for no layer and for several, which smartObjectIn then answers with null: smart filters
// work on a single selected object.
std::uint32_t singleId(const ActiveLayers& a)
{
    return a.ids.size() == 1 ? a.ids.front() : 0;
}

QByteArray writeParameters(const WorkSpaceFilter& filter, const QByteArray& over)
{
    QByteArray text = over;
    {
        // The writer works on text through a pointer, so it lives in its own scope and is gone
        // before text is returned. Existing text is read in only when there is some.
        SettingsXML xml(&text, !text.isEmpty());
        SettingsGroupRW root(&xml, QString());
        filter.SaveParameters(root);
        xml.sync();
    }
    return text;
}

} // namespace

// Unbinds the old filter, drops the tool, stores the new filter, takes it from another workspace,
// readies the object and binds last. Null just unbinds; setting the same filter again does
// nothing.
void WorkSpace::SetFilter(std::shared_ptr<WorkSpaceClient> filter)
{
    qCDebug(lcDocument) << "SetFilter( old:" << dynamic_cast<QObject*>(filter_.get())
                        << ", new:" << dynamic_cast<QObject*>(filter.get());
    if (filter == filter_)
        return;
    filterRerun_.exchange(0);
    // A call that comes in during a switch finds the flag set and skips readying the object. Each
    // call puts back the value it found, so the flag falls only when the outermost one ends.
    const bool nested = filterSwitching_;
    filterSwitching_ = true;
    // Done while filter_ still holds the old filter, so it is alive while its controller and
    // window are released.
    if (WorkSpaceFilter* old = asFilter(filter_); old && old->assistantWorkSpace())
        old->attachAssistant(nullptr);
    if (tool_) {
        if (dynamic_cast<WorkSpaceTool*>(tool_.get()))
            WorkSpaceTool::SetTool(this, nullptr);
        else
            tool_.reset();
    }
    filter_ = std::move(filter);
    WorkSpaceFilter* f = asFilter(filter_);
    if (f && f->assistantWorkSpace() != this) {
        // An assistant belongs to one workspace at a time, so the other one gives the filter up
        // first. It survives this because filter_ here already holds it.
        if (WorkSpace* other = f->assistantWorkSpace())
            other->SetFilter(nullptr);
        if (!nested) {
            SmartObjectLayer* so = smartObjectIn(document_.get(), singleId(active_));
            if (so && so->GetKind() == Layer::KindSmartObject && !f->HasClassInfo("NoSmartFilter")) {
                so->SetPixelEdit(true);
                // Left as a note for the commit step, which takes it as the sign that the object
                // was put into pixel edit and turns that off again.
                f->setProperty("SO2RasterId", QString::number(so->GetId()));
                // Editing filter k: the object shows what filter k gets.
                if (sofsCache_ && !active_.subItemIndices.empty() &&
                    !f->property("SOF_EditId").toString().isEmpty())
                    RenderSmartObjectTo(*sofsCache_, active_.subItemIndices.back() - 1);
            }
            UpdatePathOverlay();
        }
        f->attachAssistant(this);
    }
    filterSwitching_ = nested;
}

// Either stores the result of editing an existing smart filter or adds a new one to the object.
// Returns change bits for the caller. Refresh becomes true when the steps after an edited filter
// must run again, false when a new filter has already been rendered here, and stays as it was when
// nothing is done.
int WorkSpace::smartFilterCommitStep(bool& refresh)
{
    WorkSpaceFilter* f = asFilter(filter_);
    if (!f || !document_)
        return 0;
    const std::uint32_t id = singleId(active_);
    // Is it a new filter, and the object a smart object again.
    bool isNew = false;
    if (!f->property("SO2RasterId").toString().isEmpty()) {
        isNew = true;
        if (const MetaDataSection::ptr_t& raw = document_->GetMetaSection("/TMP/FILTER_Raw")) {
            const QString type = raw->GetValue("Type").toString();
            // A raw section naming this same filter type means the filter is not new; with no
            // section, an empty type or another type it is.
            isNew = type.isEmpty() || type != f->FilterType();
        }
        // Pixel edit goes off before the kind is tested below, and in the staged document as well,
        // because the filter's input pixels are read from there.
        if (SmartObjectLayer* so = smartObjectIn(document_.get(), id))
            so->SetPixelEdit(false);
        if (const auto& staged = undo_.CurrentState().document; staged)
            if (SmartObjectLayer* so = smartObjectIn(DocumentData::FromHistory(staged), id))
                so->SetPixelEdit(false);
    }
    SmartObjectLayer* current = smartObjectIn(document_.get(), id);
    if (!current || current->GetKind() != Layer::KindSmartObject)
        return 0;
    // What the filter was given: the object as the transaction found it.
    PlanePtr stagedPixels;
    if (const auto& staged = undo_.CurrentState().document; staged)
        if (SmartObjectLayer* before = smartObjectIn(DocumentData::FromHistory(staged), id))
            stagedPixels = before->GetPixels();
    const QString editId = f->property("SOF_EditId").toString();
    if (!editId.isEmpty()) {
        // Editing filter i: new parameters, its raw output as the step's
        // output; the filters after it run again on the new result.
        if (active_.subItemIndices.empty())
            return 0;
        const int i = active_.subItemIndices.front();
        SmartObjectLayer* so = EditSmartObjectLayer(document_, id, 0);
        if (!so || i < 0 || std::size_t(i) >= so->Filters().size())
            return 0;
        SmartObjectLayer::sSmartFilter& e = so->FiltersForEdit()[std::size_t(i)];
        // The old parameters are the base that the filter writes its new ones over.
        e.parameters = writeParameters(*f, e.parameters);
        // The object shows the filter's raw output: the step's output,
        // made from what the filter was shown.
        auto cache = std::dynamic_pointer_cast<SmartFilterCache>(so->FilterCache());
        // The object's own cache comes first, then the workspace's. With neither, the parameters
        // and the mask are still stored.
        if (!cache)
            cache = sofsCache_;
        if (cache) {
            cache->SetSmartObject(so);
            if (std::size_t(i) < cache->entries.size()) {
                sSOFsCacheEntry& entry = cache->entries[std::size_t(i)];
                entry.output = so->GetPixels();
                entry.input = stagedPixels;
                entry.offset = so->GetOffset();
                // 2 goes with a step whose output is handed in, 3 with steps that have to run
                // again.
                entry.flags = 2;
            }
        }
        // The current selection is the filter's mask.
        int bits = 0;
        const std::uint32_t current = std::uint32_t(active_.activeSelection);
        // Held by value, not by reference, because the list it comes from is rewritten below.
        const Selection::ptr_t m = current ? document_->FindSelection(current, false) : Selection::ptr_t();
        if (m && m.get() != e.mask.get()) {
            Selection::ptr_t mask = m;
            // As m still holds the selection, detaching makes a copy here, and the new id, name
            // and flags go on that copy.
            Selection* edited = mask.detach();
            auto& list = EditDocument().data()->SelectionsForEdit();
            const auto standing = std::find_if(list.begin(), list.end(), [](const Selection::ptr_t& s) {
                return s && s->GetId() >= 0x1000000u;
            });
            if (e.mask) {
                // A mask made from an ordinary selection takes over the identity of the filter's
                // present mask: with mask 0x1000002 and active selection 5, the copy becomes
                // 0x1000002. A selection that already has a mask id keeps it.
                if (edited->GetId() < 0x1000000u) {
                    edited->SetId(e.mask->GetId());
                    edited->SetName(e.mask->GetName());
                    edited->SetFlags(edited->GetFlags() & ~std::uint32_t(Selection::Visible));
                }
            } else {
                edited->SetId(DocumentData::MakeSmartFilterId(*so));
                edited->SetName(QCoreApplication::translate("Document", "Smart Filter"));
                edited->SetFlags(edited->GetFlags() & ~std::uint32_t(Selection::Visible));
                // Only an ordinary selection is remembered, and only if no mask is being shown
                // yet; otherwise a mask's id could take the place of the user's selection.
                if (cache && !cache->active && current < 0x1000000u) {
                    cache->active = true;
                    cache->rememberedSelection = current;
                }
            }
            // The mask stands in the list in place of the one shown before;
            // an ordinary selection it was made from stays as it was.
            if (standing != list.end())
                *standing = mask;
            else
                list.insert(list.begin(), mask);
            // The filter and the document's list now hold the same object. A later commit with the
            // mask untouched finds equal pointers and skips this block.
            e.mask = mask;
            active_.activeSelection = std::int32_t(edited->GetId());
            EditDocument().data()->SetActiveSelection(active_.activeSelection);
            bits = sceneGraph_->SetCurrentSelection(edited) | 0x14300;
        } else if (!m) {
            // Without an active selection the filter loses its mask and works on the whole object.
            if (cache)
                cache->Reset();
            e.mask = Selection::ptr_t();
        }
        // What follows got another input: it runs again.
        if (cache)
            cache->InvalidateFrom(i + 1, 3);
        refresh = true;
        return bits;
    }
    if (!isNew)
        return 0;
    // A new smart filter from what the filter did to the object.
    SmartObjectLayer* so = EditSmartObjectLayer(document_, id, 0);
    if (!so)
        return 0;
    SmartObjectLayer::sSmartFilter entry;
    entry.id = SmartObjectLayer::NextFilterId();
    entry.filterId = f->FilterType();
    const QString name = f->ClassInfo("FilterName");
    if (name == QLatin1String("PhotoshopFilter")) {
        entry.displayName = f->property("PhotoshopFilterName").toString();
    } else {
        // A FilterName of Blur with the description Soft gives "{FN}Blur{FD}Soft"; without a
        // description the part from {FD} on is left out.
        entry.displayName = QStringLiteral("{FN}%1").arg(name);
        if (f->HasClassInfo("FilterDescription"))
            entry.displayName += QStringLiteral("{FD}%1").arg(f->ClassInfo("FilterDescription"));
    }
    entry.parameters = writeParameters(*f, QByteArray());
    if (active_.activeSelection != 0)
        if (const Selection::ptr_t& selection = document_->FindSelection(std::uint32_t(active_.activeSelection), false)) {
            entry.mask = selection;
            // The document's list still holds the selection, so detaching copies it and the user's
            // selection keeps its id and name.
            Selection* mask = entry.mask.detach();
            mask->SetId(DocumentData::MakeSmartFilterId(*so));
            mask->SetName(QCoreApplication::translate("Document", "Smart Filter"));
            mask->SetFlags(mask->GetFlags() & ~std::uint32_t(Selection::Visible));
        }
    entry.combiner = LayerCombiner::ptr_t(new LayerCombiner);
    auto& filters = so->FiltersForEdit();
    std::size_t at = filters.size();
    if (active_.subItemKind == ActiveLayers::SubFilters && !active_.subItemIndices.empty()) {
        // The new filter goes directly after the selected one, clamped to the list: with three
        // filters and 1 selected it lands at 2 and the old filter 2 moves to 3. It then becomes
        // the selected one. With no filter selected it goes to the end.
        at = std::min(filters.size(), std::size_t(std::max(active_.subItemIndices.back() + 1, 0)));
        active_.subItemIndices.assign(1, std::int32_t(at));
    }
    filters.insert(filters.begin() + std::ptrdiff_t(at), entry);

    // The object now shows the filter's raw output: that is the new step's
    // output; the steps above it run again on the new result.
    if (!sofsCache_ || sofsCache_->SmartObject() != so) {
        auto* held = dynamic_cast<SmartFilterCache*>(so->FilterCache().get());
        std::shared_ptr<SmartFilterCache> cache =
            held ? std::static_pointer_cast<SmartFilterCache>(so->FilterCache()) : CreateSOFsCache(*document_, so, -1);
        if (held)
            cache->SetSmartObject(so);
        sofsCache_ = cache;
        so->FilterCache() = cache;
    }
    auto& entries = sofsCache_->entries;
    entries.insert(entries.begin() + std::ptrdiff_t(std::min(at, entries.size())), sSOFsCacheEntry());
    sSOFsCacheEntry& step = entries[at];
    step.output = so->GetPixels();
    step.input = stagedPixels;
    step.offset = so->GetOffset();
    step.flags = 2;
    for (std::size_t k = at + 1; k < entries.size(); ++k)
        entries[k].flags = 3;
    // The look saved when the filters were opened lacks the new one: leaving
    // the filters must not bring it back.
    if (sofsCache_->HasSavedContent())
        sofsCache_->Reset();
    // Runs through to the last filter, so the object shows its finished look and the caller has
    // nothing left to refresh.
    RenderSmartObjectTo(*sofsCache_, int(filters.size()) - 1);
    refresh = false;
    return 0;
}

std::shared_ptr<SmartFilterCache> WorkSpace::CreateSOFsCache(const DocumentData& document, SmartObjectLayer* so,
                                                             int selectedFilter)
{
    return std::make_shared<SmartFilterCache>(this, document, so, selectedFilter);
}

// Index is the last filter applied. When the cache cannot render, it returns false and neither
// display nor thumbnail is touched.
bool WorkSpace::RenderSmartObjectTo(SmartFilterCache& cache, int index)
{
    if (!cache.RenderUpTo(index))
        return false;
    if (SmartObjectLayer* so = cache.SmartObject()) {
        sceneGraph_->InvalidateNode(so->GetId(), DataStorage::ChannelSet(sceneGraph_->StateWord() & Detail::cSceneGraph::kChannelBits));
        // With no thumbnail key yet, or no document, the scene graph is asked for the thumbnail;
        // otherwise the key is renewed and listeners are told at once.
        if (so->GetThumbnailKey(false).isEmpty() || !document_) {
            sceneGraph_->RequestThumbnails(document_.get(), so->GetId(), 4);
            deferredDisplay_ |= 0x10;
        } else {
            so->RenewContentThumbnailKey(*document_);
            emit ThumbnailReady(0, int(so->GetId()));
        }
    }
    return true;
}

// Puts the object back to its finished look and hides a shown mask before letting go. With stale
// the object loses the cache too; without it the object keeps the cache, ownerless, for
// RefreshSOFsCache to take over later.
void WorkSpace::dropSOFsCache(bool stale, bool restoreSelection)
{
    if (!sofsCache_)
        return;
    SmartFilterCache& cache = *sofsCache_;
    if (SmartObjectLayer* so = cache.SmartObject()) {
        // The look saved at opening is asked for with -2. Without one the last step is rendered,
        // index 2 for three entries.
        RenderSmartObjectTo(cache, cache.HasSavedContent() ? -2 : int(cache.entries.size()) - 1);
        if (cache.active)
            cache.ShowFilterMask(-1, restoreSelection);
        if (stale)
            so->DropFilterCache();
    }
    cache.stale = stale;
    cache.SetOwner(nullptr);
    if (stale)
        cache.SetSmartObject(nullptr);
    // Comes last: the reference above needs this pointer to keep the cache alive after the object
    // has dropped its own.
    sofsCache_.reset();
}

namespace {

// Compares what shapes a step's output, not the ids. Combiners compare by value but masks by
// address, so a mask that was replaced by an edited copy counts as a change.
bool sameFilter(const SmartObjectLayer::sSmartFilter& a, const SmartObjectLayer::sSmartFilter& b)
{
    const bool sameCombiner =
        (!a.combiner && !b.combiner) || (a.combiner && b.combiner && *a.combiner == *b.combiner);
    return a.hidden == b.hidden && a.mask.get() == b.mask.get() && sameCombiner && a.parameters == b.parameters;
}

// Whether the document of a state after the current position is the one
// with that tag: the cache was made in a future that has been undone.
bool madeInUndoneFuture(const UndoRedoTree& undo, std::uint32_t tag)
{
    const UndoRedo* node = undo.CurrentNode();
    if (!node)
        return false;
    // Starts after the current position: at position 2 of 5 states it looks at 3 and 4, and a
    // position of -1 starts at 0.
    for (std::size_t p = std::size_t(std::max(node->position + 1, 0)); p < node->states.size(); ++p)
        if (const DocumentData* doc = DocumentData::FromHistory(node->states[p].document); doc && doc->tag() == tag)
            return true;
    return false;
}

} // namespace

// First settles the cache held now against the selected layer and its version; then, if filters
// are selected, takes over or makes a cache and renders up to the selected filter. With mode 1 a
// held cache is only let go, and nothing new is made.
void WorkSpace::RefreshSOFsCache(int mode, bool restoreSelection, int entry)
{
    const std::uint32_t k = singleId(active_);
    const bool filtersSelected = active_.subItemKind == ActiveLayers::SubFilters;
    if (sofsCache_) {
        SmartFilterCache& cache = *sofsCache_;
        SmartObjectLayer* old = cache.SmartObject();
        if (cache.stale) {
            if (cache.active)
                cache.ShowFilterMask(-1, restoreSelection);
            if (old)
                old->DropFilterCache();
            // A cache without an object is released by the common check further down.
            cache.SetSmartObject(nullptr);
        } else if (old && (k == 0 || old->GetId() != k || mode == 1)) {
            dropSOFsCache(true, restoreSelection);
        } else if (old && !filtersSelected) {
            // The object keeps its cache; the workspace lets it go.
            dropSOFsCache(false, restoreSelection);
        } else if (old) {
            cache.SetOwner(this);
            SmartObjectLayer* now = smartObjectIn(document_.get(), k);
            if (!now || now->GetKind() != Layer::KindSmartObject) {
                if (cache.active)
                    cache.ShowFilterMask(-1, restoreSelection);
                dropSOFsCache(true, restoreSelection);
            } else if (now->tag() != old->tag()) {
                // The object was edited, or another version of it came back.
                cache.Reset();
                // Clearing the object leads into the drop below, since these entries describe a
                // state that has been undone.
                if (entry < 0 && madeInUndoneFuture(undo_, cache.DocumentTag()))
                    cache.SetSmartObject(nullptr);
                const auto& a = old->Filters();
                const auto& b = now->Filters();
                // j counts the leading filters with the same ids in both versions: 7, 8, 9 against
                // 7, 9 gives 1. Entries before j can be kept.
                std::size_t j = 0;
                while (j < a.size() && j < b.size() && a[j].id == b[j].id)
                    ++j;
                if (!cache.SmartObject() || j == 0) {
                    // The cache is pointed at the present version first, so that dropping it
                    // restores this one and not the old object.
                    cache.SetSmartObject(now);
                    dropSOFsCache(true, restoreSelection);
                } else {
                    cache.SetSmartObject(now);
                    if (b.size() > cache.entries.size()) {
                        // Cutting to j before growing throws away entries that no longer match
                        // their place. From 7, 8 to 7, 9, 8 only entry 0 stays; 1 and 2 are filled
                        // anew.
                        cache.entries.resize(j);
                        cache.entries.resize(b.size());
                        for (std::size_t n = j; n < b.size(); ++n)
                            cache.FillCacheEntry(int(n), cache.entries[n]);
                    } else if (b.size() < cache.entries.size() && j < cache.entries.size()) {
                        // From 7, 8, 9 to 7, 9 the entry of 8 goes and the one of 9 moves down to
                        // index 1.
                        cache.entries.erase(cache.entries.begin() + std::ptrdiff_t(j));
                    }
                    const bool sameOff = (old->objectFlags() & SmartObjectLayer::FiltersOff) ==
                                         (now->objectFlags() & SmartObjectLayer::FiltersOff);
                    if (sameOff) {
                        std::size_t i = 0;
                        while (i < a.size() && i < b.size() && sameFilter(a[i], b[i]))
                            ++i;
                        // The earlier of the first changed setting and the first changed id
                        // decides. In the case of 7, 9 that is at most 1, so filter 9 runs again
                        // on its new input; with no difference nothing is marked.
                        if (std::min(i, j) < cache.entries.size())
                            cache.InvalidateFrom(int(std::min(i, j)), 3);
                    }
                    // The present version carries the cache from now on, so it can be found there
                    // after the workspace lets it go.
                    now->FilterCache() = sofsCache_;
                }
            }
        }
        if (sofsCache_ && !sofsCache_->SmartObject()) {
            sofsCache_->stale = true;
            sofsCache_.reset();
        }
        if (mode == 1)
            return;
    }
    SmartObjectLayer* so = smartObjectIn(document_.get(), k);
    if (!sofsCache_ && so && so->GetKind() == Layer::KindSmartObject) {
        if (filtersSelected) {
            if (auto held = std::dynamic_pointer_cast<SmartFilterCache>(so->FilterCache())) {
                // Taken over: brought in line with this version first.
                sofsCache_ = held;
                // With the cache now held, this call goes through the first half above, which sets
                // the owner again and compares the filters with those it was made for.
                RefreshSOFsCache(mode, restoreSelection, -1);
                return;
            }
            const bool changed = (so->objectFlags() & SmartObjectLayer::FiltersChanged) != 0;
            // -1 stands for no particular filter; it is also used when the object's filters are
            // marked as changed.
            const int selected = changed || active_.subItemIndices.empty() ? -1 : active_.subItemIndices.back();
            sofsCache_ = CreateSOFsCache(*document_, so, selected);
            so->FilterCache() = sofsCache_;
        } else if (entry >= 0) {
            so->DropFilterCache();
        }
    }
    if (!sofsCache_)
        return;
    if (filtersSelected) {
        int index = active_.subItemIndices.empty() ? -1 : active_.subItemIndices.back();
        // The mask is chosen while -1 still means that no filter is selected. After that -1 is
        // turned into the last entry, so the object is rendered with its full list of filters.
        sofsCache_->ShowFilterMask(index, restoreSelection);
        if (index < 0)
            index = int(sofsCache_->entries.size()) - 1;
        ModalGuard guard(*this);
        RenderSmartObjectTo(*sofsCache_, index);
    } else if (sofsCache_->active) {
        sofsCache_->ShowFilterMask(-1, restoreSelection);
    }
}

// While the guard lives, the object shows its finished result and a filter's mask is not the
// active selection; the destructor puts both back. Without a selected filter on the cached object
// cache_ stays empty and the guard does nothing.
WorkSpace::SmartFilterEditGuard::SmartFilterEditGuard(WorkSpace& ws) : ws_(ws)
{
    const ActiveLayers& a = ws.active_;
    SmartFilterCache* cache = ws.sofsCache_.get();
    if (!cache || a.subItemKind != ActiveLayers::SubFilters || a.subItemIndices.empty() || !cache->SmartObject() ||
        std::find(a.ids.begin(), a.ids.end(), cache->SmartObject()->GetId()) == a.ids.end())
        return;
    // A share of its own keeps the cache alive even if the workspace drops it before the guard
    // ends.
    cache_ = ws.sofsCache_;
    index_ = a.subItemIndices.back();
    const int last = int(cache->entries.size()) - 1;
    // With filter 1 of 4 selected it renders up to 3 now and back to 1 later. If the last filter
    // is selected, or rendering fails, there is nothing to restore.
    restore_ = index_ != last && ws.RenderSmartObjectTo(*cache, last);
    const std::uint32_t current = std::uint32_t(a.activeSelection);
    if (current >= 0x1000000u && ws.document_) {
        mask_ = current;
        DocumentData* doc = const_cast<DocumentData*>(ws.document_.get());
        cache->UpdateFromDocument(doc);
        // The workspace takes its active selection from the document again, after the cache has
        // worked on it.
        ws.active_.activeSelection = doc->GetActiveLayers().activeSelection;
    }
}

WorkSpace::SmartFilterEditGuard::~SmartFilterEditGuard()
{
    if (!cache_)
        return;
    if (restore_)
        ws_.RenderSmartObjectTo(*cache_, index_);
    // Nothing to do if no mask was active at the start or the same one is active again.
    if (mask_ == 0 || std::uint32_t(ws_.active_.activeSelection) == mask_)
        return;
    Selection::ptr_t mask;
    // Looked up again by id, because the filter may have been removed or its mask replaced
    // meanwhile. If it is not found, no selection is active afterwards.
    if (const SmartObjectLayer* so = cache_->SmartObject())
        for (const SmartObjectLayer::sSmartFilter& f : so->Filters())
            if (f.mask && f.mask->GetId() == mask_) {
                mask = f.mask;
                break;
            }
    if (mask && ws_.document_) {
        ws_.active_.activeSelection = std::int32_t(mask_);
        auto& list = const_cast<DocumentData*>(ws_.document_.get())->SelectionsForEdit();
        // The mask goes to the front of the list, where the commit step also puts one that has no
        // predecessor.
        list.insert(list.begin(), mask);
    } else {
        ws_.active_.activeSelection = 0;
    }
}

} // namespace Orvik::Document
