// Colour, gradient and contour descriptor trees: the class table both ways,
// gradient stop merging and its defaults, contour limits, and numbers from
// files that cannot fit their fields.

#include "fileformats/MetaDataTree.h"
#include "fileformats/psd/PsdColorDescriptors.h"
#include "fileformats/psd/PsdDescriptor.h"
#include "fileformats/psd/PsdLayerRecord.h"

#include <QColor>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Orvik::Document::FileFormat;
using Orvik::DataStorage::ColorExchange;
using Orvik::DataStorage::GradientData;
using Orvik::Document::EffectsContour;

namespace {

// Builds a container with one number per pair. A component left out of the list is really absent
// from the tree, which the tests use to reach the readers' defaults.
ContainerNode::ptr_t cls(const char* name, std::initializer_list<std::pair<const char*, double>> values)
{
    ContainerNode::ptr_t c = makeContainerNode(name);
    for (const auto& [k, v] : values) {
        DataNode::ptr_t d = makeDataNode(k);
        d->setValue(v);
        c->setData(d);
    }
    return c;
}

// An empty list gives a container without children, as the last gradient check needs.
ContainerNode::ptr_t item(const char* key, std::initializer_list<ContainerNode::ptr_t> classes)
{
    ContainerNode::ptr_t c = makeContainerNode(key);
    for (const auto& k : classes)
        c->setChild(k);
    return c;
}

// The outer "x" is just a holder: gradientObject takes the inner node out by its kind and hangs it
// under an index.
ContainerNode::ptr_t stop(const char* kind, double location, const ContainerNode::ptr_t& extra)
{
    ContainerNode::ptr_t s = cls(kind, {{"Lctn", location}});
    // A null extra gives a stop with nothing but its location.
    if (extra)
        s->setChild(extra);
    return item("x", {s});
}

// The number sits one level down, in "#Prc" inside "Opct", rather than directly in the stop.
ContainerNode::ptr_t opacity(double percent)
{
    ContainerNode::ptr_t o = makeContainerNode("Opct");
    DataNode::ptr_t d = makeDataNode("#Prc");
    d->setValue(percent);
    o->setData(d);
    return o;
}

// An object holding "Grad/Grdn" with the given colour and opacity stops.
ContainerNode::ptr_t gradientObject(double intr, const std::vector<double>& colorAt, const std::vector<double>& opacityAt)
{
    // The scale for the stop locations: with 4096, a location of 2048 lies at 0.5.
    ContainerNode::ptr_t grdn = cls("Grdn", {{"Intr", intr}});
    ContainerNode::ptr_t clrs = makeContainerNode("Clrs");
    int i = 0;
    for (double l : colorAt) {
        // Red is derived from the location so that a stop can be recognised after merging:
        // location 100 gives 6.25 on the 0 to 255 scale.
        ContainerNode::ptr_t s = stop("Clrt", l, item("Clr ", {cls("RGBC", {{"Rd  ", l / 16}, {"Grn ", 0}, {"Bl  ", 0}})}));
        // List entries are named by their index, "0", "1" and so on.
        ContainerNode::ptr_t named = makeContainerNode(QByteArray::number(i++));
        named->setChild(s->getChild(QByteArray("Clrt")));
        clrs->setChild(named);
    }
    ContainerNode::ptr_t trns = makeContainerNode("Trns");
    // The opacity list is numbered from 0 again, independently of the colour list.
    i = 0;
    for (double l : opacityAt) {
        // All opacity stops carry 50 percent, which tells them apart from the 100 expected when a
        // gradient has none.
        ContainerNode::ptr_t s = stop("TrnS", l, opacity(50));
        ContainerNode::ptr_t named = makeContainerNode(QByteArray::number(i++));
        named->setChild(s->getChild(QByteArray("TrnS")));
        trns->setChild(named);
    }
    grdn->setChild(clrs);
    grdn->setChild(trns);
    // The finished path is null, Grad, Grdn, with Clrs and Trns below it.
    return item("null", {item("Grad", {grdn})});
}

} // namespace

TEST(PsdColorDescriptors, ColourClassesBothWays)
{
    struct Case {
        const char* what;
        ContainerNode::ptr_t node;
        int space;
        std::vector<float> values;
    };
    // The first case lists CMYC ahead of RGBC, yet RGB must win. An RGBC without components is
    // passed over for gray. Lab maps 50 to 0.5 and the range -128 to 127 to 0 to 1. With no known
    // class, or a NaN component, the result is opaque black.
    const std::vector<Case> cases = {
        {"RGB before CMYK", item("Clr ", {cls("CMYC", {{"Cyn ", 50}}), cls("RGBC", {{"Rd  ", 255}, {"Grn ", 127.5}})}), 2,
         {1.0f, 0.5f, 0.0f, 1.0f}},
        {"empty RGB, gray", item("Clr ", {cls("RGBC", {}), cls("Grsc", {{"Gry ", 40}})}), 1, {0.4f, 1.0f}},
        {"Lab", item("Clr ", {cls("LbCl", {{"Lmnc", 50}, {"A   ", -128}, {"B   ", 127}})}), 4, {0.5f, 0.0f, 1.0f, 1.0f}},
        {"no class", item("Clr ", {cls("Xyz ", {{"a", 1}})}), 2, {0.0f, 0.0f, 0.0f, 1.0f}},
        {"NaN component", item("Clr ", {cls("RGBC", {{"Rd  ", std::nan("")}})}), 2, {0.0f, 0.0f, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        const ColorExchange got = readColorDescriptor(*c.node);
        EXPECT_EQ(got.colorSpace, c.space) << c.what;
        // Compares as many values as the case lists, so the gray case checks its level and alpha
        // alone.
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_NEAR(got.values[i], c.values[i], 1e-6) << c.what << " " << i;
    }

    // The way back for the Lab case above: 0.5, 0 and 1 must give exactly 50, -128 and 127.
    ColorExchange lab{Orvik::DataStorage::ColorSpace_LAB};
    lab.values[0] = 0.5f;
    lab.values[1] = 0.0f;
    lab.values[2] = 1.0f;
    const ContainerNode::ptr_t written = writeColorDescriptor(lab);
    EXPECT_EQ(written->name(), "Clr ");
    EXPECT_EQ(written->attribute("Type").toUInt(), psdCode("Objc"));
    const ContainerNode::ptr_t lbcl = written->getChild(QByteArray("LbCl"));
    ASSERT_TRUE(lbcl);
    EXPECT_EQ(lbcl->getData(QByteArray("Lmnc"))->valueAt(0).toDouble(), 50.0);
    EXPECT_EQ(lbcl->getData(QByteArray("A   "))->valueAt(0).toDouble(), -128.0);
    EXPECT_EQ(lbcl->getData(QByteArray("B   "))->valueAt(0).toDouble(), 127.0);
    ColorExchange cmyk{Orvik::DataStorage::ColorSpace_CMYK};
    const float v[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    std::copy(v, v + 4, cmyk.values);
    const ContainerNode::ptr_t c = writeNamedColorDescriptor("Clr ", cmyk)->getChild(QByteArray("CMYC"));
    ASSERT_TRUE(c);
    // 0.4f has no exact binary form, hence the tolerance around 40.
    EXPECT_NEAR(c->getData(QByteArray("Blck"))->valueAt(0).toDouble(), 40.0, 1e-4);
    EXPECT_EQ(c->getData(QByteArray("Cyn "))->attribute("Type").toUInt(), psdCode("doub"));
    // The written tree goes through the descriptor writer and reads back.
    QByteArray bytes;
    // The writer is given an object named "null", and the reader hangs what it reads under the
    // root by that name, which is why the lookup below goes down two levels.
    ContainerNode::ptr_t null = makeContainerNode("null");
    null->setAttribute("Type", psdCode("Objc"));
    null->setChild(writeColorDescriptor(lab));
    writeDescriptorObject(bytes, *null);
    ContainerNode root;
    DescriptorReader r(bytes.constData(), std::size_t(bytes.size()));
    r.readObject(root);
    const ColorExchange back = readColorDescriptor(*root.getChild(QByteArray("null"))->getChild(QByteArray("Clr ")));
    EXPECT_EQ(back.colorSpace, 4);
    EXPECT_NEAR(back.values[2], 1.0f, 1e-6);
}

TEST(PsdColorDescriptors, GradientStopsMergeAndDefaults)
{
    GradientData g;
    // Stops at equal places merge, so two colour and three opacity stops give three. The middle
    // one comes from 2048/4096 and has opacity alone; its colour stays 0 instead of being mixed
    // from its neighbours.
    readGradientDescriptor(g, *gradientObject(4096, {0, 4096}, {0, 2048, 4096}));
    ASSERT_EQ(g.stops.size(), 3u);
    EXPECT_EQ(g.stops[1].position, 0.5f);
    EXPECT_FALSE(g.stops[1].colorEnabled);
    EXPECT_TRUE(g.stops[1].opacityEnabled);
    EXPECT_EQ(g.stops[1].color.values[0], 0.0f);

    // No stop lies at either end, so stops at 0 and 1 are added that repeat the nearest colour and
    // opacity. The count of 4 also shows that reading replaces the stops left in g by the previous
    // call.
    readGradientDescriptor(g, *gradientObject(4096, {100, 3000}, {100, 3000}));
    ASSERT_EQ(g.stops.size(), 4u);
    EXPECT_EQ(g.stops.front().position, 0.0f);
    EXPECT_EQ(g.stops.back().position, 1.0f);
    EXPECT_NEAR(g.stops.front().color.values[0], 100 / 16.0 / 255.0, 1e-6);
    EXPECT_EQ(g.stops.back().opacity, 50);

    // A single colour stop and no opacity stops still give two stops, starting with white, at full
    // opacity.
    readGradientDescriptor(g, *gradientObject(4096, {2048}, {}));
    ASSERT_EQ(g.stops.size(), 2u);
    EXPECT_EQ(g.stops[0].color.values[0], 1.0f) << "white at 0";
    EXPECT_EQ(g.stops[1].opacity, 100);

    // A scale that stays 0 puts every stop at 0; huge and NaN locations are clamped.
    readGradientDescriptor(g, *gradientObject(0, {0, 0}, {}));
    for (const auto& s : g.stops)
        EXPECT_EQ(s.position, 0.0f);
    readGradientDescriptor(g, *gradientObject(std::nan(""), {1e300, std::nan("")}, {-1e300}));
    // Comparisons with NaN are false, so this also fails for a position that stayed NaN.
    for (const auto& s : g.stops)
        EXPECT_TRUE(s.position >= 0.0f && s.position <= 1.0f);

    // Without a "Grad" entry the stops from the previous read must be cleared, not kept.
    readGradientDescriptor(g, *item("null", {}));
    EXPECT_TRUE(g.stops.empty());
}

TEST(PsdColorDescriptors, ContoursLimitsAndFlags)
{
    // Makes a curve of n points whose first horizontal value is x. The others are spread evenly up
    // to 255: with n = 3 they lie at 127.5 and 255. The vertical value is 10 throughout.
    const auto contourItem = [](int n, double x) {
        ContainerNode::ptr_t crv = makeContainerNode("Crv ");
        for (int i = 0; i < n; ++i) {
            ContainerNode::ptr_t e = makeContainerNode(QByteArray::number(i));
            e->setChild(cls("CrPt", {{"Hrzn", i == 0 ? x : 255.0 * i / std::max(1, n - 1)}, {"Vrtc", 10}}));
            crv->setChild(e);
        }
        ContainerNode::ptr_t shp = makeContainerNode("ShpC");
        shp->setChild(crv);
        return item("TrnS", {shp});
    };
    EffectsContour c;
    c.Name = "Before";
    // A copy, so that a rejected curve can be shown to leave the points as they were.
    const auto before = c.Points;
    // 129 points are too many and a single one is too few; both reads must change nothing.
    readContourDescriptor(*contourItem(129, 0), c);
    EXPECT_EQ(c.Points, before);
    readContourDescriptor(*contourItem(1, 0), c);
    EXPECT_EQ(c.Points, before);
    // Two points are the least a curve has.
    readContourDescriptor(*contourItem(2, 0), c);
    ASSERT_EQ(c.Points.size(), 2u);
    // File values run from 0 to 255 and are stored as fractions, so 255 becomes 1 and 10 becomes
    // 10/255.
    EXPECT_EQ(c.Points[1].first, 1.0f);
    EXPECT_EQ(c.Points[1].second, 10.0f / 255.0f);
    readContourDescriptor(*contourItem(3, 1e300), c);
    ASSERT_EQ(c.Points.size(), 3u);
    EXPECT_EQ(c.Name, "Custom");
    EXPECT_EQ(c.Points[0].first, 1.0f) << "huge clamps to 255";
    // NaN becomes 0, whereas the huge value above went to the upper limit.
    readContourDescriptor(*contourItem(3, std::nan("")), c);
    EXPECT_EQ(c.Points[0].first, 0.0f);

    EffectsContour w;
    w.Name = "Mine";
    w.Points = {{0.0f, 0.0f}, {0.5f, 0.2f}, {1.0f, 1.0f}};
    // One flag per point, in the same order as Points.
    w.Smooth = {1, 1, 1};
    ContainerNode n;
    writeContourDescriptor(n, w);
    const ContainerNode::ptr_t pt = n.findPath("ShpC/Crv /1/CrPt");
    ASSERT_TRUE(pt);
    // 0.5 times 255 is 127.5, which is written as the whole number 128.
    EXPECT_EQ(pt->getData(QByteArray("Hrzn"))->valueAt(0).toDouble(), 128.0);
    // With all points smooth, the "Cnty" entry exists but holds no value.
    EXPECT_TRUE(pt->getData(QByteArray("Cnty"))->values().empty());
    // Turning one point into a corner changes what is written for the others too: point 0 is still
    // smooth, and its entry now holds an explicit true.
    w.Smooth[1] = 0;
    ContainerNode corner;
    writeContourDescriptor(corner, w);
    EXPECT_EQ(corner.findPath("ShpC/Crv /0/CrPt")->getData(QByteArray("Cnty"))->valueAt(0), QVariant(true));
}
