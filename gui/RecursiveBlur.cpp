#include "gui/RecursiveBlur.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Orvik::GUI {

namespace {
// Third-order recursive approximation of a Gaussian: B scales the input,
// b1..b3 feed back the three previous outputs.
struct Coefficients {
    double B = 1, b1 = 0, b2 = 0, b3 = 0;
};

Coefficients coefficientsFor(double sigma)
{
    Coefficients c;
    if (!(sigma >= 0.5))
        return c; // no blur worth doing: the identity
    const double q = sigma >= 2.5 ? 0.98711 * sigma - 0.96330 : 3.97156 - 4.14554 * std::sqrt(1 - 0.26891 * sigma);
    const double q2 = q * q, q3 = q2 * q;
    const double b0 = 1.57825 + 2.44413 * q + 1.4281 * q2 + 0.422205 * q3;
    c.b1 = (2.44413 * q + 2.85619 * q2 + 1.26661 * q3) / b0;
    c.b2 = -(1.4281 * q2 + 1.26661 * q3) / b0;
    c.b3 = 0.422205 * q3 / b0;
    c.B = 1 - (c.b1 + c.b2 + c.b3);
    return c;
}

// One line through the filter, forward then backward; the edges are held.
void filterLine(const Coefficients& c, double* line, int n)
{
    if (n <= 0)
        return;
    double w1 = line[0], w2 = line[0], w3 = line[0];
    for (int i = 0; i < n; ++i) {
        const double w = c.B * line[i] + c.b1 * w1 + c.b2 * w2 + c.b3 * w3;
        line[i] = w;
        w3 = w2;
        w2 = w1;
        w1 = w;
    }
    w1 = w2 = w3 = line[n - 1];
    for (int i = n - 1; i >= 0; --i) {
        const double w = c.B * line[i] + c.b1 * w1 + c.b2 * w2 + c.b3 * w3;
        line[i] = w;
        w3 = w2;
        w2 = w1;
        w1 = w;
    }
}

std::uint8_t truncated(double v)
{
    // A tiny allowance keeps a flat area at its value despite float error.
    return std::uint8_t(std::clamp(v + 1e-7, 0.0, 255.0));
}
} // namespace

void recursiveGaussianBlur(std::uint8_t* data, int rowLength, int rowCount, double radius)
{
    if (!data || rowLength <= 0 || rowCount <= 0)
        return;
    const Coefficients c = coefficientsFor(radius);
    const std::size_t w = std::size_t(rowLength), h = std::size_t(rowCount);

    std::vector<double> line(std::max(w, h));
    std::vector<std::uint8_t> previousIn, previousOut;
    // Rows: one equal to the one before reuses its result.
    for (std::size_t y = 0; y < h; ++y) {
        std::uint8_t* row = data + y * w;
        if (!previousIn.empty() && std::memcmp(previousIn.data(), row, w) == 0) {
            std::memcpy(row, previousOut.data(), w);
            continue;
        }
        previousIn.assign(row, row + w);
        for (std::size_t x = 0; x < w; ++x)
            line[x] = row[x];
        filterLine(c, line.data(), int(w));
        for (std::size_t x = 0; x < w; ++x)
            row[x] = truncated(line[x]);
        previousOut.assign(row, row + w);
    }
    // Columns, likewise.
    std::vector<std::uint8_t> column(h);
    previousIn.clear();
    for (std::size_t x = 0; x < w; ++x) {
        for (std::size_t y = 0; y < h; ++y)
            column[y] = data[y * w + x];
        if (!previousIn.empty() && previousIn == column) {
            for (std::size_t y = 0; y < h; ++y)
                data[y * w + x] = previousOut[y];
            continue;
        }
        previousIn = column;
        for (std::size_t y = 0; y < h; ++y)
            line[y] = column[y];
        filterLine(c, line.data(), int(h));
        previousOut.resize(h);
        for (std::size_t y = 0; y < h; ++y)
            data[y * w + x] = previousOut[y] = truncated(line[y]);
    }
}

} // namespace Orvik::GUI
