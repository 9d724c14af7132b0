// The colour services' run converters on 4096 x 4096 8-bit RGBA pixels
// from sRGB (one thread) in Mpx/s (items/s): the converter the factory
// picks (compile-time), the run-time converter for the same pair, and the
// engine's own transform call over the same pixels, beside a memcpy of the
// same bytes (input read plus output written).

#include "color/BuiltinProfiles.h"
#include "color/DefCMMProcessing.h"
#include "color/Profile.h"
#include "color/ProcessingFactory.h"
#include "color/XForm.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"

#include <QString>

#include <cstdint>
#include <random>
#include <vector>

using namespace Orvik::CMM;

namespace {

constexpr int kRunPixels = 4096 * 4096;

cProfile::ptr_t loadProfile(const char* path)
{
    cProfile::ptr_t p(new cProfile());
    if (!p.data()->loadFromFile(QString::fromLatin1(path)))
        return {};
    return p;
}

struct Target {
    cProfile::ptr_t (*profile)();
    std::uint32_t format;
};

cProfile::ptr_t clayProfile()
{
    static const auto p = loadProfile("/usr/share/color/argyll/ref/ClayRGB1998.icm");
    return p;
}
cProfile::ptr_t labProfile()
{
    static const auto p = BuildLabIdentityProfile(nullptr);
    return p;
}

// 0: another RGB matrix profile; 1: Lab; 2: none, a transform that copies
// the colour slots, so that only the converters' own work is measured.
const Target kTargets[] = {{clayProfile, kRgbA8.code()}, {labProfile, kLabA8.code()}, {nullptr, kRgbA8.code()}};

void copyColours(const cXForm&, const std::uint16_t* in, std::uint16_t* out)
{
    out[0] = in[0];
    out[1] = in[1];
    out[2] = in[2];
}

cXForm::ptr_t transformTo(const Target& target)
{
    static const auto srgb = BuildSRGBProfile();
    if (target.profile)
        return cXForm::ptr_t(new cXForm(srgb.get(), kRgbA8.code(), target.profile().get(), target.format, 0, 0));
    cXForm::ptr_t t(new cXForm());
    t.data()->inputFormat_ = kRgbA8.code();
    t.data()->outputFormat_ = target.format;
    t.data()->pixelFn = &copyColours;
    return t;
}

std::size_t runBytes(std::uint32_t format)
{
    return std::size_t(cColorFormat(format).bytesPerPixel()) * kRunPixels;
}

// path 0: the engine's transform call, 1: the factory's converter, 2: the
// run-time converter.
void BM_runConverter(benchmark::State& state)
{
    const Target& target = kTargets[state.range(0)];
    const cXForm::ptr_t t = transformTo(target);
    if (!t->isValid()) {
        state.SkipWithError("transform not built");
        return;
    }
    cProcessing::ptr_t converter;
    if (state.range(1) == 1)
        converter = Orvik::DataStorage::createCMMProcessing(t);
    else if (state.range(1) == 2)
        converter = cProcessing::ptr_t(new Orvik::DataStorage::cDefCMMProcessing(t));
    std::vector<std::uint8_t> src(runBytes(kRgbA8.code())), dst(runBytes(target.format));
    std::mt19937 rng(5);
    for (auto& b : src)
        b = std::uint8_t(rng());
    for (auto _ : state) {
        if (converter)
            converter->process(src.data(), dst.data(), kRunPixels);
        else
            t->convert(src.data(), dst.data(), kRunPixels);
        benchmark::DoNotOptimize(dst.data());
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kRunPixels);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(src.size() + dst.size()));
}
BENCHMARK(BM_runConverter)
    ->ArgNames({"target", "path"})
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

void BM_runConverterMemcpy(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, (runBytes(kRgbA8.code()) + runBytes(kTargets[state.range(0)].format)) / 2);
}
BENCHMARK(BM_runConverterMemcpy)->ArgName("target")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

} // namespace
