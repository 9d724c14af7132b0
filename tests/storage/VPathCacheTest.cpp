// The toolkit path cached by a vector path, and the transforms that keep it
// up to date.

#include "storage/VPath.h"
#include "storage/VPathCache.h"

#include <gtest/gtest.h>

using namespace Orvik::DataStorage;
using Orvik::DPoint;
using Orvik::DRect;
using Orvik::SharedPtr;
using Orvik::Detail::Matrix3x3;

namespace {

// Eight nodes: a closed outline with one cubic, then an open line. Tests rely on node 1 being (10,
// 0) and on the last point being (30, 20).
VPath sample()
{
    VPath p;
    p.moveTo(0, 0);
    p.lineTo(10, 0);
    p.cubicTo({12, 2}, {12, 8}, {10, 10});
    p.lineTo(0, 0);
    p.moveTo(20, 20);
    p.lineTo(30, 20);
    return p;
}

// The toolkit path the nodes stand for, built independently.
QPainterPath expectedPath(const VPath& p)
{
    QPainterPath q;
    q.setFillRule(p.testFlag(VPath::WindingFill) ? Qt::WindingFill : Qt::OddEvenFill);
    const auto& n = p.nodes();
    for (std::size_t i = 0; i < n.size(); ++i) {
        if (n[i].type == VPath::MoveTo)
            q.moveTo(n[i].x, n[i].y);
        else if (n[i].type == VPath::LineTo)
            q.lineTo(n[i].x, n[i].y);
        else if (n[i].type == VPath::CurveTo) {
            // A cubic takes three nodes, the first control point carrying the type. The loop's own
            // increment steps over one, so two more are added here.
            q.cubicTo(n[i].x, n[i].y, n[i + 1].x, n[i + 1].y, n[i + 2].x, n[i + 2].y);
            i += 2;
        }
    }
    return q;
}

void expectSamePath(const QPainterPath& a, const QPainterPath& b)
{
    // A fatal check, so the loop below never asks b for an element it lacks. It leaves only this
    // helper, not the calling test.
    ASSERT_EQ(a.elementCount(), b.elementCount());
    EXPECT_EQ(a.fillRule(), b.fillRule());
    for (int i = 0; i < a.elementCount(); ++i) {
        EXPECT_EQ(a.elementAt(i).type, b.elementAt(i).type) << i;
        EXPECT_NEAR(a.elementAt(i).x, b.elementAt(i).x, 1e-9) << i;
        EXPECT_NEAR(a.elementAt(i).y, b.elementAt(i).y, 1e-9) << i;
    }
}

} // namespace

TEST(VPathCacheTest, BuiltOnDemandAndHeld)
{
    VPath p = sample();
    // Stamp 0 means that no cache is held; a built cache has a nonzero stamp.
    EXPECT_EQ(p.cacheStamp(), 0);
    const VPath::CachePtr c = p.cache();
    EXPECT_NE(c->stamp, 0);
    EXPECT_EQ(p.cacheStamp(), c->stamp);
    EXPECT_EQ(p.cache(), c);
    expectSamePath(c->path, expectedPath(p));
    // The fill rule is part of the cached toolkit path, so changing it must drop the cache
    // although no node moves.
    p.setWindingFill(true);
    EXPECT_EQ(p.cacheStamp(), 0);
    EXPECT_EQ(p.cache()->path.fillRule(), Qt::WindingFill);
}

TEST(VPathCacheTest, ChangesDropTheCache)
{
    struct Case {
        const char* what;
        void (*change)(VPath&);
        bool drops;
    };
    // The cases that keep the cache either set what a new path already has (Add, odd-even), add a
    // line to the current last point (30, 20), or touch data the toolkit path does not contain.
    const Case cases[] = {
        {"lineTo", [](VPath& p) { p.lineTo(40, 40); }, true},
        {"moveTo", [](VPath& p) { p.moveTo(40, 40); }, true},
        {"clear", [](VPath& p) { p.clear(); }, true},
        {"mode", [](VPath& p) { p.setMode(VPath::Intersect); }, true},
        {"same mode", [](VPath& p) { p.setMode(VPath::Add); }, false},
        {"same fill rule", [](VPath& p) { p.setOddEvenFill(true); }, false},
        {"bounds dirty", [](VPath& p) { p.setBoundsDirty(true); }, true},
        {"degenerate lineTo", [](VPath& p) { p.lineTo(30, 20); }, false},
        {"name", [](VPath& p) { p.setName(QStringLiteral("n")); }, false},
        {"group", [](VPath& p) { p.setGroup(3); }, false},
    };
    for (const Case& c : cases) {
        VPath p = sample();
        // The returned pointer is a temporary, so from here on the path itself is what keeps the
        // cache alive.
        const std::int32_t stamp = p.cache()->stamp;
        c.change(p);
        EXPECT_EQ(p.cacheStamp(), c.drops ? 0 : stamp) << c.what;
    }
}

TEST(VPathCacheTest, CopiesShareTheCacheUntilOneChanges)
{
    VPath a = sample();
    a.setName(QStringLiteral("outline"));
    a.setGroup(4);
    a.setMode(VPath::Subtract);
    a.boundingRect(); // current bounds: translate moves the cache instead of dropping it
    const VPath::CachePtr c = a.cache();
    VPath b(a);
    // The tag identifies the object and is not carried over, unlike name, group, mode, flags and
    // cache.
    EXPECT_NE(a.tag(), b.tag());
    EXPECT_EQ(b.cache(), c);
    EXPECT_EQ(b.name(), QStringLiteral("outline"));
    EXPECT_EQ(b.group(), 4);
    EXPECT_EQ(b.mode(), VPath::Subtract);
    EXPECT_EQ(b.flags(), a.flags());

    // The cache has other holders here, a and c, so moving it in place would shift their path too.
    b.translate({5, 0});
    EXPECT_EQ(a.cache(), c);
    expectSamePath(c->path, expectedPath(a)); // the shared cache was copied, not moved
    EXPECT_NE(b.cacheStamp(), c->stamp);
    expectSamePath(b.cache()->path, expectedPath(b));

    // Through the copy-on-write pointer.
    SharedPtr<VPath> s1(new VPath(a));
    SharedPtr<VPath> s2 = s1;
    // The object is shared by s1 and s2, so detach gives s2 its own copy before the line is added.
    s2.detach()->lineTo(1, 1);
    EXPECT_NE(s1, s2);
    EXPECT_EQ(s1->nodes().size(), a.nodes().size());
}

TEST(VPathCacheTest, TranslateKeepsBoundsAndCacheCurrent)
{
    VPath p = sample();
    const DRect b = p.boundingRect();
    const std::int32_t stamp = p.cache()->stamp;
    p.translate({3, -2});
    EXPECT_EQ(p.boundingRect(), b.translated(3, -2));
    EXPECT_EQ(p.nodes()[0].point(), (DPoint{3, -2}));
    EXPECT_NE(p.cacheStamp(), 0);
    // A moved cache gets a new stamp, so whoever remembered the old one can tell that the path
    // changed.
    EXPECT_NE(p.cacheStamp(), stamp);
    expectSamePath(p.cache()->path, expectedPath(p));

    // Within the fuzz: nothing at all.
    const std::int32_t s2 = p.cacheStamp();
    p.translate({kPathEpsilon / 2, 0});
    EXPECT_EQ(p.cacheStamp(), s2);
    EXPECT_EQ(p.nodes()[0].point(), (DPoint{3, -2}));

    // A point keeps an extent, and so its node, when moved far.
    VPath point;
    // The box of a lone point reaches only to the next double after 5. Adding 1000 to both edges
    // would round both to 1005 and leave an empty box, so the extent has to be made anew after the
    // move.
    point.moveTo(5, 5);
    point.boundingRect();
    point.translate({1000, 1000});
    EXPECT_TRUE(point.contains({1005, 1005}));

    // Without current bounds the cache is dropped instead.
    p.setBoundsDirty(true);
    p.cache();
    p.translate({1, 1});
    EXPECT_EQ(p.cacheStamp(), 0);
    // The sum of the moves (3, -2) and (1, 1); the one within the fuzz left nothing behind.
    EXPECT_EQ(p.boundingRect(), b.translated(4, -1));
}

TEST(VPathCacheTest, Transform)
{
    const Matrix3x3 scale = Matrix3x3::scaling(2, 3);
    VPath p = sample();
    p.setName(QStringLiteral("kept"));
    p.boundingRect();
    p.cache();
    p.transform(Matrix3x3::translation(1, 1), true);
    EXPECT_EQ(p.name(), QStringLiteral("kept")); // a pure translation keeps the name
    EXPECT_EQ(p.nodes()[0].point(), (DPoint{1, 1}));

    const std::int32_t stamp = p.cacheStamp();
    // With false the name survives even a scaling; the same matrix with true clears it further
    // down.
    p.transform(scale, false);
    EXPECT_EQ(p.name(), QStringLiteral("kept"));
    // Node 1 started at (10, 0), was moved to (11, 1) and is then scaled by 2 and 3.
    EXPECT_EQ(p.nodes()[1].point(), (DPoint{22, 3}));
    EXPECT_FALSE(p.testFlag(VPath::BoundsDirty)); // recomputed at once
    VPath fresh(p);
    // Forces the copy to measure its nodes again, so the comparison does not merely repeat the
    // stored bounds.
    fresh.setBoundsDirty(true);
    EXPECT_EQ(p.boundingRect(), fresh.boundingRect());
    EXPECT_NE(p.cacheStamp(), stamp);
    expectSamePath(p.cache()->path, expectedPath(p));

    p.transform(scale, true);
    EXPECT_TRUE(p.name().isEmpty());

    // Projective: divided by w.
    VPath q;
    q.moveTo(2, 4);
    // The last matrix entry makes w = 2 for every point, so (2, 4) becomes (1, 2).
    q.transform(Matrix3x3(1, 0, 0, 0, 1, 0, 0, 0, 2), false);
    EXPECT_EQ(q.nodes()[0].point(), (DPoint{1, 2}));
}
