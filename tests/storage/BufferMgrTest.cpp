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

TEST(BufferMgr, TypedBlocksShareOneBlockPerName)
{
    BufferMgr m;
    std::uint8_t* bytes = m.getBuffer<std::uint8_t>("Data_buf", 100, true);
    ASSERT_NE(bytes, nullptr);
    for (int i = 0; i < 100; ++i)
        bytes[i] = std::uint8_t(i * 3);
    float* floats = m.getBuffer<float>("Data_buf", 50, true);
    ASSERT_NE(floats, nullptr);
    EXPECT_EQ(m.buffer("Data_buf")->capacity, 200u);
    const auto* again = reinterpret_cast<const std::uint8_t*>(floats);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(again[i], std::uint8_t(i * 3)) << i;
    // A smaller request under any type hands the same block back.
    EXPECT_EQ(static_cast<void*>(m.getBuffer<std::uint16_t>("Data_buf", 10, false)), static_cast<void*>(floats));
    EXPECT_EQ(m.buffer("Data_buf")->capacity, 200u);

    // Without create an unknown name stays unknown.
    EXPECT_EQ(m.getBuffer<float>("Float_buf", 10, false), nullptr);
    EXPECT_EQ(m.getBuffer<float>("Float_buf", 10, false), nullptr);
    EXPECT_FALSE(m.contains("Float_buf"));
    // Zero elements insert the record but allocate nothing.
    EXPECT_EQ(m.getBuffer<std::uint8_t>("Mask_buf", 0, true), nullptr);
    EXPECT_TRUE(m.contains("Mask_buf"));
    // The plane of the same name is another object.
    EXPECT_FALSE(m.hasPlane("Data_buf"));
    EXPECT_THROW(m.getBuffer<double>("Huge", std::uint64_t(1) << 62, true), std::length_error);
}
