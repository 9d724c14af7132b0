// Where the project commands start: folders, document names, extensions.
#include "mainwindow/ProjectIO.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace Orvik;

TEST(ProjectPaths, ProposedPathsTakeTheFolderAndTheDocumentName)
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    struct Case {
        const char* savePath;
        const char* loadPath;
        const char* fileName;
        QString project; // Save Project
        QString image;   // saving the image
        QString start;   // Load Project
    };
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
        EXPECT_EQ(MainWindow::projectStartPath(load, save, name), c.start) << c.loadPath << " | " << c.fileName;
    }
    EXPECT_EQ(MainWindow::replaceSuffix(QStringLiteral("/work/in/a.b/cat"), QStringLiteral(".png")),
              QStringLiteral("/work/in/a.b/cat.png"));
}
