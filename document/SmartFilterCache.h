#pragma once
// The smart-filter cache of a smart object: the intermediate result after
// every filter, so that the object can show the result up to a selected
// filter, an edited filter runs again alone and the filters after it are
// only blended again. The chain is replayed in a private workspace whose
// document holds one raster layer. GUI thread only.

#include "document/LayerKinds.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace Orvik::Document {

class DocumentData;
class WorkSpace;

// One filter's step: bit 0 the filter runs again, bit 1 its result is
// blended again.
struct sSOFsCacheEntry {
    std::uint32_t flags = 3;
    PlanePtr output;
    PlanePtr result;
    // The plane the output was made from: a step whose input changed runs
    // again, whatever its flags say (the output depends on the input).
    PlanePtr input;
    ChannelPtr blendAlpha;
    DPoint offset;
    IRect bounds;
};

// Where a mask's channel lies in the document (offset rounded).
IRect FilterMaskArea(const Selection& mask);

// What a smart object's own transforms need of its cache: the workspace
// that may show one of its masks as the active selection.
class sBaseSOFsCache {
public:
    virtual ~sBaseSOFsCache();

    bool stale = false;
    // Set while a filter mask stands in the document's selection list;
    // rememberedSelection is the selection active before it.
    bool active = false;
    std::uint32_t rememberedSelection = 0;
    std::vector<sSOFsCacheEntry> entries;

    // The owning workspace shows the selection as its active one.
    virtual bool ShowsAsActiveSelection(std::uint32_t id) const = 0;
    // Adds the mask's rectangle (at its offset) to the region and has the
    // workspace redraw it (0x640).
    virtual void InvalidateLayerArea(const Selection& mask, DataStorage::Region& region) = 0;
    // The document's selection of that id (detached, transaction needed)
    // becomes the mask of the object's filter with that mask; null when the
    // document lists no such selection.
    virtual Selection* TakeBackFilterMask(SmartObjectLayer& so, std::uint32_t id) = 0;
    // A new thumbnail of the mask (kind 3) from the owning workspace.
    virtual void RequestMaskThumbnail(std::uint32_t id) = 0;
};

// Blends one filter's output over its input into the cache entry. The
// output's alpha, times the filter's mask where it has one, is the blend
// alpha; a Normal combiner at full opacity with no mask keeps the output.
void BlendFilterStep(const SmartObjectLayer::sSmartFilter& filter, sSOFsCacheEntry& entry, const PlanePtr& input,
                     const PlanePtr& output, const DPoint& offset, const DPoint& maskOrigin);

class SmartFilterCache : public sBaseSOFsCache {
public:
    // How long a replayed filter may take before its step counts as failed.
    static constexpr int kDefaultTimeoutMs = 60000;

    // A cache for the object; selectedFilter >= 0 keeps the object's
    // current look as the result up to that filter.
    SmartFilterCache(WorkSpace* owner, const DocumentData& document, SmartObjectLayer* so, int selectedFilter);
    ~SmartFilterCache() override;

    SmartObjectLayer* SmartObject() const { return so_.data(); }
    void SetSmartObject(SmartObjectLayer* so) { so_ = so; }
    WorkSpace* Owner() const { return owner_; }
    void SetOwner(WorkSpace* owner) { owner_ = owner; }
    std::uint32_t DocumentTag() const { return documentTag_; }
    void SetTimeout(int ms) { timeoutMs_ = ms; }
    WorkSpace* Private() const { return private_.get(); }

    // Makes the object show the result after filter index (-1 the content
    // before filters, -2 the full chain); false when nothing changed.
    bool RenderUpTo(int index);
    void InvalidateFrom(int index, int flags);
    // The mask of filter index stands in the owner's document selection
    // list (a negative index: none); makeCurrent makes it the active one.
    void ShowFilterMask(int index, bool makeCurrent);
    // The filter mask of that id was edited as the active selection.
    void MaskEdited(std::uint32_t selectionId);
    // Takes the filter mask out of the document before it is copied.
    void UpdateFromDocument(DocumentData* doc);

    // The object takes back the content it had when the cache was made.
    bool Reset();
    bool HasSavedContent() const { return static_cast<bool>(saved_.plane); }
    // Entry index of the cache from the object's current content.
    void FillCacheEntry(int index, sSOFsCacheEntry& entry) const;

    bool ShowsAsActiveSelection(std::uint32_t id) const override;
    void InvalidateLayerArea(const Selection& mask, DataStorage::Region& region) override;
    Selection* TakeBackFilterMask(SmartObjectLayer& so, std::uint32_t id) override;
    void RequestMaskThumbnail(std::uint32_t id) override;

    // How many filters have run and steps been blended, for tests and
    // benchmarks.
    int runs = 0;
    int blends = 0;

private:
    struct sContent {
        PlanePtr plane;
        DPoint offset;
        IRect bounds;
    };
    // The private layer shows content, named by its index.
    void showInPrivate(const PlanePtr& plane, const DPoint& offset, int index);
    // Runs filter index on the private layer; false on the error path.
    bool runFilter(int index, const PlanePtr& input, const DPoint& offset);
    int targetAtMost(int index) const;
    void takeResult(const sSOFsCacheEntry& entry);

    WorkSpace* owner_ = nullptr;
    std::uint32_t documentTag_ = 0;
    QPointer<SmartObjectLayer> so_;
    sContent saved_;
    sContent before_;
    std::unique_ptr<WorkSpace> private_;
    std::uint32_t privateLayerId_ = 0;
    int timeoutMs_ = kDefaultTimeoutMs;
};

} // namespace Orvik::Document
