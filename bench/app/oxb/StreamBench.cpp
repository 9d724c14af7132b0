// Data streams through the bridge, host to worker, both ends in this
// process: every byte is copied into the pad and out again, so the figure to
// compare with memcpy of the same bytes is about one half. Bytes are the
// source read plus the target written, as for memcpy.
#include "app/oxb/Broker.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"

#include <atomic>
#include <thread>
#include <vector>

#include <boost/interprocess/shared_memory_object.hpp>
#include <unistd.h>

using namespace Orvik::OXB;

namespace {

constexpr std::size_t kDefaultBytes = std::size_t(OXBDataPad::MaxDataSize) + 1; // two blocks

void BM_BridgeStream(benchmark::State& state)
{
    const auto size = std::size_t(state.range(0));
    const std::string name = "oxbbench-" + std::to_string(::getpid());
    std::vector<std::uint8_t> source(size, 7), target(size);
    std::thread worker;
    BrokerOptions options;
    options.quitPause = std::chrono::milliseconds(1);
    options.startChild = [&](const std::string&, const std::string&) -> std::int64_t {
        worker = std::thread([&] {
            Broker slave(name, false, std::string(), BrokerOptions());
            // Each stream is answered with a request for the next one; the
            // host's quit ends the loop.
            while (slave.msg_id() == M2S_DataStream && slave.receive_data_block(target.data(), size))
                if (!slave.send_message(S2M_GetChannel))
                    break;
        });
        return ::getpid();
    };
    {
        Broker master(name, true, std::string(), options);
        // The first stream faults the pad's pages in; keep it out of the figure.
        master.send_data_block(source.data(), size);
        for (auto _ : state)
            if (!master.send_data_block(source.data(), size))
                state.SkipWithError("stream failed");
    }
    worker.join();
    boost::interprocess::shared_memory_object::remove(name.c_str());
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(2 * size));
}
BENCHMARK(BM_BridgeStream)->Arg(kDefaultBytes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Memcpy(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, std::size_t(state.range(0)));
}
BENCHMARK(BM_Memcpy)->Arg(kDefaultBytes)->Unit(benchmark::kMillisecond);

} // namespace
