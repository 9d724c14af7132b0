/*
 * Checks that an orientation code moves every element of a plane to its expected place, swaps the
 * sides when the code transposes, and leaves storage shared where it can. Expected results come
 * from two sources: fixed grids for a tiny grey image, and reference(), which places elements one
 * by one from the flags of flagsOf(). The larger tests build a start plane, orient a copy of it,
 * and compare raw bytes from bytesOf(), so one comparison serves all element types.
 */
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/PlaneOrientation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using namespace Orvik::DataStorage;
using Orvik::IRect;
using Orvik::ISize;

namespace {

// The buffer holds exactly width times height elements, so rows follow each other without gaps;
// reference() relies on that when it computes offsets.
std::vector<std::uint8_t> bytesOf(const DataChannel& ch)
{
    std::vector<std::uint8_t> v(std::size_t(ch.width()) * std::size_t(ch.height()) * std::size_t(ch.elementSize()));
    getData(ch, ch.rect(), v.data(), 0);
    return v;
}

// Distinct bytes per element so a misplaced or half-copied element shows.
void fillDistinct(DataChannel& ch, int seed)
{
    const std::size_t es = std::size_t(ch.elementSize());
    std::vector<std::uint8_t> v(std::size_t(ch.width()) * std::size_t(ch.height()) * es);
    // With two-byte elements and seed 1 the first bytes are 17, 148, 30 and 161, so both halves of
    // an element and its neighbour differ. The seed shifts the whole sequence, which tells
    // channels apart.
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = std::uint8_t((i * 131u + std::size_t(seed) * 17u + i / es * 7u) & 0xFF);
    setData(ch, ch.rect(), v.data(), 0);
}

struct Flags {
    bool rows, columns, transpose;
};
Flags flagsOf(int o)
{
    // Indexed by code, with entry 0 repeating the identity of entry 1. Codes outside 1 to 8 fall
    // back to entry 0, so they are expected to change nothing.
    static const Flags f[9] = {{false, false, false}, {false, false, false}, {false, true, false},
                               {true, true, false},   {true, false, false},  {false, false, true},
                               {true, false, true},   {true, true, true},    {false, true, true}};
    return o >= 1 && o <= 8 ? f[o] : f[0];
}

// Element by element, straight from the flags.
std::vector<std::uint8_t> reference(const DataChannel& ch, int o)
{
    const Flags f = flagsOf(o);
    const int w = ch.width(), h = ch.height();
    const std::size_t es = std::size_t(ch.elementSize());
    const std::vector<std::uint8_t> src = bytesOf(ch);
    std::vector<std::uint8_t> out(src.size());
    // After a transpose, a row of the result is as long as the source is high. The byte count
    // stays the same, so only the row length changes.
    const int ow = f.transpose ? h : w;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Mirroring comes first, in source coordinates, and the transpose follows; the flags
            // mean something else in the other order. For code 6 on a 3x2 image, element (0,0)
            // gets yr = 1 and xr = 0, so it lands at X = 1, Y = 0, which is index 1 of the 2-wide
            // result.
            const int xr = f.columns ? w - 1 - x : x;
            const int yr = f.rows ? h - 1 - y : y;
            const int X = f.transpose ? yr : xr;
            const int Y = f.transpose ? xr : yr;
            std::memcpy(&out[(std::size_t(Y) * std::size_t(ow) + std::size_t(X)) * es],
                        &src[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * es], es);
        }
    return out;
}

// An 8-bit RGB plane with a 16-bit alpha, float and double extra channels
// and a 3-byte opaque channel.
PixelPlane mixedPlane(ISize size)
{
    PixelPlane p(ChannelSet::of(kChRed) | ChannelSet::of(kChGreen) | ChannelSet::of(kChBlue), kTypeUInt8, size);
    p.addChannel(kChAlpha, kTypeUInt16);
    p.addChannel(kChMask, kTypeFloat);
    p.addChannel(kChExtra, kTypeDouble);
    p.addChannel(kChIndexed, 3);
    // Each channel gets its own seed, so content that ends up in the wrong channel is noticed too.
    int seed = 0;
    for (int id : p.getChannels())
        fillDistinct(*p.getWritableChannel(id), ++seed);
    return p;
}

} // namespace

// Expected grids from ImageMagick: a 3x2 grey image 1..6 given each
// orientation with -orient, then -auto-orient.
TEST(PlaneOrientation, EightCodesMatchAutoOrient)
{
    struct Case {
        int code;
        int w, h;
        std::vector<std::uint8_t> px;
    };
    const Case cases[] = {
        {1, 3, 2, {1, 2, 3, 4, 5, 6}}, {2, 3, 2, {3, 2, 1, 6, 5, 4}}, {3, 3, 2, {6, 5, 4, 3, 2, 1}},
        {4, 3, 2, {4, 5, 6, 1, 2, 3}}, {5, 2, 3, {1, 4, 2, 5, 3, 6}}, {6, 2, 3, {4, 1, 5, 2, 6, 3}},
        {7, 2, 3, {6, 3, 5, 2, 4, 1}}, {8, 2, 3, {3, 6, 2, 5, 1, 4}},
    };
    const std::uint8_t start[6] = {1, 2, 3, 4, 5, 6};
    for (const Case& c : cases) {
        PixelPlane p(ChannelSet::of(kChGray), kTypeUInt8, {3, 2});
        setData(*p.getWritableChannel(kChGray), p.rect(), start, 0);
        p.applyOrientation(c.code);
        ASSERT_EQ(p.width(), c.w) << c.code;
        ASSERT_EQ(p.height(), c.h) << c.code;
        // The start is 3 wide and 2 high, so a width other than 3 means the sides were swapped.
        EXPECT_EQ(orientationSwapsSides(c.code), c.w != 3) << c.code;
        EXPECT_EQ(bytesOf(*p.getChannel(kChGray)), c.px) << "orientation " << c.code;
    }
}

// Every code on a plane of ragged tiles, with channels of other types than
// the plane's default and an opaque one: each channel against the
// element-wise rule.
TEST(PlaneOrientation, MixedAndOpaqueChannelsOnRaggedEdges)
{
    // With 64-pixel tiles, 130x70 leaves a last column 2 wide and a last row 6 high, and a
    // transpose turns these partial tiles into each other.
    const PixelPlane start = mixedPlane({130, 70});
    // Codes 0 and 9 lie outside the valid range and must behave like the identity.
    for (int code = 0; code <= 9; ++code) {
        PixelPlane p(start);
        p.applyOrientation(code);
        const bool transposed = flagsOf(code).transpose;
        ASSERT_EQ(p.width(), transposed ? 70 : 130) << code;
        ASSERT_EQ(p.height(), transposed ? 130 : 70) << code;
        // What an image's information tells before loading.
        EXPECT_EQ(orientationSwapsSides(code), p.width() != start.width()) << code;
        ASSERT_EQ(p.getChannels(), start.getChannels()) << code;
        for (int id : start.getChannels()) {
            const DataChannel* src = start.getChannel(id);
            const DataChannel* dst = p.getChannel(id);
            ASSERT_NE(dst, nullptr);
            EXPECT_EQ(dst->type(), src->type()) << code << " id " << id;
            EXPECT_EQ(bytesOf(*dst), reference(*src, code)) << "orientation " << code << " id " << id;
        }
    }
}

TEST(PlaneOrientation, InvolutionsGiveTheStart)
{
    const PixelPlane start = mixedPlane({130, 70});
    // Codes 6 and 8 are missing because neither undoes itself: each is a quarter turn, and two of
    // them make a half turn.
    for (int code : {2, 3, 4, 5, 7}) {
        PixelPlane p(start);
        p.applyOrientation(code);
        p.applyOrientation(code);
        for (int id : start.getChannels())
            EXPECT_EQ(bytesOf(*p.getChannel(id)), bytesOf(*start.getChannel(id))) << code << " id " << id;
    }
    // 6 then 8 turns back.
    PixelPlane p(start);
    p.applyOrientation(6);
    p.applyOrientation(8);
    for (int id : start.getChannels())
        EXPECT_EQ(bytesOf(*p.getChannel(id)), bytesOf(*start.getChannel(id))) << id;
}

TEST(PlaneOrientation, OneLeavesTheChannelsShared)
{
    PixelPlane p = mixedPlane({70, 30});
    const DataChannel* before = p.getChannel(kChRed);
    p.applyOrientation(1);
    // Compares addresses, not contents: an equal copy of the channel would fail here.
    EXPECT_EQ(p.getChannel(kChRed), before);
}

TEST(PlaneOrientation, UniformTilesStayShared)
{
    // 128x64: tile 0 uniform, tile 1 patterned; alpha uniform throughout.
    PixelPlane p(ChannelSet::of(kChGray) | ChannelSet::of(kChAlpha), kTypeUInt8, {128, 64});
    // The pattern has to go in first, since the uniform fill then overwrites the left tile and
    // leaves the right one patterned.
    fillDistinct(*p.getWritableChannel(kChGray), 3);
    const std::uint8_t v = 77, a = 255;
    p.getWritableChannel(kChGray)->fillRect({0, 0, 64, 64}, &v);
    p.getWritableChannel(kChAlpha)->fillRect(p.rect(), &a);
    const PixelPlane start(p);
    p.applyOrientation(6);
    ASSERT_EQ(p.size(), (ISize{64, 128}));
    const DataChannel* gray = p.getChannel(kChGray);
    // Source tile (0,0) with rows reversed and transposed lands on tile (0,0).
    EXPECT_TRUE(gray->isTileUniform(0));
    EXPECT_EQ(gray->tileRecord(0), start.getChannel(kChGray)->tileRecord(0));
    const DataChannel* alpha = p.getChannel(kChAlpha);
    // A uniform tile looks the same after any turn, so each result tile is expected to keep the
    // record of the first source tile rather than get a new one.
    for (int n = 0; n < alpha->tileCount(); ++n)
        EXPECT_EQ(alpha->tileRecord(n), start.getChannel(kChAlpha)->tileRecord(0)) << n;
    EXPECT_EQ(bytesOf(*gray), reference(*start.getChannel(kChGray), 6));
}
