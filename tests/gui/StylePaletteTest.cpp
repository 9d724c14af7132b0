/*
 * Checks the reading of palette documents, first through the two parser functions on text, then
 * through style objects that load their files from a folder, and last on the palettes bundled with
 * the styles. A standard document fills a QPalette with three colour groups per role; an extended
 * one gives a map from role number to a single colour. The parsers start from defaults, return
 * them for a truncated document and throw for one of another type. A style turns each of these
 * failures into its fallback colours and keeps the first result it has read.
 */
#include "StyleTestSupport.h"

#include "gui/style/StyleFamily.h"
#include "gui/style/StylePalette.h"
#include "support/FileBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace Orvik::Style;

namespace {

QPalette readStandard(const char* text, const QPalette& defaults = QPalette())
{
    // The braces matter: with parentheses this line would declare a function instead of a reader.
    QXmlStreamReader reader{QByteArray(text)};
    return readStandardPalette(reader, defaults);
}

// The result holds an entry only for roles that were read or came with the defaults, so its size
// shows how many colours were accepted.
ExtendedPalette readExtended(const char* text, const ExtendedPalette& defaults = ExtendedPalette())
{
    QXmlStreamReader reader{QByteArray(text)};
    return readExtendedPalette(reader, defaults);
}

} // namespace

TEST(StylePalette, StandardDocument)
{
    // The Window line is untidy but valid: empty parts are skipped, so "47;47;47;" is 47, 47, 47
    // and "4;;5;6" is 4, 5, 6. Unknown role names and elements other than color are passed over
    // without an error.
    const QPalette p = readStandard(R"(<?xml version="1.0"?><!DOCTYPE palette>
        <palette version="1.0">
          <!-- a comment -->
          <color name="Window" active="47;47;47;" inactive = "1;2;3" disabled="4;;5;6"/>
          <color name="Bogus" active="9;9;9" inactive="9;9;9" disabled="9;9;9"/>
          <other name="Base" active="9;9;9" inactive="9;9;9" disabled="9;9;9"/>
          <color name="Text" active="1;2" inactive="300;0;0" disabled="7;8;9"/>
        </palette>)");
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Window).rgba(), qRgba(47, 47, 47, 255));
    EXPECT_EQ(p.color(QPalette::Inactive, QPalette::Window), QColor(1, 2, 3));
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Window), QColor(4, 5, 6));
    const QPalette defaults;
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Base), defaults.color(QPalette::Active, QPalette::Base));
    // Groups with a malformed value keep what they had.
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Text), defaults.color(QPalette::Active, QPalette::Text));
    // Each group is judged by itself. Active has only two numbers and inactive has 300, which is
    // above 255, yet the valid disabled value of the same element is used.
    EXPECT_EQ(p.color(QPalette::Inactive, QPalette::Text),
              defaults.color(QPalette::Inactive, QPalette::Text));
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Text), QColor(7, 8, 9));
}

TEST(StylePalette, ExtendedDocument)
{
    // Three or four numbers are accepted, the fourth being alpha. Two, five or letters drop the
    // entry, and of two entries for one role the later wins, so these eight elements leave two
    // colours.
    const ExtendedPalette p = readExtended(R"(<!DOCTYPE palette><palette version="1.0">
          <color name="ColorPaletteGradient2" active="0;0;3;0"/>
          <color name="TabBorder" active="1;1;1"/>
          <color name="TabBorder" active="2;3;4;5"/>
          <color name="NotARole" active="1;1;1"/>
          <color name="None" active="1;1;1"/>
          <color name="Button1" active="1;2"/>
          <color name="Button2" active="1;2;3;4;5"/>
          <color name="Layers1" active="a;b;c"/>
        </palette>)");
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p.value(21), qRgba(0, 0, 3, 0)); // transparent, still an entry
    EXPECT_EQ(p.value(TabBorder), qRgba(2, 3, 4, 5));
    EXPECT_EQ(extendedRoleByName(QStringLiteral("ColorPaletteGradient2")), 21);
    EXPECT_EQ(extendedRoleByName(QStringLiteral("SliderRightColor")), 128);
    // "None" is a known name with number 0, but a colour given for it in a document is not stored.
    EXPECT_EQ(extendedRoleByName(QStringLiteral("None")), 0);
    EXPECT_EQ(extendedRoleName(48), QStringLiteral("WindowBorder"));
    EXPECT_EQ(standardRoleByName(QStringLiteral("ToolTipText")), QPalette::ToolTipText);
    // Role names are case-sensitive, so "window" is no role.
    EXPECT_EQ(standardRoleByName(QStringLiteral("window")), QPalette::NoRole);
}

TEST(StylePalette, TruncatedOrForeignDocuments)
{
    // A truncated document gives the defaults, even after good colours.
    QPalette defaults;
    // A colour unlike the usual default shows that the palette passed in comes back, not a newly
    // made one.
    defaults.setColor(QPalette::Window, QColor(1, 1, 1));
    // The text breaks off inside an element after complete ones, so colours already read have to
    // be dropped again. Both parsers get the same text, since each takes only the role names it
    // knows.
    const char* truncated = R"(<!DOCTYPE palette><palette version="1.0">
        <color name="Window" active="9;9;9" inactive="9;9;9" disabled="9;9;9"/>
        <color name="TabBorder" active="9;9;9"/><color na)";
    EXPECT_EQ(readStandard(truncated, defaults), defaults);
    const ExtendedPalette extendedDefaults{{1, qRgb(5, 5, 5)}};
    EXPECT_EQ(readExtended(truncated, extendedDefaults), extendedDefaults);
    // An empty text counts as truncated, not as foreign, so it does not throw.
    EXPECT_EQ(readExtended("", extendedDefaults), extendedDefaults);

    // The second text has the right root element and a valid colour but a DOCTYPE of html, which
    // is enough to refuse it.
    for (const char* foreign :
         {R"(<!DOCTYPE notapalette><notapalette/>)",
          R"(<!DOCTYPE html><palette><color name="TabBorder" active="1;1;1"/></palette>)"}) {
        try {
            // Written as try and catch because the message is compared too; getting past the call
            // without an exception is the failure.
            readExtended(foreign);
            ADD_FAILURE() << foreign;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Type of document is not a palette");
        }
        EXPECT_THROW(readStandard(foreign), std::runtime_error);
    }
}

TEST(StylePalette, StyleFallsBackWhenItsFilesFailToRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path() + QLatin1Char('/');
    struct Case {
        const char* folder;
        QByteArray extended; // empty: no file
    };
    const Case cases[] = {
        {"missing", QByteArray()},
        {"malformed", "<!DOCTYPE palette><palette><color name=\"Button1\" active=\"1;1;1\"/"},
        {"foreign", "<!DOCTYPE other><palette><color name=\"Button1\" active=\"1;1;1\"/></palette>"},
        {"good", "<!DOCTYPE palette><palette><color name=\"Button1\" active=\"1;2;3\"/></palette>"},
    };
    for (const Case& c : cases) {
        const QString folder = root + QLatin1String(c.folder) + QLatin1Char('/');
        QDir().mkpath(folder);
        if (!c.extended.isEmpty())
            OrvikTest::assertWriteFile(folder + QStringLiteral("Extended.palette"), c.extended);
        // A style reads its files once, so every case needs a new one, with its folder set before
        // the first colour is asked for.
        OrvikStyle style;
        style.setProperty("ResourcePath", folder);
        const bool good = QLatin1String(c.folder) == QLatin1String("good");
        // Role 3 is Button1. Green is the caller's fallback and comes back whenever the role has
        // no entry, also for the foreign file, whose exception must not leave the style.
        EXPECT_EQ(style.extendedColor(3, Qt::green), good ? QColor(1, 2, 3) : QColor(Qt::green)) << c.folder;
        EXPECT_EQ(style.extendedPalette().size(), good ? 1 : 0);
    }

    // Without "Standard.palette" the standard palette is a default one, and a
    // file that appears later is not read for the same style.
    const QString folder = root + QStringLiteral("late/");
    QDir().mkpath(folder);
    OrvikStyle style;
    style.setProperty("ResourcePath", folder);
    // This first call also fixes the result: the file written next does not change what the same
    // style returns.
    EXPECT_EQ(style.standardPalette().resolve(), 0u); // nothing set: the default palette
    OrvikTest::assertWriteFile(
        folder + QStringLiteral("Standard.palette"),
        "<!DOCTYPE palette><palette><color name=\"Window\" active=\"1;1;1\" inactive=\"1;1;1\" "
        "disabled=\"1;1;1\"/></palette>");
    EXPECT_EQ(style.standardPalette().resolve(), 0u);
    OrvikStyle fresh;
    // Only a new style object sees the file that has appeared in the meantime.
    fresh.setProperty("ResourcePath", folder);
    EXPECT_EQ(fresh.standardPalette().color(QPalette::Window), QColor(1, 1, 1));
}

// The generated bundle reads back with the colours of the offered styles.
TEST(StylePalette, BundlePalettesReadBack)
{
    for (const QString& name : styleNames()) {
        // The style is created without being installed, so the palettes come from the object
        // itself and not from the application.
        std::unique_ptr<QStyle> created(createStyle(name));
        const auto* style = qobject_cast<const OrvikStyle*>(created.get());
        ASSERT_NE(style, nullptr);
        EXPECT_NE(style->standardPalette().resolve(), 0u) << name.toStdString(); // read from the file
        // The offered styles have every role but nine; the others have at least those.
        if (isStyleOffered(name))
            EXPECT_EQ(style->extendedPalette().size(), 119) << name.toStdString();
        else
            EXPECT_GE(style->extendedPalette().size(), 119) << name.toStdString();
    }
    struct Case {
        const char* style;
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
        QColor expected;
    };
    // Picks roles from different groups, so a mix-up of groups would show: the tool tip base of
    // ModernDarkShadow is blue when active and pale yellow when inactive.
    const Case cases[] = {
        {"ModernDarkShadow", QPalette::Active, QPalette::Window, QColor(47, 47, 47)},
        {"ModernDarkShadow", QPalette::Active, QPalette::ToolTipBase, QColor(0, 120, 225)},
        {"ModernDarkShadow", QPalette::Inactive, QPalette::ToolTipBase, QColor(255, 255, 220)},
        {"ModernDarkShadow", QPalette::Disabled, QPalette::WindowText, QColor(105, 105, 105)},
        {"ModernLightShadow", QPalette::Disabled, QPalette::Button, QColor(240, 240, 240)},
        {"ModernLightShadow", QPalette::Active, QPalette::Window, QColor(199, 199, 199)},
        {"ModernMidShadow", QPalette::Disabled, QPalette::Link, QColor(200, 244, 255)},
        {"ModernGray", QPalette::Active, QPalette::AlternateBase, QColor(52, 52, 52)},
        {"ModernGray", QPalette::Inactive, QPalette::AlternateBase, QColor(90, 90, 90)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QStyle> style(createStyle(QString::fromLatin1(c.style)));
        EXPECT_EQ(style->standardPalette().color(c.group, c.role), c.expected) << c.style << ' ' << c.role;
    }

    InstalledStyle installed("ModernDarkShadow", 1.0);
    // The free function asks the installed style, so it needs the line above.
    EXPECT_EQ(color(ToolButtonHighlight, Qt::green), QColor(33, 33, 33));
    // The bundle has no colour for this role, so the fallback is returned.
    EXPECT_EQ(color(ColorPaletteDelimiter, Qt::green), QColor(Qt::green));
    // A fully transparent colour is still an entry and wins over the fallback.
    EXPECT_EQ(color(21, Qt::green).rgba(), qRgba(0, 0, 3, 0));
    EXPECT_EQ(color(Orvik::Style::SliderRightColor, Qt::green), QColor(30, 30, 30));
    // Installing the style also gives the application its standard palette, here the same 47, 47,
    // 47 as in the table above.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(47, 47, 47));
    // Read through its own object, so ModernGray answers with its own colours while
    // ModernDarkShadow stays installed.
    std::unique_ptr<QStyle> gray(createStyle(QStringLiteral("ModernGray")));
    EXPECT_EQ(qobject_cast<OrvikStyle*>(gray.get())->extendedColor(WindowBorder, Qt::green),
              QColor(96, 96, 96));
}
