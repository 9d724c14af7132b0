// Grid interpolation in M evaluations/s per thread (items/s), each figure
// beside a memcpy of the same bytes (samples read plus written), and the
// load time of each test profile in microseconds.

#include "color/CLut.h"
#include "color/GridInterp.h"
#include "color/Profile.h"
#include "processing/simd/CpuLevel.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

using namespace Orvik::CMM;

namespace {

constexpr int kEvaluations = 1 << 20;

std::vector<std::uint16_t> randomSamples(std::size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<std::uint16_t> v(n);
    for (std::uint16_t& x : v)
        x = std::uint16_t(rng());
    return v;
}

// A smooth grid: neighbouring nodes differ a little, as in real profiles.
std::vector<std::uint16_t> smoothGrid(const sGridParams& p)
{
    std::int64_t nodes = 1;
    for (int i = 0; i < p.inputs; ++i)
        nodes *= p.samples;
    std::vector<std::uint16_t> t(std::size_t(nodes * p.outputs));
    for (std::int64_t n = 0; n < nodes; ++n) {
        std::int64_t rest = n, sum = 0;
        for (int k = 0; k < p.inputs; ++k) {
            sum += (rest % p.samples) * (k + 1);
            rest /= p.samples;
        }
        for (int o = 0; o < p.outputs; ++o)
            t[std::size_t(n * p.outputs + o)] = std::uint16_t((sum * 65535 / (p.domain * 10 + 1) + o * 977) & 0xFFFF);
    }
    return t;
}

// Neighbouring pixels of a photograph: a slow walk through the input space.
std::vector<std::uint16_t> coherentSamples(std::size_t n, int channels)
{
    std::mt19937 rng(13);
    std::vector<std::uint16_t> v(n * std::size_t(channels));
    std::int32_t at[8] = {};
    for (int c = 0; c < channels; ++c)
        at[c] = 20000 + 9000 * c;
    for (std::size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) {
            at[c] = std::clamp<std::int32_t>(at[c] + std::int32_t(rng() % 513) - 256, 0, 65535);
            v[i * std::size_t(channels) + std::size_t(c)] = std::uint16_t(at[c]);
        }
    return v;
}

// Random inputs (every evaluation in another cell: the worst case for the
// caches) or coherent ones, as in images.
template <typename Runs>
void runs(benchmark::State& state, const sGridParams& p, Runs f)
{
    const std::vector<std::uint16_t> grid = smoothGrid(p);
    const std::vector<std::uint16_t> samples = state.range(0)
                                                   ? coherentSamples(std::size_t(kEvaluations), p.inputs)
                                                   : randomSamples(std::size_t(kEvaluations) * p.inputs, 5);
    // Table, inputs and outputs in one block, the outputs half a page off
    // the inputs. The figures of one call per evaluation still swing by a
    // third within one run, with the load on the core's hardware sibling:
    // a chain of dependent multiplies keeps its speed meanwhile, and a
    // table and inputs held in L1 swing as much, so it is not the mapping.
    constexpr std::size_t kApart = 1024;
    const std::size_t outputs = std::size_t(kEvaluations) * std::size_t(p.outputs);
    std::vector<std::uint16_t> block(grid.size() + samples.size() + outputs + kApart);
    std::uint16_t* const table = block.data();
    std::uint16_t* const in = std::copy(grid.begin(), grid.end(), table);
    std::copy(samples.begin(), samples.end(), in);
    std::uint16_t* const out = in + samples.size() + kApart;
    for (auto _ : state) {
        f(p, in, out, table, kEvaluations);
        benchmark::DoNotOptimize(out);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kEvaluations);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kEvaluations * 2 * (p.inputs + p.outputs));
}

// One call per evaluation.
void run(benchmark::State& state, const sGridParams& p, InterpFn f)
{
    runs(state, p, [f](const sGridParams& g, const std::uint16_t* s, std::uint16_t* d, const std::uint16_t* t, int n) {
        for (int i = 0; i < n; ++i, s += g.inputs, d += g.outputs)
            f(g, s, d, t);
    });
}

// memcpy of the bytes one run reads and writes: 3 in + 3 out and 4 in + 3 out samples.
void BM_memcpy(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, std::size_t(state.range(0)));
}
BENCHMARK(BM_memcpy)->Arg(kEvaluations * 6)->Arg(kEvaluations * 7);

void BM_tetrahedral33(benchmark::State& state)
{
    const sGridParams p(33, 3, 3, true);
    run(state, p, interpTetrahedral);
}
BENCHMARK(BM_tetrahedral33)->ArgName("coherent")->Arg(0)->Arg(1);

// The same evaluations as runs of 256 (as a transform hands over a row), in
// AVX2 where the processor has it or on the SSE2 form.
void BM_tetrahedral33Run(benchmark::State& state)
{
    namespace Simd = Orvik::DataStorage::Simd;
    const bool avx2 = state.range(1) != 0;
    if (avx2 && !Simd::avx2Available()) {
        state.SkipWithError("no AVX2");
        return;
    }
    Simd::setAvx2Override(avx2 ? -1 : 0);
    const sGridParams p(33, 3, 3, true);
    runs(state, p, [](const sGridParams& g, const std::uint16_t* in, std::uint16_t* out, const std::uint16_t* t, int n) {
        for (int i = 0; i < n; i += 256)
            interpTetrahedralRun(g, in + 3 * i, out + 3 * i, t, std::min(256, n - i));
    });
    Simd::setAvx2Override(-1);
}
BENCHMARK(BM_tetrahedral33Run)->ArgNames({"coherent", "avx2"})->ArgsProduct({{0, 1}, {0, 1}});

void BM_trilinear33(benchmark::State& state)
{
    const sGridParams p(33, 3, 3, false);
    run(state, p, interpTrilinear);
}
BENCHMARK(BM_trilinear33)->ArgName("coherent")->Arg(0)->Arg(1);

void BM_fourInputs17(benchmark::State& state)
{
    const sGridParams p(17, 4, 3, false);
    run(state, p, interpFourInputs);
}
BENCHMARK(BM_fourInputs17)->ArgName("coherent")->Arg(0)->Arg(1);

// The whole stage as a transform calls it: input curves, then the grid.
void BM_lutCurvesGrid33(benchmark::State& state)
{
    cLUT lut(33, 3, 3, true);
    lut.table = smoothGrid(lut.gridParams);
    cToneCurve c[3];
    const float g = 2.2f;
    for (cToneCurve& curve : c)
        curve.BuildParametric(4096, 1, &g);
    lut.SetCurves(cLUT::InputCurves, c);
    const std::vector<std::uint16_t> in = randomSamples(std::size_t(kEvaluations) * 3, 9);
    std::vector<std::uint16_t> out(std::size_t(kEvaluations) * 3);
    for (auto _ : state) {
        for (int i = 0; i < kEvaluations; ++i)
            lut.Eval(in.data() + 3 * i, out.data() + 3 * i);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kEvaluations);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kEvaluations * 12);
}
BENCHMARK(BM_lutCurvesGrid33);

// Loading each test profile from memory (the packages install-deps.sh installs).
void loadProfile(benchmark::State& state, const QByteArray& bytes)
{
    for (auto _ : state) {
        cProfile p;
        benchmark::DoNotOptimize(p.loadFromMemory(bytes.constData(), bytes.size()));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * bytes.size());
}

const bool registered = [] {
    for (const char* d : {"/usr/share/color/icc", "/usr/share/color/icc/colord", "/usr/share/color/icc/ghostscript",
                          "/usr/share/color/argyll/ref"}) {
        const QDir dir(QString::fromLatin1(d));
        for (const QString& f : dir.entryList({"*.icc", "*.icm", "*.ICC", "*.ICM"}, QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(f));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = file.readAll();
            benchmark::RegisterBenchmark(("BM_loadProfile/" + dir.filePath(f).toStdString()).c_str(),
                                         [bytes](benchmark::State& s) { loadProfile(s, bytes); })
                ->Unit(benchmark::kMicrosecond);
        }
    }
    return true;
}();

} // namespace
