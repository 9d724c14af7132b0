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
    so.data()->FiltersForEdit().push_back({mask, 1, false});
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

    // A cancel leaves the object as it was.
    SmartObjectLayer::ptr_t d(source->Clone());
    DataStorage::ProgressData progress;
    progress.cancel();
    d.data()->ApplyTransform(source.get(), turn, ISize{100, 100}, nullptr, 0, &progress);
    EXPECT_EQ(d->Placement().angle, 0);
    EXPECT_EQ(d->GetPixels().get(), source->SourcePlane().get());
    EXPECT_EQ(d->GetFlags(), source->GetFlags());
}
