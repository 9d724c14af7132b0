// Loading a 24 MP run-length Radiance picture on one thread (decoding, the
// histogram correction and the alpha fill included), beside a memcpy of the
// decoded float bytes and OpenCV's imdecode of the same file bytes in the
// same process. Bytes processed are the decoded RGB floats, counted once.

#include "fileformats/hdr/FileFormatHDR.h"
#include "fileformats/options/FileSaveOptions.h"
#include "storage/JobsPool.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"

#include <opencv2/imgcodecs.hpp>

#include <QBuffer>

#include <cmath>
#include <vector>

using namespace Orvik::DataStorage;
using namespace Orvik::Document::FileFormat;

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr std::size_t kDecoded = std::size_t(kWidth) * kHeight * 3 * sizeof(float);

struct OneThread {
    OneThread() : saved(Orvik::hardwareThreads) { Orvik::hardwareThreads = 1; }
    ~OneThread() { Orvik::hardwareThreads = saved; }
    int saved;
};

// A smooth scene over four decades with flat patches, as a photograph's sky
// and shadows give runs to the coder.
const QByteArray& file()
{
    static const QByteArray bytes = [] {
        PixelPlane plane(ChannelSet(0x201Cu), -3, {kWidth, kHeight});
        std::vector<float> row(std::size_t(kWidth) * 3);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const bool flat = (x / 500 + y / 400) % 3 == 0;
                const float v = flat ? 0.25f : std::pow(10.0f, 4.0f * float(x) / kWidth - 2.0f) * (1.0f + 0.3f * std::sin(float(y) / 97.0f));
                row[std::size_t(x) * 3] = v;
                row[std::size_t(x) * 3 + 1] = v * 0.8f;
                row[std::size_t(x) * 3 + 2] = v * 0.6f;
            }
            tSetData(plane, {0, y, kWidth, y + 1}, row.data(), 0, PixelFormat(ChannelSet(0x1Cu), -3));
        }
        FileFormatHDR format;
        SaveOptionsRef o = format.CreateSaveOptions(2, -3, plane.size(), 0, 0, "HdrBench");
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        o.data()->m_Plane = plane;
        o.data()->m_pDevice = &out;
        format.Save(o.data(), nullptr);
        return out.data();
    }();
    return bytes;
}

void BM_HdrMemcpy(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, kDecoded);
}

void BM_HdrLoadOurs(benchmark::State& state)
{
    OneThread one;
    const QByteArray& bytes = file();
    for (auto _ : state) {
        QBuffer in;
        in.setData(bytes);
        PixelPlane plane;
        ProfileRef profile;
        if (!FileFormatHDR().LoadPlane(&in, &plane, &profile, nullptr, nullptr, nullptr))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(plane);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kDecoded));
}

void BM_HdrLoadOpenCV(benchmark::State& state)
{
    cv::setNumThreads(1);
    const QByteArray& bytes = file();
    const cv::Mat buffer(1, bytes.size(), CV_8U, const_cast<char*>(bytes.constData()));
    for (auto _ : state) {
        const cv::Mat image = cv::imdecode(buffer, cv::IMREAD_UNCHANGED);
        if (image.empty())
            state.SkipWithError("imdecode failed");
        benchmark::DoNotOptimize(image.data);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kDecoded));
}

} // namespace

BENCHMARK(BM_HdrMemcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HdrLoadOurs)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HdrLoadOpenCV)->Unit(benchmark::kMillisecond)->Iterations(3);
