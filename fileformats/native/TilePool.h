#pragma once
// Planes, channel records and the tile pool of the native format. Channel
// records hold LEB128 indices into the pool that follows the documents at
// the end of the file; each distinct tile is stored once and decoded once.

#include "fileformats/BaseReadWrite.h"
#include "fileformats/native/OrvikFileStruct.h"
#include "fileformats/native/OrvikMetaBlocks.h"
#include "storage/DataChannel.h"
#include "storage/RefCounted.h"
#include "storage/Tile.h"

#include <QByteArray>

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

namespace Orvik::DataStorage {
class PixelPlane;
class ProgressData;
} // namespace Orvik::DataStorage

namespace Orvik::Document::FileFormat {

// Sides from a file above this are damaged.
constexpr std::uint32_t kNativeMaxSide = 300000;
// "Image is too large!" for a side the reader would refuse: such a file
// must not be saved as if it could be opened again.
void checkNativeSides(std::uint64_t width, std::uint64_t height);
constexpr std::uint8_t kUniformForm = 77;

// The reading context of one file: the pool items and the tiles decoded so
// far, shared by every channel that names the same item.
class TilePool {
public:
    struct Item {
        qint64 position;
        int codecId;
    };

    // stream: the file's top-level window; item positions are in its coordinates.
    explicit TilePool(BaseReadWrite* stream) : m_Stream(stream) {}

    // The items of one pool block (tag 30 with its codec byte, or 13 with codec 2).
    void addBlock(qint64 start, qint64 length, bool hasCodecByte);
    std::size_t itemCount() const { return m_Items.size(); }
    const std::vector<Item>& items() const { return m_Items; }

    // Gives tile k of channel the content of item i.
    void loadTile(DataStorage::DataChannel& channel, int k, std::uint32_t i);
    BaseReadWrite* stream() const { return m_Stream; }

private:
    void readPoolItem(DataStorage::DataChannel& channel, int k, const Item& item);
    void installCodec(int id);

    BaseReadWrite* m_Stream;
    std::vector<Item> m_Items;
    int m_InstalledCodec = -1;
    // Item index -> a one-tile channel holding the decoded tile.
    std::unordered_map<std::uint32_t, DataStorage::DataChannel> m_Decoded;
};

// The writer side: tiles met by channel records, in pool-index order.
class TileWriter {
public:
    struct Pending {
        DataStorage::TileRef tile;
        int type;
        int codecId;
        bool uniform;
    };

    // The pool index of tile k of channel, entering it when new.
    std::uint32_t indexOf(const DataStorage::DataChannel& channel, int k, int codecId);
    const std::vector<Pending>& pending() const { return m_Pending; }
    bool empty() const { return m_Pending.empty(); }
    void clear();

    // Workers used to deflate items ahead of the writer (1: this thread only).
    int threads = 0;

private:
    std::unordered_map<const DataStorage::Tile*, std::uint32_t> m_Index;
    std::map<QByteArray, std::uint32_t> m_Uniform;
    std::vector<Pending> m_Pending;
};

// Channel records (s is the record's window; the current form and the older one).
void readChannel(BaseReadWrite& s, TilePool& pool, DataStorage::DataChannel& channel,
                 DataStorage::ProgressData* progress);
void readChannelV1(BaseReadWrite& s, TilePool& pool, DataStorage::DataChannel& channel,
                   DataStorage::ProgressData* progress);
int writeChannel(BaseReadWrite& s, TileWriter& writer, const DataStorage::DataChannel& channel);

// Plane blocks; the plane is replaced only when the whole block read.
void readPlane(BaseReadWrite& s, TilePool& pool, DataStorage::PixelPlane& plane,
               DataStorage::ProgressData* progress);
int writePlane(BaseReadWrite& s, TileWriter& writer, const DataStorage::PixelPlane& plane);

// Channel values of metadata blocks through the pool.
class PoolChannelIO : public ChannelRecordIO {
public:
    PoolChannelIO(TileWriter* writer, TilePool* pool) : m_Writer(writer), m_Pool(pool) {}
    std::uint64_t writeChannelBody(BaseReadWrite& stream, const DataStorage::DataChannel& channel) override;
    ChannelValue readChannelBody(BlockFileStruct& window, bool olderForm) override;

private:
    TileWriter* m_Writer;
    TilePool* m_Pool;
};

// The pool blocks, appended to entries as (30, length); the pending list is emptied.
void writePool(BaseReadWrite& s, TileWriter& writer, BlockList& entries, DataStorage::ProgressData* progress);

// One item's payload as the codec of id codes it (exposed for tests and benchmarks).
QByteArray encodePoolItem(const DataStorage::Tile& tile, int type, int codecId);

} // namespace Orvik::Document::FileFormat
