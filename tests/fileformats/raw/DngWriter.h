#pragma once
// A small DNG writer for the raw tests and benchmarks: one uncompressed
// 16-bit raw image (a 2 x 2 CFA, a 6 x 6 CFA, LinearRaw RGB or monochrome)
// in a sub-directory, behind an optional uncompressed 8-bit RGB thumbnail
// in the main directory and an optional second one (a preview) in a second
// sub-directory. Little-endian TIFF; only the tags LibRaw needs.

#include <QByteArray>

#include <algorithm>

#include <cstdint>
#include <string>
#include <vector>

namespace DngTest {

enum class Layout { Bayer2x2, XTrans6x6, LinearRaw, Mono };

struct DngContent {
    Layout layout = Layout::Bayer2x2;
    std::uint32_t width = 8, height = 6;
    // width x height x samples per pixel, row by row.
    std::vector<std::uint16_t> samples;
    std::uint8_t cfa[36] = {0, 1, 1, 2}; // the first 4 (2 x 2) or 36 (6 x 6) used
    std::string make = "Canon";
    std::string model = "Canon EOS 5D Mark II";
    std::uint16_t black = 0;
    std::uint16_t white = 4095;
    std::uint32_t thumbWidth = 0, thumbHeight = 0; // no thumbnail when 0
    std::uint32_t previewWidth = 0, previewHeight = 0; // no preview when 0
    std::uint16_t orientation = 1; // the TIFF orientation tag
    // Shooting data in the main directory; left out when 0 or empty.
    double exposure = 0, fNumber = 0, focalLength = 0;
    std::uint16_t iso = 0;
    std::string dateTime; // "YYYY:MM:DD HH:MM:SS"
    // ActiveArea (top, left, bottom, right); left out when all 0.
    std::uint32_t activeArea[4] = {0, 0, 0, 0};
};

class TiffBuilder {
public:
    struct Entry {
        std::uint16_t tag, type;
        std::uint32_t count;
        QByteArray data; // the value bytes
    };
    static QByteArray u16(std::initializer_list<std::uint16_t> v)
    {
        QByteArray b;
        for (std::uint16_t x : v)
            b.append(char(x & 0xFF)).append(char(x >> 8));
        return b;
    }
    static QByteArray u32(std::initializer_list<std::uint32_t> v)
    {
        QByteArray b;
        for (std::uint32_t x : v)
            b.append(u16({std::uint16_t(x & 0xFFFF)})).append(u16({std::uint16_t(x >> 16)}));
        return b;
    }
    static QByteArray rational(std::initializer_list<double> v)
    {
        QByteArray b;
        for (double x : v)
            b.append(u32({std::uint32_t(x * 1000000 + 0.5), 1000000u}));
        return b;
    }
    static QByteArray srational(std::initializer_list<double> v)
    {
        QByteArray b;
        for (double x : v)
            b.append(u32({std::uint32_t(std::int32_t(x * 10000)), 10000u}));
        return b;
    }
};

inline std::uint32_t samplesPerPixel(Layout l)
{
    return l == Layout::LinearRaw ? 3 : 1;
}

// Writes one directory at offset `at` of out (entries sorted by tag), data
// after it; returns the offset of its next-directory word.
inline std::uint32_t writeDirectory(QByteArray& out, std::vector<TiffBuilder::Entry> entries)
{
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.tag < b.tag; });
    const std::uint32_t start = std::uint32_t(out.size());
    std::uint32_t dataAt = start + 2 + 12 * std::uint32_t(entries.size()) + 4;
    QByteArray dir = TiffBuilder::u16({std::uint16_t(entries.size())});
    QByteArray data;
    for (const auto& e : entries) {
        dir += TiffBuilder::u16({e.tag, e.type}) + TiffBuilder::u32({e.count});
        if (e.data.size() <= 4) {
            QByteArray v = e.data;
            v.append(QByteArray(4 - v.size(), '\0'));
            dir += v;
        } else {
            dir += TiffBuilder::u32({dataAt + std::uint32_t(data.size())});
            data += e.data;
            if (data.size() % 2)
                data.append('\0');
        }
    }
    const std::uint32_t next = start + 2 + 12 * std::uint32_t(entries.size());
    dir += TiffBuilder::u32({0});
    out += dir + data;
    return next;
}

inline QByteArray ascii(const std::string& s)
{
    QByteArray b(s.c_str(), int(s.size()));
    b.append('\0');
    return b;
}

// 8-bit RGB rows of a small ramp; empty when a side is 0.
inline QByteArray rgbRamp(std::uint32_t w, std::uint32_t h)
{
    QByteArray b;
    if (w && h)
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x)
                b.append(char(x * 255 / w)).append(char(y * 255 / h)).append(char(96));
    return b;
}

// The tags of an uncompressed 8-bit RGB image of w x h at offset `at`.
inline std::vector<TiffBuilder::Entry> rgbImageEntries(std::uint32_t w, std::uint32_t h, std::uint32_t at)
{
    using B = TiffBuilder;
    return {
        {256, 4, 1, B::u32({w})},        {257, 4, 1, B::u32({h})},  {258, 3, 3, B::u16({8, 8, 8})},
        {259, 3, 1, B::u16({1})},        {262, 3, 1, B::u16({2})},  {273, 4, 1, B::u32({at})},
        {277, 3, 1, B::u16({3})},        {278, 4, 1, B::u32({h})},  {279, 4, 1, B::u32({w * h * 3})},
        {284, 3, 1, B::u16({1})},
    };
}

inline QByteArray dngFile(const DngContent& s)
{
    using B = TiffBuilder;
    const std::uint32_t spp = samplesPerPixel(s.layout);
    QByteArray pixels;
    pixels.reserve(int(s.samples.size() * 2));
    for (std::uint16_t v : s.samples)
        pixels.append(char(v & 0xFF)).append(char(v >> 8));
    const QByteArray thumb = rgbRamp(s.thumbWidth, s.thumbHeight);
    const QByteArray preview = rgbRamp(s.previewWidth, s.previewHeight);

    QByteArray out = "II";
    out += B::u16({42}) + B::u32({8});
    // Pixel data first, right after the header, then the directories.
    const std::uint32_t rawAt = 8;
    out += pixels;
    const std::uint32_t thumbAt = std::uint32_t(out.size());
    out += thumb;
    const std::uint32_t previewAt = std::uint32_t(out.size());
    out += preview;
    if (out.size() % 2)
        out.append('\0');

    const std::uint16_t photometric = s.layout == Layout::LinearRaw || s.layout == Layout::Mono ? 34892 : 32803;
    std::vector<B::Entry> raw = {
        {254, 4, 1, B::u32({0})},
        {256, 4, 1, B::u32({s.width})},
        {257, 4, 1, B::u32({s.height})},
        {258, 3, spp, spp == 3 ? B::u16({16, 16, 16}) : B::u16({16})},
        {259, 3, 1, B::u16({1})},
        {262, 3, 1, B::u16({photometric})},
        {273, 4, 1, B::u32({rawAt})},
        {277, 3, 1, B::u16({std::uint16_t(spp)})},
        {278, 4, 1, B::u32({s.height})},
        {279, 4, 1, B::u32({std::uint32_t(pixels.size())})},
        {284, 3, 1, B::u16({1})},
        {50714, 3, 1, B::u16({s.black})},
        {50717, 3, 1, B::u16({s.white})},
    };
    if (s.activeArea[2] || s.activeArea[3])
        raw.push_back({50829, 4, 4, B::u32({s.activeArea[0], s.activeArea[1], s.activeArea[2], s.activeArea[3]})});
    if (s.layout == Layout::Bayer2x2 || s.layout == Layout::XTrans6x6) {
        const std::uint16_t n = s.layout == Layout::Bayer2x2 ? 2 : 6;
        raw.push_back({33421, 3, 2, B::u16({n, n})});
        raw.push_back({33422, 1, std::uint32_t(n * n), QByteArray(reinterpret_cast<const char*>(s.cfa), n * n)});
        raw.push_back({50710, 1, 3, QByteArray("\x00\x01\x02", 3)});
    }
    const bool colour = s.layout != Layout::Mono;
    std::vector<B::Entry> main = {
        {254, 4, 1, B::u32({1})},
        {271, 2, std::uint32_t(s.make.size() + 1), ascii(s.make)},
        {272, 2, std::uint32_t(s.model.size() + 1), ascii(s.model)},
        {274, 3, 1, B::u16({s.orientation})},
        {50706, 1, 4, QByteArray("\x01\x04\x00\x00", 4)},
        {50708, 2, std::uint32_t(s.model.size() + 1), ascii(s.model)},
    };
    // The shooting data in an EXIF directory, as cameras write it.
    std::vector<B::Entry> exif;
    if (s.exposure > 0)
        exif.push_back({33434, 5, 1, B::rational({s.exposure})});
    if (s.fNumber > 0)
        exif.push_back({33437, 5, 1, B::rational({s.fNumber})});
    if (s.iso)
        exif.push_back({34855, 3, 1, B::u16({s.iso})});
    if (s.focalLength > 0)
        exif.push_back({37386, 5, 1, B::rational({s.focalLength})});
    if (!s.dateTime.empty()) {
        main.push_back({306, 2, std::uint32_t(s.dateTime.size() + 1), ascii(s.dateTime)});
        exif.push_back({36867, 2, std::uint32_t(s.dateTime.size() + 1), ascii(s.dateTime)});
    }
    if (!exif.empty())
        main.push_back({34665, 4, 1, B::u32({0})}); // patched below
    if (colour) {
        main.push_back({50721, 10, 9, B::srational({0.6722, -0.0635, -0.0963, -0.4287, 1.2460, 0.2028, -0.0908, 0.2162, 0.5668})});
        main.push_back({50778, 3, 1, B::u16({21})});
        main.push_back({50728, 5, 3, B::u32({5000, 10000, 10000, 10000, 7000, 10000})});
    }
    if (!thumb.isEmpty())
        for (const auto& e : rgbImageEntries(s.thumbWidth, s.thumbHeight, thumbAt))
            main.push_back(e);
    // The main directory points at the raw one and the preview's (SubIFDs),
    // written after it.
    const std::uint32_t subCount = preview.isEmpty() ? 1 : 2;
    const std::uint32_t mainAt = std::uint32_t(out.size());
    out.replace(4, 4, B::u32({mainAt}));
    main.push_back({330, 4, subCount, QByteArray(int(4 * subCount), '\0')}); // patched below
    writeDirectory(out, main);
    const std::uint32_t rawDirAt = std::uint32_t(out.size());
    writeDirectory(out, raw);
    std::uint32_t previewDirAt = 0;
    if (!preview.isEmpty()) {
        previewDirAt = std::uint32_t(out.size());
        std::vector<B::Entry> entries = rgbImageEntries(s.previewWidth, s.previewHeight, previewAt);
        entries.push_back({254, 4, 1, B::u32({1})});
        writeDirectory(out, entries);
    }
    std::uint32_t exifDirAt = 0;
    if (!exif.empty()) {
        exifDirAt = std::uint32_t(out.size());
        writeDirectory(out, exif);
    }
    // Patch the SubIFDs and EXIF pointers: find its entry in the main directory (the
    // offsets sit in the entry when one, behind it when two).
    auto word = [&](int at) {
        return std::uint32_t(std::uint8_t(out[at])) | std::uint32_t(std::uint8_t(out[at + 1])) << 8 |
               std::uint32_t(std::uint8_t(out[at + 2])) << 16 | std::uint32_t(std::uint8_t(out[at + 3])) << 24;
    };
    const int entries = int(std::uint8_t(out[int(mainAt)])) | (int(std::uint8_t(out[int(mainAt) + 1])) << 8);
    for (int i = 0; i < entries; ++i) {
        const int e = int(mainAt) + 2 + 12 * i;
        const int tag = int(std::uint8_t(out[e])) | (int(std::uint8_t(out[e + 1])) << 8);
        if (tag == 34665)
            out.replace(e + 8, 4, B::u32({exifDirAt}));
        if (tag != 330)
            continue;
        if (subCount == 1)
            out.replace(e + 8, 4, B::u32({rawDirAt}));
        else
            out.replace(int(word(e + 8)), 8, B::u32({rawDirAt, previewDirAt}));
    }
    return out;
}

// A ramp of samples for a file's size, below its white level.
inline std::vector<std::uint16_t> rampSamples(const DngContent& s)
{
    std::vector<std::uint16_t> v(std::size_t(s.width) * s.height * samplesPerPixel(s.layout));
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = std::uint16_t(s.black + (i * 97 + i / 7 * 13) % (s.white - s.black));
    return v;
}

} // namespace DngTest
