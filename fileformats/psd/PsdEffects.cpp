// Object-based layer effects: the descriptor tree of a layer's styles read
// into the document's effect kinds and built back from them. The key table
// is one: the reader and the writer below name the same keys and units.

#include "fileformats/psd/PsdEffects.h"

#include "document/Layer.h"
#include "document/blending/LayerCombiner.h"
#include "document/effects/BaseEmboss.h"
#include "document/effects/ColorOverlay.h"
#include "document/effects/ColorStroke.h"
#include "document/effects/DropShadow.h"
#include "document/effects/InnerGlow.h"
#include "document/effects/InnerShadow.h"
#include "document/effects/OuterGlow.h"
#include "document/effects/Satin.h"
#include "fileformats/FileFormatBase.h"
#include "fileformats/psd/PsdBlendKeys.h"
#include "fileformats/psd/PsdColorDescriptors.h"
#include "fileformats/psd/PsdLayerRecord.h"

#include <QHash>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <cstring>

namespace Orvik::Document::FileFormat {

using DataStorage::ColorExchange;

// Tree accessors.

bool nodeValueAsBool(const DataNode::ptr_t& node, int i)
{
    // A null node reads as false, so an absent flag looks the same as one stored as false; callers
    // that must tell them apart test nodeHasContent() first, as EffectReader::flag() does.
    return node ? node->valueAt(i).toBool() : false;
}

QByteArray nodeValueAsByteArray(const DataNode::ptr_t& node, int i)
{
    return node ? node->valueAt(i).toByteArray() : QByteArray();
}

double nodeValueAsDouble(const DataNode::ptr_t& node, int i)
{
    return node ? node->valueAt(i).toDouble() : 0.0;
}

// Doubles are rounded half up, so 2.5 gives 3 and -2.5 gives -2. NaN, the infinities and a null
// node give 0.
int nodeValueAsInt(const DataNode::ptr_t& node, int i)
{
    if (!node)
        return 0;
    const QVariant v = node->valueAt(i);
    if (v.userType() == QMetaType::Double || v.userType() == QMetaType::Float) {
        const double d = v.toDouble();
        if (!std::isfinite(d))
            return 0;
        // Clamped before the cast, because converting a double outside the range of int is
        // undefined behaviour.
        return int(std::clamp(std::floor(d + 0.5), -2147483648.0, 2147483647.0));
    }
    return v.toInt();
}

int nodeValueCount(const DataNode::ptr_t& node)
{
    return node ? int(node->values().size()) : 0;
}

// A name alone does not count as content: a null node and a node with only a name are both empty.
// One attribute is enough, so a container from typedNode() has content even before it gets
// children.
bool nodeHasContent(const ContainerNode::ptr_t& node)
{
    return node && !(node->attributes().empty() && node->dataNodes().empty() && node->children().empty());
}

bool nodeHasContent(const DataNode::ptr_t& node)
{
    return node && !(node->attributes().empty() && node->values().empty());
}

bool nodeIsEmpty(const ContainerNode::ptr_t& node)
{
    return !nodeHasContent(node);
}

// A null key matches only an empty name. Lengths are compared first, so memcmp stays inside both
// buffers, and padding spaces count: "Md" does not equal "Md  ".
bool keyEquals(const QByteArray& name, const char* key)
{
    if (!key)
        return name.isEmpty();
    const std::size_t n = std::strlen(key);
    return std::size_t(name.size()) == n && std::memcmp(name.constData(), key, n) == 0;
}

// Brings an angle into -180..180, both ends included: 270 becomes -90, 540 becomes 180, and -180
// stays as it is. Non-finite input comes back unchanged, so callers have to test for it
// themselves.
double wrapAngle180(double x)
{
    if (!std::isfinite(x))
        return x;
    // fmod keeps the sign of x and leaves a value strictly between -360 and 360, so a single turn
    // added or removed below is enough.
    double r = std::fmod(x, 360.0);
    if (r < -180.0)
        r += 360.0;
    else if (r > 180.0)
        r -= 360.0;
    return r;
}

// Rounds halves away from zero within lo..hi. NaN counts as 0 and is then clamped too, so with lo
// = 1 it gives 1; an infinity lands on the nearer bound.
int roundClamped(double v, int lo, int hi)
{
    if (std::isnan(v))
        v = 0.0;
    const double r = std::round(std::clamp(v, double(lo), double(hi)));
    return int(std::clamp(r, double(lo), double(hi)));
}

namespace {

// Keys are string literals: their bytes are used in place, not copied.
QByteArray effectKey(const char* key)
{
    // The array and its implicitly shared copies point at key itself, so key must outlive them
    // all. Passing the buffer of a temporary here would leave node names dangling.
    return QByteArray::fromRawData(key, int(std::strlen(key)));
}

const QByteArray& effectTypeKey()
{
    static const QByteArray key("Type");
    return key;
}

// Effect import.

class EffectReader {
public:
    // Keeps a reference, so the container must outlive the reader. The methods that fill an out
    // parameter or a combiner leave it untouched when the key is absent, which lets the defaults
    // of a newly made effect stand; value() and enumeration() answer false and an empty array
    // instead.
    EffectReader(const ContainerNode& object) : m_O(object) {}

    // The number sits one level down: the container named key holds a data node named after its
    // unit. A value stored under another unit is therefore not found and counts as absent.
    bool unit(const char* key, const char* unitName, double& out) const
    {
        const DataNode::ptr_t d = m_O.getChild(effectKey(key))->getData(effectKey(unitName));
        if (!nodeHasContent(d))
            return false;
        out = nodeValueAsDouble(d);
        return true;
    }
    // Values outside lo..hi are pulled in rather than refused: a "Dstn" of 5000 with the limits 0
    // and 3000 gives 3000. Despite the name, unitName also lets it read percentages, as "Inpr" and
    // "srgR" need.
    void pixels(const char* key, std::int32_t& out, int lo, int hi, const char* unitName = "#Pxl") const
    {
        double v;
        if (unit(key, unitName, v))
            out = roundClamped(v, lo, hi);
    }
    void angle(const char* key, std::int32_t& out) const
    {
        double v;
        // The finite test matters because wrapAngle180() passes infinities through and
        // roundClamped() would then turn them into 180 or -180; this way the old angle stays.
        if (unit(key, "#Ang", v) && std::isfinite(v))
            out = roundClamped(wrapAngle180(v), -180, 180);
    }
    void opacity(const char* key, LayerCombiner& c) const
    {
        double v;
        // Percent becomes a fraction, so 75 gives 0.75. NaN is handled apart because std::clamp
        // would let it through.
        if (unit(key, "#Prc", v))
            c.SetOpacity(std::isnan(v) ? 0.0f : float(std::clamp(v / 100.0, 0.0, 1.0)));
    }
    QByteArray enumeration(const char* key, const char* type) const
    {
        return nodeValueAsByteArray(m_O.getChild(effectKey(key))->getData(effectKey(type)));
    }
    void mode(const char* key, LayerCombiner& c) const
    {
        const DataNode::ptr_t d = m_O.getChild(effectKey(key))->getData(QByteArrayLiteral("BlnM"));
        if (nodeHasContent(d))
            c.SetMode(blendModeFromDescriptor(nodeValueAsByteArray(d)));
    }
    void flag(const char* key, bool& out) const
    {
        const DataNode::ptr_t d = m_O.getData(effectKey(key));
        if (nodeHasContent(d))
            out = nodeValueAsBool(d);
    }
    // An absent key reads as false, so without "uglg" an effect uses its own angle.
    bool value(const char* key) const { return nodeValueAsBool(m_O.getData(effectKey(key))); }
    void color(const char* key, ColorExchange& out) const
    {
        const ContainerNode::ptr_t c = m_O.getChild(effectKey(key));
        if (nodeHasContent(c))
            out = readColorDescriptor(*c);
    }
    void contour(const char* key, EffectsContour& out) const
    {
        const ContainerNode::ptr_t c = m_O.getChild(effectKey(key));
        if (nodeHasContent(c))
            readContourDescriptor(*c, out);
    }
    void noise(EffectsContour& out) const
    {
        const DataNode::ptr_t d = m_O.getChild(QByteArrayLiteral("Nose"))->getData(QByteArrayLiteral("#Prc"));
        // The percentage is rounded before it is clamped: 12.5 gives 13 and 140 gives 100.
        if (nodeHasContent(d))
            out.Noise = std::clamp(nodeValueAsInt(d), 0, 100);
    }
    // The first stop with a colour of the object's "Grad".
    void gradientColor(ColorExchange& out) const
    {
        // The effects hold one colour, so a gradient is reduced to a single stop. If no stop has a
        // colour enabled, out keeps what it had.
        DataStorage::GradientData g;
        readGradientDescriptor(g, m_O);
        for (const auto& stop : g.stops)
            if (stop.colorEnabled) {
                out = stop.color;
                return;
            }
    }
    // The global light when "uglg" is set, else "lagl".
    void lightAngle(std::int32_t& out, const PsdGlobalLight& light) const
    {
        // Once "uglg" is set, "lagl" is not looked at, even if the global angle is not finite; out
        // then keeps its value. The global angle is only clamped, not wrapped, so 270 stays 270
        // here while a "lagl" of 270 becomes -90.
        if (value("uglg")) {
            if (std::isfinite(light.angle))
                out = roundClamped(light.angle, -360000, 360000);
            return;
        }
        angle("lagl", out);
    }

private:
    const ContainerNode& m_O;
};

// A new default combiner in slot, for editing.
LayerCombiner& freshCombiner(LayerCombiner::ptr_t& slot)
{
    // Replaces whatever the slot held, so blend mode and opacity start from the defaults of
    // LayerCombiner. The reference handed back is good only while the slot keeps this combiner.
    slot = LayerCombiner::ptr_t(new LayerCombiner);
    return *slot.data();
}

// Works for any parameter type with a combiner and a colour. The trailing spaces in "Md  " and
// "Clr " belong to the keys.
template <class Params> void readCommon(const EffectReader& in, Params& p)
{
    LayerCombiner& c = freshCombiner(p.combiner);
    in.mode("Md  ", c);
    in.opacity("Opct", c);
    in.color("Clr ", p.colour);
}

LayerEffect* readShadow(const EffectReader& in, bool drop, const PsdGlobalLight& light)
{
    // One generic lambda serves both shadow kinds, whose parameter types differ mainly in spread
    // against choke; both are read from the same key, "Ckmt".
    const auto fill = [&](auto& p) {
        readCommon(in, p);
        in.lightAngle(p.angle, light);
        in.pixels("Dstn", p.distance, 0, 3000);
        // decltype(p) is a reference type here, so without decay_t the comparison would fail for
        // both kinds. The untaken branch is not instantiated, which is why it may name a member
        // that the other type lacks.
        if constexpr (std::is_same_v<std::decay_t<decltype(p)>, DropShadow::EffectParams>)
            in.pixels("Ckmt", p.spread, 0, 100);
        else
            in.pixels("Ckmt", p.choke, 0, 100);
        in.pixels("blur", p.size, 0, 250);
        if constexpr (std::is_same_v<std::decay_t<decltype(p)>, DropShadow::EffectParams>)
            in.flag("layerConceals", p.layerKnocks);
        in.noise(p.contour);
        in.flag("AntA", p.contour.Antialias);
        in.contour("TrnS", p.contour);
    };
    if (drop) {
        auto* e = new DropShadow;
        fill(e->params);
        return e;
    }
    auto* e = new InnerShadow;
    fill(e->params);
    return e;
}

template <class Glow> LayerEffect* readGlow(const EffectReader& in)
{
    auto* e = new Glow;
    auto& p = e->params;
    readCommon(in, p);
    // Must follow readCommon(): a gradient stop then overrides the "Clr " colour, and without a
    // usable stop the "Clr " colour remains.
    in.gradientColor(p.colour);
    if constexpr (std::is_same_v<Glow, OuterGlow>)
        in.pixels("Ckmt", p.spread, 0, 100);
    else
        in.pixels("Ckmt", p.choke, 0, 100);
    in.pixels("blur", p.size, 0, 250);
    in.pixels("Inpr", p.range, 0, 100, "#Prc");
    in.noise(p.contour);
    in.flag("AntA", p.contour.Antialias);
    in.contour("TrnS", p.contour);
    return e;
}

LayerEffect* readSatin(const EffectReader& in)
{
    auto* e = new Satin;
    auto& p = e->params;
    readCommon(in, p);
    // Satin takes its own "lagl" directly and does not consult the global light. Its contour also
    // has a key of its own, "MpgS", where the shadows and glows use "TrnS".
    in.angle("lagl", p.angle);
    in.pixels("Dstn", p.distance, 0, 300);
    in.pixels("blur", p.size, 0, 300);
    in.flag("Invr", p.invert);
    in.flag("AntA", p.contour.Antialias);
    in.contour("MpgS", p.contour);
    return e;
}

LayerEffect* readStroke(const EffectReader& in)
{
    auto* e = new ColorStroke;
    auto& p = e->params;
    readCommon(in, p);
    // A gradient is looked for only when the paint type is "GrFl"; for other paint types the
    // colour from "Clr " stands.
    if (in.enumeration("PntT", "FrFl") == "GrFl")
        in.gradientColor(p.colour);
    const QByteArray style = in.enumeration("Styl", "FStl");
    // Any other style, a missing one included, means Centre.
    p.position = style == "InsF" ? LayerEffect::Inside : style == "OutF" ? LayerEffect::Outside : LayerEffect::Centre;
    in.pixels("Sz  ", p.size, 0, 200);
    return e;
}

LayerEffect* readEmboss(const EffectReader& in, const PsdGlobalLight& light)
{
    const QByteArray style = in.enumeration("bvlS", "BESl");
    // A missing or unknown style becomes a Bevel. The casts give the conditional one common type,
    // since Scarf*, Emboss* and Bevel* do not convert to each other.
    BaseEmboss* e = style == "OtrB" ? static_cast<BaseEmboss*>(new Scarf)
                    : style == "Embs" ? static_cast<BaseEmboss*>(new Emboss)
                                      : static_cast<BaseEmboss*>(new Bevel);
    auto& p = e->params;
    // Highlight and shadow each have a blend mode, colour and opacity, so readCommon() does not
    // fit and two separate combiners are filled.
    LayerCombiner& high = freshCombiner(p.highlightCombiner);
    in.mode("hglM", high);
    in.color("hglC", p.highlightColor);
    in.opacity("hglO", high);
    LayerCombiner& shadow = freshCombiner(p.shadowCombiner);
    in.mode("sdwM", shadow);
    in.color("sdwC", p.shadowColor);
    in.opacity("sdwO", shadow);
    // The global light replaces angle and altitude together, each only if it is finite; "lagl" and
    // "Lald" are then ignored.
    if (in.value("uglg")) {
        if (std::isfinite(light.angle))
            p.angle = roundClamped(light.angle, -360000, 360000);
        if (std::isfinite(light.altitude))
            p.altitude = roundClamped(light.altitude, -360000, 360000);
    } else {
        in.angle("lagl", p.angle);
        in.angle("Lald", p.altitude);
    }
    const QByteArray direction = in.enumeration("bvlD", "BESs");
    // Without "bvlD" the default direction stays; any value other than "In  " means down.
    if (!direction.isEmpty())
        p.isUp = direction == "In  ";
    in.pixels("blur", p.size, 1, 200);
    in.pixels("Sftn", p.smooth, 0, 50);
    in.pixels("srgR", p.depth, 1, 150, "#Prc");
    in.flag("antialiasGloss", p.contour.Antialias);
    in.contour("TrnS", p.contour);
    return e;
}

} // namespace

void importLayerEffect(Layer& layer, const ContainerNode& node, const PsdGlobalLight& light)
{
    const QByteArray& key = node.name();
    // The index in this table is the kind tested below and switched on, with 7 ("FrFX") handled by
    // the default case. Reordering or inserting keys means changing those numbers too.
    static const char* const kKeys[] = {"OrGl", "IrGl", "ebbl", "DrSh", "IrSh", "ChFX", "SoFi", "FrFX"};
    int kind = -1;
    for (int i = 0; i < 8; ++i)
        if (keyEquals(key, kKeys[i]))
            kind = i;
    if (kind < 0)
        return;
    // A single effect is wrapped twice under one name: the "DrSh" node holds a "DrSh" class
    // container. exportLayerEffects() builds the same shape.
    const ContainerNode::ptr_t child = node.getChild(key);
    const ContainerNode* object = child.get();
    // A list item comes as its class container already.
    if (nodeIsEmpty(child)) {
        // Only shadows, overlays and strokes can come from a list, the same four kinds that
        // listKey() knows. For glows, embosses and satin a missing inner container means there is
        // nothing to read.
        if (kind < 3 || kind == 5)
            return;
        object = &node;
    }
    const DataNode::ptr_t enab = object->getData(QByteArrayLiteral("enab"));
    // "enab" is required: an object without it is not taken as an effect at all.
    if (!nodeHasContent(enab))
        return;
    const bool enabled = nodeValueAsBool(enab);
    const DataNode::ptr_t present = object->getData(QByteArrayLiteral("present"));
    // An effect that is switched off is kept only when "present" says it exists; if "present" is
    // absent or false, it is skipped.
    if (!enabled && !(nodeHasContent(present) && nodeValueAsBool(present)))
        return;
    const EffectReader in(*object);
    LayerEffect* effect = nullptr;
    switch (kind) {
    case 0:
        effect = readGlow<OuterGlow>(in);
        break;
    case 1:
        effect = readGlow<InnerGlow>(in);
        break;
    case 2:
        effect = readEmboss(in, light);
        break;
    case 3:
    case 4:
        effect = readShadow(in, kind == 3, light);
        break;
    case 5:
        effect = readSatin(in);
        break;
    case 6: {
        auto* e = new ColorOverlay;
        readCommon(in, e->params);
        effect = e;
        break;
    }
    default:
        effect = readStroke(in);
        break;
    }
    effect->disabled = !enabled;
    layer.AddEffect(LayerEffect::ptr_t(effect), -1);
}

void importEffectsObject(Layer& layer, const ContainerNode& root, const PsdGlobalLight& light)
{
    // Without "masterFXSwitch" the layer keeps its current setting. The flag is inverted because
    // the file stores "on" and the layer stores "disabled".
    const DataNode::ptr_t master = root.getData(QByteArrayLiteral("masterFXSwitch"));
    if (nodeHasContent(master))
        layer.SetEffectsDisabled(!nodeValueAsBool(master));
    for (const ContainerNode::ptr_t& c : root.children()) {
        if (!c)
            continue;
        // Children that are neither lists nor known effects, such as "Scl ", also go to
        // importLayerEffect(), which ignores names outside its table.
        if (!c->name().contains("Multi")) {
            importLayerEffect(layer, *c, light);
            continue;
        }
        // Items are named by their decimal index; the last comes first.
        const std::vector<ContainerNode::ptr_t>& items = c->children();
        const std::size_t n = items.size();
        // The index saves a search through the list for each item. If two items share a name the
        // first one counts; the raw pointers stay valid because the list keeps its nodes
        // throughout.
        QHash<QByteArray, const ContainerNode*> byName;
        byName.reserve(int(n));
        for (const ContainerNode::ptr_t& item : items)
            if (item && !byName.contains(item->name()))
                byName.insert(item->name(), item.get());
        for (std::size_t i = 0; i < n; ++i) {
            // With three items the lookups are "2", "1", "0". A number with no item gives a null
            // pointer and is skipped, so gaps do not stop the import.
            const ContainerNode* item = byName.value(QByteArray::number(qulonglong(n - 1 - i)), nullptr);
            if (!item || item->children().empty())
                continue;
            const ContainerNode::ptr_t& cls = item->children().front();
            if (nodeHasContent(cls))
                importLayerEffect(layer, *cls, light);
        }
    }
}

void importLayerEffects(Layer& layer, const PsdLayerRecord& r, const PsdGlobalLight& light)
{
    // The trees are tried in this order and the first one with content decides alone, even if it
    // has no usable "null" root. This keeps effects from being added twice when a layer carries
    // several trees; the legacy block is read only when all three are empty.
    for (const ContainerNode::ptr_t* tree : {&r.multipleEffects, &r.effects, &r.objectEffects}) {
        if (!nodeHasContent(*tree))
            continue;
        const ContainerNode::ptr_t root = (*tree)->getChild(QByteArrayLiteral("null"));
        if (nodeHasContent(root))
            importEffectsObject(layer, *root, light);
        return;
    }
    if (nodeHasContent(r.legacyEffects))
        buildLegacyEffects(layer, *r.legacyEffects, light);
}

// Effect export.

namespace {

// The array reference accepts only literals of exactly four characters plus the terminator, so a
// type code of the wrong length does not compile.
ContainerNode::ptr_t typedNode(const QByteArray& name, const char (&type)[5])
{
    ContainerNode::ptr_t c = makeContainerNode(name);
    c->setAttribute(effectTypeKey(), psdCode(type));
    return c;
}

// Collects one effect's class container, with keys and units that mirror EffectReader. The write
// functions return the node pointer by value, so the tree outlives the writer.
class EffectWriter {
public:
    explicit EffectWriter(const QByteArray& cls) : m_C(typedNode(cls, "Objc")) {}

    const ContainerNode::ptr_t& node() const { return m_C; }
    void flag(const char* key, bool v)
    {
        DataNode::ptr_t d = makeDataNode(effectKey(key));
        d->setAttribute(effectTypeKey(), psdCode("bool"));
        d->setValue(v);
        m_C->setData(d);
    }
    // The type code goes on the container and the unit becomes the name of the data node inside,
    // the layout EffectReader::unit() looks for. In flag() the data node carries the type itself.
    void unit(const char* key, const char* unitName, double v)
    {
        ContainerNode::ptr_t c = typedNode(effectKey(key), "UntF");
        DataNode::ptr_t d = makeDataNode(effectKey(unitName));
        d->setValue(v);
        c->addData(d);
        m_C->addChild(c);
    }
    void enumeration(const char* key, const char* type, const QByteArray& value)
    {
        ContainerNode::ptr_t c = typedNode(effectKey(key), "enum");
        DataNode::ptr_t d = makeDataNode(effectKey(type));
        d->setValue(value);
        c->addData(d);
        m_C->addChild(c);
    }
    void mode(const char* key, const LayerCombiner::ptr_t& c)
    {
        // An effect without a combiner is written with mode 2; common() gives it 100 percent
        // opacity.
        enumeration(key, "BlnM", blendModeToDescriptor(c ? c->mode : 2));
    }
    void color(const char* key, const ColorExchange& color) { m_C->addChild(writeNamedColorDescriptor(effectKey(key), color)); }
    void contour(const char* key, const EffectsContour& contour)
    {
        // A linear contour is left out, and on reading an absent contour leaves the default in
        // place.
        if (contour.IsLinear())
            return;
        ContainerNode::ptr_t c = typedNode(effectKey(key), "Objc");
        writeContourDescriptor(*c, contour);
        m_C->addChild(c);
    }
    void header(const LayerEffect& e)
    {
        flag("enab", !e.disabled);
        // Needed for disabled effects: importLayerEffect() drops one with "enab" false unless
        // "present" is true.
        flag("present", true);
        flag("showInDialog", true);
    }
    template <class Params> void common(const Params& p)
    {
        mode("Md  ", p.combiner);
        color("Clr ", p.colour);
        // Opacity is a fraction in the document and a percentage in the file: 0.75 is written as
        // 75.
        unit("Opct", "#Prc", p.combiner ? double(p.combiner->opacity) * 100.0 : 100.0);
    }

private:
    ContainerNode::ptr_t m_C;
};

template <class Params> ContainerNode::ptr_t writeShadow(const LayerEffect& e, const Params& p, bool drop)
{
    EffectWriter w(drop ? "DrSh" : "IrSh");
    w.header(e);
    // The effect's own angle is written below, so the global light must be off or a reader would
    // ignore "lagl". An angle that came from the global light is thus stored as the effect's own.
    w.flag("uglg", false);
    if (drop)
        w.flag("layerConceals", true);
    w.flag("AntA", p.contour.Antialias);
    w.common(p);
    w.unit("lagl", "#Ang", p.angle);
    w.unit("Dstn", "#Pxl", p.distance);
    if constexpr (std::is_same_v<Params, DropShadow::EffectParams>)
        w.unit("Ckmt", "#Pxl", p.spread);
    else
        w.unit("Ckmt", "#Pxl", p.choke);
    w.unit("blur", "#Pxl", p.size);
    w.unit("Nose", "#Prc", p.contour.Noise);
    w.contour("TrnS", p.contour);
    return w.node();
}

template <class Params> ContainerNode::ptr_t writeGlow(const LayerEffect& e, const Params& p, bool outer)
{
    EffectWriter w(outer ? "OrGl" : "IrGl");
    w.header(e);
    w.flag("AntA", p.contour.Antialias);
    w.common(p);
    if constexpr (std::is_same_v<Params, OuterGlow::EffectParams>)
        w.unit("Ckmt", "#Pxl", p.spread);
    else
        w.unit("Ckmt", "#Pxl", p.choke);
    w.unit("blur", "#Pxl", p.size);
    w.unit("Inpr", "#Prc", p.range);
    w.unit("Nose", "#Prc", p.contour.Noise);
    w.contour("TrnS", p.contour);
    return w.node();
}

// Each cast relies on GetType() naming the real class. Types without a descriptor give a null
// pointer, which the caller has to check.
ContainerNode::ptr_t writeEffect(const LayerEffect& e)
{
    switch (e.GetType()) {
    case LayerEffect::TypeDropShadow:
        return writeShadow(e, static_cast<const DropShadow&>(e).params, true);
    case LayerEffect::TypeInnerShadow:
        return writeShadow(e, static_cast<const InnerShadow&>(e).params, false);
    case LayerEffect::TypeOuterGlow:
        return writeGlow(e, static_cast<const OuterGlow&>(e).params, true);
    case LayerEffect::TypeInnerGlow:
        return writeGlow(e, static_cast<const InnerGlow&>(e).params, false);
    case LayerEffect::TypeColorOverlay: {
        EffectWriter w("SoFi");
        w.header(e);
        w.common(static_cast<const ColorOverlay&>(e).params);
        return w.node();
    }
    case LayerEffect::TypeColorStroke: {
        const auto& p = static_cast<const ColorStroke&>(e).params;
        EffectWriter w("FrFX");
        w.header(e);
        w.flag("overprint", false);
        w.common(p);
        w.enumeration("Styl", "FStl", p.position == 1 ? "CtrF" : p.position == 2 ? "OutF" : "InsF");
        // The parameters hold one colour, so a stroke is always written as a solid one, even if
        // its colour was taken from a gradient on import.
        w.enumeration("PntT", "FrFl", "SClr");
        w.unit("Sz  ", "#Pxl", p.size);
        return w.node();
    }
    case LayerEffect::TypeSatin: {
        const auto& p = static_cast<const Satin&>(e).params;
        EffectWriter w("ChFX");
        w.header(e);
        w.flag("Invr", p.invert);
        w.flag("AntA", p.contour.Antialias);
        w.common(p);
        w.unit("lagl", "#Ang", p.angle);
        w.unit("Dstn", "#Pxl", p.distance);
        w.unit("blur", "#Pxl", p.size);
        w.contour("MpgS", p.contour);
        return w.node();
    }
    case LayerEffect::TypeBevel:
    case LayerEffect::TypeEmboss:
    case LayerEffect::TypeScarf: {
        const auto& p = static_cast<const BaseEmboss&>(e).params;
        // Rounds to whole percents, unlike common(): an opacity of 0.333 is written as 33. A
        // missing combiner counts as 100.
        const auto percent = [](const LayerCombiner::ptr_t& c) {
            return std::round(double(c ? c->opacity * 100.0f : 100.0f));
        };
        EffectWriter w("ebbl");
        w.header(e);
        w.flag("uglg", false);
        w.flag("antialiasGloss", false);
        w.flag("useShape", false);
        w.flag("useTexture", false);
        w.flag("antialiasGloss", p.contour.Antialias);
        const int type = e.GetType();
        w.enumeration("bvlS", "BESl", type == LayerEffect::TypeBevel ? "InrB" : type == LayerEffect::TypeScarf ? "OtrB" : "Embs");
        w.mode("hglM", p.highlightCombiner);
        w.color("hglC", p.highlightColor);
        w.unit("hglO", "#Prc", percent(p.highlightCombiner));
        w.mode("sdwM", p.shadowCombiner);
        w.color("sdwC", p.shadowColor);
        w.unit("sdwO", "#Prc", percent(p.shadowCombiner));
        w.unit("lagl", "#Ang", p.angle);
        w.unit("Lald", "#Ang", p.altitude);
        w.enumeration("bvlD", "BESs", p.isUp ? "In  " : "Out ");
        w.unit("blur", "#Pxl", p.size);
        w.unit("Sftn", "#Pxl", p.smooth);
        w.unit("srgR", "#Prc", p.depth);
        w.contour("TrnS", p.contour);
        return w.node();
    }
    default:
        return ContainerNode::ptr_t();
    }
}

// Every name here contains "Multi", which is how importEffectsObject() recognises a list. A null
// pointer means the type is only written singly.
const char* listKey(int type)
{
    switch (type) {
    case LayerEffect::TypeDropShadow:
        return "dropShadowMulti";
    case LayerEffect::TypeInnerShadow:
        return "innerShadowMulti";
    case LayerEffect::TypeColorOverlay:
        return "solidFillMulti";
    case LayerEffect::TypeColorStroke:
        return "frameFXMulti";
    default:
        return nullptr;
    }
}

// These three types are all written under the one key "ebbl", so a layer can save only one of
// them.
bool isEmbossKind(int type)
{
    return type == LayerEffect::TypeBevel || type == LayerEffect::TypeEmboss || type == LayerEffect::TypeScarf;
}

void warnDropped(const Layer& layer, const LayerEffect& e)
{
    qCWarning(fileFormatLog()) << "PSD: layer" << layer.GetName() << "keeps only one effect of type"
                               << e.GetType() << "; effect" << e.metaObject()->className() << "is not saved";
}

} // namespace

ContainerNode::ptr_t exportLayerEffects(const Layer& layer)
{
    const std::vector<LayerEffect::ptr_t>& effects = layer.GetEffects();
    if (layer.CountEffects(3) == 0)
        return ContainerNode::ptr_t();
    // The name matters: importLayerEffects() looks up its root under "null".
    ContainerNode::ptr_t root = typedNode(QByteArrayLiteral("null"), "Objc");
    {
        DataNode::ptr_t d = makeDataNode(QByteArrayLiteral("masterFXSwitch"));
        d->setAttribute("Type", psdCode("bool"));
        d->setValue(!(layer.GetFlags() & Layer::EffectsDisabled));
        root->setData(d);
        ContainerNode::ptr_t scale = typedNode(QByteArrayLiteral("Scl "), "UntF");
        DataNode::ptr_t v = makeDataNode(QByteArrayLiteral("#Prc"));
        v->setValue(100.0);
        scale->setData(v);
        root->setChild(scale);
    }
    // Groups of one type in order of first appearance; only some types may repeat.
    std::vector<std::vector<const LayerEffect*>> groups;
    std::vector<int> seen;
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const LayerEffect* e = effects[i].data();
        if (!e)
            continue;
        const int type = e->GetType();
        // A repeat of a type that allows several was already collected by the inner loop below, so
        // it is passed over silently; a repeat of any other type is lost and gets a warning. For
        // shadow A, stroke S, shadow B the groups are {A, B} and {S}.
        if (std::find(seen.begin(), seen.end(), type) != seen.end()) {
            if (!LayerEffect::AllowsMultiple(type))
                warnDropped(layer, *e);
            continue;
        }
        seen.push_back(type);
        groups.push_back({e});
        if (LayerEffect::AllowsMultiple(type))
            for (std::size_t j = i + 1; j < effects.size(); ++j)
                if (effects[j] && effects[j]->GetType() == type)
                    groups.back().push_back(effects[j].data());
    }
    int count = 0;
    bool embossWritten = false;
    const LayerEffect* emboss = nullptr;
    for (const auto& group : groups) {
        const LayerEffect& first = *group.front();
        const int type = first.GetType();
        if (isEmbossKind(type)) {
            // A bevel takes the place of any emboss kind before it. An emboss replaces an earlier
            // scarf but yields to an earlier bevel or emboss, and a scarf yields to those two as
            // well. The loser is reported either way.
            if (type != LayerEffect::TypeBevel && embossWritten) {
                warnDropped(layer, first);
                continue;
            }
            if (emboss)
                warnDropped(layer, *emboss);
            emboss = &first;
            embossWritten = embossWritten || type != LayerEffect::TypeScarf;
        }
        const ContainerNode::ptr_t cls = writeEffect(first);
        if (!cls)
            continue;
        const char* list = listKey(type);
        if (group.size() > 1 && list) {
            ContainerNode::ptr_t items = typedNode(QByteArray(list), "VlLs");
            const std::size_t n = group.size();
            for (std::size_t k = 0; k < n; ++k) {
                ContainerNode::ptr_t item = typedNode(QByteArray::number(qulonglong(k)), "Objc");
                // Items are stored in reverse: with three effects, "0" holds the last and "2" the
                // first, which the importer, starting at the highest number, reads first. The
                // first effect is already built as cls and is reused. The others share its type,
                // so writeEffect() has a case for them too.
                item->setChild(k == n - 1 ? cls : writeEffect(*group[n - 1 - k]));
                items->addChild(item);
            }
            root->setChild(items);
            // Every list member counts, so a list of three adds three and not one.
            count += int(n);
            continue;
        }
        // The wrapper repeats the name of the class container, because importLayerEffect() looks
        // for a child with the same name as its parent.
        ContainerNode::ptr_t single = typedNode(cls->name(), "Objc");
        single->setChild(cls);
        root->setChild(single);
        ++count;
    }
    DataNode::ptr_t n = makeDataNode(QByteArrayLiteral("numModifyingFX"));
    n->setAttribute("Type", psdCode("long"));
    n->setValue(count);
    root->setData(n);
    return root;
}

} // namespace Orvik::Document::FileFormat
