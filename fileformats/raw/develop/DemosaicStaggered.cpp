// Demosaic of a staggered plane: even and odd columns lie half a row apart,
// so a pixel's four nearest photosites are its diagonal neighbours, two
// pairs of one colour each. Every pixel is interpolated once along each
// pair's line (sets A and B) with colour differences against green, and the
// set whose neighbourhood varies less is kept.
//
// Quantities are computed on demand per row and kept in rings of 16 rows.
// Margin columns repeat the nearest column of the same colour; raw rows
// below the image repeat the row two above; row 0 uses its own row where
// the pairs would reach above the image.

#include "fileformats/raw/develop/DemosaicKernels.h"

#include <cmath>
#include <vector>

namespace Orvik::Document::FileFormat {

namespace {

constexpr int kRing = 16;
// Two columns are needed because windowSum reads x - 2 to x + 2, and a gradient at column -1 or w_
// has a pair end one column further out.
constexpr int kMargin = 2;

inline float notBelowZero(float v)
{
    return v > 0.0f ? v : 0.0f; // NaN too
}

// Computes each row through four stages that call the stage before for the rows they need, so a
// request for gradients pulls in everything below it. Entry k of a pixel in da_ or db_ means its
// own colour minus colour k, which is why output subtracts it from the raw value.
class StaggeredKernel {
public:
    StaggeredKernel(RowStream& rows, int width, int height, const std::uint8_t* pattern)
        : rows_(rows), w_(width), h_(height)
    {
        for (int i = 0; i < 16; ++i)
            pattern_[i] = pattern[i] > 2 ? 1 : pattern[i];
        // Green fills every second column, so the first pattern entry settles which parity is
        // green.
        greenParity_ = pattern_[0] == 1 ? 0 : 1;
        columns_.resize(std::size_t(w_ + 2 * kMargin));
        // Green repeats every two columns, red and blue every four. Column -1 therefore maps to 1
        // when green and to 3 otherwise, and column w_ to w_ - 2 or w_ - 4.
        for (int x = -kMargin; x < w_ + kMargin; ++x) {
            const bool greenColumn = (x & 1) == greenParity_;
            int m = x;
            if (x == -1)
                m = greenColumn ? 1 : 3;
            else if (x == -2)
                m = greenColumn ? 0 : 2;
            else if (x == w_)
                m = greenColumn ? w_ - 2 : w_ - 4;
            else if (x == w_ + 1)
                m = greenColumn ? w_ - 1 : w_ - 3;
            columns_[std::size_t(x + kMargin)] = m;
        }
        raw_.assign(std::size_t(kRing) * w_ * 3, 0.0f);
        da_.assign(std::size_t(kRing) * w_ * 3, 0.0f);
        db_.assign(std::size_t(kRing) * w_ * 3, 0.0f);
        ga_.assign(std::size_t(kRing) * (w_ + 2 * kMargin), 0.0f);
        gb_.assign(std::size_t(kRing) * (w_ + 2 * kMargin), 0.0f);
        // No row is held yet. The stages return on negative rows before asking held, so -1 cannot
        // match by accident.
        for (auto& t : tags_)
            for (int& s : t)
                s = -1;
        out_.assign(std::size_t(w_) * 3, 0.0f);
    }

    void run()
    {
        for (int y = 0; y < h_; ++y) {
            // output(y) asks for gradients to y + 1, hence third to y + 2, greens to y + 3 and
            // greenDiff to y + 4, whose pairs touch raw row y + 5. The rows must be in the ring
            // before that chain starts.
            while (read_ < h_ && read_ <= y + 6) {
                rows_.read(read_, &raw_[slot(read_) * w_ * 3]);
                ++read_;
            }
            output(y);
            rows_.write(y, out_.data());
            rows_.rowDone();
        }
    }

private:
    enum Stage { kGreenDiff, kGreens, kThird, kGradient, kStages };
    struct Pair {
        int y0, x0, y1, x1;
    };

    static std::size_t slot(int r) { return std::size_t(r & (kRing - 1)); }
    int col(int x) const { return columns_[std::size_t(x + kMargin)]; }
    int colour(int y, int x) const { return pattern_[(y & 3) * 4 + (x & 3)]; }
    bool green(int y, int x) const { return colour(y, x) == 1; }
    // Raw rows below the image repeat the row two above.
    int rawRow(int y) const
    {
        while (y >= h_)
            y -= 2;
        return y;
    }
    // Reads the measured value at a photosite. The colour is looked up after folding, so it names
    // the channel that was measured at the place really read.
    float raw(int y, int x)
    {
        const int r = rawRow(y);
        const int c = col(x);
        return raw_[(slot(r) * w_ + c) * 3 + colour(r, c)];
    }
    // Columns fold through col, but rows do not: callers must have run the stage for row y, and
    // topEdge keeps them from asking for row -1.
    float* da(int y, int x) { return &da_[(slot(y) * w_ + col(x)) * 3]; }
    float* db(int y, int x) { return &db_[(slot(y) * w_ + col(x)) * 3]; }
    // A tag names the row whose result sits in the slot, so each stage computes a row once and a
    // later row 16 further on replaces it.
    bool held(Stage s, int y) const { return tags_[s][slot(y)] == y; }
    void mark(Stage s, int y) { tags_[s][slot(y)] = y; }

    // Even columns lie half a row higher, so their diagonal neighbours are in rows y - 1 and y,
    // those of odd columns in y and y + 1. Pixel (5, 4) gets (4, 3) and (5, 5); pixel (5, 3) gets
    // (5, 2) and (6, 4).
    static Pair pair1(int y, int x)
    {
        return (x & 1) == 0 ? Pair{y - 1, x - 1, y, x + 1} : Pair{y, x - 1, y + 1, x + 1};
    }
    // The other diagonal: pixel (5, 4) gets (4, 5) and (5, 3).
    static Pair pair2(int y, int x)
    {
        return (x & 1) == 0 ? Pair{y - 1, x + 1, y, x - 1} : Pair{y, x + 1, y + 1, x - 1};
    }
    // Row 0's pixels whose pairs would reach row -1 (even columns).
    static bool topEdge(int y, int x) { return y == 0 && (x & 1) == 0; }

    void greenDiff(int y)
    {
        if (y < 0 || held(kGreenDiff, y))
            return;
        for (int x = 0; x < w_; ++x) {
            if (green(y, x))
                continue;
            const float v = raw(y, x);
            float* a = da(y, x);
            float* b = db(y, x);
            a[0] = a[1] = a[2] = b[0] = b[1] = b[2] = 0.0f;
            // Without a row above, both sets share the mean of the left and right greens in row 0.
            if (topEdge(y, x)) {
                a[1] = b[1] = v - (raw(y, x - 1) + raw(y, x + 1)) * 0.5f;
                continue;
            }
            const Pair p = pair1(y, x), q = pair2(y, x);
            a[1] = v - (raw(p.y0, p.x0) + raw(p.y1, p.x1)) * 0.5f;
            b[1] = v - (raw(q.y0, q.x0) + raw(q.y1, q.x1)) * 0.5f;
        }
        mark(kGreenDiff, y);
    }

    // Completes green pixels: each pair supplies one colour, its stored colour minus green being
    // averaged and negated. Both sets use both pairs, but each reads only its own differences.
    void greens(int y)
    {
        if (y < 0 || held(kGreens, y))
            return;
        for (int k = -1; k <= 1; ++k)
            greenDiff(y + k);
        for (int x = 0; x < w_; ++x) {
            if (!green(y, x))
                continue;
            float* a = da(y, x);
            float* b = db(y, x);
            a[0] = a[1] = a[2] = b[0] = b[1] = b[2] = 0.0f;
            if (topEdge(y, x)) {
                // One neighbour of each colour in row 0.
                const int cl = colour(y, x - 1), cr = colour(y, x + 1);
                if (cr != 1) {
                    a[cr] = -da(y, x + 1)[1];
                    b[cr] = -db(y, x + 1)[1];
                }
                if (cl != 1) {
                    a[cl] = -da(y, x - 1)[1];
                    b[cl] = -db(y, x - 1)[1];
                }
                continue;
            }
            const Pair p = pair1(y, x), q = pair2(y, x);
            // Takes the colour of each pair from its end in row y, which is the right neighbour
            // for even columns of pair 1 and the left one for odd columns.
            const int c1 = (x & 1) == 0 ? colour(y, x + 1) : colour(y, x - 1);
            const int c2 = (x & 1) == 0 ? colour(y, x - 1) : colour(y, x + 1);
            if (c1 != 1) {
                a[c1] = -(da(p.y0, p.x0)[1] + da(p.y1, p.x1)[1]) * 0.5f;
                b[c1] = -(db(p.y0, p.x0)[1] + db(p.y1, p.x1)[1]) * 0.5f;
            }
            if (c2 != 1) {
                a[c2] = -(da(q.y0, q.x0)[1] + da(q.y1, q.x1)[1]) * 0.5f;
                b[c2] = -(db(q.y0, q.x0)[1] + db(q.y1, q.x1)[1]) * 0.5f;
            }
        }
        mark(kGreens, y);
    }

    // Finds the difference between red and blue at their pixels through the green neighbours, set
    // A along pair 1 and set B along pair 2: (green - j) - (green - f) leaves f - j.
    void third(int y)
    {
        if (y < 0 || held(kThird, y))
            return;
        for (int k = -1; k <= 1; ++k)
            greens(y + k);
        for (int x = 0; x < w_; ++x) {
            const int f = colour(y, x);
            if (f == 1)
                continue;
            // Red and blue alternate in the non-green columns, so the pixel two columns on names
            // the opposite colour.
            const int j = colour(y, x + 2);
            float* a = da(y, x);
            float* b = db(y, x);
            Pair p = pair1(y, x), q = pair2(y, x);
            if (topEdge(y, x))
                p = q = Pair{y, x - 1, y, x + 1};
            if (j != 1) {
                const float* a0 = da(p.y0, p.x0);
                const float* a1 = da(p.y1, p.x1);
                const float* b0 = db(q.y0, q.x0);
                const float* b1 = db(q.y1, q.x1);
                a[j] = ((a0[j] - a0[f]) + (a1[j] - a1[f])) * 0.5f;
                b[j] = ((b0[j] - b0[f]) + (b1[j] - b1[f])) * 0.5f;
            }
            a[f] = b[f] = 0.0f;
        }
        mark(kThird, y);
    }

    float* gradA(int y) { return &ga_[slot(y) * (w_ + 2 * kMargin) + kMargin]; }
    float* gradB(int y) { return &gb_[slot(y) * (w_ + 2 * kMargin) + kMargin]; }

    static float distance(const float* p, const float* q)
    {
        return std::fabs(p[0] - q[0]) + std::fabs(p[1] - q[1]) + std::fabs(p[2] - q[2]);
    }

    // Gradient rows below 1 are 0.
    void gradients(int y)
    {
        // In row 0 the even columns' pairs would reach row -1, so no gradient is formed there and
        // windowSum takes 0 instead.
        if (y < 1 || held(kGradient, y))
            return;
        for (int k = -1; k <= 1; ++k)
            third(y + k);
        float* ga = gradA(y);
        float* gb = gradB(y);
        // The outermost margin columns would need pair ends outside the column map, so they count
        // as 0.
        ga[-2] = gb[-2] = ga[w_ + 1] = gb[w_ + 1] = 0.0f;
        for (int x = -1; x <= w_; ++x) {
            const Pair p = pair1(y, x), q = pair2(y, x);
            ga[x] = distance(da(p.y0, p.x0), da(p.y1, p.x1));
            gb[x] = distance(db(q.y0, q.x0), db(q.y1, q.x1));
        }
        mark(kGradient, y);
    }

    // Adds nine gradients: the pixel, its four diagonal neighbours and the next pixels left,
    // right, above and below. On the staggered lattice these form a 3 x 3 window turned by 45
    // degrees.
    float windowSum(bool setB, int y, int x)
    {
        auto g = [&](int yy, int xx) {
            if (yy < 1)
                return 0.0f;
            return (setB ? gradB(yy) : gradA(yy))[xx];
        };
        float s = g(y, x - 2) + g(y, x - 1) + g(y, x) + g(y, x + 1) + g(y, x + 2) + g(y - 1, x) + g(y + 1, x);
        // Two of the diagonal neighbours are in row y; the other two are in the row above for even
        // columns and below for odd ones.
        const int dy = (x & 1) == 0 ? -1 : 1;
        s += g(y + dy, x - 1) + g(y + dy, x + 1);
        return s;
    }

    void output(int y)
    {
        for (int k = -1; k <= 1; ++k)
            gradients(y + k);
        third(y);
        for (int x = 0; x < w_; ++x) {
            const float sa = windowSum(false, y, x), sb = windowSum(true, y, x);
            // The set with the smaller sum wins, and a tie keeps set A. The entry of the pixel's
            // own colour is 0, so the measured value passes through apart from the clamp.
            const float* d = sa > sb ? db(y, x) : da(y, x);
            const float v = raw(y, x);
            for (int k = 0; k < 3; ++k)
                out_[std::size_t(x) * 3 + k] = notBelowZero(v - d[k]);
        }
    }

    RowStream& rows_;
    int w_, h_, read_ = 0, greenParity_ = 0;
    std::uint8_t pattern_[16];
    std::vector<int> columns_;
    std::vector<float> raw_, da_, db_, ga_, gb_, out_;
    int tags_[kStages][kRing];
};

} // namespace

void demosaicStaggeredRows(RowStream& rows, int width, int height, const std::uint8_t* pattern)
{
    // With fewer than four columns the margin map would point outside the row, as w_ - 4 turns
    // negative.
    if (width < kStaggeredMinWidth || height < kStaggeredMinHeight)
        return;
    StaggeredKernel(rows, width, height, pattern).run();
}

} // namespace Orvik::Document::FileFormat
