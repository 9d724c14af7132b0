// Documents read from SVG, saved and read again: what the saved file shows
// (rsvg-convert's render, xmllint), where its layers come back, and that a
// second save writes the same file.

#include "SvgRenderCompare.h"
#include "SvgTestSupport.h"

#include "document/DocPath.h"
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/SceneGraph.h"
#include "document/layers/ShapesLayer.h"
#include "document/layers/TextLayer.h"
#include "document/layers/TextOnPathLayer.h"
#include "fileformats/DocumentList.h"
#include "fileformats/svg/FileFormatSVG.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/VPaths.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace SvgRoundTrip {

using namespace Orvik::Document;
using namespace Orvik::Document::FileFormat;
using Orvik::DataStorage::ChannelSet;
using Orvik::DataStorage::PixelPlane;
using SvgTest::Rgba;

// Loads SVG text into a document, saves it and loads the result again, checking the saved text,
// rsvg-convert's picture of it, our own composite and the layers that come back. The tests chain
// the same helpers: loaded() leaves the document in a list that the test keeps, saved()
// composites, writes and lints it, and the saved text goes into loaded() with another list. Some
// tests change a layer between load and save, and the last one checks loads that must be refused.
// The shared head stops inside the svg tag, so each test adds its own size and closes it.
const QByteArray kHead = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' ";

// Builds a new scene graph on each call, so a change made to a layer since the last call shows in
// the result. The callers compare level 0 with renders at the document's own size.
PixelPlane compositeOf(const DocumentData::ptr_t& doc)
{
    Orvik::Document::Detail::cSceneGraph graph(0, false);
    graph.UpdateFromDocument(doc, 0, doc->GetActiveLayers(), 1);
    graph.Validate(Orvik::Document::Detail::SGValidateFullSync);
    return graph.Composite().level(0).plane;
}

// The file the registry's save would write.
QByteArray saved(const DocumentData::ptr_t& doc)
{
    DocumentList list;
    // The request is prepared from a list, so the document goes into a fresh one as its only
    // entry.
    list.snapshots.documents.push_back({UndoTreeDocument::ptr_t(doc.data()), QString()});
    FileFormatSVG format;
    // The request takes a flat composite along with the list; it is made here, so it shows the
    // document as it is at this save.
    SaveOptionsRef request = SvgTest::preparedRequest(format, list, compositeOf(doc));
    const QByteArray text = SvgTest::savedText(format, request.data());
    bool ok = false;
    // With "-" xmllint reads the text from standard input, and --noout leaves only its complaints
    // as output. The checks here are EXPECT because gtest's fatal assertions cannot be used in a
    // function that returns a value; the text is returned even when one fails.
    const QByteArray lint = SvgTest::runTool("xmllint", {"--noout", "-"}, &ok, text);
    EXPECT_TRUE(ok) << "xmllint refused: " << lint.toStdString() << text.toStdString();
    // Every reference names an element of the file.
    static const QRegularExpression href(QStringLiteral("href=\"#([^\"]+)\""));
    // The pattern also matches the tail of xlink:href. For href="#p" the text must contain id="p",
    // in double quotes as written.
    for (auto it = href.globalMatch(QString::fromUtf8(text)); it.hasNext();) {
        const QString id = it.next().captured(1);
        EXPECT_TRUE(text.contains(("id=\"" + id + "\"").toUtf8())) << id.toStdString() << text.toStdString();
    }
    return text;
}

// Gives null when the load fails, so callers test the result before using it. Each load gets a
// list of its own, which makes the list's current document the one just read.
DocumentData::ptr_t loaded(const QByteArray& svg, DocumentList& keep)
{
    if (!SvgTest::loadedRoot(svg, keep))
        return {};
    return DocumentData::ptr_t(keep.current());
}

// The root is cast without a check, so it has to be a group. An index past its last child gives
// null, which a dynamic_cast passes on as null, so one assertion in the caller covers both a
// missing layer and one of the wrong type.
Layer* topLayer(const DocumentData::ptr_t& doc, std::size_t i = 0)
{
    auto& root = static_cast<LayerGroup&>(*doc->Root().data());
    return i < root.Children().size() ? root.Children()[i].data() : nullptr;
}

// The ink's box in an rsvg-convert render: alpha above half.
QRect inkBox(const Rgba& img)
{
    // Starts as a null rectangle, which a union ignores, so the first ink pixel sets the box. Each
    // pixel goes in as a box of 1 by 1, so the edges are the indices of the outermost ink pixels,
    // both ends included.
    QRect box;
    for (int y = 0; y < img.h; ++y)
        for (int x = 0; x < img.w; ++x)
            if (img.at(x, y)[3] > 127)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The same text with every number within 1e-4 of its own size.
void expectSameFileNearly(const QByteArray& a, const QByteArray& b, const char* what)
{
    // Digits inside ids and colours match as well, which does no harm as both texts are treated
    // alike: "#20a040" becomes "##a#".
    static const QRegularExpression number(QStringLiteral("-?[0-9]+(\\.[0-9]+)?(e[-+]?[0-9]+)?"));
    const QString x = QString::fromUtf8(a), y = QString::fromUtf8(b);
    QString shapeX = x, shapeY = y;
    // With the numbers blanked out, the rest must be identical. That also makes the counts of
    // numbers equal, so the loop below pairs each number with its counterpart.
    shapeX.replace(number, QStringLiteral("#"));
    shapeY.replace(number, QStringLiteral("#"));
    ASSERT_EQ(shapeX, shapeY) << what;
    auto i = number.globalMatch(x), j = number.globalMatch(y);
    while (i.hasNext() && j.hasNext()) {
        const double u = i.next().captured(0).toDouble(), v = j.next().captured(0).toDouble();
        // The allowance has a floor for values below 1: 150 may be off by 0.015, while 0.5 may be
        // off by 0.0001 and not less.
        EXPECT_NEAR(u, v, 1e-4 * std::max(1.0, std::fabs(v))) << what;
    }
}

// An even-odd ring keeps its hole and its curves; the file renders as the
// original does, and a second save writes it again.
TEST(SvgRoundTrip, EvenOddRingKeepsItsHoleAndCurves)
{
    const QByteArray svg = kHead + "width='100' height='100'><path fill='#204080' fill-rule='evenodd' d='"
                                   "M90 50 A40 40 0 1 1 10 50 A40 40 0 1 1 90 50 Z "
                                   "M70 50 A20 20 0 1 1 30 50 A20 20 0 1 1 70 50 Z'/></svg>";
    DocumentList first;
    const DocumentData::ptr_t doc = loaded(svg, first);
    ASSERT_TRUE(doc);
    const QByteArray text = saved(doc);
    // The space before d keeps the pattern from matching the end of an id attribute. Without a
    // match the capture is empty and the count of curves below fails.
    static const QRegularExpression d(QStringLiteral(" d=\"([^\"]*)\""));
    const QString path = d.match(QString::fromUtf8(text)).captured(1);
    // The source has four half-circle arcs. More than four curve commands and hardly any lines
    // mean that the outline was not flattened into short segments.
    EXPECT_GT(path.count('C'), 4) << text.toStdString();
    EXPECT_LT(path.count('L'), 4) << text.toStdString();
    EXPECT_TRUE(text.contains("fill-rule=\"evenodd\"")) << text.toStdString();
    // Here librsvg draws both files, so our renderer has no part in the result and a failure
    // points at loading or saving. The comparison after it brings in our own composite of the
    // loaded document.
    SvgTest::expectRendersAlike(SvgTest::librsvg(text, 100, 100), SvgTest::librsvg(svg, 100, 100), 3, "saved ring");
    SvgTest::expectRendersAlike(SvgTest::rgbaOf(compositeOf(doc)), SvgTest::librsvg(svg, 100, 100), 3,
                                "loaded ring");
    DocumentList second;
    const DocumentData::ptr_t again = loaded(text, second);
    ASSERT_TRUE(again);
    EXPECT_EQ(saved(again), text);
}

// A shapes layer transformed after loading is written where it shows.
TEST(SvgRoundTrip, TransformedShapesAreSavedWhereTheyShow)
{
    // Each row names an element and the transform its layer is given after loading; angle 0, shear
    // 0 and scale 1 are the neutral values.
    const struct {
        const char* name;
        const char* element;
        float angle;
        double shearX;
        double scale;
    } rows[] = {
        {"rotated rect", "<rect x='40' y='100' width='120' height='40' fill='#c03020'/>", 30, 0, 1},
        {"rotated ellipse",
         "<ellipse cx='100' cy='100' rx='60' ry='25' fill='#2050d0' stroke='#000'"
         " stroke-width='4'/>",
         -50, 0, 1},
        {"sheared path", "<path d='M40 60 C80 20 120 180 160 100 L160 160 L40 160 Z' fill='#20a040'/>", 0,
         0.4, 1},
        {"scaled stroke",
         "<rect x='60' y='60' width='40' height='30' fill='none' stroke='#000'"
         " stroke-width='4'/>",
         0, 0, 2.5},
        {"dashed stroke, turned and scaled",
         "<rect x='60' y='60' width='50' height='30' fill='none' stroke='#000'"
         " stroke-width='3' stroke-dasharray='12 4 2' stroke-dashoffset='7'/>",
         20, 0, 2},
    };
    for (const auto& row : rows) {
        DocumentList first;
        const DocumentData::ptr_t doc = loaded(kHead + "width='200' height='200'>" + row.element + "</svg>", first);
        ASSERT_TRUE(doc) << row.name;
        auto* layer = dynamic_cast<ShapesLayer*>(topLayer(doc));
        ASSERT_TRUE(layer) << row.name;
        layer->shapeData.detach()->Normalize(*layer, layer->shapeData->GetTransform());
        ShapesLayer::sDataHolder* d = layer->shapeData.detach();
        // These assignments replace what the parameters held, so the row alone decides angle,
        // horizontal shear and scale.
        d->params.angle = row.angle;
        d->params.shearX = row.shearX;
        d->params.scaleX = d->params.scaleY = row.scale;
        d->Render(doc->GetSize(), nullptr, nullptr);
        // The layer starts outside the shape's position by the stroke's extent, which leaves room
        // for the stroke. The order matters: render, then take the offset, then compute the bounds
        // from the layer as it now stands.
        layer->SetOffset(d->position.x - d->StrokeExtent(), d->position.y - d->StrokeExtent());
        layer->CalcBounds(nullptr);
        const QByteArray text = saved(doc);
        // Our composite of the changed document is the measure, and librsvg draws the saved file.
        // The file's text is part of the name, so a failure prints it.
        SvgTest::expectRendersAlike(SvgTest::rgbaOf(compositeOf(doc)), SvgTest::librsvg(text, 200, 200), 3,
                                    std::string(row.name) + "\n" + text.toStdString());
        DocumentList second;
        const DocumentData::ptr_t again = loaded(text, second);
        ASSERT_TRUE(again) << row.name;
        // A turned outline is read back from six significant digits: the
        // last digit may round the other way.
        expectSameFileNearly(saved(again), text, row.name);
    }
}

// Text stays where it was over save and load cycles: its layer, and the
// ink of the saved file in rsvg-convert.
TEST(SvgRoundTrip, TextStaysInPlaceOverCycles)
{
    for (const int size : {72, 20}) {
        const QByteArray svg = kHead + "width='400' height='300'><text x='20' y='200' font-family='DejaVu Sans'"
                                       " font-size='" + QByteArray::number(size) + "px' fill='#000'>Hig</text></svg>";
        // The reference is the source text's render, not that of the first save, so a shift made
        // by the very first cycle is seen too.
        const QRect reference = inkBox(SvgTest::librsvg(svg, 400, 300));
        QByteArray text = svg;
        std::vector<DocumentList> keep(4);
        double firstY = 0;
        for (int cycle = 0; cycle < 4; ++cycle) {
            const DocumentData::ptr_t doc = loaded(text, keep[std::size_t(cycle)]);
            ASSERT_TRUE(doc);
            const Layer* layer = topLayer(doc);
            ASSERT_TRUE(layer && layer->GetKind() == Layer::KindText);
            if (cycle == 0)
                firstY = layer->GetOffset().y;
            // Each cycle is measured against the first, not the one before, so small steps add up:
            // a drift of 0.3 per cycle fails at cycle 2 with 0.6.
            EXPECT_NEAR(layer->GetOffset().y, firstY, 0.5) << size << " cycle " << cycle;
            // In cycle 0 this is the hand-written source, which the writer need not reproduce;
            // from cycle 1 on it is our own earlier save.
            const QByteArray before = text;
            text = saved(doc);
            // From the second save on, the same file.
            if (cycle > 0)
                EXPECT_EQ(text, before) << size << " cycle " << cycle;
            const QRect ink = inkBox(SvgTest::librsvg(text, 400, 300));
            EXPECT_NEAR(ink.top(), reference.top(), 1) << size << " cycle " << cycle << text.toStdString();
            EXPECT_NEAR(ink.bottom(), reference.bottom(), 1) << size << " cycle " << cycle;
            EXPECT_NEAR(ink.left(), reference.left(), 1) << size << " cycle " << cycle;
        }
    }
}

// The path of a text on a path, turned after loading, comes back where it
// was turned to.
TEST(SvgRoundTrip, TurnedTextPathComesBackInPlace)
{
    const QByteArray svg = kHead + "width='400' height='300'><defs><path id='p' d='M40 150 Q200 60 360 150'/>"
                                   "</defs><text font-family='DejaVu Sans' font-size='20'><textPath"
                                   " xlink:href='#p'>along the way</textPath></text></svg>";
    // Measures where a path lies once its transform is applied, so two paths compare equal in
    // place however the turn is split between coordinates and parameters.
    const auto placedBox = [](const DocPath& path) {
        std::vector<Orvik::DataStorage::VPath::Polygon> polygons;
        // Only the first path is measured, and there must be one.
        path.data->paths->paths().front()->flattenTransformed(polygons, path.data->GetTransform().matrix, 0, 0.1);
        // Points are added as boxes 1e-9 wide because QRectF leaves a null rectangle, one of no
        // width and height, out of a union.
        QRectF box;
        for (const auto& polygon : polygons)
            for (const Orvik::DPoint& p : polygon)
                box |= QRectF(p.x, p.y, 1e-9, 1e-9);
        return box;
    };
    for (const float angle : {30.0f, -75.0f}) {
        DocumentList first;
        const DocumentData::ptr_t doc = loaded(svg, first);
        ASSERT_TRUE(doc);
        auto* layer = dynamic_cast<TextOnPathLayer*>(topLayer(doc));
        ASSERT_TRUE(layer && layer->path);
        layer->path.detach()->data.detach()->params.angle = angle;
        // Measured after the turn and before the save, as the place the reloaded path has to
        // match.
        const QRectF turned = placedBox(*layer->path);
        const QByteArray text = saved(doc);
        DocumentList second;
        const DocumentData::ptr_t again = loaded(text, second);
        ASSERT_TRUE(again);
        auto* back = dynamic_cast<TextOnPathLayer*>(topLayer(again));
        // If the layer came back as another kind, such as plain text, the cast gives null and the
        // test stops here.
        ASSERT_TRUE(back && back->path) << text.toStdString();
        const QRectF box = placedBox(*back->path);
        EXPECT_NEAR(box.left(), turned.left(), 0.5) << angle << text.toStdString();
        EXPECT_NEAR(box.top(), turned.top(), 0.5) << angle;
        EXPECT_NEAR(box.right(), turned.right(), 0.5) << angle;
        EXPECT_NEAR(box.bottom(), turned.bottom(), 0.5) << angle;
    }
}

// A text on a path whose path was emptied keeps its layer and its text, and
// the file refers to nothing it lacks; far coordinates come back exactly.
TEST(SvgRoundTrip, EmptyPathsAndFarCoordinatesKeepTheTree)
{
    {
        const QByteArray svg = kHead + "width='400' height='300'><defs><path id='p' d='M40 150 L360 150'/>"
                                       "</defs><text font-family='DejaVu Sans' font-size='20'><textPath"
                                       " xlink:href='#p'>words</textPath></text></svg>";
        DocumentList first;
        const DocumentData::ptr_t doc = loaded(svg, first);
        ASSERT_TRUE(doc);
        auto* layer = dynamic_cast<TextOnPathLayer*>(topLayer(doc));
        ASSERT_TRUE(layer && layer->path);
        // The layer keeps its path object, now without outlines. The check of references in
        // saved() then proves that the file does not point at a path it left out.
        layer->path.detach()->data.detach()->paths = Orvik::SharedPtr<Orvik::DataStorage::VPaths>::make();
        const QByteArray text = saved(doc);
        EXPECT_TRUE(text.contains("words")) << text.toStdString();
        DocumentList second;
        const DocumentData::ptr_t again = loaded(text, second);
        ASSERT_TRUE(again) << text.toStdString();
        // Exactly one layer: the text was neither dropped nor split.
        EXPECT_EQ(static_cast<const LayerGroup&>(*again->Root()).Children().size(), 1u) << text.toStdString();
    }
    {
        // Both rectangles lie outside the canvas, so a render could not show a wrong position. The
        // numbers need more than six significant digits: 4100010.5 cut to six would come back as
        // 4100010, off by 0.5 where 0.01 is allowed.
        const QByteArray svg = kHead + "width='200' height='100'><rect x='4100010.5' y='10' width='10' height='10'"
                                       " fill='#000'/><rect x='10' y='123456.25' width='10' height='10'/></svg>";
        DocumentList first;
        const DocumentData::ptr_t doc = loaded(svg, first);
        ASSERT_TRUE(doc);
        const QByteArray text = saved(doc);
        DocumentList second;
        const DocumentData::ptr_t again = loaded(text, second);
        ASSERT_TRUE(again) << text.toStdString();
        for (std::size_t i = 0; i < 2; ++i) {
            const auto* a = dynamic_cast<ShapesLayer*>(topLayer(doc, i));
            const auto* b = dynamic_cast<ShapesLayer*>(topLayer(again, i));
            ASSERT_TRUE(a && b);
            EXPECT_NEAR(a->shapeData->position.x, b->shapeData->position.x, 0.01) << text.toStdString();
            EXPECT_NEAR(a->shapeData->position.y, b->shapeData->position.y, 0.01) << text.toStdString();
        }
        EXPECT_EQ(saved(again), text);
    }
}

// A drawing whose only picture cannot be read is no document: the load
// fails with its own message, rather than leaving a document without layers.
TEST(SvgRoundTrip, OnlyPictureFailingFailsTheLoad)
{
    // A small picture encoded in memory, so the cases below that use it can fail only through
    // their placement.
    QImage pixel(2, 2, QImage::Format_ARGB32);
    pixel.fill(Qt::red);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    pixel.save(&png, "PNG");
    const QByteArray href = "data:image/png;base64," + png.data().toBase64();
    // One payload that is no PNG, then the readable picture scaled to nothing, then the same one
    // inside a group at 10 * 1e9 units wide.
    const QByteArray images[] = {
        "<image width='10' height='10' xlink:href='data:image/png;base64,AAAAAAAA'/>",
        "<image width='10' height='10' transform='scale(0)' xlink:href='" + href + "'/>",
        "<g><image width='10' height='10' transform='scale(1e9)' xlink:href='" + href + "'/></g>",
    };
    for (const QByteArray& image : images) {
        const QByteArray svg = kHead + "width='20' height='20'>" + image + "</svg>";
        QBuffer device;
        device.setData(svg);
        // A new format object for each picture, so the error text read below cannot be left over
        // from an earlier one.
        FileFormatSVG format;
        DocumentList documents;
        EXPECT_FALSE(format.LoadData(&device, &documents, nullptr)) << image.toStdString();
        EXPECT_EQ(format.m_LastError, "Read error!") << image.toStdString();
        // The flat load gets its own device, which starts at the beginning of the text whatever
        // the first load consumed.
        QBuffer again;
        again.setData(svg);
        PixelPlane plane;
        EXPECT_FALSE(format.LoadPlane(&again, &plane, nullptr, nullptr, nullptr, nullptr));
    }
    // A picture that is placed still loads.
    DocumentList documents;
    // This is the counterpart to the scaled cases: the same data without a transform has to load,
    // so their refusal comes from the scale and not from the picture.
    EXPECT_TRUE(loaded(kHead + "width='20' height='20'><image width='10' height='10' xlink:href='" + href +
                           "'/></svg>",
                       documents));
}

} // namespace SvgRoundTrip
