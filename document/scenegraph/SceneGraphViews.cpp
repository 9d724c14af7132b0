// The graph's working channels (what is shown: the colour composite, the
// current layer's alpha or mask, or the selection) and its anchors, the
// snapshot positions in the render order.
#include "document/ActiveLayers.h"
#include "document/DocumentData.h"
#include "document/DocumentLog.h"
#include "document/LayerGroup.h"
#include "document/SceneGraph.h"
#include "document/Selection.h"
#include "document/StorageFit.h"
#include "document/scenegraph/GroupNode.h"

namespace Orvik::Document::Detail {

using DataStorage::ChannelSet;

namespace {

int countBits(std::uint32_t v)
{
    // Each round clears the lowest set bit, so 6 goes to 4 and then to 0, giving 2.
    int n = 0;
    for (; v; v &= v - 1)
        ++n;
    return n;
}

} // namespace

// Turns a channel set into a view mode: 1 for colour, 2 for alpha or mask, 3 for the selection. A
// rejected set returns false before any member is written. The result is true only if the channels
// or the mode changed, so a false result can also mean that the set was accepted as it already
// stood.
bool cSceneGraph::applyWorkingChannels(std::uint32_t set)
{
    const std::uint32_t colour = set & kColorBits;
    const std::uint32_t all = set & kChannelBits;
    const std::uint32_t compositeChannels = std::uint32_t(CompositeChannels());
    int mode = 1;
    std::uint32_t chosen = all;
    // Any colour bit decides for mode 1, even if extra bits come with it. The colour model must
    // match the composite's, unless the composite has no channels yet.
    if (colour) {
        const int requested = ColorModelOf(colour);
        const int own = ColorModelOf(compositeChannels);
        if (compositeChannels && requested != own) {
            qCWarning(lcDocument).nospace() << "Set working channels from different color space ( old: " << own
                                            << " , new: " << requested;
            return false;
        }
    } else {
        const std::uint32_t extra = set & 0x3E000;
        if (!extra) {
            qCWarning(lcDocument, "Set empty working channels\n");
            return false;
        }
        // The working view has a single channel to fill, so two extra channels cannot be shown
        // together.
        if (countBits(extra) > 1) {
            qCWarning(lcDocument, "Working extra channels must be one\n");
            return false;
        }
        const Layer* current = currentLayerObject_.data();
        // A selection or mask that does not exist falls back to the composite's channels and
        // leaves the mode at 1; the alpha view is taken without such a test.
        if (extra == kSelectionBit) {
            const Selection* sel = activeSelection();
            if (sel && sel->Channel())
                mode = 3;
            else
                chosen = compositeChannels;
        } else if (extra == kLayerMaskBit) {
            if (current && current->GetMask())
                mode = 2;
            else
                chosen = compositeChannels;
        } else if (extra == (1u << DataStorage::kChAlpha)) {
            mode = 2;
        } else {
            chosen = compositeChannels;
        }
    }
    // Reached with zero when a fallback finds a composite without channels; the previous view then
    // stays as it was.
    if (!chosen)
        return false;
    // Both comparisons have to be made before the members are overwritten below.
    const bool changed = chosen != state_;
    const bool modeChanged = mode != viewMode_;
    viewMode_ = mode;
    workingMode_ = mode;
    state_ = chosen;
    if (mode == 1) {
        // The working view is off screen in mode 1, so its pending region can go: returning to
        // mode 2 or 3 is a mode change and marks the whole view again.
        workingDirty_.clear();
    } else {
        // A view made anew (first use, another document size) holds nothing yet.
        const bool fresh = workingPyramid_.levelCount() == 0 || workingPyramid_.level(0).size() != compositeSize();
        EnsureWorkingView();
        if ((changed || modeChanged || fresh) && workingPyramid_.levelCount() > 0)
            workingDirty_.set(workingPyramid_.level(0).rect());
    }
    return changed || modeChanged;
}

ISize cSceneGraph::compositeSize() const
{
    return composite_.isEmpty() ? ISize{} : composite_.level(0).plane.size();
}

const Selection* cSceneGraph::activeSelection() const
{
    return selectionObject_.data();
}

// Keeps the working pyramid if it already is one 8-bit alpha channel of the composite's size, and
// otherwise replaces it. The bounds are emptied with a new pyramid, since nothing has been drawn
// into it that would need clearing later.
void cSceneGraph::EnsureWorkingView()
{
    const ISize size = compositeSize();
    const ChannelSet one = ChannelSet::of(DataStorage::kChAlpha);
    if (workingPyramid_.levelCount() > 0 && workingPyramid_.level(0).size() == size &&
        workingPyramid_.level(0).getChannels(DataStorage::kAllChannelsMask) == one &&
        workingPyramid_.level(0).getChannelType(DataStorage::kChAlpha) == DataStorage::kTypeUInt8) {
        if (workingPyramid_.profile()) {
            workingPyramid_.setProfile(ProfileRef());
            workingBounds_ = IRect();
        }
        return;
    }
    DataStorage::DataPyramid fresh(one, DataStorage::kTypeUInt8, size, ProfileRef());
    workingPyramid_.swap(fresh);
    workingBounds_ = IRect();
}

// Readies the selection pyramid for the active selection and marks what must be redrawn. The
// result is 8 when the view starts over (new pyramid, no previous selection or one with another
// id) or when a selection has gone away, and 0 when the old view can be built on.
int cSceneGraph::UpdateSelectionView(ISize size, const Selection* previous)
{
    const Selection* active = activeSelection();
    if (!active)
        return previous ? 8 : 0;
    if (selectionPyramid_.levelCount() == 0 || selectionPyramid_.level(0).size() != size) {
        DataStorage::DataPyramid fresh(ChannelSet::of(DataStorage::kChSelection), DataStorage::kTypeUInt8, size,
                                       ProfileRef());
        selectionPyramid_.swap(fresh);
        selectionBounds_ = IRect();
        // The old content is gone with the old pyramid, so comparing with the previous selection
        // would wrongly leave areas unmarked.
        previous = nullptr;
    } else if (previous && previous->GetId() != active->GetId()) {
        previous = nullptr;
    }
    MarkSelectionChanges(previous);
    return previous ? 0 : 8;
}

void cSceneGraph::MarkSelectionChanges(const Selection* previous)
{
    const Selection* active = activeSelection();
    if (previous == active)
        return;
    if (previous && active && floorPoint(previous->GetOffset()) == floorPoint(active->GetOffset()) &&
        previous->Channel() == active->Channel())
        return;
    // Without a per-tile comparison of the two channels the whole view is redone.
    if (selectionPyramid_.levelCount() > 0)
        selectionDirty_.set(selectionPyramid_.level(0).rect());
}

bool cSceneGraph::SetWorkingChannels(ChannelSet channels)
{
    const std::uint32_t set = channels & kChannelBits;
    if (set == state_)
        return false;
    if (!applyWorkingChannels(set))
        return false;
    if (runState_ > Built)
        ScheduleValidation();
    return true;
}

// Returns 4 when the mask or alpha view is given up for the composite, and 0 when the view stays
// as it is.
int cSceneGraph::SetCurrentLayer(const Layer* layer, int editTarget, bool moveAnchor)
{
    const std::uint32_t c = layer ? layer->GetId() : 0;
    if (c == currentLayer_)
        return 0;
    currentLayer_ = c;
    currentLayerObject_ = const_cast<Layer*>(layer);
    // Slot 0 follows the current layer with an anchor below it, holding what lies underneath; a
    // null layer has id 0, which just removes the old anchor.
    if (moveAnchor)
        placeAnchor(0, c, 2, nodes_, true);
    // Modes 1 and 3 do not show anything of the current layer itself, so the working channels can
    // stay.
    if (viewMode_ != 2) {
        if (runState_ > Built)
            ScheduleValidation();
        return 0;
    }
    // The mask view survives a change of layer only if the mask is being edited and the new layer
    // has both a node and a mask to show.
    const bool keepMaskView = editTarget == ActiveLayers::EditMask;
    if (findNode(c) && (state_ & kLayerMaskBit) && keepMaskView && layer && layer->GetMask()) {
        if (runState_ > Built)
            ScheduleValidation();
        return 0;
    }
    if (applyWorkingChannels(std::uint32_t(CompositeChannels())) && runState_ == Scheduled)
        ScheduleValidation();
    return 4;
}

int cSceneGraph::SetCurrentSelection(const Selection* selection)
{
    const std::uint32_t id = selection ? selection->GetId() : 0;
    const Selection* previous = selectionObject_.data();
    // The same id with another object is a changed state of the same selection: the two are
    // compared, so an unchanged offset and channel cost no redraw.
    if (id == currentSelection_) {
        if (selection == previous)
            return 0;
        selectionObject_ = const_cast<Selection*>(selection);
        MarkSelectionChanges(previous);
        if (runState_ > Built)
            ScheduleValidation();
        return 0;
    }
    currentSelection_ = id;
    selectionObject_ = const_cast<Selection*>(selection);
    // The selection view cannot stay without a channel to show, so it returns to the composite and
    // the selection pyramid is left alone.
    if (viewMode_ == 3 && !(selection && selection->Channel())) {
        if (applyWorkingChannels(std::uint32_t(CompositeChannels())) && runState_ == Scheduled)
            ScheduleValidation();
        return 4;
    }
    const int bits = UpdateSelectionView(compositeSize(), previous);
    if (runState_ > Built)
        ScheduleValidation();
    return bits;
}

// Gives the style of the channel on screen, testing the mask bit before alpha. Mode 1 also yields
// 4, so viewMode_ has to be checked first, as Validate does before it skips the composite.
int cSceneGraph::GetViewMode() const
{
    if (viewMode_ == 2) {
        if (state_ & kLayerMaskBit)
            return maskViewMode_;
        if (state_ & (1u << DataStorage::kChAlpha))
            return alphaViewMode_;
        return 4;
    }
    return viewMode_ == 3 ? selectionViewMode_ : 4;
}

// The style is stored even when that channel is not on screen, ready for the next time it is
// shown. True is returned only when the visible view is affected, which is then marked whole
// because a style applies to every pixel.
bool cSceneGraph::setViewStyle(int viewMode, std::uint32_t channelBit, int& stored, int style)
{
    stored = style;
    if (viewMode_ != viewMode || !(state_ & channelBit))
        return false;
    EnsureWorkingView();
    if (workingPyramid_.levelCount() > 0)
        workingDirty_.set(workingPyramid_.level(0).rect());
    // Modes 4 and 5 skip the composite, the others need it: validate again.
    if (runState_ > Built)
        ScheduleValidation();
    return true;
}

bool cSceneGraph::SetMaskViewStyle(int style)
{
    return setViewStyle(2, kLayerMaskBit, maskViewMode_, style);
}

bool cSceneGraph::SetSelectionViewStyle(int style)
{
    return setViewStyle(3, kSelectionBit, selectionViewMode_, style);
}

// ---- refreshes of the two views, inside Validate ----

void cSceneGraph::refreshSelectionView()
{
    const Selection* sel = activeSelection();
    if (!sel || selectionDirty_.isEmpty() || selectionPyramid_.levelCount() == 0)
        return;
    // Has to happen before the region is trimmed and cleared below, or the working view would miss
    // the change.
    if (viewMode_ == 3)
        workingDirty_.unite(selectionDirty_);
    // The selection keeps its bounds and channel in its own coordinates; the floored offset moves
    // them into the document's.
    const IPoint o = floorPoint(sel->GetOffset());
    IRect bounds = sel->CurrentBounds().translated(o.x, o.y);
    if (!bounds.isEmpty())
        bounds = bounds.intersected(selectionPyramid_.level(0).rect());
    const IRect old = selectionBounds_;
    selectionBounds_ = bounds;
    const PixelFormat one = selectionPyramid_.getPixelFormat(ChannelSet::of(DataStorage::kChSelection));
    if (!old.isEmpty()) {
        // Only what the selection has left is cleared. With old bounds from 0 to 100 and new ones
        // from 50 to 150, that is the strip from 0 to 50; the rest is overwritten by the copy.
        DataStorage::Region gone(old);
        if (!bounds.isEmpty())
            gone.subtract(bounds);
        if (!gone.isEmpty()) {
            selectionPyramid_.fill(gone, nullptr, one);
            selectionDirty_.subtract(gone);
        }
    }
    selectionDirty_.clip(bounds);
    if (!selectionDirty_.isEmpty() && sel->Channel()) {
        // An offset such as (128, -64) lines the channel's 64-pixel grid up with the view's, so
        // whole blocks can be copied; with (130, 0) the exact region is kept. Snapping may reach
        // past the image edge, hence the second clip.
        if (o.x % 64 == 0 && o.y % 64 == 0) {
            selectionDirty_.snap(64, false);
            selectionDirty_.clip(selectionPyramid_.level(0).rect());
        }
        selectionPyramid_.copyData(selectionDirty_, *sel->Channel(), DataStorage::kChSelection, o);
    }
    selectionPyramid_.flushUpdates();
    selectionDirty_.clear();
}

// Brings the working pyramid up to date in three steps: find the source channel and its new
// bounds, clear what lies outside them, then copy the dirty part. A source that stays null skips
// the copy but not the clearing.
void cSceneGraph::refreshWorkingView(const DataStorage::ChannelRegion& gathered)
{
    if (workingPyramid_.levelCount() == 0)
        return;
    // Taken before the branches overwrite workingBounds_, because the difference between the two
    // is what must be cleared.
    const IRect old = workingBounds_;
    const DataStorage::DataChannel* source = nullptr;
    if (viewMode_ == 3) {
        if (!workingDirty_.isEmpty()) {
            workingBounds_ = selectionBounds_;
            if (selectionPyramid_.levelCount() > 0)
                source = selectionPyramid_.level(0).channelForRead(selectionBounds_, DataStorage::kChSelection);
        }
    } else {
        const int id = (state_ & kLayerMaskBit) ? DataStorage::kChMask : DataStorage::kChAlpha;
        cBaseNodeSG* n = nullptr;
        // Each top-level node is asked in turn and the first match ends the search; n stays null
        // if no node answers for the current layer.
        for (const SceneNodePtr& p : nodes_)
            if ((n = p.data()->FindNode(currentLayer_)) != nullptr)
                break;
        DataStorage::PlaneCache* cache = nullptr;
        if (n)
            cache = id == DataStorage::kChMask ? &n->maskCache : &n->contentCache;
        if (cache && cache->levelCount() > 0) {
            DataStorage::PlaneCache::Level& l0 = cache->level(0);
            workingDirty_.unite(l0.dirty().region(id));
            // The node copies its layer's mask and pixels straight into the
            // cache's finest level, so the edit shows only in what the nodes
            // reported while gathering (a superset of it).
            if (!gathered.isEmpty())
                workingDirty_.unite(gathered.totalRegion());
            if (!workingDirty_.isEmpty()) {
                workingBounds_ = id == DataStorage::kChMask ? n->maskBounds : n->contentBounds;
                // The cache level is updated for the dirty area and this one channel before it is
                // read, so the copy below gets current pixels.
                source = l0.update(workingDirty_, ChannelSet::of(id)).getChannel(id);
            }
        } else {
            // Without a node or cached levels there is nothing to show: empty bounds make the
            // clearing step wipe the whole old area.
            workingDirty_.set(old);
            workingBounds_ = IRect();
        }
    }
    const PixelFormat one = workingPyramid_.getPixelFormat(ChannelSet::of(DataStorage::kChAlpha));
    if (!old.isEmpty()) {
        DataStorage::Region gone(old);
        if (!workingBounds_.isEmpty())
            gone.subtract(workingBounds_);
        if (!gone.isEmpty()) {
            workingPyramid_.fill(gone, nullptr, one);
            workingDirty_.subtract(gone);
        }
        // With nothing left to copy, the block below is skipped, so the clearing has to be flushed
        // here.
        if (workingDirty_.isEmpty())
            workingPyramid_.flushUpdates();
    }
    if (!workingDirty_.isEmpty()) {
        workingDirty_.clip(workingBounds_);
        if (source && !workingDirty_.isEmpty()) {
            // Widening to the 64-pixel grid comes after the clip to the bounds, so the copy may
            // take in pixels just outside them; the last clip keeps it within the image.
            workingDirty_.snap(64, false);
            workingDirty_.clip(workingPyramid_.level(0).rect());
            workingPyramid_.copyData(workingDirty_, *source, DataStorage::kChAlpha, IPoint{0, 0});
        }
        workingDirty_.clear();
        workingPyramid_.flushUpdates();
    }
}

// ---- anchors ----

namespace {

// Flags in an anchor's layerId that tell where it sits: below layer 7 is 0x40000007, and on top of
// a list that ends with layer 7 is 0x80000007. Layer ids therefore have to stay below 1 << 30.
constexpr std::uint32_t kBelowBit = 1u << 30;
constexpr std::uint32_t kTopBit = 1u << 31;

struct NodePath {
    SceneNodeList* list = nullptr;
    std::size_t index = 0;
    cBaseNodeSG* group = nullptr; // the group holding list; null at top level
    bool groupAtBottom = false;   // that group is the bottom node of its own list
};

// Searches depth first through the groups and fills out only on success. Anchors are passed over
// because their layerId is an encoded position rather than a layer.
bool findPath(SceneNodeList& list, std::uint32_t id, cBaseNodeSG* group, bool groupAtBottom, NodePath& out)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        cBaseNodeSG* n = list[i].data();
        if (n->kind != cBaseNodeSG::KindAnchor && n->layerId == id) {
            out = {&list, i, group, groupAtBottom};
            return true;
        }
        if (n->kind == cBaseNodeSG::KindGroup &&
            findPath(static_cast<cGroupLayerSG*>(n)->children, id, n, i == 0, out))
            return true;
    }
    return false;
}

// Compares node identity, not ids, so an anchor left from another list is recognised as absent.
bool holds(const SceneNodeList& list, const cBaseNodeSG* node)
{
    for (const SceneNodePtr& n : list) {
        if (n.data() == node)
            return true;
        if (n->kind == cBaseNodeSG::KindGroup && holds(static_cast<const cGroupLayerSG*>(n.data())->children, node))
            return true;
    }
    return false;
}

bool eraseFrom(SceneNodeList& list, const cBaseNodeSG* node)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        // The return straight after the erase matters, as the iterator is no longer valid.
        if (it->data() == node) {
            list.erase(it);
            return true;
        }
        if ((*it)->kind == cBaseNodeSG::KindGroup &&
            eraseFrom(static_cast<cGroupLayerSG*>(it->data())->children, node))
            return true;
    }
    return false;
}

} // namespace

void cSceneGraph::SetAnchor(int slot, std::uint32_t layerId, int mode)
{
    placeAnchor(slot, layerId, mode, nodes_, true);
}

// Ties one of the two slots to a place in the list. Modes 0 and 1 need no node, 2 puts an anchor
// below the layer, and higher modes put one above it. With live false the list is edited without
// waiting, locking or scheduling.
void cSceneGraph::placeAnchor(int slot, std::uint32_t a, int m, SceneNodeList& list, bool live)
{
    SceneAnchor& s = anchors_[slot & 1];
    // There is no list to edit yet, so the wish is recorded and any old node dropped.
    if (live && runState_ <= NoNodes) {
        if (a != s.layerId || m != s.mode) {
            s.layerId = a;
            s.mode = m;
            s.node.reset();
        }
        return;
    }
    // The same wish is met only if its anchor is still in this list; after a rebuild of the list
    // it has to be placed again.
    if (a == s.layerId && m == s.mode) {
        const bool present = s.node && holds(list, s.node.data());
        if ((m > 1 && present) || (m <= 1 && !s.node))
            return;
    }
    auto lockedEdit = [&](auto&& edit) {
        if (!live) {
            edit();
            return;
        }
        WaitIdle();
        // Declared outside the if so that the mutex stays held until the edit is done.
        std::unique_lock<std::mutex> lock;
        if (std::mutex* mx = GetMutex())
            lock = std::unique_lock<std::mutex>(*mx);
        edit();
    };
    if (live && s.node) {
        const SceneAnchor& other = anchors_[(slot & 1) ^ 1];
        // Both slots may share one anchor, and then it must stay in the list for the other. The
        // pointer remains valid through the erase because s.node is reset only afterwards.
        if (other.node.data() != s.node.data()) {
            const cBaseNodeSG* old = s.node.data();
            lockedEdit([&] { eraseFrom(list, old); });
        }
    }
    s.layerId = a;
    s.mode = m;
    s.node.reset();
    if (a == 0 || m < 2)
        return;
    // Looked up after the erase, which may have shifted the positions in the list.
    NodePath path;
    if (!findPath(list, a, nullptr, false, path))
        return;
    SceneNodeList& l = *path.list;
    std::size_t at = path.index;
    std::uint32_t encoded = 0;
    if (m == 2) {
        encoded = a | kBelowBit;
        // Lists run from bottom to top, so an anchor at the index before already holds the wanted
        // position and is shared.
        if (at > 0 && l[at - 1]->kind == cBaseNodeSG::KindAnchor) {
            s.node = l[at - 1];
            return;
        }
        if (at == 0) {
            // At the bottom of a list there is something below only inside
            // a pass-through group that has something below itself.
            const cBaseNodeSG* g = path.group;
            const Layer* gl = g ? g->layer() : nullptr;
            const LayerCombiner* gc = gl ? gl->GetCombiner().get() : nullptr;
            if (!g || !gc || gc->mode != LayerCombiner::kPassThrough || path.groupAtBottom)
                return;
        }
    } else {
        if (at + 1 == l.size()) {
            encoded = a | kTopBit;
        } else if (l[at + 1]->kind == cBaseNodeSG::KindAnchor) {
            s.node = l[at + 1];
            return;
        } else {
            // Above one layer is the same place as below the next. With layers 5 and 7 in order,
            // an anchor above 5 gets 0x40000007, the same code as mode 2 gives for layer 7.
            encoded = l[at + 1]->layerId | kBelowBit;
        }
        at += 1;
    }
    SceneNodePtr anchor(new cAnchorBgrSG);
    anchor.data()->layerId = encoded;
    anchor.data()->parentId = l[path.index]->parentId;
    lockedEdit([&] {
        l.insert(l.begin() + std::ptrdiff_t(at), anchor);
        // The anchor takes on the composite's format, size and profile while the lock is held, so
        // no job meets it half set up.
        if (live && !composite_.isEmpty())
            anchor.data()->Adopt(composite_.getPixelFormat(ChannelSet(kChannelBits)), composite_.level(0).plane.size(),
                                 composite_.getProfile(), nullptr, 0);
    });
    s.node = anchor;
    // A new anchor holds no pixels until a validation renders up to it; the shared ones returned
    // above need none.
    if (live)
        ScheduleValidation();
}

// Serves only a layer and mode that one of the slots holds, and otherwise returns the empty plane,
// which is static so that the reference outlives the call. Modes that validate asynchronously may
// return while rendering still runs, so callers that need finished pixels pass a synchronous one.
const DataStorage::PixelPlane& cSceneGraph::GetAnchorPlane(std::uint32_t a, int m, int validationMode)
{
    static const DataStorage::PixelPlane empty;
    if (a == 0)
        return empty;
    const SceneAnchor* slot = nullptr;
    for (const SceneAnchor& s : anchors_)
        if (s.layerId == a && s.mode == m)
            slot = &s;
    if (!slot)
        return empty;
    if (runState_ != Idle)
        Validate(validationMode);
    switch (slot->mode) {
    case 0:
        return composite_.isEmpty() ? empty : composite_.level(0).plane;
    case 1: {
        cBaseNodeSG* n = findNode(a);
        return n && n->visible && n->levels.levelCount() > 0 ? n->levels.level(0).plane : empty;
    }
    default:
        // The slot's node is null when its layer was not found or when nothing lies below it, and
        // the empty plane stands for both.
        return slot->node && slot->node->levels.levelCount() > 0 ? slot->node->levels.level(0).plane : empty;
    }
}

// Reads slot 0 after a full synchronous validation. If that slot has no layer, the empty plane
// comes back without any validation.
const DataStorage::PixelPlane& cSceneGraph::GetRenderedPlane()
{
    return GetAnchorPlane(anchors_[0].layerId, anchors_[0].mode, SGValidateFullSync);
}

} // namespace Orvik::Document::Detail
