// Copies of shared document values, the default tests of blend-if, levels
// and curves parameters, and the history panel's square thumbnails.
#include "document/DocPath.h"
#include "document/HistoryThumbnail.h"
#include "document/LayerBlending.h"
#include "document/LayerKinds.h"
#include "document/adjustments/AdjustmentParams.h"
#include "document/effects/BaseEmboss.h"
#include "storage/VPath.h"
#include "storage/VPaths.h"

#include <QImage>
#include <QPixmap>
#include <QSize>

#include <gtest/gtest.h>

#include <memory>

using namespace Orvik;
using namespace Orvik::Document;
using Orvik::DataStorage::VPath;
using Orvik::DataStorage::VPaths;

namespace {

using PathPtr = SharedPtr<VPath>;

// A detach copies only when someone else holds the object. The sole holder gets its own address
// back and can edit in place.
TEST(ValueCopies, DetachingAnUnsharedPathKeepsItAndASharedOneCopiesIt)
{
    PathPtr a = PathPtr::make();
    a.data()->moveTo(1, 2);
    a.data()->lineTo(3, 4);
    const VPath* before = a.get();
    EXPECT_EQ(a.detach(), before);

    PathPtr b = a;
    VPath* copy = b.detach();
    ASSERT_NE(copy, before);
    // The copy is an object of its own, with a new tag and a count of one. The original drops back
    // to one as well, because the detaching pointer let go of it.
    EXPECT_NE(copy->tag(), before->tag());
    EXPECT_EQ(copy->refCount(), 1);
    EXPECT_EQ(before->refCount(), 1);
    copy->lineTo(5, 6);
    EXPECT_EQ(a->nodes().size(), 2u); // the other holder's path is untouched
    EXPECT_EQ(copy->nodes().size(), 3u);
}

// Copying a list is shallow: two lists then refer to one path, which is why its count is 2. An
// edit must therefore detach twice, first the list and then the path inside it.
TEST(ValueCopies, APathListCopySharesItsPathsUntilOneIsDetached)
{
    SharedPtr<VPaths> list = SharedPtr<VPaths>::make();
    list.data()->paths().push_back(VPaths::PathPtr::make());
    SharedPtr<VPaths> other = list;
    VPaths* copy = other.detach();
    ASSERT_NE(copy, list.get());
    ASSERT_EQ(copy->paths().size(), 1u);
    EXPECT_EQ(copy->paths()[0].get(), list->paths()[0].get());
    EXPECT_EQ(list->paths()[0]->refCount(), 2);
    // The detach happens in the copy's own slot, so the new node goes to a private path and the
    // first list's path stays empty.
    copy->paths()[0].detach()->moveTo(7, 7);
    EXPECT_TRUE(list->paths()[0]->nodes().empty());
}

// Detached holders get a fresh tag and count, copy plain values such as the position, and keep
// pointing to the same outline or plane. Inheriting the old count would leave a copy that is never
// released.
TEST(ValueCopies, DataHoldersOfPathsAndShapesStartANewLifeSharingTheirOutline)
{
    DocPath::DataPtr data = DocPath::DataPtr::make();
    data.data()->paths = SharedPtr<VPaths>::make();
    data.data()->position = DPoint{3, 4};
    DocPath::DataPtr held = data;
    auto* copy = held.detach();
    EXPECT_NE(copy->tag(), data->tag());
    EXPECT_EQ(copy->refCount(), 1);
    EXPECT_EQ(copy->paths.get(), data->paths.get());
    EXPECT_EQ(copy->position.y, 4);

    SharedPtr<ShapesLayer::sDataHolder> shapes = SharedPtr<ShapesLayer::sDataHolder>::make();
    shapes.data()->plane = PlanePtr::make(DataStorage::ChannelSet(0x201C), DataStorage::kTypeUInt8, ISize{8, 8});
    SharedPtr<ShapesLayer::sDataHolder> shapesHeld = shapes;
    auto* shapesCopy = shapesHeld.detach();
    EXPECT_NE(shapesCopy->tag(), shapes->tag());
    EXPECT_EQ(shapesCopy->plane.get(), shapes->plane.get());
}

// Cloning goes through the base class, so each kind is checked by effect name and by Qt class
// name; a clone built as the wrong kind would differ in at least one of them.
TEST(ValueCopies, EmbossKindsCloneToTheirOwnKindSharingCombiners)
{
    std::unique_ptr<BaseEmboss> kinds[] = {std::make_unique<Bevel>(), std::make_unique<Emboss>(),
                                           std::make_unique<Scarf>()};
    const char* names[] = {"Bevel", "Emboss", "Scarf"};
    for (int i = 0; i < 3; ++i) {
        BaseEmboss& e = *kinds[i];
        e.params.position = LayerEffect::Inside;
        LayerEffect::ptr_t clone(e.Clone());
        // The cast gives null for an object of another class, and the assertion below stops the
        // test before it is used.
        auto* c = qobject_cast<BaseEmboss*>(clone.data());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->GetName(), QString::fromLatin1(names[i]));
        EXPECT_STREQ(c->metaObject()->className(), e.metaObject()->className());
        EXPECT_NE(c->tag(), e.tag());
        EXPECT_EQ(c->refCount(), 1); // the slot's reference alone
        EXPECT_EQ(c->GetPosition(), int(LayerEffect::Inside));
        EXPECT_EQ(c->GetSecondCombiner().get(), e.params.shadowCombiner.get());
        EXPECT_EQ(c->GetCombiner().get(), e.GetCombiner().get());
        // The two combiners must also stay distinct, as a clone that stored one of them in both
        // places could not edit them separately.
        EXPECT_NE(c->GetSecondCombiner().get(), c->GetCombiner().get());
    }
}

// Move assignment treats the members differently: the contour name is exchanged, the point lists
// are taken and left empty, and the combiners are shared, so both sides still hold them
// afterwards.
TEST(ValueCopies, EmbossParametersMoveTheContourAndShareTheRest)
{
    BaseEmboss::EffectParams source;
    source.highlightCombiner = LayerCombiner::ptr_t(new LayerCombiner);
    source.shadowCombiner = LayerCombiner::ptr_t(new LayerCombiner);
    source.size = 17;
    source.contour.Name = QStringLiteral("Cone");
    source.contour.Points = {{0.f, 0.f}, {0.5f, 1.f}, {1.f, 1.f}};
    source.contour.Smooth = {1, 0, 1};
    BaseEmboss::EffectParams target;
    target.contour.Name = QStringLiteral("Ring");
    target = std::move(source);
    EXPECT_EQ(target.size, 17);
    EXPECT_EQ(target.contour.Name, QStringLiteral("Cone"));
    EXPECT_EQ(source.contour.Name, QStringLiteral("Ring")); // exchanged
    EXPECT_EQ(target.contour.Smooth.size(), 3u);
    EXPECT_TRUE(source.contour.Points.empty());
    EXPECT_TRUE(source.contour.Smooth.empty());
    EXPECT_EQ(target.shadowCombiner.get(), source.shadowCombiner.get());
    EXPECT_EQ(target.shadowCombiner->refCount(), 2);
}

TEST(ValueCopies, BlendIfRangesAreDefaultUntilAnyByteChanges)
{
    LayerCombinerFilter fresh;
    EXPECT_TRUE(fresh.IsDefault());
    // The object lives on the stack and no shared pointer has taken it, so its count is zero.
    EXPECT_EQ(fresh.refCount(), 0);
    EXPECT_EQ(fresh.parent(), nullptr);
    for (int ramp = 0; ramp < 2; ++ramp)
        for (int i = 0; i < 4; ++i) {
            LayerCombinerFilter f;
            std::uint8_t* bytes = ramp ? f.underlying : f.thisLayer;
            // Zero becomes 1 and any other value 254, so a byte of 0 or 255 moves by the smallest
            // possible step. Both ramps are tried byte by byte, which would expose a comparison
            // that skips one.
            bytes[i] = bytes[i] == 0 ? 1 : 254;
            EXPECT_FALSE(f.IsDefault()) << "ramp " << ramp << " byte " << i;
        }
}

TEST(ValueCopies, LevelsAreDefaultWithinOneMillionth)
{
    struct Case {
        LevelsParams p;
        bool isDefault;
    };
    // The second row is off by about 0.0000005 and still passes, which an exact comparison would
    // reject. The third is off by 0.00001, ten times the tolerance.
    const Case cases[] = {
        {{0, 1, 1, 0, 1}, true},
        {{0, 1, 1.0000005f, 0, 1}, true},
        {{0, 1, 1.00001f, 0, 1}, false},
        {{0.00001f, 1, 1, 0, 1}, false},
        {{0, 1, 1, 0, 0.99f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.p.isDefault(), c.isDefault) << c.p.gamma << " " << c.p.srcDark << " " << c.p.dstLight;
}

// The test looks at how the curve is described, not at its shape. In spline mode fewer than two
// points, or exactly the two corners, count as the identity; a middle point on the diagonal
// already does not. In the other mode the points are ignored and any filled table counts as a
// change, even one running straight from 0 to 1.
TEST(ValueCopies, CurvesAreTheIdentityWithoutABend)
{
    using Points = std::vector<std::pair<float, float>>;
    struct Case {
        int mode;
        Points points;
        std::vector<float> table;
        bool identity;
    };
    const Case cases[] = {
        {1, {{0, 0}, {1, 1}}, {}, true},
        {1, {{0, 0}, {0.5f, 0.5f}, {1, 1}}, {}, false},
        {1, {{0, 0.1f}, {1, 1}}, {}, false},
        {1, {}, {}, true},
        {1, {{0.3f, 0.7f}}, {}, true},
        {0, {{0, 0}, {0.5f, 0.9f}, {1, 1}}, {}, true},
        {0, {}, {0.f, 1.f}, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        CurvesParams p;
        p.splineMode = cases[i].mode != 0;
        p.points = cases[i].points;
        p.penValues = cases[i].table;
        EXPECT_EQ(p.isIdentity(), cases[i].identity) << "case " << i;
    }
}

TEST(HistoryThumbnail, FitSizeScalesTheLargerSideToTheSide)
{
    struct Case {
        QSize in;
        int side;
        QSize out;
    };
    // Small pictures are enlarged too, so 32 by 16 becomes 64 by 32. The shorter side is rounded:
    // 100 by 3 at side 50 gives 1.5, which becomes 2.
    const Case cases[] = {
        {{200, 100}, 64, {64, 32}}, {{64, 10}, 64, {64, 10}}, {{10, 64}, 64, {10, 64}},
        {{32, 16}, 64, {64, 32}},   {{100, 3}, 50, {50, 2}},  {{3, 200}, 100, {2, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitSize(c.in, c.side), c.out) << c.in.width() << "x" << c.in.height();
}

// A 64 by 32 picture in a 64 square leaves (64 - 32) / 2 = 16 rows free above and below, so it
// fills rows 16 to 47 and the rest stays transparent.
TEST(HistoryThumbnail, APictureIsCentredOnACheckerboardWithAnOutline)
{
    QImage image(64, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int x = 10; x < 20; ++x)
        image.setPixel(x, 10, 0xFFFF0000u);
    // The format behind a pixmap depends on the platform, so it is converted before single pixel
    // values are compared.
    const QImage square = MakeThumbnailPixmap(image, 64).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(square.size(), QSize(64, 64));
    for (int y : {0, 15, 48, 63})
        for (int x : {0, 31, 63})
            EXPECT_EQ(qAlpha(square.pixel(x, y)), 0) << x << "," << y;
    // The outline runs along the picture's edge rows and columns.
    const QRgb grey = QColor(Qt::darkGray).rgb();
    for (QPoint p : {QPoint(0, 16), QPoint(63, 16), QPoint(30, 16), QPoint(30, 47), QPoint(0, 30), QPoint(63, 30)})
        EXPECT_EQ(square.pixel(p), grey) << p.x() << "," << p.y();
    // Behind transparent image pixels the board shows, 2x2 cells.
    const QRgb a = square.pixel(4, 20), b = square.pixel(6, 20), c = square.pixel(4, 22);
    EXPECT_TRUE((a == 0xFFC0C0C0u && b == 0xFFFFFFFFu) || (a == 0xFFFFFFFFu && b == 0xFFC0C0C0u));
    EXPECT_EQ(c, b);
    EXPECT_EQ(square.pixel(5, 21), a);
    // Image row 10 appears at 16 + 10 = 26, and x is unchanged because the picture has the full
    // width.
    EXPECT_EQ(square.pixel(12, 26), 0xFFFF0000u);
}

// With no free margin the corner pixel keeps the picture's own colour instead of the outline grey.
// A picture one pixel high is not drawn at all, leaving the square transparent.
TEST(HistoryThumbnail, AFullSquarePictureHasNoOutlineAndAThinOneIsLeftOut)
{
    QImage full(64, 64, QImage::Format_ARGB32);
    full.fill(0xFF00FF00u);
    const QImage square = MakeThumbnailPixmap(full, 64).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(square.pixel(0, 0), 0xFF00FF00u);
    QImage line(64, 1, QImage::Format_ARGB32);
    line.fill(0xFF00FF00u);
    const QImage empty = MakeThumbnailPixmap(line, 64).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(empty.pixel(10, 32)), 0);
}

} // namespace
