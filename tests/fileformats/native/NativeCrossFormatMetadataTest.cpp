// A file's metadata kept in a project and saved in another format: what
// exiftool reads in the source reads the same in the file saved at the end.
#include "NativeDocumentSupport.h"
#include "support/ToolOutput.h"

#include "fileformats/jpeg/FileFormatJpeg.h"
#include "fileformats/psd/FileFormatPSD.h"
#include "fileformats/tiff/FileFormatTiff.h"
#include "fileformats/webp/FileFormatWebp.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

using namespace NativeTest;
using namespace Orvik::Document::FileFormat;

namespace {

std::unique_ptr<FileFormatBase> crossFormatBySuffix(const QString& suffix)
{
    if (suffix == "jpg")
        return std::make_unique<FileFormatJpeg>();
    if (suffix == "tif")
        return std::make_unique<FileFormatTiff>();
    if (suffix == "psd")
        return std::make_unique<FileFormatPSD>();
    return std::make_unique<FileFormatWebp>();
}

// Loads source, keeps it in a project, loads that and saves it to target in
// the format its suffix names, with profile and EXIF.
::testing::AssertionResult throughProjectAs(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << "cannot read " << source.toStdString();
    const std::unique_ptr<FileFormatBase> reader = crossFormatBySuffix(QFileInfo(source).suffix());
    PlanePtr plane(new PixelPlane);
    Orvik::DataStorage::ProfileRef profile;
    MetaData::ptr_t meta(new MetaData);
    if (!reader->LoadPlane(&in, plane.detach(), &profile, &meta, nullptr, nullptr))
        return ::testing::AssertionFailure() << reader->m_LastError.toStdString();
    auto* doc = new DocumentData;
    doc->SetChannels(plane->getChannels(kAllChannelsMask));
    doc->SetElementType(kTypeUInt8);
    doc->SetSize(plane->width(), plane->height());
    doc->SetProfile(profile);
    addLayer(*doc, rasterLayer(QStringLiteral("Photo"), plane, {0, 0}, 2, 1.0f), 0);
    doc->SetMetaData(meta);
    DocumentList list;
    list.snapshots.documents.push_back({UndoTreeDocument::ptr_t(doc), QStringLiteral("Photo")});
    FileFormatOrvik native;
    QString error;
    const QByteArray project = saveList(native, list, *plane, &error);
    if (project.isEmpty())
        return ::testing::AssertionFailure() << error.toStdString();
    DocumentList loaded;
    if (!loadList(native, project, loaded))
        return ::testing::AssertionFailure() << native.m_LastError.toStdString();
    const DocumentData* kept = DocumentData::FromHistory(loaded.snapshots.documents.at(0).first);

    const std::unique_ptr<FileFormatBase> writer = crossFormatBySuffix(QFileInfo(target).suffix());
    SaveOptionsRef options = writer->CreateSaveOptions(2, kTypeUInt8, plane->size(),
                                                       FeatureAlpha | FeatureProfile | FeatureExif, 0,
                                                       QStringLiteral("NativeTest"));
    FileSaveOptionsBase* request = options.data();
    request->setUsedProfile(true);
    request->setUsedExif(true);
    writer->PrepareSaveFromPlane(request, *plane, kept->GetProfile(), kept->GetMetaData());
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return ::testing::AssertionFailure() << "cannot write " << target.toStdString();
    request->m_pDevice = &out;
    const bool saved = writer->Save(request, nullptr);
    request->m_pDevice = nullptr;
    if (!saved)
        return ::testing::AssertionFailure() << writer->m_LastError.toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace

// A WebP's GPS directory, above and below sea level, kept in a project and
// saved as JPEG, TIFF and PSD: every GPS tag reads as in the WebP.
TEST(NativeCrossFormatMetadata, GpsOfAWebpSurvivesAProjectInEveryExifFormat)
{
    QTemporaryDir dir;
    for (const char* altitudeRef : {"0", "1"}) {
        SCOPED_TRACE(altitudeRef);
        const QString source = dir.filePath("source.webp");
        OrvikTest::toolOutput("convert", {"-size", "32x16", "gradient:red-blue", source});
        OrvikTest::toolOutput("exiftool", {"-q", "-overwrite_original", "-GPSLatitude=48.5", "-GPSLatitudeRef=N",
                                           "-GPSAltitude=12.5", QStringLiteral("-GPSAltitudeRef#=") + altitudeRef,
                                           "-GPSMapDatum=WGS-84", "-GPSDifferential#=1", source});
        const QJsonObject before = OrvikTest::exiftoolTags(source);
        ASSERT_EQ(before.value("GPS:GPSAltitudeRef").toInt(-1), QString(altitudeRef).toInt());
        for (const char* suffix : {"jpg", "tif", "psd"}) {
            SCOPED_TRACE(suffix);
            const QString target = dir.filePath(QStringLiteral("saved.") + suffix);
            ASSERT_TRUE(throughProjectAs(source, target));
            const QJsonObject after = OrvikTest::exiftoolTags(target);
            for (auto it = before.begin(); it != before.end(); ++it)
                if (it.key().startsWith(QLatin1String("GPS:")))
                    EXPECT_EQ(after.value(it.key()), it.value())
                        << it.key().toStdString() << ": " << it.value().toVariant().toString().toStdString()
                        << " read as " << after.value(it.key()).toVariant().toString().toStdString();
            EXPECT_FALSE(after.contains("ExifTool:Warning"))
                << after.value("ExifTool:Warning").toString().toStdString();
        }
    }
}
