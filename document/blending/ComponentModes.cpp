// The combine functions of the component blend modes: Darker Color,
// Lighter Color, Hue, Saturation, Color and Luminosity. Each first writes
// the blended colour of every pixel into the float scratch plane
// "CmbFn_HSL", then composites each colour channel through it and composes
// the alpha.

#include "document/blending/HSLValues.h"
#include "document/blending/LayerCombiner.h"
#include "processing/ApplyProcessing.h"
#include "processing/OperationFactories.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"

namespace Orvik::Document {

using namespace DataStorage;

namespace {

constexpr std::uint32_t kGray = 0x2, kRGB = 0x1C, kCMYK = 0x1E0, kLab = 0xE00;

enum class Model { None, RGB, CMYK, Lab };

// Copies the source into the destination, converting the element type: the
// driver takes argument 1 for every piece.
class CopyOp final : public BaseDataProcessing {
public:
    CopyOp(int dst, int src) : dst_(dst), src_(src) {}
    int getArgType(int i) const override { return i == 0 ? dst_ : i == 1 ? src_ : 0; }
    bool hasShortcut() const override { return true; }
    int checkConstant2(const void*) override { return 1; }

private:
    int dst_, src_;
};

// Channel id of plane copied into scratch over region, the plane placed at pos.
void copyChannel(PixelPlane& scratch, int id, const Region& region, const PixelPlane& plane, const IPoint& pos)
{
    const DataChannel* src = plane.getChannel(id);
    DataChannel* dst = scratch.getWritableChannel(id);
    if (!src || !dst)
        return;
    ProcessingPtr op(new CopyOp(dst->type(), src->type()));
    DstArg d;
    d.channel = dst;
    d.region = region;
    applyProcessing(*op, d, SrcArg{src, pos.x, pos.y});
}

struct ModeRule {
    Detail::HSLValuesFn rgb, cmyk, lab; // lab null: channel copies instead
    bool fourInks;                      // CMYK blend values include Black
    int labLFromLayer;                  // Lab copies: -1 none, 0 L from the backdrop, 1 L from the layer
};

// The layer as the blend-value kernels read it: at the backdrop's
// coordinates, with the backdrop's element type. A layer placed elsewhere,
// smaller than the region or of another type is first copied into a
// cached plane so placed; nullptr when the layer lacks a channel.
const PixelPlane* alignedLayer(const PixelPlane& layer, const IPoint& pos, const int* ids, int n, int type,
                               const PixelPlane& backdrop, const Region& region, BufferMgr& cache)
{
    const IRect bounds = region.boundingRect();
    bool direct = pos.x == 0 && pos.y == 0 && bounds.right <= layer.width() && bounds.bottom <= layer.height();
    ChannelSet set;
    for (int k = 0; k < n; ++k) {
        if (!layer.hasChannel(ids[k]))
            return nullptr;
        direct = direct && layer.getChannelType(ids[k]) == type;
        set = set | ChannelSet::of(ids[k]);
    }
    if (direct)
        return &layer;
    PixelPlane* copy = cache.GetPlane("CmbFn_HSL_layer", type, backdrop.size(), set, true);
    for (int k = 0; k < n; ++k)
        copyChannel(*copy, ids[k], region, layer, pos);
    return copy;
}

void combineComponent(const ModeRule& m, LayerCombiner::CmbFn onGray, PixelPlane& result, const Region& region,
                      const ChannelSet& channels, const PixelPlane& backdrop, const DataChannel* ba,
                      const PixelPlane& layer, const DataChannel* la, const IPoint& lp, const IPoint& lap,
                      float opacity, BufferMgr& cache)
{
    const ChannelSet group = backdrop.getChannels(ChannelSet(kColorGroupMask));
    const std::uint32_t g = group.bits();
    const int type = backdrop.getChannelType(0);
    const bool knownType = type == -1 || type == -2 || type == -3;
    if (g == kGray) {
        onGray(result, region, channels, backdrop, ba, layer, la, lp, lap, opacity, cache);
        return;
    }
    const Model model = g == kRGB ? Model::RGB : g == kCMYK ? Model::CMYK : g == kLab ? Model::Lab : Model::None;
    // Indexed, unknown colour groups and types have no blend values: they
    // composite as Normal rather than through stale scratch content.
    if (model == Model::None || !knownType || !ba || !la) {
        LayerCombiner::CmbFn_Normal(result, region, channels, backdrop, ba, layer, la, lp, lap, opacity, cache);
        return;
    }
    static const int rgbIds[] = {2, 3, 4}, cmykIds[] = {5, 6, 7, 8}, labIds[] = {9, 10, 11};
    const int* ids = model == Model::RGB ? rgbIds : model == Model::CMYK ? cmykIds : labIds;
    const int n = model == Model::CMYK ? (m.fourInks ? 4 : 3) : 3;
    for (int k = 0; k < n; ++k)
        if (backdrop.getChannelType(ids[k]) != type) {
            LayerCombiner::CmbFn_Normal(result, region, channels, backdrop, ba, layer, la, lp, lap, opacity, cache);
            return;
        }

    PixelPlane& scratch = *cache.GetPlane("CmbFn_HSL", -3, backdrop.size(), group, true);
    if (model == Model::Lab && !m.lab) {
        // Color and Luminosity on Lab: L from one side, a and b from the other.
        copyChannel(scratch, 9, region, m.labLFromLayer ? layer : backdrop, m.labLFromLayer ? lp : IPoint{0, 0});
        for (int id : {10, 11})
            copyChannel(scratch, id, region, m.labLFromLayer ? backdrop : layer, m.labLFromLayer ? IPoint{0, 0} : lp);
    } else {
        const PixelPlane* l = alignedLayer(layer, lp, ids, n, type, backdrop, region, cache);
        if (!l) {
            LayerCombiner::CmbFn_Normal(result, region, channels, backdrop, ba, layer, la, lp, lap, opacity, cache);
            return;
        }
        const Detail::HSLValuesFn fn = model == Model::RGB ? m.rgb : model == Model::CMYK ? m.cmyk : m.lab;
        fn(type, region, backdrop, *l, scratch);
        if (model == Model::CMYK && !m.fourInks)
            copyChannel(scratch, 8, region, layer, lp);
    }

    {
        ProcessingPtr op = createProcessing_HSL(result.getColorType(), backdrop.getColorType(), ba->type(),
                                                layer.getColorType(), la->type(), scratch.getChannelType(0));
        if (op) {
            op->setOpacity(opacity);
            for (int id : ChannelSet(channels.bits() & kColorGroupMask)) {
                if (!backdrop.hasChannel(id) || !layer.hasChannel(id))
                    continue;
                DataChannel* out = result.getWritableChannel(id);
                const DataChannel* x = scratch.getChannel(id);
                if (!out || !x)
                    continue;
                DstArg dst;
                dst.channel = out;
                dst.region = region;
                applyProcessing(*op, dst, SrcArg{backdrop.getChannel(id), 0, 0}, SrcArg{ba, 0, 0},
                                SrcArg{layer.getChannel(id), lp.x, lp.y}, SrcArg{la, lap.x, lap.y}, SrcArg{x, 0, 0});
            }
        }
    }
    LayerCombiner::CombineAlpha(result, region, channels, ba, {la, lap.x, lap.y}, opacity);
}

} // namespace

#define ORVIK_COMPONENT(Name, Rule, OnGray)                                                                    \
    void LayerCombiner::CmbFn_##Name(PixelPlane& r, const Region& g, const ChannelSet& c, const PixelPlane& b, \
                                     const DataChannel* ba, const PixelPlane& s, const DataChannel* sa,        \
                                     const IPoint& sp, const IPoint& sap, float o, BufferMgr& cache)           \
    {                                                                                                          \
        static constexpr ModeRule m = Rule;                                                                    \
        combineComponent(m, &OnGray, r, g, c, b, ba, s, sa, sp, sap, o, cache);                                \
    }

using namespace Detail;
#define ORVIK_RULE(...) \
    ModeRule { __VA_ARGS__ }
ORVIK_COMPONENT(DarkerColor, ORVIK_RULE(&HSLValues_DarkerColor_RGB, &HSLValues_DarkerColor_CMYK, &HSLValues_DarkerColor_Lab, true, -1), CmbFn_Darken)
ORVIK_COMPONENT(LighterColor, ORVIK_RULE(&HSLValues_LighterColor_RGB, &HSLValues_LighterColor_CMYK, &HSLValues_LighterColor_Lab, true, -1), CmbFn_Lighten)
ORVIK_COMPONENT(Hue, ORVIK_RULE(&HSLValues_Hue_RGB, &HSLValues_Hue_CMYK, &HSLValues_Hue_Lab, false, -1), CmbFn_Normal)
ORVIK_COMPONENT(Saturation, ORVIK_RULE(&HSLValues_Saturation_RGB, &HSLValues_Saturation_CMYK, &HSLValues_Saturation_Lab, false, -1), CmbFn_Normal)
ORVIK_COMPONENT(Color, ORVIK_RULE(&HSLValues_Color_RGB, &HSLValues_Color_CMYK, nullptr, false, 0), CmbFn_Normal)
ORVIK_COMPONENT(Luminosity, ORVIK_RULE(&HSLValues_Luminosity_RGB, &HSLValues_Luminosity_CMYK, nullptr, false, 1), CmbFn_Normal)
#undef ORVIK_RULE
#undef ORVIK_COMPONENT

} // namespace Orvik::Document
