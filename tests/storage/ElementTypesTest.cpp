/*
 * Checks element sizes, channel bit sets and channel names, with no state shared between the
 * tests. Bit n of a set stands for channel id n, and the same ids come back from the iteration and
 * the name lookup.
 */
#include "storage/ElementTypes.h"

#include <gtest/gtest.h>

#include <QMetaType>
#include <string>
#include <vector>

using namespace Orvik::DataStorage;

TEST(ElementTypes, SizeRule)
{
    // A negative code -n means 2^(n-1) bytes, so -4 gives 8; a positive code is its own size.
    EXPECT_EQ(elementSize(-1), 1);
    EXPECT_EQ(elementSize(-2), 2);
    EXPECT_EQ(elementSize(-3), 4);
    EXPECT_EQ(elementSize(-4), 8);
    EXPECT_EQ(elementSize(3), 3);
    EXPECT_EQ(elementSize(16), 16);
}

TEST(ChannelSet, IteratesInAscendingOrder)
{
    std::vector<int> ids;
    for (int id : ChannelSet(0))
        ids.push_back(id);
    EXPECT_TRUE(ids.empty());
    for (int id : ChannelSet(0x80000001u))
        ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<int>{0, 31}));
    ids.clear();
    for (int id : ChannelSet(0x201C))
        ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<int>{2, 3, 4, 13}));
}

TEST(ChannelSet, ColorModels)
{
    // Bit 13 leaves the model unchanged (0x201C gives 2, as 0x1C does), while an incomplete set
    // such as 0xC or a mixed one such as 0x1E gives 0.
    const struct {
        std::uint32_t set;
        int model;
    } cases[] = {{0x2, 1},    {0x1C, 2}, {0x1E0, 3}, {0xE00, 4}, {0x1000, 5},
                 {0x201C, 2}, {0xC, 0},  {0x1E, 0},  {0, 0},     {0x2000, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(colorModelOf(c.set), c.model) << std::hex << c.set;
}

TEST(ChannelSet, RegisteredMetaType)
{
    const int id = QMetaType::type("Orvik::DataStorage::ChannelSet");
    ASSERT_NE(id, QMetaType::UnknownType);
    EXPECT_EQ(QMetaType::sizeOf(id), 4);
}

TEST(ChannelIds, NamesRoundTripAndParseByFirstCharacters)
{
    for (unsigned id = 0; id <= 25; ++id)
        EXPECT_EQ(channelIdFromName(channelIdName(id)), int(id)) << channelIdName(id);
    EXPECT_STREQ(channelIdName(26), "(wrong channel id)");
    EXPECT_STREQ(channelIdName(1000), "(wrong channel id)");
    // A longer match beats the first letter: Alpha is 13 where A is 10, and Gray is 1 where G is
    // 3.
    const struct {
        const char* name;
        int id;
    } cases[] = {{"Alpha", 13},       {"A", 10},   {"B", 11}, {"G", 3},     {"M", 14},  {"(UserType8)", 0},
                 {"(UserType7)", 25}, {"(Foo", 0}, {"", 0},   {"Zebra", 0}, {"Mg", 14}, {"Gray", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(channelIdFromName(c.name), c.id) << c.name;
    EXPECT_EQ(channelIdFromName(nullptr), 0);
}
