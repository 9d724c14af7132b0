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

WorkSpaceFilter* asFilter(const std::shared_ptr<WorkSpaceClient>& client)
{
    return dynamic_cast<WorkSpaceFilter*>(client.get());
}

SmartObjectLayer* smartObjectIn(const DocumentData* doc, std::uint32_t id)
{
    if (!doc || id == 0)
        return nullptr;
    const Layer::ptr_t& l = doc->FindLayer(id);
    return l ? qobject_cast<SmartObjectLayer*>(const_cast<Layer*>(l.get())) : nullptr;
}

std::uint32_t singleId(const ActiveLayers& a)
{
    return a.ids.size() == 1 ? a.ids.front() : 0;
}

QByteArray writeParameters(const WorkSpaceFilter& filter, const QByteArray& over)
{
    QByteArray text = over;
    {
        SettingsXML xml(&text, !text.isEmpty());
        SettingsGroupRW root(&xml, QString());
        filter.SaveParameters(root);
        xml.sync();
    }
    return text;
}

} // namespace

void WorkSpace::SetFilter(std::shared_ptr<WorkSpaceClient> filter)
{
    qCDebug(lcDocument) << "SetFilter( old:" << dynamic_cast<QObject*>(filter_.get())
                        << ", new:" << dynamic_cast<QObject*>(filter.get());
    if (filter == filter_)
        return;
    filterRerun_.exchange(0);
    const bool nested = filterSwitching_;
    filterSwitching_ = true;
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
        if (WorkSpace* other = f->assistantWorkSpace())
            other->SetFilter(nullptr);
        if (!nested) {
            SmartObjectLayer* so = smartObjectIn(document_.get(), singleId(active_));
            if (so && so->GetKind() == Layer::KindSmartObject && !f->HasClassInfo("NoSmartFilter")) {
                so->SetPixelEdit(true);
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

int WorkSpace::smartFilterCommitStep(bool& refresh)
{
    WorkSpaceFilter* f = asFilter(filter_);
    if (!f || !document_)
        return 0;
    const std::uint32_t id = singleId(active_);
    // 1. Is it a new filter, and the object a smart object again.
    bool isNew = false;
    if (!f->property("SO2RasterId").toString().isEmpty()) {
        isNew = true;
        if (const MetaDataSection::ptr_t& raw = document_->GetMetaSection("/TMP/FILTER_Raw")) {
            const QString type = raw->GetValue("Type").toString();
            isNew = type.isEmpty() || type != f->FilterType();
        }
        if (SmartObjectLayer* so = smartObjectIn(document_.get(), id))
            so->SetPixelEdit(false);
        if (const auto& staged = undo_.CurrentState().document; staged)
            if (SmartObjectLayer* so = smartObjectIn(DocumentData::FromHistory(staged), id))
                so->SetPixelEdit(false);
    }
    // 2.
    SmartObjectLayer* current = smartObjectIn(document_.get(), id);
    if (!current || current->GetKind() != Layer::KindSmartObject)
        return 0;
    const QString editId = f->property("SOF_EditId").toString();
    if (!editId.isEmpty()) {
        // 3. Editing filter i: new parameters, its raw output as the step's
        // output, the filters above it blended again.
        if (active_.subItemIndices.empty())
            return 0;
        const int i = active_.subItemIndices.front();
        SmartObjectLayer* so = EditSmartObjectLayer(document_, id, 0);
        if (!so || i < 0 || std::size_t(i) >= so->Filters().size())
            return 0;
        SmartObjectLayer::sSmartFilter& e = so->FiltersForEdit()[std::size_t(i)];
        e.parameters = writeParameters(*f, e.parameters);
        if (sofsCache_) {
            sofsCache_->SetSmartObject(so);
            sofsCache_->InvalidateFrom(i + 1, 2);
            if (std::size_t(i) < sofsCache_->entries.size()) {
                sSOFsCacheEntry& entry = sofsCache_->entries[std::size_t(i)];
                entry.output = so->GetPixels();
                entry.offset = so->GetOffset();
                entry.flags = 2;
            }
        }
        refresh = true;
        return 0;
    }
    if (!isNew)
        return 0;
    // 4. A new smart filter from what the filter did to the object.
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
        entry.displayName = QStringLiteral("{FN}%1").arg(name);
        if (f->HasClassInfo("FilterDescription"))
            entry.displayName += QStringLiteral("{FD}%1").arg(f->ClassInfo("FilterDescription"));
    }
    entry.parameters = writeParameters(*f, QByteArray());
    if (active_.activeSelection != 0)
        if (const Selection::ptr_t& selection = document_->FindSelection(std::uint32_t(active_.activeSelection), false)) {
            entry.mask = selection;
            Selection* mask = entry.mask.detach();
            mask->SetId(DocumentData::MakeSmartFilterId(*so));
            mask->SetName(QCoreApplication::translate("Document", "Smart Filter"));
            mask->SetFlags(mask->GetFlags() & ~std::uint32_t(Selection::Visible));
        }
    entry.combiner = LayerCombiner::ptr_t(new LayerCombiner);
    auto& filters = so->FiltersForEdit();
    std::size_t at = filters.size();
    if (active_.subItemKind == ActiveLayers::SubFilters && !active_.subItemIndices.empty()) {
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
    step.offset = so->GetOffset();
    step.flags = 2;
    for (std::size_t k = at + 1; k < entries.size(); ++k)
        entries[k].flags = 3;
    RenderSmartObjectTo(*sofsCache_, int(filters.size()) - 1);
    refresh = false;
    return 0;
}

std::shared_ptr<SmartFilterCache> WorkSpace::CreateSOFsCache(const DocumentData& document, SmartObjectLayer* so,
                                                             int selectedFilter)
{
    return std::make_shared<SmartFilterCache>(this, document, so, selectedFilter);
}

bool WorkSpace::RenderSmartObjectTo(SmartFilterCache& cache, int index)
{
    if (!cache.RenderUpTo(index))
        return false;
    if (SmartObjectLayer* so = cache.SmartObject()) {
        sceneGraph_->InvalidateNode(so->GetId(), DataStorage::ChannelSet(sceneGraph_->StateWord() & Detail::cSceneGraph::kChannelBits));
        sceneGraph_->RequestThumbnails(document_.get(), so->GetId(), 4);
        deferredDisplay_ |= 0x10;
    }
    return true;
}

void WorkSpace::dropSOFsCache(bool stale)
{
    if (!sofsCache_)
        return;
    if (SmartObjectLayer* so = sofsCache_->SmartObject()) {
        RenderSmartObjectTo(*sofsCache_, sofsCache_->HasSavedContent() ? -2 : int(sofsCache_->entries.size()) - 1);
        if (stale)
            so->DropFilterCache();
    }
    sofsCache_->stale = stale;
    sofsCache_->SetOwner(nullptr);
    if (stale)
        sofsCache_->SetSmartObject(nullptr);
    sofsCache_.reset();
}

void WorkSpace::RefreshSOFsCache(int mode, bool restoreSelection, int entry)
{
    (void)restoreSelection;
    const std::uint32_t k = singleId(active_);
    const bool filtersSelected = active_.subItemKind == ActiveLayers::SubFilters;
    if (sofsCache_) {
        SmartFilterCache& cache = *sofsCache_;
        SmartObjectLayer* old = cache.SmartObject();
        if (cache.stale || !old) {
            if (old)
                old->DropFilterCache();
            sofsCache_.reset();
        } else if (k == 0 || old->GetId() != k || mode == 1) {
            dropSOFsCache(true);
        } else if (!filtersSelected) {
            dropSOFsCache(false);
        } else {
            cache.SetOwner(this);
            SmartObjectLayer* now = smartObjectIn(document_.get(), k);
            if (!now || now->GetKind() != Layer::KindSmartObject) {
                dropSOFsCache(true);
            } else if (now != old) {
                cache.Reset();
                const auto& a = old->Filters();
                const auto& b = now->Filters();
                std::size_t j = 0;
                while (j < a.size() && j < b.size() && a[j].id == b[j].id)
                    ++j;
                if (j == 0 && !(a.empty() && b.empty())) {
                    cache.SetSmartObject(now);
                    dropSOFsCache(true);
                } else {
                    cache.entries.resize(std::min(cache.entries.size(), j));
                    cache.entries.resize(b.size());
                    std::size_t i = 0;
                    const bool sameOff = (old->objectFlags() & SmartObjectLayer::FiltersOff) ==
                                         (now->objectFlags() & SmartObjectLayer::FiltersOff);
                    while (sameOff && i < a.size() && i < b.size() && a[i].hidden == b[i].hidden &&
                           a[i].mask.get() == b[i].mask.get() && a[i].parameters == b[i].parameters &&
                           ((!a[i].combiner && !b[i].combiner) ||
                            (a[i].combiner && b[i].combiner && *a[i].combiner == *b[i].combiner)))
                        ++i;
                    cache.SetSmartObject(now);
                    now->FilterCache() = sofsCache_;
                    const std::size_t y = std::min(i, j);
                    if (sameOff && y < cache.entries.size())
                        cache.InvalidateFrom(int(y), 3);
                }
            }
        }
        if (mode == 1)
            return;
    }
    SmartObjectLayer* so = smartObjectIn(document_.get(), k);
    if (!sofsCache_ && so && so->GetKind() == Layer::KindSmartObject) {
        if (filtersSelected) {
            auto held = std::dynamic_pointer_cast<SmartFilterCache>(so->FilterCache());
            if (held) {
                sofsCache_ = held;
                held->SetOwner(this);
                held->SetSmartObject(so);
            } else {
                const int selected = (so->objectFlags() & SmartObjectLayer::FiltersChanged) || active_.subItemIndices.empty()
                                         ? -1 : active_.subItemIndices.back();
                sofsCache_ = CreateSOFsCache(*document_, so, selected);
                so->FilterCache() = sofsCache_;
            }
        } else if (entry >= 0) {
            so->DropFilterCache();
        }
    }
    if (sofsCache_ && filtersSelected) {
        const int index = active_.subItemIndices.empty() ? int(sofsCache_->entries.size()) - 1
                                                         : active_.subItemIndices.back();
        ModalGuard guard(*this);
        RenderSmartObjectTo(*sofsCache_, index);
    }
}

} // namespace Orvik::Document
