#pragma once
// The WebP entry of the format registry: opens the first frame of a WebP
// picture as an 8-bit RGBA plane, turned upright by its EXIF orientation,
// with its ICC profile, EXIF and XMP; saves
// lossy or lossless through libwebp and its mux library.

#include "fileformats/FormatCatalog.h"
#include "fileformats/MetaDataTree.h"

struct WebPMux;

namespace Orvik::Document::FileFormat {

class FileFormatWebp : public CatalogFormat {
public:
    FileFormatWebp();
    ~FileFormatWebp() override;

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

    // Width, height and alpha flag of the first frame, and the EXIF
    // orientation; the outputs stay as they were when the file cannot be read.
    void readFeatures(QIODevice* device, QSize* size, bool* alpha, int* orientation = nullptr);
    // The EXIF and XMP chunks and the canvas size into the holder.
    static void readMetadata(const WebPMux* mux, MetaData::ptr_t* metadata);

private:
    // As above with the EXIF chunk already read (null without one).
    static void readMetadata(const WebPMux* mux, const ContainerNode::ptr_t& exif, MetaData::ptr_t* metadata);
};

FileFormatBase* createFileFormatWebp();
void registerFileFormatWebp();

} // namespace Orvik::Document::FileFormat
