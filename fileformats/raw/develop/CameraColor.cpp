/*
 * Turns a white point into the sensor's channel multipliers and camera-to-PCS matrix.
 * SetWhitePoint takes the colour matrix ColorMatrixForWhite picks or blends for that white,
 * derives the neutral from it, then adapts the same matrix to D50, scales and inverts it.
 */
#include "fileformats/raw/CameraSensor.h"

#include <algorithm>

namespace Orvik::Document::FileFormat {

using DataStorage::RawXY;

MatrixDynamic<double> CameraSensor::ColorMatrixForWhite(const RawXY& white) const
{
    const double t = DataStorage::ChromaticityToTemperatureTint(white).temperature;
    double g;
    // The blend is linear in 1/t: temperatures 2000 and 6000 with t = 3000 give g = 0.5. Outside
    // the range the nearer matrix stands alone.
    if (temperature1 >= t)
        g = 1.0;
    else if (t >= temperature2)
        g = 0.0;
    else
        g = (1.0 / t - 1.0 / temperature2) / (1.0 / temperature1 - 1.0 / temperature2);
    if (colorMatrix1.rows == 0 || colorMatrix1.cols == 0)
        return MatrixDynamic<double>();
    if (g >= 1.0)
        return colorMatrix1;
    if (g <= 0.0)
        return colorMatrix2;
    return g * colorMatrix1 + (1.0 - g) * colorMatrix2;
}

void CameraSensor::SetWhitePoint(const RawXY& white)
{
    const MatrixDynamic<double> m = ColorMatrixForWhite(white);
    std::vector<double> neutral = m * DataStorage::ChromaticityToXYZ(white);
    double top = 0.0;
    if (!neutral.empty())
        top = *std::max_element(neutral.begin(), neutral.end());
    // A zero maximum keeps scale 1 and avoids the division.
    const double s = top == 0.0 || top == 1.0 ? 1.0 : 1.0 / top;
    for (std::size_t k = 0; k < neutral.size(); ++k) {
        // NaN takes the floor too.
        double w = s * neutral[k];
        // The floor limits a multiplier to 1000, the ceiling keeps it at least 1.
        w = w >= 0.001 ? std::min(w, 1.0) : 0.001;
        neutral[k] = w;
        if (k < 4)
            camMul[k] = float(1.0 / w);
    }
    cameraWhite = neutral;

    MatrixDynamic<double> p = m * DataStorage::BradfordWhiteMatrix(DataStorage::D50Chromaticity(), white);
    const std::vector<double> v = p * DataStorage::D50XYZ();
    if (!v.empty()) {
        const double q = *std::max_element(v.begin(), v.end());
        if (q != 0.0)
            p = (1.0 / q) * p;
    }
    cameraToPCS = Invert(p);
}

} // namespace Orvik::Document::FileFormat
