// Save options read their settings when built and store them when
// destroyed; their pages tick, warn and signal from the three bit sets.

#include "TestFormats.h"

#include "app/OrvikApplication.h"
#include "fileformats/native/FileFormatOrvik.h"
#include "fileformats/options/FileSaveOptionsTiff.h"
#include "fileformats/pdf/FileFormatPDF.h"
#include "fileformats/svg/FileFormatSVG.h"
#include "fileformats/ui/FileDialogs.h"
#include "fileformats/ui/SaveOptionsPages.h"
#include "gui/widgets/Param.h"

#include <QCheckBox>
#include <QSignalSpy>

#include <functional>

#include <gtest/gtest.h>

namespace {

using namespace Orvik::Document::FileFormat;

// Opens a group of the same application store that the options classes read and write, so a test
// can prepare a value before building options and inspect it after they are destroyed. The handle
// is returned by value, and callers either use it at once or keep it for several reads.
Orvik::SettingsGroupRW optionsGroup(const QString& path)
{
    return OrvikApplication::instance()->settingsGroup(path);
}

// Gives each test an emptied FileOptions tree and one format object to pass to the options. The
// tests hand over the same PNG signature format whichever options class they build, so what
// differs between classes comes from the class and the arguments, not from the format.
class SaveOptionsPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the bodies may use the
        // application's settings without checking again.
        ASSERT_NE(OrvikApplication::instance(), nullptr);
        // Runs before each test body, so the registration has to tolerate being repeated within
        // one process.
        registerFileFormatUi();
        // Options write their settings when destroyed, so values left by one test would otherwise
        // be read as stored choices by the next. Clearing the parent group covers the subgroups of
        // the single formats too.
        optionsGroup(QStringLiteral("FileOptions")).remove(QString());
    }
    // A fixture member is destroyed after the test body's locals, so the address handed to the
    // options stays valid until their destructors have run.
    FileFormatsTest::SignatureFormat png{FormatPNG, "X"};
};

// Nothing stored yet: every key answers the default of the settings table.
TEST_F(SaveOptionsPages, FreshSettingsGiveTheTableDefaults)
{
    // The arguments after the format are the colour model, the sample type, the feature bits
    // present in the source, the bits already lost, a string, and whether to build the page.
    // Passing false at the end tests the settings without any widget.
    const FileSaveOptionsJpeg jpeg(&png, 2, -1, 0, 0, QString(), false);
    EXPECT_EQ(jpeg.m_Quality, 90);
    const FileSaveOptionsPNG pngOptions(&png, 2, -1, 0, 0, QString(), false);
    EXPECT_FALSE(pngOptions.m_Interlaced);
    EXPECT_TRUE(pngOptions.m_Resolution);
    EXPECT_EQ(pngOptions.m_Compression, 6);
    const FileSaveOptionsWebp webp(&png, 2, -1, 0, 0, QString(), false);
    EXPECT_FALSE(webp.m_Lossless);
    EXPECT_EQ(webp.m_Quality, 75);
    // Grey (model 1) is used because a colour model forces m_Compress to false, which would hide
    // the default this line is meant to show.
    const FileSaveOptionsBMP bmp(&png, 1, -1, 0, 0, QString(), false);
    EXPECT_FALSE(bmp.m_Compress || bmp.m_Flipped);
    const FileSaveOptionsTGA tga(&png, 1, -1, 0, 0, QString(), false);
    EXPECT_FALSE(tga.m_Compress || tga.m_Flipped || tga.m_Packed);
    // The used bits: the "Used..." keys default to true, beside each class's fixed bits.
    const FileSaveOptionsPSD psd(&png, 2, -1, 0, 0, QString(), 1, false);
    const FileSaveOptionsOrvik native(&png, 2, -1, 0, 0, QString(), false);
    // The source bits are 0 in each of these objects, so the expected values show that the used
    // bits come from settings and class alone. For example 0x18 is profile 0x8 plus Exif 0x10, and
    // PSD's 0x25C is 0x200 + 0x40 + 0x10 + 0x8 + 0x4.
    const struct {
        const char* name;
        const FileSaveOptionsBase* options;
        int bits;
    } used[] = {
        {"JPEG", &jpeg, 0x18}, {"PNG", &pngOptions, 0xC}, {"WebP", &webp, 0x1C},  {"BMP", &bmp, 0x4},
        {"TGA", &tga, 0x4},    {"PSD", &psd, 0x25C},      {"native", &native, 0xE5C},
    };
    for (const auto& u : used)
        EXPECT_EQ(u.options->m_UsedFeatures, u.bits) << u.name;
}

TEST_F(SaveOptionsPages, StoredValuesAreBroughtIntoRange)
{
    // One stored value and the field value it must produce. The lower ends differ: a JPEG quality
    // of -5 is read as 100, while a PNG compression of -3 is read as 0.
    struct Case {
        const char* group;
        const char* key;
        QVariant stored;
        int read;
    };
    const Case cases[] = {
        {"FileOptions/Jpeg", "Quality", 150, 100}, {"FileOptions/Jpeg", "Quality", -5, 100},
        {"FileOptions/Jpeg", "Quality", 40, 40},   {"FileOptions/Webp", "Quality", 150, 100},
        {"FileOptions/PNG", "Compression", 12, 9}, {"FileOptions/PNG", "Compression", -3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " " + std::to_string(c.stored.toInt()));
        // Has to come before the options are built, because the constructor does the reading. Each
        // case writes its key anew, since the temporary of the case before stored its corrected
        // value on destruction: after 150 the store holds 100.
        optionsGroup(QLatin1String(c.group)).setValue(QLatin1String(c.key), c.stored);
        int read = -1;
        // The end of the group name selects the class to build. The temporary lives until the end
        // of its statement, long enough to copy the field out.
        if (QLatin1String(c.group).endsWith(QLatin1String("Jpeg")))
            read = FileSaveOptionsJpeg(&png, 2, -1, 0, 0, QString(), false).m_Quality;
        else if (QLatin1String(c.group).endsWith(QLatin1String("Webp")))
            read = FileSaveOptionsWebp(&png, 2, -1, 0, 0, QString(), false).m_Quality;
        else
            read = FileSaveOptionsPNG(&png, 2, -1, 0, 0, QString(), false).m_Compression;
        EXPECT_EQ(read, c.read);
    }
}

TEST_F(SaveOptionsPages, ChoicesAreStoredWhateverBecomesOfTheSave)
{
    {
        // The source has a profile (0x8), so the profile box is live and can be clicked. The inner
        // scope matters: the choice reaches the store when the reference goes out of scope, with
        // no save taking place.
        SaveOptionsRef options(new FileSaveOptionsPNG(&png, 2, -1, 0x8, 0, QString(), true));
        // The base part of the options names the parent group, although PNG's own choices are
        // found under FileOptions/PNG below.
        EXPECT_EQ(options->m_SettingsGroup, QStringLiteral("FileOptions"));
        auto* page = dynamic_cast<SaveOptionsPNG*>(options->page());
        ASSERT_NE(page, nullptr);
        page->form().chProfile->click(); // untick, then the window is cancelled
    }
    EXPECT_FALSE(optionsGroup(QStringLiteral("FileOptions/PNG")).value(QStringLiteral("UsedProfile")).toBool());
    // A source without transparency leaves the stored choice as it was.
    optionsGroup(QStringLiteral("FileOptions/PNG")).setValue(QStringLiteral("UsedAlpha"), false);
    { FileSaveOptionsPNG untouched(&png, 2, -1, 0, 0, QString(), true); }
    // The fallback is the opposite of the expected value, so a key that vanished would fail the
    // check instead of passing as false. The reads further down use the same device.
    EXPECT_FALSE(optionsGroup(QStringLiteral("FileOptions/PNG")).value(QStringLiteral("UsedAlpha"), true).toBool());
    // Colour sources cannot be RLE-compressed as BMP: the stored choice becomes false.
    optionsGroup(QStringLiteral("FileOptions/BMP")).setValue(QStringLiteral("Compress"), true);
    { FileSaveOptionsBMP rgb(&png, 2, -1, 0, 0, QString(), false); }
    EXPECT_FALSE(optionsGroup(QStringLiteral("FileOptions/BMP")).value(QStringLiteral("Compress")).toBool());
    // Each choice under its own key.
    {
        // Grey again, because a colour BMP would turn the compression choice back to false. The
        // fields are set directly, without a page, and both objects write to their own groups when
        // this scope closes.
        FileSaveOptionsBMP grey(&png, 1, -1, 0, 0, QString(), false);
        grey.m_Compress = true;
        grey.m_Flipped = false;
        FileSaveOptionsPNG pngOptions(&png, 2, -1, 0, 0, QString(), false);
        pngOptions.m_Interlaced = true;
        pngOptions.m_Resolution = false;
    }
    // Read after the scope above has closed; before that the store would not yet hold the values
    // set on the two objects.
    const auto bmpGroup = optionsGroup(QStringLiteral("FileOptions/BMP"));
    EXPECT_TRUE(bmpGroup.value(QStringLiteral("Compress"), false).toBool());
    EXPECT_FALSE(bmpGroup.value(QStringLiteral("Flipped"), true).toBool());
    const auto pngGroup = optionsGroup(QStringLiteral("FileOptions/PNG"));
    EXPECT_TRUE(pngGroup.value(QStringLiteral("Interlaced"), false).toBool());
    EXPECT_FALSE(pngGroup.value(QStringLiteral("Resolution"), true).toBool());
    {
        // Flipped is given the opposite value of its two neighbours, so writing it under either
        // neighbour's key, or the reverse, would show in the reads below.
        FileSaveOptionsTGA tga(&png, 2, -1, 0, 0, QString(), false);
        tga.m_Compress = false;
        tga.m_Flipped = true;
        tga.m_Packed = false;
    }
    const auto tgaGroup = optionsGroup(QStringLiteral("FileOptions/TGA"));
    EXPECT_FALSE(tgaGroup.value(QStringLiteral("Compress"), true).toBool());
    EXPECT_TRUE(tgaGroup.value(QStringLiteral("Flipped"), false).toBool());
    EXPECT_FALSE(tgaGroup.value(QStringLiteral("Packed"), true).toBool());
}

TEST_F(SaveOptionsPages, ContentBoxesFollowTheThreeBitSets)
{
    // Must precede construction, because the used bits are taken from the store there. It leaves
    // the profile present in the source but not kept, which is the state that raises a warning.
    optionsGroup(QStringLiteral("FileOptions/PNG")).setValue(QStringLiteral("UsedProfile"), false);
    // Source: transparency and a profile; used: transparency only.
    SaveOptionsRef options(new FileSaveOptionsPNG(&png, 2, -1, 0xC, 0, QString(), true));
    // page() gives a general object pointer; the cast reaches the PNG form and yields null if a
    // different page was built, which the assertion catches before the form is used.
    auto* page = dynamic_cast<SaveOptionsPNG*>(options->page());
    ASSERT_NE(page, nullptr);
    const auto& form = page->form();
    // The lost bits are numbered differently from the feature bits: the unkept profile is feature
    // 0x8 but lost bit 0x4. That 0x4 is also the feature bit of transparency, so the two sets must
    // not be compared directly.
    EXPECT_EQ(options->m_LostFeatures, 0x4);
    EXPECT_TRUE(form.chAlpha->isEnabled() && form.chAlpha->isChecked() && form.chAlpha->icon().isNull());
    EXPECT_TRUE(form.chProfile->isEnabled() && !form.chProfile->isChecked() && !form.chProfile->icon().isNull());

    // The spy is attached after the page has been built, so it counts the clicks alone and not
    // anything emitted while the boxes were first filled.
    QSignalSpy attention(page, SIGNAL(Attention(int)));
    form.chAlpha->click();
    form.chProfile->click();
    ASSERT_EQ(attention.count(), 2);
    // Unticking transparency adds its lost bit 0x2 to the profile's 0x4, giving 0x6. Ticking the
    // profile then removes 0x4 and leaves 0x2, so the signal carries the whole lost set and not
    // just the bit that changed.
    EXPECT_EQ(attention.at(0).at(0).toInt(), 0x6);
    EXPECT_EQ(attention.at(1).at(0).toInt(), 0x2);
    EXPECT_FALSE(form.chAlpha->icon().isNull());
    EXPECT_TRUE(form.chProfile->icon().isNull());
    // The used bits now read the other way round from the start: profile 0x8 kept, transparency
    // 0x4 dropped. The mask leaves out bits that have no box in this test.
    EXPECT_EQ(options->m_UsedFeatures & 0xC, 0x8);

    page->setProfileName(QStringLiteral("N"));
    EXPECT_EQ(form.chProfile->text(), QStringLiteral("Profile: 'N'"));
}

TEST_F(SaveOptionsPages, BmpCompressionAndFlippedRowsExcludeEachOther)
{
    // Grey is needed for the compression box to be enabled, and the exclusion can be clicked
    // through only then.
    SaveOptionsRef options(new FileSaveOptionsBMP(&png, 1, -1, 0, 0, QString(), true));
    auto* bmp = static_cast<FileSaveOptionsBMP*>(options.data());
    auto* page = dynamic_cast<SaveOptionsBMP*>(options->page());
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->form().chCompress->isEnabled());
    // Starting from both choices off, flipping is turned on first so that ticking compression has
    // something to clear. The later click on the flip box checks the same rule in the other
    // direction.
    page->form().chFlip->click();
    page->form().chCompress->click();
    EXPECT_TRUE(bmp->m_Compress);
    EXPECT_FALSE(bmp->m_Flipped);
    EXPECT_FALSE(page->form().chFlip->isChecked());
    page->form().chFlip->click();
    EXPECT_TRUE(bmp->m_Flipped);
    EXPECT_FALSE(bmp->m_Compress);
    // Transparency is kept by default, but this source has none, so the depth is the grey 8 bits
    // and not the 32 that come with transparency.
    EXPECT_EQ(bmp->m_BitsPerPixel, 8);
}

// The TGA page: Packed only for RGB, and only while Transparency is off,
// the stored choice surviving a tick of Transparency; the other boxes
// store their value.
TEST_F(SaveOptionsPages, TgaPackedFollowsTheModelAndTransparency)
{
    // The column gives the state of the Packed box as the page first shows it. The checks after
    // Transparency has been switched on and off again are the same for the three models.
    struct Case {
        int model;
        bool enabled;
    } cases[] = {{2, true}, {1, false}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        // The options of the previous round stored Packed as false and Compress and Flipped as
        // true on destruction. Without this the clicks at the end of the loop would start from the
        // wrong side.
        optionsGroup(QStringLiteral("FileOptions/TGA")).remove(QString());
        optionsGroup(QStringLiteral("FileOptions/TGA")).setValue(QStringLiteral("Packed"), true);
        optionsGroup(QStringLiteral("FileOptions/TGA")).setValue(QStringLiteral("UsedAlpha"), false);
        // Source with transparency, so its box is live.
        SaveOptionsRef options(new FileSaveOptionsTGA(&png, c.model, -1, FeatureAlpha, 0, QString(), true));
        auto* tga = static_cast<FileSaveOptionsTGA*>(options.data());
        auto* page = dynamic_cast<SaveOptionsTGA*>(options->page());
        ASSERT_NE(page, nullptr);
        const auto& form = page->form();
        // The field holds the stored choice for grey and CMYK too, where the box is disabled and
        // unticked. Box and field therefore may differ, and the box alone must not be taken for
        // the stored value.
        ASSERT_TRUE(tga->m_Packed);
        EXPECT_EQ(form.chPacked->isEnabled(), c.enabled);
        EXPECT_EQ(form.chPacked->isChecked(), c.enabled);
        ASSERT_TRUE(form.chAlpha->isEnabled());
        ASSERT_FALSE(form.chAlpha->isChecked());
        form.chAlpha->click(); // transparency on: no room for it in packed pixels
        EXPECT_TRUE(tga->keeps(FeatureAlpha));
        EXPECT_FALSE(form.chPacked->isEnabled());
        EXPECT_FALSE(form.chPacked->isChecked());
        // The page unticks the box itself when transparency comes on, and that must not count as a
        // choice of the user. If it reached the field, there would be nothing to restore when
        // transparency goes off.
        EXPECT_TRUE(tga->m_Packed);
        form.chAlpha->click(); // off again: the box comes back as stored, for grey too
        EXPECT_TRUE(form.chPacked->isEnabled());
        EXPECT_TRUE(form.chPacked->isChecked());
        // A real click while the box is enabled does change the field, and the following round
        // trip through Transparency shows that the new value, not the first one, is restored.
        form.chPacked->click();
        EXPECT_FALSE(tga->m_Packed);
        form.chAlpha->click();
        form.chAlpha->click(); // back as stored: unticked now
        EXPECT_TRUE(form.chPacked->isEnabled());
        EXPECT_FALSE(form.chPacked->isChecked());
        // Both fields start from their default false because the group was emptied, so a single
        // click each must give true.
        form.chCompress->click();
        form.chFlip->click();
        EXPECT_TRUE(tga->m_Compress);
        EXPECT_TRUE(tga->m_Flipped); // independent of compression, unlike BMP
    }
}

// The save dialog asks the formats themselves: a page only when asked, and
// only where the format has options (SVG has none).
TEST_F(SaveOptionsPages, FormatsGiveTheirPageOnlyWhenAsked)
{
    // The formats are locals declared ahead of the loop, so they outlive the options they create.
    FileFormatOrvik native;
    FileFormatPDF pdf;
    FileFormatSVG svg;
    const struct {
        FileFormatBase* format;
        bool hasPage;
    } rows[] = {{&native, true}, {&pdf, true}, {&svg, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.format->GetDefaultExtension());
        // The returned options are a temporary that lives to the end of the full expression, so
        // the page pointer is compared while its options still exist and is not kept. The options
        // themselves must be non-null even for SVG, where just the page is missing.
        EXPECT_EQ(r.format->CreateSaveOptions(2, -1, {10, 10}, 0, 0, QString())->page(), nullptr);
        EXPECT_EQ(r.format->CreateSaveOptionsWithPage(2, -1, {10, 10}, 0, 0, QString())->page() != nullptr,
                  r.hasPage);
    }
}

// The WebP page: the quality row is off while Lossless is ticked; quality
// changes are stored, at most 100.
TEST_F(SaveOptionsPages, WebpQualityRowFollowsLossless)
{
    // The key in the store is spelled "Lostless" while the field is m_Lossless. The default is
    // false, so the assertion on the field below holds only if the constructor reads exactly this
    // spelling; renaming the key would drop choices already stored.
    optionsGroup(QStringLiteral("FileOptions/Webp")).setValue(QStringLiteral("Lostless"), true);
    SaveOptionsRef options(new FileSaveOptionsWebp(&png, 2, -1, 0, 0, QString(), true));
    auto* webp = static_cast<FileSaveOptionsWebp*>(options.data());
    auto* page = dynamic_cast<SaveOptionsWebp*>(options->page());
    ASSERT_NE(page, nullptr);
    const auto& form = page->form();
    ASSERT_TRUE(webp->m_Lossless);
    EXPECT_TRUE(form.cbLossless->isChecked());
    EXPECT_FALSE(form.quality->isEnabled());
    form.cbLossless->click();
    EXPECT_FALSE(webp->m_Lossless);
    EXPECT_TRUE(form.quality->isEnabled());
    // The row is set after Lossless has been unticked and the row has become active, as a user
    // would have to do it.
    form.quality->setValue(40);
    EXPECT_EQ(webp->m_Quality, 40);
    form.cbLossless->click();
    EXPECT_TRUE(webp->m_Lossless);
    EXPECT_FALSE(form.quality->isEnabled());
}

// Every content box of every page, as the pages' table gives them: absent
// from the source, the box is off and unticked; present and kept, it is
// ticked without warning, and each click moves its one used and lost bit,
// the warning icon and Attention together.
TEST_F(SaveOptionsPages, EveryContentBoxMovesItsOwnBits)
{
    using Make = std::function<FileSaveOptionsBase*(std::uint32_t source)>;
    // Each factory makes options with a page for the given source bits and returns a bare pointer;
    // the loop below puts it into a SaveOptionsRef at once, which takes it over. Model and sample
    // type are fixed, so the source bits are the single thing that varies.
    const Make native = [&](std::uint32_t s) {
        return new FileSaveOptionsOrvik(&png, 2, -1, s, 0, QString(), true);
    };
    const Make bmp = [&](std::uint32_t s) {
        return new FileSaveOptionsBMP(&png, 2, -1, s, 0, QString(), true);
    };
    const Make jpeg = [&](std::uint32_t s) {
        return new FileSaveOptionsJpeg(&png, 2, -1, s, 0, QString(), true);
    };
    const Make pngPage = [&](std::uint32_t s) {
        return new FileSaveOptionsPNG(&png, 2, -1, s, 0, QString(), true);
    };
    // PSD takes one more argument before the page flag, and TIFF below takes the image size before
    // the source bits; the common factory signature hides these differences from the table.
    const Make psd = [&](std::uint32_t s) {
        return new FileSaveOptionsPSD(&png, 2, -1, s, 0, QString(), 1, true);
    };
    const Make webp = [&](std::uint32_t s) {
        return new FileSaveOptionsWebp(&png, 2, -1, s, 0, QString(), true);
    };
    const Make tga = [&](std::uint32_t s) {
        return new FileSaveOptionsTGA(&png, 2, -1, s, 0, QString(), true);
    };
    const Make tiff = [&](std::uint32_t s) {
        return new FileSaveOptionsTiff(&png, 2, -1, 10, 10, s, 0, QString(), true);
    };
    // One row for each content box, found by its object name, with its feature bit and the lost
    // bit it must move. Transparency, profile and Exif have lost bits at half their feature value
    // (0x8 gives 0x4), while layers and paths use the same number in both sets. The WebP page
    // names its boxes with the prefix cb.
    const struct {
        const char* page;
        const Make* make;
        const char* box;
        std::uint32_t feature, lost;
    } rows[] = {
        {"native", &native, "chProfile", 0x8, 0x4}, {"native", &native, "chExif", 0x10, 0x8},
        {"BMP", &bmp, "chAlpha", 0x4, 0x2},         {"JPEG", &jpeg, "chProfile", 0x8, 0x4},
        {"JPEG", &jpeg, "chExif", 0x10, 0x8},       {"PNG", &pngPage, "chAlpha", 0x4, 0x2},
        {"PNG", &pngPage, "chProfile", 0x8, 0x4},   {"PSD", &psd, "chAlpha", 0x4, 0x2},
        {"PSD", &psd, "chProfile", 0x8, 0x4},       {"PSD", &psd, "chExif", 0x10, 0x8},
        {"PSD", &psd, "chLayers", 0x40, 0x40},      {"PSD", &psd, "chDocPath", 0x200, 0x200},
        {"WebP", &webp, "cbIcc", 0x8, 0x4},         {"WebP", &webp, "cbExif", 0x10, 0x8},
        {"TGA", &tga, "chAlpha", 0x4, 0x2},         {"TIFF", &tiff, "chAlpha", 0x4, 0x2},
        {"TIFF", &tiff, "chProfile", 0x8, 0x4},     {"TIFF", &tiff, "chExif", 0x10, 0x8},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.page) + " " + r.box);
        {
            // With no source features the box is off even though the used bits default to kept:
            // the box shows source and choice together. The scope ends before the second options
            // object is built, so the two do not overlap.
            SaveOptionsRef absent((*r.make)(0));
            auto* box = absent->page()->findChild<QCheckBox*>(QLatin1String(r.box));
            ASSERT_NE(box, nullptr);
            EXPECT_FALSE(box->isEnabled());
            EXPECT_FALSE(box->isChecked());
        }
        // The source has exactly the one feature of this row, so the complete set of lost bits can
        // be compared with r.lost and a click that touched another bit would show.
        SaveOptionsRef options((*r.make)(r.feature));
        // A plain widget pointer is enough here, because the SIGNAL text is looked up by name in
        // the page's meta-object at run time.
        QWidget* page = qobject_cast<QWidget*>(options->page());
        auto* box = page->findChild<QCheckBox*>(QLatin1String(r.box));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isEnabled());
        EXPECT_TRUE(box->isChecked());
        EXPECT_TRUE(box->icon().isNull());
        EXPECT_EQ(options->m_LostFeatures, 0);
        QSignalSpy attention(page, SIGNAL(Attention(int)));
        box->click();
        // Masked, because the used set also holds default bits for features this source does not
        // have. The lost set needs no mask.
        EXPECT_EQ(std::uint32_t(options->m_UsedFeatures) & r.feature, 0u);
        EXPECT_EQ(std::uint32_t(options->m_LostFeatures), r.lost);
        EXPECT_FALSE(box->icon().isNull());
        box->click();
        EXPECT_EQ(std::uint32_t(options->m_UsedFeatures) & r.feature, r.feature);
        EXPECT_EQ(options->m_LostFeatures, 0);
        EXPECT_TRUE(box->icon().isNull());
        // One signal for each click: the first carries the lost bit, the second 0 after the box
        // has been ticked again.
        ASSERT_EQ(attention.count(), 2);
        EXPECT_EQ(std::uint32_t(attention.at(0).at(0).toInt()), r.lost);
        EXPECT_EQ(attention.at(1).at(0).toInt(), 0);
    }
}

// The format's own controls show the stored choices, with the ranges the
// pages give their rows, and hand edits back to the field they show.
TEST_F(SaveOptionsPages, OwnControlsShowAndStoreTheirFields)
{
    // The stored values differ from the defaults, such as quality 40 against 90 for JPEG and 75
    // for WebP, so a page that ignored the store would be noticed.
    const struct {
        const char* group;
        const char* key;
        QVariant stored;
    } stored[] = {
        {"FileOptions/Jpeg", "Quality", 40},     {"FileOptions/PNG", "Compression", 3},
        {"FileOptions/PNG", "Interlaced", true}, {"FileOptions/PNG", "Resolution", false},
        {"FileOptions/Webp", "Quality", 40},     {"FileOptions/Tiff", "Quality", 40},
        {"FileOptions/BMP", "Compress", true},   {"FileOptions/BMP", "Flipped", true},
        {"FileOptions/TGA", "Compress", true},   {"FileOptions/TGA", "Flipped", true},
    };
    for (const auto& s : stored)
        optionsGroup(QLatin1String(s.group)).setValue(QLatin1String(s.key), s.stored);

    // The four options objects stay alive to the end of the test, because the table's functions
    // capture them by reference and the pages are used again below.
    SaveOptionsRef jpeg(new FileSaveOptionsJpeg(&png, 2, -1, 0, 0, QString(), true));
    SaveOptionsRef pngOptions(new FileSaveOptionsPNG(&png, 2, -1, 0, 0, QString(), true));
    SaveOptionsRef webp(new FileSaveOptionsWebp(&png, 2, -1, 0, 0, QString(), true));
    SaveOptionsRef tiff(new FileSaveOptionsTiff(&png, 2, -1, 10, 10, 0, 0, QString(), true));
    // Each row gives the range, the value first shown and a value to set by hand, with a function
    // that reads the matching field. The fields have different names and classes, so the function
    // hides the cast.
    const struct {
        const char* page;
        const SaveOptionsRef* options;
        int minimum, maximum, shown, edit;
        std::function<int()> field;
    } rows[] = {
        {"JPEG", &jpeg, 0, 100, 40, 80,
         [&] { return int(static_cast<FileSaveOptionsJpeg*>(jpeg.data())->m_Quality); }},
        {"PNG", &pngOptions, 0, 9, 3, 8,
         [&] { return int(static_cast<FileSaveOptionsPNG*>(pngOptions.data())->m_Compression); }},
        {"WebP", &webp, 0, 100, 40, 90,
         [&] { return int(static_cast<FileSaveOptionsWebp*>(webp.data())->m_Quality); }},
        {"TIFF", &tiff, 0, 100, 40, 100,
         [&] { return int(static_cast<FileSaveOptionsTiff*>(tiff.data())->m_Quality); }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.page);
        auto* page = dynamic_cast<SaveOptionsBaseWidget*>((*r.options)->page());
        ASSERT_NE(page, nullptr);
        // The pages share one value row called quality in the common form. On the PNG page the
        // same row carries the compression level, hence its range of 0 to 9.
        Orvik::GUI::Param* row = page->form().quality;
        EXPECT_EQ(row->minimum(), r.minimum);
        EXPECT_EQ(row->maximum(), r.maximum);
        EXPECT_EQ(row->value(), r.shown);
        row->setValue(r.edit);
        EXPECT_EQ(r.field(), r.edit);
    }

    auto* pngPage = dynamic_cast<SaveOptionsPNG*>(pngOptions->page());
    auto* p = static_cast<FileSaveOptionsPNG*>(pngOptions.data());
    EXPECT_TRUE(pngPage->form().chInterlaced->isChecked());
    EXPECT_FALSE(pngPage->form().chResolution->isChecked());
    pngPage->form().chResolution->click();
    EXPECT_TRUE(p->m_Resolution);
    // Interlaced was loaded as true and must still be true, so the click on Resolution changed its
    // own field alone.
    EXPECT_TRUE(p->m_Interlaced);

    // RLE is offered for grey BMP only.
    for (int model : {1, 2}) {
        // The order of the models matters. Colour options write Compress back as false, so if 2
        // came first the grey page would no longer find the stored true.
        SCOPED_TRACE(model);
        SaveOptionsRef bmp(new FileSaveOptionsBMP(&png, model, -1, 0, 0, QString(), true));
        const auto& form = dynamic_cast<SaveOptionsBMP*>(bmp->page())->form();
        EXPECT_EQ(form.chCompress->isEnabled(), model == 1);
        EXPECT_EQ(form.chCompress->isChecked(), model == 1);
        EXPECT_TRUE(form.chFlip->isChecked());
    }
    SaveOptionsRef tga(new FileSaveOptionsTGA(&png, 2, -1, 0, 0, QString(), true));
    const auto& tgaForm = dynamic_cast<SaveOptionsTGA*>(tga->page())->form();
    EXPECT_TRUE(tgaForm.chCompress->isChecked());
    EXPECT_TRUE(tgaForm.chFlip->isChecked());
}

// The BMP page's Transparency box picks the bits per pixel: 32 with it,
// else 8 for grey and 24 for colour.
TEST_F(SaveOptionsPages, BmpTransparencyPicksTheBitsPerPixel)
{
    // The depth expected once transparency is dropped; models 2 to 5 share the 24 bits of colour.
    const struct {
        int model, without;
    } cases[] = {{1, 8}, {2, 24}, {3, 24}, {4, 24}, {5, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        SaveOptionsRef options(new FileSaveOptionsBMP(&png, c.model, -1, FeatureAlpha, 0, QString(), true));
        auto* bmp = static_cast<FileSaveOptionsBMP*>(options.data());
        auto* page = dynamic_cast<SaveOptionsBMP*>(options->page());
        // Holds in each round because the two clicks below leave transparency kept, and that is
        // what the destructor stores for the next model.
        ASSERT_EQ(bmp->m_BitsPerPixel, 32);
        page->form().chAlpha->click();
        EXPECT_EQ(bmp->m_BitsPerPixel, c.without);
        page->form().chAlpha->click();
        EXPECT_EQ(bmp->m_BitsPerPixel, 32);
    }
    // A model the format does not write: no depth at all.
    const FileSaveOptionsBMP other(&png, 0, -1, FeatureAlpha, 0, QString(), false);
    // Source and settings both have transparency here, so the 32 bits of the other models would
    // apply if the colour model were not taken into account.
    EXPECT_EQ(other.m_BitsPerPixel, 0);
}

// Only a 16-bit source gives a 16-bit PNG, floating point saves 8 bits; PSD
// keeps the source's bits; the JPEG input is gray, CMYK or else RGB.
TEST_F(SaveOptionsPages, DepthAndColourSpaceFollowTheSource)
{
    // The three sample types stand for 8 bits, 16 bits and floating point. The last one separates
    // the formats: PNG falls to 8 bits while PSD keeps 32.
    for (const auto& [type, depth] : {std::pair{-1, 8}, std::pair{-2, 16}, std::pair{-3, 8}}) {
        const FileSaveOptionsPNG options(&png, 2, type, 0, 0, QString(), false);
        EXPECT_EQ(options.m_BitDepth, depth) << type;
        const FileSaveOptionsPSD psd(&png, 2, type, 0, 0, QString(), 1, false);
        EXPECT_EQ(psd.m_BitsPerSample, type == -1 ? 8 : type == -2 ? 16 : 32) << type;
    }
    // Models 1 and 3 have an input colour space of their own, 1 and 4. Models 4 and 5 share the
    // value 2 with model 2.
    for (const auto& [model, space] :
         {std::pair{1, 1}, std::pair{2, 2}, std::pair{3, 4}, std::pair{4, 2}, std::pair{5, 2}}) {
        const FileSaveOptionsJpeg options(&png, model, -1, 0, 0, QString(), false);
        EXPECT_EQ(options.m_ColorSpace, space) << model;
    }
}

// Each kept feature has its own lost bit; the colour model and sample type
// bits belong to no feature and stay as they were.
TEST_F(SaveOptionsPages, LostBitsFollowTheKeptFeatures)
{
    // Features and the lost bits they map to. No single shift covers the table: 0x4 goes to 0x2,
    // 0x40 stays 0x40, and 0x800 goes down to 0x10.
    const struct {
        std::uint32_t feature, lost;
    } pairs[] = {{0x4, 0x2},     {0x8, 0x4},     {0x10, 0x8},    {0x40, 0x40}, {0x80, 0x80},
                 {0x100, 0x100}, {0x200, 0x200}, {0x400, 0x400}, {0x800, 0x10}};
    // The two bits of 0x1800 are passed in as already lost and have no feature, so they start the
    // expected set. With the table added, sources becomes 0xFDC and allLost 0x1FDE.
    std::uint32_t sources = 0, allLost = 0x1800;
    for (const auto& p : pairs) {
        sources |= p.feature;
        allLost |= p.lost;
    }
    // The Radiance options keep nothing of their own.
    FileSaveOptionsHDR options(&png, 2, -3, sources, 0x1800, QString());
    EXPECT_EQ(std::uint32_t(options.updateLostFeatures()), allLost);
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.feature);
        // Keeping one feature must clear its own lost bit and no other. It is switched off again
        // afterwards, so the next row starts with nothing kept.
        options.setUsed(p.feature, true);
        EXPECT_EQ(std::uint32_t(options.updateLostFeatures()), allLost & ~p.lost);
        options.setUsed(p.feature, false);
        EXPECT_EQ(std::uint32_t(options.updateLostFeatures()), allLost);
    }
    // A feature the source lacks is never lost.
    FileSaveOptionsHDR plain(&png, 2, -3, 0, allLost, QString());
    // The object starts with all bits marked lost, yet the source has no features. The feature
    // bits are therefore worked out anew and cleared, while 0x1800 is carried over.
    EXPECT_EQ(std::uint32_t(plain.updateLostFeatures()), 0x1800u);
}

// Every choice a page can change comes back from the store when the next
// options are built, for either value.
TEST_F(SaveOptionsPages, EveryStoredChoiceComesBack)
{
    // Tests the used bits alone, without regard to the source, which is 0 throughout this test.
    const auto used = [](const FileSaveOptionsBase& o, std::uint32_t feature) {
        return (std::uint32_t(o.m_UsedFeatures) & feature) != 0;
    };
    // Two rounds over the same store: the second has to replace what the first left there, so a
    // value that is written once but not overwritten is caught too.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        // Neither 33 nor 66 is a default quality, so a value that came from the defaults cannot
        // pass.
        const int quality = on ? 33 : 66;
        {
            // The writers are destroyed at the closing brace, which is when their settings reach
            // the store. The options built after it have the same names but are new objects that
            // read those settings.
            FileSaveOptionsWebp webp(&png, 2, -1, 0, 0, QString(), false);
            webp.m_Lossless = on;
            webp.m_Quality = quality;
            webp.setUsed(FeatureExif, on);
            FileSaveOptionsJpeg jpeg(&png, 2, -1, 0, 0, QString(), false);
            jpeg.m_Quality = quality;
            jpeg.setUsed(FeatureProfile, on);
            FileSaveOptionsTGA tga(&png, 2, -1, 0, 0, QString(), false);
            tga.m_Compress = on;
            tga.m_Flipped = !on;
            tga.m_Packed = on;
            tga.setUsed(FeatureAlpha, on);
            FileSaveOptionsPNG pngOptions(&png, 2, -1, 0, 0, QString(), false);
            pngOptions.m_Compression = on ? 2 : 8;
            FileSaveOptionsPSD psd(&png, 2, -1, 0, 0, QString(), 1, false);
            psd.setUsed(FeaturePaths, on);
            // Layers get the opposite of paths, as Flipped does of its neighbours in TGA, so that
            // two choices stored under each other's key would be noticed.
            psd.setUsed(FeatureLayers, !on);
        }
        const FileSaveOptionsWebp webp(&png, 2, -1, 0, 0, QString(), false);
        EXPECT_EQ(webp.m_Lossless, on);
        EXPECT_EQ(webp.m_Quality, quality);
        EXPECT_EQ(used(webp, FeatureExif), on);
        const FileSaveOptionsJpeg jpeg(&png, 2, -1, 0, 0, QString(), false);
        EXPECT_EQ(jpeg.m_Quality, quality);
        EXPECT_EQ(used(jpeg, FeatureProfile), on);
        const FileSaveOptionsTGA tga(&png, 2, -1, 0, 0, QString(), false);
        EXPECT_EQ(tga.m_Compress, on);
        EXPECT_EQ(tga.m_Flipped, !on);
        EXPECT_EQ(tga.m_Packed, on);
        EXPECT_EQ(used(tga, FeatureAlpha), on);
        EXPECT_EQ(FileSaveOptionsPNG(&png, 2, -1, 0, 0, QString(), false).m_Compression, on ? 2 : 8);
        const FileSaveOptionsPSD psd(&png, 2, -1, 0, 0, QString(), 1, false);
        EXPECT_EQ(used(psd, FeaturePaths), on);
        EXPECT_EQ(used(psd, FeatureLayers), !on);
    }
}

// The pages' own boxes set their fields both ways, and the value rows reach
// both ends of their ranges.
TEST_F(SaveOptionsPages, OwnBoxesAndRowEndsReachTheOptions)
{
    // Built from an emptied store, so the pages begin with the defaults. The objects stay alive
    // for the whole test because the form references and the functions in the tables point into
    // them.
    SaveOptionsRef pngOptions(new FileSaveOptionsPNG(&png, 2, -1, 0, 0, QString(), true));
    SaveOptionsRef tgaOptions(new FileSaveOptionsTGA(&png, 2, -1, 0, 0, QString(), true));
    SaveOptionsRef webpOptions(new FileSaveOptionsWebp(&png, 2, -1, 0, 0, QString(), true));
    SaveOptionsRef jpegOptions(new FileSaveOptionsJpeg(&png, 2, -1, 0, 0, QString(), true));
    auto* p = static_cast<FileSaveOptionsPNG*>(pngOptions.data());
    auto* t = static_cast<FileSaveOptionsTGA*>(tgaOptions.data());
    auto* w = static_cast<FileSaveOptionsWebp*>(webpOptions.data());
    auto* j = static_cast<FileSaveOptionsJpeg*>(jpegOptions.data());
    const auto& pngForm = dynamic_cast<SaveOptionsPNG*>(p->page())->form();
    const auto& tgaForm = dynamic_cast<SaveOptionsTGA*>(t->page())->form();
    const auto& webpForm = dynamic_cast<SaveOptionsWebp*>(w->page())->form();
    const struct {
        const char* name;
        QCheckBox* box;
        std::function<bool()> field;
    } boxes[] = {
        {"PNG interlaced", pngForm.chInterlaced, [&] { return p->m_Interlaced; }},
        {"PNG resolution", pngForm.chResolution, [&] { return p->m_Resolution; }},
        {"TGA compress", tgaForm.chCompress, [&] { return t->m_Compress; }},
        {"TGA flip", tgaForm.chFlip, [&] { return t->m_Flipped; }},
        {"TGA packed", tgaForm.chPacked, [&] { return t->m_Packed; }},
        {"WebP lossless", webpForm.cbLossless, [&] { return w->m_Lossless; }},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.name);
        // Packed is enabled although the used bits keep transparency by default, because the
        // source has none. A disabled box would ignore click() and the comparison below would
        // prove nothing.
        ASSERT_TRUE(b.box && b.box->isEnabled());
        // Two clicks take the box through both states whatever its default is, and return it to
        // where it began. WebP's Lossless is thus off again before its quality row is used.
        for (int i = 0; i < 2; ++i) {
            b.box->click();
            EXPECT_EQ(b.field(), b.box->isChecked());
        }
    }
    const struct {
        const char* name;
        Orvik::GUI::Param* row;
        int top;
        std::function<int()> field;
    } rows[] = {
        {"JPEG", dynamic_cast<SaveOptionsJpeg*>(j->page())->form().quality, 100, [&] { return int(j->m_Quality); }},
        {"PNG", pngForm.quality, 9, [&] { return p->m_Compression; }},
        {"WebP", webpForm.quality, 100, [&] { return int(w->m_Quality); }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The first step leaves the default for the top (90 to 100 for JPEG), and the last climbs
        // from 0 to the top, so both ends are reached by a real change of value.
        for (const int v : {r.top, 0, r.top}) {
            r.row->setValue(v);
            EXPECT_EQ(r.field(), v);
        }
    }
}

} // namespace
