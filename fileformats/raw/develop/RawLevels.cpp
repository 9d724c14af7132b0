/*
 * Derives black levels and a neutral from histograms, aligns the filter pattern with the image
 * margins, and turns neutrals into white points, temperatures and tints. The histogram functions
 * are independent of the sensor object, while the CameraSensor methods read and update its fields.
 * ComputeWhiteTemperatures ties the white point part together: it solves each neutral through
 * NeutralToXY and stores the rounded results.
 */
#include "fileformats/raw/CameraSensor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Orvik::Document::FileFormat {

using DataStorage::RawXY;

// Returns the first bin at which the running count reaches 1/256 of total. With counts 0, 1, 5,
// 250 and a total of 256 that is bin 1. Negative counts are taken as 0, and 0 is returned if the
// share is never reached.
std::uint32_t BlackLevelFromHistogram(const std::vector<std::int32_t>& histogram, std::uint64_t total)
{
    std::uint64_t run = 0;
    for (std::size_t i = 0; i < histogram.size(); ++i) {
        run += std::uint64_t(std::max(histogram[i], 0));
        if (run * 256 >= total)
            return std::uint32_t(i);
    }
    return 0;
}

std::vector<double> EstimateAutoNeutral(const std::vector<std::vector<std::int32_t>>& histograms,
                                        const std::vector<std::uint16_t>& blackLevels)
{
    const std::size_t n = std::min<std::size_t>(histograms.size(), 4);
    std::uint32_t value[4] = {0, 0, 0, 0};
    for (std::size_t c = 0; c < n; ++c) {
        const std::vector<std::int32_t>& h = histograms[c];
        std::uint64_t total = 0;
        for (std::int32_t v : h)
            total += std::uint64_t(std::max(v, 0));
        std::uint32_t level = 0;
        if (total != 0 && h.size() >= 3) {
            level = std::uint32_t(h.size() - 1);
            std::uint64_t run = 0;
            // Scans down from the top for the bin with 1/256 of the samples at or above it. Bins 0
            // and 1 are left out; if the share is not reached, the last bin stays the level.
            for (std::size_t i = h.size() - 1; i >= 2; --i) {
                run += std::uint64_t(std::max(h[i], 0));
                if (run * 256 >= total) {
                    level = std::uint32_t(i);
                    break;
                }
            }
        }
        const std::uint32_t black = c < blackLevels.size() ? blackLevels[c] : 0;
        // A black above the level (a degenerate histogram) leaves nothing.
        value[c] = level > black ? level - black : 0;
    }
    const std::uint32_t m = std::max({value[0], value[1], value[2], value[3]});
    std::vector<double> result(n);
    for (std::size_t c = 0; c < n; ++c)
        result[c] = m == 0 ? 1.0 : double(value[c]) / double(m);
    return result;
}

void CameraSensor::ShiftCfaPattern()
{
    // The pattern is overwritten below, so the source must be a copy. With a top margin of 1, new
    // row 0 is old row 1. Every call shifts again.
    const QByteArray old = cfaPattern;
    const int top = topMargin;
    const int left = leftMargin;
    const auto mod = [](int a, int n) { return ((a % n) + n) % n; };
    if (isXTrans && old.size() >= 36) {
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c)
                cfaPattern[r * 6 + c] = old[mod(r + top, 6) * 6 + mod(c + left, 6)];
    } else if (old.size() >= 16 && cfaLayout == 2) {
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                cfaPattern[r * 4 + c] = old[mod(r + top, 4) * 4 + mod(c + left, 4)];
    } else if (old.size() >= 16) {
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 2; ++c)
                cfaPattern[r * 2 + c] = old[mod(r + top, 8) * 2 + mod(c + left, 2)];
    }
}

RawXY CameraSensor::NeutralToXY(const std::vector<double>& neutral) const
{
    RawXY last = DataStorage::D50Chromaticity();
    if (neutral.size() == 1)
        return last;
    // The matrix depends on the white being sought, so the solution is repeated until it settles.
    // If 30 passes do not suffice, the last two are averaged.
    for (int pass = 0; pass < 30; ++pass) {
        const MatrixDynamic<double> m = ColorMatrixForWhite(last);
        RawXY next = DataStorage::XYZToChromaticity(Invert(m) * neutral);
        if (std::abs(next.x - last.x) + std::abs(next.y - last.y) < 1e-7)
            return next;
        if (pass == 29)
            next = {(last.x + next.x) / 2, (last.y + next.y) / 2};
        last = next;
    }
    return last;
}

std::uint16_t roundTemperature(double kelvin)
{
    // The negated test also sends NaN to 0.
    if (!(kelvin > 0.0))
        return 0;
    return std::uint16_t(std::min(std::round(kelvin), 65535.0));
}

std::int16_t roundTint(double tint)
{
    if (std::isnan(tint))
        return 0;
    return std::int16_t(std::clamp(std::round(tint), -32768.0, 32767.0));
}

void CameraSensor::ComputeWhiteTemperatures()
{
    RawXY xy{whiteX, whiteY};
    if (!asShotNeutral.empty())
        xy = NeutralToXY(asShotNeutral);
    // An as-shot neutral takes precedence over the stored white. The automatic neutral below
    // yields only a temperature and tint and does not move the white point.
    SetWhitePoint(xy);
    const DataStorage::RawTemperatureTint shot = DataStorage::ChromaticityToTemperatureTint(xy);
    asShotTemperature = std::int16_t(roundTemperature(shot.temperature));
    asShotTint = roundTint(shot.tint);
    if (!autoNeutral.empty()) {
        const DataStorage::RawTemperatureTint a =
            DataStorage::ChromaticityToTemperatureTint(NeutralToXY(autoNeutral));
        autoTemperature = std::int16_t(roundTemperature(a.temperature));
        autoTint = roundTint(a.tint);
    }
}

} // namespace Orvik::Document::FileFormat
