// The images a TIFF lists: kinds from the subfile tags and sizes, the sort
// (pages by number, then area, reduced images, data of undeclared size),
// JPEG thumbnails and previews by their own headers, old-style JPEG
// thumbnails in strips where exiftool finds their strips.
#include "TagTestSupport.h"
#include "support/FileBytes.h"
#include "support/ToolOutput.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>

using namespace TagTest;

namespace {

// Compresses a uniform gray picture in memory and returns the complete JPEG stream. The listing
// tests need a real file header, because they expect the 24 by 16 given here to come back from the
// JPEG itself rather than from a tag.
QByteArray tinyJpeg(int width, int height)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Starting with a null buffer and size 0, libjpeg allocates the output itself and may move it
    // as it grows. The pointer and the size are therefore final only after jpeg_finish_compress,
    // and the caller has to free the buffer.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 1;
    cinfo.in_color_space = JCS_GRAYSCALE;
    // The defaults depend on in_color_space, so the colour space has to be set before this call
    // and any setting of one's own after it.
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // One component means one byte per pixel, so a row is width bytes long. The same row serves
    // for every scanline.
    std::vector<JSAMPLE> row(std::size_t(width), 128);
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The constructor copies the bytes, so the buffer can be freed right after.
    // jpeg_destroy_compress does not release a memory destination's buffer.
    QByteArray out(reinterpret_cast<const char*>(buffer), int(size));
    std::free(buffer);
    return out;
}

// Builds a directory node by hand, with one value for each entry. The "IFD" attribute is the
// directory's position, which the listing reports as the image's offset when the entry has no JPEG
// data to point at.
ContainerNode::ptr_t directory(const char* name, std::uint32_t ifd,
                               std::initializer_list<std::pair<const char*, QVariant>> entries)
{
    auto c = makeContainerNode(QByteArray(name));
    c->setAttribute("IFD", ifd);
    for (const auto& e : entries)
        c->setData(node(e.first, {e.second}));
    return c;
}

// A hand-built tree together with the reader that lists it. Tests add directories below tmp and
// then call list(); the stream matters where the listing has to look at image bytes, as with JPEG
// thumbnails. The members are initialised in the order of their declaration, so root has to stay
// before tmp, whose initialiser adds a child to it.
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

// Reduces a listing to its paths, so that a whole order can be compared in one expectation.
std::vector<QByteArray> paths(const std::vector<EmbeddedImage>& list)
{
    std::vector<QByteArray> out;
    for (const auto& image : list)
        out.push_back(image.path);
    return out;
}

} // namespace

// The first directory stays 100 by 50 and the second varies, so the expected kind shows what its
// size and subfile tags decide. Here 2 is the kind of a full image and 1 that of a smaller one: 10
// by 10 without a tag gives 1, while the same size with SubfileType 1 gives 2.
TEST(EmbeddedImages, KindsFromSubfileTagsAndSizes)
{
    struct Case {
        // The array behind this list lives as long as the cases table, since the table is
        // initialised in place. A Case copied out of it would still refer to that array.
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
        // A fresh tree for each case keeps the directories of earlier cases out of the listing.
        Listing l;
        l.tmp->addChild(directory("IFD0", 8, {{"ImageWidth", 100}, {"ImageLength", 50}}));
        l.tmp->addChild(directory("IFD1", 300, c.second));
        const auto list = l.list();
        ASSERT_EQ(list.size(), 2u);
        EXPECT_EQ(list[0].path, "/TMP/IFD0");
        EXPECT_EQ(list[0].kind, 2);
        EXPECT_EQ(list[1].kind, c.kind);
        // Without JPEG data the offset is the directory's own, the 300 passed as its "IFD"
        // attribute.
        EXPECT_EQ(list[1].offset, 300u);
    }
}

// Eight directories go in and seven images come out. Pages come first by number: IFD2 (0), IFD4
// (1), then page 2 with IFD0 (area 100) before SubIFD0 (area 25). The reduced images IFD6 and IFD3
// follow by falling area, and IFD1 closes the list.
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
    // IFD0 is 10 by 10, but the first record after the sort is IFD2 with 1 by 1, so the sizes
    // differ and the kind becomes 1.
    EXPECT_EQ(list[2].kind, 1);
    // SubIFD0 already had kind 2 before the sort, so the comparison with the first record's size
    // does not turn it into 1.
    EXPECT_EQ(list[3].kind, 2);
    // A directory with a compression but no declared size is listed as kind 8.
    EXPECT_EQ(list.back().kind, 8);
    EXPECT_EQ(l.reader.tags->embeddedImagePaths(l.root, 4), (QList<QByteArray>{"/TMP/IFD4"}));
    // The test pins what asking for 3 must leave out: IFD4, which is found under 4, and IFD1,
    // whose kind is 8.
    const QList<QByteArray> pages = l.reader.tags->embeddedImagePaths(l.root, 3);
    EXPECT_FALSE(pages.contains("/TMP/IFD4"));
    EXPECT_FALSE(pages.contains("/TMP/IFD1"));
    EXPECT_EQ(l.reader.tags->embeddedImageSizes(l.root, 4), (QList<QSize>{QSize(8, 8)}));
}

// IFD1 and the preview declare no width or height, so the size expected for IFD1 can only come
// from the JPEG header in the stream. IFD2 points at ten filler bytes from offset 3 and drops out,
// which leaves IFD0, IFD1 and the preview.
TEST(EmbeddedImages, JpegThumbnailsByTheirHeaders)
{
    const QByteArray jpeg = tinyJpeg(24, 16);
    QByteArray stream(64, '\0');
    // Taken before the JPEG is appended, so it is the position of its first byte, 64.
    const std::uint32_t at = std::uint32_t(stream.size());
    stream += jpeg;
    Listing l(stream);
    l.tmp->addChild(directory("IFD0", 8, {{"ImageWidth", 100}, {"ImageLength", 50}}));
    l.tmp->addChild(directory("IFD1", 300, {{"JPEGInterchangeFormat", at}, {"JPEGInterchangeFormatLength", jpeg.size()}}));
    l.tmp->addChild(directory("IFD2", 400, {{"JPEGInterchangeFormat", 3}, {"JPEGInterchangeFormatLength", 10}}));
    auto maker = makeContainerNode(QByteArrayLiteral("MakerNote"));
    auto preview = makeContainerNode(QByteArrayLiteral("PreviewImage"));
    auto offset = node("JPEGInterchangeFormat", {at});
    // The preview's node carries the position twice, as its value and as the "Offset" attribute.
    offset->setAttribute("Offset", at);
    preview->setData(offset);
    preview->setData(node("JPEGInterchangeFormatLength", {jpeg.size()}));
    maker->addChild(preview);
    l.tmp->addChild(maker);
    const auto list = l.list();
    ASSERT_EQ(list.size(), 3u); // the directory whose bytes are no JPEG is left out
    EXPECT_EQ(list[1].path, "/TMP/IFD1");
    // The directory has no Compression entry; 6, TIFF's old-style JPEG, follows from the data
    // found.
    EXPECT_EQ(list[1].compression, 6);
    EXPECT_EQ(list[1].width, 24);
    EXPECT_EQ(list[1].height, 16);
    // For a JPEG thumbnail the offset is that of its data, 64, and not the directory's 300.
    EXPECT_EQ(list[1].offset, at);
    EXPECT_EQ(list[1].kind, 1);
    EXPECT_EQ(list[2].path, "/TMP/MakerNote/PreviewImage");
    EXPECT_EQ(list[2].kind, 1);
    // Looking at the JPEG headers moves through the stream, so the listing has to put the position
    // back.
    EXPECT_EQ(l.reader.tags->pos(), 0);
}

// A reduced image of old-style JPEG kept in strips without the interchange
// tags, as some cameras write it, points at its first strip; one stored
// without compression keeps its directory's offset. exiftool gives where the
// strips are, and the JPEG is what they hold.
TEST(EmbeddedImages, OldJpegThumbnailsInStrips)
{
    const QByteArray jpeg = tinyJpeg(24, 16);
    // The JPEG is split so that neither strip is a complete file. With an odd size the second
    // strip takes the extra byte.
    const int half = jpeg.size() / 2;
    // What is kept of each file until exiftool has read both in a single run.
    struct Built {
        QByteArray bytes;
        std::uint32_t plainIfd;
        std::vector<EmbeddedImage> list;
    };
    std::vector<Built> built;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList files;
    for (const bool big : {false, true}) {
        Builder b(big);
        const std::uint32_t pixels = b.blob(QByteArray(64, '\x40'));
        const std::uint32_t first = b.blob(jpeg.left(half));
        const std::uint32_t second = b.blob(jpeg.mid(half));
        const std::uint32_t plainPixels = b.blob(QByteArray(16, '\x20'));
        // The JPEG's length is arbitrary, so padding brings the two LONG arrays to a multiple of
        // four.
        while (b.end() % 4)
            b.u8(0);
        const std::uint32_t offsets = b.end();
        b.u32(first);
        b.u32(second);
        const std::uint32_t counts = b.end();
        b.u32(std::uint32_t(half));
        b.u32(std::uint32_t(jpeg.size() - half));
        // Gives the ten entries of a gray 8-bit image in ascending tag order. With one strip,
        // stripOffsets and byteCounts are the values themselves; with two, the eight bytes do not
        // fit the field, so they are the positions of the arrays written above.
        const auto image = [&](std::uint32_t kind, std::uint32_t w, std::uint32_t h, std::uint32_t compression,
                               std::uint32_t stripCount, std::uint32_t stripOffsets, std::uint32_t rows,
                               std::uint32_t byteCounts) {
            return std::vector<Entry>{{254, 4, 1, kind},
                                      {256, 3, 1, b.shorts(w)},
                                      {257, 3, 1, b.shorts(h)},
                                      {258, 3, 1, b.shorts(8)},
                                      {259, 3, 1, b.shorts(compression)},
                                      {262, 3, 1, b.shorts(1)},
                                      {273, 4, stripCount, stripOffsets},
                                      {277, 3, 1, b.shorts(1)},
                                      {278, 3, 1, b.shorts(rows)},
                                      {279, 4, stripCount, byteCounts}};
        };
        const std::uint32_t ifd0 = b.dir(image(0, 8, 8, 1, 1, pixels, 8, 64));
        b.setFirst(ifd0);
        // 16 rows at 8 rows per strip make the two strips the arrays describe.
        const std::uint32_t ifd1 = b.dir(image(1, 24, 16, 6, 2, offsets, 8, counts));
        b.setNext(ifd0, ifd1);
        const std::uint32_t ifd2 = b.dir(image(1, 4, 4, 1, 1, plainPixels, 4, 16));
        b.setNext(ifd1, ifd2);
        Reader r(b.data());
        const ContainerNode::ptr_t root = r.read();
        built.push_back({b.data(), ifd2, r.tags->listEmbeddedImages(root)});
        files << dir.filePath(big ? "mm.tif" : "ii.tif");
        ASSERT_TRUE(OrvikTest::writeFileBytes(files.back(), b.data()));
    }
    const QJsonArray read = QJsonDocument::fromJson(
                                OrvikTest::toolOutput("exiftool", QStringList{"-j", "-n", "-G1", "-IFD1:StripOffsets",
                                                                              "-IFD1:StripByteCounts"} +
                                                                      files))
                                .array();
    ASSERT_EQ(read.size(), files.size());
    // The index serves for both lists because exiftool reports the files in the order they were
    // passed.
    for (std::size_t i = 0; i < built.size(); ++i) {
        const std::vector<EmbeddedImage>& list = built[i].list;
        ASSERT_EQ(list.size(), 3u) << i;
        EXPECT_EQ(list[1].path, "/TMP/IFD1");
        EXPECT_EQ(list[1].compression, 6);
        EXPECT_EQ(list[1].kind, 1);
        EXPECT_EQ(list[1].width, 24);
        EXPECT_EQ(list[1].height, 16);
        const QStringList at = read.at(int(i)).toObject().value("IFD1:StripOffsets").toString().split(' ');
        const QStringList length = read.at(int(i)).toObject().value("IFD1:StripByteCounts").toString().split(' ');
        ASSERT_EQ(at.size(), 2) << i;
        ASSERT_EQ(length.size(), 2) << i;
        EXPECT_EQ(list[1].offset, at[0].toUInt()) << i;
        // Joining the two ranges exiftool names has to give back the JPEG byte for byte, which
        // shows that its first offset is the right measure for the listing's.
        EXPECT_EQ(built[i].bytes.mid(at[0].toInt(), length[0].toInt()) + built[i].bytes.mid(at[1].toInt(), length[1].toInt()),
                  jpeg)
            << i;
        EXPECT_EQ(list[2].path, "/TMP/IFD2");
        EXPECT_EQ(list[2].compression, 1);
        EXPECT_EQ(list[2].offset, built[i].plainIfd) << i;
    }
}
