/*
 * Keeps a tree of render nodes in step with a document and gathers what edits made stale until one
 * validation renders it. UpdateFromDocument leads through setDocument, which builds or keeps the
 * node list, to adoptNodes, which pairs old nodes with new ones, renews the composite if its
 * format, size or profile changed, and schedules. Edit marks go into a dirty area and into dirty_,
 * then reach ScheduleValidation too. runState_ gates this: marks count only above Built. Nodes are
 * swapped only after the worker was paused or waited for.
 */
#include "document/SceneGraph.h"

#include "document/ActiveLayers.h"
#include "document/DocumentData.h"
#include "document/DocumentLog.h"
#include "document/LayerGroup.h"
#include "document/Selection.h"
#include "document/StorageFit.h"
#include "document/blending/LayerCombiner.h"
#include "document/scenegraph/BuildSceneGraph.h"
#include "document/scenegraph/GroupNode.h"

namespace Orvik::Document::Detail {

using DataStorage::ChannelSet;
using DataStorage::PixelFormat;

cSceneGraph::cSceneGraph(int threadPriority, bool withThumbnails, QObject* parent)
    : QObject(parent), mode_(threadPriority), thumbnails_(withThumbnails)
{
    // Everything announced in one event-loop turn leads to one validation.
    connect(this, &cSceneGraph::DeferredValidate, this, qOverload<>(&cSceneGraph::Validate), Qt::QueuedConnection);
    // SLOT turns the signature into text looked up at run time, so a change to the slot's
    // parameters has to be repeated here.
    Start(this, SLOT(SignalFromWorkThread(int, const void*)), false, threadPriority);
}

cSceneGraph::~cSceneGraph()
{
    disconnect(this, nullptr, this, nullptr);
    // The job reads the nodes: the thread goes before they do.
    Stop();
    for (SceneAnchor& a : anchors_)
        a.node.reset();
    nodes_.clear();
}

// Finds the model whose bits include all colour bits given, so a partial set counts: 0x201C is
// masked to 0x1C and gives 2, as does 0x4 alone. A mix such as 0x1E fits none and gives 0, like an
// empty set.
int cSceneGraph::ColorModelOf(std::uint32_t c)
{
    c &= kColorBits;
    if (c == 0x2)
        return 1;
    if (c == 0x1000)
        return 5;
    if (c && (c & ~0x1Cu) == 0)
        return 2;
    if (c && (c & ~0xE00u) == 0)
        return 4;
    if (c && (c & ~0x1E0u) == 0)
        return 3;
    return 0;
}

DataStorage::ChannelSet cSceneGraph::CompositeChannels() const
{
    if (composite_.isEmpty())
        return 0;
    return composite_.level(0).plane.getChannels(ChannelSet(kChannelBits));
}

cBaseNodeSG* cSceneGraph::findNode(std::uint32_t id) const
{
    for (const SceneNodePtr& n : nodes_)
        if (cBaseNodeSG* f = n.data()->FindNode(id))
            return f;
    return nullptr;
}

void cSceneGraph::pause()
{
    SetRunning(false);
}

void cSceneGraph::SetRunning(bool enable)
{
    // Overwrites the whole control word, so a restart bit added by ScheduleValidation is gone with
    // either value.
    jobControl_.exchange(enable ? 0 : 1);
    WorkJobContext::SetRunning(enable);
}

void cSceneGraph::markWholeComposite()
{
    if (composite_.isEmpty())
        return;
    const ChannelSet all = composite_.level(0).plane.getChannels(DataStorage::kTrackedMask);
    composite_.addDirtyRect(composite_.rect(), all);
}

int cSceneGraph::UpdateFromDocument(const SharedPtr<DocumentData, CloneViaClone<DocumentData>>& document,
                                    std::uint32_t selectionId, const ActiveLayers& active, int mode)
{
    if (!document) {
        Reset();
        return 0;
    }
    const std::uint32_t current = active.ids.size() == 1 ? active.ids.front() : 0u;
    int bits = setDocument(document.data(), current, mode);
    bits |= SetCurrentSelection(document->FindSelection(selectionId, false).get());
    return bits;
}

int cSceneGraph::setDocument(DocumentData* d, std::uint32_t c, int mode)
{
    // Bit 8 modifies the mode proper: it clears the stored tag, so that the same-structure return
    // below isn't taken, and 9 goes on as 1.
    if (mode & 8) {
        rootTag_ = 0;
        mode &= ~8;
    }
    if (mode != 1 && runState_ < Built)
        mode = 1;
    document_ = d;
    const Layer* root = d->Root().get();
    const std::uint32_t rootTag = root ? root->tag() : 0;
    Layer* layerC = c ? d->FindLayer(c).data() : nullptr;
    const PixelFormat format(d->GetChannels() & ChannelSet(kChannelBits), d->GetElementType());

    // The early return needs the same root tag, a graph past Built and a composite that still
    // fits. It applies to mode 1 too, so a forced rebuild needs bit 8 or ForgetRootVersion.
    if (rootTag == rootTag_ && runState_ > Built && !composite_.isEmpty() &&
        composite_.compare(format, d->GetSize(), d->GetProfile()) == 0) {
        // Same structure: only the current layer may have moved.
        if (viewMode_ == 2 && c != currentLayer_)
            return SetCurrentLayer(layerC, ActiveLayers::EditMask, true);
        return 0;
    }
    rootTag_ = rootTag;
    currentLayer_ = c;
    currentLayerObject_ = layerC;

    if (mode == 1) {
        SceneNodeList built;
        if (d->GetWidth() > 0 && d->GetHeight() > 0 && root) {
            BuildSceneGraph visitor(built, d->GetChannels());
            d->Root().data()->Accept(visitor);
        }
        // The new list was built aside while the old nodes could still be rendered; from here on
        // nodes_ and the composite are replaced, so the worker stops first.
        pause();
        if (built.empty() && nodes_.empty()) {
            state_ = std::uint32_t(d->GetChannels()) & kChannelBits;
            runState_ = NoNodes;
            // A document without nodes (no layers, or only empty groups) still composites, transparent.
            if (!d->GetSize().isEmpty() && composite_.compare(format, d->GetSize(), d->GetProfile()) != 0) {
                DataStorage::PlaneRegionList fresh(format, d->GetSize(), d->GetProfile(), kNodeMinLevelSide);
                composite_.swap(fresh);
                lastBounds_.assign(std::size_t(composite_.levelCount()), IRect());
            }
            if (compositePyramid_.levelCount() == 0 || compositePyramid_.level(0).size() != d->GetSize()) {
                DataStorage::DataPyramid blank(format, d->GetSize(), d->GetProfile());
                compositePyramid_.swap(blank);
            }
            return 0;
        }
        // The last nodes went away: the composite has to be rendered once more without them, and
        // ScheduleValidation turns down any state below Scheduled.
        if (built.empty()) {
            nodes_.clear();
            for (SceneAnchor& a : anchors_)
                a.node.reset();
            runState_ = Scheduled;
            markWholeComposite();
            ScheduleValidation();
            return 0;
        }
        // Anchors are placed in the new list before the swap, so adoptNodes sees them. Slot 0
        // follows the current layer, at the position below it; slot 1 keeps its layer and mode.
        placeAnchor(0, c, 2, built, false);
        placeAnchor(1, anchors_[1].layerId, anchors_[1].mode, built, false);
        SceneNodeList old;
        old.swap(nodes_);
        nodes_.swap(built);
        // adoptNodes refuses states below Built, so a first build is raised to it here, while a
        // validated graph falls back to Scheduled.
        if (runState_ < Scheduled)
            runState_ = Built;
        else if (runState_ == Idle)
            runState_ = Scheduled;
        return adoptNodes(&old);
    }
    if (mode == 2)
        pause();
    if (mode == 4)
        for (SceneNodePtr& n : nodes_)
            n.data()->Rebind(*d);
    // Passing the live list itself tells adoptNodes that each node is its own predecessor.
    return adoptNodes(&nodes_);
}

namespace {

bool passesThrough(const cBaseNodeSG& n)
{
    if (n.kind != cBaseNodeSG::KindGroup || !n.layer())
        return false;
    const LayerCombiner* c = n.layer()->GetCombiner().get();
    return !c || c->mode == LayerCombiner::kPassThrough;
}

} // namespace

// Returns 4 if the working channels changed, else 0. If the composite still fits, previous decides
// the work: nodes_ itself lets each node adopt from itself, another list is matched node by node,
// and null or an empty list marks the whole composite.
int cSceneGraph::adoptNodes(SceneNodeList* previous)
{
    if (runState_ < Built || !document_)
        return 0;
    const DocumentData& d = *document_;
    const PixelFormat format(d.GetChannels() & ChannelSet(kChannelBits), d.GetElementType());
    const ISize size = d.GetSize();
    const ProfileRef& profile = d.GetProfile();
    const ChannelSet formatChannels = format.getChannels();
    // Has to be read before the composite is renewed below, since afterwards its channels match
    // the format. If they match already, the working set stays; otherwise all channels of the new
    // format are applied.
    const std::uint32_t apply = (!composite_.isEmpty() && CompositeChannels() == formatChannels)
                                    ? state_
                                    : std::uint32_t(formatChannels);
    if (composite_.compare(format, size, profile) != 0) {
        pause();
        DataStorage::PlaneRegionList fresh(format, size, profile, kNodeMinLevelSide);
        composite_.swap(fresh);
        lastBounds_.assign(std::size_t(composite_.levelCount()), IRect());
        runState_ = Scheduled;
        for (SceneNodePtr& n : nodes_)
            n.data()->Adopt(format, size, profile, nullptr, 0);
        markWholeComposite();
    } else {
        runState_ = Scheduled;
        if (previous == &nodes_) {
            for (SceneNodePtr& n : nodes_)
                n.data()->Adopt(format, size, profile, n.data(), 0);
        } else if (!previous || previous->empty()) {
            for (SceneNodePtr& n : nodes_)
                n.data()->Adopt(format, size, profile, nullptr, 0);
            markWholeComposite();
        } else if (nodes_.empty()) {
            markWholeComposite();
        } else {
            pause();
            bool moved = previous->size() != nodes_.size();
            // A node's predecessor is the first old one with the same layer id and kind. Removing
            // A from A, B, C leaves B at 0, formerly 1, so its shift is -1; the size change alone
            // already counts as moved. A node without a predecessor adopts from null with shift 0.
            for (std::size_t i = 0; i < nodes_.size(); ++i) {
                cBaseNodeSG* n = nodes_[i].data();
                cBaseNodeSG* match = nullptr;
                std::size_t j = 0;
                for (; j < previous->size(); ++j) {
                    cBaseNodeSG* p = (*previous)[j].data();
                    if (p && p->layerId == n->layerId && p->kind == n->kind) {
                        match = p;
                        break;
                    }
                }
                const int shift = match ? int(i) - int(j) : 0;
                if (shift != 0)
                    moved = true;
                n->Adopt(format, size, profile, match, shift);
            }
            // A reorder changes what lies over what everywhere; an anchor's
            // snapshot, what a pass-through group drew over its backdrop and
            // a layer faded by the ranges of what lies below hold what lay
            // below them before.
            if (moved) {
                markWholeComposite();
                for (SceneNodePtr& n : nodes_)
                    if (n->kind == cBaseNodeSG::KindAnchor || passesThrough(*n) ||
                        (n->layer() && cBaseNodeSG::readsUnderlying(n->layer()->GetCombinerFilter().get())))
                        n.data()->MarkAllDirty();
            }
        }
    }
    const int result = (apply & kChannelBits) && applyWorkingChannels(apply) ? 4 : 0;
    ScheduleValidation();
    return result;
}

// Folds repeated requests into one validation. validationPending_ stands for one queued in the
// event loop, revalidate_ for one the running job was asked for; while either is set, further
// calls return at once.
void cSceneGraph::ScheduleValidation()
{
    if (validationPending_ || runState_ < Scheduled || revalidate_.load() != 0)
        return;
    // With a job open on the worker, revalidate_ carries the request and no signal is sent; the
    // control bit is added only if laterPass_ is set.
    if (asyncActive_ && jobDue()) {
        // The running job stops after its current node and validates again.
        if (laterPass_.load())
            jobControl_.fetch_or(2);
        revalidate_.store(1);
        return;
    }
    runState_ = Scheduled;
    validationPending_ = true;
    emit DeferredValidate();
}

// ---- thumbnails ----

void cSceneGraph::RecordThumbnailChange(std::uint32_t aspect, const DocumentData* document, std::uint32_t id)
{
    if (!thumbnails_ || !document)
        return;
    auto queued = [&](std::uint32_t k, std::uint32_t i) {
        for (const ThumbnailRequest& r : thumbnailQueue_)
            if (r.kind == k && r.id == i && r.document.data() == document)
                return true;
        return false;
    };
    if (queued(aspect, id))
        return;
    auto* doc = const_cast<DocumentData*>(document);
    // Kinds 0 to 2 also queue the document once, as kind 0 with id 0. On an empty queue, aspect 1
    // for id 7 adds {0, 0} and {1, 7}; a later aspect 2 for id 7 adds just {2, 7}.
    if (aspect <= 2 && !queued(0, 0)) {
        // A layer's picture changes the document's too.
        thumbnailQueue_.push_back({0, doc, 0});
        if (id == 0)
            return;
    }
    thumbnailQueue_.push_back({aspect, doc, id});
}

void cSceneGraph::RequestThumbnails(const DocumentData* document, std::uint32_t id, int flags)
{
    if (flags == 0 || !thumbnails_ || !document)
        return;
    if (flags == 2) {
        RecordThumbnailChange(0, document, 0);
        return;
    }
    static constexpr std::pair<int, std::uint32_t> kinds[] = {{4, 0}, {8, 1}, {0x10, 2}, {0x20, 4}, {0x40, 3}};
    for (const auto& [bit, kind] : kinds)
        if (flags & bit)
            RecordThumbnailChange(kind, document, id);
}

// ---- marks ----

void cSceneGraph::InvalidateNode(std::uint32_t id, ChannelSet channels)
{
    if (runState_ <= Built || channels.isEmpty())
        return;
    if (id == 0) {
        // The root: the document as a whole.
        composite_.addDirtyRect(composite_.rect(), channels);
    } else {
        cBaseNodeSG* n = findNode(id);
        if (!n)
            return;
        n->AddDirtyRect(channels, n->levelRect());
    }
    dirty_.push_back({id, channels, true, false});
    ScheduleValidation();
}

void cSceneGraph::InvalidateNodeRegion(std::uint32_t id, ChannelSet channels, const DataStorage::ChannelRegion& region)
{
    if (runState_ <= Built || channels.isEmpty() || region.channels().isEmpty())
        return;
    // One area, the region's total, is marked for every channel asked for, even if the region's
    // channels differ in extent.
    const DataStorage::Region area = region.totalRegion();
    if (id == 0) {
        composite_.addDirtyRegion(area, channels);
    } else {
        cBaseNodeSG* n = findNode(id);
        if (!n)
            return;
        n->AddDirtyRegion(channels, area);
    }
    dirty_.push_back({id, channels, false, false});
    ScheduleValidation();
}

void cSceneGraph::SetNodeChannels(std::uint32_t id, ChannelSet channels, int kind)
{
    if (runState_ <= Built || channels.isEmpty() || kind == 0)
        return;
    cBaseNodeSG* n = findNode(id);
    if (!n)
        return;
    n->AddChanges(channels, kind);
    dirty_.push_back({id, channels, true, false});
    ScheduleValidation();
}

void cSceneGraph::InvalidateSelectionNode(std::uint32_t id)
{
    if (runState_ <= Built || id != currentSelection_)
        return;
    dirty_.push_back({id, kSelectionBit, true, true});
    if (selectionPyramid_.levelCount() > 0)
        selectionDirty_.set(selectionPyramid_.level(0).rect());
    ScheduleValidation();
}

void cSceneGraph::InvalidateSelectionNodeRegion(std::uint32_t id, const DataStorage::ChannelRegion& region)
{
    if (runState_ <= Built || id != currentSelection_ || region.channels().isEmpty())
        return;
    dirty_.push_back({id, kSelectionBit, false, true});
    // The region is in the selection's own coordinates.
    if (const Selection* sel = selectionObject_.data()) {
        // Moves each rectangle by the offset in whole pixels: with (10, 5), one starting at (2, 3)
        // is marked from (12, 8). Without a selection object only the entry in dirty_ is made.
        const IPoint o = floorPoint(sel->GetOffset());
        const DataStorage::Region total = region.totalRegion();
        for (const IRect& r : total.rects())
            selectionDirty_.add(r.translated(o.x, o.y));
    }
    ScheduleValidation();
}

void cSceneGraph::CommitNodes()
{
    ++commits_;
    for (SceneNodePtr& n : nodes_)
        n.data()->CommitLayer();
}

void cSceneGraph::OnLayerEdited(std::uint32_t id, const Layer* layer, bool replaced, const DocumentData* document,
                                int flags)
{
    if (runState_ < Built)
        return;
    document_ = const_cast<DocumentData*>(document);
    if (replaced && document) {
        // The edited layer and the groups above it, whose objects may have been replaced as well;
        // the group with id 0 is left out.
        std::vector<std::pair<std::uint32_t, Layer*>> path{{id, const_cast<Layer*>(layer)}};
        std::vector<LayerGroup*> groups;
        document->GetParentsToLayer(id, groups, true);
        for (LayerGroup* g : groups)
            if (g && g->GetId() != 0)
                path.emplace_back(g->GetId(), g);
        // The render thread reads the nodes' layer pointers: a batch that is
        // running finishes before one is swapped, then work goes on as it was.
        bool paused = false, wasRunning = false;
        for (const auto& [lid, obj] : path) {
            if (lid == currentLayer_)
                currentLayerObject_ = obj;
            cBaseNodeSG* n = findNode(lid);
            // Stops at the first id that has no node or whose node already holds the object; later
            // entries are not looked at.
            if (!n || n->currentLayer.data() == obj)
                break;
            if (!paused) {
                // Asked before pause, which turns the running state off, and only at the first
                // swap.
                wasRunning = IsEnabled();
                pause();
                paused = true;
            }
            n->currentLayer = obj;
        }
        if (paused && wasRunning)
            SetRunning(true);
        const Layer* root = document->Root().get();
        // With no flags the stored tag follows the new root, so the next setDocument can return
        // early as unchanged. Flags, or a tag already forgotten, leave 0.
        rootTag_ = (rootTag_ && flags == 0 && root) ? root->tag() : 0;
    } else if (!replaced && flags) {
        rootTag_ = 0;
    }
    RequestThumbnails(document, id, flags);
}

// Makes the layer current and swaps a fresh raster node into the slot, whatever kind of node stood
// there. An unknown id or null layer changes nothing.
int cSceneGraph::ReplaceLayerNode(std::uint32_t id, Layer* layer)
{
    // Finds the list slot holding the node of id, inside groups and clipping groups.
    struct Finder {
        // The result points into a list or a clipping node, so it holds only as long as these
        // aren't changed.
        static SceneNodePtr* find(SceneNodeList& list, std::uint32_t id)
        {
            for (SceneNodePtr& n : list) {
                if (n->kind == cBaseNodeSG::KindGroup) {
                    if (n->layerId == id)
                        return &n;
                    if (SceneNodePtr* f = find(static_cast<cGroupLayerSG*>(n.data())->children, id))
                        return f;
                } else if (n->kind == cBaseNodeSG::KindClippingMask) {
                    auto* c = static_cast<cClippingMaskSG*>(n.data());
                    if (c->baseNode && c->baseNode->layerId == id)
                        return &c->baseNode;
                    if (SceneNodePtr* f = find(c->clippedNodes, id))
                        return f;
                } else if (n->layerId == id) {
                    return &n;
                }
            }
            return nullptr;
        }
    };
    SceneNodePtr* slot = Finder::find(nodes_, id);
    if (!slot || !layer)
        return 0;
    currentLayer_ = id;
    currentLayerObject_ = layer;
    SceneNodePtr fresh(new cRasterLayerSG);
    fresh.data()->parentId = (*slot)->parentId;
    fresh.data()->layerId = id;
    fresh.data()->previousLayer = layer;
    fresh.data()->currentLayer = layer;
    WaitIdle();
    {
        std::unique_lock<std::mutex> lock;
        if (std::mutex* m = GetMutex())
            lock = std::unique_lock<std::mutex>(*m);
        *slot = fresh;
        if (!composite_.isEmpty())
            fresh.data()->Adopt(composite_.getPixelFormat(ChannelSet(kChannelBits)), composite_.level(0).plane.size(),
                                composite_.getProfile(), nullptr, 0);
    }
    const bool changed = applyWorkingChannels(state_);
    ScheduleValidation();
    return changed ? 4 : 0;
}

// Drops document, nodes and marks but leaves composite_ in place. The next setDocument is forced
// into a rebuild, and adoptNodes then gets an empty previous list and marks the whole composite
// even if it still fits.
void cSceneGraph::Reset()
{
    pause();
    runState_ = Reset0;
    rootTag_ = 0;
    document_ = nullptr;
    validatedDocTag_ = validatedRootTag_ = 0;
    request_.visible = IRect();
    for (SceneAnchor& a : anchors_)
        a.node.reset();
    nodes_.clear();
    zoomLevel_ = -1;
    request_.level = 0;
    // pause left this at 1, which is cleared here for the next job.
    jobControl_.store(0);
    dirty_.clear();
    validationPending_ = false;
}

} // namespace Orvik::Document::Detail
