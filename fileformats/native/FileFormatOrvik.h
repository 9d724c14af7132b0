#pragma once
// The native layered format: every document of the window with its layer
// tree, selections, paths, metadata and profiles, the composite and a
// preview, in one file.

#include "fileformats/FormatCatalog.h"

namespace Orvik::Document::FileFormat {

class FileFormatOrvik : public CatalogFormat {
public:
    FileFormatOrvik();
    ~FileFormatOrvik() override;

    bool CheckFile(QIODevice* device) override;
    bool GetImageInfo(QIODevice* device, ImageInfo* info, DataStorage::ProfileRef* profile) override;
    QList<QSize> GetThumbnailSizes(QIODevice* device) override;
    bool LoadThumbnail(QIODevice* device, QImage* image, int largestSide,
                       DataStorage::ProgressData* progress) override;
    bool LoadData(QIODevice* device, DocumentList* documents, DataStorage::ProgressData* progress) override;
    bool LoadPlane(QIODevice* device, DataStorage::PixelPlane* plane, DataStorage::ProfileRef* profile,
                   MetaData::ptr_t* metadata, QImage* thumbnail,
                   DataStorage::ProgressData* progress) override;
    bool LoadMetaInfo(QIODevice* device, MetaData::ptr_t* metadata) override;
    SaveOptionsRef CreateSaveOptions(int colorModel, int sampleType, ISize size, std::uint32_t sourceFeatures,
                                     std::uint32_t lost, const QString& settingsGroup) override;
    SaveOptionsRef CreateSaveOptionsWithPage(int colorModel, int sampleType, ISize size,
                                             std::uint32_t sourceFeatures, std::uint32_t lost,
                                             const QString& settingsGroup) override;
    void PrepareSaveFromPlane(FileSaveOptionsBase* request, const DataStorage::PixelPlane& plane,
                              const DataStorage::ProfileRef& profile,
                              const MetaData::ptr_t& metadata) override;
    void PrepareSaveFromDocument(FileSaveOptionsBase* request, const DocumentList& documents,
                                 const DataStorage::PixelPlane& plane) override;
    bool Save(FileSaveOptionsBase* request, DataStorage::ProgressData* progress) override;

    // Workers deflating pool items during Save (0: the machine's count, 1: none).
    int m_SaveThreads = 0;
};

FileFormatBase* makeFileFormatOrvik();

// Fills the catalog slots of the formats registries are made with (one
// table; SVG and ODI objects are made by their callers).
void registerBuiltInFormats();

} // namespace Orvik::Document::FileFormat
