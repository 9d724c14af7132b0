#pragma once
// The draw items of a viewport's data sources: VirtualImage shows a
// pyramid's pixels through a tiled texture cache with one of ten effects;
// SelectionDI shows the outline of a selection pyramid as marching ants.

#include "view/DrawItem.h"

#include <memory>

namespace Orvik::DataStorage {
class DataPyramid;
}

namespace Orvik::GPU {

class ItemHost;
class MaskOutline;
class cTextureGrid;

// Channels a new item shows: those of level 0 among ids 1 to 17.
DataStorage::ChannelSet initialChannels(const DataStorage::DataPyramid* pyramid);

class VirtualImage : public DrawItemWO {
public:
    // The filters and level a frame chose (for the viewport and tests).
    struct Sampling {
        int level = 0;
        double remainingScale = 1.0;
        int minFilter = 0;
        int magFilter = 0;
    };

    VirtualImage(ItemHost* host, DataStorage::DataPyramid* pyramid, const DPoint& offset, int effect,
                 float opacity);
    ~VirtualImage() override;

    bool TestPaint(FastViewport& viewport, DataStorage::Region& dirty, const IRect& clipRect, bool animationStep,
                   int* animationCount) override;
    bool IsAffected(const DataStorage::Region& dirty) override;
    void Paint(FastViewport& viewport, const DataStorage::Region& dirty) override;
    bool HasGPUObjects() override;
    void ReleaseGPUObjects(FastViewport* viewport) override;

    QObject* GetSource() override;
    DPoint GetOffset() override { return offset_; }
    void SetOffset(const DPoint& offset) override;
    int GetEffect() override { return effect_; }
    void SetEffect(int effect) override;
    float GetOpacity() override { return opacity_; }
    void SetOpacity(float opacity) override { opacity_ = opacity; }
    bool IsVisible() override { return visible_; }
    void SetVisible(bool visible) override { visible_ = visible; }
    DataStorage::ChannelSet GetChannels() override { return channels_; }
    void SetChannels(DataStorage::ChannelSet channels) override { channels_ = channels; }
    bool IsProfileIndependent() override;
    void InvalidateAll(int transaction) override;
    void InvalidateUpdated(int transaction) override;

    const IRect& ViewBounds() const { return viewBounds_; }
    const Sampling& LastSampling() const { return sampling_; }
    cTextureGrid& Grid() { return *grid_; }

    // Chooses the level and filters for a view scale.
    static Sampling samplingFor(const DataStorage::DataPyramid& pyramid, double scale);

private:
    // The base image cannot be offset.
    void checkBaseOffset();

    ItemHost* host_;
    DataStorage::DataPyramid* source_;
    DataStorage::ChannelSet channels_;
    DPoint offset_;
    int effect_;
    float opacity_;
    std::unique_ptr<cTextureGrid> grid_;
    bool visible_ = true;
    IRect viewBounds_;
    Sampling sampling_;
};

class SelectionDI : public DrawItemWO {
public:
    SelectionDI(ItemHost* host, DataStorage::DataPyramid* pyramid, const DPoint& offset);
    ~SelectionDI() override;

    bool TestPaint(FastViewport& viewport, DataStorage::Region& dirty, const IRect& clipRect, bool animationStep,
                   int* animationCount) override;
    bool IsAffected(const DataStorage::Region& dirty) override;
    void Paint(FastViewport& viewport, const DataStorage::Region& dirty) override;
    bool HasGPUObjects() override { return false; }
    void ReleaseGPUObjects(FastViewport*) override {}

    QObject* GetSource() override;
    DPoint GetOffset() override { return offset_; }
    void SetOffset(const DPoint& offset) override { offset_ = offset; }
    int GetEffect() override { return kEffectSelection; }
    void SetEffect(int) override {}
    float GetOpacity() override { return 1.0f; }
    void SetOpacity(float) override {}
    bool IsVisible() override { return visible_; }
    void SetVisible(bool visible) override { visible_ = visible; }
    DataStorage::ChannelSet GetChannels() override { return channels_; }
    void SetChannels(DataStorage::ChannelSet channels) override { channels_ = channels; }
    bool IsProfileIndependent() override { return true; }
    void InvalidateAll(int transaction) override;
    void InvalidateUpdated(int transaction) override;

    // The outline's bounds in image pixels of the source.
    DRect Bounds() const;
    const MaskOutline& Outline() const { return *outline_; }

private:
    ItemHost* host_;
    DataStorage::DataPyramid* source_;
    DataStorage::ChannelSet channels_;
    DPoint offset_;
    bool visible_ = true;
    bool stale_ = true;
    std::unique_ptr<MaskOutline> outline_;
};

} // namespace Orvik::GPU
