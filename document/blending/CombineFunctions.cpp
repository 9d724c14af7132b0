// The combine functions of Normal, Dissolve and the separable modes, and
// the alpha composition every one of them ends with.

#include "document/blending/CombineFunctions.h"

#include "document/blending/LayerCombiner.h"
#include "document/blending/TiledPasses.h"
#include "processing/ApplyProcessing.h"
#include "processing/BlendOperation.h"
#include "processing/CombinerOperations.h"
#include "processing/OperationFactories.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"

#include <atomic>

namespace Orvik::Document {

using namespace DataStorage;

namespace {

// Null selects createBlendOp. The atomic lets setBlendOpFactory swap the pointer while other
// threads build operations.
std::atomic<BlendOpFactory> g_factory{nullptr};

ProcessingPtr makeOp(BlendOp op, int r, int b, int ba, int s, int sa)
{
    // Loaded once into f, so the null test and the call see the same pointer even if the factory
    // is exchanged in between.
    const BlendOpFactory f = g_factory.load();
    return f ? f(op, r, b, ba, s, sa) : createBlendOp(op, r, b, ba, s, sa);
}

// How a mode treats a CMYK backdrop and the Lab a and b channels.
struct ModeOps {
    BlendOp op;
    BlendOp onCmyk;        // the swapped operation (op itself when none)
    bool complementOnCmyk; // blend the complements of the ink values
    bool labAb;            // a and b go through plus_ab
};

constexpr ModeOps kNormalOps{BlendOp::Normal, BlendOp::Normal, false, false};

// Runs one operation per colour channel present in both planes, then composes the alpha. A missing
// alpha on either side leaves result untouched, while a missing main operation skips the channels
// that need it but not the alpha.
void combineSeparable(const ModeOps& m, PixelPlane& result, const Region& region, const ChannelSet& channels,
                      const PixelPlane& backdrop, const DataChannel* backdropAlpha, const PixelPlane& layer,
                      const DataChannel* layerAlpha, const IPoint& layerPos, const IPoint& layerAlphaPos,
                      float opacity)
{
    if (!backdropAlpha || !layerAlpha)
        return;
    // The order is destination, backdrop, backdrop alpha, layer, layer alpha, the same order in
    // which applyProcessing receives the channels below.
    const int types[] = {result.getColorType(), backdrop.getColorType(), backdropAlpha->type(),
                         layer.getColorType(), layerAlpha->type()};
    const bool cmyk = (m.onCmyk != m.op || m.complementOnCmyk) && isCmykBackdrop(backdrop);
    {
        ProcessingPtr main = makeOp(cmyk ? m.onCmyk : m.op, types[0], types[1], types[2], types[3], types[4]);
        if (main) {
            main->setOpacity(opacity);
            // setComplement is reached through CombinerOperation; an operation of another class
            // runs on the ink values as stored.
            if (cmyk && m.complementOnCmyk)
                if (auto* fn = dynamic_cast<CombinerOperation*>(main.get()))
                    fn->setComplement(true);
        }
        ProcessingPtr ab;
        // The extra operation is built only when id 10 or 11 is asked for; id 9 always goes
        // through main.
        if (m.labAb && (channels.contains(10) || channels.contains(11))) {
            ab = makeOp(BlendOp::PlusAb, types[0], types[1], types[2], types[3], types[4]);
            if (ab)
                ab->setOpacity(opacity);
        }
        for (int id : ChannelSet(channels.bits() & kColorGroupMask)) {
            if (!backdrop.hasChannel(id) || !layer.hasChannel(id))
                continue;
            // Falls back to main when no ab operation exists, which is the ordinary path for modes
            // with labAb false.
            BaseDataProcessing* op = (id == 10 || id == 11) && ab ? ab.get() : main.get();
            if (!op)
                continue;
            DataChannel* out = result.getWritableChannel(id);
            const DataChannel* b = backdrop.getChannel(id);
            const DataChannel* s = layer.getChannel(id);
            if (!out || !b || !s)
                continue;
            DstArg dst;
            dst.channel = out;
            dst.region = region;
            // The backdrop and its alpha share result's coordinates, while the layer and its alpha
            // each carry their own offset, since the two need not have the same origin.
            applyProcessing(*op, dst, {b, 0, 0}, {backdropAlpha, 0, 0}, {s, layerPos.x, layerPos.y},
                            {layerAlpha, layerAlphaPos.x, layerAlphaPos.y});
        }
    }
    // Alpha follows the colour, so the colour passes still read the old backdropAlpha when it is
    // the channel about to be written.
    LayerCombiner::CombineAlpha(result, region, channels, backdropAlpha,
                                {layerAlpha, layerAlphaPos.x, layerAlphaPos.y}, opacity);
}

} // namespace

ProcessingPtr createBlendOp(BlendOp op, int r, int b, int ba, int s, int sa)
{
    using Factory = ProcessingPtr (*)(int, int, int, int, int);
    // Indexed by the numeric value of BlendOp, so the entries must stand in the order of that
    // enumeration and op must lie within the table. An operation inserted in one place has to be
    // inserted at the same position in the other.
    static constexpr Factory factories[] = {
        &createProcessing_blend,        &createProcessing_darken,     &createProcessing_multiply,
        &createProcessing_color_burn,   &createProcessing_linear_burn, &createProcessing_lighten,
        &createProcessing_screen,       &createProcessing_color_dodge, &createProcessing_plus,
        &createProcessing_plus_ab,      &createProcessing_overlay,    &createProcessing_soft_light,
        &createProcessing_hard_light,   &createProcessing_linear_light, &createProcessing_vivid_light,
        &createProcessing_pin_light,    &createProcessing_hard_mix,   &createProcessing_difference,
        &createProcessing_exclusion,    &createProcessing_subtract,   &createProcessing_divide,
    };
    return factories[int(op)](r, b, ba, s, sa);
}

BlendOpFactory setBlendOpFactory(BlendOpFactory factory)
{
    // The previous factory is handed back so the caller can restore it later; passing null returns
    // to createBlendOp.
    return g_factory.exchange(factory);
}

bool isCmykBackdrop(const PixelPlane& plane)
{
    const std::uint32_t colour = plane.getChannels(ChannelSet(0x7FFFFFFEu)).bits() & kColorGroupMask;
    constexpr std::uint32_t cmyk = 0x1E0; // ids 5 to 8
    // One or more of ids 5 to 8 with no other colour channel is enough: id 8 alone (0x100) counts
    // as CMYK, ids 2 and 5 together (0x24) do not.
    return colour != 0 && (colour & ~cmyk) == 0;
}

// Writes channel 13 of result from the two alphas. Nothing happens unless that channel is
// requested, both alphas exist and an operation for the three element types is available.
void LayerCombiner::CombineAlpha(PixelPlane& result, const Region& region, const ChannelSet& channels,
                                 const DataChannel* backdropAlpha, const SrcArg& layerAlpha, float opacity)
{
    if (!channels.contains(13) || !backdropAlpha || !layerAlpha.channel)
        return;
    DataChannel* out = result.getWritableChannel(13);
    if (!out)
        return;
    ProcessingPtr op = createProcessing_alpha_blend(out->type(), backdropAlpha->type(), layerAlpha.channel->type());
    if (!op)
        return;
    op->setOpacity(opacity);
    DstArg dst;
    dst.channel = out;
    dst.region = region;
    applyProcessing(*op, dst, {backdropAlpha, 0, 0}, layerAlpha);
}

void combineNormalPlanewise(PixelPlane& r, const Region& g, const ChannelSet& c, const PixelPlane& b,
                            const DataChannel* ba, const PixelPlane& s, const DataChannel* sa, const IPoint& sp,
                            const IPoint& sap, float o)
{
    combineSeparable(kNormalOps, r, g, c, b, ba, s, sa, sp, sap, o);
}

// Collects one pass per colour channel plus one for the alpha and hands them to runTiledPasses
// together. A false answer makes CmbFn_Normal run the whole combination plane by plane, so it must
// mean that no pixel has been blended yet; otherwise a result that is also the backdrop would be
// blended twice.
bool combineNormalTiled(PixelPlane& r, const Region& g, const ChannelSet& c, const PixelPlane& b,
                        const DataChannel* ba, const PixelPlane& s, const DataChannel* sa, const IPoint& sp,
                        const IPoint& sap, float o)
{
    // 8-bit planes only: deeper ones are bound by their arithmetic, not by
    // the second read of the alphas.
    if (!ba || !sa || ba->type() != kTypeUInt8 || sa->type() != kTypeUInt8 || r.getColorType() != kTypeUInt8 ||
        b.getColorType() != kTypeUInt8 || s.getColorType() != kTypeUInt8)
        return false;
    ProcessingPtr colour = makeOp(BlendOp::Normal, kTypeUInt8, kTypeUInt8, kTypeUInt8, kTypeUInt8, kTypeUInt8);
    if (!colour)
        return false;
    colour->setOpacity(o);
    // Each channel id fills at most one entry, so kChannelIdCount entries suffice. The passes hold
    // raw operation pointers, so colour must stay alive until runTiledPasses returns.
    TiledPass passes[kChannelIdCount];
    int count = 0;
    for (int id : ChannelSet(c.bits() & kColorGroupMask)) {
        if (!b.hasChannel(id) || !s.hasChannel(id))
            continue;
        DataChannel* out = r.getWritableChannel(id);
        const DataChannel* bc = b.getChannel(id);
        const DataChannel* sc = s.getChannel(id);
        if (!out || !bc || !sc)
            continue;
        TiledPass& p = passes[count++];
        p.op = colour.get();
        p.out = out;
        p.sources[0] = {bc, 0, 0};
        p.sources[1] = {ba, 0, 0};
        p.sources[2] = {sc, sp.x, sp.y};
        p.sources[3] = {sa, sap.x, sap.y};
        p.count = 4;
    }
    // Set before the alpha pass is appended, so planes covers the colour passes alone: RGB gives 3
    // here and a final count of 4. A single colour pass leaves the field at its default.
    if (count > 1)
        passes[0].planes = count;
    // Declared outside the block below so that the operation still exists when the passes run.
    ProcessingPtr alpha;
    if (c.contains(13)) {
        if (DataChannel* out = r.getWritableChannel(13)) {
            alpha = createProcessing_alpha_blend(out->type(), ba->type(), sa->type());
            if (alpha) {
                alpha->setOpacity(o);
                TiledPass& p = passes[count++];
                p.op = alpha.get();
                p.out = out;
                p.sources[0] = {ba, 0, 0};
                p.sources[1] = {sa, sap.x, sap.y};
                p.count = 2;
            }
        }
    }
    return count > 0 && runTiledPasses(passes, count, g);
}

void LayerCombiner::CmbFn_Normal(PixelPlane& r, const Region& g, const ChannelSet& c, const PixelPlane& b,
                                 const DataChannel* ba, const PixelPlane& s, const DataChannel* sa, const IPoint& sp,
                                 const IPoint& sap, float o, BufferMgr&)
{
    if (!combineNormalTiled(r, g, c, b, ba, s, sa, sp, sap, o))
        combineSeparable(kNormalOps, r, g, c, b, ba, s, sa, sp, sap, o);
}

// The opacity never reaches the colour operation, and the backdrop plane is consulted only for
// which channels it holds; o takes effect solely in CombineAlpha. A missing colour operation still
// lets the alpha be composed.
void LayerCombiner::CmbFn_Dissolve(PixelPlane& r, const Region& g, const ChannelSet& c, const PixelPlane& b,
                                   const DataChannel* ba, const PixelPlane& s, const DataChannel* sa,
                                   const IPoint& sp, const IPoint& sap, float o, BufferMgr&)
{
    if (!ba || !sa)
        return;
    {
        ProcessingPtr op = createProcessing_copy_not_zero(r.getColorType(), s.getColorType(), sa->type());
        for (int id : ChannelSet(c.bits() & kColorGroupMask)) {
            if (!op || !b.hasChannel(id) || !s.hasChannel(id))
                continue;
            DataChannel* out = r.getWritableChannel(id);
            if (!out)
                continue;
            DstArg dst;
            dst.channel = out;
            dst.region = g;
            applyProcessing(*op, dst, {s.getChannel(id), sp.x, sp.y}, {sa, sap.x, sap.y});
        }
    }
    CombineAlpha(r, g, c, ba, {sa, sap.x, sap.y}, o);
}

// Builds one combine function per mode around a compile-time ModeOps. OnCmyk names the operation
// for a CMYK backdrop; repeating Op there means no swap.
#define ORVIK_SEPARABLE(Name, Op, OnCmyk, Complement, LabAb)                                                   \
    void LayerCombiner::CmbFn_##Name(PixelPlane& r, const Region& g, const ChannelSet& c, const PixelPlane& b, \
                                     const DataChannel* ba, const PixelPlane& s, const DataChannel* sa,        \
                                     const IPoint& sp, const IPoint& sap, float o, BufferMgr&)                 \
    {                                                                                                          \
        static constexpr ModeOps m{BlendOp::Op, BlendOp::OnCmyk, Complement, LabAb};                           \
        combineSeparable(m, r, g, c, b, ba, s, sa, sp, sap, o);                                                \
    }

// Ink values run opposite to light, so a mode swaps with its counterpart on CMYK. Multiplying
// light 0.5 by 0.5 gives 0.25, which is ink 0.75; screening the inks 0.5 and 0.5 gives 1 - 0.5 *
// 0.5 = 0.75 as well. Modes without a swapped operation, such as LinearBurn, blend complements
// instead. Overlay through HardMix do neither and treat ink values like other channels.
ORVIK_SEPARABLE(Darken, Darken, Lighten, false, true)
ORVIK_SEPARABLE(Multiply, Multiply, Screen, false, true)
ORVIK_SEPARABLE(ColorBurn, ColorBurn, ColorDodge, false, true)
ORVIK_SEPARABLE(LinearBurn, LinearBurn, LinearBurn, true, true)
ORVIK_SEPARABLE(Lighten, Lighten, Darken, false, true)
ORVIK_SEPARABLE(Screen, Screen, Multiply, false, true)
ORVIK_SEPARABLE(ColorDodge, ColorDodge, ColorBurn, false, true)
ORVIK_SEPARABLE(LinearDodge, Plus, Plus, true, true)
ORVIK_SEPARABLE(Overlay, Overlay, Overlay, false, false)
ORVIK_SEPARABLE(SoftLight, SoftLight, SoftLight, false, false)
ORVIK_SEPARABLE(HardLight, HardLight, HardLight, false, false)
ORVIK_SEPARABLE(LinearLight, LinearLight, LinearLight, false, false)
ORVIK_SEPARABLE(VividLight, VividLight, VividLight, false, false)
ORVIK_SEPARABLE(PinLight, PinLight, PinLight, false, false)
ORVIK_SEPARABLE(HardMix, HardMix, HardMix, false, false)
ORVIK_SEPARABLE(Difference, Difference, Difference, true, false)
ORVIK_SEPARABLE(Exclusion, Exclusion, Exclusion, true, false)
ORVIK_SEPARABLE(Subtract, Subtract, Subtract, true, false)
ORVIK_SEPARABLE(Divide, Divide, Divide, true, false)
#undef ORVIK_SEPARABLE

LayerCombiner::CmbFn LayerCombiner::GetCombineFunction(int code)
{
    switch (code) {
    // Pass-through has no function of its own, so callers must test for null before calling the
    // result.
    case kPassThrough:
        return nullptr;
    case kDissolve:
        return &CmbFn_Dissolve;
    case 10: return &CmbFn_Darken;
    case 11: return &CmbFn_Multiply;
    case 12: return &CmbFn_ColorBurn;
    case 13: return &CmbFn_LinearBurn;
    case 20: return &CmbFn_Lighten;
    case 21: return &CmbFn_Screen;
    case 22: return &CmbFn_ColorDodge;
    case 23: return &CmbFn_LinearDodge;
    case 30: return &CmbFn_Overlay;
    case 31: return &CmbFn_SoftLight;
    case 32: return &CmbFn_HardLight;
    case 33: return &CmbFn_LinearLight;
    case 34: return &CmbFn_VividLight;
    case 35: return &CmbFn_PinLight;
    case 36: return &CmbFn_HardMix;
    case 40: return &CmbFn_Difference;
    case 41: return &CmbFn_Exclusion;
    case 42: return &CmbFn_Subtract;
    case 43: return &CmbFn_Divide;
    case 14: return &CmbFn_DarkerColor;
    case 24: return &CmbFn_LighterColor;
    case 51: return &CmbFn_Hue;
    case 52: return &CmbFn_Saturation;
    case 53: return &CmbFn_Color;
    case 54: return &CmbFn_Luminosity;
    default:
        // Normal and the heights of layered files.
        return &CmbFn_Normal;
    }
}

} // namespace Orvik::Document
