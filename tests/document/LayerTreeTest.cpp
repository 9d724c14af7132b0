// Group search with detaching, the traversal order and its stop flag, and
// the mask bake at fractional offsets.
#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/LayerVisitor.h"
#include "document/RasterLayer.h"
#include "storage/Region.h"

#include "DocumentTestSupport.h"

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::Document;
using TestSupport::asGroup;
using TestSupport::group;
using TestSupport::rasterLayer;

namespace {

// root(1) { a(2) { b(3) { leaf(4) }, side(5) }, c(6) { other(7) } }
struct TreeFixture {
    // The ids follow the letters in tree order, so an id in a failure message leads straight to
    // its member. No id is 0, which leaves 0 free to mean "none" in the tests.
    Layer::ptr_t root = group(1), a = group(2), b = group(3), leaf = rasterLayer(4), side = rasterLayer(5),
                 c = group(6), other = rasterLayer(7);
    TreeFixture()
    {
        // The tree is filled from the deepest group up, so no group is edited after its handle has
        // been stored in a parent.
        asGroup(b)->ChildrenForEdit().push_back(leaf);
        asGroup(a)->ChildrenForEdit() = {b, side};
        asGroup(c)->ChildrenForEdit().push_back(other);
        asGroup(root)->ChildrenForEdit() = {a, c};
    }
};

// Writes one entry per callback, to be compared with a whole expected walk. VisitGroup is not
// overridden, so a group shows up only through its enter and leave entries.
class RecordingVisitor : public LayerVisitor {
public:
    using LayerVisitor::LayerVisitor;
    void EnterGroup(LayerGroup* g) override { log.push_back("enter " + std::to_string(g->GetId())); }
    void LeaveGroup(LayerGroup* g) override { log.push_back("leave " + std::to_string(g->GetId())); }
    void VisitRasterLayer(RasterLayer* l) override
    {
        log.push_back("visit " + std::to_string(l->GetId()));
        // The test comes after the entry is logged, so the stopping layer is still in the log.
        // With stopAt at 0 it never matches, since the fixture's ids start at 1.
        if (l->GetId() == stopAt)
            stop = true;
    }
    std::vector<std::string> log;
    std::uint32_t stopAt = 0;
};

} // namespace

TEST(LayerTree, FindLayerForEditDetachesExactlyThePath)
{
    TreeFixture t;
    // The document's own root slot: the fixture's references keep every
    // object shared, so a detach shows as a new object in the slot.
    Layer::ptr_t& found = t.root.data()->FindLayerForEdit(4);
    ASSERT_TRUE(found);
    EXPECT_EQ(found.get(), t.leaf.get()) << "the layer itself is left to the caller";
    const auto& top = asGroup(t.root)->Children();
    // The path to leaf 4 runs through 2 and 3. Both groups must have been replaced, or an edit of
    // the leaf would reach every other holder of them.
    EXPECT_NE(top[0].get(), t.a.get());
    // The walk continues through the new group in the slot, because t.a still names the old one.
    const auto& inA = static_cast<const LayerGroup*>(top[0].get())->Children();
    EXPECT_NE(inA[0].get(), t.b.get());
    // Detaching a group copies its child handles, so a sibling beside the path remains the same
    // shared object.
    EXPECT_EQ(inA[1].get(), t.side.get());
    EXPECT_EQ(top[1].get(), t.c.get());
    EXPECT_EQ(asGroup(t.c)->Children()[0].get(), t.other.get());
    // The originals are untouched.
    EXPECT_EQ(asGroup(t.a)->Children()[0].get(), t.b.get());

    // An unknown id yields an empty slot rather than an error, and so does 0.
    EXPECT_FALSE(t.root.data()->FindLayerForEdit(99));
    EXPECT_FALSE(t.root.data()->FindLayerForEdit(0));
    // Both failed searches had to look through c's subtree before giving up. A miss must not
    // detach the groups it passed, so c is still the fixture's own object.
    EXPECT_EQ(asGroup(t.root)->Children()[1].get(), t.c.get());
}

TEST(LayerTree, AcceptOrderAndStopFlag)
{
    // stopAt raises the flag from inside the walk, stopOnEntry before it begins. The two differ:
    // the first still leaves the open groups, the second logs nothing at all.
    struct Case {
        bool forward;
        std::uint32_t stopAt;
        bool stopOnEntry;
        std::vector<std::string> want;
    } cases[] = {
        {true,
         0,
         false,
         {"enter 1", "enter 2", "enter 3", "visit 4", "leave 3", "visit 5", "leave 2", "enter 6", "visit 7",
          "leave 6", "leave 1"}},
        {false,
         0,
         false,
         {"enter 1", "enter 6", "visit 7", "leave 6", "enter 2", "visit 5", "enter 3", "visit 4", "leave 3",
          "leave 2", "leave 1"}},
        // A child that stops: later children are skipped, every open group is left.
        {true, 4, false, {"enter 1", "enter 2", "enter 3", "visit 4", "leave 3", "leave 2", "leave 1"}},
        {true, 0, true, {}},
    };
    for (const Case& c : cases) {
        TreeFixture t;
        // The first argument only places the VisitGroup call before or after the children. This
        // visitor does not record that call, so either value gives the same log.
        RecordingVisitor v(true, c.forward);
        v.stopAt = c.stopAt;
        v.stop = c.stopOnEntry;
        t.root.data()->Accept(v);
        EXPECT_EQ(v.log, c.want) << "forward " << c.forward << " stop at " << c.stopAt;
    }
}

// The mask sits at floor(10.7) - floor(2.5), floor(3.2) - floor(1.9) =
// (8, 2) over the content.
TEST(LayerTree, MaskBakeAtFractionalOffsets)
{
    RasterLayer layer;
    layer.SetPixels(TestSupport::rgbaPlane(64, 64, {0, 0, 64, 64}));
    layer.SetOffset(2.5, 1.9);
    ChannelPtr mask = ChannelPtr::make(ISize{16, 16}, int(DataStorage::kTypeUInt8));
    const std::uint8_t full = 255;
    mask.data()->fillRect({0, 0, 16, 16}, &full);
    layer.SetMask(mask);
    layer.SetMaskOffset(IPoint{0, 0});
    layer.MoveMaskBy(10.7, 3.2);
    // The flag is cleared after all the set-up calls, so finding it set at the end can only be the
    // work of ApplyMask.
    layer.SetFlags(layer.GetFlags() & ~std::uint32_t(Layer::PositionChanged));
    layer.ApplyMask();
    const auto* alpha = layer.GetPixels()->getChannel(DataStorage::kChAlpha);
    // A 16 by 16 mask at (8, 2) ends at (24, 18), and no alpha may remain outside it. The vertical
    // offset tells the roundings apart: floor(3.2) - floor(1.9) is 2, while floor(3.2 - 1.9) would
    // be 1.
    EXPECT_EQ(DataStorage::DataChannel::dataBounds(*alpha, alpha->rect()), IRect(8, 2, 24, 18));
    EXPECT_EQ(layer.GetFlags() & Layer::PositionChanged, std::uint32_t(Layer::PositionChanged));
}

namespace {

// The simplest adjustment: inverts the colour channels it is asked for.
class InvertAdjustment : public Adjustment {
public:
    InvertAdjustment* Clone() const override { return new InvertAdjustment(*this); }
    void Reset() override {}
    int GetType() const override { return TypeInvert; }
    bool IsEqual(const Adjustment& other) const override
    {
        // The adjustment has no settings, so two objects of this class are equal and the type
        // check is the whole comparison.
        return dynamic_cast<const InvertAdjustment*>(&other);
    }
    void Apply(const DataStorage::PixelPlane& source, DataStorage::PixelPlane& destination,
               const DataStorage::ChannelRegion& dirty, DataStorage::ProgressData*, Buffers*) const override
    {
        for (int id : dirty.channels()) {
            // Ids above 12 are passed over, which leaves alpha, channel 13, as it was. Channels
            // absent from either plane are skipped too, so the calls below never go through a null
            // channel.
            if (id > 12 || !source.getChannel(id) || !destination.getWritableChannel(id))
                continue;
            for (const IRect& r : dirty.region(id).rects())
                for (int y = r.top; y < r.bottom; ++y)
                    for (int x = r.left; x < r.right; ++x) {
                        std::uint8_t v = 0;
                        // A one-pixel rectangle is uniform by nature, so this call serves as a
                        // pixel read into v. It reads a single byte, so the planes must hold 8-bit
                        // elements.
                        source.getChannel(id)->isUniform({x, y, x + 1, y + 1}, &v);
                        v = std::uint8_t(255 - v);
                        destination.getWritableChannel(id)->fillRect({x, y, x + 1, y + 1}, &v);
                    }
        }
    }
};

} // namespace

TEST(LayerTree, AdjustmentInterfaceDefaultsAndApply)
{
    InvertAdjustment a, b;
    // The class overrides none of the next three queries, so the answers are the defaults of the
    // interface.
    EXPECT_FALSE(a.AffectsAlpha());
    EXPECT_TRUE(a.HasEffect());
    EXPECT_TRUE(a.IsSupported(2));
    EXPECT_TRUE(a.IsEqual(b));
    DataStorage::ChannelSet set(0x1C);
    int type = DataStorage::kTypeUInt8;
    DataStorage::ProfileRef profile;
    // All three arguments are passed by reference for the adjustment to change. The default must
    // hand back what came in.
    a.GetWorkingFormat(set, type, profile);
    EXPECT_EQ(set, DataStorage::ChannelSet(0x1C));
    EXPECT_EQ(type, DataStorage::kTypeUInt8);

    const PlanePtr src = TestSupport::rgbaPlane(8, 8, {0, 0, 8, 8});
    // The destination starts as a copy of the source, so pixels outside the dirty region have a
    // known value after Apply.
    DataStorage::PixelPlane dst(*src);
    DataStorage::ChannelRegion dirty;
    // Bit 2 of the set is channel 2, so 0x4 asks for that channel alone, in a 2 by 2 square.
    dirty.add(DataStorage::ChannelSet(0x4), {2, 2, 4, 4});
    a.Apply(*src, dst, dirty, nullptr, nullptr);
    std::uint8_t v = 0;
    EXPECT_TRUE(dst.getChannel(2)->isUniform({2, 2, 4, 4}, &v));
    EXPECT_EQ(v, 255);
    EXPECT_TRUE(dst.getChannel(2)->isUniform({0, 0, 2, 2}, &v));
    EXPECT_EQ(v, 0);

    AdjustLayer layer;
    layer.SetAdjustment(Adjustment::ptr_t(new InvertAdjustment));
    EXPECT_EQ(layer.CreateUI(), nullptr);
}

TEST(LayerTree, PlaneForEditMarksThePosition)
{
    RasterLayer layer;
    layer.SetPixels(TestSupport::rgbaPlane(8, 8, {0, 0, 8, 8}));
    layer.SetFlags(layer.GetFlags() & ~std::uint32_t(Layer::PositionChanged));
    PlanePtr& slot = layer.PlaneForEdit();
    // The returned reference is the layer's own handle, so a plane put into it becomes what
    // GetPixels returns.
    EXPECT_EQ(slot.get(), layer.GetPixels().get());
    // Asking for the editable plane is enough to raise the flag, even though nothing has been
    // written yet.
    EXPECT_EQ(layer.GetFlags() & Layer::PositionChanged, std::uint32_t(Layer::PositionChanged));
}

// Each child's content rectangle moved by the floor of its offset, by hand:
// (10,10)-(20,20) at (-100.5, 3.5) lands on (-91,13)-(-81,23); the other at
// (0,0) keeps (0,0)-(5,5).
TEST(LayerTree, GroupBoundsUniteChildrenAtTheirOffsets)
{
    Layer::ptr_t g = group(1), moved = rasterLayer(2), still = rasterLayer(3);
    for (auto [slot, content] : {std::pair{&moved, IRect(10, 10, 20, 20)}, std::pair{&still, IRect(0, 0, 5, 5)}}) {
        auto* layer = static_cast<RasterLayer*>(slot->data());
        layer->SetPixels(TestSupport::rgbaPlane(32, 32, content));
        layer->SetFlags(layer->GetFlags() | 0x40);
    }
    // The negative fraction matters: floor gives -101 and a left edge of -91, while cutting toward
    // zero would give -100 and -90.
    moved.data()->SetOffset(-100.5, 3.5);
    asGroup(g)->ChildrenForEdit() = {moved, still};
    asGroup(g)->CalcBounds(nullptr);
    // The union covers the gap between the children: left min(-91, 0), top min(13, 0), right
    // max(-81, 5), bottom max(23, 5). CachedBounds reads what CalcBounds stored, so the
    // calculation has to come first.
    EXPECT_EQ(g->CachedBounds(), IRect(-91, 0, 5, 23));
}
