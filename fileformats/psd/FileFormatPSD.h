#pragma once
// The PSD and PSB entries of the format registry. Both open either version
// (the file's own version field decides the layout) and save their own:
// a flat image with its transparency as one layer, resources (resolution,
// guides, paths, profile, EXIF, IPTC, XMP, thumbnail) and the merged image.

#include "document/DocPath.h"
#include "fileformats/FormatCatalog.h"
#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/psd/PsdLayerRecord.h"

#include <set>
#include <vector>

namespace Orvik::Document::FileFormat {

// The save request of both formats: what the preparation found to write
// beside the plane.
class PsdSaveRequest : public FileSaveOptionsPSD {
public:
    using FileSaveOptionsPSD::FileSaveOptionsPSD;

    std::vector<PsdLayerRecord> m_LayerRecords;
    std::set<std::uint32_t> m_SelectedLayerIds;
    std::vector<DocPath::ptr_t> m_Paths;
};

class FileFormatPSD : public CatalogFormat {
public:
    FileFormatPSD();
    ~FileFormatPSD() override;

    bool CheckFile(QIODevice* device) override;
    void GetLostDataForPlane(const DataStorage::PixelPlane& plane, const DataStorage::ProfileRef& profile,
                             const MetaData::ptr_t& metadata, std::uint32_t& sourceFeatures,
                             std::uint32_t& lost) override;
    bool LoadData(QIODevice* device, DocumentList* documents, DataStorage::ProgressData* progress) override;
    bool LoadPlane(QIODevice* device, DataStorage::PixelPlane* plane, DataStorage::ProfileRef* profile,
                   MetaData::ptr_t* metadata, QImage* thumbnail,
                   DataStorage::ProgressData* progress) override;
    bool LoadMetaInfo(QIODevice* device, MetaData::ptr_t* metadata) override;
    bool GetImageInfo(QIODevice* device, ImageInfo* info, DataStorage::ProfileRef* profile) override;
    QList<QSize> GetThumbnailSizes(QIODevice* device) override;
    bool LoadThumbnail(QIODevice* device, QImage* image, int largestSide,
                       DataStorage::ProgressData* progress) override;
    bool LoadChannel(QIODevice* device, ChannelRef& channel) override;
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

    // Bit of m_Flags: text and shape layers stay editable both ways.
    static constexpr std::uint32_t kFlagEditableText = 0x2;

protected:
    FileFormatPSD(int id, int version);

private:
    int m_Version;
};

class FileFormatPSB : public FileFormatPSD {
public:
    FileFormatPSB();
};

FileFormatBase* createFileFormatPSD();
FileFormatBase* createFileFormatPSB();
void registerFileFormatPSD();

} // namespace Orvik::Document::FileFormat
