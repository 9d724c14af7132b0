#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace Orvik::Bench {

// The yardstick every figure is read against: a plain memcpy of `bytes`,
// counted as bytes read plus bytes written, like the transfers beside it.
// Both buffers start on a cache line: where the C library copies with
// `rep movsb`, some processors copy between buffers 16 bytes apart in their
// lines at a twentieth of their speed, which would make the yardstick the
// slowest thing in the run.
inline void memcpyBaseline(benchmark::State& state, std::size_t bytes)
{
    struct Free {
        void operator()(std::uint8_t* p) const { ::operator delete(p, std::align_val_t(64)); }
    };
    const auto buffer = [bytes](int value) {
        std::unique_ptr<std::uint8_t, Free> p(
            static_cast<std::uint8_t*>(::operator new(bytes ? bytes : 1, std::align_val_t(64))));
        std::memset(p.get(), value, bytes);
        return p;
    };
    const auto a = buffer(1), b = buffer(0);
    for (auto _ : state) {
        std::memcpy(b.get(), a.get(), bytes);
        benchmark::DoNotOptimize(b.get());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(2 * bytes));
}

} // namespace Orvik::Bench
