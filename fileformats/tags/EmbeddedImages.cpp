// The images a TIFF holds besides the main one (pages, reduced images,
// masks, JPEG previews), from the directories read into "TMP".
#include "fileformats/tags/TagsFileStruct.h"

#include "fileformats/jpeg/JpegFileStruct.h"

#include <algorithm>
#include <cstdlib>

namespace Orvik::Document::FileFormat {

namespace {

bool hasData(const ContainerNode& c, const char* name)
{
    for (const DataNode::ptr_t& d : c.dataNodes())
        if (d->name() == name)
            return true;
    return false;
}

// Callers test hasData first, so that the entry looked up is there.
QVariant first(const ContainerNode& c, const char* name)
{
    return c.getData(QByteArray(name))->valueAt(0);
}

// Ranks kinds 0 and 4, which have neither bit 1 nor bit 2 nor bit 8, with the images of bit 2: 0
// becomes 2 and 4 becomes 6, while 1, 5 and 8 stay as they are.
std::int32_t sortClass(std::int32_t kind)
{
    return (kind & ~4) == 0 ? kind | 2 : kind;
}

std::int64_t area(const EmbeddedImage& image)
{
    return std::int64_t(image.width) * std::int64_t(image.height);
}

// A plain stable merge sort: the order need not be a strict weak one, so
// std::stable_sort (whose insertion step relies on that) is not used.
template <class Before> void mergeSort(std::vector<EmbeddedImage>& items, Before before)
{
    std::vector<EmbeddedImage> scratch(items.size());
    // Runs of width items are merged in pairs and the width doubles each pass: five items take
    // widths 1, 2 and 4. The std::min calls cut the last runs at the end of the list, and an empty
    // or one-item list skips the loop.
    for (std::size_t width = 1; width < items.size(); width *= 2) {
        for (std::size_t lo = 0; lo < items.size(); lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, items.size());
            const std::size_t hi = std::min(lo + 2 * width, items.size());
            std::size_t i = lo, j = mid, k = lo;
            // The right item goes first only when it is strictly before the left one, so ties keep
            // their order.
            while (i < mid && j < hi)
                scratch[k++] = before(items[j], items[i]) ? items[j++] : items[i++];
            while (i < mid)
                scratch[k++] = items[i++];
            while (j < hi)
                scratch[k++] = items[j++];
        }
        // Each pass leaves its result in scratch; the swap makes it the input of the next pass
        // and, in the end, the result.
        items.swap(scratch);
    }
}

} // namespace

bool TagsFileStruct::readJpegSize(std::uint32_t offset, std::int32_t& width, std::int32_t& height)
{
    // The caller is in the middle of reading the same device, so the position is put back on
    // success and on failure alike.
    const qint64 saved = pos();
    try {
        JpegFileStruct jpeg(*this, offset);
        jpeg.readHeader(false, false);
        width = std::int32_t(jpeg.imageWidth());
        height = std::int32_t(jpeg.imageHeight());
        seek(saved);
        return true;
    } catch (...) {
        // Whatever the JPEG reader throws ends here, so an unreadable preview only makes its
        // caller leave out that one image.
        seek(saved);
        return false;
    }
}

// Fills image from one directory, trying in turn its stated size, the size inside its JPEG stream,
// and an entry without size. False means the directory describes no image that can be listed;
// image may be partly filled by then.
bool TagsFileStruct::buildEmbeddedImage(const ContainerNode::ptr_t& container, const QByteArray& path,
                                        EmbeddedImage& image)
{
    const ContainerNode& c = *container;
    image = EmbeddedImage();
    image.path = path;
    image.offset = c.attribute("IFD").toUInt();
    if (hasData(c, "PageNumber"))
        image.page = first(c, "PageNumber").toUInt();
    if (hasData(c, "Compression"))
        image.compression = first(c, "Compression").toInt();
    // NewSubfileType wins when both entries exist. The older SubfileType is mapped to the same
    // bits: 2 becomes 1, other values become 2.
    if (hasData(c, "NewSubfileType"))
        image.kind = std::abs(first(c, "NewSubfileType").toInt());
    else if (hasData(c, "SubfileType"))
        image.kind = first(c, "SubfileType").toInt() == 2 ? 1 : 2;

    if (hasData(c, "ImageWidth") && hasData(c, "ImageLength")) {
        image.width = first(c, "ImageWidth").toInt();
        image.height = first(c, "ImageLength").toInt();
        // With compression 6 the first strip is where the JPEG data starts, so the offset moves
        // there; otherwise it stays that of the directory.
        if (image.compression == 6 && hasData(c, "StripOffsets"))
            image.offset = first(c, "StripOffsets").toUInt();
        return true;
    }
    if (hasData(c, "JPEGInterchangeFormat") && hasData(c, "JPEGInterchangeFormatLength")) {
        image.offset = first(c, "JPEGInterchangeFormat").toUInt();
        if (!readJpegSize(image.offset, image.width, image.height))
            return false;
        image.compression = 6;
        return true;
    }
    // Compressed data without a size is still listed, as kind 8, with width and height left at
    // their defaults.
    if (image.compression != 0 && image.offset != 0) {
        image.kind = 8;
        return true;
    }
    return false;
}

// Pages count only when both images have bit 2 in their sort class, the lower page first. Within
// one class the larger area leads; otherwise bit 2 goes before 1 and 8, and 1 before 8. Kinds 2
// and 6 on the same page are in neither order, so the merge leaves them as found.
bool TagsFileStruct::embeddedImageBefore(const EmbeddedImage& a, const EmbeddedImage& b)
{
    const std::int32_t ca = sortClass(a.kind);
    const std::int32_t cb = sortClass(b.kind);
    if ((ca & 2) && (cb & 2) && a.page != b.page)
        return a.page < b.page;
    // Areas in 64 bits: 32-bit products wrap for large pages.
    if (ca == cb)
        return area(a) > area(b);
    return ((ca & 2) && (cb & (1 | 8))) || ((a.kind & 1) && (b.kind & 8));
}

std::vector<EmbeddedImage> TagsFileStruct::listEmbeddedImages(const ContainerNode::ptr_t& root)
{
    std::vector<EmbeddedImage> list;
    const ContainerNode::ptr_t tmp = root->findPath(QByteArrayLiteral("TMP"));
    for (const ContainerNode::ptr_t& dir : tmp->children()) {
        if (!dir->name().startsWith("IFD"))
            continue;
        const QByteArray dirPath = QByteArrayLiteral("/TMP/") + dir->name();
        // Subdirectories are listed before the directory that holds them, an order the stable sort
        // keeps for ties.
        for (const ContainerNode::ptr_t& sub : dir->children()) {
            if (!sub->name().startsWith("SubIFD"))
                continue;
            EmbeddedImage image;
            if (buildEmbeddedImage(sub, dirPath + '/' + sub->name(), image)) {
                // A subdirectory that states no kind is settled as 2 here, while a top directory
                // keeps 0 until the sizes can be compared below.
                if (image.kind == 0)
                    image.kind = 2;
                list.push_back(image);
            }
        }
        EmbeddedImage image;
        if (buildEmbeddedImage(dir, dirPath, image))
            list.push_back(image);
    }
    const QByteArray previewPath = QByteArrayLiteral("/TMP/MakerNote/PreviewImage");
    const ContainerNode::ptr_t preview = root->findPath(previewPath);
    if (hasData(*preview, "JPEGInterchangeFormat") && hasData(*preview, "JPEGInterchangeFormatLength")) {
        EmbeddedImage image;
        image.path = previewPath;
        // The position comes from the entry's "Offset" attribute here, not from its value as in
        // buildEmbeddedImage.
        image.offset = preview->getData(QByteArrayLiteral("JPEGInterchangeFormat"))->attribute("Offset").toUInt();
        image.compression = 6;
        image.kind = 1;
        if (readJpegSize(image.offset, image.width, image.height))
            list.push_back(image);
    }
    mergeSort(list, embeddedImageBefore);
    // Must follow the sort, since the first image is the yardstick. With 4000 x 3000 in front, an
    // undecided image of that size becomes 2 and one of 160 x 120 becomes 1; an undecided front
    // image matches itself and becomes 2.
    for (EmbeddedImage& image : list)
        if (image.kind == 0)
            image.kind = image.width == list.front().width && image.height == list.front().height ? 2 : 1;
    return list;
}

QList<QByteArray> TagsFileStruct::embeddedImagePaths(const ContainerNode::ptr_t& root, std::int32_t mask)
{
    QList<QByteArray> paths;
    // The mask selects by shared bits: mask 2 takes kinds 2, 3 and 6, mask 3 also takes 1.
    for (const EmbeddedImage& image : listEmbeddedImages(root))
        if (image.kind & mask)
            paths.append(image.path);
    return paths;
}

QList<QSize> TagsFileStruct::embeddedImageSizes(const ContainerNode::ptr_t& root, std::int32_t mask)
{
    QList<QSize> sizes;
    // Same list and same filter as embeddedImagePaths, so for one root and mask the entries of
    // both results correspond by index.
    for (const EmbeddedImage& image : listEmbeddedImages(root))
        if (image.kind & mask)
            sizes.append(QSize(image.width, image.height));
    return sizes;
}

} // namespace Orvik::Document::FileFormat
