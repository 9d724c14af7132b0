#pragma once
// What the record readers and writers of planes, layers and documents use of
// the container: directories, block windows and the small shared encodings.

#include "fileformats/BaseReadWrite.h"
#include "fileformats/native/OrvikFileStruct.h"
#include "storage/ColorHandles.h"
#include "storage/ElementTypes.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Orvik::Document::FileFormat {

using RecordEntry = DirectoryEntry;
using EntryList = BlockList;

// One record being read: its directory and the position after its fixed fields.
struct RecordReader {
    BaseReadWrite* stream = nullptr;
    std::vector<RecordEntry> entries;
    qint64 base = 0;

    // The first entry of tag with a length above 0; null when none.
    const RecordEntry* first(std::uint32_t tag) const;
    // A window on an entry.
    std::unique_ptr<BlockFileStruct> open(const RecordEntry& e) const;
};

std::vector<RecordEntry> readEntries(BaseReadWrite& s);
int writeEntries(BaseReadWrite& s, const EntryList& entries);
// Windows up to this size are read into memory when opened.
inline constexpr qint64 kRecordInMemoryLimit = qint64(1) << 20;
std::unique_ptr<BlockFileStruct> openWindow(BaseReadWrite& parent, qint64 offset, qint64 length);
// Adds (tag, length) when length is not 0.
inline void addEntry(EntryList& list, std::uint32_t tag, std::uint64_t length)
{
    if (length != 0)
        list.push_back({tag, length});
}

QString readNativeString(BaseReadWrite& s);
int writeNativeString(BaseReadWrite& s, const QString& text);
DataStorage::ChannelSet readNativeChannelSet(BaseReadWrite& s);
int writeNativeChannelSet(BaseReadWrite& s, DataStorage::ChannelSet set);

// Bytes left from the current position to the end of the window.
qint64 bytesLeft(const BaseReadWrite& s);

} // namespace Orvik::Document::FileFormat

#include "document/MetaData.h"

namespace Orvik::Document {
class DocPath;
} // namespace Orvik::Document

namespace Orvik::Document::FileFormat {

class TilePool;
class TileWriter;

// Metadata, profile and path bodies (the shared encodings); channel values
// of metadata go through the tile pool.
int writeMetaDataBlock(BaseReadWrite& s, TileWriter& writer, const MetaData* metadata, bool keepExif);
void readMetaDataBlock(BlockFileStruct& s, TilePool& pool, MetaData::ptr_t& metadata);
int writeProfileBlock(BaseReadWrite& s, const DataStorage::ProfileRef& profile);
void readProfileBlock(BlockFileStruct& s, DataStorage::ProfileRef& profile);
int writePathBody(BaseReadWrite& s, const DocPath& path);
void readPathBody(BaseReadWrite& s, DocPath& path);

} // namespace Orvik::Document::FileFormat
