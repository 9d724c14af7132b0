#pragma once
// The blend step of a layer or layer effect: a blend-mode code, an opacity,
// a fill opacity and the combine function the mode selects. Shared by
// reference count like every document object and detached before a change.
//
// A combine function composites a layer onto a backdrop with one mode: it
// blends the layer's colour channels into the result channel by channel
// with the mode's blend operation, then composes the result alpha.

#include "document/Scriptable.h"
#include "storage/BufferMgr.h"
#include "storage/ElementTypes.h"
#include "storage/Geometry.h"

#include <QString>

class QComboBox;

namespace Orvik::DataStorage {
class DataChannel;
class PixelPlane;
class Region;
struct SrcArg;
} // namespace Orvik::DataStorage

namespace Orvik::Document {

class Layer;

class LayerCombiner : public Scriptable {
    Q_OBJECT
public:
    using ptr_t = Ptr<LayerCombiner>;
    using PixelPlane = DataStorage::PixelPlane;
    using DataChannel = DataStorage::DataChannel;
    using Region = DataStorage::Region;
    using ChannelSet = DataStorage::ChannelSet;
    using BufferMgr = DataStorage::BufferMgr;

    static constexpr int kPassThrough = 1;
    static constexpr int kNormal = 2;
    static constexpr int kDissolve = 3;

    // result, region, channels (colour ids 1-12, alpha 13), backdrop,
    // backdrop alpha, layer, layer alpha, layer position, layer alpha
    // position, opacity, scratch cache.
    using CmbFn = void (*)(PixelPlane& result, const Region& region, const ChannelSet& channels,
                           const PixelPlane& backdrop, const DataChannel* backdropAlpha, const PixelPlane& layer,
                           const DataChannel* layerAlpha, const IPoint& layerPos, const IPoint& layerAlphaPos,
                           float opacity, BufferMgr& cache);

    struct ModeRow {
        int code;
        const char* name; // also the translation key in "Combiners"
        const char* hint;
    };
    static const ModeRow ModeTable[30];
    // The row of a code, or null.
    static const ModeRow* FindMode(int code);
    // The translated display name and hint of a code; empty outside the table.
    static QString ModeName(int code);
    static QString ModeHint(int code);

    LayerCombiner();
    LayerCombiner(const LayerCombiner& o);
    ~LayerCombiner() override;
    LayerCombiner* Clone() const override;
    // The blending-options panel of layer, whose combiner this is (a
    // combiner cannot name its layer, so the argument-less form gives
    // none); the caller owns it. Null without a layer or a maker.
    using Scriptable::CreateUI;
    BaseAutomationUI* CreateUI(Layer* layer) const;
    void Save(SettingsGroupRW& group) const override;
    // Opacities are clamped to 0..1 as they are read; a NaN reads as 1.
    void Load(const SettingsGroupRO& group) override;

    // Composites layer over result in place. The layer alpha sits at the
    // layer position when alphaFollowsLayer, else at (0, 0); the opacity
    // applied is coefficient, times opacity when applyOpacity.
    virtual void Combine(PixelPlane& result, const Region& region, const ChannelSet& channels,
                         const PixelPlane& layer, const DataChannel* layerAlpha, const IPoint& layerPos,
                         bool alphaFollowsLayer, BufferMgr& cache, float coefficient, bool applyOpacity);

    bool operator==(const LayerCombiner& o) const;
    bool operator!=(const LayerCombiner& o) const { return !(*this == o); }

    void SetMode(int code);
    // Both clamp to 0..1; a NaN gives 0.
    void SetOpacity(float x);
    void SetFillOpacity(float x);
    CmbFn GetCombineFunction() const { return cmbFn; }
    // The combine function of a mode code; null for Pass Through, Normal for
    // codes without one of their own.
    static CmbFn GetCombineFunction(int code);

    // Fills a blend-mode combo box (code under the user role, translated
    // hint under role 257) and selects code; a combo filled before in
    // another configuration is adjusted in place. Defined with the widgets
    // (gui/ModeCombo.cpp).
    static void FillModeCombo(QComboBox* combo, bool withPassThrough, bool withoutDissolve, int code);
    static void FillModeCombo(QComboBox* combo, bool withPassThrough, int code);
    static void RetranslateModeCombo(QComboBox* combo);

    static void CmbFn_Normal(PixelPlane&, const Region&, const ChannelSet&, const PixelPlane&, const DataChannel*,
                             const PixelPlane&, const DataChannel*, const IPoint&, const IPoint&, float,
                             BufferMgr&);
    static void CmbFn_Dissolve(PixelPlane&, const Region&, const ChannelSet&, const PixelPlane&,
                               const DataChannel*, const PixelPlane&, const DataChannel*, const IPoint&,
                               const IPoint&, float, BufferMgr&);
#define ORVIK_DECLARE_CMBFN(Name)                                                                              \
    static void CmbFn_##Name(PixelPlane&, const Region&, const ChannelSet&, const PixelPlane&,                 \
                             const DataChannel*, const PixelPlane&, const DataChannel*, const IPoint&,         \
                             const IPoint&, float, BufferMgr&);
    ORVIK_DECLARE_CMBFN(Darken)
    ORVIK_DECLARE_CMBFN(Multiply)
    ORVIK_DECLARE_CMBFN(ColorBurn)
    ORVIK_DECLARE_CMBFN(LinearBurn)
    ORVIK_DECLARE_CMBFN(Lighten)
    ORVIK_DECLARE_CMBFN(Screen)
    ORVIK_DECLARE_CMBFN(ColorDodge)
    ORVIK_DECLARE_CMBFN(LinearDodge)
    ORVIK_DECLARE_CMBFN(Overlay)
    ORVIK_DECLARE_CMBFN(SoftLight)
    ORVIK_DECLARE_CMBFN(HardLight)
    ORVIK_DECLARE_CMBFN(LinearLight)
    ORVIK_DECLARE_CMBFN(VividLight)
    ORVIK_DECLARE_CMBFN(PinLight)
    ORVIK_DECLARE_CMBFN(HardMix)
    ORVIK_DECLARE_CMBFN(Difference)
    ORVIK_DECLARE_CMBFN(Exclusion)
    ORVIK_DECLARE_CMBFN(Subtract)
    ORVIK_DECLARE_CMBFN(Divide)
    // The component modes: blend values of the whole colour first (scratch
    // plane "CmbFn_HSL"), then a source-over through them.
    ORVIK_DECLARE_CMBFN(DarkerColor)
    ORVIK_DECLARE_CMBFN(LighterColor)
    ORVIK_DECLARE_CMBFN(Hue)
    ORVIK_DECLARE_CMBFN(Saturation)
    ORVIK_DECLARE_CMBFN(Color)
    ORVIK_DECLARE_CMBFN(Luminosity)
#undef ORVIK_DECLARE_CMBFN

    // Composes channel 13 of result (when channels holds 13) as the union of
    // the backdrop alpha and the layer alpha times opacity.
    static void CombineAlpha(PixelPlane& result, const Region& region, const ChannelSet& channels,
                             const DataChannel* backdropAlpha, const DataStorage::SrcArg& layerAlpha,
                             float opacity);

    float opacity = 1.0f;
    float fillOpacity = 1.0f;
    int mode = kNormal;

private:
    CmbFn cmbFn;
};

} // namespace Orvik::Document
