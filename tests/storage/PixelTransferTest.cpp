/*
 * Exercises moving pixels between flat caller buffers and planes whose channels are cut into tiles
 * of 64 by 64 samples. The tests share one pattern: fill a plane or buffer with values computed
 * from position and channel, run a transfer or copy, then compare with those values, a scalar
 * reference loop or a channel's own one-channel transfer. Destinations that may be left partly
 * unwritten are filled with a marker value first, so a stray write and a missing one both show.
 * Rectangles, widths and offsets are picked to cut tiles, leave short vector tails or stick out of
 * the plane. Colour conversion runs through small mean-of-RGB transforms, passed directly or
 * supplied by a provider function that is installed for the length of one test.
 */
#include "storage/InterleaveKernels.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/Region.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <vector>

using namespace Orvik::DataStorage;
using Orvik::IPoint;
using Orvik::IRect;
using Orvik::ISize;

namespace {

const ChannelSet kRGB((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue));
const ChannelSet kRGBA(kRGB.bits() | (1u << kChAlpha));

// Gives a repeatable sample for a position, so expected values can be recomputed instead of
// stored. The coordinates must not be negative, or the remainder would be negative too.
template <class T> T sampleValue(int x, int y, int c)
{
    // The remainder lies in 0 to 250. For (10, 3, 2) it is 70 + 39 + 62 = 171, which gives 171 as
    // a byte, 171 * 257 = 43947 as 16 bits and 171 / 251 as float.
    const int v = (x * 7 + y * 13 + c * 31) % 251;
    // The branch goes by size, so double, at eight bytes, takes the last one and holds the whole
    // numbers 0 to 250, not fractions.
    if constexpr (sizeof(T) == 4)
        return T(v) / T(251);
    else if constexpr (sizeof(T) == 2)
        return T(v * 257);
    else
        return T(v);
}

// RGB to gray as the mean, 8-bit in and out.
struct MeanGray : ColorTransform {
    // Reads n packed RGB pixels and writes n bytes. The sum is formed in int, so three samples of
    // 255 give 765 without wrapping before the division.
    void convert(const void* src, void* dst, int n) const override
    {
        const auto* s = static_cast<const std::uint8_t*>(src);
        auto* d = static_cast<std::uint8_t*>(dst);
        for (int i = 0; i < n; ++i)
            d[i] = std::uint8_t((s[3 * i] + s[3 * i + 1] + s[3 * i + 2]) / 3);
        ++calls;
    }
    // The low bits carry the sample size and the bits from 3 up the channel count: 1 | (3 << 3) =
    // 25 for RGB bytes in, 1 | (1 << 3) = 9 for gray bytes out. Both must agree with inputFormat
    // and outputFormat below.
    std::uint32_t inputColorFormat() const override { return 1 | (3 << 3); }
    std::uint32_t outputColorFormat() const override { return 1 | (1 << 3); }
    PixelFormat inputFormat() const override { return PixelFormat(kRGB, kTypeUInt8); }
    PixelFormat outputFormat() const override { return PixelFormat(ChannelSet::of(kChGray), kTypeUInt8); }
    mutable int calls = 0;
};

// Reads one sample through a 1 by 1 rectangle. No type is passed along, so T has to be the
// channel's own element type. A position outside the channel gives zero, because getData leaves v
// as it was.
template <class T> T at(const DataChannel& ch, int x, int y)
{
    T v{};
    getData(ch, {x, y, x + 1, y + 1}, &v, sizeof(T));
    return v;
}

} // namespace

// Interleaved buffers through a plane and back, for each sample type, with
// a skip entry and a rectangle that sticks out of the plane.
template <class T> void roundTrip(int type)
{
    // With 64-sample tiles this makes columns of 64, 64 and 22 and rows of 64 and 6, so both edges
    // have partial tiles.
    const ISize size{150, 70};
    PixelPlane plane(kRGBA, type, size);
    // Entries are given in buffer order and the list ends at channel -1. The entry with channel 0
    // takes up one sample in each pixel but belongs to no channel, so a pixel is five samples
    // wide.
    const PixelFormat::Entry pairs[] = {{kChBlue, type}, {0, type}, {kChRed, type},
                                        {kChGreen, type}, {kChAlpha, type}, {-1, 0}};
    const PixelFormat fmt(pairs);
    // The rectangle is 170 by 78 and overhangs by 10 on the left and right, 3 at the top and 5 at
    // the bottom. Buffer positions count from its corner, so plane pixel (0, 0) pairs with buffer
    // pixel (10, 3).
    const IRect rect{-10, -3, 160, 75};
    const int w = rect.width(), h = rect.height();
    std::vector<T> in(std::size_t(w * h * 5));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 5; ++c)
                in[std::size_t((y * w + x) * 5 + c)] = sampleValue<T>(x, y, c);
    // A stride of 0 stands for rows packed without padding, which is the layout the index
    // arithmetic of the loops relies on.
    tSetData(plane, rect, in.data(), 0, fmt);
    // Prefilled with 3, so samples the read must not write can be recognised.
    std::vector<T> out(in.size(), T(3));
    tGetData(plane, rect, out.data(), 0, fmt);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool inside = x + rect.left >= 0 && x + rect.left < size.width && y + rect.top >= 0 &&
                                y + rect.top < size.height;
            for (int c = 0; c < 5; ++c) {
                const T got = out[std::size_t((y * w + x) * 5 + c)];
                // Two kinds of sample keep the 3: those of pixels outside the plane, and sample 1
                // of each pixel, the skip entry.
                const T want = inside && c != 1 ? in[std::size_t((y * w + x) * 5 + c)] : T(3);
                ASSERT_EQ(got, want) << "x " << x << " y " << y << " c " << c;
            }
        }
    // The channels hold the samples at their own positions.
    EXPECT_EQ(at<T>(*plane.getChannel(kChRed), 0, 0), sampleValue<T>(10, 3, 2));

    // Four samples filling the pixel take the vector path; it agrees with
    // the per-sample path above, also on partial tiles.
    const PixelFormat::Entry packed[] = {{kChBlue, type}, {kChRed, type}, {kChGreen, type}, {kChAlpha, type}, {-1, 0}};
    const PixelFormat four(packed);
    // Starting at column 3 and ending at 141, the rows are cut into runs of 61, 64 and 13 samples.
    // Rows 1 to 69 likewise begin and end inside a tile.
    const IRect inner{3, 1, 141, 70};
    const int iw = inner.width(), ih = inner.height();
    std::vector<T> px(std::size_t(iw * ih * 4));
    tGetData(plane, inner, px.data(), 0, four);
    for (int y = 0; y < ih; ++y)
        for (int x = 0; x < iw; ++x)
            for (int c = 0; c < 4; ++c) {
                // Translates a position in the inner rectangle into one in the first buffer by way
                // of plane coordinates: (0, 0) is plane pixel (3, 1), which was written from
                // buffer pixel (13, 4).
                const int bx = x + inner.left - rect.left, by = y + inner.top - rect.top;
                const int from = c == 0 ? 0 : c + 1; // skip sits at 1 in the first layout
                ASSERT_EQ(px[std::size_t((y * iw + x) * 4 + c)], in[std::size_t((by * w + bx) * 5 + from)]);
            }
    // Halving gives the write new data to store. Writing the same samples back would pass even if
    // nothing were written.
    for (T& v : px)
        v = T(v / T(2));
    tSetData(plane, inner, px.data(), 0, four);
    std::vector<T> check(std::size_t(iw * ih * 4));
    // Read back in another channel order than was written. A mix-up of lanes in the write can then
    // not be undone by the same mix-up in the read.
    tGetData(plane, inner, check.data(), 0, PixelFormat(kRGBA, type));
    for (int i = 0; i < iw * ih; ++i) {
        // The packed layout is blue, red, green, alpha, while this read gives red, green, blue,
        // alpha. Red therefore moves from sample 1 to sample 0, and blue from 0 to 2.
        ASSERT_EQ(check[std::size_t(i * 4 + 0)], px[std::size_t(i * 4 + 1)]); // red
        ASSERT_EQ(check[std::size_t(i * 4 + 2)], px[std::size_t(i * 4 + 0)]); // blue
        ASSERT_EQ(check[std::size_t(i * 4 + 3)], px[std::size_t(i * 4 + 3)]); // alpha
    }
}

TEST(PixelTransfer, InterleavedRoundTrip)
{
    roundTrip<std::uint8_t>(kTypeUInt8);
    roundTrip<std::uint16_t>(kTypeUInt16);
    roundTrip<float>(kTypeFloat);
}

TEST(PixelTransfer, ConvertsTypesAndReadsMissingAlphaAsOpaque)
{
    PixelPlane plane(kRGB, kTypeUInt8, {100, 100});
    const std::uint8_t red = 255;
    plane.getWritableChannel(kChRed)->fillRect({0, 0, 100, 100}, &red); // uniform tiles
    // Filled with 1, so the zeros expected for green must really have been written.
    std::vector<std::uint16_t> px(4 * 30 * 30, 1);
    // The rectangle crosses column 64 and row 64, so it gathers from four tiles.
    tGetData(plane, {50, 50, 80, 80}, px.data(), 0, PixelFormat(kRGBA, kTypeUInt16));
    for (std::size_t i = 0; i < px.size(); i += 4) {
        // Widening maps full scale to full scale: 255 * 257 = 65535. Green was never filled and
        // reads as 0, and alpha, which the plane lacks, is supplied as the largest value of the
        // requested type.
        ASSERT_EQ(px[i], 65535);
        ASSERT_EQ(px[i + 1], 0);
        ASSERT_EQ(px[i + 3], 65535);
    }
    std::vector<float> fl(4 * 4, 0.5f);
    tGetData(plane, {0, 0, 2, 2}, fl.data(), 0, PixelFormat(kRGBA, kTypeFloat));
    // The buffer held 0.5, so the 1.0 for the missing alpha is written and not left over.
    EXPECT_EQ(fl[3], 1.0f);
    EXPECT_EQ(fl[0], 1.0f);

    // 16-bit samples written into 8-bit channels convert on the way.
    const std::uint16_t v[4] = {257, 514, 771, 1028};
    // Green is 514 / 257 = 2 after narrowing. The fourth sample, 1028, has no channel to go to and
    // is dropped.
    tSetData(plane, {3, 3, 4, 4}, v, 0, PixelFormat(kRGBA, kTypeUInt16));
    EXPECT_EQ(at<std::uint8_t>(*plane.getChannel(kChGreen), 3, 3), 2);
    EXPECT_FALSE(plane.hasChannel(kChAlpha)); // no channel created
}

TEST(PixelTransfer, WritesLeaveCopiesAlone)
{
    PixelPlane a(kRGB, kTypeUInt8, {64, 64});
    PixelPlane b(a);
    std::vector<std::uint8_t> px(3 * 64 * 64, 77);
    // From here the two planes must differ: a holds the new samples while b still reads 0, the
    // value of a channel nobody has written.
    tSetData(a, a.rect(), px.data(), 0, PixelFormat(kRGB, kTypeUInt8));
    EXPECT_EQ(at<std::uint8_t>(*a.getChannel(kChBlue), 10, 10), 77);
    EXPECT_EQ(at<std::uint8_t>(*b.getChannel(kChBlue), 10, 10), 0);
}

TEST(PixelTransfer, ChannelGetSetClipAndStride)
{
    // The last tile column and the last tile row are only two samples deep here, since 130 = 2 *
    // 64 + 2 and 66 = 64 + 2.
    DataChannel ch({130, 66}, kTypeUInt16);
    const IRect r{120, 60, 140, 70}; // sticks out right and bottom
    // The stride counts bytes: 20 samples of two bytes and 6 bytes of padding make 46.
    const unsigned stride = 20 * 2 + 6;
    std::vector<std::uint8_t> buf(stride * 10);
    for (std::size_t i = 0; i < buf.size(); ++i)
        buf[i] = std::uint8_t(i);
    setData(ch, r, buf.data(), stride);
    std::vector<std::uint8_t> back(buf.size(), 0xEE);
    getData(ch, r, back.data(), stride);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            // Of the 20 by 10 rectangle only the first 10 columns and 6 rows lie in the channel.
            // The rest must come back as the 0xEE it was filled with.
            const bool inside = r.left + x < 130 && r.top + y < 66;
            for (int b = 0; b < 2; ++b) {
                const std::size_t i = std::size_t(y) * stride + std::size_t(x * 2 + b);
                ASSERT_EQ(back[i], inside ? buf[i] : 0xEE);
            }
        }
}

// The SSE2 gather and scatter, with and without streaming stores, against
// the per-sample reference: every sample size, widths with tails, and
// destinations off the 16-byte grid (which fall back to ordinary stores).
TEST(PixelTransfer, VectorKernelsMatchScalar)
{
    // Several rows are needed to show that the kernels advance by the buffer stride on one side
    // and by a full tile row on the other.
    const int rows = 5;
    for (int size : {1, 2, 4})
        for (bool stream : {false, true})
            for (int width : {1, 15, 16, 37, 64})
                for (int shift : {0, 4}) {
                    SCOPED_TRACE(testing::Message() << "size " << size << " stream " << stream << " width "
                                                    << width << " shift " << shift);
                    // A tile row takes up 64 samples however few of them are used, so row r starts
                    // at byte r * 64 * size.
                    const std::size_t tileBytes = std::size_t(64 * size * rows);
                    std::vector<std::uint8_t> tiles[4];
                    const std::uint8_t* src[4];
                    for (int k = 0; k < 4; ++k) {
                        tiles[k].resize(tileBytes + 16);
                        // The term k * 71 gives the four lanes different bytes at the same offset,
                        // 5 and 76 at offset 0 of the first two, so swapped lanes are noticed.
                        for (std::size_t i = 0; i < tiles[k].size(); ++i)
                            tiles[k][i] = std::uint8_t(i * 13 + std::size_t(k) * 71 + 5);
                        src[k] = tiles[k].data();
                    }
                    // The padding leaves the rows on varying alignments. For byte samples and
                    // width 15 the stride is 60 + 48 = 108, which is no multiple of 16.
                    const std::size_t stride = std::size_t(width * 4 * size) + 48;
                    std::vector<std::uint8_t> buf(stride * rows + 32, 0xA5);
                    // Starts as a copy of the prefilled buffer, so comparing whole buffers later
                    // also covers the row padding and the bytes before and after the image.
                    std::vector<std::uint8_t> want = buf;
                    // The scalar reference: sample k of pixel x is taken from lane k at the same
                    // row and column of its tile.
                    for (int r = 0; r < rows; ++r)
                        for (int x = 0; x < width; ++x)
                            for (int k = 0; k < 4; ++k)
                                std::memcpy(&want[std::size_t(shift) + std::size_t(r) * stride +
                                                  std::size_t((x * 4 + k) * size)],
                                            src[k] + std::size_t(r * 64 * size + x * size), std::size_t(size));
                    Detail::interleave4(size, buf.data() + shift, stride, src, width, rows, stream);
                    ASSERT_EQ(buf, want);

                    std::vector<std::uint8_t> back[4];
                    std::uint8_t* dst[4];
                    for (int k = 0; k < 4; ++k) {
                        // The sixteen extra bytes make room for the shifted start and leave a
                        // border behind the last row that must stay 0x5A.
                        back[k].assign(tileBytes + 16, 0x5A);
                        dst[k] = back[k].data() + shift;
                    }
                    // Takes the buffer just verified as its input, so the expected result is the
                    // original tiles again.
                    Detail::deinterleave4(size, buf.data() + shift, stride, dst, width, rows, stream);
                    for (int k = 0; k < 4; ++k)
                        for (std::size_t i = 0; i < back[k].size(); ++i) {
                            // For i below shift this subtraction wraps round to a huge value. The
                            // result is used only once written has established i >= shift, so that
                            // test has to stay first in the condition.
                            const std::size_t at = i - std::size_t(shift);
                            const bool written = i >= std::size_t(shift) &&
                                                 int(at / std::size_t(64 * size)) < rows &&
                                                 int(at % std::size_t(64 * size)) < width * size;
                            ASSERT_EQ(back[k][i], written ? tiles[k][at] : 0x5A) << "k " << k << " i " << i;
                        }
                }
}

// A row of tiles filled in buffer order: each tile gets the samples of its
// own columns, partial tiles (odd widths, unaligned starts) included, and
// nothing outside them is written.
TEST(PixelTransfer, AcrossTilesKernelMatchesScalar)
{
    struct Case {
        std::vector<int> widths;
        int shift; // elements from the tile's left edge to the first written one
        int rows;
    };
    // In the third case the first run starts at column 3 and reaches the tile's edge (3 + 61 =
    // 64), the second fills its tile and the third stops after 7 columns. The case {17, 33} has a
    // second tile whose samples start at an odd pixel of the buffer.
    const Case cases[] = {{{64}, 0, 3}, {{64, 64, 64}, 0, 5}, {{61, 64, 7}, 3, 4}, {{5}, 0, 1}, {{17, 33}, 0, 2}};
    for (int size : {1, 2, 4})
        for (bool stream : {false, true})
            for (const Case& c : cases) {
                SCOPED_TRACE(testing::Message() << "size " << size << " stream " << stream << " tiles "
                                                << c.widths.size() << " rows " << c.rows);
                const int count = int(c.widths.size());
                int width = 0;
                for (int w : c.widths)
                    width += w;
                const std::size_t stride = std::size_t(width * 4 * size) + 20;
                std::vector<std::uint8_t> buf(stride * std::size_t(c.rows));
                // The products i * 29 alone repeat every 256 bytes. Adding i / 251 shifts the
                // pattern as it goes, so data taken from a wrong place further along is likely to
                // differ.
                for (std::size_t i = 0; i < buf.size(); ++i)
                    buf[i] = std::uint8_t(i * 29 + i / 251 + 3);
                // One row more than written, to see that nothing below is touched.
                const std::size_t tileBytes = std::size_t(64 * (c.rows + 1) * size);
                // Four lanes for each tile, with lane j of tile k at index 4 * k + j. The kernel
                // expects its destination pointers in that same order.
                std::vector<std::vector<std::uint8_t>> tiles(std::size_t(count) * 4,
                                                             std::vector<std::uint8_t>(tileBytes, 0x5A));
                std::vector<std::uint8_t*> dst(tiles.size());
                for (int k = 0; k < count; ++k) {
                    // Only the first tile may begin part way in. The runs that follow continue at
                    // the left edge of their tiles.
                    const int first = k == 0 ? c.shift : 0;
                    for (int j = 0; j < 4; ++j)
                        dst[std::size_t(4 * k + j)] = tiles[std::size_t(4 * k + j)].data() + first * size;
                }
                Detail::deinterleave4Across(size, buf.data(), stride, dst.data(), c.widths.data(), count, c.rows,
                                            stream);
                // The buffer column at which the current tile's run begins. Widths of 61, 64 and 7
                // give 0, 61 and 125.
                int x0 = 0;
                for (int k = 0; k < count; ++k) {
                    const int first = k == 0 ? c.shift : 0;
                    for (int j = 0; j < 4; ++j)
                        for (std::size_t i = 0; i < tileBytes; ++i) {
                            const int row = int(i / std::size_t(64 * size));
                            // Columns count from the first written one, so bytes to its left come
                            // out negative. With shift 3 and two-byte samples, byte 4 is column 4
                            // / 2 - 3 = -1 and must keep its marker.
                            const int col = int(i % std::size_t(64 * size)) / size - first;
                            const bool written = row < c.rows && col >= 0 && col < c.widths[std::size_t(k)];
                            // The sample's place in the buffer plus the byte within the sample.
                            // For four-byte samples, lane 2 at the start of the run at column 61
                            // begins at byte (61 * 4 + 2) * 4 = 984 of its row.
                            const std::uint8_t want =
                                written ? buf[std::size_t(row) * stride + std::size_t(((x0 + col) * 4 + j) * size) +
                                              i % std::size_t(size)]
                                        : 0x5A;
                            ASSERT_EQ(tiles[std::size_t(4 * k + j)][i], want) << "tile " << k << " lane " << j
                                                                              << " byte " << i;
                        }
                    x0 += c.widths[std::size_t(k)];
                }
            }
}

// Transfers larger than the caches take the streaming stores; they agree
// with the per-sample path of a layout with a skip entry.
TEST(PixelTransfer, LargeTransfersMatchPerSamplePath)
{
    const ISize size{1100, 1000}; // 17.6 MB of float RGBA
    PixelPlane plane(kRGBA, kTypeFloat, size);
    // This takes in three columns left of the plane and one row below it, so the large transfer is
    // clipped as well.
    const IRect rect{-3, 0, 1100, 1001};
    const int w = rect.width(), h = rect.height();
    std::vector<float> px(std::size_t(w) * std::size_t(h) * 4);
    // The period 1021 is odd and so shares no factor with the four samples of a pixel. Each lane
    // runs through different values from one repeat to the next.
    for (std::size_t i = 0; i < px.size(); ++i)
        px[i] = float(i % 1021) / 7.0f;
    tSetData(plane, rect, px.data(), 0, PixelFormat(kRGBA, kTypeFloat));
    // The skip entry comes second here, so green, blue and alpha sit one sample further on than in
    // the plain RGBA layout.
    const PixelFormat::Entry five[] = {{kChRed, kTypeFloat},  {0, kTypeFloat},       {kChGreen, kTypeFloat},
                                       {kChBlue, kTypeFloat}, {kChAlpha, kTypeFloat}, {-1, 0}};
    std::vector<float> slow(std::size_t(w) * std::size_t(h) * 5, -1.0f);
    tGetData(plane, rect, slow.data(), 0, PixelFormat(five));
    std::vector<float> fast(px.size(), -1.0f);
    tGetData(plane, rect, fast.data(), 0, PixelFormat(kRGBA, kTypeFloat));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::size_t p = std::size_t(y) * std::size_t(w) + std::size_t(x);
            // Only the left and bottom limits need testing, because the rectangle does not pass
            // the right or top edge.
            const bool inside = x + rect.left >= 0 && y + rect.top < size.height;
            for (int c = 0; c < 4; ++c) {
                // Exact comparison is right for these floats: plane and buffers share one type, so
                // the samples are moved and not computed.
                const float want = inside ? px[p * 4 + std::size_t(c)] : -1.0f;
                ASSERT_EQ(fast[p * 4 + std::size_t(c)], want) << x << "," << y << " c " << c;
                ASSERT_EQ(slow[p * 5 + std::size_t(c == 0 ? 0 : c + 1)], want) << x << "," << y << " c " << c;
            }
        }
}

TEST(PixelTransfer, ScratchBuffersGrowOnly)
{
    // A new thread starts at the first size; this one keeps what an earlier
    // run of the test grew its buffers to.
    std::thread([] {
        std::uint8_t* a = threadScratchBuffer(100);
        // The larger request replaces the buffer, so a pointer from an earlier call must not be
        // used after a later one. Here a is only compared. The second argument asks for zeroed
        // memory, which the last byte confirms.
        std::uint8_t* b = threadScratchBuffer(200000, true);
        EXPECT_NE(a, b);
        EXPECT_EQ(b[199999], 0);
        // A smaller request gets the large buffer back and does not shrink it.
        EXPECT_EQ(threadScratchBuffer(100), b);
        // The conversion buffer is separate memory, so both can be in use at once on one thread.
        EXPECT_NE(threadConvertBuffer(10), b);
    }).join();
}

TEST(PixelTransfer, ConvertedTransfersAndCopies)
{
    PixelPlane rgb(kRGBA, kTypeUInt8, {130, 130});
    std::vector<std::uint8_t> px(3 * 130 * 130);
    for (std::size_t i = 0; i < px.size(); ++i)
        px[i] = std::uint8_t(i % 200);
    // The stride is that of a full 130-pixel row although just 64 columns are taken, so the sample
    // for pixel (x, y) starts at (y * 130 + x) * 3.
    tSetData(rgb, {0, 0, 64, 130}, px.data(), 130 * 3, PixelFormat(kRGB, kTypeUInt8));
    const std::uint8_t alpha = 9;
    rgb.getWritableChannel(kChAlpha)->fillRect(rgb.rect(), &alpha);
    const std::uint8_t ten = 30, twenty = 60, thirty = 90;
    // Tiles right of column 64 stay uniform: (30 + 60 + 90) / 3 = 60.
    rgb.getWritableChannel(kChRed)->fillRect({64, 0, 130, 130}, &ten);
    rgb.getWritableChannel(kChGreen)->fillRect({64, 0, 130, 130}, &twenty);
    rgb.getWritableChannel(kChBlue)->fillRect({64, 0, 130, 130}, &thirty);

    MeanGray xform;
    xform.addRef();
    std::vector<std::uint8_t> gray(130 * 130, 0);
    rgb.getConvertedData(rgb.rect(), gray.data(), 0, xform);
    // Pixel 5 is made from bytes 15, 16 and 17 of the first row, which hold those same numbers, so
    // the mean is 16.
    EXPECT_EQ(gray[5], std::uint8_t((px[15] + px[16] + px[17]) / 3));
    EXPECT_EQ(gray[129 * 130 + 129], 60);

    PixelPlane g(ChannelSet::of(kChGray) | ChannelSet::of(kChAlpha), kTypeUInt8, {130, 130});
    // Source pixel (x, y) lands at (x + 7, y + 3). The planes are the same size, so source columns
    // from 123 and rows from 127 fall outside the destination and are clipped.
    copyData(g, rgb, xform, {0, 0, 130, 130}, {7, 3}); // unaligned
    EXPECT_EQ(at<std::uint8_t>(*g.getChannel(kChGray), 7 + 5, 3), gray[5]);
    EXPECT_EQ(at<std::uint8_t>(*g.getChannel(kChGray), 7 + 100, 3 + 100), 60);
    // This position lies left of and above the offset, so the copy must not have reached it.
    EXPECT_EQ(at<std::uint8_t>(*g.getChannel(kChGray), 3, 1), 0);

    // Aligned copy of uniform source tiles leaves uniform destination tiles.
    PixelPlane g2(ChannelSet::of(kChGray), kTypeUInt8, {130, 130});
    // Moves source tile column 1, row 0 onto destination tile column 1, row 1, with whole tiles on
    // both sides.
    copyData(g2, rgb, xform, {64, 0, 128, 64}, {64, 64});
    EXPECT_TRUE(g2.getChannel(kChGray)->isTileUniform(g2.getChannel(kChGray)->tileNumber(1, 1)));
    EXPECT_EQ(at<std::uint8_t>(*g2.getChannel(kChGray), 70, 70), 60);

    // Setting through the transform writes the gray channel.
    PixelPlane g3(ChannelSet::of(kChGray), kTypeUInt8, {10, 10});
    const std::uint8_t one[3] = {3, 6, 9};
    // One pixel, for which the transform gives (3 + 6 + 9) / 3 = 6.
    g3.setConvertedData({2, 2, 3, 3}, one, 0, xform);
    EXPECT_EQ(at<std::uint8_t>(*g3.getChannel(kChGray), 2, 2), 6);

    // A plane without the channels the transform names is refused.
    EXPECT_THROW(g3.getConvertedData(g3.rect(), gray.data(), 0, xform), std::runtime_error);
    // Refused on both counts: the source has no red, green or blue to feed the transform, and the
    // destination has no gray to take its result.
    EXPECT_THROW(copyData(rgb, g3, xform, g3.rect(), {0, 0}), std::runtime_error);
}

namespace {
// The provider is a plain function and carries no state, so the transform it hands out is passed
// through this pointer. It must be set before the provider can be called.
MeanGray* g_meanGray = nullptr;
TransformRef provideMeanGray(const PixelFormat& s, const ColorProfileHandle*, const PixelFormat& d,
                             const ColorProfileHandle*)
{
    // The planes in the test below also have alpha, so this matches only if the copy asks with the
    // colour channels alone. An empty reference tells the copy that no conversion is available.
    if (s.getChannels() == kRGB && d.getChannels() == ChannelSet::of(kChGray))
        return TransformRef(g_meanGray);
    return {};
}
} // namespace

TEST(PixelTransfer, PlaneCopyAsksTheProviderAndCopiesOtherChannels)
{
    PixelPlane rgb(kRGBA, kTypeUInt8, {70, 70});
    const std::uint8_t v[4] = {10, 20, 30, 40};
    rgb.fillRect(rgb.rect(), v, PixelFormat(kRGBA, kTypeUInt8));
    PixelPlane g(ChannelSet::of(kChGray) | ChannelSet::of(kChAlpha), kTypeUInt8, {70, 70});

    // Gray stays 0 and no exception is thrown. Alpha exists on both sides and is copied even
    // though the colour is not.
    copyData(g, rgb, rgb.rect(), {0, 0}); // no provider: nothing to convert with
    EXPECT_EQ(at<std::uint8_t>(*g.getChannel(kChGray), 1, 1), 0);
    EXPECT_EQ(at<std::uint8_t>(*g.getChannel(kChAlpha), 1, 1), 40);

    MeanGray meanGray;
    meanGray.addRef(); // on the stack: the count never reaches zero
    g_meanGray = &meanGray;
    setColorTransformProvider(&provideMeanGray);
    Region region(IRect{0, 0, 70, 70});
    copyData(g, rgb, region, {0, 0});
    // The provider setting outlives this test while meanGray does not, so it has to be removed
    // before the test returns.
    setColorTransformProvider(nullptr);
    // The mean of 10, 20 and 30, read at the far corner to show that the partial last tiles were
    // covered too.
    EXPECT_EQ(at<std::uint8_t>(*g.getChannel(kChGray), 69, 69), 20);
    EXPECT_EQ(at<std::uint8_t>(*g.getChannel(kChAlpha), 69, 69), 40);

    // Same channels, same (null) profile: a plain copy, tiles shared when aligned.
    PixelPlane same(kRGBA, kTypeUInt8, {70, 70});
    copyData(same, rgb, rgb.rect(), {0, 0});
    // The handles themselves compare equal: the destination holds the very same channel, not an
    // equal copy of it.
    EXPECT_EQ(same.getChannel(kChRed), rgb.getChannel(kChRed));
}

// 8-bit RGBA through the pool, a tile row at a time: rectangles with odd
// sizes and tile edges inside and outside the plane, over uniform and
// varied tiles of a plane whose copy must stay as it was. Every sample
// agrees with the channel's own one-channel transfer.
TEST(PixelTransfer, BulkRgba8MatchesChannelTransfers)
{
    struct Case {
        ISize size;
        IRect rect;
    };
    // The third rectangle starts in the last column of one tile and ends one column into the tile
    // after next (63 to 129), and its last row is the first of tile row 3 (192). The fourth
    // overhangs the plane on all sides.
    const Case cases[] = {
        {{1, 1}, {0, 0, 1, 1}},
        {{300, 200}, {0, 0, 300, 200}},
        {{300, 200}, {63, 1, 129, 193}},
        {{257, 131}, {-5, -3, 260, 140}},
    };
    const PixelFormat rgba(kRGBA, kTypeUInt8);
    for (const Case& c : cases) {
        PixelPlane plane(kRGBA, kTypeUInt8, c.size);
        // Left half uniform per channel, right half varied.
        for (int id : kRGBA) {
            DataChannel& ch = *plane.getWritableChannel(id);
            const std::uint8_t v = std::uint8_t(40 + id);
            ch.fillRect(ch.rect(), &v);
            // Varied samples start at half the width. At width 300 that is column 150, inside a
            // tile, so uniform and varied samples meet there. At 257 it is 128, a tile edge. At
            // width 1 the only sample is varied.
            for (int y = 0; y < c.size.height; ++y)
                for (int x = c.size.width / 2; x < c.size.width; ++x) {
                    const std::uint8_t s = sampleValue<std::uint8_t>(x, y, id);
                    setData(ch, {x, y, x + 1, y + 1}, &s, 1);
                }
        }
        // Taken before the write, so it serves as the record of the old samples for the checks
        // below.
        const PixelPlane copy(plane);
        const int w = c.rect.width(), h = c.rect.height();
        std::vector<std::uint8_t> got(std::size_t(w) * std::size_t(h) * 4, 9);
        tGetData(plane, c.rect, got.data(), 0, rgba);
        std::vector<std::uint8_t> put(got.size());
        for (std::size_t i = 0; i < put.size(); ++i)
            put[i] = std::uint8_t(i * 5 + i / 3);
        tSetData(plane, c.rect, put.data(), 0, rgba);
        for (int id : kRGBA) {
            // The offset is in bytes, which equals the sample index because each sample is one
            // byte.
            const int lane = rgba.offset(rgba.indexOf(id));
            std::vector<std::uint8_t> before(std::size_t(w) * std::size_t(h), 9), after(before);
            // Read from the copy after the plane was written, while got was read from the plane
            // before. Their agreement shows both that the bulk read is right and that the write
            // did not reach the copy.
            getData(*copy.getChannel(id), c.rect, before.data(), 0);
            getData(*plane.getChannel(id), c.rect, after.data(), 0);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const std::size_t p = std::size_t(y) * std::size_t(w) + std::size_t(x);
                    const bool inside = IRect{0, 0, c.size.width, c.size.height}.contains(x + c.rect.left,
                                                                                           y + c.rect.top);
                    // Both buffers were prefilled with 9, so this also holds for pixels outside
                    // the plane, provided that neither transfer touches them.
                    ASSERT_EQ(got[p * 4 + std::size_t(lane)], before[p]) << x << "," << y << " id " << id;
                    ASSERT_EQ(after[p], inside ? put[p * 4 + std::size_t(lane)] : 9) << x << "," << y << " id " << id;
                }
            // Samples outside the rectangle, in the tiles it cuts, are kept.
            const std::size_t all = std::size_t(c.size.width) * std::size_t(c.size.height);
            std::vector<std::uint8_t> old(all), now(all);
            getData(*copy.getChannel(id), {0, 0, c.size.width, c.size.height}, old.data(), 0);
            getData(*plane.getChannel(id), {0, 0, c.size.width, c.size.height}, now.data(), 0);
            for (int y = 0; y < c.size.height; ++y)
                for (int x = 0; x < c.size.width; ++x)
                    if (!c.rect.contains(x, y))
                        ASSERT_EQ(now[std::size_t(y * c.size.width + x)], old[std::size_t(y * c.size.width + x)])
                            << x << "," << y << " id " << id;
        }
    }
}

// Three packed byte samples in any order, moved four pixels at a time: the
// same bytes as each channel's own read and write, on partial tiles, padded
// rows and pixels outside the plane (left as they were).
TEST(PixelTransfer, PackedThreeByteTransfersMatchChannelTransfers)
{
    const ISize size{257, 131};
    PixelPlane plane(kRGB, kTypeUInt8, size);
    for (int id : kRGB) {
        DataChannel& ch = *plane.getWritableChannel(id);
        const std::uint8_t v = std::uint8_t(40 + id);
        ch.fillRect(ch.rect(), &v);
        for (int y = 0; y < size.height; ++y)
            for (int x = size.width / 3; x < size.width; ++x) {
                const std::uint8_t s = sampleValue<std::uint8_t>(x, y, id);
                setData(ch, {x, y, x + 1, y + 1}, &s, 1);
            }
    }
    const std::vector<int> orders[] = {
        {kChRed, kChGreen, kChBlue}, {kChBlue, kChGreen, kChRed}, {kChGreen, kChBlue, kChRed}};
    // Single pixels and the 7 by 1 strip try runs shorter than four pixels and runs with a tail of
    // three. The third rectangle splits its rows into 1, 64 and 2 columns.
    const IRect rects[] = {
        {0, 0, 1, 1}, {0, 0, 257, 131}, {63, 1, 130, 70}, {-5, -3, 260, 140}, {3, 2, 10, 3}};
    for (const std::vector<int>& order : orders)
        for (const IRect& rect : rects) {
            SCOPED_TRACE(testing::Message()
                         << "order " << order[0] << order[1] << order[2] << " rect " << rect.left << ","
                         << rect.top << "," << rect.right << "," << rect.bottom);
            const PixelFormat format(order, kTypeUInt8);
            const int w = rect.width(), h = rect.height();
            // Two spare bytes follow the samples of each row. They are too few to hide a store
            // that runs past the last pixel.
            const std::size_t stride = std::size_t(w) * 3 + 2;
            std::vector<std::uint8_t> got(stride * std::size_t(h), 9);
            tGetData(plane, rect, got.data(), unsigned(stride), format);
            for (int k = 0; k < 3; ++k) {
                std::vector<std::uint8_t> want(std::size_t(w) * std::size_t(h), 9);
                getData(*plane.getChannel(order[std::size_t(k)]), rect, want.data(), 0);
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        ASSERT_EQ(got[std::size_t(y) * stride + std::size_t(3 * x + k)],
                                  want[std::size_t(y) * std::size_t(w) + std::size_t(x)])
                            << x << "," << y << " sample " << k;
                for (int y = 0; y < h; ++y)
                    ASSERT_EQ(got[std::size_t(y) * stride + 3 * std::size_t(w)], 9) << "padding of row " << y;
            }
            // Written back in a new pattern: each channel takes its own bytes, the rest of it stays.
            PixelPlane target(plane);
            std::vector<std::uint8_t> put(got.size());
            for (std::size_t i = 0; i < put.size(); ++i)
                put[i] = std::uint8_t(i * 5 + i / 7);
            tSetData(target, rect, put.data(), unsigned(stride), format);
            for (int k = 0; k < 3; ++k) {
                const int id = order[std::size_t(k)];
                std::vector<std::uint8_t> now(std::size_t(size.width) * std::size_t(size.height));
                getData(*target.getChannel(id), target.rect(), now.data(), 0);
                for (int y = 0; y < size.height; ++y)
                    for (int x = 0; x < size.width; ++x) {
                        // The plane's original sample, worked out again by the rule it was filled
                        // with: the uniform value left of column 85, the pattern from there on.
                        const std::uint8_t before =
                            x < size.width / 3 ? std::uint8_t(40 + id) : sampleValue<std::uint8_t>(x, y, id);
                        // Meaningful only inside the rectangle, as the differences wrap for pixels
                        // left of or above it, so put is indexed only after contains has said yes.
                        // For rectangle (63, 1, 130, 70) the stride is 67 * 3 + 2 = 203, and
                        // sample 1 of pixel (63, 2) is byte 204.
                        const std::size_t at =
                            std::size_t(y - rect.top) * stride + std::size_t(3 * (x - rect.left) + k);
                        const std::uint8_t want = rect.contains(x, y) ? put[at] : before;
                        ASSERT_EQ(now[std::size_t(y) * std::size_t(size.width) + std::size_t(x)], want)
                            << x << "," << y << " sample " << k;
                    }
            }
        }
}

namespace {

// RGB to gray as the mean in the sample type, for 8-bit, 16-bit and float.
template <class T> struct MeanGrayOf : ColorTransform {
    // Static, so the tests compute their expected values with the very arithmetic of the
    // transform. Float results can then be compared bit for bit.
    static T mean(T r, T g, T b)
    {
        if constexpr (std::is_floating_point_v<T>)
            return (r + g + b) / T(3);
        else
            return T((unsigned(r) + unsigned(g) + unsigned(b)) / 3u);
    }
    void convert(const void* src, void* dst, int n) const override
    {
        // Samples go in and out through memcpy, so neither src nor dst has to be aligned for T.
        std::vector<T> in(std::size_t(n) * 3);
        std::memcpy(in.data(), src, in.size() * sizeof(T));
        for (int i = 0; i < n; ++i) {
            const T v = mean(in[std::size_t(3 * i)], in[std::size_t(3 * i + 1)], in[std::size_t(3 * i + 2)]);
            std::memcpy(static_cast<std::uint8_t*>(dst) + std::size_t(i) * sizeof(T), &v, sizeof(T));
        }
    }
    static std::uint32_t code() { return sizeof(T) == 1 ? 1u : sizeof(T) == 2 ? 2u : 0u; }
    std::uint32_t inputColorFormat() const override { return code() | (3 << 3); }
    std::uint32_t outputColorFormat() const override { return code() | (1 << 3); }
    PixelFormat inputFormat() const override { return PixelFormat(kRGB, elementType()); }
    PixelFormat outputFormat() const override { return PixelFormat(ChannelSet::of(kChGray), elementType()); }
    // Any size other than one or two bytes is reported as float, so T must not be double. The
    // plain copy test does cover double and is therefore given its type as an argument.
    static int elementType() { return sizeof(T) == 1 ? kTypeUInt8 : sizeof(T) == 2 ? kTypeUInt16 : kTypeFloat; }
};

// The -2 cannot be mistaken for a floating-point sample, since sampleValue never goes below zero.
template <class T> T sentinel()
{
    return std::is_floating_point_v<T> ? T(-2) : T(7);
}

// Every destination pixel against the source pixel it came from, or the
// sentinel outside the copied rectangle.
template <class T, class F>
void expectMovedCopy(const DataChannel& out, ISize srcSize, IPoint at, F want, const char* what)
{
    std::vector<T> got(std::size_t(out.width()) * std::size_t(out.height()));
    getData(out, out.rect(), got.data(), unsigned(out.width() * int(sizeof(T))));
    // Mismatches are counted and reported once, so a bad offset gives one line and not one for
    // each of thousands of pixels.
    int wrong = 0;
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x) {
            // Goes back from the destination pixel to the source pixel that should have landed
            // there. Anything outside the source must still hold the sentinel.
            const int sx = x - at.x, sy = y - at.y;
            const bool inside = sx >= 0 && sy >= 0 && sx < srcSize.width && sy < srcSize.height;
            const T w = inside ? want(sx, sy) : sentinel<T>();
            if (std::memcmp(&got[std::size_t(y * out.width() + x)], &w, sizeof(T)) != 0)
                ++wrong;
        }
    EXPECT_EQ(wrong, 0) << what << " at offset (" << at.x << ", " << at.y << ")";
}

// The offsets: every x in 0..127 against a few y, and every y against a few x.
std::vector<IPoint> copyOffsets()
{
    // That makes 128 * 2 * 2 = 512 offsets, a few of them repeated, such as (0, 0). With 64-sample
    // tiles, 0 to 127 runs through each alignment twice, the second time one tile further in.
    std::vector<IPoint> v;
    for (int d = 0; d < 128; ++d)
        for (int e : {0, 37}) {
            v.push_back({d, e});
            v.push_back({e, d});
        }
    return v;
}

template <class T> void convertingCopyAtEveryOffset()
{
    const ISize size{130, 129}; // three tiles each way, partial last ones
    const int type = MeanGrayOf<T>::elementType();
    PixelPlane rgb(kRGB, type, size);
    std::vector<T> px(std::size_t(size.width) * std::size_t(size.height) * 3);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            for (int c = 0; c < 3; ++c)
                px[std::size_t((y * size.width + x) * 3 + c)] = sampleValue<T>(x, y, c);
    tSetData(rgb, rgb.rect(), px.data(), 0, PixelFormat(kRGB, type));
    MeanGrayOf<T> xform;
    xform.addRef();
    // Computes the expected gray from source coordinates alone, without reading either plane.
    const auto mean = [](int x, int y) {
        return MeanGrayOf<T>::mean(sampleValue<T>(x, y, 0), sampleValue<T>(x, y, 1), sampleValue<T>(x, y, 2));
    };
    const T fill = sentinel<T>();
    for (const IPoint at : copyOffsets()) {
        // The plane is three samples larger than the copy needs on the right and below, so writes
        // past the end are caught there. At offset (37, 0) it is 170 by 132.
        PixelPlane gray(ChannelSet::of(kChGray), type, {size.width + at.x + 3, size.height + at.y + 3});
        gray.getWritableChannel(kChGray)->fillRect(gray.rect(), &fill);
        copyData(gray, rgb, xform, rgb.rect(), at);
        expectMovedCopy<T>(*gray.getChannel(kChGray), size, at, mean, "converted");
        // Stops at the first bad offset. The flag belongs to the whole test, so after a failure
        // each later helper also stops after its first offset.
        if (::testing::Test::HasFailure())
            return;
    }
}

template <class T> void plainCopyAtEveryOffset(int type)
{
    const ISize size{130, 129};
    PixelPlane src(ChannelSet::of(kChGray), type, size);
    std::vector<T> px(std::size_t(size.width) * std::size_t(size.height));
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            px[std::size_t(y * size.width + x)] = sampleValue<T>(x, y, 1);
    setData(*src.getWritableChannel(kChGray), src.rect(), px.data(), unsigned(size.width * int(sizeof(T))));
    const T fill = sentinel<T>();
    for (const IPoint at : copyOffsets()) {
        PixelPlane dst(ChannelSet::of(kChGray), type, {size.width + at.x + 3, size.height + at.y + 3});
        dst.getWritableChannel(kChGray)->fillRect(dst.rect(), &fill);
        // No transform is passed and none is needed, since both planes have the same single
        // channel and no profile was set on either.
        copyData(dst, src, src.rect(), at);
        expectMovedCopy<T>(*dst.getChannel(kChGray), size, at, [](int x, int y) { return sampleValue<T>(x, y, 1); },
                           "copied");
        if (::testing::Test::HasFailure())
            return;
    }
}

} // namespace

// A converting copy writes every destination pixel wherever the copy lands
// against the tile grid; the plain copy likewise, for every element type.
TEST(PixelTransfer, CopiesWriteEveryPixelAtEveryOffset)
{
    // The converting runs cover the three element types MeanGrayOf can describe. The plain copy
    // adds double.
    convertingCopyAtEveryOffset<std::uint8_t>();
    convertingCopyAtEveryOffset<std::uint16_t>();
    convertingCopyAtEveryOffset<float>();
    plainCopyAtEveryOffset<std::uint8_t>(kTypeUInt8);
    plainCopyAtEveryOffset<std::uint16_t>(kTypeUInt16);
    plainCopyAtEveryOffset<float>(kTypeFloat);
    plainCopyAtEveryOffset<double>(kTypeDouble);
}
