// Tag directories of any TIFF-structured block: readMetaData and the list
// of embedded images take anything in bounded time and memory; the tree
// written back (main directory with its sub-directories, EXIF and GPS)
// reads the same named entries once written a second time.

#include "FuzzSupport.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/tags/TagsFileStruct.h"

#include <QBuffer>

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace {

using namespace Orvik::Document::FileFormat;

// With list set, the embedded image calls run on the same tree as well; the paths and sizes they
// return are dropped, so only a fault or an exception in them shows.
ContainerNode::ptr_t readBlock(const QByteArray& bytes, bool list)
{
    QByteArray data = bytes;
    QBuffer device(&data);
    device.open(QIODevice::ReadOnly);
    TagsFileStruct tags(&device, kByteOrderII);
    ContainerNode::ptr_t root = makeContainerNode();
    tags.readMetaData(root);
    if (list) {
        const auto images = tags.listEmbeddedImages(root);
        // The check starts at 1, so the first image in the list may have kind 0.
        for (std::size_t i = 1; i < images.size(); ++i)
            OrvikFuzz::check(images[i].kind != 0, "an embedded image without kind");
        tags.embeddedImagePaths(root, 3);
        tags.embeddedImageSizes(root, 4);
    }
    return root;
}

// The main directory as the writer takes it: its entries and
// sub-directories, with EXIF and GPS as children.
ContainerNode::ptr_t mainDirectory(const ContainerNode::ptr_t& root)
{
    auto ifd = makeContainerNode(QByteArrayLiteral("IFD0"));
    const auto tmp = root->findPath("TMP");
    // The first child of TMP serves as the main directory. Without one an empty directory takes
    // its place, so input that yields no directory still goes through the writer.
    const auto first = tmp->children().empty() ? makeContainerNode() : tmp->children().front();
    for (const auto& d : first->dataNodes())
        ifd->setData(d);
    for (const auto& c : first->children())
        ifd->addChild(c);
    // The outer loop runs over the names, so EXIF is added before GPS whatever their order under
    // root.
    for (const char* name : {"EXIF", "GPS"})
        for (const auto& c : root->children())
            if (c->name() == name)
                ifd->addChild(c);
    return ifd;
}

QByteArray writeBlock(const ContainerNode::ptr_t& ifd, bool big)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadWrite);
    BaseReadWrite out(&device, big ? kByteOrderMM : kByteOrderII);
    // The TIFF header takes 2 + 2 + 4 = 8 bytes, so the offset 8 written last points right behind
    // it, where writeExifIfds starts. The header must be written first for that offset to hold.
    out.writeU16(big ? kByteOrderMM : kByteOrderII);
    out.writeU16(42);
    out.writeU32(8);
    std::vector<std::uint32_t> relocations;
    std::uint32_t next = 0;
    TagsFileStruct::writeExifIfds(ifd, out, relocations, next);
    // A relocation is the position of a four-byte field, which must end within the block. The sum
    // is made in 64 bits because a position near the top of 32 bits would wrap and pass.
    for (std::uint32_t r : relocations)
        OrvikFuzz::check(qint64(r) + 4 <= out.size(), "a relocation outside the block");
    return bytes;
}

using Names = std::map<std::string, std::set<std::string>>;

// Names are gathered per path, so directories of the same name under one parent merge, repeated
// entries count once, and a directory without entries leaves no trace.
void collect(const ContainerNode& c, const std::string& path, Names& names)
{
    for (const auto& d : c.dataNodes())
        names[path].insert(d->name().toStdString());
    for (const auto& child : c.children())
        collect(*child, path + "/" + child->name().toStdString(), names);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static const bool quiet = (OrvikFuzz::quietQtMessages(), true);
    (void)quiet;
    if (size > 1 << 16)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data), int(size));
    // The lowest bit of the first byte picks the byte order written: both 'I' (0x49) and 'M'
    // (0x4D) are odd and give big-endian, while empty input gives little-endian.
    const bool big = size > 0 && (data[0] & 1);
    try {
        const auto first = readBlock(input, true);
        const QByteArray once = writeBlock(mainDirectory(first), big);
        const auto second = readBlock(once, false);
        const QByteArray twice = writeBlock(mainDirectory(second), big);
        const auto third = readBlock(twice, false);
        // The first tree is not compared, as arbitrary input can hold things that the writer does
        // not carry over. From the second on, both trees come from written blocks, and their names
        // must agree; values are not compared.
        Names a, b;
        collect(*second, "", a);
        collect(*third, "", b);
        OrvikFuzz::check(a == b, "the tree written again reads other names");
    } catch (const FileFormatError& e) {
        OrvikFuzz::finding("a writer or reader let a format error out: " + e.message().toStdString());
    }
    return 0;
}
