#pragma once
// A save request and the user's choices for one format at once: what the
// source holds, what the file keeps and what it loses, the plane and
// metadata to write, the target and the format. Each class reads its
// settings when it is built and stores them when it is destroyed, whatever
// became of the save. Pages that edit the choices come from the widget
// layer through the hook table (FileFormatHooks.h).

#include "document/CheckpointList.h"
#include "document/MetaData.h"
#include "fileformats/FileFormatBase.h"
#include "storage/PixelPlane.h"
#include "storage/RefCounted.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;

namespace Orvik::Document::FileFormat {

// The settings page a class builds; the widget layer makes it.
enum class SavePageKind { Orvik, BMP, Jpeg, PNG, Tiff, PSD, PDF, Webp, TGA };

class FileSaveOptionsBase : public RefCounted<MultiThreadedLocks> {
public:
    FileSaveOptionsBase(FileFormatBase* format, std::uint32_t sourceFeatures, std::uint32_t lost,
                        const QString& settingsGroup);
    ~FileSaveOptionsBase() override;

    // Lost bits again from the source and used features; 0x800, 0x1000
    // and 0x20 keep their values.
    virtual std::int32_t updateLostFeatures();

    void setUsedAlpha(bool used) { setUsed(FeatureAlpha, used); }
    void setUsedProfile(bool used) { setUsed(FeatureProfile, used); }
    void setUsedExif(bool used) { setUsed(FeatureExif, used); }
    void setUsedLayers(bool used) { setUsed(FeatureLayers, used); }
    void setUsedPaths(bool used) { setUsed(FeaturePaths, used); }
    void setUsedSelections(bool used) { setUsed(FeatureSelections, used); }
    void setUsedPrivateInfo(bool used) { setUsed(FeaturePrivateData, used); }
    void setUsed(std::uint32_t feature, bool used);
    // Whether the file keeps feature: in both the source and the used bits.
    bool keeps(std::uint32_t feature) const { return (m_SourceFeatures & m_UsedFeatures & feature) != 0; }

    // The page as the widget layer built it; null without one or once deleted.
    QObject* page() const { return m_pPage.data(); }

    std::int32_t m_SourceFeatures;
    std::int32_t m_UsedFeatures = 0;
    std::int32_t m_LostFeatures;
    QString m_SettingsGroup;
    DataStorage::PixelPlane m_Plane;
    MetaData::ptr_t m_MetaData;
    QPointer<QObject> m_pPage;
    FileFormatBase* m_pFormat;
    QString m_FileName;
    QIODevice* m_pDevice = nullptr;

protected:
    // Asks the widget layer for the page of this kind when makePage is set.
    void buildPage(bool makePage, SavePageKind kind);
    // The settings path of a sub-group ("/PNG") below m_SettingsGroup.
    QString settingsPath(const char* subGroup) const;
};

struct OrvikDocumentStruct;

class FileSaveOptionsOrvik : public FileSaveOptionsBase {
public:
    FileSaveOptionsOrvik(FileFormatBase* format, int colorModel, int sampleType, std::uint32_t sourceFeatures,
                         std::uint32_t lost, const QString& settingsGroup, bool makePage);
    ~FileSaveOptionsOrvik() override;

    std::vector<std::shared_ptr<OrvikDocumentStruct>> m_Documents;
    std::int32_t m_ActiveDocument = 0;
    MetaData::ptr_t m_DocumentsMetaData;
    std::int32_t m_CodecId = 2;
    bool m_WritePreview = true;
    QImage m_Preview;
};

class FileSaveOptionsBMP : public FileSaveOptionsBase {
public:
    FileSaveOptionsBMP(FileFormatBase* format, int colorModel, int sampleType, std::uint32_t sourceFeatures,
                       std::uint32_t lost, const QString& settingsGroup, bool makePage);
    ~FileSaveOptionsBMP() override;

    std::int32_t m_BitsPerPixel = 0;
    bool m_Compress = false;
    bool m_Flipped = false;
    bool m_CompressAllowed = false;
    std::int32_t m_ColorModel;
};

class FileSaveOptionsJpeg : public FileSaveOptionsBase {
public:
    FileSaveOptionsJpeg(FileFormatBase* format, int colorModel, int sampleType, std::uint32_t sourceFeatures,
                        std::uint32_t lost, const QString& settingsGroup, bool makePage);
    ~FileSaveOptionsJpeg() override;

    std::int32_t m_Quality = 90;
    std::int32_t m_ColorSpace = 2;
};

class FileSaveOptionsPNG : public FileSaveOptionsBase {
public:
    FileSaveOptionsPNG(FileFormatBase* format, int colorModel, int sampleType, std::uint32_t sourceFeatures,
                       std::uint32_t lost, const QString& settingsGroup, bool makePage);
    ~FileSaveOptionsPNG() override;

    std::int32_t m_BitDepth = 8;
    std::int32_t m_Compression = 6;
    bool m_Interlaced = false;
    bool m_Resolution = false;
};

class FileSaveOptionsPSD : public FileSaveOptionsBase {
public:
    FileSaveOptionsPSD(FileFormatBase* format, int colorModel, int sampleType, std::uint32_t sourceFeatures,
                       std::uint32_t lost, const QString& settingsGroup, int version, bool makePage);
    ~FileSaveOptionsPSD() override;

    std::int32_t m_BitsPerSample;
    std::int32_t m_Version;
};

class FileSaveOptionsHDR : public FileSaveOptionsBase {
public:
    FileSaveOptionsHDR(FileFormatBase* format, int colorModel, int sampleType, std::uint32_t sourceFeatures,
                       std::uint32_t lost, const QString& settingsGroup);
};

class FileSaveOptionsSVG : public FileSaveOptionsBase {
public:
    FileSaveOptionsSVG(FileFormatBase* format, int colorModel, int sampleType, std::uint32_t sourceFeatures,
                       std::uint32_t lost, const QString& settingsGroup);
    ~FileSaveOptionsSVG() override;
};

class FileSaveOptionsPDF : public FileSaveOptionsBase {
public:
    FileSaveOptionsPDF(FileFormatBase* format, int colorModel, int sampleType, std::uint32_t sourceFeatures,
                       std::uint32_t lost, const QString& settingsGroup, bool makePage);
    ~FileSaveOptionsPDF() override;

    std::uint16_t m_BitsPerSample;
};

class FileSaveOptionsWebp : public FileSaveOptionsBase {
public:
    FileSaveOptionsWebp(FileFormatBase* format, int colorModel, int sampleType, std::uint32_t sourceFeatures,
                        std::uint32_t lost, const QString& settingsGroup, bool makePage);
    ~FileSaveOptionsWebp() override;

    std::int32_t m_Quality = 75;
    bool m_Lossless = false;
    // The encoder's least effort instead of its most: the same pixels when
    // lossless, a larger file. Never stored; for callers that save often
    // (fuzzing), not offered in the window.
    bool m_LeastEffort = false;
};

class FileSaveOptionsTGA : public FileSaveOptionsBase {
public:
    FileSaveOptionsTGA(FileFormatBase* format, int colorModel, int sampleType, std::uint32_t sourceFeatures,
                       std::uint32_t lost, const QString& settingsGroup, bool makePage);
    ~FileSaveOptionsTGA() override;

    bool m_Compress = false;
    bool m_Flipped = false;
    bool m_Packed = false;
    std::int32_t m_ColorModel;
};

// Bits per sample of an element type code: 8 x 2^(-c - 1) below zero, 8 x c above.
int bitsPerSample(int type);

} // namespace Orvik::Document::FileFormat
