#include "document/SceneGraph.h"

#include "document/ActiveLayers.h"
#include "document/DocumentData.h"
#include "document/DocumentLog.h"
#include "document/Selection.h"

namespace Orvik::Document::Detail {

cSceneGraph::cSceneGraph(int mode, bool withThumbnails, QObject* parent)
    : QObject(parent), mode_(mode), thumbnails_(withThumbnails)
{
}

cSceneGraph::~cSceneGraph() = default;

int cSceneGraph::ColorModelOf(std::uint32_t c)
{
    c &= kColorBits;
    if (c == 0x2)
        return 1;
    if (c == 0x1000)
        return 5;
    if (c && (c & ~0x1Cu) == 0)
        return 2;
    if (c && (c & ~0x1E0u) == 0)
        return 3;
    if (c && (c & ~0xE00u) == 0)
        return 4;
    return 0;
}

int cSceneGraph::UpdateFromDocument(const SharedPtr<DocumentData, CloneViaClone<DocumentData>>& document,
                                    std::uint32_t selectionId, const ActiveLayers& active, int mode)
{
    if (mode & 8)
        rootTag_ = 0;
    document_ = document.data();
    if (!document) {
        Reset();
        return 0;
    }
    const std::uint32_t rootTag = document->Root() ? document->Root()->tag() : 0;
    if (runState_ <= Built || rootTag != rootTag_ || compositeChannels_ != document->GetChannels()) {
        // Rebuilt: the composite takes the document's format and everything is dirty.
        rootTag_ = rootTag;
        compositeChannels_ = document->GetChannels();
        if ((state_ & kColorBits) == 0 || ColorModelOf(state_) != document->ColorModel())
            state_ = (state_ & ~kColorBits) | (document->GetChannels() & kColorBits);
        runState_ = Built;
        dirty_.push_back({0, state_ & kChannelBits, true, false});
        schedule();
    }
    const Layer* current = nullptr;
    if (active.ids.size() == 1)
        current = document->FindLayer(active.ids.front()).get();
    int bits = SetCurrentLayer(current, active.editTarget, true);
    bits |= SetCurrentSelection(document->FindSelection(selectionId, false).get());
    return bits;
}

void cSceneGraph::RequestThumbnails(const DocumentData* document, std::uint32_t id, int flags)
{
    if (flags == 0 || !thumbnails_ || !document)
        return;
    auto* doc = const_cast<DocumentData*>(document);
    if (flags == 2) {
        thumbnailQueue_.push_back({0, doc, 0});
        return;
    }
    static constexpr std::pair<int, std::uint32_t> kinds[] = {{4, 0}, {8, 1}, {0x10, 2}, {0x20, 4}, {0x40, 3}};
    for (const auto& [bit, kind] : kinds)
        if (flags & bit)
            thumbnailQueue_.push_back({kind, doc, id});
}

bool cSceneGraph::hasNode(std::uint32_t id) const
{
    return document_ && (id == 0 || document_->FindLayer(id));
}

void cSceneGraph::schedule()
{
    runState_ = Scheduled;
    if (!deferredPending_) {
        deferredPending_ = true;
        emit DeferredValidate();
    }
}

void cSceneGraph::InvalidateNode(std::uint32_t id, DataStorage::ChannelSet channels)
{
    if (runState_ <= Built || channels.isEmpty() || !hasNode(id))
        return;
    dirty_.push_back({id, channels, true, false});
    schedule();
}

void cSceneGraph::InvalidateNodeRegion(std::uint32_t id, DataStorage::ChannelSet channels,
                                       const DataStorage::ChannelRegion& region)
{
    if (runState_ <= Built || channels.isEmpty() || region.channels().isEmpty() || !hasNode(id))
        return;
    dirty_.push_back({id, channels, false, false});
    schedule();
}

void cSceneGraph::SetNodeChannels(std::uint32_t id, DataStorage::ChannelSet channels, int flags)
{
    if (runState_ <= Built || flags == 0 || !hasNode(id))
        return;
    dirty_.push_back({id, channels, true, false});
    schedule();
}

void cSceneGraph::InvalidateSelectionNode(std::uint32_t id)
{
    if (runState_ <= Built || id != currentSelection_)
        return;
    dirty_.push_back({id, kSelectionBit, true, true});
    schedule();
}

void cSceneGraph::InvalidateSelectionNodeRegion(std::uint32_t id, const DataStorage::ChannelRegion& region)
{
    if (runState_ <= Built || id != currentSelection_ || region.channels().isEmpty())
        return;
    dirty_.push_back({id, kSelectionBit, false, true});
    schedule();
}

int cSceneGraph::SetCurrentLayer(const Layer* layer, int editTarget, bool)
{
    const std::uint32_t id = layer ? layer->GetId() : 0;
    const bool changed = id != currentLayer_;
    currentLayer_ = id;
    if (viewMode_ == 2 && changed && editTarget == ActiveLayers::EditMask)
        return 4;
    return 0;
}

int cSceneGraph::SetCurrentSelection(const Selection* selection)
{
    const std::uint32_t id = selection ? selection->GetId() : 0;
    if (id == currentSelection_)
        return 0;
    currentSelection_ = id;
    return viewMode_ == 3 ? 4 : 0;
}

bool cSceneGraph::SetWorkingChannels(DataStorage::ChannelSet channels)
{
    const std::uint32_t set = channels & kChannelBits;
    if (set == 0) {
        qCDebug(lcDocument, "Set empty working channels\n");
        return false;
    }
    if (set == (state_ & kChannelBits))
        return false;
    const std::uint32_t colour = set & kColorBits;
    if (colour && compositeChannels_ && ColorModelOf(colour) != ColorModelOf(compositeChannels_)) {
        qCWarning(lcDocument) << "Set working channels from different color space ( old:"
                              << ColorModelOf(compositeChannels_) << "new:" << ColorModelOf(colour) << ")";
        return false;
    }
    state_ = (state_ & ~kChannelBits) | set;
    if (runState_ > Built)
        schedule();
    return true;
}

void cSceneGraph::OnLayerEdited(std::uint32_t, const Layer*, bool, const DocumentData*, int)
{
    // The nodes read the layer objects through the document; nothing to hand over yet.
}

void cSceneGraph::Reset()
{
    dirty_.clear();
    composite_.reset();
    document_ = nullptr;
    rootTag_ = 0;
    compositeChannels_ = 0;
    runState_ = Reset0;
    deferredPending_ = false;
}

bool cSceneGraph::setViewStyle(int viewMode, std::uint32_t channelBit, int style)
{
    if (style == maskStyle_ || viewMode_ != viewMode || !(state_ & channelBit))
        return false;
    maskStyle_ = style;
    return true;
}

bool cSceneGraph::SetMaskViewStyle(int style)
{
    return setViewStyle(2, kLayerMaskBit, style);
}

bool cSceneGraph::SetSelectionViewStyle(int style)
{
    return setViewStyle(3, kSelectionBit, style);
}

void cSceneGraph::Validate(int)
{
    // Nothing is rendered yet: the dirty marks are taken as done.
    dirty_.clear();
    deferredPending_ = false;
    if (runState_ > Built || document_)
        runState_ = Idle;
    emit Validated(document_.data());
}

void cSceneGraph::Validate()
{
    Validate(0);
}

} // namespace Orvik::Document::Detail
