// The older "lrFX" effect records: fixed layouts read into a small tree,
// then built into effects. Each record is read within its own size and the
// next one starts at its start plus that size, whatever its fields took.

#include "fileformats/psd/PsdEffects.h"

#include "document/Layer.h"
#include "document/blending/LayerCombiner.h"
#include "document/effects/BaseEmboss.h"
#include "document/effects/ColorOverlay.h"
#include "document/effects/DropShadow.h"
#include "document/effects/InnerGlow.h"
#include "document/effects/InnerShadow.h"
#include "document/effects/OuterGlow.h"
#include "fileformats/psd/PsdBlendKeys.h"
#include "fileformats/psd/PsdColorDescriptors.h"
#include "fileformats/psd/PsdLayerRecord.h"

#include <cmath>

namespace Orvik::Document::FileFormat {

namespace {

// Big-endian reads within [at, end); a read that does not fit fails and
// leaves the record as far as it got.
class RecordBytes {
public:
    // Both end and at are offsets from the start of data, not lengths, so the reader of one record
    // and the reader of the whole block can share a base pointer.
    RecordBytes(const std::uint8_t* data, std::size_t end, std::size_t at) : m_D(data), m_End(end), m_At(at) {}
    // The position is compared with the end first, because the unsigned subtraction would wrap to
    // a huge number if the position were already past it.
    bool fits(std::size_t n) const { return m_At <= m_End && n <= m_End - m_At; }
    // Builds the value from the high byte down, so bytes 01 02 give 258. It makes no bounds check
    // of its own: a caller must first have had fits succeed for these bytes, and n must not exceed
    // 4.
    std::uint32_t u(int n)
    {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | m_D[m_At++];
        return v;
    }

private:
    const std::uint8_t* m_D;
    std::size_t m_End;
    std::size_t m_At;
};

void setValue(ContainerNode& c, const char* name, const QVariant& v)
{
    DataNode::ptr_t d = makeDataNode(QByteArray(name));
    d->setValue(v);
    c.setData(d);
}

// Fixed is a signed 16.16 number, Key is an "8BIM" signature followed by a four-byte code, and
// Colour is ten bytes: a leading word and four components.
enum Field { U32, Fixed, Byte, Key, Colour };

// The order of the specs in a list is the byte order of the record, so moving or dropping one
// shifts the fields after it. The names are the keys that the build functions look up later.
struct FieldSpec {
    const char* name;
    Field kind;
};

// Four components by the document's colour mode, into the colour classes
// the descriptor reader knows.
void readColour(RecordBytes& in, ContainerNode& item, int mode)
{
    // The leading word is read only to step over it; the colour class is chosen by the document's
    // mode instead.
    in.u(2);
    std::uint32_t c[4];
    // All four components are read even where the mode uses fewer, so a colour takes ten bytes in
    // each mode and the next field starts in the right place.
    for (std::uint32_t& v : c)
        v = in.u(2);
    ContainerNode::ptr_t cls;
    switch (mode) {
    case 1:
        cls = makeContainerNode("Grsc");
        setValue(*cls, "Gry ", double(c[0]) / 100.0);
        break;
    case 3:
        cls = makeContainerNode("RGBC");
        // 65535 / 257 is exactly 255, so the 16-bit range maps onto 0 to 255 without rounding at
        // the ends.
        setValue(*cls, "Rd  ", double(c[0]) / 257.0);
        setValue(*cls, "Grn ", double(c[1]) / 257.0);
        setValue(*cls, "Bl  ", double(c[2]) / 257.0);
        break;
    case 4:
        cls = makeContainerNode("CMYC");
        // Ink is stored inverted: 65535 gives 0 percent and 0 gives 100 percent.
        setValue(*cls, "Cyn ", (65535.0 - c[0]) / 655.35);
        setValue(*cls, "Mgnt", (65535.0 - c[1]) / 655.35);
        setValue(*cls, "Ylw ", (65535.0 - c[2]) / 655.35);
        setValue(*cls, "Blck", (65535.0 - c[3]) / 655.35);
        break;
    case 9:
        cls = makeContainerNode("LbCl");
        setValue(*cls, "Lmnc", double(c[0]) / 100.0);
        // The two colour axes are signed while lightness is not: a stored 65336 is -200 as 16 bits
        // and gives -2.0.
        setValue(*cls, "A   ", double(std::int16_t(c[1])) / 100.0);
        setValue(*cls, "B   ", double(std::int16_t(c[2])) / 100.0);
        break;
    default:
        // In other modes the item is left without a child, which legacyColour takes as no colour,
        // so the effect keeps its default.
        return;
    }
    item.addChild(cls);
}

// Stops at the first field that does not fit and returns false, keeping the values already set. A
// true result tells the caller that the reader stands just after the last field, ready for
// optional trailing ones.
bool readFields(RecordBytes& in, ContainerNode& record, std::initializer_list<FieldSpec> fields, int mode)
{
    for (const FieldSpec& f : fields) {
        switch (f.kind) {
        case U32:
            if (!in.fits(4))
                return false;
            setValue(record, f.name, in.u(4));
            break;
        case Fixed:
            if (!in.fits(4))
                return false;
            // The cast to signed must come before the division: 0xFFE20000 gives -30.0, where the
            // unsigned value would give 65506.0.
            setValue(record, f.name, double(std::int32_t(in.u(4))) / 65536.0);
            break;
        case Byte:
            if (!in.fits(1))
                return false;
            setValue(record, f.name, int(in.u(1)));
            break;
        case Key: {
            if (!in.fits(4))
                return false;
            if (in.u(4) != psdCode("8BIM"))
                break;
            if (!in.fits(4))
                return false;
            setValue(record, f.name, in.u(4));
            break;
        }
        case Colour: {
            // The whole colour is tested at once, because readColour reads its ten bytes without
            // checking.
            if (!in.fits(10))
                return false;
            ContainerNode::ptr_t item = makeContainerNode(QByteArray(f.name));
            readColour(in, *item, mode);
            record.setChild(item);
            break;
        }
        }
    }
    return true;
}

DataNode::ptr_t field(const ContainerNode& c, const char* name)
{
    // A missing node and an empty one both come back as null, so callers need a single test before
    // they replace a default.
    const DataNode::ptr_t d = c.getData(QByteArray(name));
    return nodeHasContent(d) ? d : DataNode::ptr_t();
}

// Mode and opacity over a new default combiner.
void legacyCombiner(LayerCombiner::ptr_t& slot, const ContainerNode& c, const char* modeKey,
                    const char* opacityKey, double scale)
{
    slot = LayerCombiner::ptr_t(new LayerCombiner);
    LayerCombiner* combiner = slot.data();
    if (const DataNode::ptr_t m = field(c, modeKey))
        combiner->SetMode(blendModeFromKey(m->valueAt(0).toUInt()));
    // The scale is the stored value of full opacity: 128 over 255 gives about 0.5, and 75 over 100
    // gives 0.75. Larger values are held at 1.
    if (const DataNode::ptr_t o = field(c, opacityKey))
        combiner->SetOpacity(float(std::clamp(nodeValueAsDouble(o) / scale, 0.0, 1.0)));
}

void legacyColour(const ContainerNode& c, const char* key, DataStorage::ColorExchange& out)
{
    const ContainerNode::ptr_t item = c.getChild(QByteArray(key));
    // Without a colour class inside the item, out keeps the value the effect was created with.
    if (nodeHasContent(item) && !item->children().empty())
        out = readColorDescriptor(*item);
}

void legacyAngle(const ContainerNode& c, std::int32_t& out, const PsdGlobalLight& light)
{
    // With the shared-light flag set, the record's own angle is not looked at, even when the
    // global angle is not finite; out then keeps its default.
    if (nodeValueAsInt(field(c, "UseAngleInAllEffects")) != 0) {
        if (std::isfinite(light.angle))
            out = roundClamped(light.angle, -360000, 360000);
        return;
    }
    if (const DataNode::ptr_t a = field(c, "Angle")) {
        const double v = nodeValueAsDouble(a);
        if (std::isfinite(v))
            out = roundClamped(wrapAngle180(v), -180, 180);
    }
}

void sizeField(const ContainerNode& c, const char* key, std::int32_t& out, int lo, int hi, double factor = 1.0)
{
    // The factor is applied before the clamp: a blur of 120 with factor 2 and a limit of 200
    // becomes 240 and then 200. A missing field leaves out alone.
    if (const DataNode::ptr_t d = field(c, key))
        out = roundClamped(nodeValueAsDouble(d) * factor, lo, hi);
}

// The record of key when it can make an effect; sets disabled.
const ContainerNode* usable(const ContainerNode& tree, const char* key, bool& disabled)
{
    const ContainerNode::ptr_t c = tree.getChild(QByteArray(key));
    if (!nodeHasContent(c))
        return nullptr;
    const DataNode::ptr_t enabled = field(*c, "Enabled");
    // A record that was cut off before its Enabled byte makes no effect at all, while one with
    // Enabled at 0 still makes an effect, marked as disabled.
    if (!enabled)
        return nullptr;
    disabled = nodeValueAsInt(enabled) == 0;
    // The tree holds the node; the pointer outlives this copy.
    return c.get();
}

void append(Layer& layer, LayerEffect* e, bool disabled)
{
    e->disabled = disabled;
    // Ownership passes to the shared pointer here, so the flag is set first and callers must not
    // delete e.
    layer.AddEffect(LayerEffect::ptr_t(e), -1);
}

// One body serves both shadows because their records share a layout and their parameters share
// member names. Values absent from the record stay as the new effect set them.
template <class Shadow> void buildShadow(Layer& layer, const ContainerNode& tree, const char* key,
                                         const PsdGlobalLight& light)
{
    bool disabled = false;
    const ContainerNode* c = usable(tree, key, disabled);
    if (!c)
        return;
    auto* e = new Shadow;
    auto& p = e->params;
    legacyCombiner(p.combiner, *c, "BlendMode", "Opacity", 255.0);
    legacyColour(*c, "Color", p.colour);
    legacyAngle(*c, p.angle, light);
    sizeField(*c, "Distance", p.distance, 0, 300);
    sizeField(*c, "Blur", p.size, 0, 300);
    append(layer, e, disabled);
}

template <class Glow> void buildGlow(Layer& layer, const ContainerNode& tree, const char* key)
{
    bool disabled = false;
    const ContainerNode* c = usable(tree, key, disabled);
    if (!c)
        return;
    auto* e = new Glow;
    auto& p = e->params;
    legacyCombiner(p.combiner, *c, "BlendMode", "Opacity", 255.0);
    legacyColour(*c, "Color", p.colour);
    sizeField(*c, "Blur", p.size, 0, 300);
    append(layer, e, disabled);
}

} // namespace

ContainerNode::ptr_t readLegacyEffects(const char* bytes, std::size_t size, int mode)
{
    ContainerNode::ptr_t tree = makeContainerNode();
    const auto* d = reinterpret_cast<const std::uint8_t*>(bytes);
    RecordBytes head(d, size, 0);
    if (!head.fits(4))
        return tree;
    // The first word is read only to reach the record count that follows it.
    head.u(2);
    const std::uint32_t count = head.u(2);
    std::size_t at = 4;
    for (std::uint32_t i = 0; i < count; ++i) {
        RecordBytes h(d, size, at);
        // The order of the tests matters: the signature is read only once all twelve header bytes
        // are known to fit.
        if (!h.fits(12) || h.u(4) != psdCode("8BIM"))
            break;
        const std::uint32_t key = h.u(4);
        const std::uint32_t recordSize = h.u(4);
        const std::size_t start = at + 12;
        // A record that claims more than the block holds is clipped to the block, so its fields
        // can still be read as far as they go.
        const std::size_t end = std::min<std::size_t>(size, start + std::size_t(recordSize));
        RecordBytes in(d, end, start);
        const char name[5] = {char(key >> 24), char(key >> 16), char(key >> 8), char(key), 0};
        ContainerNode::ptr_t record = makeContainerNode(QByteArray(name, 4));
        setValue(*record, "Size", recordSize);
        bool known = true;
        switch (key) {
        case psdCode("cmnS"):
            readFields(in, *record, {{"Version", U32}, {"Visible", Byte}}, mode);
            break;
        case psdCode("dsdw"):
        case psdCode("isdw"):
            // The fixed fields add up to 41 bytes: five of four bytes, a colour of ten, a key of
            // eight and three single bytes. Only a longer record carries the native colour.
            if (readFields(in, *record,
                           {{"Version", U32}, {"Blur", Fixed}, {"Intensity", Fixed}, {"Angle", Fixed},
                            {"Distance", Fixed}, {"Color", Colour}, {"BlendMode", Key}, {"Enabled", Byte},
                            {"UseAngleInAllEffects", Byte}, {"Opacity", Byte}},
                           mode) &&
                recordSize > 41)
                readFields(in, *record, {{"NativeColor", Colour}}, mode);
            break;
        case psdCode("oglw"):
        case psdCode("iglw"):
            // Here the fixed part is 32 bytes: 12 for the numbers, 10 for the colour, 8 for the
            // key and 2 single bytes.
            if (readFields(in, *record,
                           {{"Version", U32}, {"Blur", Fixed}, {"Intensity", Fixed}, {"Color", Colour},
                            {"BlendMode", Key}, {"Enabled", Byte}, {"Opacity", Byte}},
                           mode) &&
                recordSize > 32) {
                // The inner glow has an extra Invert byte before its native colour; reading it for
                // the outer glow would shift the colour by one byte.
                if (key == psdCode("iglw"))
                    readFields(in, *record, {{"Invert", Byte}, {"NativeColor", Colour}}, mode);
                else
                    readFields(in, *record, {{"NativeColor", Colour}}, mode);
            }
            break;
        case psdCode("bevl"):
            // The fixed part is 58 bytes: four numbers, two keys, two colours and six single
            // bytes, or 16 + 16 + 20 + 6.
            if (readFields(in, *record,
                           {{"Version", U32}, {"Angle", Fixed}, {"Strength", Fixed}, {"Blur", Fixed},
                            {"HighlightBlendMode", Key}, {"ShadowBlendMode", Key}, {"HighlightColor", Colour},
                            {"ShadowColor", Colour}, {"BevelStyle", Byte}, {"HightlightOpacity", Byte},
                            {"ShadowOpacity", Byte}, {"Enabled", Byte}, {"UseAngleInAllEffects", Byte},
                            {"UpOrDown", Byte}},
                           mode) &&
                recordSize > 58)
                readFields(in, *record, {{"RealHighlightColor", Colour}, {"RealShadowColor", Colour}}, mode);
            break;
        case psdCode("sofi"):
            readFields(in, *record,
                       {{"Version", U32}, {"BlendMode", Key}, {"Color", Colour}, {"Opacity", Byte},
                        {"Enabled", Byte}, {"NativeColor", Colour}},
                       mode);
            break;
        default:
            // Records of other kinds stay out of the tree, but their size still moves the walk on.
            known = false;
            break;
        }
        if (known) {
            tree->setChild(record);
        }
        // This comes after the record is stored, so a clipped last record is kept and only the
        // walk ends.
        if (start + std::size_t(recordSize) > size)
            break;
        at = start + std::size_t(recordSize);
    }
    return tree;
}

void buildLegacyEffects(Layer& layer, const ContainerNode& tree, const PsdGlobalLight& light)
{
    // The common record switches the layer's effects as a whole; without its Visible field the
    // layer's setting is not touched.
    const ContainerNode::ptr_t common = tree.getChild(QByteArrayLiteral("cmnS"));
    if (nodeHasContent(common))
        if (const DataNode::ptr_t visible = field(*common, "Visible"))
            layer.SetEffectsDisabled(nodeValueAsInt(visible) == 0);
    buildShadow<DropShadow>(layer, tree, "dsdw", light);
    buildShadow<InnerShadow>(layer, tree, "isdw", light);
    buildGlow<OuterGlow>(layer, tree, "oglw");
    buildGlow<InnerGlow>(layer, tree, "iglw");
    bool disabled = false;
    if (const ContainerNode* c = usable(tree, "bevl", disabled)) {
        const DataNode::ptr_t style = field(*c, "BevelStyle");
        const int kind = style ? nodeValueAsInt(style) : 0;
        // Styles 1 and 3 make an Emboss; the others, and a missing style, make a Bevel. The cast
        // gives both branches a common pointer type.
        BaseEmboss* e = kind == 1 || kind == 3 ? static_cast<BaseEmboss*>(new Emboss) : new Bevel;
        auto& p = e->params;
        // The odd spelling of the opacity key must match the one readLegacyEffects stores, or the
        // value is not found. Bevel opacities are scaled by 100, not by 255 as in the other
        // effects.
        legacyCombiner(p.highlightCombiner, *c, "HighlightBlendMode", "HightlightOpacity", 100.0);
        legacyCombiner(p.shadowCombiner, *c, "ShadowBlendMode", "ShadowOpacity", 100.0);
        legacyColour(*c, "HighlightColor", p.highlightColor);
        legacyColour(*c, "ShadowColor", p.shadowColor);
        legacyAngle(*c, p.angle, light);
        const DataNode::ptr_t up = field(*c, "UpOrDown");
        // A zero turns the light to the opposite side, so it must follow legacyAngle: 120 becomes
        // 300, which wraps to -60. A missing field leaves the angle as it is.
        if (up && nodeValueAsInt(up) == 0)
            p.angle = roundClamped(wrapAngle180(double(p.angle) + 180.0), -180, 180);
        sizeField(*c, "Blur", p.size, 1, 200, 2.0);
        append(layer, e, disabled);
    }
    bool off = false;
    if (const ContainerNode* c = usable(tree, "sofi", off)) {
        auto* e = new ColorOverlay;
        legacyCombiner(e->params.combiner, *c, "BlendMode", "Opacity", 255.0);
        legacyColour(*c, "Color", e->params.colour);
        append(layer, e, off);
    }
}

} // namespace Orvik::Document::FileFormat
