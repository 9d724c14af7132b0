// The samples of a demosaiced staggered plane lie on a lattice turned by
// 45 degrees; averaging diagonal neighbours gives rows at half-row spacing
// (alternately across two source rows and within one), which 4-tap cubic
// Lagrange weights resample horizontally and then vertically onto the
// square grid.

#include "fileformats/raw/develop/DemosaicKernels.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Orvik::Document::FileFormat {

namespace {

struct Lagrange {
    float w[4];
};

// Weights for the samples at -1, 0, 1 and 2 around a point f between samples 0 and 1. They add up
// to 1: f = 0 gives 0, 1, 0, 0 and f = 0.5 gives -0.0625, 0.5625, 0.5625, -0.0625.
Lagrange lagrangeWeights(float f)
{
    return {{-f * (1.0f - f) * (2.0f - f) / 6.0f, (1.0f + f) * (1.0f - f) * (2.0f - f) / 2.0f,
             (1.0f + f) * f * (2.0f - f) / 2.0f, -(1.0f + f) * f * (1.0f - f) / 6.0f}};
}

class StaggeredResampler {
public:
    StaggeredResampler(RowStream& source, RowStream& target, int width, int height)
        : source_(source), target_(target), w_(width), h_(height)
    {
        const StaggeredSize size = staggeredOutputSize(width, height);
        m_ = size.width;
        n_ = size.height;
        // An intermediate row has W - 1 samples, and this spreads them over the M output columns
        // end to end. For width 100, M is 71 and column 1 reads position 1.4: k = 1 with f = 0.4.
        const float step = float(m_ - 1) / float(w_ - 2);
        columns_.resize(std::size_t(m_));
        weights_.resize(std::size_t(m_));
        for (int j = 0; j < m_; ++j) {
            const float r = float(j) / step;
            // Stopping at W - 3 keeps the fourth tap, k + 2, on the repeated sample that
            // horizontal() puts at W - 1.
            const int k = std::min(int(r), w_ - 3);
            columns_[std::size_t(j)] = k;
            weights_[std::size_t(j)] = lagrangeWeights(r - float(k));
        }
        // The last column takes intermediate sample W - 2 exactly.
        columns_.back() = w_ - 3;
        weights_.back() = {{0.0f, 0.0f, 1.0f, 0.0f}};
        for (auto& b : rows_)
            b.assign(std::size_t(w_) * 3, 0.0f);
        inter_.assign(std::size_t(w_) * 3, 0.0f);
        for (auto& r : ring_)
            r.assign(std::size_t(m_) * 3, 0.0f);
        out_.assign(std::size_t(m_) * 3, 0.0f);
    }

    void run()
    {
        // generatePair() reads only row k + 1, so row 0 has to be in place before the first pair.
        source_.read(0, rows_[0].data());
        // Output rows 0 to N - 1 cover intermediate rows 0 to 2(H - 1), two for each source row.
        const float vstep = (float(n_ - 1) / float(h_ - 1)) * 0.5f;
        for (int i = 0; i < n_; ++i) {
            const float v = float(i) / vstep;
            const int t = int(v);
            // The four taps end at row t + 2. Pairs come two rows at a time, so generated_ is at
            // most t + 3 and row t - 1 is still within the ring's 8 slots.
            while (generated_ < t + 2)
                generatePair();
            const Lagrange lw = lagrangeWeights(v - float(t));
            const float* r0 = intermediate(t - 1);
            const float* r1 = intermediate(t);
            const float* r2 = intermediate(t + 1);
            const float* r3 = intermediate(t + 2);
            for (int k = 0; k < m_ * 3; ++k) {
                const float s = lw.w[0] * r0[k] + lw.w[1] * r1[k] + lw.w[2] * r2[k] + lw.w[3] * r3[k];
                // The outer weights are negative and can undershoot beside a sharp edge.
                out_[std::size_t(k)] = s > 0.0f ? s : 0.0f; // NaN too
            }
            target_.write(i, out_.data());
            target_.rowDone();
        }
    }

private:
    // Intermediate row t (from -1 on) lives in slot t + 1 of an 8-row ring.
    const float* intermediate(int t) const { return ring_[std::size_t(t + 1) & 7].data(); }

    // Source rows k and k + 1 give T(2k - 1) (across) and T(2k) (within k + 1).
    void generatePair()
    {
        const int k = pairs_++;
        // Two slots chosen by parity hold the source rows, which are read once each in ascending
        // order. At the bottom, row H - 2 stands in for row H, a mirror about the last row.
        if (k + 1 < h_)
            source_.read(k + 1, rows_[(k + 1) & 1].data()); // past the bottom the row two above stays
        const float* a = rows_[k & 1].data();
        const float* b = rows_[(k + 1) & 1].data();
        float* x = inter_.data();
        // Takes odd columns from the upper row and even ones from the lower, always diagonal
        // neighbours: i = 0 averages a[1] with b[0], i = 1 a[1] with b[2], i = 2 a[3] with b[2].
        for (int i = 0; i <= w_ - 2; ++i) {
            const float* p = a + std::size_t(2 * (i / 2) + 1) * 3;
            const float* q = b + std::size_t(2 * ((i + 1) / 2)) * 3;
            for (int c = 0; c < 3; ++c)
                x[i * 3 + c] = (p[c] + q[c]) * 0.5f;
        }
        // Must run before the next loop, which reuses inter_ for the second row.
        horizontal(2 * k - 1);
        for (int i = 0; i <= w_ - 2; ++i)
            for (int c = 0; c < 3; ++c)
                x[i * 3 + c] = (b[i * 3 + c] + b[(i + 1) * 3 + c]) * 0.5f;
        horizontal(2 * k);
        generated_ = 2 * k;
    }

    void horizontal(int t)
    {
        float* x = inter_.data();
        // Repeats the last sample once for the right-hand tap; on the left, the max below repeats
        // sample 0.
        std::copy(x + (w_ - 2) * 3, x + (w_ - 1) * 3, x + (w_ - 1) * 3);
        float* o = ring_[std::size_t(t + 1) & 7].data();
        for (int j = 0; j < m_; ++j) {
            const int k = columns_[std::size_t(j)];
            const float* w = weights_[std::size_t(j)].w;
            const float* s0 = x + std::max(k - 1, 0) * 3;
            const float* s1 = x + k * 3;
            for (int c = 0; c < 3; ++c)
                o[j * 3 + c] = w[0] * s0[c] + w[1] * s1[c] + w[2] * s1[3 + c] + w[3] * s1[6 + c];
        }
    }

    RowStream& source_;
    RowStream& target_;
    int w_, h_, m_ = 0, n_ = 0;
    // Starting at -2 makes the first pair fill rows -1 and 0.
    int pairs_ = 0, generated_ = -2;
    std::vector<int> columns_;
    std::vector<Lagrange> weights_;
    std::vector<float> rows_[2], inter_, ring_[8], out_;
};

} // namespace

// Width shrinks by the root of 2 over 2 and height grows by the root of 2, both rounded: 100 x 100
// becomes 71 x 141.
StaggeredSize staggeredOutputSize(int width, int height)
{
    const float root2 = float(std::sqrt(2.0));
    return {int(std::floor(root2 * 0.5f * float(width) + 0.5f)), int(std::floor(root2 * float(height) + 0.5f))};
}

void resampleStaggeredRows(RowStream& source, RowStream& target, int width, int height)
{
    // A plane below the minimum produces no output rows at all. The resampler divides by W - 2 and
    // H - 1 and indexes from W - 3, so it cannot take arbitrarily small sizes.
    if (width < kStaggeredMinWidth || height < kStaggeredMinHeight)
        return;
    StaggeredResampler(source, target, width, height).run();
}

} // namespace Orvik::Document::FileFormat
