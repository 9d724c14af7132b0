// The whole-row texel gather against the storage interleaver it stands in
// for, and direct 8-bit reads through it against the plane's own read:
// random samples with alpha 0, 255 and between, uniform tiles, edge tiles
// of odd sizes, unaligned rectangles, with AVX2 and without.
#include "processing/simd/CpuLevel.h"
#include "storage/DataPyramid.h"
#include "storage/InterleaveKernels.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "view/TexelGather.h"
#include "view/TextureGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;
using namespace Orvik::GPU;

namespace {

// Samples of one 64x64 tile: random, a third of them 0 or 255.
std::vector<std::uint8_t> gatherTileSamples(std::mt19937& rng)
{
    std::vector<std::uint8_t> t(64 * 64);
    for (auto& v : t) {
        const std::uint32_t x = rng();
        v = x % 6 == 0 ? 0 : x % 6 == 1 ? 255 : std::uint8_t(x >> 8);
    }
    return t;
}

using GatherForm = void (*)(std::uint8_t*, std::ptrdiff_t, const std::uint8_t* const*, int);

} // namespace

TEST(TexelGather, FormsEqualTheStorageInterleaver)
{
    std::mt19937 rng(29);
    std::vector<std::uint8_t> tiles[4];
    for (auto& t : tiles)
        t = gatherTileSamples(rng);
    std::vector<std::pair<const char*, GatherForm>> forms = {{"SSE2", gatherTexelRowsSse2}};
    if (__builtin_cpu_supports("avx2"))
        forms.push_back({"AVX2", gatherTexelRowsAvx2});
    // Rows from a start row to the tile's end or fewer; destination pitch
    // and offset off the vector alignment.
    const struct {
        int firstRow, rows, pitch, offset;
    } cases[] = {{0, 64, 256, 0}, {0, 1, 256, 0}, {5, 59, 260, 3}, {63, 1, 512, 1}, {17, 30, 1000, 7}};
    for (const auto& form : forms)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(form.first) + ", rows " + std::to_string(c.firstRow) + " + " +
                         std::to_string(c.rows) + ", pitch " + std::to_string(c.pitch));
            const std::uint8_t* src[4];
            for (int k = 0; k < 4; ++k)
                src[k] = tiles[k].data() + c.firstRow * 64;
            const std::size_t bytes = std::size_t(c.offset) + std::size_t(c.pitch) * std::size_t(c.rows) + 64;
            std::vector<std::uint8_t> want(bytes, 0xAB), got(bytes, 0xAB);
            DataStorage::Detail::interleave4(1, want.data() + c.offset, std::size_t(c.pitch), src, 64, c.rows);
            form.second(got.data() + c.offset, c.pitch, src, c.rows);
            EXPECT_EQ(got, want);
        }
}

// The direct path of 8-bit R, G, B (and A) planes equals the plane read in
// the texture's layout, pixel by pixel, for rectangles on and off the tile
// grid and past the level's edge (which keep what the buffer held there).
TEST(TexelGather, DirectEightBitReadsEqualThePlaneRead)
{
    const ISize size{197, 131}; // edge tiles 5 wide and 3 high
    const IRect rects[] = {IRect(0, 0, 197, 131), IRect(0, 0, 128, 128),  IRect(128, 0, 256, 128),
                           IRect(128, 128, 256, 256), IRect(3, 5, 150, 77), IRect(64, 61, 65, 130),
                           IRect(0, 0, 197, 129),  IRect(5, 60, 70, 65)};
    for (const bool alpha : {true, false})
        for (const bool avx2 : {false, true}) {
            SCOPED_TRACE(std::string("alpha ") + (alpha ? "yes" : "no") + ", AVX2 " + (avx2 ? "on" : "off"));
            Simd::setAvx2Override(avx2 ? -1 : 0);
            std::vector<int> ids = {kChRed, kChGreen, kChBlue};
            if (alpha)
                ids.push_back(kChAlpha);
            const PixelFormat f(ids, kTypeUInt8);
            PixelPlane plane(f, size);
            std::vector<std::uint8_t> bytes(std::size_t(f.pixelSize()) * std::size_t(size.width * size.height));
            std::mt19937 rng(41);
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                const std::size_t pixel = i / ids.size(), x = pixel % std::size_t(size.width),
                                  y = pixel / std::size_t(size.width);
                const std::uint32_t v = rng();
                // The second tile of the top row uniform, alpha opaque in the first.
                if (x >= 64 && x < 128 && y < 64)
                    bytes[i] = std::uint8_t(40 + i % ids.size());
                else if (alpha && i % 4 == 3 && x < 64 && y < 64)
                    bytes[i] = 255;
                else
                    bytes[i] = v % 5 == 0 ? 0 : v % 5 == 1 ? 255 : std::uint8_t(v >> 8);
            }
            tSetData(plane, plane.rect(), bytes.data(), 0, f);
            DataPyramid pyramid(plane);
            cTextureGrid::sCacheEntry e(&pyramid);
            e.Setup(0, 0x1C, CMM::cProfile::ptr_t());
            ASSERT_EQ(e.mode, cTextureGrid::sCacheEntry::Direct);
            const PixelFormat bgra({kChBlue, kChGreen, kChRed, kChAlpha}, kTypeUInt8);
            std::vector<std::uint8_t> whole(std::size_t(4) * std::size_t(size.width * size.height));
            tGetData(plane, plane.rect(), whole.data(), 0, bgra);
            for (const IRect& r : rects) {
                SCOPED_TRACE(std::to_string(r.left) + ", " + std::to_string(r.top) + " to " +
                             std::to_string(r.right) + ", " + std::to_string(r.bottom));
                const int pitch = r.width() * 4 + 12;
                std::vector<std::uint8_t> got(std::size_t(pitch) * std::size_t(r.height()), 0xAB);
                ASSERT_TRUE(e.Convert(0, r, got.data(), pitch));
                std::vector<std::uint8_t> want(got.size(), 0xAB);
                for (int y = r.top; y < std::min(r.bottom, size.height); ++y)
                    for (int x = r.left; x < std::min(r.right, size.width); ++x)
                        for (int k = 0; k < 4; ++k)
                            want[std::size_t((y - r.top) * pitch + (x - r.left) * 4 + k)] =
                                k == 3 && !alpha ? 255 : whole[std::size_t((y * size.width + x) * 4 + k)];
                EXPECT_EQ(got, want);
            }
        }
    Simd::setAvx2Override(-1);
}
