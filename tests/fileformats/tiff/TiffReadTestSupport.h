/*
 * Builds small classic TIFF files in memory and reads them back through TiffFileStruct, so that
 * tests can compare elements or error texts. A TiffBuild gathers tags and blocks, and bytes()
 * turns them into a complete file with one directory. Opened keeps such bytes in a buffer with a
 * reader on top; its directories must be read before an image is. readFile joins these steps and
 * returns any FileFormatError as text, and the element helpers flatten the resulting plane into a
 * vector.
 */
#pragma once
// Classic TIFF files built in memory, read back through TiffFileStruct.

#include "fileformats/FileFormatError.h"
#include "fileformats/tiff/TiffFileStruct.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QBuffer>
#include <QByteArray>

#include <zlib.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <vector>

namespace TiffReadTest {

using namespace Orvik::Document::FileFormat;
using Orvik::DataStorage::PixelPlane;

// The TIFF codes of the field types: a SHORT value takes 2 bytes, a LONG takes 4.
enum : std::uint16_t { kShort = 3, kLong = 4 };

// Values packed most significant bit first, each row from a byte boundary.
inline QByteArray packRows(unsigned bits, std::size_t perRow, const std::vector<std::uint32_t>& values,
                           bool bigEndian16 = false)
{
    QByteArray out;
    for (std::size_t start = 0; start < values.size(); start += perRow) {
        // Samples of 16 bits fill whole bytes, so here the byte order counts: 0x1234 becomes 34
        // 12, or 12 34 with bigEndian16. Other depths ignore that flag. perRow must not be 0, or
        // start would never advance.
        if (bits == 16) {
            for (std::size_t i = start; i < start + perRow && i < values.size(); ++i) {
                const char lo = char(values[i] & 0xFF), hi = char(values[i] >> 8);
                out.append(bigEndian16 ? hi : lo);
                out.append(bigEndian16 ? lo : hi);
            }
            continue;
        }
        // Only the low held bits of acc are still to be written; older bits stay above them and
        // fall away in the cast to char. With 4 bits and the row 1, 2, 3, the byte 0x12 goes out
        // first and 3 remains with held at 4.
        std::uint64_t acc = 0;
        unsigned held = 0;
        for (std::size_t i = start; i < start + perRow && i < values.size(); ++i) {
            acc = (acc << bits) | (values[i] & ((1u << bits) - 1));
            held += bits;
            while (held >= 8) {
                out.append(char(acc >> (held - 8)));
                held -= 8;
            }
        }
        // The rest of a row moves to the top of its last byte, with zeros below: the 3 left over
        // above becomes 0x30.
        if (held > 0)
            out.append(char(acc << (8 - held)));
    }
    return out;
}

// One directory of tags and its strips, written as a file.
struct TiffBuild {
    bool bigEndian = false;
    // Type and values by tag id. The map's order gives the directory the ascending ids that TIFF
    // asks for.
    std::map<std::uint16_t, std::pair<std::uint16_t, std::vector<std::uint32_t>>> tags;
    std::vector<QByteArray> strips;
    // When false, layout() adds neither offsets nor byte counts, and puts no blocks at the front
    // either.
    bool writeStripTags = true;
    // The blocks are tiles: TileOffsets and TileByteCounts instead.
    bool asTiles = false;
    // Strips after the directory, so that a cut file ends inside them.
    bool stripsLast = false;
    // Every block deflated (Compression 8), as a predictor needs.
    bool deflate = false;

    // Replaces an earlier entry of the same id. Offsets and byte counts set here win over the
    // computed ones, so a test can write wrong values on purpose.
    TiffBuild& tag(std::uint16_t id, std::vector<std::uint32_t> values, std::uint16_t type = kLong)
    {
        tags[id] = {type, std::move(values)};
        return *this;
    }
    // Reaches only the tags set so far: offsets, byte counts and the deflate Compression are added
    // later, in layout().
    TiffBuild& drop(std::uint16_t id)
    {
        tags.erase(id);
        return *this;
    }
    // A basic image: width, height, bits, samples and photometric.
    static TiffBuild image(std::uint32_t w, std::uint32_t h, std::uint32_t bits, std::uint32_t spp,
                           std::uint32_t photometric)
    {
        TiffBuild b;
        // BitsPerSample holds one value per sample: 8 bits and 3 samples give 8, 8, 8.
        b.tag(256, {w}).tag(257, {h}).tag(258, std::vector<std::uint32_t>(spp, bits), kShort);
        b.tag(277, {spp}, kShort).tag(262, {photometric}, kShort);
        return b;
    }

    QByteArray bytes() const
    {
        if (!stripsLast)
            return layout(0);
        // The first pass only measures. Offsets are LONGs whatever their value, so the second pass
        // has the same length and its offsets hold: after a head of 200 bytes, blocks of 30 and 20
        // bytes start at 200 and 230.
        const QByteArray head = layout(0);
        QByteArray out = layout(std::uint32_t(head.size()));
        for (const QByteArray& s : blocks())
            out.append(s);
        return out;
    }

private:
    std::vector<QByteArray> blocks() const
    {
        if (!deflate)
            return strips;
        std::vector<QByteArray> out;
        for (const QByteArray& s : strips) {
            // compress() takes the capacity in size and leaves the packed length there, to which
            // the array is then cut.
            uLongf size = compressBound(uLong(s.size()));
            QByteArray packed(int(size), '\0');
            compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(s.constData()),
                     uLong(s.size()));
            packed.resize(int(size));
            out.push_back(packed);
        }
        return out;
    }

    // Strips at the front, or (stripsBase not 0) only their offsets from there.
    QByteArray layout(std::uint32_t stripsBase) const
    {
        QByteArray out;
        auto u16 = [&](QByteArray& b, std::uint32_t v) {
            if (bigEndian) {
                b.append(char(v >> 8));
                b.append(char(v));
            } else {
                b.append(char(v));
                b.append(char(v >> 8));
            }
        };
        auto u32 = [&](QByteArray& b, std::uint32_t v) {
            if (bigEndian) {
                u16(b, v >> 16);
                u16(b, v & 0xFFFF);
            } else {
                u16(b, v & 0xFFFF);
                u16(b, v >> 16);
            }
        };
        // The header: byte order mark, 42, and a place for the directory's offset, which is filled
        // in once that is known.
        out.append(bigEndian ? "MM" : "II");
        u16(out, 42);
        u32(out, 0);
        auto all = tags;
        // Works on the copy, and overrides a Compression tag set by the caller.
        if (deflate)
            all[259] = {kShort, {8}};
        if (writeStripTags && !strips.empty()) {
            std::vector<std::uint32_t> offsets, counts;
            std::uint32_t at = stripsBase;
            for (const QByteArray& s : blocks()) {
                // Taken before the block is appended, so the current size is where it starts; the
                // first block lies at 8, right after the header.
                offsets.push_back(stripsLast ? at : std::uint32_t(out.size()));
                counts.push_back(std::uint32_t(s.size()));
                at += std::uint32_t(s.size());
                if (!stripsLast)
                    out.append(s);
            }
            const std::uint16_t offsetsTag = asTiles ? 324 : 273;
            const std::uint16_t countsTag = asTiles ? 325 : 279;
            if (!all.count(offsetsTag))
                all[offsetsTag] = {kLong, offsets};
            if (!all.count(countsTag))
                all[countsTag] = {kLong, counts};
        }
        // TIFF wants values and directories at even offsets. The out-of-line values all have even
        // sizes, so this one byte keeps the directory aligned too.
        if (out.size() & 1)
            out.append('\0');
        // Out-of-line values first, then the directory.
        std::map<std::uint16_t, std::uint32_t> where;
        for (const auto& [id, tv] : all) {
            // Up to 4 bytes fit into the entry itself: two SHORTs do, three need 6 bytes and go
            // out of line.
            const std::uint32_t size = std::uint32_t(tv.second.size()) * (tv.first == kShort ? 2 : 4);
            if (size <= 4)
                continue;
            where[id] = std::uint32_t(out.size());
            for (std::uint32_t v : tv.second)
                tv.first == kShort ? u16(out, v) : u32(out, v);
        }
        const std::uint32_t ifd = std::uint32_t(out.size());
        QByteArray head;
        u32(head, ifd);
        out.replace(4, 4, head);
        u16(out, std::uint32_t(all.size()));
        for (const auto& [id, tv] : all) {
            u16(out, id);
            u16(out, tv.first);
            u32(out, std::uint32_t(tv.second.size()));
            if (where.count(id)) {
                u32(out, where[id]);
            } else {
                QByteArray field;
                for (std::uint32_t v : tv.second)
                    tv.first == kShort ? u16(field, v) : u32(field, v);
                // Short values stand at the start of the 4-byte field, in either byte order: a
                // single SHORT 3 in an MM file is 00 03 00 00.
                field.append(QByteArray(4 - field.size(), '\0'));
                out.append(field);
            }
        }
        // No next directory.
        u32(out, 0);
        return out;
    }

public:
};

// A stream over a copy of the bytes, directories read.
struct Opened {
    explicit Opened(const QByteArray& bytes, TiffReadLimits limits = {}) : data(bytes)
    {
        // The buffer reads from the member data, and the reader from the buffer. Members are
        // destroyed in reverse order, so data has to stay declared before device, and device
        // before tiff.
        device.setBuffer(&data);
        device.open(QIODevice::ReadOnly);
        tiff = std::make_unique<TiffFileStruct>(&device);
        tiff->limits = limits;
        root = makeContainerNode();
    }
    // The constructor does not parse anything; this call does, after the limits are set.
    bool layout() { return tiff->readDirectories(root); }
    QByteArray data;
    QBuffer device;
    std::unique_ptr<TiffFileStruct> tiff;
    ContainerNode::ptr_t root;
};

// Every element of channels 1 to 17 of the plane, row after row.
inline std::vector<std::uint32_t> elements(const PixelPlane& plane)
{
    const Orvik::DataStorage::PixelFormat format = plane.getPixelFormat(Orvik::DataStorage::ChannelSet(0x3FFFEu));
    const int n = format.count();
    const std::size_t count = std::size_t(n) * plane.width() * plane.height();
    std::vector<std::uint32_t> out(count);
    // Both element sizes are widened to 32 bits, so callers compare 8-bit and 16-bit planes in the
    // same way.
    if (plane.defaultType() == -1) {
        std::vector<std::uint8_t> buf(count);
        Orvik::DataStorage::tGetData(plane, plane.rect(), buf.data(), 0, format);
        std::copy(buf.begin(), buf.end(), out.begin());
    } else {
        std::vector<std::uint16_t> buf(count);
        Orvik::DataStorage::tGetData(plane, plane.rect(), buf.data(), 0, format);
        std::copy(buf.begin(), buf.end(), out.begin());
    }
    return out;
}

// Every element of a float plane's channels 1 to 17, row after row.
inline std::vector<float> floatElements(const PixelPlane& plane)
{
    const Orvik::DataStorage::PixelFormat format = plane.getPixelFormat(Orvik::DataStorage::ChannelSet(0x3FFFEu));
    std::vector<float> out(std::size_t(format.count()) * plane.width() * plane.height());
    Orvik::DataStorage::tGetData(plane, plane.rect(), out.data(), 0, format);
    return out;
}

// The message of the FileFormatError that f throws, or "" when it returns.
template <class F>
QString errorOf(F&& f)
{
    // Exceptions of other types pass through to the test.
    try {
        f();
    } catch (const FileFormatError& e) {
        return e.message();
    }
    return QString();
}

// Reads the file into a plane; the error text when the read fails, "false"
// when the layout is refused.
inline QString readFile(const QByteArray& bytes, PixelPlane& plane, TiffReadLimits limits = {},
                        Orvik::DataStorage::ProgressData* progress = nullptr)
{
    Opened f(bytes, limits);
    // Reading the directories happens inside the lambda as well, so an error thrown there also
    // comes back as text.
    return errorOf([&] {
        if (!f.layout())
            throw FileFormatError(QStringLiteral("false"));
        f.tiff->readImage(plane, 1, progress);
    });
}

} // namespace TiffReadTest
