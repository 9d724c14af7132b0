// Where the project commands start: folders, document names, extensions.
#include "mainwindow/ProjectIO.h"

#include <gtest/gtest.h>

using namespace Orvik;

TEST(ProjectPaths, ProposedPathsTakeTheFolderAndTheDocumentName)
{
    struct Case {
        const char* savePath;
        const char* loadPath;
        const char* fileName;
        const char* proposed;
    };
    const Case cases[] = {
        {"/work/out/old.tif", "", "cat.tif", "/work/out/cat.orvik"},
        {"/work/out/old.tif", "/else/x.orvik", "cat", "/work/out/cat.orvik"},
        {"/work/v1.2/old.tif", "", "cat", "/work/v1.2/cat.orvik"},
        {"", "/else/x.orvik", "cat.tif", "/else/x.orvik"},
        {"", "", "cat.tif", ".orvik"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainWindow::proposedProjectPath(QLatin1String(c.savePath), QLatin1String(c.loadPath),
                                                  QLatin1String(c.fileName)),
                  QLatin1String(c.proposed))
            << c.savePath << " | " << c.fileName;

    EXPECT_EQ(MainWindow::projectStartPath(QStringLiteral("/work/in/a.b/old.orvik"), QStringLiteral("cat.v2.tif")),
              QStringLiteral("/work/in/a.b/cat.v2.orvik"));
    EXPECT_EQ(MainWindow::replaceSuffix(QStringLiteral("/work/in/a.b/cat"), QStringLiteral(".png")),
              QStringLiteral("/work/in/a.b/cat.png"));
}
