#pragma once
// The SVG format: opens a Scalable Vector Graphics document as a layered
// document and saves one as SVG. It is made directly by its callers and not
// registered with the window's formats. The check is one token of
// QXmlStreamReader; reading is SvgFileStruct's, writing SvgWriter's.

#include "fileformats/FormatCatalog.h"

namespace Orvik::Document::FileFormat {

class FileFormatSVG : public CatalogFormat {
public:
    FileFormatSVG();

    bool CheckFile(QIODevice* device) override;
    bool LoadData(QIODevice* device, DocumentList* documents, DataStorage::ProgressData* progress) override;
    bool LoadPlane(QIODevice* device, DataStorage::PixelPlane* plane, DataStorage::ProfileRef* profile,
                   MetaData::ptr_t* metadata, QImage* thumbnail,
                   DataStorage::ProgressData* progress) override;
    bool LoadMetaInfo(QIODevice* device, MetaData::ptr_t* metadata) override;
    bool GetImageInfo(QIODevice* device, ImageInfo* info, DataStorage::ProfileRef* profile) override;
    bool LoadThumbnail(QIODevice* device, QImage* image, int largestSide,
                       DataStorage::ProgressData* progress) override;
    bool LoadChannel(QIODevice* device, ChannelRef& channel) override;
    SaveOptionsRef CreateSaveOptions(int colorModel, int sampleType, ISize size, std::uint32_t sourceFeatures,
                                     std::uint32_t lost, const QString& settingsGroup) override;
    SaveOptionsRef CreateSaveOptionsWithPage(int colorModel, int sampleType, ISize size,
                                             std::uint32_t sourceFeatures, std::uint32_t lost,
                                             const QString& settingsGroup) override;
    // The write side (SvgSave.cpp): a document saves its layer tree; a
    // plane saved alone becomes one embedded picture.
    void PrepareSaveFromPlane(FileSaveOptionsBase* request, const DataStorage::PixelPlane& plane,
                              const DataStorage::ProfileRef& profile, const MetaData::ptr_t& metadata) override;
    void PrepareSaveFromDocument(FileSaveOptionsBase* request, const DocumentList& documents,
                                 const DataStorage::PixelPlane& plane) override;
    bool ConvertForSave(FileSaveOptionsBase* request) override;
    bool Save(FileSaveOptionsBase* request, DataStorage::ProgressData* progress) override;
};

// Fills the catalog's factory slot, so that a registry made with the SVG
// flag loads SVG; the window's registries never set it.
void registerFileFormatSVG();

} // namespace Orvik::Document::FileFormat
