// The images a TIFF lists: kinds from the subfile tags and sizes, the sort
// (pages by number, then area, reduced images, data of undeclared size),
// JPEG thumbnails and previews by their own headers.
#include "TagTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>

using namespace TagTest;

namespace {

QByteArray tinyJpeg(int width, int height)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(std::size_t(width), 128);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray out(reinterpret_cast<const char*>(buffer), int(size));
    std::free(buffer);
    return out;
}

ContainerNode::ptr_t directory(const char* name, std::uint32_t ifd,
                               std::initializer_list<std::pair<const char*, QVariant>> entries)
{
    auto c = makeContainerNode(QByteArray(name));
    c->setAttribute("IFD", ifd);
    for (const auto& e : entries)
        c->setData(node(e.first, {e.second}));
    return c;
}

struct Listing {
    explicit Listing(const QByteArray& stream = QByteArray(8, '\0')) : reader(stream) {}
    ContainerNode::ptr_t root = makeContainerNode();
    ContainerNode::ptr_t tmp = [this] {
        auto t = makeContainerNode(QByteArrayLiteral("TMP"));
        root->addChild(t);
        return t;
    }();
    Reader reader;
    std::vector<EmbeddedImage> list() { return reader.tags->listEmbeddedImages(root); }
};

std::vector<QByteArray> paths(const std::vector<EmbeddedImage>& list)
{
    std::vector<QByteArray> out;
    for (const auto& image : list)
        out.push_back(image.path);
    return out;
}

} // namespace

TEST(EmbeddedImages, KindsFromSubfileTagsAndSizes)
{
    struct Case {
        std::initializer_list<std::pair<const char*, QVariant>> second;
        int kind;
    };
    const Case cases[] = {
        {{{"ImageWidth", 10}, {"ImageLength", 10}}, 1},                      // smaller, no subfile tag
        {{{"ImageWidth", 100}, {"ImageLength", 50}}, 2},                     // the main image's size
        {{{"ImageWidth", 10}, {"ImageLength", 10}, {"SubfileType", 2}}, 1},
        {{{"ImageWidth", 10}, {"ImageLength", 10}, {"SubfileType", 3}}, 2},
        {{{"ImageWidth", 10}, {"ImageLength", 10}, {"SubfileType", 1}}, 2},
        {{{"ImageWidth", 10}, {"ImageLength", 10}, {"NewSubfileType", -1}}, 1},
    };
    for (const Case& c : cases) {
        Listing l;
        l.tmp->addChild(directory("IFD0", 8, {{"ImageWidth", 100}, {"ImageLength", 50}}));
        l.tmp->addChild(directory("IFD1", 300, c.second));
        const auto list = l.list();
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].path, "/TMP/IFD0");
        EXPECT_EQ(list[0].kind, 2);
        EXPECT_EQ(list[1].kind, c.kind);
        EXPECT_EQ(list[1].offset, 300u);
    }
}

TEST(EmbeddedImages, SortOrder)
{
    Listing l;
    // A sub-directory's kind 0 becomes 2 at once.
    auto page2 = directory("IFD0", 8, {{"ImageWidth", 10}, {"ImageLength", 10}, {"PageNumber", 2}});
    page2->addChild(directory("SubIFD0", 20, {{"ImageWidth", 5}, {"ImageLength", 5}, {"PageNumber", 2}}));
    l.tmp->addChild(page2);
    l.tmp->addChild(directory("IFD1", 30, {{"Compression", 5}}));  // undeclared size: last
    l.tmp->addChild(directory("IFD2", 40, {{"ImageWidth", 1}, {"ImageLength", 1}, {"PageNumber", 0}}));
    l.tmp->addChild(directory("IFD3", 50, {{"ImageWidth", 9}, {"ImageLength", 9}, {"NewSubfileType", 1}}));
    l.tmp->addChild(directory("IFD4", 60, {{"ImageWidth", 8}, {"ImageLength", 8}, {"NewSubfileType", 4},
                                           {"PageNumber", 1}}));
    l.tmp->addChild(directory("IFD5", 70, {}));                   // nothing to list
    // Areas that wrap in 32 bits still sort by size.
    l.tmp->addChild(directory("IFD6", 80, {{"ImageWidth", 70000}, {"ImageLength", 70000}, {"NewSubfileType", 1}}));
    const auto list = l.list();
    // Pages by number (the mask among them), a page's larger image first.
    EXPECT_EQ(paths(list), (std::vector<QByteArray>{"/TMP/IFD2", "/TMP/IFD4", "/TMP/IFD0", "/TMP/IFD0/SubIFD0",
                                                    "/TMP/IFD6", "/TMP/IFD3", "/TMP/IFD1"}));
    // Kind 0 after the sort: 2 with the first record's size, else 1.
    EXPECT_EQ(list[0].kind, 2);
    EXPECT_EQ(list[2].kind, 1);
    EXPECT_EQ(list[3].kind, 2);
    EXPECT_EQ(list.back().kind, 8);
    EXPECT_EQ(l.reader.tags->embeddedImagePaths(l.root, 4), (QList<QByteArray>{"/TMP/IFD4"}));
    const QList<QByteArray> pages = l.reader.tags->embeddedImagePaths(l.root, 3);
    EXPECT_FALSE(pages.contains("/TMP/IFD4"));
    EXPECT_FALSE(pages.contains("/TMP/IFD1"));
    EXPECT_EQ(l.reader.tags->embeddedImageSizes(l.root, 4), (QList<QSize>{QSize(8, 8)}));
}

TEST(EmbeddedImages, JpegThumbnailsByTheirHeaders)
{
    const QByteArray jpeg = tinyJpeg(24, 16);
    QByteArray stream(64, '\0');
    const std::uint32_t at = std::uint32_t(stream.size());
    stream += jpeg;
    Listing l(stream);
    l.tmp->addChild(directory("IFD0", 8, {{"ImageWidth", 100}, {"ImageLength", 50}}));
    l.tmp->addChild(directory("IFD1", 300, {{"JPEGInterchangeFormat", at}, {"JPEGInterchangeFormatLength", jpeg.size()}}));
    l.tmp->addChild(directory("IFD2", 400, {{"JPEGInterchangeFormat", 3}, {"JPEGInterchangeFormatLength", 10}}));
    auto maker = makeContainerNode(QByteArrayLiteral("MakerNote"));
    auto preview = makeContainerNode(QByteArrayLiteral("PreviewImage"));
    auto offset = node("JPEGInterchangeFormat", {at});
    offset->setAttribute("Offset", at);
    preview->setData(offset);
    preview->setData(node("JPEGInterchangeFormatLength", {jpeg.size()}));
    maker->addChild(preview);
    l.tmp->addChild(maker);
    const auto list = l.list();
    ASSERT_EQ(list.size(), 3u); // the directory whose bytes are no JPEG is left out
    EXPECT_EQ(list[1].path, "/TMP/IFD1");
    EXPECT_EQ(list[1].compression, 6);
    EXPECT_EQ(list[1].width, 24);
    EXPECT_EQ(list[1].height, 16);
    EXPECT_EQ(list[1].offset, at);
    EXPECT_EQ(list[1].kind, 1);
    EXPECT_EQ(list[2].path, "/TMP/MakerNote/PreviewImage");
    EXPECT_EQ(list[2].kind, 1);
    EXPECT_EQ(l.reader.tags->pos(), 0);
}
