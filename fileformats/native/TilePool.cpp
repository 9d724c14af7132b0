/*
 * Stores pixel channels as lists of indices into one shared pool of tiles, and rebuilds them from
 * it. When saving, writePlane sends channels that are not uniform to writeChannel,
 * TileWriter::indexOf hands out an index per distinct tile, and writePool finally encodes the
 * collected tiles. When loading, addBlock must first list the pool items in the order their blocks
 * were written, because an index counts items across blocks; readPlane then resolves indices
 * through TilePool::loadTile. Damaged input throws, and the caller's channel or plane is swapped
 * only after a complete read.
 */
#include "fileformats/native/TilePool.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/codecs/BaseCodec.h"
#include "fileformats/codecs/OrvikCodecs.h"
#include "fileformats/native/RecordIO.h"
#include "storage/ParallelFor.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"

#include <QBuffer>
#include <QIODevice>

#include <algorithm>
#include <cstring>

namespace Orvik::Document::FileFormat {

using DataStorage::DataChannel;
using DataStorage::kTileElements;
using DataStorage::PixelPlane;
using DataStorage::Tile;

namespace {

[[noreturn]] void poolDamaged()
{
    throwFileFormatError("Damaged file!");
}

// Reads one element value of type t (t > 0: t raw bytes).
void readValue(BaseReadWrite& s, int t, std::uint8_t* out)
{
    switch (t) {
    case DataStorage::kTypeDouble: {
        const double v = s.readDouble();
        std::memcpy(out, &v, 8);
        break;
    }
    case DataStorage::kTypeFloat: {
        const float v = s.readFloat();
        std::memcpy(out, &v, 4);
        break;
    }
    case DataStorage::kTypeUInt16: {
        const std::uint16_t v = s.readU16();
        std::memcpy(out, &v, 2);
        break;
    }
    case DataStorage::kTypeUInt8:
        out[0] = s.readU8();
        break;
    default:
        // Raw elements: t is also their size in bytes. On a big-endian stream the whole element is
        // reversed, so the bytes 1, 2, 3 become 3, 2, 1 in memory.
        if (t > 0) {
            if (bytesLeft(s) < t)
                throwFileFormatError("Read beyond of file!");
            if (s.readBytes(out, t) != t)
                throwFileFormatError("Read error!");
            if (s.bigEndian())
                std::reverse(out, out + t);
        }
        break;
    }
}

// Returns the bytes written, which go into the record's length; a type that is neither known nor
// positive writes nothing and gives 0.
int writeValue(BaseReadWrite& s, int t, const std::uint8_t* value)
{
    switch (t) {
    case DataStorage::kTypeDouble: {
        double v;
        std::memcpy(&v, value, 8);
        return s.writeDouble(v);
    }
    case DataStorage::kTypeFloat: {
        float v;
        std::memcpy(&v, value, 4);
        return s.writeFloat(v);
    }
    case DataStorage::kTypeUInt16: {
        std::uint16_t v;
        std::memcpy(&v, value, 2);
        return s.writeU16(v);
    }
    case DataStorage::kTypeUInt8:
        return s.writeU8(value[0]);
    default:
        return t > 0 ? s.writeBytes(value, t) : 0;
    }
}

// The channel of a record: sides and tile slots checked against what the
// window can hold before any slot is made.
DataChannel makeChannel(BaseReadWrite& s, std::uint32_t w, std::uint32_t h, int t, bool tiled)
{
    // kTypeDouble is the lowest type code accepted. The side limit is tested before the tile count
    // is worked out, which keeps w + 63 from wrapping round in 32 bits.
    if (t < DataStorage::kTypeDouble || t == 0 || w > kNativeMaxSide || h > kNativeMaxSide)
        poolDamaged();
    // Rounded up to whole tiles of 64 x 64: a channel of 100 x 70 has 2 * 2 = 4 tiles, so at least
    // 4 index bytes must remain.
    const qint64 tiles = qint64((w + 63) / 64) * qint64((h + 63) / 64);
    // One index byte per tile at least.
    if (tiled && tiles > bytesLeft(s))
        poolDamaged();
    // Element sizes that make a tile longer than a pool item can hold never come from a sound file.
    if (DataStorage::elementSize(t) > 0xFFFF / 8)
        poolDamaged();
    return DataChannel(ISize{int(w), int(h)}, t);
}

void readTileIndices(BaseReadWrite& s, TilePool& pool, DataChannel& c, DataStorage::ProgressData* progress)
{
    // loadTile moves the pool's stream, and s may be a window reading through that same stream.
    // The position after each index is therefore kept and sought again before the next one.
    qint64 p = s.pos();
    const int tiles = c.tileCount();
    for (int k = 0; k < tiles; ++k) {
        if (!s.seek(p))
            throwFileFormatError("Read beyond of file!");
        const std::uint32_t i = readLeb128(s);
        p = s.pos();
        pool.loadTile(c, k, i);
        stepOrThrowIfCanceled(progress);
    }
}

void readChannelBody(BaseReadWrite& s, TilePool& pool, DataChannel& channel,
                     DataStorage::ProgressData* progress, bool currentForm)
{
    // Taken before any field is read, because the older form has no form byte and is told apart by
    // the length of the whole record.
    const qint64 length = bytesLeft(s);
    const std::uint32_t w = s.readU32();
    const std::uint32_t h = s.readU32();
    const int t = std::int8_t(s.readU8());
    bool uniform;
    // In the older form 4 + 4 + 1 = 9 bytes of fields plus one element mean a single value, so a
    // 2-byte type is uniform at a length of 11.
    if (currentForm)
        uniform = s.readU8() == kUniformForm;
    else
        uniform = t != 0 && t >= DataStorage::kTypeDouble && length == DataStorage::elementSize(t) + 9;
    DataChannel c = makeChannel(s, w, h, t, !uniform);
    auto stage = DataStorage::ProgressData::scopedStage(progress);
    if (uniform) {
        std::uint8_t value[256] = {};
        // A raw element larger than the buffer is refused before readValue could write past its
        // end.
        if (t > int(sizeof value))
            poolDamaged();
        readValue(s, t, value);
        c.fillRect(c.rect(), value);
        stepOrThrowIfCanceled(progress);
    } else {
        readTileIndices(s, pool, c, progress);
    }
    // Reached only when the whole body was read; after a throw the caller's channel is unchanged.
    channel.swap(c);
}

} // namespace

// ---- reading context ----

void TilePool::addBlock(qint64 start, qint64 length, bool hasCodecByte)
{
    if (length <= 0)
        return;
    // An index is a place in m_Items, so each block adds its items behind those of earlier blocks.
    // Only the item lengths are walked here; decoding waits for loadTile.
    auto w = openWindow(*m_Stream, start, length);
    const int codec = hasCodecByte ? w->readU8() : 2;
    const qint64 end = w->size();
    qint64 p = w->pos();
    // Each item is a 16-bit length n and then n bytes. With start 1000 and a codec byte the first
    // item lies at 1001; if its n is 4, the next lies at 1001 + 2 + 4 = 1007. A tail shorter than
    // 2 bytes ends the walk.
    while (p + 2 <= end) {
        m_Items.push_back({start + p, codec});
        const std::uint16_t n = w->readU16();
        p += 2 + qint64(n);
        if (p >= end || !w->seek(p))
            break;
    }
}

void TilePool::installCodec(int id)
{
    // The codec stays set on the stream, so a run of items with one id sets it once. This holds
    // only as long as nothing else changes the codec of m_Stream.
    if (id == m_InstalledCodec)
        return;
    OrvikFileStruct::setCodecById(*m_Stream, id);
    m_InstalledCodec = id;
}

void TilePool::loadTile(DataChannel& channel, int k, std::uint32_t i)
{
    auto it = m_Decoded.find(i);
    // The type has to match as well, since the same item bytes give different elements when
    // decoded as another type.
    if (it != m_Decoded.end() && it->second.type() == channel.type()) {
        channel.shareTile(k, it->second, 0);
        return;
    }
    if (i >= m_Items.size())
        throwFileFormatError("Read error!");
    readPoolItem(channel, k, m_Items[i]);
    // The first type decoded keeps the slot; a request with another type is decoded again each
    // time. The iterator is still valid because readPoolItem does not touch m_Decoded.
    if (it == m_Decoded.end()) {
        DataChannel holder(ISize{1, 1}, channel.type());
        holder.shareTile(0, channel, k);
        m_Decoded.emplace(i, std::move(holder));
    }
}

void TilePool::readPoolItem(DataChannel& channel, int k, const Item& item)
{
    const int t = channel.type();
    const int size = channel.elementSize();
    if (!m_Stream->seek(item.position))
        throwFileFormatError("Read beyond of file!");
    const std::uint16_t n = m_Stream->readU16();
    // A payload of exactly one element is a tile of one value, stored without the codec: for
    // 16-bit elements n is 2.
    if (n == size) {
        if (t == 0)
            poolDamaged();
        std::uint8_t value[256] = {};
        if (size > int(sizeof value))
            poolDamaged();
        readValue(*m_Stream, t, value);
        channel.fillTile(k, value);
        return;
    }
    installCodec(item.codecId);
    DataChannel::TileReadWrite pin(&channel, k);
    int got = 0;
    switch (t) {
    case DataStorage::kTypeUInt8:
        got = m_Stream->codecReadBytes(pin.data(), kTileElements);
        break;
    case DataStorage::kTypeUInt16:
        got = m_Stream->codecReadArray(pin.dataAs<std::int16_t>(), kTileElements);
        break;
    case DataStorage::kTypeFloat:
        got = m_Stream->codecReadArray(pin.dataAs<std::uint32_t>(), kTileElements);
        break;
    case DataStorage::kTypeDouble:
        got = m_Stream->codecReadArray(pin.dataAs<std::uint64_t>(), kTileElements);
        break;
    default:
        // Opaque elements travel as raw bytes through the codec.
        got = m_Stream->codecReadBytes(pin.data(), kTileElements * size) / size;
        break;
    }
    // Every item holds a full tile, even for tiles that reach past the channel's edge, so fewer
    // elements count as a failure.
    if (got < kTileElements)
        throwFileFormatError("Read error!");
}

// ---- channels ----

void readChannel(BaseReadWrite& s, TilePool& pool, DataChannel& channel, DataStorage::ProgressData* progress)
{
    readChannelBody(s, pool, channel, progress, true);
}

void readChannelV1(BaseReadWrite& s, TilePool& pool, DataChannel& channel,
                   DataStorage::ProgressData* progress)
{
    readChannelBody(s, pool, channel, progress, false);
}

std::uint32_t TileWriter::indexOf(const DataChannel& channel, int k, int codecId)
{
    // A uniform tile is looked up by value, others by address. A known tile returns its old index
    // and keeps the codec it was first entered with. A new one gets the current length of
    // m_Pending, so the third new tile has index 2 and becomes pool item 2.
    DataChannel::TileReadOnly ro(&channel, k);
    const Tile* tile = ro.tile();
    const int size = channel.elementSize();
    // A tile of one value is found by its value, so a save of what a load
    // folded gives the same items as the save before it.
    const bool uniform = ro.isUniform() || const_cast<Tile*>(tile)->allElementsEqual();
    if (uniform) {
        // The key is the element size followed by the element's bytes: 3 bytes for a 16-bit value,
        // 2 for an 8-bit one.
        QByteArray key(reinterpret_cast<const char*>(ro.data()), size);
        key.prepend(char(size));
        auto it = m_Uniform.find(key);
        if (it != m_Uniform.end())
            return it->second;
        const auto index = std::uint32_t(m_Pending.size());
        m_Uniform.emplace(key, index);
        m_Pending.push_back({DataStorage::TileRef(const_cast<Tile*>(tile)), channel.type(), codecId, true});
        return index;
    }
    auto it = m_Index.find(tile);
    if (it != m_Index.end())
        return it->second;
    const auto index = std::uint32_t(m_Pending.size());
    m_Index.emplace(tile, index);
    // The reference in m_Pending holds on to the tile whose address is the key. Without it a freed
    // address could come back with other pixels and find the wrong index.
    m_Pending.push_back({DataStorage::TileRef(const_cast<Tile*>(tile)), channel.type(), codecId, false});
    return index;
}

void TileWriter::clear()
{
    // The three are emptied together, since the indices in both maps are places in m_Pending.
    m_Index.clear();
    m_Uniform.clear();
    m_Pending.clear();
}

void checkNativeSides(std::uint64_t width, std::uint64_t height)
{
    if (width > kNativeMaxSide || height > kNativeMaxSide)
        throwFileFormatError("Image is too large!");
}

int writeChannel(BaseReadWrite& s, TileWriter& writer, const DataChannel& channel)
{
    const int tiles = channel.tileCount();
    // The 0 returned for an empty channel makes addEntry leave it out of the directory.
    if (tiles == 0)
        return 0;
    checkNativeSides(std::uint64_t(channel.width()), std::uint64_t(channel.height()));
    // The fixed fields take 4 + 4 + 1 + 1 = 10 bytes. The last is the form byte, where a value
    // other than kUniformForm means that tile indices follow.
    int n = s.writeU32(std::uint32_t(channel.width()));
    n += s.writeU32(std::uint32_t(channel.height()));
    n += s.writeU8(std::uint8_t(std::int8_t(channel.type())));
    n += s.writeU8(0);
    const int codec = OrvikFileStruct::codecIdOf(s);
    // An index below 128 takes one LEB128 byte and 128 takes two, so the record's length also
    // depends on how many tiles were entered before.
    for (int k = 0; k < tiles; ++k)
        n += writeLeb128(s, writer.indexOf(channel, k, codec));
    return n;
}

std::uint64_t PoolChannelIO::writeChannelBody(BaseReadWrite& stream, const DataChannel& channel)
{
    // One instance usually serves one direction: without a writer nothing is written and the
    // length is 0.
    return m_Writer ? std::uint64_t(writeChannel(stream, *m_Writer, channel)) : 0;
}

ChannelValue PoolChannelIO::readChannelBody(BlockFileStruct& window, bool olderForm)
{
    if (!m_Pool)
        return {};
    ChannelValue c(new DataChannel);
    if (olderForm)
        readChannelV1(window, *m_Pool, *c.detach(), nullptr);
    else
        readChannel(window, *m_Pool, *c.detach(), nullptr);
    return c;
}

// ---- planes ----

void readPlane(BaseReadWrite& s, TilePool& pool, PixelPlane& plane, DataStorage::ProgressData* progress)
{
    RecordReader r;
    r.stream = &s;
    // Reading the directory moves the stream, hence the seek back to 0 for the channel set.
    r.entries = readEntries(s);
    if (!s.seek(0))
        throwFileFormatError("Read beyond of file!");
    const DataStorage::ChannelSet set = readNativeChannelSet(s);
    const int count = __builtin_popcount(set.bits());
    if (count == 0 || count > 30)
        poolDamaged();
    // Entry offsets count from here, just behind the channel set.
    r.base = s.pos();
    auto stage = DataStorage::ProgressData::scopedStage(progress);
    // A plane without pixels has no entries, only its element type, so the type and channel set
    // survive a save and a load.
    if (r.entries.empty()) {
        const int t = std::int8_t(s.readU8());
        if (t == 0 || t < DataStorage::kTypeDouble)
            poolDamaged();
        PixelPlane empty(set, t, ISize{0, 0});
        plane.swap(empty);
        return;
    }
    PixelPlane fresh;
    std::size_t cursor = 0;
    // fresh has no size until one channel is in, so sizes are compared from the second channel on.
    bool first = true;
    for (const int id : set) {
        // Channels and entries are paired by order: the n-th channel of the set takes the n-th
        // entry tagged 25 or 2. Entries with other tags are stepped over, and running out of
        // entries before channels counts as damage.
        while (cursor < r.entries.size() && r.entries[cursor].tag != 25 && r.entries[cursor].tag != 2)
            ++cursor;
        if (cursor == r.entries.size())
            poolDamaged();
        const RecordEntry& e = r.entries[cursor++];
        if (progress)
            progress->beginPhase(1.0 / count);
        if (e.length == 0)
            poolDamaged();
        auto w = r.open(e);
        DataChannel c;
        if (e.tag == 25)
            readChannel(*w, pool, c, progress);
        else
            readChannelV1(*w, pool, c, progress);
        // One plane holds channels of one size.
        if (!first && c.size() != fresh.size())
            poolDamaged();
        first = false;
        fresh.setChannel(id, c);
    }
    plane.swap(fresh);
}

int writePlane(BaseReadWrite& s, TileWriter& writer, const PixelPlane& plane)
{
    const DataStorage::ChannelSet set = plane.getChannels(DataStorage::kAllChannelsMask | 1u);
    if (set.isEmpty())
        return 0;
    int n = writeNativeChannelSet(s, set);
    EntryList entries;
    if (plane.width() < 1 || plane.height() < 1) {
        n += s.writeU8(std::uint8_t(std::int8_t(plane.defaultType())));
        return n + writeEntries(s, entries);
    }
    for (const int id : set) {
        const DataChannel* c = plane.getChannel(id);
        std::uint8_t value[256] = {};
        int len;
        // A uniform channel stays out of the pool altogether. It takes 10 bytes of fields plus one
        // element, so 14 for a float, whatever its width and height.
        if (c->elementSize() <= int(sizeof value) && c->isUniform(value)) {
            checkNativeSides(std::uint64_t(c->width()), std::uint64_t(c->height()));
            len = s.writeU32(std::uint32_t(c->width()));
            len += s.writeU32(std::uint32_t(c->height()));
            len += s.writeU8(std::uint8_t(std::int8_t(c->type())));
            len += s.writeU8(kUniformForm);
            len += writeValue(s, c->type(), value);
        } else {
            len = writeChannel(s, writer, *c);
        }
        addEntry(entries, 25, std::uint64_t(len));
        n += len;
    }
    // The directory comes last because the channel lengths are known only after the bodies are
    // written.
    return n + writeEntries(s, entries);
}

// ---- the pool ----

QByteArray encodePoolItem(const Tile& tile, int type, int codecId)
{
    // Stream and buffer are local and the tile is only read, which writePool relies on when
    // several workers encode at once.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    BaseReadWrite s(&buffer, kByteOrderII);
    OrvikFileStruct::setCodecById(s, codecId);
    const std::uint8_t* data = tile.data();
    int written = 0;
    switch (type) {
    case DataStorage::kTypeUInt8:
        written = s.codecWriteBytes(data, kTileElements);
        break;
    case DataStorage::kTypeUInt16:
        written = s.codecWriteArray(reinterpret_cast<const std::uint16_t*>(data), kTileElements);
        break;
    case DataStorage::kTypeFloat:
        written = s.codecWriteArray(reinterpret_cast<const float*>(data), kTileElements);
        break;
    case DataStorage::kTypeDouble:
        written = s.codecWriteArray(reinterpret_cast<const double*>(data), kTileElements);
        break;
    default:
        written = s.codecWriteBytes(data, int(tile.byteSize()));
        break;
    }
    buffer.close();
    // The pool keeps an item's length in 16 bits, so a payload above 65535 bytes cannot be stored.
    // The codec's count must also match what reached the buffer.
    if (written != bytes.size() || bytes.size() > 0xFFFF)
        throwFileFormatError("Write error!");
    return bytes;
}

void writePool(BaseReadWrite& s, TileWriter& writer, BlockList& entries, DataStorage::ProgressData* progress)
{
    const auto& pending = writer.pending();
    if (pending.empty())
        return;
    auto stage = DataStorage::ProgressData::scopedStage(progress);
    // Items are deflated in batches ahead of the writer; each is its own
    // zlib stream, so the bytes are those of one thread.
    constexpr std::size_t kBatch = 512;
    std::vector<QByteArray> payloads;
    int blockCodec = -1;
    std::uint64_t blockLength = 0;
    // 1100 tiles make batches of 512, 512 and 76, and only one batch of payloads is held at a
    // time.
    for (std::size_t from = 0; from < pending.size(); from += kBatch) {
        const std::size_t to = std::min(pending.size(), from + kBatch);
        // All slots exist before the workers start, so each fills its own while the vector stays
        // in place.
        payloads.assign(to - from, QByteArray());
        auto encode = [&](std::uint64_t a, std::uint64_t b) {
            for (std::uint64_t i = a; i < b; ++i) {
                const auto& p = pending[from + i];
                if (!p.uniform)
                    payloads[i] = encodePoolItem(*p.tile.get(), p.type, p.codecId);
            }
        };
        if (writer.threads == 1)
            encode(0, to - from);
        else
            parallel_for(0, std::uint32_t(to - from), encode, 16, std::uint32_t(std::max(0, writer.threads)));
        for (std::size_t i = from; i < to; ++i) {
            const auto& p = pending[i];
            // A block holds items of one codec. A change closes the open block and starts another,
            // so codecs A, A, B, A give three blocks, and the items keep their index order.
            if (p.codecId != blockCodec) {
                if (blockCodec >= 0)
                    entries.push_back({30, blockLength});
                blockCodec = p.codecId;
                blockLength = std::uint64_t(s.writeU8(std::uint8_t(blockCodec)));
            }
            if (p.uniform) {
                // A uniform item is the bare element: a 16-bit value adds 2 + 2 = 4 bytes to the
                // block. readPoolItem knows it by a length equal to the element size.
                const int size = p.tile->elementSize();
                blockLength += std::uint64_t(s.writeU16(std::uint16_t(size)));
                blockLength += std::uint64_t(s.writeBytes(p.tile->data(), size));
            } else {
                const QByteArray& b = payloads[i - from];
                blockLength += std::uint64_t(s.writeU16(std::uint16_t(b.size())));
                blockLength += std::uint64_t(s.writeBytes(b.constData(), b.size()));
            }
            stepOrThrowIfCanceled(progress);
        }
    }
    // pending was not empty, so one block is still open here.
    entries.push_back({30, blockLength});
    // Indices start again at 0 after this, so all channels that share this pool must be written
    // before it.
    writer.clear();
}

} // namespace Orvik::Document::FileFormat
