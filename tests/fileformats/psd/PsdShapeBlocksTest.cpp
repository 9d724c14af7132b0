// Shape fill and stroke blocks: stroke style rows as a table (widths by
// resolution, caps, joins, dash sets), hostile numbers, and the written
// bodies read back through the descriptor reader.

#include "PsdTestSupport.h"

#include "fileformats/MetaDataTree.h"
#include "fileformats/psd/PsdDescriptor.h"
#include "fileformats/psd/PsdShapeBlocks.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Orvik::Document;
using namespace Orvik::Document::FileFormat;

namespace {

// A "strokeStyle" tree as the descriptor reader leaves it.
ContainerNode::ptr_t strokeTree(double width, double resolution, const std::vector<double>& dashes,
                                const QByteArray& cap = QByteArray())
{
    // Plain values hang on the class as data nodes, while a value with a unit is a child whose
    // data node is named after the unit, such as #Pnt for points.
    ContainerNode::ptr_t s = makeContainerNode("strokeStyle");
    DataNode::ptr_t r = makeDataNode("strokeStyleResolution");
    r->setValue(resolution);
    s->setData(r);
    ContainerNode::ptr_t w = makeContainerNode("strokeStyleLineWidth");
    DataNode::ptr_t p = makeDataNode("#Pnt");
    p->setValue(width);
    w->setData(p);
    s->setChild(w);
    // Without a cap the node is left out altogether, so rows that give none also test the fallback
    // to a flat cap.
    if (!cap.isEmpty()) {
        ContainerNode::ptr_t c = makeContainerNode("strokeStyleLineCapType");
        // An enumerated value is held in a data node named after its type, which here equals the
        // name of the child.
        DataNode::ptr_t v = makeDataNode("strokeStyleLineCapType");
        v->setValue(cap);
        c->setData(v);
        s->setChild(c);
    }
    if (!dashes.empty()) {
        ContainerNode::ptr_t set = makeContainerNode("strokeStyleLineDashSet");
        for (std::size_t i = 0; i < dashes.size(); ++i) {
            // List entries are children named by their index, and #Nne marks a number without a
            // unit. Dashes are therefore multiples of the line width, not points.
            ContainerNode::ptr_t e = makeContainerNode(QByteArray::number(qulonglong(i)));
            DataNode::ptr_t n = makeDataNode("#Nne");
            n->setValue(dashes[i]);
            e->setData(n);
            set->setChild(e);
        }
        s->setChild(set);
    }
    // The reader puts the class below an unnamed root, called "0" here, and readStrokeStyle looks
    // for strokeStyle among the children of that root.
    ContainerNode::ptr_t tree = makeContainerNode("0");
    tree->setChild(s);
    return tree;
}

ContainerNode::ptr_t readBody(const QByteArray& body)
{
    ContainerNode::ptr_t tree = makeContainerNode("0");
    // A body starts with a four-byte descriptor version, which the reader does not expect and
    // which is skipped here. The body has to be at least that long.
    DescriptorReader r(body.constData() + 4, std::size_t(body.size() - 4));
    r.readObject(*tree);
    // The reader has to stop exactly at the end: leftover bytes would mean that the writer and the
    // reader disagree on the layout.
    EXPECT_EQ(r.pos(), std::size_t(body.size() - 4));
    return tree;
}

} // namespace

TEST(PsdShapeBlocks, StrokeStyleRows)
{
    struct Case {
        const char* what;
        ContainerNode::ptr_t tree;
        std::uint32_t width;
        Qt::PenStyle style;
        std::vector<float> dashes;
        Qt::PenCapStyle cap;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Widths go from points to pixels by resolution / 72 and are cut to whole numbers: 3 at 144
    // gives 6, and 2.5 at 72 gives 2. Dash sets close to Qt's own patterns, 4 2 and 4 2 1 2,
    // become the named style with an empty list; others stay custom. Numbers out of range are
    // clamped: NaN and negative widths to 0, 1e300 to the largest 32-bit value, a dash of 0 or NaN
    // to 0.001 and an infinite one to the largest float.
    const std::vector<Case> cases = {
        {"3 at 144", strokeTree(3, 144, {}), 6, Qt::SolidLine, {}, Qt::FlatCap},
        {"2.5 truncated", strokeTree(2.5, 72, {}), 2, Qt::SolidLine, {}, Qt::FlatCap},
        {"(4.005, 2)", strokeTree(1, 72, {4.005, 2}, "strokeStyleRoundCap"), 1, Qt::DashLine, {}, Qt::RoundCap},
        {"(3, 1) custom", strokeTree(1, 72, {3, 1}, "strokeStyleButtCap"), 1, Qt::CustomDashLine, {3, 1}, Qt::FlatCap},
        {"0 becomes 0.001", strokeTree(1, 72, {0, 5, 1}, "what"), 1, Qt::CustomDashLine, {0.001f, 5, 1}, Qt::FlatCap},
        {"dash dot", strokeTree(1, 72, {4, 2, 1, 2}), 1, Qt::DashDotLine, {}, Qt::FlatCap},
        {"NaN width and dash", strokeTree(nan, 72, {nan, inf}), 0, Qt::CustomDashLine,
         {0.001f, std::numeric_limits<float>::max()}, Qt::FlatCap},
        {"huge width", strokeTree(1e300, 72, {}), 0xFFFFFFFFu, Qt::SolidLine, {}, Qt::FlatCap},
        {"negative width", strokeTree(-5, 72, {}), 0, Qt::SolidLine, {}, Qt::FlatCap},
    };
    for (const Case& c : cases) {
        // A fresh stroke for each row keeps dashes or a cap from one case out of the next.
        ShapeStroke stroke;
        bool strokeOn = false, fillOn = true;
        readStrokeStyle(stroke, *c.tree, strokeOn, fillOn);
        EXPECT_EQ(stroke.width, c.width) << c.what;
        EXPECT_EQ(stroke.style, c.style) << c.what;
        EXPECT_EQ(stroke.dashes, c.dashes) << c.what;
        EXPECT_EQ(stroke.cap, c.cap) << c.what;
        EXPECT_EQ(stroke.color.values[0], 0.0f) << c.what << ": no content leaves black";
    }
    // Without the class nothing changes.
    ShapeStroke untouched;
    // 9 is a marker value: it survives only if a tree without strokeStyle leaves the stroke alone.
    untouched.width = 9;
    bool s = false, f = true;
    readStrokeStyle(untouched, *makeContainerNode("0"), s, f);
    EXPECT_EQ(untouched.width, 9u);
}

TEST(PsdShapeBlocks, WrittenBodiesReadBack)
{
    ShapeFill fill;
    fill.mode = ShapeFill::Solid;
    ShapeStroke stroke;
    stroke.mode = 1;
    stroke.width = 6;
    stroke.style = Qt::DashLine;
    stroke.cap = Qt::SquareCap;
    stroke.join = Qt::RoundJoin;
    stroke.opacity = 40;
    stroke.color.values[0] = 1.0f;
    // The width is stored in points, so 6 pixels at 144 per inch must be written as 6 * 72 / 144 =
    // 3. Reading it back with the stored resolution gives 6 again.
    const ContainerNode::ptr_t tree = readBody(writeStrokeStyle(fill, stroke, 144));
    ContainerNode::ptr_t w = tree->findPath("strokeStyle/strokeStyleLineWidth");
    ASSERT_TRUE(w);
    EXPECT_EQ(w->getData(QByteArray("#Pnt"))->valueAt(0).toDouble(), 3.0);
    ShapeStroke back;
    // Both flags start as false, so the true values below have to come from the written tree.
    bool strokeOn = false, fillOn = false;
    readStrokeStyle(back, *tree, strokeOn, fillOn);
    EXPECT_TRUE(strokeOn);
    EXPECT_TRUE(fillOn);
    EXPECT_EQ(back.width, 6u);
    EXPECT_EQ(back.style, Qt::DashLine);
    EXPECT_EQ(back.cap, Qt::SquareCap);
    EXPECT_EQ(back.join, Qt::RoundJoin);
    EXPECT_EQ(back.opacity, 40u);
    EXPECT_EQ(back.color.values[0], 1.0f);

    ShapeFill solid;
    solid.color.values[1] = 0.5f;
    const ContainerNode::ptr_t soco = readBody(writeSolidColorDescriptor(solid.color));
    ShapeFill read;
    readSolidFill(read, *soco);
    EXPECT_NEAR(read.color.values[1], 0.5f, 1e-6);
    // A tree without a colour still makes the fill solid, so the mode does not depend on the
    // colour being found.
    ShapeFill missing;
    readSolidFill(missing, *makeContainerNode("0"));
    EXPECT_EQ(missing.mode, ShapeFill::Solid);

    // A default fill and stroke need no stroke style block. Each of the two changes below is
    // enough by itself to need one: a dash style, or mode 1 with a width of 2.
    EXPECT_FALSE(needsStrokeStyle(ShapeFill(), ShapeStroke()));
    ShapeStroke dashed;
    dashed.style = Qt::DashLine;
    EXPECT_TRUE(needsStrokeStyle(ShapeFill(), dashed));
    ShapeStroke wide;
    wide.mode = 1;
    wide.width = 2;
    EXPECT_TRUE(needsStrokeStyle(ShapeFill(), wide));
}

TEST(PsdShapeBlocks, GradientFillWrittenAndReadBack)
{
    ShapeFill fill;
    fill.mode = ShapeFill::Gradient;
    // The small excess over 90 is dropped on writing, so the stored angle is compared with exactly
    // 90.
    fill.layout.angle = 90.004;
    fill.layout.scale = 1.0;
    fill.layout.shape = GradientLayout::Radial;
    fill.layout.dither = false;
    fill.gradient.stops[0].opacity = 40;
    auto extra = fill.gradient.stops[0];
    // PSD counts stop locations from 0 to 4096, so 0.00001 becomes 0.04 and lands on 0 with the
    // first stop. Of the three stops two are written, and the first has the opacity 70 of the
    // later one.
    extra.position = 0.00001f; // the same location as the first: the later stop wins
    extra.opacity = 70;
    fill.gradient.stops.insert(fill.gradient.stops.begin() + 1, extra);
    const ContainerNode::ptr_t tree = readBody(writeGradientFillDescriptor(fill));
    // The descriptor's class name is "null", and the reader uses it as the name of the child that
    // holds the fill.
    const ContainerNode::ptr_t null = tree->getChild(QByteArray("null"));
    ASSERT_TRUE(null);
    EXPECT_EQ(null->findPath("Angl")->getData(QByteArray("#Ang"))->valueAt(0).toDouble(), 90.0);
    // The alignment was left at its default and the scale is 1.0, so neither gets a value in the
    // descriptor.
    EXPECT_TRUE(null->getData(QByteArray("Algn"))->values().empty());
    EXPECT_TRUE(null->getChild(QByteArray("Scl "))->children().empty() &&
                null->getChild(QByteArray("Scl "))->dataNodes().empty());
    EXPECT_EQ(null->findPath("Type")->getData(QByteArray("GrdT"))->valueAt(0).toByteArray(), "Rdl ");
    EXPECT_EQ(null->findPath("Grad/Grdn/Trns")->children().size(), 2u);

    ShapeFill back;
    readGradientFillDescriptor(back, *tree);
    EXPECT_EQ(back.mode, ShapeFill::Gradient);
    EXPECT_EQ(back.layout.shape, GradientLayout::Radial);
    EXPECT_FALSE(back.layout.dither);
    EXPECT_DOUBLE_EQ(back.layout.angle, 90.0);
    ASSERT_EQ(back.gradient.stops.size(), 2u);
    EXPECT_EQ(back.gradient.stops[0].opacity, 70);
    // The last stop of the default gradient keeps its place at the end, so merging the first two
    // did not shift it.
    EXPECT_EQ(back.gradient.stops[1].position, 1.0f);

    // Without "Grad" the fill is a gradient without stops.
    ContainerNode::ptr_t bare = makeContainerNode("0");
    ContainerNode::ptr_t n = makeContainerNode("null");
    DataNode::ptr_t dither = makeDataNode("Dthr");
    dither->setValue(true);
    n->setData(dither);
    bare->setChild(n);
    // A new ShapeFill already has stops, as the first part of this test shows by using stops[0].
    // Reading has to clear them and not leave the default gradient in place.
    ShapeFill none;
    readGradientFillDescriptor(none, *bare);
    EXPECT_EQ(none.mode, ShapeFill::Gradient);
    EXPECT_TRUE(none.gradient.stops.empty());
    EXPECT_TRUE(none.layout.dither);
}

TEST(PsdShapeBlocks, GradientLayoutsAsPsdToolsReadThem)
{
    // Every gradient kind with scale, offset, reverse, dither and a fill
    // not aligned with its layer, against psd-tools' reading of the bytes.
    struct Row {
        GradientLayout::Shape shape;
        const char* key;
    };
    const Row rows[] = {{GradientLayout::Linear, "Lnr "},
                        {GradientLayout::Radial, "Rdl "},
                        {GradientLayout::Angle, "Angl"},
                        {GradientLayout::Reflected, "Rflc"},
                        {GradientLayout::Diamond, "Dmnd"}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList paths;
    std::vector<QByteArray> bodies;
    for (const Row& row : rows) {
        ShapeFill fill;
        fill.mode = ShapeFill::Gradient;
        fill.alignWithLayer = false;
        fill.layout.shape = row.shape;
        // Scale and offsets are fractions here and percentages in the file: 1.5 is written as 150,
        // 0.1 as 10 and -0.25 as -25. Offsets that differ in size and sign expose swapped axes or
        // a lost minus.
        fill.layout.scale = 1.5;
        fill.layout.offsetX = 0.1;
        fill.layout.offsetY = -0.25;
        fill.layout.reverse = true;
        fill.layout.dither = true;
        // The bytes are kept as well as written to disk, so that both readers below work on the
        // same body.
        bodies.push_back(writeGradientFillDescriptor(fill));
        // The number is taken before the path is appended, so the names run from 0.bin upwards in
        // the order of the rows.
        paths << dir.filePath(QStringLiteral("%1.bin").arg(paths.size()));
        QFile f(paths.back());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file object ends with each pass of the loop, which flushes and closes the file
        // before Python opens it.
        f.write(bodies.back());
    }
    // The script prints one JSON array with an entry for each path in argument order, so entry i
    // belongs to row i. With -c, the paths start at sys.argv[1].
    const char* const script = R"(
import sys, json
from psd_tools.psd.descriptor import DescriptorBlock
out = []
for path in sys.argv[1:]:
    d = DescriptorBlock.frombytes(open(path, 'rb').read())
    p = d[b'Ofst']
    out.append({'point': p.classID.decode(), 'type': d[b'Type'].enum.decode(), 'scale': float(d[b'Scl ']), 'x': float(p[b'Hrzn']),
                'y': float(p[b'Vrtc']), 'reverse': bool(d[b'Rvrs']), 'align': bool(d[b'Algn']),
                'dither': bool(d[b'Dthr'])})
print(json.dumps(out))
)";
    const QJsonArray seen =
        QJsonDocument::fromJson(PsdTest::runPeer("/usr/bin/python3", QStringList{"-c", script} + paths)).array();
    // Output that is not JSON parses to an empty array, so a failed run of the peer stops here and
    // not in the loop.
    ASSERT_EQ(seen.size(), int(std::size(rows)));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].key);
        const QJsonObject o = seen[int(i)].toObject();
        EXPECT_EQ(o["type"].toString(), QString::fromLatin1(rows[i].key));
        EXPECT_DOUBLE_EQ(o["scale"].toDouble(), 150.0);
        // The offset is an object of its own, with a class name that has to be four characters
        // long, blank included.
        EXPECT_EQ(o["point"].toString(), QStringLiteral("Pnt "));
        EXPECT_NEAR(o["x"].toDouble(), 10.0, 1e-9);
        EXPECT_NEAR(o["y"].toDouble(), -25.0, 1e-9);
        EXPECT_TRUE(o["reverse"].toBool());
        EXPECT_TRUE(o["dither"].toBool());
        EXPECT_FALSE(o["align"].toBool());

        ShapeFill back;
        // The outside reader has confirmed the written bytes, so a mismatch from here on points to
        // our own reader.
        readGradientFillDescriptor(back, *readBody(bodies[i]));
        EXPECT_EQ(int(back.layout.shape), int(rows[i].shape));
        EXPECT_DOUBLE_EQ(back.layout.scale, 1.5);
        // Going to percent and back can change the last bits of a value like 0.1, hence a
        // tolerance and not equality.
        EXPECT_NEAR(back.layout.offsetX, 0.1, 1e-12);
        EXPECT_NEAR(back.layout.offsetY, -0.25, 1e-12);
        EXPECT_TRUE(back.layout.reverse);
        EXPECT_TRUE(back.layout.dither);
        EXPECT_FALSE(back.alignWithLayer);
    }
}
