// Whole transforms on random pixels (4096 x 4096, one thread) in Mpx/s
// (items/s), beside a memcpy of the same bytes (input read plus output
// written) and the stage-by-stage path of the same transform; and the
// build time of each kind of transform.

#include "color/BuiltinProfiles.h"
#include "color/Profile.h"
#include "color/XForm.h"

#include <benchmark/benchmark.h>
#include <lcms2.h>
#include "support/MemcpyBaseline.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

using namespace Orvik::CMM;

namespace {

constexpr int kPixels = 4096 * 4096;

std::shared_ptr<cProfile> load(const char* path)
{
    auto p = std::make_shared<cProfile>();
    if (!p->loadFromFile(QString::fromLatin1(path)))
        return {};
    return p;
}

const std::shared_ptr<cProfile>& srgb()
{
    static const auto p = std::make_shared<cProfile>(*BuildSRGBProfile());
    return p;
}
const std::shared_ptr<cProfile>& clay()
{
    static const auto p = load("/usr/share/color/argyll/ref/ClayRGB1998.icm");
    return p;
}
const std::shared_ptr<cProfile>& cmyk()
{
    static const auto p = std::make_shared<cProfile>(*BuildCMYKProfile());
    return p;
}

struct Kind {
    const std::shared_ptr<cProfile>& (*in)();
    std::uint32_t inFormat;
    const std::shared_ptr<cProfile>& (*out)();
    std::uint32_t outFormat;
};

const Kind kKinds[] = {
    {srgb, kRgb8.code(), clay, kRgb8.code()},
    {srgb, kRgb16.code(), clay, kRgb16.code()},
    {srgb, kRgb8.code(), cmyk, kCmyk8.code()},
    {cmyk, kCmyk8.code(), srgb, kRgb8.code()},
    {srgb, kRgb16.code(), cmyk, kCmyk16.code()},
    {srgb, kRgbA16.code(), clay, kRgbA16.code()},
};

std::size_t bytesOf(std::uint32_t format)
{
    return std::size_t(cColorFormat(format).bytesPerPixel()) * kPixels;
}

void BM_convert(benchmark::State& state)
{
    const Kind& k = kKinds[state.range(0)];
    const std::uint32_t flags = state.range(1) ? cXForm::StageByStage : 0u;
    const cXForm t(k.in().get(), k.inFormat, k.out().get(), k.outFormat, 0, flags);
    if (!t.isValid()) {
        state.SkipWithError("transform not built");
        return;
    }
    std::vector<std::uint8_t> src(bytesOf(k.inFormat)), dst(bytesOf(k.outFormat));
    std::mt19937 rng(3);
    for (auto& b : src)
        b = std::uint8_t(rng());
    for (auto _ : state) {
        t.convert(src.data(), dst.data(), kPixels);
        benchmark::DoNotOptimize(dst.data());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kPixels);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(src.size() + dst.size()));
}
// Kinds: 0 8-bit RGB->RGB (matrix-shaper pair), 1 16-bit RGB->RGB,
// 2 8-bit RGB->CMYK, 3 8-bit CMYK->RGB, 4 16-bit RGB->CMYK, 5 16-bit RGBA->RGBA
// (alpha copied); stages 1 is the per-pixel chain.
BENCHMARK(BM_convert)->ArgNames({"kind", "stages"})->ArgsProduct({{0, 1, 2, 3, 4, 5}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_memcpy(benchmark::State& state)
{
    // Half the bytes read plus written by each kind: its input size plus output size.
    const Kind& k = kKinds[state.range(0)];
    Orvik::Bench::memcpyBaseline(state, (bytesOf(k.inFormat) + bytesOf(k.outFormat)) / 2);
}
BENCHMARK(BM_memcpy)->ArgName("kind")->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

// lcms2 on the RGB pairs (kinds 0, 1 and 5, alpha copied): its own sRGB to
// the same Clay profile file, default optimisation, the same intent and
// random pixels.
void BM_lcms2(benchmark::State& state)
{
    const bool alpha = state.range(0) == 5, words = state.range(0) == 1 || alpha;
    cmsHPROFILE in = cmsCreate_sRGBProfile();
    cmsHPROFILE out = cmsOpenProfileFromFile("/usr/share/color/argyll/ref/ClayRGB1998.icm", "r");
    if (!in || !out) {
        state.SkipWithError("lcms2 profiles not opened");
        return;
    }
    const cmsUInt32Number format = alpha ? TYPE_RGBA_16 : words ? TYPE_RGB_16 : TYPE_RGB_8;
    cmsHTRANSFORM t =
        cmsCreateTransform(in, format, out, format, INTENT_PERCEPTUAL, alpha ? cmsFLAGS_COPY_ALPHA : 0);
    std::vector<std::uint8_t> src(std::size_t(kPixels) * (alpha ? 8 : words ? 6 : 3)), dst(src.size());
    std::mt19937 rng(3);
    for (auto& b : src)
        b = std::uint8_t(rng());
    for (auto _ : state) {
        cmsDoTransform(t, src.data(), dst.data(), kPixels);
        benchmark::DoNotOptimize(dst.data());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kPixels);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(src.size() + dst.size()));
    cmsDeleteTransform(t);
    cmsCloseProfile(in);
    cmsCloseProfile(out);
}
BENCHMARK(BM_lcms2)->ArgName("kind")->Arg(0)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_build(benchmark::State& state)
{
    const Kind& k = kKinds[state.range(0)];
    for (auto _ : state) {
        const cXForm t(k.in().get(), k.inFormat, k.out().get(), k.outFormat, 0, 0);
        benchmark::DoNotOptimize(t.pixelFn);
    }
}
BENCHMARK(BM_build)->ArgName("kind")->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// CMYK to CMYK keeping the black plane (the costliest grid to build), from
// the built-in profile to another press profile.
void BM_buildBlackPreserving(benchmark::State& state)
{
    static const auto other = load("/usr/share/color/icc/ghostscript/default_cmyk.icc");
    for (auto _ : state) {
        const cXForm t(cmyk().get(), kCmyk8.code(), other.get(), kCmyk8.code(), 0, cXForm::KeepBlackChannel);
        benchmark::DoNotOptimize(t.pixelFn);
    }
}
BENCHMARK(BM_buildBlackPreserving)->Unit(benchmark::kMillisecond);

} // namespace
