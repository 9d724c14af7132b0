/*
 * Copies what LibRaw knows about an opened raw file into the camera record that the development
 * works from: identity, exposure, black levels, camera white and colour matrices. The local
 * helpers read only the LibRaw view and keep no state, so the results live in the record alone.
 * FillFromLibRaw has to run before FillCameraSensorWithExtendedData, which relies on the
 * isMonochrome, isGMCY and colors it settles. Both append to lists (the neutral, the crop), so
 * filling one record twice would leave those lists doubled.
 */
#include "fileformats/raw/CameraSensor.h"

#include "fileformats/FileFormatBase.h"
#include "fileformats/raw/LibRawView.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

namespace Orvik::Document::FileFormat {

namespace {

bool endsWithExr(const std::string& name)
{
    if (name.size() < 3)
        return false;
    const std::string tail = name.substr(name.size() - 3);
    return (tail[0] == 'E' || tail[0] == 'e') && (tail[1] == 'X' || tail[1] == 'x') &&
           (tail[2] == 'R' || tail[2] == 'r');
}

bool descriptionIs(const LibRawView& raw, const char* four)
{
    // The length is tested first so that the comparison stays inside cdesc; the argument must hold
    // at least four characters.
    return std::char_traits<char>::length(raw.cdesc) == 4 && std::equal(raw.cdesc, raw.cdesc + 4, four);
}

// LibRaw's colour at a sensor position of its pattern: the filters word
// for 2 x 2 and 8 x 2 patterns, the 6 x 6 table for X-Trans, every colour
// for data without a pattern.
int libRawColorAt(const LibRawView& raw, std::uint32_t row, std::uint32_t col)
{
    // -1 stands for every colour at once, and libRawBlacks counts such a position for each colour.
    if (raw.filters == 0)
        return -1;
    if (raw.filters == 9)
        return raw.xtrans[row % 6][col % 6];
    // Each position takes two bits of the word: row modulo 8 and column modulo 2 pick the pair.
    // Row 1, column 1 gives ((2 | 1) << 1) = 6, so bits 6 and 7 hold its colour.
    return int((raw.filters >> ((((row << 1) & 14) | (col & 1)) << 1)) & 3);
}

bool appearsOnSensor(const LibRawView& raw, int colour)
{
    if (raw.filters == 0)
        return true;
    // One full period is enough to search: 6 x 6 for X-Trans, 8 x 2 for the filters word, which
    // also covers patterns that repeat sooner.
    for (std::uint32_t r = 0; r < (raw.filters == 9 ? 6u : 8u); ++r)
        for (std::uint32_t c = 0; c < (raw.filters == 9 ? 6u : 2u); ++c)
            if (libRawColorAt(raw, r, c) == colour)
                return true;
    return false;
}

bool allZero(const std::array<std::array<float, 3>, 4>& m)
{
    return std::all_of(m.begin(), m.end(),
                       [](const std::array<float, 3>& row) { return row[0] == 0 && row[1] == 0 && row[2] == 0; });
}

// The camera's XYZ-to-camera matrix: LibRaw's table, else the file's own
// DNG matrix (LibRaw leaves its table empty for cameras it does not know),
// the one calibrated under D65 when there are two.
const std::array<std::array<float, 3>, 4>& cameraMatrixOf(const LibRawView& raw)
{
    if (!allZero(raw.camXyz))
        return raw.camXyz;
    const bool first = !allZero(raw.dngColorMatrix[0]);
    const bool second = !allZero(raw.dngColorMatrix[1]);
    if (second && (!first || (raw.dngIlluminant[1] == 21 && raw.dngIlluminant[0] != 21)))
        return raw.dngColorMatrix[1];
    // With no matrix at all this returns the all-zero table, which
    // FillCameraSensorWithExtendedData detects and replaces. The reference points into raw and is
    // valid only as long as raw is.
    return first ? raw.dngColorMatrix[0] : raw.camXyz;
}

// black + cblack[c] + the mean of colour c's entries of the black pattern,
// per LibRaw colour.
std::vector<double> libRawBlacks(const LibRawView& raw)
{
    const int colors = std::clamp(raw.colors, 0, 4);
    std::vector<double> blacks(std::size_t(colors), 0.0);
    // Entries 4 and 5 of cblack give the size of the black pattern, whose values follow row by row
    // from entry 6.
    const std::uint32_t rows = raw.cblack[4];
    const std::uint32_t cols = raw.cblack[5];
    // The product is taken in 64 bits so that large sizes cannot wrap past the test. A pattern
    // that does not fit in cblack is ignored and the mean stays 0.
    const bool pattern = rows > 0 && cols > 0 && std::uint64_t(rows) * cols <= raw.cblack.size() - 6;
    for (int c = 0; c < colors; ++c) {
        double mean = 0.0;
        if (pattern) {
            double sum = 0.0;
            std::uint32_t n = 0;
            for (std::uint32_t r = 0; r < rows; ++r)
                for (std::uint32_t k = 0; k < cols; ++k) {
                    const int at = libRawColorAt(raw, r, k);
                    // With black 512, cblack[1] 0 and a 2 x 2 pattern of 10, 12, 12, 14 whose two
                    // middle positions are colour 1, that colour gets 512 + 0 + 12 = 524.
                    if (at < 0 || at == c) {
                        sum += raw.cblack[6 + r * cols + k];
                        ++n;
                    }
                }
            mean = n ? sum / n : 0.0;
        }
        blacks[std::size_t(c)] = double(raw.black) + double(raw.cblack[std::size_t(c)]) + mean;
    }
    return blacks;
}

} // namespace

// The record holds the address of a shared curve and does not own it.
CameraSensor::CameraSensor() : toneFunction(&DataStorage::raw_tone_curve_acr3_default::Instance()) {}

int color_num_by_char(char letter)
{
    switch (letter) {
    case 'R':
        return 0;
    case 'G':
        return 1;
    case 'B':
        return 2;
    case 'E':
        return 3;
    default:
        qCCritical(fileFormatLog) << "color_num_by_char: unknown component in raw data";
        return -1;
    }
}

int CameraSensor::patternColor(std::uint32_t x, std::uint32_t y) const
{
    int index;
    // The table's size, and for 16 entries cfaLayout, decides the period. Position x = 5, y = 9
    // reads entry 23 of a 6 x 6 table, entry 5 of a 4 x 4 one and entry 3 of an 8 x 2 one.
    if (cfaPattern.size() == 36)
        index = int((y % 6) * 6 + x % 6);
    else if (cfaPattern.size() == 16 && cfaLayout == 2)
        index = int((y % 4) * 4 + x % 4);
    else if (cfaPattern.size() == 16)
        index = int((y % 8) * 2 + x % 2);
    else
        return -1;
    // Read as a signed byte, so an entry of 0xFF comes back as -1 whether char is signed or not.
    return std::int8_t(cfaPattern[index]);
}

void CameraSensor::FillFromLibRaw(const LibRawView& raw)
{
    temperature1 = 2850.0;
    temperature2 = 7500.0;
    flip = std::uint16_t(raw.flip);
    rawBits = raw.rawBits;
    rawCount = raw.rawCount;
    // Converting a float outside the 32-bit range is undefined in C++, so NaN, infinities and huge
    // values become 0 first.
    isoSpeed = std::isfinite(raw.isoSpeed) && std::abs(raw.isoSpeed) < 2.1e9f ? std::int32_t(raw.isoSpeed) : 0;
    exposureTime = raw.shutter;
    focalLength = raw.focalLength;
    aperture = raw.aperture;
    topMargin = std::int32_t(raw.topMargin);
    leftMargin = std::int32_t(raw.leftMargin);
    model = QString::fromStdString(raw.model);
    make = QString::fromStdString(raw.make);
    cameraId = std::uint32_t(raw.camId);
    colors = raw.colors;
    maximum = raw.maximum;
    for (int k = 0; k < 4; ++k)
        camMul[k] = raw.camMul[std::size_t(k)];
    if (aperture > 0.0f)
        fNumber = focalLength / aperture;
    fujiWidth = raw.fujiWidth;
    isXTrans = raw.filters == 9;
    isFullColor = raw.filters == 0;
    isGMCY = descriptionIs(raw, "GMCY") && raw.colors == 4;
    isRGBG = descriptionIs(raw, "RGBG");
    dngVersion = raw.dngVersion;
    isRaf = fujiWidth != 0 && dngVersion == 0;
    isDirectRaf = cameraId == 392001 || cameraId == 383501 || cameraId == 392201 || cameraId == 389701;
    isEXR = endsWithExr(raw.model) || endsWithExr(raw.normalizedModel);

    // For a GMCY sensor blackLevels is left as it was.
    if (!isGMCY) {
        // One level per colour of the development; LibRaw colours that share
        // a letter (the two greens of RGBG) share their mean.
        const std::vector<double> blacks = libRawBlacks(raw);
        const bool any = std::any_of(blacks.begin(), blacks.end(), [](double b) { return b != 0.0; });
        // Four-colour RGBG data is developed as three colours. The member colors still says 4 here
        // and drops to 3 only further down, so the merged count is worked out locally.
        const int ours = isRGBG && colors == 4 ? 3 : std::max(colors, 0);
        // If every black is 0 and the file is no DNG, neither branch runs and blackLevels keeps
        // its content, empty in a new record.
        if (!any && raw.dngVersion != 0 && !blacks.empty()) {
            // A DNG states its black, 0 when it has no BlackLevel: nothing
            // to guess from the darkest samples.
            blackLevels.assign(std::size_t(ours), 0);
        } else if (any) {
            std::vector<double> sum(std::size_t(ours), 0.0);
            std::vector<int> count(std::size_t(ours), 0);
            for (std::size_t c = 0; c < blacks.size(); ++c) {
                // A LibRaw colour no sensor position has (the fourth of an
                // RGBG description over a three-colour pattern) adds nothing.
                if (!appearsOnSensor(raw, int(c)))
                    continue;
                int k = int(c);
                if (!isFullColor && c < 4 && raw.cdesc[c]) {
                    const char letter = raw.cdesc[c];
                    // The letter decides the slot, so both greens of RGBG land in slot 1: blacks
                    // of 510 and 514 give 512. An unknown letter keeps LibRaw's own index.
                    k = letter == 'R' ? 0 : letter == 'G' ? 1 : letter == 'B' ? 2 : letter == 'E' ? 3 : int(c);
                }
                if (k >= 0 && k < ours) {
                    sum[std::size_t(k)] += blacks[c];
                    ++count[std::size_t(k)];
                }
            }
            blackLevels.clear();
            for (int k = 0; k < ours; ++k) {
                // A slot to which no colour contributed gets 0 instead of a division by zero.
                const double b = count[std::size_t(k)] ? sum[std::size_t(k)] / count[std::size_t(k)] : 0.0;
                blackLevels.push_back(std::uint16_t(std::clamp(std::round(b), 0.0, 65535.0)));
            }
        }
    }

    isMonochrome = colors == 1;
    pixelAspect = float(raw.pixelAspect);
    // Has to follow the black levels, which test colors for 4 to recognise merged greens.
    if (isRGBG && colors == 4)
        colors = 3;
    // The camera's own white (a DNG's AsShotNeutral, a maker note's
    // multipliers) as a neutral scaled to 1 at its top; none when any of
    // the colours has no multiplier.
    if (!isMonochrome && colors >= 3 && colors <= 4) {
        const int n = colors;
        float least = 0.0f;
        bool usable = true;
        for (int k = 0; k < n && usable; ++k) {
            usable = std::isfinite(raw.camMul[std::size_t(k)]) && raw.camMul[std::size_t(k)] > 0.0f;
            if (usable && (k == 0 || raw.camMul[std::size_t(k)] < least))
                least = raw.camMul[std::size_t(k)];
        }
        // Multipliers of 2, 1 and 1.6 have 1 as their least and give the neutral 0.5, 1, 0.625:
        // the weakest multiplier marks the strongest channel.
        if (usable)
            for (int k = 0; k < n; ++k)
                asShotNeutral.push_back(double(least) / double(raw.camMul[std::size_t(k)]));
    }
}

void FillCameraSensorWithExtendedData(CameraSensor& sensor, const LibRawView& raw)
{
    // A single-channel sensor needs no colour conversion, so it gets identity matrices and returns
    // with its crop lists and cameraToPCS untouched.
    if (sensor.isMonochrome) {
        sensor.colorMatrix1.setIdentity(3, 3);
        sensor.colorMatrix2 = sensor.colorMatrix1;
        return;
    }
    sensor.defaultCropOrigin.push_back(std::int32_t(raw.defaultCrop[0]));
    sensor.defaultCropOrigin.push_back(std::int32_t(raw.defaultCrop[1]));
    sensor.defaultCropSize.push_back(std::int32_t(raw.defaultCrop[2]));
    sensor.defaultCropSize.push_back(std::int32_t(raw.defaultCrop[3]));
    const std::array<std::array<float, 3>, 4>& camXyz = cameraMatrixOf(raw);
    const int rows = std::clamp(sensor.colors, 0, 4);
    const int copied = sensor.isGMCY ? 4 : 3;
    // Columns come first in resize: the loops below index [r][c] with c under 3.
    sensor.colorMatrix1.resize(3, rows);
    for (int r = 0; r < std::min(rows, copied); ++r)
        for (int c = 0; c < 3; ++c)
            sensor.colorMatrix1[r][c] = double(camXyz[std::size_t(r)][std::size_t(c)]);
    sensor.colorMatrix2 = sensor.colorMatrix1;
    const std::size_t n = std::size_t(sensor.colorMatrix1.rows) * std::size_t(sensor.colorMatrix1.cols);
    // Also true for a matrix without rows, so a file reporting 0 colours gets the identity as
    // well.
    if (std::all_of(sensor.colorMatrix1.data, sensor.colorMatrix1.data + n, [](double v) { return v == 0.0; })) {
        qCritical() << "FillCameraSensorWithExtendedData: empty ColorMatrix, use default";
        sensor.colorMatrix1.setIdentity(3, 3);
        sensor.colorMatrix2 = sensor.colorMatrix1;
    }
    // The row count follows isGMCY and not colors, so a two-colour sensor still gets three rows.
    const int pcsRows = sensor.isGMCY ? 4 : 3;
    sensor.cameraToPCS.resize(3, pcsRows);
    for (int r = 0; r < pcsRows; ++r)
        for (int c = 0; c < 3; ++c)
            sensor.cameraToPCS[r][c] = double(camXyz[std::size_t(r)][std::size_t(c)]);
}

} // namespace Orvik::Document::FileFormat
