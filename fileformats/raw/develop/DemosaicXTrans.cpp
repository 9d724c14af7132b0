// 6 x 6 demosaic: every pixel interpolated once along its row and once
// along its column with colour differences against green, and the
// direction whose 3 x 3 neighbourhood varies less kept.
//
// Every row-wise quantity (raw row, colour differences, results,
// gradients) is computed on demand for an image row and kept in a ring of
// 16 rows; rows and columns outside the image are the rows and columns six
// inside (the pattern's period), for every quantity. Rows 0 to 5 are
// developed with the red and blue of green pixels unclamped (they are the
// warm-up of the streaming order), the others clamped at 0.

#include "fileformats/raw/develop/DemosaicKernels.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Orvik::Document::FileFormat {

namespace {

// Image row y draws on raw rows y - 7 to y + 7: one row out for the gradient sum, one for the
// vertical gradient, one for the third colour, two for the 2 x 2 greens and two for the green
// estimate. That is 15 rows, so 16 slots hold them all, and a longer reach in any stage needs a
// larger ring.
constexpr int kRing = 16;
constexpr int kMargin = 8;

class XTransKernel {
public:
    XTransKernel(RowStream& rows, int width, int height, const std::uint8_t* pattern)
        : rows_(rows), w_(width), h_(height)
    {
        // Codes above 2 fold into 1, so a second green code is treated as green and each entry can
        // index a red, green, blue triple.
        for (int i = 0; i < 36; ++i)
            pattern_[i] = pattern[i] > 2 ? 1 : pattern[i];
        // Lookup for columns -8 to width + 7, which spares the inner loops the wrapping. With a
        // width of 100, column 100 reads column 94 and column -1 reads column 5; both keep their
        // pattern colour because the shift is 6.
        columns_.resize(std::size_t(w_ + 2 * kMargin));
        for (int x = -kMargin; x < w_ + kMargin; ++x) {
            int m = x;
            while (m < 0)
                m += 6;
            while (m >= w_)
                m -= 6;
            columns_[std::size_t(x + kMargin)] = m;
        }
        const std::size_t n = std::size_t(kRing) * w_ * 3;
        raw_.assign(std::size_t(kRing) * w_ * 3, 0.0f);
        dh_.assign(n, 0.0f);
        dv_.assign(n, 0.0f);
        for (int v = 0; v < 2; ++v) {
            resH_[v].assign(n, 0.0f);
            resV_[v].assign(n, 0.0f);
            gH_[v].assign(std::size_t(kRing) * w_, 0.0f);
            gV_[v].assign(std::size_t(kRing) * w_, 0.0f);
        }
        // Image rows start at 0, so -1 marks a slot as empty; a tag of 0 would make row 0 look
        // already computed.
        for (auto& t : tags_)
            for (int& s : t)
                s = -1;
        out_.assign(std::size_t(w_) * 3, 0.0f);
    }

    void run()
    {
        // Row 0 needs more than its own reach: its gradient row -1 is row 5, whose chain goes down
        // to raw row 11. The first pass therefore loads rows 0 to 13, and from row 6 on one
        // further row is read per output row.
        for (int y = 0; y < h_; ++y) {
            // Read ahead so that every raw row is fetched before it is written;
            // the first rows see rows six further down through the extension.
            while (read_ < h_ && read_ <= std::max(y + 8, 13))
                readRaw(read_++);
            output(y, y < 6 ? 0 : 1);
            rows_.write(y, out_.data());
            rows_.rowDone();
        }
    }

private:
    // Results and gradients have one stage per version because rows near the change are needed in
    // both forms: output row 5 uses unclamped results of rows 3 to 7, row 6 clamped results of
    // rows 4 to 8.
    enum Stage { kRaw, kGreenDiff, kGreenPixels, kThird, kResult0, kResult1, kGrad0, kGrad1, kStages };

    // Needs a height of at least 6 to end inside the image. With 100 rows, row 101 becomes 95 and
    // row -2 becomes 4.
    int mapRow(int r) const
    {
        while (r < 0)
            r += 6;
        while (r >= h_)
            r -= 6;
        return r;
    }
    int col(int x) const { return columns_[std::size_t(x + kMargin)]; }
    int colour(int r, int x) const
    {
        // The second remainder makes negative positions valid: -1 gives 5.
        return pattern_[(((r % 6) + 6) % 6) * 6 + (((x % 6) + 6) % 6)];
    }
    // The mask replaces a remainder only because kRing is a power of two. Rows are mapped into the
    // image first, so that an outside row shares the slot of the row it repeats.
    static std::size_t slot(int r) { return std::size_t(r & (kRing - 1)); }
    // Reads only the component of the pixel's own filter colour from the raw triple.
    float raw(int r, int x)
    {
        r = mapRow(r);
        x = col(x);
        return raw_[(slot(r) * w_ + x) * 3 + colour(r, x)];
    }
    // A difference triple holds the pixel's own value minus the estimate of each component, so
    // value minus difference gives the component back and the own component stays 0. The entries
    // are valid only after the stage that fills them has run for that row.
    float* dh(int r, int x) { return &dh_[(slot(mapRow(r)) * w_ + col(x)) * 3]; }
    float* dv(int r, int x) { return &dv_[(slot(mapRow(r)) * w_ + col(x)) * 3]; }
    bool green(int r, int x) const { return colour(r, x) == 1; }

    // True when the stage is already held for image row r.
    bool held(Stage s, int r) { return tags_[s][slot(r)] == r; }
    // Called once the row is complete, with the mapped row number; the slot alone cannot tell row
    // r from row r - 16.
    void mark(Stage s, int r) { tags_[s][slot(r)] = r; }

    void readRaw(int r)
    {
        rows_.read(r, &raw_[slot(r) * w_ * 3]);
        mark(kRaw, r);
    }

    // Green differences at non-green pixels.
    void greenDiff(int r)
    {
        r = mapRow(r);
        if (held(kGreenDiff, r))
            return;
        for (int x = 0; x < w_; ++x) {
            if (green(r, x))
                continue;
            const float v = raw(r, x);
            float* h = dh(r, x);
            float* vv = dv(r, x);
            // Clearing the whole triple also clears the entry that third() fills later. The row
            // tag keeps this stage from running again and wiping it.
            h[0] = h[1] = h[2] = vv[0] = vv[1] = vv[2] = 0.0f;
            const bool gl = green(r, x - 1), gr = green(r, x + 1);
            // With green on both sides the estimate is their mean. With one, the near green counts
            // twice as much as the one two pixels away on the other side: 0.25 and 0.4 give 0.3,
            // so a value of 0.5 has the difference 0.2.
            h[1] = gl && gr ? v - (raw(r, x - 1) + raw(r, x + 1)) * 0.5f
                   : gl     ? v - (2.0f * raw(r, x - 1) + raw(r, x + 2)) / 3.0f
                   : gr     ? v - (2.0f * raw(r, x + 1) + raw(r, x - 2)) / 3.0f
                            : 0.0f;
            const bool gu = green(r - 1, x), gd = green(r + 1, x);
            vv[1] = gu && gd ? v - (raw(r - 1, x) + raw(r + 1, x)) * 0.5f
                    : gu     ? v - (2.0f * raw(r - 1, x) + raw(r + 2, x)) / 3.0f
                    : gd     ? v - (2.0f * raw(r + 1, x) + raw(r - 2, x)) / 3.0f
                             : 0.0f;
        }
        mark(kGreenDiff, r);
    }

    // Red and blue differences at green pixels, isolated or in 2 x 2 blocks.
    void greenPixels(int r)
    {
        r = mapRow(r);
        if (held(kGreenPixels, r))
            return;
        // The neighbour table below reaches two rows up and down, so five rows of green
        // differences must be ready.
        for (int k = -2; k <= 2; ++k)
            greenDiff(r + k);
        // Row and column offsets for the top left green of a 2 x 2 block, nearest first: one set
        // for the colour beside it, one for the colour above it.
        static const int kNear[2][4][2] = {{{0, -1}, {-1, 1}, {1, 2}, {2, 0}}, {{-1, 0}, {1, -1}, {2, 1}, {0, 2}}};
        static const float kWeight[4] = {1.0f, 0.5f, 0.25f, 0.125f};
        for (int x = 0; x < w_; ++x) {
            if (!green(r, x))
                continue;
            const float v = raw(r, x);
            float* h = dh(r, x);
            float* vv = dv(r, x);
            h[0] = h[1] = h[2] = vv[0] = vv[1] = vv[2] = 0.0f;
            const int cl = colour(r, x - 1), cr = colour(r, x + 1);
            // Equal non-green colours left and right mark an isolated green. One colour then lies
            // along the row and the other along the column, so the direction without direct
            // samples borrows the green differences of the two neighbours across it. Those are
            // colour minus green, hence the sign change: 0.1 and 0.3 give -0.2, and a green of 0.5
            // yields 0.7.
            if (cl != 1 && cl == cr) {
                const int ch = cl, cv = colour(r - 1, x);
                h[ch] = v - (raw(r, x - 1) + raw(r, x + 1)) * 0.5f;
                vv[cv] = v - (raw(r - 1, x) + raw(r + 1, x)) * 0.5f;
                h[cv] = -(dh(r - 1, x)[1] + dh(r + 1, x)[1]) * 0.5f;
                vv[ch] = -(dv(r, x - 1)[1] + dv(r, x + 1)[1]) * 0.5f;
                continue;
            }
            // Finds which corner of the block this green is from its non-green outer neighbours,
            // and mirrors the offsets so that one table serves all four corners.
            int sx, sy;
            if (cl != 1 && colour(r - 1, x) != 1)
                sx = 1, sy = 1;
            else if (cr != 1 && colour(r - 1, x) != 1)
                sx = -1, sy = 1;
            else if (cl != 1 && colour(r + 1, x) != 1)
                sx = 1, sy = -1;
            else
                sx = -1, sy = -1;
            for (int set = 0; set < 2; ++set) {
                const int* first = kNear[set][0];
                const int c = colour(r + first[0] * sy, x + first[1] * sx);
                float sumH = 0.0f, sumV = 0.0f;
                for (int k = 0; k < 4; ++k) {
                    const int yy = r + kNear[set][k][0] * sy, xx = x + kNear[set][k][1] * sx;
                    sumH += kWeight[k] * dh(yy, xx)[1];
                    sumV += kWeight[k] * dv(yy, xx)[1];
                }
                if (c != 1) {
                    // 1.875 is the sum of the four weights, which makes this a weighted mean.
                    h[c] = -sumH / 1.875f;
                    vv[c] = -sumV / 1.875f;
                }
            }
        }
        mark(kGreenPixels, r);
    }

    // F - J estimated at green q: 0 where q is not green.
    float estimate(const float* d, int r, int x, int f, int j) { return green(r, x) ? d[j] - d[f] : 0.0f; }
    float eH(int r, int x, int f, int j) { return estimate(dh(r, x), r, x, f, j); }
    float eV(int r, int x, int f, int j) { return estimate(dv(r, x), r, x, f, j); }

    // The third colour at non-green pixels.
    void third(int r)
    {
        r = mapRow(r);
        if (held(kThird, r))
            return;
        // The diagonal neighbours read below lie in the rows above and below, so their red and
        // blue differences must exist first.
        for (int k = -1; k <= 1; ++k)
            greenPixels(r + k);
        for (int x = 0; x < w_; ++x) {
            const int f = colour(r, x);
            if (f == 1)
                continue;
            const int j = 2 - f;
            const bool gl = green(r, x - 1), gr = green(r, x + 1);
            // A missing green on one side is replaced by the mean of the two diagonal greens
            // there. A left estimate of 0.4 with diagonals of 0.1 and 0.3 gives 0.3.
            dh(r, x)[j] = gl && gr ? (eH(r, x - 1, f, j) + eH(r, x + 1, f, j)) * 0.5f
                          : gl ? (eH(r, x - 1, f, j) + (eH(r - 1, x + 1, f, j) + eH(r + 1, x + 1, f, j)) * 0.5f) * 0.5f
                          : gr ? (eH(r, x + 1, f, j) + (eH(r - 1, x - 1, f, j) + eH(r + 1, x - 1, f, j)) * 0.5f) * 0.5f
                               : 0.0f;
            const bool gu = green(r - 1, x), gd = green(r + 1, x);
            dv(r, x)[j] = gu && gd ? (eV(r - 1, x, f, j) + eV(r + 1, x, f, j)) * 0.5f
                          : gu ? (eV(r - 1, x, f, j) + (eV(r + 1, x - 1, f, j) + eV(r + 1, x + 1, f, j)) * 0.5f) * 0.5f
                          : gd ? (eV(r + 1, x, f, j) + (eV(r - 1, x - 1, f, j) + eV(r - 1, x + 1, f, j)) * 0.5f) * 0.5f
                               : 0.0f;
        }
        mark(kThird, r);
    }

    float* result(std::vector<float>& v, int r, int x) { return &v[(slot(mapRow(r)) * w_ + col(x)) * 3]; }

    void results(int r, int version)
    {
        r = mapRow(r);
        const Stage s = version ? kResult1 : kResult0;
        if (held(s, r))
            return;
        third(r);
        for (int x = 0; x < w_; ++x) {
            const int c = colour(r, x);
            const float v = raw(r, x);
            for (int dir = 0; dir < 2; ++dir) {
                const float* d = dir ? dv(r, x) : dh(r, x);
                float* o = result(dir ? resV_[version] : resH_[version], r, x);
                if (c == 1) {
                    // Only red and blue at green pixels are clamped; the values subtracted in the
                    // other branch can stay negative in either version.
                    float red = v - d[0], blue = v - d[2];
                    if (version) {
                        red = red > 0.0f ? red : 0.0f;
                        blue = blue > 0.0f ? blue : 0.0f;
                    }
                    o[0] = red;
                    o[1] = v;
                    o[2] = blue;
                } else {
                    o[c] = v;
                    o[1] = v - d[1];
                    o[2 - c] = v - d[2 - c];
                }
            }
        }
        mark(s, r);
    }

    // Each candidate is measured along its own direction: the row result between left and right,
    // the column result between the rows above and below. The latter is why three rows of results
    // are prepared.
    void gradients(int r, int version)
    {
        r = mapRow(r);
        const Stage s = version ? kGrad1 : kGrad0;
        if (held(s, r))
            return;
        for (int k = -1; k <= 1; ++k)
            results(r + k, version);
        std::vector<float>& rh = resH_[version];
        std::vector<float>& rv = resV_[version];
        float* gh = &gH_[version][slot(r) * w_];
        float* gv = &gV_[version][slot(r) * w_];
        for (int x = 0; x < w_; ++x) {
            const float* a = result(rh, r, x + 1);
            const float* b = result(rh, r, x - 1);
            const float* c = result(rv, r + 1, x);
            const float* d = result(rv, r - 1, x);
            gh[x] = std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]);
            gv[x] = std::fabs(c[0] - d[0]) + std::fabs(c[1] - d[1]) + std::fabs(c[2] - d[2]);
        }
        mark(s, r);
    }

    void output(int r, int version)
    {
        for (int k = -1; k <= 1; ++k)
            gradients(r + k, version);
        results(r, version);
        const float* gh[3];
        const float* gv[3];
        for (int k = 0; k < 3; ++k) {
            gh[k] = &gH_[version][slot(mapRow(r + k - 1)) * w_];
            gv[k] = &gV_[version][slot(mapRow(r + k - 1)) * w_];
        }
        for (int x = 0; x < w_; ++x) {
            float sh = 0.0f, sv = 0.0f;
            for (int k = 0; k < 3; ++k)
                for (int dx = -1; dx <= 1; ++dx) {
                    sh += gh[k][col(x + dx)];
                    sv += gv[k][col(x + dx)];
                }
            // The smaller sum over the nine gradients wins, and a tie keeps the row result because
            // the comparison is strict.
            const float* chosen = result(sh > sv ? resV_[version] : resH_[version], r, x);
            out_[std::size_t(x) * 3] = chosen[0];
            out_[std::size_t(x) * 3 + 1] = chosen[1];
            out_[std::size_t(x) * 3 + 2] = chosen[2];
        }
    }

    RowStream& rows_;
    // read_ is the next raw row to fetch; it only grows, so each row is read once.
    int w_, h_, read_ = 0;
    std::uint8_t pattern_[36];
    std::vector<int> columns_;
    std::vector<float> raw_, dh_, dv_, resH_[2], resV_[2], gH_[2], gV_[2], out_;
    int tags_[kStages][kRing];
};

} // namespace

void demosaicXTransRows(RowStream& rows, int width, int height, const std::uint8_t* pattern)
{
    // Images below the minimum return before any row is read or written.
    if (width < kXTransMinWidth || height < kXTransMinHeight)
        return;
    XTransKernel(rows, width, height, pattern).run();
}

} // namespace Orvik::Document::FileFormat
