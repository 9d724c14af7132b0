/*
 * Turns SGI logarithmic luminance and colour codes into 16-bit samples. The 16-bit and 32-bit
 * forms are unpacked by readPasses(), one byte of every value at a time, while the 24-bit form is
 * read as three plain bytes per pixel. Colour values then go through X, Y, Z and a matrix to R, G,
 * B, and output() applies the square root and the limits. The readers return the number of items
 * in complete rows, so a row cut short is not counted.
 */
#include "fileformats/codecs/tiff/TiffSGILogCodecs.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/tiff/LogLuvCells.h"

#include <algorithm>
#include <cmath>

namespace Orvik::Document::FileFormat::Codecs {

namespace SGILog {

namespace {

constexpr double kLn2 = 0.69314718055994530942;
// The encoding's constants are single precision.
constexpr double kCellSize = double(0.0035f);
constexpr double kVStart = double(0.01694f);
constexpr double kUNeutral = double(0.21052632f);
constexpr double kVNeutral = double(0.47368422f);

// Converts u', v' to chromaticity x, y and scales so that Y equals the given luminance. The
// neutral pair gives x = y = 1/3, so X, Y and Z come out equal. v must not be 0, since yy is a
// divisor; both callers add half a step, which keeps it positive.
void xyzOfChroma(double y, double u, double v, double xyz[3])
{
    const double s = 1.0 / (6.0 * u - 16.0 * v + 12.0);
    const double x = 9.0 * u * s;
    const double yy = 4.0 * v * s;
    xyz[0] = x / yy * y;
    xyz[1] = y;
    xyz[2] = (1.0 - x - yy) / yy * y;
}

// Each matrix row sums to 1, so equal X, Y and Z give equal R, G and B. Negative results become 0
// in output(). Samples above 32767 keep their bit pattern and look negative as int16_t.
void rgbOutput(const double xyz[3], std::int16_t* out)
{
    const double r = 2.690 * xyz[0] - 1.276 * xyz[1] - 0.414 * xyz[2];
    const double g = -1.022 * xyz[0] + 1.978 * xyz[1] + 0.044 * xyz[2];
    const double b = 0.061 * xyz[0] - 0.224 * xyz[1] + 1.163 * xyz[2];
    out[0] = std::int16_t(output(r));
    out[1] = std::int16_t(output(g));
    out[2] = std::int16_t(output(b));
}

// One row of width values sent as byte passes, the most significant pass
// first, each pass in run (c >= 128: c - 126 copies of one byte) and
// literal (c bytes) packets. Throws "Read error!" when the data ends.
template <class T> void readPasses(BaseReadWrite* stream, T* values, std::uint32_t width, int passes)
{
    // Each pass shifts a value up by 8 and adds its byte, so the values must start at zero: 0x12
    // and then 0x34 give 0x1234.
    std::fill(values, values + width, T(0));
    for (int pass = 0; pass < passes; ++pass) {
        std::uint32_t i = 0;
        while (i < width) {
            const int c = stream->readU8();
            if (c >= 128) {
                const std::uint8_t b = stream->readU8();
                // A count byte of 128 stands for 2 copies and 255 for 129. Copies past the row's
                // width are dropped, so a run never reaches into the next pass.
                for (int k = c - 126; k > 0 && i < width; --k, ++i)
                    values[i] = T((values[i] << 8) | b);
            } else {
                for (int k = c; k > 0 && i < width; --k, ++i)
                    values[i] = T((values[i] << 8) | stream->readU8());
            }
        }
    }
}

} // namespace

// The low 15 bits are a base 2 logarithm in steps of 1/256, offset by 64; the added half takes the
// middle of the step. 16384 gives 2^(0.5/256), about 1.00135.
double luminance16(int value)
{
    const int l = value & 0x7FFF;
    if (l == 0)
        return 0.0;
    const double y = std::exp(kLn2 / 256.0 * (l + 0.5) - kLn2 * 64.0);
    return (value & 0x8000) ? -y : y;
}

// Steps of 1/64 with an offset of 12: 768 gives 2^(0.5/64), about 1.0054.
double luminance10(int value)
{
    if (value == 0)
        return 0.0;
    return std::exp(kLn2 / 64.0 * (value + 0.5) - kLn2 * 12.0);
}

bool decodeChroma(int index, double& u, double& v)
{
    if (index < 0 || index >= kCellCount) {
        u = kUNeutral;
        v = kVNeutral;
        return false;
    }
    // Find the last row whose before is not above index. This needs the rows in ascending order of
    // before; what index exceeds it by is the cell's place in the row, and the halves below take
    // the cell's centre.
    int lower = 0;
    int upper = kCellRowCount;
    while (upper - lower > 1) {
        const int middle = (lower + upper) / 2;
        const int rest = index - kCellRows[middle].before;
        if (rest > 0) {
            lower = middle;
        } else if (rest < 0) {
            upper = middle;
        } else {
            lower = middle;
            break;
        }
    }
    u = double(kCellRows[lower].uStart) + (index - kCellRows[lower].before + 0.5) * kCellSize;
    v = kVStart + (lower + 0.5) * kCellSize;
    return true;
}

void xyzOf24(std::uint32_t value, double xyz[3])
{
    const double y = luminance10(int((value >> 14) & 0x3FF));
    if (y <= 0.0) {
        xyz[0] = xyz[1] = xyz[2] = 0.0;
        return;
    }
    double u, v;
    // The result can be ignored: an index outside the table has already set the neutral pair, so
    // the pixel turns grey at its own luminance.
    decodeChroma(int(value & 0x3FFF), u, v);
    xyzOfChroma(y, u, v, xyz);
}

void xyzOf32(std::uint32_t value, double xyz[3])
{
    const double y = luminance16(int(value >> 16));
    // Negative luminance is also delivered as black.
    if (y <= 0.0) {
        xyz[0] = xyz[1] = xyz[2] = 0.0;
        return;
    }
    const double u = (((value >> 8) & 0xFF) + 0.5) / 410.0;
    const double v = ((value & 0xFF) + 0.5) / 410.0;
    xyzOfChroma(y, u, v, xyz);
}

std::uint16_t output(double v)
{
    // Written as a negated test so that NaN gives 0 too. A value of 0.25 gives 32767, the fraction
    // being cut off.
    if (!(v > 0.0))
        return 0;
    const double scaled = std::sqrt(v) * 65535.0;
    return scaled >= 65535.0 ? 65535 : std::uint16_t(scaled);
}

} // namespace SGILog

namespace {

// Rows of rowItems values that fit count; 0 when a row does not.
int wholeRows(int count, std::uint64_t rowItems)
{
    if (count <= 0 || rowItems == 0)
        return 0;
    return int(std::uint64_t(count) / rowItems);
}

} // namespace

int TiffSGILogCodec::readArray(std::int16_t* items, int count)
{
    const std::uint64_t rowItems = std::uint64_t(m_Samples) * m_Width;
    const int rows = wholeRows(count, rowItems);
    for (int row = 0; row < rows; ++row) {
        std::int16_t* values = items + std::size_t(row) * rowItems;
        try {
            // The codes are unpacked into the caller's own row and converted in place, as code and
            // sample are both 16 bits.
            SGILog::readPasses(m_pStream, reinterpret_cast<std::uint16_t*>(values), m_Width, 2);
        } catch (const FileFormatError&) {
            return int(row * rowItems);
        }
        for (std::uint64_t i = 0; i < rowItems; ++i)
            values[i] = std::int16_t(SGILog::output(SGILog::luminance16(std::uint16_t(values[i]))));
    }
    return int(rows * rowItems);
}

void TiffSGILog32Codec::reset()
{
    m_LogRow.resize(m_Width);
}

int TiffSGILog32Codec::readArray(std::int16_t* items, int count)
{
    const std::uint64_t rowItems = std::uint64_t(3) * m_Width;
    const int rows = wholeRows(count, rowItems);
    // Keeps the buffer right even when reset() has not run for this width.
    if (m_LogRow.size() != m_Width)
        m_LogRow.resize(m_Width);
    for (int row = 0; row < rows; ++row) {
        try {
            // A pixel is complete only after the fourth pass, so the whole row is collected before
            // conversion. It needs its own buffer because a code has 4 bytes and its samples 6.
            SGILog::readPasses(m_pStream, m_LogRow.data(), m_Width, 4);
        } catch (const FileFormatError&) {
            return int(row * rowItems);
        }
        std::int16_t* out = items + std::size_t(row) * rowItems;
        for (std::uint32_t x = 0; x < m_Width; ++x, out += 3) {
            double xyz[3];
            SGILog::xyzOf32(m_LogRow[x], xyz);
            SGILog::rgbOutput(xyz, out);
        }
    }
    return int(rows * rowItems);
}

int TiffSGILog24Codec::readArray(std::int16_t* items, int count)
{
    const std::uint64_t rowItems = std::uint64_t(m_Samples) * m_Width;
    const int rows = wholeRows(count, rowItems);
    if (rowItems == 0)
        return 0;
    // Rounded up: 7 items need 3 pixels, the last giving one sample. The check for 0 above keeps
    // the subtraction from wrapping.
    const std::uint64_t pixels = (rowItems - 1) / 3 + 1;
    for (int row = 0; row < rows; ++row) {
        std::int16_t* out = items + std::size_t(row) * rowItems;
        for (std::uint64_t x = 0; x < pixels; ++x) {
            std::uint8_t b[3];
            if (m_pStream->readBytes(b, 3) != 3)
                return int(row * rowItems);
            const std::uint32_t value = std::uint32_t(b[0]) << 16 | std::uint32_t(b[1]) << 8 | b[2];
            double xyz[3];
            SGILog::xyzOf24(value, xyz);
            std::int16_t rgb[3];
            SGILog::rgbOutput(xyz, rgb);
            // The last pixel may hold fewer samples than the row has room for.
            const std::uint64_t room = std::min<std::uint64_t>(3, rowItems - x * 3);
            std::copy(rgb, rgb + room, out + x * 3);
        }
    }
    return int(rows * rowItems);
}

} // namespace Orvik::Document::FileFormat::Codecs
