/*
 * Checks how a set of vector paths combines its members by add, subtract and intersect, and when
 * the combined result is kept or rebuilt. The helpers build small closed outlines and put them
 * into a shared set; the tests then probe the cached outline at points or compare its bounds.
 * Paths and sets sit behind shared pointers, and writes go through detach() so that other holders
 * keep their state. A test that holds on to a cache pointer can tell reuse from a rebuild by
 * identity.
 */
#include "storage/VPaths.h"
#include "storage/VPathCache.h"

#include <gtest/gtest.h>

using namespace Orvik::DataStorage;
using Orvik::DPoint;
using Orvik::DRect;
using Orvik::SharedPtr;
using PathPtr = VPaths::PathPtr;

namespace {

// The direction is meant for y growing downwards. With clockwise false the same corners run the
// other way round, which flips the sign the outline adds to a winding count.
PathPtr rect(double l, double t, double r, double b, std::int32_t mode = VPath::Add, bool clockwise = true,
             bool winding = true, std::int32_t group = 0)
{
    PathPtr p(new VPath);
    VPath* v = p.detach();
    v->setWindingFill(winding);
    v->setMode(mode);
    v->setGroup(group);
    v->moveTo(l, t);
    if (clockwise) {
        v->lineTo(r, t);
        v->lineTo(r, b);
        v->lineTo(l, b);
    } else {
        v->lineTo(l, b);
        v->lineTo(r, b);
        v->lineTo(r, t);
    }
    // The line back to the start gives each rectangle five elements, one move and four lines; the
    // element count in DisjointPathsAreAddedAsSubpaths depends on it.
    v->lineTo(l, t);
    return p;
}

SharedPtr<VPaths> makeSet(std::initializer_list<PathPtr> paths)
{
    SharedPtr<VPaths> s(new VPaths);
    for (const PathPtr& p : paths)
        s.detach()->paths().push_back(p);
    return s;
}

// The closed polygon through pts, winding fill.
PathPtr polygon(std::initializer_list<DPoint> pts, std::int32_t mode = VPath::Add, std::int32_t group = 0)
{
    PathPtr p(new VPath);
    VPath* v = p.detach();
    v->setWindingFill(true);
    v->setMode(mode);
    v->setGroup(group);
    // pts must hold at least one point, as the first is read here and again to close the outline.
    v->moveTo(*pts.begin());
    for (auto it = pts.begin() + 1; it != pts.end(); ++it)
        v->lineTo(*it);
    v->lineTo(*pts.begin());
    return p;
}

// Asks the set for its cache each time, so a probe sees the combined outline after any change to
// the paths. Keep probes off the edges, where the answer depends on rounding and convention.
bool filled(const VPaths& s, double x, double y)
{
    return s.cache()->path.contains(QPointF(x, y));
}

} // namespace

TEST(VPathsTest, CombinesByMode)
{
    struct Probe {
        double x, y;
        bool in;
    };
    struct Case {
        const char* what;
        SharedPtr<VPaths> paths;
        std::vector<Probe> probes;
    };
    // The probes are chosen so that merely joining the outlines would fail. Under odd-even fill
    // (7, 7) lies in both squares, counts 2 and would be a hole; under winding fill a cut drawn in
    // the same direction as its surroundings also counts 2 and would stay filled. The cases that
    // end in nothing separate an empty result from a set not yet started: a later subtract or
    // intersect must not be taken as the first shape. An empty leading path, by contrast, leaves
    // the next one to start the result, even a subtraction.
    const Case cases[] = {
        {"add overlapping, odd-even",
         makeSet({rect(0, 0, 10, 10, VPath::Add, true, false), rect(5, 5, 15, 15, VPath::Add, true, false)}),
         {{2, 2, true}, {7, 7, true}, {12, 12, true}, {12, 2, false}}},
        {"add overlapping, winding",
         makeSet({rect(0, 0, 10, 10), rect(5, 5, 15, 15)}),
         {{2, 2, true}, {7, 7, true}, {12, 12, true}, {12, 2, false}}},
        {"subtract, same winding direction",
         makeSet({rect(0, 0, 10, 10), rect(3, 3, 7, 7, VPath::Subtract)}),
         {{1, 1, true}, {5, 5, false}}},
        {"subtract, opposite winding direction",
         makeSet({rect(0, 0, 10, 10), rect(3, 3, 7, 7, VPath::Subtract, false)}),
         {{1, 1, true}, {5, 5, false}}},
        {"subtract, same winding direction, inside a concave outline",
         makeSet({polygon({{0, 0}, {100, 0}, {100, 100}, {60, 40}}), rect(80, 10, 90, 30, VPath::Subtract)}),
         {{85, 20, false}, {50, 5, true}, {95, 50, true}}},
        {"subtract, overlapping",
         makeSet({rect(0, 0, 10, 10), rect(5, -5, 15, 15, VPath::Subtract)}),
         {{2, 2, true}, {7, 7, false}, {12, 0, false}}},
        {"intersect",
         makeSet({rect(0, 0, 10, 10), rect(5, 5, 15, 15, VPath::Intersect)}),
         {{2, 2, false}, {7, 7, true}, {12, 12, false}}},
        {"intersect to nothing stays nothing",
         makeSet({rect(0, 0, 10, 10), rect(20, 20, 30, 30, VPath::Intersect), rect(25, 25, 28, 28, VPath::Intersect)}),
         {{26, 26, false}, {5, 5, false}}},
        {"subtract from nothing stays nothing",
         makeSet({rect(0, 0, 10, 10), rect(-1, -1, 11, 11, VPath::Subtract), rect(2, 2, 4, 4, VPath::Subtract)}),
         {{3, 3, false}}},
        {"add after nothing",
         makeSet({rect(0, 0, 10, 10), rect(-1, -1, 11, 11, VPath::Subtract), rect(2, 2, 4, 4)}),
         {{3, 3, true}, {6, 6, false}}},
        {"first path taken whatever its mode",
         makeSet({PathPtr(new VPath), rect(0, 0, 10, 10, VPath::Subtract), rect(5, 5, 15, 15)}),
         {{2, 2, true}, {12, 12, true}}},
    };
    for (const Case& c : cases)
        for (const Probe& p : c.probes)
            EXPECT_EQ(filled(*c.paths, p.x, p.y), p.in) << c.what << " at " << p.x << "," << p.y;
}

TEST(VPathsTest, DisjointPathsAreAddedAsSubpaths)
{
    const auto s = makeSet({rect(0, 0, 10, 10, VPath::Add, true, false), rect(20, 0, 30, 10, VPath::Add, true, false)});
    const VPaths::CachePtr c = s->cache();
    // Two rectangles of five elements each; a union could merge or reorder them.
    EXPECT_EQ(c->path.elementCount(), 10); // both outlines as drawn, no boolean operation
    EXPECT_EQ(c->bounds, (DRect{0, 0, 30, 10}));
    ASSERT_EQ(c->stamps.size(), 2u);
    // Stamps run parallel to the path list, one per path at the same index.
    EXPECT_EQ(c->stamps[0], s->paths()[0]->cacheStamp());
    EXPECT_EQ(c->stamps[1], s->paths()[1]->cacheStamp());
}

TEST(VPathsTest, CacheIsReusedWhileEveryPathHoldsItsCache)
{
    auto s = makeSet({rect(0, 0, 10, 10), rect(5, 5, 15, 15, VPath::Subtract)});
    // Held to the end of the test, so a rebuilt cache cannot turn up at the same address and pass
    // for this one.
    const VPaths::CachePtr c = s->cache();
    EXPECT_EQ(s->cache(), c);

    // A copy of the set shares the cache and takes a new tag.
    auto shared = s;
    VPaths* copy = shared.detach();
    EXPECT_NE(copy->tag(), s->tag());
    EXPECT_EQ(copy->cache(), c);

    // A changed path, a reordered or extended list: rebuilt.
    copy->paths()[1].detach()->lineTo(20, 20);
    EXPECT_NE(copy->cache(), c);
    // The edit detached the path from the one s holds, so the stamps of s still match and its
    // cache must survive.
    EXPECT_EQ(s->cache(), c);

    std::swap(copy->paths()[0], copy->paths()[1]);
    // Belongs to the swapped order. Swapping back restores the same paths in another sequence, and
    // order counts because the first path is taken whatever its mode.
    const VPaths::CachePtr c2 = copy->cache();
    std::swap(copy->paths()[0], copy->paths()[1]);
    EXPECT_NE(copy->cache(), c2);

    const VPaths::CachePtr c3 = copy->cache();
    copy->paths().push_back(rect(40, 40, 50, 50));
    EXPECT_NE(copy->cache(), c3);
    EXPECT_TRUE(filled(*copy, 45, 45));
}

TEST(VPathsTest, TranslateMovesPathsAndCache)
{
    auto s = makeSet({rect(0, 0, 10, 10), rect(3, 3, 7, 7, VPath::Subtract, false)});
    // Gives each path current bounds before the move; the second half of the test covers a path
    // that has none.
    for (const PathPtr& p : s->paths())
        p->boundingRect();
    const PathPtr original = s->paths()[0]; // shared: must be copied, not moved
    const VPaths::CachePtr before = s->cache();
    s.detach()->translate({100, 0});
    EXPECT_EQ(original->nodes()[0].point(), (DPoint{0, 0}));
    EXPECT_EQ(s->paths()[0]->nodes()[0].point(), (DPoint{100, 0}));
    const VPaths::CachePtr after = s->cache();
    EXPECT_EQ(after->bounds, (DRect{100, 0, 110, 10}));
    // The cache handed out before the move must keep its values, since a holder may still be
    // reading it.
    EXPECT_EQ(before->bounds, (DRect{0, 0, 10, 10}));
    EXPECT_TRUE(filled(*s, 101, 1));
    // The hole from 3 to 7 has moved to 103 to 107 in x, so its centre is now (105, 5).
    EXPECT_FALSE(filled(*s, 105, 5));
    EXPECT_EQ(s->cache(), after); // still usable: stamps follow the moved paths

    // A path without current bounds loses its cache: the set cache is rebuilt, and right.
    auto t = makeSet({rect(0, 0, 10, 10), rect(20, 0, 30, 10)});
    t->cache();
    t.detach()->translate({0, 50});
    // After the move this outline ends at (20, 50). The extra line to (40, 40) changes it behind
    // the translated set cache, which must then not be reused.
    t.detach()->paths()[1].detach()->lineTo(40, 40);
    EXPECT_TRUE(filled(*t, 25, 55));
    EXPECT_EQ(t->cache()->bounds, t->boundingRect(true));
}

TEST(VPathsTest, BoundingRect)
{
    EXPECT_EQ(VPaths().boundingRect(false), DRect());
    EXPECT_EQ(makeSet({rect(1, 2, 3, 4)})->boundingRect(false), (DRect{1, 2, 3, 4}));

    struct Case {
        const char* what;
        SharedPtr<VPaths> paths;
        DRect fast, exact;
    };
    // The fast bounds join the boxes of all paths whatever their modes, while the exact ones
    // follow the combination. For the subtraction outside a group, the cut takes x from 5 to 11,
    // so the exact box shrinks to 0, 0, 5, 10 while the fast one grows to 0, -1, 11, 11.
    const Case cases[] = {
        {"add and intersect",
         makeSet({rect(0, 0, 10, 10), rect(5, 5, 15, 15, VPath::Intersect)}),
         {0, 0, 15, 15},
         {5, 5, 10, 10}},
        {"adds only", makeSet({rect(0, 0, 10, 10), rect(20, 5, 30, 8)}), {0, 0, 30, 10}, {0, 0, 30, 10}},
        {"subtract outside a group",
         makeSet({rect(0, 0, 10, 10), rect(5, -1, 11, 11, VPath::Subtract)}),
         {0, -1, 11, 11},
         {0, 0, 5, 10}},
        {"subtract inside its group's first shape",
         makeSet({rect(0, 0, 10, 10, VPath::Add, true, true, 1), rect(5, -1, 11, 11, VPath::Add, true, true, 1),
              rect(6, 0, 10, 10, VPath::Subtract, true, true, 1)}),
         {0, -1, 11, 11},
         {0, -1, 11, 11}},
        // The cut takes the triangle's tip (exactly 0, 0, 6, 10), but a
        // subtraction within the first shape's bounds is passed over.
        {"subtract right after its group's first shape, within its bounds",
         makeSet({polygon({{0, 0}, {10, 5}, {0, 10}}, VPath::Add, 3), rect(6, 2, 10, 8, VPath::Subtract, true, true, 3)}),
         {0, 0, 10, 10},
         {0, 0, 10, 10}},
        {"subtract beyond its group's first shape",
         makeSet({rect(0, 0, 10, 10, VPath::Add, true, true, 1), rect(12, 0, 20, 10, VPath::Add, true, true, 1),
              rect(11, -1, 21, 11, VPath::Subtract, true, true, 1)}),
         {0, -1, 21, 11},
         {0, 0, 10, 10}},
        {"intersect in a group",
         makeSet({rect(0, 0, 10, 10, VPath::Add, true, true, 2), rect(5, 5, 15, 15, VPath::Intersect, true, true, 2)}),
         {0, 0, 15, 15},
         {5, 5, 10, 10}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.paths->boundingRect(true), c.fast) << c.what;
        EXPECT_EQ(c.paths->boundingRect(false), c.exact) << c.what;
    }
}
