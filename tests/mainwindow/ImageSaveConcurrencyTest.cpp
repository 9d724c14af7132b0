// Saving the image through the window's real registries and dialogs: the
// "Apply" answer before a project load saves the composite as PNG through
// the save dialog and its options page, and the file reads back equal.
#include "MainWindowFixture.h"

#include "app/SettingsGroup.h"
#include "document/WorkSpace.h"
#include "fileformats/FileFormatHooks.h"
#include "fileformats/png/FileFormatPNG.h"
#include "fileformats/ui/FileDialogs.h"
#include "mainwindow/WindowServices.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <vector>

using namespace Orvik;
using namespace MainWindowTest;
using namespace Orvik::Document::FileFormat;

namespace {

// The toolkit-free dialogs for one test, answered by the test.
struct ScriptedDialogs {
    // The member initialiser runs before the constructor body, so this copy holds the hooks as
    // they stood before registerFileFormatUi(); the destructor puts it back.
    FileFormatHooks saved = fileFormatHooks();
    explicit ScriptedDialogs(const FileDialogAnswers& answers)
    {
        registerFileFormatUi();
        setFileDialogAnswers(answers);
    }
    ~ScriptedDialogs()
    {
        // The answers hold lambdas that capture the test's locals by reference. The test declares
        // its ScriptedDialogs after those locals, so this runs first on scope exit and drops the
        // lambdas before what they refer to is gone.
        setFileDialogAnswers({});
        setFileFormatHooks(saved);
    }
    // A copy would run the destructor a second time, clearing the answers and resetting the hooks
    // while the first object is still in use.
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;
};

// Returns one byte per pixel for a channel. The buffer starts zeroed, so a channel the plane lacks
// comes back as all zeros rather than as an error; callers that care must check hasChannel()
// themselves.
std::vector<std::uint8_t> samples(const DataStorage::PixelPlane& plane, int id)
{
    std::vector<std::uint8_t> v(std::size_t(plane.width()) * std::size_t(plane.height()));
    if (const DataStorage::DataChannel* c = plane.getChannel(id))
        DataStorage::getData(*c, plane.rect(), v.data(), 0);
    return v;
}

} // namespace

TEST(ImageSave, ApplyBeforeALoadSavesTheCompositeAsPng)
{
    FakeHost host(150, 70);
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);

    const QString target = host.dir.filePath(QStringLiteral("x.png"));
    QString offeredPath, offeredFilters;
    QStringList pageControls;
    int openAsked = 0;
    FileDialogAnswers answers;
    // Returns a name other than the offered one, so finding x.png later shows that this answer,
    // not the suggestion, named the file.
    answers.saveFile = [&](QWidget*, const QString&, const QString& start, const QString& filters) {
        offeredPath = start;
        offeredFilters = filters;
        return target;
    };
    // Collects the option controls by object name and flips one of them; the interlace byte read
    // from the file later shows whether the page's state reached the encoder.
    answers.optionsWindow = [&](QDialog* window) {
        for (QObject* o : window->findChildren<QObject*>())
            if (o->objectName() == QLatin1String("Compression") || o->objectName().startsWith(QLatin1String("ch")))
                pageControls << o->objectName();
        if (auto* interlaced = window->findChild<QCheckBox*>(QStringLiteral("chInterlaced")))
            interlaced->click();
        return true;
    };
    // A PNG path reaching the project load decodes as no project.
    answers.openFile = [&](QWidget*, const QString&, const QString&, const QString&) {
        ++openAsked;
        return target;
    };
    ScriptedDialogs dialogs(answers);

    // The last save went to this folder; the document keeps its own name.
    MainWindow::openRootSettings()->setValue(QStringLiteral("currentSavePath"),
                                             host.dir.filePath(QStringLiteral("old.tif")));
    makeUnsavedChange(*window);
    // Taken before the click, so the comparison after the failed load can tell whether the
    // document was replaced.
    const Document::WorkSpace::DocPtr before = window->workSpace().GetDocument();
    // The click below raises the question, so its answer has to be set up first.
    pressInNextQuestion(QStringLiteral("&Apply"));
    window->btnOrvikLoad->click();
    ASSERT_TRUE(waitInteractive(*window));

    // The folder comes from the stored old.tif path, while that path's name and extension play no
    // part: the offer is cat.png, not old.png or cat.tif.
    EXPECT_EQ(offeredPath, host.dir.filePath(QStringLiteral("cat.png")));
    EXPECT_TRUE(offeredFilters.startsWith(QLatin1String("Portable Network Graphics (*.png)")))
        << offeredFilters.toStdString();
    // Sorting frees the check from the order of the widget tree. Upper case sorts before lower
    // case, so "Compression" leads the "ch" names.
    pageControls.sort();
    EXPECT_EQ(pageControls, (QStringList{QStringLiteral("Compression"), QStringLiteral("chAlpha"),
                                         QStringLiteral("chInterlaced"), QStringLiteral("chProfile"),
                                         QStringLiteral("chResolution")}));
    ASSERT_TRUE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(target + QStringLiteral(".tmp")));
    EXPECT_EQ(openAsked, 1);
    // The single box is the failed project load, so the save itself raised none.
    ASSERT_EQ(host.boxes.size(), 1u);
    expectFailureBox(host.boxes[0].text, target, QStringLiteral("Bad File Format"));
    EXPECT_EQ(window->workSpace().GetDocument().get(), before.get());

    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(QStringLiteral("pngcheck"), {QStringLiteral("-v"), target});
    // This is also false when pngcheck cannot be started, so the test needs that tool on the path.
    ASSERT_TRUE(check.waitForFinished(60000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAll().toStdString();

    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // peek() leaves the read position at 0, so LoadPlane below still begins at the signature. Byte
    // 28 is the interlace method: 8 signature bytes, 4 length, 4 chunk type, 8 for width and
    // height, then depth, colour type, compression and filter at 24 to 27.
    const QByteArray header = file.peek(29);
    ASSERT_EQ(header.size(), 29);
    EXPECT_EQ(header[28], 1) << "interlace method";
    FileFormatPNG png;
    DataStorage::PixelPlane loaded;
    DataStorage::ProfileRef profile;
    Document::MetaData::ptr_t metadata;
    ASSERT_TRUE(png.LoadPlane(&file, &loaded, &profile, &metadata, nullptr, nullptr))
        << png.m_LastError.toStdString();

    const Document::PlanePtr& composite = window->workSpace().GetCompositePlane(2);
    ASSERT_TRUE(composite);
    ASSERT_EQ(loaded.size(), composite->size());
    // samples() allows one byte per pixel, so the comparisons below only hold for 8-bit data.
    ASSERT_EQ(composite->defaultType(), DataStorage::kTypeUInt8);
    const std::vector<std::uint8_t> red = samples(*composite, DataStorage::kChRed);
    ASSERT_NE(*std::min_element(red.begin(), red.end()), *std::max_element(red.begin(), red.end()))
        << "a composite worth comparing";
    for (int id : {DataStorage::kChRed, DataStorage::kChGreen, DataStorage::kChBlue})
        EXPECT_EQ(samples(loaded, id), samples(*composite, id)) << "channel " << id;
    // Checked before the samples because samples() gives zeros for a missing channel: a file
    // without alpha would otherwise match a fully transparent composite.
    ASSERT_EQ(loaded.hasChannel(DataStorage::kChAlpha), composite->hasChannel(DataStorage::kChAlpha));
    EXPECT_EQ(samples(loaded, DataStorage::kChAlpha), samples(*composite, DataStorage::kChAlpha));
}
