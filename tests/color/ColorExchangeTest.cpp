// Colour values: construction from pixels, conversion into pixel layouts
// and profiles (with the copy by channel id when there is no routine),
// comparison, settings round trips and drag and drop.

#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"
#include "color/ColorExchange.h"
#include "color/ProfileManager.h"

#include "ServiceTestSupport.h"

#include <QColor>
#include <QVariant>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

using namespace Orvik;
using namespace Orvik::CMM;
using namespace Orvik::DataStorage;
using namespace ServiceTest;

namespace {

// Leaves the profile unset, so conversions and comparisons fall back on the working RGB profile.
ColorExchange rgbValue(float r, float g, float b, float a)
{
    ColorExchange c(ColorSpace_RGB);
    c.values[0] = r;
    c.values[1] = g;
    c.values[2] = b;
    c.values[3] = a;
    return c;
}

// Compares as many leading values as the list has; later ones are not looked at.
void expectValues(const ColorExchange& c, std::vector<float> expected, float tolerance = 1e-6f)
{
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(c.values[i], expected[i], tolerance) << "value " << i;
}

// Names with a leading asterisk are asked from the profile manager, the same source the code under
// test uses, so pointers can be compared directly.
cProfile::ptr_t namedProfile(const char* name)
{
    return cManagerCMM_Profile::instance()->getProfile(QString::fromLatin1(name));
}

} // namespace

TEST(ColorExchange, ConstructionFromPixelsAndSpaces)
{
    // The entry {-1, 0} ends the list. Green and blue are missing from this layout and must come
    // out as 0; 51 / 255 is 0.2.
    const PixelFormat::Entry redAlpha[] = {{kChRed, kTypeUInt8}, {kChAlpha, kTypeUInt8}, {-1, 0}};
    const std::uint8_t pixel[2] = {51, 255};
    const ColorExchange red(PixelFormat(redAlpha), namedProfile("*sRGB"), pixel);
    EXPECT_EQ(red.colorSpace, ColorSpace_RGB);
    expectValues(red, {0.2f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(red.profile, namedProfile("*sRGB"));

    const std::uint16_t mask[2] = {0, 32768}; // Gray is absent: a mask value
    const PixelFormat::Entry maskEntries[] = {{kChSelection, kTypeUInt16}, {kChMask, kTypeUInt16}, {-1, 0}};
    const ColorExchange m(PixelFormat(maskEntries), namedProfile("*sRGB"), mask);
    EXPECT_EQ(m.colorSpace, ColorSpace_Unknown);
    EXPECT_EQ(m.extra, kChMask); // the lowest id of 13..17
    // The sRGB profile was passed in, but a channel value has no colour space to attach it to, so
    // it is dropped.
    EXPECT_FALSE(m.profile);
    // The value comes from the second word: the mask has a lower id than the selection, whatever
    // their order in the pixel.
    EXPECT_FLOAT_EQ(m.values[0], 32768.0f / 65535.0f);
    EXPECT_EQ(m.values[1], 1.0f);

    // A fresh CMYK colour is black made of K alone, and fully transparent.
    expectValues(ColorExchange(ColorSpace_CMYK), {0, 0, 0, 1, 0}); // black 1.0, alpha 0
    // Lab is stored scaled to 0..1: L / 100 and (a + 128) / 255. So 50 gives 0.5, -128 gives 0 and
    // 127 gives 1.
    const ColorExchange lab(50.0f, -128.0f, 127.0f);
    EXPECT_EQ(lab.colorSpace, ColorSpace_LAB);
    EXPECT_FLOAT_EQ(lab.values[0], 0.5f);
    EXPECT_FLOAT_EQ(lab.values[1], 0.0f);
    EXPECT_FLOAT_EQ(lab.values[2], 1.0f);
    const ColorExchange fromQt(QColor::fromRgbF(0.25, 0.5, 0.75, 0.5));
    expectValues(fromQt, {0.25f, 0.5f, 0.75f, 0.5f}, 1e-4f); // QColor keeps 16 bits

    ColorExchange a = red, b = lab;
    // The swap has to exchange the profile pointers without taking or losing a reference. The
    // temporary from namedProfile is counted in both readings, so it cancels out.
    const int refs = namedProfile("*sRGB")->refCount();
    a.swap(b);
    EXPECT_EQ(a.colorSpace, ColorSpace_LAB);
    EXPECT_EQ(b.profile, namedProfile("*sRGB"));
    EXPECT_FLOAT_EQ(b.values[0], 0.2f);
    EXPECT_EQ(namedProfile("*sRGB")->refCount(), refs);
    const QVariant v = QVariant::fromValue(red);
    EXPECT_TRUE(v.value<ColorExchange>().isEqual(red, false));
}

TEST(ColorExchange, PixelsWithoutARoutineCopyByChannelId)
{
    const ColorExchange c = rgbValue(0.2f, 0.4f, 0.6f, 1.0f);
    // Maps a list of channel ids to the bytes expected for c: 0.2, 0.4 and 0.6 become 51, 102 and
    // 153. The mask in the second case is absent from the value and is filled with full scale,
    // while the absent cyan in the third gets 0.
    struct Case {
        std::vector<int> ids;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {{kChBlue, kChGreen, kChRed, kChAlpha}, {153, 102, 51, 255}},
        {{kChRed, kChGreen, kChBlue, kChMask}, {51, 102, 153, 255}},
        {{kChRed, kChCyan, kChBlue}, {51, 0, 153}}, // a colour channel the value lacks
    };
    for (const Case& k : cases) {
        std::vector<std::uint8_t> out(k.ids.size(), 7);
        c.getValues(PixelFormat(k.ids, kTypeUInt8), {}, out.data(), XFormOptions());
        EXPECT_EQ(std::vector<int>(out.begin(), out.end()), k.expected);
    }
    // Out-of-range and NaN components saturate into integers.
    const ColorExchange wild = rgbValue(1.5f, -0.2f, std::numeric_limits<float>::quiet_NaN(), 0.9999f);
    std::uint16_t words[4];
    wild.getValues(PixelFormat(std::vector<int>{kChRed, kChGreen, kChBlue, kChAlpha}, kTypeUInt16), {}, words,
                   XFormOptions());
    EXPECT_EQ(std::vector<int>(words, words + 4), (std::vector<int>{65535, 0, 0, 65528}));
    // A double format receives nothing.
    double untouched[3] = {-1, -1, -1};
    c.getValues(PixelFormat(std::vector<int>{kChRed, kChGreen, kChBlue}, kTypeDouble), {}, untouched, XFormOptions());
    EXPECT_EQ(untouched[0], -1.0);

    // A channel value: into its channels, or beside gray at full alpha.
    ColorExchange alpha(ColorSpace_Unknown);
    alpha.extra = kChAlpha;
    alpha.values[0] = 0.5f;
    std::uint8_t aux[2] = {1, 1};
    // Both auxiliary channels receive the value, although it is marked as alpha: 0.5 x 255 rounds
    // to 128.
    alpha.getValues(PixelFormat(std::vector<int>{kChAlpha, kChMask}, kTypeUInt8), {}, aux, XFormOptions());
    EXPECT_EQ(std::vector<int>(aux, aux + 2), (std::vector<int>{128, 128}));
    float grayAlpha[2] = {};
    // Next to gray the value becomes the gray level, and the alpha channel is set to 1.0 instead
    // of receiving it.
    alpha.getValues(PixelFormat(std::vector<int>{kChGray, kChAlpha}, kTypeFloat), {}, grayAlpha, XFormOptions());
    EXPECT_EQ(std::vector<float>(grayAlpha, grayAlpha + 2), (std::vector<float>{0.5f, 1.0f}));
}

TEST(ColorExchange, ConversionsThroughProfiles)
{
    // Same space, no profiles: values unchanged.
    const ColorExchange c = rgbValue(0.2f, 0.4f, 0.6f, 0.5f);
    // The target's space and profile say what to convert into; convertTo fills in its values.
    ColorExchange target(ColorSpace_RGB);
    c.convertTo(target);
    EXPECT_EQ(std::vector<float>(target.values, target.values + 4), (std::vector<float>{0.2f, 0.4f, 0.6f, 0.5f}));

    // sRGB white into Lab, and back to a QColor.
    ColorExchange lab(ColorSpace_LAB);
    rgbValue(1, 1, 1, 0.25f).convertTo(lab);
    EXPECT_NEAR(lab.values[0], 1.0f, 0.005f);
    // Undoes the storage scale, (a + 128) / 255, to check that white has no tint.
    EXPECT_NEAR(lab.values[1] * 255.0f - 128.0f, 0.0f, 0.02f);
    EXPECT_NEAR(lab.values[3], 0.25f, 1e-4f); // through a 16-bit working value
    const QColor white = lab.toQColor();
    EXPECT_NEAR(white.redF(), 1.0, 0.01);
    EXPECT_NEAR(white.blueF(), 1.0, 0.01);
    EXPECT_NEAR(white.alphaF(), 0.25, 0.01);
    // The start of -1 lies outside the tolerance of a neutral a or b, so an output left unset
    // fails.
    float L = -1, a = -1, b = -1;
    labFromQColor(QColor(Qt::white), L, a, b);
    EXPECT_NEAR(L, 100.0f, 0.5f);
    EXPECT_NEAR(a, 0.0f, 0.02f);
    EXPECT_NEAR(b, 0.0f, 0.02f);

    // Into another RGB profile the components change; back again they return.
    ColorExchange wide(ColorSpace_RGB);
    wide.profile = fileProfile(kAdobeRgb);
    rgbValue(0.0f, 1.0f, 0.0f, 1.0f).convertTo(wide);
    // The green of Adobe RGB is more saturated than that of sRGB, so sRGB's pure green needs a
    // good part of red there.
    EXPECT_GT(wide.values[0], 0.3f);
    ColorExchange back(ColorSpace_RGB);
    wide.convertTo(back);
    // Two conversions add their rounding and grid errors, hence the wider tolerance.
    EXPECT_NEAR(back.values[0], 0.0f, 0.03f);
    EXPECT_NEAR(back.values[1], 1.0f, 0.03f);

    // A channel value has no hue of its own, so it is shown as an opaque gray.
    ColorExchange channel(ColorSpace_Unknown);
    channel.extra = kChMask;
    channel.values[0] = 0.25f;
    EXPECT_EQ(channel.toQColor(), QColor::fromRgbF(0.25, 0.25, 0.25, 1.0));
    ColorExchange gray(ColorSpace_Gray);
    gray.values[0] = 0.5f;
    // For gray the second value is the alpha.
    gray.values[1] = 0.75f;
    EXPECT_EQ(gray.toQColor(), QColor::fromRgbF(0.5, 0.5, 0.5, 0.75));
}

TEST(ColorExchange, Comparison)
{
    const ColorExchange opaque = rgbValue(0.2f, 0.4f, 0.6f, 1.0f);
    const ColorExchange half = rgbValue(0.2f, 0.4f, 0.6f, 0.5f);
    // The second argument leaves alpha out of the comparison.
    EXPECT_TRUE(opaque.isEqual(half, true));
    EXPECT_FALSE(opaque.isEqual(half, false));
    ColorExchange tagged = opaque;
    // A colour without a profile counts as one in the working profile of its space, so naming that
    // profile explicitly makes no difference.
    tagged.profile = namedProfile("*sRGB"); // the working RGB profile
    EXPECT_TRUE(opaque.isEqual(tagged, false));
    tagged.profile = fileProfile(kAdobeRgb);
    EXPECT_FALSE(opaque.isEqual(tagged, false));
    ColorExchange nan = opaque;
    nan.values[1] = std::numeric_limits<float>::quiet_NaN();
    // NaN differs from itself, so this colour is not even equal to its own copy. Code that looks
    // for changes with isEqual will see one each time.
    EXPECT_FALSE(nan.isEqual(nan, false));
    // Indexed colours do not compare equal, even with identical contents.
    EXPECT_FALSE(ColorExchange(ColorSpace_Indexed).isEqual(ColorExchange(ColorSpace_Indexed), false));
    // For channel values the channel id and the first value decide.
    ColorExchange alphaA(ColorSpace_Unknown), alphaB(ColorSpace_Unknown);
    alphaA.extra = alphaB.extra = kChAlpha;
    alphaB.values[1] = 0.3f; // never compared
    EXPECT_TRUE(alphaA.isEqual(alphaB, false));
    alphaB.extra = kChMask;
    EXPECT_FALSE(alphaA.isEqual(alphaB, false));
}

TEST(ColorExchange, SettingsRoundTripPerSpace)
{
    struct Case {
        ColorExchange colour;
        QStringList keys;
    };
    ColorExchange gray(ColorSpace_Gray);
    gray.values[0] = 0.3f;
    gray.values[1] = 0.5f;
    ColorExchange cmyk(ColorSpace_CMYK);
    // Five different values, 0.125 to 0.625, which float holds exactly: two components stored
    // under each other's keys would show up.
    for (int i = 0; i < 5; ++i)
        cmyk.values[i] = 0.125f * float(i + 1);
    cmyk.profile = namedProfile("*CMYK"); // the built-in one: stored as it is
    const float half = 0.5f;
    const ColorExchange channel(PixelFormat(std::vector<int>{kChAlpha}, kTypeFloat), {}, &half);
    // The keys are listed in sorted order. T holds the alpha and appears for gray at 0.5 and CMYK
    // at 0.625, while the RGB colour at 1.0 is stored without it and must still read back as 1.0.
    const Case cases[] = {
        {rgbValue(0.2f, 0.4f, 0.6f, 1.0f), {"B", "G", "R", "colorSpace"}},
        {gray, {"L", "T", "colorSpace"}},
        {cmyk, {"C", "K", "M", "T", "Y", "colorSpace"}},
        {ColorExchange(20.0f, 10.0f, -30.0f), {"L", "a", "b", "colorSpace"}},
        {channel, {"Extra", "L", "colorSpace"}},
    };
    for (const Case& c : cases) {
        SettingsMap store;
        SettingsGroupRW group(&store, QStringLiteral("Panel"));
        // write replaces the whole subgroup. A key left from an earlier colour in another space
        // would otherwise mix with the new ones.
        group.setValue(QStringLiteral("Swatch/stale"), 1); // removed by the write
        ColorExchange::write(group, "Swatch", c.colour);
        QStringList keys = SettingsGroupRO(group, QStringLiteral("Swatch")).childKeys();
        keys.sort();
        EXPECT_EQ(keys, c.keys);
        const ColorExchange back = ColorExchange::read(group, "Swatch", ColorExchange());
        EXPECT_EQ(back.colorSpace, c.colour.colorSpace);
        // The profile is not among the stored keys, so even the CMYK colour that had one comes
        // back without it.
        EXPECT_FALSE(back.profile);
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(back.values[i], c.colour.values[i], 1e-6f) << keys.join(',').toStdString() << " " << i;
    }

    // Another profile than the space's built-in one: stored as Lab.
    ColorExchange printer(ColorSpace_CMYK);
    // Ink amounts mean little without their own profile, and the profile is not stored. Lab keeps
    // the appearance instead, so the ink keys must be absent.
    printer.profile = fileProfile(kPrinterCmyk);
    SettingsMap store;
    SettingsGroupRW group(&store, QString());
    ColorExchange::write(group, "ink", printer);
    EXPECT_EQ(group.value(QStringLiteral("ink/colorSpace")).toInt(), int(ColorSpace_LAB));
    EXPECT_TRUE(group.contains(QStringLiteral("ink/a")));
    EXPECT_FALSE(group.contains(QStringLiteral("ink/C")));

    struct Stored {
        int space;
        int extra;
        bool isDefault;
    };
    // Space 0 is a channel value and needs a channel id: 13 is accepted, 12 and 17 are refused.
    // Space codes 5 and 9 are refused whatever the rest says.
    const Stored stored[] = {{0, 17, true}, {0, 12, true}, {0, 13, false}, {5, 0, true}, {9, 0, true}};
    // Differs from anything stored above, so equality with it proves that read fell back to the
    // default.
    const ColorExchange fallback = rgbValue(1, 0, 1, 1);
    for (const Stored& s : stored) {
        SettingsMap m;
        SettingsGroupRW g(&m, QStringLiteral("c"));
        g.setValue(QStringLiteral("colorSpace"), s.space);
        g.setValue(QStringLiteral("Extra"), s.extra);
        g.setValue(QStringLiteral("L"), 0.5);
        // The keys were written inside the group "c"; reading starts at the root and names that
        // group, which must lead to the same place.
        const ColorExchange r = ColorExchange::read(SettingsGroupRO(&m, QString()), "c", fallback);
        EXPECT_EQ(r.isEqual(fallback, false), s.isDefault) << s.space << " " << s.extra;
        if (!s.isDefault) {
            EXPECT_EQ(r.extra, s.extra);
            EXPECT_EQ(r.values[0], 0.5f);
        }
    }
}

TEST(ColorExchange, DragAndDrop)
{
    const ColorExchange c = rgbValue(0.1f, 0.2f, 0.3f, 1.0f);
    DragAndDropColorExchange mime(c);
    mime.setText(QStringLiteral("text"));
    EXPECT_TRUE(mime.hasFormat(QStringLiteral("application/orvik-color-drag&drop")));
    EXPECT_TRUE(mime.hasFormat(QStringLiteral("text/plain")));
    EXPECT_FALSE(mime.hasFormat(QStringLiteral("image/png")));
    // The order matters to receivers that take the first format they know: ordinary formats come
    // first and the colour's own one last.
    EXPECT_EQ(mime.formats(),
              (QStringList{QStringLiteral("text/plain"), QStringLiteral("application/orvik-color-drag&drop")}));
    // Looks the colour up through the base class, as a drop handler receives it. Plain data and a
    // null pointer both give null.
    const QMimeData* asMime = &mime;
    const ColorExchange* carried = colorFromMimeData(asMime);
    ASSERT_NE(carried, nullptr);
    EXPECT_TRUE(carried->isEqual(c, false));
    QMimeData plain;
    EXPECT_EQ(colorFromMimeData(&plain), nullptr);
    EXPECT_EQ(colorFromMimeData(nullptr), nullptr);
}

// Channel values, indexed colours and a space code outside the table: a
// channel value passes to a channel value alone; everything else goes by
// channel id (what the target lacks: 1.0 at ids 13 and above, else 0), or,
// for a channel value into Gray, beside full alpha. 7 marks what stays.
TEST(ColorExchange, ConversionsOfSpacesWithoutProfiles)
{
    ColorExchange mask(ColorSpace_Unknown);
    mask.extra = kChMask;
    mask.values[0] = 0.3f;
    // The second value of a channel value must not travel: no row below expects 0.6.
    mask.values[1] = 0.6f;
    ColorExchange index(ColorSpace_Indexed);
    index.values[0] = 0.4f;
    index.values[1] = 0.8f;
    // A code beyond the table of spaces, which must be handled without an out-of-range lookup.
    ColorExchange outside(static_cast<ColorSpaceType>(ColorSpace_Count + 3));
    outside.values[0] = 0.1f;
    const ColorExchange rgb = rgbValue(0.2f, 0.4f, 0.6f, 0.5f);
    const int none = ColorSpace_Count + 3;
    // The source is held by reference, so the colours above have to outlive the table.
    struct Case {
        const ColorExchange& source;
        int space, extra;
        std::vector<float> expected;
    };
    // RGB into alpha takes its own alpha, 0.5; into a selection, which it lacks, it gives 1. An
    // indexed colour has no RGB channels, so RGB becomes 0, 0, 0 with alpha 1.
    const Case cases[] = {
        {mask, ColorSpace_Unknown, kChAlpha, {0.3f, 7, 7, 7, 7}},
        {mask, ColorSpace_Unknown, 0, {0.3f, 7, 7, 7, 7}},
        {mask, ColorSpace_Gray, 0, {0.3f, 1, 7, 7, 7}},
        {mask, ColorSpace_Indexed, 0, {7, 7, 7, 7, 7}},
        {mask, none, 0, {7, 7, 7, 7, 7}},
        {rgb, ColorSpace_Unknown, kChAlpha, {0.5f, 7, 7, 7, 7}},
        {rgb, ColorSpace_Unknown, kChSelection, {1, 7, 7, 7, 7}},
        {rgb, ColorSpace_Indexed, 0, {0, 7, 7, 7, 7}},
        {index, ColorSpace_Indexed, 0, {0.4f, 7, 7, 7, 7}},
        {index, ColorSpace_RGB, 0, {0, 0, 0, 1, 7}},
        {index, ColorSpace_Unknown, kChExtra, {1, 7, 7, 7, 7}},
        {outside, ColorSpace_Gray, 0, {0, 1, 7, 7, 7}},
        {outside, ColorSpace_CMYK, 0, {0, 0, 0, 0, 1}},
        {outside, none, 0, {7, 7, 7, 7, 7}},
    };
    for (const Case& c : cases) {
        ColorExchange target(static_cast<ColorSpaceType>(c.space));
        target.extra = c.extra;
        // Overwrites the defaults of the space, some of which are 0 or 1 and would look like
        // converted values.
        std::fill(std::begin(target.values), std::end(target.values), 7.0f);
        c.source.convertTo(target);
        const std::string what = std::to_string(c.source.colorSpace) + "/" + std::to_string(c.source.extra) + " to " +
                                 std::to_string(c.space) + "/" + std::to_string(c.extra);
        EXPECT_EQ(std::vector<float>(target.values, target.values + 5), c.expected) << what;
        // A conversion fills in values; the space, channel id and empty profile chosen by the
        // caller have to survive it.
        EXPECT_EQ(target.colorSpace, c.space) << what;
        EXPECT_EQ(target.extra, c.extra) << what;
        EXPECT_FALSE(target.profile) << what;
    }
    // Into a colour space a channel value is a gray: neutral and opaque.
    ColorExchange target(ColorSpace_RGB);
    // Transparent at first, so the 1.0 checked at the end must come from the conversion.
    target.values[3] = 0.0f;
    mask.convertTo(target);
    // The exact level depends on the working profiles' curves; what matters is that it is not
    // black and that the three components agree.
    EXPECT_GT(target.values[0], 0.1f);
    EXPECT_NEAR(target.values[1], target.values[0], 1e-4f);
    EXPECT_NEAR(target.values[2], target.values[0], 1e-4f);
    EXPECT_EQ(target.values[3], 1.0f);
}

// Greys are the colours of a* = b* = 0 (sRGB's white is D65, adapted to the
// D50 of Lab), both ways and at every depth of the pixels they fill.
TEST(ColorExchange, NeutralLabIsGrey)
{
    // Covers both ends and two levels between, since an error in the white adaptation tints light
    // and dark greys by different amounts.
    for (const float L : {0.0f, 21.0f, 50.0f, 100.0f}) {
        SCOPED_TRACE(L);
        ColorExchange rgb(ColorSpace_RGB);
        ColorExchange(L, 0.0f, 0.0f).convertTo(rgb);
        EXPECT_NEAR(rgb.values[0], rgb.values[1], 1e-3f);
        EXPECT_NEAR(rgb.values[2], rgb.values[1], 1e-3f);
    }
    for (const int g : {0, 51, 128, 255}) {
        SCOPED_TRACE(g);
        float L = -1, a = -1, b = -1;
        labFromQColor(QColor(g, g, g), L, a, b);
        EXPECT_NEAR(a, 0.0f, 0.02f);
        EXPECT_NEAR(b, 0.0f, 0.02f);
    }
    // 8-bit 128 and 16-bit 32896 hold 0, as the engine reads them.
    const std::uint8_t grey8[3] = {128, 128, 128};
    // 32896 is 128 x 257, so 32896 / 65535 and 128 / 255 are the same fraction, which is also (0 +
    // 128) / 255 from the Lab constructor. 32768 would be slightly off neutral; here it stands in
    // the L channel, which is not compared.
    const std::uint16_t grey16[3] = {32768, 32896, 32896};
    for (const ColorExchange& pixel : {ColorExchange(PixelFormat({kChL, kChA, kChB}, kTypeUInt8), cProfile::ptr_t(), grey8),
                                       ColorExchange(PixelFormat({kChL, kChA, kChB}, kTypeUInt16), cProfile::ptr_t(), grey16)}) {
        const ColorExchange lab(50.0f, 0.0f, 0.0f);
        EXPECT_NEAR(pixel.values[1], lab.values[1], 1e-6f);
        EXPECT_NEAR(pixel.values[2], lab.values[2], 1e-6f);
    }
}
