/*
 * Reads and writes the small parts that larger records are built from, mostly by handing each call
 * to a shared encoder of the container. A reader takes a record's directory with readEntries,
 * notes in RecordReader::base where the body starts, looks up an entry by tag and opens a window
 * on it. Write functions return byte counts, from which callers build the directory.
 */
#include "fileformats/native/RecordIO.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/native/OrvikMetaBlocks.h"
#include "fileformats/native/OrvikValues.h"
#include "fileformats/native/TilePool.h"

#include <QVector>

#include <algorithm>
#include <cstring>

namespace Orvik::Document::FileFormat {

const RecordEntry* RecordReader::first(std::uint32_t tag) const
{
    for (const auto& e : entries)
        if (e.tag == tag && e.length > 0)
            return &e;
    return nullptr;
}

std::unique_ptr<BlockFileStruct> RecordReader::open(const RecordEntry& e) const
{
    // Entry offsets count from base, not from the start of the stream: with base 6 and offset 100
    // the window starts at 106.
    return openWindow(*stream, base + qint64(e.offset), qint64(e.length));
}

std::unique_ptr<BlockFileStruct> openWindow(BaseReadWrite& parent, qint64 offset, qint64 length)
{
    auto w = std::make_unique<BlockFileStruct>(parent, offset, length);
    // Records (not tile pools) are small: one read instead of one per field.
    if (w->size() <= kRecordInMemoryLimit)
        w->bufferInMemory();
    return w;
}

qint64 bytesLeft(const BaseReadWrite& s)
{
    // A window knows its own remainder; for other streams it is size minus position, held at 0
    // when the position lies past the end.
    if (const auto* w = dynamic_cast<const BlockFileStruct*>(&s))
        return w->remaining();
    return std::max<qint64>(0, s.size() - s.pos());
}

std::vector<RecordEntry> readEntries(BaseReadWrite& s)
{
    return OrvikFileStruct::readDirectory(s);
}

int writeEntries(BaseReadWrite& s, const EntryList& entries)
{
    return int(OrvikFileStruct::writeDirectory(s, entries));
}

QString readNativeString(BaseReadWrite& s)
{
    return readString(s);
}

int writeNativeString(BaseReadWrite& s, const QString& text)
{
    return writeString(s, text);
}

DataStorage::ChannelSet readNativeChannelSet(BaseReadWrite& s)
{
    return DataStorage::ChannelSet(readChannelSet(s));
}

int writeNativeChannelSet(BaseReadWrite& s, DataStorage::ChannelSet set)
{
    return writeChannelSet(s, set.bits());
}

} // namespace Orvik::Document::FileFormat

// Filled in from the shared encodings.
namespace Orvik::Document::FileFormat {
int writeMetaDataBlock(BaseReadWrite& s, TileWriter& writer, const MetaData* metadata, bool keepExif)
{
    // Only the writer side is set, so this object can store channels but would return an empty
    // value if asked to read one.
    PoolChannelIO channels(&writer, nullptr);
    return int(writeMetaData(s, metadata, keepExif, &channels));
}

void readMetaDataBlock(BlockFileStruct& s, TilePool& pool, MetaData::ptr_t& metadata)
{
    PoolChannelIO channels(nullptr, &pool);
    readMetaBlock(s, metadata, &channels);
}

int writeProfileBlock(BaseReadWrite& s, const DataStorage::ProfileRef& profile)
{
    // A profile of another class makes the cast null, and writeProfile then gets an empty pointer.
    return int(writeProfile(s, CMM::cProfile::ptr_t(dynamic_cast<CMM::cProfile*>(profile.data()))));
}

void readProfileBlock(BlockFileStruct& s, DataStorage::ProfileRef& profile)
{
    CMM::cProfile::ptr_t p;
    // The caller's profile keeps its old value when readProfile returns false.
    if (readProfile(s, p))
        profile = CMM::toProfileRef(p);
}
int writePathBody(BaseReadWrite& s, const DocPath& path)
{
    return writeDocPath(s, &path);
}
void readPathBody(BaseReadWrite& s, DocPath& path)
{
    readDocPath(s, path);
}
} // namespace Orvik::Document::FileFormat
