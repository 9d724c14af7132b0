#pragma once
// The Radiance HDR entry of the format registry: opens RGBE pictures,
// flat or run-length coded, into float RGB planes brought into 0..1 by the
// picture's own histogram, turned upright and profiled from the header's
// primaries; saves float RGB planes as run-length RGBE. No options page,
// transparency, embedded profile or EXIF. Registered only when the
// registry is asked for HDR.

#include "fileformats/FormatCatalog.h"

namespace Orvik::Document::FileFormat {

class FileFormatHDR : public CatalogFormat {
public:
    FileFormatHDR();
    ~FileFormatHDR() override;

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

FileFormatBase* createFileFormatHDR();
void registerFileFormatHDR();

} // namespace Orvik::Document::FileFormat
