/*
 * Checks how a path outline is turned into an 8-bit coverage mask, and how that mask follows edits
 * to the path. The helpers build a path from one rectangle and a position, without drawing it.
 * Edits then go through DataForEdit().detach(), and UpdateMask has to run afterwards before the
 * pixels, the mask size or MaskBounds reflect them. Several tests keep a second handle to the path
 * or its mask, to show that an edit leaves the state seen through that handle unchanged.
 */
#include "document/DocPath.h"
#include "document/DocumentData.h"
#include "document/RasterLayer.h"
#include "document/layers/RenderSupport.h"
#include "storage/PixelTransfer.h"
#include "storage/Region.h"
#include "storage/VPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Orvik;
using Orvik::Document::DocPath;
namespace XFormUtils = Orvik::Document::XFormUtils;

namespace {

using PathPtr = DataStorage::VPaths::PathPtr;

SharedPtr<DataStorage::VPaths> rectPaths(const DRect& r)
{
    auto paths = SharedPtr<DataStorage::VPaths>::make();
    PathPtr p = PathPtr::make();
    p.data()->setRect(r);
    paths.data()->paths().push_back(p);
    return paths;
}

// Returns a path whose outline and position are set but whose mask is not drawn yet; a caller that
// wants pixels must run UpdateMask itself.
DocPath::ptr_t pathWith(const DRect& r, DPoint position)
{
    DocPath::ptr_t path = DocPath::ptr_t::make();
    DocPath::sDataHolder* d = path.data()->DataForEdit().detach();
    d->paths = rectPaths(r);
    d->position = position;
    return path;
}

// The rows are packed with a stride equal to the mask width, so pixel (x, y) is found at y * width
// + x.
std::vector<std::uint8_t> maskBytes(const DataStorage::DataChannel& mask)
{
    std::vector<std::uint8_t> out(std::size_t(mask.width()) * std::size_t(mask.height()));
    DataStorage::getData(mask, mask.rect(), out.data(), unsigned(mask.width()));
    return out;
}

// Length shared by the intervals a0..a1 and b0..b1, or 0 when they lie apart. The product of the x
// and y overlaps is the share of a pixel that a rectangle covers.
double overlap(double a0, double a1, double b0, double b1)
{
    return std::max(0.0, std::min(a1, b1) - std::max(a0, b0));
}

} // namespace

TEST(DocPath, NewPathHasNoTransformAndNoMaskBounds)
{
    // No UpdateMask has run here, so MaskBounds must also cope with a path that was never drawn.
    DocPath path;
    const XFormUtils::sXForm t = path.data->GetTransform();
    EXPECT_EQ(t.size.x, 0);
    EXPECT_EQ(t.size.y, 0);
    EXPECT_TRUE(path.MaskBounds().isEmpty());
}

TEST(DocPath, SquareMaskCoversTheExactAreaAtItsFractionalPosition)
{
    DocPath::ptr_t path = pathWith(DRect{0, 0, 10, 10}, DPoint{5.5, 7.25});
    path.data()->DataForEdit().detach()->UpdateMask();
    const DataStorage::DataChannel& mask = *path->data->mask;
    ASSERT_EQ(mask.width(), 64);
    ASSERT_EQ(mask.height(), 64);
    // Mask pixel (0, 0) is document (5, 7): the square spans x 0.5..10.5, y 0.25..10.25 there.
    const std::vector<std::uint8_t> bytes = maskBytes(mask);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            // Pixel (0, 0) is covered 0.5 across and 0.75 down, which gives 255 * 0.375 = 95.6; a
            // pixel well inside gives 255. The tolerance of 2 levels leaves room for rounding in
            // the rasterizer.
            const double exact = 255 * overlap(x, x + 1, 0.5, 10.5) * overlap(y, y + 1, 0.25, 10.25);
            ASSERT_NEAR(bytes[std::size_t(y) * 64 + std::size_t(x)], exact, 2.0) << x << ',' << y;
        }
    // The bounds include partly covered pixels: the edges at 10.5 and 10.25 both round out to 11.
    EXPECT_EQ(path->MaskBounds(), (IRect{0, 0, 11, 11}));
}

// A mask larger than the scratch image is drawn in pieces; every piece,
// the short ones at the right and bottom too, covers its own area.
TEST(DocPath, MaskWiderThanTheScratchImageIsDrawnPieceByPiece)
{
    const int limit = Document::Detail::ScratchImageLimit();
    // The limit is shared by the whole process, so it is put back right after drawing. A failing
    // ASSERT below returns from the test at once and would otherwise leave 256 in force for later
    // tests.
    Document::Detail::SetScratchImageLimit(256);
    DocPath::ptr_t path = pathWith(DRect{0, 0, 600, 530}, DPoint{3.5, 2.25});
    path.data()->DataForEdit().detach()->UpdateMask();
    Document::Detail::SetScratchImageLimit(limit);
    const DataStorage::DataChannel& mask = *path->data->mask;
    // 604 and 533 are 3.5 + 600 and 2.25 + 530 rounded up. They are lower bounds only, since the
    // mask size is rounded up further.
    ASSERT_GE(mask.width(), 604);
    ASSERT_GE(mask.height(), 533);
    const std::vector<std::uint8_t> bytes = maskBytes(mask);
    int worst = 0;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            const double exact = 255 * overlap(x, x + 1, 0.5, 600.5) * overlap(y, y + 1, 0.25, 530.25);
            // The error is rounded to whole levels and only its maximum is kept; checking it
            // inside the loop makes the failure message name the first pixel that exceeds 2.
            worst = std::max(worst, int(std::lround(std::abs(bytes[std::size_t(y) * mask.width() + x] - exact))));
            ASSERT_LE(worst, 2) << x << ',' << y;
        }
    EXPECT_EQ(path->MaskBounds(), (IRect{0, 0, 601, 531}));
}

TEST(DocPath, MaskGrowsAndShrinksByTheSizeRule)
{
    DocPath::ptr_t path = pathWith(DRect{0, 0, 10, 10}, DPoint{0, 0});
    path.data()->DataForEdit().detach()->UpdateMask();
    EXPECT_EQ(path->data->mask->size(), (ISize{64, 64}));
    // Replacing the outline does not touch the mask; the size changes only at the next UpdateMask,
    // from 64 to 128 for a side of 100, the next multiple of 64.
    path.data()->DataForEdit().detach()->paths = rectPaths(DRect{0, 0, 100, 100});
    path.data()->DataForEdit().detach()->UpdateMask();
    EXPECT_EQ(path->data->mask->size(), (ISize{128, 128}));
    path.data()->DataForEdit().detach()->paths = rectPaths(DRect{0, 0, 10, 10});
    path.data()->DataForEdit().detach()->UpdateMask();
    EXPECT_EQ(path->data->mask->size(), (ISize{64, 64}));

    struct Case {
        ISize current, needed, expected;
    };
    // The ratio is current area over needed area: 192 * 64 / (150 * 60) = 1.37 keeps the larger
    // mask, while 192 * 64 / (100 * 60) = 2.05 drops it for the needed size rounded up to
    // multiples of 64.
    const Case cases[] = {
        {{192, 64}, {150, 60}, {192, 64}}, // ratio 1.37: kept
        {{192, 64}, {100, 60}, {128, 64}}, // ratio 2.05: shrinks
        {{0, 0}, {1, 1}, {64, 64}},
        {{64, 64}, {64, 10}, {64, 64}}, // not larger in both directions: needed, rounded up
        {{128, 128}, {11, 11}, {64, 64}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Document::Detail::FitRenderSize(c.current, c.needed), c.expected)
            << c.current.width << 'x' << c.current.height << " for " << c.needed.width << 'x'
            << c.needed.height;
}

TEST(DocPath, NormalizeMovesThePathsAndPlacesTheBox)
{
    // The box lands at record position + box corner, (15, 25); a starting
    // position already right on one axis must still move on the other.
    for (const DPoint start : {DPoint{0, 0}, DPoint{15, 0}, DPoint{0, 25}}) {
        DocPath::sDataHolder d;
        d.paths = rectPaths(DRect{5, 5, 15, 15});
        d.position = start;
        XFormUtils::sXForm record;
        record.SetGeometry(DPoint{10, 20}, DPoint{10, 10});
        d.Normalize(record);
        // The outline itself is shifted by (-5, -5) so that its box starts at the origin; the
        // removed corner moves into the position.
        EXPECT_EQ(d.paths->boundingRect(true), (DRect{0, 0, 10, 10}));
        EXPECT_EQ(d.position.x, 15) << "from " << start.x << ',' << start.y;
        EXPECT_EQ(d.position.y, 25) << "from " << start.x << ',' << start.y;
    }
}

TEST(DocPath, NoPathsClearsTheWholeMaskAndReportsIt)
{
    DocPath::ptr_t path = pathWith(DRect{0, 0, 30, 30}, DPoint{3, 3});
    path.data()->DataForEdit().detach()->UpdateMask();
    // This handle keeps the drawn mask shared, so clearing must happen in another channel for the
    // last check to find the old pixels.
    const SharedPtr<DataStorage::DataChannel> before = path->data->mask;
    DocPath::sDataHolder* d = path.data()->DataForEdit().detach();
    d->paths.detach()->paths().clear();
    DataStorage::Region changed;
    d->UpdateMask(&changed);
    // The reported change is the full 64 by 64 mask, not just the part the square had covered.
    EXPECT_TRUE(sameArea(changed, DataStorage::Region(IRect{0, 0, 64, 64})));
    EXPECT_TRUE(path->MaskBounds().isEmpty());
    // The earlier state keeps its pixels.
    EXPECT_FALSE(DataStorage::DataChannel::dataBounds(*before, before->rect()).isEmpty());
}

TEST(DocPath, TransformRendersAgainFromTheSourceAndTranslateOnlyMoves)
{
    DocPath::ptr_t source = pathWith(DRect{0, 0, 20, 10}, DPoint{10, 10});
    source.data()->DataForEdit().detach()->UpdateMask();
    XFormUtils::sXForm edit;
    edit.SetParams({90.f, 1, 1, 0, 0, 0, 0});
    edit.SetGeometry(DPoint{10, 10}, DPoint{20, 10});
    // The target starts out sharing the source's state; detach() gives it its own before the
    // transform writes to it.
    DocPath::ptr_t target = source;
    target.detach()->ApplyTransform(*source, edit, nullptr);
    const XFormUtils::sXForm t = target->data->GetTransform();
    EXPECT_NEAR(t.angle, 90.f, 1e-4);
    const IRect b = target->MaskBounds();
    // A quarter turn swaps 20 by 10 into 10 by 20; one pixel of slack allows for edges that land
    // between pixels.
    EXPECT_NEAR(b.width(), 10, 1);
    EXPECT_NEAR(b.height(), 20, 1);
    // The source is untouched.
    EXPECT_EQ(source->data->params.angle, 0.f);

    const SharedPtr<DataStorage::DataChannel> mask = target->data->mask;
    target.detach()->Translate(DPoint{3, 4});
    // The same channel pointer after the move shows that Translate changed the position without
    // drawing again.
    EXPECT_EQ(target->data->mask.get(), mask.get());
    EXPECT_NEAR(target->data->position.x, t.position.x + 3, 1e-9);
}

// Sizes from files are unbounded: a huge scale renders an empty mask at once.
TEST(DocPath, HostileGeometryLeavesAnEmptyMask)
{
    for (double scale : {1e9, double(NAN), double(INFINITY)}) {
        DocPath::ptr_t path = pathWith(DRect{0, 0, 10, 10}, DPoint{0, 0});
        // Drawing once at normal scale first means the empty result below must come from replacing
        // real coverage, not from a mask that was never filled.
        path.data()->DataForEdit().detach()->UpdateMask();
        DocPath::sDataHolder* d = path.data()->DataForEdit().detach();
        d->params.scaleX = scale;
        d->params.scaleY = scale;
        d->UpdateMask();
        EXPECT_TRUE(path->MaskBounds().isEmpty()) << scale;
        EXPECT_LE(path->data->mask->width(), 64);
    }
}

// A reader leaves a vector mask's paths with the position of the path origin
// and no coverage; the layer's first validation places and draws it.
TEST(DocPath, FirstValidationDrawsAVectorMaskAsRead)
{
    Document::DocumentData doc;
    doc.SetSize(100, 100);
    Document::RasterLayer layer;
    DocPath::ptr_t path = DocPath::ptr_t::make();
    DocPath::sDataHolder* d = path.data()->DataForEdit().detach();
    d->paths = rectPaths(DRect{5, 5, 15, 15});
    d->position = DPoint{10, 20};
    layer.SetVectorMask(path);
    const DocPath::ptr_t asRead = path;
    layer.Validate(doc, 0);
    // The mask is fetched from the layer again because validation gives the layer a state of its
    // own; the local handles still refer to the path as read. Its position becomes (10 + 5, 20 +
    // 5).
    const DocPath& mask = *layer.GetVectorMask();
    EXPECT_EQ(mask.data->position.x, 15);
    EXPECT_EQ(mask.data->position.y, 25);
    EXPECT_EQ(mask.MaskBounds(), (IRect{0, 0, 10, 10}));
    // The state that shared the path keeps it as it was.
    EXPECT_FALSE(asRead->data->mask);
}
