/*
 * Copies nodes of an SVG tree and looks up what applies to an element: ids, attributes, style
 * values, transforms and font settings. Children are owned through shared pointers, while parent
 * is a plain back pointer set by appendChild, and the lookups climb along it. A style value comes
 * from the nearest element that gives one, and from the default table past the root. Font size,
 * stretch, style and weight also work out the parent's result, because relative keywords need it.
 */
#include "fileformats/svg/SvgNodeData.h"

#include <cmath>

namespace Orvik::Document::FileFormat {

// Trees are at most the reader's nesting limit deep, so the recursion of the
// copy and the walks up the parents stay bounded.
SvgNodeData::SvgNodeData(const SvgNodeData& other)
    : name(other.name), id(other.id), transform(other.transform), text(other.text),
      attributes(other.attributes), styleAttributes(other.styleAttributes), declaredStyle(other.declaredStyle)
{
    children.reserve(other.children.size());
    // Going through appendChild points each copied child at this new node, not at the original.
    // The copy's own parent stays null, so lookups that start inside it end here until it is
    // attached somewhere.
    for (const Ptr& c : other.children)
        appendChild(std::make_shared<SvgNodeData>(*c));
}

namespace {

// Pairs children by position, which works because the copy constructor has just rebuilt them in
// the same order.
void copyDeclared(SvgNodeData& copy, const SvgNodeData& original)
{
    copy.declaredAttributes = original.declaredAttributes;
    for (std::size_t i = 0; i < copy.children.size() && i < original.children.size(); ++i)
        copyDeclared(*copy.children[i], *original.children[i]);
}

} // namespace

SvgNodeData::Ptr SvgNodeData::referencedCopy(const SvgNodeData& original)
{
    auto copy = std::make_shared<SvgNodeData>(original);
    copyDeclared(*copy, original);
    return copy;
}

SvgNodeData::Ptr SvgNodeData::findNearById(const QByteArray& wanted, const SvgNodeData** under) const
{
    // Nodes without an id hold an empty one, so an empty search text would match the first of
    // them.
    if (wanted.isEmpty())
        return {};
    // Looks at direct children level by level, never deeper: siblings are found through the
    // parent, cousins are not. With no match, under is left as it was. The returned copy has no
    // parent, so under is the way to its surroundings.
    for (const SvgNodeData* n = this; n; n = n->parent)
        for (const Ptr& c : n->children)
            if (c && !c->name.isEmpty() && c->id == wanted) {
                if (under)
                    *under = n;
                return referencedCopy(*c);
            }
    return {};
}

std::int64_t SvgNodeData::subtreeSize() const
{
    std::int64_t n = 1;
    for (const Ptr& c : children)
        n += c->subtreeSize();
    return n;
}

void SvgNodeData::appendChild(const Ptr& child)
{
    // The pointer does not own the parent, which has to outlive any use of it through the child.
    child->parent = this;
    children.push_back(child);
}

void SvgNodeData::addClasses(const QByteArray& bytes)
{
    for (const QByteArray& part : bytes.split(' ')) {
        const QByteArray s = part.simplified();
        if (!s.isEmpty())
            classes.append(s);
    }
}

QVariant SvgNodeData::declaredAttribute(const QByteArray& attributeName) const
{
    const auto it = declaredAttributes.find(attributeName);
    return it == declaredAttributes.end() ? QVariant() : it->second;
}

QVariant SvgNodeData::attribute(const Ptr& node, const QByteArray& attributeName)
{
    if (!node)
        return {};
    QVariant v = node->declaredAttribute(attributeName);
    if (v.isValid())
        return v;
    const auto it = node->attributes.find(attributeName);
    return it == node->attributes.end() ? QVariant() : it->second;
}

QVariant SvgNodeData::declaredProperty(const QByteArray& property) const
{
    for (const SvgNodeData* n = this; n; n = n->parent) {
        const auto it = n->declaredStyle.find(property);
        if (it != n->declaredStyle.end())
            return it->second;
    }
    return {};
}

QVariant SvgNodeData::styleProperty(const QByteArray& property) const
{
    // The nearest element that gives the property decides: its declaration
    // outranks its presentation attribute, and whatever an ancestor gives
    // is only inherited.
    for (const SvgNodeData* n = this; n; n = n->parent) {
        auto it = n->declaredStyle.find(property);
        if (it != n->declaredStyle.end())
            return it->second;
        it = n->styleAttributes.find(property);
        if (it != n->styleAttributes.end())
            return it->second;
    }
    return svgStyleDefault(property);
}

QVariant SvgNodeData::styleProperty(const Ptr& node, const QByteArray& property)
{
    return node ? node->styleProperty(property) : svgStyleDefault(property);
}

::Orvik::Detail::Matrix3x3 SvgNodeData::accumulatedTransform() const
{
    ::Orvik::Detail::Matrix3x3 m = transform;
    for (const SvgNodeData* p = parent; p; p = p->parent)
        m = m * p->transform;
    return m;
}

::Orvik::Detail::Matrix3x3 SvgNodeData::accumulatedTransform(const Ptr& node)
{
    return node ? node->accumulatedTransform() : ::Orvik::Detail::Matrix3x3();
}

namespace {

struct SizeKeyword {
    const char* name;
    double inches;
};
// Neighbouring steps differ by the factor 1.2 that "larger" and "smaller" use: medium is 1/6 inch
// (12pt), large is 0.16667 * 1.2 = 0.2.
constexpr SizeKeyword kSizeKeywords[] = {{"xx-small", 0.09645}, {"x-small", 0.11574}, {"small", 0.13889},
                                         {"medium", 0.16667},   {"large", 0.2},       {"x-large", 0.24},
                                         {"xx-large", 0.288}};

// Order matters: fontStretch returns the position plus one, so "normal" at index 4 is 5.
constexpr const char* kStretchKeywords[] = {"ultra-condensed", "extra-condensed", "condensed",
                                            "semi-condensed",  "normal",          "semi-expanded",
                                            "expanded",        "extra-expanded",  "ultra-expanded"};

// The size that v gives over base, the parent's resolved size.
QVariant fontSizeFrom(const QVariant& base, const QVariant& v)
{
    if (!v.isValid())
        return base;
    const QByteArray t = v.toByteArray();
    for (const SizeKeyword& k : kSizeKeywords)
        if (t == k.name)
            return QVariant::fromValue(SVG::Length{SVG::UnitInch, k.inches});
    // Scaling keeps the unit: 0.2 inch made "larger" is 0.24 inch. A base that is no length cannot
    // be scaled and passes through.
    if (t == "larger" || t == "smaller") {
        if (!SVG::holdsLength(base))
            return base;
        SVG::Length l = base.value<SVG::Length>();
        l.value = t == "larger" ? l.value * 1.2 : l.value / 1.2;
        return QVariant::fromValue(l);
    }
    const QVariant parsed = svgParseLengthList(t);
    return parsed.isValid() ? parsed : base;
}

// One pass from the root down: an element's own "font-size" (its
// declaration before its presentation attribute, as styleProperty decides)
// over its parent's resolved size; without one it inherits that size as
// resolved, so a relative value ("larger", "smaller") applies once, at the
// element giving it.
QVariant resolvedFontSize(const SvgNodeData& n)
{
    static const QByteArray key = QByteArrayLiteral("font-size");
    static const QVariant tableDefault = svgStyleDefault(key);
    // The parent is resolved before this element's own value is looked at, since that value may be
    // relative to it.
    const QVariant base = n.parent ? resolvedFontSize(*n.parent) : tableDefault;
    // An invalid declaration still decides: it yields the inherited size, and the presentation
    // attribute is not consulted.
    if (const auto it = n.declaredStyle.find(key); it != n.declaredStyle.end())
        return fontSizeFrom(base, it->second);
    if (const auto at = n.styleAttributes.find(key); at != n.styleAttributes.end())
        return fontSizeFrom(base, at->second);
    return base;
}

} // namespace

QVariant SvgNodeData::fontSize() const
{
    return resolvedFontSize(*this);
}

QVariant SvgNodeData::fontSize(const Ptr& node)
{
    return node ? node->fontSize() : svgStyleDefault("font-size");
}

int SvgNodeData::fontStretch() const
{
    const int inherited = parent ? parent->fontStretch() : svgStyleDefault("font-stretch").toInt();
    const QVariant v = styleProperty("font-stretch");
    if (!v.isValid())
        return inherited;
    const QByteArray t = v.toByteArray();
    // The bound has to equal the number of keywords in the table.
    for (int i = 0; i < 9; ++i)
        if (t == kStretchKeywords[i])
            return i + 1;
    // One step from the inherited value, held at the ends: from 5 to 6, from 9 still 9.
    if (t == "wider")
        return std::min(inherited + 1, 9);
    if (t == "narrower")
        return std::max(inherited - 1, 1);
    return inherited;
}

int SvgNodeData::fontStyle() const
{
    // The element's own declaration, else its own attribute: an ancestor's
    // value is only inherited.
    QVariant v;
    if (const auto own = declaredStyle.find("font-style"); own != declaredStyle.end())
        v = own->second;
    // A declaration without a valid value gives way to the presentation attribute here, unlike in
    // resolvedFontSize.
    if (!v.isValid()) {
        const auto it = styleAttributes.find("font-style");
        if (it != styleAttributes.end())
            v = it->second;
    }
    // Codes are 0 for normal, 1 for italic and 2 for oblique; a root without a value, or with an
    // unknown one, gives 0.
    const int inherited = parent ? parent->fontStyle() : 0;
    if (!v.isValid())
        return inherited;
    const QByteArray t = v.toByteArray();
    if (t == "normal")
        return 0;
    if (t == "italic")
        return 1;
    if (t == "oblique")
        return 2;
    return inherited;
}

int SvgNodeData::fontWeight() const
{
    const int inherited = parent ? parent->fontWeight() : svgStyleDefault("font-weight").toInt();
    const QVariant v = styleProperty("font-weight");
    if (!v.isValid())
        return inherited;
    const QByteArray t = v.toByteArray();
    if (t == "normal")
        return 400;
    if (t == "bold")
        return 700;
    if (t == "bolder")
        return std::min(inherited + 100, 900);
    if (t == "lighter")
        return std::max(inherited - 100, 100);
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    if (!ok)
        return inherited;
    // Rounds to the nearest hundred, halves away from zero, then clamps to 100..900: 449 gives
    // 400, 450 gives 500, 0 gives 100 and 1000 gives 900. Text that is not a whole number was
    // turned away above and inherits.
    const double q = double(n) / 100.0;
    const qlonglong k = qlonglong(n < 0 ? q - 0.5 : q + 0.5);
    return int(std::clamp<qlonglong>(k, 1, 9)) * 100;
}

} // namespace Orvik::Document::FileFormat
