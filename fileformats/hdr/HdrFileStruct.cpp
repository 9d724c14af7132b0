/*
 * Turns Radiance scanlines into float planes and back. On reading, the header lines set the
 * primaries and the xyze flag, the resolution line sets size and orientation, selectCodec picks
 * the decoder, and readScanline then feeds each scanline to the float plane and to a histogram.
 * The histogram's low, mid and high values steer a tone curve over the finished plane, which is
 * then turned upright and given its alpha. These steps share the device position and the fields
 * set before them, so their order is fixed. Writing needs none of that state: a header, then one
 * scanline after another.
 */
#include "fileformats/hdr/HdrFileStruct.h"

#include "app/OrvikApplication.h"
#include "color/BuiltinProfiles.h"
#include "color/ColorMath.h"
#include "color/WhitePoints.h"
#include "color/ToneCurve.h"
#include "fileformats/BaseBehaviours.h"
#include "fileformats/codecs/PackBitsCodec.h"
#include "processing/ApplyProcessing.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"

#include <QIODevice>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace Orvik::Document::FileFormat {

using DataStorage::ChannelSet;
using DataStorage::PixelFormat;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;

namespace {

constexpr int kHdrFloat = -3;
constexpr ChannelSet kHdrRgb = ChannelSet(0x1Cu);
constexpr ChannelSet kHdrRgbA = ChannelSet(0x201Cu);
// Rows gathered before one bulk copy into the plane: one tile row.
constexpr int kHdrBand = 64;

int hdrScreenResolution()
{
    if (OrvikApplication* app = OrvikApplication::instance())
        return app->settingsGroup(QStringLiteral("Units")).value(QStringLiteral("ScreenResolution"), 72).toInt();
    return 72;
}

// 2^(e - 136) for every exponent byte (0 for 0), built by exact doublings
// and halvings: an ldexp per pixel cost more than the rest of the conversion.
constexpr std::array<float, 256> rgbeScales()
{
    // 136 is 128 + 8, the exponent bias plus the eight bits of the mantissa: exponent 129 gives
    // 2^-7, and mantissa 128 then stands for 128.5 / 128, about 1.004.
    std::array<float, 256> scale{};
    for (int e = 1; e < 256; ++e) {
        float v = 1.0f;
        for (int k = e - 136; k > 0; --k)
            v *= 2.0f;
        for (int k = e - 136; k < 0; ++k)
            v *= 0.5f;
        scale[std::size_t(e)] = v;
    }
    return scale;
}
constexpr std::array<float, 256> kRgbeScale = rgbeScales();

// Every sample value of a picture by its (exponent, mantissa) pair: distinct
// pairs give distinct floats, and exponent 0 is the one value 0.
constexpr int rgbeCode(std::uint8_t mantissa, std::uint8_t exponent)
{
    return exponent == 0 ? 0 : (exponent << 8) | mantissa;
}

float rgbeCodeValue(int code)
{
    if (code < 256)
        return 0.0f;
    // Has to give the very float that rgbeToFloat puts in the plane, as the low, mid and high
    // found from these values are applied to those samples.
    return (float(code & 0xFF) + 0.5f) * kRgbeScale[std::size_t(code >> 8)];
}

// Decimal digits only, optionally signed; false otherwise.
bool parseHdrCount(const QByteArray& token, std::int64_t& value)
{
    // Eighteen digits stay below 2^63, so the sum further down cannot overflow.
    if (token.isEmpty() || token.size() > 18)
        return false;
    int i = 0;
    bool negative = false;
    if (token[0] == '+' || token[0] == '-') {
        negative = token[0] == '-';
        i = 1;
    }
    if (i == token.size())
        return false;
    std::int64_t v = 0;
    for (; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9')
            return false;
        v = v * 10 + (token[i] - '0');
    }
    value = negative ? -v : v;
    return true;
}

// Band of converted rows written into the plane with one bulk copy.
class HdrRowBand {
public:
    // The plane must outlive the band, which keeps a reference. Rows have to come in ascending
    // order without gaps, and the last ones reach the plane only through a closing flush with the
    // row count, as no destructor does it.
    HdrRowBand(PixelPlane& plane) : m_Plane(plane), m_Width(std::size_t(plane.width()))
    {
        m_Rows.resize(m_Width * 3 * kHdrBand);
    }
    float* row(int y)
    {
        // With m_First 0, asking for row 64 writes rows 0 to 63 and then reuses the buffer from
        // its start, so earlier row pointers no longer hold their own data.
        if (y - m_First >= kHdrBand)
            flush(y);
        return m_Rows.data() + std::size_t(y - m_First) * m_Width * 3;
    }
    void flush(int next)
    {
        if (next > m_First)
            DataStorage::tSetData(m_Plane, IRect{0, m_First, int(m_Width), next}, m_Rows.data(),
                                  unsigned(m_Width * 3 * sizeof(float)), PixelFormat(kHdrRgb, kHdrFloat));
        m_First = next;
    }

private:
    PixelPlane& m_Plane;
    std::size_t m_Width;
    std::vector<float> m_Rows;
    int m_First = 0;
};

void fillHdrAlpha(PixelPlane& plane)
{
    const float one = 1.0f;
    plane.getChannelForOverwrite(DataStorage::kChAlpha)->fillRect(plane.rect(), &one);
}

} // namespace

// Counts how often each RGBE sample value occurs, with red, green and blue in one table, so params
// gives a single correction for all three. The table has a fixed size however large the picture
// is, and no samples need to be kept or sorted.
class HdrFileStruct::Histogram {
public:
    Histogram() : m_Counts(65536, 0) {}

    void add(const std::uint8_t* rgbe)
    {
        const std::uint8_t e = rgbe[3];
        m_Counts[std::size_t(rgbeCode(rgbe[0], e))]++;
        m_Counts[std::size_t(rgbeCode(rgbe[1], e))]++;
        m_Counts[std::size_t(rgbeCode(rgbe[2], e))]++;
    }

    bool severalValues() const
    {
        int distinct = 0;
        for (std::uint64_t c : m_Counts)
            if (c && ++distinct > 1)
                return true;
        return false;
    }

    HdrCorrectionParams params() const
    {
        struct Entry {
            float value;
            std::uint64_t count;
        };
        std::vector<Entry> entries;
        std::uint64_t n = 0;
        double sum = 0;
        for (int code = 0; code < 65536; ++code)
            if (const std::uint64_t c = m_Counts[std::size_t(code)]) {
                const float v = rgbeCodeValue(code);
                entries.push_back({v, c});
                n += c;
                sum += double(v) * double(c);
            }
        HdrCorrectionParams p;
        if (entries.empty())
            return p;
        // Code order is not value order: mantissa 0 at exponent 130 is 0.5 / 64, less than
        // mantissa 255 at exponent 129 with 255.5 / 128.
        std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.value < b.value; });
        // The sum is kept in double: a float sum of tens of millions of
        // samples stops growing long before the end.
        const float mean = float(sum / double(n));
        // Going up, low is the first value by which 1/128 of the samples are reached, so a few
        // stray dark ones do not set it; the search ends at the latest at the first value not
        // below the mean. With 1280 samples the 10th is enough: 10 * 128 / 1280 = 1, while 9 gives
        // 0.
        p.low = entries.back().value;
        std::uint64_t run = 0;
        for (const Entry& e : entries) {
            if (!(e.value < mean)) {
                p.low = e.value;
                break;
            }
            run += e.count;
            if (run * 128 / n != 0) {
                p.low = e.value;
                break;
            }
        }
        // The same from the bright end, down to the first value not above the mean. A handful of
        // highlights thus lies above high, and the correction clips them to 1.
        p.high = entries.front().value;
        run = 0;
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            if (!(it->value > mean)) {
                p.high = it->value;
                break;
            }
            run += it->count;
            if (run * 128 / n != 0) {
                p.high = it->value;
                break;
            }
        }
        double weighted = 0;
        std::uint64_t total = 0;
        for (const Entry& e : entries)
            if (e.value >= p.low && e.value <= p.high) {
                weighted += double(e.value) * double(e.count);
                total += e.count;
            }
        p.mid = total ? float(weighted / double(total)) : mean;
        return p;
    }

private:
    std::vector<std::uint64_t> m_Counts;
};

HdrFileStruct::HdrFileStruct(QIODevice* device) : BaseReadWrite(device, kByteOrderMM)
{
    xResolution = yResolution = double(hdrScreenResolution());
}

HdrFileStruct::~HdrFileStruct() = default;

void HdrFileStruct::readHeader(ContainerNode& root)
{
    ContainerNode::ptr_t ifd0 = root.getChild("IFD0");
    if (ifd0->name() != "IFD0")
        ifd0 = makeContainerNode("IFD0");
    // The text starts after whichever signature is there, 7 or 11 bytes long. The peek reads from
    // the current position, so the device has to stand at the start of the file.
    seek(std::memcmp(device()->peek(7).constData(), kRgbeSignature, 7) == 0 ? 7 : 11);
    for (;;) {
        QByteArray line;
        for (std::uint8_t c = readU8(); c != '\n'; c = readU8())
            line.append(char(c));
        if (line.isEmpty())
            break;
        const int eq = line.indexOf('=');
        if (eq < 0) {
            DataNode::ptr_t node = makeDataNode("Comment");
            node->setValue(line);
            ifd0->setData(node);
            continue;
        }
        const QByteArray key = line.left(eq);
        QByteArray raw = line.mid(eq + 1);
        if (const int zero = raw.indexOf('\0'); zero >= 0)
            raw.truncate(zero);
        const QString value = QString::fromUtf8(raw);
        DataNode::ptr_t node;
        if (key == "FORMAT") {
            node = makeDataNode("FORMAT");
            node->setValue(value);
            xyze = value.trimmed() == QLatin1String("32-bit_rle_xyze");
        } else if (key == "EXPOSURE") {
            node = makeDataNode("Exposure");
            // Kept as metadata alone: the pixel values are not divided by it. Text that is no
            // number gives 0.
            node->setValue(value.trimmed().toDouble());
        } else if (key == "PRIMARIES") {
            // The order is red, green, blue, white, each as x and y; words after the eighth are
            // ignored. A line with fewer, or with one that is no number, is dropped whole, so the
            // primaries are never half replaced.
            const QStringList parts = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (parts.size() < 8)
                continue;
            float p[8];
            bool all = true;
            for (int i = 0; i < 8 && all; ++i)
                p[i] = parts[i].toFloat(&all);
            if (!all)
                continue;
            for (int c = 0; c < 3; ++c) {
                primaries[c][0] = p[2 * c];
                primaries[c][1] = p[2 * c + 1];
                primaries[c][2] = 1.0f;
            }
            whitePoint[0] = p[6];
            whitePoint[1] = p[7];
            whitePoint[2] = 1.0f;
            node = makeDataNode("Primaries");
            for (float v : p)
                node->append(v);
        } else {
            node = makeDataNode(key);
            node->setValue(value);
        }
        ifd0->setData(node);
    }
    root.setChild(ifd0);
    // Waits for the end of the header, because PRIMARIES may follow FORMAT and the matrix depends
    // on both.
    if (xyze)
        buildXyzToRgb();
}

bool HdrFileStruct::readResolution()
{
    QByteArray tokens[4];
    // Four words parted by single spaces, as in "-Y 480 +X 640". The first three must end in a
    // space, the last in a line feed or a space. A doubled space between them gives an empty word,
    // which the checks below refuse.
    for (int t = 0; t < 4; ++t) {
        for (;;) {
            const std::uint8_t c = readU8();
            if (c == ' ') {
                if (t == 3)
                    skipTrailingBlanks();
                break;
            }
            if (c == '\n') {
                if (t < 3)
                    return false;
                break;
            }
            // No axis or count is this long.
            if (tokens[t].size() >= 32)
                return false;
            tokens[t].append(char(c));
        }
    }
    // Radiance's Y axis points up ("+Y" starts at the bottom row): columns
    // read bottom to top from the left are code 8, top to bottom from the
    // right code 6.
    static const struct {
        const char* first;
        const char* second;
        std::uint16_t orientation;
    } kAxes[] = {{"-Y", "+X", 1}, {"-Y", "-X", 2}, {"+Y", "-X", 3}, {"+Y", "+X", 4},
                 {"+X", "-Y", 5}, {"+X", "+Y", 8}, {"-X", "+Y", 7}, {"-X", "-Y", 6}};
    std::uint16_t code = 0;
    for (const auto& a : kAxes)
        if (tokens[0] == a.first && tokens[2] == a.second)
            code = a.orientation;
    std::int64_t first = 0, second = 0;
    if (!code || !parseHdrCount(tokens[1], first) || !parseHdrCount(tokens[3], second) || first <= 0 || second <= 0)
        return false;
    // Scanlines, then pixels per scanline; the readers' limit before any allocation.
    checkImageSize(std::uint64_t(second), std::uint64_t(first));
    // In "-Y 480 +X 640" the first count is the 480 rows. From code 5 on the scanlines run along Y
    // and the first count is the width: "+X 640 -Y 480" is 640 scanlines of 480 pixels, still 640
    // wide and 480 high.
    orientation = code;
    if (code <= 4) {
        height = std::int32_t(first);
        width = std::int32_t(second);
    } else {
        width = std::int32_t(first);
        height = std::int32_t(second);
    }
    return true;
}

// Blanks that some writers leave before the line feed ending the resolution
// line: the pixels start after that line feed, as other readers take them.
void HdrFileStruct::skipTrailingBlanks()
{
    // A peek, so nothing is consumed unless a line feed comes after nothing but blanks within 64
    // bytes. Otherwise the position stays right after the space, and the bytes there are taken as
    // pixels.
    const QByteArray ahead = device()->peek(64);
    for (int i = 0; i < ahead.size(); ++i) {
        const char c = ahead[i];
        if (c == '\n') {
            seek(pos() + i + 1);
            return;
        }
        if (c != ' ' && c != '\t' && c != '\r')
            return;
    }
}

void HdrFileStruct::profileFromPrimaries(DataStorage::ProfileRef& profile) const
{
    const float given[8] = {primaries[0][0], primaries[0][1], primaries[1][0], primaries[1][1],
                            primaries[2][0], primaries[2][1], whitePoint[0],  whitePoint[1]};
    const float standard[8] = {0.64f, 0.33f, 0.29f, 0.60f, 0.15f, 0.06f, 0.333f, 0.333f};
    // A coordinate counts as standard when it is off by less than 0.003; if all are, profile stays
    // as the caller set it. Green at x = 0.30 instead of 0.29 gives 10, not below 3, and leads to
    // a profile of its own.
    bool same = true;
    for (int i = 0; i < 8; ++i) {
        const float d = (given[i] - standard[i]) * 1000.0f;
        // NaN is no standard chromaticity either.
        if (!(std::abs(d) < 3.0f))
            same = false;
    }
    if (same)
        return;
    const CMM::sCIExyY white{whitePoint[0], whitePoint[1], whitePoint[2]};
    CMM::sCIExyY xyY[3];
    for (int c = 0; c < 3; ++c)
        xyY[c] = {primaries[c][0], primaries[c][1], primaries[c][2]};
    // The sRGB curve with its divisions turned into factors: v / 12.92 up to 0.04045 and ((v +
    // 0.055) / 1.055)^2.4 above.
    const float params[5] = {2.4f, float(1 / 1.055), float(0.055 / 1.055), float(1 / 12.92), 0.04045f};
    CMM::cToneCurve curves[3];
    for (CMM::cToneCurve& c : curves)
        c.BuildParametric(1024, 4, params);
    // Chromaticities that give no colour matrix keep the given profile.
    if (CMM::cProfile::ptr_t built = CMM::BuildRGBProfile(&white, xyY, curves))
        profile = CMM::toProfileRef(built);
}

void HdrFileStruct::selectCodec()
{
    // Counts from the current position, so this has to run right after readResolution, at the
    // first pixel byte. A flat 640 x 480 picture leaves exactly 4 * 640 * 480 = 1228800 bytes.
    const std::uint64_t left = std::uint64_t(std::max<qint64>(size() - pos(), 0));
    const QByteArray head = device()->peek(4);
    const std::uint32_t length = scanlineLength();
    // Scanlines of fewer than 8 or more than 32767 pixels are never run-length
    // coded, whatever their first bytes: other readers take them as flat.
    const bool rleMark = head.size() >= 2 && head[0] == 2 && head[1] == 2 && length >= 8 && length <= 0x7FFF;
    // Run-length data can come out exactly as long as flat data would be;
    // a scanline start that names the scanline's own length (in the range
    // run-length coding allows) decides for it.
    const bool rleScanline = rleMark && head.size() == 4 &&
                             ((std::uint32_t(std::uint8_t(head[2])) << 8) | std::uint8_t(head[3])) == length;
    m_Flat = !rleScanline &&
             left == 4ull * std::uint64_t(std::uint32_t(width)) * std::uint64_t(std::uint32_t(height));
    // readScanline takes a set m_RunLength as the sign to look at each scanline's start, so both
    // are cleared for the cases where one codec serves the whole picture.
    m_RunLength = {};
    m_Plain = {};
    if (m_Flat) {
        setCodec(std::make_shared<Codecs::BaseCodec>(this));
    } else if (length >= 8 && length <= 0x7FFF) {
        // Each scanline says its form, the first one too: a flat first
        // scanline does not make the run-length ones after it flat.
        m_RunLength = std::make_shared<Codecs::NewRleCodec>(this);
        m_Plain = std::make_shared<Codecs::OldRleCodec>(this);
        setCodec(m_RunLength);
    } else {
        setCodec(std::make_shared<Codecs::OldRleCodec>(this));
    }
}

void HdrFileStruct::readScanline(std::uint8_t* rgbe, std::uint32_t length)
{
    const int bytes = int(4 * length);
    if (m_RunLength) {
        // Each scanline says its own form, as other readers take it: one
        // without the run-length start is flat, one whose start names
        // another length is damaged.
        const QByteArray head = device()->peek(4);
        // A set top bit in the third byte would mean a length above 32767, so such a scanline is
        // not taken as run-length coded. For 640 pixels the start is 2, 2, 2, 128, as 2 * 256 +
        // 128 = 640.
        const bool start = head.size() == 4 && head[0] == 2 && head[1] == 2 && !(std::uint8_t(head[2]) & 0x80);
        if (start && ((std::uint32_t(std::uint8_t(head[2])) << 8) | std::uint8_t(head[3])) != length)
            throwFileFormatError("Read error!");
        setCodec(start ? m_RunLength : m_Plain);
    }
    if (codecReadBytes(rgbe, bytes) != bytes)
        throwFileFormatError("Read error!");
    if (xyze)
        xyzeToRgbe(rgbe, length);
}

void HdrFileStruct::buildXyzToRgb()
{
    // When no usable matrix comes out, m_XyzToRgb stays empty and xyzeToRgbe leaves the pixels as
    // they are.
    const CMM::sCIExyY white{whitePoint[0], whitePoint[1], 1.0f};
    CMM::sCIExyY xyY[3];
    for (int c = 0; c < 3; ++c)
        xyY[c] = {primaries[c][0], primaries[c][1], 1.0f};
    CMM::sMatrix3 rgbToXyz, xyzToRgb;
    // A PRIMARIES line may name a white at y = 0 or collinear primaries.
    if (white.y > 0.0f && CMM::primariesToXYZMatrix(rgbToXyz, white, xyY) &&
        CMM::InvertMatrix3(rgbToXyz, xyzToRgb) &&
        std::all_of(std::begin(xyzToRgb.m), std::end(xyzToRgb.m), [](float v) { return std::isfinite(v); })) {
        m_XyzToRgb.emplace();
        std::copy(std::begin(xyzToRgb.m), std::end(xyzToRgb.m), m_XyzToRgb->begin());
    }
}

// XYZE pixels turned into RGBE ones of the picture's primaries before
// anything else sees them, so the histogram and the correction work on
// RGB as for any other file. Colours outside the primaries clip to 0.
void HdrFileStruct::xyzeToRgbe(std::uint8_t* pixels, std::uint32_t length)
{
    if (!m_XyzToRgb)
        return;
    const float* inv = m_XyzToRgb->data();
    for (std::uint32_t i = 0; i < length; ++i) {
        std::uint8_t* px = pixels + std::size_t(i) * 4;
        float xyz[3];
        rgbeToFloat(px, xyz);
        float rgb[3];
        for (int r = 0; r < 3; ++r)
            rgb[r] = float(inv[3 * r] * xyz[0] + inv[3 * r + 1] * xyz[1] + inv[3 * r + 2] * xyz[2]);
        floatToRgbe(rgb, px);
    }
}

// Keeps the first pixel of every k in both directions and counts just those, so a reduced picture
// can get slightly different low, mid and high values. The result still lies as in the file and
// has no alpha yet. It is swapped in after the last scanline, so an error leaves the caller's
// plane untouched.
HdrCorrectionParams HdrFileStruct::decodePlane(PixelPlane& plane, std::uint32_t factor, ProgressData* progress)
{
    const std::uint32_t k = std::max(factor, 1u);
    const std::uint32_t length = scanlineLength();
    const std::uint32_t lines = scanlines();
    // Sizes round up: 1001 pixels at factor 8 give 126, the last one taken from pixel 1000.
    const int outW = int((length + k - 1) / k);
    const int outH = int((lines + k - 1) / k);
    PixelPlane target(kHdrRgbA, kHdrFloat, ISize{outW, outH});
    std::vector<std::uint8_t> rgbe(std::size_t(length) * 4);
    auto histogram = std::make_unique<Histogram>();
    {
        const auto stage = ProgressData::scopedStage(progress);
        if (progress)
            progress->setStepCount(outH);
        HdrRowBand band(target);
        for (int y = 0; y < outH; ++y) {
            readScanline(rgbe.data(), length);
            float* out = band.row(y);
            for (int x = 0; x < outW; ++x, out += 3) {
                const std::uint8_t* px = rgbe.data() + std::size_t(x) * k * 4;
                rgbeToFloat(px, out);
                histogram->add(px);
            }
            if (k > 1 && y != outH - 1)
                for (std::uint32_t skip = 1; skip < k; ++skip)
                    readScanline(rgbe.data(), length);
            stepOrThrowIfCanceled(progress);
        }
        band.flush(outH);
    }
    plane.swap(target);
    return histogram->params();
}

void HdrFileStruct::readPlane(PixelPlane& plane, std::uint32_t factor, ProgressData* progress)
{
    PixelPlane target;
    const HdrCorrectionParams p = decodePlane(target, factor, progress);
    applyHdrCorrection(target, p.low, p.mid, p.high);
    target.applyOrientation(orientation);
    fillHdrAlpha(target);
    plane.swap(target);
}

void HdrFileStruct::readPlaneWithPreview(PixelPlane& plane, PixelPlane& preview, std::uint32_t previewSide,
                                         ProgressData* progress)
{
    // Takes the largest step that leaves one side at previewSide or more: 4000 x 3000 for 512
    // fails at 8 (500 and 375) and passes at 4 (1000), while 800 x 600 keeps step 1.
    std::uint32_t e = 1;
    for (std::uint32_t f : {8u, 4u, 2u})
        if (std::uint32_t(width) / f >= previewSide || std::uint32_t(height) / f >= previewSide) {
            e = f;
            break;
        }
    const std::uint32_t length = scanlineLength();
    const std::uint32_t lines = scanlines();
    PixelPlane full(kHdrRgbA, kHdrFloat, ISize{int(length), int(lines)});
    PixelPlane small(kHdrRgbA, kHdrFloat, ISize{int((length + e - 1) / e), int((lines + e - 1) / e)});
    std::vector<std::uint8_t> rgbe(std::size_t(length) * 4);
    auto histogram = std::make_unique<Histogram>();
    {
        const auto stage = ProgressData::scopedStage(progress);
        if (progress)
            progress->setStepCount(int(lines));
        HdrRowBand band(full);
        HdrRowBand smallBand(small);
        for (std::uint32_t y = 0; y < lines; ++y) {
            readScanline(rgbe.data(), length);
            float* out = band.row(int(y));
            for (std::uint32_t x = 0; x < length; ++x) {
                rgbeToFloat(rgbe.data() + std::size_t(x) * 4, out + std::size_t(x) * 3);
                histogram->add(rgbe.data() + std::size_t(x) * 4);
            }
            if (y % e == 0) {
                float* p = smallBand.row(int(y / e));
                for (std::uint32_t x = 0; x < length; x += e, p += 3)
                    std::memcpy(p, out + std::size_t(x) * 3, 3 * sizeof(float));
            }
            stepOrThrowIfCanceled(progress);
        }
        band.flush(int(lines));
        smallBand.flush(small.height());
    }
    // One histogram of the full picture steers both planes, so the preview matches the picture. A
    // picture of one single value has range 0, for which the correction would give 1 everywhere;
    // it keeps its decoded values instead.
    if (histogram->severalValues()) {
        const HdrCorrectionParams p = histogram->params();
        applyHdrCorrection(full, p.low, p.mid, p.high);
        applyHdrCorrection(small, p.low, p.mid, p.high);
    }
    full.applyOrientation(orientation);
    small.applyOrientation(orientation);
    fillHdrAlpha(full);
    fillHdrAlpha(small);
    plane.swap(full);
    preview.swap(small);
}

void HdrFileStruct::writePicture(const PixelPlane& plane, ProgressData* progress)
{
    const auto text = [this](const char* s) { writeBytes(s, int(std::strlen(s))); };
    // No PRIMARIES or EXPOSURE line is written, so the file says nothing of the plane's profile.
    // The empty line after FORMAT is what ends the header for readHeader.
    text("#?RADIANCE\n");
    text("SOFTWARE=");
    text(softwareName());
    writeU8('\n');
    text("FORMAT=32-bit_rle_rgbe\n");
    writeU8('\n');
    // Height comes first: "-Y" with "+X" means rows from the top, each from the left, which is the
    // order writeScanlines uses and orientation 1 on reading.
    const QByteArray resolution = "-Y " + QByteArray::number(plane.height()) + " +X " +
                                  QByteArray::number(plane.width()) + "\n";
    writeBytes(resolution.constData(), resolution.size());
    writeScanlines(plane, progress);
}

void HdrFileStruct::writeScanlines(const PixelPlane& plane, ProgressData* progress)
{
    const int w = plane.width();
    const int h = plane.height();
    // Other readers take scanlines of fewer than 8 or more than 32767 pixels
    // as flat whatever their first bytes, so those are written flat.
    const bool rle = w >= 8 && w <= 0x7FFF;
    if (rle)
        setCodec(std::make_shared<Codecs::NewRleCodec>(this));
    else
        setCodec(std::make_shared<Codecs::BaseCodec>(this));
    const auto stage = ProgressData::scopedStage(progress);
    if (progress)
        progress->setStepCount(h);
    std::vector<float> row(std::size_t(w) * 3);
    std::vector<std::uint8_t> rgbe(std::size_t(w) * 4);
    const PixelFormat format(kHdrRgb, kHdrFloat);
    for (int y = 0; y < h; ++y) {
        DataStorage::tGetData(plane, IRect{0, y, w, y + 1}, row.data(), 0, format);
        for (int x = 0; x < w; ++x)
            floatToRgbe(row.data() + std::size_t(x) * 3, rgbe.data() + std::size_t(x) * 4);
        if (rle) {
            if (codecWriteBytes(rgbe.data(), int(rgbe.size())) == 0 && w > 0)
                throwFileFormatError("Write error!");
        } else {
            writeBytes(rgbe.data(), int(rgbe.size()));
        }
        stepOrThrowIfCanceled(progress);
    }
}

void HdrFileStruct::fillMetadata(ContainerNode& root) const
{
    ContainerNode::ptr_t tmp = root.getChild("TMP");
    if (tmp->name() != "TMP")
        tmp = makeContainerNode("TMP");
    ContainerNode::ptr_t hints = tmp->getChild("FileHints");
    if (hints->name() != "FileHints")
        hints = makeContainerNode("FileHints");
    DataNode::ptr_t format = makeDataNode("FileFormat");
    format->setValue(QStringLiteral("HDR"));
    hints->setData(format);
    tmp->setChild(hints);
    root.setChild(tmp);

    ContainerNode::ptr_t std = root.getChild("STD");
    if (std->name() != "STD")
        std = makeContainerNode("STD");
    const auto put = [&](const char* name, const QVariant& v) {
        DataNode::ptr_t node = makeDataNode(name);
        node->setValue(v);
        std->setData(node);
    };
    put("XResolution", xResolution);
    put("YResolution", yResolution);
    put("ResolutionUnit", std::uint32_t(resolutionUnit));
    put("Width", std::uint32_t(width));
    put("Height", std::uint32_t(height));
    root.setChild(std);
}

// The added half puts a value in the middle of its mantissa step, so mantissa 0 at a nonzero
// exponent is still above 0. The results have at most nine significant bits, which is what lets
// HdrCorrection look them up in its table.
void rgbeToFloat(const std::uint8_t* rgbe, float* rgb)
{
    if (rgbe[3] == 0) {
        rgb[0] = rgb[1] = rgb[2] = 0.0f;
        return;
    }
    const float f = kRgbeScale[rgbe[3]];
    rgb[0] = (float(rgbe[0]) + 0.5f) * f;
    rgb[1] = (float(rgbe[1]) + 0.5f) * f;
    rgb[2] = (float(rgbe[2]) + 0.5f) * f;
}

void floatToRgbe(const float* rgb, std::uint8_t* rgbe)
{
    // The largest value RGBE holds, (255 + 0.5) at exponent 255.
    constexpr float kLargest = 255.5f / 256.0f * 0x1p127f;
    float s[3];
    // The cap keeps the exponent byte in range: at 2^127 frexp gives e = 128, and 128 + 128 would
    // wrap to 0.
    for (int c = 0; c < 3; ++c)
        s[c] = rgb[c] > 0.0f ? std::min(rgb[c], kLargest) : 0.0f; // NaN fails the test too
    const float m = std::max({s[0], s[1], s[2]});
    if (m <= 1e-32f) {
        rgbe[0] = rgbe[1] = rgbe[2] = rgbe[3] = 0;
        return;
    }
    int e = 0;
    // f lies from 0.5 up to but not including 1, so the largest channel gets a mantissa of 127 or
    // more. For (1, 0.5, 0) f is 0.5, e is 1 and g is just under 128, giving 127, 63, 0 and
    // exponent 129.
    const float f = std::frexp(m, &e);
    const float g = f * 255.9999f / m;
    for (int c = 0; c < 3; ++c)
        rgbe[c] = std::uint8_t(std::min(s[c] * g, 255.0f));
    rgbe[3] = std::uint8_t(e + 128);
}

// One entry for each bit pattern with sign 0 and the low 15 bits 0; the index is the eight
// exponent bits followed by the top eight mantissa bits. low, range and gamma must be set before
// the loop, as correct reads them.
HdrCorrection::HdrCorrection(float low, float range, float gamma)
    : low(low), range(range), gamma(gamma), m_Table(65536)
{
    for (std::uint32_t i = 0; i < 65536; ++i) {
        float v;
        const std::uint32_t bits = i << 15;
        std::memcpy(&v, &bits, sizeof v);
        m_Table[i] = correct(v);
    }
}

float HdrCorrection::correct(float s) const
{
    float x = s - low;
    x = x > 0.0f ? x : 0.0f;
    x = x / range;
    x = x < 1.0f ? x : 1.0f; // NaN (0 / 0) takes 1 too
    return std::pow(x, gamma);
}

void HdrCorrection::process2(void* dst, const void* s1, const ISize& size, int)
{
    auto* d = static_cast<float*>(dst);
    const auto* s = static_cast<const float*>(s1);
    // Rows lie 64 floats apart whatever the width in use. A result depends on its own sample
    // alone, so source and destination may be the same, as they are in applyHdrCorrection.
    for (int r = 0; r < size.height; ++r, d += 64, s += 64)
        for (int c = 0; c < size.width; ++c) {
            std::uint32_t bits;
            std::memcpy(&bits, &s[c], sizeof bits);
            // 1.0 has the bits 0x3F800000: the low 15 are 0 and the index is 0x7F00. Decoded RGBE
            // samples fit the table unless they are 0 or subnormal, which saves a pow for each of
            // them.
            const std::uint32_t exponent = (bits >> 23) & 0xFF;
            // Positive normal floats of nine significant bits come from the
            // table, computed by the same rule; everything else directly.
            d[c] = (bits & 0x80007FFFu) == 0 && exponent != 0 && exponent != 0xFF ? m_Table[bits >> 15]
                                                                                  : correct(s[c]);
        }
}

void applyHdrCorrection(PixelPlane& plane, float low, float mid, float high)
{
    const float range = high - low;
    float gamma = 1.0f;
    // Chosen so that mid lands on 0.5: with low 0, mid 0.25 and high 1, gamma is log 2 / log 4 =
    // 0.5, and 0.25^0.5 = 0.5. When mid equals low no power can do that, and gamma stays 1.
    if (mid - low > 0.0f)
        gamma = float(std::log(2.0) / std::log(double(range) / double(mid - low)));
    HdrCorrection op(low, range, gamma);
    // The mask lacks 0x2000, the bit kHdrRgbA adds for alpha, so the curve leaves alpha alone.
    for (int id : plane.getChannels(ChannelSet(0x1FFEu))) {
        DataStorage::DataChannel* channel = plane.getWritableChannel(id);
        DataStorage::DstArg dst;
        dst.channel = channel;
        dst.region = DataStorage::Region(plane.rect());
        DataStorage::applyProcessing(op, dst, DataStorage::SrcArg{channel, 0, 0});
    }
}

} // namespace Orvik::Document::FileFormat
