/*
 * Decodes the stream of one BMP file into 8-bit planes and writes the headers of a new one.
 * readHeaders comes first, since it fills the fields that the later steps share: sides, depth,
 * compression, palette and colorModel. The two readPlane methods then check the size, let
 * selectCodec install the decoder, make their planes and pass them to readRows. That method
 * describes the file's rows to readRasterRows by a row size, a read callback and a converter
 * chosen by depth. Pixel data that end early only set m_Truncated, while refused headers throw.
 */
#include "fileformats/bmp/BmpFileStruct.h"

#include "color/Profile.h"
#include "color/ProfileManager.h"
#include "fileformats/BaseBehaviours.h"
#include "fileformats/FileFormatBase.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/bmp/RasterRows.h"
#include "fileformats/codecs/BmpCodecs.h"
#include "storage/PixelPlane.h"

#include <QIODevice>

#include <array>
#include <climits>
#include <cstring>

namespace Orvik::Document::FileFormat {

using DataStorage::ChannelSet;
using DataStorage::PixelFormat;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;

namespace {

constexpr std::uint32_t kInfoOffset = 14;

// Rounds up so that a partial last step still gets a pixel: 1001 by 8 gives 1008 / 8 = 126. The
// sum is taken in 64 bits because it can pass 32.
std::uint32_t ceilDiv(std::uint32_t v, std::uint32_t f)
{
    return std::uint32_t((std::uint64_t(v) + f - 1) / f);
}

// Model 1 gets a gray channel, other models three colour channels. Both sets carry alpha even for
// depths without it, so readRows has to fill it.
PixelPlane makePlane(int model, std::uint32_t w, std::uint32_t h)
{
    return PixelPlane(ChannelSet(model == 1 ? 0x2002u : 0x201Cu), DataStorage::kTypeUInt8, ISize{int(w), int(h)});
}

} // namespace

BmpFileStruct::BmpFileStruct(QIODevice* device) : BaseReadWrite(device, kByteOrderII)
{
    seek(0);
}

BmpFileStruct::~BmpFileStruct() = default;

void BmpFileStruct::readHeaders()
{
    seek(0);
    signature = readU16();
    fileSize = readU32();
    reserved1 = readU16();
    reserved2 = readU16();
    dataOffset = readU32();
    // Has to run before the test below, which needs headerSize. With a 40-byte header dataOffset
    // must be at least 54; palette bytes are not counted.
    readInfoHeader();
    // Pixel data that would start inside the headers (an offset of 0 among
    // them) is a broken file, not an image to show.
    if (std::uint64_t(dataOffset) < std::uint64_t(kInfoOffset) + headerSize)
        throwFileFormatError("Bad File Format");
}

// Reads the fields in file order, each larger header size adding a block. Sizes in between, such
// as 64, are read as far as the last block that fits; the palette is found from headerSize, not
// from the position reached.
void BmpFileStruct::readInfoHeader()
{
    seek(kInfoOffset);
    headerSize = readU32();
    int entryBytes = 4;
    if (headerSize == 12) {
        // The core form: unsigned 16-bit sides and 3-byte palette entries.
        width = readU16();
        height = readU16();
        entryBytes = 3;
    } else if (headerSize < 40) {
        throwFileFormatError("Bad File Format");
    } else {
        width = std::int32_t(readU32());
        height = std::int32_t(readU32());
    }
    planes = readU16();
    bitCount = readU16();
    // INT_MIN is refused because its magnitude, 2147483648, does not fit the int sides of
    // makePlane.
    if (width <= 0 || height == 0 || height == INT_MIN)
        throwFileFormatError("Bad File Format");
    // The core form has none of these fields; they keep their initial 0, which means plain rows
    // and a full palette.
    if (headerSize >= 40) {
        compression = readU32();
        imageSize = readU32();
        xPelsPerMeter = readU32();
        yPelsPerMeter = readU32();
        colorsUsed = readU32();
        colorsImportant = readU32();
    }
    // Headers of 52 and 56 bytes hold masks too, but these are not kept here: selectCodec reads
    // masks from the file itself.
    if (headerSize >= 108) {
        for (auto& m : masks)
            m = readU32();
        colorSpaceType = readU32();
        for (auto& e : endpoints)
            e = readU32();
        for (auto& g : gamma)
            g = readU32();
    }
    if (headerSize >= 124) {
        intent = readU32();
        profileOffset = readU32();
        profileSize = readU32();
        reserved = readU32();
    }
    palette.clear();
    if (bitCount <= 8) {
        // Never more entries than the bit count can index, and never more
        // than the file holds.
        const std::uint64_t most = std::uint64_t(1) << bitCount;
        // A count of 0 stands for the full table, 16 entries at 4 bits. A larger count is cut, so
        // 300 at 8 bits becomes 256.
        std::uint64_t n = colorsUsed ? colorsUsed : most;
        if (n > most)
            n = most;
        const qint64 start = qint64(kInfoOffset) + qint64(headerSize);
        const qint64 left = size() - start;
        if (left < 0 || qint64(n) * entryBytes > left)
            throwFileFormatError("Read error!");
        std::vector<std::uint8_t> bytes(std::size_t(n) * std::size_t(entryBytes));
        device()->seek(start);
        if (!bytes.empty() &&
            device()->read(reinterpret_cast<char*>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size()))
            throwFileFormatError("Read error!");
        palette.resize(std::size_t(n));
        for (std::size_t i = 0; i < palette.size(); ++i) {
            const std::uint8_t* e = &bytes[i * std::size_t(entryBytes)];
            palette[i] = std::uint32_t(e[0]) | std::uint32_t(e[1]) << 8 | std::uint32_t(e[2]) << 16 |
                         (entryBytes == 4 ? std::uint32_t(e[3]) << 24 : 0u);
        }
    }
    // Gray needs a full table of 256 entries, thus 8 bits, with equal blue, green and red in each.
    // Their order is free, as readRows maps them. A 16-entry gray table stays model 2.
    colorModel = 2;
    if (palette.size() >= 256) {
        colorModel = 1;
        for (std::uint32_t e : palette)
            if ((e & 0xFF) != ((e >> 8) & 0xFF) || (e & 0xFF) != ((e >> 16) & 0xFF)) {
                colorModel = 2;
                break;
            }
    }
}

bool BmpFileStruct::readProfile(DataStorage::ProfileRef& profile)
{
    if (headerSize < 124)
        return false;
    // Whatever is thrown while the profile is read ends in the false return below, so a damaged
    // profile does not stop the image from loading.
    try {
        if (colorSpaceType == kEmbeddedProfile) {
            // profileOffset counts from the info header: 124 means byte 138 of the file. Testing
            // start against size() first keeps size() - start positive for the length test.
            const qint64 start = qint64(kInfoOffset) + qint64(profileOffset);
            if (profileSize == 0 || start >= size() || qint64(profileSize) > size() - start)
                return false;
            seek(start);
            const QByteArray bytes = readByteArray(qint64(profileSize));
            if (bytes.size() != qint64(profileSize))
                return false;
            auto* loaded = new CMM::cProfile;
            const CMM::cProfile::ptr_t p(loaded);
            const bool ok = loaded->loadFromMemory(bytes.constData(), bytes.size());
            profile = CMM::toProfileRef(p);
            return ok;
        }
        if (colorSpaceType == kSrgbSpace) {
            auto* manager = DataStorage::cManagerCMM_Profile::instance();
            const CMM::cProfile::ptr_t shared = manager->getProfile(manager->workingProfileName(2));
            if (!shared)
                return false;
            // The manager's instance is shared: the intent goes on a copy.
            auto* copy = new CMM::cProfile(*shared);
            const CMM::cProfile::ptr_t own(copy);
            copy->renderingIntent = intent;
            profile = CMM::toProfileRef(own);
            return true;
        }
    } catch (...) {
    }
    return false;
}

// Installs the codec that codecReadBytes uses for the rows. For bit fields it moves the stream to
// the masks, so the pixels have to be sought afterwards, as readRows does.
void BmpFileStruct::selectCodec(std::uint32_t mode, std::uint16_t bits)
{
    // Embedded JPEG and PNG streams, codes past the bit fields and run
    // lengths of another depth are no rows to read as plain ones: other
    // readers refuse them too.
    // The 64-byte OS/2 header's code 3 is Huffman coding, not bit fields.
    if (mode > 3 || (mode == 1 && bits != 8) || (mode == 2 && bits != 4) || (mode == 3 && headerSize == 64))
        throwFileFormatError("Unsupported compression!");
    // Bit fields of other depths are ignored, as other readers ignore them.
    if (mode == 3 && (bits == 16 || bits == 32)) {
        // After a 40-byte header the masks follow it, often only red, green
        // and blue with the pixels right behind them: a fourth word counts
        // as the alpha mask only when it ends before the pixel data. The
        // 52-byte header holds three masks and no alpha one; what follows
        // it is not a mask.
        seek(54);
        const std::uint32_t red = readU32();
        const std::uint32_t green = readU32();
        const std::uint32_t blue = readU32();
        // With a 40-byte header, pixels at 66 = 54 + 12 leave room for three masks only, while 70
        // = 54 + 16 leaves room for the fourth.
        const bool alphaWord = headerSize >= 56 || (headerSize < 52 && dataOffset >= 70);
        const std::uint32_t alphaMask = alphaWord ? readU32() : 0u;
        if (bits == 16)
            setCodec(std::make_shared<Codecs::BitFields16>(this, red, green, blue, alphaMask));
        else
            setCodec(std::make_shared<Codecs::BitFields32>(this, red, green, blue, alphaMask));
    } else if (mode == 1) {
        setCodec(std::make_shared<Codecs::RLE8>(this));
    } else if (mode == 2) {
        setCodec(std::make_shared<Codecs::RLE4>(this));
    } else if (bits == 16) {
        // Plain 16-bit rows hold five bits each of red, green and blue below an unused top bit, so
        // fixed masks serve them.
        setCodec(std::make_shared<Codecs::BitFields16>(this, 0x7C00u, 0x03E0u, 0x001Fu, 0u));
    } else {
        setCodec(std::make_shared<Codecs::BaseCodec>(this));
    }
}

// Decodes at full, 1/2, 1/4 or 1/8 size; other factors become 1. Size and compression are checked
// before the swap, so a file refused by either leaves the caller's plane as it was.
void BmpFileStruct::readPlaneSampled(PixelPlane& plane, std::uint32_t factor, ProgressData* progress)
{
    if (factor != 2 && factor != 4 && factor != 8)
        factor = 1;
    checkImageSize(planeWidth(), planeHeight());
    selectCodec(compression, bitCount);
    PixelPlane fresh = makePlane(colorModel, ceilDiv(planeWidth(), factor), ceilDiv(planeHeight(), factor));
    plane.swap(fresh);
    readRows(nullptr, plane, factor, progress);
}

// Fills the full plane and the preview in one pass over the rows, so the file is decoded once.
void BmpFileStruct::readPlaneWithPreview(PixelPlane& plane, PixelPlane& preview, std::uint32_t side,
                                         ProgressData* progress)
{
    checkImageSize(planeWidth(), planeHeight());
    selectCodec(compression, bitCount);
    const std::uint32_t f = rasterPreviewFactor(planeWidth(), planeHeight(), side);
    PixelPlane fresh = makePlane(colorModel, planeWidth(), planeHeight());
    plane.swap(fresh);
    PixelPlane small = makePlane(colorModel, ceilDiv(planeWidth(), f), ceilDiv(planeHeight(), f));
    preview.swap(small);
    readRows(&plane, preview, f, progress);
}

void BmpFileStruct::readRows(PixelPlane* full, PixelPlane& reduced, std::uint32_t factor, ProgressData* progress)
{
    const std::uint32_t bits = bitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        throwFileFormatError("Unsupported color space!");
    const bool alpha = bits == 16 || bits == 32;
    const bool gray = colorModel == 1;
    // Rows are padded to a multiple of four bytes: five 24-bit pixels take 15 bytes, stored as 16.
    // The product is taken in 64 bits so it cannot wrap.
    const std::uint64_t rowSize = (((std::uint64_t(bits) * planeWidth() + 7) >> 3) + 3) & ~std::uint64_t(3);

    // Red, green, blue of every index; indices without an entry are black.
    std::array<std::uint8_t, 256 * 3> lut{};
    for (std::size_t i = 0; i < palette.size() && i < 256; ++i) {
        lut[3 * i] = std::uint8_t(palette[i] >> 16);
        lut[3 * i + 1] = std::uint8_t(palette[i] >> 8);
        lut[3 * i + 2] = std::uint8_t(palette[i]);
    }

    RasterRowSource source;
    // The converter for 16-bit rows takes four bytes a pixel from the codec, twice the size in the
    // file: three pixels are 6 bytes, 8 with padding, and give 16 here.
    source.rowBytes = std::size_t(bits == 16 ? rowSize * 2 : rowSize);
    source.fileRows = planeHeight();
    source.topDown = height < 0;
    const int rowLength = int(source.rowBytes);
    source.read = [this, rowLength](std::uint8_t* row) -> std::size_t {
        const int n = codecReadBytes(row, rowLength);
        return n > 0 ? std::size_t(n) : 0u;
    };
    using DataStorage::kChAlpha;
    using DataStorage::kChBlue;
    using DataStorage::kChGray;
    using DataStorage::kChGreen;
    using DataStorage::kChRed;
    if (gray)
        source.format = PixelFormat(std::vector<int>{kChGray}, DataStorage::kTypeUInt8);
    else if (alpha)
        source.format = PixelFormat(std::vector<int>{kChRed, kChGreen, kChBlue, kChAlpha}, DataStorage::kTypeUInt8);
    else
        source.format = PixelFormat(std::vector<int>{kChRed, kChGreen, kChBlue}, DataStorage::kTypeUInt8);

    if (bits == 8 && gray) {
        // One table byte per index; the usual grey file's table is the
        // identity, whose full rows are the file's bytes.
        std::array<std::uint8_t, 256> grey{};
        bool identity = true;
        for (std::size_t i = 0; i < grey.size(); ++i) {
            grey[i] = lut[3 * i];
            identity = identity && grey[i] == i;
        }
        // grey and identity are captured by value because they end with this block, before
        // readRasterRows calls the converter. The other converters can hold lut by reference, as
        // it lives until readRows returns.
        source.convert = [grey, identity](const std::uint8_t* row, std::uint32_t step, std::uint32_t count,
                                          std::uint8_t* out) {
            if (identity && step == 1) {
                std::memcpy(out, row, count);
                return;
            }
            const std::size_t stride = step;
            for (std::uint32_t j = 0; j < count; ++j, row += stride)
                out[j] = grey[*row];
        };
    } else if (bits == 8) {
        source.convert = [&lut](const std::uint8_t* row, std::uint32_t step, std::uint32_t count,
                                std::uint8_t* out) {
            const std::size_t stride = step;
            for (std::uint32_t j = 0; j < count; ++j, row += stride, out += 3) {
                const std::uint8_t* c = &lut[3 * std::size_t(*row)];
                out[0] = c[0];
                out[1] = c[1];
                out[2] = c[2];
            }
        };
    } else if (bits <= 8) {
        source.convert = [bits, gray, &lut](const std::uint8_t* row, std::uint32_t step, std::uint32_t count,
                                            std::uint8_t* out) {
            std::uint64_t x = 0;
            for (std::uint32_t j = 0; j < count; ++j, x += step) {
                unsigned index;
                // The leftmost pixel is in the highest bits. At 1 bit, x = 10 is byte 1 shifted
                // right by 5; at 4 bits, x = 5 is the low half of byte 2.
                if (bits == 1)
                    index = (row[x >> 3] >> (7 - (x & 7))) & 1u;
                else if (bits == 4)
                    index = (x & 1) ? row[x >> 1] & 15u : unsigned(row[x >> 1] >> 4);
                else
                    index = row[x];
                const std::uint8_t* c = &lut[3 * index];
                if (gray) {
                    *out++ = c[0];
                } else {
                    out[0] = c[0];
                    out[1] = c[1];
                    out[2] = c[2];
                    out += 3;
                }
            }
        };
    } else if (bits == 24) {
        source.convert = [](const std::uint8_t* row, std::uint32_t step, std::uint32_t count, std::uint8_t* out) {
            const std::size_t stride = std::size_t(step) * 3;
            for (std::uint32_t j = 0; j < count; ++j, row += stride, out += 3) {
                out[0] = row[2];
                out[1] = row[1];
                out[2] = row[0];
            }
        };
    } else {
        source.convert = [](const std::uint8_t* row, std::uint32_t step, std::uint32_t count, std::uint8_t* out) {
            const std::size_t stride = std::size_t(step) * 4;
            for (std::uint32_t j = 0; j < count; ++j, row += stride, out += 4) {
                out[0] = row[2];
                out[1] = row[1];
                out[2] = row[0];
                out[3] = row[3];
            }
        };
    }

    // Needed even right after the headers were read, as selectCodec may have left the stream at
    // the masks.
    seek(dataOffset);
    if (!readRasterRows(source, full, reduced, factor, progress)) {
        m_Truncated = true;
        qCWarning(fileFormatLog()) << "BMP: pixel data end early; the missing pixels are left blank";
    }
    // The converters for these depths write no alpha, so it is filled here. For 16 and 32 bits the
    // all-zero test looks at the full plane when there is one, and both planes follow its result,
    // so image and preview agree.
    if (!alpha) {
        if (full)
            makeOpaque(*full);
        makeOpaque(reduced);
    } else if (alphaAllZero(full ? *full : reduced)) {
        // Files that leave the fourth byte 0 mean an opaque image.
        if (full)
            makeOpaque(*full);
        makeOpaque(reduced);
    }
}

// Writes at the current position, so the caller seeks to 0 first. Save calls it twice, the second
// time with the final sizes; headerSize must not change in between, or the headers would run over
// what follows them.
void BmpFileStruct::writeHeaders()
{
    writeU16(0x4D42);
    writeU32(fileSize);
    writeU16(0);
    writeU16(0);
    writeU32(dataOffset);
    writeU32(headerSize);
    writeU32(std::uint32_t(width));
    writeU32(std::uint32_t(height));
    writeU16(planes);
    writeU16(bitCount);
    writeU32(compression);
    writeU32(imageSize);
    writeU32(xPelsPerMeter);
    writeU32(yPelsPerMeter);
    writeU32(colorsUsed);
    writeU32(colorsImportant);
    // The blocks add up to the size named: 40 + 16 for the masks + 4 + 36 + 12 = 108, and the four
    // words below make 124.
    if (headerSize >= 108) {
        for (auto m : masks)
            writeU32(m);
        writeU32(colorSpaceType);
        for (auto e : endpoints)
            writeU32(e);
        for (auto g : gamma)
            writeU32(g);
    }
    if (headerSize >= 124) {
        writeU32(intent);
        writeU32(profileOffset);
        writeU32(profileSize);
        writeU32(0);
    }
}

} // namespace Orvik::Document::FileFormat
