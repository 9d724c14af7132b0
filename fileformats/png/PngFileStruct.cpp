/*
 * Maps a PNG file to an index of chunk positions and back to a sequence of checksummed chunks.
 * scanChunks must run before the other read methods: it fills the index, checks the header and
 * derives the sample layout, and the metadata readers then load their chunks on demand through
 * fetch. Image data is a plain byte stream to its user, as readBytes joins the IDAT payloads and
 * writeBytes collects bytes into new ones. Both directions share m_ChunkBytes and m_RunningCrc, so
 * one object should not mix them. When writing, the header goes first, and flushImageData must
 * follow the last image bytes and precede writeEnd.
 */
#include "fileformats/png/PngFileStruct.h"

#include "color/BuiltinProfiles.h"
#include "color/ColorMath.h"
#include "color/Profile.h"
#include "color/ProfileManager.h"
#include "color/ToneCurve.h"
#include "fileformats/BaseBehaviours.h"
#include "fileformats/BigEndian.h"
#include "fileformats/FileFormatBase.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/MetaDataTree.h"
#include "fileformats/tags/TagsFileStruct.h"

#include <QBuffer>
#include <QIODevice>

#include <zlib.h>

#include <cmath>
#include <cstring>
#include <stdexcept>

namespace Orvik::Document::FileFormat {

namespace {

// Packs four letters with the first in the top byte, the value a big-endian readU32 returns for
// the type field: "IHDR" becomes 0x49484452. The array has five elements because of the
// terminating zero.
constexpr std::uint32_t code(const char (&t)[5])
{
    return std::uint32_t(std::uint8_t(t[0])) << 24 | std::uint32_t(std::uint8_t(t[1])) << 16 |
           std::uint32_t(std::uint8_t(t[2])) << 8 | std::uint32_t(std::uint8_t(t[3]));
}
constexpr std::uint32_t kIHDR = code("IHDR");
constexpr std::uint32_t kIDAT = code("IDAT");
constexpr std::uint32_t kIEND = code("IEND");
constexpr std::uint32_t kPLTE = code("PLTE");
constexpr std::uint32_t kCgBI = code("CgBI");
constexpr std::uint32_t kpHYs = code("pHYs");
constexpr std::uint32_t ktIME = code("tIME");
constexpr std::uint32_t keXIf = code("eXIf");
constexpr std::uint32_t ktRNS = code("tRNS");
constexpr std::uint32_t kiCCP = code("iCCP");
constexpr std::uint32_t ksRGB = code("sRGB");
constexpr std::uint32_t kcHRM = code("cHRM");
constexpr std::uint32_t kgAMA = code("gAMA");
constexpr std::uint32_t ktEXt = code("tEXt");
constexpr std::uint32_t kpHYsUnitMetre = 1;
// The profile chunk inflates no further than this, whatever its header says.
constexpr std::size_t kMaxProfileBytes = std::size_t(16) << 20;
constexpr std::size_t kIdatBuffer = 16384;

void put32(QByteArray& a, std::uint32_t v)
{
    a.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}
// The checksum covers type and payload but not the length field. With n = 0 it returns the
// checksum of the type alone, which readBytes and writeBytes use as the seed before adding payload
// piece by piece.
std::uint32_t crcOf(std::uint32_t type, const void* data, std::size_t n, std::uint32_t start = 0)
{
    const std::uint8_t t[4] = {std::uint8_t(type >> 24), std::uint8_t(type >> 16), std::uint8_t(type >> 8),
                               std::uint8_t(type)};
    const uLong c = crc32(start, t, 4);
    // zlib answers a null buffer with the initial value, not c.
    return n ? std::uint32_t(crc32(c, static_cast<const Bytef*>(data), uInt(n))) : std::uint32_t(c);
}

} // namespace

const std::uint8_t PngFileStruct::kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

PngFileStruct::PngFileStruct(QIODevice* device) : BaseReadWrite(device, kByteOrderMM) {}

PngFileStruct::~PngFileStruct() = default;

// Starts behind the 8-byte signature and stores for each indexed chunk the offset of its length
// field, without reading payloads or checking CRCs. Before IHDR only CgBI is recorded and other
// types are skipped. The walk stops at IEND or at the end of the file, and the three count checks
// then reject a file that lacks a required chunk.
void PngFileStruct::scanChunks()
{
    QIODevice* dev = device();
    if (!seek(8))
        throwFileFormatError("Read error!");
    bool seenHeader = false;
    while (true) {
        const qint64 at = pos();
        if (seenHeader && dev->atEnd())
            break;
        const std::uint32_t length = readU32();
        const std::uint32_t type = readU32();
        if (!seenHeader) {
            if (type == kIHDR)
                seenHeader = true;
            if (type == kIHDR || type == kCgBI)
                chunks.emplace(type, at);
        } else {
            chunks.emplace(type, at);
            if (type == kIEND)
                break;
        }
        // Lengths in 64 bits: a length near 2^32 must not wrap back.
        if (!seek(at + 8 + qint64(length) + 4))
            throwFileFormatError("Read error!");
        if (seenHeader && dev->atEnd())
            break;
        if (!seenHeader && pos() >= size())
            throwFileFormatError("Read error!");
    }
    if (!chunks.count(kIHDR))
        throwFileFormatError("Missing 'IHDR' chunk!");
    if (!chunks.count(kIDAT))
        throwFileFormatError("Missing 'IDAT' chunk!");
    if (!chunks.count(kIEND))
        throwFileFormatError("Missing 'IEND' chunk!");
    // The header comes first because the layout code below needs bitDepth and colorType, and the
    // palette must be loaded before it can be tested for a gray ramp.
    readImageHeader();
    readPalette();
    readResolution();
    cgbiChunk = chunks.count(kCgBI) != 0;
    if (colorType & 1) {
        samplesPerPixel = 1;
        colorModel = 2;
        // An indexed image counts as gray if its palette is an even ramp from black. At depth 2
        // there are 4 levels and s = 255 / 3 = 85, so the entries must be 0, 85, 170, 255 in all
        // three components. A shorter palette is judged by the entries it has. An iCCP or cHRM
        // chunk rules the shortcut out, since those describe colour.
        const std::size_t levels = std::size_t(1) << bitDepth;
        const std::size_t n = std::min(levels, palette.size());
        if (!chunks.count(kiCCP) && !chunks.count(kcHRM) && n != 0) {
            const int s = 255 / int((levels - 1) % 256);
            bool ramp = true;
            for (std::size_t i = 0; i < n && ramp; ++i) {
                const int v = int(i) * s;
                ramp = palette[i][0] == v && palette[i][1] == v && palette[i][2] == v;
            }
            if (ramp)
                colorModel = 1;
        }
    } else if (colorType & 2) {
        samplesPerPixel = 3;
        colorModel = 2;
    } else {
        samplesPerPixel = 1;
        colorModel = 1;
    }
    if (colorType & 4)
        ++samplesPerPixel;
    elementType = bitDepth == 16 ? -2 : -1;
    auto range = chunks.equal_range(kIDAT);
    for (auto it = range.first; it != range.second; ++it)
        idatPositions.push_back(it->second);
    // readBytes walks this list front to back, and the compressed stream makes sense only in file
    // order.
    std::sort(idatPositions.begin(), idatPositions.end());
}

// A missing type gives a chunk without data, whether optional or not, so callers test for presence
// or size. The optional flag softens just the oversized length; a failed seek or short read throws
// either way. A wrong CRC is reported in crcOk and not thrown, which leaves each caller to choose
// between rejecting the file and ignoring the chunk.
PngFileStruct::Chunk PngFileStruct::fetch(std::uint32_t type, bool optional)
{
    Chunk c;
    auto it = chunks.find(type);
    if (it == chunks.end())
        return c;
    if (!seek(it->second))
        throwFileFormatError("Read error!");
    const std::uint32_t length = readU32();
    const std::uint32_t stored = readU32();
    (void)stored;
    // Never allocate more than the file holds; an optional chunk that
    // claims more counts as absent.
    if (qint64(length) > size() - pos()) {
        if (optional)
            return c;
        throwFileFormatError("Read error!");
    }
    c.data = readByteArray(qint64(length));
    if (c.data.size() != qint64(length))
        throwFileFormatError("Read error!");
    const std::uint32_t crc = readU32();
    c.present = true;
    c.crcOk = crc == crcOf(type, c.data.constData(), std::size_t(c.data.size()));
    return c;
}

void PngFileStruct::readImageHeader()
{
    const Chunk c = fetch(kIHDR);
    if (c.data.size() != 13)
        throwFileFormatError("Damaged file!");
    const char* d = c.data.constData();
    width = be32(d);
    height = be32(d + 4);
    bitDepth = std::uint8_t(d[8]);
    colorType = std::uint8_t(d[9]);
    compressionMethod = std::uint8_t(d[10]);
    filterMethod = std::uint8_t(d[11]);
    interlaceMethod = std::uint8_t(d[12]);
    if (width == 0)
        throwFileFormatError("Image width is zero!");
    if (height == 0)
        throwFileFormatError("Image height is zero!");
    if (bitDepth != 1 && bitDepth != 2 && bitDepth != 4 && bitDepth != 8 && bitDepth != 16)
        throwFileFormatError("Invalid bit depth!");
    if (colorType != 0 && colorType != 2 && colorType != 3 && colorType != 4 && colorType != 6)
        throwFileFormatError("Invalid color type!");
    if (compressionMethod != 0)
        throwFileFormatError("Unknown compression method!");
    if (filterMethod != 0)
        throwFileFormatError("Unknown filter method!");
    if (interlaceMethod > 1)
        throwFileFormatError("Unknown interlace method!");
    // Pairs the standard forbids would overrun the row buffers.
    const bool allowed = colorType == 0 || (colorType == 3 ? bitDepth <= 8 : bitDepth >= 8);
    // Type 3 with depth 16 and type 2 with depth 4 are refused here, while type 0 may use all five
    // depths.
    if (!allowed)
        throwFileFormatError("Invalid bit depth!");
    // Tested last, so a bad field is reported by its specific message before the general CRC
    // error.
    if (!c.crcOk)
        throwFileFormatError("CRC error!");
}

void PngFileStruct::readPalette()
{
    auto it = chunks.find(kPLTE);
    if (it == chunks.end())
        return;
    qint64 at = it->second;
    const std::uint32_t length = readU32At(at);
    // 768 is 256 entries of three bytes. The length is checked before fetch loads the payload.
    if (length > 768)
        throwFileFormatError("Invalid palette size!");
    const Chunk c = fetch(kPLTE);
    // Bytes left over after the last whole entry sit where the CRC should
    // follow it: the chunk is damaged, not a shorter palette.
    if (length % 3 != 0)
        throwFileFormatError("CRC error!");
    palette.resize(length / 3);
    for (std::size_t i = 0; i < palette.size(); ++i)
        for (int k = 0; k < 3; ++k)
            palette[i][std::size_t(k)] = std::uint8_t(c.data[int(i * 3 + std::size_t(k))]);
    if (!c.crcOk)
        throwFileFormatError("CRC error!");
}

bool PngFileStruct::readResolution()
{
    auto it = chunks.find(kpHYs);
    if (it == chunks.end())
        return false;
    const Chunk c = fetch(kpHYs, true);
    if (c.data.size() != 9 || !c.crcOk)
        return false;
    const std::uint32_t x = be32(c.data.constData());
    const std::uint32_t y = be32(c.data.constData() + 4);
    if (x == 0 || y == 0 || std::uint8_t(c.data[8]) != kpHYsUnitMetre)
        return false;
    xResolution = x * 0.0254;
    yResolution = y * 0.0254;
    return true;
}

// The year takes two bytes and the other five fields one each, seven in all. An impossible date or
// time returns false and keeps the old value.
bool PngFileStruct::readModificationTime()
{
    if (!chunks.count(ktIME))
        return false;
    const Chunk c = fetch(ktIME, true);
    if (c.data.size() != 7 || !c.crcOk)
        return false;
    const char* d = c.data.constData();
    const QDate date{int(be16(d)), int(std::uint8_t(d[2])), int(std::uint8_t(d[3]))};
    const QTime time{int(std::uint8_t(d[4])), int(std::uint8_t(d[5])), int(std::uint8_t(d[6]))};
    if (!date.isValid() || !time.isValid())
        return false;
    // The chunk holds universal time; the rest of the system speaks local.
    modificationTime = QDateTime(date, time, Qt::UTC).toLocalTime();
    return true;
}

// The payload is a TIFF structure of its own, so it is parsed from a memory buffer with offsets
// starting at 0. The buffer points into c, which therefore has to outlive the tag reader.
// Orientation 1, meaning upright, is the answer for all failures handled here.
int PngFileStruct::readExifOrientation()
{
    if (!chunks.count(keXIf))
        return 1;
    Chunk c = fetch(keXIf, true);
    if (!c.crcOk)
        return 1;
    QBuffer device(&c.data);
    device.open(QIODevice::ReadOnly);
    TagsFileStruct tags(&device, 0);
    const ContainerNode::ptr_t root = makeContainerNode();
    if (!tags.readMetaData(root))
        return 1;
    return exifOrientation(root->findPath("TMP/IFD0"));
}

// The low two bits of colorType select the layout: one 16-bit gray sample, three 16-bit samples,
// or one alpha byte per palette index. Samples are kept as stored, not scaled to the bit depth.
// paletteAlpha can be shorter than the palette, so check its size before indexing.
bool PngFileStruct::readTransparency()
{
    if (!chunks.count(ktRNS))
        return false;
    const Chunk c = fetch(ktRNS, true);
    if (!c.crcOk)
        return false;
    const char* d = c.data.constData();
    switch (colorType & 3) {
    case 0:
        if (c.data.size() < 2)
            return false;
        transparentGray = be16(d);
        break;
    case 2:
        if (c.data.size() < 6)
            return false;
        transparentRgb = {be16(d), be16(d + 2), be16(d + 4)};
        break;
    case 3:
        // One alpha per possible index at most.
        paletteAlpha.assign(reinterpret_cast<const std::uint8_t*>(d),
                            reinterpret_cast<const std::uint8_t*>(d) + std::min<int>(c.data.size(), 256));
        break;
    default:
        break;
    }
    return true;
}

// The sources are ranked iCCP, sRGB, then cHRM with gAMA, and the first one present decides even
// if it yields no profile. Most early returns leave the caller's profile untouched, but an iCCP
// payload that unpacks and then fails to load clears it. A gAMA chunk without cHRM has no effect.
void PngFileStruct::readColorProfile(DataStorage::ProfileRef& profile)
{
    if (chunks.count(kiCCP)) {
        const Chunk c = fetch(kiCCP);
        const int nameEnd = c.data.indexOf('\0');
        // The name's zero and the method byte must both be there. With the name "P", nameEnd is 1,
        // the method is byte 2 and the compressed data starts at byte 3.
        if (nameEnd < 0 || nameEnd + 2 > c.data.size()) {
            qCInfo(fileFormatLog()) << "PNG: iCCP chunk without a complete name ignored";
            return;
        }
        if (c.data[nameEnd + 1] != 0)
            throwFileFormatError("Unknown profile compression method!");
        if (!c.crcOk)
            throwFileFormatError("CRC error!");
        const auto [ok, bytes] = zlibDecompress(c.data.mid(nameEnd + 2), cgbiChunk, kMaxProfileBytes);
        if (!ok)
            return;
        auto* loaded = new CMM::cProfile;
        const CMM::cProfile::ptr_t p(loaded);
        profile = loaded->loadFromMemory(bytes.data(), qint64(bytes.size())) ? CMM::toProfileRef(p)
                                                                             : DataStorage::ProfileRef();
        return;
    }
    if (chunks.count(ksRGB)) {
        if (colorModel != 2)
            return;
        const Chunk c = fetch(ksRGB);
        if (!c.crcOk || c.data.size() < 1)
            throwFileFormatError("CRC error!");
        auto* manager = DataStorage::cManagerCMM_Profile::instance();
        const CMM::cProfile::ptr_t shared = manager->getProfile(manager->workingProfileName(2));
        if (!shared)
            return;
        // A copy: the working profile is shared by every later transform.
        auto* copy = new CMM::cProfile(*shared);
        copy->renderingIntent = std::uint8_t(c.data[0]);
        profile = CMM::toProfileRef(CMM::cProfile::ptr_t(copy));
        return;
    }
    if (chunks.count(kcHRM)) {
        const Chunk c = fetch(kcHRM);
        if (!c.crcOk || c.data.size() != 32)
            throwFileFormatError("CRC error!");
        double v[8];
        for (int i = 0; i < 8; ++i)
            v[i] = be32(c.data.constData() + 4 * i) / 100000.0;
        CMM::sCIExyY d65;
        CMM::WhitePointFromTemp(6504, d65);
        const double ref[8] = {d65.x, d65.y, 0.64, 0.33, 0.30, 0.60, 0.15, 0.06};
        bool srgb = true;
        // Truncation makes the tolerance just under 0.003 per coordinate: a red x of 0.6425
        // differs by 2.5 thousandths and passes as 2, while 0.644 fails. Primaries this close to
        // sRGB leave the profile as it was, and gAMA is not consulted.
        for (int i = 0; i < 8; ++i)
            srgb = srgb && std::fabs(std::trunc((v[i] - ref[i]) * 1000.0)) <= 2.0;
        if (srgb)
            return;
        CMM::cToneCurve curve;
        double gamma = 0.0;
        if (chunks.count(kgAMA)) {
            const Chunk g = fetch(kgAMA);
            if (!g.crcOk || g.data.size() != 4)
                throwFileFormatError("CRC error!");
            // The file holds the encoding exponent times 100000, so 45455 means about 0.45455. A
            // zero is treated like a missing chunk and selects the sRGB curve below.
            gamma = be32(g.data.constData()) / 100000.0;
        }
        if (gamma > 0.0) {
            const float p[1] = {float(gamma)};
            curve.BuildParametric(1024, -1, p);
        } else {
            const float p[5] = {2.4f, float(1 / 1.055), float(0.055 / 1.055), float(1 / 12.92), 0.04045f};
            curve.BuildParametric(1024, 4, p);
        }
        const CMM::sCIExyY white{float(v[0]), float(v[1]), 1.0f};
        const CMM::sCIExyY primaries[3] = {{float(v[2]), float(v[3]), 1.0f},
                                           {float(v[4]), float(v[5]), 1.0f},
                                           {float(v[6]), float(v[7]), 1.0f}};
        const CMM::cToneCurve curves[3] = {curve, curve, curve};
        const CMM::cProfile::ptr_t built = CMM::BuildRGBProfile(&white, primaries, curves);
        if (built)
            profile = CMM::toProfileRef(built);
    }
}

// m_ChunkBytes counts what is left of the current IDAT. With chunks of 10 and 20 bytes, a request
// for 16 takes 10, checks that CRC, seeks to the next chunk, takes 6 and leaves 14 for the next
// call. The device must not be moved between calls while a chunk is partly read, because seeking
// happens only at a chunk's start. The result is shorter than length when the data ends or a read
// fails; a wrong CRC throws std::range_error.
int PngFileStruct::readBytes(void* buffer, int length)
{
    auto* out = static_cast<std::uint8_t*>(buffer);
    int gathered = 0;
    while (gathered < length) {
        if (m_ChunkBytes == 0) {
            if (m_NextIdat >= idatPositions.size())
                return gathered;
            if (!seek(idatPositions[m_NextIdat++]))
                return gathered;
            m_ChunkBytes = readU32();
            const std::uint32_t type = readU32();
            m_RunningCrc = crcOf(type, nullptr, 0);
            // An empty IDAT still has a CRC to consume. Without this branch the read below would
            // ask for 0 bytes and the result would look like the end of the data.
            if (m_ChunkBytes == 0) {
                if (readU32() != m_RunningCrc)
                    throw std::range_error("CRC error!");
                continue;
            }
        }
        const int want = int(std::min<std::uint32_t>(std::uint32_t(length - gathered), m_ChunkBytes));
        const int got = BaseReadWrite::readBytes(out + gathered, want);
        if (got <= 0)
            return gathered;
        m_RunningCrc = std::uint32_t(crc32(m_RunningCrc, out + gathered, uInt(got)));
        gathered += got;
        m_ChunkBytes -= std::uint32_t(got);
        if (m_ChunkBytes == 0) {
            std::uint8_t crc[4];
            if (BaseReadWrite::readBytes(crc, 4) != 4)
                return gathered;
            if (be32(reinterpret_cast<const char*>(crc)) != m_RunningCrc)
                throw std::range_error("CRC error!");
        }
    }
    return gathered;
}

// Small writes gather in the buffer until one would exceed 16384 bytes; then buffer and new bytes
// leave together as one chunk. With 16000 bytes waiting, a write of 500 produces a chunk of 16500
// and empties the buffer. The CRC is extended before that decision, so it already covers the new
// bytes in both cases. A buffer that is exactly full waits for the next write or for
// flushImageData.
int PngFileStruct::writeBytes(const void* buffer, int length)
{
    if (length <= 0)
        return 0;
    if (m_WriteBuffer.empty())
        m_WriteBuffer.resize(kIdatBuffer);
    if (m_ChunkBytes == 0)
        m_RunningCrc = crcOf(kIDAT, nullptr, 0);
    m_RunningCrc = std::uint32_t(crc32(m_RunningCrc, static_cast<const Bytef*>(buffer), uInt(length)));
    if (std::size_t(m_ChunkBytes) + std::size_t(length) <= kIdatBuffer) {
        std::memcpy(m_WriteBuffer.data() + m_ChunkBytes, buffer, std::size_t(length));
        m_ChunkBytes += std::uint32_t(length);
        return length;
    }
    writeU32(m_ChunkBytes + std::uint32_t(length));
    writeU32(kIDAT);
    // The qualified base calls write to the device itself; an unqualified call would come back
    // into this method.
    BaseReadWrite::writeBytes(m_WriteBuffer.data(), int(m_ChunkBytes));
    BaseReadWrite::writeBytes(buffer, length);
    writeU32(m_RunningCrc);
    m_ChunkBytes = 0;
    return length;
}

void PngFileStruct::flushImageData()
{
    // Known IDAT positions mean the object was used for reading, where m_ChunkBytes is the unread
    // rest of a chunk and not data waiting to be written.
    if (m_ChunkBytes == 0 || !idatPositions.empty())
        return;
    writeU32(m_ChunkBytes);
    writeU32(kIDAT);
    BaseReadWrite::writeBytes(m_WriteBuffer.data(), int(m_ChunkBytes));
    writeU32(m_RunningCrc);
    m_ChunkBytes = 0;
}

// The length field counts the payload alone, without type or CRC.
void PngFileStruct::writeChunk(std::uint32_t type, const QByteArray& data)
{
    writeU32(std::uint32_t(data.size()));
    writeU32(type);
    BaseReadWrite::writeBytes(data.constData(), int(data.size()));
    writeU32(crcOf(type, data.constData(), std::size_t(data.size())));
}

// Emits the signature too, so it has to be the first write to the file.
void PngFileStruct::writeImageHeader()
{
    BaseReadWrite::writeBytes(kSignature, 8);
    QByteArray d;
    put32(d, width);
    put32(d, height);
    d.append(char(bitDepth)).append(char(colorType)).append(char(compressionMethod));
    d.append(char(filterMethod)).append(char(interlaceMethod));
    writeChunk(kIHDR, d);
}

// Mirrors readModificationTime: converted to universal time, with the year's high byte first, so
// 2024 becomes 0x07 0xE8.
void PngFileStruct::writeModificationTime()
{
    const QDateTime utc = modificationTime.toUTC();
    const QDate date = utc.date();
    const QTime time = utc.time();
    QByteArray d;
    d.append(char(date.year() >> 8)).append(char(date.year()));
    d.append(char(date.month())).append(char(date.day()));
    d.append(char(time.hour())).append(char(time.minute())).append(char(time.second()));
    writeChunk(ktIME, d);
}

void PngFileStruct::writeSoftware()
{
    QByteArray d("Software");
    d.append('\0');
    d.append(softwareName());
    writeChunk(ktEXt, d);
}

// Expects pixels per metre, unlike xResolution and yResolution, which hold pixels per inch after
// reading.
void PngFileStruct::writeResolution(std::uint32_t x, std::uint32_t y)
{
    QByteArray d;
    put32(d, x);
    put32(d, y);
    d.append(char(kpHYsUnitMetre));
    writeChunk(kpHYs, d);
}

void PngFileStruct::writeColorProfile(const DataStorage::ProfileRef& profile)
{
    const auto* p = dynamic_cast<const CMM::cProfile*>(profile.data());
    const QByteArray bytes = profileBytes(profile);
    if (bytes.isEmpty())
        return;
    QByteArray name = p->getDescription().toLatin1();
    // A zero inside the description would end the keyword early and shift everything behind it.
    name = name.left(name.indexOf('\0') < 0 ? name.size() : name.indexOf('\0'));
    // A keyword: printable Latin-1 without leading, trailing or doubled
    // spaces, else readers refuse the chunk.
    for (char& c : name) {
        const auto u = std::uint8_t(c);
        if (u < 32 || (u > 126 && u < 161))
            c = ' ';
    }
    // A keyword has at most 79 bytes. Cutting there can expose a trailing space, hence the second
    // trim.
    name = name.simplified().left(79).trimmed();
    if (name.isEmpty())
        name = "P";
    const auto [ok, compressed] = zlibCompress(bytes);
    if (!ok)
        return;
    QByteArray d = name;
    // The first zero ends the name, the second is compression method 0, the value readColorProfile
    // insists on.
    d.append('\0').append('\0');
    d.append(reinterpret_cast<const char*>(compressed.data()), int(compressed.size()));
    writeChunk(kiCCP, d);
}

// IEND has no payload, so its checksum depends on the type alone and can be a constant. Buffered
// image data must be flushed before this.
void PngFileStruct::writeEnd()
{
    writeU32(0);
    writeU32(kIEND);
    writeU32(0xAE426082u);
}

// All input is supplied at once, so deflate is called with Z_FINISH until it reports the stream's
// end, each round appending the filled part of the block. On failure the vector may hold partial
// output, so test the flag first.
std::pair<bool, std::vector<std::uint8_t>> PngFileStruct::zlibCompress(const QByteArray& bytes)
{
    std::vector<std::uint8_t> out;
    z_stream z{};
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK)
        return {false, {}};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    z.avail_in = uInt(bytes.size());
    std::uint8_t block[4096];
    int r = Z_OK;
    do {
        z.next_out = block;
        z.avail_out = sizeof block;
        r = deflate(&z, Z_FINISH);
        if (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR)
            break;
        out.insert(out.end(), block, block + (sizeof block - z.avail_out));
    } while (r != Z_STREAM_END);
    deflateEnd(&z);
    return {r == Z_STREAM_END, std::move(out)};
}

// raw selects a deflate stream without zlib header and checksum, the form used in files with a
// CgBI chunk. A limit of 0 means no limit, and the size logic for profiles is then skipped as
// well.
std::pair<bool, std::vector<std::uint8_t>> PngFileStruct::zlibDecompress(const QByteArray& bytes, bool raw,
                                                                         std::size_t limit)
{
    std::vector<std::uint8_t> out;
    z_stream z{};
    if ((raw ? inflateInit2(&z, -15) : inflateInit(&z)) != Z_OK)
        return {false, {}};
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    z.avail_in = uInt(bytes.size());
    std::uint8_t block[4096];
    int r = Z_OK;
    bool ok = false;
    while (true) {
        z.next_out = block;
        z.avail_out = sizeof block;
        r = inflate(&z, Z_SYNC_FLUSH);
        if (r != Z_OK && r != Z_STREAM_END)
            break;
        out.insert(out.end(), block, block + (sizeof block - z.avail_out));
        if (limit) {
            // A profile says its own size in its first four bytes.
            std::size_t cap = limit;
            // Output stops at the smaller of the limit and the declared size. If the first block
            // yields 4096 bytes and the profile declares 3144, the result is cut to 3144 and
            // accepted without reaching the stream's end. A declared size below 4 is rejected, as
            // it cannot even hold the size field.
            if (out.size() >= 4)
                cap = std::min<std::size_t>(cap, std::size_t(be32(reinterpret_cast<const char*>(out.data()))));
            if (out.size() >= cap) {
                ok = out.size() >= 4 && cap >= 4;
                out.resize(cap);
                break;
            }
        }
        if (r == Z_STREAM_END) {
            ok = true;
            break;
        }
        // With the input used up and room left in the block, inflate has nothing more to give, so
        // ok stays false. A full block may mean output is still pending, which is why the loop
        // then goes round again.
        if (z.avail_in == 0 && z.avail_out != 0)
            break; // ended early
    }
    inflateEnd(&z);
    return {ok, std::move(out)};
}

} // namespace Orvik::Document::FileFormat
