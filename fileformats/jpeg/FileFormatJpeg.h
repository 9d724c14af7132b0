#pragma once
// The JPEG entry of the format registry: opens gray, RGB, CMYK and YCCK
// files upright by their EXIF orientation, with EXIF, GPS, IPTC, XMP,
// comments and profile, and quick previews from the EXIF thumbnail or a
// reduced decode; saves 8-bit gray, RGB or CMYK without subsampling, with
// Exif (and its thumbnail), XMP, IPTC and always a profile.

#include "fileformats/FormatCatalog.h"

namespace Orvik::Document::FileFormat {

class FileFormatJpeg : public CatalogFormat {
public:
    FileFormatJpeg();
    ~FileFormatJpeg() override;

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

    // A resolution as a JFIF density: the nearest whole number, held to
    // 1 .. 65535. Truncating made a 300-dpi PNG (11811 per metre, 299.9994
    // per inch) a 299-dpi JPEG for every reader that trusts the JFIF header.
    static std::uint16_t density(double value);
};

FileFormatBase* createFileFormatJpeg();
// Fills the catalog's JPEG factory slot.
void registerFileFormatJpeg();

} // namespace Orvik::Document::FileFormat
