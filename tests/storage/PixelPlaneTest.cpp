/*
 * Exercises planes that hold one tiled channel per channel id: construction, copy-on-write
 * sharing, type bookkeeping, resizing, profile matching, copies and fills. Most tests write a few
 * samples through a writable channel, run a plane operation and read samples back, either one at a
 * time or over the whole area. Channel pointers are compared as well, because pointer equality is
 * what tells a shared channel from a duplicated one. Writes must go through the writable or
 * overwrite accessors, which separate a shared channel first.
 */
#include "storage/PixelPlane.h"
#include "storage/Region.h"

#include "PlaneTestUtil.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace Orvik::DataStorage;
using Orvik::IPoint;
using Orvik::IRect;
using Orvik::ISize;

namespace {

// Writes one sample by picking its 64 by 64 tile and then the element in it. In a channel 70 wide
// there are two tiles per row, so (69, 69) is tile 1 * 2 + 1 = 3, element 5 * 64 + 5 = 325. T must
// match the channel's element type and the point must lie inside the channel, as neither is
// checked here.
template <class T> void put(DataChannel& ch, int x, int y, T v)
{
    DataChannel::TileReadWrite w(&ch, (y >> 6) * ch.tilesX() + (x >> 6));
    w.dataAs<T>()[(y & 63) * 64 + (x & 63)] = v;
}

// Reads with the same addressing as put(), but through the read-only tile accessor, so it works on
// the const channels that getChannel() returns.
template <class T> T get(const DataChannel& ch, int x, int y)
{
    DataChannel::TileReadOnly r(&ch, (y >> 6) * ch.tilesX() + (x >> 6));
    return r.dataAs<T>()[(y & 63) * 64 + (x & 63)];
}

// Profile stub that reports whatever colour space signature it is given. It is reference counted
// through its base, so an instance on the stack needs an extra addRef() before it is used.
struct FakeProfile : ColorProfileHandle {
    explicit FakeProfile(std::uint32_t s) : sig(s) {}
    std::uint32_t colorSpaceSignature() const override { return sig; }
    std::uint32_t sig;
};

const ChannelSet kRGB((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue));
const ChannelSet kRGBA(kRGB.bits() | (1u << kChAlpha));

} // namespace

TEST(PixelPlane, ConstructionAndTags)
{
    PixelPlane empty;
    EXPECT_EQ(empty.channelCount(), 0);
    EXPECT_EQ(empty.tilesX(), 0);

    // Partial tiles count as whole ones: 130 columns need 3 tiles and 65 rows need 2.
    PixelPlane p(kRGBA, kTypeUInt8, {130, 65});
    EXPECT_EQ(p.channelCount(), 4);
    EXPECT_EQ(p.tilesX(), 3);
    EXPECT_EQ(p.tilesY(), 2);
    EXPECT_EQ(p.defaultType(), kTypeUInt8);
    EXPECT_EQ(p.getChannels(), kRGBA);
    EXPECT_NE(p.tag(), empty.tag());

    // An empty set keeps the given type but makes no channel.
    PixelPlane none(ChannelSet(0), kTypeUInt16, {10, 10});
    EXPECT_EQ(none.channelCount(), 0);
    EXPECT_EQ(none.defaultType(), kTypeUInt16);
    EXPECT_EQ(none.getChannelType(0), kTypeUInt16);

    // Format constructor: entries in order, skip entries ignored.
    const PixelFormat::Entry pairs[] = {{kChAlpha, kTypeFloat}, {0, kTypeUInt8}, {kChGray, kTypeUInt16}, {-1, 0}};
    PixelPlane f(PixelFormat(pairs), {5, 5});
    EXPECT_EQ(f.channelCount(), 2);
    EXPECT_EQ(f.getChannelType(kChAlpha), kTypeFloat);
    EXPECT_EQ(f.getChannelType(kChGray), kTypeUInt16);
    // The two channels have different types, float and 16-bit, so there is no single default type
    // and 0 is reported.
    EXPECT_EQ(f.defaultType(), 0);

    EXPECT_THROW(PixelPlane(ChannelSet::of(kChGray), 0, {4, 4}), std::runtime_error);
    // An empty set has no lowest bit; the result is 32, one past the highest bit index of a 32-bit
    // mask.
    EXPECT_EQ(lowestChannel(ChannelSet(0)), 32);
    EXPECT_EQ(lowestChannel(kRGBA), kChRed);

    const std::uint32_t tag = p.tag();
    PixelPlane moved(std::move(p));
    EXPECT_EQ(p.channelCount(), 0);
    EXPECT_EQ(moved.channelCount(), 4);
    // Assigning to the moved-from plane makes it usable again. The copy takes over the tag and
    // shares the channel objects rather than duplicating them.
    p = moved;
    EXPECT_EQ(p.tag(), tag);
    EXPECT_EQ(p.getChannel(kChRed), moved.getChannel(kChRed));
}

TEST(PixelPlane, CopyOnWrite)
{
    PixelPlane a(kRGB, kTypeUInt8, {100, 100});
    put<std::uint8_t>(*a.getWritableChannel(kChRed), 5, 5, 7);
    const DataChannel* before = a.getChannel(kChRed);
    // A channel held once is written in place.
    EXPECT_EQ(a.getWritableChannel(kChRed), before);

    PixelPlane b(a);
    EXPECT_EQ(b.getChannel(kChRed), before);
    // Both planes hold this channel now, so asking b for write access gives b its own duplicate,
    // while a keeps the original pointer and its 7.
    DataChannel* mine = b.getWritableChannel(kChRed);
    EXPECT_NE(mine, before);
    put<std::uint8_t>(*mine, 5, 5, 9);
    EXPECT_EQ(a.getChannel(kChRed), before);
    EXPECT_EQ(get<std::uint8_t>(*a.getChannel(kChRed), 5, 5), 7);
    EXPECT_EQ(get<std::uint8_t>(*b.getChannel(kChRed), 5, 5), 9);

    // Overwrite gives a fresh zero channel when shared.
    PixelPlane c(a);
    // Unlike getWritableChannel(), this does not carry the old content over, so it suits callers
    // that replace every sample. Type and size stay the same, but the 7 at (5, 5) reads as 0.
    DataChannel* fresh = c.getChannelForOverwrite(kChRed);
    EXPECT_NE(fresh, before);
    EXPECT_EQ(fresh->type(), kTypeUInt8);
    EXPECT_EQ(fresh->size(), (ISize{100, 100}));
    EXPECT_EQ(get<std::uint8_t>(*fresh, 5, 5), 0);
    // A channel the plane lacks is not created on demand; the result is null.
    EXPECT_EQ(c.getChannelForOverwrite(kChAlpha), nullptr);

    // setChannel stores a copy: later writes to the caller's channel stay out.
    DataChannel mask({100, 100}, kTypeUInt8);
    c.setChannel(kChMask, mask);
    put<std::uint8_t>(mask, 1, 1, 200);
    EXPECT_EQ(get<std::uint8_t>(*c.getChannel(kChMask), 1, 1), 0);
}

TEST(PixelPlane, DefaultTypeBookkeeping)
{
    PixelPlane p(kRGB, kTypeUInt8, {10, 10});
    put<std::uint8_t>(*p.getWritableChannel(kChRed), 2, 2, 255);
    p.addChannel(kChRed, kTypeUInt8); // same type: nothing
    EXPECT_EQ(p.defaultType(), kTypeUInt8);
    p.addChannel(kChAlpha, kTypeUInt16);
    EXPECT_EQ(p.defaultType(), 0);
    // Alpha is left out of the colour type, so the 16-bit alpha clears the default type but not
    // this one.
    EXPECT_EQ(p.getColorType(), kTypeUInt8);
    p.removeChannel(kChAlpha);
    EXPECT_EQ(p.defaultType(), kTypeUInt8);
    // Adding an existing id with another type converts it in place of adding a second one: 255
    // becomes 255 * 257 = 65535. Red is now 16-bit beside 8-bit green and blue, so both the
    // default and the colour type drop to 0.
    p.addChannel(kChRed, kTypeUInt16); // converts the content
    EXPECT_EQ(get<std::uint16_t>(*p.getChannel(kChRed), 2, 2), 65535);
    EXPECT_EQ(p.defaultType(), 0);
    EXPECT_EQ(p.getColorType(), 0);
    p.removeChannel(kChRed);
    p.removeChannel(kChGreen);
    p.removeChannel(kChBlue);
    EXPECT_EQ(p.channelCount(), 0);
    // Removing the last channel resets the type to 0, whereas a plane constructed from an empty
    // set keeps the type it was given.
    EXPECT_EQ(p.defaultType(), 0);
    EXPECT_EQ(p.getChannelType(kChRed), 0);

    PixelPlane q(kRGB, kTypeFloat, {70, 70});
    // Alpha is requested but the plane has none, so the format lists only the three existing
    // channels, 3 * 4 = 12 bytes per pixel.
    const PixelFormat f = q.getPixelFormat(kRGBA);
    EXPECT_EQ(f.count(), 3);
    EXPECT_EQ(f.pixelSize(), 12);
    EXPECT_EQ(f.commonType(), kTypeFloat);
}

// After a channel goes, the plane's type is the one type all remaining
// channels share (0 when they differ), and the colour type that of the
// colour channels alone.
TEST(PixelPlane, TypesFollowTheRemainingChannels)
{
    struct Entry {
        int id, type;
    };
    struct Case {
        std::vector<Entry> channels;
        int removed;
        int defaultType, colorType;
    };
    // In the third row, removing the float mask leaves 8-bit indexed and 16-bit alpha: the default
    // type is 0 because they differ, but the colour type is 8-bit because alpha does not count.
    const Case cases[] = {
        {{{kChGray, kTypeUInt8}, {kChAlpha, kTypeUInt16}}, kChAlpha, kTypeUInt8, kTypeUInt8},
        {{{kChGray, kTypeUInt16}, {kChRed, kTypeUInt8}, {kChMask, kTypeUInt16}}, kChRed, kTypeUInt16, kTypeUInt16},
        {{{kChIndexed, kTypeUInt8}, {kChAlpha, kTypeUInt16}, {kChMask, kTypeFloat}}, kChMask, 0, kTypeUInt8},
        {{{kChIndexed, kTypeUInt8}, {kChRed, kTypeUInt16}, {kChAlpha, kTypeUInt8}}, kChRed, kTypeUInt8, kTypeUInt8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.removed * 100 + int(c.channels.size()));
        PixelPlane p;
        for (const Entry& e : c.channels)
            p.setChannel(e.id, DataChannel({20, 10}, e.type));
        p.removeChannel(c.removed);
        EXPECT_EQ(p.defaultType(), c.defaultType);
        EXPECT_EQ(p.getColorType(), c.colorType);
    }
}

// Resizing a plane that shares its channels with another leaves the other
// one as it was.
TEST(PixelPlane, ResizeKeepingContentUnsharesTheChannels)
{
    PixelPlane a(kRGB, kTypeUInt8, {70, 70});
    put<std::uint8_t>(*a.getWritableChannel(kChGreen), 3, 3, 42);
    PixelPlane b(a);
    // The width grows and the height shrinks, so (3, 3) lies in both the old and the new area and
    // must survive.
    b.resize({140, 20}, true);
    EXPECT_EQ(b.getChannel(kChGreen)->size(), (ISize{140, 20}));
    EXPECT_EQ(get<std::uint8_t>(*b.getChannel(kChGreen), 3, 3), 42);
    EXPECT_EQ(a.getChannel(kChGreen)->size(), (ISize{70, 70}));
    EXPECT_EQ(get<std::uint8_t>(*a.getChannel(kChGreen), 3, 3), 42);
    // Row 69 exists only at the old height, so this read also depends on a still having its full
    // extent.
    EXPECT_EQ(get<std::uint8_t>(*a.getChannel(kChGreen), 69, 69), 0);
}

// A whole plane copied to a point other than the origin lands shifted,
// even between planes of one size and layout.
TEST(PixelPlane, WholePlaneCopyToAnOffsetShifts)
{
    PixelPlane src(kRGB, kTypeUInt8, {70, 50});
    PixelPlane dst(kRGB, kTypeUInt8, {70, 50});
    for (int id : kRGB)
        for (int y = 0; y < 50; y += 7)
            for (int x = 0; x < 70; x += 5)
                put<std::uint8_t>(*src.getWritableChannel(id), x, y, std::uint8_t(1 + x + y + id));
    // The last argument is where the source rectangle's top left corner lands. The 5 columns and 3
    // rows pushed past the edges are cut off, and the strip left uncovered at the left and top
    // stays 0.
    copyChannels(dst, src, kRGB, src.rect(), IPoint{5, 3});
    for (int id : kRGB)
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 70; ++x) {
                const bool inside = x >= 5 && y >= 3;
                // Only every fifth column and seventh row of the source was written, so the other
                // copied samples are 0. Written values are at least 1 and small enough not to wrap
                // in 8 bits, which keeps them distinct from blanks.
                const std::uint8_t want =
                    inside && (x - 5) % 5 == 0 && (y - 3) % 7 == 0 ? std::uint8_t(1 + (x - 5) + (y - 3) + id) : 0;
                ASSERT_EQ(get<std::uint8_t>(*dst.getChannel(id), x, y), want) << id << " " << x << " " << y;
            }
}

// The plane's tile grid is its channels' grid, at and around tile multiples.
TEST(PixelPlane, TileGridMatchesTheChannels)
{
    // The sizes sit just below, on and just above multiples of 64: 63 and 64 need one tile, 65
    // needs two, 128 needs two and 129 three.
    for (const ISize size : {ISize{1, 1}, ISize{63, 64}, ISize{64, 65}, ISize{128, 129}, ISize{200, 192}}) {
        SCOPED_TRACE(size.width * 1000 + size.height);
        const PixelPlane p(kRGB, kTypeUInt8, size);
        const DataChannel& ch = *p.getChannel(kChRed);
        EXPECT_EQ(p.tilesX(), ch.tilesX());
        EXPECT_EQ(p.tilesY(), ch.tilesY());
    }
}

TEST(PixelPlane, ExchangeAndResize)
{
    PixelPlane a(kRGB, kTypeUInt8, {70, 70});
    PixelPlane b(ChannelSet::of(kChGray), kTypeUInt8, {70, 70});
    const DataChannel* red = a.getChannel(kChRed);
    // The two slots trade their contents. b has no alpha, so a's red slot ends up empty and b's
    // alpha slot holds the very same channel object.
    a.exchangeChannel(kChRed, b, kChAlpha);
    EXPECT_EQ(a.channelCount(), 3);
    EXPECT_EQ(b.channelCount(), 1);
    EXPECT_EQ(b.getChannel(kChAlpha), red);
    EXPECT_FALSE(a.hasChannel(kChRed));

    PixelPlane c(kRGB, kTypeUInt8, {70, 70});
    put<std::uint8_t>(*c.getWritableChannel(kChGreen), 3, 3, 42);
    const DataChannel* green = c.getChannel(kChGreen);
    // Resizing to the current size does nothing, so the channel pointer stays valid.
    c.resize({70, 70}, true);
    EXPECT_EQ(c.getChannel(kChGreen), green);
    c.resize({140, 20}, true);
    EXPECT_EQ(c.width(), 140);
    EXPECT_EQ(c.tilesX(), 3);
    EXPECT_EQ(c.getChannel(kChGreen)->size(), (ISize{140, 20}));
    EXPECT_EQ(get<std::uint8_t>(*c.getChannel(kChGreen), 3, 3), 42);
    // Without keeping content the channels come back zeroed, even at (3, 3), which lies inside
    // both sizes.
    c.resize({10, 10}, false);
    EXPECT_EQ(get<std::uint8_t>(*c.getChannel(kChGreen), 3, 3), 0);
}

TEST(PixelPlane, ProfileCompatibility)
{
    ProfileRef ref(new FakeProfile(kSigRgbData));
    // A borrowed pointer; ref keeps the profile alive for the whole test.
    const ColorProfileHandle* rgb = ref.get();
    FakeProfile gray(kSigGrayData);
    gray.addRef(); // lives on the stack; keep the count from reaching zero

    EXPECT_TRUE(PixelPlane().isProfileCompatible(rgb));
    PixelPlane p(kRGBA, kTypeUInt8, {4, 4});
    EXPECT_TRUE(p.isProfileCompatible(nullptr));
    EXPECT_TRUE(p.isProfileCompatible(rgb));
    EXPECT_FALSE(p.isProfileCompatible(&gray));
    PixelPlane alphaOnly(ChannelSet::of(kChAlpha), kTypeUInt8, {4, 4});
    // With no colour channel there is nothing for a profile to describe, so a real profile is
    // refused while null is still accepted.
    EXPECT_FALSE(alphaOnly.isProfileCompatible(rgb));
    EXPECT_TRUE(alphaOnly.isProfileCompatible(nullptr));
    PixelPlane indexed(ChannelSet::of(kChIndexed), kTypeUInt8, {4, 4});
    EXPECT_TRUE(indexed.isProfileCompatible(rgb));

    p.setProfile(ref);
    EXPECT_EQ(p.profile().get(), rgb);
    PixelPlane copy(p);
    EXPECT_EQ(copy.profile().get(), rgb);
    // The three holders are ref, p and copy: copying a plane shares its profile and adds one
    // reference.
    EXPECT_EQ(rgb->refCount(), 3);
}

// Each colour layout takes only a profile of its own colour space (the
// ICC signatures written out as their four characters), alpha or not.
TEST(PixelPlane, ProfileCompatibilityFollowsTheColourLayout)
{
    // Packs four characters with the first in the top byte, so "GRAY" gives 0x47524159. The array
    // parameter of 5 accepts only four-character literals plus their terminator, hence the
    // trailing space in "RGB " and "Lab ". Widening to unsigned 32 bits before shifting keeps the
    // shift by 24 out of signed overflow.
    const auto sig = [](const char (&c)[5]) {
        return std::uint32_t(std::uint8_t(c[0])) << 24 | std::uint32_t(std::uint8_t(c[1])) << 16 |
               std::uint32_t(std::uint8_t(c[2])) << 8 | std::uint32_t(std::uint8_t(c[3]));
    };
    const std::uint32_t spaces[] = {sig("GRAY"), sig("RGB "), sig("CMYK"), sig("Lab ")};
    // Pairs a channel set with the one signature it accepts. An own value of 0 equals none of the
    // tested spaces, so that layout must refuse all four.
    const struct {
        ChannelSet set;
        std::uint32_t own;
    } cases[] = {
        {ChannelSet::of(kChGray), sig("GRAY")},
        {kRGBA, sig("RGB ")},
        {ChannelSet::of(kChCyan) | ChannelSet::of(kChMagenta) | ChannelSet::of(kChYellow) | ChannelSet::of(kChBlack) |
             ChannelSet::of(kChAlpha),
         sig("CMYK")},
        {ChannelSet::of(kChL) | ChannelSet::of(kChA) | ChannelSet::of(kChB), sig("Lab ")},
        {ChannelSet::of(kChCyan) | ChannelSet::of(kChMagenta) | ChannelSet::of(kChYellow), 0}, // no black: none
    };
    for (const auto& c : cases) {
        const PixelPlane plane(c.set, kTypeUInt8, {4, 4});
        for (const std::uint32_t space : spaces) {
            FakeProfile profile(space);
            profile.addRef(); // lives on the stack
            EXPECT_EQ(plane.isProfileCompatible(&profile), space == c.own) << std::hex << c.set.bits() << " " << space;
        }
    }
}

TEST(PixelPlane, ChannelCopiesNeverAddChannels)
{
    PixelPlane src(kRGBA, kTypeUInt8, {100, 100});
    put<std::uint8_t>(*src.getWritableChannel(kChRed), 10, 10, 99);
    put<std::uint8_t>(*src.getWritableChannel(kChAlpha), 10, 10, 98);
    PixelPlane dst(kRGB, kTypeUInt8, {100, 100});

    // The source corner (0, 0) lands at (50, 50), so the sample at (10, 10) arrives at (60, 60).
    // Alpha is requested and present in src, but dst has no such channel and it is skipped.
    copyChannels(dst, src, kRGBA, IRect{0, 0, 20, 20}, IPoint{50, 50});
    EXPECT_FALSE(dst.hasChannel(kChAlpha));
    EXPECT_EQ(get<std::uint8_t>(*dst.getChannel(kChRed), 60, 60), 99);
    EXPECT_EQ(get<std::uint8_t>(*src.getChannel(kChRed), 60, 60), 0);

    // Whole-plane fast path shares the channels.
    PixelPlane same(kRGBA, kTypeUInt8, {100, 100});
    copyChannels(same, src, kRGBA, src.rect(), IPoint{0, 0});
    EXPECT_EQ(same.getChannel(kChRed), src.getChannel(kChRed));

    // Region, destination coordinates, and single-channel forms.
    PixelPlane d2(kRGB, kTypeUInt8, {100, 100});
    Region r(IRect{0, 0, 64, 64});
    // Here the region is in destination coordinates and the source is read at the position minus
    // the offset: destination (5, 5) reads 5 - (-5) = 10 on both axes.
    updateChannels(d2, r, src, kRGB, IPoint{-5, -5});
    EXPECT_EQ(get<std::uint8_t>(*d2.getChannel(kChRed), 5, 5), 99); // read from R - offset
    DataChannel out({100, 100}, kTypeUInt8);
    // A one-sample rectangle: alpha at (10, 10) goes to (0, 0) of out, and the next copy moves it
    // on to (1, 1) of d2's green.
    copyChannelTo(out, src, kChAlpha, IRect{10, 10, 11, 11}, IPoint{0, 0});
    EXPECT_EQ(get<std::uint8_t>(out, 0, 0), 98);
    d2.copyChannelFrom(out, kChGreen, out.rect(), IPoint{1, 1});
    EXPECT_EQ(get<std::uint8_t>(*d2.getChannel(kChGreen), 1, 1), 98);
}

// The region forms of the single-channel copies: each destination element
// inside the region takes the source element at its place minus the offset,
// where that lies inside the source; everything else keeps its value.
TEST(PixelPlane, RegionChannelCopiesReadAtTheOffsetAndClipToTheSource)
{
    const ISize srcSize{100, 90}, dstSize{120, 100};
    DataChannel source(srcSize, kTypeUInt8);
    PlaneTestUtil::fillPattern(source, 3);
    PixelPlane srcPlane(kRGB, kTypeUInt8, srcSize);
    srcPlane.setChannel(kChGreen, source);
    Region region;
    region.add(IRect{2, 3, 40, 20});   // reads above and left of the source
    region.add(IRect{70, 50, 118, 99}); // crosses tiles, runs past the source
    // Destination x 2 maps to source x -8 and y 3 to -1, so the first rectangle is clipped at its
    // top left. The second reaches past the source at destination x 110 and y 94, where source x
    // is 100 and y is 90.
    const IPoint offset{10, 4};
    const std::uint8_t blank = 0xEE;

    PixelPlane into(kRGB, kTypeUInt8, dstSize);
    // Both destinations start with the same non-zero filler, so an element wrongly cleared outside
    // the copied area shows up as a mismatch.
    into.getWritableChannel(kChGreen)->fillRect(IRect{0, 0, dstSize.width, dstSize.height}, &blank);
    into.copyChannelFrom(region, source, kChGreen, offset);
    DataChannel out(dstSize, kTypeUInt8);
    out.fillRect(out.rect(), &blank);
    copyChannelTo(out, region, srcPlane, kChGreen, offset);

    // The samples are read back as one row-major array without tile layout, which is why the index
    // below is y * width + x.
    const auto gotFrom = PlaneTestUtil::read<std::uint8_t>(*into.getChannel(kChGreen));
    const auto gotTo = PlaneTestUtil::read<std::uint8_t>(out);
    for (int y = 0; y < dstSize.height; ++y)
        for (int x = 0; x < dstSize.width; ++x) {
            const int sx = x - offset.x, sy = y - offset.y;
            // Repeats the two rectangles by hand with exclusive right and bottom edges, so the
            // expectation does not depend on Region itself.
            const bool inRegion = (x >= 2 && x < 40 && y >= 3 && y < 20) || (x >= 70 && x < 118 && y >= 50 && y < 99);
            const bool inSource = sx >= 0 && sx < srcSize.width && sy >= 0 && sy < srcSize.height;
            const std::uint8_t expected = inRegion && inSource ? PlaneTestUtil::pattern(sx, sy, 3) : blank;
            const std::size_t i = std::size_t(y) * std::size_t(dstSize.width) + std::size_t(x);
            ASSERT_EQ(gotFrom[i], expected) << "plane at " << x << "," << y;
            ASSERT_EQ(gotTo[i], expected) << "channel at " << x << "," << y;
        }
}

TEST(PixelPlane, Fills)
{
    PixelPlane p(kRGBA, kTypeUInt8, {100, 100});
    const PixelFormat f16(kRGBA, kTypeUInt16);
    // Values follow the format's entry order, red, green, blue, alpha, and are converted to the
    // plane's 8 bits by dividing by 257: 65535 gives 255, 257 gives 1 and 514 gives 2.
    const std::uint16_t v[4] = {65535, 257, 0, 514};
    p.fillRect({0, 0, 100, 100}, v, f16);
    EXPECT_EQ(get<std::uint8_t>(*p.getChannel(kChRed), 99, 99), 255);
    EXPECT_EQ(get<std::uint8_t>(*p.getChannel(kChGreen), 0, 0), 1);
    EXPECT_EQ(get<std::uint8_t>(*p.getChannel(kChAlpha), 50, 50), 2);
    // A null value pointer fills with zeros, and only inside the rectangle: (25, 25) keeps its
    // 255.
    p.fillRect({10, 10, 20, 20}, nullptr, f16);
    EXPECT_EQ(get<std::uint8_t>(*p.getChannel(kChRed), 15, 15), 0);
    EXPECT_EQ(get<std::uint8_t>(*p.getChannel(kChRed), 25, 25), 255);

    // A channel region limits the fill per channel. Only alpha has an area here, so the 0 that w
    // holds for red is not written and red stays 255 at (1, 1).
    ChannelRegion cr;
    cr.add(ChannelSet::of(kChAlpha), IRect{0, 0, 5, 5});
    const std::uint16_t w[4] = {0, 0, 0, 65535};
    p.fillRegion(cr, w, f16);
    EXPECT_EQ(get<std::uint8_t>(*p.getChannel(kChAlpha), 1, 1), 255);
    EXPECT_EQ(get<std::uint8_t>(*p.getChannel(kChRed), 1, 1), 255);
}

TEST(PixelPlane, WholePlaneCopyBetweenElementTypesConverts)
{
    // Same size and channels, other element type: no sharing, each sample
    // converted (8-bit v is 257 v in 16 bits).
    PixelPlane src(kRGB, kTypeUInt8, {70, 70});
    const std::uint8_t v = 200;
    for (int id : kRGB)
        src.getWritableChannel(id)->fillRect({0, 0, 70, 70}, &v);
    // One differing sample in the last row and column checks that conversion reaches the end of
    // the partly used corner tile and is not a constant fill.
    put<std::uint8_t>(*src.getWritableChannel(kChGreen), 69, 69, 3);
    PixelPlane dst(kRGB, kTypeUInt16, {70, 70});
    copyChannels(dst, src, kRGB, src.rect(), IPoint{0, 0});
    // The destination keeps its own element type; taking over the source's channels would have
    // made it 8-bit.
    EXPECT_EQ(dst.defaultType(), kTypeUInt16);
    ASSERT_EQ(dst.getChannel(kChRed)->type(), kTypeUInt16);
    EXPECT_EQ(get<std::uint16_t>(*dst.getChannel(kChRed), 0, 0), 200 * 257);
    EXPECT_EQ(get<std::uint16_t>(*dst.getChannel(kChBlue), 69, 69), 200 * 257);
    EXPECT_EQ(get<std::uint16_t>(*dst.getChannel(kChGreen), 69, 69), 3 * 257);
}
