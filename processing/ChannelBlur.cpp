#include "processing/ChannelBlur.h"

#include "processing/simd/BoxPass.h"
#include "storage/DataChannel.h"
#include "storage/ParallelFor.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>

namespace Orvik::DataStorage {

namespace {

constexpr float kTolerance = 0.000001f;

template <class T> constexpr int typeCode()
{
    if constexpr (std::is_same_v<T, std::uint8_t>)
        return -1;
    else if constexpr (std::is_same_v<T, std::uint16_t>)
        return -2;
    else
        return -3;
}

// Per element type: the band value of a loaded element, the value of a
// uniform tile, and the conversion of a result back.
template <class T> struct BlurElement;
template <> struct BlurElement<std::uint8_t> {
    static constexpr float max = 255.0f;
    static float load(std::uint8_t v) { return float(v); }
    static float load(std::uint8_t v, std::uint8_t w) { return float(w) * float(v) * 0.003921569f; }
    static float uniform(std::uint8_t v, std::uint8_t w) { return (float(v) * float(w)) / 255.0f; }
};
template <> struct BlurElement<std::uint16_t> {
    static constexpr float max = 65535.0f;
    static float load(std::uint16_t v) { return float(v); }
    static float load(std::uint16_t v, std::uint16_t w) { return float(w) * float(v) * 0.000015259022f; }
    static float uniform(std::uint16_t v, std::uint16_t w) { return (float(v) * float(w)) / 65535.0f; }
};
template <> struct BlurElement<float> {
    static constexpr float max = 1.0f;
    static float load(float v) { return v; }
    static float load(float v, float w) { return w * v; }
    static float uniform(float v, float w) { return v * w; }
};

// Round half away from zero, saturated to the type (NaN gives 0); floats
// are limited to 0..1 only when asked.
template <class T> inline T storeElement(float v, bool clamp)
{
    if constexpr (std::is_same_v<T, float>) {
        return clamp ? std::min(std::max(v, 0.0f), 1.0f) : v;
    } else {
        (void)clamp;
        if (!(v > 0.0f))
            return 0;
        const float r = v + 0.5f;
        if (r >= BlurElement<T>::max)
            return T(BlurElement<T>::max);
        return T(r);
    }
}

bool cancelled(const ProgressData* progress)
{
    return progress && progress->isCancelled();
}

IRect tileRectOf(const IRect& r)
{
    IRect t{r.left >> 6, r.top >> 6, (r.right + 63) >> 6, (r.bottom + 63) >> 6};
    if (t.right <= t.left)
        t.right = t.left + 1;
    if (t.bottom <= t.top)
        t.bottom = t.top + 1;
    return t;
}

IRect widened(const IRect& r, int dx, int dy)
{
    return {r.left - dx, r.top - dy, r.right + dx, r.bottom + dy};
}

// Window sum around l - 1 when every position before l holds x[l].
void initialiseSums(const float* in, float* sums, const ExtendedBoxKernel& k, int l, int count, int lanes)
{
    const int r = k.radius;
    auto x = [&](int q, int lane) { return in[std::size_t(std::min(q, count - 1)) * 64 + std::size_t(lane)]; };
    for (int lane = 0; lane < lanes; ++lane) {
        float t = (float(r) * k.inner + k.outer) * x(l, lane);
        for (int q = l; q <= l + r - 2; ++q)
            t = t + k.inner * x(q, lane);
        sums[lane] = k.outer * x(l + r - 1, lane) + t;
    }
}

// Working records for the pool's share of a blur, kept between calls so
// a blur neither allocates nor faults in its bands each time (at most
// 64 MiB of them per element type; larger blurs allocate the rest).
template <class T> class BufferLease {
public:
    BufferLease(ISize boundsSize, const IRect& tileRect)
    {
        Stock& s = stock();
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            if (!s.free.empty()) {
                held_ = std::move(s.free.back());
                s.free.pop_back();
                s.kept -= byteSize(*held_);
            }
        }
        if (held_)
            held_->reset(boundsSize, tileRect);
        else
            held_ = std::make_unique<BlurBuffers<T>>(boundsSize, tileRect);
    }
    ~BufferLease()
    {
        constexpr std::size_t kKeptBytes = std::size_t(64) << 20;
        Stock& s = stock();
        const std::size_t bytes = byteSize(*held_);
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.kept + bytes <= kKeptBytes) {
            s.kept += bytes;
            s.free.push_back(std::move(held_));
        }
    }
    BufferLease(const BufferLease&) = delete;
    BufferLease& operator=(const BufferLease&) = delete;

    BlurBuffers<T>& buffers() { return *held_; }

private:
    struct Stock {
        std::mutex mutex;
        std::vector<std::unique_ptr<BlurBuffers<T>>> free;
        std::size_t kept = 0;
    };
    static std::size_t byteSize(const BlurBuffers<T>& b)
    {
        return (b.bandA.capacity() + b.bandB.capacity() + b.sums.capacity() + b.tileValues.capacity()) *
                   sizeof(float) +
               (b.elementBand1.capacity() + b.elementBand2.capacity()) * sizeof(T);
    }
    static Stock& stock()
    {
        static Stock s;
        return s;
    }

    std::unique_ptr<BlurBuffers<T>> held_;
};

// One direction: passes down the tile columns of src, written transposed into out.
template <class TS, class TO, class T> class ColumnBlur {
public:
    ColumnBlur(const DataChannel& src, DataChannel& out, const DataChannel* loadWeight,
               const DataChannel* divideWeight, const ExtendedBoxKernel& kernel, BlurBuffers<T>& buffers,
               const IRect& sourceArea, const IRect& output, const IRect& bounds, int fx, int fy, bool clamp)
        : src_(src), out_(out), loadWeight_(loadWeight), divideWeight_(divideWeight), k_(kernel), b_(&buffers),
          q_(output), bounds_(bounds), tiles_(tileRectOf(sourceArea)), fx_(fx / 64), fy_(fy / 64), clamp_(clamp),
          hr_(((bounds.height() - 1) / 4) * 4 + 4)
    {
    }

    // Tile columns are independent: chunks of them run on the worker pool,
    // the calling thread's with the caller's record, the others with records
    // lent by the stock.
    void run(ProgressData* progress)
    {
        ProgressStageGuard guard = ProgressData::scopedStage(progress);
        if (cancelled(progress))
            return;
        if (progress)
            progress->setStepCount(k_.passes * tiles_.width() * tiles_.height());
        const std::thread::id caller = std::this_thread::get_id();
        Orvik::parallel_for(std::uint32_t(tiles_.left), std::uint32_t(tiles_.right),
                            [this, progress, caller](std::uint32_t first, std::uint32_t last) {
                                ColumnBlur worker(*this);
                                std::optional<BufferLease<T>> lease;
                                if (std::this_thread::get_id() != caller) {
                                    lease.emplace(b_->boundsSize, b_->tileRect);
                                    worker.b_ = &lease->buffers();
                                }
                                worker.columns(int(first), int(last), progress);
                            });
    }

private:
    void columns(int first, int last, ProgressData* progress)
    {
        const auto pass = hasSSE() ? &extendedBoxPassRowsSSE : &extendedBoxPassRows;
        const int rows = tiles_.height();
        for (int c = first; c < last; ++c) {
            const IRect column =
                IRect::intersected(IRect(64 * c, 64 * tiles_.top, 64 * c + 64, 64 * tiles_.bottom), bounds_);
            const int lanes = column.width(), count = column.height();
            loadColumn(c, column);
            float* bands[2] = {b_->bandA.data(), b_->bandB.data()};
            for (int j = 0; j < k_.passes; ++j) {
                const float* in = bands[j & 1];
                float* outBand = bands[(j + 1) & 1];
                const bool last = j == k_.passes - 1;
                bool initialised = false;
                for (int t = 0; t < rows; ++t) {
                    if (!b_->settled[t]) {
                        if (!initialised) {
                            initialiseSums(in, b_->sums.data(), k_, 64 * t, count, (lanes + 3) & ~3);
                            initialised = true;
                        }
                        pass(in, outBand, b_->sums.data(), k_, t, count, lanes, 64, last ? hr_ : 64, last);
                    } else if (!last && !b_->unread[t]) {
                        const int end = std::min(64 * t + 64, count);
                        std::fill(outBand + std::size_t(64 * t) * 64, outBand + std::size_t(end) * 64,
                                  b_->tileValues[t]);
                    }
                    if (cancelled(progress))
                        return;
                    if (progress)
                        progress->step();
                }
            }
            storeColumn(c);
        }
    }

    void loadColumn(int c, const IRect& column)
    {
        const int rows = tiles_.height();
        const int tilesX = src_.tilesX();
        bool any = false, previousUniform = false;
        float previous = 0.0f;
        for (int l = 0; l < rows; ++l) {
            const int n = c + (tiles_.top + l) * tilesX;
            bool uniform = true;
            TS w = TS(BlurElement<TS>::max);
            if (loadWeight_) {
                if (loadWeight_->isTileUniform(n))
                    loadWeight_->getTileValue(n, &w);
                else
                    uniform = false;
            }
            if (uniform && !src_.isTileUniform(n) && w != TS(0))
                uniform = false;
            if (uniform) {
                float candidate = 0.0f;
                if (!(loadWeight_ && w == TS(0))) {
                    TS v;
                    src_.getTileValue(n, &v);
                    candidate = loadWeight_ ? BlurElement<TS>::uniform(v, w) : BlurElement<TS>::load(v);
                }
                if (previousUniform && std::fabs(candidate - previous) > kTolerance) {
                    uniform = false;
                } else {
                    b_->tileValues[l] = candidate;
                    previous = candidate;
                }
            }
            b_->uniform[l] = uniform;
            previousUniform = uniform;
            any = any || uniform;
        }
        if (!any) {
            std::fill(b_->settled.begin(), b_->settled.end(), false);
            std::fill(b_->unread.begin(), b_->unread.end(), false);
            loadBand(column, 0);
            return;
        }
        erodeTileFlags(b_->settled, b_->uniform, rows, k_.allPassTileReach);
        erodeTileFlags(b_->unread, b_->settled, rows, k_.tileReach);
        for (int l = 0; l < rows; ++l) {
            const int i = tiles_.top + l;
            const IRect r = IRect::intersected(IRect(64 * c, 64 * i, 64 * c + 64, 64 * i + 64), bounds_);
            const std::size_t o = std::size_t(4096) * l;
            if (!b_->uniform[l]) {
                loadBand(r, o);
            } else if (!b_->unread[l]) {
                for (int y = 0; y < r.height(); ++y) {
                    float* row = b_->bandA.data() + o + std::size_t(64) * y;
                    std::fill(row, row + r.width(), b_->tileValues[l]);
                }
            }
        }
    }

    void loadBand(const IRect& r, std::size_t o)
    {
        if (r.isEmpty())
            return;
        float* a = b_->bandA.data() + o;
        if constexpr (std::is_same_v<TS, float>) {
            getData(src_, r, a, 64 * sizeof(float));
            if (loadWeight_) {
                float* w = b_->bandB.data() + o;
                getData(*loadWeight_, r, w, 64 * sizeof(float));
                forBand(r, 64, [&](std::size_t i) { a[i] = BlurElement<float>::load(a[i], w[i]); });
            }
        } else {
            static_assert(std::is_same_v<TS, T>, "integer sources load through the element bands");
            T* v = b_->elementBand1.data() + o;
            getData(src_, r, v, 64 * sizeof(T));
            if (loadWeight_) {
                T* w = b_->elementBand2.data() + o;
                getData(*loadWeight_, r, w, 64 * sizeof(T));
                forBand(r, 64, [&](std::size_t i) { a[i] = BlurElement<T>::load(v[i], w[i]); });
            } else {
                forBand(r, 64, [&](std::size_t i) { a[i] = BlurElement<T>::load(v[i]); });
            }
        }
    }

    void storeColumn(int c)
    {
        const int rows = tiles_.height();
        for (int m = 0; m < rows; ++m) {
            const int i = tiles_.top + m;
            const int col = i - fy_, row = c - fx_;
            const IRect r(64 * col, 64 * row, 64 * col + 64, 64 * row + 64);
            const IRect rq = IRect::intersected(r, q_);
            if (rq.isEmpty())
                continue;
            const std::size_t o = std::size_t(64) * m + std::size_t(rq.top - r.top) * hr_ + std::size_t(rq.left - r.left);
            if (!b_->settled[m]) {
                storeBand(rq, o);
                continue;
            }
            float v = b_->tileValues[m];
            const int n = out_.tileNumber(col, row);
            if (divideWeight_) {
                if (!divideWeight_->isTileUniform(n)) {
                    float* band = b_->bandB.data() + o;
                    forBand(rq, hr_, [&](std::size_t e) { band[e] = v; });
                    storeBand(rq, o);
                    continue;
                }
                float w;
                divideWeight_->getTileValue(n, &w);
                if (std::fabs(w) > kTolerance)
                    v = v / w;
            }
            const TO e = storeElement<TO>(v, clamp_);
            if (q_.contains(r))
                out_.fillTile(n, &e);
            else
                out_.fillRect(rq, &e);
        }
    }

    void storeBand(const IRect& r, std::size_t o)
    {
        float* result = b_->bandB.data() + o;
        if (divideWeight_) {
            float* w = b_->bandA.data() + o;
            getData(*divideWeight_, r, w, unsigned(hr_ * sizeof(float)));
            forBand(r, hr_, [&](std::size_t i) {
                if (std::fabs(w[i]) > kTolerance)
                    result[i] = result[i] / w[i];
            });
        }
        if constexpr (std::is_same_v<TO, float>) {
            if (clamp_)
                forBand(r, hr_, [&](std::size_t i) { result[i] = storeElement<float>(result[i], true); });
            setData(out_, r, result, unsigned(hr_ * sizeof(float)));
        } else {
            static_assert(std::is_same_v<TO, T>, "integer outputs store through the element bands");
            T* e = b_->elementBand1.data() + o;
            forBand(r, hr_, [&](std::size_t i) { e[i] = storeElement<T>(result[i], clamp_); });
            setData(out_, r, e, unsigned(hr_ * sizeof(T)));
        }
    }

    template <class F> static void forBand(const IRect& r, int stride, F f)
    {
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x)
                f(std::size_t(y) * std::size_t(stride) + std::size_t(x));
    }

    const DataChannel& src_;
    DataChannel& out_;
    const DataChannel* loadWeight_;
    const DataChannel* divideWeight_;
    const ExtendedBoxKernel& k_;
    BlurBuffers<T>* b_;
    IRect q_;
    IRect bounds_;
    IRect tiles_;
    int fx_;
    int fy_;
    bool clamp_;
    int hr_;
};

[[noreturn]] void refuse(const std::string& what)
{
    throw std::invalid_argument("blur: " + what);
}

void checkBounds(const IRect& bounds)
{
    if (bounds.left != 0 || bounds.top != 0)
        refuse("bounds must start at (0, 0)");
}

} // namespace

void erodeTileFlags(std::vector<bool>& dst, const std::vector<bool>& src, int count, int m)
{
    for (int i = 0; i < count; ++i) {
        bool keep = src[std::size_t(i)];
        for (int d = 1; keep && d <= m; ++d)
            keep = (i - d < 0 || src[std::size_t(i - d)]) && (i + d >= count || src[std::size_t(i + d)]);
        dst[std::size_t(i)] = keep;
    }
}

template <class T> BlurBuffers<T>::BlurBuffers(ISize size, const IRect& tiles)
{
    reset(size, tiles);
}

template <class T> void BlurBuffers<T>::reset(ISize size, const IRect& tiles)
{
    boundsSize = size;
    tileRect = tiles;
    const int longest = std::max({size.width, size.height, 1});
    const std::size_t length = std::size_t(256) * std::size_t((longest - 1) / 4 + 1);
    bandA.assign(length, 0.0f);
    bandB.assign(length, 0.0f);
    if constexpr (!std::is_same_v<T, float>) {
        elementBand1.assign(length, T(0));
        elementBand2.assign(length, T(0));
    }
    sums.assign(length, 0.0f);
    const std::size_t n = std::size_t(std::max({tiles.width(), tiles.height(), 1}));
    uniform.assign(n, false);
    settled.assign(n, false);
    unread.assign(n, false);
    tileValues.assign(n, 0.0f);
}

float sanitizeBlurRadius(float radius, int limit)
{
    if (!std::isfinite(radius) || radius <= 0.0f)
        return 0.0f;
    return std::min(radius, float(std::max(limit, 1)));
}

BlurGeometry blurGeometry(const IRect& output, const IRect& bounds, const ExtendedBoxKernel2D& kernel)
{
    BlurGeometry g;
    g.sourceArea = IRect::intersected(
        widened(output, kernel.x.passes * kernel.x.radius, kernel.y.passes * kernel.y.radius), bounds);
    g.tileRect = tileRectOf(g.sourceArea);
    g.loadedArea = IRect::intersected(
        IRect(64 * g.tileRect.left, 64 * g.tileRect.top, 64 * g.tileRect.right, 64 * g.tileRect.bottom), bounds);
    return g;
}

template <class T>
void blurAxes(const DataChannel& src, DataChannel& dst, const DataChannel* loadWeight,
              const DataChannel* divideWeight, DataChannel& intermediate, const ExtendedBoxKernel2D& kernel,
              BlurBuffers<T>& buffers, const IRect& output, const IRect& bounds, ProgressData* progress, bool clamp)
{
    checkBounds(bounds);
    if (src.type() != typeCode<T>() || dst.type() != typeCode<T>())
        refuse("channel of another element type");
    if (!src.rect().contains(bounds) || !dst.rect().contains(bounds))
        refuse("channels do not cover the bounds");
    if (loadWeight && (loadWeight->type() != typeCode<T>() || loadWeight->size() != src.size()))
        refuse("load weight of another type or size");
    if (divideWeight && (divideWeight->type() != -3 || divideWeight->size() != dst.size()))
        refuse("divide weight of another type or size");

    ProgressStageGuard guard = ProgressData::scopedStage(progress);
    const BlurGeometry g = blurGeometry(output, bounds, kernel);
    if (g.sourceArea.isEmpty())
        return;
    if (intermediate.type() != -3 || intermediate.width() < g.loadedArea.height() ||
        intermediate.height() < g.loadedArea.width())
        refuse("intermediate too small");
    const int dx = g.loadedArea.left - bounds.left, dy = g.loadedArea.top - bounds.top;

    if (cancelled(progress))
        return;
    if (progress)
        progress->beginPhase(0.5);
    ColumnBlur<T, float, T>(src, intermediate, loadWeight, nullptr, kernel.y, buffers, g.sourceArea,
                            intermediate.rect(), bounds, dx, dy, false)
        .run(progress);

    if (cancelled(progress))
        return;
    if (progress)
        progress->beginPhase(0.5);
    ColumnBlur<float, T, T>(intermediate, dst, nullptr, divideWeight, kernel.x, buffers, intermediate.rect(),
                            output, intermediate.rect(), -dy, -dx, clamp)
        .run(progress);
}

template <class T>
void blurChannel(const DataChannel& src, DataChannel& dst, float radiusX, float radiusY, const IRect& rect,
                 const IRect& bounds, ProgressData* progress, bool clamp)
{
    checkBounds(bounds);
    if (src.type() != typeCode<T>() || dst.type() != typeCode<T>())
        refuse("channel of another element type");
    const float x = sanitizeBlurRadius(radiusX, bounds.width());
    const float y = sanitizeBlurRadius(radiusY, bounds.height());
    if (x <= 0.0f && y <= 0.0f) {
        if (&src != &dst)
            dst.copyRect(src, rect, IPoint{rect.left, rect.top});
        return;
    }
    const IRect o = IRect::intersected(rect, bounds);
    if (o.isEmpty())
        return;
    if (!src.rect().contains(bounds) || !dst.rect().contains(bounds))
        refuse("channels do not cover the bounds");
    const ExtendedBoxKernel2D kernel(x, y, 3);
    const BlurGeometry g = blurGeometry(o, bounds, kernel);
    DataChannel intermediate(ISize{g.loadedArea.height(), g.loadedArea.width()}, -3);
    BlurBuffers<T> buffers(ISize{bounds.width(), bounds.height()}, g.tileRect);
    blurAxes<T>(src, dst, nullptr, nullptr, intermediate, kernel, buffers, o, bounds, progress, clamp);
}

template <class T>
void blurChannel(const DataChannel& src, DataChannel& dst, float radius, const IRect& rect, ProgressData* progress,
                 bool clamp)
{
    blurChannel<T>(src, dst, radius, radius, rect, dst.rect(), progress, clamp);
}

template class BlurBuffers<std::uint8_t>;
template class BlurBuffers<std::uint16_t>;
template class BlurBuffers<float>;

#define ORVIK_BLUR_INSTANCE(T)                                                                                  \
    template void blurChannel<T>(const DataChannel&, DataChannel&, float, const IRect&, ProgressData*, bool);  \
    template void blurChannel<T>(const DataChannel&, DataChannel&, float, float, const IRect&, const IRect&,    \
                                 ProgressData*, bool);                                                         \
    template void blurAxes<T>(const DataChannel&, DataChannel&, const DataChannel*, const DataChannel*,        \
                              DataChannel&, const ExtendedBoxKernel2D&, BlurBuffers<T>&, const IRect&,         \
                              const IRect&, ProgressData*, bool);

ORVIK_BLUR_INSTANCE(std::uint8_t)
ORVIK_BLUR_INSTANCE(std::uint16_t)
ORVIK_BLUR_INSTANCE(float)

} // namespace Orvik::DataStorage
