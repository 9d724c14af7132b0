// Saving an opaque photo with EXIF from a host file named ".webp" through
// the window's real registries and the scripted save dialog with the WebP
// page, lossless: the name is kept, the file is a WebP whose ICC profile and
// EXIF chunks libwebp's webpmux lists, and it reads back as the composite.
#include "MainWindowFixture.h"
#include "ScriptedSaveDialogs.h"

#include "app/SettingsGroup.h"
#include "document/DocumentData.h"
#include "document/MetaData.h"
#include "document/WorkSpace.h"
#include "fileformats/FileFormatHooks.h"
#include "fileformats/webp/FileFormatWebp.h"
#include "fileformats/ui/FileDialogs.h"
#include "mainwindow/WindowServices.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QProcess>

#include <cstdlib>
#include <vector>

using namespace Orvik;
using namespace MainWindowTest;
using namespace Orvik::Document::FileFormat;

namespace {

// The document as a camera's photo would bring it: an EXIF section.
void addCameraMetadata(PluginUI& w)
{
    Document::WorkSpace& ws = w.workSpace();
    ws.BeginTransaction(QStringLiteral("Metadata"), QString(), 0);
    Document::WorkSpace::DocPtr& document = ws.EditDocument();
    Document::MetaData::ptr_t meta(new Document::MetaData);
    meta.detach()->SectionForEdit("/EXIF").detach()->SetValue("Make", QStringLiteral("Orvik test camera"));
    document.detach()->SetMetaData(meta);
    ws.Commit();
}

} // namespace

TEST(ImageSaveWebp, AnOpaqueImageFromAWebpHostFileSavesAsWebp)
{
    FakeHost host(150, 70);
    OXB::setCurrentRun(host.record(), "cat.webp", {});
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);

    const QString target = host.dir.filePath(QStringLiteral("x.webp"));
    QString offeredPath;
    QStringList pageControls;
    bool exifOffered = false;
    FileDialogAnswers answers;
    answers.saveFile = [&](QWidget*, const QString&, const QString& start, const QString&) {
        offeredPath = start;
        return target;
    };
    answers.optionsWindow = [&](QDialog* dialog) {
        for (QObject* o : dialog->findChildren<QObject*>())
            if (o->objectName() == QLatin1String("Quality") || o->objectName().startsWith(QLatin1String("cb")))
                pageControls << o->objectName();
        // Lossless, so what reads back is what was shown.
        if (auto* lossless = dialog->findChild<QCheckBox*>(QStringLiteral("cbLossless")))
            lossless->click();
        if (auto* exif = dialog->findChild<QCheckBox*>(QStringLiteral("cbExif")))
            exifOffered = exif->isEnabled() && exif->isChecked();
        return true;
    };
    // The WebP reaching the project load decodes as no project.
    answers.openFile = [&](QWidget*, const QString&, const QString&, const QString&) { return target; };
    ScriptedSaveDialogs dialogs(answers);

    makeUnsavedChange(*window);
    addCameraMetadata(*window);
    ASSERT_TRUE(saveBeforeAProjectLoad(*window, host.dir.filePath(QStringLiteral("old.tif"))));

    EXPECT_EQ(offeredPath, host.dir.filePath(QStringLiteral("cat.webp")));
    EXPECT_TRUE(exifOffered);
    pageControls.sort();
    EXPECT_EQ(pageControls, (QStringList{QStringLiteral("Quality"), QStringLiteral("cbExif"),
                                         QStringLiteral("cbIcc"), QStringLiteral("cbLossless")}));
    ASSERT_TRUE(QFile::exists(target));

    QProcess webpmux;
    webpmux.setProcessChannelMode(QProcess::MergedChannels);
    webpmux.start(QStringLiteral("webpmux"), {QStringLiteral("-info"), target});
    ASSERT_TRUE(webpmux.waitForFinished(60000));
    const QString info = QString::fromUtf8(webpmux.readAll());
    EXPECT_EQ(webpmux.exitCode(), 0) << info.toStdString();
    EXPECT_TRUE(info.contains(QLatin1String("ICC profile"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QLatin1String("EXIF metadata"))) << info.toStdString();

    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    FileFormatWebp webp;
    DataStorage::PixelPlane loaded;
    DataStorage::ProfileRef profile;
    Document::MetaData::ptr_t metadata;
    ASSERT_TRUE(webp.LoadPlane(&file, &loaded, &profile, &metadata, nullptr, nullptr)) << webp.m_LastError.toStdString();
    const Document::PlanePtr& composite = window->workSpace().GetCompositePlane(2);
    ASSERT_TRUE(composite);
    ASSERT_EQ(loaded.size(), composite->size());
    for (int id : {DataStorage::kChRed, DataStorage::kChGreen, DataStorage::kChBlue})
        EXPECT_EQ(samplesOf(loaded, id), samplesOf(*composite, id)) << "channel " << id;
}
