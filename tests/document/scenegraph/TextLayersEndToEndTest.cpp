// A document with a shapes layer, warped text and text on a path rendered
// by the graph; a text layer turned by 15 degrees composites as a text
// layer rendered fresh at the new parameters.
#include "GraphHarness.h"

#include "document/layers/ShapesLayer.h"
#include "document/layers/TextLayer.h"
#include "document/layers/TextOnPathLayer.h"
#include "storage/VPath.h"

#include <QTextDocument>

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::Document;
using namespace Orvik::Document::TestSupport;
using Orvik::Document::Detail::cSceneGraph;
namespace tsg = Orvik::Document::Detail;

namespace {

// Layer renders, documents and pixel loops in these tests share this size, so all coordinates
// below lie within 320 x 240.
constexpr ISize kTextDoc{320, 240};

// Gives a hand-built layer the id, blend channels and combiner it carries into the graph. The
// callers pass a different id for each layer of one document.
void graphReady(Layer& l, std::uint32_t id)
{
    l.SetId(id);
    l.SetBlendChannels(DataStorage::ChannelSet(kRgba | (1u << 14) | (1u << 17)));
    l.SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
}

// Builds a text layer in a fixed order: fill the data holder, hand it to the layer, set the
// offset, render, then compute the bounds. A warpStyle of 0 leaves the warp untouched. Both tests
// use it, so a layer made here can serve as the reference for a transformed one.
TextLayer::ptr_t textLayerAt(std::uint32_t id, DPoint position, float angle, int warpStyle)
{
    TextLayer::ptr_t layer = TextLayer::ptr_t::make();
    graphReady(*layer.data(), id);
    TextLayer::DataPtr d = TextLayer::DataPtr::make();
    TextLayer::sDataHolder* h = d.data();
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(22);
    h->document->setDefaultFont(font);
    h->document->setHtml(QStringLiteral("<p style='color:#c81e1e'>Text in the graph</p>"));
    h->boxSize = DPoint{180, 40};
    h->document->setTextWidth(180);
    h->xform.angle = angle;
    h->position = position;
    // The plane starts with a default size and no text drawn, so the ink counted later has to come
    // from Render.
    h->pixels = PlanePtr::make(DataStorage::ChannelSet(kRgba), DataStorage::kTypeUInt8, ISize{});
    if (warpStyle) {
        h->warp = sWarpParams{warpStyle, 0, 40, 0, 0};
        // The outline is refreshed as soon as the warp is set, before WarpedOrigin is read for the
        // offset.
        h->UpdateWarpOutline();
    }
    layer.data()->SetData(d);
    // h may still be used after SetData because d keeps the holder alive. A warped layer is placed
    // at its warped origin, a plain one at its position.
    const DPoint at = h->IsWarped() ? h->WarpedOrigin() : h->position;
    layer.data()->SetOffset(at.x, at.y);
    QAbstractTextDocumentLayout::PaintContext context;
    layer.data()->textData.detach()->Render(nullptr, kTextDoc, context, nullptr);
    layer.data()->CalcBounds(nullptr);
    return layer;
}

// Each call uses its own graph, so two composites that are compared share no graph state. The
// full-sync validation must leave the graph idle before level 0 is read.
PixelPlane compositeOf(const DocumentData::ptr_t& doc)
{
    cSceneGraph g(0, false);
    showDocument(g, doc);
    g.Validate(tsg::SGValidateFullSync);
    EXPECT_EQ(g.GetRunState(), cSceneGraph::Idle);
    return g.Composite().level(0).plane;
}

// Counts pixels with any alpha, so faint antialiased edges count too. Right and bottom are
// exclusive: {250, 0, 320, 100} reads x 250 to 319. The callers keep r inside the document, and an
// empty r gives 0.
int inkIn(const PixelPlane& p, IRect r)
{
    int n = 0;
    const PlanePixels at(p);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += at.at(x, y).a > 0;
    return n;
}

} // namespace

// The three layers occupy separate areas, so each check below speaks for one layer.
TEST(TextLayersEndToEnd, ShapesWarpedTextAndTextOnAPathComposite)
{
    ShapesLayer::ptr_t shapes = ShapesLayer::ptr_t::make();
    graphReady(*shapes.data(), 1);
    {
        ShapesLayer::sDataHolder* d = shapes.data()->shapeData.detach();
        auto paths = SharedPtr<DataStorage::VPaths>::make();
        auto p = DataStorage::VPaths::PathPtr::make();
        p.data()->setRect(DRect{0, 0, 60, 40});
        paths.data()->paths().push_back(p);
        d->paths = paths;
        d->position = DPoint{240, 180};
        d->fill.color = DataStorage::ColorExchange(QColor(20, 20, 220));
        shapes.data()->SetOffset(240, 180);
        d->Render(kTextDoc, nullptr, nullptr);
        shapes.data()->CalcBounds(nullptr);
    }
    const TextLayer::ptr_t warped = textLayerAt(2, DPoint{20, 20}, 0, 1);

    TextOnPathLayer::ptr_t onPath = TextOnPathLayer::ptr_t::make();
    graphReady(*onPath.data(), 3);
    {
        TextOnPathLayer::sDataHolder* d = onPath.data()->textData.detach();
        d->text = QStringLiteral("Along a line of the page");
        d->fontFamily = QStringLiteral("DejaVu Sans");
        d->fontSize = 14;
        d->fill.color = DataStorage::ColorExchange(QColor(20, 150, 40));
        d->plane = PlanePtr::make(DataStorage::ChannelSet(kRgba), DataStorage::kTypeUInt8, ISize{});
        auto paths = SharedPtr<DataStorage::VPaths>::make();
        auto p = DataStorage::VPaths::PathPtr::make();
        p.data()->moveTo(10, 150);
        // The control points pull the curve up and then down by only about 11.5 pixels, so the
        // baseline stays between y 138 and 162. That leaves room for the glyphs in the band from
        // 110 to 175 counted below.
        p.data()->cubicTo({90, 110}, {170, 190}, {230, 150});
        paths.data()->paths().push_back(p);
        DocPath::ptr_t path(new DocPath);
        path.detach()->data = DocPath::DataPtr::make();
        path.detach()->data.data()->paths = paths;
        path.detach()->data.data()->Normalize(XFormUtils::sXForm());
        // The path has to be on the layer before Rebuild, which lays the text along it.
        onPath.data()->path = path;
        onPath.data()->Rebuild(kTextDoc, nullptr, nullptr);
        onPath.data()->CalcBounds(nullptr);
    }
    const PixelPlane out =
        compositeOf(documentOf(kTextDoc, {Layer::ptr_t(onPath.data()), Layer::ptr_t(const_cast<TextLayer*>(warped.get())),
                                          Layer::ptr_t(shapes.data())}));
    // Document point (270, 200) is (30, 20) in the shape, the centre of its 60 x 40 rectangle, far
    // from any blended edge.
    EXPECT_EQ(pixelAt(out, 270, 200).b, 220);
    EXPECT_GT(inkIn(out, IRect{10, 0, 230, 100}), 300);
    EXPECT_GT(inkIn(out, IRect{0, 110, 240, 175}), 200);
    // This corner lies right of the text box and above the shape, so ink here means a misplaced
    // layer.
    EXPECT_EQ(inkIn(out, IRect{250, 0, 320, 100}), 0);
    // The warped text keeps its colour.
    bool red = false;
    // Searches for one fully opaque pixel near the text colour (200, 30, 30) instead of testing a
    // fixed point, because glyph positions depend on the font.
    for (int y = 0; y < 100 && !red; ++y)
        for (int x = 10; x < 230 && !red; ++x) {
            const Pixel p = pixelAt(out, x, y);
            red = p.a == 255 && p.r > 180 && p.g < 60;
        }
    EXPECT_TRUE(red);
}

TEST(TextLayersEndToEnd, ATurnedTextLayerEqualsAFreshRenderAtItsParameters)
{
    TextLayer::ptr_t layer = textLayerAt(1, DPoint{60.5, 70.25}, 0, 0);
    XFormUtils::sXForm current;
    layer->GetTransform(current);
    // Maps the layer's local rectangle into the document; the edit then takes this box as its
    // frame.
    const DRect box = current.MapRect(DRect{0, 0, current.size.x, current.size.y});
    XFormUtils::sXForm edit;
    edit.SetParams({15.f, 1, 1, 0, 0, 0, 0});
    edit.SetGeometry(DPoint{box.left, box.top}, DPoint{box.width(), box.height()});
    // A second handle taken before detach(), so the starting layer is the input while the edit
    // goes to the detached one.
    const TextLayer::ptr_t source = layer;
    layer.detach()->ApplyTransform(source.get(), edit, kTextDoc, nullptr, 0, nullptr);
    layer.data()->CalcBounds(nullptr);
    EXPECT_FLOAT_EQ(layer->textData->xform.angle, 15.f);

    // Position and angle are read back from the turned layer, so the comparison asks whether its
    // pixels agree with the parameters it now stores.
    const TextLayer::ptr_t fresh = textLayerAt(1, layer->textData->position, layer->textData->xform.angle, 0);
    EXPECT_EQ(layer->GetOffset().x, fresh->GetOffset().x);
    const PixelPlane a = compositeOf(documentOf(kTextDoc, {Layer::ptr_t(layer.data())}));
    const PixelPlane b = compositeOf(documentOf(kTextDoc, {Layer::ptr_t(const_cast<TextLayer*>(fresh.get()))}));
    int differing = 0, covered = 0;
    const PlanePixels pa(a), pb(b);
    for (int y = 0; y < kTextDoc.height; ++y)
        for (int x = 0; x < kTextDoc.width; ++x) {
            const Pixel p = pa.at(x, y), q = pb.at(x, y);
            covered += p.a > 0;
            // A difference of one step in alpha or red is accepted as rounding.
            differing += std::abs(p.a - q.a) > 1 || std::abs(p.r - q.r) > 1;
        }
    EXPECT_EQ(differing, 0);
    // Without this, two empty composites would compare equal and pass.
    EXPECT_GT(covered, 500);
}
