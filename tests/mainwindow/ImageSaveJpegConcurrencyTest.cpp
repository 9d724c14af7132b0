// Saving an opaque image from a host file named ".jpg" through the window's
// real registries and the scripted save dialog with the JPEG page: the
// name is kept, the file is a JPEG with orientation 1, a resolution and a
// profile (as exiftool reads it), and it reads back close to the composite.
#include "MainWindowFixture.h"
#include "ScriptedSaveDialogs.h"

#include "app/SettingsGroup.h"
#include "document/WorkSpace.h"
#include "fileformats/FileFormatHooks.h"
#include "fileformats/jpeg/FileFormatJpeg.h"
#include "fileformats/ui/FileDialogs.h"
#include "mainwindow/WindowServices.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QDialog>
#include <QFile>
#include <QProcess>

#include <cstdlib>
#include <vector>

using namespace Orvik;
using namespace MainWindowTest;
using namespace Orvik::Document::FileFormat;

// Everything is driven by one project load: the unsaved change leads to the save, the answers
// steer it to x.jpg, and that same file is then handed to the load. The checks go from the dialog,
// to the tags in the file, to the decoded pixels.
TEST(ImageSaveJpeg, AnOpaqueImageFromAJpegHostFileSavesAsJpeg)
{
    FakeHost host(150, 70);
    // Set before the window opens; the "cat.jpg" given here is the name the save dialog is
    // expected to offer.
    OXB::setCurrentRun(host.record(), "cat.jpg", {});
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);

    const QString target = host.dir.filePath(QStringLiteral("x.jpg"));
    QString offeredPath;
    QStringList pageControls;
    FileDialogAnswers answers;
    // Only the start path is recorded; the returned x.jpg differs from it, so the file checked
    // below got its name from this answer.
    answers.saveFile = [&](QWidget*, const QString&, const QString& start, const QString&) {
        offeredPath = start;
        return target;
    };
    answers.optionsWindow = [&](QDialog* dialog) {
        for (QObject* o : dialog->findChildren<QObject*>())
            if (o->objectName() == QLatin1String("Quality") || o->objectName().startsWith(QLatin1String("ch")))
                pageControls << o->objectName();
        return true;
    };
    // The JPEG reaching the project load decodes as no project.
    answers.openFile = [&](QWidget*, const QString&, const QString&, const QString&) { return target; };
    // Has to be in place before saveBeforeAProjectLoad(), during which the dialogs ask for these
    // answers.
    ScriptedSaveDialogs dialogs(answers);

    makeUnsavedChange(*window);
    // The old.tif path shares only its folder with the expected offer; its extension must not turn
    // cat.jpg into a TIFF name.
    ASSERT_TRUE(saveBeforeAProjectLoad(*window, host.dir.filePath(QStringLiteral("old.tif"))));

    EXPECT_EQ(offeredPath, host.dir.filePath(QStringLiteral("cat.jpg")));
    pageControls.sort();
    EXPECT_EQ(pageControls, (QStringList{QStringLiteral("Quality"), QStringLiteral("chExif"),
                                         QStringLiteral("chProfile")}));
    ASSERT_TRUE(QFile::exists(target));

    QProcess exiftool;
    exiftool.setProcessChannelMode(QProcess::MergedChannels);
    // The switches fix the text matched below: doubled -s prints bare "Tag: value" pairs without
    // padding, -n keeps the orientation as the number 1 instead of words, and -G1 adds the
    // "[IFD0]" prefix.
    exiftool.start(QStringLiteral("exiftool"),
                   {QStringLiteral("-s"), QStringLiteral("-s"), QStringLiteral("-n"), QStringLiteral("-G1"),
                    QStringLiteral("-FileType"), QStringLiteral("-Orientation"), QStringLiteral("-XResolution"),
                    QStringLiteral("-ResolutionUnit"), QStringLiteral("-ProfileDescription"), target});
    // A false result also covers exiftool not starting, so the tool must be installed where the
    // test runs.
    ASSERT_TRUE(exiftool.waitForFinished(60000));
    const QString tags = QString::fromUtf8(exiftool.readAll());
    EXPECT_TRUE(tags.contains(QLatin1String("FileType: JPEG"))) << tags.toStdString();
    EXPECT_TRUE(tags.contains(QLatin1String("[IFD0] Orientation: 1"))) << tags.toStdString();
    EXPECT_TRUE(tags.contains(QLatin1String("[IFD0] XResolution:"))) << tags.toStdString();
    EXPECT_TRUE(tags.contains(QLatin1String("ProfileDescription:"))) << tags.toStdString();

    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    FileFormatJpeg jpeg;
    DataStorage::PixelPlane loaded;
    DataStorage::ProfileRef profile;
    Document::MetaData::ptr_t metadata;
    ASSERT_TRUE(jpeg.LoadPlane(&file, &loaded, &profile, &metadata, nullptr, nullptr)) << jpeg.m_LastError.toStdString();
    const Document::PlanePtr& composite = window->workSpace().GetCompositePlane(2);
    ASSERT_TRUE(composite);
    // The loop below indexes both sample vectors with one counter, so equal sizes are a
    // precondition and not just a result to check.
    ASSERT_EQ(loaded.size(), composite->size());
    // Lossy coding of a ramp that steps 28 levels a pixel: close, not equal.
    for (int id : {DataStorage::kChRed, DataStorage::kChGreen, DataStorage::kChBlue}) {
        // The mean absolute difference per channel must stay under 16 levels. On a ramp stepping
        // 28 levels a pixel, an image shifted sideways by one pixel would differ by 28 or more and
        // fail, while ordinary coding loss passes. For 150 by 70 pixels the summed difference has
        // to stay below 10500 * 16 = 168000.
        const std::vector<std::uint8_t> a = samplesOf(loaded, id), b = samplesOf(*composite, id);
        double sum = 0;
        for (std::size_t i = 0; i < a.size(); ++i)
            sum += std::abs(int(a[i]) - int(b[i]));
        EXPECT_LT(sum / double(a.size()), 16.0) << "channel " << id;
    }
}
