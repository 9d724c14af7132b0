#include "masking/chromakey/SmartBlur.h"

#include "masking/chromakey/ChromaTileWalk.h"
#include "processing/BoxMean.h"
#include "storage/DataChannel.h"
#include "storage/ParallelFor.h"
#include "storage/Region.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace Orvik::ns_ChromaKey {

using namespace DataStorage;

namespace {

// out = fn(inputs) per pixel; a whole tile whose inputs are all uniform is
// computed once and stored as a uniform tile.
template <class T, std::size_t N, class Fn>
bool mapTiles(DataChannel& out, const std::array<const DataChannel*, N>& in, ProgressData* progress, Fn&& fn)
{
    return walkTiles(out.rect(), out.width(), out.height(), progress, [&](const TileSpot& s) {
        const int n = out.tileNumber(s.column, s.row);
        std::array<float, N> v{};
        bool uniform = s.whole;
        for (std::size_t i = 0; i < N && uniform; ++i) {
            uniform = in[i]->isTileUniform(n);
            if (uniform)
                in[i]->getTileValue(n, &v[i]);
        }
        if (uniform) {
            const T value = fn(v);
            out.fillTile(n, &value);
            return;
        }
        std::array<DataChannel::TileReadOnly, N> r;
        std::array<const float*, N> p{};
        for (std::size_t i = 0; i < N; ++i) {
            r[i] = DataChannel::TileReadOnly(in[i], n);
            p[i] = r[i].template dataAs<float>();
        }
        DataChannel::TileReadWrite w(&out, n);
        T* o = w.dataAs<T>();
        const int ox = s.column * kTileSize, oy = s.row * kTileSize;
        for (int y = s.clip.top; y < s.clip.bottom; ++y)
            for (int x = s.clip.left; x < s.clip.right; ++x) {
                const int e = (y - oy) * kTileSize + x - ox;
                for (std::size_t i = 0; i < N; ++i)
                    v[i] = p[i][e];
                o[e] = fn(v);
            }
    });
}

template <std::size_t N, class Fn>
bool mapFloat(DataChannel& out, const std::array<const DataChannel*, N>& in, ProgressData* progress, Fn&& fn)
{
    return mapTiles<float>(out, in, progress, fn);
}

template <class T>
bool writeOutput(DataChannel& alpha, const DataChannel& meanA, const DataChannel& meanB, const DataChannel& guide,
                 ProgressData* progress)
{
    // The output tiles go to a scratch channel first so that a cancelled
    // walk leaves the alpha as it was.
    DataChannel result(alpha.size(), alpha.type());
    const bool done = mapTiles<T>(result, std::array<const DataChannel*, 3>{&meanA, &meanB, &guide}, progress,
                                  [](const std::array<float, 3>& v) {
                                      return storeUnit<T>(std::clamp(v[0] * v[2] + v[1], 0.0f, 1.0f));
                                  });
    if (done)
        alpha.swap(result);
    return done;
}

// Two independent box means side by side. Each is the same one-thread walk,
// so the result does not depend on the thread count. The second one, on the
// calling thread, reports progress; the other is not cancellable, the
// caller tests the cancel after both.
void boxMeanPair(DataChannel& dstA, const DataChannel& srcA, DataChannel& dstB, const DataChannel& srcB,
                 std::uint32_t radius, const Region& region, ProgressData* progress)
{
    Orvik::parallel_for(0, 2, [&](std::uint32_t from, std::uint32_t to) {
        for (std::uint32_t i = from; i < to; ++i) {
            if (i == 0)
                boxMean(dstA, srcA, radius, region, nullptr);
            else
                boxMean(dstB, srcB, radius, region, progress);
        }
    });
}

} // namespace

bool smartBlurAlpha(DataChannel& alpha, const DataChannel& guide, int radius, float epsilon, ProgressData* progress)
{
    if (alpha.size() != guide.size())
        throw std::invalid_argument("smartBlurAlpha: alpha and guide differ in size");
    if (alpha.type() != kTypeUInt8 && alpha.type() != kTypeUInt16 && alpha.type() != kTypeFloat)
        return true;
    if (alpha.width() <= 0 || alpha.height() <= 0 || radius <= 0)
        return true;

    ProgressStageGuard stage = ProgressData::scopedStage(progress);
    auto phase = [progress] {
        if (progress)
            progress->beginPhase(1.0 / 11.0);
    };
    auto stopped = [progress] { return progress && progress->isCancelled(); };
    const Region region(alpha.rect());
    const auto r = std::uint32_t(radius);
    using In1 = std::array<const DataChannel*, 1>;
    using In2 = std::array<const DataChannel*, 2>;

    phase();
    const DataChannel p(alpha, kTypeFloat);
    const DataChannel I(guide, kTypeFloat);
    DataChannel meanP(alpha.size(), kTypeFloat), meanI(alpha.size(), kTypeFloat);
    boxMeanPair(meanP, p, meanI, I, r, region, progress);
    if (stopped())
        return false;
    phase();

    phase();
    // p * I into work and I * I into var (free until the variance).
    DataChannel work(alpha.size(), kTypeFloat), var(alpha.size(), kTypeFloat);
    if (!mapFloat(work, In2{&p, &I}, progress, [](const std::array<float, 2>& v) { return v[0] * v[1]; }))
        return false;
    phase();
    if (!mapFloat(var, In1{&I}, progress, [](const std::array<float, 1>& v) { return v[0] * v[0]; }))
        return false;
    phase();
    DataChannel meanIP(alpha.size(), kTypeFloat), meanII(alpha.size(), kTypeFloat);
    boxMeanPair(meanIP, work, meanII, var, r, region, progress);
    if (stopped())
        return false;
    phase();

    phase();
    if (!mapFloat(var, In2{&meanII, &meanI}, progress, [epsilon](const std::array<float, 2>& v) {
            return std::max(0.0f, v[0] - v[1] * v[1]) + epsilon;
        }))
        return false;

    phase();
    // a into work, then b = meanP - a * meanI into meanII (no longer needed).
    if (!mapFloat(work, std::array<const DataChannel*, 4>{&meanIP, &meanI, &meanP, &var}, progress,
                  [](const std::array<float, 4>& v) { return (v[0] - v[1] * v[2]) / v[3]; }))
        return false;
    if (!mapFloat(meanII, std::array<const DataChannel*, 3>{&meanP, &work, &meanI}, progress,
                  [](const std::array<float, 3>& v) { return v[0] - v[1] * v[2]; }))
        return false;

    phase();
    DataChannel& meanA = meanP; // meanP and meanI are free now
    DataChannel& meanB = meanI;
    boxMeanPair(meanA, work, meanB, meanII, r, region, progress);
    if (stopped())
        return false;
    phase();

    phase();
    switch (alpha.type()) {
    case kTypeUInt8:
        return writeOutput<std::uint8_t>(alpha, meanA, meanB, I, progress);
    case kTypeUInt16:
        return writeOutput<std::uint16_t>(alpha, meanA, meanB, I, progress);
    default:
        return writeOutput<float>(alpha, meanA, meanB, I, progress);
    }
}

} // namespace Orvik::ns_ChromaKey
