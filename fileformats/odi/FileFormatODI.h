#pragma once
// OpenDocument image packages: a zip archive whose picture is a PNG named by
// its content.xml. Reading hands the picture member, inflated as it is read,
// to a FileFormatPNG; saving writes "mimetype" (first, stored), content.xml,
// the PNG and the manifest. The archive goes through minizip on the given
// device itself, so any seekable device serves. Never registered: callers
// make their own FileFormatODI.

#include "fileformats/FormatCatalog.h"

#include <QByteArray>

namespace Orvik::Document::FileFormat {

class FileFormatODI : public CatalogFormat {
public:
    FileFormatODI();
    ~FileFormatODI() override;

    bool CheckFile(QIODevice* device) override;
    bool LoadPlane(QIODevice* device, DataStorage::PixelPlane* plane, DataStorage::ProfileRef* profile,
                   MetaData::ptr_t* metadata, QImage* thumbnail, DataStorage::ProgressData* progress) override;
    bool LoadMetaInfo(QIODevice* device, MetaData::ptr_t* metadata) override;
    bool GetImageInfo(QIODevice* device, ImageInfo* info, DataStorage::ProfileRef* profile) override;
    QList<QSize> GetThumbnailSizes(QIODevice* device) override;
    bool LoadThumbnail(QIODevice* device, QImage* image, int largestSide, DataStorage::ProgressData* progress) override;
    SaveOptionsRef CreateSaveOptions(int colorModel, int sampleType, ISize size, std::uint32_t sourceFeatures,
                                     std::uint32_t lost, const QString& settingsGroup) override;
    SaveOptionsRef CreateSaveOptionsWithPage(int colorModel, int sampleType, ISize size, std::uint32_t sourceFeatures,
                                             std::uint32_t lost, const QString& settingsGroup) override;
    bool Save(FileSaveOptionsBase* request, DataStorage::ProgressData* progress) override;

    // The picture's member name from a content.xml, empty when not found.
    static QByteArray readImageHref(const QByteArray& contentXml);
};

} // namespace Orvik::Document::FileFormat
