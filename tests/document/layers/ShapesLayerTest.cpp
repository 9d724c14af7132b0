/*
 * Exercises the shape-layer renderer by building small vector shapes, rendering them into pixel
 * planes and checking the pixels by area, sample or byte comparison. The first group of helpers
 * builds a path, wraps it in a layer, renders the layer's shared data holder and reads channels
 * back; a second group builds whole one-layer documents whose composite is sampled. Writes go
 * through detach(), so a test that keeps another handle to a layer or plane can compare old and
 * new states. Rendering on the holder leaves its origin in planeOffset, and tests that map plane
 * pixels to the document copy that into the layer offset first.
 */
#include "document/layers/ShapesLayer.h"

#include "support/WorkspaceRender.h"

#include "color/ColorXForm.h"
#include "color/Profile.h"
#include "color/ProfileManager.h"
#include "document/DocumentData.h"
#include "document/RasterLayer.h"
#include "document/blending/LayerCombiner.h"
#include "document/layers/RenderSupport.h"
#include "storage/BufferMgr.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/Region.h"
#include "storage/VPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numeric>
#include <vector>

using namespace Orvik;
using Orvik::Document::PlanePtr;
using Orvik::Document::ShapeFill;
using Orvik::Document::ShapesLayer;
namespace XForm = Orvik::Document::XFormUtils;

namespace {

using PathPtr = DataStorage::VPaths::PathPtr;
// Canvas size handed to the direct renders; the plane-size bounds further down are multiples of
// it.
constexpr ISize kDoc{400, 300};

// The outline has its box's top-left at (0, 0), so the layer's position alone places it in the
// document.
SharedPtr<DataStorage::VPaths> shapePaths(bool ellipse, double w, double h)
{
    auto paths = SharedPtr<DataStorage::VPaths>::make();
    PathPtr p = PathPtr::make();
    if (ellipse) {
        // Four cubic quarters (kappa), as path tools store an ellipse.
        const double k = 0.5522847498, rx = w / 2, ry = h / 2, cx = rx, cy = ry;
        // Starts at the rightmost point and returns to it. For 60 x 40 the ends run (60, 20), (30,
        // 40), (0, 20), (30, 0) and back to (60, 20).
        p.data()->moveTo(cx + rx, cy);
        p.data()->cubicTo({cx + rx, cy + k * ry}, {cx + k * rx, cy + ry}, {cx, cy + ry});
        p.data()->cubicTo({cx - k * rx, cy + ry}, {cx - rx, cy + k * ry}, {cx - rx, cy});
        p.data()->cubicTo({cx - rx, cy - k * ry}, {cx - k * rx, cy - ry}, {cx, cy - ry});
        p.data()->cubicTo({cx + k * rx, cy - ry}, {cx + rx, cy - k * ry}, {cx + rx, cy});
    } else {
        p.data()->setRect(DRect{0, 0, w, h});
    }
    paths.data()->paths().push_back(p);
    return paths;
}

// Sets the position twice, in the holder that the renderer reads and as the layer's own offset, so
// both agree before anything is drawn. The layer is returned unrendered; callers may still change
// fill and stroke.
ShapesLayer::ptr_t shapesLayer(bool ellipse, double w, double h, DPoint position)
{
    ShapesLayer::ptr_t layer = ShapesLayer::ptr_t::make();
    ShapesLayer::sDataHolder* d = layer.data()->shapeData.detach();
    d->paths = shapePaths(ellipse, w, h);
    d->position = position;
    // The red value of 200 is what the pixel checks on solid fills look for.
    d->fill.color = DataStorage::ColorExchange(QColor(200, 40, 10));
    layer.data()->SetOffset(position.x, position.y);
    return layer;
}

// Returns the channel row by row, one byte per pixel, so it suits 8-bit planes. A pixel (x, y) is
// at y * width + x, and a channel the plane lacks reads as zeros.
std::vector<std::uint8_t> channelBytes(const DataStorage::PixelPlane& plane, int id)
{
    const DataStorage::DataChannel* c = plane.getChannel(id);
    std::vector<std::uint8_t> out(std::size_t(plane.width()) * std::size_t(plane.height()));
    if (c)
        DataStorage::getData(*c, c->rect(), out.data(), unsigned(plane.width()));
    return out;
}

// Covered area in pixels: an opaque pixel counts as 1 and one of alpha 51 as 0.2, so antialiased
// edges add their share. The 0.0 start value makes the sum a double.
double alphaSum(const DataStorage::PixelPlane& plane)
{
    const auto a = channelBytes(plane, DataStorage::kChAlpha);
    return std::accumulate(a.begin(), a.end(), 0.0) / 255.0;
}

// Renders through the holder alone, without collecting a changed region. Passing a buffer manager
// lets successive renders share cached planes; null renders without one.
void render(ShapesLayer& layer, DataStorage::BufferMgr* buffers = nullptr)
{
    layer.shapeData.detach()->Render(kDoc, buffers, nullptr);
}

} // namespace

TEST(ShapesLayer, StrokeExtentTable)
{
    struct Case {
        std::uint8_t mode;
        std::uint32_t width;
        Qt::PenJoinStyle join;
        float extent;
    };
    // The extent is half the width, and four times that for a miter join: width 4 gives 2 round
    // and 8 mitred. Width 1 gives 1 and not 0.5, while a width or mode of 0 gives 0.
    const Case cases[] = {
        {1, 4, Qt::RoundJoin, 2}, {1, 4, Qt::MiterJoin, 8},    {1, 0, Qt::RoundJoin, 0},
        {1, 1, Qt::RoundJoin, 1}, {1, 3, Qt::BevelJoin, 1.5f}, {0, 10, Qt::MiterJoin, 0},
    };
    for (const Case& c : cases) {
        ShapesLayer::sDataHolder d;
        d.stroke.mode = c.mode;
        d.stroke.width = c.width;
        d.stroke.join = c.join;
        EXPECT_FLOAT_EQ(d.StrokeExtent(), c.extent) << int(c.mode) << ' ' << c.width << ' ' << c.join;
    }
}

TEST(ShapesLayer, FilledCoverageMatchesTheAnalyticArea)
{
    // The fractional position spreads the edges over partly covered pixels, whose alphas must
    // still add up to 40 * 30 = 1200.
    const ShapesLayer::ptr_t rect = shapesLayer(false, 40, 30, DPoint{10.5, 20.25});
    render(*rect.data());
    EXPECT_NEAR(alphaSum(*rect->GetPixels()), 1200.0, 6.0);
    const ShapesLayer::ptr_t ellipse = shapesLayer(true, 60, 40, DPoint{7.3, 3.6});
    render(*ellipse.data());
    // The radii are 30 and 20, so the area is about 1885; half a percent, about 9.4, is left for
    // the curve approximation and 8-bit rounding.
    EXPECT_NEAR(alphaSum(*ellipse->GetPixels()), M_PI * 30 * 20, M_PI * 600 * 0.005);
    // The plane is a multiple of 64 and its colour is the fill colour inside.
    const DataStorage::PixelPlane& p = *rect->GetPixels();
    EXPECT_EQ(p.width() % 64, 0);
    // Row 10, column 20 lies well inside the 40 x 30 rectangle, away from its blended edges.
    EXPECT_EQ(channelBytes(p, DataStorage::kChRed)[std::size_t(10) * std::size_t(p.width()) + 20], 200);
}

TEST(ShapesLayer, NothingToDrawLeavesATransparentPlane)
{
    const ShapesLayer::ptr_t layer = shapesLayer(false, 40, 30, DPoint{0, 0});
    // Gives the plane coverage first, so that the zero sum below proves the second render cleared
    // it.
    render(*layer.data());
    ShapesLayer::sDataHolder* d = layer.data()->shapeData.detach();
    d->fill.mode = ShapeFill::None;
    d->stroke.mode = 0;
    DataStorage::Region changed;
    d->Render(kDoc, nullptr, &changed);
    EXPECT_EQ(alphaSum(*layer->GetPixels()), 0.0);
    // The emptied plane is reported as changed over its whole rectangle, not only where the shape
    // had been.
    EXPECT_TRUE(sameArea(changed, DataStorage::Region(layer->GetPixels()->rect())));
    // Colours are left as they were.
    EXPECT_EQ(channelBytes(*layer->GetPixels(), DataStorage::kChRed)[0], 200);
}

TEST(ShapesLayer, StrokeDrawsWithAFillOfOpacityZero)
{
    const ShapesLayer::ptr_t layer = shapesLayer(false, 40, 30, DPoint{10, 10});
    ShapesLayer::sDataHolder* d = layer.data()->shapeData.detach();
    // The fill mode stays on; only its opacity is zero. A fill that still drew would raise the sum
    // from about 560 to about 1496.
    d->fill.opacity = 0;
    d->stroke.mode = 1;
    d->stroke.width = 4;
    d->stroke.join = Qt::RoundJoin;
    d->Render(kDoc, nullptr, nullptr);
    // A 4-pixel ring around the 40 x 30 outline.
    EXPECT_NEAR(alphaSum(*layer->GetPixels()), (44 * 34 - 36 * 26), 20);
}

TEST(ShapesLayer, CmykPlaneReceivesTheConvertedColour)
{
    // Comes first because both the render and the expected value convert the fill colour to CMYK.
    DataStorage::registerColorServices();
    const ShapesLayer::ptr_t layer = shapesLayer(false, 40, 30, DPoint{0, 0});
    // Channel ids are bit positions in the set; bits 5 to 8 are the four colour channels compared
    // at the end.
    const DataStorage::ChannelSet cmyk((1u << 5) | (1u << 6) | (1u << 7) | (1u << 8) | (1u << 13));
    // The plane present before a render decides the channels of the result, so a CMYK plane is put
    // in place first.
    layer.data()->shapeData.detach()->plane = PlanePtr::make(cmyk, DataStorage::kTypeUInt8, ISize{64, 64});
    render(*layer.data());
    const DataStorage::PixelPlane& p = *layer->GetPixels();
    // Masked to the colour channels, so that expected holds no alpha and its entry i belongs to
    // channel 5 + i.
    const DataStorage::PixelFormat format =
        p.getPixelFormat(DataStorage::ChannelSet(DataStorage::kColorGroupMask));
    std::vector<std::uint8_t> expected(std::size_t(format.pixelSize()));
    layer->shapeData->fill.color.getValues(format, {}, expected.data(), DataStorage::XFormOptions{});
    const std::size_t at = std::size_t(15) * std::size_t(p.width()) + 20;
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(channelBytes(p, 5 + i)[at], expected[std::size_t(i)], 2) << i;
}

TEST(ShapesLayer, DocumentGradientRendersAgainOnAMoveAndAnAlignedOneDoesNot)
{
    for (bool aligned : {true, false}) {
        ShapesLayer::ptr_t layer = shapesLayer(false, 100, 30, DPoint{10, 10});
        ShapesLayer::sDataHolder* d = layer.data()->shapeData.detach();
        d->fill.mode = ShapeFill::Gradient;
        // An aligned gradient travels with the shape, so its pixels stay the same. One laid out
        // over the document shows another part of its ramp once the shape moves by 50.
        d->fill.alignWithLayer = aligned;
        render(*layer.data());
        const std::vector<std::uint8_t> before = channelBytes(*layer->GetPixels(), DataStorage::kChRed);
        // No render call follows, so MoveBy itself has to refresh the plane where the gradient
        // depends on the position.
        layer.data()->MoveBy(50, 0);
        EXPECT_EQ(layer->shapeData->position.x, 60);
        // Colour is compared because alpha could not tell the cases apart: a move by whole pixels
        // leaves the coverage the same. The plane is fetched again, as the move may have replaced
        // it.
        const std::vector<std::uint8_t> after = channelBytes(*layer->GetPixels(), DataStorage::kChRed);
        EXPECT_EQ(before == after, aligned) << aligned;
    }
}

TEST(ShapesLayer, TwoLayersWithOneGradientFillTheCacheOnce)
{
    // Declared outside the loop, so the second layer meets the gradient the first one left behind.
    DataStorage::BufferMgr buffers;
    for (double x : {10.0, 80.0}) {
        ShapesLayer::ptr_t layer = shapesLayer(false, 50, 30, DPoint{x, 10});
        ShapesLayer::sDataHolder* d = layer.data()->shapeData.detach();
        d->fill.mode = ShapeFill::Gradient;
        // Laid out over the document, the gradient is the same for both positions; that is what
        // allows one filled plane to serve both layers.
        d->fill.alignWithLayer = false;
        render(*layer.data(), &buffers);
        // Of the 50 * 30 = 1500 pixels more than 1000 must be covered, so the count of one below
        // cannot come from a layer that drew nothing.
        EXPECT_GT(alphaSum(*layer->GetPixels()), 1000);
    }
    EXPECT_EQ(ShapesLayer::GetFillCache(buffers)->fills, 1);
}

TEST(ShapesLayer, RotationsThatCancelLeaveTheRenderAsItWas)
{
    ShapesLayer::ptr_t layer = shapesLayer(true, 80, 50, DPoint{40.3, 30.7});
    render(*layer.data());
    const PlanePtr first = layer->GetPixels();
    const DPoint firstOffset = layer->GetOffset();
    // The angles add up to zero in groups: 30 - 30, 45 + 10 - 55, 20 - 20 and 90 - 45 - 45.
    // Rounding gathered over ten edits would show in the final angle or pixels.
    for (float angle : {30.f, -30.f, 45.f, 10.f, -55.f, 20.f, -20.f, 90.f, -45.f, -45.f}) {
        XForm::sXForm current;
        layer->GetTransform(current);
        // Each edit is given over the box the turned content now occupies in the document, not
        // over the unrotated shape.
        const DRect box = current.MapRect(DRect{0, 0, current.size.x, current.size.y});
        XForm::sXForm edit;
        edit.SetParams({angle, 1, 1, 0, 0, 0, 0});
        edit.SetGeometry(DPoint{box.left, box.top}, DPoint{box.width(), box.height()});
        // The second handle makes detach() below copy the layer, so the edit reads an unchanged
        // source while it writes the new one.
        const ShapesLayer::ptr_t source = layer;
        layer.detach()->ApplyTransform(source.get(), edit, kDoc, nullptr, 0, nullptr);
    }
    // An edit keeps its box's top-left, so the rotations move the content; move it back.
    const DPoint moved = layer->shapeData->position;
    layer.detach()->MoveBy(40.3 - moved.x, 30.7 - moved.y);
    render(*layer.data());
    EXPECT_NEAR(layer->shapeData->params.angle, 0.f, 1e-4);
    // The planes are compared by index, which only makes sense if both begin at the same whole
    // pixel.
    ASSERT_EQ(std::floor(layer->GetOffset().x), std::floor(firstOffset.x));
    ASSERT_EQ(std::floor(layer->GetOffset().y), std::floor(firstOffset.y));
    const auto a = channelBytes(*first, DataStorage::kChAlpha);
    const auto b = channelBytes(*layer->GetPixels(), DataStorage::kChAlpha);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        ASSERT_NEAR(a[i], b[i], 1) << i;
}

// Sizes from files are unbounded; such geometry renders nothing, at once.
TEST(ShapesLayer, HostileGeometryRendersAnEmptyPlane)
{
    struct Case {
        double scale;
        DPoint position;
        std::uint32_t strokeWidth;
    };
    // In turn: a width of 40 * 1e9, a position that is not a number, the widest stroke a 32-bit
    // field can hold, and an infinite scale.
    const Case cases[] = {
        {1e9, {0, 0}, 0},
        {1, {double(NAN), 0}, 0},
        {1, {0, 0}, 0xFFFFFFFFu},
        {double(INFINITY), {0, 0}, 0},
    };
    for (const Case& c : cases) {
        ShapesLayer::ptr_t layer = shapesLayer(false, 40, 30, DPoint{5, 5});
        // An ordinary render first, so the holder has a covered plane that the refused geometry
        // must replace or clear.
        render(*layer.data());
        ShapesLayer::sDataHolder* d = layer.data()->shapeData.detach();
        d->params.scaleX = d->params.scaleY = c.scale;
        d->position = c.position;
        // Rows with width 0 leave the stroke settings alone, so their geometry is the only thing
        // under test.
        if (c.strokeWidth) {
            d->stroke.mode = 1;
            d->stroke.width = c.strokeWidth;
        }
        d->Render(kDoc, nullptr, nullptr);
        EXPECT_EQ(alphaSum(*layer->GetPixels()), 0.0) << c.scale;
        // Plane sizes go in steps of 64, so an empty result may take one step at most.
        EXPECT_LE(layer->GetPixels()->width(), 64);
    }
}

// The limits can be lowered (the fuzzers do): a layer of a size the product
// allows then renders nothing, and one within them still draws.
TEST(ShapesLayer, LoweredRenderLimitsLeaveLargerLayersEmpty)
{
    // The large layer breaks the second limit only: its side of 400 is below 1024, but 400 * 30 =
    // 12000 exceeds 100 * 100 = 10000. The small one has 1200.
    Document::Detail::SetRenderSizeLimits(1024, 100.0 * 100.0);
    ShapesLayer::ptr_t small = shapesLayer(false, 40, 30, DPoint{5, 5});
    render(*small.data());
    ShapesLayer::ptr_t large = shapesLayer(false, 400, 30, DPoint{5, 5});
    render(*large.data());
    // The limits outlive the test, so they go back up to 2^20 and 2^31 as soon as both layers are
    // rendered.
    Document::Detail::SetRenderSizeLimits(double(1 << 20), 2147483648.0);
    EXPECT_GT(alphaSum(*small->GetPixels()), 0.0);
    EXPECT_EQ(alphaSum(*large->GetPixels()), 0.0);
}

// A reader fills the holder with the position of the path origin; the first
// validation places the box, renders, and conforms the plane to the document.
TEST(ShapesLayer, FirstValidationNormalisesAndRendersAReadHolder)
{
    Orvik::Document::DocumentData doc;
    doc.SetSize(200, 100);
    ShapesLayer::ptr_t layer = ShapesLayer::ptr_t::make();
    ShapesLayer::sDataHolder* d = layer.data()->shapeData.detach();
    auto paths = SharedPtr<DataStorage::VPaths>::make();
    PathPtr p = PathPtr::make();
    // The box starts at (5, 8) in path coordinates. Validation shifts the path to (0, 0) and adds
    // the shift to the position: 10 + 5 = 15 and 20 + 8 = 28, so the shape stays where it was.
    p.data()->setRect(DRect{5, 8, 15, 18});
    paths.data()->paths().push_back(p);
    d->paths = paths;
    d->position = DPoint{10, 20};
    layer.data()->Validate(doc, 0);
    EXPECT_EQ(layer->shapeData->paths->boundingRect(true), (DRect{0, 0, 10, 10}));
    EXPECT_EQ(layer->shapeData->position.x, 15);
    EXPECT_EQ(layer->shapeData->position.y, 28);
    EXPECT_EQ(layer->GetOffset().x, 15);
    EXPECT_NEAR(alphaSum(*layer->GetPixels()), 100, 0.5);
    // The mask leaves only tracked channels in the comparison, so others the plane may carry do
    // not matter.
    EXPECT_EQ(layer->GetPixels()->getChannels(DataStorage::ChannelSet(DataStorage::kTrackedMask)),
              doc.GetChannels());
}

// The conforming step replaces the plane on a detached holder, even for a
// plane of no known colour model: an undo state sharing the holder keeps it.
TEST(ShapesLayer, ConformingDetachesTheSharedHolder)
{
    Orvik::Document::DocumentData doc;
    doc.SetSize(100, 100);
    ShapesLayer::ptr_t layer = shapesLayer(false, 20, 20, DPoint{0, 0});
    render(*layer.data());
    // Bit 16 with alpha names no colour channels, which is the plane of no known colour model.
    const DataStorage::ChannelSet odd((1u << 16) | (1u << DataStorage::kChAlpha));
    layer.data()->shapeData.detach()->plane = PlanePtr::make(odd, DataStorage::kTypeUInt16, ISize{64, 64});
    // Both handles refer to one layer. The detach() in the next step copies the layer, but the
    // copies go on sharing the holder until Validate detaches that too.
    const ShapesLayer::ptr_t undoState = layer;
    layer.detach()->Validate(doc, 0);
    EXPECT_NE(layer->shapeData.get(), undoState->shapeData.get());
    // Had the plane been replaced on the shared holder, the undo state would show the document's
    // channels here.
    EXPECT_EQ(undoState->GetPixels()->getChannels(), odd);
    EXPECT_EQ(layer->GetPixels()->getChannels(DataStorage::ChannelSet(DataStorage::kTrackedMask)),
              doc.GetChannels());
}

// A position whose fraction lies within rounding of 1 still covers every
// row and column: the rectangle's whole area, as at the whole position.
TEST(ShapesLayer, FractionsNearOneKeepTheLastRowAndColumn)
{
    // The largest doubles below 3 and 1. The first floors to 2 with a fraction of almost 1, so ten
    // pixels from there end in the eleventh column; a plane sized for ten would lose a full one.
    const double justBelow3 = std::nextafter(3.0, 0.0), justBelow1 = std::nextafter(1.0, 0.0);
    const DPoint positions[] = {{3, justBelow3}, {justBelow3, 3}, {justBelow1, justBelow1}, {3, 3}};
    for (const DPoint& at : positions) {
        // A quarter turn keeps the square's area at 100 but takes its corners through the
        // rotation, with rounding of its own.
        for (const float angle : {0.0f, 90.0f}) {
            ShapesLayer::ptr_t layer = shapesLayer(false, 10, 10, at);
            layer.data()->shapeData.detach()->params.angle = angle;
            render(*layer.data());
            EXPECT_NEAR(alphaSum(*layer->GetPixels()), 100.0, 0.5) << at.x << " " << at.y << " " << angle;
        }
    }
}

// A shape reaching far past the document renders the canvas and one canvas
// around it, not its whole extent; a move renders what comes into view.
TEST(ShapesLayer, FarReachingShapesRenderWhatTheDocumentShows)
{
    // The shapes overrun the canvas to the right, from beyond the top left, and above and below.
    const struct {
        DPoint position;
        double w, h;
    } rows[] = {
        {{0, 0}, 5000, 50},
        {{-4000, -3000}, 4300, 3100},
        {{100, -20000}, 50, 30000},
    };
    for (const auto& row : rows) {
        ShapesLayer::ptr_t layer = shapesLayer(false, row.w, row.h, row.position);
        ShapesLayer::sDataHolder* d = layer.data()->shapeData.detach();
        d->Render(kDoc, nullptr, nullptr);
        // alphaAt maps document pixels through the layer's offset, which has to match the rendered
        // plane's origin rather than the shape's position.
        layer.data()->SetOffset(d->planeOffset.x, d->planeOffset.y);
        const DataStorage::PixelPlane& plane = *layer->GetPixels();
        // At most the canvas and one more on either side, plus a 64 step for rounding up: 3 * 400
        // + 64 = 1264.
        EXPECT_LE(plane.width(), 3 * kDoc.width + 64) << row.w;
        EXPECT_LE(plane.height(), 3 * kDoc.height + 64) << row.h;
        // Every document pixel the shape covers is covered in the plane.
        const auto alphaAt = [&](int x, int y) {
            // Fetched on each call, since the move below may put another plane in place.
            const DataStorage::PixelPlane& p = *layer->GetPixels();
            // Rounds down rather than toward zero, so negative offsets map to the right pixel:
            // -0.5 belongs to pixel -1.
            const int px = x - int(std::floor(layer->GetOffset().x)), py = y - int(std::floor(layer->GetOffset().y));
            if (px < 0 || py < 0 || px >= p.width() || py >= p.height())
                return 0;
            return int(channelBytes(p, DataStorage::kChAlpha)[std::size_t(py * p.width() + px)]);
        };
        // Ten pixels in from the shape's corner, pulled onto the canvas. The second shape gives
        // (1, 1) and the third (110, 1), both still inside the shape.
        const DPoint inside{std::clamp(row.position.x + 10, 1.0, 398.0), std::clamp(row.position.y + 10, 1.0, 298.0)};
        EXPECT_EQ(alphaAt(int(inside.x), int(inside.y)), 255) << row.w;
        // Moved by two canvases to the left, the shape's far part shows.
        layer.data()->MoveBy(-2 * kDoc.width, 0);
        // Only the first row passes the condition: its right edge is at 5000 - 800 = 4200, so x =
        // 390 is checked, a column its first render did not reach. The others end at -500 and
        // -650, off the canvas.
        const double right = row.position.x + row.w - 2 * kDoc.width;
        if (right > 10 && right - row.w < 390)
            EXPECT_EQ(alphaAt(int(std::min(right - 2, 390.0)), int(inside.y)), 255) << row.w;
        EXPECT_LE(layer->GetPixels()->width(), 3 * kDoc.width + 64) << row.w;
    }
}

namespace {

// A channel's sample at (x, y) in 8-bit units, whatever its element type.
double sampleAt(const DataStorage::PixelPlane& plane, int id, int x, int y)
{
    const DataStorage::DataChannel* c = plane.getChannel(id);
    if (!c)
        return -1;
    // Four bytes hold the largest element type handled, a float. A single row is read, so the row
    // stride of 0 plays no part.
    unsigned char b[4] = {};
    DataStorage::getData(*c, IRect{x, y, x + 1, y + 1}, b, 0);
    if (c->type() == DataStorage::kTypeUInt8)
        return b[0];
    if (c->type() == DataStorage::kTypeUInt16) {
        std::uint16_t u;
        std::memcpy(&u, b, 2);
        // 65535 / 257 = 255, which puts 16-bit samples on the 8-bit scale.
        return u / 257.0;
    }
    float f;
    std::memcpy(&f, b, 4);
    return f * 255.0;
}

// A one-layer document of the given model, depth and profile; its layer
// the paint over the rectangle (20, 20) to (80, 60): 0 a solid fill, 1 a
// stroke of width 12 alone, 2 a two-stop gradient fill with that stroke,
// 3 a raster of sRGB pixels of the colour over the whole canvas.
Document::DocumentData::ptr_t paintedDocument(std::uint32_t colour, int type, const char* profile, int paint,
                                              QColor c, DRect shape = DRect{20, 20, 80, 60})
{
    // Returned with its one layer already rendered and added, ready for compositing.
    Document::DocumentData::ptr_t doc(new Document::DocumentData);
    Document::DocumentData& d = *doc.data();
    d.SetChannels(DataStorage::ChannelSet(colour | (1u << DataStorage::kChAlpha)));
    d.SetElementType(type);
    d.SetSize(100, 80);
    auto* profiles = DataStorage::cManagerCMM_Profile::instance();
    const CMM::cProfile::ptr_t p = profiles->getProfile(QString::fromLatin1(profile));
    d.SetProfile(DataStorage::ProfileRef(const_cast<CMM::cProfile*>(p.get())));
    Document::Layer::ptr_t layer;
    if (paint == 3) {
        const DataStorage::ChannelSet rgba(0x201C);
        // The raster is 8-bit RGB whatever the document's type, so compositing has to convert it
        // to the document's model and depth.
        DataStorage::PixelPlane pixels(rgba, DataStorage::kTypeUInt8, ISize{100, 80});
        const std::uint8_t v[4] = {std::uint8_t(c.red()), std::uint8_t(c.green()), std::uint8_t(c.blue()),
                                   255};
        pixels.fillRect(pixels.rect(), v, pixels.getPixelFormat(rgba));
        pixels.setProfile(Document::WorkSpace::WorkingProfile(2));
        auto* raster = new Document::RasterLayer;
        raster->SetPixels(PlanePtr(new DataStorage::PixelPlane(pixels)));
        layer = Document::Layer::ptr_t(raster);
    } else {
        ShapesLayer::ptr_t s = ShapesLayer::ptr_t::make();
        ShapesLayer::sDataHolder* h = s.data()->shapeData.detach();
        auto paths = SharedPtr<DataStorage::VPaths>::make();
        PathPtr rect = PathPtr::make();
        rect.data()->setRect(shape);
        paths.data()->paths().push_back(rect);
        h->paths = paths;
        // As a reader leaves it: a plane of the document's format.
        h->plane = PlanePtr::make(d.GetChannels(), type, ISize{0, 0}, d.GetProfile());
        h->fill.color = DataStorage::ColorExchange(c);
        if (paint == 1)
            h->fill.mode = ShapeFill::None;
        if (paint == 2) {
            // Both stops get the same colour, so the ramp is flat and each filled pixel should
            // match the solid fill.
            h->fill.mode = ShapeFill::Gradient;
            h->fill.gradient.smoothness = 0;
            h->fill.gradient.stops.resize(2);
            h->fill.gradient.stops[0].position = 0;
            h->fill.gradient.stops[1].position = 1;
            for (auto& stop : h->fill.gradient.stops)
                stop.color = DataStorage::ColorExchange(c);
        }
        // The raster case took the other branch, so this covers paints 1 and 2. The 12-pixel
        // stroke reaches 6 to each side of the outline.
        if (paint != 0) {
            h->stroke.mode = 1;
            h->stroke.width = 12;
            h->stroke.color = DataStorage::ColorExchange(c);
        }
        // The order matters: Normalize places the path's box, Render draws it and sets
        // planeOffset, the layer takes that offset, and the bounds are then worked out from the
        // placed plane.
        h->Normalize(*s.data(), XForm::sXForm());
        h->Render(d.GetSize(), nullptr, nullptr);
        s.data()->SetOffset(h->planeOffset.x, h->planeOffset.y);
        s.data()->CalcBounds(nullptr);
        // A second handle made from the raw pointer relies on the reference count living in the
        // layer itself.
        layer = Document::Layer::ptr_t(const_cast<ShapesLayer*>(s.get()));
    }
    layer.data()->SetBlendChannels(d.GetChannels());
    layer.data()->SetCombiner(Document::LayerCombiner::ptr_t(new Document::LayerCombiner));
    d.AddLayer(layer, 0, 0, 1);
    return doc;
}

} // namespace

// Fills, strokes and gradient fills composite, in every model and depth, to
// the colour a raster of their sRGB colour composites to; in grey, to the
// profile's curve over the colour's luminance.
TEST(ShapesLayer, PaintCompositesToItsColourInEveryModelAndDepth)
{
    DataStorage::registerColorServices();
    const QColor colour(90, 90, 90);
    // The sRGB curve undone for 90, about 0.102. The colour is neutral, so this is its luminance
    // too, and gamma 1.8 turns it into a grey of about 72.
    const double linear = std::pow((90 / 255.0 + 0.055) / 1.055, 2.4);
    struct Model {
        const char* what;
        std::uint32_t colour;
        const char* profile;
        double grey; // the expected grey, or none
    };
    const Model models[] = {{"grey 1.8", 0x2, "*Gray_1.8", 255 * std::pow(linear, 1 / 1.8)},
                            {"CMYK", 0x1E0, "*CMYK", -1},
                            {"Lab", 0xE00, "*Lab", -1}};
    // The first point is the rectangle's centre, out of the stroke's reach. The second is on the
    // top edge, in the middle of the stroke's rows 14 to 26.
    const IPoint inside{50, 40}, onEdge{50, 20};
    for (const Model& m : models)
        for (int type : {DataStorage::kTypeUInt8, DataStorage::kTypeUInt16, DataStorage::kTypeFloat}) {
            const Document::DocumentData::ptr_t raster =
                paintedDocument(m.colour, type, m.profile, 3, colour);
            const DataStorage::PixelPlane reference = Orvik::TestSupport::renderAsWorkspace(raster.data());
            for (int paint : {0, 1, 2}) {
                SCOPED_TRACE(testing::Message() << m.what << ", type " << type << ", paint " << paint);
                const DataStorage::PixelPlane out = Orvik::TestSupport::renderAsWorkspace(
                    paintedDocument(m.colour, type, m.profile, paint, colour).data());
                std::vector<IPoint> painted;
                // With the stroke alone the centre must stay transparent, which also shows that
                // the fill really was off.
                if (paint != 1)
                    painted.push_back(inside);
                else
                    EXPECT_EQ(sampleAt(out, DataStorage::kChAlpha, inside.x, inside.y), 0);
                if (paint != 0)
                    painted.push_back(onEdge);
                for (IPoint q : painted) {
                    EXPECT_NEAR(sampleAt(out, DataStorage::kChAlpha, q.x, q.y), 255, 0.01) << q.y;
                    // Iterating the set yields the ids of its colour channels; alpha has its own
                    // check above.
                    for (int id : DataStorage::ChannelSet(m.colour))
                        EXPECT_NEAR(sampleAt(out, id, q.x, q.y), sampleAt(reference, id, q.x, q.y), 1.0)
                            << "channel " << id << " at y " << q.y;
                    // An absolute check beside the relative one: a conversion error common to
                    // shapes and rasters would cancel out against the reference.
                    if (m.grey >= 0)
                        EXPECT_NEAR(sampleAt(out, 1, q.x, q.y), m.grey, 0.6) << q.y;
                }
            }
        }
}

// A gradient fill over a shape with no area covers nothing; the stroke
// still draws, as it does with no fill at all.
TEST(ShapesLayer, GradientFillWithoutAreaKeepsTheStroke)
{
    DataStorage::registerColorServices();
    const QColor colour(200, 40, 40);
    // Only 0.001 high, so the outline is in effect a line from x = 20 to 80 at y = 40.
    const DRect line{20, 40, 80, 40.001};
    const DataStorage::PixelPlane strokeOnly = Orvik::TestSupport::renderAsWorkspace(
        paintedDocument(0x1C, DataStorage::kTypeUInt8, "*sRGB", 1, colour, line).data());
    const DataStorage::PixelPlane withGradient = Orvik::TestSupport::renderAsWorkspace(
        paintedDocument(0x1C, DataStorage::kTypeUInt8, "*sRGB", 2, colour, line).data());
    // Makes sure the stroke drew, or two blank renders would pass the comparison below.
    ASSERT_NEAR(sampleAt(strokeOnly, DataStorage::kChAlpha, 50, 40), 255, 0.01);
    for (int id : {int(DataStorage::kChAlpha), 2, 3, 4})
        for (int y : {34, 40, 45})
            EXPECT_EQ(sampleAt(withGradient, id, 50, y), sampleAt(strokeOnly, id, 50, y))
                << "channel " << id << " at y " << y;
}

// A quarter turn stores its angle and renders the rectangle standing: 50
// wide and 80 high with the same area, from the edit box's corner.
TEST(ShapesLayer, QuarterTurnRendersTheRectangleStanding)
{
    ShapesLayer::ptr_t layer = shapesLayer(false, 80, 50, DPoint{40, 30});
    render(*layer.data());
    XForm::sXForm edit;
    edit.SetParams({90, 1, 1, 0, 0, 0, 0});
    // The edit box is the layer's own box, so the turn acts on the whole shape and its corner (40,
    // 30) is kept.
    edit.SetGeometry(DPoint{40, 30}, DPoint{80, 50});
    const ShapesLayer::ptr_t source = layer;
    layer.detach()->ApplyTransform(source.get(), edit, kDoc, nullptr, 0, nullptr);
    EXPECT_FLOAT_EQ(layer->shapeData->params.angle, 90);
    const DataStorage::PixelPlane& plane = *layer->GetPixels();
    // Finds the covered part of the plane, which can be larger than the shape. Adding the layer
    // offset gives document coordinates.
    const IRect b = DataStorage::DataChannel::dataBounds(*plane.getChannel(DataStorage::kChAlpha), plane.rect());
    EXPECT_EQ(b.width(), 50);
    EXPECT_EQ(b.height(), 80);
    EXPECT_NEAR(alphaSum(plane), 80 * 50, 1);
    EXPECT_EQ(layer->GetOffset().x + b.left, 40);
    EXPECT_EQ(layer->GetOffset().y + b.top, 30);
}

// The gradient plane and the stroke plane are kept in the buffers between
// renders; a change of any layout value or of the stroke colour must render
// what a fresh cache renders.
TEST(ShapesLayer, CachedGradientAndStrokeFollowEachChange)
{
    const auto setup = [](ShapesLayer::sDataHolder& d) {
        d.fill.mode = ShapeFill::Gradient;
        // Dithering adds noise of its own to every fill.
        d.fill.layout.dither = false;
        d.stroke.mode = 1;
        d.stroke.width = 6;
        d.stroke.color = DataStorage::ColorExchange(QColor(250, 0, 0));
    };
    const struct {
        const char* name;
        // A plain function pointer is enough, as the lambdas in the table capture nothing.
        void (*change)(ShapesLayer::sDataHolder&);
    } changes[] = {
        {"shape", [](ShapesLayer::sDataHolder& d) { d.fill.layout.shape = Document::GradientLayout::Radial; }},
        {"reverse", [](ShapesLayer::sDataHolder& d) { d.fill.layout.reverse = true; }},
        {"stroke colour",
         [](ShapesLayer::sDataHolder& d) { d.stroke.color = DataStorage::ColorExchange(QColor(0, 0, 250)); }},
    };
    for (const auto& c : changes) {
        // Shared by both renders of this layer, so the second one finds the gradient and stroke
        // planes of the first.
        DataStorage::BufferMgr buffers;
        ShapesLayer::ptr_t layer = shapesLayer(false, 120, 40, DPoint{10, 10});
        setup(*layer.data()->shapeData.detach());
        render(*layer.data(), &buffers);
        const std::vector<std::uint8_t> before = channelBytes(*layer->GetPixels(), DataStorage::kChRed);
        c.change(*layer.data()->shapeData.detach());
        render(*layer.data(), &buffers);

        // The expected pixels come from the same final settings rendered once with empty buffers.
        DataStorage::BufferMgr fresh;
        ShapesLayer::ptr_t want = shapesLayer(false, 120, 40, DPoint{10, 10});
        setup(*want.data()->shapeData.detach());
        c.change(*want.data()->shapeData.detach());
        render(*want.data(), &fresh);
        const std::vector<std::uint8_t> after = channelBytes(*layer->GetPixels(), DataStorage::kChRed);
        // Rules out a change that does not show in red, for which a stale cached plane would pass
        // the next check.
        EXPECT_NE(after, before) << c.name;
        EXPECT_EQ(after, channelBytes(*want->GetPixels(), DataStorage::kChRed)) << c.name;
    }
}

// A shape wider and taller than the scratch image renders in tiles that add
// up to the single-tile render.
TEST(ShapesLayer, TilesOfASmallScratchLimitEqualOneLargeTile)
{
    std::vector<std::uint8_t> tiled, whole;
    // With its stroke the shape is about 383 x 293, over 256 both ways, so the first pass needs
    // tiles while 2048 holds it whole.
    for (int limit : {256, 2048}) {
        ShapesLayer::ptr_t layer = shapesLayer(true, 380, 290, DPoint{5.5, 4.25});
        ShapesLayer::sDataHolder* d = layer.data()->shapeData.detach();
        d->stroke.mode = 1;
        d->stroke.width = 3;
        // Set before the render, which is where the limit takes effect.
        Document::Detail::SetScratchImageLimit(limit);
        render(*layer.data());
        (limit == 256 ? tiled : whole) = channelBytes(*layer->GetPixels(), DataStorage::kChAlpha);
    }
    // Guards against two empty results comparing equal.
    ASSERT_FALSE(whole.empty());
    EXPECT_EQ(tiled, whole);
}
