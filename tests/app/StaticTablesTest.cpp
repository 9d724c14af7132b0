/*
 * Compares constant data with values written out or computed independently: the tag tables and
 * findTag, the cosine bases, the name maps and property sets, and the image slots and locks. The
 * tables are looked at through const access, so their tests can run in any order. The image slot
 * test is the one that changes what it examines; it fills a slot on the running thread and empties
 * it again at its end.
 */
#include "app/StaticTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include <QImage>

using namespace Orvik::StaticTables;

TEST(StaticTables, TagTablesSpotValues)
{
    const TagDescriptor* copyright = findTag(kTiffTags, kTiffTagCount, 0x8298);
    ASSERT_NE(copyright, nullptr);
    EXPECT_STREQ(copyright->name, "Copyright");
    EXPECT_EQ(copyright->types, uint32_t(kAscii));
    EXPECT_EQ(copyright->count, 0);
    // The Copyright row stands after IPTCNAA.
    const TagDescriptor* iptc = findTag(kTiffTags, kTiffTagCount, 0x83BB);
    ASSERT_NE(iptc, nullptr);
    // Both pointers lead into kTiffTags, so this compares row positions. 0x8298 is the smaller
    // number yet stands later: the table isn't in ascending tag order, and a binary search over it
    // would miss rows.
    EXPECT_LT(iptc, copyright);

    for (const auto& [table, count, tag] : {std::tuple{kTiffTags, kTiffTagCount, uint16_t(0x0132)},
                                            std::tuple{kExifTags, kExifTagCount, uint16_t(0x9003)}}) {
        const TagDescriptor* d = findTag(table, count, tag);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->types, uint32_t(kDateTime));
        // An Exif date such as "2001:02:03 04:05:06" has 19 characters, and the closing NUL makes
        // 20.
        EXPECT_EQ(d->count, 20);
    }

    EXPECT_EQ(findTag(kTiffTags, kTiffTagCount, 0x0150)->types, uint32_t(kByte | kShort));
    EXPECT_STREQ(findTag(kTiffTags, kTiffTagCount, 0x8769)->name, "Exif IFD Pointer");
    EXPECT_EQ(findTag(kExifTags, kExifTagCount, 0xA005)->types, uint32_t(1u << 13));
    // The id is 32 hexadecimal digits plus a NUL. The date stamp in GPS row 0x1D follows the same
    // rule: 10 characters plus a NUL give 11.
    EXPECT_EQ(findTag(kExifTags, kExifTagCount, 0xA420)->count, 33);
    EXPECT_STREQ(kExifTags[kExifTagCount - 1].name, "ImageUniqueID");
    EXPECT_EQ(findTag(kTiffTags, kTiffTagCount, 0x1234), nullptr);

    // The GPS table is the tags 0 to 31 in order.
    for (int i = 0; i < kGpsTagCount; ++i)
        EXPECT_EQ(kGpsTags[i].tag, i);
    EXPECT_STREQ(kGpsTags[0].name, "GPSVersionID");
    EXPECT_EQ(kGpsTags[0].types, uint32_t(kByte));
    EXPECT_EQ(kGpsTags[0].count, 4);
    EXPECT_STREQ(kGpsTags[31].name, "GPSHPositioningError");
    EXPECT_EQ(kGpsTags[0x1D].count, 11);
    EXPECT_EQ(kInteropTags[3].types, uint32_t(kShort | kLong));
    EXPECT_STREQ(kInteropTags[4].name, "RelatedImageLength");
}

TEST(StaticTables, CosineBasesSpotValues)
{
    const double pi = std::acos(-1.0);
    const Dct16Table& s16 = dct16SampleMajor();
    for (int x = 0; x < 16; ++x)
        EXPECT_EQ(s16[x][0], 0.25f);
    EXPECT_EQ(s16[0][1], float(std::cos(pi / 32) * 0.3535533845424652));
    // Entry [x][u] is cos((2x+1)·u·pi/32) times the scale, so x = 3 and u = 5 give the factor 7·5.
    // The scale is sqrt(1/8) already rounded to float; because the comparison is exact, a scale of
    // full double precision could change the last bit.
    EXPECT_EQ(s16[3][5], float(std::cos(7 * 5 * pi / 32) * 0.3535533845424652));
    const Dct16Table& f16 = dct16FrequencyMajor();
    EXPECT_EQ(f16[5][3], s16[3][5]);
    EXPECT_EQ(f16[0][9], 0.25f);

    const Dct8Table& f8 = dct8FrequencyMajor();
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(f8[0][x], 0.35355338f);
    // Here the frequency comes first: u = 1 and x = 7 give (2·7+1)·pi/16.
    EXPECT_EQ(f8[1][7], float(0.5 * std::cos(15 * pi / 16)));

    // Orthonormal: rows of the 8-point basis are unit vectors and mutually orthogonal.
    for (int u = 0; u < 8; ++u)
        for (int v = 0; v < 8; ++v) {
            double dot = 0;
            for (int x = 0; x < 8; ++x)
                dot += double(f8[u][x]) * f8[v][x];
            // The entries are floats, so the sums miss 1 and 0 by rounding and need a tolerance.
            EXPECT_NEAR(dot, u == v ? 1.0 : 0.0, 1e-6);
        }
}

TEST(StaticTables, NamesAndConstants)
{
    const auto& models = colorModelNames();
    EXPECT_STREQ(models.at(7), "HCY");
    EXPECT_STREQ(models.at(4), "Lab");
    EXPECT_EQ(models.count(0), 0u);
    EXPECT_EQ(models.count(8), 0u);

    EXPECT_STREQ(Orvik::softwareName(), "ORVIK Quillmere");
    // Compares the two pointers, not the text: each call has to return the same address.
    EXPECT_EQ(Orvik::softwareName(), Orvik::softwareName());
    EXPECT_DOUBLE_EQ(kCircleConstant, 4.0 / 3.0 * (std::sqrt(2.0) - 1.0));
    EXPECT_EQ(kDefaultSwatchArgb, 0xFFB4B4B4u);
    EXPECT_EQ(kStyleMetrics.twice, 66);
    // Not 99, which three times half of 66 would give: the two metrics aren't whole multiples of
    // one integer.
    EXPECT_EQ(kStyleMetrics.thrice, 100);
    EXPECT_EQ(kStyleMetrics.small, 26);

    const std::vector<std::string> odi = {"office:document-content", "office:body", "office:image", "draw:frame",
                                          "draw:image"};
    EXPECT_EQ(odiContentElements(), odi);
    for (const char* name : {"fill", "stroke", "stop-color", "flood-color", "lighting-color"})
        EXPECT_EQ(svgColorProperties().count(name), 1u) << name;
    for (const char* name : {"width", "height", "stroke-width", "points", "startOffset", "letter-spacing"})
        EXPECT_EQ(svgLengthProperties().count(name), 1u) << name;
    EXPECT_EQ(svgLengthProperties().count("fill"), 0u);

    EXPECT_THROW(threadImageSlot(3), std::out_of_range);
    EXPECT_THROW(svgLock(-1), std::out_of_range);
}

TEST(StaticTables, ImageSlotsBelongToTheirThreadLocksToTheProcess)
{
    threadImageSlot(2) = std::make_unique<QImage>(2, 1, QImage::Format_ARGB32);
    EXPECT_EQ(threadImageSlot(2)->width(), 2);
    EXPECT_FALSE(threadImageSlot(1));
    std::mutex* locks[kSvgLockCount] = {};
    for (int i = 0; i < kSvgLockCount; ++i)
        locks[i] = &svgLock(i);
    EXPECT_NE(locks[0], locks[1]);
    EXPECT_NE(locks[1], locks[2]);
    bool otherSlotEmpty = false;
    bool sameLocks = true;
    // The thread is joined at once, so the captured locals outlive it and both flags can be read
    // afterwards without a race.
    std::thread([&] {
        otherSlotEmpty = !threadImageSlot(2);
        for (int i = 0; i < kSvgLockCount; ++i)
            sameLocks = sameLocks && &svgLock(i) == locks[i];
    }).join();
    EXPECT_TRUE(otherSlotEmpty);
    EXPECT_TRUE(sameLocks);
    // The slot lives as long as its thread, so without this a later test on the same thread would
    // find the image.
    threadImageSlot(2).reset();
}
