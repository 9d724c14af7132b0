// Where the project commands start: folders, document names, extensions.
#include "mainwindow/ProjectIO.h"

#include "document/MetaData.h"
#include "mainwindow/ToolRegistry.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

#include <limits>

using namespace Orvik;

// Every row feeds the same stored paths and document name to three functions. The two save
// proposals prefer the folder of the last save, while loading prefers that of the last load. Each
// falls back to the other, then to a folder inside the document name, then to the Documents
// folder.
TEST(ProjectPaths, ProposedPathsTakeTheFolderAndTheDocumentName)
{
    // Asked at run time because the folder differs by platform and user.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    struct Case {
        const char* savePath;
        const char* loadPath;
        const char* fileName;
        QString project; // Save Project
        QString image;   // saving the image
        QString start;   // Load Project
    };
    // The second row tells the preferences apart: with /work/out saved and /else loaded, saving
    // proposes /work/out/cat.orvik and loading /else/cat.orvik. Only the last suffix is replaced,
    // so cat.v2.tif becomes cat.v2.orvik. A leading dot starts no suffix, and an empty name
    // becomes noname.
    const Case cases[] = {
        {"/work/out/old.tif", "", "cat.tif", "/work/out/cat.orvik", "/work/out/cat.tif", "/work/out/cat.orvik"},
        {"/work/out/old.tif", "/else/x.orvik", "cat", "/work/out/cat.orvik", "/work/out/cat", "/else/cat.orvik"},
        {"/work/v1.2/old.tif", "", "cat", "/work/v1.2/cat.orvik", "/work/v1.2/cat", "/work/v1.2/cat.orvik"},
        {"", "/else/x.orvik", "cat.tif", "/else/cat.orvik", "/else/cat.tif", "/else/cat.orvik"},
        {"", "/work/in/a.b/old.orvik", "cat.v2.tif", "/work/in/a.b/cat.v2.orvik", "/work/in/a.b/cat.v2.tif",
         "/work/in/a.b/cat.v2.orvik"},
        // The host names its image with the folder: nothing stored proposes that folder.
        {"", "", "/pics/chelsea.png", "/pics/chelsea.orvik", "/pics/chelsea.png", "/pics/chelsea.orvik"},
        {"/out/x.png", "", "/pics/chelsea.png", "/out/chelsea.orvik", "/out/chelsea.png", "/out/chelsea.orvik"},
        {"", "", "cat.tif", documents + "/cat.orvik", documents + "/cat.tif", documents + "/cat.orvik"},
        {"", "", ".hidden", documents + "/.hidden.orvik", documents + "/.hidden", documents + "/.hidden.orvik"},
        {"", "", "", documents + "/noname.orvik", documents + "/noname", documents + "/noname.orvik"},
    };
    for (const Case& c : cases) {
        const QString save = QLatin1String(c.savePath), load = QLatin1String(c.loadPath);
        const QString name = QLatin1String(c.fileName);
        EXPECT_EQ(MainWindow::proposedProjectPath(save, load, name), c.project) << c.savePath << " | " << c.fileName;
        EXPECT_EQ(MainWindow::proposedSavePath(save, load, name), c.image) << c.savePath << " | " << c.fileName;
        // The load path comes first here, the reverse of the two calls above; both are plain
        // strings, so the compiler would not catch a swap.
        EXPECT_EQ(MainWindow::projectStartPath(load, save, name), c.start) << c.loadPath << " | " << c.fileName;
    }
    // The dot in the folder a.b must not be taken for the start of a suffix; a name without one
    // gets the new suffix appended.
    EXPECT_EQ(MainWindow::replaceSuffix(QStringLiteral("/work/in/a.b/cat"), QStringLiteral(".png")),
              QStringLiteral("/work/in/a.b/cat.png"));
}

// A project's tool values come back within the program's limits: sizes
// 1..maxSize, percentages 0..100, values of another type only when they
// convert, never a non-finite real, and never the project's own maxSize.
TEST(ProjectPaths, RestoredToolParametersStayWithinTheirLimits)
{
    // The tool starts with current, the project section holds stored, and restored is what the
    // tool must have afterwards, in the type of current.
    struct Case {
        const char* key;
        QVariant current, stored, restored;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A threshold of 300 passes unchanged because it is neither a size nor a percentage, while
    // recovery at 300 is cut to 100.
    const Case cases[] = {
        {"penSize", 50, 0, 1},
        {"penSize", 50, 5000, 200},
        {"penSize", 50, 120, 120},
        {"brushHard", 50, 150, 100},
        {"brushHard", 50, -5, 0},
        {"penOpacity", 100, 101, 100},
        {"transition", 90, -1, 0},
        {"recovery", 50, 300, 100},
        {"threshold", 10, 300, 300},
        {"penSize", 50, QStringLiteral("42"), 42},
        {"penSize", 50, QStringLiteral("big"), 50},
        {"blurRadius", 1.5, nan, 1.5},
        {"blurRadius", 1.5, std::numeric_limits<double>::infinity(), 1.5},
        {"blurRadius", 1.5, 2.25, 2.25},
        {"maxSize", 200, 900, 200},
    };
    for (const Case& c : cases) {
        MainWindow::ToolEntry entry;
        // Size limits come from the tool's own maxSize, so it must be there before restoring. In
        // the last row the second insert writes the same key with the same 200.
        entry.parameters.insert(QStringLiteral("maxSize"), 200);
        entry.parameters.insert(QString::fromLatin1(c.key), c.current);
        Document::MetaDataSection section("/Quillmere/Tool");
        section.SetValue(c.key, c.stored);
        MainWindow::restoreToolParameters(entry, section);
        const QVariant got = entry.parameters.value(QString::fromLatin1(c.key));
        // Numbers of different types can compare equal as QVariants, so the type is checked apart
        // from the value.
        EXPECT_EQ(got.userType(), c.current.userType()) << c.key << " " << c.stored.toString().toStdString();
        EXPECT_EQ(got, c.restored) << c.key << " " << c.stored.toString().toStdString();
    }
}

TEST(ProjectPaths, TitleNamesTheColourModelAndDepth)
{
    // The last row mixes channel bits of the Gray and RGB rows and uses a type outside the table,
    // so both parts of the title fall back to Unknown.
    const struct {
        std::uint32_t channels;
        int type;
        const char* suffix;
    } cases[] = {
        {0x2 | 0x2000, -1, " - a.png (Gray/8, 3x4)"},   {0x1C | 0x2000, -2, " - a.png (RGB/16, 3x4)"},
        {0x1E0, -3, " - a.png (CMYK/32, 3x4)"},         {0xE00 | 0x2000, -1, " - a.png (Lab/8, 3x4)"},
        {0x1C | 0x2, 7, " - a.png (Unknown/Unknown, 3x4)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MainWindow::documentTitleSuffix(QStringLiteral("a.png"), c.channels, c.type, 3, 4),
                  QString::fromLatin1(c.suffix));
}
