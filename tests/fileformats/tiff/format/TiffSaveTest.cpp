// TIFF saving: the entries of directory 0 and the preview, the strip and
// tile writers' layout and stored values, the refusals, and planes that
// come back equal through our reader and libtiff's.
#include "TiffFormatTestSupport.h"

#include "color/ColorXForm.h"
#include "document/MetaData.h"
#include "platform/Sanitizers.h"

#include <QDateTime>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

namespace {

using namespace TiffFormatTest;

// Each row saves a 40 by 40 plane and reads the tags back through libtiff, first from the main
// directory and then from the preview. The JPEG rows show that compression 7 is kept for 8-bit
// planes without alpha. With 16-bit samples or an alpha channel the same request is stored as 8
// (Deflate), and the photometric value stays 2 (RGB) instead of 6 (YCbCr).
TEST(TiffSave, EntriesFollowPlaneAndOptions)
{
    struct Row {
        const char* name;
        std::uint32_t set;
        // Sample type of the plane: -1 is 8-bit, -2 is 16-bit and -3 is float, as the sample types
        // used with them in the later tests show.
        int type;
        std::uint16_t compression;
        // Differs from the requested compression only in the rows where JPEG cannot hold the
        // samples.
        std::uint16_t wantCompression;
        std::uint16_t photometric;
        std::uint16_t subH; // 0: no YCbCrSubSampling
        bool float32;
        std::uint16_t extra; // ExtraSamples value, 0 none
    };
    const Row rows[] = {
        {"rgb jpeg", kRgb, -1, 7, 7, 6, 2, false, 0},
        {"cmyk jpeg", kCmyk, -1, 7, 7, 5, 1, false, 0},
        {"gray jpeg", kGray, -1, 7, 7, 1, 1, false, 0},
        {"lab jpeg", kLab, -1, 7, 7, 8, 1, false, 0},
        {"16-bit with a stored jpeg", kRgb, -2, 7, 8, 2, 0, false, 0},
        {"alpha with a stored jpeg", kRgb | kAlpha, -1, 7, 8, 2, 0, false, 2},
        {"float", kRgb, -3, 5, 5, 2, 0, true, 0},
        {"gray alpha packbits", kGray | kAlpha, -1, 32773, 32773, 1, 0, false, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        SaveSetup s;
        s.compression = r.compression;
        s.division = 1;
        // JPEG strips must be a multiple of the coding block height. RGB is subsampled 2 by 2, so
        // its blocks are 16 rows high. The 40 rows give strips of 16, 16 and 8.
        s.rowsPerStrip = 16;
        const Saved saved = saveTiff(patternPlane(r.set, r.type, 40, 40), s);
        ASSERT_TRUE(saved.ok) << saved.error.toStdString();
        LibTiff lib(saved.bytes);
        ASSERT_TRUE(lib.tif);
        EXPECT_EQ(lib.u16(TIFFTAG_COMPRESSION), r.wantCompression);
        EXPECT_EQ(lib.u16(TIFFTAG_PHOTOMETRIC), r.photometric);
        EXPECT_EQ(lib.u16(TIFFTAG_PLANARCONFIG), 1);
        EXPECT_EQ(lib.u32(TIFFTAG_ROWSPERSTRIP), 16u);
        // Set only in the rows that stay JPEG, so the check for the shared JPEG tables belongs
        // here as well. libtiff's default subsampling is 2 by 2, so a 1 here has to come from the
        // file.
        if (r.subH) {
            std::uint16_t h = 0, v = 0;
            TIFFGetFieldDefaulted(lib.tif, TIFFTAG_YCBCRSUBSAMPLING, &h, &v);
            EXPECT_EQ(h, r.subH);
            EXPECT_EQ(v, r.subH);
            std::uint32_t n = 0;
            void* tables = nullptr;
            EXPECT_TRUE(TIFFGetField(lib.tif, TIFFTAG_JPEGTABLES, &n, &tables));
            EXPECT_GT(n, 0u);
        }
        std::uint16_t format = 0;
        TIFFGetFieldDefaulted(lib.tif, TIFFTAG_SAMPLEFORMAT, &format);
        // SampleFormat 3 is IEEE float and 1 is unsigned integer, which is also what the defaulted
        // call returns when there is no entry. Lab is expected as 1 too, although its a and b are
        // stored signed.
        EXPECT_EQ(format, r.float32 ? 3 : 1);
        std::uint16_t count = 0;
        std::uint16_t* extras = nullptr;
        TIFFGetFieldDefaulted(lib.tif, TIFFTAG_EXTRASAMPLES, &count, &extras);
        EXPECT_EQ(count, r.extra ? 1 : 0);
        // The second half of the condition keeps a missing entry from being read through a null
        // pointer, since EXPECT_EQ above does not stop the test.
        if (r.extra && count)
            EXPECT_EQ(extras[0], r.extra);
        // The preview has its own directory, a sub-directory of the image
        // (the file holds one page): reduced, Deflate, RGB.
        EXPECT_EQ(TIFFNumberOfDirectories(lib.tif), 1);
        // From here on the library handle stands on the preview's directory, so the same tag
        // queries now describe the preview. Everything about the main image has to be read before
        // this call.
        ASSERT_TRUE(lib.toPreview());
        EXPECT_EQ(lib.u32(TIFFTAG_SUBFILETYPE), 1u);
        EXPECT_EQ(lib.u16(TIFFTAG_COMPRESSION), 8);
        EXPECT_EQ(lib.u16(TIFFTAG_SAMPLESPERPIXEL), r.extra ? 4 : 3);
        // Straight alpha in the preview too (gray alpha previews as RGBA).
        TIFFGetFieldDefaulted(lib.tif, TIFFTAG_EXTRASAMPLES, &count, &extras);
        EXPECT_EQ(count, r.extra ? 1 : 0);
        if (r.extra && count)
            EXPECT_EQ(extras[0], 2);
        // TIFF wants directories to begin on a word boundary, so the offset must be even.
        EXPECT_EQ(TIFFCurrentDirOffset(lib.tif) % 2, 0u);
        // The preview's link to a next directory is zero: nothing is chained after it.
        EXPECT_FALSE(TIFFReadDirectory(lib.tif));
    }
}

// Four saves of one plane: metadata with the default features, metadata with the EXIF flag off, no
// metadata, and metadata whose resolution has no absolute unit. The blocks share the metadata
// object, and the last one changes it, so it has to stay last.
TEST(TiffSave, MetadataFollowsTheExifFlagAndResolution)
{
    using Orvik::Document::MetaData;
    MetaData::ptr_t meta(new MetaData);
    // The variable may be called std because a name followed by :: is looked up only among
    // namespaces, types and templates. std::uint64_t below still means the library.
    auto* std = meta.detach()->SectionForEdit("/STD").detach();
    // 118.11 pixels per centimetre is 300 per inch (118.11 * 2.54 = 299.999). Unit 3 is the
    // centimetre and has to be stored as such, not converted to inches.
    std->SetValue("XResolution", 118.11);
    std->SetValue("YResolution", 118.11);
    std->SetValue("ResolutionUnit", 3);
    std->SetValue("Make", QStringLiteral("Maker"));
    std->SetValue("Author", QStringLiteral("Åsa Ström"));
    const PixelPlane plane = patternPlane(kRgb, -1, 20, 10);
    // Gives an empty string both for an absent entry and for an empty one, and decodes the bytes
    // as UTF-8, which the non-ASCII author name depends on.
    auto text = [](LibTiff& lib, ttag_t tag) {
        char* t = nullptr;
        return TIFFGetField(lib.tif, tag, &t) && t ? QString::fromUtf8(t) : QString();
    };
    {
        SaveSetup s;
        s.metadata = meta;
        const Saved saved = saveTiff(plane, s);
        ASSERT_TRUE(saved.ok);
        LibTiff lib(saved.bytes);
        EXPECT_EQ(text(lib, TIFFTAG_MAKE), QStringLiteral("Maker"));
        EXPECT_EQ(text(lib, TIFFTAG_ARTIST), QStringLiteral("Åsa Ström"));
        EXPECT_FALSE(text(lib, TIFFTAG_SOFTWARE).isEmpty());
        EXPECT_EQ(lib.u16(TIFFTAG_RESOLUTIONUNIT), 3);
        float x = 0;
        TIFFGetField(lib.tif, TIFFTAG_XRESOLUTION, &x);
        EXPECT_NEAR(x, 118.11, 1e-3);
        // libtiff hands out directory offsets as 64-bit values even for a classic file, so a
        // smaller variable would be overwritten past its end.
        std::uint64_t exif = 0;
        EXPECT_TRUE(TIFFGetField(lib.tif, TIFFTAG_EXIFIFD, &exif));
        // Loaded back, the texts and the resolution are the same.
        const Loaded back = loadTiff(saved.bytes);
        ASSERT_TRUE(back.ok);
        const auto& s2 = back.metadata->GetSection("/STD");
        ASSERT_TRUE(s2);
        EXPECT_EQ(s2->GetValue("Author").toString(), QStringLiteral("Åsa Ström"));
        EXPECT_EQ(s2->GetValue("ResolutionUnit").toInt(), 3);
        EXPECT_NEAR(s2->GetValue("XResolution").toDouble(), 118.11, 1e-3);
    }
    {
        SaveSetup s;
        s.metadata = meta;
        // Without the flag even the software name and the date go, though neither of them was set
        // in the metadata.
        s.features = FeatureAlpha | FeatureProfile; // EXIF flag off
        const Saved saved = saveTiff(plane, s);
        ASSERT_TRUE(saved.ok);
        LibTiff lib(saved.bytes);
        EXPECT_TRUE(text(lib, TIFFTAG_SOFTWARE).isEmpty());
        EXPECT_TRUE(text(lib, TIFFTAG_DATETIME).isEmpty());
        EXPECT_TRUE(text(lib, TIFFTAG_MAKE).isEmpty());
    }
    {
        SaveSetup s; // no metadata: the profile is still written
        const Saved saved = saveTiff(plane, s);
        ASSERT_TRUE(saved.ok);
        LibTiff lib(saved.bytes);
        std::uint32_t n = 0;
        void* icc = nullptr;
        EXPECT_TRUE(TIFFGetField(lib.tif, TIFFTAG_ICCPROFILE, &n, &icc));
        EXPECT_GT(n, 0u);
        EXPECT_TRUE(text(lib, TIFFTAG_MAKE).isEmpty());
        // The software name does not come from the metadata, so it is written without any. The
        // resolution unit is then the inch (2).
        EXPECT_FALSE(text(lib, TIFFTAG_SOFTWARE).isEmpty());
        EXPECT_EQ(lib.u16(TIFFTAG_RESOLUTIONUNIT), 2);
    }
    {
        // Unit 1 means no absolute unit, so 118.11 has no usable size. The save is expected to
        // drop the number and write 72 per inch instead of keeping it under another unit. The
        // section is edited through the pointer taken at the top, and the next save sees the
        // change through meta.
        std->SetValue("ResolutionUnit", 1);
        SaveSetup s;
        s.metadata = meta;
        const Saved saved = saveTiff(plane, s);
        LibTiff lib(saved.bytes);
        float x = 0;
        TIFFGetField(lib.tif, TIFFTAG_XRESOLUTION, &x);
        EXPECT_EQ(lib.u16(TIFFTAG_RESOLUTIONUNIT), 2);
        EXPECT_NEAR(x, 72.0, 1e-3);
    }
}

// Each describing text is written only with the EXIF flag and only when it
// is not empty: no empty entries, none without the flag.
TEST(TiffSave, DescribingTextsNeedTheExifFlagAndAText)
{
    using Orvik::Document::MetaData;
    const PixelPlane plane = patternPlane(kRgb, -1, 8, 4);
    const ttag_t tags[] = {TIFFTAG_IMAGEDESCRIPTION, TIFFTAG_DOCUMENTNAME, TIFFTAG_HOSTCOMPUTER, TIFFTAG_MAKE,
                           TIFFTAG_MODEL,           TIFFTAG_ARTIST,       TIFFTAG_COPYRIGHT};
    // All four combinations are saved. Only the one with the flag set and real texts may contain
    // the entries.
    for (bool exif : {false, true})
        for (bool blank : {false, true}) {
            SCOPED_TRACE(testing::Message() << "EXIF " << exif << ", empty texts " << blank);
            const QString text = blank ? QString() : QStringLiteral("Text");
            MetaData::ptr_t meta(new MetaData);
            auto* std = meta.detach()->SectionForEdit("/STD").detach();
            for (const char* name : {"Make", "Model", "Author", "Copyright"})
                std->SetValue(name, text);
            auto* ifd0 = meta.detach()->SectionForEdit("/TMP/IFD0").detach();
            for (const char* name : {"ImageDescription", "DocumentName", "HostComputer"})
                ifd0->SetValue(name, text);
            SaveSetup s;
            s.metadata = meta;
            s.features = FeatureAlpha | FeatureProfile | (exif ? FeatureExif : 0u);
            const Saved saved = saveTiff(plane, s);
            ASSERT_TRUE(saved.ok) << saved.error.toStdString();
            LibTiff lib(saved.bytes);
            ASSERT_TRUE(lib.tif);
            for (ttag_t tag : tags) {
                char* value = nullptr;
                // TIFFGetField returns 1 for any entry that is present, even an empty one.
                // Comparing the return value instead of the text therefore tells an empty entry
                // from no entry.
                EXPECT_EQ(TIFFGetField(lib.tif, tag, &value) == 1, exif && !blank) << "tag " << tag;
            }
        }
}

// Alpha the save leaves out is left out of the preview as well.
TEST(TiffSave, PreviewDropsTheAlphaTheImageDrops)
{
    SaveSetup s;
    // FeatureAlpha is missing from the set, so the plane's alpha channel must not reach the file.
    // Both directories then have 3 samples per pixel and the preview has no ExtraSamples.
    s.features = FeatureProfile | FeatureExif;
    const Saved saved = saveTiff(patternPlane(kRgb | kAlpha, -1, 12, 9), s);
    ASSERT_TRUE(saved.ok) << saved.error.toStdString();
    LibTiff lib(saved.bytes);
    ASSERT_TRUE(lib.tif);
    EXPECT_EQ(lib.u16(TIFFTAG_SAMPLESPERPIXEL), 3);
    ASSERT_TRUE(lib.toPreview());
    EXPECT_EQ(lib.u16(TIFFTAG_SAMPLESPERPIXEL), 3);
    std::uint16_t count = 0;
    std::uint16_t* extras = nullptr;
    TIFFGetFieldDefaulted(lib.tif, TIFFTAG_EXTRASAMPLES, &count, &extras);
    EXPECT_EQ(count, 0);
}

TEST(TiffSave, PreviewIsAtMost256)
{
    // A small image is not enlarged: 100 by 50 stays as it is. A larger one is scaled until its
    // long side is 256, keeping the proportions: 1000 by 500 times 256/1000 gives 256 by 128.
    for (auto [w, h, pw, ph] : {std::array<int, 4>{100, 50, 100, 50}, std::array<int, 4>{1000, 500, 256, 128}}) {
        const Saved saved = saveTiff(patternPlane(kRgb, -1, w, h));
        ASSERT_TRUE(saved.ok);
        LibTiff lib(saved.bytes);
        ASSERT_TRUE(lib.toPreview());
        EXPECT_EQ(int(lib.u32(TIFFTAG_IMAGEWIDTH)), pw);
        EXPECT_EQ(int(lib.u32(TIFFTAG_IMAGELENGTH)), ph);
    }
}

// The preview shows the document scaled down, in sRGB whatever the colour
// model: a gradient, and CMYK and Lab halves of known colours.
TEST(TiffSave, PreviewShowsTheDownscaledDocument)
{
    Orvik::DataStorage::registerColorServices(); // as the worker's main does
    // One test document. For the gradient all four members after the set stay empty. The other
    // documents have one constant colour per half and a predicate that checks the sRGB preview
    // pixels of that half.
    struct Doc {
        const char* name;
        std::uint32_t set;
        std::vector<std::uint8_t> left, right; // halves; empty: the gradient
        std::function<bool(const std::uint8_t*)> leftOk, rightOk;
    };
    // Builds a predicate that accepts a pixel when each of its three channels lies within the
    // tolerance. The values are captured by copy, because the predicate outlives this call.
    const auto near = [](int r, int g, int b, int tolerance) {
        return [=](const std::uint8_t* p) {
            return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
        };
    };
    // The Lab bytes hold L* scaled by 255/100 and a* and b* shifted by 128. L* 50 gives 128 and L*
    // 54 gives 138; a* 80 gives 208 and b* 67 gives 195. Tolerances are wide because the colours
    // pass through profiles.
    const Doc docs[] = {
        {"rgb gradient", kRgb, {}, {}, {}, {}},
        // Paper white and full cyan.
        {"cmyk", kCmyk, {0, 0, 0, 0}, {255, 0, 0, 0}, near(255, 255, 255, 16),
         [](const std::uint8_t* p) { return p[0] < 120 && p[2] > 150 && p[2] > p[0] + 80; }},
        // L* 50 gray (sRGB 119) and L* 54, a* 80, b* 67 (sRGB red).
        {"lab", kLab, {128, 128, 128}, {138, 208, 195}, near(119, 119, 119, 10),
         [](const std::uint8_t* p) { return p[0] > 200 && p[1] < 90 && p[2] < 90; }},
    };
    // 600 by 300 shrinks to 256 by 128. The factor 2.34375 is not a whole number, so preview
    // pixels do not line up with document pixels.
    const int w = 600, h = 300;
    for (const Doc& d : docs) {
        SCOPED_TRACE(d.name);
        const int n = d.set == kCmyk ? 4 : 3;
        std::vector<std::uint8_t> v(std::size_t(w) * h * n);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                std::uint8_t* p = &v[(std::size_t(y) * w + x) * n];
                if (d.left.empty()) {
                    // Red runs from 0 to 255 across the width and green down the height, so a
                    // preview that is shifted, mirrored or transposed shows in the values. Blue is
                    // constant.
                    p[0] = std::uint8_t(x * 255 / (w - 1));
                    p[1] = std::uint8_t(y * 255 / (h - 1));
                    p[2] = 128;
                } else {
                    std::copy_n((x < w / 2 ? d.left : d.right).begin(), n, p);
                }
            }
        PixelPlane plane(ChannelSet(d.set), -1, Orvik::ISize{w, h});
        Orvik::DataStorage::tSetData(plane, plane.rect(), v.data(), 0, PixelFormat(ChannelSet(d.set), -1));
        SaveSetup s;
        s.features = FeatureAlpha | FeatureExif; // the working profile of each model
        const Saved saved = saveTiff(plane, s);
        ASSERT_TRUE(saved.ok);
        LibTiff lib(saved.bytes);
        ASSERT_TRUE(lib.toPreview());
        const int pw = int(lib.u32(TIFFTAG_IMAGEWIDTH)), ph = int(lib.u32(TIFFTAG_IMAGELENGTH));
        ASSERT_EQ(pw, 256);
        ASSERT_EQ(ph, 128);
        ASSERT_EQ(lib.u16(TIFFTAG_SAMPLESPERPIXEL), 3);
        const auto blocks = lib.blocks();
        // The whole preview is a single strip of 256 * 128 * 3 = 98,304 decoded bytes, so a pixel
        // can be addressed directly in blocks[0].
        ASSERT_EQ(blocks.size(), 1u);
        ASSERT_EQ(blocks[0].size(), std::size_t(pw) * ph * 3);
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x) {
                const std::uint8_t* p = &blocks[0][(std::size_t(y) * pw + x) * 3];
                if (d.left.empty()) {
                    // The gradient at the preview pixel's centre.
                    const double fx = (x + 0.5) * w / pw - 0.5, fy = (y + 0.5) * h / ph - 0.5;
                    // Example for the first column: (0 + 0.5) * 600 / 256 - 0.5 = 0.67 in document
                    // pixels, so red should be about 0.3. For the last column the position is
                    // 598.3 and red about 254.7. Leaving out the half-pixel terms would move the
                    // expected position.
                    ASSERT_NEAR(p[0], fx * 255 / (w - 1), 4) << x << ", " << y;
                    ASSERT_NEAR(p[1], fy * 255 / (h - 1), 4) << x << ", " << y;
                    ASSERT_NEAR(p[2], 128, 2) << x << ", " << y;
                } else if (x < pw / 2 - 2 || x > pw / 2 + 1) {
                    // With a width of 256, columns 126 to 129 are skipped. There the scaling may
                    // mix the two halves, and the blend matches neither predicate.
                    ASSERT_TRUE((x < pw / 2 ? d.leftOk : d.rightOk)(p))
                        << x << ", " << y << ": " << int(p[0]) << " " << int(p[1]) << " " << int(p[2]);
                }
            }
    }
}

// Checks how the image data is cut up and that the pieces lie end to end in the file. The strip
// height is 20 and tiles are 64 by 64.
TEST(TiffSave, StripsAndTilesInWritingOrder)
{
    struct Row {
        std::uint32_t set;
        int w, h;
        std::uint16_t planar;
        int division;
        std::uint32_t count;
    };
    // The counts follow from those sizes. 1000 rows give 50 strips and 1001 give 51. With separate
    // planes each of the 4 channels has its own 51, which makes 204. A 100 by 70 image needs 2 by
    // 2 tiles, or 12 for three separate planes. Division 0 leaves a small image in one strip.
    const Row rows[] = {
        {kGray, 3, 1000, 1, 1, 50},  {kGray, 3, 1001, 1, 1, 51}, {kRgb | kAlpha, 2, 1001, 2, 1, 204},
        {kRgb, 100, 70, 1, 2, 4},    {kRgb, 100, 70, 2, 2, 12},  {kRgb, 30, 20, 1, 0, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.h) + " rows, division " + std::to_string(r.division));
        SaveSetup s;
        s.planar = r.planar;
        s.division = r.division;
        const PixelPlane plane = patternPlane(r.set, -1, r.w, r.h);
        const Saved saved = saveTiff(plane, s);
        ASSERT_TRUE(saved.ok) << saved.error.toStdString();
        LibTiff lib(saved.bytes);
        const bool tiled = TIFFIsTiled(lib.tif);
        EXPECT_EQ(tiled, r.division == 2);
        const std::uint32_t count = tiled ? TIFFNumberOfTiles(lib.tif) : TIFFNumberOfStrips(lib.tif);
        ASSERT_EQ(count, r.count);
        // libtiff owns both arrays. They stay valid only while the handle is open and on this
        // directory.
        std::uint64_t* offsets = nullptr;
        std::uint64_t* counts = nullptr;
        TIFFGetField(lib.tif, tiled ? TIFFTAG_TILEOFFSETS : TIFFTAG_STRIPOFFSETS, &offsets);
        TIFFGetField(lib.tif, tiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS, &counts);
        // Samples of one pixel inside one strip or tile. Each channel is one bit of the set, so
        // counting the bits gives the channels. With separate planes (2) a block holds a single
        // channel.
        const std::uint32_t n = r.planar == 2 ? 1 : std::uint32_t(__builtin_popcount(r.set));
        // Each block must start exactly where the one before it ends. Tiles at the right and
        // bottom edges are stored at full size, so each tile has the same byte count.
        for (std::uint32_t i = 0; i < count; ++i) {
            if (i > 0)
                EXPECT_EQ(offsets[i], offsets[i - 1] + counts[i - 1]);
            if (tiled)
                EXPECT_EQ(counts[i], 64u * 64u * n);
        }
        if (!tiled && r.division == 1) {
            // Rows left for the last strip, or a full 20 when the height divides evenly. 1001 rows
            // leave 1, so the gray image of width 3 ends in a strip of 3 bytes, while 1000 rows
            // leave a strip of 60 bytes.
            const std::uint32_t last = r.h % 20 ? r.h % 20 : 20;
            EXPECT_EQ(counts[count - 1], std::uint64_t(last) * r.w * n);
        }
        // libtiff decodes the same pixels.
        const std::vector<std::uint8_t> want = samplesOf<std::uint8_t>(plane, r.set, -1);
        const std::vector<std::uint8_t> got = libtiffImage(saved.bytes);
        EXPECT_EQ(got, want);
    }
}

// Both sides of the limit: 2499 * 2000 = 4,998,000 pixels stay in one strip, while 2500 * 2000 is
// exactly 5,000,000 and is split into 2000 / 20 = 100 strips.
TEST(TiffSave, FiveMillionPixelsAreNoLongerSmall)
{
    // Below 5,000,000 pixels one strip; from there strips of the stored height.
    for (auto [w, strips] : {std::pair<int, std::uint32_t>{2499, 1}, {2500, 100}}) {
        SCOPED_TRACE(w);
        const PixelPlane plane(ChannelSet(kGray), -1, Orvik::ISize{w, 2000});
        SaveSetup s;
        s.features = 0;
        s.compression = 5; // libtiff would chop one large uncompressed strip when reading
        const Saved saved = saveTiff(plane, s);
        ASSERT_TRUE(saved.ok) << saved.error.toStdString();
        LibTiff lib(saved.bytes);
        EXPECT_FALSE(TIFFIsTiled(lib.tif));
        EXPECT_EQ(TIFFNumberOfStrips(lib.tif), strips);
        std::uint32_t rows = 0;
        TIFFGetFieldDefaulted(lib.tif, TIFFTAG_ROWSPERSTRIP, &rows);
        // For a single strip RowsPerStrip may be any number from the image height up, and
        // libtiff's default is the largest 32-bit value. It is cut to the height before comparing.
        EXPECT_EQ(std::min(rows, 2000u), strips == 1 ? 2000u : 20u);
    }
}

// The preview directory follows the image data directly and must start at an even offset, so one
// zero byte goes in between when the data ends on an odd one.
TEST(TiffSave, OddImageDataIsPaddedBeforeThePreview)
{
    // 3 and 4 bytes of data after the same directory: one of them ends odd.
    int padded = 0;
    for (int w : {3, 4}) {
        SCOPED_TRACE(w);
        SaveSetup s;
        s.features = 0;
        const Saved saved = saveTiff(patternPlane(kGray, -1, w, 1), s);
        ASSERT_TRUE(saved.ok);
        LibTiff lib(saved.bytes);
        std::uint64_t* offsets = nullptr;
        std::uint64_t* counts = nullptr;
        ASSERT_TRUE(TIFFGetField(lib.tif, TIFFTAG_STRIPOFFSETS, &offsets));
        ASSERT_TRUE(TIFFGetField(lib.tif, TIFFTAG_STRIPBYTECOUNTS, &counts));
        // Worked out before moving to the preview, because the offset and count arrays belong to
        // the directory being left.
        const std::uint64_t end = offsets[0] + counts[0];
        ASSERT_TRUE(lib.toPreview());
        EXPECT_EQ(TIFFCurrentDirOffset(lib.tif), end + end % 2);
        if (end % 2) {
            ++padded;
            EXPECT_EQ(saved.bytes.at(int(end)), '\0');
        }
    }
    // The data starts at the same offset for both widths and its length differs by one byte, so
    // exactly one of the two files needs the padding. This makes sure the padding branch above
    // really ran.
    EXPECT_EQ(padded, 1);
}

// A 100 by 70 image leaves three of its four tiles partly empty. The image is filled with 200, so
// the zero fill outside it can be told from the samples.
TEST(TiffSave, EdgeTilesAreFilledWithZero)
{
    PixelPlane plane(ChannelSet(kGray), -1, Orvik::ISize{100, 70});
    std::vector<std::uint8_t> ones(100 * 70, 200);
    Orvik::DataStorage::tSetData(plane, plane.rect(), ones.data(), 0, PixelFormat(ChannelSet(kGray), -1));
    SaveSetup s;
    s.division = 2;
    const Saved saved = saveTiff(plane, s);
    ASSERT_TRUE(saved.ok);
    LibTiff lib(saved.bytes);
    const auto tiles = lib.blocks();
    ASSERT_EQ(tiles.size(), 4u);
    for (std::size_t t = 0; t < 4; ++t) {
        // Tiles run left to right, then down. The right column keeps 100 - 64 = 36 columns and the
        // bottom row 70 - 64 = 6 rows. Tile 3 therefore holds 36 by 6 image pixels, and the rest
        // of its 64 by 64 samples must be 0.
        const int validW = t % 2 ? 36 : 64, validH = t / 2 ? 6 : 64;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(tiles[t][std::size_t(y * 64 + x)], x < validW && y < validH ? 200 : 0)
                    << "tile " << t << " at " << x << "," << y;
    }
}

TEST(TiffSave, StoredSampleValues)
{
    // Lab a and b are signed in the file; floats are clamped and NaN is 0.
    auto rawStrip = [](const QByteArray& bytes) {
        LibTiff lib(bytes);
        std::vector<std::uint8_t> raw(std::size_t(TIFFRawStripSize(lib.tif, 0)));
        TIFFReadRawStrip(lib.tif, 0, raw.data(), tmsize_t(raw.size()));
        return raw;
    };
    {
        PixelPlane lab(ChannelSet(kLab), -1, Orvik::ISize{2, 1});
        // L is stored unchanged, and a and b move from an offset of 128 to two's complement. 128
        // (neutral) becomes 0, 0 becomes 128 (-128), 255 becomes 127 and 127 becomes 255 (-1).
        // Loading the file has to undo this exactly.
        const std::uint8_t v[] = {10, 128, 0, 20, 255, 127};
        Orvik::DataStorage::tSetData(lab, lab.rect(), v, 0, PixelFormat(ChannelSet(kLab), -1));
        const Saved saved = saveTiff(lab);
        ASSERT_TRUE(saved.ok);
        EXPECT_EQ(rawStrip(saved.bytes), (std::vector<std::uint8_t>{10, 0, 128, 20, 127, 255}));
        const Loaded back = loadTiff(saved.bytes);
        ASSERT_TRUE(back.ok) << back.error.toStdString();
        EXPECT_EQ(samplesOf<std::uint8_t>(back.plane, kLab, -1), std::vector<std::uint8_t>(v, v + 6));
    }
    {
        PixelPlane lab(ChannelSet(kLab), -2, Orvik::ISize{1, 1});
        // At 16 bits the engine's (a + 128) * 257 is stored as a * 256:
        // neutral 32896 as 0, and 65535 (a = 127) as 0x7F00.
        const std::uint16_t v[] = {1000, 32896, 65535};
        Orvik::DataStorage::tSetData(lab, lab.rect(), v, 0, PixelFormat(ChannelSet(kLab), -2));
        const Saved saved = saveTiff(lab);
        ASSERT_TRUE(saved.ok);
        // Low byte first: 1000 is 0x03E8 and so E8 03. The last sample is 65535 / 257 - 128 = 127,
        // times 256 is 0x7F00, stored as 00 7F.
        EXPECT_EQ(rawStrip(saved.bytes), (std::vector<std::uint8_t>{0xE8, 0x03, 0, 0, 0, 0x7F}));
        const Loaded back = loadTiff(saved.bytes);
        ASSERT_TRUE(back.ok) << back.error.toStdString();
        EXPECT_EQ(samplesOf<std::uint16_t>(back.plane, kLab, -2), std::vector<std::uint16_t>(v, v + 3));
    }
    for (std::uint16_t order : {std::uint16_t(0x4949), std::uint16_t(0x4D4D)}) {
        PixelPlane rgb(ChannelSet(kRgb), -3, Orvik::ISize{1, 1});
        // One sample above the range, one below it and one that is no number. They have to be
        // stored as 1, 0 and 0.
        const float v[] = {1.5f, -0.2f, std::numeric_limits<float>::quiet_NaN()};
        Orvik::DataStorage::tSetData(rgb, rgb.rect(), v, 0, PixelFormat(ChannelSet(kRgb), -3));
        SaveSetup s;
        s.order = order;
        const Saved saved = saveTiff(rgb, s);
        ASSERT_TRUE(saved.ok);
        const std::vector<std::uint8_t> raw = rawStrip(saved.bytes);
        // 1.0f is 0x3F800000, written here in both byte orders.
        const std::vector<std::uint8_t> one = order == 0x4949 ? std::vector<std::uint8_t>{0, 0, 0x80, 0x3F}
                                                              : std::vector<std::uint8_t>{0x3F, 0x80, 0, 0};
        std::vector<std::uint8_t> want = one;
        // Fills up to three 4-byte samples. Comparing bytes also rules out a negative zero for the
        // clamped -0.2, since its sign bit would show as 0x80.
        want.resize(12, 0);
        EXPECT_EQ(raw, want);
    }
}

// The save must fail with exactly these messages. A zero size is tried for each side separately.
// The set 0x0C names two channels that together make none of the supported colour models.
TEST(TiffSave, RefusesWhatItCannotWrite)
{
    struct Row {
        std::uint32_t set;
        int w, h;
        const char* message;
    };
    const Row rows[] = {
        {kRgb, 0, 10, "Image width is zero!"},
        {kRgb, 10, 0, "Image height is zero!"},
        {0x0C, 10, 10, "Unsupported color space!"},
    };
    for (const Row& r : rows) {
        const PixelPlane plane(ChannelSet(r.set), -1, Orvik::ISize{r.w, r.h});
        const Saved saved = saveTiff(plane);
        EXPECT_FALSE(saved.ok);
        EXPECT_EQ(saved.error, QString::fromLatin1(r.message));
    }
}

TEST(TiffSave, OffsetsBeyondTheLimitAreRefused)
{
    // The 32-bit limit, lowered so that a small image crosses it.
    const PixelPlane plane = patternPlane(kRgb, -1, 200, 200);
    FileFormatTiff format;
    SaveOptionsRef ref = format.CreateSaveOptions(2, -1, plane.size(), FeatureProfile, 0, QString());
    // The reference keeps the options alive. This pointer only gives access to the TIFF-specific
    // fields and must not outlive it.
    auto* options = static_cast<FileSaveOptionsTiff*>(ref.data());
    options->m_Plane = plane;
    options->m_Division = 1;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    // The writer is driven directly, without FileFormatTiff::Save, so that its limit can be
    // changed. Its refusal then arrives as an exception, which is caught here for its message.
    TiffFileStruct tiff(&buffer);
    // The samples alone take 200 * 200 * 3 = 120,000 bytes, twice this limit.
    tiff.maxFileEnd = 60000;
    QString error;
    try {
        tiff.writeFile(*options, nullptr);
    } catch (const FileFormatError& e) {
        error = e.message();
    }
    EXPECT_EQ(error, QStringLiteral("Image is too large!"));
    // A strip is 20 * 200 * 3 = 12,000 bytes. The output may pass the limit by one strip at most,
    // so the refusal has to come during writing and not after the whole image is out.
    EXPECT_LE(bytes.size(), 60000 + 20 * 200 * 3);
}

// A device that already holds size() bytes of zeros and stores nothing:
// a file just short of 4 GiB without the disk space.
class SparseDevice : public QIODevice {
public:
    explicit SparseDevice(qint64 size) : m_Size(size) {}
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_Size; }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        // Reads stop at the device's end. A position beyond it makes the difference negative,
        // which counts as nothing to read. Data written earlier also reads back as zeros, so the
        // device suits only tests that look at the size and the result of a save.
        const qint64 n = std::max<qint64>(0, std::min(max, m_Size - pos()));
        std::memset(data, 0, std::size_t(n));
        return n;
    }
    qint64 writeData(const char*, qint64 n) override
    {
        // QIODevice moves pos() on only after this function returns, so pos() + n is the end of
        // this write. A write inside the existing data, such as patching an offset, leaves the
        // size alone.
        m_Size = std::max(m_Size, pos() + n);
        return n;
    }

private:
    qint64 m_Size;
};

// Offsets in a classic TIFF have 32 bits. Writing 120,000 bytes from 1000 below 4 GiB ends 119,000
// bytes past it, and an unchecked offset there would wrap to a small number pointing at the start
// of the file. With 400,000 bytes left the whole save fits.
TEST(TiffSave, DataPast4GiBIsRefusedNotWrapped)
{
    // 120,000 bytes of samples after what the device holds.
    const PixelPlane plane = patternPlane(kRgb, -1, 200, 200);
    constexpr qint64 k4GiB = qint64(1) << 32;
    for (auto [start, ok] : {std::pair<qint64, bool>{k4GiB - 1000, false}, {k4GiB - 400000, true}}) {
        SCOPED_TRACE(start);
        FileFormatTiff format;
        SaveOptionsRef ref = format.CreateSaveOptions(2, -1, plane.size(), FeatureProfile, 0, QString());
        auto* options = static_cast<FileSaveOptionsTiff*>(ref.data());
        options->m_Plane = plane;
        options->m_Division = 1;
        SparseDevice device(start);
        // Unbuffered sends each transfer straight to readData and writeData, without QIODevice
        // reading ahead into a buffer of its own.
        ASSERT_TRUE(device.open(QIODevice::ReadWrite | QIODevice::Unbuffered));
        // The options only point to the device, so it has to stay alive until Save returns.
        options->m_pDevice = &device;
        // Save turns the refusal into a false result and a text in m_LastError, where the writer
        // used directly in the test above throws.
        EXPECT_EQ(format.Save(options, nullptr), ok);
        EXPECT_EQ(format.m_LastError, ok ? QString() : QStringLiteral("Image is too large!"));
        if (ok)
            EXPECT_LT(device.size(), k4GiB);
    }
}

// The cancel is requested before the save starts, so the first check during writing already finds
// it. The save then has to fail with its own message.
TEST(TiffSave, CancelInTheFirstStrip)
{
    Orvik::DataStorage::ProgressData progress;
    progress.cancel();
    SaveSetup s;
    s.progress = &progress;
    const Saved saved = saveTiff(patternPlane(kRgb, -1, 50, 50), s);
    EXPECT_FALSE(saved.ok);
    EXPECT_EQ(saved.error, QStringLiteral("Canceled by user"));
}

// Every model, depth, alpha, compression, planar configuration, division
// and byte order: the plane comes back as it was, through our reader and
// through libtiff's.
TEST(TiffSave, RoundTrips)
{
    const std::uint32_t models[] = {kGray, kRgb, kCmyk, kLab};
    const std::uint16_t compressions[] = {1, 5, 8, 32773};
    int checkedWithLibtiff = 0;
    // Under the sanitizers every seventh combination (each value of every
    // dimension still comes up); the optimised run takes them all.
    constexpr int kStride = ORVIK_ASAN || ORVIK_TSAN ? 7 : 1;
    // There are 4 * 3 * 2 * 4 * 2 * 3 * 2 = 1152 combinations. The stride of 7 shares no factor
    // with any of these counts, so its steps do not keep landing on the same values. It leaves 165
    // combinations. A new dimension with 7 values would break this.
    int combination = 0;
    for (std::uint32_t colours : models)
        for (int type : {-1, -2, -3})
            for (bool alpha : {false, true})
                for (std::uint16_t compression : compressions)
                    for (std::uint16_t planar : {1, 2})
                        for (int division : {0, 1, 2})
                            for (std::uint16_t order : {0x4949, 0x4D4D}) {
                                // Counted up before the skip, so the number stands for the
                                // position in the full list. The first combination is taken with
                                // either stride.
                                if (combination++ % kStride)
                                    continue;
                                const std::uint32_t set = colours | (alpha ? kAlpha : 0);
                                SCOPED_TRACE(testing::Message()
                                             << "set " << set << " type " << type << " compression " << compression
                                             << " planar " << planar << " division " << division << " order "
                                             << order);
                                // 70 by 45 does not divide evenly in any division: strips of 7
                                // rows leave a last one of 3, and the two 64 by 64 tiles are both
                                // only partly covered.
                                const PixelPlane plane = patternPlane(set, type, 70, 45);
                                SaveSetup s;
                                s.compression = compression;
                                s.planar = planar;
                                s.division = division;
                                s.rowsPerStrip = 7;
                                s.order = order;
                                const Saved saved = saveTiff(plane, s);
                                ASSERT_TRUE(saved.ok) << saved.error.toStdString();
                                const Loaded back = loadTiff(saved.bytes);
                                ASSERT_TRUE(back.ok) << back.error.toStdString();
                                // The reader always makes an alpha channel (opaque without one).
                                ASSERT_EQ(back.plane.getChannels(ChannelSet(0x1FFE)).bits(), colours);
                                ASSERT_EQ(back.plane.defaultType(), type);
                                if (type == -1)
                                    ASSERT_EQ(samplesOf<std::uint8_t>(back.plane, set, -1),
                                              samplesOf<std::uint8_t>(plane, set, -1));
                                else if (type == -2)
                                    ASSERT_EQ(samplesOf<std::uint16_t>(back.plane, set, -2),
                                              samplesOf<std::uint16_t>(plane, set, -2));
                                else {
                                    // Lab a and b pass through a signed form: equal within rounding.
                                    const auto got = samplesOf<float>(back.plane, set, -3);
                                    const auto want = samplesOf<float>(plane, set, -3);
                                    ASSERT_EQ(got.size(), want.size());
                                    // Only the float planes get a tolerance. 8-bit and 16-bit
                                    // samples have to come back bit for bit, Lab included.
                                    for (std::size_t i = 0; i < got.size(); ++i)
                                        ASSERT_NEAR(got[i], want[i], 1e-6) << i;
                                }
                                // Lab is left out because libtiff returns a and b in their stored
                                // signed form: a neutral 8-bit 128 would come back as 0. The other
                                // models are stored as the plane holds them.
                                if (colours != kLab) {
                                    ++checkedWithLibtiff;
                                    const std::vector<std::uint8_t> decoded = libtiffImage(saved.bytes);
                                    std::vector<std::uint8_t> want;
                                    if (type == -1) {
                                        want = samplesOf<std::uint8_t>(plane, set, -1);
                                    } else if (type == -2) {
                                        // libtiff swaps decoded samples to the machine's byte
                                        // order, so the plane's values can be compared through
                                        // their bytes in memory for both file orders.
                                        const auto v = samplesOf<std::uint16_t>(plane, set, -2);
                                        want.resize(v.size() * 2);
                                        std::memcpy(want.data(), v.data(), want.size());
                                    } else {
                                        const auto v = samplesOf<float>(plane, set, -3);
                                        want.resize(v.size() * 4);
                                        std::memcpy(want.data(), v.data(), want.size());
                                    }
                                    ASSERT_EQ(decoded, want);
                                }
                            }
    // Guards against a change to the loops or the stride that would leave the libtiff comparison
    // without a single run.
    EXPECT_GT(checkedWithLibtiff, 0);
}

// Peak signal-to-noise ratio in decibels: 10 * log10(255² / mean squared difference). If every
// sample is off by 2, the mean square is 4 and the result about 42.1. Equal input would divide by
// zero and gives 99 instead. The second vector must be at least as long as the first.
double psnr(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += (double(a[i]) - b[i]) * (double(a[i]) - b[i]);
    return sum == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / (sum / double(a.size())));
}

// JPEG loses detail, so the planes are compared by their distance and not for equality. 40 dB
// corresponds to a mean squared error of about 6.5, or some 2.5 steps of 255 per sample.
TEST(TiffSave, JpegRoundTripsAbove40dB)
{
    for (std::uint32_t colours : {kGray, kRgb, kCmyk})
        for (int division : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "set " << colours << " division " << division);
            // Smooth content: JPEG's own loss stays small.
            PixelPlane plane(ChannelSet(colours), -1, Orvik::ISize{90, 70});
            const int n = __builtin_popcount(colours);
            std::vector<std::uint8_t> v(std::size_t(90 * 70 * n));
            for (std::size_t i = 0; i < v.size(); ++i) {
                const std::size_t p = i / n;
                // Each step right or down raises the value by one, and each further channel lies
                // 20 higher. Pixel 91 is column 1 of row 1, so its first channel is 40 + 1 + 1 =
                // 42 and its second 62.
                v[i] = std::uint8_t(40 + (p % 90) + (p / 90) + 20 * (i % n));
            }
            Orvik::DataStorage::tSetData(plane, plane.rect(), v.data(), 0, PixelFormat(ChannelSet(colours), -1));
            SaveSetup s;
            s.compression = 7;
            s.division = division;
            // A multiple of 16 again, for the subsampled RGB case. 70 rows leave a last strip of
            // 6, so an incomplete block row is covered too.
            s.rowsPerStrip = 16;
            const Saved saved = saveTiff(plane, s);
            ASSERT_TRUE(saved.ok) << saved.error.toStdString();
            const Loaded back = loadTiff(saved.bytes);
            ASSERT_TRUE(back.ok) << back.error.toStdString();
            EXPECT_GT(psnr(samplesOf<std::uint8_t>(back.plane, colours, -1), v), 40.0);
        }
}

// The quality chosen sets the luminance table as libjpeg scales the
// standard one (Annex K): the first entries in zigzag order.
TEST(TiffSave, JpegQualityScalesTheStandardLuminanceTable)
{
    const int standard[6] = {16, 11, 12, 14, 12, 10};
    // Both branches of the scaling and their meeting point: 100 scales to 0, 95 to 10, 50 to 100
    // (the table itself) and 25 to 200.
    for (const std::uint32_t quality : {100u, 95u, 50u, 25u}) {
        SCOPED_TRACE(quality);
        SaveSetup s;
        s.compression = 7;
        s.quality = quality;
        const Saved saved = saveTiff(patternPlane(kGray, -1, 16, 16), s);
        ASSERT_TRUE(saved.ok) << saved.error.toStdString();
        LibTiff lib(saved.bytes);
        std::uint32_t n = 0;
        void* data = nullptr;
        ASSERT_TRUE(TIFFGetField(lib.tif, TIFFTAG_JPEGTABLES, &n, &data));
        const QByteArray tables(static_cast<const char*>(data), int(n));
        // Finds the quantization table marker. After its two bytes come a two-byte length, one
        // byte with the precision in the high half and the table number in the low half, and then
        // the entries. Hence +4 for that byte and +5 for the first entry.
        const int dqt = tables.indexOf("\xFF\xDB");
        ASSERT_GE(dqt, 0);
        ASSERT_EQ(std::uint8_t(tables[dqt + 4]), 0u) << "8-bit table 0";
        // For the first entry, 16: quality 95 gives (16 * 10 + 50) / 100 = 2 and quality 25 gives
        // 32. Quality 100 would give 0, which is no valid divisor, and the clamp below makes it 1.
        const int scale = quality < 50 ? 5000 / int(quality) : 200 - 2 * int(quality);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(std::uint8_t(tables[dqt + 5 + i]), std::clamp((standard[i] * scale + 50) / 100, 1, 255)) << i;
    }
}

} // namespace

#include "color/Profile.h"
#include "color/ProfileManager.h"

namespace {

using namespace TiffFormatTest;

// Every byte of the file after the header belongs to a directory, a value
// stored out of line or a strip or tile; only single bytes that bring the
// next item to a word boundary are left between them.
std::vector<std::pair<std::uint64_t, std::uint64_t>> usedRanges(const QByteArray& file)
{
    // Walks the directories with its own small parser instead of libtiff, because it needs the
    // position of everything in the file. The ranges it returns run from the first byte to one
    // past the last.
    const bool mm = file.startsWith("MM");
    // Puts the bytes together from the most significant one down. That is file order for MM, while
    // for II the index runs backwards from the last byte of the value.
    const auto read = [&](std::uint64_t at, int width) {
        std::uint64_t v = 0;
        for (int i = 0; i < width; ++i)
            v = v << 8 | std::uint8_t(file.at(int(at) + (mm ? i : width - 1 - i)));
        return std::uint32_t(v);
    };
    // Bytes per value, indexed by TIFF field type 0 to 13. An unknown type counts as size 0, so it
    // adds no range and any data it has would show up as unused.
    static const int kTypeSizes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    std::vector<std::pair<std::uint64_t, std::uint64_t>> used = {{0, 8}};
    // Directories still to be visited. The first one's offset is in bytes 4 to 7 of the header,
    // which is itself entered above as used.
    std::vector<std::uint32_t> pending = {read(4, 4)};
    while (!pending.empty()) {
        const std::uint32_t ifd = pending.back();
        pending.pop_back();
        const std::uint32_t n = read(ifd, 2);
        // A directory is a 2-byte count, 12 bytes per entry and a 4-byte link to the next one.
        // With 10 entries that is 126 bytes.
        used.push_back({ifd, ifd + 2 + 12 * n + 4});
        std::vector<std::uint32_t> offsets, counts;
        for (std::uint32_t i = 0; i < n; ++i) {
            const std::uint32_t e = ifd + 2 + 12 * i;
            const std::uint32_t tag = read(e, 2), type = read(e + 2, 2), count = read(e + 4, 4);
            const std::uint64_t size = std::uint64_t(count) * kTypeSizes[type < 14 ? type : 0];
            // Values of up to 4 bytes sit in the entry itself. Two shorts fit there, while three
            // take 6 bytes and are stored elsewhere, with the entry holding their offset.
            const std::uint32_t at = size > 4 ? read(e + 8, 4) : e + 8;
            if (size > 4)
                used.push_back({at, at + size});
            std::vector<std::uint32_t> values;
            if (type == 3 || type == 4 || type == 13)
                for (std::uint32_t k = 0; k < count; ++k)
                    values.push_back(read(at + k * (type == 3 ? 2 : 4), type == 3 ? 2 : 4));
            // Offsets and byte counts of strips (273, 279) or tiles (324, 325) are separate
            // entries, so they are gathered here and paired once the directory is read. The last
            // branch queues the directories reached through an entry: sub-directories, EXIF, GPS
            // and interoperability.
            if (tag == 273 || tag == 324)
                offsets = values;
            else if (tag == 279 || tag == 325)
                counts = values;
            else if (tag == 330 || tag == 34665 || tag == 34853 || tag == 40965)
                pending.insert(pending.end(), values.begin(), values.end());
        }
        for (std::size_t k = 0; k < offsets.size() && k < counts.size(); ++k)
            used.push_back({offsets[k], std::uint64_t(offsets[k]) + counts[k]});
        // A zero link ends the chain.
        if (const std::uint32_t link = read(ifd + 2 + 12 * n, 4))
            pending.push_back(link);
    }
    // Sorted by start, so the caller can find gaps in a single pass.
    std::sort(used.begin(), used.end());
    return used;
}

TEST(TiffSave, NoBytesAreLeftUnreferenced)
{
    using Orvik::Document::MetaData;
    // The three sections make the file carry descriptive text, an EXIF directory and a GPS
    // directory. Each adds entries and out-of-line values whose placement is then checked as well.
    MetaData::ptr_t meta(new MetaData);
    meta.detach()->SectionForEdit("/STD").detach()->SetValue("Make", QStringLiteral("Maker"));
    meta.detach()->SectionForEdit("/EXIF").detach()->SetValue("ExposureTime", 0.01);
    meta.detach()->SectionForEdit("/GPS").detach()->SetValue("GPSVersionID", QByteArrayLiteral("2.2.0.0"));
    for (const int division : {1, 2})
        for (const std::uint16_t order : {std::uint16_t(0x4949), std::uint16_t(0x4D4D)})
            for (const bool withMetadata : {false, true}) {
                SCOPED_TRACE(::testing::Message() << "division " << division << ", order " << order
                                                  << (withMetadata ? ", metadata" : ""));
                SaveSetup s;
                s.division = division;
                s.order = order;
                if (withMetadata)
                    s.metadata = meta;
                const Saved saved = saveTiff(patternPlane(kRgb | kAlpha, -1, 33, 21), s);
                ASSERT_TRUE(saved.ok) << saved.error.toStdString();
                std::uint64_t reached = 0;
                for (const auto& [from, to] : usedRanges(saved.bytes)) {
                    // A range may begin where the data so far ends, or one byte later if that end
                    // is odd. After 101 the next may start at 102, but after 100 it has to start
                    // at 100.
                    EXPECT_LE(from, reached + (reached % 2)) << "unused bytes from " << reached;
                    // The maximum is needed because a range can lie inside one already passed.
                    // Taking its end directly would move back and report a gap that is not there.
                    reached = std::max(reached, to);
                }
                // Nothing may follow the last range either, so the file ends with referenced data.
                EXPECT_EQ(reached, std::uint64_t(saved.bytes.size()));
            }
}

TEST(TiffSave, ColorSpaceFollowsTheProfileDescription)
{
    auto* manager = Orvik::DataStorage::cManagerCMM_Profile::instance();
    ASSERT_TRUE(manager);
    const Orvik::CMM::cProfile::ptr_t working = manager->getProfile(manager->workingProfileName(2));
    ASSERT_TRUE(working.data());
    using Orvik::Document::MetaData;
    MetaData::ptr_t meta(new MetaData);
    meta.detach()->SectionForEdit("/STD").detach()->SetValue("Make", QStringLiteral("Maker"));
    // Exif knows 1 for sRGB and 65535 for uncalibrated. The two descriptions differ only in case,
    // and the lower-case one must not count as sRGB.
    for (auto [description, want] : {std::pair<const char*, int>{"sRGB built in", 1}, {"srgb built in", 65535}}) {
        // The working profile belongs to the manager, so the description is changed in a copy. The
        // smart pointer on the next line takes the copy over, and the raw pointer serves only to
        // set the tag.
        auto* copy = new Orvik::CMM::cProfile(*working.data());
        const Orvik::CMM::cProfile::ptr_t profile(copy);
        copy->setTag(Orvik::CMM::makeSignature("desc"), QString::fromLatin1(description));
        PixelPlane plane = patternPlane(kRgb, -1, 8, 8);
        plane.setProfile(Orvik::CMM::toProfileRef(profile));
        SaveSetup s;
        s.metadata = meta;
        const Saved saved = saveTiff(plane, s);
        ASSERT_TRUE(saved.ok);
        LibTiff lib(saved.bytes);
        std::uint64_t exif = 0;
        ASSERT_TRUE(TIFFGetField(lib.tif, TIFFTAG_EXIFIFD, &exif));
        // Replaces the current directory of the handle, so the query below is answered from the
        // EXIF entries and no longer from the main image.
        ASSERT_TRUE(TIFFReadEXIFDirectory(lib.tif, toff_t(exif)));
        std::uint16_t space = 0;
        EXPECT_TRUE(TIFFGetField(lib.tif, EXIFTAG_COLORSPACE, &space));
        EXPECT_EQ(space, want) << description;
    }
}

// The plane's own profile, an unequal resolution and the Exif image size and
// date, as exiftool reads them from the file.
TEST(TiffSave, ProfileResolutionAndExifAsExiftoolReadsThem)
{
    auto* manager = Orvik::DataStorage::cManagerCMM_Profile::instance();
    ASSERT_TRUE(manager);
    const Orvik::CMM::cProfile::ptr_t working = manager->getProfile(manager->workingProfileName(2));
    ASSERT_TRUE(working.data());
    auto* copy = new Orvik::CMM::cProfile(*working.data());
    const Orvik::CMM::cProfile::ptr_t profile(copy);
    // A description that no built-in profile is likely to have. Finding it in the output shows
    // that the plane's own profile was embedded and not the working one it was copied from.
    copy->setTag(Orvik::CMM::makeSignature("desc"), QStringLiteral("Scanner RGB 7"));
    PixelPlane plane = patternPlane(kRgb, -1, 20, 10);
    plane.setProfile(Orvik::CMM::toProfileRef(profile));

    using Orvik::Document::MetaData;
    MetaData::ptr_t meta(new MetaData);
    auto* std = meta.detach()->SectionForEdit("/STD").detach();
    // The two resolutions differ so that swapped entries, or one value written twice, would be
    // noticed.
    std->SetValue("XResolution", 300.0);
    std->SetValue("YResolution", 150.0);
    std->SetValue("ResolutionUnit", 2);
    std->SetValue("Make", QStringLiteral("Maker"));
    // Expected in the EXIF directory as DateTimeOriginal, in Exif's notation with colons in the
    // date.
    std->SetValue("CreationDate", QDateTime(QDate(2021, 6, 7), QTime(8, 9, 10)));
    SaveSetup s;
    s.metadata = meta;
    const Saved saved = saveTiff(plane, s);
    ASSERT_TRUE(saved.ok) << saved.error.toStdString();
    const TempFile file(saved.bytes);
    QByteArray out;
    // The IFD0 prefix limits the resolution to the main directory, so a value from another
    // directory cannot satisfy the check.
    ASSERT_TRUE(runTool(QStringLiteral("exiftool"),
                        {QStringLiteral("-s"), QStringLiteral("-IFD0:XResolution"), QStringLiteral("-IFD0:YResolution"),
                         QStringLiteral("-ExifImageWidth"), QStringLiteral("-ExifImageHeight"),
                         QStringLiteral("-DateTimeOriginal"), QStringLiteral("-ProfileDescription"), file.path},
                        &out))
        << out.constData();
    const QString text = QString::fromUtf8(out);
    // These are regular expressions: the space and star match the padding exiftool puts between
    // name and value. The line end closes the value, so 300 does not match 3000.
    for (const char* line : {"XResolution *: 300\n", "YResolution *: 150\n", "ExifImageWidth *: 20\n",
                             "ExifImageHeight *: 10\n", "DateTimeOriginal *: 2021:06:07 08:09:10\n",
                             "ProfileDescription *: Scanner RGB 7\n"})
        EXPECT_TRUE(text.contains(QRegularExpression(QString::fromLatin1(line)))) << line << "\n" << out.constData();
    // The EXIF entries the standard requires are there.
    QByteArray validation;
    // With -a exiftool also lists repeated tags, so each warning is printed and not just one of
    // them.
    ASSERT_TRUE(runTool(QStringLiteral("exiftool"),
                        {QStringLiteral("-validate"), QStringLiteral("-warning"), QStringLiteral("-a"), file.path},
                        &validation))
        << validation.constData();
    EXPECT_FALSE(validation.contains("Missing required")) << validation.constData();
}

} // namespace
