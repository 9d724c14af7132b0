/*
 * Holds a document's layer tree, selections, paths, metadata and active record, with the lookups
 * and insertions that work on them. Copies of a document share the tree and metadata, so writers
 * detach what they change first. Lookups return a slot, and a null slot when nothing fits, so
 * results can be chained and tested alike. Questions about the tree, such as parents, locks and
 * active order, are answered by visitors sent through the root group. Insertions give an object an
 * id when it has none and leave an id already set alone.
 */
#include "document/DocumentData.h"

#include "document/DocumentLog.h"
#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/LayerVisitors.h"

#include <QDateTime>
#include <QImage>

#include <algorithm>
#include <unordered_set>

namespace Orvik::Document {

namespace {

// The smallest positive value missing from ids at or above start.
template <class T> T smallestMissing(std::vector<T> ids, T start)
{
    std::sort(ids.begin(), ids.end());
    T next = start;
    for (T id : ids) {
        // Passes over ids below start and repeats: 1, 2, 2, 5 from 1 gives 3. The gap before 5
        // ends the search.
        if (id < next)
            continue;
        if (id > next)
            break;
        ++next;
    }
    return next;
}

// Where a listed object goes: before the sibling for placement 1, after it
// otherwise; at the front when the sibling is 0 or not listed.
template <class Ptr, class Id> std::size_t listPosition(const std::vector<Ptr>& list, Id siblingId, int placement)
{
    if (siblingId == 0)
        return 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] && Id(list[i]->GetId()) == siblingId)
            return placement == 1 ? i : i + 1;
    return 0;
}

// Ids with an active group above them (below the root), in one walk.
class ActiveAncestors : public LayerVisitor {
public:
    explicit ActiveAncestors(const std::unordered_set<std::uint32_t>& active) : active_(active) {}
    void EnterGroup(LayerGroup* group) override
    {
        // The first group entered is the root, which never counts as an active ancestor.
        if (!root_) {
            root_ = group;
            return;
        }
        // The group is tested before its own state is pushed, or an active group would count as
        // lying inside itself.
        VisitLayer(group);
        const bool on = active_.count(group->GetId()) != 0;
        open_.push_back(on);
        // depth_ counts the active groups now open, and open_ remembers what each one added so
        // that LeaveGroup can take it back. An active layer in an inactive group in an active
        // group is met at depth 1 and noted.
        depth_ += on;
    }
    void LeaveGroup(LayerGroup* group) override
    {
        if (group == root_ || open_.empty())
            return;
        depth_ -= open_.back();
        open_.pop_back();
    }
    void VisitLayer(Layer* layer) override
    {
        if (depth_ > 0 && active_.count(layer->GetId()))
            inside.insert(layer->GetId());
    }

    std::unordered_set<std::uint32_t> inside;

private:
    // Held by reference, so the caller's set must outlive the walk.
    const std::unordered_set<std::uint32_t>& active_;
    LayerGroup* root_ = nullptr;
    std::vector<bool> open_;
    int depth_ = 0;
};

// The active ids in the order the tree meets them.
class LayersCountVisitor : public LayerVisitor {
public:
    explicit LayersCountVisitor(const std::unordered_set<std::uint32_t>& active) : active_(active) {}
    void VisitLayer(Layer* layer) override
    {
        const std::uint32_t id = layer->GetId();
        // The second test drops repeats, so each id is listed once, where the walk first meets it.
        if (id != 0 && active_.count(id) && seen_.insert(id).second)
            ids.push_back(id);
    }

    std::vector<std::uint32_t> ids;

private:
    const std::unordered_set<std::uint32_t>& active_;
    std::unordered_set<std::uint32_t> seen_;
};

} // namespace

// Tells the metadata sections that CheckpointCopy keeps under /TMP. IFD0 and IFD12 match, while
// IFD alone and IFDx do not, because at least one digit must follow and nothing else may.
bool isFileTagSection(const QByteArray& name)
{
    if (metaNamesEqual(name, "MakerNote") || metaNamesEqual(name, "TEXT"))
        return true;
    if (name.size() < 4 || !metaNamesEqual(name.left(3), "IFD"))
        return false;
    return std::all_of(name.begin() + 3, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

DocumentData::DocumentData() : root_(new LayerGroup)
{
    setObjectName(QStringLiteral("DocumentData"));
}

// The history-brush mark is not copied: one document at a time is the source, and a copy would
// make a second.
DocumentData::DocumentData(const DocumentData& o)
    : Scriptable(o), channels_(o.channels_), elementType_(o.elementType_), profile_(o.profile_),
      width_(o.width_), height_(o.height_), metadata_(o.metadata_), root_(o.root_), selections_(o.selections_),
      paths_(o.paths_), active_(o.active_), historyBrushSource_(false)
{
}

DocumentData::~DocumentData() = default;

void DocumentData::SetActiveLayersRecord(const std::any& record)
{
    // A record of another type is ignored. Unlike SetActiveLayers, this replaces the whole record,
    // including the active selection, path and path points.
    if (const auto* active = std::any_cast<ActiveLayers>(&record))
        active_ = *active;
}

// Makes a copy with a new creation date and with /TMP cut down to its file tag sections. This
// document keeps its own metadata, since edits on the copy detach it first.
UndoTreeDocument::ptr_t DocumentData::CheckpointCopy(const QDateTime& created) const
{
    auto* copy = new DocumentData(*this);
    UndoTreeDocument::ptr_t result(copy);
    if (!copy->metadata_)
        copy->metadata_ = MetaData::ptr_t::make();
    else if (const MetaDataSection::ptr_t& tmp = copy->metadata_->GetSection("/TMP")) {
        // Names are gathered first and removed later, so the list is not changed while it is
        // walked.
        std::vector<QByteArray> dropped;
        bool keep = false;
        for (const MetaDataSection::ptr_t& sub : tmp->Subsections()) {
            if (sub && isFileTagSection(sub->Name()))
                keep = true;
            else if (sub)
                dropped.push_back(sub->Name());
        }
        // Without a file tag section the whole of /TMP goes. Otherwise the other subsections and
        // all direct entries are removed, and an already bare section is not touched, which spares
        // detaching it.
        if (!keep) {
            copy->RemoveMetaSection("/TMP");
        } else if (!dropped.empty() || !tmp->Entries().empty()) {
            MetaDataSection* edit = copy->MetaSectionForEdit("/TMP").data();
            for (const QByteArray& name : dropped)
                edit->RemoveSubsection(name.constData());
            while (!edit->Entries().empty())
                edit->RemoveValue(edit->Entries().front().first);
        }
    }
    // The slot is null when the section cannot be had, and the date is then left out.
    if (auto& std = copy->MetaSectionForEdit("/STD"))
        std.data()->SetValue("CreationDate", created);
    return result;
}

DocumentData* DocumentData::FromHistory(const UndoTreeDocument::ptr_t& p)
{
    // Gives null when the history holds another kind of document. The pointer does not own the
    // document.
    return dynamic_cast<DocumentData*>(p.data());
}

DocumentData* DocumentData::Clone() const
{
    return new DocumentData(*this);
}

int DocumentData::ColorModel() const
{
    // The numbers and masks must agree with colorModelChannels. The whole set has to match: two of
    // the three RGB channels, 0x0C, give 0.
    switch (channels_.bits() & DataStorage::kColorGroupMask) {
    case 0x2: return 1;
    case 0x1C: return 2;
    case 0x1E0: return 3;
    case 0xE00: return 4;
    case 0x1000: return 5;
    default: return 0;
    }
}

void DocumentData::SetChannels(DataStorage::ChannelSet channels)
{
    channels_ = channels.bits() & DataStorage::kTrackedMask;
}

void DocumentData::SetSize(int width, int height)
{
    width_ = width;
    height_ = height;
}

LayerGroup* DocumentData::RootGroup() const
{
    // The constructor makes the root a LayerGroup, which is what the unchecked cast depends on.
    return static_cast<LayerGroup*>(root_.data());
}

const ActiveLayers& DocumentData::GetActiveLayers(const DocumentData* document)
{
    // A null document gets this shared empty record, so the returned reference can be used without
    // a test.
    static const ActiveLayers empty;
    return document ? document->active_ : empty;
}

void DocumentData::SetActiveLayers(const ActiveLayers& record)
{
    // Takes over the layer part only; the active selection, path and path points stay.
    active_.CopyLayers(record);
}

void DocumentData::SetActiveSelection(std::int32_t id)
{
    for (const Selection::ptr_t& s : selections_) {
        if (s && std::int32_t(s->GetId()) == id) {
            active_.activeSelection = id;
            return;
        }
    }
    // An id that is not listed leaves no selection active.
    active_.activeSelection = 0;
}

void DocumentData::SetActivePath(std::int32_t id)
{
    // The values 0 and -1 are accepted without a lookup because they do not name listed paths. An
    // unknown id leaves the active path as it was, where SetActiveSelection would reset to 0.
    if (id == 0 || id == -1 || FindPath(id))
        active_.activePath = id;
}

// Reduces the active ids so that none lies inside another active group, and puts them in tree
// order unless keepOrder is set. Layer a wins over the groups that hold it. With group 5 holding
// layers 6 and 7 and all three active, a = 6 leaves 6 and 7, while a = 0 leaves 5. Fewer than two
// ids are left alone.
void DocumentData::NormalizeActiveLayers(ActiveLayers& record, std::uint32_t a, bool keepOrder) const
{
    auto& ids = record.ids;
    if (ids.size() < 2)
        return;
    if (a != 0) {
        std::vector<LayerGroup*> groups;
        // Has to run before the walk below, which would otherwise drop a for lying in an active
        // group.
        GetParentsToLayer(a, groups, true);
        for (LayerGroup* g : groups) {
            if (ids.empty())
                break;
            if (g == RootGroup())
                continue;
            auto it = std::find(ids.begin(), ids.end(), g->GetId());
            if (it != ids.end())
                ids.erase(it);
        }
    }
    {
        // Built from the ids that are left, so groups removed above no longer count as ancestors.
        const std::unordered_set<std::uint32_t> active(ids.begin(), ids.end());
        ActiveAncestors walk(active);
        root_.data()->Accept(walk);
        if (!walk.inside.empty())
            ids.erase(std::remove_if(ids.begin(), ids.end(), [&](std::uint32_t id) { return walk.inside.count(id); }),
                      ids.end());
    }
    // Sub-item indices belong to one layer and mean nothing for several.
    if (ids.size() != 1 && record.subItemKind != 0) {
        record.subItemKind = 0;
        record.subItemIndices.clear();
    }
    if (!keepOrder && ids.size() > 1) {
        const std::unordered_set<std::uint32_t> active(ids.begin(), ids.end());
        LayersCountVisitor walk(active);
        root_.data()->Accept(walk);
        // The list is replaced by what the walk met, so ids that the tree does not hold drop out
        // as well.
        ids = std::move(walk.ids);
    }
}

const Layer::ptr_t& DocumentData::FindLayer(std::uint32_t id) const
{
    return root_->FindLayer(id);
}

const Layer::ptr_t& DocumentData::FindSmartObjectLayer(std::uint32_t id) const
{
    const Layer::ptr_t& slot = FindLayer(id);
    // A layer of another kind gives the same null slot as a missing one, so callers need a single
    // test.
    return qobject_cast<const SmartObjectLayer*>(slot.get()) ? slot : nullSlot<Layer::ptr_t>();
}

const Layer::ptr_t& DocumentData::FindGroup(std::uint32_t id) const
{
    const Layer::ptr_t& slot = FindLayer(id);
    return qobject_cast<const LayerGroup*>(slot.get()) ? slot : nullSlot<Layer::ptr_t>();
}

const Layer::ptr_t& DocumentData::FindParent(std::uint32_t id) const
{
    // An unknown id must be caught here: the walk would leave parentId at 0, which below means
    // that the root is the parent.
    if (id == 0 || !FindLayer(id))
        return nullSlot<Layer::ptr_t>();
    Helpers::FindParentVisitor walk(id);
    root_.data()->Accept(walk);
    return walk.parentId == 0 ? root_ : FindLayer(walk.parentId);
}

void DocumentData::GetParentsToLayer(std::uint32_t id, std::vector<LayerGroup*>& groups, bool innermostFirst) const
{
    // Cleared first, so an unknown id gives an empty list and not the caller's old one.
    groups.clear();
    if (id == 0 || !FindLayer(id))
        return;
    Helpers::GetParentsToLayerVisitor walk(id, groups);
    root_.data()->Accept(walk);
    // The visitor collects from the layer outwards, so the outermost-first order needs the
    // reversal.
    if (!innermostFirst)
        std::reverse(groups.begin(), groups.end());
}

const Selection::ptr_t& DocumentData::FindSelection(std::uint32_t id, bool needContent) const
{
    for (const Selection::ptr_t& s : selections_) {
        if (!s || s->GetId() != id)
            continue;
        // A selection without a channel or with empty bounds counts as not found when content is
        // asked for. The search ends there, as ids are taken to be unique.
        if (needContent && (!s->Channel() || s->CurrentBounds().isEmpty()))
            break;
        return s;
    }
    return nullSlot<Selection::ptr_t>();
}

const DocPath::ptr_t& DocumentData::FindPath(std::int32_t id) const
{
    // 0 and -1 are special values of the active path and are never looked up.
    if (id != 0 && id != -1)
        for (const DocPath::ptr_t& p : paths_)
            if (p && p->id == id)
                return p;
    return nullSlot<DocPath::ptr_t>();
}

// Finds what a path edit applies to. A listed id gives that path and no layer; 0 and -1 turn to
// the single active layer. The result stays empty when the path is unknown or when there is not
// exactly one active layer.
PathTarget DocumentData::GetPathTarget(std::int32_t pathId, const ActiveLayers& active) const
{
    PathTarget t;
    if (pathId != 0 && pathId != -1) {
        t.path = FindPath(pathId);
        if (t.path)
            t.pathData = t.path->data;
        return t;
    }
    if (active.ids.size() != 1)
        return t;
    const Layer::ptr_t& layer = FindLayer(active.ids.front());
    if (!layer)
        return t;
    // Tested before the layer's kind, so a shape layer whose vector mask is being edited gives the
    // mask and not its shapes. The layer is set even when it has no vector mask, and the path is
    // then null.
    if (active.editTarget == ActiveLayers::EditVectorMask) {
        t.layer = layer;
        t.path = layer->GetVectorMask();
        if (t.path)
            t.pathData = t.path->data;
    } else if (layer->GetKind() == Layer::KindShapes) {
        t.layer = layer;
        if (const auto* shapes = qobject_cast<const ShapesLayer*>(layer.get()))
            t.shapeData.reset(shapes->shapeData.data());
    } else if (layer->GetKind() == Layer::KindTextOnPath) {
        // Text on a path fills in both its text data and the path that it follows.
        t.layer = layer;
        if (const auto* text = qobject_cast<const TextOnPathLayer*>(layer.get())) {
            t.shapeData.reset(text->textData.data());
            t.path = text->path;
            if (t.path)
                t.pathData = t.path->data;
        }
    }
    return t;
}

LayerGroup* DocumentData::CalcTotalLocks(std::uint32_t id, std::uint32_t& inherited, std::uint32_t& own) const
{
    if (!FindLayer(id)) {
        // An unknown layer counts as fully locked, so a caller that looks only at the locks will
        // not edit it. The null return tells this case apart.
        inherited = own = Layer::LockAll;
        return nullptr;
    }
    Helpers::CalcTotalLocks walk(id, RootGroup());
    root_.data()->Accept(walk);
    inherited = walk.inherited;
    own = walk.own;
    return walk.firstGroup;
}

std::uint32_t DocumentData::GetTotalLocks(std::uint32_t id) const
{
    std::uint32_t inherited = 0, own = 0;
    if (!CalcTotalLocks(id, inherited, own))
        return Layer::LockAll;
    // A lock applies whether it is the layer's own or comes from a group above: 1 inherited and 4
    // own give 5.
    return inherited | own;
}

void DocumentData::GetClipChain(std::uint32_t id, std::vector<std::uint32_t>& ids) const
{
    ids.clear();
    // The chain is worked out by the parent group. An unknown id has no parent and leaves the list
    // empty.
    if (const auto* parent = qobject_cast<const LayerGroup*>(FindParent(id).get()))
        parent->GetClipChainIds(id, ids);
}

const MetaDataSection::ptr_t& DocumentData::GetMetaSection(const char* path) const
{
    return metadata_ ? metadata_->GetSection(path) : nullSlot<MetaDataSection::ptr_t>();
}

MetaDataSection::ptr_t& DocumentData::MetaSectionForEdit(const char* path)
{
    // Detaches the metadata, so copies that share it do not see the edit; use GetMetaSection for
    // plain reading. Without metadata the slot is null, so test it before writing.
    return metadata_ ? metadata_.detach()->SectionForEdit(path) : nullSlot<MetaDataSection::ptr_t>();
}

bool DocumentData::RemoveMetaSection(const char* path)
{
    return metadata_ && metadata_.detach()->RemoveSection(path);
}

DPoint DocumentData::GetResolution() const
{
    // Used whenever a value is missing, does not parse or is not positive, so callers get a
    // resolution they can divide by.
    const DPoint fallback{72.0, 72.0};
    const MetaDataSection::ptr_t& std = GetMetaSection("/STD");
    if (!std || !std->HasValue("XResolution") || !std->HasValue("YResolution") || !std->HasValue("ResolutionUnit"))
        return fallback;
    bool okX = false, okY = false;
    double x = std->GetValue("XResolution").toDouble(&okX);
    double y = std->GetValue("YResolution").toDouble(&okY);
    // Unit 1 (no absolute unit, as Exif allows) gives only the aspect ratio.
    const int unit = std->GetValue("ResolutionUnit").toInt();
    if (!okX || !okY || !(x > 0) || !(y > 0) || (unit != 2 && unit != 3))
        return fallback;
    // Unit 3 counts per centimetre and the result is per inch: 100 becomes 254.
    if (unit == 3) {
        x *= 2.54;
        y *= 2.54;
    }
    return {x, y};
}

std::uint32_t DocumentData::AddLayer(Layer::ptr_t& layer, std::uint32_t parentId, std::uint32_t siblingId,
                                     int placement)
{
    if (!layer)
        return 0;
    // The parent is checked first: a refused layer leaves the document,
    // its active list included, as it was.
    if (parentId != 0 && !FindGroup(parentId)) {
        qCCritical(lcDocument) << "ParentId(" << parentId << ") isn't LayerGroup";
        return 0;
    }
    // The id is set in the caller's own pointer, so the caller sees it after the call.
    if (layer->GetId() == 0)
        layer.detach()->SetId(MakeLayerId());
    const std::uint32_t id = layer->GetId();
    // The first layer added while nothing is active becomes the active one.
    if (active_.ids.empty())
        active_.ids.push_back(id);
    // The root is detached before the parent is looked up for editing. Otherwise the insertion
    // would also appear in copies of the document that share the tree.
    Layer* root = root_.detach();
    Layer::ptr_t& parentSlot = parentId == 0 ? root_ : root->FindLayerForEdit(parentId);
    // FindGroup has already shown that the parent is a group, so the cast holds.
    auto* parent = static_cast<LayerGroup*>(parentSlot.detach());
    parent->InsertLayer(layer, siblingId, placement == LayerGroup::Below ? LayerGroup::Below : LayerGroup::Above);
    return id;
}

namespace {

// The ids of the tree below group, as FnMakeLayerId collects them, without
// the visitor's double dispatch: every insert asks for a new id, so this
// walk runs once per layer added.
void collectIds(const LayerGroup& group, std::vector<std::uint32_t>& ids)
{
    for (const Layer::ptr_t& child : group.Children()) {
        if (!child)
            continue;
        if (child->GetId() != 0)
            ids.push_back(child->GetId());
        if (child->IsGroup())
            collectIds(static_cast<const LayerGroup&>(*child), ids);
    }
}

} // namespace

std::uint32_t DocumentData::MakeLayerId() const
{
    // The root's own id is not collected. The reservation covers the top level only, and the list
    // grows for nested groups.
    FnMakeLayerId ids;
    ids.ids.reserve(RootGroup()->Children().size());
    collectIds(*RootGroup(), ids.ids);
    return ids.NextId();
}

std::uint32_t DocumentData::AddSelection(Selection::ptr_t& selection, std::uint32_t siblingId, int placement)
{
    if (!selection)
        return 0;
    // An id already set is kept and not compared with the list, so the caller has to see that it
    // is unique.
    if (selection->GetId() == 0) {
        std::uint32_t id = 1;
        // With one selection a neighbouring number is free without a search: id 1 gives 2, and id
        // 5 gives 4. With several, the smallest unused id from 1 is taken, so 1, 2, 4 gives 3.
        if (selections_.size() == 1) {
            const std::uint32_t v = selections_.front() ? selections_.front()->GetId() : 0;
            id = v <= 1 ? v + 1 : v - 1;
        } else if (!selections_.empty()) {
            std::vector<std::uint32_t> ids;
            for (const Selection::ptr_t& s : selections_)
                if (s)
                    ids.push_back(s->GetId());
            id = smallestMissing<std::uint32_t>(ids, 1);
        }
        selection.detach()->SetId(id);
    }
    const std::size_t at = listPosition(selections_, siblingId, placement);
    selections_.insert(selections_.begin() + std::ptrdiff_t(at), selection);
    return selection->GetId();
}

// Picks an id for a new path. Saved paths start at 2, and 1 is left to a path that is not saved.
std::int32_t DocumentData::MakePathId(bool saved) const
{
    if (!saved && paths_.empty())
        return 1;
    if (paths_.size() == 1) {
        const std::int32_t v = paths_.front() ? paths_.front()->id : 0;
        // A lone path with id 1 gives 2 in either case. A lone path with id 4 gives 5 for a saved
        // path and 1 for another.
        if (v <= 1)
            return 2;
        return saved ? v + 1 : 1;
    }
    std::vector<std::int32_t> ids;
    for (const DocPath::ptr_t& p : paths_)
        if (p)
            ids.push_back(p->id);
    // For ids 2 and 3 a saved path gets 4 and an unsaved one 1. An empty list with saved set gives
    // 2.
    return smallestMissing<std::int32_t>(ids, saved ? 2 : 1);
}

std::int32_t DocumentData::AddPath(DocPath::ptr_t& path, bool saved, std::int32_t siblingId, int placement)
{
    if (!path)
        return 0;
    if (path->id == 0)
        path.detach()->id = MakePathId(saved);
    // The same placement rule as listPosition: the front when the sibling is 0 or not listed.
    std::size_t at = 0;
    if (siblingId != 0)
        for (std::size_t i = 0; i < paths_.size(); ++i)
            if (paths_[i] && paths_[i]->id == siblingId) {
                at = placement == 1 ? i : i + 1;
                break;
            }
    paths_.insert(paths_.begin() + std::ptrdiff_t(at), path);
    return path->id;
}

// Packs the layer's low 24 bits with a sequence number in the top 8. Layer 0x12 with masks
// numbered 1 and 2 gets 0x03000012. Masks whose low part belongs to another layer are not counted,
// and the sequence has room for 1 to 255.
std::uint32_t DocumentData::MakeSmartFilterId(const SmartObjectLayer& smartObject)
{
    const std::uint32_t low = smartObject.GetId() & 0xFFFFFFu;
    std::vector<std::uint32_t> taken;
    for (const SmartObjectLayer::sSmartFilter& f : smartObject.Filters())
        if (f.mask && (f.mask->GetId() & 0xFFFFFFu) == low)
            taken.push_back(f.mask->GetId() >> 24);
    const std::uint32_t sequence = smallestMissing<std::uint32_t>(taken, 1);
    return low | (sequence << 24);
}

// Makes a path that is not yet in the document: its id is 0 until AddPath gives it one, and it has
// no mask until RenderMask is called.
DocPath::ptr_t DocumentData::MakePathFromShapes(const ShapesLayer& layer)
{
    DocPath::ptr_t path = DocPath::ptr_t::make();
    DocPath* p = path.data();
    p->name = layer.GetName();
    DocPath::DataPtr data = DocPath::DataPtr::make();
    if (const ShapesLayer::sDataHolder* shapes = layer.shapeData.get()) {
        // The outline is copied and not shared, so moving it to the origin later does not disturb
        // the layer.
        if (shapes->paths)
            data.data()->paths = SharedPtr<DataStorage::VPaths>::make(*shapes->paths);
        data.data()->params = shapes->params;
        data.data()->position = shapes->position;
    }
    p->data = data;
    p->UpdateData();
    return path;
}

QString DocumentData::MakeThumbnailKey(const Scriptable& object, std::int64_t id) const
{
    return makeThumbnailKey(tag(), object.tag(), id);
}

// Kinds 0 and 1 set the layer's two pictures, 2 its vector mask, 3 a selection and 4 a path; for
// the first three an id of 0 means the root group. An unknown kind or a missing object is ignored.
void DocumentData::SetThumbnail(int kind, std::uint32_t id, const QImage& image, const QString& key)
{
    // Without a key from the caller, one is made from the tags the document and the object have
    // now.
    auto keyFor = [&](const Scriptable& object) { return key.isEmpty() ? MakeThumbnailKey(object, id) : key; };
    switch (kind) {
    case 0:
    case 1:
    case 2: {
        const Layer* layer = id == 0 ? root_.get() : FindLayer(id).get();
        if (!layer)
            return;
        if (kind == 2) {
            if (const DocPath* vm = layer->GetVectorMask().get())
                vm->SetThumbnail(image, keyFor(*vm));
        } else {
            layer->SetThumbnail(image, kind == 1, keyFor(*layer));
        }
        return;
    }
    case 3:
        for (const Selection::ptr_t& s : selections_)
            if (s && s->GetId() == id) {
                s->SetThumbnail(image, keyFor(*s));
                return;
            }
        return;
    case 4:
        if (const DocPath* p = FindPath(std::int32_t(id)).get())
            p->SetThumbnail(image, keyFor(*p));
        return;
    default: return;
    }
}

} // namespace Orvik::Document
