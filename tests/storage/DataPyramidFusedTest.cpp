// Coarser levels made several at a time by one pool task equal the levels
// made one at a time, element by element.
#include "processing/simd/CpuLevel.h"
#include "storage/DataPyramid.h"
#include "storage/ElementTypes.h"
#include "storage/JobsPool.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

using namespace Orvik::DataStorage;
using Orvik::IRect;
using Orvik::ISize;

namespace {

const ChannelSet kFusedSet((1u << kChRed) | (1u << kChAlpha));

// Bytes of every level of every channel, finest first.
using LevelBytes = std::vector<std::vector<std::uint8_t>>;

// Elements of type from a hash, with some tiles uniform (the shared-value
// path) and a 3x3 uniform block of tiles (uniform sources of whole tiles).
std::vector<std::uint8_t> fusedValues(ISize size, int type, int id)
{
    const int bytes = elementSize(type);
    std::vector<std::uint8_t> v(std::size_t(size.width) * std::size_t(size.height) * std::size_t(bytes));
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const int tx = x >> 6, ty = y >> 6;
            std::uint32_t h = std::uint32_t(x) * 2654435761u ^ std::uint32_t(y) * 40503u ^ std::uint32_t(id) * 97u;
            h ^= h >> 13;
            if ((tx * 5 + ty * 3) % 7 == 0 || (tx >= 2 && tx < 5 && ty >= 1 && ty < 4))
                h = std::uint32_t(tx * 31 + ty * 17 + id);
            std::uint8_t* at = v.data() + (std::size_t(y) * std::size_t(size.width) + std::size_t(x)) * std::size_t(bytes);
            if (type == kTypeUInt8) {
                *at = std::uint8_t(h);
            } else if (type == kTypeUInt16) {
                const std::uint16_t e = std::uint16_t(h * 257u);
                std::memcpy(at, &e, 2);
            } else {
                const float e = float(h & 0xFFFFF) / 4096.0f - 100.0f;
                std::memcpy(at, &e, 4);
            }
        }
    return v;
}

PixelPlane fusedPlane(ISize size, int type)
{
    PixelPlane p(kFusedSet, type, size);
    for (int id : kFusedSet) {
        const std::vector<std::uint8_t> v = fusedValues(size, type, id);
        setData(*p.getWritableChannel(id), p.rect(), v.data(), 0);
    }
    return p;
}

// The coarsest level is read first: it makes every level below it at once.
LevelBytes levelBytes(const DataPyramid& p, ChannelSet set)
{
    const DataPyramid::Level& last = p.level(p.levelCount() - 1);
    for (int id : set)
        last.channelForRead(last.rect(), id);
    LevelBytes out;
    for (int i = 0; i < p.levelCount(); ++i)
        for (int id : set) {
            const DataChannel* ch = p.level(i).channelForRead(p.level(i).rect(), id);
            std::vector<std::uint8_t> v(std::size_t(ch->width()) * std::size_t(ch->height()) *
                                        std::size_t(ch->elementSize()));
            getData(*ch, ch->rect(), v.data(), 0);
            out.push_back(std::move(v));
        }
    return out;
}

struct FusedScope {
    int saved = DataPyramid::fusedLevels;
    explicit FusedScope(int n) { DataPyramid::fusedLevels = n; }
    ~FusedScope() { DataPyramid::fusedLevels = saved; }
};

// The pyramid's levels, then again after a patch of level 0 changed and a
// middle level read (a part of the levels below it made).
LevelBytes buildAndChange(const PixelPlane& plane)
{
    DataPyramid p(plane);
    LevelBytes out = levelBytes(p, kFusedSet);
    const int type = plane.defaultType();
    DataChannel patch({150, 90}, type);
    const std::vector<std::uint8_t> v = fusedValues(patch.size(), type, 9);
    setData(patch, patch.rect(), v.data(), 0);
    p.copyData(patch, kChRed, patch.rect(), {plane.size().width / 3 + 1, plane.size().height / 2 - 7});
    if (p.levelCount() > 3)
        p.level(3).channelForRead(p.level(3).rect(), kChRed);
    LevelBytes changed = levelBytes(p, kFusedSet);
    out.insert(out.end(), changed.begin(), changed.end());
    return out;
}

LevelBytes levelAtATime(const PixelPlane& plane)
{
    const FusedScope scope(1);
    return buildAndChange(plane);
}

} // namespace

// Odd sizes (edge tiles on every level), one tile row, one tile column,
// each element type, every depth of fusion and the size-chosen one, with
// the SSE2 and (8-bit) AVX2 kernels.
TEST(DataPyramidFused, EveryLevelEqualsTheLevelAtATimeBuild)
{
    const ISize sizes[] = {{1000, 700}, {1500, 64}, {65, 1100}, {64, 64}, {129, 3}};
    for (const int avx2 : {0, 1}) {
        Orvik::DataStorage::Simd::setAvx2Override(avx2 ? -1 : 0);
        for (const int type : {kTypeUInt8, kTypeUInt16, kTypeFloat})
            for (const ISize& size : sizes) {
                if (avx2 && type != kTypeUInt8)
                    continue; // only 8-bit halving has an AVX2 form
                SCOPED_TRACE(testing::Message() << "avx2 " << avx2 << " type " << type << " " << size.width << "x"
                                                << size.height);
                const PixelPlane plane = fusedPlane(size, type);
                const LevelBytes want = levelAtATime(plane);
                for (const int fused : {2, 3, 4, 6, 0}) {
                    const FusedScope scope(fused);
                    const LevelBytes got = buildAndChange(plane);
                    ASSERT_EQ(got.size(), want.size());
                    for (std::size_t k = 0; k < want.size(); ++k)
                        ASSERT_EQ(got[k], want[k]) << "fused " << fused << " entry " << k;
                }
            }
    }
    Orvik::DataStorage::Simd::setAvx2Override(-1);
}

// Indexed pyramids pick one element of each block; fused the same way.
TEST(DataPyramidFused, IndexedSamplesEqualTheLevelAtATimeBuild)
{
    const ISize size{1300, 900};
    const std::vector<std::uint8_t> v = fusedValues(size, kTypeUInt8, kChIndexed);
    DataChannel src(size, kTypeUInt8);
    setData(src, src.rect(), v.data(), 0);
    LevelBytes want;
    for (const int fused : {1, 3, 0}) {
        const FusedScope scope(fused);
        DataPyramid p(PaletteRef::make(), size, {});
        p.copyData(src, kChIndexed, src.rect(), {0, 0});
        const LevelBytes got = levelBytes(p, ChannelSet(1u << kChIndexed));
        if (fused == 1)
            want = got;
        else
            ASSERT_EQ(got, want) << "fused " << fused;
    }
}

// Pyramids over one shared plane built at once from several threads, each
// fused on the pool: every one equals the one-thread level-at-a-time build.
TEST(DataPyramidFused, ManyThreadsBuildingOverOneSharedPlane)
{
    const PixelPlane plane = fusedPlane({1100, 900}, kTypeUInt8);
    const int saved = Orvik::hardwareThreads;
    Orvik::hardwareThreads = 1;
    const LevelBytes want = levelAtATime(plane);
    Orvik::hardwareThreads = std::max(4, saved);
    std::vector<LevelBytes> got(6);
    {
        const FusedScope scope(3);
        std::vector<std::thread> threads;
        for (std::size_t t = 0; t < got.size(); ++t)
            threads.emplace_back([&, t] { got[t] = buildAndChange(plane); });
        for (std::thread& t : threads)
            t.join();
    }
    Orvik::hardwareThreads = saved;
    for (std::size_t t = 0; t < got.size(); ++t)
        EXPECT_EQ(got[t], want) << t;
}
