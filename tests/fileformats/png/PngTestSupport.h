/*
 * Builds PNG bytes, either by hand or by saving a pixel plane, and reads them back through libpng
 * or through the format under test. Both routes end in one flat RGBA form, so tests can compare
 * results sample by sample. Hand-made files grow from the integer writers through the chunk
 * framing to the whole file, while saved ones go through the save options into a memory buffer.
 * The two RGBA converters differ on missing alpha: the libpng one fills it as opaque, the plane
 * one leaves it 0.
 */
#pragma once
// PNG fixtures for the format's tests: files built chunk by chunk, files
// made by ImageMagick, libpng's decode of a file as RGBA, and ours.

#include "document/MetaData.h"
#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/png/FileFormatPNG.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "support/FileBytes.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>

#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace PngTest {

using namespace Orvik::Document::FileFormat;
using namespace Orvik::DataStorage;

// PNG stores integers high byte first, so 0x01020304 is appended as 01 02 03 04 on any host.
inline void put32(QByteArray& a, std::uint32_t v)
{
    a.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}
inline void put16(QByteArray& a, std::uint16_t v)
{
    a.append(char(v >> 8)).append(char(v));
}

// Frames data as length, type, data and CRC. The type must have at least four characters, since
// exactly four are read from it.
inline QByteArray chunk(const char* type, const QByteArray& data, bool badCrc = false)
{
    QByteArray c;
    // The length field counts the data alone, while the CRC below covers the type and the data.
    put32(c, std::uint32_t(data.size()));
    QByteArray body(type, 4);
    body.append(data);
    c.append(body);
    std::uint32_t crc = std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size())));
    // Flipping the lowest bit gives a wrong CRC for certain and leaves the rest of the chunk well
    // formed.
    put32(c, badCrc ? crc ^ 1u : crc);
    return c;
}

// Gives the 13 bytes of IHDR data without the chunk around them. The values are not checked, so a
// test can also describe a header that no valid file has.
inline QByteArray ihdr(std::uint32_t w, std::uint32_t h, int depth, int type, int interlace = 0)
{
    QByteArray d;
    put32(d, w);
    put32(d, h);
    // The two zeros are the compression and filter methods, for which PNG defines just the value
    // 0.
    d.append(char(depth)).append(char(type)).append('\0').append('\0').append(char(interlace));
    return d;
}

inline QByteArray deflated(const QByteArray& raw, bool rawDeflate = false)
{
    z_stream z{};
    // Negative window bits make zlib write a bare deflate stream without its header and checksum;
    // 15 gives the zlib stream that IDAT needs.
    deflateInit2(&z, 6, Z_DEFLATED, rawDeflate ? -15 : 15, 8, Z_DEFAULT_STRATEGY);
    // The bound is asked for after the init because it depends on the stream's settings. With that
    // much room a single Z_FINISH call completes the stream.
    QByteArray out(int(deflateBound(&z, uLong(raw.size()))) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.constData()));
    z.avail_in = uInt(raw.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    // Cuts the buffer from the worst case down to the bytes really written.
    out.resize(int(z.total_out));
    deflateEnd(&z);
    return out;
}

inline QByteArray signature()
{
    // The explicit length makes the array exactly the eight signature bytes.
    return QByteArray("\x89PNG\r\n\x1a\n", 8);
}

// A whole file: IHDR, the extra chunks, the filtered rows deflated in one
// IDAT, IEND.
inline QByteArray pngFile(const QByteArray& header, const QByteArray& extra, const QByteArray& rows)
{
    // The extra bytes go in as they are, so they must already be framed by chunk, and the rows
    // must already carry their filter bytes.
    return signature() + chunk("IHDR", header) + extra + chunk("IDAT", deflated(rows)) + chunk("IEND", {});
}

// Samples keep the range of their depth, 0 to 255 or 0 to 65535, and are not scaled to a common
// one. Compare depth as well as px.
struct Rgba {
    int width = 0, height = 0, depth = 8;
    std::vector<std::uint16_t> px; // 4 per pixel
};

// v with every alpha at full, as a decoder gives a file without alpha.
inline Rgba withFullAlpha(Rgba v, std::uint16_t full)
{
    // Alpha is the fourth sample of a pixel, so the walk visits indices 3, 7, 11 and so on.
    for (std::size_t i = 3; i < v.px.size(); i += 4)
        v.px[i] = full;
    return v;
}

// libpng's decode, expanded to RGBA at 8 or 16 bits.
inline Rgba libpngDecode(const QByteArray& file)
{
    Rgba out;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    struct Src {
        const QByteArray* a;
        int at;
    } src{&file, 0};
    // Declared before the jump point: an error's long jump leaves them
    // alive for the return to free.
    std::vector<png_byte> data;
    std::vector<png_bytep> rows;
    // A libpng error comes back here with a nonzero value. The caller then gets an empty Rgba,
    // recognisable by its width of 0.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return {};
    }
    png_set_read_fn(png, &src, [](png_structp p, png_bytep d, png_size_t n) {
        auto* s = static_cast<Src*>(png_get_io_ptr(p));
        // A cut file ends the decode as libpng's error, not a read past it.
        if (n > std::size_t(s->a->size() - s->at))
            png_error(p, "Read beyond the end of the file");
        std::memcpy(d, s->a->constData() + s->at, n);
        s->at += int(n);
    });
    png_read_info(png, info);
    // Turns palette entries into RGB, grey below 8 bits into 8 bits, and tRNS transparency into an
    // alpha channel.
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    // This is still the depth in the file. Anything below 16 comes out as 8 bits, so the opaque
    // filler is 0xFF there.
    const int depth = png_get_bit_depth(png, info);
    png_set_add_alpha(png, depth == 16 ? 0xFFFF : 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Applies the transforms set above, so the depth and row size read next describe the output
    // rather than the file. Transforms have to be requested before this call.
    png_read_update_info(png, info);
    out.width = int(png_get_image_width(png, info));
    out.height = int(png_get_image_height(png, info));
    out.depth = png_get_bit_depth(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    data.resize(rowBytes * std::size_t(out.height));
    rows.resize(std::size_t(out.height));
    // The row pointers lead into data, which must not be resized until the image is read.
    for (int y = 0; y < out.height; ++y)
        rows[std::size_t(y)] = data.data() + std::size_t(y) * rowBytes;
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    // A row is now exactly width times four samples with no padding, so one running index serves
    // both arrays.
    out.px.resize(std::size_t(out.width) * std::size_t(out.height) * 4);
    for (std::size_t i = 0; i < out.px.size(); ++i)
        out.px[i] = out.depth == 16 ? std::uint16_t(data[2 * i] << 8 | data[2 * i + 1]) : data[i];
    return out;
}

// Our plane as RGBA (grey spread to three).
inline Rgba planeRgba(const PixelPlane& plane)
{
    Rgba out;
    out.width = plane.width();
    out.height = plane.height();
    // Any type other than 16-bit is read as bytes.
    out.depth = plane.defaultType() == kTypeUInt16 ? 16 : 8;
    const std::size_t n = std::size_t(out.width) * std::size_t(out.height);
    // A channel the plane lacks, alpha included, stays 0.
    out.px.assign(n * 4, 0);
    const bool grey = plane.hasChannel(kChGray);
    const int ids[4] = {grey ? kChGray : kChRed, grey ? kChGray : kChGreen, grey ? kChGray : kChBlue, kChAlpha};
    for (int k = 0; k < 4; ++k) {
        const DataChannel* ch = plane.getChannel(ids[k]);
        if (!ch)
            continue;
        // Byte samples are widened by value, so 200 stays 200.
        std::vector<std::uint16_t> v(n);
        if (out.depth == 16) {
            getData(*ch, plane.rect(), v.data(), 0);
        } else {
            std::vector<std::uint8_t> b(n);
            getData(*ch, plane.rect(), b.data(), 0);
            for (std::size_t i = 0; i < n; ++i)
                v[i] = b[i];
        }
        for (std::size_t i = 0; i < n; ++i)
            out.px[i * 4 + std::size_t(k)] = v[i];
    }
    return out;
}

// A plane of noise, one seed per channel.
inline PixelPlane patternPlane(ChannelSet set, int type, Orvik::ISize size)
{
    PixelPlane p(set, type, size);
    int seed = 1;
    for (int id : p.getChannels()) {
        DataChannel& ch = *p.getWritableChannel(id);
        const std::size_t n = std::size_t(size.width) * std::size_t(size.height);
        std::vector<std::uint16_t> v(n);
        // The seed counts up from 1 in the plane's channel order, and mt19937's sequence is fixed
        // by the standard, so equal arguments give equal planes on any platform.
        std::mt19937 noise{std::uint32_t(seed)};
        for (std::size_t i = 0; i < n; ++i)
            v[i] = std::uint16_t(noise());
        if (type == kTypeUInt16) {
            setData(ch, p.rect(), v.data(), 0);
        } else {
            std::vector<std::uint8_t> b(n);
            for (std::size_t i = 0; i < n; ++i)
                b[i] = std::uint8_t(v[i]);
            setData(ch, p.rect(), b.data(), 0);
        }
        ++seed;
    }
    return p;
}

// The defaults describe a plain save with both features on; a test changes the fields it is about.
struct SaveSetup {
    bool alphaFeature = true;
    bool profileFeature = true;
    bool interlaced = false;
    int level = 6;
    bool resolution = false;
    Orvik::Document::MetaData::ptr_t meta;
};

inline bool savePlane(FileFormatPNG& format, const PixelPlane& plane, QIODevice* device, const SaveSetup& s)
{
    const int model = plane.hasChannel(kChGray) ? 1 : 2;
    // Both features are offered when the options are made; the setUsed calls below then switch
    // them on or off for this save.
    SaveOptionsRef o = format.CreateSaveOptions(model, plane.defaultType(), plane.size(),
                                                FeatureAlpha | FeatureProfile, 0, QStringLiteral("PngSaveTest"));
    auto* png = dynamic_cast<FileSaveOptionsPNG*>(o.data());
    png->m_Plane = plane;
    png->m_pDevice = device;
    png->setUsedAlpha(s.alphaFeature);
    png->setUsedProfile(s.profileFeature);
    png->m_Interlaced = s.interlaced;
    png->m_Compression = s.level;
    png->m_Resolution = s.resolution;
    png->m_MetaData = s.meta;
    return format.Save(png, nullptr);
}

// An empty array means that the save failed.
inline QByteArray saveToBytes(const PixelPlane& plane, const SaveSetup& s)
{
    FileFormatPNG format;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!savePlane(format, plane, &buffer, s))
        return {};
    return buffer.data();
}

inline bool runTool(const QString& program, const QStringList& args, QByteArray* output = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // Covers a program that could not be started as well as one that ran past 60 seconds. The
    // output is left untouched in both cases.
    if (!p.waitForFinished(60000))
        return false;
    // Filled before the exit code is judged, so a failing tool's messages reach the caller too.
    if (output)
        *output = p.readAll();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

struct Loaded {
    bool ok = false;
    QString error;
    PixelPlane plane;
    ProfileRef profile;
    Orvik::Document::MetaData::ptr_t meta;
};

inline Loaded loadPng(const QByteArray& file)
{
    Loaded l;
    QBuffer buffer;
    buffer.setData(file);
    FileFormatPNG format;
    // The metadata object exists before the load, so hint can look into it afterwards.
    l.meta = Orvik::Document::MetaData::ptr_t(new Orvik::Document::MetaData);
    l.ok = format.LoadPlane(&buffer, &l.plane, &l.profile, &l.meta, nullptr, nullptr);
    // The format object ends with this function, so its error text is copied out.
    l.error = format.m_LastError;
    return l;
}

// Gives an invalid QVariant when the section or the key is missing, which a test can tell apart
// from a stored value.
inline QVariant hint(const Loaded& l, const char* section, const char* key)
{
    const auto& s = l.meta->GetSection(section);
    return s && s->HasValue(key) ? s->GetValue(key) : QVariant();
}

} // namespace PngTest
