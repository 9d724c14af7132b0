#pragma once
// The PNG entry of the format registry: opens every PNG bit depth, colour
// type and interlace into gray or RGB planes with alpha, with profile,
// resolution and time; saves 8- or 16-bit gray or RGB, with or without
// alpha, interlaced or not, always with a profile.

#include "fileformats/FormatCatalog.h"

namespace Orvik::Document::FileFormat {

class FileFormatPNG : public CatalogFormat {
public:
    FileFormatPNG();
    ~FileFormatPNG() override;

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

    // A resolution in pixels per metre for pHYs: values outside 1 .. 2^32 - 1
    // (NaN included) give fallback.
    static std::uint32_t pixelsPerMetre(double value, std::uint32_t fallback);
};

FileFormatBase* createFileFormatPNG();
// Fills the catalog's PNG factory slot.
void registerFileFormatPNG();

} // namespace Orvik::Document::FileFormat
