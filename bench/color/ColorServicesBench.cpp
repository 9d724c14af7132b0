// The colour services: a 4096 x 4096 RGBA 8-bit plane copied from sRGB to
// a wider RGB profile through storage's converting copy, split into row
// bands on the worker pool (1, 2 and 8 bands at a time), beside a memcpy of
// the same bytes; and a cached conversion look-up (the target is well
// under a microsecond).

#include "color/ColorXForm.h"
#include "color/ProfileManager.h"
#include "storage/ParallelFor.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"

#include <QString>

#include <cstdint>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

constexpr int kSide = 4096;
constexpr std::size_t kPlaneBytes = std::size_t(kSide) * kSide * 4;

const ChannelSet kRgba((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue) | (1u << kChAlpha));

CMM::cProfile::ptr_t wideProfile()
{
    static const CMM::cProfile::ptr_t p = [] {
        CMM::cProfile::ptr_t loaded(new CMM::cProfile);
        loaded.data()->loadFromFile(QStringLiteral("/usr/share/color/argyll/ref/ClayRGB1998.icm"));
        return loaded;
    }();
    return p;
}

const PixelPlane& sourcePlane()
{
    static const PixelPlane plane = [] {
        PixelPlane p(kRgba, kTypeUInt8, ISize{kSide, kSide},
                     toProfileRef(cManagerCMM_Profile::instance()->getProfile(QStringLiteral("*sRGB"))));
        std::vector<std::uint8_t> row(std::size_t(kSide) * 4);
        std::uint32_t seed = 12345;
        const PixelFormat format(kRgba, kTypeUInt8);
        for (int y = 0; y < kSide; ++y) {
            for (auto& v : row) {
                seed = seed * 1664525u + 1013904223u;
                v = std::uint8_t(seed >> 24);
            }
            tSetData(p, IRect{0, y, kSide, y + 1}, row.data(), 0, format);
        }
        return p;
    }();
    return plane;
}

void BM_planeCopyBetweenProfiles(benchmark::State& state)
{
    registerColorServices();
    const PixelPlane& src = sourcePlane();
    PixelPlane dst(kRgba, kTypeUInt8, ISize{kSide, kSide}, toProfileRef(wideProfile()));
    const std::uint32_t bands = std::uint32_t(state.range(0));
    constexpr std::uint32_t kBandRows = 64; // whole tile rows
    auto copy = [&] {
        parallel_for(
            0, kSide / kBandRows,
            [&](std::uint32_t from, std::uint32_t to) {
                const IRect rows{0, int(from * kBandRows), kSide, int(to * kBandRows)};
                copyData(dst, src, rows, IPoint{0, rows.top});
            },
            1, bands);
    };
    copy(); // builds the transform and the destination's tiles
    for (auto _ : state) {
        copy();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kSide * kSide);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(2 * kPlaneBytes));
}
BENCHMARK(BM_planeCopyBetweenProfiles)->ArgName("threads")->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_planeCopyMemcpy(benchmark::State& state)
{
    Bench::memcpyBaseline(state, kPlaneBytes);
}
BENCHMARK(BM_planeCopyMemcpy)->Unit(benchmark::kMillisecond);

void BM_cachedConversionLookUp(benchmark::State& state)
{
    const PixelFormat rgba8(kRgba, kTypeUInt8);
    const CMM::cProfile::ptr_t srgb = cManagerCMM_Profile::instance()->getProfile(QStringLiteral("*sRGB"));
    const CMM::cProfile::ptr_t wide = wideProfile();
    getColorXForm(rgba8, srgb, rgba8, wide, XFormOptions()); // builds once
    for (auto _ : state) {
        CMM::cProcessing::ptr_t r = getColorXForm(rgba8, srgb, rgba8, wide, XFormOptions());
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_cachedConversionLookUp)->Unit(benchmark::kNanosecond);

// One pixel of the look-up's format copied: the smallest memcpy beside it.
void BM_cachedConversionLookUpMemcpy(benchmark::State& state)
{
    Bench::memcpyBaseline(state, 4);
}
BENCHMARK(BM_cachedConversionLookUpMemcpy)->Unit(benchmark::kNanosecond);

} // namespace
