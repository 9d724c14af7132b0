/*
 * Checks copy-on-write through a shared pointer, where detaching clones an object only if another
 * holder exists, and the identity tag each constructed object takes.
 */
#include "storage/RefCounted.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Counts its live instances in an outside integer. The copy constructor must count too, because
// clones are made through it and their destructors count down.
struct Counted : Orvik::RefCounted<Orvik::MultiThreadedLocks>, Orvik::Tagged {
    explicit Counted(int v, int* alive) : value(v), alive(alive) { ++*alive; }
    Counted(const Counted& o) : RefCounted(o), Tagged(o), value(o.value), alive(o.alive) { ++*alive; }
    ~Counted() override { --*alive; }
    int value;
    int* alive;
};
using Ptr = Orvik::SharedPtr<Counted, Orvik::CloneViaCopyConstructor<Counted>>;

} // namespace

TEST(SharedPtr, DetachClonesOnlyWhenShared)
{
    int alive = 0;
    {
        Ptr a = Ptr::make(1, &alive);
        EXPECT_EQ(a->refCount(), 1);
        Counted* before = a.detach(); // sole holder: no clone
        EXPECT_EQ(before, a.get());
        Ptr b = a;
        EXPECT_TRUE(a.isShared());
        b.detach()->value = 2; // shared: b gets its own object
        EXPECT_EQ(alive, 2);
        EXPECT_EQ(a->value, 1);
        EXPECT_EQ(b->value, 2);
        EXPECT_NE(a->tag(), b->tag());
        EXPECT_FALSE(a.isShared());
        b = a; // drops the clone
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}

TEST(Tagged, EveryConstructionTakesANewTagAssignmentKeepsIt)
{
    std::set<std::uint32_t> tags;
    Orvik::Tagged a, b;
    Orvik::Tagged c(a);
    tags = {a.tag(), b.tag(), c.tag()};
    EXPECT_EQ(tags.size(), 3u);
    const auto t = b.tag();
    b = a;
    EXPECT_EQ(b.tag(), t);
    // Tags rise in order of construction, and the assignment did not copy the older one.
    EXPECT_GT(b.tag(), a.tag());
}
