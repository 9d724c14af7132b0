#pragma once
// The TIFF entry of the format registry: classic TIFF files open upright
// with their profile, metadata, thumbnails and transparency masks, and
// flattened gray, RGB, CMYK and Lab planes of 8-bit, 16-bit or float
// samples save with their profile, metadata and a small RGB preview.

#include "fileformats/FormatCatalog.h"

namespace Orvik::Document::FileFormat {

class FileFormatTiff : public CatalogFormat {
public:
    FileFormatTiff();
    ~FileFormatTiff() override;

    bool CheckFile(QIODevice* device) override;
    bool LoadPlane(QIODevice* device, DataStorage::PixelPlane* plane, DataStorage::ProfileRef* profile,
                   MetaData::ptr_t* metadata, QImage* thumbnail, DataStorage::ProgressData* progress) override;
    bool LoadMetaInfo(QIODevice* device, MetaData::ptr_t* metadata) override;
    bool GetImageInfo(QIODevice* device, ImageInfo* info, DataStorage::ProfileRef* profile) override;
    QList<QSize> GetThumbnailSizes(QIODevice* device) override;
    bool LoadThumbnail(QIODevice* device, QImage* image, int largestSide, DataStorage::ProgressData* progress) override;
    bool LoadChannel(QIODevice* device, ChannelRef& channel) override;
    SaveOptionsRef CreateSaveOptions(int colorModel, int sampleType, ISize size, std::uint32_t sourceFeatures,
                                     std::uint32_t lost, const QString& settingsGroup) override;
    SaveOptionsRef CreateSaveOptionsWithPage(int colorModel, int sampleType, ISize size, std::uint32_t sourceFeatures,
                                             std::uint32_t lost, const QString& settingsGroup) override;
    bool Save(FileSaveOptionsBase* request, DataStorage::ProgressData* progress) override;
};

FileFormatBase* createFileFormatTiff();
void registerFileFormatTiff();

} // namespace Orvik::Document::FileFormat
