// The installed fonts as font matching sees them, checked on the fonts the
// tests rely on being installed (Liberation Sans, DejaVu Sans).
#include "platform/FontTables.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace Orvik::Platform;

namespace {

struct App {
    App()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    int argc = 1;
    char name[14] = "test_platform";
    char* argv[2] = {name, nullptr};
    std::unique_ptr<QGuiApplication> app;
};

} // namespace

TEST(FontTables, PostScriptNamesGiveTheirFamilyAndStyleExactly)
{
    const struct {
        const char* name;
        bool found;
        const char* family;
        const char* style;
    } cases[] = {
        {"LiberationSans-Bold", true, "Liberation Sans", "Bold"},
        {"DejaVuSans-Oblique", true, "DejaVu Sans", "Oblique"},
        {"liberationsans-bold", false, "", ""}, // names are compared with their case
        {"LiberationSans-Bol", false, "", ""},
        {"", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString family, style;
        EXPECT_EQ(fontTables().faceByPostScriptName(QString::fromLatin1(c.name), family, style), c.found);
        if (c.found) {
            EXPECT_EQ(family, QString::fromLatin1(c.family));
            EXPECT_EQ(style, QString::fromLatin1(c.style));
        }
    }
}

TEST(FontTables, StylesCountsAndTablesOfTheInstalledFaces)
{
    App app;
    FontTables& fonts = fontTables();
    EXPECT_TRUE(fonts.families().contains(QStringLiteral("Liberation Sans")));
    // Regular, Bold, Italic and Bold Italic; the face name in any case.
    LogicalFont liberation;
    liberation.faceName = QStringLiteral("liberation SANS");
    EXPECT_EQ(fonts.countFonts(liberation), 4);
    LogicalFont missing;
    missing.faceName = QStringLiteral("No Such Face 12345");
    EXPECT_EQ(fonts.countFonts(missing), 0);
    // Oblique faces are slanted, as italic ones are.
    bool oblique = false, upright = false;
    for (const FontStyle& s : fonts.styles(QStringLiteral("DejaVu Sans"))) {
        if (s.style == QLatin1String("Oblique"))
            oblique = s.italic;
        if (s.style == QLatin1String("Book"))
            upright = !s.italic;
    }
    EXPECT_TRUE(oblique);
    EXPECT_TRUE(upright);
    // Each face's own 'head' table: its macStyle word (offset 44) has bit 0
    // for bold and bit 1 for italic. Read in turn, none comes from another's cache.
    for (int weight : {400, 700})
        for (bool italic : {false, true}) {
            SCOPED_TRACE(testing::Message() << weight << (italic ? " italic" : ""));
            LogicalFont f;
            f.faceName = QStringLiteral("Liberation Sans");
            f.weight = weight;
            f.italic = italic;
            QByteArray head;
            ASSERT_TRUE(fonts.readTable(f, "head", head));
            ASSERT_GE(head.size(), 46);
            const int macStyle = (std::uint8_t(head[44]) << 8) | std::uint8_t(head[45]);
            EXPECT_EQ(macStyle & 3, (weight == 700 ? 1 : 0) | (italic ? 2 : 0));
        }
}
