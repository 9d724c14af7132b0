#pragma once
// The native metadata block (a tree of named sections of typed values, once
// per file and once per document) and the ICC profile block. Sections are
// written from a document's MetaData and read back through the metadata tree
// (ContainerNode), which is merged into the target. Channel values are
// channel record bodies whose tiles live in the file's tile pool; the pool
// reaches this code through ChannelRecordIO.

#include "color/Profile.h"
#include "document/MetaData.h"
#include "storage/DataChannel.h"

#include <QMetaType>

#include <cstdint>

namespace Orvik::Document::FileFormat {

class BaseReadWrite;
class BlockFileStruct;
class ContainerNode;

using ChannelValue = DataStorage::DataChannel::shared_ptr_t;

// The value type "Orvik::DataStorage::DataChannel::shared_ptr_t".
int channelValueTypeId();

// The tile pool's side of channel values.
class ChannelRecordIO {
public:
    virtual ~ChannelRecordIO() = default;
    // Width, height, type, form and tile indices; the bytes written, 0 when
    // nothing was (a channel without tiles).
    virtual std::uint64_t writeChannelBody(BaseReadWrite& stream,
                                           const DataStorage::DataChannel& channel) = 0;
    // The body at the window's position, olderForm without the form byte.
    virtual ChannelValue readChannelBody(BlockFileStruct& window, bool olderForm) = 0;
};

// Containers nest at most this deep below the block's root; deeper ones
// are neither written nor read ("Damaged file!").
inline constexpr int kMaxMetaDepth = 64;

// Tags of the metadata records.
inline constexpr std::uint32_t kTagMetaContainer = 0x800005;
inline constexpr std::uint32_t kTagMetaValue = 4;
// A data node whose name holds a 0 byte: the name is a u32 length and its
// bytes, the rest as in kTagMetaValue. Readers that do not know the tag skip
// the node instead of reading a cut name.
inline constexpr std::uint32_t kTagMetaValueSizedName = 6;

// The opened file's own tag directories and comments from "/TMP": a
// container record named "TMP" holding only those sections, beside the
// root's sections. Readers that do not know the tag skip it, so the rest
// of the block reads as before.
inline constexpr std::uint32_t kTagMetaFileTags = 0x800024;

// The block of the root's sections: "TMP" never, "EXIF", "IPTC", "GPS" and
// "XMP" only when keepExif, and with keepExif the file's tag directories
// and comments kept in "TMP" (kTagMetaFileTags); 0 (nothing written) when
// nothing is left.
// Without channels, channel values are not written.
std::uint64_t writeMetaData(BaseReadWrite& stream, const MetaData* metadata, bool keepExif,
                            ChannelRecordIO* channels = nullptr);
// One container record; 0 for a section without entries and subsections.
std::uint64_t writeMetaSection(BaseReadWrite& stream, const MetaDataSection& section,
                               ChannelRecordIO* channels = nullptr, int depth = 1);
// One data node record; 0 for a value without a type code, an empty list
// or a list whose elements differ in type. Its tag is metaValueTag(name).
std::uint64_t writeMetaValue(BaseReadWrite& stream, const QByteArray& name, const QVariant& value,
                             ChannelRecordIO* channels = nullptr);
std::uint32_t metaValueTag(const QByteArray& name);

// Merges the block into holder (made when null); whether anything was read.
bool readMetaBlock(BlockFileStruct& window, MetaData::ptr_t& holder, ChannelRecordIO* channels = nullptr);
bool readMetaContainer(BlockFileStruct& window, ContainerNode& parent, ChannelRecordIO* channels = nullptr,
                       int depth = 1);
// False (the node dropped) for an unknown type code, or a channel value
// without channels to read it. sizedName reads a kTagMetaValueSizedName node.
bool readMetaValue(BlockFileStruct& window, ContainerNode& container, ChannelRecordIO* channels = nullptr,
                   bool sizedName = false);

// The serialised profile deflated (the tile form's mode byte in front when
// it is 4096 bytes long); null writes nothing.
std::uint64_t writeProfile(BaseReadWrite& stream, const CMM::cProfile::ptr_t& profile);
// False, the slot unchanged, when the data does not inflate to the stated
// size; false with the slot emptied when it is no profile. Stated sizes
// above 64 MiB are "Damaged file!"; memory grows only as data arrives.
bool readProfile(BlockFileStruct& window, CMM::cProfile::ptr_t& slot);

} // namespace Orvik::Document::FileFormat

Q_DECLARE_METATYPE(Orvik::DataStorage::DataChannel::shared_ptr_t)
