/*
 * Computes the two 8 x 8 float DCT matrices during static initialization and exposes the arrays
 * inside two constant objects by reference.
 */
#include "fileformats/codecs/tiff/DctBasis.h"

#include <cmath>

namespace Orvik::Document::FileFormat {

namespace {

struct InverseBasis {
    float t[8][8];
    explicit InverseBasis(bool transposed)
    {
        const double pi = std::acos(-1.0);
        for (int x = 0; x < 8; ++x)
            for (int u = 0; u < 8; ++u) {
                // For u = 0 the cosine is 1, so all eight x get 0.7071 / 2, about 0.3536.
                const double c = u == 0 ? 1.0 / std::sqrt(2.0) : 1.0;
                const float v = float(c / 2.0 * std::cos((2 * x + 1) * u * pi / 16.0));
                (transposed ? t[u][x] : t[x][u]) = v;
            }
    }
};

const InverseBasis inverseBasis(false);
const InverseBasis forwardBasis(true);

} // namespace

const float (&dctInverseBasis)[8][8] = inverseBasis.t;
const float (&dctForwardBasis)[8][8] = forwardBasis.t;

} // namespace Orvik::Document::FileFormat
