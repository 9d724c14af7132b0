#pragma once
// The camera raw entry of the format registry, read only: LibRaw identifies
// and unpacks the file; this class answers the image information, the
// thumbnail sizes and thumbnails, and the metadata with the development
// record; LoadPlane develops the file through the raw load pipeline
// (RawPipeline.h). Every operation owns one LibRaw object for the length of
// the call.

#include "fileformats/FormatCatalog.h"
#include "fileformats/MetaDataTree.h"

#include <QImage>

class LibRaw;

namespace Orvik::Document::FileFormat {

class FileFormatLibRaw : public CatalogFormat {
public:
    FileFormatLibRaw();
    ~FileFormatLibRaw() override;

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

    // The embedded thumbnail fitted into size x size and turned by flip; null
    // when there is none or it cannot be decoded.
    static QImage DecodeThumbnail(LibRaw& raw, int size, std::uint16_t flip);
    // TMP (lens), STD, XMP, GPS and EXIF of the open file under root.
    static void FillRawMetaData(ContainerNode& root, const LibRaw& raw);
};

FileFormatBase* createFileFormatLibRaw();
void registerFileFormatLibRaw();

} // namespace Orvik::Document::FileFormat
