#pragma once
// The BMP entry of the format registry: opens 1- to 32-bit files (palette,
// bit fields, RLE4, RLE8, embedded or named profiles) into 8-bit gray or RGB
// planes; saves 8-bit gray (optionally RLE8), 24-bit RGB or 32-bit with
// alpha, bottom-up or top-down.

#include "fileformats/FormatCatalog.h"

namespace Orvik::Document::FileFormat {

class FileFormatBMP : public CatalogFormat {
public:
    FileFormatBMP();
    ~FileFormatBMP() override;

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

    // A resolution (pixels per inch with unit 2, else per centimetre) as
    // pixels per metre, truncated; outside 1 .. 2^32 - 1 (NaN too) gives
    // fallback.
    static std::uint32_t pixelsPerMetre(double value, int unit, std::uint32_t fallback);
};

FileFormatBase* createFileFormatBMP();
void registerFileFormatBMP();

} // namespace Orvik::Document::FileFormat
