#pragma once
// The interface every image file format implements. The registry holds one
// object per format and talks to it only through these operations. A format
// object keeps nothing but its option flags and the message of its last
// failure; every operation that reads or writes catches at its own boundary
// (runGuarded), so no exception ever leaves a format object.

#include "document/MetaData.h"
#include "fileformats/FileFormatError.h"
#include "storage/ColorHandles.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/Geometry.h"

#include <QList>
#include <QLoggingCategory>
#include <QSize>
#include <QString>

#include <cstdint>

class QIODevice;
class QImage;

namespace Orvik::DataStorage {
class PixelPlane;
class ProgressData;
} // namespace Orvik::DataStorage

namespace Orvik::Document {
struct DocumentList;
}

namespace Orvik::Document::FileFormat {

class FileSaveOptionsBase;
using SaveOptionsRef = SharedPtr<FileSaveOptionsBase, DataStorage::NoClone<FileSaveOptionsBase>>;
using ChannelRef = SharedPtr<DataStorage::DataChannel>;

// Feature bits: what a format keeps, or what a source contains.
enum Feature : std::uint32_t {
    FeatureLoad = 0x1,
    FeatureSave = 0x2,
    FeatureAlpha = 0x4,
    FeatureProfile = 0x8,
    FeatureExif = 0x10,
    FeatureDocuments = 0x20,
    FeatureLayers = 0x40,
    FeatureNonRasterLayers = 0x80,
    FeatureSmartObjects = 0x100,
    FeaturePaths = 0x200,
    FeatureSelections = 0x400,
    FeaturePrivateData = 0x800,
};

// Lost bits: what a save leaves out.
enum Lost : std::uint32_t {
    LostAlpha = 0x2,
    LostProfile = 0x4,
    LostExif = 0x8,
    LostPrivateData = 0x10,
    LostDocuments = 0x20,
    LostLayers = 0x40,
    LostNonRasterLayers = 0x80,
    LostSmartObjects = 0x100,
    LostPaths = 0x200,
    LostSelections = 0x400,
    LostColorModel = 0x800,
    LostSampleType = 0x1000,
};

// Option bit of m_Flags: GetLostDataForDocument does not count layers.
constexpr std::uint32_t kFlagDontCountLayers = 4;
constexpr std::uint32_t kAlphaBit = 0x2000;

struct ImageInfo {
    std::uint32_t width = 0;
    std::int32_t height = 0;
    std::uint32_t bitsPerChannel = 0;
    std::uint32_t channelCount = 0;
    std::uint32_t colorModel = 0;
};

class FileFormatBase {
public:
    FileFormatBase() = default;
    FileFormatBase(const FileFormatBase&) = delete;
    FileFormatBase& operator=(const FileFormatBase&) = delete;
    virtual ~FileFormatBase();

    virtual quintptr GetReservedValue() const = 0;
    // Without the dot.
    virtual const char* GetDefaultExtension() const = 0;
    // A name followed by the extension patterns in parentheses.
    virtual const char* GetFilterString() const = 0;
    virtual bool CheckFile(QIODevice* device) = 0;
    virtual std::uint32_t GetFeatures() const = 0;
    // Compared unsigned: 0xFFFFFFFF accepts any size.
    virtual std::uint32_t GetMaxDimension() const;
    virtual int GetFormatId() const = 0;
    virtual int GetSupportedColorModel(int model) const;
    virtual int GetSupportedSampleType(int type) const;
    virtual DataStorage::ChannelSet GetSupportedPixelFormat(DataStorage::ChannelSet set) const;
    virtual void GetLostDataForPlane(const DataStorage::PixelPlane& plane, const DataStorage::ProfileRef& profile,
                                     const MetaData::ptr_t& metadata, std::uint32_t& sourceFeatures,
                                     std::uint32_t& lost);
    virtual void GetLostDataForDocument(const DocumentList& documents, const DataStorage::PixelPlane& plane,
                                        std::uint32_t& sourceFeatures, std::uint32_t& lost);
    virtual bool LoadData(QIODevice* device, DocumentList* documents, DataStorage::ProgressData* progress);
    virtual bool LoadPlane(QIODevice* device, DataStorage::PixelPlane* plane, DataStorage::ProfileRef* profile,
                           MetaData::ptr_t* metadata, QImage* thumbnail, DataStorage::ProgressData* progress) = 0;
    virtual bool LoadMetaInfo(QIODevice* device, MetaData::ptr_t* metadata) = 0;
    virtual bool GetImageInfo(QIODevice* device, ImageInfo* info, DataStorage::ProfileRef* profile);
    virtual QList<QSize> GetThumbnailSizes(QIODevice* device);
    virtual bool LoadThumbnail(QIODevice* device, QImage* image, int largestSide, DataStorage::ProgressData* progress);
    virtual bool LoadChannel(QIODevice* device, ChannelRef& channel);
    virtual bool GetReservedFlag() const;
    virtual SaveOptionsRef CreateSaveOptions(int colorModel, int sampleType, ISize size, std::uint32_t sourceFeatures,
                                             std::uint32_t lost, const QString& settingsGroup) = 0;
    virtual SaveOptionsRef CreateSaveOptionsWithPage(int colorModel, int sampleType, ISize size,
                                                     std::uint32_t sourceFeatures, std::uint32_t lost,
                                                     const QString& settingsGroup) = 0;
    virtual void PrepareSaveFromPlane(FileSaveOptionsBase* request, const DataStorage::PixelPlane& plane,
                                      const DataStorage::ProfileRef& profile, const MetaData::ptr_t& metadata);
    virtual void PrepareSaveFromDocument(FileSaveOptionsBase* request, const DocumentList& documents,
                                         const DataStorage::PixelPlane& plane);
    // False, with m_LastError set, when the plane cannot be converted to
    // what the format stores (a colour model change without a transform).
    virtual bool ConvertForSave(FileSaveOptionsBase* request);
    virtual bool Save(FileSaveOptionsBase* request, DataStorage::ProgressData* progress) = 0;

    std::uint32_t m_Flags = 0;
    QString m_LastError;

protected:
    // The format boundary: runs body and returns its result; a
    // FileFormatError leaves its message in m_LastError, anything else
    // "Unknown exception". With logged set (loads and saves) a critical
    // record names where it was caught.
    template <class Body> bool runGuarded(const char* where, bool logged, Body&& body) noexcept
    {
        try {
            return body();
        } catch (const FileFormatError& e) {
            caught(where, logged, &e);
        } catch (...) {
            caught(where, logged, nullptr);
        }
        return false;
    }

private:
    void caught(const char* where, bool logged, const FileFormatError* error) noexcept;
};

// The logging category "lib.ff".
const QLoggingCategory& fileFormatLog();

// Colour model of a channel set's colour group: 1 gray, 2 RGB, 3 CMYK,
// 4 Lab, 5 indexed, 0 other.
int colorModelOfSet(DataStorage::ChannelSet set);

// The standard texts of this layer, translated in the context "FileFormat".
QString textBadFileFormat();
QString textCanNotOpen();
QString textCanceled();

// Opens the device for reading when it is not open yet; false when that fails.
bool openForReading(QIODevice* device);

} // namespace Orvik::Document::FileFormat

// Both save-options factories of an entry whose options class is made from
// (entry, colour model, sample type, source features, lost, settings group,
// with page); an entry's .cpp names them with this instead of spelling both.
#define ORVIK_SAVE_OPTIONS_FACTORIES(Entry, Options)                                                             \
    SaveOptionsRef Entry::CreateSaveOptions(int colorModel, int sampleType, ISize, std::uint32_t sourceFeatures,   \
                                            std::uint32_t lost, const QString& settingsGroup)                      \
    {                                                                                                              \
        return SaveOptionsRef(new Options(this, colorModel, sampleType, sourceFeatures, lost, settingsGroup, false)); \
    }                                                                                                              \
    SaveOptionsRef Entry::CreateSaveOptionsWithPage(int colorModel, int sampleType, ISize,                         \
                                                    std::uint32_t sourceFeatures, std::uint32_t lost,              \
                                                    const QString& settingsGroup)                                  \
    {                                                                                                              \
        return SaveOptionsRef(new Options(this, colorModel, sampleType, sourceFeatures, lost, settingsGroup, true)); \
    }
