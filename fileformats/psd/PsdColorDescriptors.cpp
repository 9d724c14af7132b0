/*
 * Converts colours, gradients and contour curves between program values and trees of named nodes.
 * The table kClasses drives both colour directions, with toStored and fromStored as inverse
 * scalings, so a new row has to suit both functions. The gradient reader gathers colour and
 * opacity stops separately by integer location and merges them into one list at the end. The
 * contour reader fills local lists and assigns them only once they are usable. Written nodes get
 * their Type attribute from typedContainer and typedData, and the descriptor writer picks the byte
 * layout by it.
 */
#include "fileformats/psd/PsdColorDescriptors.h"

#include "fileformats/psd/PsdLayerRecord.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

namespace Orvik::Document::FileFormat {

using DataStorage::ColorExchange;
using DataStorage::GradientData;

namespace {

// A container that has a name but no content is treated by the readers as if it were missing.
bool isEmptyNode(const ContainerNode& c)
{
    return c.dataNodes().empty() && c.children().empty() && c.attributes().empty();
}

bool present(const DataNode::ptr_t& d)
{
    return d && (!d->values().empty() || !d->attributes().empty());
}

// Infinity becomes 0 too, so an infinite stop location ends at 0 and not at the upper limit that
// clampedRound alone would give.
double finite(double v)
{
    return std::isfinite(v) ? v : 0.0;
}

// Rounded half away from zero into [lo, hi]; NaN is 0.
std::int64_t clampedRound(double v, double lo, double hi)
{
    // std::clamp lets NaN through, and converting NaN to an integer is undefined, so it is handled
    // first. With the range 0 to 255, 127.5 gives 128 and 300 gives 255.
    if (std::isnan(v))
        return 0;
    return std::int64_t(std::round(std::clamp(v, lo, hi)));
}

const QByteArray& colorTypeKey()
{
    static const QByteArray key("Type");
    return key;
}

// Names from the static tables below: their bytes are used in place.
QByteArray tableName(const char* name)
{
    // fromRawData keeps the pointer, so name has to outlive every copy of the result. String
    // literals do; a temporary buffer would not.
    return QByteArray::fromRawData(name, int(std::strlen(name)));
}

// The reference to five chars admits only a four-letter code with its terminator. Without the Type
// attribute, writeItem and writeValue would write a type code of 0.
ContainerNode::ptr_t typedContainer(const QByteArray& name, const char (&type)[5])
{
    ContainerNode::ptr_t c = makeContainerNode(name);
    c->setAttribute(colorTypeKey(), psdCode(type));
    return c;
}

void typedData(ContainerNode& parent, const QByteArray& name, const char (&type)[5], const QVariant& value)
{
    DataNode::ptr_t d = makeDataNode(name);
    d->setAttribute(colorTypeKey(), psdCode(type));
    d->setValue(value);
    parent.setData(d);
}

// One colour class: its id, its colour space and its component keys in the order of ColorExchange
// values. A null key ends the list early.
struct ColorClass {
    const char* id;
    int space;
    const char* keys[4];
};

// When an item holds several of these classes, the first row that matches wins in
// readColorDescriptor.
constexpr ColorClass kClasses[] = {
    {"RGBC", DataStorage::ColorSpace_RGB, {"Rd  ", "Grn ", "Bl  ", nullptr}},
    {"LbCl", DataStorage::ColorSpace_LAB, {"Lmnc", "A   ", "B   ", nullptr}},
    {"CMYC", DataStorage::ColorSpace_CMYK, {"Cyn ", "Mgnt", "Ylw ", "Blck"}},
    {"Grsc", DataStorage::ColorSpace_Gray, {"Gry ", nullptr, nullptr, nullptr}},
};

// Scales a component from the 0 to 1 range to the descriptor's units: RGB by 255, gray, CMYK and
// lightness by 100. The other two Lab components are shifted as well, so 0 becomes -128 and 1
// becomes 127. fromStored has to stay the exact inverse.
double toStored(int space, int i, double v)
{
    switch (space) {
    case DataStorage::ColorSpace_RGB:
        return v * 255.0;
    case DataStorage::ColorSpace_LAB:
        return i == 0 ? v * 100.0 : v * 255.0 - 128.0;
    default:
        return v * 100.0;
    }
}

double fromStored(int space, int i, double v)
{
    switch (space) {
    case DataStorage::ColorSpace_RGB:
        return v / 255.0;
    case DataStorage::ColorSpace_LAB:
        return i == 0 ? v / 100.0 : (v + 128.0) / 255.0;
    default:
        return v / 100.0;
    }
}

} // namespace

ColorExchange readColorDescriptor(const ContainerNode& item)
{
    for (const ColorClass& k : kClasses) {
        const ContainerNode::ptr_t cls = item.getChild(tableName(k.id));
        if (!cls || isEmptyNode(*cls))
            continue;
        ColorExchange c{DataStorage::ColorSpaceType(k.space)};
        for (int i = 0; i < 4 && k.keys[i]; ++i) {
            const DataNode::ptr_t d = cls->getData(tableName(k.keys[i]));
            c.values[i] = present(d) ? float(fromStored(k.space, i, finite(d->valueAt(0).toDouble()))) : 0.0f;
        }
        const int count = k.space == DataStorage::ColorSpace_CMYK ? 4 : k.space == DataStorage::ColorSpace_Gray ? 1 : 3;
        for (int i = count; i < 5; ++i)
            c.values[i] = 0.0f;
        // Alpha follows the last component, so its index depends on the space: 1 for gray, 3 for
        // RGB and Lab, 4 for CMYK.
        c.values[count] = 1.0f;
        return c;
    }
    ColorExchange black{DataStorage::ColorSpace_RGB};
    black.values[0] = black.values[1] = black.values[2] = 0.0f;
    black.values[3] = 1.0f;
    return black;
}

ContainerNode::ptr_t writeNamedColorDescriptor(const QByteArray& key, const ColorExchange& color)
{
    ContainerNode::ptr_t item = typedContainer(key, "Objc");
    ColorExchange c = color;
    // The test relies on the order of the enum. A space inside this range without a row in
    // kClasses would leave the item with no class container.
    if (c.colorSpace < DataStorage::ColorSpace_Gray || c.colorSpace > DataStorage::ColorSpace_LAB) {
        ColorExchange rgb{DataStorage::ColorSpace_RGB};
        color.convertTo(rgb);
        c = rgb;
    }
    for (const ColorClass& k : kClasses) {
        if (k.space != c.colorSpace)
            continue;
        ContainerNode::ptr_t cls = typedContainer(tableName(k.id), "Objc");
        for (int i = 0; i < 4 && k.keys[i]; ++i)
            typedData(*cls, tableName(k.keys[i]), "doub", toStored(k.space, i, double(c.values[i])));
        item->setChild(cls);
    }
    return item;
}

ContainerNode::ptr_t writeColorDescriptor(const ColorExchange& color)
{
    return writeNamedColorDescriptor("Clr ", color);
}

void readGradientDescriptor(GradientData& gradient, const ContainerNode& object)
{
    gradient.stops.clear();
    const ContainerNode::ptr_t grdn = object.findPath("Grad/Grdn");
    if (!grdn || isEmptyNode(*grdn))
        return;
    // Locations past this are no stop any writer makes; they are clamped.
    constexpr double kMaxLocation = 1 << 30;
    // Fractions are cut off and negatives raised to 0: 2048.9 gives 2048 and -5 gives 0.
    const auto location = [&](const DataNode::ptr_t& d) {
        return std::int64_t(clampedRound(std::trunc(finite(d->valueAt(0).toDouble())), 0, kMaxLocation));
    };
    // The scale that locations are divided by. It starts at Intr and grows to the largest location
    // met, so no position exceeds 1.
    std::int64_t m = 0;
    if (const DataNode::ptr_t intr = grdn->getData(QByteArray("Intr")); present(intr))
        m = location(intr);
    std::map<std::int64_t, ColorExchange> colors;
    std::map<std::int64_t, double> opacities;
    if (const ContainerNode::ptr_t clrs = grdn->getChild(QByteArray("Clrs")))
        for (const ContainerNode::ptr_t& stop : clrs->children()) {
            const ContainerNode::ptr_t clrt = stop->getChild(QByteArray("Clrt"));
            if (!clrt || isEmptyNode(*clrt))
                continue;
            std::int64_t l = 0;
            if (const DataNode::ptr_t d = clrt->getData(QByteArray("Lctn")); present(d)) {
                l = location(d);
                m = std::max(m, l);
            }
            const ContainerNode::ptr_t clr = clrt->getChild(QByteArray("Clr "));
            if (clr && !isEmptyNode(*clr))
                colors[l] = readColorDescriptor(*clr);
        }
    if (const ContainerNode::ptr_t trns = grdn->getChild(QByteArray("Trns")))
        for (const ContainerNode::ptr_t& stop : trns->children()) {
            const ContainerNode::ptr_t t = stop->getChild(QByteArray("TrnS"));
            if (!t || isEmptyNode(*t))
                continue;
            std::int64_t l = 0;
            if (const DataNode::ptr_t d = t->getData(QByteArray("Lctn")); present(d)) {
                l = location(d);
                m = std::max(m, l);
            }
            const ContainerNode::ptr_t opct = t->getChild(QByteArray("Opct"));
            if (opct && !isEmptyNode(*opct))
                if (const DataNode::ptr_t p = opct->getData(QByteArray("#Prc")); present(p))
                    opacities[l] = std::clamp(finite(p->valueAt(0).toDouble()), 0.0, 100.0);
        }
    // A gradient needs two colours; a single one is dropped in favour of white to black.
    if (colors.size() < 2) {
        colors.clear();
        colors[0] = ColorExchange(QColor(Qt::white));
        colors[m] = ColorExchange(QColor(Qt::black));
    }
    // The first colour is extended back to the start. The right side is evaluated before colors[0]
    // inserts its entry, so begin() is still the first stop that was read. The same holds for
    // rbegin() and m below.
    if (!colors.count(0))
        colors[0] = colors.begin()->second;
    if (!colors.count(m))
        colors[m] = colors.rbegin()->second;
    if (opacities.size() < 2) {
        opacities.clear();
        opacities[0] = 100;
        opacities[m] = 100;
    }
    if (!opacities.count(0))
        opacities[0] = opacities.begin()->second;
    if (!opacities.count(m))
        opacities[m] = opacities.rbegin()->second;
    // Merges both sets of locations. Colours at 0 and 4096 with opacities at 0, 2048 and 4096 give
    // stops at 0, 0.5 and 1, where the middle one has only its opacity enabled.
    std::map<std::int64_t, int> locations;
    for (const auto& c : colors)
        locations[c.first] = 0;
    for (const auto& o : opacities)
        locations[o.first] = 0;
    for (const auto& entry : locations) {
        const std::int64_t l = entry.first;
        GradientData::Stop s;
        // A scale that stays 0 puts every stop at 0.
        s.position = m > 0 ? float(double(l) / double(m)) : 0.0f;
        const auto c = colors.find(l);
        s.colorEnabled = c != colors.end();
        if (s.colorEnabled) {
            s.color = c->second;
        } else {
            s.color = ColorExchange{DataStorage::ColorSpace_RGB};
            s.color.values[0] = s.color.values[1] = s.color.values[2] = 0.0f;
            s.color.values[3] = 1.0f;
        }
        const auto o = opacities.find(l);
        s.opacityEnabled = o != opacities.end();
        s.opacity = s.opacityEnabled ? std::int32_t(o->second) : 100;
        gradient.stops.push_back(s);
    }
}

void readContourDescriptor(const ContainerNode& item, EffectsContour& contour)
{
    const ContainerNode::ptr_t shape = item.getChild(QByteArray("ShpC"));
    if (!shape || isEmptyNode(*shape))
        return;
    QString name;
    if (const DataNode::ptr_t n = shape->getData(QByteArray("Nm  ")); present(n))
        name = n->valueAt(0).toString();
    std::vector<std::pair<float, float>> points;
    std::vector<std::uint8_t> smooth;
    const ContainerNode::ptr_t curve = shape->getChild(QByteArray("Crv "));
    // The limit counts list entries before incomplete points are dropped.
    if (curve && !isEmptyNode(*curve) && !curve->children().empty() && curve->children().size() <= 128)
        for (const ContainerNode::ptr_t& p : curve->children()) {
            const ContainerNode::ptr_t pt = p->getChild(QByteArray("CrPt"));
            if (!pt || isEmptyNode(*pt))
                continue;
            const DataNode::ptr_t h = pt->getData(QByteArray("Hrzn"));
            const DataNode::ptr_t v = pt->getData(QByteArray("Vrtc"));
            if (!present(h) || !present(v))
                continue;
            points.emplace_back(float(clampedRound(h->valueAt(0).toDouble(), 0, 255)) / 255.0f,
                                float(clampedRound(v->valueAt(0).toDouble(), 0, 255)) / 255.0f);
            const DataNode::ptr_t c = pt->getData(QByteArray("Cnty"));
            // Pushed together with the point, so both lists keep equal length and index. A point
            // without Cnty is smooth.
            smooth.push_back(present(c) ? std::uint8_t(c->valueAt(0).toBool()) : 1);
        }
    if (points.size() < 2)
        return;
    contour.Name = name.isEmpty() ? QStringLiteral("Custom") : name;
    contour.Points = points;
    contour.Smooth = smooth;
}

void writeContourDescriptor(ContainerNode& item, const EffectsContour& contour)
{
    ContainerNode::ptr_t shape = typedContainer("ShpC", "Objc");
    typedData(*shape, "Nm  ", "TEXT", contour.Name);
    ContainerNode::ptr_t curve = typedContainer("Crv ", "VlLs");
    bool flags = false;
    // Only a corner between the two end points makes the flags worth writing. Testing i + 1 avoids
    // the wrap that size() - 1 would have on an empty list.
    for (std::size_t i = 1; i + 1 < contour.Points.size(); ++i)
        flags = flags || (i < contour.Smooth.size() && !contour.Smooth[i]);
    for (std::size_t i = 0; i < contour.Points.size(); ++i) {
        // Entries are named by their index, just as DescriptorReader::readItem names the entries
        // of a list it reads.
        ContainerNode::ptr_t entry = typedContainer(QByteArray::number(qulonglong(i)), "Objc");
        ContainerNode::ptr_t pt = typedContainer("CrPt", "Objc");
        // 0.5 becomes 127.5 and is stored as 128. The wide limits only keep the integer conversion
        // defined.
        const auto stored = [](float v) { return double(clampedRound(double(v * 255.0f), -1e9, 1e9)); };
        typedData(*pt, "Hrzn", "doub", stored(contour.Points[i].first));
        typedData(*pt, "Vrtc", "doub", stored(contour.Points[i].second));
        if (flags)
            typedData(*pt, "Cnty", "bool", i < contour.Smooth.size() ? bool(contour.Smooth[i]) : true);
        entry->setChild(pt);
        curve->setChild(entry);
    }
    shape->setChild(curve);
    item.setChild(shape);
}

} // namespace Orvik::Document::FileFormat
