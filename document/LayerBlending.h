#pragma once
// What a layer holds of its blending: the combiner (mode and opacities) and
// the blend-if filter. Layers hold them through shared pointers and replace
// them; the combiner and its compositing live in document/blending.

#include "document/Scriptable.h"
#include "document/blending/LayerCombiner.h"
#include "storage/ColorHandles.h"

#include <atomic>
#include <cstdint>

namespace Orvik::DataStorage {
class ChannelRegion;
class DataChannel;
class PixelPlane;
class PixelFormat;
class ProgressData;
template <class Plane> class tBufferMgr;
} // namespace Orvik::DataStorage

namespace Orvik::Document {

class LayerCombinerFilter : public Scriptable {
    Q_OBJECT
public:
    using ptr_t = Ptr<LayerCombinerFilter>;

    LayerCombinerFilter();
    LayerCombinerFilter(const LayerCombinerFilter& o);
    LayerCombinerFilter* Clone() const override;

    // low begin, low end, high begin, high end
    std::uint8_t thisLayer[4] = {0, 0, 255, 255};
    std::uint8_t underlying[4] = {0, 0, 255, 255};

    // True while both ranges are 0, 0, 255, 255: the filter removes nothing.
    bool IsNeutral() const;
    bool IsDefault() const { return IsNeutral(); }
    bool operator==(const LayerCombinerFilter& o) const;
    bool operator!=(const LayerCombinerFilter& o) const { return !(*this == o); }
    // Writes the sub-group "CombinerFilter" with "ThisLayer" and
    // "UnderlyingLayer", each "MinBeg", "MinEnd", "MaxBeg", "MaxEnd".
    void Save(SettingsGroupRW& group) const override;
    // Fades alpha (read and rewritten in place) over region (alpha
    // coordinates) by the layer's own ranges against the layer's key, then
    // by the underlying ranges against the key of the plane beneath; the
    // positions place each plane's key channels. The progress record is
    // not consulted.
    virtual void Apply(DataStorage::DataChannel& alpha, const DataStorage::Region& region,
                       const DataStorage::PixelPlane& layer, const IPoint& layerPos,
                       const DataStorage::PixelPlane& underlying, const IPoint& underlyingPos,
                       DataStorage::ProgressData* progress) const;
    // Both planes at the alpha's origin.
    void Apply(DataStorage::DataChannel& alpha, const DataStorage::Region& region,
               const DataStorage::PixelPlane& layer, const DataStorage::PixelPlane& underlying) const
    {
        Apply(alpha, region, layer, IPoint{0, 0}, underlying, IPoint{0, 0}, nullptr);
    }
};

// The base of every layer style. The styles themselves live with the
// effects library; the layer only counts them by placement.
class LayerEffect : public Scriptable {
    Q_OBJECT
public:
    using ptr_t = Ptr<LayerEffect>;
    enum Placement { Behind = 0, OnTop = 1, Both = 2 };

    // Type ids the scene graph tells apart.
    enum Type { TypeDropShadow = 0, TypeColorStroke = 7 };
    // Stroke positions.
    enum Position { Inside = 0, Centre = 1, Outside = 2, NoPosition = 3 };

    LayerEffect();
    LayerEffect(const LayerEffect& o);
    LayerEffect* Clone() const override = 0;
    virtual int GetPlacement() const = 0;
    virtual int GetType() const;
    virtual int GetPosition() const;
    // Parameter equality with another effect.
    virtual bool IsEqual(const LayerEffect& other) const;
    // Whether the effect is hidden where the layer covers it.
    virtual bool LayerKnocksOut() const;
    // Grows a dirty record (level-0 coordinates, inside levelRect) by the reach of the effect.
    virtual void ExtendRegion(const IRect& levelRect, DataStorage::ChannelSet channels,
                              DataStorage::ChannelRegion& region) const;
    // The area the effect covers for a requested rectangle at a scale; empty: none.
    virtual IRect GetBounds(const IRect& requested, double scale) const;
    // Renders the effect into its level plane over dirty.
    virtual void Render(const DataStorage::ChannelRegion& dirty, const DataStorage::DataChannel* layerAlpha,
                        double scale, DataStorage::PixelPlane& level, const IRect& bounds,
                        const std::atomic<int>* cancel) const;
    const LayerCombiner::ptr_t& GetCombiner() const { return combiner_; }
    void SetCombiner(const LayerCombiner::ptr_t& c) { combiner_ = c; }
    // The emboss family's second colour; null for the others.
    virtual const LayerCombiner::ptr_t& GetSecondCombiner() const;
    // Drawing rank of an effect type (drop shadow lowest).
    static int StackingOrder(int type);

    // Shown in the layer's styles but not drawn.
    bool disabled = false;

private:
    LayerCombiner::ptr_t combiner_;
};

// The base of every adjustment of an adjustment layer.
class Adjustment : public Scriptable {
    Q_OBJECT
public:
    using ptr_t = Ptr<Adjustment>;
    using Buffers = DataStorage::tBufferMgr<DataStorage::PixelPlane>;

    // Type ids (GetType); the native format names the kinds by other codes.
    enum Type {
        TypeLevels = 0,
        TypeCurves = 1,
        TypeBrightnessContrast = 2,
        TypeVibranceSaturation = 3,
        TypeHueSaturation = 4,
        TypeColorBalance = 5,
        TypeInvert = 6,
        TypeThreshold = 7,
        TypePosterize = 8,
        TypeBlackAndWhite = 9,
        TypePhotoFilter = 10,
        TypeGradientMapSolid = 11,
        TypeGradientMapNoise = 12,
        TypeSelectiveColor = 13,
        TypeLUT3D = 14,
        TypeExposure = 15
    };

    Adjustment();
    Adjustment(const Adjustment& o);
    Adjustment* Clone() const override = 0;
    // Whether the adjustment applies to documents of colour model 0 to 5
    // (0 other, 1 grey, 2 RGB, 3 CMYK, 4 Lab, 5 indexed).
    virtual bool IsSupported(int colorModel) const;
    virtual bool HasEffect() const;
    virtual bool AffectsAlpha() const;
    // Restores the default parameters.
    virtual void Reset() = 0;
    virtual int GetType() const = 0;
    // Parameter equality with another adjustment of the same type id.
    virtual bool IsEqual(const Adjustment& other) const;
    // The format the adjustment runs in; unchanged by default.
    virtual void GetWorkingFormat(DataStorage::ChannelSet& channels, int& type,
                                  DataStorage::ProfileRef& profile) const;
    // Writes the adjusted samples of source into destination over region
    // (the same plane in place). buffers keeps precalculated tables from
    // call to call; one manager serves one element type and colour model.
    virtual void Apply(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
                       const DataStorage::ChannelRegion& region, DataStorage::ProgressData* progress,
                       Buffers* buffers) const = 0;
};

} // namespace Orvik::Document
