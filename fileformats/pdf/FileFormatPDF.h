#pragma once
// The PDF entry of the format registry: saves the flattened image as a
// one-page PDF 1.7 file (gray, RGB or CMYK, 8 or 16 bits, Flate) with an
// information dictionary from the metadata. It cannot load: a PDF file is
// recognised so that the user is told so. No window registers it; callers
// make it directly or through the registry's PDF flag.

#include "fileformats/FormatCatalog.h"

namespace Orvik::Document::FileFormat {

class FileFormatPDF : public CatalogFormat {
public:
    FileFormatPDF();
    ~FileFormatPDF() override;

    bool CheckFile(QIODevice* device) override;
    bool LoadPlane(QIODevice* device, DataStorage::PixelPlane* plane, DataStorage::ProfileRef* profile,
                   MetaData::ptr_t* metadata, QImage* thumbnail,
                   DataStorage::ProgressData* progress) override;
    bool LoadMetaInfo(QIODevice* device, MetaData::ptr_t* metadata) override;
    bool GetImageInfo(QIODevice* device, ImageInfo* info, DataStorage::ProfileRef* profile) override;
    bool LoadThumbnail(QIODevice* device, QImage* image, int largestSide,
                       DataStorage::ProgressData* progress) override;
    SaveOptionsRef CreateSaveOptions(int colorModel, int sampleType, ISize size, std::uint32_t sourceFeatures,
                                     std::uint32_t lost, const QString& settingsGroup) override;
    SaveOptionsRef CreateSaveOptionsWithPage(int colorModel, int sampleType, ISize size,
                                             std::uint32_t sourceFeatures, std::uint32_t lost,
                                             const QString& settingsGroup) override;
    bool Save(FileSaveOptionsBase* request, DataStorage::ProgressData* progress) override;

    // The page resolution in dots per inch: the "Units" setting, replaced by
    // the metadata's "XResolution" (in "ResolutionUnit") when that is a
    // finite positive number.
    static double saveResolution(const MetaData::ptr_t& metadata);
};

FileFormatBase* createFileFormatPDF();
void registerFileFormatPDF();

} // namespace Orvik::Document::FileFormat
