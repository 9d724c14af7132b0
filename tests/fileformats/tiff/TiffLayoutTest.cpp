// Directory layout: which tag sets are refused, how, and what they leave in
// the layout; which directory is the main image.
#include "TiffReadTestSupport.h"

#include <gtest/gtest.h>

#include <QVariant>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using namespace TiffReadTest;

using Tags = std::vector<std::pair<const char*, std::vector<QVariant>>>;

// Builds the in-memory form of one TIFF directory, with a data node for each tag and the values
// appended in list order. The layout can therefore be tested without writing a file, since
// readLayout takes this node directly. A tag with no values would give a node with nothing in it.
ContainerNode::ptr_t directory(const Tags& tags, const char* name = "IFD0")
{
    auto dir = makeContainerNode(QByteArray(name));
    for (const auto& [tag, values] : tags) {
        auto node = makeDataNode(QByteArray(tag));
        for (const QVariant& v : values)
            node->append(v);
        dir->addData(node);
    }
    return dir;
}

// A readable one-strip gray image with what the row changes.
Tags base(Tags extra)
{
    // The three tags give a 4 x 3 image with a single offset. Everything else, such as depth,
    // compression and photometric, is absent, so a row that passes an empty list tests the
    // defaults and derived values.
    Tags t = {{"ImageWidth", {4}}, {"ImageLength", {3}}, {"StripOffsets", {8}}};
    for (auto& e : extra) {
        bool replaced = false;
        // A tag already in the base gets the row's values in place, so the directory never holds
        // both. ImageWidth {0} replaces {4}, for example, while Compression is not found and is
        // appended. The comparison goes through QByteArray because comparing two char pointers
        // would compare addresses, not text.
        for (auto& b : t)
            if (QByteArray(b.first) == e.first) {
                b.second = e.second;
                replaced = true;
            }
        if (!replaced)
            t.push_back(e);
    }
    return t;
}

// Gives count consecutive values starting at first. range(0, 6) serves as a colour map of two
// entries and range(0, 768) as one of 256, because a map holds three values for each entry.
std::vector<QVariant> range(int first, int count)
{
    std::vector<QVariant> v;
    for (int i = 0; i < count; ++i)
        v.push_back(first + i);
    return v;
}

// One tag set with its expected result. The check runs only when the layout was accepted, and it
// may be empty when the outcome alone is of interest.
struct LayoutRow {
    const char* what;
    Tags tags;
    const char* outcome; // a message, "false" or "ok"
    std::function<void(const TiffFileStruct&)> check;
};

TEST(TiffLayout, TagSetsGiveMessagesRefusalsOrMembers)
{
    const std::vector<QVariant> offsets4 = range(8, 4);
    // Rows write out the full tag list instead of calling base() when a required tag has to be
    // missing or when tile offsets take the place of strip offsets, because base() can replace and
    // add tags but cannot remove one.
    const std::vector<LayoutRow> rows = {
        {"width missing", {{"ImageLength", {3}}, {"StripOffsets", {8}}}, "Image width is zero!", {}},
        {"height 0", base({{"ImageLength", {0}}}), "Image height is zero!", {}},
        {"compression 0", base({{"Compression", {0}}}), "Unsupported compression: 0", {}},
        {"compression JP2000", base({{"Compression", {34712}}}), "Unsupported compression: JP2000", {}},
        {"zero width before compression", base({{"ImageWidth", {0}}, {"Compression", {0}}}),
         "Image width is zero!", {}},
        {"compression 8", base({{"Compression", {8}}}), "ok",
         [](const TiffFileStruct& t) { EXPECT_EQ(t.compression, 8u); }},
        {"compression 32946", base({{"Compression", {32946}}}), "ok", {}},
        // A predictor only with LZW and Deflate, and only one that fits the samples.
        {"predictor 2 with Deflate", base({{"Compression", {8}}, {"Predictor", {2}}}), "ok",
         [](const TiffFileStruct& t) { EXPECT_EQ(t.predictor, 2u); }},
        {"predictor 2 with LZW, 4 bits", base({{"Compression", {5}}, {"Predictor", {2}}, {"BitsPerSample", {4}}}),
         "ok", [](const TiffFileStruct& t) { EXPECT_EQ(t.predictor, 2u); }},
        {"predictor 2 with PackBits", base({{"Compression", {32773}}, {"Predictor", {2}}}), "ok",
         [](const TiffFileStruct& t) { EXPECT_EQ(t.predictor, 1u); }},
        {"predictor 3 uncompressed", base({{"Predictor", {3}}, {"SampleFormat", {3}}, {"BitsPerSample", {32}}}),
         "ok", [](const TiffFileStruct& t) { EXPECT_EQ(t.predictor, 1u); }},
        {"predictor 3, 16-bit floats", base({{"Compression", {32946}}, {"Predictor", {3}}, {"SampleFormat", {3}},
                                             {"BitsPerSample", {16}}}),
         "ok", [](const TiffFileStruct& t) { EXPECT_EQ(t.predictor, 3u); }},
        {"predictor 3, 8-bit integers", base({{"Compression", {8}}, {"Predictor", {3}}, {"BitsPerSample", {8}}}),
         "Unsupported compression: Predictor 3", {}},
        {"predictor 3, 32-bit integers",
         base({{"Compression", {5}}, {"Predictor", {3}}, {"BitsPerSample", {32}}, {"SampleFormat", {2}}}),
         "Unsupported compression: Predictor 3", {}},
        {"predictor 3, 8-bit floats",
         base({{"Compression", {8}}, {"Predictor", {3}}, {"BitsPerSample", {8}}, {"SampleFormat", {3}}}),
         "Unsupported compression: Predictor 3", {}},
        {"predictor 4 with Deflate", base({{"Compression", {8}}, {"Predictor", {4}}}),
         "Unsupported compression: Predictor 4", {}},
        {"depth 0", base({{"BitsPerSample", {0}}}), "Invalid bit depth!", {}},
        {"depth 65", base({{"BitsPerSample", {65}}}), "Invalid bit depth!", {}},
        {"depth 17", base({{"BitsPerSample", {17}}}), "ok",
         [](const TiffFileStruct& t) { EXPECT_EQ(t.bitsPerSample, 17u); }},
        {"no offsets", {{"ImageWidth", {4}}, {"ImageLength", {3}}}, "false", {}},
        {"gray derived", base({}), "ok", [](const TiffFileStruct& t) { EXPECT_EQ(t.photometric, 0u); }},
        {"palette derived", base({{"ColorMap", range(0, 6)}}), "ok",
         [](const TiffFileStruct& t) { EXPECT_EQ(t.photometric, 3u); }},
        {"two samples, no extras", base({{"SamplesPerPixel", {2}}}), "false", {}},
        {"two samples with extras", base({{"SamplesPerPixel", {2}}, {"ExtraSamples", {2}}}), "ok",
         [](const TiffFileStruct& t) { EXPECT_EQ(t.photometric, 0u); }},
        {"three samples", base({{"SamplesPerPixel", {3}}}), "ok",
         [](const TiffFileStruct& t) { EXPECT_EQ(t.photometric, 2u); }},
        {"four samples CMYK", base({{"SamplesPerPixel", {4}}}), "ok",
         [](const TiffFileStruct& t) { EXPECT_EQ(t.photometric, 5u); }},
        {"four samples RGBA", base({{"SamplesPerPixel", {4}}, {"ExtraSamples", {1}}}), "ok",
         [](const TiffFileStruct& t) { EXPECT_EQ(t.photometric, 2u); }},
        {"five samples underived", base({{"SamplesPerPixel", {5}}}), "false", {}},
        {"YCbCr at 16 bits", base({{"BitsPerSample", {16}}, {"SamplesPerPixel", {3}}, {"PhotometricInterpretation", {6}}}),
         "false", {}},
        {"YCbCr at 8 bits", base({{"BitsPerSample", {8}}, {"SamplesPerPixel", {3}}, {"PhotometricInterpretation", {6}}}),
         "ok",
         [](const TiffFileStruct& t) {
             // The row gives no YCbCrSubSampling tag, so both values are the default of 2.
             EXPECT_EQ(t.yCbCrSubSamplingH, 2u);
             EXPECT_EQ(t.yCbCrSubSamplingV, 2u);
         }},
        {"photometric 7", base({{"PhotometricInterpretation", {7}}}), "false", {}},
        {"photometric 11", base({{"PhotometricInterpretation", {11}}}), "false", {}},
        {"photometric 32803", base({{"PhotometricInterpretation", {32803}}}), "ok", {}},
        {"subsampling (1, 2)", base({{"YCbCrSubSampling", {1, 2}}}), "false", {}},
        {"subsampling (3, 3)", base({{"YCbCrSubSampling", {3, 3}}}), "false", {}},
        {"subsampling single", base({{"YCbCrSubSampling", {2}}}), "false", {}},
        {"subsampling (2, 1)", base({{"YCbCrSubSampling", {2, 1}}}), "ok",
         [](const TiffFileStruct& t) {
             // The first value of the tag is the horizontal factor and the second the vertical
             // one. The pair (1, 2) above is refused while (2, 1) is accepted, so the order
             // matters.
             EXPECT_EQ(t.yCbCrSubSamplingH, 2u);
             EXPECT_EQ(t.yCbCrSubSamplingV, 1u);
         }},
        {"subsampling (4, 4)", base({{"YCbCrSubSampling", {4, 4}}}), "ok", {}},
        {"out-of-range tags keep resets",
         base({{"Orientation", {9}}, {"Predictor", {4}}, {"PlanarConfiguration", {3}}, {"InkSet", {3}},
               {"SampleFormat", {7}}, {"ResolutionUnit", {4}}, {"FillOrder", {3}}}),
         "ok",
         [](const TiffFileStruct& t) {
             // Each tag in this row holds a value outside its accepted range and the directory is
             // still accepted, with the reset value left in the member. That is 1 for all of them
             // but the resolution unit, which goes back to 2.
             EXPECT_EQ(t.orientation, 1u);
             // Predictor 4 is ignored here because the image is uncompressed. With Deflate the
             // same value gives a message, as the row further up expects.
             EXPECT_EQ(t.predictor, 1u);
             EXPECT_EQ(t.planarConfiguration, 1u);
             EXPECT_EQ(t.inkSet, 1u);
             EXPECT_EQ(t.sampleFormat, 1u);
             EXPECT_EQ(t.resolutionUnit, 2u);
             EXPECT_EQ(t.fillOrder, 1u);
         }},
        {"one tile tag stays in strips", base({{"TileWidth", {16}}}), "ok",
         [](const TiffFileStruct& t) { EXPECT_FALSE(t.tiled); }},
        {"tile offsets become the offsets",
         {{"ImageWidth", {4}}, {"ImageLength", {3}}, {"TileOffsets", {100}}, {"TileWidth", {16}},
          {"TileLength", {16}}},
         "ok",
         [](const TiffFileStruct& t) {
             // Tiling takes both side tags; the row before this one has TileWidth alone and stays
             // in strips.
             EXPECT_TRUE(t.tiled);
             // Tile offsets land in the same member as strip offsets, so code that walks the
             // blocks uses one list for both layouts. One 16 x 16 tile covers the 4 x 3 image,
             // which is why a single offset is enough.
             EXPECT_EQ(t.stripOffsets, std::vector<std::uint32_t>{100});
         }},
        {"extra samples 2, 0, 5", base({{"SamplesPerPixel", {5}}, {"PhotometricInterpretation", {2}}, {"ExtraSamples", {2, 0, 5}}}), "ok",
         [](const TiffFileStruct& t) { EXPECT_EQ(t.extraSamples, (std::vector<std::uint32_t>{2, 0})); }},
        {"color map 768", base({{"ColorMap", range(0, 768)}}), "ok",
         [](const TiffFileStruct& t) {
             // 768 values make 256 entries of three colours. The assertion ends the check on a
             // wrong size, before the lines below index into the map.
             ASSERT_EQ(t.colorMap.size(), 256u);
             // The tag stores all reds, then all greens, then all blues. With values that equal
             // their position, entry 1 reads 1, 256 + 1 = 257 and 512 + 1 = 513, so an interleaved
             // reading would fail here.
             EXPECT_EQ(t.colorMap[1].red, 1);
             EXPECT_EQ(t.colorMap[1].green, 257);
             EXPECT_EQ(t.colorMap[1].blue, 513);
         }},
        // Offsets for every strip of every plane, sides that advance, sizes
        // that fit.
        {"fewer offsets than strips", base({{"RowsPerStrip", {1}}, {"StripOffsets", {8, 9}}}), "false", {}},
        {"offsets for every strip", base({{"RowsPerStrip", {1}}, {"StripOffsets", {8, 9, 10}}}), "ok", {}},
        {"planes need their strips",
         base({{"SamplesPerPixel", {3}}, {"PlanarConfiguration", {2}}, {"StripOffsets", {8, 9}}}), "false", {}},
        {"rows per strip 0", base({{"RowsPerStrip", {0}}}), "false", {}},
        {"rows per strip 2^32 - 1", base({{"RowsPerStrip", {0xFFFFFFFFu}}}), "ok",
         [](const TiffFileStruct& t) { EXPECT_EQ(t.rowsPerStrip, 3u); }},
        {"tile side 0",
         {{"ImageWidth", {4}}, {"ImageLength", {3}}, {"TileOffsets", {100}}, {"TileWidth", {0}}, {"TileLength", {16}}},
         "false", {}},
        {"fewer tile offsets",
         {{"ImageWidth", {40}}, {"ImageLength", {3}}, {"TileOffsets", {100}}, {"TileWidth", {16}}, {"TileLength", {16}}},
         "false", {}},
        {"side above 300000", base({{"ImageWidth", {300001}}}), "Image is too large!", {}},
        {"width 2^31", base({{"ImageWidth", {0x80000000u}}}), "Image is too large!", {}},
        {"more than 2^31 - 1 pixels", base({{"ImageWidth", {300000}}, {"ImageLength", {300000}}}),
         "Image is too large!", {}},
        {"row above 1 GiB",
         base({{"ImageWidth", {300000}}, {"ImageLength", {1}}, {"SamplesPerPixel", {4000}},
               {"BitsPerSample", {8}}, {"PhotometricInterpretation", {2}}}),
         "Image is too large!", {}},
        {"samples below the colours", base({{"PhotometricInterpretation", {2}}, {"SamplesPerPixel", {2}}}),
         "false", {}},
        {"no room for alpha", base({{"SamplesPerPixel", {3}}, {"ExtraSamples", {2}}}), "ok",
         [](const TiffFileStruct& t) { EXPECT_TRUE(t.extraSamples.empty()); }},
        {"palette with alpha", base({{"SamplesPerPixel", {2}}, {"PhotometricInterpretation", {3}}, {"ExtraSamples", {2}}}),
         "ok", [](const TiffFileStruct& t) { EXPECT_EQ(t.extraSamples.size(), 1u); }},
    };
    // The buffer is never opened. The constructor only needs a device that is not null, and the
    // layout comes from the node tree.
    QBuffer device;
    for (const LayoutRow& row : rows) {
        SCOPED_TRACE(row.what);
        // A new object for each row keeps members set by one tag set from being seen by the checks
        // of the next.
        TiffFileStruct tiff(&device);
        bool result = false;
        // The second argument is the orientation that applies when the directory has no
        // Orientation tag; 1 is the normal one.
        const QString message = errorOf([&] { result = tiff.readLayout(directory(row.tags), 1); });
        // The message is looked at first because a call that ends with one never assigns result,
        // which would otherwise read as a plain "false".
        const QString got = !message.isEmpty() ? message : result ? QStringLiteral("ok") : QStringLiteral("false");
        EXPECT_EQ(got.toStdString(), std::string(row.outcome));
        // Members are compared only after an accepted layout, so a row with the wrong outcome
        // fails once and not again for each member.
        if (row.check && got == "ok")
            row.check(tiff);
    }
}

// An empty directory must be turned down before the members are reset. A caller that tries such a
// directory keeps the layout it had.
TEST(TiffLayout, EmptyDirectoryChangesNothing)
{
    QBuffer device;
    TiffFileStruct tiff(&device);
    // No directory supplies this width, so finding 7 afterwards shows that the call did not
    // overwrite it.
    tiff.imageWidth = 7;
    EXPECT_FALSE(tiff.readLayout(makeContainerNode(QByteArrayLiteral("IFD0")), 1));
    EXPECT_EQ(tiff.imageWidth, 7u);
}

// Reads two directories into one object, as happens when a thumbnail follows the main image.
// Values from the first must not survive where the second has no such tag.
TEST(TiffLayout, ThumbnailLayoutKeepsOnlyItsOwnExtraSamples)
{
    QBuffer device;
    TiffFileStruct tiff(&device);
    // Four samples with one extra sample leave an entry in extraSamples, which the second call has
    // to clear.
    ASSERT_TRUE(tiff.readLayout(directory(base({{"SamplesPerPixel", {4}}, {"ExtraSamples", {2}}})), 1));
    // This directory has three samples, no ExtraSamples and no Orientation, so the list must end
    // up empty and the orientation must be the 6 passed in.
    ASSERT_TRUE(tiff.readLayout(directory(base({{"SamplesPerPixel", {3}}})), 6));
    EXPECT_TRUE(tiff.extraSamples.empty());
    EXPECT_EQ(tiff.orientation, 6u);
}

// The refusal comes from the constructor itself, so no object without a device can reach the
// reading methods.
TEST(TiffLayout, NullDeviceIsRefused)
{
    EXPECT_EQ(errorOf([] { TiffFileStruct tiff(nullptr); }), QStringLiteral("Can not create TiffFileStruct!"));
}

// Which directory of a tree holds the main image: picked by width.
TEST(TiffLayout, MainImageIsThePageOrTheFullImageBehindAPreview)
{
    // A negative subfileType leaves the NewSubfileType tag out, which is a different case from a
    // tag with the value 0.
    auto dir = [](const char* name, std::uint32_t width, int subfileType) {
        Tags tags = base({{"ImageWidth", {width}}});
        if (subfileType >= 0)
            tags.push_back({"NewSubfileType", {subfileType}});
        return directory(tags, name);
    };
    // Each directory within a row has its own width, so the width read back tells which of them
    // was chosen.
    struct Row {
        const char* what;
        std::vector<ContainerNode::ptr_t> ifds;
        std::uint32_t width;
    };
    // Attaches the second directory below the first and returns the first, so a nested tree can be
    // written inside the table.
    auto withSub = [](ContainerNode::ptr_t parent, ContainerNode::ptr_t sub) {
        parent->addChild(sub);
        return parent;
    };
    // NewSubfileType is a set of bits: 1 marks a reduced image, 2 a page and 4 a mask. A directory
    // tagged 0 or 2 wins over an untagged IFD0, as 30 over 10 shows. When every directory is
    // reduced or a mask, IFD0 stays the choice, hence 10 in that row.
    const std::vector<Row> rows = {
        {"plain IFD0", {dir("IFD0", 10, -1)}, 10},
        {"preview with full image below", {withSub(dir("IFD0", 10, 1), dir("SubIFD0", 20, 0))}, 20},
        {"page after untagged IFD0", {dir("IFD0", 10, -1), dir("IFD1", 30, 0)}, 30},
        {"page 2 after untagged IFD0", {dir("IFD0", 10, -1), dir("IFD1", 30, 2)}, 30},
        {"all reduced", {dir("IFD0", 10, 1), dir("IFD1", 30, 4)}, 10},
        {"mask below is no image", {withSub(dir("IFD0", 10, 1), dir("SubIFD0", 20, 4)), dir("IFD1", 30, 0)}, 30},
    };
    QBuffer device;
    device.open(QIODevice::ReadOnly);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto root = makeContainerNode();
        // Directories belong below a node named TMP, the same place where the test of a whole file
        // finds IFD0.
        auto tmp = makeContainerNode(QByteArrayLiteral("TMP"));
        for (const auto& d : row.ifds)
            tmp->addChild(d);
        root->addChild(tmp);
        TiffFileStruct tiff(&device);
        // The empty device has no header: the tree stays as built.
        EXPECT_TRUE(tiff.readDirectories(root));
        EXPECT_EQ(tiff.imageWidth, row.width);
    }
}

TEST(TiffLayout, DirectoriesOfAFile)
{
    TiffBuild b = TiffBuild::image(3, 2, 8, 1, 1);
    // 3 x 2 pixels of one 8-bit sample take six bytes, all in one strip.
    b.strips = {QByteArray(6, '\x7F')};
    // Tag 278 is RowsPerStrip. Its largest value means that one strip holds the whole image, and
    // the layout must cut it down to the height of 2, or strip arithmetic would work with a row
    // count near 2^32.
    b.tag(278, {0xFFFFFFFFu});
    Opened f(b.bytes());
    ASSERT_TRUE(f.layout());
    EXPECT_EQ(f.tiff->imageWidth, 3u);
    EXPECT_EQ(f.tiff->rowsPerStrip, 2u);
    EXPECT_EQ(f.tiff->stripOffsets.size(), 1u);
    // Reading the layout consumes no strip; the first row read starts at index 0.
    EXPECT_EQ(f.tiff->nextStripIndex, 0u);
    EXPECT_TRUE(f.root->findPath(QByteArrayLiteral("TMP/IFD0")));

    // A little-endian header whose first directory offset is 0, so there is no directory to read.
    // The length is given because the text holds null bytes, at which a plain C string would end.
    Opened empty(QByteArray("II*\0\0\0\0\0", 8));
    EXPECT_FALSE(empty.layout());
}

TEST(TiffLayout, PackedSamplesAndElementSizes)
{
    // The first ten bits are the eight of 0xFF and the top two of 0xC0, all set, which makes 2^10
    // - 1 = 1023.
    const std::uint8_t tenBits[] = {0xFF, 0xC0, 0x00};
    EXPECT_EQ(packedSample10(tenBits, 0), 1023u);
    // 0x24 is 001 001 00 in binary, so the first two 3-bit samples are both 1. Reading from the
    // low end would give 4 for each.
    const std::uint8_t threeBits[] = {0x24, 0x00};
    EXPECT_EQ(packedSample3(threeBits, 0), 1u);
    EXPECT_EQ(packedSample3(threeBits, 1), 1u);
    // Negative arguments are type codes with a fixed element size, such as -3 for 4-byte floats. A
    // positive argument is itself a size in bytes and comes back unchanged.
    EXPECT_EQ(elementSize(-1), 1);
    EXPECT_EQ(elementSize(-3), 4);
    EXPECT_EQ(elementSize(-4), 8);
    EXPECT_EQ(elementSize(12), 12);
}

// Every packed depth against a plain bit reader, over every position.
TEST(TiffLayout, PackedSamplesMatchABitReader)
{
    // The multiplier 73 is odd, so all 64 bytes differ modulo 256 and a sample taken from a wrong
    // byte is likely to show.
    std::vector<std::uint8_t> bytes(64);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t(i * 73 + 19);
    using Fn = unsigned (*)(const std::uint8_t*, std::uint32_t);
    const std::pair<unsigned, Fn> fns[] = {{3, packedSample3},   {5, packedSample5},   {6, packedSample6},
                                           {7, packedSample7},   {9, packedSample9},   {10, packedSample10},
                                           {11, packedSample11}, {13, packedSample13}, {14, packedSample14},
                                           {15, packedSample15}};
    for (const auto& [bits, fn] : fns) {
        // The limit keeps eight bits free behind the last sample tested, so a function that loads
        // one byte more than the sample covers stays inside the buffer.
        for (std::uint32_t s = 0; (s + 1) * bits + 8 <= bytes.size() * 8; ++s) {
            unsigned expected = 0;
            for (unsigned b = 0; b < bits; ++b) {
                // Samples are packed without gaps, most significant bit first. For 10 bits and s =
                // 1 the first bit is number 10, in byte 1 at position 2 from the top, so it is
                // shifted down by 7 - 2 = 5.
                const std::size_t bit = std::size_t(s) * bits + b;
                expected = (expected << 1) | ((bytes[bit / 8] >> (7 - bit % 8)) & 1u);
            }
            ASSERT_EQ(fn(bytes.data(), s), expected) << bits << " bits, sample " << s;
        }
    }
}

} // namespace

namespace {

using namespace TiffReadTest;

// Half and 24-bit items decode as IEEE 754 values (subnormals as such),
// then into [0, 1]: a stored 1.0 is exactly 1.0, NaN gives 0.
TEST(TiffFloatSamples, IeeeDecodesIntoTheUnitRange)
{
    const float inf = std::numeric_limits<float>::infinity();
    // The stored pattern, the number it stands for and that number after limiting to [0, 1].
    // Keeping both results apart shows whether the decoding or the limiting went wrong.
    struct Half {
        std::uint16_t item;
        float plain;
        float unit;
    };
    // A half has 5 exponent bits with bias 15 and 10 fraction bits. 0x3555 has exponent 13 and
    // fraction 341, so it is (1 + 341 / 1024) / 4 = 0.333251953125. The rows from 0x03FF to 0x0400
    // cross from the largest subnormal to the smallest normal number.
    const Half halves[] = {
        {0x0000, 0.0f, 0.0f},
        {0x0001, 0x1p-24f, 0x1p-24f},
        {0x03FF, 1023 * 0x1p-24f, 1023 * 0x1p-24f},
        {0x0400, 0x1p-14f, 0x1p-14f},
        {0x3555, 0.333251953125f, 0.333251953125f},
        {0x3800, 0.5f, 0.5f},
        {0x3BFF, 0.99951171875f, 0.99951171875f},
        {0x3C00, 1.0f, 1.0f},
        {0x3C01, 1.0009765625f, 1.0f},
        {0x7BFF, 65504.0f, 1.0f},
        {0x7C00, inf, 1.0f},
        {0x8000, -0.0f, 0.0f},
        {0xBC00, -1.0f, 0.0f},
        {0xFC00, -inf, 0.0f},
    };
    for (const Half& h : halves) {
        // Zero and negative zero compare equal, so the row for 0x8000 passes with either sign.
        EXPECT_EQ(halfToFloat(h.item), h.plain) << std::hex << h.item;
        EXPECT_EQ(normalizeFloat16(h.item), h.unit) << std::hex << h.item;
    }
    // NaN is unequal to itself and cannot stand in the table of expected values, so it gets its
    // own check.
    EXPECT_TRUE(std::isnan(halfToFloat(0x7E00)));
    EXPECT_EQ(normalizeFloat16(0x7E00), 0.0f);
    struct Float24 {
        std::uint32_t item;
        float plain;
        float unit;
    };
    // A 24-bit float has 7 exponent bits with bias 63 and 16 fraction bits. 0x180000 has exponent
    // 24 and no fraction, which is 2^(24 - 63) = 2^-39; the smallest subnormal is 2^-62 * 2^-16 =
    // 2^-78.
    const Float24 wide[] = {
        {0x000000, 0.0f, 0.0f},
        {0x000001, 0x1p-78f, 0x1p-78f},
        {0x010000, 0x1p-62f, 0x1p-62f},
        {0x180000, 0x1p-39f, 0x1p-39f},
        {0x3E0000, 0.5f, 0.5f},
        {0x3EFFFF, 0.99999237060546875f, 0.99999237060546875f},
        {0x3F0000, 1.0f, 1.0f},
        {0x3F0001, 1.0000152587890625f, 1.0f},
        {0x7F0000, inf, 1.0f},
        {0x800000, -0.0f, 0.0f},
        {0xBF0000, -1.0f, 0.0f},
    };
    for (const Float24& w : wide) {
        EXPECT_EQ(float24ToFloat(w.item), w.plain) << std::hex << w.item;
        // normalizeFloat24 takes three bytes, least significant first, whereas float24ToFloat
        // takes the item as a number.
        const std::uint8_t bytes[] = {std::uint8_t(w.item), std::uint8_t(w.item >> 8), std::uint8_t(w.item >> 16)};
        EXPECT_EQ(normalizeFloat24(bytes), w.unit) << std::hex << w.item;
    }
    EXPECT_TRUE(std::isnan(float24ToFloat(0x7F0001)));
    const std::uint8_t nan24[] = {1, 0, 0x7F};
    EXPECT_EQ(normalizeFloat24(nan24), 0.0f);
    // The 32-bit row of the standing rule: NaN gives 0 as well.
    const float row[] = {-0.5f, 0.25f, 1.5f, inf, -inf, std::nanf("")};
    const float expected[] = {0.0f, 0.25f, 1.0f, 1.0f, 0.0f, 0.0f};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(normalizeFloat32(row[i]), expected[i]) << i;
}

// Every item width of the row reads, from a big-endian file: values arrive
// least significant byte first.
TEST(TiffLayout, RowReadsOfEveryItemWidth)
{
    QByteArray strip;
    for (int i = 1; i <= 8; ++i)
        strip.append(char(i));
    // One pixel in each of five rows with eight 8-bit samples, so a row is eight bytes that can be
    // read as items of any width.
    TiffBuild b = TiffBuild::image(1, 5, 8, 8, 2);
    b.bigEndian = true;
    // RGB uses three of the eight samples, and tag 338 declares the other five as extra. One row
    // per strip makes every row read move on to a new strip.
    b.tag(338, {0, 0, 0, 0, 0}, kShort).tag(278, {1});
    b.strips = {strip, strip, strip, strip, strip};
    Opened f(b.bytes());
    ASSERT_TRUE(f.layout());
    // Marks the current strip as used up, so the first read below opens strip 0.
    f.tiff->rowsReadInStrip = f.tiff->rowsPerStrip;
    std::uint16_t u16[4];
    ASSERT_TRUE(f.tiff->readStripRow(u16, 4));
    EXPECT_EQ(u16[0], 0x0102);
    std::uint32_t u32[2];
    ASSERT_TRUE(f.tiff->readStripRow(u32, 2));
    EXPECT_EQ(u32[1], 0x05060708u);
    U24 u24[2];
    // Two 24-bit items take only six of the eight bytes. The 64-bit read that follows still starts
    // at 01, because it opens the next strip and does not go on at byte 7.
    ASSERT_TRUE(f.tiff->readStripRow(u24, 2));
    // The file holds 01 02 03 for this item, most significant first, so after the swap byte 0 is 3
    // and byte 2 is 1.
    EXPECT_EQ(u24[0].b[0], 3);
    EXPECT_EQ(u24[0].b[2], 1);
    std::uint64_t u64 = 0;
    ASSERT_TRUE(f.tiff->readStripRow(&u64, 1));
    EXPECT_EQ(u64, 0x0102030405060708ull);
    // The strips are used up: no sixth row, no read past the offsets.
    std::uint8_t bytes[8];
    ASSERT_TRUE(f.tiff->readStripRow(bytes, 8));
    EXPECT_FALSE(f.tiff->readStripRow(bytes, 8));
    // Five strips were read and the refused sixth call still counted up, so the index ends at 6,
    // one past the number of strips.
    EXPECT_EQ(f.tiff->nextStripIndex, 6u);
}

} // namespace
