#pragma once
// TIFF-structured metadata over a typed stream: the tag directories of a
// TIFF file or of an EXIF block (position 0 is the TIFF header) read into a
// metadata tree, the list of images a TIFF holds, the directory writer and
// the IPTC-IIM datasets. Offsets are stream positions.

#include "fileformats/BaseReadWrite.h"
#include "fileformats/MetaDataTree.h"

#include <QByteArray>
#include <QList>
#include <QSize>

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace Orvik::Document::FileFormat {

struct TagTableEntry;

// The directories one readMetaData call has read, and how deep the walk
// that is running now nests (sub-directories, EXIF, private chains).
struct TagWalk {
    std::unordered_set<std::uint32_t> visited;
    int depth = 0;
    // Deeper walks end quietly, as a loop does.
    static constexpr int kMaxDepth = 16;
};

struct EmbeddedImage {
    std::uint32_t page = 0;
    QByteArray path;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t compression = 0;
    // 1 reduced resolution, 2 page, 4 transparency mask, 8 compressed data
    // of undeclared size.
    std::int32_t kind = 0;
    std::uint32_t offset = 0;
};

class TagsFileStruct : public BaseReadWrite {
public:
    using BaseReadWrite::BaseReadWrite;

    // Reads the header (its byte order becomes the stream's) and every
    // directory reachable from it into root; false only when the header
    // cannot be read.
    virtual bool readMetaData(const ContainerNode::ptr_t& root);
    // Vendor hooks; nothing here.
    virtual void readVendorData(const ContainerNode::ptr_t& root, std::uint32_t offset, std::uint32_t length,
                                TagWalk& walk);
    virtual void readDngPrivateData(const ContainerNode::ptr_t& directory, std::uint32_t offset);
    // Names a decoded entry by its "Id" and converts texts, dates and the
    // user comment.
    virtual void nameEntry(const DataNode::ptr_t& node);

    bool readIfdChain(const ContainerNode::ptr_t& root, const ContainerNode::ptr_t& container, std::uint32_t offset,
                      const QByteArray& name, TagWalk& walk);
    // The 12-byte entry at the current position; "Bad TIFF tag!" for an
    // unknown type or values that are not in the stream.
    void readEntry(const DataNode::ptr_t& node, std::uint32_t base = 0);
    static std::uint8_t valueByte(const DataNode& node, int index);

    bool readExifIfd(const ContainerNode::ptr_t& root, std::uint32_t offset, TagWalk& walk);
    bool readGpsIfd(const ContainerNode::ptr_t& root, std::uint32_t offset, TagWalk& walk);
    static void nameGpsEntry(const DataNode::ptr_t& node);
    static bool readXmpPacket(const ContainerNode::ptr_t& root, const QByteArray& packet);
    bool readPrivateIfds(const ContainerNode::ptr_t& directory, std::uint32_t offset, TagWalk& walk);
    void namePrivateEntry(const DataNode::ptr_t& node);

    // The images of a TIFF whose tags were read from this stream, sorted:
    // pages by page number, then by area, then reduced images, then data
    // of undeclared size.
    std::vector<EmbeddedImage> listEmbeddedImages(const ContainerNode::ptr_t& root);
    QList<QByteArray> embeddedImagePaths(const ContainerNode::ptr_t& root, std::int32_t mask);
    QList<QSize> embeddedImageSizes(const ContainerNode::ptr_t& root, std::int32_t mask);
    static bool embeddedImageBefore(const EmbeddedImage& a, const EmbeddedImage& b);

    // Writing: one directory with its sub-directories at the end of out.
    // Returns its entry count (0: nothing written); next gets the position
    // of its next-directory field, relocations every offset field written.
    static int writeExifIfds(const ContainerNode::ptr_t& container, BaseReadWrite& out,
                             std::vector<std::uint32_t>& relocations, std::uint32_t& next);
    // The same for a TIFF main directory; also where the first strip or
    // tile offset and byte count lie in out.
    static int writeTiffIfd(const ContainerNode::ptr_t& container, BaseReadWrite& out,
                            std::vector<std::uint32_t>& relocations, std::uint32_t& next,
                            std::uint32_t& offsetsPosition, std::uint32_t& byteCountsPosition);
    static bool prepareTagNode(const DataNode& source, DataNode& target, const TagTableEntry* table, int rows);
    static std::uint32_t writeTagEntry(const DataNode& node, BaseReadWrite& entries, BaseReadWrite& data);
    static std::uint32_t writeSubIfdPointer(const QByteArray& name, BaseReadWrite& child,
                                            const std::vector<std::uint32_t>& childRelocations,
                                            BaseReadWrite& entries, BaseReadWrite& data,
                                            std::vector<std::uint32_t>& dataRelocations);
    struct Rational {
        std::int32_t numerator;
        std::int32_t denominator;
    };
    // The first fraction of a continued-fraction search within a millionth
    // of x; clamped to +-(2^31 - 1)/1, 0/1 for tiny values and NaN.
    static Rational rationalFromDouble(double x);

    // IPTC-IIM: the block into root's child "IPTC"; false when a read
    // failed part-way (what was read stays).
    static bool readIptc(const ContainerNode::ptr_t& root, const QByteArray& block);
    static void nameIptcDataset(const DataNode::ptr_t& node);
    static bool iptcDatasetId(const QByteArray& name, std::uint32_t& id);
    static QByteArray writeIptc(const MetaData::ptr_t& metadata);

private:
    bool buildEmbeddedImage(const ContainerNode::ptr_t& container, const QByteArray& path, EmbeddedImage& image);
    bool readJpegSize(std::uint32_t offset, std::int32_t& width, std::int32_t& height);
};

// The Orientation of a first directory read from an EXIF block (this
// reader's "IFD0", the WebP reader's "EXIF"); 1 without one or for a value
// that names none of the eight, which viewers do not turn by either.
int exifOrientation(const ContainerNode::ptr_t& directory);

} // namespace Orvik::Document::FileFormat
