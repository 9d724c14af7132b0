/*
 * Builds a tree of output elements and writes it to a device as SVG text. The writer keeps a stack
 * of open groups: new elements go into the top one, and endGroup pops it. Saving works on a copy
 * of the tree, which leaves out elements with numbers that are not finite, moves shared style
 * values up to their groups and turns gradients into references to a table. The table is filled
 * while styles are converted, so its definitions are added after that step and before the copy is
 * written.
 */
#include "fileformats/svg/SvgOutput.h"

#include "fileformats/FileFormatBase.h"
#include "fileformats/FileFormatError.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"

#include <QIODevice>
#include <QImage>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <unordered_map>

#include <QHash>

namespace Orvik::Document::FileFormat {

namespace {
namespace svgout {

// An absolute difference, used both for matching gradients and for recognising default values.
constexpr double kTolerance = 9.999999974752427e-7;

struct TextHash {
    std::size_t operator()(const QByteArray& b) const { return qHash(b); }
};

bool finiteGradient(const SVG::Gradient& g)
{
    // Radius and angle count for linear gradients too, although writeGradients puts them out for
    // radial ones alone.
    if (!std::isfinite(g.r) || !std::isfinite(g.angle) || !std::isfinite(g.x) || !std::isfinite(g.y) ||
        !std::isfinite(g.dx) || !std::isfinite(g.dy))
        return false;
    for (const auto& s : g.stops)
        if (!std::isfinite(s.position))
            return false;
    return true;
}

// Types not listed here pass as finite. Numbers already turned into text cannot be checked this
// way; Node records those in m_NonFinite when they are added.
bool finiteValue(const QVariant& v)
{
    const int type = v.userType();
    if (type == QMetaType::Double)
        return std::isfinite(v.toDouble());
    if (type == QMetaType::Float)
        return std::isfinite(v.value<float>());
    if (type == SVG::gradientMetaId())
        return finiteGradient(v.value<SVG::Gradient>());
    if (type == SVG::lengthTypeId())
        return std::isfinite(v.value<SVG::Length>().value);
    if (type == QMetaType::QVariantList) {
        for (const QVariant& p : v.toList())
            if (p.userType() == QMetaType::QPointF &&
                (!std::isfinite(p.toPointF().x()) || !std::isfinite(p.toPointF().y())))
                return false;
    }
    return true;
}

void indent(QByteArray& line, int level)
{
    line.append(3 * level, ' ');
}

// The attribute text of one value onto line; an embedded image streams to
// the device, so what line holds goes out first.
void appendValue(QByteArray& line, QIODevice* device, const QVariant& value)
{
    const int type = value.userType();
    if (type == SVG::planeTypeId() || type == QMetaType::QImage) {
        SVG::writeChecked(device, line);
        // The caller goes on with the closing quote, which must follow the image data on an
        // emptied line.
        line.clear();
        SVG::writeAttributeValue(device, value);
        return;
    }
    if (type == QMetaType::QVariantList) {
        // The first entry decides for the whole list: if it is not a point, the attribute value
        // stays empty. Points come out as "1,2 3,4".
        const QVariantList points = value.toList();
        if (points.isEmpty() || points.front().userType() != QMetaType::QPointF)
            return;
        bool first = true;
        for (const QVariant& p : points) {
            const QPointF q = p.toPointF();
            if (!first)
                line += ' ';
            first = false;
            line += SVG::numberText(q.x());
            line += ',';
            line += SVG::numberText(q.y());
        }
        return;
    }
    if (type == QMetaType::QColor) {
        line += SVG::colorText(value.value<QColor>());
        return;
    }
    // Without a gradient table a gradient gives empty text here, so style gradients must have
    // become "url(#...)" text in hoistStyles before the tree is written.
    SVG::appendEscaped(line, SVG::valueText(value), true);
}

// With steps set, progress advances once per attribute. Groups and text runs pass false, since a
// group divides its progress among its children instead. Names go out as they stand; escaping
// covers values.
void appendAttributes(QByteArray& line, QIODevice* device, const SVG::AttributeMap& attributes,
                      DataStorage::ProgressData* progress, bool steps)
{
    if (steps && progress)
        progress->setStepCount(int(attributes.size()));
    for (const auto& [name, value] : attributes) {
        line += ' ';
        line += name;
        line += "=\"";
        appendValue(line, device, value);
        line += '"';
        if (steps && progress && progress->isCancelled()) {
            // What was written stays, up to the attribute the cancel was seen at.
            SVG::writeChecked(device, line);
            line.clear();
        }
        if (steps)
            stepOrThrowIfCanceled(progress);
    }
}

struct ColorKeywords {
    std::unordered_map<QRgb, QByteArray> byValue;
};

// Maps a colour without alpha to one keyword. Several names can share a value, so the choice
// between them must not depend on the order of the name list.
const ColorKeywords& colorKeywords()
{
    static const ColorKeywords table = [] {
        ColorKeywords k;
        // Of names for the same colour, "cyan", "magenta" and the "gray" spellings win over
        // "aqua", "fuchsia" and "grey".
        const auto preferred = [](const QByteArray& name) {
            return name != "aqua" && name != "fuchsia" && !name.contains("grey");
        };
        for (const auto& [name, color] : svgColorNames()) {
            // The alpha bits are masked off exactly as in colorText, or the lookup there would
            // miss.
            const QRgb v = color.rgb() & 0xFFFFFFu;
            auto it = k.byValue.find(v);
            if (it == k.byValue.end())
                k.byValue.emplace(v, name);
            else if (!preferred(it->second) && preferred(name))
                it->second = name;
        }
        return k;
    }();
    return table;
}

// The fields that gradient equality compares exactly; those compared
// within a tolerance stay out of the key.
std::uint64_t gradientKey(const SVG::Gradient& g)
{
    // The key narrows the search, and registerGradient still compares the candidates in full. A
    // field compared within a tolerance would give two matching gradients different keys, and the
    // match would be missed.
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](std::uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    mix(std::uint64_t(std::uint32_t(g.kind)));
    mix(std::uint64_t(g.stops.size()));
    for (const auto& s : g.stops) {
        // Two flags share one number: colour in bit 0, opacity in bit 1, so both set give 3.
        mix(std::uint64_t(s.colorEnabled) | std::uint64_t(s.opacityEnabled) << 1);
        mix(std::uint64_t(std::uint32_t(s.opacity)));
        mix(std::uint64_t(std::uint32_t(s.color.colorSpace)));
    }
    return h;
}

// The limit itself counts as near, and NaN is near nothing. Nearness does not carry over: a may be
// near b and b near c without a being near c.
bool near(double a, double b)
{
    return std::fabs(a - b) <= kTolerance;
}

bool equalGradients(const SVG::Gradient& a, const SVG::Gradient& b)
{
    // The stop counts are compared before the loop, which indexes both lists with the same i.
    if (a.kind != b.kind || !near(a.r, b.r) || !near(a.angle, b.angle) || !near(a.x, b.x) || !near(a.y, b.y) ||
        !near(a.dx, b.dx) || !near(a.dy, b.dy) || a.stops.size() != b.stops.size())
        return false;
    for (int i = 0; i < a.stops.size(); ++i) {
        const auto& s = a.stops[i];
        const auto& t = b.stops[i];
        if (!near(s.position, t.position) || s.colorEnabled != t.colorEnabled ||
            s.opacityEnabled != t.opacityEnabled || s.opacity != t.opacity || !s.color.isEqual(t.color, false))
            return false;
    }
    return true;
}

// Elements the copy of this thread's write has left out.
thread_local int t_LeftOut = 0;

// At the root nothing moves up: the children's values only become text
// (which registers their gradients).
void convertStyles(SVG::GroupNode& group, const QByteArray& property, SVG::GradientTable& gradients)
{
    // Children without the property are left without it; styleCandidates, in contrast, fills it
    // in.
    for (const SVG::NodePtr& c : group.children) {
        const auto it = c->attributes.find(property);
        if (it != c->attributes.end())
            it->second = SVG::valueText(it->second, gradients);
    }
}

} // namespace svgout
} // namespace

using namespace svgout;

namespace SVG {

Node::~Node() = default;

void Node::setAttribute(const QByteArray& attributeName, const QVariant& value)
{
    attributes[attributeName] = value;
}

// Tells whether this element holds a number that cannot be written. Children are not looked at;
// the copy asks each of them as it descends.
bool Node::broken() const
{
    // Set when a transform or path number was not finite. By then the attribute is plain text,
    // where finiteValue would see nothing wrong.
    if (m_NonFinite)
        return true;
    for (const auto& [name, value] : attributes)
        if (!finiteValue(value))
            return true;
    return false;
}

// Items are joined by single spaces, as in a transform list.
void Node::appendToAttribute(const char* attributeName, const QByteArray& item)
{
    // Has to come before the lookup, which creates the attribute: an empty item would otherwise
    // leave an empty attribute in the output.
    if (item.isEmpty())
        return;
    QVariant& slot = attributes[attributeName];
    QByteArray text = slot.toByteArray();
    if (!text.isEmpty())
        text += ' ';
    text += item;
    slot = text;
}

// In a transform list the first item is the outermost, so a prepended one acts on a point after
// all the items behind it.
void Node::prependToAttribute(const char* attributeName, const QByteArray& item)
{
    if (item.isEmpty())
        return;
    QVariant& slot = attributes[attributeName];
    const QByteArray text = slot.toByteArray();
    slot = text.isEmpty() ? item : item + ' ' + text;
}

void Node::appendRotate(double angle)
{
    m_NonFinite |= !std::isfinite(angle);
    const QByteArray a = numberText(angle);
    // The written text is compared, not the number: an angle whose text is "0" would have no
    // effect in the file.
    if (a != "0")
        appendToAttribute("transform", "rotate(" + a + ")");
}

void Node::appendRotate(double angle, double cx, double cy)
{
    m_NonFinite |= !std::isfinite(angle) || !std::isfinite(cx) || !std::isfinite(cy);
    const QByteArray a = numberText(angle);
    if (a == "0")
        return;
    QByteArray item = "rotate(" + a;
    const QByteArray x = numberText(cx), y = numberText(cy);
    // A centre at the origin is what "rotate(90)" means already. Otherwise both coordinates are
    // needed, as in "rotate(90 5 0)".
    if (x != "0" || y != "0")
        item += " " + x + " " + y;
    appendToAttribute("transform", item + ")");
}

void Node::appendScale(double sx, double sy)
{
    m_NonFinite |= !std::isfinite(sx) || !std::isfinite(sy);
    const QByteArray x = numberText(sx), y = numberText(sy);
    if (x == "1" && y == "1")
        return;
    QByteArray item = "scale(" + x;
    // A single number scales both axes, so equal factors give "scale(2)" and different ones
    // "scale(2 3)".
    if (y != x)
        item += " " + y;
    appendToAttribute("transform", item + ")");
}

void Node::appendSkew(double ax, double ay)
{
    m_NonFinite |= !std::isfinite(ax) || !std::isfinite(ay);
    const QByteArray x = numberText(ax), y = numberText(ay);
    // Both angles together become two items, "skewX(10) skewY(5)". With neither, the item stays
    // empty and appendToAttribute ignores it.
    QByteArray item;
    if (x != "0")
        item = "skewX(" + x + ")";
    if (y != "0") {
        if (!item.isEmpty())
            item += ' ';
        item += "skewY(" + y + ")";
    }
    appendToAttribute("transform", item);
}

// Gives the text for appendTranslate and prependTranslate, empty for no movement, so that neither
// adds anything. A vertical part of 0 may be dropped, "translate(5)", but a horizontal one may
// not: "translate(0 7)".
QByteArray Node::translateItem(double tx, double ty)
{
    m_NonFinite |= !std::isfinite(tx) || !std::isfinite(ty);
    const QByteArray x = numberText(tx), y = numberText(ty);
    if (x == "0" && y == "0")
        return {};
    QByteArray item = "translate(" + x;
    if (y != "0")
        item += " " + y;
    return item + ")";
}

void Node::appendTranslate(double tx, double ty)
{
    appendToAttribute("transform", translateItem(tx, ty));
}

void Node::prependTranslate(double tx, double ty)
{
    prependToAttribute("transform", translateItem(tx, ty));
}

void Node::appendMatrix(const ::Orvik::Detail::Matrix3x3& m)
{
    // SVG lists the numbers as a b c d e f with the translation last. Here that is the third row,
    // so the first two columns are read row by row.
    const double v[6] = {m(0, 0), m(0, 1), m(1, 0), m(1, 1), m(2, 0), m(2, 1)};
    QByteArray item = "matrix(";
    for (int i = 0; i < 6; ++i) {
        m_NonFinite |= !std::isfinite(v[i]);
        item += (i ? " " : "") + numberText(v[i]);
    }
    // Compared before the closing parenthesis is added, so the identity is recognised by its
    // written form and left out.
    if (item != "matrix(1 0 0 1 0 0")
        appendToAttribute("transform", item + ")");
}

void Node::writeAttributes(QIODevice* device, DataStorage::ProgressData* progress) const
{
    QByteArray line;
    appendAttributes(line, device, attributes, progress, true);
    writeChecked(device, line);
}

void Node::write(QIODevice* device, DataStorage::ProgressData* progress, int level) const
{
    QByteArray line;
    // A guess at the length to spare reallocations; longer values just make the line grow.
    line.reserve(64 + 16 * int(attributes.size()));
    indent(line, level);
    line += '<';
    line += name;
    appendAttributes(line, device, attributes, progress, true);
    line += "/>\n";
    writeChecked(device, line);
}

void GroupNode::addChild(const NodePtr& child)
{
    // Definitions go to the front, ahead of the elements that refer to them. Other children keep
    // their order, which is also the painting order.
    if (child->name == "defs")
        children.insert(children.begin(), child);
    else
        children.push_back(child);
}

// Writes the start tag, the children through their own write, and the end tag. An empty group
// still gets both tags.
void GroupNode::write(QIODevice* device, DataStorage::ProgressData* progress, int level) const
{
    QByteArray line;
    indent(line, level);
    line += '<';
    line += name;
    appendAttributes(line, device, attributes, progress, false);
    line += ">\n";
    // Between runs of text, line breaks and indents would read as spaces:
    // several runs share one line.
    bool runs = children.size() > 1;
    // One child that is not a text run is enough for normal lines. A lone run does not count as
    // several and gets its own line as well.
    for (const NodePtr& c : children)
        runs = runs && dynamic_cast<const Tspan*>(c.get());
    if (runs)
        indent(line, level + 1);
    // The children write to the device themselves, so the start tag must be there before the first
    // of them.
    writeChecked(device, line);
    {
        auto stage = DataStorage::ProgressData::scopedStage(progress);
        // Children get equal parts of the progress whatever their size: with four of them, 0.25
        // each.
        const double share = children.empty() ? 0.0 : 1.0 / double(children.size());
        for (const NodePtr& c : children) {
            if (progress)
                progress->beginPhase(share);
            // The level -1 tells a run to add neither indent nor line break; this group supplies
            // both around the shared line.
            c->write(device, progress, runs ? -1 : level + 1);
        }
    }
    line.clear();
    if (runs)
        line += '\n';
    indent(line, level);
    line += "</";
    line += name;
    line += ">\n";
    writeChecked(device, line);
}

void Tspan::write(QIODevice* device, DataStorage::ProgressData* progress, int level) const
{
    auto stage = DataStorage::ProgressData::scopedStage(progress);
    // A negative level: one of several runs on their shared line.
    QByteArray line;
    if (level > 0)
        indent(line, level);
    // A run without attributes needs no element of its own and becomes bare text inside the
    // parent.
    if (attributes.empty()) {
        appendEscaped(line, text.toUtf8(), false);
    } else {
        line += "<tspan";
        appendAttributes(line, device, attributes, progress, false);
        line += '>';
        appendEscaped(line, text.toUtf8(), false);
        line += "</tspan>";
    }
    if (level >= 0)
        line += '\n';
    writeChecked(device, line);
}

// The path data is kept as text in "d" and extended by each call. A second moveTo starts another
// subpath behind a space: "M0 0 L5 0 M9 9".
void Path::moveTo(double x, double y)
{
    m_NonFinite |= !std::isfinite(x) || !std::isfinite(y);
    QVariant& d = attributes["d"];
    QByteArray t = d.toByteArray();
    if (!t.isEmpty())
        t += ' ';
    t += 'M' + numberText(x) + ' ' + numberText(y);
    d = t;
}

// Expects a moveTo before it, since path data has to begin with a move.
void Path::lineTo(double x, double y)
{
    m_NonFinite |= !std::isfinite(x) || !std::isfinite(y);
    QVariant& d = attributes["d"];
    d = d.toByteArray() + " L" + numberText(x) + ' ' + numberText(y);
}

// Two control points come first, then the end point, in the order of SVG's absolute "C" command.
void Path::curveTo(double x1, double y1, double x2, double y2, double x3, double y3)
{
    for (const double v : {x1, y1, x2, y2, x3, y3})
        m_NonFinite |= !std::isfinite(v);
    QVariant& d = attributes["d"];
    QByteArray t = d.toByteArray();
    t += " C" + numberText(x1) + ' ' + numberText(y1) + ' ' + numberText(x2) + ' ' + numberText(y2) + ' ' +
         numberText(x3) + ' ' + numberText(y3);
    d = t;
}

void Path::closePath()
{
    QVariant& d = attributes["d"];
    // No space is needed before the letter: "M0 0 L5 0Z".
    d = d.toByteArray() + 'Z';
}

// ---------------------------------------------------------------- values

int planeTypeId()
{
    // Registered on first use; later calls return the same id.
    static const int id = qRegisterMetaType<DataStorage::PixelPlane>("Orvik::DataStorage::PixelPlane");
    return id;
}

QVariant planeVariant(const DataStorage::PixelPlane& plane)
{
    // The variant makes its own copy from the pointer, so the caller's plane need not outlive it.
    return QVariant(planeTypeId(), &plane);
}

int gradientMetaId()
{
    return gradientTypeId();
}

// Tries a keyword first, then three hex digits, then six. Alpha is not part of the text; an
// invalid colour means "none", as in the default for stroke.
QByteArray colorText(const QColor& color)
{
    if (!color.isValid())
        return "none";
    const QRgb v = color.rgb() & 0xFFFFFFu;
    const auto& keywords = colorKeywords().byValue;
    if (const auto it = keywords.find(v); it != keywords.end())
        return it->second;
    static const char digits[] = "0123456789abcdef";
    // True when the two hex digits of each channel are equal. For 0x112233, v >> 4 is 0x011223,
    // the XOR is 0x103010 and the mask leaves 0, so the text is "#123".
    if ((((v >> 4) ^ v) & 0x0F0F0Fu) == 0) {
        const char s[5] = {'#', digits[(v >> 16) & 0xF], digits[(v >> 8) & 0xF], digits[v & 0xF], 0};
        return QByteArray(s, 4);
    }
    char s[8] = {'#'};
    // Shifts of 20, 16, 12, 8, 4 and 0 take the digits from the highest down.
    for (int i = 0; i < 6; ++i)
        s[1 + i] = digits[(v >> (20 - 4 * i)) & 0xF];
    return QByteArray(s, 7);
}

namespace {
// Gives the text form of a value. Images and lists have none and yield empty text; appendValue
// deals with them before it asks here.
QByteArray valueTextOf(const QVariant& value, GradientTable* gradients)
{
    const int type = value.userType();
    if (type == planeTypeId())
        return {};
    // Turning a gradient into text also registers it, and the reference holds only if
    // writeGradients later adds the definition to the same document.
    if (type == gradientTypeId()) {
        if (!gradients)
            return {};
        return "url(#" + gradients->registerGradient(value.value<Gradient>()) + ")";
    }
    if (type == lengthTypeId()) {
        const auto l = value.value<Length>();
        switch (l.unit) {
        case UnitUser:
            return numberText(l.value);
        case UnitInch:
            // An inch has 72 points: the default font size of 1/6 inch becomes "12pt".
            return numberText(l.value * 72.0) + "pt";
        case UnitPercent:
            return numberText(l.value) + '%';
        case UnitEm:
            return numberText(l.value) + "em";
        default:
            return {};
        }
    }
    if (type == QMetaType::Double)
        return numberText(value.toDouble());
    if (type == QMetaType::Float)
        return numberText(double(value.value<float>()));
    if (type == QMetaType::QVariantList || type == QMetaType::QImage)
        return {};
    if (type == QMetaType::QColor)
        return colorText(value.value<QColor>());
    return value.toByteArray();
}
} // namespace

QByteArray valueText(const QVariant& value)
{
    return valueTextOf(value, nullptr);
}

QByteArray valueText(const QVariant& value, GradientTable& gradients)
{
    return valueTextOf(value, &gradients);
}

// Appends UTF-8 text with markup characters escaped and characters that XML does not allow
// removed. Quotes, tabs and line breaks are replaced in attributes and kept as they are in element
// text.
void appendEscaped(QByteArray& out, const QByteArray& utf8, bool attribute)
{
    // Unsigned bytes are needed for the comparisons with 0x80 and above, as plain char may be
    // negative.
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.constData());
    const int n = utf8.size();
    int i = 0;
    // Plain printable ASCII goes in runs.
    while (i < n) {
        int j = i;
        while (j < n && s[j] >= 0x20 && s[j] < 0x80 && s[j] != '&' && s[j] != '<' && s[j] != '>' && s[j] != '"')
            ++j;
        if (j > i)
            out.append(reinterpret_cast<const char*>(s + i), j - i);
        i = j;
        if (i >= n)
            break;
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += attribute ? "&quot;" : "\"";
                break;
            // An XML reader turns a raw tab or line break in an attribute into a space; a
            // character reference survives.
            case '\t':
                out += attribute ? "&#9;" : "\t";
                break;
            case '\n':
                out += attribute ? "&#10;" : "\n";
                break;
            case '\r':
                out += attribute ? "&#13;" : "\r";
                break;
            default:
                // Other control characters have no place in XML 1.0.
                break;
            }
            continue;
        }
        // A multi-byte sequence: kept when it is well-formed UTF-8 of a
        // character XML allows, else dropped byte by byte.
        int len = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
        // Reached for a stray continuation byte, or when the text ends before the sequence does.
        if (len == 0 || i + len > n) {
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte; each further byte adds six. For C3 A9 that is
        // 0x03, then 0x03 << 6 | 0x29 = 0xE9.
        std::uint32_t cp = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = cp << 6 | (s[i + k] & 0x3F);
        }
        // The smallest value that needs this length. Anything lower is an overlong form, such as
        // E0 80 80 for 0, and is rejected.
        const std::uint32_t least = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
        ok = ok && cp >= least && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF) && cp != 0xFFFE && cp != 0xFFFF;
        if (!ok) {
            // Skips one byte, not the whole length, because the bytes after it may be good: E2 41
            // 42 still yields "AB".
            ++i;
            continue;
        }
        out.append(reinterpret_cast<const char*>(s + i), len);
        i += len;
    }
}

// Failing and short writes are reported alike. Nothing to write is no error, even without a
// device.
void writeChecked(QIODevice* device, const char* data, qint64 size)
{
    if (size <= 0)
        return;
    if (!device || device->write(data, size) != size)
        throwFileFormatError("Write error!");
}

// Images go straight to the device. appendValue calls back here for exactly these two types, and
// since they are handled first the two functions cannot call each other endlessly.
void writeAttributeValue(QIODevice* device, const QVariant& value)
{
    const int type = value.userType();
    if (type == planeTypeId()) {
        // The type id has just been checked, so the cast fits, and the plane is read in place
        // without a copy.
        writeEmbeddedPng(device, *static_cast<const DataStorage::PixelPlane*>(value.constData()));
        return;
    }
    if (type == QMetaType::QImage) {
        writeEmbeddedImage(device, value.value<QImage>());
        return;
    }
    QByteArray text;
    appendValue(text, device, value);
    writeChecked(device, text);
}

void writePoints(QIODevice* device, const QVariantList& points)
{
    QByteArray text;
    appendValue(text, device, QVariant(points));
    writeChecked(device, text);
}

// ---------------------------------------------------------------- gradients

QByteArray GradientTable::registerGradient(const Gradient& gradient)
{
    // An equal gradient already in the table is reused, so elements that share one refer to a
    // single definition.
    const std::uint64_t key = gradientKey(gradient);
    const QByteArray* found = nullptr;
    // Of several matches the id that is lowest in byte order wins, which makes the result
    // independent of the order in which the index returns them.
    for (auto [it, end] = m_Index.equal_range(key); it != end; ++it)
        if ((!found || it->second < *found) && equalGradients(m_Entries.at(it->second), gradient))
            found = &it->second;
    if (found)
        return *found;
    // 0 is written as linear and 1 as radial. Another kind gets no entry and an empty id.
    if (gradient.kind != 0 && gradient.kind != 1)
        return {};
    // The number is the count before insertion: "SVG::Gradient0" first, then "SVG::Gradient1".
    const QByteArray id = "SVG::Gradient" + QByteArray::number(qulonglong(m_Entries.size()));
    m_Entries.emplace(id, gradient);
    // Both containers must gain the entry together: the index is searched first and its id is then
    // looked up in m_Entries.
    m_Index.emplace(key, id);
    return id;
}

void GradientTable::writeGradients(const SvgWriter&, GroupNode& root) const
{
    // Leaves the document without an empty "defs" when no gradient is used.
    if (m_Entries.empty())
        return;
    std::shared_ptr<GroupNode> defs;
    for (const NodePtr& c : root.children)
        if (c->name == "defs") {
            // The cast gives null for a "defs" that is not a group; a new group is then created.
            defs = std::dynamic_pointer_cast<GroupNode>(c);
            break;
        }
    if (!defs) {
        defs = std::make_shared<GroupNode>("defs");
        root.addChild(defs);
    }
    for (const auto& [id, g] : m_Entries) {
        auto e = std::make_shared<GroupNode>(g.kind == 0 ? "linearGradient" : "radialGradient");
        e->setAttribute("id", id);
        if (g.kind == 0) {
            e->setAttribute("x1", g.x);
            e->setAttribute("y1", g.y);
            // The gradient stores a start and an offset, SVG wants two points: x 10 with dx 5
            // gives x2 = 15.
            e->setAttribute("x2", g.x + g.dx);
            e->setAttribute("y2", g.y + g.dy);
        } else {
            e->setAttribute("cx", g.x);
            e->setAttribute("cy", g.y);
            e->setAttribute("r", g.r);
            // The sign is turned for the output. The rotation goes around the gradient's centre,
            // which is left out when it lies at the origin.
            const QByteArray a = numberText(-g.angle);
            if (a != "0") {
                const QByteArray x = numberText(g.x), y = numberText(g.y);
                e->setAttribute("gradientTransform",
                                x == "0" && y == "0" ? "rotate(" + a + ")" : "rotate(" + a + " " + x + " " + y + ")");
            }
        }
        // Without this, SVG would read the coordinates as fractions of the painted element's
        // bounding box.
        e->setAttribute("gradientUnits", QString("userSpaceOnUse"));
        for (const auto& s : g.stops) {
            auto stop = std::make_shared<Node>("stop");
            stop->setAttribute("offset", numberText(s.position));
            const QByteArray c = colorText(s.color.toQColor());
            // Black is the SVG default for a stop.
            if (c != "black")
                stop->setAttribute("stop-color", c);
            // Opacity is a percentage here and a fraction in the file: 40 becomes 0.4, a negative
            // value 0, and 100 or more is the default and omitted.
            if (s.opacityEnabled && s.opacity < 100)
                stop->setAttribute("stop-opacity", numberText(std::max(0, s.opacity) / 100.0));
            e->children.push_back(stop);
        }
        defs->children.push_back(e);
    }
}

// ---------------------------------------------------------------- styles

const AttributeMap& styleDefaults()
{
    // Built once, on first use; the initialisation of a function's static
    // runs under the runtime's lock.
    static const AttributeMap table = [] {
        // The table serves two ends: its names are the properties treated as styles in the output,
        // and its values are those that may be omitted. A new entry therefore also makes
        // hoistStyles move that property.
        AttributeMap t;
        const auto bytes = [](const char* s) { return QVariant(QByteArray(s)); };
        t["opacity"] = 1.0;
        t["fill"] = QColor(Qt::black);
        t["fill-opacity"] = 1.0;
        t["fill-rule"] = bytes("nonzero");
        // An invalid colour stands for "none".
        t["stroke"] = QColor();
        t["stroke-width"] = 1;
        t["stroke-opacity"] = 1.0;
        t["stroke-linecap"] = bytes("butt");
        t["stroke-linejoin"] = bytes("miter");
        t["flood-color"] = QColor(Qt::black);
        t["flood-opacity"] = 1.0;
        t["lighting-color"] = QColor(Qt::white);
        t["font-family"] = QString("Times");
        t["font-size"] = QVariant::fromValue(Length{UnitInch, 1.0 / 6.0});
        t["font-weight"] = bytes("normal");
        t["font-stretch"] = bytes("normal");
        t["font-style"] = bytes("normal");
        t["text-decoration"] = bytes("none");
        t["text-anchor"] = bytes("start");
        t["text-rendering"] = bytes("auto");
        t["text-indent"] = 0;
        t["text-transform"] = bytes("none");
        t["xml:space"] = bytes("default");
        return t;
    }();
    return table;
}

bool equalsDefault(const QByteArray& property, const QVariant& value)
{
    const AttributeMap& defaults = styleDefaults();
    const auto it = defaults.find(property);
    // The types must agree as well: opacity given as the integer 1 does not equal the default 1.0,
    // which is a double.
    if (it == defaults.end() || it->second.userType() != value.userType())
        return false;
    const int type = value.userType();
    if (type == lengthTypeId()) {
        const auto a = value.value<Length>(), b = it->second.value<Length>();
        // Lengths are not converted, so the same size in another unit counts as different.
        return a.unit == b.unit && std::fabs(a.value - b.value) <= kTolerance;
    }
    if (type == QMetaType::Double)
        return std::fabs(value.toDouble() - it->second.toDouble()) <= kTolerance;
    return value == it->second;
}

namespace {
bool isOutputStyle(const QByteArray& name)
{
    // Every property name has a letter of "fiolstx" first and at least 4
    // bytes; most attribute names ("x", "d", "cx", "width") end here.
    if (name.size() < 4 || !std::strchr("fiolstx", name.at(0)))
        return false;
    // The test above is a mere shortcut; the table decides. "transform" passes the first and fails
    // here.
    const AttributeMap& d = styleDefaults();
    return d.find(name) != d.end();
}
} // namespace

std::int64_t GroupNode::Candidate::weight() const
{
    // Roughly the bytes one attribute takes. For fill="red" that is 5 + 3 + 2 = 10.
    const std::int64_t saved = std::int64_t(nameCost) + text.size() + 2;
    // Moving a value up removes it from count children and costs one attribute on the group,
    // unless it is the default, which the group need not write. Three red fills save 2 * 10 = 20.
    return (isDefault ? std::int64_t(count) : std::int64_t(count) - 1) * saved;
}

// Collects the distinct texts the children have for one property, best saving first. It changes
// the children on the way: values become text, and those without the property receive the one they
// would inherit.
std::vector<GroupNode::Candidate> GroupNode::styleCandidates(const QByteArray& property, GradientTable& gradients,
                                                             bool atRoot)
{
    const int nameCost = property.size() + 1;
    QByteArray own;
    bool ownDefault = false;
    if (const auto it = attributes.find(property); it != attributes.end()) {
        own = valueText(it->second, gradients);
    } else {
        // The name must be in the table, as at() throws otherwise; hoistStyles passes just such
        // names.
        own = valueText(styleDefaults().at(property), gradients);
        ownDefault = true;
    }
    std::vector<Candidate> list;
    // Texts to their candidate: a group may hold thousands of distinct values.
    std::unordered_map<QByteArray, std::size_t, TextHash> index;
    int missing = 0;
    for (const NodePtr& c : children) {
        const auto it = c->attributes.find(property);
        if (it != c->attributes.end()) {
            QByteArray t = valueText(it->second, gradients);
            // From here on values are compared as text, whatever type they had.
            it->second = t;
            // The index stores positions, not pointers, because the list may reallocate as it
            // grows.
            const auto [slot, added] = index.emplace(t, list.size());
            if (added)
                list.push_back({t, nameCost, 1, false});
            else
                ++list[slot->second].count;
        } else if (!atRoot) {
            // The group may soon take another child's value. Without its own copy this child would
            // then inherit that value and change its look.
            c->attributes.emplace(property, own);
            ++missing;
        }
    }
    // Counted after the loop, when it is known whether some child gave the same text explicitly.
    if (missing > 0) {
        if (const auto found = index.find(own); found != index.end())
            list[found->second].count += missing;
        else
            list.push_back({own, nameCost, missing, ownDefault});
    }
    // Stable, so that candidates of equal weight stay in the order found and the output does not
    // vary.
    std::stable_sort(list.begin(), list.end(),
                     [](const Candidate& a, const Candidate& b) { return a.weight() > b.weight(); });
    return list;
}

// Works from the innermost groups outwards. With fills red, red and blue, red weighs 10 and blue
// 0, so the group takes red, two children lose theirs and blue stays as an override.
void GroupNode::hoistStyles(GradientTable& gradients, bool atRoot)
{
    std::set<QByteArray> noted;
    for (const NodePtr& c : children) {
        // The child group goes first: what it takes over becomes its own attribute and can move up
        // again at this level.
        if (auto* g = dynamic_cast<GroupNode*>(c.get()))
            g->hoistStyles(gradients, false);
        // Opacity is excluded because it is not inherited: on a group it acts on the finished
        // picture of the group.
        for (const auto& [name, value] : c->attributes)
            if (name != "opacity" && isOutputStyle(name))
                noted.insert(name);
    }
    for (const QByteArray& property : noted) {
        if (atRoot) {
            convertStyles(*this, property, gradients);
            continue;
        }
        const std::vector<Candidate> candidates = styleCandidates(property, gradients, atRoot);
        if (candidates.empty())
            continue;
        // A value held by a lone child weighs 0 and still moves up, where the next level can match
        // it with others.
        const Candidate& best = candidates.front();
        if (best.isDefault)
            attributes.erase(property);
        else
            attributes[property] = best.text;
        // Children that differ keep their value, which overrides the group's.
        for (const NodePtr& c : children) {
            const auto it = c->attributes.find(property);
            if (it != c->attributes.end() && it->second.toByteArray() == best.text)
                c->attributes.erase(it);
        }
    }
}

// Copies one element and its subtree, giving each node the styles it inherits. After that a style
// absent from a node means its default, which styleCandidates relies on.
NodePtr copyOutputNode(const Node& node, const AttributeMap& inherited)
{
    AttributeMap values;
    for (const auto& [name, value] : inherited)
        if (name != "opacity" && isOutputStyle(name))
            values.emplace(name, value);
    // A default value may be dropped unless something else is inherited: black inside a red group
    // must stay, or the element would turn red.
    for (const auto& [name, value] : node.attributes) {
        if (!isOutputStyle(name) || values.count(name) || !equalsDefault(name, value))
            values[name] = value;
    }
    // The kinds of text group are tested before the general group, since they are groups too and
    // would lose their type. The type matters later, as write differs by class.
    NodePtr copy;
    if (dynamic_cast<const Text*>(&node))
        copy = std::make_shared<Text>();
    else if (dynamic_cast<const TextOnPath*>(&node))
        copy = std::make_shared<TextOnPath>();
    else if (dynamic_cast<const GroupNode*>(&node))
        copy = std::make_shared<GroupNode>(node.name);
    else if (const auto* t = dynamic_cast<const Tspan*>(&node))
        copy = std::make_shared<Tspan>(t->text);
    else if (dynamic_cast<const Path*>(&node))
        copy = std::make_shared<Path>();
    else
        copy = std::make_shared<Node>(node.name);
    if (const auto* g = dynamic_cast<const GroupNode*>(&node)) {
        auto* out = static_cast<GroupNode*>(copy.get());
        // Has to run before values is moved into the copy, because the children inherit from it. A
        // broken child is dropped with everything below it and counted once.
        for (const NodePtr& c : g->children) {
            if (c->broken())
                ++t_LeftOut;
            else
                out->addChild(copyOutputNode(*c, values));
        }
    }
    copy->attributes = std::move(values);
    return copy;
}

std::shared_ptr<GroupNode> copyOutputTree(const SvgWriter& writer, GradientTable& gradients)
{
    const GroupNode& root = *writer.root();
    // The root's attributes, without styles at their default. They are handed to the children as
    // inherited values and set on the copied root.
    AttributeMap kept;
    for (const auto& [name, value] : root.attributes) {
        if (!isOutputStyle(name))
            kept.emplace(name, value);
        else if (value != styleDefaults().at(name))
            kept.emplace(name, value);
    }
    // The counter belongs to the thread and would still hold the number from an earlier save.
    t_LeftOut = 0;
    auto out = std::make_shared<GroupNode>(root.name);
    for (const NodePtr& c : root.children) {
        if (c->broken())
            ++t_LeftOut;
        else
            out->addChild(copyOutputNode(*c, kept));
    }
    if (t_LeftOut > 0)
        qCWarning(fileFormatLog(), "SVG save: %d element(s) with coordinates that are not finite left out",
                  t_LeftOut);
    for (const auto& [name, value] : kept)
        out->attributes[name] = value;
    // Needs the finished copy. This call also fills the gradient table, so the caller can add the
    // definitions afterwards.
    out->hoistStyles(gradients, true);
    return out;
}

} // namespace SVG

// ---------------------------------------------------------------- writer

SvgWriter::SvgWriter() = default;
SvgWriter::~SvgWriter() = default;

// Needs an open group, so beginDocument must have been called. The returned pointer is not owning:
// the tree keeps the element alive.
template <class T> T* SvgWriter::add(std::shared_ptr<T> node)
{
    T* p = node.get();
    m_Open.back()->addChild(std::move(node));
    return p;
}

// The node is shared by the tree and the stack, so closing the group leaves it in the document.
template <class T> T* SvgWriter::open(std::shared_ptr<T> node)
{
    T* p = add(node);
    m_Open.push_back(std::move(node));
    return p;
}

SVG::GroupNode* SvgWriter::beginDocument()
{
    m_Open.clear();
    // A repeated call keeps the existing root and goes on adding to it; just the stack starts
    // anew.
    if (!m_Root) {
        m_Root = std::make_shared<SVG::GroupNode>("svg");
        m_Root->setAttribute("version", QString("1.1"));
        m_Root->setAttribute("xmlns", QString("http://www.w3.org/2000/svg"));
        m_Root->setAttribute("xmlns:xlink", QString("http://www.w3.org/1999/xlink"));
    }
    m_Open.push_back(m_Root);
    return m_Root.get();
}

SVG::GroupNode* SvgWriter::beginGroup()
{
    return open(std::make_shared<SVG::GroupNode>("g"));
}

SVG::Text* SvgWriter::beginText()
{
    return open(std::make_shared<SVG::Text>());
}

SVG::TextOnPath* SvgWriter::beginTextPath()
{
    return open(std::make_shared<SVG::TextOnPath>());
}

// Reuses the root's first "defs" group whichever group is open. endGroup then returns to the group
// that was open before.
SVG::GroupNode* SvgWriter::beginDefs()
{
    std::shared_ptr<SVG::GroupNode> defs;
    for (const SVG::NodePtr& c : m_Root->children)
        if (c->name == "defs") {
            defs = std::dynamic_pointer_cast<SVG::GroupNode>(c);
            break;
        }
    if (!defs) {
        defs = std::make_shared<SVG::GroupNode>("defs");
        m_Root->addChild(defs);
    }
    m_Open.push_back(defs);
    return defs.get();
}

void SvgWriter::endGroup()
{
    // A surplus call is ignored. The call that closes the root empties the stack, and
    // beginDocument is needed before anything can be added again.
    if (!m_Open.empty())
        m_Open.pop_back();
}

SVG::Node* SvgWriter::addElement(const QByteArray& name)
{
    return add(std::make_shared<SVG::Node>(name));
}

SVG::Node* SvgWriter::addElement(const QByteArray& name, std::initializer_list<std::pair<const char*, QVariant>> attributes)
{
    SVG::Node* e = addElement(name);
    for (const auto& a : attributes)
        e->setAttribute(a.first, a.second);
    return e;
}

SVG::Path* SvgWriter::addPath()
{
    return add(std::make_shared<SVG::Path>());
}

SVG::Tspan* SvgWriter::addTspan(const QString& text)
{
    return add(std::make_shared<SVG::Tspan>(text));
}

void SvgWriter::write(QIODevice* device, DataStorage::ProgressData* progress) const
{
    SVG::writeChecked(device, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n");
    if (!m_Root)
        return;
    // A fresh table for each save, so ids start at 0 again; the tree itself is left as built and
    // can be written repeatedly.
    SVG::GradientTable gradients;
    const std::shared_ptr<SVG::GroupNode> copy = SVG::copyOutputTree(*this, gradients);
    // Comes after the copy, which registered the gradients, and before the writing, which would
    // otherwise leave references without a definition.
    gradients.writeGradients(*this, *copy);
    copy->write(device, progress, 0);
}

} // namespace Orvik::Document::FileFormat
