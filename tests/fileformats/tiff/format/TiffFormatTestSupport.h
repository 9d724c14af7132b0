/*
 * Makes test images, turns them into TIFF bytes and decodes those bytes in two independent ways,
 * so that a mistake shared by the program's own writer and reader still shows. patternPlane or
 * setHeld fills a plane, saveTiff writes it as a SaveSetup asks, and the bytes go to loadTiff or,
 * through a temporary file, to libtiffImage. Channel sets are bit masks, and element types are
 * numbers: -1 for 8-bit, -2 for 16-bit, otherwise float. Failures come back as flags, null handles
 * or empty results and not as test assertions, so callers have to check them.
 */
#pragma once
// Planes saved through the TIFF format into memory and loaded back, and
// libtiff's view of the bytes (a temporary file opened by the library).

#include "fileformats/FileFormatError.h"
#include "fileformats/options/FileSaveOptionsTiff.h"
#include "fileformats/tiff/FileFormatTiff.h"
#include "fileformats/tiff/TiffFileStruct.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"
#include "support/FileBytes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <tiffio.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace TiffFormatTest {

using namespace Orvik::Document::FileFormat;
using Orvik::DataStorage::ChannelSet;
using Orvik::DataStorage::PixelFormat;
using Orvik::DataStorage::PixelPlane;

// One bit per channel: Gray is bit 1, RGB bits 2 to 4, CMYK 5 to 8, Lab 9 to 11 and Alpha bit 13.
// The masks do not overlap, so a colour set and kAlpha can be joined with |.
constexpr std::uint32_t kGray = 0x2, kRgb = 0x1C, kCmyk = 0x1E0, kLab = 0xE00, kAlpha = 0x2000;

// Matches the whole mask, so the alpha bit has to be removed first: kRgb gives 2, but kRgb |
// kAlpha gives 0, as does any other set.
inline int modelOf(std::uint32_t colours)
{
    return colours == kGray ? 1 : colours == kRgb ? 2 : colours == kCmyk ? 3 : colours == kLab ? 4 : 0;
}

// A smooth pattern with a sharp edge, every sample of every channel apart.
inline PixelPlane patternPlane(std::uint32_t set, int type, int w, int h)
{
    PixelPlane plane(ChannelSet(set), type, Orvik::ISize{w, h});
    const PixelFormat format(ChannelSet(set), type);
    const int n = format.count();
    const std::size_t count = std::size_t(n) * w * h;
    // Sample i of the interleaved data belongs to pixel i / n and channel i % n. With w = 8 and n
    // = 3, i = 14 is x = 4, channel 2: 28 + 100 = 128, so 128 / 255. One pixel on, x passes w / 2
    // and the edge adds 60: 35 + 100 + 60 = 195.
    auto value = [&](std::size_t i) {
        const std::size_t p = i / n, c = i % n;
        const int x = int(p % w), y = int(p / w);
        return double((x * 7 + y * 3 + c * 50 + (x > w / 2 ? 60 : 0)) % 256) / 255.0;
    };
    if (type == -1) {
        std::vector<std::uint8_t> v(count);
        for (std::size_t i = 0; i < count; ++i)
            v[i] = std::uint8_t(std::lround(value(i) * 255));
        Orvik::DataStorage::tSetData(plane, plane.rect(), v.data(), 0, format);
    } else if (type == -2) {
        // Scaling k / 255 to 16 bits gives k * 257, whose two bytes are equal. The XOR changes
        // only the low byte, so swapped or dropped bytes can be noticed, and it cannot overflow.
        std::vector<std::uint16_t> v(count);
        for (std::size_t i = 0; i < count; ++i)
            v[i] = std::uint16_t(std::lround(value(i) * 65535) ^ (i & 0x55));
        Orvik::DataStorage::tSetData(plane, plane.rect(), v.data(), 0, format);
    } else {
        std::vector<float> v(count);
        for (std::size_t i = 0; i < count; ++i)
            v[i] = float(value(i));
        Orvik::DataStorage::tSetData(plane, plane.rect(), v.data(), 0, format);
    }
    return plane;
}

// Sets a plane's samples from doubles already in its element's range.
inline void setHeld(PixelPlane& plane, const std::vector<double>& held, const PixelFormat& format, int type)
{
    // The argument only carries the element type. The conversion from double truncates for integer
    // elements, so held values should already be whole and in range, one for each sample of the
    // plane.
    const auto set = [&](auto sample) {
        std::vector<decltype(sample)> v(held.begin(), held.end());
        Orvik::DataStorage::tSetData(plane, plane.rect(), v.data(), 0, format);
    };
    if (type == -1)
        set(std::uint8_t());
    else if (type == -2)
        set(std::uint16_t());
    else
        set(float());
}

// T has to be the element that type stands for, as the buffer is sized in T and filled in the
// format built from type.
template <class T>
std::vector<T> samplesOf(const PixelPlane& plane, std::uint32_t set, int type)
{
    const PixelFormat format(ChannelSet(set), type);
    std::vector<T> out(std::size_t(format.count()) * plane.width() * plane.height());
    Orvik::DataStorage::tGetData(plane, plane.rect(), out.data(), 0, format);
    return out;
}

struct SaveSetup {
    std::uint16_t compression = 1;
    std::uint16_t planar = 1;
    // 0x4949 spells II, little-endian; 0x4D4D, MM, is big-endian.
    std::uint16_t order = 0x4949;
    int division = -1; // -1: as the options chose
    std::uint32_t rowsPerStrip = 20;
    std::uint32_t tileWidth = 0, tileHeight = 0; // 0: as the options chose
    std::uint32_t features = FeatureAlpha | FeatureProfile | FeatureExif;
    Orvik::Document::MetaData::ptr_t metadata;
    std::uint32_t quality = 100;
    Orvik::DataStorage::ProgressData* progress = nullptr;
};

struct Saved {
    bool ok = false;
    QString error;
    QByteArray bytes;
};

inline Saved saveTiff(const PixelPlane& plane, const SaveSetup& s = {})
{
    FileFormatTiff format;
    // The mask 0x1FFE keeps bits 1 to 12 and so drops Alpha, which modelOf would not match.
    const int model = modelOf(plane.getChannels(ChannelSet(0x1FFE)).bits());
    SaveOptionsRef ref = format.CreateSaveOptions(model, plane.defaultType(), plane.size(), s.features, 0,
                                                  QStringLiteral("TiffFormatTest"));
    auto* options = static_cast<FileSaveOptionsTiff*>(ref.data());
    // The setup is applied after CreateSaveOptions, so its values replace the chosen ones;
    // division and tile sizes do so only when set.
    options->m_Compression = s.compression;
    options->m_Planar = s.planar;
    options->m_ByteOrder = s.order;
    options->m_Quality = s.quality;
    if (s.division >= 0)
        options->m_Division = s.division;
    options->m_RowsPerStrip = s.rowsPerStrip;
    if (s.tileWidth)
        options->m_TileWidth = s.tileWidth;
    if (s.tileHeight)
        options->m_TileHeight = s.tileHeight;
    options->m_Plane = plane;
    options->m_MetaData = s.metadata;
    Saved out;
    // The buffer writes straight into out.bytes. Being declared after out, it is destroyed first.
    QBuffer buffer(&out.bytes);
    buffer.open(QIODevice::ReadWrite);
    options->m_pDevice = &buffer;
    out.ok = format.Save(options, s.progress);
    out.error = format.m_LastError;
    return out;
}

struct Loaded {
    bool ok = false;
    QString error;
    PixelPlane plane;
    Orvik::DataStorage::ProfileRef profile;
    Orvik::Document::MetaData::ptr_t metadata;
};

inline Loaded loadTiff(const QByteArray& bytes, Orvik::DataStorage::ProgressData* progress = nullptr)
{
    FileFormatTiff format;
    // QBuffer needs a pointer to a byte array that is not const.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    Loaded out;
    out.metadata = Orvik::Document::MetaData::ptr_t(new Orvik::Document::MetaData);
    out.ok = format.LoadPlane(&buffer, &out.plane, &out.profile, &out.metadata, nullptr, progress);
    out.error = format.m_LastError;
    return out;
}

// A file in a temporary folder that lives as long as the object.
struct TempFile {
    // Removes the folder and what is in it on destruction, including files that a tool wrote to a
    // sibling path.
    QTemporaryDir dir;
    QString path;
    explicit TempFile(const QByteArray& bytes, const QString& name = QStringLiteral("t.tif"))
    {
        path = QDir(dir.path()).filePath(name);
        OrvikTest::writeFileBytes(path, bytes);
    }
    QString sibling(const QString& name) const { return QDir(dir.path()).filePath(name); }
};

// Exit code 0 and, when asked, the standard output and error together.
// A non-empty home keeps a tool's profile (GIMP's) out of the user's and
// away from other runs of the tool at the same time.
inline bool runTool(const QString& program, const QStringList& args, QByteArray* output = nullptr,
                    const QString& home = QString())
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!home.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        p.setProcessEnvironment(env);
    }
    p.start(program, args);
    // Also false when the program could not be started. After 60 seconds without an end, the
    // QProcess destructor kills it. In both cases output is left untouched.
    if (!p.waitForFinished(60000))
        return false;
    if (output)
        *output = p.readAll();
    // The exit code means nothing after a crash, so the status is checked as well.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// libtiff on a copy of the bytes.
struct LibTiff {
    // Declared before tif and destroyed after the destructor body, so libtiff closes the file
    // before its folder is removed.
    TempFile file;
    TIFF* tif = nullptr;
    explicit LibTiff(const QByteArray& bytes) : file(bytes)
    {
        TIFFSetWarningHandler(nullptr);
        // Stays null when libtiff cannot open the file. The methods below do not test it, so
        // callers must.
        tif = TIFFOpen(file.path.toLocal8Bit().constData(), "r");
    }
    ~LibTiff()
    {
        if (tif)
            TIFFClose(tif);
    }
    LibTiff(const LibTiff&) = delete;
    LibTiff& operator=(const LibTiff&) = delete;
    std::uint32_t u32(ttag_t tag)
    {
        // TIFFGetField is variadic and writes through the pointer in the tag's own type, so 32-bit
        // tags belong here and 16-bit ones in u16. A tag that is not set leaves 0.
        std::uint32_t v = 0;
        TIFFGetField(tif, tag, &v);
        return v;
    }
    std::uint16_t u16(ttag_t tag)
    {
        std::uint16_t v = 0;
        TIFFGetField(tif, tag, &v);
        return v;
    }
    // Moves to the preview: the first sub-directory of directory 0.
    bool toPreview()
    {
        std::uint16_t n = 0;
        std::uint64_t* offsets = nullptr;
        // The offsets array belongs to libtiff. On success the current directory changes, so later
        // u32, u16 and blocks calls see the preview.
        return TIFFGetField(tif, TIFFTAG_SUBIFD, &n, &offsets) && n >= 1 && TIFFSetSubDirectory(tif, offsets[0]);
    }
    // Every strip or tile decoded by libtiff, in file order.
    std::vector<std::vector<std::uint8_t>> blocks()
    {
        std::vector<std::vector<std::uint8_t>> out;
        const bool tiled = TIFFIsTiled(tif);
        const tmsize_t size = tiled ? TIFFTileSize(tif) : TIFFStripSize(tif);
        const std::uint32_t count = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::vector<std::uint8_t> b(static_cast<std::size_t>(size));
            const tmsize_t n = tiled ? TIFFReadEncodedTile(tif, i, b.data(), size)
                                     : TIFFReadEncodedStrip(tif, i, b.data(), size);
            // A block that fails to decode stays in the list as an empty one, so the later blocks
            // keep their index.
            b.resize(n < 0 ? 0 : std::size_t(n));
            out.push_back(std::move(b));
        }
        return out;
    }
};

// libtiff's decode of the first image, strips or tiles, contiguous or
// separate, put together as interleaved rows with samples in host order;
// empty when libtiff fails on any block.
inline std::vector<std::uint8_t> libtiffImage(const QByteArray& bytes)
{
    LibTiff lib(bytes);
    if (!lib.tif)
        return {};
    // YCbCr JPEG as RGB, decoded by libjpeg through libtiff.
    if (lib.u16(TIFFTAG_COMPRESSION) == COMPRESSION_JPEG && lib.u16(TIFFTAG_PHOTOMETRIC) == PHOTOMETRIC_YCBCR)
        TIFFSetField(lib.tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    const std::uint32_t w = lib.u32(TIFFTAG_IMAGEWIDTH), h = lib.u32(TIFFTAG_IMAGELENGTH);
    // The depth is turned into whole bytes, so this works for 8, 16 or 32 bits per sample but not
    // for packed depths.
    const std::uint32_t n = lib.u16(TIFFTAG_SAMPLESPERPIXEL), b = lib.u16(TIFFTAG_BITSPERSAMPLE) / 8;
    const bool separate = lib.u16(TIFFTAG_PLANARCONFIG) == 2;
    const bool tiled = TIFFIsTiled(lib.tif);
    std::uint32_t bw = w, bh = 0;
    if (tiled) {
        bw = lib.u32(TIFFTAG_TILEWIDTH);
        bh = lib.u32(TIFFTAG_TILELENGTH);
    } else {
        TIFFGetFieldDefaulted(lib.tif, TIFFTAG_ROWSPERSTRIP, &bh);
        // Without the tag, libtiff's default is 2^32 - 1 rows; the cap keeps the rounding up of
        // down from overflowing.
        bh = std::min(bh, h);
    }
    const auto blocks = lib.blocks();
    // Rounded up, to count partly filled blocks: w = 100 with tiles of 64 gives 163 / 64 = 2.
    const std::uint32_t across = (w + bw - 1) / bw, down = (h + bh - 1) / bh;
    const std::uint32_t per = separate ? 1 : n;
    std::vector<std::uint8_t> out(std::size_t(w) * h * n * b);
    for (std::uint32_t s = 0; s < (separate ? n : 1); ++s)
        for (std::uint32_t ty = 0; ty < down; ++ty)
            for (std::uint32_t tx = 0; tx < across; ++tx) {
                // Separate planes store all blocks of sample 0 first, then those of sample 1. With
                // down = 2 and across = 3, s = 1, ty = 0, tx = 1 is block 7.
                const auto& block = blocks[std::size_t((s * down + ty) * across + tx)];
                // The limits on h and w skip the padding of tiles that reach past the image.
                for (std::uint32_t y = 0; y < bh && ty * bh + y < h; ++y)
                    for (std::uint32_t x = 0; x < bw && tx * bw + x < w; ++x)
                        for (std::uint32_t k = 0; k < per; ++k) {
                            // Rows are bw pixels apart in the block but w apart in the result.
                            // With w = 100, bw = 64 and three 8-bit samples, x = 2, y = 1 of tile
                            // tx = 1 goes from (64 + 2) * 3 = 198 to (100 + 64 + 2) * 3 = 498.
                            const std::size_t from = ((std::size_t(y) * bw + x) * per + k) * b;
                            const std::size_t to =
                                ((std::size_t(ty * bh + y) * w + tx * bw + x) * n + (separate ? s : k)) * b;
                            // Catches failed and short blocks, so a partly decoded image is never
                            // returned.
                            if (from + b > block.size())
                                return {};
                            std::memcpy(&out[to], &block[from], b);
                        }
            }
    return out;
}

} // namespace TiffFormatTest
