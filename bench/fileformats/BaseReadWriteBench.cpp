// Array reads and writes of 100 MB of 16-bit items through the typed
// stream, little-endian (one device call) and big-endian (swapped), over a
// buffer and a file. Beside each: memcpy of the same bytes, the device's
// own read or write, and for big-endian a plain swap loop after the read
// (or before the write). Bytes are counted once.

#include "fileformats/BaseReadWrite.h"

#include "support/MemcpyBaseline.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace Orvik::Document::FileFormat;

// Compares the array calls of BaseReadWrite with direct QIODevice calls and a bare memcpy over the
// same number of bytes. Device hides whether the bytes live in memory or in a temporary file, and
// each iteration seeks back to 0 so that it covers the same range again. In the device and stream
// benchmarks range(0) picks the device and range(1) the byte order or the extra swap, so rows with
// equal arguments belong together.
constexpr int kItems = 50 * 1000 * 1000; // 100 MB
constexpr qint64 kBytes = qint64(kItems) * 2;

// range(0): 0 a buffer, 1 a file.
struct Device {
    explicit Device(int kind, bool forWriting)
    {
        // Both bytes of an item are equal, so it reads as 0x5a5a in either byte order.
        QByteArray content(int(kBytes), '\x5a');
        if (kind == 0) {
            // The buffer gets its full size even for writing, so writes overwrite existing bytes
            // and never have to grow it. A file opened for writing starts empty instead, and the
            // first pass extends it.
            buffer.setData(content);
            buffer.open(QIODevice::ReadWrite);
            device = &buffer;
        } else {
            file = std::make_unique<QFile>(dir.filePath(QStringLiteral("items.bin")));
            file->open(QIODevice::ReadWrite | QIODevice::Truncate);
            if (!forWriting)
                file->write(content);
            device = file.get();
        }
        // Filling the file leaves its position at the end, so it has to be rewound before the
        // first read.
        device->seek(0);
    }
    // Declared before file so that it is destroyed after it: the file is closed by the time its
    // directory is removed.
    QTemporaryDir dir;
    QBuffer buffer;
    std::unique_ptr<QFile> file;
    // Points at buffer or at the object held by file, and owns neither.
    QIODevice* device = nullptr;
};

void swapLoop(std::uint16_t* items, int n)
{
    // The cast drops the bits shifted above the low 16: 0x1234 becomes 0x123412 and then 0x3412.
    for (int i = 0; i < n; ++i)
        items[i] = std::uint16_t((items[i] << 8) | (items[i] >> 8));
}

void BM_Memcpy100MB(benchmark::State& state)
{
    std::vector<std::uint8_t> a(std::size_t(kBytes), 1), b(std::size_t(kBytes), 0);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), std::size_t(kBytes));
        // Together with the clobber below, this keeps the compiler from dropping a copy whose
        // result is not read.
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_Memcpy100MB)->Unit(benchmark::kMillisecond);

void BM_DeviceRead(benchmark::State& state)
{
    Device d(int(state.range(0)), false);
    std::vector<std::uint16_t> items(kItems);
    for (auto _ : state) {
        d.device->seek(0);
        benchmark::DoNotOptimize(d.device->read(reinterpret_cast<char*>(items.data()), kBytes));
        if (state.range(1))
            swapLoop(items.data(), kItems);
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
// range(1): 1 adds the plain swap loop, the big-endian yardstick.
BENCHMARK(BM_DeviceRead)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_StreamReadArray(benchmark::State& state)
{
    Device d(int(state.range(0)), false);
    BaseReadWrite stream(d.device, std::uint16_t(state.range(1) ? kByteOrderMM : kByteOrderII));
    std::vector<std::uint16_t> items(kItems);
    for (auto _ : state) {
        stream.seek(0);
        // readArray reports items, not bytes, so a full read returns 50,000,000.
        if (stream.readArray(items.data(), kItems) != kItems)
            state.SkipWithError("short read");
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
// range(1): 0 II, 1 MM.
BENCHMARK(BM_StreamReadArray)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_DeviceWrite(benchmark::State& state)
{
    Device d(int(state.range(0)), true);
    std::vector<std::uint16_t> items(kItems, 0x1234);
    // Stays empty when no swap is asked for, which saves 100 MB.
    std::vector<std::uint16_t> scratch(state.range(1) ? kItems : 0);
    for (auto _ : state) {
        d.device->seek(0);
        const std::uint16_t* from = items.data();
        if (state.range(1)) {
            // The swap works on a copy because swapping items in place would turn them back on
            // every second pass. This copy is part of the measured time.
            std::memcpy(scratch.data(), items.data(), std::size_t(kBytes));
            swapLoop(scratch.data(), kItems);
            from = scratch.data();
        }
        benchmark::DoNotOptimize(d.device->write(reinterpret_cast<const char*>(from), kBytes));
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_DeviceWrite)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

void BM_StreamWriteArray(benchmark::State& state)
{
    Device d(int(state.range(0)), true);
    BaseReadWrite stream(d.device, std::uint16_t(state.range(1) ? kByteOrderMM : kByteOrderII));
    std::vector<std::uint16_t> items(kItems, 0x1234);
    for (auto _ : state) {
        stream.seek(0);
        benchmark::DoNotOptimize(stream.writeArray(items.data(), kItems));
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_StreamWriteArray)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace
