/*
 * Lets tests run the layer effect machinery with output they can predict to the pixel. A Look
 * fixes everything at construction, where the combiners are made from its opacities. The bounds,
 * the region asked for and the painted pixels all go through the same scaling of the Look's area,
 * so they agree at any scale. Rendering is const, so what it records lives in mutable members.
 * These are plain values, to be read once rendering has finished.
 */
#pragma once
// A layer effect that paints a flat colour with a flat coverage over a
// fixed level-0 rectangle (reached at every scale), and optionally the
// emboss family's second colour (user channels 18 and up) with its second
// coverage (channel 16). It counts its renders and can set a cancel word
// while rendering.

#include "document/LayerBlending.h"
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include <atomic>
#include <cmath>
#include <cstdint>

namespace Orvik::Document::TestSupport {

class PaintedEffect : public LayerEffect {
public:
    struct Look {
        int type = TypeDropShadow;
        int placement = Behind;
        int position = NoPosition;
        bool knocksOut = false;
        float opacity = 1.0f;
        IRect area;                  // level 0
        std::uint8_t colour[3] = {}; // red, green, blue
        std::uint8_t cover = 255;
        float secondOpacity = -1.0f; // < 0: no second combiner
        std::uint8_t secondColour[3] = {};
        std::uint8_t secondCover = 0;
    };

    // A second opacity of 0 still creates the second combiner. Only a negative one leaves it null,
    // and Render uses that pointer to decide whether to paint the second colour.
    explicit PaintedEffect(const Look& s) : look(s)
    {
        LayerCombiner::ptr_t c(new LayerCombiner);
        c.data()->SetOpacity(s.opacity);
        combiner = c;
        if (s.secondOpacity >= 0.0f) {
            second.reset(new LayerCombiner);
            second.data()->SetOpacity(s.secondOpacity);
        }
    }
    // The copy starts with the current render count and the same cancel word, then counts for
    // itself.
    PaintedEffect* Clone() const override { return new PaintedEffect(*this); }
    int GetPlacement() const override { return look.placement; }
    int GetType() const override { return look.type; }
    int GetPosition() const override { return look.position; }
    bool LayerKnocksOut() const override { return look.knocksOut; }
    // The cast turns a null pointer or another class of effect into "not equal". Combiners match
    // when they are the same object, both null, or equal in value.
    bool IsEqual(const LayerEffect* other) const override
    {
        const auto* o = dynamic_cast<const PaintedEffect*>(other);
        return o && o->GetType() == GetType() && o->GetPlacement() == GetPlacement() &&
               (o->combiner == combiner || (o->combiner && combiner && *o->combiner == *combiner));
    }
    // Nothing to do: the area stays in level-0 units and the scale arrives with each call.
    void Scale(float) override {}
    LayerCombiner::ptr_t GetCombiner() const override { return combiner; }
    LayerCombiner::ptr_t* CombinerRef() override { return &combiner; }
    const LayerCombiner::ptr_t& GetSecondCombiner() const override
    {
        return second ? second : LayerEffect::GetSecondCombiner();
    }
    void ExtendRegion(const IRect& levelRect, DataStorage::ChannelSet channels,
                      DataStorage::ChannelRegion& region, float scale = 1.0f) const override
    {
        // Only the part inside the level is requested, and nothing at all when the area misses it.
        const IRect r = IRect::intersected(scaled(scale), levelRect);
        if (!r.isEmpty())
            region.add(channels, r);
    }
    IRect GetBounds(const IRect&, float scale) const override { return scaled(scale); }

    void Render(const DataStorage::ChannelRegion& dirty, const DataStorage::DataChannel& layerAlpha,
                float scale, DataStorage::PixelPlane& level, IRect& area, const std::atomic<int>*,
                Buffers&) const override
    {
        // Like the real kinds, it grows the area by where it draws.
        area |= IRect::intersected(scaled(scale), level.rect());
        // Counted before the test for an empty dirty region, so a call that paints nothing is
        // counted too.
        ++renders;
        sawLayerAlpha = layerAlpha.width() > 0;
        // The word is set before any painting, and this render still goes on to finish. Whoever
        // watches the word has to notice it afterwards.
        if (cancelWhileRendering)
            cancelWhileRendering->store(1);
        if (dirty.isEmpty())
            return;
        // A shadow's output depends on pixels anywhere: the whole area is redrawn.
        const IRect r = IRect::intersected(scaled(scale), level.rect());
        if (r.isEmpty())
            return;
        // A colour channel that the level does not have is skipped.
        for (int k = 0; k < 3; ++k)
            if (DataStorage::DataChannel* c = level.getWritableChannel(2 + k))
                c->fillRect(r, &look.colour[k]);
        if (DataStorage::DataChannel* a = level.getWritableChannel(13))
            a->fillRect(r, &look.cover);
        if (second) {
            for (int k = 0; k < 3; ++k) {
                // The second colour's channels are added before they are fetched, since the level
                // may not have them yet.
                level.addChannel(18 + k, DataStorage::kTypeUInt8);
                level.getWritableChannel(18 + k)->fillRect(r, &look.secondColour[k]);
            }
            level.addChannel(16, DataStorage::kTypeUInt8);
            level.getWritableChannel(16)->fillRect(r, &look.secondCover);
        }
    }

    IRect scaled(double scale) const
    {
        if (look.area.isEmpty())
            return {};
        // Rounds outwards so that partly covered pixels are included: at a scale of 0.25, columns
        // 10 to 21 become 2 to 6.
        return {int(std::floor(look.area.left * scale)), int(std::floor(look.area.top * scale)),
                int(std::ceil(look.area.right * scale)), int(std::ceil(look.area.bottom * scale))};
    }

    Look look;
    LayerCombiner::ptr_t combiner;
    LayerCombiner::ptr_t second;
    mutable int renders = 0;
    mutable bool sawLayerAlpha = false;
    // Not owned. Null means that rendering leaves cancellation alone.
    std::atomic<int>* cancelWhileRendering = nullptr;
};

} // namespace Orvik::Document::TestSupport
