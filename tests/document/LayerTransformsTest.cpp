#include "document/LayerKinds.h"
#include "document/RasterLayer.h"
#include "document/Selection.h"
#include "document/layers/TransformRecord.h"
#include "storage/BufferMgr.h"
#include "storage/ProgressData.h"

#include "DocumentTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvik;
using namespace Orvik::Document;
using DataStorage::DataChannel;
using DataStorage::kChAlpha;
using DataStorage::kChRed;
using XFormUtils::sXForm;

namespace {

std::uint8_t sampleAt(const DataChannel& c, int x, int y)
{
    std::uint8_t v = 0;
    c.isUniform(IRect{x, y, x + 1, y + 1}, &v);
    return v;
}

std::uint8_t patternAt(int x, int y, int salt)
{
    return std::uint8_t(((x * 7 + y * 13 + salt) & 255) | 1);
}

// w x h RGBA with a pattern in red and alpha.
PlanePtr patternPlane(int w, int h)
{
    PlanePtr plane = TestSupport::rgbaPlane(w, h, IRect{0, 0, w, h});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint8_t r = patternAt(x, y, 0), a = patternAt(x, y, 91);
            plane.data()->getWritableChannel(kChRed)->fillRect({x, y, x + 1, y + 1}, &r);
            plane.data()->getWritableChannel(kChAlpha)->fillRect({x, y, x + 1, y + 1}, &a);
        }
    return plane;
}

RasterLayer* newRaster(const PlanePtr& plane, double x, double y)
{
    auto* layer = new RasterLayer;
    layer->SetPixels(plane);
    layer->SetOffset(x, y);
    layer->SetBounds(plane->rect(), true);
    return layer;
}

// The edit record of a move by (dx, dy) of content of the given size at the origin.
sXForm moveRecord(double dx, double dy, double w, double h)
{
    sXForm r;
    r.SetGeometry(DPoint{0, 0}, DPoint{w, h});
    r.translation.x += dx;
    r.translation.y += dy;
    r.UpdateMatrix();
    return r;
}

} // namespace

TEST(LayerTransforms, MoveByOnlyShiftsTheOffset)
{
    Layer::ptr_t layer(newRaster(TestSupport::rgbaPlane(8, 8, {0, 0, 8, 8}), 0, 0));
    layer.data()->SetFlags(Layer::DefaultFlags & ~std::uint32_t(Layer::ContentToFit | Layer::BoundsDirty));
    const PlanePtr before = layer->GetPixels();
    layer.data()->MoveBy(3.5, 0);
    EXPECT_EQ(layer->GetOffset(), (DPoint{3.5, 0}));
    EXPECT_TRUE(layer->GetFlags() & Layer::ContentToFit);
    EXPECT_EQ(layer->GetPixels().get(), before.get());
}

// A move by (10.7, -3.2) lands every pixel at the floors of the move, in
// every resampling mode; the storage starts on the tile grid.
TEST(LayerTransforms, PureTranslationIsABitExactShift)
{
    const int w = 50, h = 40;
    const PlanePtr plane = patternPlane(w, h);
    for (std::uint32_t flags : {0x1u, 0x800u, 0x0u}) {
        SCOPED_TRACE(flags);
        Layer::ptr_t source(newRaster(plane, 0, 0));
        Layer::ptr_t layer(source->Clone());
        layer.data()->ApplyTransform(source.get(), moveRecord(10.7, -3.2, w, h), ISize{200, 200}, nullptr, flags,
                              nullptr);
        const DPoint o = layer->GetOffset();
        EXPECT_NEAR(o.x, 0.7, 1e-9);
        EXPECT_NEAR(o.y, -64 + 0.8, 1e-9);
        const DataStorage::PixelPlane& out = *layer->GetPixels();
        // The box of the unsnapped move is one pixel wider and higher.
        EXPECT_EQ(out.width(), 10 + w + 1);
        EXPECT_EQ(out.height(), 60 + h + 1);
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Document (x + 10, y - 4); storage origin (0, -64).
                const int sx = x + 10, sy = y - 4 + 64;
                wrong += sampleAt(*out.getChannel(kChRed), sx, sy) != patternAt(x, y, 0);
                wrong += sampleAt(*out.getChannel(kChAlpha), sx, sy) != patternAt(x, y, 91);
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(sampleAt(*out.getChannel(kChAlpha), 9, 64), 0);
        EXPECT_TRUE(layer->GetFlags() & Layer::PositionChanged);
    }
}

// A move that keeps the tile grid shares the tiles.
TEST(LayerTransforms, MoveByWholeTilesSharesThem)
{
    const PlanePtr plane = patternPlane(128, 64);
    RasterLayer* raw = newRaster(plane, 0, 0);
    raw->SetBounds({64, 0, 128, 64}, true); // as if the left half were transparent
    Layer::ptr_t source(raw);
    Layer::ptr_t layer(source->Clone());
    layer.data()->ApplyTransform(source.get(), moveRecord(64, 0, 128, 64), ISize{256, 64}, nullptr, 0, nullptr);
    EXPECT_EQ(layer->GetOffset(), (DPoint{128, 0}));
    const DataChannel& red = *layer->GetPixels()->getChannel(kChRed);
    EXPECT_EQ(red.width(), 64);
    EXPECT_EQ(red.tileRecord(0), plane->getChannel(kChRed)->tileRecord(1));
    EXPECT_EQ(sampleAt(red, 6, 3), patternAt(70, 3, 0));
}

// Content whose box starts at x = -30 (mapped from -29.75) sits at column
// 34 of storage placed at -64 plus the fraction.
TEST(LayerTransforms, ContentLeftOfTheDocumentStartsAtColumn34)
{
    Layer::ptr_t source(newRaster(TestSupport::rgbaPlane(64, 64, {0, 0, 64, 64}), 0, 0));
    Layer::ptr_t layer(source->Clone());
    layer.data()->ApplyTransform(source.get(), moveRecord(-29.75, 0, 64, 64), ISize{100, 100}, nullptr, 0, nullptr);
    EXPECT_NEAR(layer->GetOffset().x, -64 + 0.25, 1e-9);
    const DataChannel& alpha = *layer->GetPixels()->getChannel(kChAlpha);
    EXPECT_EQ(sampleAt(alpha, 33, 10), 0);
    EXPECT_EQ(sampleAt(alpha, 34, 10), 255);
    EXPECT_EQ(sampleAt(alpha, 34 + 63, 10), 255);
}

// A cancelled or refused transform leaves the layer exactly as it was: its
// own unshared plane (which fits the new size) is not written into.
TEST(LayerTransforms, CancelOrRefusalLeavesTheLayerUnchanged)
{
    const PlanePtr plane = patternPlane(64, 64);
    RasterLayer* raw = newRaster(plane, 0, 0);
    Layer::ptr_t layer(raw);
    const Layer::ptr_t source(newRaster(plane, 0, 0));
    const std::uint32_t flags = layer->GetFlags();

    sXForm turn;
    turn.angle = 180;
    turn.SetGeometry(DPoint{0, 0}, DPoint{64, 64});
    DataStorage::ProgressData progress;
    progress.cancel();
    layer.data()->ApplyTransform(source.get(), turn, ISize{64, 64}, nullptr, 0, &progress);

    sXForm empty;
    layer.data()->ApplyTransform(source.get(), empty, ISize{64, 64}, nullptr, 0, nullptr);

    EXPECT_EQ(layer->GetPixels().get(), plane.get());
    EXPECT_EQ(layer->GetOffset(), (DPoint{0, 0}));
    EXPECT_EQ(layer->GetFlags(), flags);
    EXPECT_EQ(sampleAt(*plane->getChannel(kChRed), 0, 0), patternAt(0, 0, 0));
    EXPECT_EQ(sampleAt(*plane->getChannel(kChRed), 63, 63), patternAt(63, 63, 0));
}

TEST(LayerTransforms, SelectionFollowsAndCancelKeepsIt)
{
    Selection::ptr_t source(new Selection);
    ChannelPtr channel = ChannelPtr::make(ISize{20, 10}, DataStorage::kTypeUInt8);
    const std::uint8_t full = 255;
    channel.data()->fillRect({2, 3, 12, 8}, &full);
    source.data()->SetChannel(channel);
    source.data()->SetOffset(64, 0);

    Selection::ptr_t moved(source->Clone());
    ASSERT_TRUE(moved.data()->ApplyTransform(source.get(), moveRecord(5, 1, 20, 10), nullptr, 0x1, nullptr));
    // The content box (66, 3)-(76, 8) moved by (5, 1).
    EXPECT_EQ(moved->GetOffset(), (DPoint{64, 0}));
    EXPECT_EQ(sampleAt(*moved->Channel(), 7, 4), 255);
    EXPECT_EQ(sampleAt(*moved->Channel(), 6, 4), 0);
    EXPECT_EQ(sampleAt(*moved->Channel(), 16, 8), 255);
    EXPECT_EQ(sampleAt(*moved->Channel(), 17, 8), 0);
    EXPECT_TRUE(moved->GetFlags() & Selection::Changed);

    Selection::ptr_t kept(source->Clone());
    DataStorage::ProgressData progress;
    progress.cancel();
    EXPECT_FALSE(kept.data()->ApplyTransform(source.get(), moveRecord(5, 1, 20, 10), nullptr, 0x1, &progress));
    EXPECT_EQ(kept->Channel().get(), channel.get());
    EXPECT_EQ(kept->GetOffset(), (DPoint{64, 0}));
}

namespace {

SmartObjectLayer* newSmartObject(int w, int h)
{
    auto* so = new SmartObjectLayer;
    so->SetSourcePlane(TestSupport::rgbaPlane(w, h, {0, 0, w, h}));
    return so;
}

} // namespace

TEST(LayerTransforms, SmartObjectMoveByZeroChangesNothing)
{
    SmartObjectLayer::ptr_t so(newSmartObject(16, 16));
    Selection::ptr_t mask(new Selection);
    so.data()->FiltersForEdit().push_back({mask, 1, false, {}, {}, {}, {}});
    so.data()->SetFlags(0);
    so.data()->MoveBy(0, 0);
    EXPECT_EQ(so->GetFlags(), 0u);
    EXPECT_EQ(so->Filters()[0].mask.get(), mask.get());

    so.data()->MoveBy(3, -2);
    EXPECT_EQ(so->GetOffset(), (DPoint{3, -2}));
    EXPECT_EQ(so->TransformedOrigin(), (DPoint{3, -2}));
    EXPECT_TRUE(so->GetFlags() & Layer::ContentToFit);
    // The mask shared with the earlier state stays where it was.
    EXPECT_EQ(mask->GetOffset(), (DPoint{0, 0}));
    EXPECT_EQ(so->Filters()[0].mask->GetOffset(), (DPoint{3, -2}));
}

TEST(LayerTransforms, SmartObjectPlacementDirectRotatedAndDecomposed)
{
    const SmartObjectLayer::ptr_t source(newSmartObject(40, 20));

    // Direct mode takes the record's parameters as they are.
    DataStorage::tBufferMgr<DataStorage::PixelPlane> buffers;
    buffers.GetBuffer("DirectXForm", 1, true)[0] = 1;
    sXForm direct;
    direct.angle = 12;
    direct.scaleX = 2;
    direct.shearX = 0.1;
    direct.SetGeometry(DPoint{0, 0}, DPoint{40, 20});
    SmartObjectLayer::ptr_t a(source->Clone());
    a.data()->ApplyTransform(source.get(), direct, ISize{100, 100}, &buffers, 0, nullptr);
    EXPECT_FLOAT_EQ(a->Placement().angle, 12);
    EXPECT_EQ(a->Placement().scaleX, 2);
    EXPECT_EQ(a->Placement().shearX, 0.1);

    // A pure rotation adds to the angle.
    sXForm turn;
    turn.angle = 30;
    turn.SetGeometry(DPoint{0, 0}, DPoint{40, 20});
    SmartObjectLayer::ptr_t b(source->Clone());
    b.data()->ApplyTransform(source.get(), turn, ISize{100, 100}, nullptr, 0, nullptr);
    EXPECT_FLOAT_EQ(b->Placement().angle, 30);
    EXPECT_EQ(b->Placement().scaleX, 1);
    // The content is the resampled source at the transformed box.
    EXPECT_EQ(b->GetPixels().get(), b->TransformedPlane().get());
    EXPECT_NE(b->TransformedPlane().get(), b->SourcePlane().get());
    const DRect box = turn.matrix.mapRect(DRect{0, 0, 40, 20});
    EXPECT_EQ(b->GetOffset(), (DPoint{std::floor(box.left), std::floor(box.top)}));
    EXPECT_EQ(b->TransformedPlane()->width(), int(std::ceil(box.right) - std::floor(box.left)));

    // Anything else is decomposed: the placement rebuilds the same box.
    SmartObjectLayer::ptr_t c(source->Clone());
    c.data()->ApplyTransform(source.get(), direct, ISize{100, 100}, nullptr, 0, nullptr);
    EXPECT_NEAR(c->Placement().angle, 12, 1e-4);
    EXPECT_NEAR(c->Placement().scaleX, 2, 1e-9);
    EXPECT_NEAR(c->Placement().shearX, 0.1, 1e-9);
    const DRect placed = c->Placement().MapRect(DRect{0, 0, 40, 20});
    const DRect expected = direct.MapRect(DRect{0, 0, 40, 20});
    EXPECT_NEAR(placed.left, expected.left, 1e-9);
    EXPECT_NEAR(placed.bottom, expected.bottom, 1e-9);

    // A plain stretch is no rotation: the scale stays in the placement.
    sXForm stretch;
    stretch.scaleX = 2;
    stretch.SetGeometry(DPoint{0, 0}, DPoint{40, 20});
    SmartObjectLayer::ptr_t e(source->Clone());
    e.data()->ApplyTransform(source.get(), stretch, ISize{100, 100}, nullptr, 0, nullptr);
    EXPECT_NEAR(e->Placement().angle, 0, 1e-4);
    EXPECT_NEAR(e->Placement().scaleX, 2, 1e-9);
    EXPECT_NEAR(e->Placement().scaleY, 1, 1e-9);

    // A cancel leaves the object as it was.
    SmartObjectLayer::ptr_t d(source->Clone());
    DataStorage::ProgressData progress;
    progress.cancel();
    d.data()->ApplyTransform(source.get(), turn, ISize{100, 100}, nullptr, 0, &progress);
    EXPECT_EQ(d->Placement().angle, 0);
    EXPECT_EQ(d->GetPixels().get(), source->SourcePlane().get());
    EXPECT_EQ(d->GetFlags(), source->GetFlags());
}

namespace {

template <class T> T valueAt(const DataChannel& c, int x, int y)
{
    T v{};
    c.isUniform(IRect{x, y, x + 1, y + 1}, &v);
    return v;
}

// The record of a scale by s about the centre of content of size (w, h)
// whose box starts at (x, y).
sXForm scaleRecord(double s, double x, double y, double w, double h)
{
    sXForm r;
    r.scaleX = s;
    r.scaleY = s;
    r.SetGeometry(DPoint{x, y}, DPoint{w, h});
    return r;
}

} // namespace

// The flags choose the resampler: 0x1 or 0x400 nearest (only source values),
// else 0x800 bilinear (values in between, never beyond), else bicubic (which
// overshoots a sharp step).
TEST(LayerTransforms, FlagsChooseTheResampler)
{
    const int w = 16, h = 16;
    const PlanePtr plane = TestSupport::rgbaPlane(w, h, IRect{0, 0, w, h});
    const std::uint8_t dark = 40, light = 200;
    plane.data()->getWritableChannel(kChRed)->fillRect({0, 0, 8, h}, &dark);
    plane.data()->getWritableChannel(kChRed)->fillRect({8, 0, w, h}, &light);
    enum Kind { Nearest, Bilinear, Bicubic };
    const struct {
        std::uint32_t flags;
        Kind kind;
    } cases[] = {{0x1, Nearest}, {0x400, Nearest}, {0xC01, Nearest}, {0x800, Bilinear}, {0x0, Bicubic}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        Layer::ptr_t source(newRaster(plane, 0, 0));
        Layer::ptr_t layer(source->Clone());
        layer.data()->ApplyTransform(source.get(), scaleRecord(2, 0, 0, w, h), ISize{64, 64}, nullptr, c.flags,
                                     nullptr);
        const DataStorage::PixelPlane& out = *layer->GetPixels();
        int between = 0, beyond = 0;
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x) {
                if (sampleAt(*out.getChannel(kChAlpha), x, y) != 255)
                    continue;
                const int v = sampleAt(*out.getChannel(kChRed), x, y);
                between += v > dark && v < light;
                beyond += v < dark || v > light;
            }
        EXPECT_EQ(between > 0, c.kind != Nearest);
        EXPECT_EQ(beyond > 0, c.kind == Bicubic);
    }
}

// A move record placed over content that sits away from the origin moves
// it by the record's own translation only.
TEST(LayerTransforms, PlacedMoveRecordMovesByItsDelta)
{
    const int w = 50, h = 40;
    const PlanePtr plane = patternPlane(w, h);
    Layer::ptr_t source(newRaster(plane, 30, 20));
    Layer::ptr_t layer(source->Clone());
    sXForm r;
    r.SetGeometry(DPoint{30, 20}, DPoint{w, h});
    r.translation.x += 10;
    r.translation.y += 5;
    r.UpdateMatrix();
    layer.data()->ApplyTransform(source.get(), r, ISize{200, 200}, nullptr, 0x1, nullptr);
    const DPoint o = layer->GetOffset();
    ASSERT_EQ(o.x, std::floor(o.x));
    ASSERT_EQ(o.y, std::floor(o.y));
    const DataStorage::PixelPlane& out = *layer->GetPixels();
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            wrong += sampleAt(*out.getChannel(kChRed), 40 + x - int(o.x), 25 + y - int(o.y)) != patternAt(x, y, 0);
    EXPECT_EQ(wrong, 0);
}

// Doubling content whose new box starts off the tile grid, at (10, 3): each
// source pixel becomes the 2x2 block at twice its place from that corner.
TEST(LayerTransforms, ScaledContentLandsAtItsPlaceOffTheGrid)
{
    const int w = 20, h = 10;
    const PlanePtr plane = patternPlane(w, h);
    Layer::ptr_t source(newRaster(plane, 10, 3));
    Layer::ptr_t layer(source->Clone());
    layer.data()->ApplyTransform(source.get(), scaleRecord(2, 10, 3, w, h), ISize{200, 200}, nullptr, 0x1, nullptr);
    const DPoint o = layer->GetOffset();
    ASSERT_EQ(o.x, std::floor(o.x));
    ASSERT_EQ(o.y, std::floor(o.y));
    const DataStorage::PixelPlane& out = *layer->GetPixels();
    int wrong = 0;
    for (int y = 0; y < 2 * h; ++y)
        for (int x = 0; x < 2 * w; ++x)
            wrong += sampleAt(*out.getChannel(kChRed), 10 + x - int(o.x), 3 + y - int(o.y)) !=
                     patternAt(x / 2, y / 2, 0);
    EXPECT_EQ(wrong, 0);
}

// Selections of every element type follow a resampling transform.
TEST(LayerTransforms, SelectionsOfEveryElementTypeResample)
{
    const std::uint8_t full8 = 255;
    const std::uint16_t full16 = 65535;
    const float fullFloat = 1.0f;
    const struct {
        int type;
        const void* full;
    } cases[] = {{DataStorage::kTypeUInt8, &full8},
                 {DataStorage::kTypeUInt16, &full16},
                 {DataStorage::kTypeFloat, &fullFloat}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Selection::ptr_t source(new Selection);
        ChannelPtr channel = ChannelPtr::make(ISize{20, 10}, c.type);
        channel.data()->fillRect({2, 3, 12, 8}, c.full);
        source.data()->SetChannel(channel);
        Selection::ptr_t scaled(source->Clone());
        scaled.data()->SetFlags(0);
        ASSERT_TRUE(scaled.data()->ApplyTransform(source.get(), scaleRecord(2, 0, 0, 20, 10), nullptr, 0x1, nullptr));
        const DataChannel& out = *scaled->Channel();
        ASSERT_EQ(out.type(), c.type);
        const DPoint o = scaled->GetOffset();
        // Source (5, 5) lands at (10, 10) to (12, 12), source (1, 5) at (2, 10).
        const int x = 11 - int(o.x), y = 11 - int(o.y);
        if (c.type == DataStorage::kTypeUInt8)
            EXPECT_EQ(valueAt<std::uint8_t>(out, x, y), full8);
        else if (c.type == DataStorage::kTypeUInt16)
            EXPECT_EQ(valueAt<std::uint16_t>(out, x, y), full16);
        else
            EXPECT_EQ(valueAt<float>(out, x, y), fullFloat);
        EXPECT_TRUE(scaled->GetFlags() & Selection::Changed);
    }
}

// A quarter turn of a smart object keeps every source pixel: the transformed
// plane holds the same red and alpha sums. A further turn adds its angle to
// the placement's.
TEST(LayerTransforms, SmartObjectQuarterTurnKeepsEveryPixel)
{
    const int w = 40, h = 20;
    auto* raw = new SmartObjectLayer;
    raw->SetSourcePlane(patternPlane(w, h));
    const SmartObjectLayer::ptr_t source(raw);
    auto sums = [](const DataStorage::PixelPlane& p) {
        long red = 0, alpha = 0;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) {
                red += sampleAt(*p.getChannel(kChRed), x, y);
                alpha += sampleAt(*p.getChannel(kChAlpha), x, y);
            }
        return std::make_pair(red, alpha);
    };
    sXForm turn;
    turn.angle = 90;
    turn.SetGeometry(DPoint{7, 3}, DPoint{w, h});
    SmartObjectLayer::ptr_t turned(source->Clone());
    turned.data()->ApplyTransform(source.get(), turn, ISize{100, 100}, nullptr, 0x1, nullptr);
    EXPECT_EQ(sums(*turned->TransformedPlane()), sums(*source->SourcePlane()));

    sXForm more;
    more.angle = 30;
    more.SetGeometry(DPoint{0, 0}, DPoint{h, w});
    SmartObjectLayer::ptr_t again(turned->Clone());
    again.data()->ApplyTransform(turned.get(), more, ISize{100, 100}, nullptr, 0x1, nullptr);
    EXPECT_FLOAT_EQ(again->Placement().angle, 120);
}

// A turn with perspective is no pure rotation: the placement is decomposed
// and rebuilds the box of the edit.
TEST(LayerTransforms, SmartObjectTurnWithPerspectiveRebuildsTheEditBox)
{
    auto* raw = new SmartObjectLayer;
    raw->SetSourcePlane(TestSupport::rgbaPlane(40, 20, {0, 0, 40, 20}));
    const SmartObjectLayer::ptr_t source(raw);
    sXForm edit;
    edit.angle = 30;
    edit.perspectiveX = 0.004;
    edit.SetGeometry(DPoint{0, 0}, DPoint{40, 20});
    SmartObjectLayer::ptr_t so(source->Clone());
    so.data()->ApplyTransform(source.get(), edit, ISize{100, 100}, nullptr, 0, nullptr);
    EXPECT_NEAR(so->Placement().perspectiveX, 0.004, 1e-4);
    const DRect placed = so->Placement().MapRect(DRect{0, 0, 40, 20});
    const DRect expected = edit.MapRect(DRect{0, 0, 40, 20});
    EXPECT_NEAR(placed.left, expected.left, 1e-3);
    EXPECT_NEAR(placed.top, expected.top, 1e-3);
    EXPECT_NEAR(placed.right, expected.right, 1e-3);
    EXPECT_NEAR(placed.bottom, expected.bottom, 1e-3);
}

// In direct mode a filter mask follows the change of placement: a record
// that moves the object by (10, 5) moves the mask by (10, 5).
TEST(LayerTransforms, SmartObjectFilterMaskFollowsADirectMove)
{
    auto* raw = new SmartObjectLayer;
    raw->SetSourcePlane(TestSupport::rgbaPlane(40, 20, {0, 0, 40, 20}));
    Selection::ptr_t mask(new Selection);
    ChannelPtr channel = ChannelPtr::make(ISize{40, 20}, DataStorage::kTypeUInt8);
    const std::uint8_t full = 255;
    channel.data()->fillRect({2, 3, 12, 8}, &full);
    mask.data()->SetChannel(channel);
    raw->FiltersForEdit().push_back({mask, 1, false, {}, {}, {}, {}});
    const SmartObjectLayer::ptr_t source(raw);

    DataStorage::tBufferMgr<DataStorage::PixelPlane> buffers;
    buffers.GetBuffer("DirectXForm", 1, true)[0] = 1;
    sXForm moved;
    moved.SetGeometry(DPoint{10, 5}, DPoint{40, 20});
    SmartObjectLayer::ptr_t so(source->Clone());
    so.data()->ApplyTransform(source.get(), moved, ISize{100, 100}, &buffers, 0x1, nullptr);
    const Selection& out = *so->Filters()[0].mask;
    const DPoint o = out.GetOffset();
    EXPECT_EQ(sampleAt(*out.Channel(), 12 - int(o.x), 8 - int(o.y)), 255);
    EXPECT_EQ(sampleAt(*out.Channel(), 21 - int(o.x), 12 - int(o.y)), 255);
    EXPECT_EQ(sampleAt(*out.Channel(), 11 - int(o.x), 8 - int(o.y)), 0);
    EXPECT_EQ(sampleAt(*out.Channel(), 12 - int(o.x), 7 - int(o.y)), 0);
    // The mask the earlier state holds stays where it was.
    EXPECT_EQ(sampleAt(*mask->Channel(), 2, 3), 255);
    EXPECT_EQ(mask->GetOffset(), (DPoint{0, 0}));
}
