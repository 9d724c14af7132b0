#include "storage/BufferMgr.h"

#include <gtest/gtest.h>

using Orvik::DataStorage::BufferMgr;

TEST(BufferMgr, LookupWithoutCreateInsertsNothing)
{
    BufferMgr m;
    EXPECT_EQ(m.GetBuffer("DirectXForm", 1, false), nullptr);
    EXPECT_EQ(m.GetDoubles("DPI", 1, false), nullptr);
    EXPECT_FALSE(m.contains("DirectXForm"));
    EXPECT_FALSE(m.contains("DPI"));
}

TEST(BufferMgr, GrowthKeepsDataAndRecordsExactCapacity)
{
    BufferMgr m;
    std::int32_t* a = m.GetBuffer("opt", 3, true);
    ASSERT_NE(a, nullptr);
    a[0] = 7;
    a[1] = -2;
    a[2] = 99;
    EXPECT_EQ(m.buffer("opt")->capacity, 12u);
    // A smaller request reuses the array as it is.
    EXPECT_EQ(m.GetBuffer("opt", 2, false), a);
    std::int32_t* b = m.GetBuffer("opt", 1001, false); // found: grows without create
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(m.buffer("opt")->capacity, 4004u);
    EXPECT_EQ(b[0], 7);
    EXPECT_EQ(b[1], -2);
    EXPECT_EQ(b[2], 99);
    b[1000] = 5; // the whole new size is usable

    double* d = m.GetDoubles("DPI", 1, true);
    d[0] = 300.0;
    EXPECT_EQ(m.buffer("DPI")->capacity, 8u);
    EXPECT_EQ(m.GetDoubles("DPI", 4, true)[0], 300.0);
    EXPECT_EQ(m.buffer("DPI")->capacity, 32u);
}

TEST(BufferMgr, PresentOptionWithZeroValueIsStillPresent)
{
    BufferMgr m;
    m.GetBuffer("ResizeFont", 1, true)[0] = 0;
    // "ResizeFont" is on whenever the buffer exists; its value is not read.
    EXPECT_NE(m.GetBuffer("ResizeFont", 1, false), nullptr);
    m.remove("ResizeFont");
    EXPECT_EQ(m.GetBuffer("ResizeFont", 1, false), nullptr);
}
