#pragma once
// Private to the scene-graph nodes' sources.

#include "document/scenegraph/SceneNode.h"

namespace Orvik::Document::Detail {

// A region moved by an offset.
Region movedRegion(const Region& region, IPoint by);

// A rectangle of a reduced level in full-resolution coordinates.
IRect fromLevelRect(const IRect& r, int level);

// Writes alpha times whichever masks are present (either may be null) into
// target over region; with neither mask target is left alone.
void writeMaskedAlpha(DataStorage::DataChannel& target, const DataStorage::DataChannel& alpha,
                      const DataStorage::DataChannel* mask, const DataStorage::DataChannel* vectorMask,
                      const Region& region);

// Writes alpha's dissolve pattern at strength (0 to 1) into target over
// region; target may be alpha itself. False when no operation serves the
// element type, target left alone.
bool writeDissolvedAlpha(DataStorage::DataChannel& target, const DataStorage::DataChannel& alpha,
                         const Region& region, float strength);

// What a node combines its plane with, given its opacities: a Dissolve
// pattern already holds them, so the pixels it keeps combine whole (over a
// transparent backdrop too).
inline float combineCoefficient(const LayerCombiner& combiner, float opacities)
{
    return combiner.mode == LayerCombiner::kDissolve ? 1.0f : opacities;
}

// The opacity of a node drawn with its effects, applied to the whole result:
// destination moves back toward backdrop by 1 - opacity over region. A
// Dissolve pattern (alpha, all or nothing) already holds the opacity, so the
// pixels it keeps stay whole; pattern null fades everywhere.
void fadeTowardBackdrop(PixelPlane& destination, const PixelPlane& backdrop, const DataStorage::DataChannel* pattern,
                        float opacity, const Region& region, ChannelSet channels, const CancelWord& cancel);

// For the effects path of a Dissolve node whose plane keeps its own alpha (a
// group, a clipping base): while it lives, the plane's alpha holds its
// pattern at fill times opacity over bounds, for the effects and the combine
// to read; the plane's own alpha comes back at the end. pattern() is null
// when nothing was dissolved.
class DissolvedForEffects {
public:
    DissolvedForEffects(const LayerCombiner* combiner, PixelPlane& plane, const IRect& bounds);
    ~DissolvedForEffects();
    DissolvedForEffects(const DissolvedForEffects&) = delete;
    DissolvedForEffects& operator=(const DissolvedForEffects&) = delete;
    const DataStorage::DataChannel* pattern() const { return alpha_; }

private:
    DataStorage::DataChannel* alpha_ = nullptr;
    DataStorage::DataChannel kept_;
};

// A layer's vector mask as the node reads it: its rasterised channel and
// position when it has one. A path without a rasterised mask hides nothing.
struct VectorMaskSource {
    bool present = false;
    const DocPath* path = nullptr;
    const DataStorage::DataChannel* channel = nullptr;
    IPoint position;
    IRect bounds; // document coordinates
};
VectorMaskSource vectorMaskOf(const Layer* layer);

} // namespace Orvik::Document::Detail
