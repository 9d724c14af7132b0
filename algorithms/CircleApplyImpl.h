#pragma once
// Definitions of vHGW_Circle_apply, included by the one source file per
// element type that instantiates them.

#include "algorithms/CircleApply.h"

#include "storage/ProgressData.h"

#include <algorithm>
#include <climits>
#include <cstddef>

namespace Orvik::DataStorage {

template <class T, const T& (*Op)(const T&, const T&), int Nominal>
vHGW_Circle_apply<T, Op, Nominal>::vHGW_Circle_apply(DataChannel* destination, const DataChannel& source, int radius)
    : MegatileProcessing<T, Nominal>(destination, source, polygonHalfWidth(discDecomposition(std::max(radius, 0)))),
      m_radius(radius)
{
}

template <class T, const T& (*Op)(const T&, const T&), int Nominal>
bool vHGW_Circle_apply<T, Op, Nominal>::needsProcessing(const IRect& padded, const IRect&)
{
    return !this->m_source.isUniform(padded, nullptr);
}

template <class T, const T& (*Op)(const T&, const T&), int Nominal>
bool vHGW_Circle_apply<T, Op, Nominal>::processBlock(ISize size, T* block, ProgressData* progress)
{
    const DiscDecomposition d = discDecomposition(m_radius);
    const int w = size.width, h = size.height;
    switch (d.sides) {
    case 8:
        applyPolygon8(w, h, block, d.axial, d.diagonal, 1, block, progress);
        break;
    case 12:
        applyPolygon12(w, h, block, d.axial, d.slope2, 1, block, progress);
        break;
    case 16:
        applyPolygon16(w, h, block, d.axial, d.diagonal, d.slope2, 1, block, progress);
        break;
    case 24:
        applyPolygon24(w, h, block, d.axial, d.diagonal, d.slope2, d.slope4, 1, block, progress);
        break;
    default:
        return false;
    }
    return !(progress && progress->isCancelled());
}

// One line: gathered into lineBuffer between r copies of its end samples,
// then cut into windows of d = 2r + 1 samples. In each window the backward
// running extremum (from its last sample down) and the forward one (from
// that sample into the next window) give every output with one more
// comparison.
template <class T, const T& (*Op)(const T&, const T&), int Nominal>
void vHGW_Circle_apply<T, Op, Nominal>::runLine(const T* src, T* dst, std::ptrdiff_t stride, int n, int r)
{
    T* lb = lineBuffer.data();
    T* e = extremumBuffer.data();
    for (int k = 0; k < n; ++k)
        lb[r + k] = src[k * stride];
    const T first = lb[r], last = lb[r + n - 1];
    std::fill(lb, lb + r, first);
    std::fill(lb + r + n, lb + 2 * r + n, last);
    const int d = 2 * r + 1;
    for (int j = 0; j < n; j += d) {
        const int c = d - 1 + j;
        const int outputs = std::min(d, n - j);
        e[d - 1] = lb[c];
        for (int t = 1; t < d; ++t)
            e[d - 1 - t] = Op(e[d - t], lb[c - t]);
        // The forward run past the line's last output feeds nothing.
        for (int t = 1; t < outputs; ++t)
            e[d - 1 + t] = Op(e[d - 2 + t], lb[c + t]);
        T* out = dst + std::ptrdiff_t(j) * stride;
        for (int k = 0; k < outputs; ++k)
            out[k * stride] = Op(e[k], e[d - 1 + k]);
    }
}

// kLineBatch lines at once, interleaved in lineBuffer (sample k of lane i
// at k · kLineBatch + i): gathering and writing back go sample by sample
// across the lines, so lines whose starts lie side by side read and write
// whole cache lines, and every step of the window scheme is one operation
// on all lanes, which the compiler turns into vector instructions. Lanes
// share the window grid (all lines start at sample 0); each is padded with
// its own end samples up to the longest line, and only its own samples are
// written back, so every lane gets exactly what runLine gives it.
template <class T, const T& (*Op)(const T&, const T&), int Nominal>
void vHGW_Circle_apply<T, Op, Nominal>::runLines(const T* src, T* dst, std::ptrdiff_t stride, const LineStart* lines,
                                                 int count, int r, std::size_t)
{
    constexpr int L = kLineBatch;
    int longest = 0;
    for (int i = 0; i < count; ++i)
        longest = std::max(longest, lines[i].n);
    T* __restrict lb = lineBuffer.data();
    T* __restrict e = extremumBuffer.data();
    for (int k = 0; k < longest; ++k) {
        const std::ptrdiff_t step = std::ptrdiff_t(k) * stride;
        T* row = lb + std::size_t(r + k) * L;
        for (int i = 0; i < count; ++i)
            if (k < lines[i].n)
                row[i] = src[lines[i].at + step];
    }
    for (int i = 0; i < count; ++i) {
        const T first = lb[std::size_t(r) * L + i];
        const T last = lb[std::size_t(r + lines[i].n - 1) * L + i];
        for (int q = 0; q < r; ++q)
            lb[std::size_t(q) * L + i] = first;
        for (int q = r + lines[i].n; q < 2 * r + longest; ++q)
            lb[std::size_t(q) * L + i] = last;
    }
    const int d = 2 * r + 1;
    for (int j = 0; j < longest; j += d) {
        const int c = d - 1 + j;
        const int outputs = std::min(d, longest - j);
        for (int i = 0; i < L; ++i)
            e[std::size_t(d - 1) * L + i] = lb[std::size_t(c) * L + i];
        for (int t = 1; t < d; ++t) {
            T* __restrict to = e + std::size_t(d - 1 - t) * L;
            const T* __restrict from = e + std::size_t(d - t) * L;
            const T* __restrict in = lb + std::size_t(c - t) * L;
            for (int i = 0; i < L; ++i)
                to[i] = Op(from[i], in[i]);
        }
        for (int t = 1; t < outputs; ++t) {
            T* __restrict to = e + std::size_t(d - 1 + t) * L;
            const T* __restrict from = e + std::size_t(d - 2 + t) * L;
            const T* __restrict in = lb + std::size_t(c + t) * L;
            for (int i = 0; i < L; ++i)
                to[i] = Op(from[i], in[i]);
        }
        // Sample j + k sits at lb[(j + k + r) · L]; later windows read from
        // sample j + d on, so the slot of j + k is free for its result.
        for (int k = 0; k < outputs; ++k) {
            T* __restrict to = lb + std::size_t(j + k) * L;
            const T* __restrict back = e + std::size_t(k) * L;
            const T* __restrict fwd = e + std::size_t(d - 1 + k) * L;
            for (int i = 0; i < L; ++i)
                to[i] = Op(back[i], fwd[i]);
        }
    }
    for (int k = 0; k < longest; ++k) {
        const std::ptrdiff_t step = std::ptrdiff_t(k) * stride;
        const T* row = lb + std::size_t(k) * L;
        for (int i = 0; i < count; ++i)
            if (k < lines[i].n)
                dst[lines[i].at + step] = row[i];
    }
}

template <class T, const T& (*Op)(const T&, const T&), int Nominal>
template <class Starts>
void vHGW_Circle_apply<T, Op, Nominal>::linePass(int W, int H, const T* src, int r, T* dst, ProgressData* progress,
                                                 int dx, int dy, int lines, const Starts& starts)
{
    if (W <= 0 || H <= 0)
        return;
    r = std::max(r, 0);
    const std::ptrdiff_t stride = std::ptrdiff_t(dy) * W + dx;
    const int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    int m = INT_MAX;
    if (ax)
        m = std::min(m, (W + ax - 1) / ax);
    if (ay)
        m = std::min(m, (H + ay - 1) / ay);
    const std::size_t d = 2 * std::size_t(r) + 1;
    const std::size_t slice = 2 * d + std::size_t(m) - std::size_t(m) % d;
    // Without a progress record lines go in batches (runLines); with one,
    // line by line, so a cancellation ends the pass after a single line.
    const int batch = progress ? 1 : kLineBatch;
    lineBuffer.resize(slice * std::size_t(batch));
    extremumBuffer.resize((4 * std::size_t(r) + 3) * std::size_t(batch));

    const auto stage = ProgressData::scopedStage(progress);
    if (progress)
        progress->setStepCount(lines);
    // Positions of the line from (x0, y0) inside the block.
    const auto length = [&](int x0, int y0) {
        if (x0 < 0 || x0 >= W || y0 < 0 || y0 >= H)
            return 0;
        int n = INT_MAX;
        if (dx > 0)
            n = std::min(n, (W - x0 + dx - 1) / dx);
        else if (dx < 0)
            n = std::min(n, x0 / -dx + 1);
        if (dy > 0)
            n = std::min(n, (H - y0 + dy - 1) / dy);
        else if (dy < 0)
            n = std::min(n, y0 / -dy + 1);
        return n;
    };
    if (batch > 1) {
        LineStart pending[kLineBatch];
        int count = 0;
        starts([&](int x0, int y0) {
            const int n = length(x0, y0);
            if (n > 0) {
                pending[count++] = {std::ptrdiff_t(y0) * W + x0, n};
                if (count == kLineBatch) {
                    runLines(src, dst, stride, pending, count, r, slice);
                    count = 0;
                }
            }
            return true;
        });
        if (count > 0)
            runLines(src, dst, stride, pending, count, r, slice);
        return;
    }
    starts([&](int x0, int y0) {
        const int n = length(x0, y0);
        if (n > 0) {
            const std::ptrdiff_t at = std::ptrdiff_t(y0) * W + x0;
            runLine(src + at, dst + at, stride, n, r);
        }
        if (progress) {
            if (progress->isCancelled())
                return false;
            progress->step();
        }
        return true;
    });
}

// Starts of every pass, in the order a cancelled pass finishes its lines.
// Each visits (x0, y0) through line(x0, y0) and stops when it answers false.

template <class T, const T& (*Op)(const T&, const T&), int Nominal>
void vHGW_Circle_apply<T, Op, Nominal>::passRow(int W, int H, const T* s, int r, T* d, ProgressData* p)
{
    linePass(W, H, s, r, d, p, 1, 0, H, [&](const auto& line) {
        for (int y = 0; y < H; ++y)
            if (!line(0, y))
                return;
    });
}

template <class T, const T& (*Op)(const T&, const T&), int Nominal>
void vHGW_Circle_apply<T, Op, Nominal>::passColumn(int W, int H, const T* s, int r, T* d, ProgressData* p)
{
    linePass(W, H, s, r, d, p, 0, 1, W, [&](const auto& line) {
        for (int x = 0; x < W; ++x)
            if (!line(x, 0))
                return;
    });
}

template <class T, const T& (*Op)(const T&, const T&), int Nominal>
void vHGW_Circle_apply<T, Op, Nominal>::passRight1Down1(int W, int H, const T* s, int r, T* d, ProgressData* p)
{
    linePass(W, H, s, r, d, p, 1, 1, W + H - 1, [&](const auto& line) {
        for (int x = W - 1; x >= 0; --x)
            if (!line(x, 0))
                return;
        for (int y = H - 1; y >= 1; --y)
            if (!line(0, y))
                return;
    });
}

template <class T, const T& (*Op)(const T&, const T&), int Nominal>
void vHGW_Circle_apply<T, Op, Nominal>::passRight1Up1(int W, int H, const T* s, int r, T* d, ProgressData* p)
{
    // Anti-diagonals, each walked from its upper end.
    linePass(W, H, s, r, d, p, -1, 1, W + H - 1, [&](const auto& line) {
        for (int x = 0; x < W; ++x)
            if (!line(x, 0))
                return;
        for (int y = H - 1; y >= 1; --y)
            if (!line(W - 1, y))
                return;
    });
}

// Steps (k, +1): the top row, then for each of the first k columns the
// rows from the bottom up to 1.
template <int K, class Line> void startsRightKDown1(int W, int H, const Line& line)
{
    for (int x = W - 1; x >= 0; --x)
        if (!line(x, 0))
            return;
    for (int x0 = 0; x0 < K; ++x0)
        for (int y = H - 1; y >= 1; --y)
            if (!line(x0, y))
                return;
}

// Steps (k, -1): the bottom row, then for each of the first k columns the
// rows from the top down to H - 2.
template <int K, class Line> void startsRightKUp1(int W, int H, const Line& line)
{
    for (int x = W - 1; x >= 0; --x)
        if (!line(x, H - 1))
            return;
    for (int x0 = 0; x0 < K; ++x0)
        for (int y = 0; y <= H - 2; ++y)
            if (!line(x0, y))
                return;
}

// Steps (1, +k): the left column from the bottom, then for each of the
// first k rows the columns from the right down to 1.
template <int K, class Line> void startsRight1DownK(int W, int H, const Line& line)
{
    for (int y = H - 1; y >= 0; --y)
        if (!line(0, y))
            return;
    for (int y0 = 0; y0 < K; ++y0)
        for (int x = W - 1; x >= 1; --x)
            if (!line(x, y0))
                return;
}

// Steps (1, -k): the left column from the top, then for each of the last
// k rows (from the bottom) the columns from the right down to 1.
template <int K, class Line> void startsRight1UpK(int W, int H, const Line& line)
{
    for (int y = 0; y < H; ++y)
        if (!line(0, y))
            return;
    for (int i = 0; i < K; ++i)
        for (int x = W - 1; x >= 1; --x)
            if (!line(x, H - 1 - i))
                return;
}

template <class T, const T& (*Op)(const T&, const T&), int Nominal>
void vHGW_Circle_apply<T, Op, Nominal>::passRight2Down1(int W, int H, const T* s, int r, T* d, ProgressData* p)
{
    linePass(W, H, s, r, d, p, 2, 1, W + 2 * (H - 1),
             [&](const auto& line) { startsRightKDown1<2>(W, H, line); });
}

template <class T, const T& (*Op)(const T&, const T&), int Nominal>
void vHGW_Circle_apply<T, Op, Nominal>::passRight4Down1(int W, int H, const T* s, int r, T* d, ProgressData* p)
{
    linePass(W, H, s, r, d, p, 4, 1, W + 4 * (H - 1),
             [&](const auto& line) { startsRightKDown1<4>(W, H, line); });
}

template <class T, const T& (*Op)(const T&, const T&), int Nominal>
void vHGW_Circle_apply<T, Op, Nominal>::passRight2Up1(int W, int H, const T* s, int r, T* d, ProgressData* p)
{
    linePass(W, H, s, r, d, p, 2, -1, W + 2 * (H - 1),
             [&](const auto& line) { startsRightKUp1<2>(W, H, line); });
}

template <class T, const T& (*Op)(const T&, const T&), int Nominal>
void vHGW_Circle_apply<T, Op, Nominal>::passRight4Up1(int W, int H, const T* s, int r, T* d, ProgressData* p)
{
    linePass(W, H, s, r, d, p, 4, -1, W + 4 * (H - 1),
             [&](const auto& line) { startsRightKUp1<4>(W, H, line); });
}

template <class T, const T& (*Op)(const T&, const T&), int Nominal>
void vHGW_Circle_apply<T, Op, Nominal>::passRight1Down2(int W, int H, const T* s, int r, T* d, ProgressData* p)
{
    linePass(W, H, s, r, d, p, 1, 2, H + 2 * (W - 1),
             [&](const auto& line) { startsRight1DownK<2>(W, H, line); });
}

template <class T, const T& (*Op)(const T&, const T&), int Nominal>
void vHGW_Circle_apply<T, Op, Nominal>::passRight1Down4(int W, int H, const T* s, int r, T* d, ProgressData* p)
{
    linePass(W, H, s, r, d, p, 1, 4, H + 4 * (W - 1),
             [&](const auto& line) { startsRight1DownK<4>(W, H, line); });
}

template <class T, const T& (*Op)(const T&, const T&), int Nominal>
void vHGW_Circle_apply<T, Op, Nominal>::passRight1Up2(int W, int H, const T* s, int r, T* d, ProgressData* p)
{
    linePass(W, H, s, r, d, p, 1, -2, H + 2 * (W - 1),
             [&](const auto& line) { startsRight1UpK<2>(W, H, line); });
}

template <class T, const T& (*Op)(const T&, const T&), int Nominal>
void vHGW_Circle_apply<T, Op, Nominal>::passRight1Up4(int W, int H, const T* s, int r, T* d, ProgressData* p)
{
    linePass(W, H, s, r, d, p, 1, -4, H + 4 * (W - 1),
             [&](const auto& line) { startsRight1UpK<4>(W, H, line); });
}

template <class T, const T& (*Op)(const T&, const T&), int Nominal>
void vHGW_Circle_apply<T, Op, Nominal>::applyPolygon(int width, int height, const T* src, int margin,
                                                     const Step* steps, int count, int components, T* dst,
                                                     ProgressData* progress)
{
    if (width <= 0 || height <= 0 || components <= 0)
        return;
    const int M = margin;
    const int pw = width + 2 * M, ph = height + 2 * M;
    paddedBlock.resize(std::size_t(pw) * std::size_t(ph));
    const auto stage = ProgressData::scopedStage(progress);
    const double weight = 1.0 / (double(count) * components);
    const std::size_t cs = std::size_t(components);
    T* pad = paddedBlock.data();
    for (int c = 0; c < components; ++c) {
        // The block surrounded by M rows and columns repeating its edge.
        for (int y = 0; y < ph; ++y) {
            const int sy = std::clamp(y - M, 0, height - 1);
            const T* row = src + std::size_t(sy) * std::size_t(width) * cs + std::size_t(c);
            T* out = pad + std::size_t(y) * std::size_t(pw);
            const T left = row[0], right = row[std::size_t(width - 1) * cs];
            std::fill(out, out + M, left);
            if (cs == 1)
                std::copy(row, row + width, out + M);
            else
                for (int x = 0; x < width; ++x)
                    out[M + x] = row[std::size_t(x) * cs];
            std::fill(out + M + width, out + pw, right);
        }
        for (int i = 0; i < count; ++i) {
            if (progress) {
                if (progress->isCancelled())
                    return;
                progress->beginPhase(weight);
            } else if (steps[i].radius <= 0) {
                continue; // leaves the buffer as it is
            }
            (this->*steps[i].pass)(pw, ph, pad, steps[i].radius, pad, progress);
        }
        if (progress && progress->isCancelled())
            return;
        for (int y = 0; y < height; ++y) {
            const T* in = pad + std::size_t(y + M) * std::size_t(pw) + std::size_t(M);
            T* row = dst + std::size_t(y) * std::size_t(width) * cs + std::size_t(c);
            if (cs == 1)
                std::copy(in, in + width, row);
            else
                for (int x = 0; x < width; ++x)
                    row[std::size_t(x) * cs] = in[x];
        }
        if (progress && progress->isCancelled())
            return;
    }
}

template <class T, const T& (*Op)(const T&, const T&), int Nominal>
void vHGW_Circle_apply<T, Op, Nominal>::applyPolygon8(int w, int h, const T* src, int axial, int diagonal,
                                                      int components, T* dst, ProgressData* progress)
{
    using C = vHGW_Circle_apply;
    const Step steps[] = {{&C::passRow, axial},
                          {&C::passColumn, axial},
                          {&C::passRight1Down1, diagonal},
                          {&C::passRight1Up1, diagonal}};
    applyPolygon(w, h, src, axial + diagonal, steps, 4, components, dst, progress);
}

template <class T, const T& (*Op)(const T&, const T&), int Nominal>
void vHGW_Circle_apply<T, Op, Nominal>::applyPolygon12(int w, int h, const T* src, int axial, int slope2,
                                                       int components, T* dst, ProgressData* progress)
{
    using C = vHGW_Circle_apply;
    const Step steps[] = {{&C::passRight2Down1, slope2}, {&C::passRight1Down2, slope2}, {&C::passRight2Up1, slope2},
                          {&C::passRight1Up2, slope2},   {&C::passColumn, axial},      {&C::passRow, axial}};
    applyPolygon(w, h, src, axial + 2 * slope2, steps, 6, components, dst, progress);
}

template <class T, const T& (*Op)(const T&, const T&), int Nominal>
void vHGW_Circle_apply<T, Op, Nominal>::applyPolygon16(int w, int h, const T* src, int axial, int diagonal,
                                                       int slope2, int components, T* dst, ProgressData* progress)
{
    using C = vHGW_Circle_apply;
    const Step steps[] = {{&C::passRight2Down1, slope2}, {&C::passRight1Down1, diagonal},
                          {&C::passRight1Down2, slope2}, {&C::passRight2Up1, slope2},
                          {&C::passRight1Up1, diagonal}, {&C::passRight1Up2, slope2},
                          {&C::passColumn, axial},       {&C::passRow, axial}};
    applyPolygon(w, h, src, axial + diagonal + 2 * slope2, steps, 8, components, dst, progress);
}

template <class T, const T& (*Op)(const T&, const T&), int Nominal>
void vHGW_Circle_apply<T, Op, Nominal>::applyPolygon24(int w, int h, const T* src, int axial, int diagonal,
                                                       int slope2, int slope4, int components, T* dst,
                                                       ProgressData* progress)
{
    using C = vHGW_Circle_apply;
    const Step steps[] = {{&C::passRight2Down1, slope2}, {&C::passRight4Down1, slope4},
                          {&C::passRight1Down1, diagonal}, {&C::passRight1Down2, slope2},
                          {&C::passRight1Down4, slope4}, {&C::passRight2Up1, slope2},
                          {&C::passRight4Up1, slope4},   {&C::passRight1Up1, diagonal},
                          {&C::passRight1Up2, slope2},   {&C::passRight1Up4, slope4},
                          {&C::passColumn, axial},       {&C::passRow, axial}};
    applyPolygon(w, h, src, axial + diagonal + 2 * slope2 + 4 * slope4, steps, 12, components, dst, progress);
}

} // namespace Orvik::DataStorage
