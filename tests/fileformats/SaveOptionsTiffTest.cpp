// The TIFF save options: strip budget and division, JPEG strip heights,
// stored settings brought into range, and the page's compression rules.
#include "TestFormats.h"

#include "app/OrvikApplication.h"
#include "fileformats/options/FileSaveOptionsTiff.h"
#include "fileformats/tiff/FileFormatTiff.h"
#include "fileformats/ui/FileFormatUi.h"
#include "fileformats/ui/SaveOptionsTiff.h"
#include "gui/widgets/Param.h"

#include <QCheckBox>
#include <QFile>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace Orvik::Document::FileFormat;
using Orvik::DataStorage::PixelPlane;

// The three kinds of content the TIFF page has boxes for; used as source bits they make those
// boxes live.
constexpr std::uint32_t kAllContent = FeatureAlpha | FeatureProfile | FeatureExif;

// Starts each test with an emptied TIFF group and offers short ways to build options and reach
// their page. Its format member outlives the options built in a test body.
class TiffSaveOptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(OrvikApplication::instance(), nullptr);
        registerFileFormatUi();
        group().remove(QString());
    }
    // Opens the TIFF group afresh on each call, so tests can write before building options and
    // read after destroying them through the same short name.
    static Orvik::SettingsGroupRW group()
    {
        return OrvikApplication::instance()->settingsGroup(QStringLiteral("FileOptions/Tiff"));
    }
    // Places the optional arguments last: by default there is no page and the source has no
    // transparency, profile or Exif. The caller owns the result, and letting it go writes the
    // settings to the store, which affects the next options built in the same test.
    std::unique_ptr<FileSaveOptionsTiff> options(int model, int type, std::uint32_t w, std::uint32_t h,
                                                 bool page = false, std::uint32_t features = 0)
    {
        return std::make_unique<FileSaveOptionsTiff>(&format, model, type, w, h, features, 0, QString(), page);
    }
    // Of use for options built with page set to true; the cast gives null when the page is not a
    // TIFF page.
    SaveOptionsTiff* pageOf(const FileSaveOptionsTiff& o) { return qobject_cast<SaveOptionsTiff*>(o.page()); }
    FileFormatsTest::SignatureFormat format{FormatPNG, "X"};
};

TEST_F(TiffSaveOptions, BudgetAndDivision)
{
    // An image and the strip layout it must get. Division is 0 for a single strip, 1 for several
    // strips and 2 for tiles.
    struct Case {
        int model, type;
        std::uint32_t width, height, maxRows;
        int division;
    };
    // The row budget is 32 MiB divided by the bytes of one row, rounded down and held to 320. The
    // rows count one channel more than the model's colours: at width 100000, RGB takes 400000
    // bytes and 33554432 / 400000 gives 83, CMYK with five channels gives 67, grey with two gives
    // 167. The Lab case has 600000 x 4 x 2 bytes, hence 6.
    const Case cases[] = {
        {2, -1, 2000, 2000, 320, 0},     // one strip
        {2, -1, 2499, 2000, 320, 0},     // 4,998,000 pixels: small
        {2, -1, 2500, 2000, 320, 1},     // exactly 5,000,000: strips
        {2, -1, 3000, 2000, 320, 1},     // budget 2796 rows
        {2, -1, 100000, 100, 83, 1},
        {4, -2, 600000, 10, 6, 1},       // Lab 16-bit
        {2, -1, 9000000, 1, 0, 2},       // one row over 32 MiB: tiles
        {0, -1, 100000, 100, 83, 1},     // colour model 0 counts four channels
        {3, -1, 100000, 100, 67, 1},
        {1, -1, 100000, 100, 167, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const auto o = options(c.model, c.type, c.width, c.height);
        EXPECT_EQ(o->m_MaxRowsPerStrip, c.maxRows);
        EXPECT_EQ(o->m_Division, c.division);
        // A budget of 0 rows means that not even one row fits, which is the case that leads to
        // tiles.
        EXPECT_EQ(o->m_StripsFit, c.maxRows != 0);
        // The chosen strip height stays at its default 20 even where the budget is 6 or 0; here
        // the budget is kept beside it and does not change it.
        EXPECT_EQ(o->m_RowsPerStrip, 20u);
        EXPECT_EQ(o->m_TileWidth, 64u);
    }
    EXPECT_EQ(options(2, -2, 10, 10)->m_BitsPerSample, 16);
    EXPECT_EQ(options(2, 4, 10, 10)->m_BitsPerSample, 32);
}

TEST_F(TiffSaveOptions, JpegStripHeights)
{
    // The strip height before JPEG is selected and after the first and second selection.
    struct Case {
        std::uint32_t width, rows, first, second;
    };
    // Heights go to the nearest multiple of 16 with halves upwards: 20 becomes 16, 40 (2.5 blocks)
    // becomes 48 and 56 (3.5 blocks) becomes 64. In the wide case 20 gives 16 first, and the
    // budget of 7 rows then cuts that down.
    const Case cases[] = {
        {1000, 20, 16, 16}, {1000, 40, 48, 48}, {1000, 56, 64, 64},
        {1100000, 20, 7, 16}, // budget 7: rounds to 0 the second time, raised to 16
    };
    for (const Case& c : cases) {
        const auto o = options(2, -1, c.width, 10);
        o->m_RowsPerStrip = c.rows;
        o->selectJpeg();
        EXPECT_EQ(o->m_RowsPerStrip, c.first) << c.rows;
        EXPECT_EQ(o->m_MinRowsPerStrip, 16u);
        // Selecting JPEG again leaves multiples of 16 alone; the height changes just where the
        // budget had cut it below 16.
        o->selectJpeg();
        EXPECT_EQ(o->m_RowsPerStrip, c.second) << c.rows;
    }
}

TEST_F(TiffSaveOptions, JpegFramesStayWithin16Bits)
{
    // Wider than 65535: tiles; taller small images: strips, not one strip.
    const auto wide = options(1, -1, 70000, 10);
    // 700,000 pixels is far below the 5,000,000 at which strips begin, so any other division here
    // comes from the JPEG frame limit.
    EXPECT_EQ(wide->m_Division, 0);
    wide->selectJpeg();
    EXPECT_EQ(wide->m_Division, 2);
    // The frame limit belongs to JPEG, so leaving it for another compression must bring back the
    // single strip.
    wide->selectCompression(8);
    EXPECT_EQ(wide->m_Division, 0);
    const auto tall = options(1, -1, 10, 70000);
    tall->selectJpeg();
    EXPECT_EQ(tall->m_Division, 1);
}

TEST_F(TiffSaveOptions, StoredSettingsBroughtIntoRange)
{
    // One stored key and the four fields expected after reading. The keys that are not stored must
    // give their defaults: compression 1, planar 1, byte order 0x4949 and quality 100.
    struct Case {
        const char* key;
        QVariant stored;
        int compression, planar, order, quality;
    };
    // 32946 is libtiff's other code for Deflate and is read as 8, whereas 2 is not among the
    // offered codes and falls back to 1. An unknown planar value or byte order falls back to its
    // default, and a quality of 150 is cut to 100.
    const Case cases[] = {
        {"Compression", 32946, 8, 1, 0x4949, 100}, {"Compression", 2, 1, 1, 0x4949, 100},
        {"Compression", 32773, 32773, 1, 0x4949, 100}, {"Planar", 3, 1, 1, 0x4949, 100},
        {"Planar", 2, 1, 2, 0x4949, 100},           {"Format", 0x4D4D, 1, 1, 0x4D4D, 100},
        {"Format", 7, 1, 1, 0x4949, 100},           {"Quality", 150, 1, 1, 0x4949, 100},
        {"Quality", 40, 1, 1, 0x4949, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.stored.toString().toStdString());
        // Needed in each round because the previous options stored their complete settings, so a
        // case would otherwise see more than its one key.
        group().remove(QString());
        group().setValue(QLatin1String(c.key), c.stored);
        const auto o = options(2, -1, 10, 10);
        EXPECT_EQ(o->m_Compression, c.compression);
        EXPECT_EQ(o->m_Planar, c.planar);
        EXPECT_EQ(o->m_ByteOrder, c.order);
        EXPECT_EQ(o->m_Quality, std::uint32_t(c.quality));
    }
}

TEST_F(TiffSaveOptions, JpegOfferedForEightBitsWithoutTransparency)
{
    struct Case {
        int type;
        bool alphaUsed;
        std::uint8_t mask;
        int compression;
    };
    // JPEG is the bit 0x10 in the mask, present in 0x1F and absent from 0x0F. It takes 8-bit
    // samples and no kept transparency; where either condition fails, the stored choice 7 turns
    // into 1.
    for (const Case& c : {Case{-1, false, 0x1F, 7}, Case{-1, true, 0x0F, 1}, Case{-2, false, 0x0F, 1}}) {
        // Written again for each case, since the options of the case before stored their own
        // compression, which is 1 where JPEG was refused.
        group().setValue(QStringLiteral("Compression"), 7);
        group().setValue(QStringLiteral("UsedAlpha"), c.alphaUsed);
        // Mask and compression must be the same with and without a page, so the rule cannot depend
        // on the buttons.
        for (bool page : {false, true}) {
            const auto o = options(2, c.type, 10, 10, page, kAllContent);
            EXPECT_EQ(o->m_CompressionMask, c.mask) << c.type;
            EXPECT_EQ(o->m_Compression, c.compression) << c.type << page;
            if (page) {
                const auto& b = pageOf(*o)->buttons();
                EXPECT_EQ(b.rbJPEG->isEnabled(), c.mask == 0x1F);
                EXPECT_EQ(b.rbJPEG->isChecked(), c.compression == 7);
                EXPECT_EQ(b.rbNone->isChecked(), c.compression == 1);
            }
        }
    }
    // Unticking transparency gives 16-bit sources no JPEG.
    group().setValue(QStringLiteral("UsedAlpha"), true);
    const auto wide = options(2, -2, 10, 10, true, kAllContent);
    // The box starts ticked, so this click drops transparency. That lifts one of the two
    // obstacles; the 16-bit samples remain, and JPEG stays out.
    pageOf(*wide)->form().chAlpha->click();
    EXPECT_EQ(wide->m_CompressionMask, 0x0F);
    EXPECT_FALSE(pageOf(*wide)->buttons().rbJPEG->isEnabled());
}

TEST_F(TiffSaveOptions, PageRules)
{
    group().setValue(QStringLiteral("Format"), 0x4D4D);
    group().setValue(QStringLiteral("UsedAlpha"), false);
    // Transparency is present in the source but not kept, so JPEG is offered at the start and the
    // box can be ticked later to take it away.
    const auto o = options(2, -1, 3000, 2000, true, kAllContent);
    SaveOptionsTiff* page = pageOf(*o);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName(), "SaveOptionsTiffClass");
    const auto& b = page->buttons();
    EXPECT_TRUE(b.rbMotorola->isChecked());
    EXPECT_TRUE(b.rbNone->isChecked());
    // The quality row belongs to JPEG and is off under the compression 1 that an emptied store
    // gives.
    EXPECT_FALSE(page->form().quality->isEnabled());

    // Separate planes are chosen first so that JPEG has something to undo: selecting it returns
    // the setting to 1 and locks the planar button.
    b.rbPlanar->click();
    EXPECT_EQ(o->m_Planar, 2);
    b.rbJPEG->click();
    EXPECT_EQ(o->m_Compression, 7);
    EXPECT_EQ(o->m_Planar, 1);
    EXPECT_TRUE(b.rbContiguous->isChecked());
    EXPECT_FALSE(b.rbPlanar->isEnabled());
    EXPECT_TRUE(page->form().quality->isEnabled());
    // The default height of 20 has been rounded to a full JPEG block row.
    EXPECT_EQ(o->m_RowsPerStrip, 16u);
    page->form().quality->setValue(55);
    EXPECT_EQ(o->m_Quality, 55u);

    b.rbLZW->click();
    EXPECT_EQ(o->m_Compression, 5);
    EXPECT_TRUE(b.rbPlanar->isEnabled());
    // Leaving JPEG makes separate planes available again but does not bring back the earlier
    // choice, so contiguous stays selected.
    EXPECT_TRUE(b.rbContiguous->isChecked());
    EXPECT_EQ(o->m_MinRowsPerStrip, 1u);

    // Ticking transparency under JPEG switches to Deflate.
    b.rbJPEG->click();
    // This click ticks the box, which was unticked when the page was built. JPEG cannot stay, so
    // the page moves the selection and its button together; the next click on the box makes JPEG
    // available again.
    page->form().chAlpha->click();
    EXPECT_TRUE(b.rbDeflate->isChecked());
    EXPECT_EQ(o->m_Compression, 8);
    EXPECT_FALSE(b.rbJPEG->isEnabled());
    page->form().chAlpha->click();
    EXPECT_TRUE(b.rbJPEG->isEnabled());

    b.rbIntel->click();
    EXPECT_EQ(o->m_ByteOrder, 0x4949);

    // Transparency under any other compression keeps it.
    b.rbLZW->click();
    page->form().chAlpha->click();
    EXPECT_TRUE(b.rbLZW->isChecked());
    EXPECT_EQ(o->m_Compression, 5);
}

TEST_F(TiffSaveOptions, SettingsStoredOnDestruction)
{
    {
        // The scope ends the life of the options, and the settings are written at that point. The
        // image is large enough for strips, so the stored division can be told from 0.
        const auto o = options(2, -1, 3000, 2000, true, kAllContent);
        pageOf(*o)->buttons().rbMotorola->click();
        // Transparency is dropped before JPEG is selected, because JPEG is offered only without
        // it.
        o->setUsedAlpha(false);
        o->selectJpeg();
    }
    // The fallbacks in these reads differ from the expected values, so a key that was not written
    // fails its check. UsedLayers must likewise have been written as false, though nothing in the
    // scope above sets it.
    EXPECT_EQ(group().value(QStringLiteral("Compression"), 0).toInt(), 7);
    EXPECT_EQ(group().value(QStringLiteral("Format"), 0).toInt(), 0x4D4D);
    EXPECT_EQ(group().value(QStringLiteral("RowsPerStrip"), 0).toUInt(), 16u);
    EXPECT_EQ(group().value(QStringLiteral("Division"), -1).toInt(), 1);
    EXPECT_FALSE(group().value(QStringLiteral("UsedAlpha"), true).toBool());
    EXPECT_FALSE(group().value(QStringLiteral("UsedLayers"), true).toBool());
}

// A stored choice selects its button, and the button's slot keeps the
// stored code; a page built with JPEG stored rounds the strip height twice.
TEST_F(TiffSaveOptions, StoredChoicesSelectTheirButtons)
{
    using Pick = QRadioButton* SaveOptionsTiff::Buttons::*;
    // The button is given as a pointer to a member of Buttons, because the page with the real
    // buttons does not exist until the loop has built the options.
    const struct {
        const char* key;
        int stored;
        Pick button;
        int compression, planar;
    } cases[] = {
        {"Compression", 1, &SaveOptionsTiff::Buttons::rbNone, 1, 1},
        {"Compression", 5, &SaveOptionsTiff::Buttons::rbLZW, 5, 1},
        {"Compression", 8, &SaveOptionsTiff::Buttons::rbDeflate, 8, 1},
        {"Compression", 32773, &SaveOptionsTiff::Buttons::rbPackBits, 32773, 1},
        {"Compression", 7, &SaveOptionsTiff::Buttons::rbJPEG, 7, 1},
        {"Planar", 2, &SaveOptionsTiff::Buttons::rbPlanar, 1, 2},
        {"Planar", 1, &SaveOptionsTiff::Buttons::rbContiguous, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        group().remove(QString());
        // With transparency in the source and kept, the stored JPEG would be refused; storing
        // false lets all five compressions be tested on the same source.
        group().setValue(QStringLiteral("UsedAlpha"), false);
        group().setValue(QLatin1String(c.key), c.stored);
        const auto o = options(2, -1, 10, 10, true, kAllContent);
        const auto& b = pageOf(*o)->buttons();
        EXPECT_TRUE((b.*c.button)->isChecked());
        EXPECT_EQ(o->m_Compression, c.compression);
        EXPECT_EQ(o->m_Planar, c.planar);
        EXPECT_EQ(pageOf(*o)->form().quality->isEnabled(), c.compression == 7);
    }
    // Budget 7 rows: the first rounding gives 7, the second 16.
    group().setValue(QStringLiteral("Compression"), 7);
    const auto wide = options(2, -1, 1100000, 10, true);
    EXPECT_EQ(wide->m_RowsPerStrip, 16u);
}

// Each compression button, in an order where the previous choice would
// linger, reaches the file as libtiff's tiffinfo reads it.
TEST_F(TiffSaveOptions, TheChosenButtonsReachTheFile)
{
    // Hides the fixture's signature format, because this test writes real files and needs the TIFF
    // format itself.
    FileFormatTiff format;
    const PixelPlane plane(0x1C, -1, {24, 20});
    SaveOptionsRef ref = format.CreateSaveOptionsWithPage(2, -1, plane.size(), 0, 0, QString());
    auto* o = static_cast<FileSaveOptionsTiff*>(ref.data());
    SaveOptionsTiff* page = pageOf(*o);
    ASSERT_NE(page, nullptr);
    const auto& b = page->buttons();
    // The steps run on one page and build on each other. After separate planes with Deflate, JPEG
    // must force a single plane, and LZW must still have it, since leaving JPEG does not restore
    // the planar choice. The strings are the words tiffinfo prints.
    const struct {
        std::vector<QRadioButton*> clicks;
        const char* scheme;
        const char* planar;
    } steps[] = {
        {{b.rbPackBits}, "PackBits", "single image plane"},
        {{b.rbPlanar, b.rbDeflate}, "AdobeDeflate", "separate image planes"},
        {{b.rbJPEG}, "JPEG", "single image plane"},
        {{b.rbLZW}, "LZW", "single image plane"},
        {{b.rbPlanar, b.rbNone}, "None", "separate image planes"},
    };
    QTemporaryDir dir;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.scheme);
        for (QRadioButton* r : s.clicks)
            r->click();
        EXPECT_EQ(page->form().quality->isEnabled(), b.rbJPEG->isChecked());
        const QString path = dir.filePath(QStringLiteral("page.tif"));
        // The same file name serves each step, so the file is truncated to keep a longer earlier
        // result from leaving its end behind.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Plane and device are set on the options before each save, as Save takes both its pixels
        // and its target from there.
        o->m_Plane = plane;
        o->m_pDevice = &file;
        ASSERT_TRUE(format.Save(o, nullptr)) << format.m_LastError.toStdString();
        // The file is a local of this round while the options live on, so the pointer is cleared
        // before it would dangle. Closing then flushes the data for the other process to read.
        o->m_pDevice = nullptr;
        file.close();
        QProcess info;
        info.start(QStringLiteral("tiffinfo"), {path});
        // Fails as well when tiffinfo cannot be started, so the tool has to be installed and found
        // on the path. The wait is at most one minute.
        ASSERT_TRUE(info.waitForFinished(60000));
        const QString text = QString::fromLatin1(info.readAllStandardOutput());
        // The line break is part of the search, so the scheme name must match to the end of its
        // line and not merely begin it.
        EXPECT_TRUE(text.contains(QStringLiteral("Compression Scheme: ") + QLatin1String(s.scheme) + '\n'))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Planar Configuration: ") + QLatin1String(s.planar)))
            << text.toStdString();
    }
}

// A JPEG frame holds 65535 rows or columns; one more needs strips or tiles.
TEST_F(TiffSaveOptions, JpegFrameLimitIsInclusive)
{
    // These images have about 655,000 pixels and would be a single strip by size, so the step from
    // 65535 to 65536 alone changes the division. Too many rows can be split into strips; too many
    // columns need tiles, since a strip is as wide as the image.
    const struct {
        std::uint32_t width, height;
        int division;
    } cases[] = {{10, 65535, 0}, {10, 65536, 1}, {65535, 10, 0}, {65536, 10, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const auto o = options(1, -1, c.width, c.height);
        o->selectJpeg();
        EXPECT_EQ(o->m_Division, c.division);
    }
}

} // namespace
