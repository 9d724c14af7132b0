/*
 * Checks how an ordered list of channel entries yields a pixel size, byte offsets, a common
 * element type and a lookup by channel id. Formats are built from lists ended by id -1, channel
 * sets, vectors or repeated appends, then masked, compacted or trimmed. The last test separates
 * what append() maintains step by step from what update() rebuilds over the whole list.
 */
#include "storage/PixelFormat.h"

#include <gtest/gtest.h>

using namespace Orvik::DataStorage;
using Entry = PixelFormat::Entry;

TEST(PixelFormat, Argb32AndMixedTypes)
{
    const PixelFormat f = PixelFormat::argb32();
    EXPECT_EQ(f.pixelSize(), 4);
    EXPECT_EQ(f.commonType(), -1);
    const int ids[] = {kChBlue, kChGreen, kChRed, kChAlpha};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(f.entry(i).id, ids[i]);
        EXPECT_EQ(f.offset(f.indexOf(ids[i])), i);
    }
    // One byte for red and two for green give a size of 3 and put green at offset 1; the differing
    // types make the common type 0.
    const Entry pairs[] = {{kChRed, -1}, {kChGreen, -2}, {-1, 0}};
    const PixelFormat m(pairs);
    EXPECT_EQ(m.pixelSize(), 3);
    EXPECT_EQ(m.offset(0), 0);
    EXPECT_EQ(m.offset(1), 1);
    EXPECT_EQ(m.commonType(), 0);
    EXPECT_EQ(PixelFormat().commonType(), 0);
    EXPECT_EQ(PixelFormat(nullptr, -1).count(), 0);
}

TEST(PixelFormat, MaskedCompactedRemoved)
{
    const PixelFormat f = PixelFormat::argb32();
    // Masking turns alpha into a skip entry with id 0 that still takes up its byte, so the size
    // stays 4.
    const PixelFormat m = f.masked(ChannelSet::of(kChAlpha));
    EXPECT_EQ(m.pixelSize(), 4);
    EXPECT_EQ(m.offset(3), 3);
    EXPECT_EQ(m.getChannels(), ChannelSet(0x1C | 1));
    EXPECT_EQ(m.indexOf(kChNone), 3);
    // Compacting drops the skip entry left by red, so green, blue and alpha sit at offsets 0, 4
    // and 8.
    const PixelFormat c = PixelFormat(ChannelSet(0x201C), -3).masked(ChannelSet::of(kChRed)).compacted();
    EXPECT_EQ(c.count(), 3);
    EXPECT_EQ(c.pixelSize(), 12);
    EXPECT_EQ(c.indexOf(kChGreen), 0);
    EXPECT_EQ(c.offset(c.indexOf(kChAlpha)), 8);
    PixelFormat r = f;
    r.removeChannel(kChCyan);
    EXPECT_EQ(r, f);
    // Removal closes the gap: red moves from offset 2 to 1.
    r.removeChannel(kChGreen);
    EXPECT_EQ(r.count(), 3);
    EXPECT_EQ(r.offset(r.indexOf(kChRed)), 1);
    EXPECT_EQ(r.indexOf(kChGreen), -1);
    r.clear();
    EXPECT_EQ(r.count(), 0);
    EXPECT_EQ(r.indexOf(kChRed), -1);
}

TEST(PixelFormat, ListsAreCutAtSixteenAndConstructorsAgree)
{
    Entry many[20];
    for (int i = 0; i < 19; ++i)
        many[i] = {1 + i, -1};
    many[19] = {-1, 0};
    const PixelFormat f(many);
    EXPECT_EQ(f.count(), 16);
    // Ids start at 1, so the last kept entry, index 15, has id 16.
    EXPECT_EQ(f.entry(15).id, 16);

    const int ids[] = {2, 3, 4, 13, -1};
    const PixelFormat a(ids, -3);
    const PixelFormat b(std::vector<int>{2, 3, 4, 13}, -3);
    const PixelFormat c(ChannelSet(0x201C), -3);
    PixelFormat d;
    for (int id : {2, 3, 4, 13})
        d.append(id, -3);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
    EXPECT_EQ(a, d);
    EXPECT_EQ(a, formatRGBAFloat);
    EXPECT_EQ(formatLabFloat.count(), 3);
    EXPECT_EQ(formatLabFloat.pixelSize(), 12);
    EXPECT_NE(a, formatLabFloat);
}

TEST(PixelFormat, AppendOfSkipEntryLeavesCommonTypeToRecomputation)
{
    PixelFormat f;
    f.append(0, -1);
    f.append(kChRed, -1);
    EXPECT_EQ(f.commonType(), 0); // incremental: the skip entry set nothing and Red was not first
    EXPECT_EQ(f.indexOf(kChNone), -1);
    f.update();
    EXPECT_EQ(f.commonType(), -1);
    EXPECT_EQ(f.indexOf(kChNone), 0);
    // The newest entry of an id wins when appending; the first one on recomputation.
    f.append(kChRed, -1);
    EXPECT_EQ(f.indexOf(kChRed), 2);
    f.update();
    EXPECT_EQ(f.indexOf(kChRed), 1);
}
