// Saving documents as SVG: layer collection and path definitions, the
// conversion of pictures, escaping, failures; rsvg-convert's renders of the
// files against our composites, and round trips through our reader.

#include "support/WorkspaceRender.h"
#include "SvgRenderCompare.h"
#include "SvgTestSupport.h"

#include "color/ColorXForm.h"
#include "color/Profile.h"
#include "color/ProfileManager.h"
#include "document/DocPath.h"
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/RasterLayer.h"
#include "document/SceneGraph.h"
#include "document/blending/LayerCombiner.h"
#include "document/layers/ShapesLayer.h"
#include "document/layers/TextLayer.h"
#include "document/layers/TextOnPathLayer.h"
#include "fileformats/BaseBehaviours.h"
#include "fileformats/DocumentList.h"
#include "fileformats/png/FileFormatPNG.h"
#include "fileformats/svg/FileFormatSVG.h"
#include "fileformats/svg/SvgSave.h"
#include "storage/ColorHandles.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"
#include "storage/VPaths.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace SvgSaveTest {

using namespace Orvik::Document;
using namespace Orvik::Document::FileFormat;
using Orvik::DPoint;
using Orvik::DataStorage::ChannelSet;
using Orvik::DataStorage::PixelPlane;

// Builds an empty document from a channel mask, a sample type and a size. The element types used
// here are -1 for 8-bit, -2 for 16-bit and -3 for float samples. The profile is a built-in one
// picked from the colour model of the mask, so a test that wants another profile must call
// SetProfile afterwards, as the grey, CMYK and Lab tests do.
DocumentData::ptr_t newDocument(int w, int h, std::uint32_t channels = 0x201C, int type = -1)
{
    DocumentData::ptr_t document(new DocumentData);
    DocumentData* doc = document.data();
    doc->SetChannels(ChannelSet(channels));
    doc->SetElementType(type);
    doc->SetSize(w, h);
    Orvik::DataStorage::ProfileRef profile;
    adoptBuiltInProfile(&profile, colorModelOfSet(ChannelSet(channels)));
    doc->SetProfile(profile);
    return document;
}

// Finishes a raw layer and hands it to the document, which gives back an id that later calls can
// pass as parent; parent 0 is the root. The layer must come straight from new, since a smart
// pointer takes it over here. Name, blend channels and combiner are set before the layer joins the
// tree, and shapes layers are rendered too, so callers set offsets, paths and styles first.
std::uint32_t addLayer(DocumentData& doc, Layer* layer, std::uint32_t parent, const QString& name,
                       double opacity = 1.0)
{
    layer->SetName(name);
    // The mask clears bit 14 and leaves the rest, so a 0x201C document keeps blend channels 2, 3,
    // 4 and 13.
    layer->SetBlendChannels(ChannelSet(doc.GetChannels() & ~0x4000u));
    LayerCombiner::ptr_t combiner(new LayerCombiner);
    // Opacity is a fraction here, 0.5 for half, unlike the fill and stroke opacities of shapes,
    // which the tests give in percent.
    combiner.data()->SetOpacity(float(opacity));
    layer->SetCombiner(combiner);
    // Shapes are placed and rendered as a reader leaves them, with the
    // colour engine's plane transforms registered as the worker's are before
    // it reads a file (or a shape in another model than RGB gets no colour).
    if (auto* shapes = dynamic_cast<ShapesLayer*>(layer)) {
        Orvik::DataStorage::registerColorServices();
        ShapesLayer::sDataHolder* d = shapes->shapeData.detach();
        // A plane of 0 by 0 pixels carries just the format: the document's channels, sample type
        // and profile. It is set before Normalize and Render, which work on the same data holder.
        d->plane = PlanePtr::make(doc.GetChannels(), doc.GetElementType(), Orvik::ISize{0, 0}, doc.GetProfile());
        d->Normalize(*shapes, XFormUtils::sXForm());
        d->Render(doc.GetSize(), nullptr, nullptr);
        shapes->CalcBounds(nullptr);
    }
    // Ownership passes to the smart pointer at this line, so a caller must not delete the layer it
    // passed in.
    Layer::ptr_t p(layer);
    return doc.AddLayer(p, parent, 0, 1);
}

// Each channel a pattern of its own; alpha, when present, a ramp.
PixelPlane patternPlane(std::uint32_t channels, int type, int w, int h)
{
    // The plane is filled one channel and one row at a time, with samples worked out in 8-bit
    // steps and then widened to the element type.
    PixelPlane plane{ChannelSet(channels), type, {w, h}};
    const int bytes = type == -2 ? 2 : type == -3 ? 4 : 1;
    for (int id : ChannelSet(channels)) {
        std::vector<std::uint8_t> row(std::size_t(w * bytes));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Channel 13 runs from 60 at the left edge to 250 at the right, so it is nowhere
                // clear and a picture made from it is not trimmed on saving. The others start
                // apart by 40 per channel id: channel 2 at 80, channel 3 at 120, channel 4 at 160,
                // wrapping at 256. The max keeps a plane one pixel wide from dividing by zero.
                const int v = id == 13 ? 60 + (x * 190) / std::max(1, w - 1) : (x * 3 + y * 2 + id * 40) % 256;
                if (bytes == 1) {
                    row[std::size_t(x)] = std::uint8_t(v);
                } else if (bytes == 2) {
                    // Multiplying by 257 repeats the byte in both halves, so 60 becomes 15420. The
                    // low bits of x are added on top, so a trip through 8 bits would show as lost
                    // detail.
                    const std::uint16_t s = std::uint16_t(v * 257 + (x & 7));
                    std::memcpy(&row[std::size_t(x * 2)], &s, 2);
                } else {
                    // Float samples run from 0 to 1, so the 8-bit value is divided by 255.
                    const float f = float(v) / 255.f;
                    // The row buffer holds plain bytes, so wider samples are copied in with memcpy
                    // instead of being written through a cast pointer.
                    std::memcpy(&row[std::size_t(x * 4)], &f, 4);
                }
            }
            // Rectangles are given as left, top, right, bottom with the far edges excluded, so {0,
            // y, w, y + 1} is the single row y.
            Orvik::DataStorage::setData(*plane.getWritableChannel(id), {0, y, w, y + 1}, row.data(), 0);
        }
    }
    return plane;
}

// Wraps a plane in a new layer at the given offset. The layer gets its own PixelPlane object made
// from the argument, so the caller can go on using the plane, as the tests do when they compare it
// with what was read back. The returned pointer is owned by nobody until addLayer takes it.
RasterLayer* rasterLayer(const PixelPlane& plane, double x, double y)
{
    auto* layer = new RasterLayer;
    layer->SetPixels(PlanePtr(new PixelPlane(plane)));
    layer->SetOffset(x, y);
    return layer;
}

using PathShape = std::function<void(Orvik::DataStorage::VPath&)>;

// Runs a drawing function on a new path and puts that path alone into a new list. Callers rely on
// there being exactly one entry when they reach for front(). The raw path belongs to its PathPtr
// once it is pushed.
Orvik::SharedPtr<Orvik::DataStorage::VPaths> pathsOf(const PathShape& shape)
{
    Orvik::SharedPtr<Orvik::DataStorage::VPaths> paths(new Orvik::DataStorage::VPaths);
    auto* p = new Orvik::DataStorage::VPath;
    shape(*p);
    paths.detach()->paths().push_back(Orvik::DataStorage::VPaths::PathPtr(p));
    return paths;
}

// Gives back a drawing function instead of a path, so one shape can be replayed for any layer. The
// numbers are captured by value because the lambda outlives this call. The outline goes round from
// the top left corner and returns to it with a fourth line, which is what closes it.
PathShape box(double x, double y, double w, double h)
{
    return [=](Orvik::DataStorage::VPath& p) {
        p.moveTo(x, y);
        p.lineTo(x + w, y);
        p.lineTo(x + w, y + h);
        p.lineTo(x, y + h);
        p.lineTo(x, y);
    };
}

// Draws four cubic quarters, starting and ending at the rightmost point and moving first towards
// larger y. With equal radii the result is a circle, which the path definition test expects to
// find written as one.
PathShape ellipseShape(double cx, double cy, double rx, double ry)
{
    return [=](Orvik::DataStorage::VPath& p) {
        // The usual factor for a quarter circle as one cubic, 4/3 times (sqrt(2) - 1). For a
        // radius of 20 the control points stand about 11.05 from the axis.
        const double k = 0.5522847498307932;
        p.moveTo(cx + rx, cy);
        p.cubicTo({cx + rx, cy + k * ry}, {cx + k * rx, cy + ry}, {cx, cy + ry});
        p.cubicTo({cx - k * rx, cy + ry}, {cx - rx, cy + k * ry}, {cx - rx, cy});
        p.cubicTo({cx - rx, cy - k * ry}, {cx - k * rx, cy - ry}, {cx, cy - ry});
        p.cubicTo({cx + k * rx, cy - ry}, {cx + rx, cy - k * ry}, {cx + rx, cy});
    };
}

// Makes a shapes layer with one path and a solid default fill, then lets the caller's function
// change the data. Style runs last so it can override anything set here, including the fill rule,
// and it runs before this function returns, so it may capture locals by reference. An empty
// function is allowed and leaves the defaults.
ShapesLayer* shapesLayer(const PathShape& shape, const std::function<void(ShapesLayer::sDataHolder&)>& style)
{
    auto* layer = new ShapesLayer;
    ShapesLayer::sDataHolder* d = layer->shapeData.detach();
    d->paths = pathsOf(shape);
    // Winding is the default rule of SVG, so a plain shape needs no fill-rule attribute; the name
    // and opacity test checks that none is written.
    d->paths.detach()->paths().front().detach()->setWindingFill(true);
    // This colour reads #c8280a in a file, from 200, 40 and 10 in hexadecimal, and one test looks
    // for that text.
    d->fill.color = Orvik::DataStorage::ColorExchange(QColor(200, 40, 10));
    if (style)
        style(*d);
    return layer;
}

// A ramp from a at position 0 to b at position 1. Opacities are in percent, and only the second
// stop's is set here. The stops must stay in order of position, so a caller that adds one in
// between inserts it at index 1.
Orvik::DataStorage::GradientData twoColours(QColor a, QColor b, int opacityB = 100)
{
    // Linear ramps: the smooth ones have no SVG form.
    Orvik::DataStorage::GradientData g;
    g.smoothness = 0;
    g.stops.resize(2);
    g.stops[0].position = 0;
    g.stops[0].color = Orvik::DataStorage::ColorExchange(a);
    g.stops[1].position = 1;
    g.stops[1].color = Orvik::DataStorage::ColorExchange(b);
    g.stops[1].opacity = opacityB;
    return g;
}

PixelPlane compositeOf(const DocumentData::ptr_t& doc)
{
    // Nothing to draw: a transparent plane of the document's format.
    if (static_cast<const LayerGroup&>(*doc->Root()).Children().empty())
        return PixelPlane(doc->GetChannels(), doc->GetElementType(), doc->GetSize());
    // Every comparison in these tests takes this composite as our side: the document's active
    // layers, drawn by the shared workspace helper.
    return Orvik::TestSupport::renderAsWorkspace(doc.data(), doc->GetActiveLayers());
}

// Wraps one document as the single entry of a list, the form in which a save is prepared. The
// list's pointer is made from the raw one while doc goes on holding the same object, which works
// because the reference count belongs to the document itself.
DocumentList listOf(const DocumentData::ptr_t& doc)
{
    DocumentList list;
    list.snapshots.documents.push_back({UndoTreeDocument::ptr_t(doc.data()), QString()});
    return list;
}

// The request after preparation and conversion, as the registry makes it.
SaveOptionsRef preparedRequest(FileFormatSVG& format, const DocumentData::ptr_t& doc)
{
    // The same document goes in twice: as a list, from which the layers are collected, and as a
    // flattened composite, which becomes the plane of the request.
    return SvgTest::preparedRequest(format, listOf(doc), compositeOf(doc));
}

using SvgTest::savedText;

// The whole way from document to file text, with a new format object for each save so no error or
// state carries over. Tests that need the request itself call preparedRequest and savedText
// separately.
QByteArray saveDocument(const DocumentData::ptr_t& doc)
{
    FileFormatSVG format;
    SaveOptionsRef request = preparedRequest(format, doc);
    return savedText(format, request.data());
}

// Pipes the text into xmllint, which reads standard input for "-" and with --noout reports only
// errors. On failure the tool's output is shown with the first 2000 bytes of the file.
void expectWellFormed(const QByteArray& text)
{
    bool ok = false;
    const QByteArray out = SvgTest::runTool("xmllint", {"--noout", "-"}, &ok, text);
    EXPECT_TRUE(ok) << "xmllint refused: " << out.toStdString() << text.left(2000).toStdString();
}

// The attributes of an element's start tag, by name.
std::map<QByteArray, QByteArray> attributesOf(const QByteArray& line)
{
    // Values come back as they stand in the file, still escaped, so a test comparing a name has to
    // expect its entities.
    std::map<QByteArray, QByteArray> out;
    // Matches a name of word characters, colons and hyphens, so xlink:href and stroke-width are
    // both caught whole, then everything up to the next double quote. Values in single quotes are
    // not seen. The expression is static so it is compiled once.
    static const QRegularExpression re(QStringLiteral("([\\w:-]+)=\"([^\"]*)\""));
    auto it = re.globalMatch(QString::fromUtf8(line));
    while (it.hasNext()) {
        const auto m = it.next();
        out[m.captured(1).toUtf8()] = m.captured(2).toUtf8();
    }
    return out;
}

// Finds the start tags of one element by looking at how each line begins, so it counts on the
// writer giving every element a line of its own. The name must be followed by a space, a closing
// bracket or a slash: asking for "g" then finds groups but no longer element name that starts with
// the same letter.
QList<QByteArray> tagLines(const QByteArray& text, const QByteArray& name)
{
    QList<QByteArray> out;
    for (const QByteArray& line : text.split('\n')) {
        const QByteArray t = line.trimmed();
        if (t.startsWith("<" + name + " ") || t.startsWith("<" + name + ">") || t.startsWith("<" + name + "/"))
            out << t;
    }
    return out;
}

} // namespace SvgSaveTest

namespace {

using namespace SvgSaveTest;

// Checks the state collected for the writer first and the text made from it second, so a failure
// shows on which side it arose. The layers cover those the format drops, pictures whose place is
// rounded or trimmed, and text on paths inside and outside the document's path list.
TEST(SvgSave, LayerCollectionAndPathDefinitions)
{
    DocumentData::ptr_t doc = newDocument(120, 80);
    DocumentData& d = *doc.data();
    // Paths: one text-on-path pair shares, one unused, one outside the list.
    DocPath::ptr_t shared(new DocPath), unused(new DocPath), outside(new DocPath);
    // A box and a circle are used so that the definitions can be told apart later by element: rect
    // for the boxes, circle for the unused path.
    shared.data()->DataForEdit().detach()->paths = pathsOf(box(0, 0, 30, 10));
    unused.data()->DataForEdit().detach()->paths = pathsOf(ellipseShape(10, 10, 5, 5));
    outside.data()->DataForEdit().detach()->paths = pathsOf(box(1, 2, 3, 4));
    // The order of these two calls fixes the names below: the unused path is at position 0 and the
    // shared one at 1. The third path is never added to the document, so the save has to append
    // it, at position 2.
    d.PathsForEdit().push_back(unused);
    d.PathsForEdit().push_back(shared);

    // The group holds only an adjustment and a smart object. Neither is written, but the group is,
    // so it is expected below with its opacity and no children.
    const std::uint32_t group = addLayer(d, new LayerGroup, 0, "only adjustments", 0.5);
    addLayer(d, new AdjustLayer, group, "adjust");
    addLayer(d, new SmartObjectLayer, group, "smart");
    addLayer(d, new AdjustLayer, 0, "top adjust");
    // No pixels: the document's size at the floored offset.
    auto* empty = new RasterLayer;
    // Both offsets are halves, one of them negative, so that rounding down shows: 2.5 gives 2 and
    // -1.5 gives -2, where cutting off the fraction would give -1.
    empty->SetOffset(2.5, -1.5);
    addLayer(d, empty, 0, "empty");
    // Bounds from (5, 5) inside a plane placed at (10.7, -3.2).
    PixelPlane alpha = patternPlane(0x201C, -1, 20, 20);
    {
        std::vector<std::uint8_t> zeros(20 * 20, 0);
        Orvik::DataStorage::setData(*alpha.getWritableChannel(13), {0, 0, 20, 20}, zeros.data(), 0);
        std::vector<std::uint8_t> ones(10 * 10, 255);
        Orvik::DataStorage::setData(*alpha.getWritableChannel(13), {5, 5, 15, 15}, ones.data(), 0);
    }
    // The offset is floored to (10, -4) and the visible part starts 5 further on both axes, so the
    // picture is expected at (15, 1) and 10 by 10 in size.
    addLayer(d, rasterLayer(alpha, 10.7, -3.2), 0, "placed");
    for (int i = 0; i < 3; ++i) {
        auto* t = new TextOnPathLayer;
        // Layers 0 and 1 share one path object and layer 2 uses the path missing from the
        // document's list. Two layers must then get the same name and the third a new one.
        t->path = i == 2 ? outside : shared;
        addLayer(d, t, 0, "on path " + QString::number(i));
    }
    auto* straight = new TextOnPathLayer;
    // Text without a path is still collected as a layer but gets no entry among the path names,
    // which is why three names are expected for four such layers.
    addLayer(d, straight, 0, "no path");

    FileFormatSVG format;
    SaveOptionsRef request = preparedRequest(format, doc);
    const auto* svg = dynamic_cast<SvgSaveRequest*>(request.data());
    ASSERT_TRUE(svg);
    const SvgSaveState& state = svg->m_State;
    EXPECT_EQ(state.documentSize, (Orvik::ISize{120, 80}));
    // Two paths come from the document and one from the layer that refers to a path outside its
    // list.
    ASSERT_EQ(state.paths.size(), 3u);
    EXPECT_EQ(state.paths.back().data(), outside.data());
    ASSERT_EQ(state.pathNames.size(), 3u);
    std::vector<QByteArray> names;
    // Only the names are kept, because the ids are whatever the document gave out when the layers
    // were added.
    for (const auto& [id, name] : state.pathNames)
        names.push_back(name);
    // Path0 belongs to the unused path, so no layer refers to it, yet it keeps its number and the
    // others are not moved up.
    EXPECT_EQ(names, (std::vector<QByteArray>{"SVG::Path1", "SVG::Path1", "SVG::Path2"}));

    // Painting order: the first layer added is the bottom one.
    const auto& top = state.layers->children;
    // Seven remain at the top: the group, the two pictures and the four text layers. The
    // adjustment at the root is gone.
    ASSERT_EQ(top.size(), 7u);
    EXPECT_EQ(top[0]->name, "only adjustments");
    EXPECT_TRUE(top[0]->children.empty());
    EXPECT_DOUBLE_EQ(top[0]->opacity, 0.5);
    EXPECT_EQ(top[1]->name, "empty");
    // A picture layer without pixels is given the size of the document, 120 by 80.
    EXPECT_EQ(top[1]->image->size(), (Orvik::ISize{120, 80}));
    EXPECT_EQ(top[1]->position, (Orvik::IPoint{2, -2}));
    EXPECT_EQ(top[2]->position, (Orvik::IPoint{15, 1}));
    EXPECT_EQ(top[2]->image->size(), (Orvik::ISize{10, 10}));
    EXPECT_EQ(top[6]->kind, int(SVGLayerStruct::TextOnPath));

    const QByteArray text = savedText(format, request.data());
    expectWellFormed(text);
    // Comparing the whole list also proves that there is just one group element. Its attributes
    // stand in alphabetical order, as they do in the bare document below.
    EXPECT_EQ(tagLines(text, "g"), QList<QByteArray>{"<g id=\"only adjustments\" opacity=\"0.5\">"});
    const QList<QByteArray> images = tagLines(text, "image");
    ASSERT_EQ(images.size(), 2);
    EXPECT_EQ(attributesOf(images[0])["width"], "120");
    EXPECT_EQ(attributesOf(images[0])["x"], "2");
    EXPECT_EQ(attributesOf(images[0])["y"], "-2");
    EXPECT_EQ(attributesOf(images[1])["x"], "15");
    EXPECT_EQ(attributesOf(images[1])["y"], "1");
    // Definitions come before every layer, numbered by list position.
    const int defs = text.indexOf("<defs>");
    // indexOf gives -1 when nothing is found, and the XML declaration comes first, so a good
    // position is above 0.
    ASSERT_GT(defs, 0);
    EXPECT_LT(defs, text.indexOf("<g "));
    // The unused path is defined too, and it was recognised as a circle from its curves.
    EXPECT_EQ(attributesOf(tagLines(text, "circle").value(0))["id"], "SVG::Path0");
    EXPECT_EQ(attributesOf(tagLines(text, "rect").value(0))["id"], "SVG::Path1");
    EXPECT_EQ(attributesOf(tagLines(text, "rect").value(1))["id"], "SVG::Path2");

    // A document of the root group only: the root and its size.
    DocumentData::ptr_t bare = newDocument(7, 9);
    const QByteArray plain = saveDocument(bare);
    // The first line, the XML declaration, is cut off and the rest is compared to the letter, so
    // any change to attribute order, quoting or line ends shows here.
    EXPECT_EQ(plain.mid(plain.indexOf('\n') + 1).toStdString(),
              "<svg height=\"9\" version=\"1.1\" width=\"7\" xmlns=\"http://www.w3.org/2000/svg\""
              " xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n</svg>\n");
}

// Saves one picture layer per colour model and sample type and looks at the picture both in the
// request and in the file. The last two blocks cover a document without alpha and a request in
// which the conversion was not asked for.
TEST(SvgSave, PicturesAreConvertedForPng)
{
    // Channels and type describe the document and its picture; colours and savedType are what the
    // picture must have once the request is converted. Grey stays grey and 16-bit RGB stays
    // 16-bit, while float drops to 8-bit and CMYK and Lab become RGB.
    struct Row {
        const char* what;
        std::uint32_t channels;
        int type;
        std::uint32_t colours;
        int savedType;
    };
    const Row rows[] = {
        {"RGB 16-bit", 0x201C, -2, 0x1C, -2}, {"RGB float", 0x201C, -3, 0x1C, -1},
        {"gray 8-bit", 0x2002, -1, 0x2, -1},  {"CMYK", 0x21E0, -1, 0x1C, -1},
        {"Lab", 0x2E00, -1, 0x1C, -1},
    };
    for (const Row& r : rows) {
        DocumentData::ptr_t doc = newDocument(16, 8, r.channels, r.type);
        addLayer(*doc.data(), rasterLayer(patternPlane(r.channels, r.type, 16, 8), 0, 0), 0, "pixels");
        FileFormatSVG format;
        SaveOptionsRef request = preparedRequest(format, doc);
        const auto* svg = dynamic_cast<SvgSaveRequest*>(request.data());
        const PixelPlane& image = *svg->m_State.layers->children.at(0)->image;
        // The mask covers channels 1 to 12, so only the colour channels are compared here and
        // alpha, channel 13, is checked on the next line.
        EXPECT_EQ(image.getChannels(ChannelSet(0x1FFE)).bits(), r.colours) << r.what;
        EXPECT_TRUE(image.hasChannel(13)) << r.what;
        EXPECT_EQ(image.getColorType(), r.savedType) << r.what;
        const QByteArray text = savedText(format, request.data());
        EXPECT_TRUE(text.contains("xlink:href=\"data:image/png;base64,iVBORw0KGgo")) << r.what;
        expectWellFormed(text);
    }
    // A picture keeps its transparency over an opaque composite.
    {
        // With 0x1C the document has no alpha channel, so its composite has none either. The upper
        // layer's picture has one, and it must not be lost because the composite lacks it.
        DocumentData::ptr_t opaque = newDocument(16, 8, 0x1C, -1);
        addLayer(*opaque.data(), rasterLayer(patternPlane(0x1C, -1, 16, 8), 0, 0), 0, "under");
        addLayer(*opaque.data(), rasterLayer(patternPlane(0x201C, -1, 16, 8), 0, 0), 0, "over");
        FileFormatSVG format;
        SaveOptionsRef request = preparedRequest(format, opaque);
        // Confirms the premise of this block: if the composite had alpha, the checks on the two
        // layers would prove nothing.
        ASSERT_FALSE(request.data()->m_Plane.hasChannel(13));
        // The conversion ran: the file cannot keep the profile.
        ASSERT_TRUE(request.data()->m_LostFeatures & LostProfile);
        const auto& layers = dynamic_cast<SvgSaveRequest*>(request.data())->m_State.layers->children;
        ASSERT_EQ(layers.size(), 2u);
        EXPECT_FALSE(layers[0]->image->hasChannel(13));
        EXPECT_TRUE(layers[1]->image->hasChannel(13));
    }
    // Without the conversion condition the pictures stay as their layers are.
    DocumentData::ptr_t doc = newDocument(16, 8, 0x21E0, -1);
    addLayer(*doc.data(), rasterLayer(patternPlane(0x21E0, -1, 16, 8), 0, 0), 0, "pixels");
    FileFormatSVG format;
    const DocumentList list = listOf(doc);
    // The request is built by hand, since preparedRequest would set it up for conversion.
    // Preparation and ConvertForSave still run, in that order, and the latter succeeds with
    // nothing to change.
    SaveOptionsRef request = format.CreateSaveOptions(3, -1, {16, 8}, 0, 0, QString());
    format.PrepareSaveFromDocument(request.data(), list, compositeOf(doc));
    ASSERT_TRUE(format.ConvertForSave(request.data()));
    const auto* svg = dynamic_cast<SvgSaveRequest*>(request.data());
    // 0x1E0 is the document's own mask 0x21E0 without alpha, so the picture still has its four
    // colour channels.
    EXPECT_EQ(svg->m_State.layers->children.at(0)->image->getChannels(ChannelSet(0x1FFE)).bits(), 0x1E0u);
}

// One rectangle carries a name full of special characters, a fill opacity below the range and a
// stroke with every simple attribute set. The attributes are read from the text, and then the file
// is loaded again to see which name comes back.
TEST(SvgSave, NamesAreEscapedAndOpacitiesClamped)
{
    DocumentData::ptr_t doc = newDocument(40, 30);
    auto* s = shapesLayer(box(2, 2, 20, 10), [](ShapesLayer::sDataHolder& d) {
        // Below zero on purpose: the file must say 0. The stroke's 35 percent further down is
        // written as 0.35.
        d.fill.opacity = -20;
        d.stroke.mode = 1;
        d.stroke.opacity = 35;
        d.stroke.width = 4;
        d.stroke.cap = Qt::RoundCap;
        d.stroke.join = Qt::BevelJoin;
    });
    // The escape \x01 ends at the letter g, which is no hexadecimal digit, so the name holds the
    // control character followed by g. XML 1.0 has no way to write that character, so it has to be
    // left out.
    addLayer(*doc.data(), s, 0, QString::fromUtf8("a&b<c\"d>e\tf\x01g"));
    const QByteArray text = saveDocument(doc);
    expectWellFormed(text);
    const QList<QByteArray> rects = tagLines(text, "rect");
    ASSERT_EQ(rects.size(), 1);
    // The tab must be written as a character reference, because an XML parser turns a plain tab
    // inside an attribute into a space. The letters f and g stand side by side where the control
    // character was.
    EXPECT_TRUE(rects[0].contains("id=\"a&amp;b&lt;c&quot;d&gt;e&#9;fg\"")) << rects[0].toStdString();
    const auto a = attributesOf(rects[0]);
    EXPECT_EQ(a.at("fill-opacity"), "0");
    EXPECT_EQ(a.at("stroke-opacity"), "0.35");
    EXPECT_EQ(a.at("stroke-width"), "4");
    EXPECT_EQ(a.at("stroke-linecap"), "round");
    EXPECT_EQ(a.at("stroke-linejoin"), "bevel");
    EXPECT_EQ(a.at("fill"), "#c8280a");
    // No stroke colour was set, so this is the default one, written as a colour name and not in
    // hexadecimal.
    EXPECT_EQ(a.at("stroke"), "black");
    EXPECT_EQ(a.count("fill-rule"), 0u);
    // Our reader gives the name back, the control character left out.
    FileFormatSVG format;
    QBuffer in;
    in.setData(text);
    DocumentList back;
    ASSERT_TRUE(format.LoadData(&in, &back, nullptr)) << format.m_LastError.toStdString();
    const auto* root = static_cast<const LayerGroup*>(back.current()->Root().get());
    ASSERT_EQ(root->Children().size(), 1u);
    // The same name as was given, tab included, less the one character that XML cannot hold.
    EXPECT_EQ(root->Children()[0]->GetName(), QString::fromUtf8("a&b<c\"d>e\tfg"));
}

// Saves a bare plane, with no document behind it, and then makes Save fail in two ways. In both
// cases Save must return false and leave its message in m_LastError.
TEST(SvgSave, PlaneSavesItsPictureAndFailuresAreReported)
{
    FileFormatSVG format;
    const PixelPlane plane = patternPlane(0x201C, -1, 12, 6);
    SaveOptionsRef request = format.CreateSaveOptions(2, -1, plane.size(), 0, 0, QString());
    // A plane has no layers to collect, so the file is expected to hold a single picture at the
    // origin, with the size of the plane on both the picture and the root element.
    format.PrepareSaveFromPlane(request.data(), plane, {}, {});
    const QByteArray text = savedText(format, request.data());
    expectWellFormed(text);
    const QList<QByteArray> images = tagLines(text, "image");
    ASSERT_EQ(images.size(), 1);
    const auto a = attributesOf(images[0]);
    EXPECT_EQ(a.at("width"), "12");
    EXPECT_EQ(a.at("height"), "6");
    EXPECT_EQ(a.at("x"), "0");
    EXPECT_TRUE(text.contains("<svg height=\"6\""));

    // A cancelled job.
    DocumentData::ptr_t doc = newDocument(20, 20);
    addLayer(*doc.data(), shapesLayer(box(1, 1, 5, 5), {}), 0, "s");
    SaveOptionsRef cancelled = preparedRequest(format, doc);
    Orvik::DataStorage::ProgressData progress;
    // The job is cancelled before Save is even called, so the test does not depend on timing.
    progress.cancel();
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    cancelled.data()->m_pDevice = &out;
    EXPECT_FALSE(format.Save(cancelled.data(), &progress));
    EXPECT_EQ(format.m_LastError, "Canceled by user");
    // The start of the file is already on the device when the cancellation is noticed. A cancelled
    // save therefore leaves a partial file, and it is up to the caller to discard it.
    EXPECT_TRUE(out.data().startsWith("<?xml"));
    // A device that refuses.
    QBuffer closed;
    // A QBuffer that was never opened rejects every write. The request is the one used above with
    // another device, so a request survives a cancelled save, and the new message replaces the old
    // one.
    cancelled.data()->m_pDevice = &closed;
    EXPECT_FALSE(format.Save(cancelled.data(), nullptr));
    EXPECT_EQ(format.m_LastError, "Write error!");
}

// ---------------------------------------------------------------- rendering

using SvgTest::Rgba;

using SvgTest::rgbaOf;

// Has rsvg-convert draw the file at the size of our composite and compares the two pictures within
// the tolerance. The name given in what only labels the failures.
void expectRendersLike(const QByteArray& svg, const PixelPlane& composite, int tolerance, const char* what)
{
    const Rgba ours = rgbaOf(composite);
    SvgTest::expectRendersAlike(ours, SvgTest::librsvg(svg, ours.w, ours.h), tolerance, what);
}

// Builds each fixture, saves it, checks the XML and compares the two renders. The documents are
// made inside the loop by a function, so a fixture exists only while it is tested. Ramps are
// allowed a tolerance of 6, flat colours and pictures 3.
TEST(SvgSave, FilesRenderLikeOurComposites)
{
    struct Fixture {
        const char* what;
        std::function<DocumentData::ptr_t()> make;
        int tolerance;
    };
    const std::vector<Fixture> fixtures = {
        {"groups and shapes",
         [] {
             DocumentData::ptr_t doc = newDocument(96, 64);
             DocumentData& d = *doc.data();
             addLayer(d, rasterLayer(patternPlane(0x201C, -1, 96, 64), 0, 0), 0, "under");
             const std::uint32_t g = addLayer(d, new LayerGroup, 0, "group", 0.6);
             addLayer(d, shapesLayer(box(6, 6, 40, 24), [](ShapesLayer::sDataHolder& s) {
                          s.stroke.mode = 1;
                          s.stroke.width = 3;
                          s.stroke.join = Qt::RoundJoin;
                          s.stroke.color = Orvik::DataStorage::ColorExchange(QColor(20, 40, 200));
                      }),
                      g, "rect");
             // Three opacities meet in this ellipse: 70 percent for the fill, 0.8 for the layer
             // and 0.6 for the group, which leaves 0.336 over the picture beneath. Losing or
             // doubling one of them in the file would show at once.
             addLayer(d, shapesLayer(ellipseShape(60, 40, 20, 14), [](ShapesLayer::sDataHolder& s) {
                          s.fill.color = Orvik::DataStorage::ColorExchange(QColor(10, 160, 60));
                          s.fill.opacity = 70;
                      }),
                      g, "ellipse", 0.8);
             return doc;
         },
         3},
        {"gradients",
         [] {
             DocumentData::ptr_t doc = newDocument(120, 70);
             DocumentData& d = *doc.data();
             // The three fills take on one feature each: a turned linear ramp, a radial one off
             // its centre with a fading end, and a tilted ramp scaled to 0.8.
             addLayer(d, shapesLayer(box(4, 4, 60, 30), [](ShapesLayer::sDataHolder& s) {
                          s.fill.mode = ShapeFill::Gradient;
                          s.fill.gradient = twoColours(Qt::red, Qt::blue);
                          s.fill.layout.angle = 90;
                      }),
                      0, "linear");
             addLayer(d, shapesLayer(box(70, 10, 44, 56), [](ShapesLayer::sDataHolder& s) {
                          s.fill.mode = ShapeFill::Gradient;
                          s.fill.gradient = twoColours(Qt::yellow, QColor(0, 128, 0), 40);
                          s.fill.layout.shape = GradientLayout::Radial;
                          s.fill.layout.offsetX = 0.1;
                      }),
                      0, "radial");
             addLayer(d, shapesLayer(box(4, 40, 60, 26), [](ShapesLayer::sDataHolder& s) {
                          s.fill.mode = ShapeFill::Gradient;
                          s.fill.gradient = twoColours(Qt::white, Qt::black);
                          s.fill.layout.angle = 30;
                          s.fill.layout.scale = 0.8;
                      }),
                      0, "tilted");
             return doc;
         },
         6},
        // Reversed ramps, one with a stop off the middle and a fading end.
        {"reversed gradients",
         [] {
             DocumentData::ptr_t doc = newDocument(120, 70);
             DocumentData& d = *doc.data();
             addLayer(d,
                      shapesLayer(box(4, 4, 60, 40),
                                  [](ShapesLayer::sDataHolder& s) {
                                      s.fill.mode = ShapeFill::Gradient;
                                      s.fill.gradient = twoColours(Qt::red, Qt::blue, 30);
                                      // The first stop is copied into second place and then
                                      // changed, which keeps the positions in order: red at 0,
                                      // green at 0.25 and blue at 1 with 30 percent opacity. Read
                                      // in reverse, green lies at 0.75 and the faded blue comes
                                      // first, so a writer that swapped only the colours would be
                                      // caught.
                                      s.fill.gradient.stops.insert(s.fill.gradient.stops.begin() + 1,
                                                                   s.fill.gradient.stops[0]);
                                      s.fill.gradient.stops[1].position = 0.25f;
                                      s.fill.gradient.stops[1].color =
                                          Orvik::DataStorage::ColorExchange(QColor(0, 200, 0));
                                      s.fill.layout.angle = 20;
                                      s.fill.layout.reverse = true;
                                  }),
                      0, "linear");
             addLayer(d,
                      shapesLayer(box(70, 10, 44, 56),
                                  [](ShapesLayer::sDataHolder& s) {
                                      s.fill.mode = ShapeFill::Gradient;
                                      s.fill.gradient = twoColours(Qt::yellow, QColor(0, 128, 0));
                                      s.fill.layout.shape = GradientLayout::Radial;
                                      s.fill.layout.reverse = true;
                                  }),
                      0, "radial");
             return doc;
         },
         6},
        // Ramps laid over the whole document, not over each shape.
        {"gradients over the document",
         [] {
             DocumentData::ptr_t doc = newDocument(120, 70);
             DocumentData& d = *doc.data();
             addLayer(d,
                      shapesLayer(box(4, 4, 50, 30),
                                  [](ShapesLayer::sDataHolder& s) {
                                      s.fill.mode = ShapeFill::Gradient;
                                      s.fill.gradient = twoColours(Qt::red, Qt::blue);
                                      s.fill.layout.angle = 30;
                                      // The one setting that differs from the gradient fixtures
                                      // above: with it off, a shape shows only the part of the
                                      // ramp that falls where it stands.
                                      s.fill.alignWithLayer = false;
                                  }),
                      0, "linear");
             addLayer(d,
                      shapesLayer(box(64, 20, 50, 44),
                                  [](ShapesLayer::sDataHolder& s) {
                                      s.fill.mode = ShapeFill::Gradient;
                                      s.fill.gradient = twoColours(Qt::yellow, QColor(0, 128, 0));
                                      s.fill.layout.shape = GradientLayout::Radial;
                                      s.fill.alignWithLayer = false;
                                  }),
                      0, "radial");
             return doc;
         },
         6},
        // Each of the toolkit's dash patterns, an odd custom one, round and
        // square caps on the dashes of open and closed outlines.
        {"dashed strokes",
         [] {
             DocumentData::ptr_t doc = newDocument(160, 130);
             DocumentData& d = *doc.data();
             // Wide enough that every dash has pixels away from its edges; the
             // outlines end, and turn their corners, inside gaps: there the
             // toolkit neither draws a dash of no length nor joins dashes.
             const auto dashed = [](Qt::PenStyle style, Qt::PenCapStyle cap, std::vector<float> dashes) {
                 // Captures by value, because the returned function is called after the lambda
                 // that made it has returned.
                 return [=](ShapesLayer::sDataHolder& s) {
                     s.fill.mode = ShapeFill::None;
                     s.stroke.mode = 1;
                     // Dash lengths count in stroke widths, so with 6 a dash of the plain dashed
                     // style is 24 pixels and the gap after it 12.
                     s.stroke.width = 6;
                     s.stroke.cap = cap;
                     s.stroke.style = style;
                     s.stroke.dashes = dashes;
                     s.stroke.color = Orvik::DataStorage::ColorExchange(QColor(20, 40, 200));
                 };
             };
             const auto line = [](double y) {
                 return [=](Orvik::DataStorage::VPath& p) {
                     // The line is 142 long, which ends it in a gap for each style used on it. The
                     // dotted style repeats every 18 pixels and has 16 left over, past its dot of
                     // 6; the dashed style repeats every 36 and has 34 left over, past its dash of
                     // 24. Other ends need the same sum done again.
                     p.moveTo(8, y);
                     p.lineTo(150, y);
                 };
             };
             addLayer(d, shapesLayer(line(10), dashed(Qt::DotLine, Qt::FlatCap, {})), 0, "dot");
             addLayer(d, shapesLayer(line(28), dashed(Qt::DashDotLine, Qt::FlatCap, {})), 0, "dash dot");
             addLayer(d, shapesLayer(line(46), dashed(Qt::DashDotDotLine, Qt::FlatCap, {})), 0,
                      "dash dot dot");
             addLayer(d, shapesLayer(line(64), dashed(Qt::DashLine, Qt::SquareCap, {})), 0, "square caps");
             // The corners of this box come after 62, 107, 169 and 214 pixels, which in a pattern
             // repeating every 36 is 26, 35, 25 and 34: each one past the dash of 24 and inside
             // the gap.
             addLayer(d, shapesLayer(box(8, 78, 62, 45), dashed(Qt::DashLine, Qt::FlatCap, {})), 0, "dash");
             addLayer(d,
                      shapesLayer(ellipseShape(115, 100, 35, 20),
                                  dashed(Qt::CustomDashLine, Qt::FlatCap, {3, 1, 1})),
                      0, "custom");
             return doc;
         },
         3},
        {"16-bit pictures",
         [] {
             DocumentData::ptr_t doc = newDocument(50, 40, 0x201C, -2);
             // The fractions of the offset, 7.4 and 9.9, must be dropped the same way on both
             // sides, which puts the picture at (7, 9). Samples are 16 bits deep and the layer is
             // half transparent.
             addLayer(*doc.data(), rasterLayer(patternPlane(0x201C, -2, 30, 20), 7.4, 9.9), 0, "deep", 0.5);
             return doc;
         },
         3},
        {"gray",
         [] {
             DocumentData::ptr_t doc = newDocument(50, 40, 0x2002, -1);
             addLayer(*doc.data(), rasterLayer(patternPlane(0x2002, -1, 50, 40), 0, 0), 0, "gray");
             return doc;
         },
         3},
    };
    for (const Fixture& f : fixtures) {
        // The document is kept in a local so that the save and the composite are made from the
        // same object.
        const DocumentData::ptr_t doc = f.make();
        const QByteArray svg = saveDocument(doc);
        expectWellFormed(svg);
        expectRendersLike(svg, compositeOf(doc), f.tolerance, f.what);
    }
}

// Grey, CMYK and Lab documents in profiles other than sRGB, a layer off the
// tile grid whose pixels come from another model (the workspace converts
// them to the document's on the way) under a shape: the file renders as our
// composite does once each of its pixels is taken to sRGB alone.
TEST(SvgSave, OtherModelsRenderLikeOurCompositeInSrgb)
{
    // One row gives the model and profile of the document, those of the picture placed in it, the
    // fill of an ellipse on top and the difference allowed.
    struct Model {
        const char* what;
        std::uint32_t colour;
        const char* document;       // the document's profile
        std::uint32_t pixelsColour; // the model and profile of the layer's pixels
        const char* pixels;
        QColor fill; // of a shape above, where there is one
        int tolerance; // 8-bit steps of gamma 1.8 shadows; greys and the fill through the press profile
    };
    // In every row the picture's model differs from the document's, so each one makes the
    // workspace convert the pixels before it blends them.
    const Model models[] = {{"grey", 0x2, "*Gray_1.8", 0x1C, "*sRGB", QColor(90, 90, 90), 8},
                            {"CMYK", 0x1E0, "*CMYK", 0x2, "*Gray_2.2", QColor(40, 110, 170), 10},
                            {"Lab", 0xE00, "*Lab", 0x2, "*Gray_2.2", QColor(200, 60, 30), 1}};
    auto* profiles = Orvik::DataStorage::cManagerCMM_Profile::instance();
    ASSERT_TRUE(profiles);
    // Looks a built-in profile up by name. The manager hands out a pointer to const while
    // documents and planes take a ProfileRef to a mutable profile, hence the cast.
    auto profileOf = [&](const char* name) {
        const Orvik::CMM::cProfile::ptr_t p = profiles->getProfile(QString::fromLatin1(name));
        return Orvik::DataStorage::ProfileRef(const_cast<Orvik::CMM::cProfile*>(p.get()));
    };
    const int w = 320, h = 240;
    for (const Model& m : models) {
        SCOPED_TRACE(m.what);
        // The bit 0x2000 adds channel 13, alpha, to the model's colour channels.
        DocumentData::ptr_t doc = newDocument(w, h, m.colour | 0x2000, -1);
        DocumentData& d = *doc.data();
        // Replaces the built-in profile that newDocument chose for the model.
        d.SetProfile(profileOf(m.document));
        ASSERT_TRUE(d.GetProfile());
        // Neutral, so the file's direct conversion and the workspace's by way
        // of the document's model agree.
        const int lw = 268, lh = 208;
        // The layer is 268 by 208 and is placed at (26, 16), which leaves the same margin on
        // opposite sides of the 320 by 240 document: 26 at left and right, 16 above and below.
        PixelPlane pixels{ChannelSet(m.pixelsColour | 0x2000), -1, {lw, lh}};
        // Every colour channel gets the same values, since the formula does not use the channel
        // id; that is what makes the RGB picture neutral. Alpha again climbs from 60 to 250 across
        // the width.
        for (int id : pixels.getChannels(ChannelSet(0x7FFFFFFE))) {
            std::vector<std::uint8_t> v(std::size_t(lw * lh));
            for (int i = 0; i < lw * lh; ++i)
                v[std::size_t(i)] =
                    std::uint8_t(id == 13 ? 60 + i % lw * 190 / (lw - 1) : (i % lw * 3 + i / lw * 5) % 256);
            Orvik::DataStorage::setData(*pixels.getWritableChannel(id), pixels.rect(), v.data(), 0);
        }
        // The picture must carry its own profile. Pixels without one are taken to be in the
        // document's, and these are in another model.
        pixels.setProfile(profileOf(m.pixels));
        ASSERT_TRUE(pixels.profile());
        addLayer(d, rasterLayer(pixels, 26, 16), 0, "pixels");
        // An invalid colour in the table would mean a row without the ellipse.
        if (m.fill.isValid())
            addLayer(d, shapesLayer(ellipseShape(200, 120, 70, 50), [&](ShapesLayer::sDataHolder& s) {
                         s.fill.color = Orvik::DataStorage::ColorExchange(m.fill);
                     }),
                     0, "ellipse");
        const QByteArray svg = saveDocument(doc);
        expectWellFormed(svg);

        const PixelPlane ours = compositeOf(doc);
        ASSERT_EQ(ours.size(), (Orvik::ISize{w, h}));
        // The input format has the colour channels only. Alpha is no part of the colour conversion
        // and is read apart and passed through unchanged.
        const Orvik::DataStorage::PixelFormat inFormat(ChannelSet(m.colour), -1), outFormat(ChannelSet(0x1C), -1);
        const Orvik::DataStorage::TransformRef xform =
            Orvik::DataStorage::getColorXForm(inFormat, d.GetProfile().get(), outFormat, profileOf("*sRGB").get());
        ASSERT_TRUE(xform);
        // Bytes in one pixel of the document's colour: 1 for grey, 4 for CMYK and 3 for Lab.
        const int n = inFormat.pixelSize();
        std::vector<std::uint8_t> in(std::size_t(w * h * n)), alpha(std::size_t(w * h));
        Orvik::DataStorage::tGetData(ours, ours.rect(), in.data(), 0, inFormat);
        Orvik::DataStorage::getData(*ours.getChannel(13), ours.rect(), alpha.data(), 0);
        SvgTest::Rgba want;
        want.w = w;
        want.h = h;
        // Converts the finished composite pixel by pixel. The blending thus took place in the
        // document's model, and only its result is taken to sRGB and joined with the alpha read
        // above.
        for (int i = 0; i < w * h; ++i) {
            std::uint8_t rgb[3];
            xform->convert(in.data() + std::size_t(i * n), rgb, 1);
            want.px.insert(want.px.end(), {rgb[0], rgb[1], rgb[2], alpha[std::size_t(i)]});
        }
        SvgTest::expectRendersAlike(want, SvgTest::librsvg(svg, w, h), m.tolerance, m.what);
    }
}

// ---------------------------------------------------------------- round trips

void expectSameShapes(const ShapesLayer& a, const ShapesLayer& b, const QString& name)
{
    // Settings are compared only where they have an effect: the solid colour for a solid fill, the
    // pen for a stroke in mode 1 and the ramp for a gradient fill. The rest need not be in the
    // file and may come back as defaults.
    const auto& x = *a.shapeData;
    const auto& y = *b.shapeData;
    const std::string n = name.toStdString();
    EXPECT_EQ(int(x.fill.mode), int(y.fill.mode)) << n;
    EXPECT_EQ(x.fill.opacity, y.fill.opacity) << n;
    EXPECT_EQ(x.stroke.mode, y.stroke.mode) << n;
    if (x.fill.mode == ShapeFill::Solid)
        EXPECT_EQ(x.fill.color.toQColor().rgb(), y.fill.color.toQColor().rgb()) << n;
    if (x.stroke.mode == 1) {
        EXPECT_EQ(x.stroke.width, y.stroke.width) << n;
        EXPECT_EQ(x.stroke.opacity, y.stroke.opacity) << n;
        EXPECT_EQ(x.stroke.color.toQColor().rgb(), y.stroke.color.toQColor().rgb()) << n;
        EXPECT_EQ(int(x.stroke.join), int(y.stroke.join)) << n;
        EXPECT_EQ(int(x.stroke.cap), int(y.stroke.cap)) << n;
    }
    if (x.fill.mode == ShapeFill::Gradient) {
        EXPECT_EQ(int(x.fill.layout.shape), int(y.fill.layout.shape)) << n;
        // Layout values pass through the file as decimal numbers and are allowed a small error,
        // while opacities and colours are compared exactly.
        EXPECT_NEAR(x.fill.layout.angle, y.fill.layout.angle, 1e-4) << n;
        EXPECT_NEAR(x.fill.layout.scale, y.fill.layout.scale, 1e-4) << n;
        EXPECT_NEAR(x.fill.layout.offsetX, y.fill.layout.offsetX, 1e-4) << n;
        EXPECT_NEAR(x.fill.layout.offsetY, y.fill.layout.offsetY, 1e-4) << n;
        // Must stop here on a mismatch, because the loop below uses one index for both lists.
        ASSERT_EQ(x.fill.gradient.stops.size(), y.fill.gradient.stops.size()) << n;
        for (std::size_t i = 0; i < x.fill.gradient.stops.size(); ++i) {
            EXPECT_NEAR(x.fill.gradient.stops[i].position, y.fill.gradient.stops[i].position, 1e-5) << n;
            EXPECT_EQ(x.fill.gradient.stops[i].opacity, y.fill.gradient.stops[i].opacity) << n;
            EXPECT_EQ(x.fill.gradient.stops[i].color.toQColor().rgb(),
                      y.fill.gradient.stops[i].color.toQColor().rgb())
                << n;
        }
    }
    // The outlines in document coordinates, to six significant digits.
    const Orvik::DRect bx = x.paths->boundingRect(true), by = y.paths->boundingRect(true);
    // The allowed error grows with the value, as it does when a number is cut to a fixed count of
    // digits: 0.00145 for a coordinate of 145, and never less than 0.00001, which keeps values
    // near zero from failing.
    const auto near6 = [](double u, double v) { return std::fabs(u - v) <= 1e-5 * std::max(1.0, std::fabs(u)); };
    // A layer's place is the outline plus its position, and the reader may divide the two
    // differently. Only the sum has to agree; width and height are compared without it.
    EXPECT_TRUE(near6(bx.left + x.position.x, by.left + y.position.x)) << n;
    EXPECT_TRUE(near6(bx.top + x.position.y, by.top + y.position.y)) << n;
    EXPECT_TRUE(near6(bx.right - bx.left, by.right - by.left)) << n;
    EXPECT_TRUE(near6(bx.bottom - bx.top, by.bottom - by.top)) << n;
}

// Walks two trees in step and goes down into groups. Names, kinds and opacities are compared for
// every layer, outlines and styles only for shapes. A failed ASSERT leaves just the current call,
// so the callers above it still go on to the next layers.
void expectSameTree(const LayerGroup& a, const LayerGroup& b)
{
    ASSERT_EQ(a.Children().size(), b.Children().size());
    for (std::size_t i = 0; i < a.Children().size(); ++i) {
        const Layer& x = *a.Children()[i];
        const Layer& y = *b.Children()[i];
        const std::string n = x.GetName().toStdString();
        EXPECT_EQ(x.GetName(), y.GetName());
        ASSERT_EQ(x.GetKind(), y.GetKind()) << n;
        // A layer without a combiner counts as fully opaque, so one that lost a combiner of
        // opacity 1 still matches.
        const float ox = x.GetCombiner() ? x.GetCombiner()->opacity : 1.f;
        const float oy = y.GetCombiner() ? y.GetCombiner()->opacity : 1.f;
        EXPECT_NEAR(ox, oy, 1e-6) << n;
        if (x.GetKind() == Layer::KindGroup)
            expectSameTree(static_cast<const LayerGroup&>(x), static_cast<const LayerGroup&>(y));
        else if (x.GetKind() == Layer::KindShapes)
            expectSameShapes(static_cast<const ShapesLayer&>(x), static_cast<const ShapesLayer&>(y), x.GetName());
    }
}

// Saves nested groups with four different kinds of shape, loads the text and compares the two
// trees. The figures are chosen so that a dropped or swapped attribute shows, for instance 40
// percent for a stroke above a fill of 35.
TEST(SvgSave, OurReaderOpensTheSameLayerTree)
{
    DocumentData::ptr_t doc = newDocument(200, 150);
    DocumentData& d = *doc.data();
    const std::uint32_t g = addLayer(d, new LayerGroup, 0, "outer", 0.75);
    const std::uint32_t inner = addLayer(d, new LayerGroup, g, "inner", 0.5);
    // The coordinates are fractions that six digits can hold, so they must come back within the
    // tolerance of the outline check.
    addLayer(d, shapesLayer(box(10.25, 20.5, 33.125, 12), [](ShapesLayer::sDataHolder& s) {
                 s.stroke.mode = 1;
                 s.stroke.width = 5;
                 s.stroke.opacity = 40;
                 s.stroke.cap = Qt::SquareCap;
                 s.stroke.join = Qt::RoundJoin;
                 s.stroke.color = Orvik::DataStorage::ColorExchange(QColor(1, 2, 3));
                 s.fill.opacity = 35;
             }),
             inner, "framed");
    addLayer(d, shapesLayer(ellipseShape(100, 70, 30, 20), [](ShapesLayer::sDataHolder& s) {
                 s.fill.mode = ShapeFill::Gradient;
                 s.fill.gradient = twoColours(QColor(250, 10, 20), QColor(0, 0, 90), 60);
                 s.fill.layout.angle = 30;
                 s.fill.layout.scale = 0.9;
                 s.fill.layout.offsetX = 0.1;
             }),
             g, "linear");
    addLayer(d, shapesLayer(box(120, 20, 60, 40), [](ShapesLayer::sDataHolder& s) {
                 s.fill.mode = ShapeFill::Gradient;
                 s.fill.gradient = twoColours(Qt::white, QColor(10, 120, 10));
                 s.fill.layout.shape = GradientLayout::Radial;
                 // A radial ramp's angle is compared after reading as well, so the file has to
                 // keep it.
                 s.fill.layout.angle = 20;
                 s.fill.layout.offsetY = -0.2;
             }),
             0, "radial", 0.9);
    // An open outline: it does not return to its start and has no fill, so the reader must neither
    // close it nor give it one.
    addLayer(d, shapesLayer(
                    [](Orvik::DataStorage::VPath& p) {
                        p.moveTo(5, 140);
                        p.lineTo(60, 100);
                        p.cubicTo({70, 90}, {90, 95}, {100, 130});
                    },
                    [](ShapesLayer::sDataHolder& s) {
                        s.fill.mode = ShapeFill::None;
                        s.stroke.mode = 1;
                        s.stroke.width = 2;
                    }),
             0, "curve");
    const QByteArray text = saveDocument(doc);
    expectWellFormed(text);
    FileFormatSVG format;
    QBuffer in;
    in.setData(text);
    DocumentList back;
    ASSERT_TRUE(format.LoadData(&in, &back, nullptr)) << format.m_LastError.toStdString();
    EXPECT_EQ(back.current()->GetSize(), d.GetSize());
    expectSameTree(static_cast<const LayerGroup&>(*d.Root()),
                   static_cast<const LayerGroup&>(*back.current()->Root()));
}

// Compares the text, the place within a pixel, the alignment of each paragraph and the format of
// each character.
void expectSameText(const TextLayer& a, const TextLayer& b)
{
    const auto& x = *a.textData;
    const auto& y = *b.textData;
    EXPECT_EQ(x.document->toPlainText(), y.document->toPlainText());
    EXPECT_NEAR(x.position.x, y.position.x, 1.0);
    EXPECT_NEAR(x.position.y, y.position.y, 1.0);
    // The loop below steps through both documents together and tests only the first for its end,
    // so the counts have to match.
    ASSERT_EQ(x.document->blockCount(), y.document->blockCount());
    for (QTextBlock p = x.document->begin(), q = y.document->begin(); p.isValid(); p = p.next(), q = q.next()) {
        EXPECT_EQ(int(p.blockFormat().alignment() & Qt::AlignHorizontal_Mask),
                  int(q.blockFormat().alignment() & Qt::AlignHorizontal_Mask));
        // Run by run: neighbours in the same format may merge or split.
        const auto runs = [](const QTextBlock& block) {
            // Spreads each fragment into single characters paired with their format. Two documents
            // that cut the same text into different fragments then give equal lists.
            std::vector<std::pair<QString, QTextCharFormat>> out;
            for (auto it = block.begin(); !it.atEnd(); ++it)
                for (const QChar c : it.fragment().text())
                    out.push_back({QString(c), it.fragment().charFormat()});
            return out;
        };
        const auto u = runs(p), v = runs(q);
        ASSERT_EQ(u.size(), v.size());
        for (std::size_t i = 0; i < u.size(); ++i) {
            SCOPED_TRACE(u[i].first.toStdString());
            EXPECT_EQ(u[i].second.font().family(), v[i].second.font().family());
            // Font sizes are floating point and pass through the file as text, hence the small
            // allowance; family, weight and colour must match exactly.
            EXPECT_NEAR(u[i].second.font().pointSizeF(), v[i].second.font().pointSizeF(), 1e-3);
            EXPECT_EQ(u[i].second.font().weight(), v[i].second.font().weight());
            EXPECT_EQ(u[i].second.foreground().color().rgba(), v[i].second.foreground().color().rgba());
        }
    }
}

// Compares the text and its style, then the path it runs on. Start and end may differ slightly,
// while the alignment and the path offset must be the same.
void expectSameTextOnPath(const TextOnPathLayer& a, const TextOnPathLayer& b)
{
    const auto& x = *a.textData;
    const auto& y = *b.textData;
    EXPECT_EQ(x.text, y.text);
    EXPECT_EQ(x.fontFamily, y.fontFamily);
    EXPECT_EQ(x.fontSize, y.fontSize);
    EXPECT_EQ(x.fill.mode, y.fill.mode);
    EXPECT_EQ(x.fill.color.toQColor().rgba(), y.fill.color.toQColor().rgba());
    EXPECT_EQ(x.alignment, y.alignment);
    EXPECT_EQ(x.pathOffset, y.pathOffset);
    EXPECT_NEAR(x.start, y.start, 1e-4);
    EXPECT_NEAR(x.end, y.end, 1e-4);
    // Both layers must have a path before either one is followed below.
    ASSERT_TRUE(a.path && b.path);
    const auto& p = *a.path->data;
    const auto& q = *b.path->data;
    EXPECT_NEAR(p.position.x, q.position.x, 1e-4);
    EXPECT_NEAR(p.position.y, q.position.y, 1e-4);
    // The path's position is checked above, so here only the width and height of its outline are
    // compared.
    const Orvik::DRect bp = p.paths->boundingRect(true), bq = q.paths->boundingRect(true);
    EXPECT_NEAR(bp.right - bp.left, bq.right - bq.left, 1e-4);
    EXPECT_NEAR(bp.bottom - bp.top, bq.bottom - bq.top, 1e-4);
}

// Text as our reader makes it, saved and read again: the same layers.
TEST(SvgSave, TextReopensTheSame)
{
    // Every fixture uses the same opening part, whose one curve can be referred to as #p, and adds
    // its own text element and the closing tag.
    const QByteArray head = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                            "width='400' height='200'><defs><path id='p' d='M20 150 Q200 60 380 150'/></defs>";
    const QByteArray font = " font-family='DejaVu Sans' font-size='20'";
    const struct {
        const char* what;
        QByteArray body;
    } fixtures[] = {
        {"plain", "<text id='plain' x='20' y='50'" + font + ">Hello</text>"},
        {"runs",
         "<text x='20' y='80'" + font + ">ab<tspan font-size='30'>cd</tspan><tspan fill='#2080c0'>ef</tspan>"
             "<tspan font-weight='bold'>gh</tspan></text>"},
        {"end", "<text x='380' y='120' text-anchor='end' fill='green'" + font + ">to the right</text>"},
        {"middle", "<text x='200' y='20' text-anchor='middle'" + font + ">centred</text>"},
        {"path start",
         "<text" + font + " fill='#ff0000'><textPath xlink:href='#p' startOffset='25%'>along</textPath></text>"},
        {"path middle",
         "<text" + font + " text-anchor='middle'><textPath xlink:href='#p' startOffset='75%'>mid</textPath></text>"},
        {"path end",
         "<text" + font + " text-anchor='end'><textPath xlink:href='#p' startOffset='40%'>back</textPath></text>"},
    };
    for (const auto& f : fixtures) {
        SCOPED_TRACE(f.what);
        // Remembers how many results had been recorded before this fixture. The end of the loop
        // compares against it and prints the saved file once if anything new failed.
        const int failures = ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
        DocumentList first;
        // The returned group belongs to the document held in the list, so both lists must live as
        // long as the layers are compared.
        const LayerGroup* a = SvgTest::loadedRoot(head + f.body + "</svg>", first);
        ASSERT_TRUE(a);
        ASSERT_FALSE(a->Children().empty());
        // The first load supplies the document to save. What is tested is thus a tree the reader
        // made itself, and any difference after the second load comes from writing it or reading
        // it back.
        const QByteArray saved = saveDocument(DocumentData::ptr_t(first.current()));
        expectWellFormed(saved);
        DocumentList second;
        const LayerGroup* b = SvgTest::loadedRoot(saved, second);
        ASSERT_TRUE(b) << saved.toStdString();
        ASSERT_EQ(a->Children().size(), b->Children().size()) << saved.toStdString();
        for (std::size_t i = 0; i < a->Children().size(); ++i) {
            const Layer& x = *a->Children()[i];
            const Layer& y = *b->Children()[i];
            EXPECT_EQ(x.GetName(), y.GetName());
            ASSERT_EQ(x.GetKind(), y.GetKind()) << saved.toStdString();
            // Other kinds are reported as failures, so a text element that turned into some other
            // layer on both loads cannot pass unnoticed.
            if (x.GetKind() == Layer::KindText)
                expectSameText(static_cast<const TextLayer&>(x), static_cast<const TextLayer&>(y));
            else if (x.GetKind() == Layer::KindTextOnPath)
                expectSameTextOnPath(static_cast<const TextOnPathLayer&>(x), static_cast<const TextOnPathLayer&>(y));
            else
                ADD_FAILURE() << "kind " << int(x.GetKind());
        }
        if (::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() > failures)
            ADD_FAILURE() << saved.toStdString();
    }
}

// Takes the picture out of the file, decodes it with our PNG reader and compares each channel byte
// for byte. Float is not among the types, because it is saved as 8-bit and could not come back
// unchanged.
TEST(SvgSave, EmbeddedPicturesKeepTheirPixels)
{
    for (int type : {-1, -2}) {
        DocumentData::ptr_t doc = newDocument(40, 30, 0x201C, type);
        // The pattern's alpha is at least 60, so nothing is trimmed and the picture keeps its full
        // 40 by 30 pixels.
        const PixelPlane plane = patternPlane(0x201C, type, 40, 30);
        addLayer(*doc.data(), rasterLayer(plane, 0, 0), 0, "pixels");
        const QByteArray text = saveDocument(doc);
        const QByteArray href = attributesOf(tagLines(text, "image").value(0))["xlink:href"];
        ASSERT_TRUE(href.startsWith("data:image/png;base64,"));
        QBuffer png;
        // The prefix checked one line above is 22 characters long, and the encoded picture follows
        // it.
        png.setData(QByteArray::fromBase64(href.mid(22)));
        FileFormatPNG reader;
        PixelPlane back;
        ASSERT_TRUE(reader.LoadPlane(&png, &back, nullptr, nullptr, nullptr, nullptr));
        ASSERT_EQ(back.size(), plane.size());
        for (int id : {2, 3, 4, 13}) {
            const int bytes = type == -2 ? 2 : 1;
            std::vector<std::uint8_t> a(std::size_t(40 * 30 * bytes)), b(a.size());
            Orvik::DataStorage::getData(*plane.getChannel(id), plane.rect(), a.data(), 0);
            Orvik::DataStorage::getData(*back.getChannel(id), back.rect(), b.data(), 0);
            // An exact match. For 16-bit planes this includes the low bits that patternPlane
            // added, so a save by way of 8 bits would fail.
            EXPECT_EQ(a, b) << "type " << type << " channel " << id;
        }
    }
}

} // namespace

namespace {

using namespace SvgSaveTest;

// A picture's samples mean what its layer's mean: pixels without a profile
// of their own are in the document's. The file's picture, read under the
// profile it carries (the model's default when it carries none), shows the
// colours of the layer read under its profile.
TEST(SvgSave, PicturesKeepTheColoursOfTheirLayersProfile)
{
    auto* profiles = Orvik::DataStorage::cManagerCMM_Profile::instance();
    ASSERT_TRUE(profiles);
    auto profileOf = [&](const char* name) {
        const Orvik::CMM::cProfile::ptr_t p = profiles->getProfile(QString::fromLatin1(name));
        return Orvik::DataStorage::ProfileRef(const_cast<Orvik::CMM::cProfile*>(p.get()));
    };
    // Grey samples of a plane as sRGB through the given profile.
    auto inSrgb = [&](const PixelPlane& p, const Orvik::DataStorage::ProfileRef& profile) {
        // Alpha is left out of both formats: 1 byte per pixel goes in and 3 come out, which is why
        // the result is three times the size of the grey samples.
        const Orvik::DataStorage::PixelFormat in(ChannelSet(0x2), -1), out(ChannelSet(0x1C), -1);
        const Orvik::DataStorage::TransformRef xform =
            Orvik::DataStorage::getColorXForm(in, profile.get(), out, profileOf("*sRGB").get());
        std::vector<std::uint8_t> grey(std::size_t(p.width() * p.height())), rgb(grey.size() * 3);
        if (!xform)
            return rgb;
        Orvik::DataStorage::tGetData(p, p.rect(), grey.data(), 0, in);
        // The count is in pixels, which for a single grey channel equals the number of bytes.
        xform->convert(grey.data(), rgb.data(), int(grey.size()));
        return rgb;
    };
    // First a picture without a profile, which has to be read as being in the document's, then one
    // that names the same profile itself. Both must look alike in the file.
    for (const char* own : {"", "*Gray_1.8"}) {
        DocumentData::ptr_t doc = newDocument(40, 30, 0x2002, -1);
        // Not the profile assumed for grey when a picture names none, so a save that ignored the
        // document's profile would give visibly different tones.
        doc.data()->SetProfile(profileOf("*Gray_1.8"));
        PixelPlane plane = patternPlane(0x2002, -1, 40, 30);
        if (*own)
            plane.setProfile(profileOf(own));
        addLayer(*doc.data(), rasterLayer(plane, 0, 0), 0, "pixels");
        const QByteArray text = saveDocument(doc);
        const QByteArray href = attributesOf(tagLines(text, "image").value(0))["xlink:href"];
        ASSERT_TRUE(href.startsWith("data:image/png;base64,")) << own;
        QBuffer png;
        png.setData(QByteArray::fromBase64(href.mid(22)));
        FileFormatPNG reader;
        PixelPlane back;
        Orvik::DataStorage::ProfileRef profile;
        // Unlike in the test of the embedded pixels, the reader is asked for the profile as well,
        // since the samples mean nothing without it.
        ASSERT_TRUE(reader.LoadPlane(&png, &back, &profile, nullptr, nullptr, nullptr)) << own;
        ASSERT_EQ(back.size(), plane.size()) << own;
        ASSERT_TRUE(back.hasChannel(1)) << own;
        // The same profile is right for both passes: the picture either names it or takes it over
        // from the document.
        const std::vector<std::uint8_t> want = inSrgb(plane, profileOf("*Gray_1.8"));
        const std::vector<std::uint8_t> got = inSrgb(back, profile ? profile : profileOf("*Gray_2.2"));
        ASSERT_EQ(got.size(), want.size());
        int worst = 0;
        for (std::size_t i = 0; i < want.size(); ++i)
            worst = std::max(worst, std::abs(int(got[i]) - int(want[i])));
        // The samples themselves may have changed in the file. Only the colours they stand for are
        // compared, with room for 2 steps of rounding in 8 bits.
        EXPECT_LE(worst, 2) << "own profile '" << own << "'";
    }
}

} // namespace

// ---------------------------------------------------------------- seeded documents

namespace {

using namespace SvgSaveTest;

// A rectangle with corners of quarter ellipses (ry < 0: as rx).
PathShape roundedBox(double x, double y, double bw, double bh, double rx, double ry)
{
    // One radius given means equal radii, as a negative ry stands for a copy of rx.
    if (ry < 0)
        ry = rx;
    const double k = 0.5522847498307932;
    return [=](Orvik::DataStorage::VPath& p) {
        // Starts just after the top left corner, goes along the top first and ends where it began.
        // With x = 20, a width of 50 and rx = 8 the top side runs from 28 to 62. Radii above half
        // a side would make the straight parts run backwards.
        p.moveTo(x + rx, y);
        p.lineTo(x + bw - rx, y);
        p.cubicTo({x + bw - rx + k * rx, y}, {x + bw, y + ry - k * ry}, {x + bw, y + ry});
        p.lineTo(x + bw, y + bh - ry);
        p.cubicTo({x + bw, y + bh - ry + k * ry}, {x + bw - rx + k * rx, y + bh}, {x + bw - rx, y + bh});
        p.lineTo(x + rx, y + bh);
        p.cubicTo({x + rx - k * rx, y + bh}, {x, y + bh - ry + k * ry}, {x, y + bh - ry});
        p.lineTo(x, y + ry);
        p.cubicTo({x, y + ry - k * ry}, {x + rx - k * rx, y}, {x + rx, y});
    };
}

// Seeded documents of what the writer writes: nested groups with
// opacities, hidden layers, pictures with alpha at fractional offsets,
// shapes layers of every element kind under random transforms with solid
// or gradient fills, strokes of every cap and join (miters only on right
// angles), dashes (under turns and even scales only), and names with
// non-ASCII and XML-special characters. Blend modes, masks and clipping
// are left out: the file does not hold them. The same seed with nothing
// hidden gives the same document shown whole.
class SaveGenerator {
public:
    // The flag only decides whether a drawn hiding is carried out. Two generators with one seed
    // must draw the same numbers in the same order, whatever the flag, or their documents would no
    // longer be twins.
    SaveGenerator(unsigned seed, bool hide) : rng(seed), hide(hide) {}

    // Fills a 96 by 72 document with two to five items at the root, some of which may be groups
    // with items of their own. One document in five is 16-bit on average. Each call goes on in the
    // random sequence, so a second call would give another document.
    DocumentData::ptr_t document()
    {
        w = 96;
        h = 72;
        DocumentData::ptr_t doc = newDocument(w, h, 0x201C, chance(0.2) ? -2 : -1);
        const int n = uni(2, 5);
        for (int i = 0; i < n; ++i)
            item(*doc.data(), 0, 0);
        return doc;
    }

    int w = 96, h = 72;

private:
    // The standard fixes the numbers this engine yields but not how the distributions use them, so
    // a seed names one document only within a given standard library. Adding, removing or moving a
    // draw anywhere in the class also changes what every seed stands for, including those picked
    // for the seeded test.
    std::mt19937 rng;
    bool hide;

    // Both ends are included, so uni(0, 3) can pick any of four entries.
    int uni(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); }
    double real(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng); }
    // Opacities in hundredths, as a file's six digits give them back.
    double opacity() { return chance(0.5) ? 1.0 : uni(25, 99) / 100.0; }
    QColor colour() { return QColor(uni(0, 255), uni(0, 255), uni(0, 255)); }

    QString name()
    {
        // Besides other scripts these have the characters that need escaping, blanks at the ends,
        // a tab and a line break, which a parser would change if written plainly, and a ready-made
        // entity that must come back as those five characters and not as a single one.
        static const char* const names[] = {
            "Ebene \xc3\xbc", "\xe3\x83\xac\xe3\x82\xa4\xe3\x83\xa4\xe3\x83\xbc",
            "a & b",          "<tag>",
            "say \"hi\"",     "it's",
            "x > y; z",       "\xf0\x9f\x98\x80 face",
            "two\nlines",     "  padded  ",
            "tab\there",      "Layer 1",
            "#1 100%",        "&amp;"};
        return QString::fromUtf8(names[uni(0, int(std::size(names)) - 1)]);
    }

    // Draws the hiding and adds a finished leaf layer. The visibility is set before addLayer,
    // which takes the layer over.
    void place(DocumentData& d, Layer* layer, std::uint32_t parent, const QString& n, double o)
    {
        // Drawn either way, so both documents draw alike.
        const bool hidden = chance(0.12);
        if (hidden && hide)
            layer->SetVisible(false);
        addLayer(d, layer, parent, n, o);
    }

    // Adds one random item: a group for two of ten values, a picture for the next two, a shapes
    // layer for the rest. At depth 2 groups are no longer allowed and their share goes to
    // pictures, so groups nest at most two deep. Only a group gives back an id; the others return
    // 0.
    std::uint32_t item(DocumentData& d, std::uint32_t parent, int depth)
    {
        const int k = uni(0, 9);
        if (depth < 2 && k < 2) {
            auto* g = new LayerGroup;
            // Name and opacity are stored in locals one after the other, so the order of the draws
            // is fixed and does not hang on how the compiler evaluates arguments.
            const QString n = name();
            const double o = opacity();
            const bool hidden = chance(0.12);
            if (hidden && hide)
                g->SetVisible(false);
            const std::uint32_t id = addLayer(d, g, parent, n, o);
            // The children can only follow once the group has its id. None at all is possible too,
            // which gives the empty groups that the reader is expected to drop.
            const int children = uni(0, 3);
            for (int i = 0; i < children; ++i)
                item(d, id, depth + 1);
            return id;
        }
        if (k < 4) {
            raster(d, parent);
            return 0;
        }
        shapes(d, parent);
        return 0;
    }

    // Adds a picture in the document's sample type, at times with its top rows made clear, at an
    // offset that may reach past the edges of the document.
    void raster(DocumentData& d, std::uint32_t parent)
    {
        const int pw = uni(6, 40), ph = uni(6, 30);
        PixelPlane plane = patternPlane(0x201C, d.GetElementType(), pw, ph);
        // A clear border: the picture is cut to what shows.
        if (chance(0.4)) {
            // The generator makes only 8-bit and 16-bit documents, so two sizes are enough. Zero
            // bytes mean clear in both.
            const int bytes = d.GetElementType() == -2 ? 2 : 1;
            std::vector<std::uint8_t> zeros(std::size_t(pw * bytes), 0);
            // Clears the first three rows, since pictures here are at least 6 high. The saved
            // picture then has to start lower and be that much shorter.
            for (int y = 0; y < std::min(ph, 3); ++y)
                Orvik::DataStorage::setData(*plane.getWritableChannel(13), {0, y, pw, y + 1}, zeros.data(),
                                            0);
        }
        // Quarters are exact in binary, so the floored offset never hangs on a rounding error.
        // Negative offsets matter as well: -8 plus 0.25 is -7.75 and floors to -8.
        const double fractions[] = {0, 0.25, 0.5, 0.75};
        const double x = uni(-8, 80) + fractions[uni(0, 3)], y = uni(-8, 60) + fractions[uni(0, 3)];
        const QString n = name();
        place(d, rasterLayer(plane, x, y), parent, n, opacity());
    }

    // Makes the outline for a kind from 0 to 5 and reports through open whether it ends away from
    // its start. All random numbers are drawn here and captured by value, so the returned function
    // draws the same outline each time it runs.
    PathShape outline(int kind, bool& open)
    {
        open = false;
        // The frame lies inside the 96 by 72 document: at most 50 + 40 = 90 across and 36 + 30 =
        // 66 down, before any transform is applied.
        const double x = real(4, 50), y = real(4, 36), bw = real(12, 40), bh = real(10, 30);
        switch (kind) {
        case 0:
            return box(x, y, bw, bh);
        case 1:
            // Three times in ten the second radius equals the first, which makes a circle and so
            // takes the writer to another element than an ellipse.
            return ellipseShape(x + bw / 2, y + bh / 2, bw / 2, chance(0.3) ? bw / 2 : bh / 2);
        case 2: {
            // Corners that fit: longer ones would turn the sides back.
            const double rx = real(2, std::min(bw, bh) / 3);
            // At a third of the side or less, two corners always leave a straight part between
            // them. Passing -1 asks roundedBox for equal radii.
            return roundedBox(x, y, bw, bh, rx, chance(0.5) ? -1 : real(2, bh / 3));
        }
        case 3: {
            // A polygon around a centre, its corners no sharper than a
            // triangle's.
            const int corners = uni(3, 7);
            std::vector<Orvik::DPoint> pts;
            const double start = real(0, 2 * M_PI);
            for (int i = 0; i < corners; ++i) {
                const double a = start + 2 * M_PI * i / corners;
                // Corners vary between 0.7 and 1 of the frame's half size, so the polygons are
                // irregular but stay within the frame.
                const double r = real(0.7, 1.0);
                pts.push_back({x + bw / 2 + r * bw / 2 * std::cos(a), y + bh / 2 + r * bh / 2 * std::sin(a)});
            }
            return [=](Orvik::DataStorage::VPath& p) {
                p.moveTo(pts[0].x, pts[0].y);
                for (std::size_t i = 1; i < pts.size(); ++i)
                    p.lineTo(pts[i].x, pts[i].y);
                p.lineTo(pts[0].x, pts[0].y);
            };
        }
        case 4: {
            // Between two and five points evenly spread from left to right at random heights. The
            // outline is left open, so the caller gives it a stroke.
            open = true;
            const int count = uni(2, 5);
            std::vector<Orvik::DPoint> pts;
            for (int i = 0; i < count; ++i)
                pts.push_back({x + bw * i / (count - 1), y + real(0, bh)});
            return [=](Orvik::DataStorage::VPath& p) {
                p.moveTo(pts[0].x, pts[0].y);
                for (std::size_t i = 1; i < pts.size(); ++i)
                    p.lineTo(pts[i].x, pts[i].y);
            };
        }
        default: {
            // Two curves meeting at the top centre of the frame, either closed along the bottom by
            // a line or left open.
            const bool closed = chance(0.6);
            open = !closed;
            // The control points are offsets within the frame, and a cubic stays inside the hull
            // of its points, so the curves never leave the frame.
            const double c[8] = {real(0, bw), real(0, bh), real(0, bw), real(0, bh),
                                 real(0, bw), real(0, bh), real(0, bw), real(0, bh)};
            return [=](Orvik::DataStorage::VPath& p) {
                p.moveTo(x, y + bh);
                p.cubicTo({x + c[0], y + c[1]}, {x + c[2], y + c[3]}, {x + bw / 2, y});
                p.cubicTo({x + c[4], y + c[5]}, {x + c[6], y + c[7]}, {x + bw, y + bh});
                if (closed)
                    p.lineTo(x, y + bh);
            };
        }
        }
    }

    // A ramp of random colours whose last stop is faded half of the time. The optional third stop
    // is a copy of the first, so it has the same opacity, and its position from 0.2 to 0.8 keeps
    // the stops in order at index 1.
    Orvik::DataStorage::GradientData ramp()
    {
        Orvik::DataStorage::GradientData g = twoColours(colour(), colour(), chance(0.5) ? 100 : uni(20, 99));
        if (chance(0.3)) {
            Orvik::DataStorage::GradientData::Stop mid = g.stops[0];
            mid.position = float(uni(20, 80)) / 100.f;
            mid.color = Orvik::DataStorage::ColorExchange(colour());
            g.stops.insert(g.stops.begin() + 1, mid);
        }
        return g;
    }

    // Draws everything about a shapes layer first and applies it in one style function at the end.
    // Several choices limit others: open outlines get a stroke, and sharp joins and dashes are
    // allowed only for outlines and transforms that both sides draw the same way.
    void shapes(DocumentData& d, std::uint32_t parent)
    {
        const int kind = uni(0, 5);
        bool open = false;
        const PathShape shape = outline(kind, open);
        // Open outlines are left without a fill eight times in ten and never get a gradient. For
        // closed ones the second draw happens only if the first did not choose mode 0, which comes
        // to 20 percent for mode 0, 48 for mode 1 and 32 for mode 2.
        const int fillMode = open ? (chance(0.8) ? 0 : 1) : uni(0, 9) < 2 ? 0 : uni(0, 9) < 6 ? 1 : 2;
        // A layer of fill mode 0 or with an open outline is always stroked, so that it has
        // something to show; the rest are stroked half of the time.
        const bool stroked = open || fillMode == 0 || chance(0.5);
        const QColor fillColour = colour(), strokeColour = colour();
        // Drawn for every layer, whether its fill uses it or not, as are the layout and the
        // colours around it.
        const Orvik::DataStorage::GradientData gradient = ramp();
        GradientLayout layout;
        layout.shape = chance(0.5) ? GradientLayout::Linear : GradientLayout::Radial;
        layout.angle = chance(0.3) ? 0 : uni(-180, 180);
        layout.scale = uni(50, 150) / 100.0;
        layout.offsetX = chance(0.5) ? 0 : uni(-20, 20) / 100.0;
        layout.offsetY = chance(0.5) ? 0 : uni(-20, 20) / 100.0;
        layout.reverse = chance(0.2);
        const bool aligned = chance(0.8);
        const int fillOpacity = chance(0.6) ? 100 : uni(20, 99);
        // Stroke widths are whole numbers in a layer, so only whole ones are drawn.
        const std::uint32_t width = std::uint32_t(uni(1, 6));
        const Qt::PenCapStyle caps[] = {Qt::FlatCap, Qt::SquareCap, Qt::RoundCap};
        const Qt::PenJoinStyle joins[] = {Qt::MiterJoin, Qt::BevelJoin, Qt::RoundJoin};
        const Qt::PenCapStyle cap = caps[uni(0, 2)];
        // Miters only where corners are right angles or none: ours cut a
        // sharp one at the limit where SVG bevels it.
        const Qt::PenJoinStyle join = joins[uni(kind <= 2 ? 0 : 1, 2)];
        const std::uint32_t strokeOpacity = chance(0.6) ? 100u : std::uint32_t(uni(30, 99));
        const Qt::PenStyle styles[] = {Qt::DashLine, Qt::DotLine, Qt::DashDotLine};
        Qt::PenStyle style = chance(0.15) ? styles[uni(0, 2)] : Qt::SolidLine;
        XFormUtils::sXForm::Params params;
        if (chance(0.6)) {
            // Turns are in whole degrees and scales in hundredths. Half of the transformed shapes
            // are scaled alike on both axes, and three in ten are sheared along one axis, never
            // both.
            params.angle = float(uni(-180, 180));
            params.scaleX = uni(60, 140) / 100.0;
            params.scaleY = chance(0.5) ? params.scaleX : uni(60, 140) / 100.0;
            if (chance(0.3))
                (chance(0.5) ? params.shearX : params.shearY) = uni(-30, 30) / 100.0;
        }
        // The file dashes the placed outline evenly; the layer dashes its
        // own outline, whose dashes a shear or an uneven scale stretches
        // by direction.
        if (params.scaleX != params.scaleY || params.shearX != 0 || params.shearY != 0)
            style = Qt::SolidLine;
        const bool evenOdd = chance(0.2);
        // Capturing by reference is fine here, because shapesLayer runs the function before it
        // returns.
        auto* layer = shapesLayer(shape, [&](ShapesLayer::sDataHolder& s) {
            // Sets the rule again that shapesLayer had already set to winding, so that one outline
            // in five is filled even-odd.
            s.paths.detach()->paths().front().detach()->setWindingFill(!evenOdd);
            s.params = params;
            s.fill.mode = std::uint8_t(fillMode);
            s.fill.color = Orvik::DataStorage::ColorExchange(fillColour);
            s.fill.opacity = fillOpacity;
            s.fill.gradient = gradient;
            s.fill.layout = layout;
            s.fill.alignWithLayer = aligned;
            if (stroked) {
                s.stroke.mode = 1;
                s.stroke.width = width;
                s.stroke.cap = cap;
                s.stroke.join = join;
                s.stroke.color = Orvik::DataStorage::ColorExchange(strokeColour);
                s.stroke.opacity = strokeOpacity;
                s.stroke.style = style;
            }
        });
        const QString n = name();
        place(d, layer, parent, n, opacity());
    }
};

// One document to check. The file is saved from hidden, where some layers may be invisible, while
// shown is the same document with every layer visible and is the one drawn for comparison. Both
// may be the same object when nothing is hidden.
struct SaveCase {
    std::string name;
    DocumentData::ptr_t hidden, shown;
    QByteArray svg;
};

// Makes the two documents with a generator each, both starting from the same seed, so that they
// differ in visibility alone.
SaveCase makeSaveCase(unsigned seed)
{
    SaveCase c{std::to_string(seed),
               SaveGenerator(seed, true).document(),
               SaveGenerator(seed, false).document(),
               {}};
    c.svg = saveDocument(c.hidden);
    return c;
}

// Drops the encoded picture up to the closing quote and leaves the rest of the element, so
// position, size and opacity of a picture still take part in the comparison.
std::string withoutPictures(const QByteArray& svg)
{
    static const QRegularExpression data(QStringLiteral("data:image/png;base64,[^\"]*"));
    return QString::fromUtf8(svg).replace(data, QString()).toStdString();
}

// Looks for the element names of linear and radial gradients, which share this ending. It would
// also match a layer name with the word in it, so the names used for these documents must not
// contain it.
bool isGradient(const QByteArray& svg)
{
    return svg.contains("Gradient");
}

// A layer that is not a group, or a group holding one somewhere.
bool drawsAnything(const Layer& l)
{
    // Hidden layers count as drawn too, since they are written to the file like the others. An
    // empty group, or one holding only empty groups, counts as nothing.
    if (l.GetKind() != Layer::KindGroup)
        return true;
    for (const auto& c : static_cast<const LayerGroup&>(l).Children())
        if (drawsAnything(*c))
            return true;
    return false;
}

// What our reader gives back of a layer tree: the layers, all shown; a
// group with nothing in it is dropped.
void expectReadBack(const LayerGroup& written, const LayerGroup& read, const std::string& where)
{
    // The written side is thinned first, so that both lists can be compared by index. The same
    // rule is applied again inside each group.
    std::vector<const Layer*> kept;
    for (const auto& c : written.Children())
        if (drawsAnything(*c))
            kept.push_back(c.get());
    ASSERT_EQ(kept.size(), read.Children().size()) << where;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const Layer& x = *kept[i];
        const Layer& y = *read.Children()[i];
        // Collects the names on the way down, so a failure deep in a tree tells which layer it
        // concerns.
        const std::string n = where + "/" + x.GetName().toStdString();
        EXPECT_EQ(x.GetName(), y.GetName()) << n;
        ASSERT_EQ(x.GetKind(), y.GetKind()) << n;
        // The file does not record that a layer was hidden, so each layer must come back visible.
        EXPECT_TRUE(y.IsVisible()) << n;
        const float ox = x.GetCombiner() ? x.GetCombiner()->opacity : 1.f;
        const float oy = y.GetCombiner() ? y.GetCombiner()->opacity : 1.f;
        EXPECT_NEAR(ox, oy, 1e-6) << n;
        if (x.GetKind() == Layer::KindGroup)
            expectReadBack(static_cast<const LayerGroup&>(x), static_cast<const LayerGroup&>(y), n);
    }
}

// Holds each case against four things: the file of its fully shown twin, the render by
// rsvg-convert, the tree our reader gives back and the render of that tree. All files are handed
// to the outside programs together, so that these need not be started once per case.
void expectSavedAsDrawn(const std::vector<SaveCase>& cases)
{
    std::vector<QByteArray> files;
    for (const SaveCase& c : cases)
        files.push_back(c.svg);
    QTemporaryDir dir;
    // The renders come back in the order of the files and are used by the same index below. The
    // directory must outlive the xmllint call, which reads the files that were put there.
    const std::vector<Rgba> theirs = SvgTest::librsvgEach(files, dir);
    // One xmllint over every file.
    {
        QStringList args{"--noout"};
        // The file names have to follow the numbering that librsvgEach uses in the directory.
        for (std::size_t i = 0; i < files.size(); ++i)
            args << dir.filePath(QString("case%1.svg").arg(i));
        bool ok = false;
        SvgTest::runTool("xmllint", args, &ok);
        EXPECT_TRUE(ok) << "xmllint refused one of the files";
    }
    // Empty unless the variable is set, in which case the files and renders of failing cases are
    // kept in that directory.
    const QString keep = qEnvironmentVariable("SVG_RANDOM_KEEP");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const SaveCase& c = cases[i];
        const std::string label = c.name + ":\n" + c.svg.left(6000).toStdString();
        const int failures =
            ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
        // Hidden layers are written like shown ones (pictures aside: their
        // PNG carries the time of the save).
        EXPECT_EQ(withoutPictures(saveDocument(c.shown)), withoutPictures(c.svg)) << label;
        // The twin is drawn, not the saved document: its hidden layers would be missing from our
        // composite but are visible in the file.
        const Rgba ours = rgbaOf(compositeOf(c.shown));
        const int tolerance = isGradient(c.svg) ? 8 : 3;
        SvgTest::expectRendersAlike(ours, theirs[i], tolerance, label);
        // A second measure beside the tolerance for single pixels, with a fixed limit that does
        // not depend on gradients.
        EXPECT_LE(SvgTest::worstBlock(ours, theirs[i]), 64) << label;
        // Our reader: the same tree, drawn alike.
        QBuffer in;
        in.setData(c.svg);
        FileFormatSVG format;
        DocumentList back;
        if (!format.LoadData(&in, &back, nullptr) || !back.current()) {
            // Our reader refuses a drawing that places nothing, and only that.
            EXPECT_TRUE(!drawsAnything(static_cast<const LayerGroup&>(*c.shown->Root())) &&
                        format.m_LastError == "Read error!")
                << label << "\n: " << format.m_LastError.toStdString();
            // Nothing was loaded, so there is no tree or second render to compare, and the next
            // case follows.
            continue;
        }
        EXPECT_EQ(back.current()->GetSize(), c.shown->GetSize()) << label;
        expectReadBack(static_cast<const LayerGroup&>(*c.shown->Root()),
                       static_cast<const LayerGroup&>(*back.current()->Root()), c.name);
        // Drawn by the same workspace code as our first composite, so a difference here comes from
        // writing and reading and not from the renderer. The limit for blocks below is looser than
        // for rsvg-convert, 96 instead of 64.
        const Rgba reread = rgbaOf(compositeOf(DocumentData::ptr_t(back.current())));
        SvgTest::expectRendersAlike(ours, reread, tolerance, label + "\n(read back)");
        // A layer strokes in whole pixels: a scaled layer's stroke reads back
        // to the nearest whole width, which the blocks allow for.
        EXPECT_LE(SvgTest::worstBlock(ours, reread), 96) << label << "\n(read back)";
        // Results are counted from the start of this case, so an earlier failure does not cause
        // later good cases to be stored.
        if (!keep.isEmpty() &&
            ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() !=
                failures) {
            const QString base = QString("%1/%2").arg(keep).arg(QString::fromStdString(c.name));
            // Four files are stored per case, named after it: the SVG, our composite, the render
            // by rsvg-convert and the render after reading back. Opening a QFile creates no
            // directories, so the target must exist.
            QFile f(base + ".svg");
            f.open(QIODevice::WriteOnly);
            f.write(c.svg);
            SvgTest::writePng(ours, base + "-ours.png");
            SvgTest::writePng(theirs[i], base + "-rsvg.png");
            SvgTest::writePng(reread, base + "-reread.png");
        }
    }
}

} // namespace

// What the seeds found, one row each.
TEST(SvgSave, FoundRowsRenderAndReadBackAsDrawn)
{
    // The radial fill shared by three of the rows. The row functions refer to it by reference,
    // which holds because they are called within this test.
    const auto radial = [](ShapesLayer::sDataHolder& s) {
        s.fill.mode = ShapeFill::Gradient;
        s.fill.gradient = twoColours(Qt::yellow, QColor(0, 90, 160));
        s.fill.layout.shape = GradientLayout::Radial;
    };
    const struct {
        const char* name;
        PathShape shape;
        std::function<void(ShapesLayer::sDataHolder&)> style;
    } rows[] = {
        {"a turned rectangle with a radial fill turns about its own centre", box(30, 20, 40, 24),
         [&](ShapesLayer::sDataHolder& s) {
             radial(s);
             s.params.angle = 30;
         }},
        {"a turned rounded rectangle's linear fill stands still in the document",
         roundedBox(20, 16, 50, 34, 8, 6),
         [](ShapesLayer::sDataHolder& s) {
             s.fill.mode = ShapeFill::Gradient;
             s.fill.gradient = twoColours(Qt::red, Qt::blue);
             s.params.angle = 150;
         }},
        {"a fill's gradient spans the fill, not less the stroke", box(24, 20, 44, 30),
         [&](ShapesLayer::sDataHolder& s) {
             radial(s);
             s.stroke.mode = 1;
             s.stroke.width = 4;
         }},
        {"a gradient under a stroke wider than the fill", box(40, 30, 14, 10),
         [&](ShapesLayer::sDataHolder& s) {
             radial(s);
             s.stroke.mode = 1;
             s.stroke.width = 6;
             s.stroke.color = Orvik::DataStorage::ColorExchange(QColor(20, 120, 40));
         }},
    };
    std::vector<SaveCase> cases;
    for (const auto& row : rows) {
        DocumentData::ptr_t doc = newDocument(96, 72);
        addLayer(*doc.data(), shapesLayer(row.shape, row.style), 0, "shape");
        // Nothing is hidden in these documents, so the same one serves as both the saved and the
        // shown document.
        cases.push_back({row.name, doc, doc, saveDocument(doc)});
    }
    expectSavedAsDrawn(cases);
}

// Seeds with groups, hidden layers, pictures, turned and sheared shapes
// under gradients and strokes.
TEST(SvgSave, SeededDocumentsRenderAndReadBackAsDrawn)
{
    std::vector<SaveCase> cases;
    // Picked by what the generator makes of them, so a change to its draws would leave these
    // numbers pointing at other documents.
    for (unsigned seed : {16u, 20u, 35u, 44u})
        cases.push_back(makeSaveCase(seed));
    expectSavedAsDrawn(cases);
}

// Local hunts: SVG_SEED_FROM, SVG_SEEDS and, for the failing files and
// the three renders, SVG_RANDOM_KEEP.
TEST(SvgSave, DISABLED_ManySeededDocuments)
{
    // The prefix DISABLED_ keeps googletest from running this unless disabled tests are asked for.
    // The argument 200 is passed to the helper that supplies the seeds; the checks are the same as
    // for the picked ones.
    std::vector<SaveCase> cases;
    for (unsigned seed : SvgTest::huntSeeds(200))
        cases.push_back(makeSaveCase(seed));
    expectSavedAsDrawn(cases);
}
