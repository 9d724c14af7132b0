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
class Region;
template <class Plane> class tBufferMgr;
} // namespace Orvik::DataStorage

namespace Orvik::Document {

class Layer;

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

// The base of every layer style. Each kind keeps its parameters in one
// record whose first field is its combiner (shared, copy-on-write); the
// kinds themselves live in document/effects.
class LayerEffect : public Scriptable {
    Q_OBJECT
public:
    using ptr_t = Ptr<LayerEffect>;
    using Buffers = DataStorage::tBufferMgr<DataStorage::PixelPlane>;
    enum Placement { Behind = 0, OnTop = 1, Both = 2 };

    // Type ids (GetType), as the stored files know them.
    enum Type {
        TypeEmboss = 0,
        TypeColorOverlay = 1,
        TypeDropShadow = 2,
        TypeInnerShadow = 3,
        TypeSatin = 4,
        TypeOuterGlow = 5,
        TypeInnerGlow = 6,
        TypeColorStroke = 7,
        TypeBevel = 8,
        TypeScarf = 9
    };
    // Stroke positions.
    enum Position { Inside = 0, Centre = 1, Outside = 2, NoPosition = 3 };

    LayerEffect();
    LayerEffect(const LayerEffect& o);
    LayerEffect* Clone() const override = 0;
    // The kind's panel for this effect, the one at index of layer (an
    // effect cannot name its layer, so the argument-less form gives none);
    // the caller owns it. Null without a layer or a maker for the kind.
    using Scriptable::CreateUI;
    BaseAutomationUI* CreateUI(Layer* layer, int index) const;
    // "Disabled" in the group given (the kinds pass their own sub-group).
    void Save(SettingsGroupRW& group) const override;
    void Load(const SettingsGroupRO& group) override;
    virtual int GetPlacement() const = 0;
    virtual int GetType() const = 0;
    virtual int GetPosition() const;
    // Same kind and equal parameters; Disabled is not compared.
    virtual bool IsEqual(const LayerEffect* other) const;
    // Multiplies the pixel-sized parameters by factor (rounded, clamped by kind).
    virtual void Scale(float factor) = 0;
    // Whether the effect is hidden where the layer covers it.
    virtual bool LayerKnocksOut() const;
    // Adds to region, for channels and within clip, what changes when the
    // layer changes inside the areas already in it. At a scale other than 1
    // region and clip are that pyramid level's and the parameters are scaled
    // as Render scales them: rounded per level, the reach does not simply halve.
    virtual void ExtendRegion(const IRect& clip, DataStorage::ChannelSet channels,
                              DataStorage::ChannelRegion& region, float scale = 1.0f) const;
    // The layer pixels the effect needs to draw inside rect at scale.
    virtual IRect GetBounds(const IRect& rect, float scale) const;
    // Renders into target over dirty within area (which a kind may grow).
    // layerAlpha bounds every read; cancel is polled between steps.
    virtual void Render(const DataStorage::ChannelRegion& dirty, const DataStorage::DataChannel& layerAlpha,
                        float scale, DataStorage::PixelPlane& target, IRect& area,
                        const std::atomic<int>* cancel, Buffers& buffers) const;
    virtual LayerCombiner::ptr_t GetCombiner() const = 0;
    // The combiner slot itself, for editors that detach and change it.
    virtual LayerCombiner::ptr_t* CombinerRef() = 0;
    // The emboss family's second colour; null for the others.
    virtual const LayerCombiner::ptr_t& GetSecondCombiner() const;

    // Drawing rank of an effect type (drop shadow lowest); -1 for unknown ids.
    static int StackingOrder(int type);
    // Whether a layer may carry more than one effect of the type.
    static bool AllowsMultiple(int type);
    // How far the blur of an effect of that size reaches, at least 1.
    static int BlurRadius(int size);
    // Grows (spread) or shrinks (choke) a float alpha over region by a disc
    // of that percentage of size, then blurs it with the rest of the size.
    // False when both are given, or when cancelled.
    static bool ApplySpreadChoke(int size, int spread, int choke, const DataStorage::Region& region,
                                 DataStorage::DataChannel& alpha, const std::atomic<int>* cancel);
    // Stretches a float alpha over rect: low and below 0, high and above 1.
    static void ApplyRange(DataStorage::DataChannel& alpha, const IRect& rect, float low, float high,
                           DataStorage::ProgressData* progress);

    // Shown in the layer's styles but not drawn.
    bool disabled = false;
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
