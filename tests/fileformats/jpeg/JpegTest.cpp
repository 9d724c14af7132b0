// JPEG reading and writing: decodes equal to djpeg's at every scale, the
// marker readers on hand-spliced segments, the metadata and previews of
// the format, our files read back by exiftool, and files cut short or
// claiming huge sizes.

#include "fileformats/bmp/RasterTestSupport.h"

#include "color/Profile.h"
#include "color/ProfileManager.h"
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "fileformats/BaseBehaviours.h"
#include "fileformats/DocumentList.h"
#include "fileformats/FileFormatManager.h"
#include "fileformats/jpeg/FileFormatJpeg.h"
#include "fileformats/jpeg/JpegFileStruct.h"
#include "fileformats/jpeg/RgbxScatter.h"
#include "fileformats/tags/TagsFileStruct.h"
#include "processing/simd/CpuLevel.h"
#include "storage/ProgressData.h"
#include "support/CancelAfter.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <map>
#include <vector>

using namespace RasterTest;

namespace JpegTesting {

// A JPEG made by libjpeg here: components 1, 3 or 4 (CMYK input stored as
// CMYK, or YCCK with ycck), a smooth pattern, optional segments after the
// header markers.
struct Make {
    // 48 is three 16-pixel blocks and 40 is two and a half, so with the default 2x2 luma sampling
    // the bottom block row of a default file is partly filled.
    int width = 48;
    int height = 40;
    // makeJpeg takes 1 as gray, 3 as RGB and any other number as CMYK. TwoComponentsAreUnsupported
    // therefore drives libjpeg by itself instead of asking for 2 here.
    int components = 3;
    // Use it only with components = 4: libjpeg converts to YCCK from CMYK input, and an RGB or
    // gray source would end in its error exit.
    bool ycck = false;
    // False puts the first component at 1x1. That gives 4:4:4 for RGB input, whose other two
    // components are 1x1 already; with ycck the black component would still keep its own 2x2.
    bool subsample = true;
    bool progressive = false;
    int quality = 90;
    // Marker code and payload, written in this order behind libjpeg's own header segments. The
    // payload excludes the two length bytes, so it can hold at most 65535 - 2 = 65533 bytes.
    std::vector<std::pair<int, QByteArray>> markers;
};

// Samples climb by 5 a column, 3 a row and 60 a component, and a checkerboard of 8-pixel squares
// adds 40. At y = 0, c = 0 column 7 gives 35 and column 8 gives 40 + 40 = 80. Sums past 255 wrap:
// column 60 gives 300 + 40 = 340, stored as 84. The result depends on the position alone, so two
// files of equal settings hold the same picture.
inline std::uint8_t patternAt(int x, int y, int c)
{
    return std::uint8_t((x * 5 + y * 3 + c * 60 + ((x / 8 + y / 8) % 2) * 40) & 0xFF);
}

// Runs libjpeg's compressor into a memory buffer and returns a copy of the result. There is no
// error result: the standard error handler prints its message and exits the process, so a bad
// combination in m ends the whole test program.
inline QByteArray makeJpeg(const Make& m)
{
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The error manager has to be in place before jpeg_create_compress, which can already report
    // errors and keeps this pointer while it clears the rest of the structure.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    // Starting from a null pointer and size 0 makes jpeg_mem_dest allocate the buffer and grow it
    // as needed. The caller owns that memory, hence the free() below, which jpeg_destroy_compress
    // does not do.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = JDIMENSION(m.width);
    info.image_height = JDIMENSION(m.height);
    info.input_components = m.components;
    info.in_color_space = m.components == 1 ? JCS_GRAYSCALE : m.components == 3 ? JCS_RGB : JCS_CMYK;
    // The defaults are derived from in_color_space, so that field is set before. The call also
    // resets colour space, tables and sampling, so the choices taken from m have to come after it.
    jpeg_set_defaults(&info);
    if (m.ycck)
        jpeg_set_colorspace(&info, JCS_YCCK);
    jpeg_set_quality(&info, m.quality, TRUE);
    // Stays behind the colour space call, which sets the sampling factors of the components anew
    // and would undo this.
    if (!m.subsample)
        info.comp_info[0].h_samp_factor = info.comp_info[0].v_samp_factor = 1;
    if (m.progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    // libjpeg accepts extra markers between jpeg_start_compress and the first scanline; earlier or
    // later calls are errors.
    for (const auto& [code, payload] : m.markers)
        jpeg_write_marker(&info, code, reinterpret_cast<const JOCTET*>(payload.constData()), unsigned(payload.size()));
    std::vector<JSAMPLE> row(std::size_t(m.width * m.components));
    for (int y = 0; y < m.height; ++y) {
        for (int x = 0; x < m.width; ++x)
            for (int c = 0; c < m.components; ++c)
                row[std::size_t(x * m.components + c)] = patternAt(x, y, c);
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    // Flushes the last coded bytes and the end marker. The variables out and size are final only
    // from here on, so the copy into bytes must not move up.
    jpeg_finish_compress(&info);
    QByteArray bytes(reinterpret_cast<const char*>(out), int(size));
    jpeg_destroy_compress(&info);
    free(out);
    return bytes;
}

// The marker segments of a file up to SOS: (code, payload).
inline std::vector<std::pair<int, QByteArray>> segments(const QByteArray& file)
{
    std::vector<std::pair<int, QByteArray>> out;
    // Starts behind the two bytes of the start-of-image marker, which has no length field.
    int at = 2;
    while (at + 4 <= file.size() && std::uint8_t(file[at]) == 0xFF) {
        const int code = std::uint8_t(file[at + 1]);
        // The length is stored high byte first and counts its own two bytes. A stored 16 thus
        // means 14 bytes of payload, and the next marker begins 18 bytes after this one.
        const int length = std::uint8_t(file[at + 2]) << 8 | std::uint8_t(file[at + 3]);
        out.emplace_back(code, file.mid(at + 4, length - 2));
        // Behind the scan header comes coded data without a length, so the walk cannot go on. The
        // scan header itself is in the list as the last entry.
        if (code == 0xDA)
            break;
        at += 2 + length;
    }
    return out;
}

// A null preview also turns off the request for one, so loads that don't look at the thumbnail
// don't ask for it.
inline Loaded loadJpeg(const QByteArray& file, QImage* preview = nullptr)
{
    return loadWith<FileFormatJpeg>(file, preview != nullptr, preview);
}

// Samples of channels ids of a plane, interleaved.
inline std::vector<std::uint8_t> samples(const PixelPlane& plane, const std::vector<int>& ids)
{
    // Rows are packed with no padding: the stride is width times the number of ids. Sample k of
    // pixel (x, y) is at (y * width + x) * ids.size() + k, which the comparisons with djpeg's
    // packed output rely on.
    std::vector<std::uint8_t> v(std::size_t(plane.width()) * std::size_t(plane.height()) * ids.size());
    tGetData(plane, plane.rect(), v.data(), unsigned(plane.width() * int(ids.size())), PixelFormat(ids, kTypeUInt8));
    return v;
}

// The pixel bytes of a binary PGM or PPM.
inline QByteArray pnmPixels(const QByteArray& pnm, int* width, int* height, int* channels)
{
    QList<QByteArray> fields;
    int at = 0;
    // Collects the four header fields: magic, width, height and largest value. It knows no comment
    // lines and takes samples as one byte each, which holds for the files djpeg gives these tests.
    // A header cut short leaves missing fields at 0 through value().
    while (fields.size() < 4 && at < pnm.size()) {
        while (at < pnm.size() && std::isspace(static_cast<unsigned char>(pnm[at])))
            ++at;
        const int start = at;
        while (at < pnm.size() && !std::isspace(static_cast<unsigned char>(pnm[at])))
            ++at;
        fields << pnm.mid(start, at - start);
    }
    // Exactly one blank ends the header. Skipping more would eat pixels whose value happens to be
    // a blank's, such as 10 or 32. In "P6\n61 37\n255\n" the loop stops at index 12 and the pixels
    // begin at 13.
    ++at;
    *channels = fields.value(0) == "P5" ? 1 : 3;
    *width = fields.value(1).toInt();
    *height = fields.value(2).toInt();
    return pnm.mid(at);
}

// What saveJpeg hands back. The bytes are filled in after a failed save as well, so look at ok
// before using them.
struct Saved {
    bool ok = false;
    QString error;
    QByteArray bytes;
};

struct SaveWith {
    int quality = 90;
    bool profile = true;
    bool exif = true;
    // Left null, the save has no Exif, XMP or IPTC segment at all, as MarkersOfGrayRgbAndCmyk
    // expects. An empty object from newMeta() is different: the file then gets an Exif segment
    // with the entries the format makes itself.
    Orvik::Document::MetaData::ptr_t meta{};
};

// Saves into memory through the format's own options object. The colour model number follows the
// plane's channels: gray is 1, cyan means CMYK and 3, anything else is passed as 2 for RGB. The
// error text is copied out because the format object ends with this call.
inline Saved saveJpeg(const PixelPlane& plane, const SaveWith& s = {})
{
    FileFormatJpeg format;
    const int model = plane.hasChannel(kChGray) ? 1 : plane.hasChannel(kChCyan) ? 3 : 2;
    SaveOptionsRef o = format.CreateSaveOptions(model, kTypeUInt8, plane.size(), FeatureProfile | FeatureExif, 0,
                                                QStringLiteral("JpegTest"));
    auto* jpeg = dynamic_cast<FileSaveOptionsJpeg*>(o.data());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    jpeg->m_Plane = plane;
    jpeg->m_pDevice = &buffer;
    jpeg->m_Quality = s.quality;
    jpeg->setUsedProfile(s.profile);
    jpeg->setUsedExif(s.exif);
    jpeg->m_MetaData = s.meta;
    Saved out;
    out.ok = format.Save(jpeg, nullptr);
    out.error = format.m_LastError;
    out.bytes = buffer.data();
    return out;
}

// The length is given apart because segment identifiers contain zero bytes, at which a plain C
// string would end. "ICC_PROFILE\0" needs 12, its zero included.
inline QByteArray segment(const char* id, int idLength, const QByteArray& rest)
{
    return QByteArray(id, idLength) + rest;
}

// Sequence numbers count from 1, and number and count take one byte each. Twelve bytes of
// identifier plus these two make the 14 bytes that ProfileChunksAndPhotoshopSegment subtracts.
// Tests pass bad numbers on purpose.
inline QByteArray iccChunk(int sequence, int count, const QByteArray& data)
{
    return segment("ICC_PROFILE\0", 12, QByteArray(1, char(sequence)) + QByteArray(1, char(count)) + data);
}

inline Orvik::Document::MetaData::ptr_t newMeta()
{
    return Orvik::Document::MetaData::ptr_t(new Orvik::Document::MetaData);
}

// The pointer comes by reference since detach() acts on the caller's own pointer; with a copy the
// new value could end up in an object the caller does not hold.
inline void setMetaValue(Orvik::Document::MetaData::ptr_t& meta, const char* section, const char* key,
                         const QVariant& value)
{
    meta.detach()->SectionForEdit(section).detach()->SetValue(key, value);
}

} // namespace JpegTesting

using namespace JpegTesting;

namespace {

// Our decode of file (also at path) at 1/scale, and djpeg's samples of it.
struct BesideDjpeg {
    PixelPlane plane;
    QByteArray expected;
    int w = 0, h = 0, channels = 0;
};

// Fills d step by step and returns at the first failed ASSERT, leaving d half filled. An ASSERT
// ends only this function, so callers test HasFatalFailure() before they touch d.
void decodeBesideDjpeg(const QByteArray& file, const QString& path, int scale, BesideDjpeg& d)
{
    QByteArray pnm;
    ASSERT_TRUE(runTool("djpeg", {"-pnm", "-scale", QString("1/%1").arg(scale), path}, &pnm));
    d.expected = pnmPixels(pnm, &d.w, &d.h, &d.channels);
    QBuffer device;
    device.setData(file);
    device.open(QIODevice::ReadOnly);
    JpegFileStruct jpeg(&device);
    ASSERT_EQ(jpeg.readHeader(true, false), 1);
    jpeg.readImage(d.plane, scale, false, 1, nullptr);
    // Reduced sizes round up, so 61 x 37 at 1/8 has to come out as 8 x 5 from both decoders. Equal
    // sizes are also what makes the later comparison by byte position meaningful.
    ASSERT_EQ(d.plane.width(), d.w);
    ASSERT_EQ(d.plane.height(), d.h);
}

// The grey or RGB samples of our decode equal djpeg's.
void expectDjpegSamples(const BesideDjpeg& d)
{
    // The ids are listed in the sample order of PGM and PPM, so both byte arrays have one layout.
    // The plane's alpha, which djpeg has no counterpart for, is left out.
    const std::vector<std::uint8_t> ours =
        samples(d.plane, d.channels == 1 ? std::vector<int>{kChGray} : std::vector<int>{kChRed, kChGreen, kChBlue});
    ASSERT_EQ(QByteArray(reinterpret_cast<const char*>(ours.data()), int(ours.size())), d.expected);
}

void expectDjpegsDecode(const QByteArray& file, const QString& path, int scale)
{
    BesideDjpeg d;
    decodeBesideDjpeg(file, path, scale, d);
    // After a failed decode the plane may be empty or of another size, and comparing it would only
    // bury the real message under a second one.
    if (!::testing::Test::HasFatalFailure())
        expectDjpegSamples(d);
}

} // namespace

// ImageMagick's files and our YCCK file decode as djpeg decodes them, at
// every scale; CMYK samples are the inverse of the stored ones (djpeg
// shows CMYK as RGB = stored C x stored K / 255).
TEST(JpegDecode, EqualsDjpegAtEveryScale)
{
    QTemporaryDir dir;
    auto path = [&](const QString& name) { return dir.filePath(name); };
    // The fixed seed makes the picture the same on each run. 61 and 37 are multiples of neither 8
    // nor 16, so the right and bottom blocks are partial at full and at reduced size.
    ASSERT_TRUE(runTool("convert", {"-seed", "5", "-size", "61x37", "plasma:", "-depth", "8", path("src.ppm")}));
    struct Case {
        const char* name;
        QStringList args;
    } made[] = {
        {"grey.jpg", {"-colorspace", "Gray"}},
        {"rgb420.jpg", {"-sampling-factor", "2x2,1x1,1x1"}},
        {"rgb444.jpg", {"-sampling-factor", "1x1,1x1,1x1"}},
        {"cmyk.jpg", {"-colorspace", "CMYK"}},
    };
    for (const Case& c : made)
        ASSERT_TRUE(runTool("convert", QStringList{path("src.ppm")} + c.args + QStringList{"-quality", "85", path(c.name)}));
    Make ycck;
    ycck.width = 61;
    ycck.height = 37;
    ycck.components = 4;
    ycck.ycck = true;
    ASSERT_TRUE(OrvikTest::writeFileBytes(path("ycck.jpg"), makeJpeg(ycck)));

    for (const char* name : {"grey.jpg", "rgb420.jpg", "rgb444.jpg", "cmyk.jpg", "ycck.jpg"}) {
        const QByteArray file = OrvikTest::fileBytes(path(name));
        for (int scale : {1, 2, 4, 8}) {
            SCOPED_TRACE(std::string(name) + " 1/" + std::to_string(scale));
            BesideDjpeg d;
            decodeBesideDjpeg(file, path(name), scale, d);
            // The helper's ASSERTs leave the helper only. Without this check the loop would go on
            // with an unfilled d.
            ASSERT_FALSE(HasFatalFailure());
            // The choice goes by our plane, not by d.channels: djpeg writes CMYK and YCCK files as
            // PPM, so its channel count is 3 for them too.
            if (!d.plane.hasChannel(kChCyan)) {
                expectDjpegSamples(d);
                continue;
            }
            const QByteArray& expected = d.expected;
            const int w = d.w, h = d.h;
            const std::vector<std::uint8_t> ink = samples(d.plane, {kChCyan, kChMagenta, kChYellow, kChBlack});
            for (std::size_t i = 0; i < std::size_t(w * h); ++i) {
                // Undoes the inversion of the reader to get the stored black back; the colour inks
                // below are treated the same way.
                const int k = 255 - ink[4 * i + 3];
                for (int c = 0; c < 3; ++c) {
                    const int stored = 255 - ink[4 * i + std::size_t(c)];
                    // Rounded to the nearest value, as an exact match is asked for. Cyan ink 55 is
                    // stored as 200 and black ink 127 as 128: 200 x 128 / 255 = 100.39, which
                    // gives 100.
                    const int rgb = int(double(stored) * double(k) / 255.0 + 0.5);
                    ASSERT_EQ(rgb, std::uint8_t(expected[int(3 * i) + c])) << "pixel " << i;
                }
            }
        }
    }
}

// RGB files spanning several tiles with partial edge tiles, 4:2:0 and
// 4:4:4, whole and reduced, decode as djpeg decodes them.
TEST(JpegDecode, RgbAcrossTilesEqualsDjpeg)
{
    QTemporaryDir dir;
    for (bool subsample : {true, false}) {
        Make m;
        // Against tiles of 64 pixels the width is 3 x 64 + 11 and the height 2 x 64 + 13. At 1/2
        // the image is 102 x 71, that is 64 + 38 by 64 + 7, so partial tiles remain at both edges.
        m.width = 203;
        m.height = 141;
        m.subsample = subsample;
        const QByteArray file = makeJpeg(m);
        const QString path = dir.filePath(subsample ? "420.jpg" : "444.jpg");
        ASSERT_TRUE(OrvikTest::writeFileBytes(path, file));
        for (int scale : {1, 2}) {
            SCOPED_TRACE(std::string(subsample ? "420" : "444") + " 1/" + std::to_string(scale));
            expectDjpegsDecode(file, path, scale);
        }
    }
}

// Noisy files of several input buffers' worth of coded data, 4:2:0 and
// 4:4:4, decode as djpeg decodes them across every refill.
TEST(JpegDecode, FilesOfManyInputBuffersEqualDjpeg)
{
    QTemporaryDir dir;
    const QString src = dir.filePath("src.ppm");
    // Random noise hardly compresses. A smooth picture of this size might fit into a buffer or two
    // and would never exercise the refills.
    ASSERT_TRUE(runTool("convert", {"-seed", "5", "-size", "480x360", "plasma:", "+noise", "Random", "-depth", "8", src}));
    for (const char* sampling : {"2x2,1x1,1x1", "1x1,1x1,1x1"}) {
        SCOPED_TRACE(sampling);
        const QString path = dir.filePath("noise.jpg");
        ASSERT_TRUE(runTool("convert", {src, "-sampling-factor", sampling, "-quality", "90", path}));
        const QByteArray file = OrvikTest::fileBytes(path);
        // Guards the test's own premise: with more than two buffers of data the source has to be
        // refilled while the image is being decoded.
        ASSERT_GT(file.size(), 2 * MyJpegSourceMgr::kBufferSize);
        expectDjpegsDecode(file, path, 1);
    }
}

// RGBX rows spread into tiles of whole, odd and one-pixel widths: every
// colour sample lands at its pixel in its tile row and nothing past a
// tile's width is touched, on the SSE2 and AVX2 paths.
TEST(JpegRgbxScatter, ColourSamplesReachTheirTileRows)
{
    // The widths add up to 174 pixels. They mix a full 64-pixel tile, odd widths on both sides of
    // 32 and a single pixel, so wide steps and their leftovers are both taken.
    const int widths[] = {64, 45, 31, 33, 1};
    const int count = int(std::size(widths));
    constexpr int kRows = 3;
    int total = 0;
    for (int w : widths)
        total += w;
    // Twelve bytes of padding follow the 174 x 4 = 696 of pixels, making a stride of 708. A
    // scatter that took rows as contiguous would read the wrong bytes from row 1 on.
    const std::size_t stride = std::size_t(total) * 4 + 12;
    std::vector<std::uint8_t> src(stride * kRows);
    // The term i / 251 shifts the sequence slowly. With i * 7 alone the bytes would repeat every
    // 256, and a sample taken from 256 bytes away would pass unnoticed.
    for (std::size_t i = 0; i < src.size(); ++i)
        src[i] = std::uint8_t(i * 7 + i / 251);
    // One lane holds one sample of one tile: three rows at a fixed pitch of 64 bytes, whatever the
    // tile's real width. The alignment is carried over to the vector's elements.
    struct alignas(64) Lane {
        std::uint8_t bytes[64 * kRows];
    };
    for (int avx2 : {0, 1}) {
        SCOPED_TRACE("avx2 " + std::to_string(avx2));
        // Four lanes belong to a tile, at 4k to 4k + 3. The first three get red, green and blue
        // and are checked below; nothing is claimed about the fourth.
        std::vector<Lane> lanes(std::size_t(4 * count));
        std::vector<std::uint8_t*> dst;
        for (Lane& l : lanes) {
            // A marker value to tell untouched bytes from written ones: columns at or past the
            // tile's width must still hold it after the call.
            std::memset(l.bytes, 0xA5, sizeof l.bytes);
            dst.push_back(l.bytes);
        }
        // The override is global state. It is set back to -1 right after the call and ahead of the
        // ASSERTs, which may leave the test early and would otherwise pass the forced setting on
        // to later tests.
        Orvik::DataStorage::Simd::setAvx2Override(avx2);
        scatterRgbxRows(src.data(), stride, dst.data(), widths, count, kRows);
        Orvik::DataStorage::Simd::setAvx2Override(-1);
        int first = 0;
        for (int k = 0; k < count; ++k) {
            for (int c = 0; c < 3; ++c)
                for (int y = 0; y < kRows; ++y)
                    for (int x = 0; x < 64; ++x) {
                        // The variable first is the tile's starting pixel in the row. Tile 2
                        // starts at 64 + 45 = 109, so its column 3, row 1, sample 1 comes from
                        // byte 708 + 112 x 4 + 1 = 1157.
                        const std::uint8_t want =
                            x < widths[k] ? src[std::size_t(y) * stride + std::size_t(first + x) * 4 + std::size_t(c)]
                                          : std::uint8_t(0xA5);
                        ASSERT_EQ(lanes[std::size_t(4 * k + c)].bytes[y * 64 + x], want)
                            << "tile " << k << " sample " << c << " at " << x << "," << y;
                    }
            first += widths[k];
        }
    }
}

// cjpeg's 4:2:2, 4:4:0 and 4:1:1 sampling, progressive, arithmetic-coded,
// restart-interval, grey and RGB files, a pixel wide or high or several
// tiles large, decode as djpeg decodes them at every scale.
TEST(JpegDecode, CjpegVariantsEqualDjpegAtEveryScale)
{
    QTemporaryDir dir;
    const QStringList variants[] = {
        {"-sample", "2x1"},
        {"-sample", "1x2"},
        {"-sample", "4x1"},
        {"-progressive", "-sample", "2x2"},
        {"-arithmetic"},
        {"-arithmetic", "-progressive", "-sample", "2x1"},
        {"-restart", "1"},
        {"-grayscale", "-progressive", "-restart", "1"},
        {"-rgb"},
    };
    // One pixel wide and one pixel high leave almost nothing of a block in that direction, and at
    // 1/8 they must still give one pixel. The largest size comes last, so src.ppm holds it when
    // the loop ends and the code below uses it again.
    for (const char* size : {"1x17", "17x1", "203x141"}) {
        const QString src = dir.filePath("src.ppm"), path = dir.filePath("v.jpg");
        ASSERT_TRUE(runTool("convert", {"-seed", "5", "-size", size, "plasma:", "-depth", "8", src}));
        for (const QStringList& args : variants) {
            QByteArray file;
            ASSERT_TRUE(runTool("cjpeg", args + QStringList{src}, &file));
            ASSERT_TRUE(OrvikTest::writeFileBytes(path, file));
            for (int scale : {1, 2, 4, 8}) {
                SCOPED_TRACE(args.join(' ').toStdString() + " " + size + " 1/" + std::to_string(scale));
                expectDjpegsDecode(file, path, scale);
            }
        }
    }
    // 12-bit and lossless frames fail with the library's message.
    QByteArray base;
    ASSERT_TRUE(runTool("cjpeg", {dir.filePath("src.ppm")}, &base));
    // Finds the baseline frame header. Counted from its marker, bytes 2 and 3 are the length and
    // byte 4 is the precision, which is why the edits below touch sof + 1 for the frame type and
    // sof + 4 for the bits.
    const int sof = base.indexOf("\xFF\xC0");
    ASSERT_GT(sof, 0);
    QByteArray twelve = base, lossless = base;
    twelve[sof + 1] = char(0xC1);
    twelve[sof + 4] = char(12);
    lossless[sof + 1] = char(0xC3);
    // Only the frame header was changed, so the message has to come from reading that header. The
    // library's text must reach the caller through the format's last error rather than be swapped
    // for a general one.
    for (const auto& [file, text] : {std::pair{twelve, "precision 12"}, std::pair{lossless, "SOF type 0xc3"}}) {
        const Loaded l = loadJpeg(file);
        EXPECT_FALSE(l.ok);
        EXPECT_TRUE(l.error.contains(text)) << l.error.toStdString();
    }
}

// A file several tiles wide cut inside a tile row: the rows before the cut
// are the whole file's, every row from it on is opaque black, even where
// the plane's memory last held other pixels.
// Gray and CMYK go row by row, not through the RGB tiles: cut in the
// middle, they too keep the rows before the cut and end in black.
TEST(JpegRead, CutGrayAndCmykKeepTheirRowsAndEndBlack)
{
    // Black differs by model: sample 0 for gray, but no colour and full black ink for CMYK, since
    // the plane holds inks. Filling a CMYK plane with zeros would give white paper instead.
    const struct {
        int components;
        std::vector<int> ids;
        std::vector<std::uint8_t> black;
    } cases[] = {
        {1, {kChGray}, {0}},
        {4, {kChCyan, kChMagenta, kChYellow, kChBlack}, {0, 0, 0, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.components);
        Make m;
        m.width = 64;
        m.height = 256;
        m.components = c.components;
        m.subsample = false;
        const QByteArray whole = makeJpeg(m);
        const Loaded full = loadJpeg(whole);
        ASSERT_TRUE(full.ok);
        // Half of the bytes do not mean exactly half of the rows. The checks below therefore keep
        // away from the cut and look at the first and the last 32 of the 256 rows.
        const Loaded cut = loadJpeg(whole.left(whole.size() / 2));
        ASSERT_TRUE(cut.ok) << cut.error.toStdString();
        EXPECT_TRUE(metaValue(cut, "/TMP/FileHints", "Truncated").toBool());
        const std::vector<std::uint8_t> a = samples(full.plane, c.ids), b = samples(cut.plane, c.ids);
        ASSERT_EQ(a.size(), b.size());
        const std::size_t row = 64 * c.ids.size();
        EXPECT_TRUE(std::equal(b.begin(), b.begin() + std::ptrdiff_t(row * 32), a.begin()));
        // The start is a whole number of rows, so i modulo the number of ids names the channel:
        // for CMYK every fourth sample must be 255 and the others 0.
        for (std::size_t i = b.size() - row * 32; i < b.size(); ++i)
            ASSERT_EQ(b[i], c.black[i % c.ids.size()]) << "row " << i / row;
    }
}

// Which row a cut falls on depends on the coded data, so the test tries cuts from 30 percent
// upwards in steps of 3 until one lies inside a tile row. For each it finds the first row that
// differs from the whole file's and wants opaque black from there to the end.
TEST(JpegRead, CutInsideATileRowLeavesTheRestBlack)
{
    Make m;
    m.width = 150;
    m.height = 256;
    m.subsample = false;
    const QByteArray whole = makeJpeg(m);
    const std::size_t rowBytes = 150 * 4;
    const Loaded full = loadJpeg(whole);
    ASSERT_TRUE(full.ok);
    const std::vector<std::uint8_t> a = samples(full.plane, {kChRed, kChGreen, kChBlue, kChAlpha});
    bool inside = false;
    for (int percent = 30; percent < 90 && !inside; percent += 3) {
        SCOPED_TRACE(percent);
        // Freed just before the cut file's load takes its tiles.
        ASSERT_TRUE(loadJpeg(whole).ok);
        // The division is a whole number one: 30 percent of 10001 bytes keeps 3000.
        const Loaded cut = loadJpeg(whole.left(whole.size() * percent / 100));
        ASSERT_TRUE(cut.ok) << cut.error.toStdString();
        EXPECT_TRUE(metaValue(cut, "/TMP/FileHints", "Truncated").toBool());
        const std::vector<std::uint8_t> b = samples(cut.plane, {kChRed, kChGreen, kChBlue, kChAlpha});
        ASSERT_EQ(a.size(), b.size());
        std::size_t first = 0;
        // Counts the rows that equal the whole file's. The loop stops at the first that does not,
        // and the two ASSERTs below make sure that the cut kept some rows and lost some.
        while (first < 256 && std::equal(b.begin() + std::ptrdiff_t(first * rowBytes),
                                         b.begin() + std::ptrdiff_t((first + 1) * rowBytes),
                                         a.begin() + std::ptrdiff_t(first * rowBytes)))
            ++first;
        ASSERT_GT(first, 0u);
        ASSERT_LT(first, 256u);
        // A row number that is no multiple of 64 means the cut fell within a row of tiles, the
        // case the test is for. A first of 128 would sit exactly on a tile boundary and let the
        // search continue.
        inside = inside || first % 64 != 0;
        for (std::size_t i = first * rowBytes; i < b.size(); ++i)
            ASSERT_EQ(b[i], i % 4 == 3 ? 255 : 0) << "row " << i / rowBytes;
    }
    // Without this the test could pass with every cut on a tile boundary and never have tried its
    // real case.
    EXPECT_TRUE(inside);
}

// Feeds the marker readers repeated, misnumbered, near-miss and foreign segments and looks at what
// the source manager kept. It then decodes, reads the header again and decodes once more, to show
// that a second pass neither doubles the lists nor changes the pixels.
TEST(JpegMarkers, ProfileChunksExifXmpIptcAndComments)
{
    const QByteArray xmpId("http://ns.adobe.com/xap/1.0/\0", 29);
    QByteArray offByOne = xmpId;
    // Changes the last character before the terminating zero. Length and zero stay right, so a
    // reader that compares only part of the identifier would take this segment for XMP.
    offByOne[27] = '0';
    auto photoshop = [](std::uint16_t firstResource) {
        QByteArray p("Photoshop 3.0\0", 14);
        // Writes a resource with an empty name, which takes two zero bytes, and a four-byte size
        // whose upper half is zero. Data is not padded here, so it must be of even length, as the
        // 8 bytes below are.
        auto resource = [&](std::uint16_t id, const QByteArray& data) {
            p.append("8BIM").append(char(id >> 8)).append(char(id)).append('\0').append('\0');
            p.append('\0').append('\0').append(char(data.size() >> 8)).append(char(data.size()));
            p.append(data);
        };
        resource(firstResource, QByteArray("\x1C\x02\x78\x00\x03" "abc", 8));
        resource(0x0404, QByteArray("\x1C\x02\x78\x00\x03" "xyz", 8));
        return p;
    };
    Make m;
    // The first chunk sets the count to 2. Number 1 is accepted although it claims 3, while 0 and
    // 3 lie outside 1 to 2 and are dropped. The chunks also arrive in reverse, so the reader has
    // to place them by number to give "AA" before "BB".
    m.markers = {
        {JPEG_APP0 + 2, iccChunk(2, 2, "BB")},
        {JPEG_APP0 + 2, iccChunk(1, 3, "AA")}, // the count of the first chunk seen holds
        {JPEG_APP0 + 2, iccChunk(0, 2, "zero")},
        {JPEG_APP0 + 2, iccChunk(3, 2, "past")},
        {JPEG_APP0 + 1, segment("Exif\0\0", 6, "first")},
        {JPEG_APP0 + 1, segment("Exif\0\0", 6, "second")},
        {JPEG_APP0 + 1, xmpId + "<packet/>"},
        {JPEG_APP0 + 1, offByOne + "<other/>"},
        // The identifier without its terminating zero is no XMP segment.
        {JPEG_APP0 + 1, QByteArray("http://ns.adobe.com/xap/1.0/", 28)},
        // Segments of other kinds (a camera's multi-picture index, a
        // vendor's APP1) are passed over whole, bytes that look like
        // markers included.
        {JPEG_APP0 + 2, segment("MPF\0", 4, QByteArray("II*\0\0\0\0\x08\xFF\xFE\x00\x03z", 13) + QByteArray(8, 'm'))},
        {JPEG_APP0 + 1, segment("FLIR\0", 5, QByteArray("\x01\xFF\xFE\x00\x03z", 6) + QByteArray(12, 'f'))},
        {JPEG_APP0 + 13, photoshop(0x0404)},
        {JPEG_APP0 + 13, photoshop(0x0405)},
        {JPEG_COM, "x"},
        {JPEG_COM, ""},
    };
    QByteArray file = makeJpeg(m);
    // The buffer works on the local array without owning it, so the array has to outlive both the
    // device and the reader.
    QBuffer device(&file);
    device.open(QIODevice::ReadOnly);
    JpegFileStruct jpeg(&device);
    ASSERT_EQ(jpeg.readHeader(true, true), 1);
    const MyJpegSourceMgr& s = *jpeg.sourceManager;
    ASSERT_EQ(s.iccChunks.size(), 2u);
    EXPECT_EQ(s.iccChunks[0], "AA");
    EXPECT_EQ(s.iccChunks[1], "BB");
    // Of several Exif segments the last one stays.
    EXPECT_EQ(s.exifData, "second");
    EXPECT_EQ(s.xmpData, "<packet/>");
    // The second segment holds IPTC after another resource: it replaces the first.
    EXPECT_EQ(s.iptcData, QByteArray("\x1C\x02\x78\x00\x03" "xyz", 8));
    // Comments keep their file order, and an empty one still counts as a comment.
    ASSERT_EQ(s.comments.size(), 2u);
    EXPECT_EQ(s.comments[0], "x");
    EXPECT_EQ(s.comments[1], "");

    // A second header read starts again at the first byte.
    PixelPlane plane;
    // Decoding moves the device to the end of the image, so the next header read has to go back by
    // itself. That it works on fresh lists shows in the two comments, which would otherwise be
    // four.
    jpeg.readImage(plane, 1, false, 1, nullptr);
    ASSERT_EQ(jpeg.readHeader(true, true), 1);
    EXPECT_EQ(jpeg.sourceManager->iccChunks[0], "AA");
    EXPECT_EQ(jpeg.sourceManager->comments.size(), 2u);
    PixelPlane again;
    jpeg.readImage(again, 1, false, 1, nullptr);
    EXPECT_EQ(samples(again, {kChRed, kChGreen, kChBlue}), samples(plane, {kChRed, kChGreen, kChBlue}));
}

// Photoshop, and programs that copy its resources into JPEG files, put
// the IPTC record after others (resolution, profile, ...): the caption we
// load, and the one exiftool reads from our save, is the one exiftool reads
// from the file.
TEST(JpegMarkers, IptcAmongOtherPhotoshopResources)
{
    struct Resource {
        std::uint16_t id;
        QByteArray name;
        QByteArray data;
    };
    // One caption entry with its length in the last of five header bytes, so captions must stay
    // under 256 characters. "padded" gives 5 + 6 = 11 bytes, an odd size that needs a filling byte
    // behind it.
    auto iptc = [](const QByteArray& caption) {
        return QByteArray("\x1C\x02\x78\x00", 4) + char(caption.size()) + caption;
    };
    const QByteArray resolution("\x00\x48\x00\x00\x00\x01\x00\x01\x00\x48\x00\x00\x00\x01\x00\x01", 16);
    // Where a case has the 0x0404 resource it is the last one; the check of exiftool's answer
    // below looks at the last resource only and depends on that.
    const struct {
        const char* name;
        std::vector<Resource> resources;
    } cases[] = {
        {"iptc alone", {{0x0404, "", iptc("alone")}}},
        {"after resolution", {{0x03ED, "", resolution}, {0x0404, "", iptc("after resolution")}}},
        {"after odd data and names", {{0x0406, "ab", QByteArray(33, 'q')}, {0x040F, "abc", QByteArray(7, 'p')},
                                      {0x0404, "x", iptc("padded")}}},
        {"no iptc", {{0x03ED, "", resolution}, {0x0425, "", QByteArray(16, 'd')}}},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray payload("Photoshop 3.0\0", 14);
        for (const Resource& r : c.resources) {
            payload.append("8BIM").append(char(r.id >> 8)).append(char(r.id & 0xFF));
            // The name is a length byte and its characters, filled up to an even total. "ab" takes
            // 3 bytes and gets a zero, "abc" takes 4 and gets none, and an empty name becomes two
            // zeros.
            payload.append(char(r.name.size())).append(r.name);
            if (r.name.size() % 2 == 0)
                payload.append('\0');
            // The size is the true one, without the filling byte: 33 bytes of data are announced
            // as 33 but take 34. A reader that steps by the size alone misses the next resource.
            const int n = r.data.size();
            payload.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
            payload.append(r.data);
            if (n % 2)
                payload.append('\0');
        }
        Make m;
        m.markers = {{JPEG_APP0 + 13, payload}};
        const QString path = dir.filePath("in.jpg");
        ASSERT_TRUE(OrvikTest::writeFileBytes(path, makeJpeg(m)));
        const QString expected = exiftoolReport(path, {"-s3", "-IPTC:Caption-Abstract"});
        // Checks the hand-made file before it serves as a reference: exiftool must find a caption
        // exactly when the case has one. Otherwise two empty strings could agree by mistake.
        ASSERT_EQ(expected.isEmpty(), c.resources.back().id != 0x0404);
        const Loaded l = loadJpeg(OrvikTest::fileBytes(path));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        EXPECT_EQ(metaValue(l, "/IPTC", "Caption").toString(), expected);
        SaveWith with;
        with.meta = l.meta;
        const Saved saved = saveJpeg(l.plane, with);
        ASSERT_TRUE(saved.ok) << saved.error.toStdString();
        const QString out = dir.filePath("out.jpg");
        ASSERT_TRUE(OrvikTest::writeFileBytes(out, saved.bytes));
        EXPECT_EQ(exiftoolReport(out, {"-s3", "-IPTC:Caption-Abstract"}), expected);
    }
}

// Decodes an image that lies inside a larger file, 100 bytes in, through a parent reader. The
// parent must end up right behind the end marker, however far the source manager has read ahead
// into the bytes that follow.
TEST(JpegMarkers, WindowedDecodeLeavesParentAfterEndOfImage)
{
    const QByteArray jpegBytes = makeJpeg({});
    QByteArray outer = QByteArray(100, 'p') + jpegBytes + QByteArray("tail");
    QBuffer device(&outer);
    device.open(QIODevice::ReadOnly);
    BaseReadWrite parent(&device, kByteOrderMM);
    PixelPlane plane;
    {
        // The reader lives in its own block, so the parent's position is checked after it is gone
        // and any repositioning on its end is included.
        JpegFileStruct jpeg(parent, 100);
        ASSERT_EQ(jpeg.readHeader(true, false), 1);
        jpeg.readImage(plane, 1, false, 1, nullptr);
    }
    EXPECT_EQ(plane.width(), 48);
    EXPECT_EQ(parent.pos(), 100 + jpegBytes.size());
}

TEST(JpegMarkers, TwoComponentsAreUnsupported)
{
    // A frame of two components: change the component count of a gray
    // file's frame is not enough, so libjpeg writes one itself.
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = 8;
    info.image_height = 8;
    info.input_components = 2;
    // With an unknown colour space libjpeg stores the input components as they are, without
    // conversion, so the frame really has two.
    info.in_color_space = JCS_UNKNOWN;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(16, 100);
    for (int y = 0; y < 8; ++y) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    const QByteArray file(reinterpret_cast<const char*>(out), int(size));
    jpeg_destroy_compress(&info);
    free(out);
    const Loaded l = loadJpeg(file);
    EXPECT_FALSE(l.ok);
    // libjpeg itself can read this file; the refusal comes from our reader, which has no colour
    // model for two components.
    EXPECT_EQ(l.error, "Unsupported color space!");
}

// Orientation 6 on a 4000 x 3000 file, texts, resolutions, thumbnails.
TEST(JpegRead, OrientationResolutionTextsAndThumbnails)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("o.jpg");
    Make big;
    big.width = 4000;
    big.height = 3000;
    big.quality = 50;
    ASSERT_TRUE(OrvikTest::writeFileBytes(path, makeJpeg(big)));
    Make thumb;
    thumb.width = 160;
    thumb.height = 120;
    ASSERT_TRUE(OrvikTest::writeFileBytes(dir.filePath("t.jpg"), makeJpeg(thumb)));
    QByteArray out;
    // The # makes exiftool take 6 as the raw number. The unit "none" is Exif's 1, and the blanks
    // around the make are there to see them trimmed on load.
    ASSERT_TRUE(runTool("exiftool", {"-q", "-overwrite_original", "-Orientation#=6", "-Make=  Cam Maker  ",
                                     "-XResolution=300", "-YResolution=300", "-ResolutionUnit=none",
                                     "-ThumbnailImage<=" + dir.filePath("t.jpg"), path},
                        &out))
        << out.constData();
    const QByteArray file = OrvikTest::fileBytes(path);

    FileFormatJpeg format;
    QBuffer device;
    device.setData(file);
    ImageInfo info;
    ASSERT_TRUE(format.GetImageInfo(&device, &info, nullptr));
    // Orientation 6 is a quarter turn, so the description gives the sides swapped: 4000 x 3000 is
    // told as 3000 x 4000.
    EXPECT_EQ(info.width, 3000u);
    EXPECT_EQ(info.height, 4000);
    EXPECT_EQ(info.colorModel, 2u);
    // Unlike the description, this list gives sizes as stored, before turning. The pictures loaded
    // from them are upright, as the next check shows with 120 x 160.
    const QList<QSize> sizes = format.GetThumbnailSizes(&device);
    ASSERT_EQ(sizes.size(), 2);
    EXPECT_EQ(sizes[0], QSize(4000, 3000));
    EXPECT_EQ(sizes[1], QSize(160, 120));

    // The 160-pixel thumbnail serves s = 160, turned; the preview needs 256.
    QImage small;
    ASSERT_TRUE(format.LoadThumbnail(&device, &small, 160, nullptr));
    EXPECT_EQ(small.size(), QSize(120, 160));

    QImage preview;
    const Loaded l = loadJpeg(file, &preview);
    ASSERT_TRUE(l.ok) << l.error.toStdString();
    EXPECT_EQ(l.plane.width(), 3000);
    EXPECT_EQ(l.plane.height(), 4000);
    EXPECT_TRUE(l.plane.hasChannel(kChAlpha));
    // The stored thumbnail's longer side of 160 is under 256, so the preview is made from the
    // image: 3000 x 4000 shrunk to 256 high is 192 wide.
    EXPECT_EQ(preview.size(), QSize(192, 256));
    // The metadata keeps the width of the stored image, though the plane is turned and 3000 wide.
    EXPECT_EQ(metaValue(l, "/STD", "Width").toUInt(), 4000u);
    EXPECT_EQ(metaValue(l, "/STD", "Make").toString(), "Cam Maker");
    // Exif unit 1 is ignored: the settings' 72 dpi stays.
    EXPECT_EQ(metaValue(l, "/STD", "XResolution").toDouble(), 72.0);
    EXPECT_EQ(metaValue(l, "/STD", "ResolutionUnit").toUInt(), 2u);
    EXPECT_EQ(metaValue(l, "/TMP/FileHints", "FileFormat").toString(), "JPEG");
    EXPECT_TRUE(metaValue(l, "/TMP/FileHints", "MissingProfile").toBool());
}

// Every EXIF orientation, exiftool's tag on a libjpeg file, turns the plane
// as ImageMagick turns it upright.
TEST(JpegRead, EveryOrientationAsImageMagickTurnsIt)
{
    QTemporaryDir dir;
    // The sides differ and plasma has no symmetry, so a wrong turn or a missing mirror cannot give
    // the same picture.
    ASSERT_TRUE(runTool("convert",
                        {"-seed", "4", "-size", "19x11", "plasma:", "-depth", "8", dir.filePath("src.ppm")}));
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const QString path = dir.filePath(QStringLiteral("o%1.jpg").arg(orientation));
        ASSERT_TRUE(runTool("convert", {dir.filePath("src.ppm"), "-quality", "90", path}));
        ASSERT_TRUE(runTool("exiftool", {"-q", "-overwrite_original",
                                         QStringLiteral("-Orientation#=%1").arg(orientation), path}));
        // Takes away the picture of the round before, so that a convert that wrote nothing cannot
        // be mistaken for a result.
        QFile::remove(dir.filePath("upright.ppm"));
        ASSERT_TRUE(runTool("convert", {path, "-auto-orient", dir.filePath("upright.ppm")}));
        const Rgba upright = parseNetpbm(OrvikTest::fileBytes(dir.filePath("upright.ppm")));
        const Loaded l = loadJpeg(OrvikTest::fileBytes(path));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        // Orientations 5 to 8 swap the sides, 1 to 4 keep them.
        EXPECT_EQ(l.plane.width(), orientation > 4 ? 11 : 19);
        EXPECT_EQ(firstDifference(planeRgba(l.plane), upright), "");
        // The file's size as told before loading is the upright one too.
        FileFormatJpeg format;
        QBuffer device;
        device.setData(OrvikTest::fileBytes(path));
        ImageInfo info;
        ASSERT_TRUE(format.GetImageInfo(&device, &info, nullptr));
        EXPECT_EQ(int(info.width), upright.width);
        EXPECT_EQ(info.height, upright.height);
    }
}

// Exif resolutions per inch and per centimetre reach the metadata as
// exiftool reads them back.
TEST(JpegRead, ExifResolutionInEitherUnit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("r.jpg");
    // Pairs in which one value is infinite are tried from either side, since a single bad value
    // must discard both and the unit with them. "cm" with 118 and inf is expected as 72 x 72 in
    // unit 2, not as 118 beside a default.
    const struct {
        const char* unit;
        const char* x;
        const char* y;
    } cases[] = {
        {"inches", "300", "150"}, {"cm", "118", "59"}, {"inches", "inf", "300"}, {"cm", "118", "inf"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " " + c.x + " " + c.y);
        ASSERT_TRUE(OrvikTest::writeFileBytes(path, makeJpeg({})));
        ASSERT_TRUE(runTool("exiftool", {"-q", "-overwrite_original", QStringLiteral("-EXIF:XResolution=") + c.x,
                                         QStringLiteral("-EXIF:YResolution=") + c.y,
                                         QStringLiteral("-EXIF:ResolutionUnit=") + c.unit, path}));
        QByteArray out;
        // With -n the unit comes as its number, 2 for inches or 3 for centimetres, so it can be
        // compared directly. The answers come one a line in the order asked, which the indexes of
        // told rely on.
        ASSERT_TRUE(runTool("exiftool", {"-n", "-s3", "-EXIF:XResolution", "-EXIF:YResolution", "-EXIF:ResolutionUnit",
                                         path},
                            &out));
        const QList<QByteArray> told = out.trimmed().split('\n');
        ASSERT_EQ(told.size(), 3) << out.constData();
        const Loaded l = loadJpeg(OrvikTest::fileBytes(path));
        ASSERT_TRUE(l.ok) << l.error.toStdString();
        // exiftool stores an infinite value as a zero denominator; such a
        // pair leaves the JFIF (here: the default) resolution.
        const bool finite = told[0] != "inf" && told[1] != "inf";
        EXPECT_EQ(metaValue(l, "/STD", "XResolution").toDouble(), finite ? told[0].toDouble() : 72.0);
        EXPECT_EQ(metaValue(l, "/STD", "YResolution").toDouble(), finite ? told[1].toDouble() : 72.0);
        EXPECT_EQ(metaValue(l, "/STD", "ResolutionUnit").toUInt(), finite ? told[2].toUInt() : 2u);
    }
}

TEST(JpegRead, ThumbnailAspectAndSizeRules)
{
    // Image size, thumbnail size and the side asked for, then what is expected: whether the
    // thumbnail is offered, whether it serves this side, and whether it also serves the preview
    // made on load. A thumbnail can be listed and still not be used, as 160 x 120 for a side of
    // 200.
    struct Case {
        int w, h, tw, th;
        int side;
        bool listed;
        bool used;
        bool onLoad; // also the loaded image's thumbnail (256 pixels)
    } cases[] = {
        {400, 300, 160, 120, 100, true, true, false},   // same side, large enough
        {400, 300, 120, 160, 100, false, false, false}, // portrait thumbnail of a landscape image
        {400, 300, 100, 100, 100, true, true, false},   // a square thumbnail fits either
        {400, 300, 160, 120, 200, true, false, false},  // too small for the size asked
        {400, 300, 320, 240, 256, true, true, true},    // large enough for the load's thumbnail
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tw) + "x" + std::to_string(c.th) + " for " + std::to_string(c.side));
        Make image;
        image.width = c.w;
        image.height = c.h;
        Make thumb;
        thumb.width = c.tw;
        thumb.height = c.th;
        thumb.components = 1; // tells the thumbnail's decode from the image's
        ASSERT_TRUE(OrvikTest::writeFileBytes(dir.filePath("i.jpg"), makeJpeg(image)));
        ASSERT_TRUE(OrvikTest::writeFileBytes(dir.filePath("t.jpg"), makeJpeg(thumb)));
        ASSERT_TRUE(runTool("exiftool", {"-q", "-overwrite_original", "-ThumbnailImage<=" + dir.filePath("t.jpg"),
                                         dir.filePath("i.jpg")}));
        QBuffer device;
        device.setData(OrvikTest::fileBytes(dir.filePath("i.jpg")));
        FileFormatJpeg format;
        EXPECT_EQ(format.GetThumbnailSizes(&device).size(), c.listed ? 2 : 1);
        QImage image2;
        ASSERT_TRUE(format.LoadThumbnail(&device, &image2, c.side, nullptr));
        // The image is in colour and its thumbnail gray, so a gray result can only have come from
        // the thumbnail.
        EXPECT_EQ(image2.isGrayscale(), c.used);
        // Loading the image makes its thumbnail from the stored one when it can.
        QImage fromLoad;
        PixelPlane plane;
        ProfileRef profile;
        ASSERT_TRUE(format.LoadPlane(&device, &plane, &profile, nullptr, &fromLoad, nullptr));
        EXPECT_EQ(plane.width(), c.w);
        EXPECT_EQ(plane.height(), c.h);
        ASSERT_FALSE(fromLoad.isNull());
        EXPECT_EQ(fromLoad.isGrayscale(), c.onLoad);
        // The preview's longer side is 256 from either source: the 400 x 300 image and the 320 x
        // 240 thumbnail are both reduced to it.
        EXPECT_EQ(std::max(fromLoad.width(), fromLoad.height()), 256);
    }
}

TEST(JpegRead, JfifDensityCommentsAndCmykProfile)
{
    // JFIF unit 2 at 118 x 118 and no Exif.
    Make m;
    m.markers = {{JPEG_COM, "note"}};
    QByteArray file = makeJpeg(m);
    // The library's JFIF segment is the first one: unit at 11, densities at 12 and 14 of the file.
    ASSERT_EQ(file.mid(6, 4), "JFIF");
    // Start marker, APP0 marker and length take two bytes each, "JFIF" with its zero five and the
    // version two, so the unit is byte 13. The densities follow as pairs with the high byte first,
    // at 14 and 16; unit 2 means per centimetre, which the metadata calls 3.
    file[13] = 2;
    file[14] = 0;
    file[15] = 118;
    file[16] = 0;
    file[17] = 118;
    const Loaded l = loadJpeg(file);
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(metaValue(l, "/STD", "XResolution").toDouble(), 118.0);
    EXPECT_EQ(metaValue(l, "/STD", "YResolution").toDouble(), 118.0);
    EXPECT_EQ(metaValue(l, "/STD", "ResolutionUnit").toUInt(), 3u);
    EXPECT_EQ(metaValue(l, "/TMP/TEXT", "0").toString(), "note");
    // LoadMetaInfo keeps to the Exif values and the defaults.
    FileFormatJpeg format;
    QBuffer device;
    device.setData(file);
    auto meta = newMeta();
    ASSERT_TRUE(format.LoadMetaInfo(&device, &meta));
    EXPECT_EQ(meta->GetSection("/STD")->GetValue("XResolution").toDouble(), 72.0);
    // Without any metadata there is nothing to give.
    device.close();
    // QBuffer ignores setData while it is open, hence the close() before it. The new file has a
    // JFIF segment but no comment, and that alone does not count as metadata.
    device.setData(makeJpeg({}));
    auto none = newMeta();
    EXPECT_FALSE(format.LoadMetaInfo(&device, &none));

    // A JFIF density of 0 keeps the default.
    file[15] = 0;
    file[17] = 0;
    EXPECT_EQ(metaValue(loadJpeg(file), "/STD", "XResolution").toDouble(), 72.0);

    Make cmyk;
    cmyk.components = 4;
    const Loaded c = loadJpeg(makeJpeg(cmyk));
    ASSERT_TRUE(c.ok);
    // A CMYK file without a profile is still given a CMYK one, so the plane can be shown, while
    // the hint keeps telling that the file had none.
    EXPECT_TRUE(c.plane.hasChannel(kChBlack));
    EXPECT_TRUE(metaValue(c, "/TMP/FileHints", "MissingProfile").toBool());
    ASSERT_NE(c.profile.data(), nullptr);
    EXPECT_EQ(c.profile->colorSpaceSignature(), Orvik::CMM::makeSignature("CMYK"));
}

TEST(JpegRead, SignatureTablesOnlyAndHugeOrShortFiles)
{
    FileFormatJpeg format;
    QBuffer device;
    device.setData(QByteArray("GIF89a and more bytes"));
    EXPECT_FALSE(format.CheckFile(&device));
    EXPECT_EQ(format.m_LastError, textBadFileFormat());

    // Tables only: SOI, DQT, EOI.
    QByteArray tables("\xFF\xD8\xFF\xDB\x00\x43\x00", 7);
    // The stored length 0x43 is 67: two bytes for itself, one for the table number and the 64
    // entries appended here. The file is thus well formed and refused for having no image, not for
    // being damaged.
    tables.append(QByteArray(64, '\x01')).append("\xFF\xD9", 2);
    device.close();
    device.setData(tables);
    EXPECT_FALSE(format.CheckFile(&device));
    EXPECT_EQ(format.m_LastError, textBadFileFormat());

    // A 65500 x 65500 header in a tiny file: refused before anything is made.
    QByteArray huge = makeJpeg({});
    const int sof = huge.indexOf("\xFF\xC0");
    ASSERT_GT(sof, 0);
    // Height is at sof + 5 and width at sof + 7, high byte first, and 0xFFDC is 65500. That is
    // just what GetMaxDimension() allows, so the refusal is about the whole size and not about one
    // side.
    huge[sof + 5] = char(0xFF);
    huge[sof + 6] = char(0xDC);
    huge[sof + 7] = char(0xFF);
    huge[sof + 8] = char(0xDC);
    const Loaded l = loadJpeg(huge);
    EXPECT_FALSE(l.ok);
    EXPECT_EQ(l.error, "Image is too large!");

    // Cut in the middle of the data: the rows before the cut are kept,
    // decoding stops there (no row past it is made up), the rows after are
    // opaque black as a cut PNG's are, and the file is flagged.
    Make tall;
    tall.width = 64;
    tall.height = 256;
    tall.subsample = false;
    const QByteArray whole = makeJpeg(tall);
    const Loaded full = loadJpeg(whole);
    ASSERT_TRUE(full.ok);
    // Counts progress reports while the cut file loads. That the load succeeds shows that -1 did
    // not cancel it.
    OrvikTest::CancelAfter counted(-1);
    Loaded cut;
    {
        QBuffer buffer;
        buffer.setData(whole.left(whole.size() / 2));
        FileFormatJpeg reader;
        cut.meta = Orvik::Document::MetaData::ptr_t(new Orvik::Document::MetaData);
        cut.ok = reader.LoadPlane(&buffer, &cut.plane, &cut.profile, &cut.meta, nullptr, &counted);
        cut.error = reader.m_LastError;
    }
    ASSERT_TRUE(cut.ok) << cut.error.toStdString();
    // A decoder that went on to invent the missing rows would report its way through the 256 rows;
    // stopping at the cut keeps the count lower.
    EXPECT_LT(counted.reports(), 200);
    EXPECT_TRUE(metaValue(cut, "/TMP/FileHints", "Truncated").toBool());
    EXPECT_FALSE(metaValue(full, "/TMP/FileHints", "Truncated").toBool());
    const std::vector<std::uint8_t> a = samples(full.plane, {kChRed, kChGreen, kChBlue, kChAlpha});
    const std::vector<std::uint8_t> b = samples(cut.plane, {kChRed, kChGreen, kChBlue, kChAlpha});
    const std::size_t rowBytes = 64 * 4;
    EXPECT_TRUE(std::equal(b.begin(), b.begin() + std::ptrdiff_t(rowBytes * 32), a.begin()));
    // The last 32 rows lie well behind the cut. In each group of four samples the fourth is alpha
    // and must be 255, the colours 0.
    for (std::size_t i = b.size() - rowBytes * 32; i < b.size(); ++i)
        ASSERT_EQ(b[i], i % 4 == 3 ? 255 : 0) << i;

    // A progressive file cut in its last scan keeps what the earlier scans
    // gave, as djpeg shows it, flagged.
    tall.progressive = true;
    const QByteArray progressive = makeJpeg(tall);
    const int lastScan = progressive.lastIndexOf("\xFF\xDA");
    ASSERT_GT(lastScan, 0);
    // Cuts halfway between the last scan's start and the end of the file: with the scan at 7000 of
    // 9000 bytes it keeps 8000. The scans before it stay complete.
    const QByteArray inLastScan = progressive.left((lastScan + progressive.size()) / 2);
    const Loaded partial = loadJpeg(inLastScan);
    ASSERT_TRUE(partial.ok);
    EXPECT_TRUE(metaValue(partial, "/TMP/FileHints", "Truncated").toBool());
    QTemporaryDir dir;
    ASSERT_TRUE(OrvikTest::writeFileBytes(dir.filePath("cut.jpg"), inLastScan));
    // Started directly so that the test can look at the exit code and still take the output.
    QProcess djpeg; // it warns of the cut data and exits with 2
    djpeg.start("djpeg", {"-pnm", dir.filePath("cut.jpg")});
    ASSERT_TRUE(djpeg.waitForFinished(60000));
    EXPECT_EQ(djpeg.exitCode(), 2);
    const QByteArray pnm = djpeg.readAllStandardOutput();
    int pw = 0, ph = 0, pc = 0;
    const QByteArray expected = pnmPixels(pnm, &pw, &ph, &pc);
    const std::vector<std::uint8_t> got = samples(partial.plane, {kChRed, kChGreen, kChBlue});
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(got.data()), int(got.size())), expected);

    // Anything shorter still is an error or a flagged load, never a crash.
    for (int n : {0, 1, 2, 3, 20, 200, 600}) {
        // 0 to 3 bytes end within or just behind the start marker, the larger counts somewhere in
        // the headers or early data. Which of the two outcomes each gives is left open; what
        // counts is that a failure has a message and a success has the flag.
        const Loaded s = loadJpeg(whole.left(n));
        EXPECT_TRUE(!s.ok ? !s.error.isEmpty() : metaValue(s, "/TMP/FileHints", "Truncated").toBool()) << n;
    }
}

TEST(JpegFormat, AnswersAboutTheFormat)
{
    FileFormatJpeg format;
    EXPECT_EQ(format.GetMaxDimension(), 65500u);
    EXPECT_STREQ(format.GetDefaultExtension(), "jpg");
    EXPECT_EQ(format.GetFeatures(), 0x1Bu);
    // JFIF keeps densities as 16-bit whole numbers. Values are rounded to the nearest, so 118.11
    // gives 118 and 118.9 gives 119, and held within 1 to 65535. A value that is not a number
    // becomes 1.
    EXPECT_EQ(FileFormatJpeg::density(118.11), 118);
    EXPECT_EQ(FileFormatJpeg::density(118.9), 119);
    EXPECT_EQ(FileFormatJpeg::density(299.9994), 300);
    EXPECT_EQ(FileFormatJpeg::density(65534.7), 65535);
    EXPECT_EQ(FileFormatJpeg::density(0.2), 1);
    EXPECT_EQ(FileFormatJpeg::density(1e9), 65535);
    EXPECT_EQ(FileFormatJpeg::density(std::nan("")), 1);
}

TEST(JpegWrite, MarkersOfGrayRgbAndCmyk)
{
    const PixelPlane rgb = patternPlane(ChannelSet(0x1C), kTypeUInt8, {40, 30});
    const PixelPlane gray = patternPlane(ChannelSet(0x2), kTypeUInt8, {40, 30});
    PixelPlane cmyk(ChannelSet(0x1E0), kTypeUInt8, {16, 16});
    for (int id : {kChCyan, kChMagenta, kChYellow, kChBlack}) {
        // Taking the level from the channel id gives each ink a value of its own, so inks stored
        // in the wrong order show up below.
        const std::uint8_t v = std::uint8_t(id * 20);
        cmyk.getWritableChannel(id)->fillRect(cmyk.rect(), &v);
    }
    struct Case {
        const PixelPlane* plane;
        bool jfif;
        int transform;
        int components;
    } cases[] = {{&rgb, true, 1, 3}, {&gray, true, 0, 1}, {&cmyk, false, 0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        const Saved s = saveJpeg(*c.plane);
        ASSERT_TRUE(s.ok) << s.error.toStdString();
        bool jfif = false, adobe = false, icc = false, exif = false, app13 = false;
        for (const auto& [code, payload] : segments(s.bytes)) {
            if (code == 0xE0 && payload.startsWith("JFIF"))
                jfif = true;
            if (code == 0xEE && payload.startsWith("Adobe")) {
                adobe = true;
                // Byte 11 follows five letters and three two-byte fields. It names the colour
                // transform: 1 for the YCbCr that RGB is stored as, 0 for gray and plain CMYK.
                EXPECT_EQ(int(payload[11]), c.transform);
            }
            icc = icc || (code == 0xE2 && payload.startsWith("ICC_PROFILE"));
            exif = exif || code == 0xE1;
            app13 = app13 || code == 0xED;
            // In the frame header's payload one byte of precision and two each for height and
            // width come before the component count at index 5.
            if (code == 0xC0)
                EXPECT_EQ(int(payload[5]), c.components);
        }
        EXPECT_EQ(jfif, c.jfif);
        EXPECT_TRUE(adobe);
        EXPECT_TRUE(icc); // always a profile, here the working one
        EXPECT_FALSE(exif);
        EXPECT_FALSE(app13);
    }
    // CMYK is stored inverted and read back as ink.
    const Saved s = saveJpeg(cmyk, {100});
    ASSERT_TRUE(s.ok);
    QBuffer device;
    device.setData(s.bytes);
    device.open(QIODevice::ReadOnly);
    {
        jpeg_decompress_struct info;
        jpeg_error_mgr error;
        info.err = jpeg_std_error(&error);
        jpeg_create_decompress(&info);
        // Plain libjpeg reads the file here. Our own reader would invert the samples again, and a
        // save and a load that both forgot to would still agree.
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(s.bytes.constData()), s.bytes.size());
        jpeg_read_header(&info, TRUE);
        jpeg_start_decompress(&info);
        std::vector<JSAMPLE> row(16 * 4);
        JSAMPROW r = row.data();
        jpeg_read_scanlines(&info, &r, 1);
        EXPECT_NEAR(row[0], 255 - kChCyan * 20, 1);
        EXPECT_NEAR(row[3], 255 - kChBlack * 20, 1);
        // Only one of the 16 rows was read, which is enough for a plane of flat colour. The
        // decoder has to be aborted, as finishing with rows left is an error in libjpeg.
        jpeg_abort_decompress(&info);
        jpeg_destroy_decompress(&info);
    }
    const Loaded back = loadJpeg(s.bytes);
    ASSERT_TRUE(back.ok);
    EXPECT_NEAR(samples(back.plane, {kChMagenta})[100], kChMagenta * 20, 1);
}

TEST(JpegWrite, ProfileChunksAndPhotoshopSegment)
{
    // A segment holds 65535 - 2 = 65533 bytes of payload, and 14 go to the chunk header, leaving
    // 65519. The sizes are one full chunk, one byte more, and one byte more than 255 full chunks,
    // the most a one-byte count can name.
    for (int n : {65519, 65520, 255 * 65519 + 1}) {
        SCOPED_TRACE(n);
        QByteArray out;
        QBuffer device(&out);
        device.open(QIODevice::WriteOnly);
        {
            // The Writer tag picks the constructor for compression. From there the order is
            // libjpeg's: image fields, defaults, quality, start, markers, scanlines, finish.
            // Markers written after the first scanline would be refused.
            JpegFileStruct jpeg(&device, JpegFileStruct::Writer{});
            jpeg_compress_struct& c = *jpeg.compressInfo;
            c.image_width = c.image_height = 8;
            c.in_color_space = JCS_GRAYSCALE;
            c.input_components = 1;
            jpeg.setDefaults();
            jpeg.setQuality(90);
            jpeg.startCompress(true);
            const std::vector<std::uint8_t> bytes(std::size_t(n), 7);
            jpeg.writeIccMarkers(bytes.data(), bytes.size());
            auto meta = newMeta();
            setMetaValue(meta, "IPTC", "Caption", "x"); // 5 + 1 bytes of dataset
            const QByteArray iptc = TagsFileStruct::writeIptc(meta);
            jpeg.writePhotoshopMarker(meta);
            std::vector<JSAMPLE> row(8, 9);
            for (int y = 0; y < 8; ++y) {
                JSAMPROW r = row.data();
                jpeg.writeScanlines(&r, 1);
            }
            jpeg.finishCompress();
            // The expected size is 26 bytes of headers plus the record, filled up to an even
            // length. A record of 7 bytes would thus make 26 + 7 + 1 = 34.
            for (const auto& [code, payload] : segments(out))
                if (code == 0xED)
                    EXPECT_EQ(payload.size(), 14 + 4 + 2 + 2 + 4 + iptc.size() + (iptc.size() & 1));
        }
        std::vector<std::pair<int, int>> chunks; // (sequence, count)
        std::vector<int> lengths;
        for (const auto& [code, payload] : segments(out))
            if (code == 0xE2) {
                // The 12-byte identifier comes first, so number and count are at 12 and 13, read
                // as unsigned because they can go up to 255.
                chunks.emplace_back(std::uint8_t(payload[12]), std::uint8_t(payload[13]));
                lengths.push_back(payload.size() - 14);
            }
        if (n == 65519) {
            EXPECT_EQ(chunks, (std::vector<std::pair<int, int>>{{1, 1}}));
        } else if (n > 65520) {
            EXPECT_TRUE(chunks.empty()) << "more than 255 chunks are left out";
        } else {
            EXPECT_EQ(chunks, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
            EXPECT_EQ(lengths, (std::vector<int>{65519, 1}));
        }
    }
}

// The thumbnail, the Exif, XMP and IPTC of our files as exiftool reads them.
TEST(JpegWrite, ExiftoolReadsOurMetadata)
{
    const PixelPlane plane = patternPlane(ChannelSet(0x1C), kTypeUInt8, {4000, 3000});
    EXPECT_EQ(encodeExifThumbnail(plane).isEmpty(), false);
    {
        QBuffer device;
        QByteArray thumb = encodeExifThumbnail(plane);
        device.setData(thumb);
        device.open(QIODevice::ReadOnly);
        JpegFileStruct jpeg(&device);
        ASSERT_EQ(jpeg.readHeader(false, false), 1);
        // The longer side is brought to 256 and the other follows: 3000 x 256 / 4000 = 192.
        EXPECT_EQ(jpeg.imageWidth(), 256u);
        EXPECT_EQ(jpeg.imageHeight(), 192u);
    }
    auto meta = newMeta();
    // 118.11 per centimetre is 300 dpi and no whole number, so the checks below can tell Exif,
    // which keeps the fraction, from JFIF, which has to round it to 118.
    setMetaValue(meta, "/STD", "XResolution", 118.11);
    setMetaValue(meta, "/STD", "YResolution", 118.11);
    setMetaValue(meta, "/STD", "ResolutionUnit", 3);
    setMetaValue(meta, "/STD", "Make", "Maker");
    setMetaValue(meta, "/STD", "Author", "Someone");
    setMetaValue(meta, "/EXIF", "ExposureTime", 0.01);
    setMetaValue(meta, "/GPS", "GPSLatitudeRef", "N");
    setMetaValue(meta, "/XMP", "XMLPacket",
                 QByteArray("<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
                            "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'><rdf:Description "
                            "xmlns:dc='http://purl.org/dc/elements/1.1/' dc:format='image/jpeg'/></rdf:RDF></x:xmpmeta>"));
    setMetaValue(meta, "IPTC", "Caption", "A caption");
    const PixelPlane small = patternPlane(ChannelSet(0x1C), kTypeUInt8, {64, 48});
    SaveWith with;
    with.meta = meta;
    const Saved s = saveJpeg(small, with);
    ASSERT_TRUE(s.ok) << s.error.toStdString();
    QTemporaryDir dir;
    const QString path = dir.filePath("m.jpg");
    ASSERT_TRUE(OrvikTest::writeFileBytes(path, s.bytes));
    const QString tags = exiftoolReport(path, {"-s", "-s", "-G1", "-n", "-a"});
    // Looks for the text anywhere in the report, so the group in brackets matters: XResolution is
    // in both IFD0 and JFIF, with different values. The unit differs too, as centimetres are 3 in
    // Exif and 2 in JFIF.
    auto has = [&](const char* line) { return tags.contains(QLatin1String(line)); };
    EXPECT_TRUE(has("[IFD0] Orientation: 1")) << tags.toStdString();
    EXPECT_TRUE(has("[IFD0] XResolution: 118.11"));
    EXPECT_TRUE(has("[IFD0] ResolutionUnit: 3"));
    EXPECT_TRUE(has("[IFD0] Make: Maker"));
    EXPECT_TRUE(has("[IFD0] Artist: Someone"));
    EXPECT_TRUE(has("[ExifIFD] ExposureTime: 0.01"));
    EXPECT_TRUE(has("[ExifIFD] ColorSpace: 1"));
    EXPECT_TRUE(has("[ExifIFD] ExifImageWidth: 64"));
    EXPECT_TRUE(has("[GPS] GPSLatitudeRef: N"));
    EXPECT_TRUE(has("[XMP-dc] Format: image/jpeg"));
    EXPECT_TRUE(has("[IPTC] Caption-Abstract: A caption"));
    EXPECT_TRUE(has("[JFIF] ResolutionUnit: 2"));
    EXPECT_TRUE(has("[JFIF] XResolution: 118"));
    EXPECT_TRUE(has("[IFD1] ThumbnailLength:"));
    // Every directory in ascending tag order, though the entries came in
    // another, and the entries the Exif standard requires where we can write
    // them.
    const QString validation = exiftoolReport(path, {"-validate", "-warning", "-a"});
    EXPECT_FALSE(validation.contains("out of order")) << validation.toStdString();
    EXPECT_FALSE(validation.contains("out of sequence")) << validation.toStdString();
    for (const char* required : {"FlashpixVersion", "GPSVersionID", "ComponentsConfiguration", "YCbCrPositioning"})
        EXPECT_FALSE(validation.contains(required)) << validation.toStdString();
    EXPECT_TRUE(has("[ExifIFD] FlashpixVersion: 0100"));
    EXPECT_TRUE(has("[ExifIFD] ComponentsConfiguration: 1 2 3 0"));
    EXPECT_TRUE(has("[IFD0] YCbCrPositioning: 1"));
    EXPECT_TRUE(has("[GPS] GPSVersionID: 2 3 0 0"));

    // Without the full-metadata feature: Exif with orientation and
    // thumbnail, no XMP or IPTC.
    with.exif = false;
    const Saved bare = saveJpeg(small, with);
    ASSERT_TRUE(bare.ok);
    int app1 = 0, app13 = 0;
    for (const auto& [code, payload] : segments(bare.bytes)) {
        app1 += code == 0xE1;
        app13 += code == 0xED;
    }
    // XMP would be an APP1 segment as well, so a count of exactly one shows both that Exif is
    // still there and that XMP is not.
    EXPECT_EQ(app1, 1);
    EXPECT_EQ(app13, 0);
}

// IFD1 starts on a word boundary whatever the length of IFD0's texts, and
// the thumbnail it points to still decodes.
TEST(JpegWrite, ThumbnailDirectoryOnAWordBoundary)
{
    QTemporaryDir dir;
    const PixelPlane plane = patternPlane(ChannelSet(0x1C), kTypeUInt8, {40, 30});
    // With the closing zero the texts take 7 and 8 bytes. Being one byte apart, one of them would
    // put IFD1 on an odd offset if nothing were filled in, whatever the rest of IFD0 adds up to.
    for (const char* copyright : {"(c) me", "(c) you"}) {
        SCOPED_TRACE(copyright);
        auto meta = newMeta();
        setMetaValue(meta, "/STD", "Copyright", copyright);
        SaveWith with;
        with.meta = meta;
        const Saved s = saveJpeg(plane, with);
        ASSERT_TRUE(s.ok) << s.error.toStdString();
        QByteArray tiff;
        for (const auto& [code, payload] : segments(s.bytes))
            if (code == 0xE1 && payload.startsWith(QByteArray("Exif\0\0", 6)))
                tiff = payload.mid(6);
        ASSERT_TRUE(tiff.startsWith("MM"));
        auto u16 = [&](int at) { return int(std::uint8_t(tiff[at])) << 8 | std::uint8_t(tiff[at + 1]); };
        // IFD0 is read at offset 8, right behind the TIFF header. A two-byte count and 12 bytes an
        // entry come before the four-byte offset of the next directory: with 10 entries that is at
        // 10 + 120 = 130.
        const int entries = u16(8);
        const int next = u16(10 + 12 * entries) << 16 | u16(12 + 12 * entries);
        EXPECT_EQ(next % 2, 0) << "IFD1 at " << next;
        const QString path = dir.filePath("t.jpg");
        ASSERT_TRUE(OrvikTest::writeFileBytes(path, s.bytes));
        const QString validation = exiftoolReport(path, {"-validate", "-warning", "-a"});
        EXPECT_FALSE(validation.contains("IFD1")) << validation.toStdString();
        QByteArray thumbnail, pnm;
        ASSERT_TRUE(runTool("exiftool", {"-b", "-ThumbnailImage", path}, &thumbnail));
        ASSERT_TRUE(OrvikTest::writeFileBytes(dir.filePath("thumb.jpg"), thumbnail));
        ASSERT_TRUE(runTool("djpeg", {"-pnm", dir.filePath("thumb.jpg")}, &pnm));
        int w = 0, h = 0, channels = 0;
        pnmPixels(pnm, &w, &h, &channels);
        // A plane smaller than 256 pixels is not enlarged: its thumbnail has the plane's own 40 x
        // 30.
        EXPECT_EQ(w, 40);
        EXPECT_EQ(h, 30);
    }
}

TEST(JpegWrite, ColorSpaceEntryFollowsTheProfileDescription)
{
    auto* manager = Orvik::DataStorage::cManagerCMM_Profile::instance();
    ASSERT_NE(manager, nullptr);
    const auto srgb = manager->getProfile(manager->workingProfileName(2));
    ASSERT_TRUE(srgb);
    QTemporaryDir dir;
    for (const char* description : {"sRGB something", "srgb something", "Other"}) {
        SCOPED_TRACE(description);
        // The description is changed on a copy, since the manager's profile is shared with the
        // rest of the program. The pointer keep owns the copy; the raw one is there to edit it
        // before the plane gets it.
        auto* copy = new Orvik::CMM::cProfile(*srgb);
        const Orvik::CMM::cProfile::ptr_t keep(copy);
        copy->setTag(Orvik::CMM::makeSignature("desc"), QString(description));
        PixelPlane plane = patternPlane(ChannelSet(0x1C), kTypeUInt8, {16, 16});
        plane.setProfile(Orvik::CMM::toProfileRef(keep));
        SaveWith with;
        with.meta = newMeta();
        const Saved s = saveJpeg(plane, with);
        ASSERT_TRUE(s.ok);
        ASSERT_TRUE(OrvikTest::writeFileBytes(dir.filePath("c.jpg"), s.bytes));
        const QString tags = exiftoolReport(dir.filePath("c.jpg"), {"-s", "-s", "-n", "-ColorSpace"});
        // The description is matched by its beginning and by case: "sRGB something" gives 1, while
        // "srgb something" gets 65535, Exif's value for uncalibrated, just like "Other".
        EXPECT_EQ(tags.trimmed(), QString("ColorSpace: %1").arg(QString(description).startsWith("sRGB") ? 1 : 65535));
    }
    // Without a profile of its own only an RGB image is taken for sRGB.
    for (auto [channels, want] : {std::pair<std::uint32_t, int>{0x1C, 1}, {0x2, 65535}}) {
        SCOPED_TRACE(channels);
        SaveWith with;
        with.meta = newMeta();
        const Saved s = saveJpeg(patternPlane(ChannelSet(channels), kTypeUInt8, {16, 16}), with);
        ASSERT_TRUE(s.ok);
        ASSERT_TRUE(OrvikTest::writeFileBytes(dir.filePath("n.jpg"), s.bytes));
        const QString tags = exiftoolReport(dir.filePath("n.jpg"), {"-s", "-s", "-n", "-ColorSpace"});
        EXPECT_EQ(tags.trimmed(), QString("ColorSpace: %1").arg(want));
    }
}

// The quality, the full-resolution colour and the JFIF density of a save, as
// libjpeg's djpeg and ImageMagick read them back.
TEST(JpegWrite, QualitySamplingAndDensityAsOutsideReadersSeeThem)
{
    QTemporaryDir dir;
    const PixelPlane plane = patternPlane(ChannelSet(0x1C), kTypeUInt8, {24, 16});
    // Exif and JFIF number their units differently: 2 and 3 for inch and centimetre in the
    // metadata become 1 and 2 in the JFIF segment, the last figure of djpeg's line. Unequal
    // densities show up a swap of x and y.
    struct Case {
        int quality;
        int unit;
        const char* density; // djpeg's JFIF line: x, y and the unit code
    } cases[] = {{95, 2, "density 300x150  1"}, {60, 3, "density 300x150  2"}, {100, 2, "density 300x150  1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quality);
        SaveWith with;
        with.quality = c.quality;
        with.meta = newMeta();
        setMetaValue(with.meta, "/STD", "XResolution", 300.0);
        setMetaValue(with.meta, "/STD", "YResolution", 150.0);
        setMetaValue(with.meta, "/STD", "ResolutionUnit", c.unit);
        const Saved s = saveJpeg(plane, with);
        ASSERT_TRUE(s.ok) << s.error.toStdString();
        const QString file = dir.filePath("q.jpg");
        ASSERT_TRUE(OrvikTest::writeFileBytes(file, s.bytes));
        QByteArray trace;
        ASSERT_TRUE(runTool("djpeg", {"-verbose", "-outfile", dir.filePath("q.ppm"), file}, &trace));
        EXPECT_TRUE(trace.contains(QByteArray("JFIF APP0 marker: version 1.01, ") + c.density)) << trace.constData();
        // All three components at 1 x 1 mean that colour is kept at full resolution, also at
        // quality 60.
        for (const char* component : {"Component 1: 1hx1v", "Component 2: 1hx1v", "Component 3: 1hx1v"})
            EXPECT_TRUE(trace.contains(component)) << component;
        QByteArray quality;
        // JPEG files have no field for the quality. ImageMagick works it out from the quantization
        // tables, so an equal number shows that the tables are libjpeg's standard ones scaled for
        // that quality.
        ASSERT_TRUE(runTool("identify", {"-format", "%Q", file}, &quality));
        EXPECT_EQ(quality.trimmed().toInt(), c.quality);
    }
}

TEST(JpegWrite, OversizedSegmentsAreLeftOutNotTheSave)
{
    auto meta = newMeta();
    // A segment's payload ends at 65533 bytes, so neither this packet nor the caption can be
    // written as one segment. Both are dropped, and the save itself has to succeed.
    setMetaValue(meta, "/XMP", "XMLPacket", QByteArray(70000, 'x'));
    setMetaValue(meta, "IPTC", "Caption", QString(70000, 'c'));
    // An EXIF entry so long that the segment fits only without its thumbnail.
    setMetaValue(meta, "/EXIF", "UserComment", QString(60000, 'u'));
    const PixelPlane plane = patternPlane(ChannelSet(0x1C), kTypeUInt8, {300, 200});
    SaveWith with;
    with.meta = meta;
    const Saved s = saveJpeg(plane, with);
    ASSERT_TRUE(s.ok) << s.error.toStdString();
    int app13 = 0, xmp = 0;
    QByteArray exif;
    for (const auto& [code, payload] : segments(s.bytes)) {
        app13 += code == 0xED;
        if (code == 0xE1 && payload.startsWith("Exif"))
            exif = payload;
        xmp += code == 0xE1 && payload.startsWith("http://ns.adobe.com/xap");
    }
    EXPECT_EQ(app13, 0);
    EXPECT_EQ(xmp, 0);
    ASSERT_FALSE(exif.isEmpty());
    const Loaded back = loadJpeg(s.bytes);
    ASSERT_TRUE(back.ok);
    // The orientation was read back from the Exif segment, so the segment is intact and not just
    // present.
    EXPECT_EQ(metaValue(back, "/TMP/IFD0", "Orientation").toInt(), 1);
    // The thumbnail made room for the rest.
    EXPECT_FALSE(metaValue(back, "/TMP/IFD1", "JPEGInterchangeFormatArray").isValid());
    with.meta = newMeta();
    setMetaValue(with.meta, "/EXIF", "UserComment", QString(60000, 'u'));
    // The control case: with the same long text the tiny thumbnail of a 16 x 16 plane still fits.
    // It is therefore the size of the segment that drops a thumbnail, not the presence of a long
    // entry.
    const Saved withThumbnail = saveJpeg(patternPlane(ChannelSet(0x1C), kTypeUInt8, {16, 16}), with);
    EXPECT_TRUE(metaValue(loadJpeg(withThumbnail.bytes), "/TMP/IFD1", "JPEGInterchangeFormatArray").isValid());
}

TEST(JpegWrite, UnsupportedPlanesAndFailedDevices)
{
    PixelPlane lab(ChannelSet(0xE00), kTypeUInt8, {4, 4});
    FileFormatJpeg format;
    // The options are made for model 2 although the plane has other channels. The save has to
    // judge by the plane it is given, and to do so before the first byte goes out, as the empty
    // buffer shows.
    SaveOptionsRef o = format.CreateSaveOptions(2, kTypeUInt8, lab.size(), 0, 0, QStringLiteral("JpegTest"));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    o.data()->m_Plane = lab;
    o.data()->m_pDevice = &buffer;
    EXPECT_FALSE(format.Save(o.data(), nullptr));
    EXPECT_EQ(format.m_LastError, "Unsupported color space!");
    EXPECT_TRUE(buffer.data().isEmpty());

    // A device that takes nothing.
    QBuffer closed;
    o.data()->m_Plane = patternPlane(ChannelSet(0x1C), kTypeUInt8, {200, 200});
    o.data()->m_pDevice = &closed;
    // A buffer opened for reading refuses writes. The failure appears while libjpeg is putting out
    // data and must come back as an ordinary error of the save.
    closed.open(QIODevice::ReadOnly);
    EXPECT_FALSE(format.Save(o.data(), nullptr));
    EXPECT_EQ(format.m_LastError, "Write error!");
}

// The registry's Load of an ImageMagick JPEG: one layer with its pixels.
TEST(JpegRegistry, LoadsAnOutsideJpeg)
{
    registerFileFormatJpeg();
    FileFormatManager manager(false, false, false, true);
    manager.setSilent(true);
    QTemporaryDir dir;
    const QString path = dir.filePath("m.jpg");
    ASSERT_TRUE(runTool("convert", {"-size", "17x9", "gradient:red-blue", "-quality", "95", path}));
    Orvik::Document::DocumentList list;
    ASSERT_TRUE(manager.loadFile(path, list, nullptr)) << manager.lastError().toStdString();
    // A plain image file becomes one document with one layer. The document's size is checked apart
    // from the layer's pixels, which are compared with djpeg's below.
    ASSERT_EQ(list.snapshots.documents.size(), 1u);
    const auto* doc = list.current();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetSize().width, 17);
    EXPECT_EQ(doc->GetSize().height, 9);
    EXPECT_EQ(doc->GetMetaData()->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "JPEG");
    const auto& top = static_cast<const Orvik::Document::LayerGroup&>(*doc->Root()).Children();
    ASSERT_EQ(top.size(), 1u);
    QByteArray pnm;
    ASSERT_TRUE(runTool("djpeg", {"-pnm", path}, &pnm));
    int w = 0, h = 0, channels = 0;
    const QByteArray expected = pnmPixels(pnm, &w, &h, &channels);
    const std::vector<std::uint8_t> ours = samples(*top[0]->GetPixels(), {kChRed, kChGreen, kChBlue});
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(ours.data()), int(ours.size())), expected);

    // A save that fails (here cancelled) leaves the old file as it was.
    const QString old = dir.filePath("old.jpg");
    ASSERT_TRUE(OrvikTest::writeFileBytes(old, "old bytes"));
    FileFormatJpeg format;
    SaveOptionsRef o = format.CreateSaveOptions(2, kTypeUInt8, {64, 64}, 0, 0, QStringLiteral("JpegTest"));
    o.data()->m_Plane = patternPlane(ChannelSet(0x1C), kTypeUInt8, {64, 64});
    // The options carry their format, so the manager saves with this local object; it has to live
    // until saveFile returns.
    o.data()->m_pFormat = &format;
    o.data()->m_FileName = old;
    ProgressData progress;
    // Cancelled before the save begins, so the outcome does not depend on timing.
    progress.cancel();
    EXPECT_FALSE(manager.saveFile(o.data(), &progress));
    EXPECT_EQ(manager.lastError(), "Canceled by user");
    EXPECT_EQ(OrvikTest::fileBytes(old), "old bytes");
    // Whatever the save wrote on its way must be gone too: neither the old file may change nor a
    // temporary one stay behind in the directory.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.tmp"}).size(), 0);
    // Takes back the registration made at the start of the test, since the table of formats is
    // shared by the whole test program.
    setFormatFactory(FormatJpeg, nullptr);
}
