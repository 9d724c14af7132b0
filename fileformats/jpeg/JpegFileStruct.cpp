#include "fileformats/jpeg/JpegFileStruct.h"

#include "fileformats/BaseBehaviours.h"
#include "fileformats/FileFormatBase.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/jpeg/RgbxScatter.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/ProgressData.h"

#include <QCoreApplication>
#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <jerror.h>

namespace Orvik::Document::FileFormat {

using DataStorage::PixelPlane;
using DataStorage::ProgressData;

namespace {

constexpr char kXmpId[] = "http://ns.adobe.com/xap/1.0/";
static_assert(sizeof(kXmpId) == 29, "the XMP namespace identifier has 28 characters");
constexpr char kXmpExtensionId[] = "http://ns.adobe.com/xmp/extension/";
static_assert(sizeof(kXmpExtensionId) == 35, "the extended XMP identifier has 34 characters");

// Valid only once createDecompress has set src to a JpegSourceRecord; the cast relies on that
// type.
MyJpegSourceMgr* managerOf(j_decompress_ptr cinfo)
{
    return static_cast<JpegSourceRecord*>(cinfo->src)->owner;
}

JpegFileStruct* ownerOf(j_common_ptr cinfo)
{
    return static_cast<JpegFileStruct*>(cinfo->client_data);
}

// The library expects its error exit not to return, as it would carry on in a broken state. The
// exception passes through the library's frames, and the library's memory is released later by the
// destructor of JpegFileStruct.
[[noreturn]] void throwJpegError(j_common_ptr cinfo)
{
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    throw FileFormatError(QString::fromLatin1(text));
}

void logJpegMessage(j_common_ptr cinfo)
{
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    qCWarning(fileFormatLog()) << "JPEG:" << text;
}

// Negative levels are warnings, the others trace messages, which are dropped. A warning that the
// data ran into a marker or the end also records the row being output, which is how readImage
// learns where the picture stops.
void emitMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return;
    const int code = cinfo->err->msg_code;
    if ((code == JWRN_HIT_MARKER || code == JWRN_JPEG_EOF) && cinfo->is_decompressor)
        if (JpegFileStruct* self = ownerOf(cinfo))
            self->markShortData(reinterpret_cast<j_decompress_ptr>(cinfo)->output_scanline);
    // Only the first warning is logged, since a damaged file can raise one for block after block;
    // the rest are just counted.
    if (cinfo->err->num_warnings == 0)
        (*cinfo->err->output_message)(cinfo);
    ++cinfo->err->num_warnings;
}

// Returns TRUE even at the end of input, so the library does not suspend and callers can rely on
// at least one byte after a refill. A failed read, reported as a negative count, is treated like
// the end.
boolean fillInputBuffer(j_decompress_ptr cinfo)
{
    MyJpegSourceMgr* m = managerOf(cinfo);
    m->source.next_input_byte = m->buffer;
    const int n = m->read(m->buffer, MyJpegSourceMgr::kBufferSize);
    if (n > 0) {
        m->source.bytes_in_buffer = std::size_t(n);
    } else {
        // An end of image stands in for what is missing.
        m->buffer[0] = 0xFF;
        m->buffer[1] = JPEG_EOI;
        m->source.bytes_in_buffer = 2;
        m->endInserted = true;
    }
    return TRUE;
}

// The library calls this when a header read begins. Position 0 is the first byte of the JPEG, also
// inside another stream, and an empty buffer forces a refill before the first byte is used.
// Without the clearing, a second header read would add its comments and XMP portions to the old
// ones, and iccChunks would keep its old size, as it is sized only while empty.
void initSource(j_decompress_ptr cinfo)
{
    MyJpegSourceMgr* m = managerOf(cinfo);
    m->seek(0);
    m->source.bytes_in_buffer = 0;
    m->endInserted = false;
    // A header read from the start keeps only what it reads itself.
    m->iccChunks.clear();
    m->exifData.clear();
    m->comments.clear();
    m->iptcData.clear();
    m->xmpData.clear();
    m->xmpExtension.clear();
}

void skipInputData(j_decompress_ptr cinfo, long n)
{
    if (n <= 0)
        return;
    MyJpegSourceMgr* m = managerOf(cinfo);
    while (n > long(m->source.bytes_in_buffer)) {
        n -= long(m->source.bytes_in_buffer);
        fillInputBuffer(cinfo);
    }
    m->source.next_input_byte += n;
    m->source.bytes_in_buffer -= std::size_t(n);
}

// The stream stands behind everything buffered, so the unread bytes are handed back: at position
// 65536 with 536 unread it returns to 65000, just after the image. jpeg_finish_decompress calls
// this; an aborted decode does not.
void termSource(j_decompress_ptr cinfo)
{
    MyJpegSourceMgr* m = managerOf(cinfo);
    m->seek(m->pos() - qint64(m->source.bytes_in_buffer));
}

// Nothing to do here, because the writer's constructor has already pointed the library at the
// empty buffer.
void initDestination(j_compress_ptr) {}

// The cast holds because pub is the first member of JpegDestination; keep it there.
JpegDestination* destinationOf(j_compress_ptr cinfo)
{
    return reinterpret_cast<JpegDestination*>(cinfo->dest);
}

[[noreturn]] void writeFailed(j_compress_ptr)
{
    throwFileFormatError("Write error!");
}

// Writes all 4096 bytes whatever free_in_buffer says: the library calls this only for a full
// buffer and need not have updated its pointer and count by then. Both must be reset before
// returning.
boolean emptyOutputBuffer(j_compress_ptr cinfo)
{
    JpegDestination* d = destinationOf(cinfo);
    if (d->device->write(reinterpret_cast<const char*>(d->buffer), qint64(sizeof d->buffer)) !=
        qint64(sizeof d->buffer))
        writeFailed(cinfo);
    d->pub.next_output_byte = d->buffer;
    d->pub.free_in_buffer = sizeof d->buffer;
    return TRUE;
}

// Writes the part of the last buffer that was filled: with 4000 of 4096 bytes still free, 96 go
// out. A short write counts as a failure, as in emptyOutputBuffer.
void termDestination(j_compress_ptr cinfo)
{
    JpegDestination* d = destinationOf(cinfo);
    const qint64 n = qint64(sizeof d->buffer - d->pub.free_in_buffer);
    if (n > 0 && d->device->write(reinterpret_cast<const char*>(d->buffer), n) != n)
        writeFailed(cinfo);
}

// Marker payload bytes through the source, refilled as needed.
struct MarkerReader {
    j_decompress_ptr cinfo;
    MyJpegSourceMgr* m;
    long left = 0;

    // The stored length counts its own two bytes, so a length of 16 leaves 14 of payload. Lengths
    // 0 and 1 are held to an empty payload rather than going negative.
    explicit MarkerReader(j_decompress_ptr c) : cinfo(c), m(managerOf(c))
    {
        const long length = long(byte()) << 8;
        left = std::max(0L, (length | long(byte())) - 2);
    }
    // Does not touch left, since the constructor also reads the length with it; payload bytes go
    // through next, which does the counting.
    std::uint8_t byte()
    {
        if (m->source.bytes_in_buffer == 0)
            fillInputBuffer(cinfo);
        --m->source.bytes_in_buffer;
        return *m->source.next_input_byte++;
    }
    // A payload byte; 0 past the end.
    std::uint8_t next()
    {
        if (left <= 0)
            return 0;
        --left;
        return byte();
    }
    // Appends to out rather than replacing it, so callers clear a field first where the last
    // segment should win. The count is held to what the payload has left, and the copy goes one
    // buffer at a time because a segment may straddle a refill.
    void take(QByteArray& out, long n)
    {
        n = std::min(n, left);
        const int start = out.size();
        out.resize(start + int(n));
        char* p = out.data() + start;
        while (n > 0) {
            if (m->source.bytes_in_buffer == 0)
                fillInputBuffer(cinfo);
            const long k = std::min<long>(n, long(m->source.bytes_in_buffer));
            std::memcpy(p, m->source.next_input_byte, std::size_t(k));
            m->source.next_input_byte += k;
            m->source.bytes_in_buffer -= std::size_t(k);
            p += k;
            n -= k;
            left -= k;
        }
    }
    void skip(long n)
    {
        n = std::min(n, left);
        if (n > 0)
            (*m->source.skip_input_data)(cinfo, n);
        left -= std::max(0L, n);
    }
    void skipRest()
    {
        // Through the library's skip: it refills as needed.
        if (left > 0)
            (*m->source.skip_input_data)(cinfo, left);
        left = 0;
    }
};

// Sorts APP1 segments into Exif, main XMP, extended XMP and others by reading the identifier in
// steps, as bytes cannot be put back. Each path uses up the whole payload; otherwise the library
// would look for the next marker inside it. A later Exif or main XMP segment replaces an earlier
// one, while extended portions are collected for joining.
boolean readApp1Marker(j_decompress_ptr cinfo)
{
    MarkerReader r(cinfo);
    MyJpegSourceMgr* m = r.m;
    if (r.left < 6) {
        r.skipRest();
        return TRUE;
    }
    char head[28];
    for (int i = 0; i < 4; ++i)
        head[i] = char(r.next());
    if (std::memcmp(head, "Exif", 4) == 0) {
        r.next();
        r.next();
        m->exifData.clear();
        r.take(m->exifData, r.left);
        return TRUE;
    }
    // Both XMP identifiers start with the same four bytes, so this test lets either through. More
    // than 24 bytes must follow: the other 24 characters of the main identifier and its closing
    // zero.
    if (r.left <= 24 || std::memcmp(head, kXmpId, 4) != 0) {
        r.skipRest();
        return TRUE;
    }
    for (int i = 4; i < 28; ++i)
        head[i] = char(r.next());
    // The identifier has 34 characters and a zero, 35 bytes in all; 28 are compared here and the
    // remaining 7 from tail.
    if (std::memcmp(head, kXmpExtensionId, 28) == 0) {
        // Identifier, GUID, full length and offset before the portion.
        if (r.left < 7 + 32 + 8) {
            r.skipRest();
            return TRUE;
        }
        char tail[7];
        for (char& c : tail)
            c = char(r.next());
        if (std::memcmp(tail, kXmpExtensionId + 28, 7) != 0) {
            r.skipRest();
            return TRUE;
        }
        ExtendedXmpPortion portion;
        r.take(portion.guid, 32);
        // Both numbers are stored high byte first: 00 01 00 00 becomes 65536. The length must be
        // read before the offset.
        for (std::uint32_t* field : {&portion.fullLength, &portion.offset})
            for (int i = 0; i < 4; ++i)
                *field = *field << 8 | r.next();
        r.take(portion.data, r.left);
        m->xmpExtension.push_back(std::move(portion));
        return TRUE;
    }
    if (std::memcmp(head, kXmpId, 28) != 0) {
        r.skipRest();
        return TRUE;
    }
    r.next();
    m->xmpData.clear();
    r.take(m->xmpData, r.left);
    return TRUE;
}

// Places each chunk by its number, so the chunks of a profile may come in any order. The
// identifier with its zero takes 12 bytes and number and count one each, hence the minimum of 14.
boolean readIccMarker(j_decompress_ptr cinfo)
{
    MarkerReader r(cinfo);
    MyJpegSourceMgr* m = r.m;
    if (r.left < 14) {
        r.skipRest();
        return TRUE;
    }
    char id[11];
    for (char& c : id)
        c = char(r.next());
    if (std::memcmp(id, "ICC_PROFILE", 11) != 0) {
        r.skipRest();
        return TRUE;
    }
    r.next();
    const int sequence = r.next();
    const int count = r.next();
    // The first chunk fixes how many there are; a count in a later one is ignored. A number of 0
    // or above that size is dropped, and a missing chunk leaves an empty entry.
    if (m->iccChunks.empty())
        m->iccChunks.resize(std::size_t(count));
    if (sequence >= 1 && std::size_t(sequence) <= m->iccChunks.size())
        r.take(m->iccChunks[std::size_t(sequence - 1)], r.left);
    r.skipRest();
    return TRUE;
}

// Walks the resource blocks of an APP13 segment until it meets the IPTC one, which replaces any
// kept before.
boolean readPhotoshopMarker(j_decompress_ptr cinfo)
{
    MarkerReader r(cinfo);
    MyJpegSourceMgr* m = r.m;
    if (r.left <= 24) {
        r.skipRest();
        return TRUE;
    }
    char id[16] = {};
    for (int i = 0; i < 16; ++i) {
        id[i] = char(r.next());
        if (id[i] == 0)
            break;
    }
    auto be = [&](int bytes) {
        std::uint32_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | r.next();
        return v;
    };
    if (std::memcmp(id, "Photoshop", 9) != 0) {
        r.skipRest();
        return TRUE;
    }
    // The IPTC record need not come first: Photoshop and programs that copy
    // its resources put the resolution, the profile and others before it.
    while (r.left >= 12 && be(4) == 0x3842494Du) {
        const std::uint32_t resource = be(2);
        const int nameLength = r.next();
        // The length byte and the name together take an even number of bytes. An empty name is
        // followed by 1 padding byte, a name of 4 takes 5 and one of 5 also takes 5.
        r.skip(nameLength | 1);
        const std::uint32_t size = be(4);
        // Data are padded to an even size, so 5 becomes 6. The sum is done in 64 bits so that the
        // largest size does not wrap to 0, and the result is held to what a 32-bit long can carry.
        const long even =
            long(std::min<std::uint64_t>((std::uint64_t(size) + 1) & ~std::uint64_t(1), 0x7FFFFFFF));
        if (resource != 0x0404u) {
            r.skip(even);
            continue;
        }
        if (size != 0) {
            m->iptcData.clear();
            r.take(m->iptcData, std::min(even, r.left));
        }
        break;
    }
    r.skipRest();
    return TRUE;
}

// Latin-1 gives every byte value a character, so the text cannot fail to decode whatever its real
// encoding. Each segment adds its own entry, in file order.
boolean readCommentMarker(j_decompress_ptr cinfo)
{
    MarkerReader r(cinfo);
    QByteArray text;
    r.take(text, r.left);
    r.m->comments.push_back(QString::fromLatin1(text));
    return TRUE;
}

} // namespace

MyJpegSourceMgr::MyJpegSourceMgr()
{
    source.owner = this;
    source.init_source = initSource;
    source.fill_input_buffer = fillInputBuffer;
    source.skip_input_data = skipInputData;
    source.resync_to_restart = jpeg_resync_to_restart;
    source.term_source = termSource;
}

MyJpegSourceMgr::~MyJpegSourceMgr() = default;

bool FileJpegSourceMgr::seek(qint64 position)
{
    return device->seek(position);
}

// The device's position, which during a decode is ahead of the library's by the bytes still
// buffered.
qint64 FileJpegSourceMgr::pos() const
{
    return device->pos();
}

int FileJpegSourceMgr::read(std::uint8_t* out, int n)
{
    return int(device->read(reinterpret_cast<char*>(out), n));
}

bool FileJpegSourceMgr::getByte(std::uint8_t& byte)
{
    char c = 0;
    if (!device->getChar(&c))
        return false;
    byte = std::uint8_t(c);
    return true;
}

// Positions count from the start of the embedded JPEG: with a start of 1000, seek(20) goes to 1020
// and pos() then gives 20. The window has no end, so a refill may read data that follow the image;
// termSource steps back over them.
bool ExternalJpegSourceMgr::seek(qint64 position)
{
    return stream->seek(qint64(startOffset) + position);
}

qint64 ExternalJpegSourceMgr::pos() const
{
    return stream->pos() - qint64(startOffset);
}

int ExternalJpegSourceMgr::read(std::uint8_t* out, int n)
{
    return stream->readBytes(out, n);
}

bool ExternalJpegSourceMgr::getByte(std::uint8_t& byte)
{
    return stream->readBytes(&byte, 1) == 1;
}

// Needs sourceManager to exist already. The error manager goes in before the library object is
// created, as creation itself can fail; client_data, src and progress go in afterwards, because
// creation clears the structure.
void JpegFileStruct::createDecompress()
{
    decompressInfo = std::make_unique<jpeg_decompress_struct>();
    decompressInfo->err = jpeg_std_error(&errorManager);
    errorManager.error_exit = throwJpegError;
    errorManager.output_message = logJpegMessage;
    errorManager.emit_message = emitMessage;
    jpeg_create_decompress(decompressInfo.get());
    decompressInfo->client_data = this;
    decompressInfo->src = &sourceManager->source;
    m_Monitor.progress_monitor = monitor;
    decompressInfo->progress = &m_Monitor;
}

// m_Progress is set only while readImage runs. A cancellation throws from here through the
// library, just as a fatal error does.
void JpegFileStruct::monitor(j_common_ptr cinfo)
{
    if (JpegFileStruct* self = ownerOf(cinfo))
        throwIfCanceled(self->m_Progress);
}

JpegFileStruct::JpegFileStruct(BaseReadWrite& parent, qint64 offset) : BaseReadWrite(parent.device(), kByteOrderMM)
{
    sourceManager = std::make_unique<ExternalJpegSourceMgr>(&parent, std::uint32_t(offset));
    createDecompress();
    parent.seek(offset);
}

JpegFileStruct::JpegFileStruct(QIODevice* input) : BaseReadWrite(input, kByteOrderMM)
{
    if (!input)
        throwFileFormatError("Can not create JpegFileStruct!");
    input->seek(0);
    sourceManager = std::make_unique<FileJpegSourceMgr>(input);
    createDecompress();
}

// A writer has no sourceManager, so pos and seek fall back to the base class and readU8 throws.
// dest is set after jpeg_create_compress, which clears the structure.
JpegFileStruct::JpegFileStruct(QIODevice* output, Writer) : BaseReadWrite(output, kByteOrderMM)
{
    compressInfo = std::make_unique<jpeg_compress_struct>();
    compressInfo->err = jpeg_std_error(&errorManager);
    errorManager.error_exit = throwJpegError;
    errorManager.output_message = logJpegMessage;
    jpeg_create_compress(compressInfo.get());
    compressInfo->client_data = this;
    destination = std::make_unique<JpegDestination>();
    destination->device = output;
    destination->pub.next_output_byte = destination->buffer;
    destination->pub.free_in_buffer = sizeof destination->buffer;
    destination->pub.init_destination = initDestination;
    destination->pub.empty_output_buffer = emptyOutputBuffer;
    destination->pub.term_destination = termDestination;
    compressInfo->dest = &destination->pub;
}

// The library's own memory hangs off these structures, so it must be released before the smart
// pointers free them.
JpegFileStruct::~JpegFileStruct()
{
    if (decompressInfo)
        jpeg_destroy(reinterpret_cast<j_common_ptr>(decompressInfo.get()));
    if (compressInfo)
        jpeg_destroy(reinterpret_cast<j_common_ptr>(compressInfo.get()));
}

qint64 JpegFileStruct::pos() const
{
    return sourceManager ? sourceManager->pos() : BaseReadWrite::pos();
}

bool JpegFileStruct::seek(qint64 position)
{
    return sourceManager ? sourceManager->seek(position) : BaseReadWrite::seek(position);
}

// Takes the byte straight from the stream, past the library's buffer. Called between library
// reads, it would take a byte the next refill needs.
std::uint8_t JpegFileStruct::readU8()
{
    std::uint8_t byte = 0;
    if (!sourceManager || !sourceManager->getByte(byte))
        throwFileFormatError("Read error!");
    return byte;
}

// Marker readers must be installed before the header is parsed, because the segments are passed
// only once. APP0 and APP14 are left to the library, which takes the density and the colour
// transform from them.
int JpegFileStruct::readHeader(bool saveIcc, bool saveMetaData)
{
    j_decompress_ptr d = decompressInfo.get();
    if (saveIcc)
        jpeg_set_marker_processor(d, JPEG_APP0 + 2, readIccMarker);
    if (saveMetaData) {
        jpeg_set_marker_processor(d, JPEG_APP0 + 1, readApp1Marker);
        jpeg_set_marker_processor(d, JPEG_COM, readCommentMarker);
        jpeg_set_marker_processor(d, JPEG_APP0 + 13, readPhotoshopMarker);
    }
    return jpeg_read_header(d, saveIcc ? TRUE : FALSE);
}

std::uint32_t JpegFileStruct::imageWidth() const
{
    return std::uint32_t(decompressInfo->image_width);
}

std::uint32_t JpegFileStruct::imageHeight() const
{
    return std::uint32_t(decompressInfo->image_height);
}

// After the header this is the library's default output: YCbCr files count as RGB and YCCK as
// CMYK. The RGBX case keeps the answer the same once readImage has switched the output format.
int JpegFileStruct::colorModel() const
{
    switch (decompressInfo->out_color_space) {
    case JCS_GRAYSCALE: return 1;
    case JCS_RGB: return 2;
#ifdef JCS_EXTENSIONS
    case JCS_EXT_RGBX: return 2;
#endif
    case JCS_CMYK: return 3;
    default: return 0;
    }
}

bool JpegFileStruct::readRgbxTiles(PixelPlane& out, ProgressData* progress, bool multiScan)
{
    using namespace DataStorage;
    using Access = DataChannel::TileReadWrite;
    j_decompress_ptr d = decompressInfo.get();
    const int w = int(d->output_width);
    const int h = int(d->output_height);
    DataChannel* const channels[3] = {out.getWritableChannel(kChRed), out.getWritableChannel(kChGreen),
                                      out.getWritableChannel(kChBlue)};
    const int cols = channels[0]->tilesX();
    const std::size_t stride = std::size_t(w) * 4;
    // A few rows at a time, so the decoded rows are still in the cache when
    // they are spread into the tiles: up to 8 rows, within 256 KiB, which
    // leaves room in a 512 KiB L2 for the library's own buffers.
    int sub = kTileSize;
    // At 10000 pixels a row takes 40000 bytes; 8 rows would be 320000, above 262144, so 4 rows are
    // used. A single row is accepted however wide it is.
    while (sub > 1 && (sub > 8 || std::size_t(sub) * stride > (std::size_t(256) << 10)))
        sub /= 2;
    std::unique_ptr<JSAMPLE[]> band(new JSAMPLE[stride * std::size_t(sub)]);
    std::vector<JSAMPROW> rows(static_cast<std::size_t>(sub));
    for (int i = 0; i < sub; ++i)
        rows[std::size_t(i)] = band.get() + std::size_t(i) * stride;
    // The X samples land in one throw-away tile.
    alignas(64) std::uint8_t spare[kTileElements];
    // Tiles are grouped by channel, all columns of red first, but lanes by column, four to each:
    // red, green, blue and the throw-away one. The loop that fills lanes translates between the
    // two orders.
    std::vector<Access> runs(std::size_t(3 * cols));
    std::vector<std::uint8_t*> lanes(std::size_t(4 * cols));
    std::vector<int> widths(static_cast<std::size_t>(cols));
    for (int k = 0; k < cols; ++k)
        widths[std::size_t(k)] = std::min(kTileSize, w - k * kTileSize);
    const int wholeCols = w / kTileSize;
    auto cut = [&] { return m_ShortData && !multiScan; };
    for (int row = 0; row * kTileSize < h; ++row) {
        const int top = row * kTileSize;
        const int n = std::min(kTileSize, h - top);
        // Tiles the rows fill wholly start uninitialised rather than as
        // copies of the new plane's zero tile.
        const int whole = n == kTileSize ? wholeCols : 0;
        for (int c = 0; c < 3; ++c) {
            Access* run = runs.data() + std::size_t(c * cols);
            DataChannel* ch = channels[c];
            if (whole > 0)
                Access::attachRun(run, ch, ch->tileNumber(0, row), whole, true);
            if (cols > whole)
                Access::attachRun(run + whole, ch, ch->tileNumber(whole, row), cols - whole);
        }
        for (int s = 0; s < n; s += sub) {
            const int m = std::min(sub, n - s);
            int got = 0;
            // The library may return fewer rows than asked for, hence the loop. The short-data
            // flag is tested after each call, as the warning is raised while rows are being
            // decoded.
            while (got < m && !cut()) {
                const int k = int(jpeg_read_scanlines(d, rows.data() + got, JDIMENSION(m - got)));
                got += k;
                for (int i = 0; i < k; ++i)
                    stepOrThrowIfCanceled(progress);
            }
            const bool stop = cut();
            // Rows from m_ShortRow on are made up. With a batch starting at row 64, 8 rows read
            // and a short row of 67, 3 are kept. The 64-bit difference may go negative without
            // wrapping and is then held to 0.
            const int kept =
                stop ? int(std::clamp<std::int64_t>(std::int64_t(m_ShortRow) - (top + s), 0, got)) : m;
            for (int k = 0; k < cols; ++k) {
                for (int c = 0; c < 3; ++c)
                    lanes[std::size_t(4 * k + c)] =
                        runs[std::size_t(c * cols + k)].data() + std::size_t(s) * kTileSize;
                lanes[std::size_t(4 * k + 3)] = spare + std::size_t(s) * kTileSize;
            }
            if (kept > 0)
                scatterRgbxRows(band.get(), stride, lanes.data(), widths.data(), cols, kept);
            if (stop) {
                // The rows not reached in this tile row are black.
                for (Access& a : runs)
                    std::memset(a.data() + std::size_t(s + kept) * kTileSize, 0,
                                std::size_t(kTileSize - s - kept) * kTileSize);
                return true;
            }
        }
    }
    return false;
}

// Decodes into a local plane and swaps it in at the end, so plane keeps its old contents if
// anything throws. readHeader must have found an image first.
void JpegFileStruct::readImage(PixelPlane& plane, int scaleDenominator, bool addAlpha, std::uint16_t turn,
                               ProgressData* progress)
{
    using namespace DataStorage;
    j_decompress_ptr d = decompressInfo.get();
    m_Truncated = false;
    d->scale_num = 1;
    d->scale_denom = unsigned(std::clamp(scaleDenominator, 1, 8));
    // The image's own size decides: a reduced decode of a huge image still
    // makes the library hold the whole of it for multi-scan files.
    checkImageSize(d->image_width, d->image_height);
    const int model = colorModel();
    if (model == 0)
        throwFileFormatError("Unsupported color space!");
    // The highest row number means no short row yet, so that markShortData can take the minimum.
    // This is reset before decoding starts, because jpeg_start_decompress may already raise the
    // warning.
    m_ShortRow = ~JDIMENSION(0);
    m_ShortData = false;
    // Clears m_Progress on every way out, exceptions included, so monitor cannot use a progress
    // object that is gone.
    struct Watch {
        DataStorage::ProgressData*& slot;
        ~Watch() { slot = nullptr; }
    } watch{m_Progress};
    m_Progress = progress;
#ifdef JCS_EXTENSIONS
    // RGB comes as RGBX, four bytes a pixel, which the vector scatter takes
    // straight into the tiles; the library's values are those of plain RGB.
    const bool rgbx = model == 2;
    if (rgbx)
        d->out_color_space = JCS_EXT_RGBX;
#else
    const bool rgbx = false;
#endif
    jpeg_start_decompress(d);
    auto stage = ProgressData::scopedStage(progress);
    if (progress)
        progress->setStepCount(int(d->output_height));

    const ChannelSet colours = model == 1 ? ChannelSet(0x2) : model == 2 ? ChannelSet(0x1C) : ChannelSet(0x1E0);
    const int w = int(d->output_width);
    const int h = int(d->output_height);
    PixelPlane out(addAlpha ? ChannelSet(colours.bits() | (1u << kChAlpha)) : colours, kTypeUInt8, ISize{w, h});
    const bool multiScan = jpeg_has_multiple_scans(d);
    // One scan: once the data end, the library only makes up stand-in rows,
    // so decoding stops there and the rows not reached stay black. Several
    // scans: every row holds what the scans that arrived gave.
    auto cut = [&] { return m_ShortData && !multiScan; };
    bool stopped = rgbx ? readRgbxTiles(out, progress, multiScan) : false;
    if (!rgbx) {
        const PixelFormat format = out.getPixelFormat(ChannelSet(0x1FFEu));
        const std::size_t stride = std::size_t(w) * std::size_t(d->output_components);
        // Rows reach the plane a tile row at a time.
        constexpr int kBand = 64;
        std::vector<JSAMPLE> band(stride * kBand);
        std::vector<JSAMPROW> rows(kBand);
        for (int i = 0; i < kBand; ++i)
            rows[std::size_t(i)] = band.data() + std::size_t(i) * stride;
        while (!stopped && d->output_scanline < d->output_height) {
            const int top = int(d->output_scanline);
            const int n = std::min(kBand, h - top);
            int got = 0;
            while (got < n && !cut()) {
                const int k = int(jpeg_read_scanlines(d, rows.data() + got, JDIMENSION(n - got)));
                got += k;
                for (int i = 0; i < k; ++i)
                    stepOrThrowIfCanceled(progress);
            }
            int kept = n;
            if (cut()) {
                stopped = true;
                kept = int(std::clamp<std::int64_t>(std::int64_t(m_ShortRow) - top, 0, got));
            }
            // The samples are turned into ink amounts: a stored 255 becomes 0, no ink, and 0
            // becomes 255. Only the kept rows need it.
            if (model == 3)
                for (std::size_t i = 0, e = stride * std::size_t(kept); i < e; ++i)
                    band[i] = JSAMPLE(255 - band[i]);
            if (kept > 0)
                tSetData(out, IRect{0, top, w, top + kept}, band.data(), unsigned(stride), format);
        }
    }
    // Alpha is opaque over the whole image, the rows left blank included.
    if (addAlpha) {
        const std::uint8_t opaque = 255;
        out.getWritableChannel(kChAlpha)->fillRect(out.rect(), &opaque);
    }
    // jpeg_finish_decompress raises an error when rows are still unread, so an early stop has to
    // abort instead.
    if (stopped) {
        jpeg_abort_decompress(d);
        // The untouched rows are zero, which is black in gray and RGB but no ink in CMYK; full
        // black ink makes them match.
        if (model == 3 && m_ShortRow < JDIMENSION(h)) {
            const std::uint8_t ink = 255;
            out.getWritableChannel(kChBlack)->fillRect(IRect{0, int(m_ShortRow), w, h}, &ink);
        }
    } else {
        jpeg_finish_decompress(d);
    }
    if (m_ShortData || (multiScan && sourceManager->endInserted)) {
        m_Truncated = true;
        qCWarning(fileFormatLog()) << "JPEG: the data end early; rows it did not reach are left blank";
    }
    out.applyOrientation(turn);
    plane.swap(out);
}

} // namespace Orvik::Document::FileFormat
