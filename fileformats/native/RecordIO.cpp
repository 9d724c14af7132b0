#include "fileformats/native/RecordIO.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/native/OrvikValues.h"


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

std::unique_ptr<BaseReadWrite> RecordReader::open(const RecordEntry& e) const
{
    return openWindow(*stream, base + qint64(e.offset), qint64(e.length));
}

std::unique_ptr<BaseReadWrite> openWindow(BaseReadWrite& parent, qint64 offset, qint64 length)
{
    return std::make_unique<BlockFileStruct>(parent, offset, length);
}

qint64 bytesLeft(const BaseReadWrite& s)
{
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
int writeMetaDataBlock(BaseReadWrite&, const MetaData*, bool) { return 0; }
void readMetaDataBlock(BaseReadWrite&, MetaData&) {}
int writeProfileBlock(BaseReadWrite&, const DataStorage::ProfileRef&) { return 0; }
void readProfileBlock(BaseReadWrite&, DataStorage::ProfileRef&) {}
int writePathBody(BaseReadWrite& s, const DocPath& path)
{
    return writeDocPath(s, &path);
}
void readPathBody(BaseReadWrite& s, DocPath& path)
{
    readDocPath(s, path);
}
} // namespace Orvik::Document::FileFormat
