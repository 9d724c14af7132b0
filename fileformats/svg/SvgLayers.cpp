// The SVG node tree into layer structures and those into document layers:
// groups, the seven shape elements with their stroke and fill (colours and
// linear and radial gradients), images placed by their transform, and the
// drawing's content bounds.

#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/blending/LayerCombiner.h"
#include "document/layers/TransformRecord.h"
#include "fileformats/FileFormatBase.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/svg/SvgFileStruct.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"
#include "storage/VPaths.h"

#include <QColor>
#include <QDebug>
#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace Orvik::Document::FileFormat {

namespace {

using DataStorage::VPath;
using DataStorage::VPaths;
using ::Orvik::Detail::Matrix3x3;

// The control point distance, as a part of the radius, with which one cubic curve follows a
// quarter circle: 4/3 * (sqrt(2) - 1).
constexpr double kKappa = 0.5522847498307932;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// The largest width or height in pixels, 1048576, that a placed picture may cover;
// buildImageLayer() leaves larger ones out.
constexpr double kMaxImageSide = 1 << 20;

// A fraction from a file as a percentage: 0 to 100, NaN 0.
int percent(double v)
{
    // NaN passes through clamp unchanged, and turning it into an int would be undefined.
    if (!(v == v))
        return 0;
    return int(svgRoundHalfAway(std::clamp(v, 0.0, 1.0) * 100));
}

// Text that is no number, and infinities, count as 0, so an unreadable opacity makes its element
// fully transparent.
double toDouble(const QVariant& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0.0;
}

// Minimum and maximum where an undefined side takes the other value.
double minDefined(double a, double b)
{
    return std::isnan(a) ? b : std::isnan(b) ? a : std::min(a, b);
}
double maxDefined(double a, double b)
{
    return std::isnan(a) ? b : std::isnan(b) ? a : std::max(a, b);
}

// "path" is absent because contentBounds() measures it from its commands, not from these
// attributes.
bool isShapeElement(const QByteArray& name)
{
    return name == "rect" || name == "circle" || name == "ellipse" || name == "line" || name == "polyline" ||
           name == "polygon";
}

// The element's own "opacity", 1 when it gives none: the property
// inherits, and taking the inherited value would apply a group's twice.
double ownOpacity(const SvgNodeData& node)
{
    // A style declaration wins over the presentation attribute of the same name.
    auto it = node.declaredStyle.find("opacity");
    if (it == node.declaredStyle.end()) {
        it = node.styleAttributes.find("opacity");
        if (it == node.styleAttributes.end())
            return 1.0;
    }
    return toDouble(it->second);
}

// "visibility" inherits: the nearest value up the chain decides, and a
// hidden element draws nothing (its descendants may show again).
bool hiddenByVisibility(const SvgNodeData& node)
{
    // At each level the declaration is asked before the attribute. Other values, "inherit" among
    // them, pass the question on, so a "visible" child inside a hidden group is drawn.
    for (const SvgNodeData* n = &node; n; n = n->parent)
        for (const SvgNodeData::ValueMap* values : {&n->declaredAttributes, &n->attributes}) {
            const auto it = values->find("visibility");
            if (it == values->end())
                continue;
            const QByteArray v = it->second.toByteArray().trimmed();
            if (v == "hidden" || v == "collapse")
                return true;
            if (v == "visible")
                return false;
        }
    return false;
}

VPaths::PathPtr newPath(bool winding)
{
    auto p = VPaths::PathPtr::make();
    p.data()->setWindingFill(winding);
    return p;
}

bool windingRule(const SvgNodeData::Ptr& node)
{
    // Anything other than exactly "evenodd", a missing value included, means the nonzero winding
    // rule.
    return SvgNodeData::styleProperty(node, QByteArrayLiteral("fill-rule")).toByteArray() != "evenodd";
}

// The nearest value of a property that inherits but has no default: the
// element's own declaration or attribute, else its ancestors' ("inherit"
// passes the question on); empty when none gives one.
QVariant inheritedValue(const SvgNodeData& node, const char* name)
{
    for (const SvgNodeData* n = &node; n; n = n->parent)
        for (const SvgNodeData::ValueMap* values : {&n->declaredAttributes, &n->attributes})
            if (const auto it = values->find(name);
                it != values->end() && it->second.toByteArray().trimmed() != "inherit")
                return it->second;
    return {};
}

QVariantList lengthList(const QVariant& v)
{
    // A single length is not wrapped into a list; callers get an empty list and decide for
    // themselves.
    if (v.type() == QVariant::List)
        return v.toList();
    return {};
}

} // namespace

// ---------------------------------------------------------------- bounds

void SvgFileStruct::contentBounds(const SvgNodeData::Ptr& node, ::Orvik::Detail::RectT<double>& E)
{
    // Adds the element's box in document coordinates to E and then visits the children. Each
    // node's accumulated transform is already its total one, so E itself is never transformed on
    // the way.
    if (!node)
        return;
    const Matrix3x3 M = node->accumulatedTransform();
    const double em = toUserUnits(node->fontSize(), 100, 0);
    // The sides begin undefined, not at 0, so the origin is not drawn into the box of a shape that
    // lies elsewhere.
    double x0 = kNaN, y0 = kNaN, x1 = kNaN, y1 = kNaN;
    bool has = false;
    const auto addX = [&](double v) {
        x0 = minDefined(x0, v);
        x1 = maxDefined(x1, v);
    };
    const auto addY = [&](double v) {
        y0 = minDefined(y0, v);
        y1 = maxDefined(y1, v);
    };
    // Reads only what the element itself gives. When the attribute is missing, out keeps its
    // value, so radii that are not given stay 0 below.
    const auto value = [&](const char* name, double& out) {
        const auto it = node->attributes.find(name);
        if (it == node->attributes.end())
            return false;
        out = toUserUnits(it->second, 100, em);
        has = true;
        return true;
    };
    if (isShapeElement(node->name)) {
        double x = 0, y = 0, r = 0, rx = 0, ry = 0, v = 0;
        if (value("x", x))
            addX(x);
        if (value("y", y))
            addY(y);
        value("r", r);
        value("rx", rx);
        value("ry", ry);
        if (value("width", v))
            addX(x + v);
        if (value("height", v))
            addY(y + v);
        if (value("cx", v)) {
            // A circle gives r and an ellipse rx, and the one not given is 0, so the wider of the
            // two decides. With cx 50 and r 20 the box runs from 30 to 70.
            x0 = minDefined(x0, std::min(v - r, v - rx));
            x1 = maxDefined(x1, std::max(v + r, v + rx));
        }
        if (value("cy", v)) {
            y0 = minDefined(y0, std::min(v - r, v - ry));
            y1 = maxDefined(y1, std::max(v + r, v + ry));
        }
        for (const char* n : {"x1", "x2"})
            if (value(n, v))
                addX(v);
        for (const char* n : {"y1", "y2"})
            if (value(n, v))
                addY(v);
        if (const auto it = node->attributes.find("points"); it != node->attributes.end()) {
            has = true;
            const QVariantList list = lengthList(it->second);
            // Numbers are taken in pairs, and an odd last one is ignored.
            for (int i = 0; i + 1 < list.size(); i += 2) {
                addX(toUserUnits(list[i], 100, em));
                addY(toUserUnits(list[i + 1], 100, em));
            }
        }
    } else if (node->name == "path") {
        if (const auto it = node->attributes.find("d"); it != node->attributes.end()) {
            // Const: a loop over the temporary would detach it, copying every command.
            const QVariantList commands = it->second.toList();
            for (const QVariant& item : commands) {
                const auto c = item.value<SVG::Command>();
                // The index of the command's end point: the second point of a quadratic curve, the
                // third of a cubic one, otherwise the first. Control points are left out of the
                // box.
                const int at = c.command == 'Q' ? 1 : c.command == 'C' ? 2 : 0;
                // A command with too few points, such as one that carries none, adds nothing.
                if (c.points.size() <= at)
                    continue;
                has = true;
                addX(c.points[at].x);
                addY(c.points[at].y);
            }
        }
    }
    // A shape that defines one axis only adds nothing: its box has no extent there.
    if (has && !std::isnan(x0) && !std::isnan(y0) && std::isfinite(x0 + x1 + y0 + y1)) {
        // All four corners are mapped, because after a rotation or skew any of them may be the
        // outermost.
        const DPoint corners[4] = {M.map({x0, y0}), M.map({x0, y1}), M.map({x1, y0}), M.map({x1, y1})};
        // Whether E holds anything is kept apart from its emptiness: a flat
        // first shape (a horizontal line) must not be replaced by the next.
        if (!m_BoundsStarted) {
            E = {corners[0].x, corners[0].y, corners[0].x, corners[0].y};
            // The flag is a member, so it holds through the whole recursion. Nothing here clears
            // it, and a later walk goes on from the same box.
            m_BoundsStarted = true;
        }
        for (const DPoint& p : corners) {
            if (p.x < E.left)
                E.left = p.x;
            if (p.y < E.top)
                E.top = p.y;
            if (p.x > E.right)
                E.right = p.x;
            if (p.y > E.bottom)
                E.bottom = p.y;
        }
    }
    for (const SvgNodeData::Ptr& c : node->children)
        if (c && !c->name.isEmpty())
            contentBounds(c, E);
}

// ---------------------------------------------------------------- layer structures

SvgFileStruct::LayerPtr SvgFileStruct::buildLayerStruct(const SvgNodeData::Ptr& node, bool definition)
{
    // Chooses the builder by element name; an unknown element gives an empty result, which callers
    // skip. Text does not come through here, since one text element may give several layers and
    // addChildLayers() handles it.
    const QByteArray& n = node->name;
    // A link is a group whose content is drawn like any other.
    if (n == "svg" || n == "g" || n == "switch" || n == "use" || n == "a")
        return buildGroup(node);
    if (n == "defs")
        return buildDefinitionsGroup(node);
    // Definitions are still built: their outlines may be named by text paths.
    if (!definition && hiddenByVisibility(*node))
        return {};
    if (n == "path")
        return buildPath(node, definition);
    if (n == "rect")
        return buildRect(node, definition);
    if (n == "circle")
        return buildCircle(node, definition);
    if (n == "ellipse")
        return buildEllipse(node, definition);
    if (n == "line")
        return buildLine(node, definition);
    if (n == "polyline")
        return buildPolyline(node, definition);
    if (n == "polygon")
        return buildPolygon(node, definition);
    if (n == "image") {
        LayerPtr r = buildImage(node);
        if (r)
            r->opacity = ownOpacity(*node);
        return r;
    }
    return {};
}

void SvgFileStruct::registerDefinitionPaths(const SvgNodeData::Ptr& node, bool definition)
{
    // Builds elements only for the side effect in shapeDone(), which stores their outlines in
    // pathsById, and drops the results. Elements without an id are passed over, as nothing could
    // refer to them.
    const QByteArray& n = node->name;
    if (n == "svg" || n == "g" || n == "switch" || n == "use" || n == "a" || n == "defs") {
        for (const SvgNodeData::Ptr& c : node->children)
            if (c && !c->name.isEmpty() && c->name != "text")
                registerDefinitionPaths(c, false);
    } else if (!node->id.isEmpty() && n != "image") {
        // A picture registers nothing: it is not loaded only to be dropped.
        buildLayerStruct(node, definition);
    }
}

SvgFileStruct::LayerPtr SvgFileStruct::buildGroup(const SvgNodeData::Ptr& node)
{
    auto r = std::make_shared<SVGLayerStruct>();
    r->kind = SVGLayerStruct::Group;
    if (!node->id.isEmpty())
        r->name = valueText(node->id);
    r->opacity = ownOpacity(*node);
    addChildLayers(r, node);
    // A group in which nothing could be built gives no record, so empty groups vanish from the
    // bottom of the tree upwards.
    return r->children.empty() ? nullptr : r;
}

// The record keeps the definitions in the tree, but the document builders step over its kind.
// Building the children still registers their outlines by id.
SvgFileStruct::LayerPtr SvgFileStruct::buildDefinitionsGroup(const SvgNodeData::Ptr& node)
{
    auto r = std::make_shared<SVGLayerStruct>();
    r->kind = SVGLayerStruct::Definitions;
    r->name = QStringLiteral("Defs");
    r->opacity = 0;
    addChildLayers(r, node);
    return r->children.empty() ? nullptr : r;
}

void SvgFileStruct::addChildLayers(const LayerPtr& parent, const SvgNodeData::Ptr& node)
{
    for (const SvgNodeData::Ptr& c : node->children) {
        if (!c || c->name.isEmpty())
            continue;
        if (c->name == "text") {
            if (hiddenByVisibility(*c))
                continue;
            // One text element can give several layers, which join the parent at the element's
            // place in document order.
            for (LayerPtr& r : readText(c))
                parent->children.push_back(std::move(r));
            continue;
        }
        if (LayerPtr r = buildLayerStruct(c, false))
            parent->children.push_back(std::move(r));
    }
}

// ---------------------------------------------------------------- shapes

SvgFileStruct::LayerPtr SvgFileStruct::newShapeLayerStruct(const SvgNodeData::Ptr& node)
{
    // Sets up everything but the outline. The fill starts as none and gets its paint in
    // shapeDone(), once the path and its bounds exist.
    auto r = std::make_shared<SVGLayerStruct>();
    r->kind = SVGLayerStruct::Shapes;
    r->shapesData = ShapesLayer::DataPtr::make();
    ShapesLayer::sDataHolder* d = r->shapesData.data();
    d->paths = SharedPtr<VPaths>::make();
    if (!node->id.isEmpty())
        r->name = valueText(node->id);
    r->opacity = ownOpacity(*node);
    d->fill.mode = ShapeFill::None;
    // The opacity is set here for good; applyFillPaint() changes the mode and the paint but leaves
    // it alone.
    d->fill.opacity = percent(toDouble(node->styleProperty(QByteArrayLiteral("fill-opacity"))));
    d->stroke.color = DataStorage::ColorExchange(QColor(Qt::transparent));
    d->stroke.mode = 0;
    const QVariant s = strokeColor(node);
    // strokeColor() may return a variant that holds an invalid colour, so both the type and the
    // colour are tested before the stroke is switched on.
    if (s.isValid() && s.canConvert<QColor>() && s.value<QColor>().isValid()) {
        d->stroke.mode = 1;
        d->stroke.color = DataStorage::ColorExchange(s.value<QColor>());
    }
    const double em = toUserUnits(node->fontSize(), height, 0);
    // The stroke scales with the element's total transform (the root's
    // fitting to the document included), by its mean factor.
    const ::Orvik::Detail::Matrix3x3 t = node->accumulatedTransform();
    // The root of the determinant's size is the mean scale: a scaling by 2 and 8 gives sqrt(16) =
    // 4, so a stroke of 3 becomes 12 wide. A non-finite result falls back to the drawing's overall
    // scale.
    const double factor = std::sqrt(std::fabs(t(0, 0) * t(1, 1) - t(0, 1) * t(1, 0)));
    const double w = toUserUnits(node->styleProperty(QByteArrayLiteral("stroke-width")), width, em) *
                     (std::isfinite(factor) ? factor : scale);
    // NaN becomes 0, and the value is clamped before the cast, because casting a negative or too
    // large double to an unsigned integer is undefined.
    d->stroke.width = std::uint32_t(w == w ? svgRoundHalfAway(std::clamp(w, 0.0, kSvgMaxStrokeWidth)) : 0);
    // A stroke of no whole pixel paints nothing: the layer's pen is at least one pixel wide.
    if (d->stroke.width == 0)
        d->stroke.mode = 0;
    d->stroke.opacity =
        std::uint32_t(percent(toDouble(node->styleProperty(QByteArrayLiteral("stroke-opacity")))));
    d->stroke.style = Qt::SolidLine;
    const QByteArray cap = node->styleProperty(QByteArrayLiteral("stroke-linecap")).toByteArray();
    d->stroke.cap = cap == "round" ? Qt::RoundCap : cap == "square" ? Qt::SquareCap : Qt::FlatCap;
    const QByteArray join = node->styleProperty(QByteArrayLiteral("stroke-linejoin")).toByteArray();
    d->stroke.join = join == "round" ? Qt::RoundJoin : join == "bevel" ? Qt::BevelJoin : Qt::MiterJoin;
    // Must come after the width and the cap are final, as the dash lengths depend on both.
    if (d->stroke.mode == 1)
        readDashes(*node, std::isfinite(factor) ? factor : scale, em, d->stroke);
    return r;
}

// Works on the stroke as set up so far: every early return leaves it a solid line, and only a
// complete pattern at the end switches the style to dashes.
void SvgFileStruct::readDashes(const SvgNodeData& node, double factor, double em, ShapeStroke& stroke) const
{
    const QVariant array = inheritedValue(node, "stroke-dasharray");
    if (!array.isValid())
        return;
    QByteArray text = valueBytes(array);
    // Commas and runs of white space all become single blanks, so that one split reads either
    // notation.
    text.replace(',', ' ');
    text = text.simplified();
    if (text.isEmpty() || text == "none")
        return;
    // Percentages count against the viewport's diagonal over the root of two.
    const double diagonal = std::sqrt((width * width + height * height) / 2);
    std::vector<double> lengths;
    double total = 0;
    for (const QByteArray& part : text.split(' ')) {
        const SVG::Length l = svgParseLength(part, SVG::UnitUser);
        // Dashes are scaled by the same factor as the stroke's width, which keeps their proportion
        // to it.
        const double v = toUserUnits(QVariant::fromValue(l), diagonal, em) * factor;
        // A length that does not read or lies below zero voids the pattern.
        if (l.unit == SVG::UnitNone || !(v >= 0) || !std::isfinite(v))
            return;
        lengths.push_back(v);
        total += v;
    }
    // An empty dash still shows its caps as a dot; the toolkit draws
    // nothing for it, so it is given a hair's length. The empty dashes
    // and gaps that turning the pattern adds below stay empty.
    if (stroke.cap != Qt::FlatCap)
        for (std::size_t i = 0; i < lengths.size(); i += 2)
            if (lengths[i] == 0)
                lengths[i] = 1e-3 * std::max<std::uint32_t>(stroke.width, 1);
    // A pattern of zeros only could never advance along the path, so the line stays solid.
    if (!(total > 0) || !std::isfinite(total))
        return;
    // An odd count is repeated to make the pattern.
    if (lengths.size() % 2) {
        // The lengths 5 3 2 become 5 3 2 5 3 2, where the repeat swaps dashes and gaps, and the
        // period grows from 10 to 20.
        lengths.insert(lengths.end(), lengths.begin(), lengths.end());
        total *= 2;
    }
    // The pattern starts the offset's way into itself: it is turned so, and
    // a dash or gap cut in two is closed by an empty gap or dash.
    const QVariant offsetValue = inheritedValue(node, "stroke-dashoffset");
    double offset = 0;
    if (offsetValue.isValid()) {
        const SVG::Length l = svgParseLength(valueBytes(offsetValue), SVG::UnitUser);
        offset = toUserUnits(QVariant::fromValue(l), diagonal, em) * factor;
        // Only the part within one period matters. The remainder keeps its sign, so with a period
        // of 10 an offset of -3 becomes 7.
        offset = std::isfinite(offset) ? std::fmod(offset, total) : 0;
        if (offset < 0)
            offset += total;
    }
    if (offset > 0) {
        std::size_t i = 0;
        // Finds the entry in which the offset falls and leaves in offset how far into it. Rounding
        // may carry i to the end of the list, which the modulo below turns into the first entry.
        while (i < lengths.size() && offset >= lengths[i]) {
            offset -= lengths[i];
            ++i;
        }
        std::vector<double> turned(lengths.begin() + std::ptrdiff_t(i % lengths.size()), lengths.end());
        turned.insert(turned.end(), lengths.begin(), lengths.begin() + std::ptrdiff_t(i % lengths.size()));
        // With lengths 5 3 and offset 2 the first dash is cut into 3 and 2, giving 3 3 2. With
        // offset 6 the gap is cut, giving 2 5 1 that starts in a gap.
        if (offset > 0) {
            const double cut = turned.front();
            turned.front() = cut - offset;
            turned.push_back(offset);
        }
        // Starting in a gap: an empty dash comes first; a dash cut in two
        // needs an empty gap before its first part comes round again.
        if (i % 2)
            turned.insert(turned.begin(), 0.0);
        // An even count keeps dashes and gaps in step when the pattern repeats: 3 3 2 becomes 3 3
        // 2 0. The other example is 0 2 5 1 by now and needs nothing.
        if (turned.size() % 2)
            turned.push_back(0.0);
        lengths = std::move(turned);
    }
    const double pen = std::max<std::uint32_t>(stroke.width, 1);
    stroke.style = Qt::CustomDashLine;
    stroke.dashes.clear();
    // Qt counts dash patterns in pen widths, so 10 pixels with a pen of 4 become 2.5.
    for (const double v : lengths)
        stroke.dashes.push_back(float(v / pen));
}

QColor SvgFileStruct::currentColour(const SvgNodeData& node, const SvgNodeData* above) const
{
    // The node's own ancestors are asked first and then, when above is not null, the chain from
    // there. For gradient stops that is the gradient's place in the document.
    for (const SvgNodeData* start : {&node, above})
        for (const SvgNodeData* n = start; n; n = n->parent)
            for (const SvgNodeData::ValueMap* values : {&n->declaredAttributes, &n->attributes}) {
                const auto it = values->find("color");
                if (it == values->end() || !it->second.isValid())
                    continue;
                // A colour that does not parse counts as not given, and the search goes on up the
                // chain.
                const QColor c = svgParseColor(valueBytes(it->second).trimmed());
                if (c.isValid())
                    return c;
            }
    return QColor(Qt::black);
}

// The result is a plain colour or an empty variant for no stroke. A stroke that refers to a
// gradient takes the colour of its first stop.
QVariant SvgFileStruct::strokeColor(const SvgNodeData::Ptr& node)
{
    const QVariant v = node->styleProperty(QByteArrayLiteral("stroke"));
    if (v.type() == QVariant::Color)
        return v;
    if (v.type() != QVariant::ByteArray)
        return {};
    const QByteArray text = v.toByteArray();
    if (text == "currentColor")
        return currentColour(*node);
    // Colours arrive as QColor and were returned above, so text with a leading '#' is a reference
    // by id.
    if (!text.startsWith('#'))
        return {};
    const QByteArray id = text.mid(1);
    // An element near the node wins over the general lookup by id.
    SvgNodeData::Ptr found = node->findNearById(id);
    if (found)
        completeFromReference(found, id);
    else
        found = resolveReference(id);
    if (!found || !found->name.endsWith("Gradient"))
        return {};
    for (const SvgNodeData::Ptr& c : found->children)
        if (c && c->name == "stop")
            return svgParseColor(c->styleProperty(QByteArrayLiteral("stop-color")).toByteArray());
    return {};
}

double SvgFileStruct::geometry(const SvgNodeData::Ptr& node, const char* name, bool horizontal, double em) const
{
    if (!node->hasAttribute(name))
        return 0;
    const QVariant v = SvgNodeData::attribute(node, name);
    // Where the attribute holds a list of lengths, the first one counts.
    const QVariantList list = lengthList(v);
    // Percentages count against the viewport's width or height, as the horizontal flag says.
    const double d = toUserUnits(list.isEmpty() ? v : list.first(), horizontal ? width : height, em);
    return std::isfinite(d) ? d : 0;
}

// The last step of each shape builder, whose order matters: keep the outline by id, transform the
// paths, measure them, then choose the fill. The paths from firstPath on are the ones this element
// added.
void SvgFileStruct::shapeDone(const LayerPtr& r, const SvgNodeData::Ptr& node, std::size_t firstPath,
                              bool definition, bool fill)
{
    ShapesLayer::sDataHolder* d = r->shapesData.data();
    std::vector<VPaths::PathPtr>& paths = d->paths.data()->paths();
    if (!node->id.isEmpty()) {
        auto copies = SharedPtr<VPaths>::make();
        // The copies are deep and made before the transform below, so pathsById holds outlines in
        // the element's own coordinates.
        for (std::size_t i = firstPath; i < paths.size(); ++i)
            copies.data()->paths().push_back(VPaths::PathPtr::make(*paths[i]));
        pathsById[node->id] = copies;
    }
    // A definition keeps its own coordinates, since it is not drawn where it stands.
    if (!definition) {
        const Matrix3x3 m = node->accumulatedTransform();
        for (std::size_t i = firstPath; i < paths.size(); ++i)
            paths[i].detach()->transform(m, false);
    }
    if (!fill)
        return;
    // Measured after the transform, so the bounds are in document space, as fillPaint() expects.
    const DRect box = d->paths->boundingRect(true);
    // Limiting to half the int range keeps the difference of any two sides within an int. NaN
    // becomes 0.
    const auto clampInt = [](double v) {
        return v == v ? int(std::clamp(v, double(std::numeric_limits<int>::min() / 2),
                                       double(std::numeric_limits<int>::max() / 2)))
                      : 0;
    };
    // Rounded outwards to whole pixels: a box from 1.2 to 3.4 becomes 1 to 4.
    const ::Orvik::Detail::RectT<int> bounds(clampInt(std::floor(box.left)), clampInt(std::floor(box.top)),
                                    clampInt(std::ceil(box.right)), clampInt(std::ceil(box.bottom)));
    applyFillPaint(*d, fillPaint(node, bounds));
}

SvgFileStruct::LayerPtr SvgFileStruct::buildPath(const SvgNodeData::Ptr& node, bool definition)
{
    const bool winding = windingRule(node);
    LayerPtr r = newShapeLayerStruct(node);
    std::vector<VPaths::PathPtr>& paths = r->shapesData.data()->paths.data()->paths();
    // All subpaths stay in one path: the set would unite separate paths,
    // and an even-odd ring must keep its hole.
    VPaths::PathPtr current;
    // Whether a subpath has been started and not yet closed. Each 'M' sets it and 'Z' clears it.
    bool open = false;
    if (node->hasAttribute("d")) {
        const QVariantList commands = SvgNodeData::attribute(node, "d").toList();
        for (const QVariant& item : commands) {
            const auto c = item.value<SVG::Command>();
            // Points the command does not carry read as the origin, so a short command cannot
            // reach outside its list.
            const auto at = [&](int i) { return i < c.points.size() ? c.points[i] : DPoint{}; };
            if (c.command == 'M') {
                // The path is made at the first 'M'; later ones only begin a new subpath in it.
                if (!current)
                    current = newPath(winding);
                current.data()->moveTo(at(0));
                open = true;
                continue;
            }
            if (c.command != 'L' && c.command != 'C' && c.command != 'Q' && c.command != 'Z')
                continue;
            // Drawing needs an 'M' before it, also after a 'Z', and the file is refused otherwise.
            // The test also ensures that current holds a path below.
            if (!open)
                throwFileFormatError("Read error!");
            VPath* p = current.data();
            if (c.command == 'L')
                p->lineTo(at(0));
            else if (c.command == 'C')
                p->cubicTo(at(0), at(1), at(2));
            else if (c.command == 'Q')
                p->quadTo(at(0), at(1));
            else {
                // Closing draws a line to the point that comes with the command.
                p->lineTo(at(0));
                open = false;
            }
        }
    }
    if (current)
        paths.push_back(current);
    // Reached even when there was nothing to draw; the record then simply has no paths.
    shapeDone(r, node, 0, definition, true);
    return r;
}

SvgFileStruct::LayerPtr SvgFileStruct::buildRect(const SvgNodeData::Ptr& node, bool definition)
{
    LayerPtr r = newShapeLayerStruct(node);
    const double em = toUserUnits(node->fontSize(), height, 0);
    const double x = geometry(node, "x", true, em), y = geometry(node, "y", false, em);
    const double w = geometry(node, "width", true, em), h = geometry(node, "height", false, em);
    double rx = 0, ry = 0;
    // One radius given alone serves for both axes; with both given, each keeps its own.
    if (node->hasAttribute("rx"))
        rx = ry = geometry(node, "rx", true, em);
    if (node->hasAttribute("ry")) {
        ry = geometry(node, "ry", false, em);
        if (!node->hasAttribute("rx"))
            rx = ry;
    }
    // Radii stop at half the side, where opposite corners meet: a width of 10 with rx 8 uses 5.
    rx = std::min(rx, w / 2);
    ry = std::min(ry, h / 2);
    const double R = x + w, B = y + h;
    VPaths::PathPtr path = newPath(windingRule(node));
    VPath* p = path.data();
    // Both radii must be positive. If either is 0 or below, the corners are square.
    if (rx > 0 && ry > 0) {
        const double kx = kKappa * rx, ky = kKappa * ry;
        // Runs from behind the top left corner along the top, right, bottom and left sides, each
        // corner being one cubic curve. When a radius is half its side, the straight pieces
        // between have no length.
        p->moveTo(x + rx, y);
        p->lineTo(R - rx, y);
        p->cubicTo({R - rx + kx, y}, {R, y + ry - ky}, {R, y + ry});
        p->lineTo(R, B - ry);
        p->cubicTo({R, B - ry + ky}, {R - rx + kx, B}, {R - rx, B});
        p->lineTo(x + rx, B);
        p->cubicTo({x + rx - kx, B}, {x, B - ry + ky}, {x, B - ry});
        p->lineTo(x, y + ry);
        p->cubicTo({x, y + ry - ky}, {x + rx - kx, y}, {x + rx, y});
    } else {
        p->moveTo(x, y);
        p->lineTo(R, y);
        p->lineTo(R, B);
        p->lineTo(x, B);
        p->lineTo(x, y);
    }
    r->shapesData.data()->paths.data()->paths().push_back(path);
    shapeDone(r, node, 0, definition, true);
    return r;
}

namespace {

// Four cubic quarter arcs from the point at cx + rx through cy + ry, cx - rx and cy - ry, back to
// the start. With a radius of 10 the control points lie about 5.52 from the axes.
void ellipsePath(VPath* p, double cx, double cy, double rx, double ry)
{
    const double kx = kKappa * rx, ky = kKappa * ry;
    p->moveTo(cx + rx, cy);
    p->cubicTo({cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry});
    p->cubicTo({cx - kx, cy + ry}, {cx - rx, cy + ky}, {cx - rx, cy});
    p->cubicTo({cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry});
    p->cubicTo({cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy});
}

} // namespace

SvgFileStruct::LayerPtr SvgFileStruct::buildCircle(const SvgNodeData::Ptr& node, bool definition)
{
    LayerPtr r = newShapeLayerStruct(node);
    const double em = toUserUnits(node->fontSize(), height, 0);
    const double radius = geometry(node, "r", true, em);
    VPaths::PathPtr path = newPath(windingRule(node));
    ellipsePath(path.data(), geometry(node, "cx", true, em), geometry(node, "cy", false, em), radius, radius);
    r->shapesData.data()->paths.data()->paths().push_back(path);
    shapeDone(r, node, 0, definition, true);
    return r;
}

SvgFileStruct::LayerPtr SvgFileStruct::buildEllipse(const SvgNodeData::Ptr& node, bool definition)
{
    LayerPtr r = newShapeLayerStruct(node);
    const double em = toUserUnits(node->fontSize(), height, 0);
    const bool hasX = node->hasAttribute("rx"), hasY = node->hasAttribute("ry");
    const double gx = geometry(node, "rx", true, em), gy = geometry(node, "ry", false, em);
    // A radius that is missing takes the other one's value; with both missing the ellipse shrinks
    // to a point.
    const double rx = hasX ? gx : hasY ? gy : 0, ry = hasY ? gy : hasX ? gx : 0;
    VPaths::PathPtr path = newPath(windingRule(node));
    ellipsePath(path.data(), geometry(node, "cx", true, em), geometry(node, "cy", false, em), rx, ry);
    r->shapesData.data()->paths.data()->paths().push_back(path);
    shapeDone(r, node, 0, definition, true);
    return r;
}

SvgFileStruct::LayerPtr SvgFileStruct::buildLine(const SvgNodeData::Ptr& node, bool definition)
{
    LayerPtr r = newShapeLayerStruct(node);
    const double em = toUserUnits(node->fontSize(), height, 0);
    VPaths::PathPtr path = newPath(windingRule(node));
    path.data()->moveTo(geometry(node, "x1", true, em), geometry(node, "y1", false, em));
    path.data()->lineTo(geometry(node, "x2", true, em), geometry(node, "y2", false, em));
    r->shapesData.data()->paths.data()->paths().push_back(path);
    // The last argument leaves the fill out: a line has no inside, so its mode stays none and only
    // the stroke shows.
    shapeDone(r, node, 0, definition, false);
    return r;
}

SvgFileStruct::LayerPtr SvgFileStruct::buildPolyline(const SvgNodeData::Ptr& node, bool definition)
{
    const QVariantList list = node->hasAttribute("points") ? lengthList(SvgNodeData::attribute(node, "points"))
                                                            : QVariantList();
    // Without one full pair there is no starting point. No record is made, and the element's id
    // registers no outline.
    if (list.size() < 2)
        return {};
    LayerPtr r = newShapeLayerStruct(node);
    const double em = toUserUnits(node->fontSize(), height, 0);
    VPaths::PathPtr path = newPath(windingRule(node));
    VPath* p = path.data();
    // Reads the i-th pair, with x against the width and y against the height. The index must be
    // below size / 2; an odd last number is never reached, so 7 numbers give 3 points.
    const auto point = [&](int i) {
        const double x = toUserUnits(list[2 * i], width, em), y = toUserUnits(list[2 * i + 1], height, em);
        return DPoint{std::isfinite(x) ? x : 0, std::isfinite(y) ? y : 0};
    };
    p->moveTo(point(0));
    for (int i = 1; i < list.size() / 2; ++i)
        p->lineTo(point(i));
    // This is all that sets a polygon apart from a polyline, so buildPolygon() relies on the
    // node's name being tested here.
    if (node->name == "polygon")
        p->lineTo(point(0));
    r->shapesData.data()->paths.data()->paths().push_back(path);
    shapeDone(r, node, 0, definition, true);
    return r;
}

SvgFileStruct::LayerPtr SvgFileStruct::buildPolygon(const SvgNodeData::Ptr& node, bool definition)
{
    return buildPolyline(node, definition);
}

// ---------------------------------------------------------------- fills

QVariant SvgFileStruct::fillPaint(const SvgNodeData::Ptr& node, const ::Orvik::Detail::RectT<int>& bounds)
{
    const Matrix3x3 T = node->accumulatedTransform();
    // The bounds brought back into the element's own space. Under a rotation this box is larger
    // than the shape's own, as it encloses the turned document box. It is used only after the
    // determinant test below has ruled out a singular transform.
    const ::Orvik::Detail::RectT<double> B = T.inverted().mapRect(bounds);
    const QVariant v = node->styleProperty(QByteArrayLiteral("fill"));
    if (!v.isValid())
        return {};
    const double em = toUserUnits(node->fontSize(), height, 0);
    if (v.type() == QVariant::Color)
        return v;
    if (v.type() == QVariant::ByteArray && v.toByteArray() == "currentColor")
        return currentColour(*node);
    if (v.type() != QVariant::ByteArray || !v.toByteArray().startsWith('#'))
        return {};
    const QByteArray id = v.toByteArray().mid(1);
    // Where the gradient stands in the document: its stops inherit from
    // there, not from the filled element.
    const SvgNodeData* place = nullptr;
    SvgNodeData::Ptr G = node->findNearById(id, &place);
    SvgNodeData::Ptr owner;
    if (G) {
        completeFromReference(G, id);
    } else {
        G = resolveReference(id);
        // The map holds weak pointers, so the owner is locked and kept in a local that outlives
        // every use of place.
        if (const auto it = m_DefinitionOwners.find(id); it != m_DefinitionOwners.end())
            owner = it->second.lock();
        place = owner.get();
    }
    if (!G || (G->name != "linearGradient" && G->name != "radialGradient"))
        return {};

    SVG::Gradient g;
    // Offsets lie within 0 to 1, and a stop before an earlier one's offset
    // sits at that offset: the colours keep their document order.
    float reached = 0.0f;
    for (const SvgNodeData::Ptr& c : G->children) {
        if (!c || c->name != "stop")
            continue;
        DataStorage::GradientData::Stop stop;
        const double at = toUserUnits(SvgNodeData::attribute(c, "offset"), 1, em);
        // Offsets 0.5, 0.3 and 0.8 become 0.5, 0.5 and 0.8. One that is no finite number counts as
        // 0 and so lands on the offset reached before it.
        reached = std::max(reached, std::isfinite(at) ? float(std::clamp(at, 0.0, 1.0)) : 0.0f);
        stop.position = reached;
        const QByteArray stopColour = c->styleProperty(QByteArrayLiteral("stop-color")).toByteArray();
        const QColor colour =
            stopColour == "currentColor" ? currentColour(*c, place) : svgParseColor(stopColour);
        // A stop whose colour does not parse is black and still takes part, so its offset is not
        // lost.
        stop.color = DataStorage::ColorExchange(colour.isValid() ? colour : QColor(Qt::black));
        stop.colorEnabled = true;
        stop.opacity = percent(toDouble(c->styleProperty(QByteArrayLiteral("stop-opacity"))));
        stop.opacityEnabled = true;
        g.stops.append(stop);
    }
    if (g.stops.isEmpty())
        return {};
    const QVariant lastColour = QVariant(g.stops.last().color.toQColor());
    // Flat bounds or a singular transform leave no area to lay a gradient
    // out over.
    const double det = T.determinant();
    // This also protects the divisions by the bounds' sides and by the determinant further on.
    if (bounds.right <= bounds.left || bounds.bottom <= bounds.top || det == 0 || !std::isfinite(det))
        return lastColour;
    // Coordinates are fractions of the shape's box unless the gradient
    // says it lies in user space: "0%" to "100%" and 0 to 1 span the box.
    const bool userSpace = G->hasAttribute("gradientUnits") &&
                           valueBytes(SvgNodeData::attribute(G, "gradientUnits")) == "userSpaceOnUse";
    const double bw = B.right - B.left, bh = B.bottom - B.top;
    // A radius in user space counts its percentages against the viewport's
    // diagonal over the root of two.
    const double diagonal = std::sqrt((width * width + height * height) / 2);
    const auto attr = [&](const char* name, bool horizontal, double fallback, double boxFallback) {
        if (!G->hasAttribute(name))
            return userSpace ? fallback : boxFallback;
        // In box units 100% is 1, so "50%" and 0.5 mean the same. In user space "25%" for x2 in a
        // viewport 400 wide is 100, and names beginning with 'r' count against the diagonal.
        const double base = !userSpace ? 1 : name[0] == 'r' ? diagonal : horizontal ? width : height;
        const double d = toUserUnits(SvgNodeData::attribute(G, name), base, userSpace ? em : 0);
        return std::isfinite(d) ? d : userSpace ? fallback : boxFallback;
    };
    // Box units: the box's own transform comes before the element's.
    Matrix3x3 M = userSpace ? T : Matrix3x3::scaling(bw, bh) * Matrix3x3::translation(B.left, B.top) * T;
    // In box units M first scales and moves the unit square onto the box: with a box from (10, 20)
    // to (110, 70), the point (0.5, 0.5) goes to (60, 45) and then through T. The gradient's own
    // transform must be in M before the inverse is taken below.
    if (G->hasAttribute("gradientTransform"))
        svgParseTransform(M, valueBytes(SvgNodeData::attribute(G, "gradientTransform")));
    // The length of one gradient unit in the element's space, so that the size tests below mean
    // the same for both kinds of units.
    const double ux = userSpace ? 1 : std::abs(bw), uy = userSpace ? 1 : std::abs(bh);
    // Makes the stops reach from 0 to 1 by repeating the outer ones: 0.2 and 0.8 become 0, 0.2,
    // 0.8 and 1. It has to run before spread(), whose copies must each fill a whole period.
    const auto pad = [&] {
        if (g.stops.first().position > 1e-6f) {
            auto s = g.stops.first();
            s.position = 0;
            g.stops.prepend(s);
        }
        if (g.stops.last().position < 0.999999f) {
            auto s = g.stops.last();
            s.position = 1;
            g.stops.append(s);
        }
    };
    // Repeated or reflected gradients are laid out as padded ones over
    // every period that reaches the bounds, with their stops copied into
    // each; t0 and t1 are the gradient's fractions at the bounds' corners.
    const QByteArray spreadMethod = G->hasAttribute("spreadMethod")
                                        ? valueBytes(SvgNodeData::attribute(G, "spreadMethod")).trimmed()
                                        : QByteArray();
    const auto spread = [&](double t0, double t1, DPoint& A, DPoint& E) {
        if (spreadMethod != "repeat" && spreadMethod != "reflect")
            return;
        // The range is widened to whole periods and always includes the original one from 0 to 1.
        // Corners at -0.5 and 2.3 give first -1 and last 3, four periods in all.
        const double first = std::min(0.0, std::floor(t0)), last = std::max(1.0, std::ceil(t1));
        // Capped before the cast, as a tiny gradient in a large shape could ask for more periods
        // than an int holds.
        const int periods =
            std::isfinite(first) && std::isfinite(last) ? int(std::min(last - first, 1e6)) : 0;
        // With one period there is nothing to repeat. When the copies would exceed the stop limit,
        // the gradient stays a padded one.
        if (periods <= 1 || periods * g.stops.size() > DataStorage::GradientData::kMaxStops)
            return;
        decltype(g.stops) stops;
        for (int k = 0; k < periods; ++k) {
            // Odd periods counted from the original one are mirrored. The remainder of a negative
            // odd number is -1, so comparing with 0 works on both sides of the start.
            const bool mirrored = spreadMethod == "reflect" && (int(first) + k) % 2 != 0;
            for (int i = 0; i < g.stops.size(); ++i) {
                auto s = g.stops[mirrored ? g.stops.size() - 1 - i : i];
                // With four periods a stop at 0.5 in the first one lands at 0.125. Mirrored
                // periods take the stops from last to first, so positions still rise.
                s.position = float((k + (mirrored ? 1 - s.position : s.position)) / periods);
                stops.append(s);
            }
        }
        g.stops = stops;
        const DPoint d{E.x - A.x, E.y - A.y};
        // E is computed before A is replaced, because both are measured from the old A.
        E = {A.x + last * d.x, A.y + last * d.y};
        A = {A.x + first * d.x, A.y + first * d.y};
    };
    // Takes the document bounds' corners into gradient space, where their fractions along the
    // gradient can be read off directly.
    const Matrix3x3 inverse = M.inverted();
    const DPoint corners[4] = {inverse.map(DPoint{double(bounds.left), double(bounds.top)}),
                               inverse.map(DPoint{double(bounds.right), double(bounds.top)}),
                               inverse.map(DPoint{double(bounds.left), double(bounds.bottom)}),
                               inverse.map(DPoint{double(bounds.right), double(bounds.bottom)})};
    if (G->name == "linearGradient") {
        // In user space the defaults span the viewport's width.
        const double x1 = attr("x1", true, 0, 0), y1 = attr("y1", false, 0, 0);
        const double x2 = attr("x2", true, width, 1), y2 = attr("y2", false, 0, 0);
        // A gradient vector under half a user unit along both axes counts as having no length.
        // Past this test lengthSquared is not zero, so the division below is sound.
        if (std::abs(x2 - x1) * ux < 0.5 && std::abs(y2 - y1) * uy < 0.5)
            return lastColour;
        if (g.stops.size() == 1)
            return lastColour;
        g.kind = 0;
        pad();
        DPoint A{x1, y1}, E{x2, y2};
        double t0 = kNaN, t1 = kNaN;
        const double lengthSquared = (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1);
        for (const DPoint& c : corners) {
            // The corner's projection onto the gradient vector: from x 0 to 10, a corner at x 25
            // gives 2.5. The least and greatest of the four tell how far the periods must reach.
            const double t = ((c.x - x1) * (x2 - x1) + (c.y - y1) * (y2 - y1)) / lengthSquared;
            t0 = minDefined(t0, t);
            t1 = maxDefined(t1, t);
        }
        spread(t0, t1, A, E);
        linearGradientGeometry(g, M, A, E, bounds);
    } else {
        // In user space the defaults centre the gradient in the viewport.
        const double cx = attr("cx", true, width / 2, 0.5);
        const double cy = attr("cy", false, height / 2, 0.5);
        const double r = attr("r", true, diagonal / 2, 0.5);
        // Written as a negated comparison so that a radius of NaN takes the fallback as well.
        if (!(r * std::max(ux, uy) >= 0.1))
            return lastColour;
        if (g.stops.size() == 1)
            return lastColour;
        g.kind = 1;
        pad();
        // E lies one radius from the centre, so the distance between the two points stands for the
        // radius in the shared geometry code.
        DPoint A{cx, cy}, E{cx + r, cy};
        double t1 = kNaN;
        for (const DPoint& c : corners)
            t1 = maxDefined(t1, std::hypot(c.x - cx, c.y - cy) / r);
        // Starting from 0 keeps first at 0, so the centre stays in place and only E moves
        // outwards.
        spread(0, t1, A, E);
        radialGradientGeometry(g, M, A, E, bounds);
    }
    // A degenerate bounds or a singular transform leaves nothing to lay out.
    if (!std::isfinite(g.angle) || !std::isfinite(g.r) || !std::isfinite(g.x) || !std::isfinite(g.y))
        return lastColour;
    return QVariant::fromValue(g);
}

namespace {

// Turns two points in gradient space into the angle, scale and offsets of a fill laid out over the
// bounds. The bounds must have width and height, M must be invertible and A and E must differ, or
// the results are not finite.
void gradientGeometry(SVG::Gradient& g, const Matrix3x3& M, DPoint A, DPoint E, const ::Orvik::Detail::RectT<int>& bounds,
                      bool radial)
{
    // The gradient rises from 0 at the mapped start point a along the
    // normal of its mapped isolines, g = J^-T (E - A) / |E - A|^2 with J
    // the linear part of M, and reaches 1 at the distance L = 1 / |g|.
    // A mirror (a negative determinant, whatever the signs of the
    // diagonal) is written as the opposite direction with a negative
    // scale, which the fill draws reversed.
    const DPoint a = M.map(A);
    const double vx = E.x - A.x, vy = E.y - A.y, vv = vx * vx + vy * vy;
    // For a uniform scaling by 2 with A at the origin and E at (10, 0), det is 4 and vv is 100, so
    // gx is 20 / 400 = 0.05, gy is 0 and L is 20, the mapped length.
    const double det = M(0, 0) * M(1, 1) - M(1, 0) * M(0, 1);
    const double gx = (M(1, 1) * vx - M(0, 1) * vy) / (det * vv);
    const double gy = (M(0, 0) * vy - M(1, 0) * vx) / (det * vv);
    double phi = std::atan2(gy, gx);
    double L = 1 / std::hypot(gx, gy);
    // Mirrored in x with E at (10, 0), phi goes from pi to 2 pi and L from 10 to -10. The product
    // L * cos(phi) is still -10, so the gradient keeps its direction.
    if (det < 0) {
        phi += M_PI;
        L = -L;
    }
    // Radians to degrees with the sign turned, so the angle counts the opposite way round from
    // phi.
    g.angle = phi * -57.29577951308232;
    const double W = double(bounds.right) - bounds.left, H = double(bounds.bottom) - bounds.top;
    // The length of the line through the middle of the bounds in direction phi, cut off at their
    // sides. For 200 by 100 it is 200 along x, 100 along y and about 141 at 45 degrees.
    const double D = W / std::max(std::abs(std::cos(phi)), std::abs(std::sin(phi)) * W / H);
    const double mx = (double(bounds.left) + bounds.right) / 2, my = (double(bounds.top) + bounds.bottom) / 2;
    // A radial gradient is measured against half of D and placed by its centre. In bounds of 200
    // by 100, a horizontal radius of 50 around the middle gives a scale of 0.5 and offsets of 0.
    if (radial) {
        g.r = L / (D / 2);
        g.x = (a.x - mx) / W;
        g.y = (a.y - my) / H;
    } else {
        // A linear gradient is measured against all of D and placed by its midpoint, half of L on
        // from the start. From x 0 to 200 across bounds 200 wide the scale is 1 and the x offset
        // 0.
        g.r = L / D;
        g.x = ((L / 2) * std::cos(phi) + a.x - mx) / W;
        g.y = ((L / 2) * std::sin(phi) + a.y - my) / H;
    }
}

} // namespace

void linearGradientGeometry(SVG::Gradient& gradient, const Matrix3x3& m, DPoint a, DPoint e,
                            const ::Orvik::Detail::RectT<int>& bounds)
{
    gradientGeometry(gradient, m, a, e, bounds, false);
}

void radialGradientGeometry(SVG::Gradient& gradient, const Matrix3x3& m, DPoint a, DPoint e,
                            const ::Orvik::Detail::RectT<int>& bounds)
{
    gradientGeometry(gradient, m, a, e, bounds, true);
}

void applyFillPaint(ShapesLayer::sDataHolder& data, const QVariant& paint)
{
    // An invalid colour leaves the fill at none, as does a paint that is neither a colour nor a
    // gradient.
    if (paint.type() == QVariant::Color) {
        const QColor c = paint.value<QColor>();
        if (c.isValid()) {
            data.fill.mode = ShapeFill::Solid;
            data.fill.color = DataStorage::ColorExchange(c);
        }
        return;
    }
    if (paint.userType() != SVG::gradientTypeId())
        return;
    const auto g = paint.value<SVG::Gradient>();
    data.fill.mode = ShapeFill::Gradient;
    data.fill.alignWithLayer = true;
    data.fill.gradient.stops.assign(g.stops.begin(), g.stops.end());
    data.fill.gradient.smoothness = 0;
    data.fill.layout.shape = g.kind == 1 ? GradientLayout::Radial : GradientLayout::Linear;
    data.fill.layout.angle = g.angle;
    // The scale may be negative for a mirrored gradient. The reverse flag therefore stays off, or
    // the direction would be turned twice.
    data.fill.layout.scale = g.r;
    data.fill.layout.offsetX = g.x;
    data.fill.layout.offsetY = g.y;
    data.fill.layout.reverse = false;
    data.fill.layout.dither = false;
}

// ---------------------------------------------------------------- document layers

void SvgFileStruct::buildLayers(DocumentData& document, ActiveLayers& active, DataStorage::ProgressData* progress)
{
    // A drawing without any layer record is refused before the document is touched.
    if (!root || root->children.empty())
        throwFileFormatError("Read error!");
    auto stage = DataStorage::ProgressData::scopedStage(progress);
    // Counting from 0 gives the first layer placed the id 1, the one made active at the end.
    m_LastLayerId = 0;
    // Progress is shared evenly among the top-level records.
    const double share = 1.0 / double(root->children.size());
    for (const LayerPtr& c : root->children) {
        if (c->kind == SVGLayerStruct::Definitions)
            continue;
        if (progress)
            progress->beginPhase(share);
        buildLayer(document, c, 0, progress);
    }
    // Nothing could be placed (a picture that cannot be, say): a document
    // of no layers but empty groups would have no composite to show or save.
    const std::function<bool(const Layer&)> holdsContent = [&](const Layer& layer) {
        // Any layer that is not a group counts as content, so a group holds some only if a layer
        // at any depth below it does.
        const auto* group = dynamic_cast<const LayerGroup*>(&layer);
        if (!group)
            return true;
        for (const auto& child : group->Children())
            if (child && holdsContent(*child))
                return true;
        return false;
    };
    if (!document.Root() || !holdsContent(*document.Root()))
        throwFileFormatError("Read error!");
    active.ids = {1};
}

void SvgFileStruct::buildLayer(DocumentData& document, const LayerPtr& record, std::uint32_t parent,
                               DataStorage::ProgressData* progress)
{
    // Definitions fall to the default and make no layer. The kinds handled here are the ones the
    // record builders produce for drawing.
    switch (record->kind) {
    case SVGLayerStruct::Group:
        buildGroupLayer(document, record, parent, progress);
        break;
    case SVGLayerStruct::Shapes:
        buildShapesLayer(document, record, parent, progress);
        break;
    case SVGLayerStruct::Image:
        buildImageLayer(document, record, parent, progress);
        break;
    case SVGLayerStruct::Text:
        buildTextLayer(document, record, parent, progress);
        break;
    case SVGLayerStruct::TextOnPath:
        buildTextOnPathLayer(document, record, parent);
        break;
    default:
        break;
    }
}

// Gives a new layer what all kinds share. It must be called once per layer and in the order the
// layers are added, or the ids counted here no longer match the order of insertion.
void SvgFileStruct::prepareLayer(Layer& layer, const SVGLayerStruct& record, const DocumentData& document,
                                 double opacity)
{
    // The smallest unused id of a document filled in order is the next one;
    // giving it here spares the document a walk of every layer per insert.
    layer.SetId(++m_LastLayerId);
    layer.SetName(record.name);
    layer.SetFlags(1);
    if (record.kind != SVGLayerStruct::Group)
        layer.SetLocks(0);
    layer.SetBlendChannels(DataStorage::ChannelSet(document.GetChannels() & ~0x4000u));
    LayerCombiner::ptr_t combiner(new LayerCombiner);
    combiner.data()->SetMode(2);
    // A NaN opacity becomes 0, because clamp would let it through.
    combiner.data()->SetOpacity(float(opacity == opacity ? std::clamp(opacity, 0.0, 1.0) : 0.0));
    layer.SetCombiner(combiner);
}

void SvgFileStruct::buildGroupLayer(DocumentData& document, const LayerPtr& record, std::uint32_t parent,
                                    DataStorage::ProgressData* progress)
{
    Layer::ptr_t layer(new LayerGroup);
    prepareLayer(*layer.detach(), *record, document, record->opacity);
    // The group goes into the document before its children, as they need its id as their parent.
    const std::uint32_t id = document.AddLayer(layer, parent, 0, LayerGroup::Above);
    if (record->children.empty())
        return;
    auto stage = DataStorage::ProgressData::scopedStage(progress);
    const double share = 1.0 / double(record->children.size());
    for (const LayerPtr& c : record->children) {
        // Nested definitions are stepped over in the same way as those at the top level.
        if (c->kind == SVGLayerStruct::Definitions)
            continue;
        if (progress)
            progress->beginPhase(share);
        buildLayer(document, c, id, progress);
    }
}

void SvgFileStruct::buildShapesLayer(DocumentData& document, const LayerPtr& record, std::uint32_t parent,
                                     DataStorage::ProgressData* progress)
{
    auto stage = DataStorage::ProgressData::scopedStage(progress);
    Layer::ptr_t layer(new ShapesLayer);
    auto* shapes = static_cast<ShapesLayer*>(layer.detach());
    prepareLayer(*shapes, *record, document, record->opacity);
    // Detached before the layer gets its reference on the next line. The two then share one
    // object, so what is written through d below reaches the layer too.
    ShapesLayer::sDataHolder* d = record->shapesData.detach();
    shapes->shapeData = record->shapesData;
    d->plane =
        PlanePtr::make(document.GetChannels(), document.GetElementType(), ISize{0, 0}, document.GetProfile());
    // Render() works on the normalized data and leaves the plane's offset behind, which the layer
    // takes over before its bounds are computed.
    d->Normalize(*shapes, XFormUtils::sXForm());
    d->Render(document.GetSize(), nullptr, nullptr);
    shapes->SetOffset(d->planeOffset.x, d->planeOffset.y);
    shapes->CalcBounds(nullptr);
    record->layerId = int(document.AddLayer(layer, parent, 0, LayerGroup::Above));
}

void SvgFileStruct::buildImageLayer(DocumentData& document, const LayerPtr& record, std::uint32_t parent,
                                    DataStorage::ProgressData* progress)
{
    const Matrix3x3& m = record->transform;
    const int w = record->image ? record->image->width() : 0;
    const int h = record->image ? record->image->height() : 0;
    const Matrix3x3 inverse = m.inverted();
    const Orvik::DRect r = m.mapRect(Orvik::IRect{0, 0, w, h});
    // The size of the whole pixels the placed picture touches: from 10.2 to 20.5 is 21 - 10 = 11.
    // The limit below is tested in negated form, so NaN is refused along with sizes that are too
    // large.
    const double tw = std::ceil(r.right) - std::floor(r.left), th = std::ceil(r.bottom) - std::floor(r.top);
    // The resampler would fill whatever the matrix asks for: a singular or
    // non-finite one places nothing, and a huge one would take the memory.
    if (!m.isFinite() || !inverse.isFinite() || !(tw <= kMaxImageSide) || !(th <= kMaxImageSide)) {
        qCWarning(fileFormatLog()) << "SVG: image" << record->name
                                   << "has a transform that cannot place it and is left out";
        // Returning before prepareLayer() uses up no id, so the layers after this one still count
        // on without a gap.
        return;
    }
    Layer::ptr_t layer(new RasterLayer);
    auto* raster = static_cast<RasterLayer*>(layer.detach());
    prepareLayer(*raster, *record, document, record->opacity);
    raster->SetPixels(record->image);
    raster->SetOffset(record->position);
    XFormUtils::sXForm x;
    x.SetGeometry(DPoint{0, 0}, DPoint{double(w), double(h)});
    // The matrix and its inverse are assigned after SetGeometry(), so these are the values the
    // resampler works with.
    x.matrix = m;
    x.inverse = inverse;
    // Both sides are at most 2^20 at this point, so the casts to int cannot overflow.
    raster->ApplyTransform(raster, x, ISize{int(tw), int(th)}, nullptr, 0x1000, progress);
    record->layerId = int(document.AddLayer(layer, parent, 0, LayerGroup::Above));
}

} // namespace Orvik::Document::FileFormat
