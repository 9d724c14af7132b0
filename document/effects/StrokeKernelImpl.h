/*
 * Computes the stroke's coverage from a layer's alpha and writes it with the colour into the
 * target. The work goes block by block: pixels are flagged, edge pixels get a sub-pixel edge
 * point, squared distances to those points are swept outward, and the distances become coverage in
 * one scratch channel. Smoothing runs over that channel after the last block, so that it can reach
 * across block borders. The target is written only at the end; a cancel before that leaves it
 * unchanged, though area has already been grown.
 */
#pragma once
// The body of renderStroke, included once per element type.

#include "document/effects/EffectMath.h"
#include "document/effects/EffectSteps.h"
#include "document/effects/StrokeKernel.h"
#include "processing/ChannelBlur.h"
#include "storage/BufferMgr.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/Region.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace Orvik::Document {

namespace StrokeDetail {

// Marks a pixel whose distance to the edge is wanted: empty ones for Outside and Centre, full ones
// for Inside.
constexpr std::uint8_t kMeasured = 1;
// Set only for Centre, on fully covered pixels.
constexpr std::uint8_t kOpaque = 2;
// Set in a later pass on pixels that carry an edge point; it also stops sweeps. Readers that mask
// with 3 drop it.
constexpr std::uint8_t kEdge = 4;

template <class T> constexpr int typeCode()
{
    if constexpr (std::is_same_v<T, std::uint8_t>)
        return DataStorage::kTypeUInt8;
    else if constexpr (std::is_same_v<T, std::uint16_t>)
        return DataStorage::kTypeUInt16;
    else
        return DataStorage::kTypeFloat;
}

template <class T> constexpr T full()
{
    if constexpr (std::is_same_v<T, float>)
        return 1.0f;
    else
        return std::numeric_limits<T>::max();
}

inline int sign(int v)
{
    return (v > 0) - (v < 0);
}

// Lowers G toward the squared distance from the centre along a row, a
// column or over a quadrant of the window; edge pixels stop a sweep.
inline void propagateDistance(float* G, const std::uint8_t* F, int sx, int sy, int ex, int ey, float cx, float cy,
                              int L, float limit)
{
    const auto update = [&](int x, int y) {
        const float ddx = float(x) - cx, ddy = float(y) - cy;
        const float q = ddx * ddx + ddy * ddy;
        float& g = G[std::size_t(y) * std::size_t(L) + std::size_t(x)];
        if (q < g)
            g = q;
        return q;
    };
    const auto barrier = [&](int x, int y) { return (F[std::size_t(y) * std::size_t(L) + std::size_t(x)] & kEdge) != 0; };
    const int stepx = sign(ex - sx), stepy = sign(ey - sy);
    // Equal start and end mean the edge pixel itself; the other sweeps begin one step away from
    // it. They test no bounds, so the caller must keep the first step and the end inside the
    // buffer.
    if (stepx == 0 && stepy == 0) {
        update(sx, sy);
    } else if (stepx == 0) {
        for (int y = sy + stepy;; y += stepy) {
            if (barrier(sx, y) || update(sx, y) > limit || y == ey)
                break;
        }
    } else if (stepy == 0) {
        for (int x = sx + stepx;; x += stepx) {
            if (barrier(x, sy) || update(x, sy) > limit || x == ex)
                break;
        }
    } else {
        for (int x = sx + stepx;; x += stepx) {
            for (int y = sy + stepy;; y += stepy) {
                // A barrier ends the whole quadrant, while a distance past the limit ends only
                // this column.
                if (barrier(x, y))
                    return;
                if (update(x, y) > limit || y == ey)
                    break;
            }
            if (x == ex)
                break;
        }
    }
}

} // namespace StrokeDetail

template <class T>
void renderStroke(const DataStorage::Region& U, IRect& area, const DataStorage::DataChannel& layerAlpha,
                  DataStorage::PixelPlane& target, const ColorStroke::EffectParams& params,
                  const std::atomic<int>* cancel, LayerEffect::Buffers& buffers)
{
    using namespace StrokeDetail;
    using DataStorage::Region;
    namespace Steps = EffectSteps;
    const int p = params.position;
    const int m = params.smooth;
    // Centre puts half the size on each side. Size 3 with Outside gives e = 3, f = 3.5, limit =
    // 12.25 and g = 5; with no smoothing M is 6.
    const float k = p == LayerEffect::Centre ? 0.5f : 1.0f;
    const float e = float(params.size) * k;
    const float f = e + 0.5f;
    const float limit = f * f;
    const int g = EffectMath::roundAway(double(f)) + 1;
    const int M = m + 1 + g;
    const T FULL = full<T>();
    const IRect extent = layerAlpha.rect();

    // Grown before the early returns, so the caller gets the larger area even when nothing is
    // drawn.
    area = IRect{area.left - M, area.top - M, area.right + M, area.bottom + M};
    area &= extent;
    if (U.isEmpty())
        return;
    Region B = Steps::grown(U, M);
    B.clip(area);
    if (B.isEmpty() || unsigned(p) > 2u)
        return;
    // A margin wider than B, so that the smoothing has computed coverage to read around it.
    const IRect S = Steps::grown(B, M).clipped(extent).boundingRect();
    const int bw = blockLength(S.width()), bh = blockLength(S.height());

    DataStorage::PixelPlane& scratch =
        *buffers.GetPlane("tmp_pp", typeCode<T>(), layerAlpha.size(), DataStorage::ChannelSet(1u << DataStorage::kChAlpha), true);
    DataStorage::DataChannel& A = *scratch.getWritableChannel(DataStorage::kChAlpha);

    // Outside the buffer counts as transparent except inside, where a frame of 0 stands for it.
    const std::uint8_t outside = p != LayerEffect::Inside ? kMeasured : 0;
    for (int by = S.top; by < S.bottom; by += bh) {
        for (int bx = S.left; bx < S.right; bx += bw) {
            if (Steps::cancelled(cancel))
                return;
            const IRect K = IRect::intersected(IRect{bx, by, bx + bw, by + bh}, S);
            // The halo makes blocks independent. Pixels at the rim of X can be flagged as edges
            // for lack of neighbours, but a sweep reaches at most g pixels, and where the rim is
            // not the extent's own border K begins M pixels further in, which is more than g.
            const IRect X = IRect::intersected(IRect{K.left - M, K.top - M, K.right + M, K.bottom + M}, extent);
            const int pad = p == LayerEffect::Inside ? 2 : 0;
            const int L = X.width() + pad, Rb = X.height() + pad;
            const std::size_t N = std::size_t(L) * std::size_t(Rb);
            const std::size_t o = p == LayerEffect::Inside ? std::size_t(L) + 1 : 0;
            T* D = buffers.template getBuffer<T>("Data_buf", N, true);
            std::uint8_t* F = buffers.template getBuffer<std::uint8_t>("Mask_buf", N, true);
            float* G = buffers.template getBuffer<float>("Float_buf", N, true);
            if (p == LayerEffect::Inside)
                std::fill(D, D + N, T(0));
            DataStorage::getData(layerAlpha, X, D + o, unsigned(std::size_t(L) * sizeof(T)));
            // Starting at the limit makes a measured pixel that no sweep reaches come out at
            // distance f, which the ramp turns into 0.
            std::fill(G, G + N, limit);
            for (std::size_t n = 0; n < N; ++n) {
                const T v = D[n];
                std::uint8_t flag = 0;
                if (p == LayerEffect::Inside)
                    flag = v == FULL ? kMeasured : 0;
                else if (p == LayerEffect::Outside)
                    flag = v == T(0) ? kMeasured : 0;
                else
                    flag = v == T(0) ? kMeasured : v == FULL ? kOpaque : 0;
                F[n] = flag;
            }
            if (Steps::cancelled(cancel))
                return;

            const auto at = [&](int x, int y) -> std::uint8_t {
                if (x < 0 || y < 0 || x >= L || y >= Rb)
                    return outside;
                // Masking out the edge bit keeps the flagging independent of scan order, since
                // edges already set on neighbours are not seen.
                return F[std::size_t(y) * std::size_t(L) + std::size_t(x)] & 3;
            };
            for (int i = 0; i < Rb; ++i)
                for (int j = 0; j < L; ++j) {
                    if (Steps::cancelled(cancel))
                        return;
                    std::uint8_t& flags = F[std::size_t(i) * std::size_t(L) + std::size_t(j)];
                    if (flags & kMeasured)
                        continue;
                    const int n = at(j - 1, i) | at(j + 1, i) | at(j, i - 1) | at(j, i + 1);
                    // An unmeasured pixel beside a measured one becomes an edge. For Centre, so
                    // does a partly covered pixel beside an opaque one.
                    if (n & kMeasured)
                        flags |= kEdge;
                    else if (flags == 0 && (n & kOpaque))
                        flags = kEdge;
                }

            const auto isBarrier = [&](int x, int y) {
                if (x < 0 || y < 0 || x >= L || y >= Rb)
                    return true;
                return (F[std::size_t(y) * std::size_t(L) + std::size_t(x)] & kEdge) != 0;
            };
            for (int i = 0; i < Rb; ++i)
                for (int j = 0; j < L; ++j) {
                    if (Steps::cancelled(cancel))
                        return;
                    const std::size_t idx = std::size_t(i) * std::size_t(L) + std::size_t(j);
                    if (!(F[idx] & kEdge))
                        continue;
                    float a;
                    if constexpr (std::is_same_v<T, float>)
                        a = D[idx];
                    else
                        a = float(D[idx]) / float(FULL);
                    const int nL = at(j - 1, i), nR = at(j + 1, i), nU = at(j, i - 1), nD = at(j, i + 1);
                    const int own = F[idx] & 3;
                    float dx = 0, dy = 0, ux = 0, uy = 0;
                    if (p != LayerEffect::Centre) {
                        // The point moves toward the measured neighbour by the covered share, or
                        // by the uncovered share for Inside. With Outside, alpha 0.25 and an empty
                        // right neighbour, it lies at j + 0.25, which is 0.75 from that neighbour.
                        const float t = p == LayerEffect::Inside ? 1.0f - a : a;
                        if (nL)
                            dx = -t;
                        if (nR)
                            dx = t;
                        if (nU)
                            dy = -t;
                        if (nD)
                            dy = t;
                        // The unreduced offsets serve the row and column sweeps, the reduced ones
                        // the quadrants and the pixel itself.
                        ux = dx;
                        uy = dy;
                        // A corner's point is drawn toward the pixel.
                        if (std::fabs(dx) > 1e-6f && std::fabs(dy) > 1e-6f) {
                            dx *= 0.7853982f;
                            dy *= 0.7853982f;
                        }
                    } else if (own == 0) {
                        // Places the point where coverage would be one half: toward an empty
                        // neighbour when alpha is above 0.5, away from it when below. Alpha 0.75
                        // with an empty right neighbour gives dx = 0.25.
                        const float t = a - 0.5f;
                        if (nL == 1)
                            dx = -t;
                        else if (nL >= 2)
                            dx = t;
                        if (nR == 1)
                            dx = t;
                        else if (nR >= 2)
                            dx = -t;
                        if (nU == 1)
                            dy = -t;
                        else if (nU >= 2)
                            dy = t;
                        if (nD == 1)
                            dy = t;
                        else if (nD >= 2)
                            dy = -t;
                        ux = dx;
                        uy = dy;
                    } else {
                        // An opaque pixel directly beside an empty one: the edge is their common
                        // border, half a pixel away.
                        if (nL == 1)
                            dx = -0.5f;
                        if (nR == 1)
                            dx = 0.5f;
                        if (nU == 1)
                            dy = -0.5f;
                        if (nD == 1)
                            dy = 0.5f;
                        ux = dx;
                        uy = dy;
                    }
                    const float px = float(j) + dx, py = float(i) + dy;
                    const float qx = float(j) + ux, qy = float(i) + uy;
                    // The sweep windows end at the buffer's bounds, and isBarrier counts places
                    // outside as barriers, so no sweep takes its first step out of the buffer.
                    const int x0 = std::max(0, j - g), x1 = std::min(L - 1, j + g);
                    const int y0 = std::max(0, i - g), y1 = std::min(Rb - 1, i + g);
                    const bool bL = isBarrier(j - 1, i), bR = isBarrier(j + 1, i);
                    const bool bU = isBarrier(j, i - 1), bD = isBarrier(j, i + 1);
                    if (!bU) {
                        // A quadrant is swept only if both straight neighbours and the diagonal
                        // one are free of edges.
                        if (!bL && !isBarrier(j - 1, i - 1))
                            propagateDistance(G, F, j, i, x0, y0, px, py, L, limit);
                        if (i > 0)
                            propagateDistance(G, F, j, i, j, y0, float(j), qy, L, limit);
                    }
                    if (!bR && !bU && !isBarrier(j + 1, i - 1))
                        propagateDistance(G, F, j, i, x1, y0, px, py, L, limit);
                    if (!bL && j > 0)
                        propagateDistance(G, F, j, i, x0, i, qx, float(i), L, limit);
                    // The edge pixel itself, which the other sweeps skip.
                    propagateDistance(G, F, j, i, j, i, px, py, L, limit);
                    if (!bR && j < L - 1)
                        propagateDistance(G, F, j, i, x1, i, qx, float(i), L, limit);
                    if (!bD) {
                        if (!bL && !isBarrier(j - 1, i + 1))
                            propagateDistance(G, F, j, i, x0, y1, px, py, L, limit);
                        if (i < Rb - 1)
                            propagateDistance(G, F, j, i, j, y1, float(j), qy, L, limit);
                    }
                    if (!bR && !bD && !isBarrier(j + 1, i + 1))
                        propagateDistance(G, F, j, i, x1, y1, px, py, L, limit);
                }

            // Full up to a pixel short of the extent, a linear ramp over the last one.
            const float inner = p == LayerEffect::Centre ? e - 0.5f : e - 1.0f;
            const float outer = p == LayerEffect::Centre ? f : e;
            for (std::size_t n = 0; n < N; ++n) {
                const std::uint8_t flags = F[n];
                // For Outside and Inside, unmeasured pixels are full, edge pixels included. For
                // Centre only partly covered pixels without an edge point are; its edge pixels go
                // through the ramp.
                if ((p == LayerEffect::Centre ? flags : flags & 3) == 0) {
                    D[n] = FULL;
                    continue;
                }
                // Between the two ends, coverage is what remains up to the outer one: distance
                // 2.25 with e = 3 gives 0.75, or 191 in 8 bits.
                const float d = std::sqrt(G[n]);
                if (d <= inner)
                    D[n] = FULL;
                else if (d >= outer)
                    D[n] = T(0);
                else if constexpr (std::is_same_v<T, float>)
                    D[n] = outer - d;
                else
                    D[n] = T(float(FULL) * (outer - d));
            }
            if (Steps::cancelled(cancel))
                return;
            // Only the block without its halo is stored; the row stride remains that of the padded
            // buffer.
            const std::size_t start = o + std::size_t(K.top - X.top) * std::size_t(L) + std::size_t(K.left - X.left);
            DataStorage::setData(A, K, D + start, unsigned(std::size_t(L) * sizeof(T)));
        }
    }

    if (m > 0) {
        const float sigma = float(m) / 3.0f;
        DataStorage::blurChannel<T>(A, A, sigma, sigma, S, extent, nullptr, true);
        if (Steps::cancelled(cancel))
            return;
    }
    Steps::fillColour(target, B, params.colour);
    if (Steps::cancelled(cancel))
        return;
    Steps::storeAlpha(target, A, B, IPoint{0, 0});
    if (Steps::cancelled(cancel))
        return;
    // Dirty surroundings that the clip to area kept out of B: their alpha alone is refilled, so
    // that no earlier band stays there.
    Region Z = Steps::grown(U, M).clipped(extent);
    Z.subtract(B);
    if (!Z.isEmpty() && target.hasChannel(DataStorage::kChAlpha)) {
        const int ids[] = {DataStorage::kChAlpha, -1};
        target.fillRegion(Z, nullptr, DataStorage::PixelFormat(ids, target.defaultType()));
    }
}

} // namespace Orvik::Document
