// GMCY demosaic: each row completed along itself from colour differences,
// the two colours a row lacks taken from the rows above and below, and the
// result rebuilt from luminance and two chrominance differences smoothed
// over three columns and three rows (which drops the checkerboard the
// alternating filters leave). Margins reflect about the edge, keeping the
// colour phase of the 2-periodic pattern.

#include "fileformats/raw/develop/DemosaicKernels.h"

#include <algorithm>
#include <vector>

namespace Orvik::Document::FileFormat {

namespace {

class GmcyKernel {
public:
    GmcyKernel(RowStream& rows, int width, int height, const std::uint8_t* pattern)
        : rows_(rows), w_(width), h_(height)
    {
        for (int i = 0; i < 16; ++i)
            pattern_[i] = pattern[i] & 3;
        for (auto& r : raw_)
            r.assign(std::size_t(w_ + 2) * 4, 0.0f);
        for (auto& r : yd_)
            r.assign(std::size_t(w_ + 2) * 3, 0.0f);
        diff_.assign(std::size_t(w_ + 2), 0.0f);
        out_.assign(std::size_t(w_) * 4, 0.0f);
    }

    void run()
    {
        readRow(0, raw_[0]);
        readRow(1, raw_[1]);
        // Rows -1 and 0 take the lacking pair from their one neighbour, unsmoothed.
        chroma(raw_[1], 1, raw_[0], raw_[0], yd_[0]);
        chroma(raw_[0], 0, raw_[1], raw_[1], yd_[1]);
        for (int y = 0; y < h_; ++y) {
            std::vector<float>& prev = raw_[0];
            std::vector<float>& cur = raw_[1];
            std::vector<float>& next = raw_[2];
            if (y + 2 < h_)
                readRow(y + 2, next);
            if (y + 1 < h_) {
                // Below the last row stands the reflection of row y.
                chroma(cur, y + 1, prev, y + 2 < h_ ? next : prev, yd_[2]);
                smooth(yd_[2]);
            } else {
                yd_[2] = yd_[0];
            }
            output(y);
            std::rotate(raw_, raw_ + 1, raw_ + 3);
            std::rotate(yd_, yd_ + 1, yd_ + 3);
        }
    }

private:
    int colourAt(int x, int y) const { return pattern_[(y & 7) * 2 + (x & 1)]; }

    void reflect(float* b, int n)
    {
        // b points at column -1 of a row of n floats per pixel.
        std::copy(b + 2 * n, b + 3 * n, b);
        std::copy(b + std::size_t(w_ - 1) * n, b + std::size_t(w_) * n, b + std::size_t(w_ + 1) * n);
    }

    void readRow(int y, std::vector<float>& row)
    {
        rows_.read(y, row.data() + 4);
        reflect(row.data(), 4);
        const int a = colourAt(0, y), b = colourAt(1, y);
        float* p = row.data() + 4;
        float* d = diff_.data() + 1;
        for (int x = 0; x < w_; ++x) {
            const int own = (x & 1) ? b : a;
            const int other = (x & 1) ? a : b;
            d[x] = (p[(x - 1) * 4 + other] + p[(x + 1) * 4 + other]) * 0.5f - p[x * 4 + own];
        }
        d[-1] = d[1];
        d[w_] = d[w_ - 2];
        for (int x = 0; x < w_; ++x) {
            const int own = (x & 1) ? b : a;
            const int other = (x & 1) ? a : b;
            p[x * 4 + other] = p[x * 4 + own] - (d[x - 1] + d[x + 1]) * 0.5f;
        }
        reflect(row.data(), 4);
    }

    // Luminance and chrominance of row y from its own pair and the lacking
    // pair averaged from above and below.
    void chroma(const std::vector<float>& own, int y, const std::vector<float>& above,
                const std::vector<float>& below, std::vector<float>& target)
    {
        const int a = colourAt(0, y), b = colourAt(1, y);
        const float* p = own.data() + 4;
        const float* u = above.data() + 4;
        const float* v = below.data() + 4;
        float* t = target.data() + 3;
        for (int x = 0; x < w_; ++x) {
            float c[4];
            for (int k = 0; k < 4; ++k)
                c[k] = (k == a || k == b) ? p[x * 4 + k] : (u[x * 4 + k] + v[x * 4 + k]) * 0.5f;
            t[x * 3] = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
            t[x * 3 + 1] = (c[1] + c[2]) - (c[0] + c[3]);
            t[x * 3 + 2] = (c[2] + c[3]) - (c[0] + c[1]);
        }
        reflect(target.data(), 3);
    }

    void smooth(std::vector<float>& row)
    {
        const std::vector<float> src = row;
        const float* s = src.data() + 3;
        float* t = row.data() + 3;
        for (int x = 0; x < w_; ++x)
            for (int k = 1; k < 3; ++k)
                t[x * 3 + k] = (s[(x - 1) * 3 + k] + s[x * 3 + k] + s[(x + 1) * 3 + k]) / 3.0f;
        reflect(row.data(), 3);
    }

    void output(int y)
    {
        const float* a = yd_[0].data() + 3;
        const float* b = yd_[1].data() + 3;
        const float* c = yd_[2].data() + 3;
        for (int x = 0; x < w_; ++x) {
            const float lum = b[x * 3];
            const float c1 = (a[x * 3 + 1] + b[x * 3 + 1] + c[x * 3 + 1]) / 12.0f;
            const float c2 = (a[x * 3 + 2] + b[x * 3 + 2] + c[x * 3 + 2]) / 12.0f;
            const float v[4] = {lum - c1 - c2, lum + c1 - c2, lum + c1 + c2, lum - c1 + c2};
            for (int k = 0; k < 4; ++k)
                out_[std::size_t(x) * 4 + k] = v[k] > 0.0f ? v[k] : 0.0f;
        }
        rows_.write(y, out_.data());
        rows_.rowDone();
    }

    RowStream& rows_;
    int w_, h_;
    std::uint8_t pattern_[16];
    std::vector<float> raw_[3], yd_[3], diff_, out_;
};

} // namespace

void demosaicGmcyRows(RowStream& rows, int width, int height, const std::uint8_t* pattern)
{
    if (width < kGmcyMinSide || height < kGmcyMinSide)
        return;
    GmcyKernel(rows, width, height, pattern).run();
}

} // namespace Orvik::Document::FileFormat
