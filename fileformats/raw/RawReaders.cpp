/*
 * Copies sensor samples from a LibRaw view into 16-bit planes with a channel per colour; in a
 * mosaic, a pixel has a value in its own colour and zero in the others. A reader settles the size
 * in the sensor record, fills a MosaicBuffer and counts a histogram per colour on the way, then
 * derives black levels and an automatic neutral from the histograms. Failed checks throw, and
 * readRawGuarded turns that into a logged false. The caller's plane is assigned as the last step,
 * so a failed read leaves it alone, but the sensor record may already have been changed.
 */
#include "fileformats/BaseBehaviours.h"
#include "fileformats/FileFormatBase.h"
#include "fileformats/raw/CameraSensor.h"
#include "fileformats/raw/LibRawView.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Orvik::Document::FileFormat {

using DataStorage::ChannelSet;
using DataStorage::PixelFormat;
using DataStorage::PixelPlane;

namespace {

// The sample type of the planes built here; it has to agree with the std::uint16_t data that
// MosaicBuffer hands over under the same format.
constexpr int kRawUInt16 = -2;

// Holds a bare pointer, so the text has to outlive the throw; the readers pass static literals.
struct RawFailure {
    const char* text;
};

[[noreturn]] void failRead(const char* text)
{
    throw RawFailure{text};
}

// Every reader runs inside this: a failure logs its text and answers false.
template <class Body> bool readRawGuarded(Body&& body)
{
    // Only these two kinds of exception become false. Others, such as std::bad_alloc from a
    // vector, pass on to the caller.
    try {
        body();
        return true;
    } catch (const RawFailure& f) {
        qCCritical(fileFormatLog) << f.text;
    } catch (const FileFormatError& e) {
        qCCritical(fileFormatLog) << e.message();
    }
    return false;
}

// Takes the whole sensor area, margins included, as packed rows of dataRawWidth samples. The
// view's buffer must hold width times height samples, as the copy has no other way to know its
// length.
std::vector<std::uint16_t> copyRawSamples(const LibRawView& raw, const char* nullText)
{
    std::vector<std::uint16_t> samples;
    // Widened before multiplying: 70000 x 70000 is 4.9 billion and would not fit 32 bits.
    const std::uint64_t n = std::uint64_t(raw.dataRawWidth) * raw.dataRawHeight;
    if (!raw.rawImage || n == 0)
        failRead(nullText);
    // Has to come before the copy, so that an oversized image is refused and not allocated.
    checkImageSize(raw.dataRawWidth, raw.dataRawHeight);
    samples.assign(raw.rawImage, raw.rawImage + n);
    return samples;
}

// One bin for each possible 16-bit value, so a sample can be used as an index without a range
// check.
void resetRawHistograms(CameraSensor& s, int colours)
{
    s.histograms.assign(std::size_t(colours), std::vector<std::int32_t>(65536, 0));
}

// Interleaved pixels of `components` 16-bit samples, zero to start with.
struct MosaicBuffer {
    MosaicBuffer(std::uint32_t w, std::uint32_t h, int components, const char* violation)
        : width(w), height(h), components(components), violation(violation)
    {
        // Checked before the allocation below, which takes components times as many samples as
        // there are pixels.
        checkImageSize(w, h);
        data.assign(std::size_t(w) * h * std::size_t(components), 0);
    }
    void put(std::uint64_t pixel, int component, std::uint16_t value)
    {
        // With three components, pixel 5 and component 1 give index 5 * 3 + 1 = 16.
        const std::uint64_t at = pixel * std::uint64_t(components) + std::uint64_t(component);
        // The component is tested apart from the index: component 3 of a three-component pixel
        // would still lie inside the buffer, but in component 0 of the next pixel.
        if (component < 0 || component >= components || at >= data.size())
            failRead(violation);
        data[std::size_t(at)] = value;
    }
    // The packed samples are handed over as they lie, so the format needs as many channels as
    // there are components, in the same order.
    PixelPlane plane(const PixelFormat& format) const
    {
        PixelPlane p(format, ISize{int(width), int(height)});
        DataStorage::tSetData(p, p.rect(), data.data(), 0, format);
        return p;
    }

    std::uint32_t width, height;
    int components;
    // Not copied; the text has to live as long as the buffer.
    const char* violation;
    std::vector<std::uint16_t> data;
};

// For loops whose index comes from margins and sizes: a position past the end ends the read and
// touches no memory outside.
std::uint16_t rawSampleAt(const std::vector<std::uint16_t>& samples, std::uint64_t i, const char* violation)
{
    if (i >= samples.size())
        failRead(violation);
    return samples[std::size_t(i)];
}

// Only the colour needs a test, as the 65536 bins cover any sample.
void countSample(CameraSensor& s, int colour, std::uint16_t sample, const char* violation)
{
    if (colour < 0 || std::size_t(colour) >= s.histograms.size())
        failRead(violation);
    s.histograms[std::size_t(colour)][sample]++;
}

// Levels already in the record win over measured ones. A reader that wants fresh values has to
// clear blackLevels first, as ReadGMCYImage does. The totals are pixel counts per colour, in
// histogram order.
void measureRawBlack(CameraSensor& s, const std::vector<std::uint64_t>& totals)
{
    if (!s.blackLevels.empty())
        return;
    // Stops at the shorter of the two lists. A tiny image can have a total of 0 (3 pixels / 4),
    // which is raised to 1.
    for (std::size_t c = 0; c < s.histograms.size() && c < totals.size(); ++c)
        s.blackLevels.push_back(std::uint16_t(BlackLevelFromHistogram(s.histograms[c], std::max<std::uint64_t>(totals[c], 1))));
}

// The visible rectangle of the sensor plane, or "unsupported" when it does
// not lie inside.
PixelPlane cropVisible(const PixelPlane& sensorPlane, const CameraSensor& s, const char* unsupported)
{
    // The sums are made in 64 bits so that a huge margin cannot wrap round and pass. On a plane
    // 100 wide, margin 10 with width 90 fits and width 91 does not.
    if (s.width <= 0 || s.height <= 0 || s.leftMargin < 0 || s.topMargin < 0 ||
        std::int64_t(s.leftMargin) + s.width > sensorPlane.width() ||
        std::int64_t(s.topMargin) + s.height > sensorPlane.height())
        failRead(unsupported);
    // With no margins there is nothing to cut, and the second plane is spared.
    if (s.leftMargin == 0 && s.topMargin == 0 && s.width == sensorPlane.width() && s.height == sensorPlane.height())
        return sensorPlane;
    PixelPlane visible(sensorPlane.getPixelFormat(ChannelSet(0x7FFFFFFEu)), ISize{s.width, s.height});
    DataStorage::copyData(visible, sensorPlane, IRect{s.leftMargin, s.topMargin, s.leftMargin + s.width,
                                                      s.topMargin + s.height},
                          IPoint{0, 0});
    return visible;
}

PixelFormat rawRgbFormat()
{
    // Three channels, to go with the three components of the buffers it is used for.
    return PixelFormat(ChannelSet(0x1Cu), kRawUInt16);
}

// The 4 x 4 pattern of the Fuji layouts read without straightening.
QByteArray directRafPattern(const LibRawView& raw)
{
    // Two bits of filters index a letter in cdesc, and the letter becomes a colour number.
    const auto letter = [&](unsigned shift) {
        const unsigned i = (raw.filters >> shift) & 3;
        return char(color_num_by_char(raw.cdesc[i]));
    };
    // For example, a low byte of 0x94 with cdesc "RGBG" gives a = G, b = R, c = G and d = B, so
    // the rows alternate between G R G B and G B G R.
    const char a = letter(4), b = letter(0), c = letter(2), d = letter(6);
    const char rows[4][4] = {{a, b, c, d}, {c, d, a, b}, {a, b, c, d}, {c, d, a, b}};
    return QByteArray(&rows[0][0], 16);
}

// The lower bound catches negative results where char is signed; where it is unsigned they turn
// into large values and fail the upper one.
bool rawPatternKnown(const QByteArray& pattern)
{
    return std::all_of(pattern.begin(), pattern.end(), [](char c) { return c >= 0 && c <= 3; });
}

} // namespace

// Reads the whole sensor first, margins too, and cuts out the visible part at the end. Serves
// plain Bayer, X-Trans and staggered Fuji DNG files, which differ in how the pattern is built and
// how often it repeats.
bool CameraSensor::ReadBayerImage(PixelPlane& plane, const LibRawView& raw)
{
    static const char* const kNull = "ReadBayerImage: rawdata -> raw image is null";
    static const char* const kViolation = "ReadBayerImage: Access violation in read image";
    static const char* const kUnsupported = "ReadImage: unsupported image type or colorspace";
    return readRawGuarded([&] {
        // A white level of 0 gives no linear scale.
        if (maximum == 0)
            failRead(kUnsupported);
        const bool fujiDng = fujiWidth > 0 && dngVersion != 0;
        cfaLayout = 1;
        // The 6 x 6 table is flattened row by row: i = 8 is row 1, column 2.
        if (isXTrans) {
            cfaPattern.resize(36);
            for (int i = 0; i < 36; ++i)
                cfaPattern[i] = char(color_num_by_char(raw.cdesc[std::size_t(raw.xtrans[std::size_t(i / 6)][std::size_t(i % 6)]) & 3]));
        } else if (fujiDng) {
            cfaPattern = directRafPattern(raw);
            cfaLayout = 2;
        } else {
            // The 32 bits of filters hold sixteen two-bit entries, two columns by eight rows; k =
            // 5 reads bits 10 and 11, which is row 2, column 1.
            cfaPattern.resize(16);
            for (int k = 0; k < 16; ++k)
                cfaPattern[k] = char(color_num_by_char(raw.cdesc[(raw.filters >> (2 * k)) & 3]));
        }
        // A letter the readers do not know has no colour to count in.
        if (!rawPatternKnown(cfaPattern))
            failRead(kUnsupported);
        // The pattern is checked before this, so an unknown one costs no copy.
        std::vector<std::uint16_t> samples = copyRawSamples(raw, kNull);
        const std::uint32_t rw = raw.dataRawWidth;
        const std::uint32_t rh = raw.dataRawHeight;
        width = std::int32_t(fujiDng ? rw : raw.dataWidth);
        height = std::int32_t(fujiDng ? rh : raw.dataHeight);
        // What remains to the right: a sensor 6000 wide with left margin 20 and width 5960 leaves
        // 20.
        rightMargin = std::int32_t(rw) - leftMargin - width;
        if (colors == 1)
            failRead(kUnsupported);
        resetRawHistograms(*this, 3);
        MosaicBuffer buffer(rw, rh, 3, kViolation);
        const std::uint64_t n = std::uint64_t(rw) * rh;
        // The pattern's colours are known (checked above) and the buffers
        // hold n positions each, so the loop needs no checks of its own.
        if (samples.size() != n || buffer.data.size() != n * 3)
            failRead(kViolation);
        // A fourth colour ('E') has no component in a three-colour buffer.
        if (std::any_of(cfaPattern.begin(), cfaPattern.end(), [](char c) { return c > 2; }))
            failRead(kViolation);
        // Columns until the pattern repeats: 6 for X-Trans, 4 for the Fuji layout, 2 for Bayer.
        // The layout has to be tested as well, because the last two both have 16 entries.
        const std::uint32_t period = cfaPattern.size() == 36 ? 6 : cfaPattern.size() == 16 && cfaLayout == 2 ? 4 : 2;
        // LibRaw's pattern starts at the visible image's first pixel: a
        // sensor position counts from there, margins included.
        const std::uint32_t rowPeriod = period == 2 ? 8 : period;
        // Finds the shift that puts the pattern's start on the first visible pixel. A top margin
        // of 5 with 8 rows gives 3, so sensor row 5 reads pattern row 0. The outer remainder turns
        // a full period into 0 when the margin is a multiple of it. Fuji DNG patterns count from
        // the sensor's corner and are not shifted.
        const auto offset = [&](std::int32_t margin, std::uint32_t p) {
            return fujiDng || margin <= 0 ? 0u : (p - std::uint32_t(margin) % p) % p;
        };
        const std::uint32_t dx = offset(leftMargin, period), dy = offset(topMargin, rowPeriod);
        // Plain pointers are enough in the loop: colours are at most 2 by the check above, and a
        // sample cannot exceed the last bin.
        std::int32_t* histogram[3] = {histograms[0].data(), histograms[1].data(), histograms[2].data()};
        for (std::uint32_t y = 0; y < rh; ++y) {
            // Six is the longest period. One period of colours is looked up per row and reused
            // along it, which spares a patternColor call per pixel.
            int rowColours[6];
            for (std::uint32_t x = 0; x < period; ++x)
                rowColours[x] = patternColor(x + dx, y + dy);
            const std::uint16_t* in = samples.data() + std::size_t(y) * rw;
            std::uint16_t* out = buffer.data.data() + std::size_t(y) * rw * 3;
            for (std::uint32_t x = 0; x < rw; ++x) {
                const int colour = rowColours[x % period];
                const std::uint16_t v = in[x];
                histogram[colour][v]++;
                // The pixel's other two components keep the zero the buffer started with.
                out[std::size_t(x) * 3 + std::size_t(colour)] = v;
            }
        }
        std::uint64_t base = n * (isEXR ? 8 : 1);
        // Both cases give green twice the total of red or blue. With base 1000, Bayer gets 250,
        // 500, 250 and X-Trans 500, 1000, 500.
        if (isXTrans)
            measureRawBlack(*this, {base / 2, base, base / 2});
        else
            measureRawBlack(*this, {base / 4, base / 2, base / 4});
        // Needs the finished histograms and the black levels, so it follows measureRawBlack.
        autoNeutral = EstimateAutoNeutral(histograms, blackLevels);
        samples = {};
        PixelPlane sensorPlane = buffer.plane(rawRgbFormat());
        buffer.data = {};
        // Cut only now, so the histograms, and what is derived from them, include the samples in
        // the margins.
        PixelPlane visible = cropVisible(sensorPlane, *this, kUnsupported);
        plane = visible;
    });
}

// Straightens the staggered Fuji layout while reading: two sensor rows are interleaved into one
// output row, which gives twice the columns and half the rows. Unlike ReadBayerImage it skips the
// margins as it reads, so the histograms count visible samples only.
bool CameraSensor::ReadRafImage(PixelPlane& plane, const LibRawView& raw)
{
    static const char* const kNull = "ReadRafImage: rawdata -> raw image is null";
    static const char* const kViolation = "ReadRafImage: Access violation in read image";
    static const char* const kUnsupported = "ReadRafImage: unsupported image type or colorspace";
    return readRawGuarded([&] {
        // Colour numbers by sensor position, row and column each taken modulo 4.
        static const char kReading[16] = {0, 2, 0, 2, 1, 1, 1, 1, 2, 0, 2, 0, 1, 1, 1, 1};
        if (maximum == 0 || !rawPatternKnown(directRafPattern(raw)))
            failRead(kUnsupported);
        const std::vector<std::uint16_t> samples = copyRawSamples(raw, kNull);
        const std::uint32_t rw = raw.dataRawWidth;
        // w and h bound the loops and may be replaced below, but rows in the samples stay rw
        // apart. Should the replaced bounds exceed the data, rawSampleAt ends the read.
        std::uint32_t w = rw, h = raw.dataRawHeight;
        if (!(raw.dataRawHeight > raw.dataRawWidth)) {
            w = 1472;
            h = 2168;
        }
        // The far margins are taken to equal the near ones, which is why the sizes below subtract
        // each margin twice.
        bottomMargin = topMargin;
        rightMargin = leftMargin;
        // For w = 1472 with left margin 16 this is (1472 - 32) * 2 = 2880; for h = 2168 with top
        // margin 4 the height is (2168 - 8) / 2 = 1080. Worked out in 64 bits, so the doubling
        // cannot overflow before the check.
        const std::int64_t visibleW = (std::int64_t(w) - 2 * std::int64_t(leftMargin)) * 2;
        const std::int64_t visibleH = (std::int64_t(h) - 2 * std::int64_t(topMargin)) / 2;
        // Margins that leave nothing (or more than the sensor) cannot be straightened.
        if (visibleW <= 0 || visibleH <= 0 || leftMargin < 0 || topMargin < 0)
            failRead(kUnsupported);
        width = std::int32_t(visibleW);
        height = std::int32_t(visibleH);
        if (colors == 1)
            failRead(kUnsupported);
        resetRawHistograms(*this, 3);
        MosaicBuffer buffer(std::uint32_t(width), std::uint32_t(height), 3, kViolation);
        std::uint32_t r = 0;
        for (std::uint32_t y = std::uint32_t(topMargin); y < h - std::uint32_t(bottomMargin); ++y) {
            // k is the output column and moves in steps of two. With a top margin of 10, row 10
            // fills columns 0, 2, 4 and row 11 fills 1, 3, 5 of the same output row.
            std::uint64_t k = y == std::uint32_t(topMargin) ? 0 : y % 2;
            for (std::uint32_t x = std::uint32_t(leftMargin); x < w - std::uint32_t(rightMargin); ++x, k += 2) {
                const int colour = kReading[(y % 4) * 4 + x % 4];
                const std::uint16_t v = rawSampleAt(samples, std::uint64_t(x) + std::uint64_t(y) * rw, kViolation);
                countSample(*this, colour, v, kViolation);
                // put checks only the buffer as a whole; a column past the width would land in the
                // next row unnoticed.
                if (k >= std::uint64_t(width) || r >= std::uint32_t(height))
                    failRead(kViolation);
                buffer.put(std::uint64_t(r) * std::uint64_t(width) + k, colour, v);
            }
            // An odd sensor row completes the pair, so the output moves on to its next row.
            if (y % 2 == 1)
                ++r;
        }
        const std::uint64_t n = std::uint64_t(width) * std::uint64_t(height);
        measureRawBlack(*this, {std::uint64_t(double(n) * 0.25), std::uint64_t(double(n) * 0.5),
                             std::uint64_t(double(n) * 0.25)});
        autoNeutral = EstimateAutoNeutral(histograms, blackLevels);
        PixelPlane visible = buffer.plane(rawRgbFormat());
        // Set for the steps after the read; the loop above took its colours from kReading.
        cfaPattern = directRafPattern(raw);
        cfaLayout = 2;
        plane = visible;
    });
}

// Keeps the staggered grid as the sensor has it, one output pixel per visible sample, and leaves
// the straightening to the steps after the read.
bool CameraSensor::ReadDirectRafImage(PixelPlane& plane, const LibRawView& raw)
{
    static const char* const kNull = "ReadDirectRafImage: rawdata -> raw image is null";
    static const char* const kViolation = "ReadDirectRafImage: Access violation in read image";
    static const char* const kUnsupported = "ReadDirectRafImage: unsupported image type or colorspace";
    return readRawGuarded([&] {
        // patternColor reads the record, so pattern and layout have to be in place before the
        // loop.
        cfaPattern = directRafPattern(raw);
        cfaLayout = 2;
        if (maximum == 0 || !rawPatternKnown(cfaPattern))
            failRead(kUnsupported);
        const std::vector<std::uint16_t> samples = copyRawSamples(raw, kNull);
        const std::uint32_t rw = raw.dataRawWidth;
        const std::uint32_t rh = raw.dataRawHeight;
        bottomMargin = topMargin;
        rightMargin = leftMargin;
        // Equal margins on both sides: 100 columns with left margin 4 leave 92.
        const std::int64_t visibleW = std::int64_t(rw) - 2 * std::int64_t(leftMargin);
        const std::int64_t visibleH = std::int64_t(rh) - 2 * std::int64_t(topMargin);
        if (visibleW <= 0 || visibleH <= 0 || leftMargin < 0 || topMargin < 0)
            failRead(kUnsupported);
        width = std::int32_t(visibleW);
        height = std::int32_t(visibleH);
        if (colors == 1)
            failRead(kUnsupported);
        resetRawHistograms(*this, 3);
        MosaicBuffer buffer(std::uint32_t(width), std::uint32_t(height), 3, kViolation);
        for (std::uint32_t y = std::uint32_t(topMargin); y < rh - std::uint32_t(bottomMargin); ++y)
            for (std::uint32_t x = std::uint32_t(leftMargin); x < rw - std::uint32_t(rightMargin); ++x) {
                // The colour depends on the sensor position with the margins counted in, while the
                // output position below has them taken off.
                const int colour = patternColor(x, y);
                const std::uint16_t v = rawSampleAt(samples, std::uint64_t(x) + std::uint64_t(y) * rw, kViolation);
                countSample(*this, colour, v, kViolation);
                // With left margin 4, top margin 2 and width 92, sensor column 6 of row 3 goes to
                // pixel 1 * 92 + 2 = 94.
                buffer.put(std::uint64_t(y - std::uint32_t(topMargin)) * std::uint64_t(width) + (x - std::uint32_t(leftMargin)),
                           colour, v);
            }
        const std::uint64_t n = std::uint64_t(width) * std::uint64_t(height);
        measureRawBlack(*this, {std::uint64_t(double(n) * 0.25), std::uint64_t(double(n) * 0.5),
                             std::uint64_t(double(n) * 0.25)});
        autoNeutral = EstimateAutoNeutral(histograms, blackLevels);
        plane = buffer.plane(rawRgbFormat());
    });
}

// Reads a four-colour mosaic in the manner of ReadBayerImage: the whole sensor with its margins,
// then the cut. It also replaces the record's black levels, as-shot neutral and multipliers with
// values measured from the image.
bool ReadGMCYImage(CameraSensor& s, PixelPlane& plane, const LibRawView& raw)
{
    static const char* const kNull = "ReadGMCYImage: rawdata -> raw image is null";
    static const char* const kViolation = "ReadGMCYImage: Access violation in read image";
    static const char* const kUnsupported = "ReadGMCYImage: not supported color space";
    return readRawGuarded([&] {
        s.cfaPattern.resize(16);
        // The two bits serve directly as the colour number, without cdesc, so a value is 0 to 3
        // and fits the four components.
        for (int k = 0; k < 16; ++k)
            s.cfaPattern[k] = char((raw.filters >> (2 * k)) & 3);
        s.cfaLayout = 1;
        // Needs the pattern and layout set above; the loop then asks patternColor with plain
        // sensor positions.
        s.ShiftCfaPattern();
        const std::vector<std::uint16_t> samples = copyRawSamples(raw, kNull);
        s.width = std::int32_t(raw.dataWidth);
        s.height = std::int32_t(raw.dataHeight);
        if (s.colors == 1 || s.rawBits <= 8 || s.maximum == 0)
            failRead(kUnsupported);
        const std::uint32_t rw = raw.dataRawWidth;
        const std::uint32_t rh = raw.dataRawHeight;
        // The order ties colour numbers to channels: 0 green, 1 cyan, 2 magenta, 3 yellow. -1 ends
        // the list.
        const int ids[] = {DataStorage::kChGreen, DataStorage::kChCyan, DataStorage::kChMagenta,
                           DataStorage::kChYellow, -1};
        const PixelFormat format(ids, kRawUInt16);
        s.rightMargin = std::int32_t(rw) - s.leftMargin - s.width;
        resetRawHistograms(s, 4);
        MosaicBuffer buffer(rw, rh, 4, kViolation);
        std::uint64_t i = 0;
        for (std::uint32_t y = 0; y < rh; ++y)
            for (std::uint32_t x = 0; x < rw; ++x, ++i) {
                const int colour = s.patternColor(x, y);
                const std::uint16_t v = rawSampleAt(samples, i, kViolation);
                countSample(s, colour, v, kViolation);
                buffer.put(i, colour, v);
            }
        // Without this, measureRawBlack would keep levels that are already there.
        s.blackLevels.clear();
        // A negative size is raised to 0 before the cast, which would otherwise make it huge. 4000
        // x 3000 gives 3,000,000 for each colour.
        const std::uint64_t total = std::uint64_t(std::max(s.width, 0)) * std::uint64_t(std::max(s.height, 0)) / 4;
        measureRawBlack(s, {total, total, total, total});
        s.autoNeutral = EstimateAutoNeutral(s.histograms, s.blackLevels);
        s.asShotNeutral = s.autoNeutral;
        // The multipliers are the reciprocals of the neutral: a colour at 0.5 gets a gain of 2.
        for (std::size_t k = 0; k < 4 && k < s.asShotNeutral.size(); ++k)
            s.camMul[k] = float(1.0 / s.asShotNeutral[k]);
        PixelPlane sensorPlane = buffer.plane(format);
        PixelPlane visible = cropVisible(sensorPlane, s, kUnsupported);
        plane = visible;
    });
}

// Reads images whose pixels carry their colours side by side, or a single grey value. No pattern
// is needed; the component number is the colour.
bool ReadFullColorImage(CameraSensor& s, PixelPlane& plane, const LibRawView& raw)
{
    static const char* const kNone = "ReadFullColorImage: rawdata and color4_image are null";
    static const char* const kEmpty = "ReadFullColorImage: empty data-source";
    static const char* const kViolation = "ReadFullColorImage: empty data-source";
    return readRawGuarded([&] {
        // Any one source passes here; whether it suits the number of colours is tested in the
        // branches below.
        if (!raw.color4Image && !raw.color3Image && !raw.rawImage)
            failRead(kNone);
        if (s.maximum == 0)
            failRead(kEmpty);
        checkImageSize(raw.dataRawWidth, raw.dataRawHeight);
        const std::uint32_t rw = raw.dataRawWidth;
        const std::uint32_t rh = raw.dataRawHeight;
        const bool gray = s.colors == 1;
        const PixelFormat format = gray ? PixelFormat(ChannelSet(0x2u), kRawUInt16) : rawRgbFormat();
        s.width = std::int32_t(raw.dataWidth);
        s.height = std::int32_t(raw.dataHeight);
        s.rightMargin = std::int32_t(rw) - s.leftMargin - s.width;
        // The count sizes the vectors below, so a negative one must not reach the cast to
        // std::size_t.
        const int colours = std::clamp(s.colors, 0, 4);
        resetRawHistograms(s, colours);
        MosaicBuffer buffer(rw, rh, gray ? 1 : 3, kViolation);
        const std::uint64_t n = std::uint64_t(rw) * rh;
        if (gray) {
            // Grey is taken from the single-sample buffer only.
            if (!raw.rawImage)
                failRead(kEmpty);
            for (std::uint64_t i = 0; i < n; ++i) {
                const std::uint16_t v = raw.rawImage[i];
                countSample(s, 0, v, kViolation);
                buffer.put(i, 0, v);
            }
        } else {
            // The single-sample buffer does not do for colour, so one of the other two must be
            // there.
            if (!raw.color4Image && !raw.color3Image)
                failRead(kEmpty);
            // At most three colours are stored. With two, the third component stays zero; a fourth
            // has a histogram that stays empty.
            for (std::uint64_t i = 0; i < n; ++i)
                for (int c = 0; c < colours && c < 3; ++c) {
                    // The four-component source wins when both are present.
                    const std::uint16_t v = raw.color4Image ? raw.color4Image[i][c] : raw.color3Image[i][c];
                    countSample(s, c, v, kViolation);
                    buffer.put(i, c, v);
                }
        }
        // The same shares as for a mosaic: 1000 pixels in three colours give 250, 500, 250, and
        // grey gives 250.
        std::vector<std::uint64_t> totals(std::size_t(colours), n / 4);
        if (colours > 1)
            totals[1] = n / 2;
        measureRawBlack(s, totals);
        s.autoNeutral = EstimateAutoNeutral(s.histograms, s.blackLevels);
        PixelPlane sensorPlane = buffer.plane(format);
        PixelPlane visible = cropVisible(sensorPlane, s, kEmpty);
        plane = visible;
    });
}

} // namespace Orvik::Document::FileFormat
