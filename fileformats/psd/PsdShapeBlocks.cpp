/*
 * Converts shape fills and strokes between the document's ShapeFill and ShapeStroke structures and
 * Photoshop descriptor trees. The readers take a parsed ContainerNode tree and look values up by
 * key, while the writers build a tree with the small helpers at the top and serialize it through
 * bodyOf. Colors and gradient stops are read by separate descriptor functions. The gradient writer
 * leaves out several settings that equal the reader's defaults, so a default changed on one side
 * has to change on the other. needsStrokeStyle reports whether a shape differs from the plain
 * stroke that those defaults describe.
 */
#include "fileformats/psd/PsdShapeBlocks.h"

#include "fileformats/FileFormatBase.h"
#include "fileformats/psd/PsdColorDescriptors.h"
#include "fileformats/psd/PsdDescriptor.h"
#include "fileformats/psd/PsdLayerRecord.h"

#include <QDebug>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>

namespace Orvik::Document::FileFormat {

namespace {

// Null and a node without data, children or attributes both count as absent. A container holding
// nothing but a Type attribute does count as content.
bool hasContent(const ContainerNode::ptr_t& c)
{
    return c && !(c->dataNodes().empty() && c->children().empty() && c->attributes().empty());
}

bool isPresent(const DataNode::ptr_t& d)
{
    return d && (!d->values().empty() || !d->attributes().empty());
}

// The data node is looked up by its unit name, so a value stored in another unit counts as not
// found and yields 0.0.
double unitValue(const ContainerNode& parent, const char* key, const char* unit, bool& found)
{
    const ContainerNode::ptr_t c = parent.getChild(QByteArray(key));
    // Cleared before the early return, because callers reuse one flag across several lookups and
    // would otherwise see the previous result.
    found = false;
    if (!hasContent(c))
        return 0.0;
    const DataNode::ptr_t d = c->getData(QByteArray(unit));
    found = isPresent(d);
    return found ? d->valueAt(0).toDouble() : 0.0;
}

// Works only for enumerations whose type name equals their key, as with the line cap and join
// types. The gradient "Type" key holds its value under "GrdT", so readGradientFillDescriptor looks
// that one up itself.
QByteArray enumValue(const ContainerNode& parent, const char* key)
{
    const ContainerNode::ptr_t c = parent.getChild(QByteArray(key));
    if (!hasContent(c))
        return QByteArray();
    const DataNode::ptr_t d = c->getData(QByteArray(key));
    return isPresent(d) ? d->valueAt(0).toByteArray() : QByteArray();
}

// The integer part, clamped to an unsigned 32-bit field; NaN is 0. A value
// a rounding step short of a whole number is that number: a width written
// as points and read back at the same resolution comes back a hair under.
std::uint32_t toField(double v)
{
    if (std::isnan(v) || v <= 0)
        return 0;
    // The tolerance is relative above 1 and absolute below it. 2.9999999999 is within 3e-9 of 3
    // and becomes 3, while 2.999 is not and is cut to 2.
    if (const double whole = std::round(v); std::fabs(v - whole) <= 1e-9 * std::max(1.0, whole))
        v = whole;
    // Converting an out-of-range double to an integer is undefined, so large values and infinity
    // saturate at the field's maximum.
    return v >= 4294967295.0 ? 0xFFFFFFFFu : std::uint32_t(v);
}

// The array reference of length 5 makes the compiler accept only four-character codes plus their
// terminator.
ContainerNode::ptr_t typed(const QByteArray& name, const char (&type)[5])
{
    ContainerNode::ptr_t c = makeContainerNode(name);
    c->setAttribute("Type", psdCode(type));
    return c;
}

void data(ContainerNode& parent, const QByteArray& name, const char (&type)[5], const QVariant& value)
{
    DataNode::ptr_t d = makeDataNode(name);
    d->setAttribute("Type", psdCode(type));
    d->setValue(value);
    parent.setData(d);
}

// A unit value is a child container whose single data node is named after the unit, the layout
// unitValue looks up. Plain values written by data() sit directly on the parent instead.
void unit(ContainerNode& parent, const QByteArray& name, const char* unitName, double value)
{
    ContainerNode::ptr_t c = typed(name, "UntF");
    DataNode::ptr_t d = makeDataNode(unitName);
    d->setValue(value);
    c->setData(d);
    parent.setChild(c);
}

// The chosen value is stored in a data node named after the enumeration type, not after the key.
// Where the two names are equal, enumValue can read it back.
void enumItem(ContainerNode& parent, const QByteArray& name, const QByteArray& enumType, const QByteArray& value)
{
    ContainerNode::ptr_t c = typed(name, "enum");
    DataNode::ptr_t d = makeDataNode(enumType);
    d->setValue(value);
    c->setData(d);
    parent.setChild(c);
}

// Compares dash lists with a tolerance of 0.01 per entry, so {4.005, 2} still matches {4, 2}.
// Lists of different length never match.
bool near(const std::vector<float>& d, std::initializer_list<float> want)
{
    if (d.size() != want.size())
        return false;
    std::size_t i = 0;
    for (float w : want)
        if (std::fabs(d[i++] - w) > 0.01f)
            return false;
    return true;
}

QByteArray bodyOf(const ContainerNode& cls)
{
    QByteArray out;
    // The serialized object follows four bytes that read as a big-endian 16. They are appended
    // singly because a C string would end at its first zero byte.
    out.append('\0').append('\0').append('\0').append('\x10');
    writeDescriptorObject(out, cls);
    return out;
}

} // namespace

// Changes nothing but the color, and leaves even that alone when the path is absent. The trailing
// space in "Clr " is part of the four-character key.
void readSolidFill(ShapeFill& fill, const ContainerNode& tree)
{
    const ContainerNode::ptr_t clr = tree.findPath("null/Clr ");
    if (hasContent(clr))
        fill.color = readColorDescriptor(*clr);
}

// Without a strokeStyle child nothing is touched. Otherwise the pen settings are reset first, so a
// key missing from the file gives the default and not a leftover value. The color and the two
// enabled flags are not reset and keep the caller's values when absent.
void readStrokeStyle(ShapeStroke& stroke, const ContainerNode& tree, bool& strokeEnabled, bool& fillEnabled)
{
    const ContainerNode::ptr_t s = tree.getChild(QByteArray("strokeStyle"));
    if (!hasContent(s))
        return;
    stroke.width = 1;
    stroke.style = Qt::SolidLine;
    stroke.cap = Qt::FlatCap;
    stroke.join = Qt::MiterJoin;
    stroke.opacity = 100;
    stroke.dashes.clear();
    if (const DataNode::ptr_t d = s->getData(QByteArray("strokeEnabled")); isPresent(d))
        strokeEnabled = d->valueAt(0).toBool();
    if (const DataNode::ptr_t d = s->getData(QByteArray("fillEnabled")); isPresent(d))
        fillEnabled = d->valueAt(0).toBool();
    // At 72 the conversion factor below is 1, so a block without a resolution has its point width
    // taken as the pixel width.
    double resolution = 72.0;
    if (const DataNode::ptr_t d = s->getData(QByteArray("strokeStyleResolution")); isPresent(d))
        resolution = d->valueAt(0).toDouble();
    bool found = false;
    const double width = unitValue(*s, "strokeStyleLineWidth", "#Pnt", found);
    // Points to pixels: 0.72 at a resolution of 300 gives 0.72 * 300 / 72 = 3. Other fractions are
    // cut, so 1.5 at 72 becomes 1.
    if (found)
        stroke.width = toField(width * resolution / 72.0);
    const QByteArray cap = enumValue(*s, "strokeStyleLineCapType");
    if (cap == "strokeStyleSquareCap")
        stroke.cap = Qt::SquareCap;
    else if (cap == "strokeStyleRoundCap")
        stroke.cap = Qt::RoundCap;
    const QByteArray join = enumValue(*s, "strokeStyleLineJoinType");
    if (join == "strokeStyleBevelJoin")
        stroke.join = Qt::BevelJoin;
    else if (join == "strokeStyleRoundJoin")
        stroke.join = Qt::RoundJoin;
    const double opacity = unitValue(*s, "strokeStyleOpacity", "#Prc", found);
    if (found)
        stroke.opacity = toField(opacity);
    if (const ContainerNode::ptr_t content = s->findPath("strokeStyleContent/solidColorLayer/Clr ");
        hasContent(content))
        stroke.color = readColorDescriptor(*content);
    const ContainerNode::ptr_t set = s->getChild(QByteArray("strokeStyleLineDashSet"));
    if (hasContent(set)) {
        std::vector<float> d;
        for (const ContainerNode::ptr_t& c : set->children()) {
            const DataNode::ptr_t v = c->getData(QByteArray("#Nne"));
            if (!isPresent(v))
                continue;
            double x = v->valueAt(0).toDouble();
            // NaN becomes 0 and the upper bound keeps the narrowing to float in range. The next
            // line lifts zero and negative lengths to 0.001, so stored dashes are positive.
            x = std::isnan(x) ? 0.0 : std::min(x, double(FLT_MAX));
            d.push_back(float(std::max(x, 0.001)));
        }
        // Known patterns become named pen styles and leave stroke.dashes empty; {5, 2} matches
        // none and is kept as a custom pattern. An empty list leaves the line solid. The patterns
        // have to stay equal to those in writeStrokeStyle, or a named style would come back as a
        // custom one.
        if (near(d, {4, 2}))
            stroke.style = Qt::DashLine;
        else if (near(d, {1, 2}))
            stroke.style = Qt::DotLine;
        else if (near(d, {4, 2, 1, 2}))
            stroke.style = Qt::DashDotLine;
        else if (near(d, {4, 2, 1, 2, 1, 2}))
            stroke.style = Qt::DashDotDotLine;
        else if (!d.empty()) {
            stroke.style = Qt::CustomDashLine;
            stroke.dashes = d;
        }
    }
}

// The mode switches to Gradient only once a non-empty "null" root is found. The layout is then
// reset, because writeGradientFillDescriptor omits settings that hold these same defaults.
void readGradientFillDescriptor(ShapeFill& fill, const ContainerNode& tree)
{
    const ContainerNode::ptr_t r = tree.getChild(QByteArray("null"));
    if (!hasContent(r))
        return;
    fill.mode = ShapeFill::Gradient;
    fill.alignWithLayer = true;
    GradientLayout& g = fill.layout;
    g.angle = 0;
    g.scale = 1.0;
    g.offsetX = g.offsetY = 0;
    g.reverse = false;
    g.dither = false;
    g.shape = GradientLayout::Linear;
    const auto flag = [&](const char* key, bool& out) {
        if (const DataNode::ptr_t d = r->getData(QByteArray(key)); isPresent(d))
            out = d->valueAt(0).toInt() != 0 || d->valueAt(0).toBool();
    };
    flag("Algn", fill.alignWithLayer);
    flag("Dthr", g.dither);
    flag("Rvrs", g.reverse);
    const auto finiteOr0 = [](double v) { return std::isfinite(v) ? v : 0.0; };
    bool found = false;
    const double angle = unitValue(*r, "Angl", "#Ang", found);
    if (found)
        g.angle = finiteOr0(angle);
    if (const ContainerNode::ptr_t t = r->getChild(QByteArray("Type")); hasContent(t)) {
        const DataNode::ptr_t d = t->getData(QByteArray("GrdT"));
        const QByteArray v = isPresent(d) ? d->valueAt(0).toByteArray() : QByteArray();
        // "Angl" is a style value here, distinct from the "Angl" key that holds the rotation
        // above. Unknown or missing styles fall back to Linear.
        g.shape = v == "Rdl "   ? GradientLayout::Radial
                  : v == "Angl" ? GradientLayout::Angle
                  : v == "Rflc" ? GradientLayout::Reflected
                  : v == "Dmnd" ? GradientLayout::Diamond
                                : GradientLayout::Linear;
    }
    const double scale = unitValue(*r, "Scl ", "#Prc", found);
    // Percentages become factors, so 150 is stored as 1.5. The offsets below are scaled the same
    // way.
    if (found)
        g.scale = finiteOr0(scale) / 100.0;
    if (const ContainerNode::ptr_t o = r->findPath("Ofst/Pnt "); hasContent(o)) {
        // The flag is ignored here because a missing component already comes back as 0.0, which is
        // the default offset.
        g.offsetX = finiteOr0(unitValue(*o, "Hrzn", "#Prc", found)) / 100.0;
        g.offsetY = finiteOr0(unitValue(*o, "Vrtc", "#Prc", found)) / 100.0;
    }
    readGradientDescriptor(fill.gradient, *r);
}

// The fill is needed as well because its on or off state is recorded in this block as fillEnabled.
QByteArray writeStrokeStyle(const ShapeFill& fill, const ShapeStroke& stroke, double resolution)
{
    // Written as a negated comparison so that NaN is caught too. The width below is divided by
    // this value, so zero must not get through.
    if (!(resolution > 0) || !std::isfinite(resolution))
        resolution = 72.0;
    ContainerNode::ptr_t s = typed("strokeStyle", "Objc");
    data(*s, "strokeStyleVersion", "long", 2u);
    data(*s, "strokeEnabled", "bool", stroke.mode != 0);
    data(*s, "fillEnabled", "bool", fill.mode != 0);
    data(*s, "strokeStyleMiterLimit", "doub", 100.0);
    data(*s, "strokeStyleScaleLock", "bool", false);
    data(*s, "strokeStyleStrokeAdjust", "bool", false);
    data(*s, "strokeStyleResolution", "doub", resolution);
    // Pixels to points: 3 at a resolution of 300 is written as 0.72. readStrokeStyle undoes this
    // with the resolution stored just above, so the two values must agree.
    unit(*s, "strokeStyleLineWidth", "#Pnt", double(stroke.width) * 72.0 / resolution);
    unit(*s, "strokeStyleLineDashOffset", "#Pnt", 0.0);
    enumItem(*s, "strokeStyleLineCapType", "strokeStyleLineCapType",
             stroke.cap == Qt::SquareCap  ? "strokeStyleSquareCap"
             : stroke.cap == Qt::RoundCap ? "strokeStyleRoundCap"
                                          : "strokeStyleButtCap");
    enumItem(*s, "strokeStyleLineJoinType", "strokeStyleLineJoinType",
             stroke.join == Qt::BevelJoin   ? "strokeStyleBevelJoin"
             : stroke.join == Qt::RoundJoin ? "strokeStyleRoundJoin"
                                            : "strokeStyleMiterJoin");
    enumItem(*s, "strokeStyleLineAlignment", "strokeStyleLineAlignment", "strokeStyleAlignCenter");
    std::vector<float> dashes;
    switch (stroke.style) {
    case Qt::DashLine:
        dashes = {4, 2};
        break;
    case Qt::DotLine:
        dashes = {1, 2};
        break;
    case Qt::DashDotLine:
        dashes = {4, 2, 1, 2};
        break;
    case Qt::DashDotDotLine:
        dashes = {4, 2, 1, 2, 1, 2};
        break;
    case Qt::CustomDashLine:
        // Negative, tiny and NaN lengths are written as 0. The reader turns 0 into 0.001, which is
        // below 0.01 and is written as 0 again, so repeated saves do not drift.
        for (float d : stroke.dashes)
            dashes.push_back(d < 0.01f || std::isnan(d) ? 0.0f : d);
        break;
    case Qt::SolidLine:
        break;
    default:
        qCDebug(fileFormatLog()) << "Unknown Pen Style: " << int(stroke.style);
        break;
    }
    // A solid line, an unknown style or an empty custom list writes no dash set, which
    // readStrokeStyle takes as solid.
    if (!dashes.empty()) {
        ContainerNode::ptr_t set = typed("strokeStyleLineDashSet", "VlLs");
        // List entries are named by their index, "0", "1" and so on.
        for (std::size_t i = 0; i < dashes.size(); ++i)
            unit(*set, QByteArray::number(qulonglong(i)), "#Nne", double(dashes[i]));
        s->setChild(set);
    }
    enumItem(*s, "strokeStyleBlendMode", "BlnM", "Nrml");
    unit(*s, "strokeStyleOpacity", "#Prc", double(stroke.opacity));
    ContainerNode::ptr_t content = typed("strokeStyleContent", "Objc");
    ContainerNode::ptr_t solid = typed("solidColorLayer", "Objc");
    solid->setChild(writeColorDescriptor(stroke.color));
    content->setChild(solid);
    s->setChild(content);
    return bodyOf(*s);
}

QByteArray writeGradientFillDescriptor(const ShapeFill& fill)
{
    const GradientLayout& g = fill.layout;
    const auto rounded = [](double v) { return std::isfinite(v) ? std::round(v) : 0.0; };
    ContainerNode::ptr_t null = typed("null", "Objc");
    if (g.dither)
        data(*null, "Dthr", "bool", true);
    if (g.reverse)
        data(*null, "Rvrs", "bool", true);
    if (!fill.alignWithLayer)
        data(*null, "Algn", "bool", false);
    // Rounds to hundredths of a degree: 45.678 is written as 45.68, while 0.004 rounds to 0 and is
    // left out.
    const double angle = rounded(g.angle * 100.0);
    if (angle != 0)
        unit(*null, "Angl", "#Ang", angle / 100.0);
    // Indexed by the shape value, so the order must follow the GradientLayout enumerators and the
    // bound below must name the last one.
    static const char* const kStyles[] = {"Lnr ", "Rdl ", "Angl", "Rflc", "Dmnd"};
    ContainerNode::ptr_t type = typed("Type", "enum");
    if (g.shape <= GradientLayout::Diamond) {
        DataNode::ptr_t d = makeDataNode("GrdT");
        d->setValue(QByteArray(kStyles[g.shape]));
        type->setData(d);
    } else {
        qCDebug(fileFormatLog()) << "Unknown Gradient Type: " << int(g.shape);
    }
    null->setChild(type);
    // The scale is kept to whole percent, so 1.254 is written as 125. Exactly 100 is omitted as
    // the default.
    const double scale = rounded(g.scale * 100.0);
    if (scale != 100)
        unit(*null, "Scl ", "#Prc", scale);
    // An offset counts as zero below half a thousandth of a percent. If either component passes,
    // both are written, and unrounded.
    if (rounded(g.offsetX * 100000.0) != 0 || rounded(g.offsetY * 100000.0) != 0) {
        ContainerNode::ptr_t ofst = typed("Ofst", "Objc");
        ContainerNode::ptr_t pnt = typed("Pnt ", "Objc");
        unit(*pnt, "Hrzn", "#Prc", g.offsetX * 100.0);
        unit(*pnt, "Vrtc", "#Prc", g.offsetY * 100.0);
        ofst->setChild(pnt);
        null->setChild(ofst);
    }
    ContainerNode::ptr_t grad = typed("Grad", "Objc");
    ContainerNode::ptr_t grdn = typed("Grdn", "Objc");
    data(*grdn, "Nm  ", "TEXT", QStringLiteral("Custom"));
    data(*grdn, "Intr", "doub", 4096.0);
    enumItem(*grdn, "GrdF", "GrdF", "CstS");
    // A stop may enable color, opacity or both, so the two go into separate lists. The maps sort
    // by location and keep one entry per location, the later stop winning.
    std::map<std::int64_t, DataStorage::ColorExchange> colors;
    std::map<std::int64_t, std::int32_t> opacities;
    for (const auto& stop : fill.gradient.stops) {
        // Positions are clamped to 0..1 and scaled to 0..4096: 0.5 becomes 2048, 1.2 becomes 4096,
        // and a non-finite position becomes 0. Clamping first also keeps the later conversion to
        // unsigned in range.
        const std::int64_t at = std::int64_t(std::isfinite(stop.position)
                                                 ? std::round(double(std::clamp(stop.position, 0.0f, 1.0f)) * 4096.0)
                                                 : 0.0);
        if (stop.colorEnabled)
            colors[at] = stop.color;
        if (stop.opacityEnabled)
            opacities[at] = stop.opacity;
    }
    ContainerNode::ptr_t clrs = typed("Clrs", "VlLs");
    int i = 0;
    for (const auto& [at, color] : colors) {
        ContainerNode::ptr_t entry = typed(QByteArray::number(i++), "Objc");
        ContainerNode::ptr_t clrt = typed("Clrt", "Objc");
        data(*clrt, "Lctn", "long", std::uint32_t(at));
        data(*clrt, "Mdpn", "long", 50u);
        clrt->setChild(writeColorDescriptor(color));
        enumItem(*clrt, "Type", "Clry", "UsrS");
        entry->setChild(clrt);
        clrs->setChild(entry);
    }
    ContainerNode::ptr_t trns = typed("Trns", "VlLs");
    // Numbering restarts because the opacity list is indexed independently of the color list.
    i = 0;
    for (const auto& [at, opacity] : opacities) {
        ContainerNode::ptr_t entry = typed(QByteArray::number(i++), "Objc");
        ContainerNode::ptr_t t = typed("TrnS", "Objc");
        data(*t, "Lctn", "long", std::uint32_t(at));
        data(*t, "Mdpn", "long", 50u);
        unit(*t, "Opct", "#Prc", double(opacity));
        entry->setChild(t);
        trns->setChild(entry);
    }
    grdn->setChild(clrs);
    grdn->setChild(trns);
    grad->setChild(grdn);
    null->setChild(grad);
    return bodyOf(*null);
}

// Places the color directly under a "null" root, where readSolidFill begins its lookup.
QByteArray writeSolidColorDescriptor(const DataStorage::ColorExchange& color)
{
    ContainerNode::ptr_t null = typed("null", "Objc");
    null->setChild(writeColorDescriptor(color));
    return bodyOf(*null);
}

// False only when the stroke is off, its settings match the defaults set by readStrokeStyle, its
// color is black and the fill is on. A width of 2 alone is enough to need the block, and so is a
// disabled fill, since fillEnabled is stored there.
bool needsStrokeStyle(const ShapeFill& fill, const ShapeStroke& stroke)
{
    DataStorage::ColorExchange black{DataStorage::ColorSpace_RGB};
    black.values[0] = black.values[1] = black.values[2] = 0.0f;
    black.values[3] = 1.0f;
    const bool plain = stroke.mode == 0 && stroke.style == Qt::SolidLine && stroke.cap == Qt::FlatCap &&
                       stroke.join == Qt::MiterJoin && stroke.width == 1 && stroke.opacity == 100 &&
                       stroke.color.isEqual(black, false) && fill.mode != 0;
    return !plain;
}

} // namespace Orvik::Document::FileFormat
