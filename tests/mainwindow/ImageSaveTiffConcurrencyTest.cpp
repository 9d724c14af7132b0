// Saving the window's image from a host file named ".tif" through the real
// registries and the scripted save dialog with the TIFF page set to LZW,
// per channel and Motorola order: libtiff reads the file as written and the
// window's image registry loads it back equal to the composite.
#include "MainWindowFixture.h"
#include "ScriptedSaveDialogs.h"

#include "app/SettingsGroup.h"
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/WorkSpace.h"
#include "fileformats/DocumentList.h"
#include "fileformats/FileFormatManager.h"
#include "fileformats/ui/FileDialogs.h"
#include "mainwindow/WindowServices.h"
#include "storage/PixelPlane.h"

#include <QDialog>
#include <QFile>
#include <QRadioButton>

#include <tiffio.h>

#include <vector>

using namespace Orvik;
using namespace MainWindowTest;
using namespace Orvik::Document::FileFormat;

// The written file is read twice by separate routes, first by libtiff and then by the window's own
// registry, so an error shared by the program's writer and reader would still show up in the
// libtiff comparison.
TEST(ImageSaveTiff, TheImageSavesAsTiffWithThePageAnswersAndLoadsBack)
{
    FakeHost host(150, 70);
    OXB::setCurrentRun(host.record(), "cat.tif", {});
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);

    const QString target = host.dir.filePath(QStringLiteral("x.tif"));
    QString offeredPath, offeredFilters;
    int pagesSeen = 0;
    FileDialogAnswers answers;
    answers.saveFile = [&](QWidget*, const QString&, const QString& start, const QString& filters) {
        offeredPath = start;
        offeredFilters = filters;
        return target;
    };
    answers.optionsWindow = [&](QDialog* dialog) {
        // A button that isn't found is skipped here without failing; the count of 3 expected after
        // the save catches it.
        for (const char* name : {"rbLZW", "rbPlanar", "rbMotorola"})
            if (auto* button = dialog->findChild<QRadioButton*>(QLatin1String(name))) {
                // Counts buttons, not windows: one options window with all three gives 3, and a
                // second such window would make it 6.
                ++pagesSeen;
                button->click();
            }
        return true;
    };
    // The TIFF reaching the project load decodes as no project.
    answers.openFile = [&](QWidget*, const QString&, const QString&, const QString&) { return target; };
    ScriptedSaveDialogs dialogs(answers);

    makeUnsavedChange(*window);
    // The previous path ends in .png, so an offer of cat.tif shows that the format follows the
    // host file's name and not the last save.
    ASSERT_TRUE(saveBeforeAProjectLoad(*window, host.dir.filePath(QStringLiteral("old.png"))));

    EXPECT_EQ(offeredPath, host.dir.filePath(QStringLiteral("cat.tif")));
    EXPECT_TRUE(offeredFilters.contains(QLatin1String("Tagged Image File Format (*.tif *.tiff)")))
        << offeredFilters.toStdString();
    EXPECT_EQ(pagesSeen, 3);
    ASSERT_TRUE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".tmp")));

    const Document::PlanePtr& composite = window->workSpace().GetCompositePlane(2);
    ASSERT_TRUE(composite);
    const int w = composite->width(), h = composite->height();
    // The order matters: the position in this list sets the shift that picks the byte out of
    // libtiff's packed pixels.
    const std::vector<int> ids{DataStorage::kChRed, DataStorage::kChGreen, DataStorage::kChBlue};

    TIFFSetWarningHandler(nullptr);
    TIFF* tif = TIFFOpen(target.toLocal8Bit().constData(), "r");
    ASSERT_TRUE(tif);
    // TIFFGetField leaves its output alone when a tag is absent, and 0 is neither of the expected
    // constants, so a missing tag fails the checks.
    std::uint16_t compression = 0, planar = 0;
    TIFFGetField(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetField(tif, TIFFTAG_PLANARCONFIG, &planar);
    EXPECT_EQ(compression, COMPRESSION_LZW);
    EXPECT_EQ(planar, PLANARCONFIG_SEPARATE);
    EXPECT_TRUE(TIFFIsBigEndian(tif));
    std::vector<std::uint32_t> rgba(std::size_t(w) * std::size_t(h));
    // Top-left orientation puts the first row at the top, as in the plane; libtiff's plain RGBA
    // read starts at the bottom row.
    const int read = TIFFReadRGBAImageOriented(tif, std::uint32_t(w), std::uint32_t(h), rgba.data(),
                                               ORIENTATION_TOPLEFT, 0);
    // Closed before the result is asserted, since a failing ASSERT leaves the test at once and
    // would keep the file open.
    TIFFClose(tif);
    ASSERT_EQ(read, 1);
    // TIFFGetR, TIFFGetG and TIFFGetB: the low three bytes in that order.
    for (std::size_t k = 0; k < ids.size(); ++k) {
        // The cast keeps the low byte after the shift. For a pixel 0xFF332211, k = 0 gives red
        // 0x11, k = 1 green 0x22 and k = 2 blue 0x33.
        std::vector<std::uint8_t> theirs(rgba.size());
        for (std::size_t i = 0; i < rgba.size(); ++i)
            theirs[i] = std::uint8_t(rgba[i] >> (8 * k));
        EXPECT_EQ(theirs, samplesOf(*composite, ids[k])) << "libtiff, channel " << ids[k];
    }

    const auto managers = window->findChildren<FileFormatManager*>(QString(), Qt::FindDirectChildrenOnly);
    // The managers are picked by position, with the image registry first among the window's direct
    // children, so a change in their number or creation order affects the index used below.
    ASSERT_EQ(managers.size(), 2);
    Document::DocumentList documents;
    ASSERT_TRUE(managers[0]->loadFile(target, documents, nullptr)) << managers[0]->lastError().toStdString();
    const Document::DocumentData* loaded = documents.current();
    ASSERT_TRUE(loaded);
    // The image must load as exactly one layer, which makes Children()[0] valid and its pixels
    // comparable with the whole composite.
    ASSERT_EQ(loaded->RootGroup()->Children().size(), 1u);
    const Document::PlanePtr& pixels = loaded->RootGroup()->Children()[0]->GetPixels();
    ASSERT_TRUE(pixels);
    ASSERT_EQ(pixels->size(), composite->size());
    for (int id : ids)
        EXPECT_EQ(samplesOf(*pixels, id), samplesOf(*composite, id)) << "registry, channel " << id;
}
