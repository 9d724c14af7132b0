// The transform cache: keys by identity and resolved options, failures
// cached, idle entries dropped by age across midnight, defaults from the
// settings, and new transforms published when a profile is replaced.

#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"
#include "color/BuiltinProfiles.h"
#include "color/XFormManager.h"

#include "ServiceTestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::CMM;
using namespace Orvik::DataStorage;

using namespace ServiceTest;

namespace {

// The 36 distinct RGB format pairs: enough entries to make the cache clean up.
std::pair<std::int32_t, std::int32_t> rgbFormatPair(int i)
{
    static const std::int32_t codes[6] = {kRgb8.value,     kRgb16.value,     kRgbFloat.value,
                                          kRgbA8.value,    kRgbA16.value,    kRgbAFloat.value};
    return {codes[i % 6], codes[i / 6]};
}

} // namespace

TEST(XFormManager, KeysAreIdentityAndResolvedOptions)
{
    cManagerCMM_XForm m;
    const cProfile::ptr_t srgb = BuildSRGBProfile();
    const cProfile::ptr_t adobe = fileProfile(kAdobeRgb);
    const cProfile::ptr_t adobeAgain = fileProfile(kAdobeRgb); // same file, another object

    XFormOptions defaulted = cheapOptions();
    XFormOptions explicitZero = cheapOptions();
    explicitZero.intent = 0; // equals the default intent, but not defaulted
    const cXForm::ptr_t a = m.getXForm(srgb, kRgb8.value, adobe, kRgb8.value, defaulted);
    const cXForm::ptr_t b = m.getXForm(srgb, kRgb8.value, adobe, kRgb8.value, explicitZero);
    const cXForm::ptr_t c = m.getXForm(srgb, kRgb8.value, adobeAgain, kRgb8.value, defaulted);
    const cXForm::ptr_t again = m.getXForm(srgb, kRgb8.value, adobe, kRgb8.value, defaulted);
    ASSERT_TRUE(a && b && c);
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(a, again);
    EXPECT_EQ(m.entries().size(), 3u);
    EXPECT_EQ(m.builds(), 3);
    EXPECT_EQ(m.entries()[0].defaulted, 1u | 4u | 8u);
    EXPECT_EQ(m.entries()[1].defaulted, 4u | 8u);

    // A transform that cannot be built is cached as null and not built again.
    const std::int32_t unsupportedKind = std::int32_t(kRgb8.value & ~7u) | 3;
    EXPECT_FALSE(m.getXForm(srgb, unsupportedKind, adobe, kRgb8.value, defaulted));
    EXPECT_FALSE(m.getXForm(srgb, unsupportedKind, adobe, kRgb8.value, defaulted));
    EXPECT_EQ(m.builds(), 4);
    EXPECT_EQ(m.entries().size(), 4u);

    // The intent is part of the key: the same pair in another intent is another transform.
    XFormOptions relative = cheapOptions();
    relative.intent = 1;
    const cXForm::ptr_t d = m.getXForm(srgb, kRgb8.value, adobe, kRgb8.value, relative);
    ASSERT_TRUE(d);
    EXPECT_NE(d, b);
    EXPECT_EQ(d->intent, 1);
}

TEST(XFormManager, CleanupDropsOnlyIdleUnsharedTransformsAcrossMidnight)
{
    cManagerCMM_XForm m;
    int clock = 23 * 3600000 + 59 * 60000; // 23:59:00
    m.setClock([&clock] { return clock; });
    const cProfile::ptr_t srgb = BuildSRGBProfile();
    const cProfile::ptr_t adobe = fileProfile(kAdobeRgb);

    cXForm::ptr_t held;
    for (int i = 0; i < 25; ++i) {
        const auto [in, out] = rgbFormatPair(i);
        const cXForm::ptr_t t = m.getXForm(srgb, in, adobe, out, cheapOptions());
        ASSERT_TRUE(t) << i;
        if (i == 3)
            held = t;
    }
    // A failed build: null entries stay whatever their age.
    const std::int32_t unsupportedKind = std::int32_t(kRgb8.value & ~7u) | 3;
    EXPECT_FALSE(m.getXForm(srgb, unsupportedKind, adobe, kRgb8.value, cheapOptions()));
    EXPECT_EQ(m.entries().size(), 26u); // the 26th came without a cleanup

    clock = 60000; // 00:01:00: two minutes after the last use, nothing is idle
    m.getXForm(srgb, rgbFormatPair(26).first, adobe, rgbFormatPair(26).second, cheapOptions());
    EXPECT_EQ(m.entries().size(), 27u);

    clock = 11 * 60000; // 00:11:00: the first 25 are twelve minutes idle
    m.getXForm(srgb, rgbFormatPair(27).first, adobe, rgbFormatPair(27).second, cheapOptions());
    const std::vector<cManagerCMM_XForm::sEntry> left = m.entries();
    ASSERT_EQ(left.size(), 4u); // the held one, the null one, the two recent ones
    EXPECT_EQ(left[0].transform, held);
    EXPECT_FALSE(left[1].transform);
    EXPECT_EQ(left[2].lastUse, 60000);
    EXPECT_EQ(left[3].lastUse, 11 * 60000);
}

TEST(XFormManager, DefaultsFromTheSettings)
{
    struct Case {
        const char* key;
        QVariant value;
        std::int32_t intent;
        std::int32_t flags;
    };
    // Starting from compensation (4), pure black (8) and no precalculation (128).
    const Case cases[] = {
        {"Intent", "icSaturation", 2, 140},  {"Intent", "icMaxEnumIntent", -1, 140},
        {"Intent", "perceptual", 0, 140},    {"UseBBC", false, 0, 136},
        {"PreserveBlack", 16, 0, 148},       {"PreserveBlack", 24, 0, 132},
        {"Precalc", 256, 0, 268},            {"Precalc", 7, 0, 12},
    };
    for (const Case& c : cases) {
        cManagerCMM_XForm m;
        XFormOptions start = m.defaultOptions();
        EXPECT_EQ(start.intent, 0);
        EXPECT_EQ(start.flags, 4);
        start.flags |= cXForm::KeepPureBlack | cXForm::StageByStage;
        m.setDefaultOptions(start);
        SettingsMap store;
        SettingsGroupRW(&store, QStringLiteral("Profiles/XFrom")).setValue(QString::fromLatin1(c.key), c.value);
        m.loadSettings(SettingsGroupRO(&store, QStringLiteral("Profiles/XFrom")));
        const XFormOptions d = m.defaultOptions();
        EXPECT_EQ(d.intent, c.intent) << c.key;
        EXPECT_EQ(d.flags, c.flags) << c.key << " " << c.value.toString().toStdString();
        EXPECT_EQ(d.proofIntent, 3);
        EXPECT_FALSE(d.proofProfile);
    }

    // A default intent of -1: every defaulted request gets null, cached, nothing built.
    cManagerCMM_XForm m;
    SettingsMap store;
    SettingsGroupRW(&store, QString()).setValue(QStringLiteral("Intent"), QStringLiteral("icMaxEnumIntent"));
    m.loadSettings(SettingsGroupRO(&store, QString()));
    const cProfile::ptr_t srgb = BuildSRGBProfile();
    EXPECT_FALSE(m.getXForm(srgb, kRgb8.value, srgb, kRgb16.value, XFormOptions()));
    EXPECT_FALSE(m.getXForm(srgb, kRgb8.value, srgb, kRgb16.value, XFormOptions()));
    EXPECT_EQ(m.builds(), 0);
    EXPECT_EQ(m.entries().size(), 1u);
}

TEST(XFormManager, AReplacedProfilePublishesANewTransform)
{
    cManagerCMM_XForm m;
    const cProfile::ptr_t srgb = BuildSRGBProfile();
    const cProfile::ptr_t display = fileProfile(kAdobeRgb);
    const cProfile::ptr_t other = BuildSRGBProfile();
    const cXForm::ptr_t used = m.getXForm(srgb, kRgb8.value, display, kRgb8.value, cheapOptions());
    const cXForm::ptr_t unrelated = m.getXForm(srgb, kRgb8.value, other, kRgb8.value, cheapOptions());
    ASSERT_TRUE(used && unrelated);
    const std::uint8_t green[3] = {0, 255, 0};
    std::uint8_t before[3], after[3], moved[3];
    used->convert(green, before, 1);

    QSignalSpy spy(&m, &cManagerCMM_XForm::XFormChanged);
    const cProfile::ptr_t replacement = BuildSRGBProfile(); // RGB display profile as well
    m.ProfileChanged(replacement, display);
    ASSERT_EQ(spy.count(), 1); // only the entry that used it
    const auto newer = spy.at(0).at(0).value<cXForm::ptr_t>();
    const auto older = spy.at(0).at(1).value<cXForm::ptr_t>();
    EXPECT_EQ(older, used);
    ASSERT_TRUE(newer);
    EXPECT_NE(newer, used); // never rebuilt in place under its holders
    EXPECT_EQ(m.getXForm(srgb, kRgb8.value, replacement, kRgb8.value, cheapOptions()), newer);
    // The holder of the old one converts as before; the new one to sRGB is identity.
    used->convert(green, after, 1);
    newer->convert(green, moved, 1);
    EXPECT_EQ(std::vector<int>(before, before + 3), std::vector<int>(after, after + 3));
    EXPECT_GT(before[0], 100); // sRGB green lies inside the wider space
    EXPECT_LE(moved[0] + moved[2], 2);
    EXPECT_GE(moved[1], 254);

    // Another colour space: the entry's transform becomes null, holders keep theirs.
    const cProfile::ptr_t cmyk = fileProfile(kPrinterCmyk);
    spy.clear();
    m.ProfileChanged(cmyk, replacement);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_FALSE(spy.at(0).at(0).value<cXForm::ptr_t>());
    EXPECT_EQ(spy.at(0).at(1).value<cXForm::ptr_t>(), newer);
    EXPECT_TRUE(newer->isValid());
    EXPECT_EQ(m.entries()[0].profiles[1], replacement); // keeps its old profile list

    // No new profile: every entry is touched and loses its transform.
    spy.clear();
    m.ProfileChanged(cProfile::ptr_t(), srgb);
    EXPECT_EQ(spy.count(), 2);
    for (const auto& e : m.entries())
        EXPECT_FALSE(e.transform);
}

// Every resolved option is part of the key: a request that differs from
// the first in one field alone gets a transform of its own, built with it.
TEST(XFormManager, EachOptionIsPartOfTheKey)
{
    cManagerCMM_XForm m;
    const cProfile::ptr_t srgb = BuildSRGBProfile();
    const cProfile::ptr_t adobe = fileProfile(kAdobeRgb);
    const cProfile::ptr_t cmyk = fileProfile(kPrinterCmyk);
    XFormOptions base = cheapOptions();
    base.intent = 1;
    base.flags |= cXForm::ProofPreview;
    base.proofProfile = cmyk;
    base.proofIntent = 1;
    const cXForm::ptr_t first = m.getXForm(srgb, kRgb8.value, adobe, kRgb8.value, base);
    ASSERT_TRUE(first);
    struct Case {
        const char* name;
        void (*change)(XFormOptions&);
    } cases[] = {
        {"intent", [](XFormOptions& o) { o.intent = 0; }},
        {"flags", [](XFormOptions& o) { o.flags |= cXForm::CompensateBlack; }},
        {"proof intent", [](XFormOptions& o) { o.proofIntent = 0; }},
        {"proof profile", [](XFormOptions& o) { o.proofProfile = fileProfile(kPrinterCmyk); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XFormOptions o = base;
        c.change(o);
        const cXForm::ptr_t t = m.getXForm(srgb, kRgb8.value, adobe, kRgb8.value, o);
        ASSERT_TRUE(t);
        EXPECT_NE(t, first);
        EXPECT_EQ(t->intent, o.intent);
        EXPECT_EQ(std::int32_t(t->flags), o.flags);
        EXPECT_EQ(t->proofIntent, o.proofIntent);
    }
}
