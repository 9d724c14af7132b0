// The TIFF JPEG encoder: tables against cjpeg, strip layout, bands, its
// quantisation against libtiff's own JPEG, and strips of a photograph read
// back by libtiff and by our decoder.
#include "TiffPeerFiles.h"
#include "TiffTestSupport.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/tiff/TiffJpegCodec.h"
#include "fileformats/codecs/tiff/TiffJpegEncoder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace TiffTest;
using Orvik::Document::FileFormat::TiffFileStruct;
using Orvik::Document::FileFormat::Codecs::TiffJpegCodec;
using Orvik::Document::FileFormat::Codecs::TiffJpegEncoder;

namespace {

struct Segment {
    int marker;
    QByteArray body; // after the length
};

std::vector<Segment> segments(const QByteArray& jpeg, bool stopAtScan = true)
{
    std::vector<Segment> out;
    int pos = 2;
    while (pos + 4 <= jpeg.size() && std::uint8_t(jpeg[pos]) == 0xFF) {
        const int marker = 0xFF00 | std::uint8_t(jpeg[pos + 1]);
        if (marker == 0xFFD9)
            break;
        const int length = (std::uint8_t(jpeg[pos + 2]) << 8) | std::uint8_t(jpeg[pos + 3]);
        out.push_back({marker, jpeg.mid(pos + 4, length - 2)});
        pos += 2 + length;
        if (marker == 0xFFDA && stopAtScan)
            break;
    }
    return out;
}

QByteArray toQ(const std::vector<std::uint8_t>& v)
{
    return QByteArray(reinterpret_cast<const char*>(v.data()), int(v.size()));
}

void setImage(TiffFileStruct& t, std::uint32_t width, std::uint32_t height, int samples, int colorModel)
{
    t.imageWidth = width;
    t.imageLength = height;
    t.rowsPerStrip = height;
    t.samplesPerPixel = std::uint32_t(samples);
    t.bitsPerSample = 8;
    t.colorModelCode = colorModel;
    t.photometric = samples == 1 ? 1 : samples == 3 ? 2 : 5;
}

// One strip encoded into memory: JPEGTables and the strip's bytes.
std::pair<QByteArray, QByteArray> encodeStrip(const std::vector<std::uint8_t>& pixels, std::uint32_t width,
                                              std::uint32_t height, int samples, int colorModel, int quality)
{
    MemoryTiff m;
    setImage(*m.tiff, width, height, samples, colorModel);
    m->jpegQuality = std::uint32_t(quality);
    m->createWriteCodec(7);
    auto codec = std::static_pointer_cast<TiffJpegEncoder>(m->getCodec());
    codec->beginStrip(height);
    m->codecWriteBytes(pixels.data(), int(pixels.size()));
    m->getCodec()->finish();
    return {toQ(m->jpegTables), m.data};
}

double psnr(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const double d = double(a[i]) - double(b[i]);
        sum += d * d;
    }
    return 10.0 * std::log10(255.0 * 255.0 / (sum / double(a.size())));
}

std::vector<std::uint8_t> samplePhoto(std::uint32_t& width, std::uint32_t& height)
{
    QImage image(qEnvironmentVariable("ORVIK_SOURCE_DIR") + "/samples/chelsea.png");
    image = image.convertToFormat(QImage::Format_RGB888);
    width = std::uint32_t(image.width());
    height = std::uint32_t(image.height());
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < image.height(); ++y)
        pixels.insert(pixels.end(), image.constScanLine(y), image.constScanLine(y) + 3 * image.width());
    return pixels;
}

} // namespace

TEST(TiffJpegEncoder, TablesEqualThoseOfCjpeg)
{
    QTemporaryDir dir;
    const QString ppm = dir.filePath("in.ppm");
    {
        QFile f(ppm);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("P6\n8 8\n255\n");
        f.write(QByteArray(8 * 8 * 3, char(100)));
    }
    for (int quality : {0, 1, 50, 90, 100, 101}) {
        SCOPED_TRACE(quality);
        QProcess cjpeg;
        cjpeg.start("cjpeg", {"-quality", QString::number(quality), "-baseline", ppm});
        ASSERT_TRUE(cjpeg.waitForFinished(20000));
        const QByteArray reference = cjpeg.readAllStandardOutput();
        ASSERT_GT(reference.size(), 100);
        std::vector<QByteArray> dqt;
        std::map<int, QByteArray> dht;
        for (const Segment& s : segments(reference)) {
            if (s.marker == 0xFFDB)
                dqt.push_back(s.body);
            if (s.marker == 0xFFC4)
                dht[std::uint8_t(s.body[0])] = s.body;
        }
        MemoryTiff m;
        setImage(*m.tiff, 8, 8, 3, 2);
        m->yCbCrSubSamplingH = m->yCbCrSubSamplingV = 2;
        const QByteArray ours = toQ(TiffJpegEncoder(m.tiff.get(), std::uint32_t(quality)).makeJpegTables());
        std::vector<QByteArray> ourDqt;
        std::map<int, QByteArray> ourDht;
        for (const Segment& s : segments(ours)) {
            if (s.marker == 0xFFDB)
                ourDqt.push_back(s.body);
            if (s.marker == 0xFFC4)
                ourDht[std::uint8_t(s.body[0])] = s.body;
        }
        EXPECT_EQ(ourDqt, dqt);
        EXPECT_EQ(ourDht, dht);
    }
}

TEST(TiffJpegEncoder, TablesLayoutForGray)
{
    MemoryTiff m;
    setImage(*m.tiff, 8, 8, 1, 1);
    const QByteArray tables = toQ(TiffJpegEncoder(m.tiff.get(), 100).makeJpegTables());
    EXPECT_EQ(tables.left(2), QByteArray("\xFF\xD8"));
    EXPECT_EQ(tables.right(2), QByteArray("\xFF\xD9"));
    std::vector<int> markers;
    std::vector<int> lengths;
    for (const Segment& s : segments(tables)) {
        markers.push_back(s.marker);
        lengths.push_back(s.body.size() + 2);
    }
    EXPECT_EQ(markers, (std::vector<int>{0xFFDB, 0xFFDB, 0xFFC4, 0xFFC4, 0xFFC4, 0xFFC4}));
    EXPECT_EQ(lengths, (std::vector<int>{67, 67, 31, 181, 31, 181}));
    // Quality 100: tables of ones.
    EXPECT_EQ(segments(tables)[0].body, QByteArray(1, '\0') + QByteArray(64, '\1'));
}

TEST(TiffJpegEncoder, StripLayout)
{
    std::vector<std::uint8_t> cmyk(16 * 16 * 4);
    for (std::size_t i = 0; i < cmyk.size(); ++i)
        cmyk[i] = std::uint8_t(i * 37);
    const QByteArray strip = encodeStrip(cmyk, 16, 16, 4, 3, 90).second;
    // CMYK as it is (no Adobe segment asking for YCCK), all at 1 x 1 and
    // every component on quantisation table 0.
    EXPECT_EQ(strip.mid(0, 4).toHex(), QByteArray("ffd8ffc0"));
    const auto segs = segments(strip);
    ASSERT_EQ(segs.size(), 2u);
    EXPECT_EQ(segs[0].body.toHex(), QByteArray("080010001004011100021100031100041100"));
    EXPECT_EQ(segs[1].body.toHex(), QByteArray("040100021103110400003f00"));
    // Entropy-coded data: every 0xFF stuffed, the last byte filled with
    // ones, then EOI.
    std::vector<std::uint8_t> noise(64 * 64 * 3);
    std::uint32_t seed = 1;
    for (auto& v : noise)
        v = std::uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
    const QByteArray coded = encodeStrip(noise, 64, 64, 3, 2, 100).second;
    int scan = 0;
    for (const Segment& s : segments(coded))
        scan += 4 + s.body.size();
    ASSERT_EQ(coded.right(2), QByteArray("\xFF\xD9"));
    const QByteArray entropy = coded.mid(2 + scan).chopped(2);
    int stuffed = 0;
    for (int i = 0; i < entropy.size(); ++i)
        if (std::uint8_t(entropy[i]) == 0xFF) {
            ASSERT_LT(i + 1, entropy.size());
            EXPECT_EQ(entropy[i + 1], '\0') << i;
            ++stuffed;
            ++i;
        }
    EXPECT_GT(stuffed, 0);
}

TEST(TiffJpegEncoder, EdgeMcusRepeatTheLastColumnAndRow)
{
    // 20 x 20 RGB in two bands of 16 rows: rows 20 to 31 of the second band
    // repeat row 19, columns from 20 on repeat column 19, as libjpeg pads.
    std::vector<std::uint8_t> small(20 * 20 * 3);
    for (std::size_t i = 0; i < small.size(); ++i)
        small[i] = std::uint8_t((i * 7) ^ (i >> 5));
    std::vector<std::uint8_t> padded(32 * 32 * 3, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            std::copy_n(small.begin() + (std::min(y, 19) * 20 + std::min(x, 19)) * 3, 3,
                        padded.begin() + (y * 32 + x) * 3);
    const QByteArray a = encodeStrip(small, 20, 20, 3, 2, 75).second;
    const QByteArray b = encodeStrip(padded, 32, 32, 3, 2, 75).second;
    // Same entropy data; only the frame size differs.
    const int header = 2 + 2 + 17 + 2 + 12; // SOI, SOF0, SOS
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(a.mid(header), b.mid(header));
    EXPECT_NE(a.mid(0, header), b.mid(0, header));
}

// libtiff's decoding of one strip written raw into a file with the tables.
std::vector<std::uint8_t> libtiffDecodesRaw(const QByteArray& strip, const std::vector<std::uint8_t>& tables,
                                            std::uint32_t width, std::uint32_t height, int samples,
                                            std::uint16_t photometric, int sampling)
{
    const std::string path = TiffPeer::tempPath("jpegenc_raw.tif");
    TIFF* t = TIFFOpen(path.c_str(), "w");
    if (!t)
        return {};
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, photometric);
    if (photometric == PHOTOMETRIC_YCBCR)
        TIFFSetField(t, TIFFTAG_YCBCRSUBSAMPLING, sampling, sampling);
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, height);
    TIFFSetField(t, TIFFTAG_JPEGTABLES, std::uint32_t(tables.size()), tables.data());
    TIFFWriteRawStrip(t, 0, const_cast<char*>(strip.data()), strip.size());
    TIFFClose(t);
    const TiffPeer::File f = TiffPeer::readFile(path);
    return f.strips.empty() ? std::vector<std::uint8_t>{} : f.strips[0];
}

// One strip through the encoder made directly, so YCbCr can be sampled
// 1 x 1 as well as 2 x 2; then libtiff's decoding of that strip written raw
// into a file with our tables.
std::vector<std::uint8_t> ourJpegAsLibtiffDecodes(const std::vector<std::uint8_t>& pixels, std::uint32_t width,
                                                  std::uint32_t height, int samples, std::uint16_t photometric,
                                                  int sampling, int quality)
{
    MemoryTiff m;
    setImage(*m.tiff, width, height, samples, 1);
    m->photometric = photometric;
    m->yCbCrSubSamplingH = m->yCbCrSubSamplingV = std::uint32_t(sampling);
    auto encoder = std::make_shared<TiffJpegEncoder>(m.tiff.get(), std::uint32_t(quality));
    m->setCodec(encoder);
    encoder->beginStrip(height);
    m->codecWriteBytes(pixels.data(), int(pixels.size()));
    encoder->finish();
    return libtiffDecodesRaw(m.data, encoder->makeJpegTables(), width, height, samples, photometric, sampling);
}

// libtiff's own JPEG of the same pixels (libjpeg's encoder, as tiffcp
// -c jpeg:quality writes it), decoded by libtiff.
std::vector<std::uint8_t> libtiffJpeg(const std::vector<std::uint8_t>& pixels, std::uint32_t width,
                                      std::uint32_t height, int samples, std::uint16_t photometric, int sampling,
                                      int quality)
{
    TiffPeer::Image image;
    image.width = width;
    image.height = height;
    image.samples = std::uint16_t(samples);
    image.photometric = photometric;
    image.pixels = pixels;
    const std::string path = TiffPeer::tempPath("jpegenc_libtiff.tif");
    const bool written = TiffPeer::writeTiff(path, image, COMPRESSION_JPEG, 0, [&](TIFF* t) {
        TIFFSetField(t, TIFFTAG_JPEGQUALITY, quality);
        if (photometric == PHOTOMETRIC_YCBCR) {
            TIFFSetField(t, TIFFTAG_YCBCRSUBSAMPLING, sampling, sampling);
            TIFFSetField(t, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        }
    });
    if (!written)
        return {};
    const TiffPeer::File f = TiffPeer::readFile(path);
    return f.strips.empty() ? std::vector<std::uint8_t>{} : f.strips[0];
}

struct Errors {
    double mean = 0;
    int max = 0;
};

Errors errors(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    Errors e;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int d = std::abs(int(a[i]) - int(b[i]));
        e.mean += d;
        e.max = std::max(e.max, d);
    }
    e.mean /= double(a.size());
    return e;
}

// Against libjpeg's encoder with the same tables and sampling. The two
// forward DCTs (libjpeg's integer one, our float one) differ by less than a
// unit of a coefficient, so only coefficients on a decision boundary land a
// step apart: a few hundredths on the mean error (0.25 allowed; truncating
// costs a whole level or more). At quality 90 no step exceeds 24, so such a
// coefficient moves a stored sample by at most 24 / 4 (an RGB one by at
// most 20 / 4 x 1.772 from chroma), plus a level of rounding in each decode;
// coarser steps make the worst pixel meaningless.
TEST(TiffJpegEncoder, ErrorsNoWorseThanLibtiffsOwnJpeg)
{
    // Sharp edges, a ramp on both sides of mid-grey (coefficients of both
    // signs) and mild noise, in components that differ.
    const std::uint32_t w = 48, h = 32;
    auto pattern = [&](int samples) {
        std::vector<std::uint8_t> v(std::size_t(w) * h * std::size_t(samples));
        std::uint32_t seed = 7;
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x)
                for (int c = 0; c < samples; ++c) {
                    seed = seed * 1103515245u + 12345u;
                    const int edge = ((x + 3 * std::uint32_t(c)) / 5 + y / 7) % 3 == 0 ? 90 : 0;
                    const int ramp = int(x * 3 + y * (1 + std::uint32_t(c)));
                    v[(std::size_t(y) * w + x) * std::size_t(samples) + std::size_t(c)] =
                        std::uint8_t(std::clamp(30 + ramp + edge + int(seed >> 29), 0, 255));
                }
        return v;
    };
    const struct {
        const char* name;
        int samples;
        std::uint16_t photometric;
        int sampling;
    } kinds[] = {
        {"ycbcr 2x2", 3, PHOTOMETRIC_YCBCR, 2}, {"ycbcr 1x1", 3, PHOTOMETRIC_YCBCR, 1},
        {"gray", 1, PHOTOMETRIC_MINISBLACK, 1}, {"cmyk", 4, PHOTOMETRIC_SEPARATED, 1},
        {"lab", 3, PHOTOMETRIC_CIELAB, 1},
    };
    for (const auto& k : kinds) {
        const std::vector<std::uint8_t> pixels = pattern(k.samples);
        for (int quality : {25, 50, 75, 90}) {
            SCOPED_TRACE(std::string(k.name) + " q" + std::to_string(quality));
            const auto ours = ourJpegAsLibtiffDecodes(pixels, w, h, k.samples, k.photometric, k.sampling, quality);
            const auto theirs = libtiffJpeg(pixels, w, h, k.samples, k.photometric, k.sampling, quality);
            ASSERT_EQ(ours.size(), pixels.size());
            ASSERT_EQ(theirs.size(), pixels.size());
            const Errors o = errors(ours, pixels), t = errors(theirs, pixels);
            EXPECT_LE(o.mean, t.mean + 0.25) << t.mean;
            if (quality == 90)
                EXPECT_LE(o.max, t.max + 10) << t.max;
        }
    }
}

TEST(TiffJpegEncoder, BlockMeansKeepTheirLevel)
{
    // A ramp across mid-grey at quality 25 (DC step 32). A decoded 8 x 8
    // block's mean is its quantised DC over 8, plus 128: rounding keeps it
    // within 32 / 16 = 2 of the true mean, and the decoder's own rounding of
    // each pixel adds at most 1/2. Truncation would give up to 4, always
    // toward mid-grey.
    const std::uint32_t w = 64, h = 16;
    for (int samples : {1, 4}) {
        SCOPED_TRACE(samples);
        std::vector<std::uint8_t> pixels(std::size_t(w) * h * std::size_t(samples));
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x)
                for (int c = 0; c < samples; ++c)
                    pixels[(std::size_t(y) * w + x) * std::size_t(samples) + std::size_t(c)] =
                        std::uint8_t(100 + (x / 8) * 7 + (y / 8) * 3 + std::uint32_t(c) * 5 + (x % 8) / 4);
        const std::uint16_t photometric = samples == 1 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_SEPARATED;
        const auto decoded = ourJpegAsLibtiffDecodes(pixels, w, h, samples, photometric, 1, 25);
        ASSERT_EQ(decoded.size(), pixels.size());
        double worst = 0;
        for (std::uint32_t by = 0; by < h; by += 8)
            for (std::uint32_t bx = 0; bx < w; bx += 8)
                for (int c = 0; c < samples; ++c) {
                    double truth = 0, got = 0;
                    for (std::uint32_t y = by; y < by + 8; ++y)
                        for (std::uint32_t x = bx; x < bx + 8; ++x) {
                            const std::size_t i = (std::size_t(y) * w + x) * std::size_t(samples) + std::size_t(c);
                            truth += pixels[i];
                            got += decoded[i];
                        }
                    worst = std::max(worst, std::abs(got - truth) / 64.0);
                }
        EXPECT_LE(worst, 2.5);
    }
}

// Flat blocks 2 above and below mid-grey put the DC at exactly half of its
// step at quality 25 (32): libjpeg rounds such halves away from zero, to
// 132 and 124, and an exact DCT of a flat block lets ours do the same.
TEST(TiffJpegEncoder, HalfStepsRoundAwayFromZeroAsLibjpegDoes)
{
    std::vector<std::uint8_t> pixels(16 * 8);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = i % 16 < 8 ? 130 : 126;
    const auto ours = ourJpegAsLibtiffDecodes(pixels, 16, 8, 1, PHOTOMETRIC_MINISBLACK, 1, 25);
    const auto theirs = libtiffJpeg(pixels, 16, 8, 1, PHOTOMETRIC_MINISBLACK, 1, 25);
    ASSERT_EQ(theirs.size(), pixels.size());
    EXPECT_EQ(theirs[0], 132);
    EXPECT_EQ(theirs[8], 124);
    EXPECT_EQ(ours, theirs);
}

TEST(TiffJpegEncoder, PhotographReadsBackAbove34dB)
{
    std::uint32_t width = 0, height = 0;
    const std::vector<std::uint8_t> photo = samplePhoto(width, height);
    ASSERT_FALSE(photo.empty());
    const std::uint32_t rowsPerStrip = 64;
    QTemporaryDir dir;
    const QString path = dir.filePath("photo.tif");
    // The file: header, strips, then the directory (written with libtiff's
    // own raw strip writer so the layout is libtiff's).
    MemoryTiff m;
    setImage(*m.tiff, width, height, 3, 2);
    m->rowsPerStrip = rowsPerStrip;
    m->jpegQuality = 90;
    m->createWriteCodec(7);
    auto encoder = std::static_pointer_cast<TiffJpegEncoder>(m->getCodec());
    std::vector<QByteArray> strips;
    for (std::uint32_t y = 0; y < height; y += rowsPerStrip) {
        const std::uint32_t rows = std::min(rowsPerStrip, height - y);
        const qint64 start = m->pos();
        encoder->beginStrip(rows);
        m->codecWriteBytes(photo.data() + std::size_t(y) * width * 3, int(rows * width * 3));
        encoder->finish();
        strips.push_back(m.data.mid(int(start)));
    }
    {
        TIFF* t = TIFFOpen(path.toUtf8().constData(), "w");
        ASSERT_NE(t, nullptr);
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, width);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, height);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
        TIFFSetField(t, TIFFTAG_YCBCRSUBSAMPLING, 2, 2);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
        TIFFSetField(t, TIFFTAG_JPEGTABLES, std::uint32_t(m->jpegTables.size()), m->jpegTables.data());
        for (std::size_t i = 0; i < strips.size(); ++i)
            TIFFWriteRawStrip(t, std::uint32_t(i), strips[i].data(), strips[i].size());
        TIFFClose(t);
    }
    // libtiff's decoding (it may warn that strips end without EOI).
    TIFFSetWarningHandler(nullptr);
    TIFF* t = TIFFOpen(path.toUtf8().constData(), "r");
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    std::vector<std::uint8_t> decoded(photo.size());
    for (std::uint32_t y = 0; y < height; ++y)
        ASSERT_EQ(TIFFReadScanline(t, decoded.data() + std::size_t(y) * width * 3, y), 1) << y;
    TIFFClose(t);
    EXPECT_GT(psnr(photo, decoded), 34.0);

    // Our decoder over the same strips.
    MemoryTiff r;
    setImage(*r.tiff, width, height, 3, 2);
    r->photometric = 6;
    r->yCbCrSubSamplingH = r->yCbCrSubSamplingV = 2;
    r->rowsPerStrip = rowsPerStrip;
    std::vector<std::uint8_t> ours(photo.size());
    for (std::size_t i = 0; i < strips.size(); ++i) {
        r.load(strips[i]);
        TiffJpegCodec codec(r.tiff.get(), m->jpegTables);
        codec.reset();
        const std::uint32_t rows = std::min(rowsPerStrip, height - std::uint32_t(i) * rowsPerStrip);
        ASSERT_EQ(codec.readBytes(ours.data() + i * rowsPerStrip * width * 3, int(rows * width * 3)),
                  int(rows * width * 3));
    }
    EXPECT_GT(psnr(photo, ours), 34.0);
}

// Several strips (or tiles of the image's width) of one image, one after
// the other.
QByteArray encodeStrips(const std::vector<std::uint8_t>& pixels, std::uint32_t width, std::uint32_t height, int samples,
                        int colorModel, int quality, std::uint32_t rowsPerStrip, bool tiles)
{
    MemoryTiff m;
    setImage(*m.tiff, width, height, samples, colorModel);
    m->rowsPerStrip = rowsPerStrip;
    m->jpegQuality = std::uint32_t(quality);
    m->createWriteCodec(7);
    auto codec = std::static_pointer_cast<TiffJpegEncoder>(m->getCodec());
    const std::size_t rowBytes = std::size_t(width) * std::size_t(samples);
    for (std::uint32_t y = 0; y < height; y += rowsPerStrip) {
        const std::uint32_t rows = std::min(rowsPerStrip, height - y);
        if (tiles)
            codec->beginTile(width, rows);
        else
            codec->beginStrip(rows);
        m->codecWriteBytes(pixels.data() + y * rowBytes, int(rows * rowBytes));
        codec->finish();
    }
    return m.data;
}

TEST(TiffJpegEncoder, StreamsStayByteForByte)
{
    // Digests of the streams, coefficients rounded to nearest: noise (every
    // code length, stuffed bytes, no end of block), sparse spikes on a flat
    // ground (runs of 16 zeros and more), blocks of black and white (the
    // largest DC differences), several strips and tiles.
    auto image = [](int kind, std::uint32_t w, std::uint32_t h, int samples) {
        std::vector<std::uint8_t> v(std::size_t(w) * h * std::size_t(samples));
        std::uint32_t seed = 5;
        for (std::size_t i = 0; i < v.size(); ++i) {
            const std::size_t p = i / std::size_t(samples);
            const std::uint32_t x = std::uint32_t(p % w), y = std::uint32_t(p / w);
            seed = seed * 1103515245u + 12345u;
            if (kind == 0)
                v[i] = std::uint8_t(seed >> 24);
            else if (kind == 1)
                v[i] = (seed >> 20) % 97 == 0 ? 250 : std::uint8_t(90 + (x + y) / 16);
            else
                v[i] = ((x / 8 + y / 8) & 1) ? 255 : 0;
        }
        return v;
    };
    struct Case {
        int kind;
        std::uint32_t width, height;
        int samples, colorModel, quality;
        std::uint32_t rowsPerStrip;
        bool tiles;
        const char* md5;
    };
    const Case cases[] = {
        {0, 37, 29, 3, 2, 100, 16, false, "a4d06b47bf1531b904cec723dc4005ea"},
        {0, 64, 48, 3, 2, 90, 48, false, "f929e10995b1d5cd1e8c61c12dab5f08"},
        {1, 70, 40, 3, 2, 95, 16, false, "17ba493795b35c341e9d6113c90a3198"},
        {1, 70, 40, 1, 1, 100, 24, false, "0704b961c6b1f97cba013f1b0e3a73e3"},
        {2, 40, 40, 1, 1, 100, 40, false, "dc8cc7a868484ac3d2081fed61871ce3"},
        {2, 41, 33, 3, 2, 100, 32, true, "7222cb9412c032b22e9eca4302f4ec0d"},
        {0, 24, 24, 4, 3, 50, 8, false, "f7545367ed94bde4b387a0a7856fb302"},
        {1, 33, 17, 4, 3, 1, 17, true, "5499d958ab89a762ebd582b6a70d533f"},
        {0, 50, 30, 1, 1, 10, 8, false, "249390f863f92fcce507bc4511e48d50"},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = encodeStrips(image(c.kind, c.width, c.height, c.samples), c.width, c.height,
                                              c.samples, c.colorModel, c.quality, c.rowsPerStrip, c.tiles);
        EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString(), c.md5)
            << c.kind << " " << c.width << "x" << c.height << "x" << c.samples << " q" << c.quality;
    }
    // A photograph at the finest quantisation and at 90, where the least
    // change in the arithmetic shows; and as Lab, its samples coded as they are.
    std::uint32_t width = 0, height = 0;
    const std::vector<std::uint8_t> photo = samplePhoto(width, height);
    ASSERT_FALSE(photo.empty());
    const std::pair<int, int> photoCases[] = {{2, 100}, {2, 90}, {4, 100}};
    const char* photoMd5[] = {"d7fd4176141355cc33da75d45b01ed49", "f8e057cd9dd7a27e7737bb8e18c5fefd",
                              "d3d9a8d3e31df323461ceba54efd4253"};
    for (int i = 0; i < 3; ++i) {
        const QByteArray bytes = encodeStrips(photo, width, height, 3, photoCases[i].first, photoCases[i].second, 64,
                                              false);
        EXPECT_EQ(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString(), photoMd5[i]) << i;
    }
}

TEST(TiffJpegEncoder, RefusesFramesBeyond16Bits)
{
    MemoryTiff m;
    setImage(*m.tiff, 8, 8, 1, 1);
    m->createWriteCodec(7);
    auto encoder = std::static_pointer_cast<TiffJpegEncoder>(m->getCodec());
    EXPECT_THROW(encoder->beginStrip(65536), Orvik::Document::FileFormat::FileFormatError);
}

// A strip as the encoder wrote it before it rounded (its coefficients
// truncated toward zero): a 16 x 8 grey ramp with a step, at quality 50.
// Files holding such strips still read as they did, and as libtiff reads
// them; the encoder now writes other bytes for the same pixels.
TEST(TiffJpegEncoder, StripsWrittenBeforeRoundingStillRead)
{
    const QByteArray strip = QByteArray::fromHex("ffd8ffc0000b080008001001011100ffda0008010100003f00a9630f4ab9e29bf5b7f0"
                                                 "ec1a6ae0cb7472dfeca06ff1feb5ffd9");
    std::vector<std::uint8_t> pixels(16 * 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            pixels[std::size_t(y * 16 + x)] = std::uint8_t(60 + 9 * x + 4 * y + (x > 9 ? 70 : 0));
    EXPECT_NE(encodeStrip(pixels, 16, 8, 1, 1, 50).second, strip);

    MemoryTiff r;
    setImage(*r.tiff, 16, 8, 1, 1);
    const std::vector<std::uint8_t> tables = TiffJpegEncoder(r.tiff.get(), 50).makeJpegTables();
    r.load(strip);
    TiffJpegCodec codec(r.tiff.get(), tables);
    codec.reset();
    std::vector<std::uint8_t> ours(pixels.size());
    ASSERT_EQ(codec.readBytes(ours.data(), int(ours.size())), int(ours.size()));
    const std::vector<std::uint8_t> theirs = libtiffDecodesRaw(strip, tables, 16, 8, 1, PHOTOMETRIC_MINISBLACK, 1);
    ASSERT_EQ(theirs.size(), ours.size());
    EXPECT_LE(errors(ours, theirs).max, 1);
    EXPECT_EQ(QCryptographicHash::hash(toQ(ours), QCryptographicHash::Md5).toHex().toStdString(), "eb64525552e8f0cdf31f50b4e6928645");
}
