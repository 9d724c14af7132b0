// LUT tags: lut16 ("mft2"), lut8 ("mft1"), lutAtoB ("mAB ") and lutBtoA
// ("mBA ") read into a cLUT and written back as the type they came from.
// Every count is checked against the bytes of the tag before anything is
// allocated.

#include "color/CmmLog.h"
#include "color/ColorFormat.h"
#include "color/ColorMath.h"
#include "color/IccTagIO.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Orvik::CMM::Icc {

namespace {

constexpr std::uint32_t kMft2 = makeSignature("mft2");
constexpr std::uint32_t kMft1 = makeSignature("mft1");
constexpr std::uint32_t kMAB = makeSignature("mAB ");
constexpr std::uint32_t kMBA = makeSignature("mBA ");
constexpr std::uint32_t kLab = makeSignature("Lab ");

// Logs and marks the stream corrupt; the caller still has to return its own failure.
void badDimensions(QDataStream& s, int inputs, int outputs, int points)
{
    qCCritical(cmmLog, "Invalid LUT dimensions: %d inputs, %d outputs, %d grid points\n", inputs, outputs, points);
    corrupt(s);
}

// Channels 1..16; a grid has 2 or more points and at most 8 inputs.
bool dimensionsFit(int inputs, int outputs, int points)
{
    if (inputs < 1 || inputs > kMaxChannels || outputs < 1 || outputs > kMaxChannels)
        return false;
    // Zero points means no grid, so up to 16 inputs pass. A single point is refused because grid
    // positions are divided by points - 1.
    return points == 0 || (points >= 2 && inputs <= kMaxGridInputs);
}

// Compares each entry with a straight ramp from 0 to 65535. With 256 entries the ideal for k = 1
// is 257, so 254 to 260 pass. An empty table counts as identity; a one-entry table would divide by
// zero here, which is why readLut16or8 refuses it first.
bool isIdentityTable(const cToneCurve& c)
{
    const std::size_t n = c.table.size();
    for (std::size_t k = 0; k < n; ++k) {
        const long ideal = std::lround(double(k) * 65535.0 / double(n - 1));
        if (std::labs(long(c.table[k]) - ideal) > 3)
            return false;
    }
    return true;
}

// Reads `count` tables of `entries` values (8-bit: scaled by 257) and
// stores them unless every one is the identity within 3.
// A grid stored with counts[k] points along input k (the first input
// slowest), multilinearly interpolated at the nodes of a grid of `points`
// per input: the interpolators know one point count for every input.
void resampleGrid(const std::vector<std::uint16_t>& src, const int* counts, int inputs, int outputs, int points,
                  std::uint16_t* dst)
{
    // Strides count 16-bit samples, with the last input fastest and the outputs of one node side
    // by side. For counts {2, 3} and 3 outputs, stride[1] is 3 and stride[0] is 9.
    std::int64_t stride[kMaxGridInputs] = {};
    stride[inputs - 1] = outputs;
    for (int k = inputs - 2; k >= 0; --k)
        stride[k] = stride[k + 1] * counts[k + 1];
    std::int64_t nodes = 1;
    for (int k = 0; k < inputs; ++k)
        nodes *= points;
    // One grid index per input, advanced like an odometer at the end of the node loop, so nodes
    // are produced in the order in which dst stores them.
    int digit[kMaxGridInputs] = {};
    for (std::int64_t node = 0; node < nodes; ++node) {
        int lo[kMaxGridInputs];
        double frac[kMaxGridInputs];
        for (int k = 0; k < inputs; ++k) {
            // An input stored with one point is constant. A zero fraction gives its upper corners
            // zero weight, so the missing second point is never read.
            if (counts[k] < 2) {
                lo[k] = 0;
                frac[k] = 0.0;
                continue;
            }
            const double t = double(digit[k]) * double(counts[k] - 1) / double(points - 1);
            // The cap at counts - 2 keeps lo + 1 inside the source grid. At the last node t equals
            // counts - 1, so lo is one below it and the fraction is 1. With 2 stored points and 3
            // wanted, the middle node gets t = 0.5, lo = 0 and fraction 0.5.
            lo[k] = std::min(int(t), counts[k] - 2);
            frac[k] = t - lo[k];
        }
        double acc[kMaxChannels] = {};
        // Bit k of corner picks the lower or upper neighbour along input k, and the weight is the
        // product of the fractions. Stopping at weight zero leaves the sample index unfinished, so
        // such a corner must be skipped before src is read.
        for (int corner = 0; corner < (1 << inputs); ++corner) {
            double w = 1.0;
            std::int64_t at = 0;
            for (int k = 0; k < inputs && w != 0.0; ++k) {
                const int up = (corner >> k) & 1;
                w *= up ? frac[k] : 1.0 - frac[k];
                at += (lo[k] + up) * stride[k];
            }
            if (w == 0.0)
                continue;
            for (int o = 0; o < outputs; ++o)
                acc[o] += w * src[std::size_t(at + o)];
        }
        for (int o = 0; o < outputs; ++o)
            dst[std::size_t(node) * outputs + o] = std::uint16_t(std::lround(std::clamp(acc[o], 0.0, 65535.0)));
        // Carries from the last input to the first: a digit that reaches points returns to 0 and
        // the next slower one is raised.
        for (int k = inputs - 1; k >= 0 && ++digit[k] == points; --k)
            digit[k] = 0;
    }
}

void readTables(QDataStream& s, cLUT& lut, int kind, int count, int entries, bool eightBit)
{
    // All tables are read before any is judged, so the stream ends up behind the last one even
    // when the set is dropped. Read errors are left in the stream status for readLut16or8 to
    // check.
    cToneCurve curves[kMaxChannels];
    for (int i = 0; i < count; ++i) {
        curves[i].table.resize(std::size_t(entries));
        readSamples(s, curves[i].table.data(), curves[i].table.size(), eightBit);
        curves[i].checksum = curves[i].Checksum();
    }
    // One table off the ramp keeps the whole set, because the curves of a stage are stored
    // together.
    bool identity = true;
    for (int i = 0; i < count && identity; ++i)
        identity = isIdentityTable(curves[i]);
    if (!identity)
        lut.SetCurves(kind, curves);
}

// How an 8-bit LUT of a Lab-connected profile is read: an 8-bit value v
// stands as v x 256 (low byte cleared) and its matrix is scaled by
// 257/256. The writer undoes exactly what the reader did, so a profile
// survives any number of load and save cycles.
struct Lut8Lab {
    bool scaleMatrix = false;
    bool clearLowByte = false;
};

// Decides which side of an 8-bit LUT needs the Lab treatment. With a Lab pcs, "A2B0" of an RGB
// profile only clears low bytes, "B2A0" only scales the matrix, and a profile whose own colour
// space is Lab gets both. Reader and writer both ask here, so a change to the signature list
// affects both directions alike.
Lut8Lab lut8Lab(const sTagContext& ctx, bool eight)
{
    Lut8Lab r;
    if (!eight || ctx.pcs != kLab)
        return r;
    const bool labSpace = ctx.colorSpace == kLab;
    const std::uint32_t sig = ctx.signature;
    const bool toDevice = sig == makeSignature("B2A0") || sig == makeSignature("B2A1") ||
                          sig == makeSignature("B2A2") || sig == makeSignature("gamt") ||
                          sig == makeSignature("pre0") || sig == makeSignature("pre1") || sig == makeSignature("pre2");
    r.scaleMatrix = labSpace || toDevice;
    r.clearLowByte = labSpace || !toDevice;
    return r;
}

// Reads the fixed fields, proves that the tables fit in the tag, then fills the cLUT in stream
// order: input tables, grid, output tables. The Lab adjustments come last because they work on the
// finished matrix and samples.
std::optional<cLUT> readLut16or8(const sTagContext& ctx, std::uint32_t size, std::uint32_t type)
{
    QDataStream& s = *ctx.stream;
    const bool eight = type == kMft1;
    std::uint8_t in8 = 0, out8 = 0, g8 = 0, pad = 0;
    s >> in8 >> out8 >> g8 >> pad;
    std::int32_t m[9];
    for (std::int32_t& v : m)
        v = readS15(s);
    int inputs = in8, outputs = out8, points = g8;
    // The 8-bit type stores no entry counts, its tables have 256 entries; the 16-bit type stores
    // both counts after the matrix.
    int inEntries = 256, outEntries = 256;
    if (eight) {
        inputs = std::min(inputs, 16);
        outputs = std::min(outputs, 16);
        points = std::min(points, 100);
    } else {
        std::uint16_t n = 0, mm = 0;
        s >> n >> mm;
        inEntries = n;
        outEntries = mm;
    }
    if (!ok(s))
        return std::nullopt;
    const std::int64_t samples = cLUT::tableSize(points, inputs, outputs);
    if (!dimensionsFit(inputs, outputs, points) || samples < 0) {
        badDimensions(s, inputs, outputs, points);
        return std::nullopt;
    }
    // A one-entry table has no slope: the identity test and the curves
    // interpolate over entries - 1.
    if (inEntries == 1 || outEntries == 1) {
        qCCritical(cmmLog, "Invalid LUT table entries: %d input, %d output\n", inEntries, outEntries);
        corrupt(s);
        return std::nullopt;
    }
    const int bytes = eight ? 1 : 2;
    // The fixed part is 8 bytes of head, 4 of counts and 36 of matrix, plus 4 for the entry counts
    // of the 16-bit type. An 8-bit LUT with 3 inputs, 3 outputs and 33 points needs 48 + 768 +
    // 107811 + 768 = 109395 bytes. The 64-bit sum is compared before Resize allocates anything.
    const qint64 needed = qint64(eight ? 48 : 52) +
                          bytes * (qint64(inEntries) * inputs + samples + qint64(outEntries) * outputs);
    if (needed > qint64(size)) {
        pastTagEnd(s, "LUT tables", needed, size);
        return std::nullopt;
    }
    cLUT lut;
    lut.tagType = type;
    lut.precision = bytes;
    lut.Resize(points, inputs, outputs);
    // Zero entries means that no tables are stored, so the stage stays without curves.
    if (inEntries > 0)
        readTables(s, lut, cLUT::InputCurves, inputs, inEntries, eight);
    readSamples(s, lut.table.data(), lut.table.size(), eight);
    if (outEntries > 0)
        readTables(s, lut, cLUT::OutputCurves, outputs, outEntries, eight);
    if (!ok(s))
        return std::nullopt;
    sMatrix3Fixed matrix;
    for (int i = 0; i < 9; ++i)
        matrix.m[i] = m[i];
    // The nine matrix values are present in the tag for any channel count, but they are applied
    // only with three inputs.
    if (inputs == 3)
        lut.SetMatrix(cLUT::MatrixStage, matrix);

    const Lut8Lab lab = lut8Lab(ctx, eight);
    if (lab.scaleMatrix || lab.clearLowByte) {
        // Done even when the tag's matrix was not kept: the scale is then applied to a default
        // matrix and the flag is set, so that the stage runs. A fixed-point 1.0 (65536) becomes
        // 65792.
        if (lab.scaleMatrix) {
            // An 8-bit value v stands as v x 256: scale the matrix columns by 257/256.
            sMatrix3Fixed scaled = (lut.flags & cLUT::HasMatrix) ? lut.matrix : sMatrix3Fixed();
            for (std::int32_t& v : scaled.m)
                v = toFixed16(double(v) / 65536.0 * 257.0 / 256.0);
            lut.matrix = scaled;
            lut.flags |= cLUT::HasMatrix;
        }
        // A byte 0x80 was widened to 0x8080 and becomes 0x8000 here, which is v x 256.
        if (lab.clearLowByte)
            for (std::uint16_t& v : lut.table)
                v = std::uint16_t(v & 0xFF00);
        const std::uint16_t* white = nullptr;
        const int n = spaceWhiteAndBlack(ctx.colorSpace, &white, nullptr);
        // The evaluator is chosen before the trial below, since distance() already runs the LUT.
        lut.ChooseEvaluator();
        if ((lut.flags & cLUT::HasMatrix) && n > 0 && lut.isValid() && inputs >= 3) {
            // Lab white in the v x 256 encoding: L at 255 x 256, a and b at 128 x 256.
            const std::uint16_t labWhite[kMaxChannels] = {0xFF00, 0x8000, 0x8000};
            // Euclidean distance, in 16-bit units, between the LUT's answer for Lab white and the
            // white of the profile's colour space. It leaves lut.labShift at the value tried, so
            // the final choice has to be stored after both calls.
            auto distance = [&](bool shift) {
                lut.labShift = shift;
                std::uint16_t out[kMaxChannels];
                lut.Eval(labWhite, out);
                double d = 0;
                for (int i = 0; i < n && i < outputs; ++i) {
                    const double diff = double(out[i]) - double(white[i]);
                    d += diff * diff;
                }
                return std::sqrt(d);
            };
            const double plain = distance(false);
            const double shifted = distance(true);
            // The shift is kept only if it brings white strictly nearer; a tie leaves it off.
            lut.labShift = shifted < plain;
        }
    }
    lut.ChooseEvaluator();
    return lut;
}

// A curve set of an mAB/mBA tag at `offset` from the tag's start.
bool readCurveSet(const sTagContext& ctx, std::uint32_t size, std::uint32_t offset, cLUT& lut, int kind, int count)
{
    QDataStream& s = *ctx.stream;
    // Offsets count from the tag's start. A refusal here logs nothing; readLutAB turns it into a
    // stream error.
    if (offset >= size || !seekTo(s, ctx.start + offset))
        return false;
    cToneCurve curves[kMaxChannels];
    std::size_t largest = 0;
    for (int i = 0; i < count; ++i) {
        // The curve gets only the bytes left in this tag: in a tag of 200 bytes, a curve starting
        // at offset 32 may use 168.
        std::optional<cToneCurve> c = readCurve(s, qint64(size) - (pos(s) - ctx.start));
        if (!c)
            return false;
        curves[i] = std::move(*c);
        largest = std::max(largest, curves[i].table.size());
        // Curves follow one another, each starting on a 4-byte boundary counted from the tag's
        // start. Without the skip, the next head would be read from padding.
        skip4(s, ctx.start);
    }
    // Curves of one set share an entry count, so shorter ones are stretched to the longest. A
    // two-entry identity beside a 4096-entry gamma curve becomes 4096 entries too.
    for (int i = 0; i < count; ++i)
        curves[i].Resample(int(largest));
    lut.SetCurves(kind, curves);
    return true;
}

bool readMatrixElement(const sTagContext& ctx, std::uint32_t size, std::uint32_t offset, cLUT& lut, int kind)
{
    QDataStream& s = *ctx.stream;
    if (offset >= size || !seekTo(s, ctx.start + offset))
        return false;
    // Twelve 4-byte values: nine matrix elements, then three offsets. The sum is taken in 64 bits
    // because offset + 48 could wrap in 32.
    if (qint64(offset) + 48 > qint64(size)) {
        pastTagEnd(s, "LUT matrix", qint64(offset) + 48, size);
        return false;
    }
    sMatrix3Fixed m;
    for (std::int32_t& v : m.m)
        v = readS15(s);
    std::int32_t o[3];
    for (std::int32_t& v : o)
        v = readS15(s);
    if (!ok(s))
        return false;
    lut.SetMatrix(kind, m, o);
    return true;
}

// Reads the grid of an mAB or mBA tag into lut.table. The channel counts of lut must already be
// set, because the element itself does not store them. Equal point counts are read straight into
// the table; unequal ones go through resampleGrid.
bool readClutElement(const sTagContext& ctx, std::uint32_t size, std::uint32_t offset, cLUT& lut)
{
    QDataStream& s = *ctx.stream;
    if (offset >= size || !seekTo(s, ctx.start + offset))
        return false;
    // Sixteen point counts, one per possible input, then the sample width in bytes and three bytes
    // that are not used.
    std::uint8_t head[20];
    if (s.readRawData(reinterpret_cast<char*>(head), 20) != 20) {
        qCCritical(cmmLog, "Invalid CLUT structure\n");
        corrupt(s);
        return false;
    }
    const int inputs = lut.inputChannels, outputs = lut.outputChannels;
    // Each input has its own point count; the grid takes the largest.
    int counts[16] = {};
    int points = 0;
    bool uniform = true;
    for (int i = 0; i < inputs && i < 16; ++i) {
        counts[i] = head[i];
        points = std::max(points, counts[i]);
        uniform = uniform && counts[i] == head[0];
    }
    const int precision = head[16];
    if (precision != 1 && precision != 2) {
        qCCritical(cmmLog) << "Unknow CLUT precission of" << precision;
        corrupt(s);
        return false;
    }
    const std::int64_t samples = cLUT::tableSize(points, inputs, outputs);
    // Samples really present in the tag, as opposed to those of the resampled grid. For counts {2,
    // 3} and 3 outputs, 18 are stored while the 3 x 3 grid holds 27. A count of zero or a product
    // above the limit gives -1, which ends the loop and is refused below.
    std::int64_t stored = inputs <= kMaxGridInputs ? outputs : -1;
    for (int i = 0; i < inputs && stored >= 0; ++i)
        stored = counts[i] < 1 || stored * counts[i] > cLUT::kMaxTableSamples ? -1 : stored * counts[i];
    // A few stored samples must not make a huge resampled grid.
    constexpr std::int64_t kMaxResampled = std::int64_t(1) << 20;
    // Counts {32, 2, 2, 2} with 3 outputs store only 768 samples but would grow to 3145728, above
    // the limit of 1048576, so they are refused. Equal counts are not held to this limit, since
    // their samples must all be in the tag.
    if (points < 2 || inputs > kMaxGridInputs || samples < 0 || stored < 0 || (!uniform && samples > kMaxResampled)) {
        badDimensions(s, inputs, outputs, points);
        return false;
    }
    // Measured with the stored samples, not the resampled ones, because only those take up bytes.
    const qint64 needed = qint64(offset) + 20 + stored * precision;
    if (needed > qint64(size)) {
        pastTagEnd(s, "CLUT samples", needed, size);
        return false;
    }
    lut.precision = precision;
    lut.Resize(points, inputs, outputs);
    if (uniform) {
        readSamples(s, lut.table.data(), lut.table.size(), precision == 1);
        return ok(s);
    }
    // The stored grid has another shape than lut.table, so it needs a buffer of its own.
    std::vector<std::uint16_t> grid(static_cast<std::size_t>(stored));
    readSamples(s, grid.data(), grid.size(), precision == 1);
    if (!ok(s))
        return false;
    resampleGrid(grid, counts, inputs, outputs, points, lut.table.data());
    return true;
}

// Reads five offsets and then the stages they point to, in the order B, matrix, M, CLUT, A. An
// offset of zero means that the stage is absent. The B curves are the output side of an mAB tag
// and the input side of an mBA tag, and the other stages swap sides in the same way.
std::optional<cLUT> readLutAB(const sTagContext& ctx, std::uint32_t size, std::uint32_t type)
{
    QDataStream& s = *ctx.stream;
    const bool aToB = type == kMAB;
    std::uint8_t in8 = 0, out8 = 0;
    std::uint16_t pad = 0;
    std::uint32_t offB = 0, offMatrix = 0, offM = 0, offClut = 0, offA = 0;
    s >> in8 >> out8 >> pad >> offB >> offMatrix >> offM >> offClut >> offA;
    if (!ok(s))
        return std::nullopt;
    // The grid size is not known yet, so only the channel counts are tested; readClutElement tests
    // the points.
    if (!dimensionsFit(in8, out8, 0)) {
        badDimensions(s, in8, out8, 0);
        return std::nullopt;
    }
    cLUT lut;
    lut.tagType = type;
    lut.inputChannels = in8;
    lut.outputChannels = out8;
    // Gives a LUT without a CLUT its channel counts too; readClutElement replaces this through
    // Resize when there is a grid.
    lut.gridParams.init(0, in8, out8, false);
    // The first stage that fails stops the rest, so no later element is read from a broken stream.
    bool good = true;
    if (good && offB)
        good = aToB ? readCurveSet(ctx, size, offB, lut, cLUT::OutputCurves, out8)
                    : readCurveSet(ctx, size, offB, lut, cLUT::InputCurves, in8);
    if (good && offMatrix)
        good = readMatrixElement(ctx, size, offMatrix, lut, aToB ? cLUT::OutputMatrixStage : cLUT::InputMatrixStage);
    if (good && offM)
        good = aToB ? readCurveSet(ctx, size, offM, lut, cLUT::OutputMatrixCurves, out8)
                    : readCurveSet(ctx, size, offM, lut, cLUT::InputMatrixCurves, in8);
    if (good && offClut)
        good = readClutElement(ctx, size, offClut, lut);
    if (good && offA)
        good = aToB ? readCurveSet(ctx, size, offA, lut, cLUT::InputCurves, in8)
                    : readCurveSet(ctx, size, offA, lut, cLUT::OutputCurves, out8);
    if (!good) {
        // A refused move fails the tag without a message of its own.
        if (ok(s))
            s.setStatus(QDataStream::ReadPastEnd);
        return std::nullopt;
    }
    // Only tags from version 4 on with a Lab pcs and one of the listed signatures get the flags.
    // The four shared signatures count in both directions, so there the tag type decides which
    // branch applies.
    if (ctx.majorVersion() >= 4 && ctx.pcs == kLab) {
        const std::uint32_t sig = ctx.signature;
        const bool shared = sig == makeSignature("gamt") || sig == makeSignature("pre0") ||
                            sig == makeSignature("pre1") || sig == makeSignature("pre2");
        if (aToB && (shared || sig == makeSignature("A2B0") || sig == makeSignature("A2B1") ||
                     sig == makeSignature("A2B2")))
            lut.flags |= cLUT::OutputToLabV2;
        if (!aToB && (shared || sig == makeSignature("B2A0") || sig == makeSignature("B2A1") ||
                      sig == makeSignature("B2A2")))
            lut.flags |= cLUT::InputFromLabV2 | cLUT::OutputToLabV2;
    }
    lut.ChooseEvaluator();
    return lut;
}

// ---- writing ----

void writeTable16(QDataStream& s, const cToneCurve& c, int entries)
{
    // The 16-bit type stores one entry count for all tables of a stage, so each table must supply
    // exactly that many values. A table of another length is resampled in a copy, and the caller's
    // curve stays as it was.
    if (int(c.table.size()) == entries) {
        for (std::uint16_t v : c.table)
            s << v;
        return;
    }
    cToneCurve r = c;
    r.Resample(entries);
    for (std::uint16_t v : r.table)
        s << v;
}

// The nearest 8-bit code: round(v / 257) is floor((v + 128) / 257).
std::uint8_t to8(std::uint16_t v)
{
    // Undoes the widening by 257 exactly and rounds the values between: 128 gives 0, 129 gives 1
    // and 65535 gives 255.
    return std::uint8_t((std::uint32_t(v) + 128u) / 257u);
}

// Writes the layout that readLut16or8 reads, with the tag type choosing 8 or 16 bits. Returns
// false when a count does not fit its field or an 8-bit curve set does not have 256 entries.
bool writeLut16or8(const sTagContext& ctx, const cLUT& lut)
{
    QDataStream& s = *ctx.stream;
    const bool eight = lut.tagType == kMft1;
    const int in = lut.inputChannels, out = lut.outputChannels;
    const int points = (lut.flags & cLUT::HasGrid) ? lut.gridParams.samples : 0;
    if (in > 255 || out > 255 || points > 255)
        return false;
    writeHead(s, lut.tagType);
    s << std::uint8_t(in) << std::uint8_t(out) << std::uint8_t(points) << std::uint8_t(0);
    sMatrix3Fixed m = (lut.flags & cLUT::HasMatrix) ? lut.matrix : sMatrix3Fixed();
    const Lut8Lab lab = lut8Lab(ctx, eight);
    // The inverse of the reader's scaling: 65792 goes back to 65536.
    if (lab.scaleMatrix)
        for (std::int32_t& v : m.m)
            v = toFixed16(double(v) / 65536.0 * 256.0 / 257.0);
    for (std::int32_t v : m.m)
        s << v;
    const bool hasIn = lut.flags & cLUT::HasInputCurves, hasOut = lut.flags & cLUT::HasOutputCurves;
    if (eight) {
        if (hasIn && lut.inputCurves.entries != 256) {
            qCCritical(cmmLog, "LUT8 needs 256 entries on prelinearization\n");
            return false;
        }
        if (hasOut && lut.outputCurves.entries != 256) {
            qCCritical(cmmLog, "LUT8 needs 256 entries on postlinearization\n");
            return false;
        }
        // The 8-bit type has no way to leave tables out, so a missing stage is written as the ramp
        // 0 to 255. That ramp widens to an exact identity, which readTables drops again on
        // loading.
        auto tables = [&](bool has, const sCurveSet& set, int count) {
            for (int i = 0; i < count; ++i)
                for (int k = 0; k < 256; ++k)
                    s << (has ? to8(set.curves[i].eval(std::uint16_t(k * 257))) : std::uint8_t(k));
        };
        tables(hasIn, lut.inputCurves, in);
        // Samples held as v x 256 must be cut, not rounded: 0xFF00 gives 255 by the shift but 254
        // through to8, and the grid would drift with every save.
        for (std::uint16_t v : lut.table)
            s << (lab.clearLowByte ? std::uint8_t(v >> 8) : to8(v));
        tables(hasOut, lut.outputCurves, out);
        return ok(s);
    }
    // A missing stage is written as the two-entry ramp 0, 65535, the shortest table the reader
    // accepts; it is recognised there as the identity and dropped.
    const int n = hasIn ? lut.inputCurves.entries : 2;
    const int mm = hasOut ? lut.outputCurves.entries : 2;
    if (n < 2 || n > 65535 || mm < 2 || mm > 65535)
        return false;
    s << std::uint16_t(n) << std::uint16_t(mm);
    const cToneCurve ramp = [] {
        cToneCurve c;
        c.table = {0, 65535};
        return c;
    }();
    for (int i = 0; i < in; ++i)
        writeTable16(s, hasIn ? lut.inputCurves.curves[i] : ramp, n);
    for (std::uint16_t v : lut.table)
        s << v;
    for (int i = 0; i < out; ++i)
        writeTable16(s, hasOut ? lut.outputCurves.curves[i] : ramp, mm);
    return ok(s);
}

bool writeCurveSet(const sTagContext& ctx, const sCurveSet& set, int count)
{
    for (int i = 0; i < count; ++i) {
        // The padding matches the skip4 after each curve in readCurveSet; the two must stay in
        // step.
        if (!writeCurve(*ctx.stream, set.curves[i], ctx.majorVersion()) || !pad4(*ctx.stream, ctx.start))
            return false;
    }
    return ok(*ctx.stream);
}

// Writes the stages one after another and notes where each begins, then goes back to fill in the
// offset table. This needs a device that can seek.
bool writeLutAB(const sTagContext& ctx, const cLUT& lut)
{
    QDataStream& s = *ctx.stream;
    const bool aToB = lut.tagType == kMAB;
    const int in = lut.inputChannels, out = lut.outputChannels;
    if (in > 255 || out > 255)
        return false;
    writeHead(s, lut.tagType);
    s << std::uint8_t(in) << std::uint8_t(out) << std::uint16_t(0);
    const qint64 offsetsAt = pos(s);
    static const char zeros[20] = {};
    // Holds the place of the five offsets, which are known only once the stages have been written.
    s.writeRawData(zeros, 20);
    // An entry left at zero tells the reader that the stage is absent.
    std::uint32_t offsets[5] = {}; // B, matrix, M, CLUT, A
    auto here = [&] { return std::uint32_t(pos(s) - ctx.start); };
    const std::int32_t f = lut.flags;
    bool good = true;
    // B curves
    if (aToB ? (f & cLUT::HasOutputCurves) : (f & cLUT::HasInputCurves)) {
        offsets[0] = here();
        good = writeCurveSet(ctx, aToB ? lut.outputCurves : lut.inputCurves, aToB ? out : in);
    }
    // matrix and offset
    if (good && (aToB ? (f & cLUT::HasOutputMatrix) : (f & cLUT::HasInputMatrix))) {
        offsets[1] = here();
        const sMatrix3Fixed& m = aToB ? lut.outputMatrix : lut.inputMatrix;
        const std::int32_t* o = aToB ? lut.outputOffset : lut.inputOffset;
        for (std::int32_t v : m.m)
            s << v;
        for (int i = 0; i < 3; ++i)
            s << o[i];
    }
    // M curves
    if (good && (aToB ? (f & cLUT::HasOutputMatrixCurves) : (f & cLUT::HasInputMatrixCurves))) {
        offsets[2] = here();
        good = writeCurveSet(ctx, aToB ? lut.outputMatrixCurves : lut.inputMatrixCurves, aToB ? out : in);
    }
    // CLUT
    if (good && (f & cLUT::HasGrid)) {
        const int points = lut.gridParams.samples;
        if (points > 255)
            return false;
        offsets[3] = here();
        // The table has one point count for every input, so a grid loaded with unequal counts is
        // saved in its resampled form. All sixteen bytes are filled, although readClutElement uses
        // only as many as there are inputs.
        for (int i = 0; i < 16; ++i)
            s << std::uint8_t(points);
        s << std::uint8_t(lut.precision) << std::uint8_t(0) << std::uint8_t(0) << std::uint8_t(0);
        if (lut.precision == 1)
            for (std::uint16_t v : lut.table)
                s << to8(v);
        else if (lut.precision == 2)
            for (std::uint16_t v : lut.table)
                s << v;
    }
    // A curves
    if (good && (aToB ? (f & cLUT::HasInputCurves) : (f & cLUT::HasOutputCurves))) {
        // One-byte samples can end off a 4-byte boundary: 5 points, 3 inputs and 3 outputs take 20
        // + 375 = 395 bytes, so one byte of padding is needed before the A curves.
        if (!pad4(s, ctx.start))
            return false;
        offsets[4] = here();
        good = writeCurveSet(ctx, aToB ? lut.inputCurves : lut.outputCurves, aToB ? in : out);
    }
    if (!good || !ok(s))
        return false;
    // The end is remembered so that the stream returns there after the offsets are filled in;
    // otherwise the next write would land on the stages.
    const qint64 end = pos(s);
    if (!s.device()->seek(offsetsAt))
        return false;
    for (std::uint32_t o : offsets)
        s << o;
    return s.device()->seek(end) && ok(s);
}

} // namespace

// Expects the stream at the tag's type signature. The type found there picks the reader and is
// kept in lut.tagType, which later tells writeLut which form to write.
std::optional<cLUT> readLut(const sTagContext& ctx, std::uint32_t size)
{
    QDataStream& s = *ctx.stream;
    const std::uint32_t type = readHead(s);
    if (!ok(s))
        return std::nullopt;
    if (type == kMft2 || type == kMft1)
        return readLut16or8(ctx, size, type);
    if (type == kMAB || type == kMBA)
        return readLutAB(ctx, size, type);
    badType(s, type);
    return std::nullopt;
}

// The form follows lut.tagType, not the LUT's contents. A LUT with another type is refused before
// anything is written.
bool writeLut(const sTagContext& ctx, const cLUT& lut)
{
    switch (lut.tagType) {
    case kMft2:
    case kMft1:
        return writeLut16or8(ctx, lut);
    case kMAB:
    case kMBA:
        return writeLutAB(ctx, lut);
    default:
        qCCritical(cmmLog, "Bad tag signature %x found\n", lut.tagType);
        return false;
    }
}

} // namespace Orvik::CMM::Icc
