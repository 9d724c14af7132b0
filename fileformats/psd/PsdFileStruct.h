#pragma once
// The big-endian PSD (version 1) and PSB (version 2) stream of one load or
// save: header fields, the colour mode data, what the image resources say,
// the layer records, the paths, and the progress of reading by file
// position. Every length taken from a file is checked against what is left
// of its section before anything is made for it.

#include "document/DocPath.h"
#include "fileformats/BaseReadWrite.h"
#include "fileformats/LabSamples.h"
#include "fileformats/MetaDataTree.h"
#include "fileformats/psd/PsdEffects.h"
#include "fileformats/psd/PsdLayerRecord.h"
#include "storage/VPaths.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace Orvik::DataStorage {
class PixelPlane;
class ProgressData;
} // namespace Orvik::DataStorage

namespace Orvik::Document {
class DocumentData;
class Layer;
}

namespace Orvik::Document::FileFormat {

// Channels 10 and 11 of a Lab image, a and b, on the files' 16-bit scale
// (LabSamples.h).
inline bool isPsdLabAB(int channelId)
{
    return channelId == 10 || channelId == 11;
}

// Progress of the channel readers; this one reports nothing.
class BaseProgressEngine {
public:
    virtual ~BaseProgressEngine() = default;
    virtual void update() {}
};

// Reports the read position as a share of the file in a nested stage of 100
// steps; "Canceled by user" once the record is cancelled.
class ProgressEngine : public BaseProgressEngine {
public:
    ProgressEngine(BaseReadWrite* stream, DataStorage::ProgressData* progress);
    ~ProgressEngine() override;
    void update() override;

private:
    BaseReadWrite* m_pStream;
    DataStorage::ProgressData* m_pProgress;
    qint64 m_Size;
    int m_Percent = 0;
};

struct PsdPathRecord {
    // While read: the image size; afterwards the smallest x and y of its subpaths.
    double originX = 0;
    double originY = 0;
    SharedPtr<DataStorage::VPaths> paths;
    QString name;
    std::uint16_t resourceId = 0;
};

struct PsdThumbnailHeader {
    std::uint32_t format = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t widthBytes = 0;
    std::uint32_t totalSize = 0;
    std::uint32_t compressedSize = 0;
    std::uint16_t bitsPerPixel = 0;
    std::uint16_t planes = 0;
};

class PsdFileStruct : public BaseReadWrite {
public:
    static constexpr int kMaxChannels = 56;
    // Layer and mask sides above this are damage to the reader, so the
    // writer refuses them.
    static constexpr std::int64_t kMaxLayerSide = 300000;

    // Rewinds the device; "Can not create PsdFileStruct!" for null.
    PsdFileStruct(QIODevice* device, std::uint16_t version);
    ~PsdFileStruct() override;

    // Frame (file header, colour mode data).
    void readHeader();
    void readColorModeData(qint64 offset);
    void writeHeader();
    void writeColorModeData();

    // Image resources.
    void readImageResources(qint64 offset, const ContainerNode::ptr_t& root);
    void readThumbnailResources(qint64 offset);
    qint64 writeImageResources(const MetaData::ptr_t& metadata, const ContainerNode::ptr_t& exif,
                               bool layersOrAlpha, bool paths);
    void makeThumbnail(const DataStorage::PixelPlane& plane);
    void readPathResource(PsdPathRecord& record, std::uint32_t size);
    void readGuides(const ContainerNode::ptr_t& root, std::uint32_t size);
    // The guide block for "/ORVIK" "Guidelines"; empty without a guide.
    static QByteArray guideBlock(const QString& guidelines);
    // Path records of a path set placed by x, scaled by the image size.
    qint64 writePathRecords(const DataStorage::VPaths& paths, const ::Orvik::Detail::Matrix3x3& x);
    qint64 writeSubpath(const DataStorage::VPath& path);

    // Layer and mask section. Without records only its length is taken,
    // which places the merged image data; with them the layer records, their
    // channels and the section's own blocks are read too.
    void readLayerAndMaskInfo(qint64 offset, bool records = false);
    // Records up to end (bottom first); returns the bytes they declare.
    qint64 readLayerRecords(qint64 end);
    qint64 readGlobalTaggedBlocks(qint64 length);
    // From just after an empty layer information: the layer count of the
    // section's "Lr16" or "Lr32" block, 0 when there is none.
    int extraLayerCount();
    // Wraps an adjustment layer that clips with the plain layer below it
    // (or sits on a group) into a closed group with it.
    void groupAdjustmentLayers();
    // The records as the layer tree of document, under parentId (0: the root).
    void buildLayers(DocumentData& document, std::size_t& at, std::vector<std::uint32_t>& active,
                     std::uint32_t parentId, int depth = 0);
    // An editable text layer from the record's type tool tree; false when
    // refused or when the layer was added hidden as incomplete.
    bool importTextLayer(DocumentData& document, PsdLayerRecord& record, std::vector<std::uint32_t>& active,
                         std::uint32_t parentId);
    void writeLayerAndMaskSection();
    qint64 writeLayerRecords();
    qint64 writeLayerExtraData(const PsdLayerRecord& record);
    qint64 writeLayerTaggedBlocks(const PsdLayerRecord& record);
    // The body of a "TySh" block from the record's type tool tree.
    qint64 writeTypeToolBlock(const PsdLayerRecord& record);
    qint64 writeLayerChannels(int compression);
    // Reads the channel data of every record from start; returns its length.
    qint64 readLayerChannels(qint64 start, qint64 end);
    void readLayerChannel(DataStorage::DataChannel& channel, int channelId, qint64 end);
    static void layerRecordFromPlane(PsdLayerRecord& record, const DataStorage::PixelPlane& plane);

    // Channel image data.
    bool setCompression(int code);
    void readMergedImage(DataStorage::PixelPlane& plane, std::uint32_t factor);
    void readMergedImageWithPreview(DataStorage::PixelPlane& plane, DataStorage::PixelPlane& preview,
                                    std::uint32_t previewSize);
    static std::uint32_t previewFactor(std::uint32_t width, std::uint32_t height, std::uint32_t size);
    // Depth 8, 16 (RLE or raw) or 32 (raw), by the plane's type; CMYK inverted.
    void writeMergedImage(const DataStorage::PixelPlane& plane, bool alpha, int compression,
                          DataStorage::ProgressData* progress);

    bool decodeThumbnail(DataStorage::PixelPlane& plane, int minimumSize,
                         DataStorage::ProgressData* progress);
    void setProgress(DataStorage::ProgressData* progress);
    void buildStdMetadata(const ContainerNode::ptr_t& root);
    bool mergedHasTransparency() const;
    // Whether translucent merged colour is stored composited over white, as
    // other writers and readers of the format take it (grey too); our files
    // from before the version resource (1057) hold RGB straight, and ours
    // hold grey straight.
    bool mergedOverWhite() const;
    PsdGlobalLight globalLight() const { return {globalLightAngle, globalLightAltitude}; }
    // Whether a 64-bit length field is used (version 2).
    bool isLarge() const { return version == 2; }
    // Lengths within the file from the current position: "Damaged file!" beyond.
    void requireBytes(std::uint64_t n);
    qint64 fileSize() const { return m_Size; }

    std::int32_t colorModel = 0;
    std::int32_t sampleType = 0;
    std::uint16_t version;
    std::uint16_t channelCount = 0;
    std::uint32_t height = 0;
    std::uint32_t width = 0;
    std::uint16_t depth = 0;
    std::uint16_t colorMode = 0;
    // Pixels per inch, as the file holds them; the unit is the one shown (2 inch, 3 cm).
    double xResolution = 72.0;
    double yResolution = 72.0;
    std::int32_t resolutionUnit = 2;
    qint64 imageResourcesOffset = 0;
    qint64 layerAndMaskOffset = 0;
    qint64 mergedImageOffset = 0;
    // End of the layer and mask section.
    qint64 layerSectionEnd = 0;
    std::vector<std::uint8_t> paletteRed, paletteGreen, paletteBlue;
    QByteArray colorModeData;
    QByteArray iccProfile;
    QByteArray thumbnailData;
    PsdThumbnailHeader thumbnailHeader;
    std::int16_t transparencyIndex = -1;
    std::int16_t colorCount = -1;
    float globalLightAngle = 30.0f;
    float globalLightAltitude = 0.0f;
    std::set<std::uint32_t> alphaIdentifiers;
    std::vector<PsdLayerRecord> layerRecords;
    std::vector<PsdPathRecord> paths;
    std::vector<DocPath::ptr_t> pathsToWrite;
    ContainerNode::ptr_t globalTextData;
    std::uint16_t targetLayerIndex = 0;
    std::vector<std::uint16_t> layerGroupIds;
    std::set<std::uint32_t> selectedLayerIds;
    bool mergedTransparency = false;
    // A negative layer count: the merged image's first extra channel is its
    // transparency (set only when the merged image has such a channel).
    bool layerCountNegative = false;
    // Resource 1035 names this program; resource 1057 is present.
    bool writtenByUs = false;
    bool hasVersionInfo = false;
    // Shapes layers keep their paths, fill and stroke (the format's editable option).
    bool editableShapes = false;
    // Channels of layer records that could not be read whole.
    int damagedChannels = 0;

private:
    void readLayerBlock(PsdLayerRecord& record, std::uint32_t key, qint64 length);
    void readHueSaturation(PsdLayerRecord& record, qint64 length);
    void readDescriptorBlock(PsdLayerRecord& record, std::uint32_t key, qint64 length);
    void buildShapesLayer(DocumentData& document, PsdLayerRecord& record, std::vector<std::uint32_t>& active,
                          std::uint32_t parentId);
    void buildAdjustmentLayer(DocumentData& document, PsdLayerRecord& record, std::vector<std::uint32_t>& active,
                              std::uint32_t parentId);
    void buildRasterLayer(DocumentData& document, PsdLayerRecord& record, std::vector<std::uint32_t>& active,
                          std::uint32_t parentId);
    void applyCommon(Layer& layer, PsdLayerRecord& record, bool blendIf);
    // Name, flags, locks, masks, blend channels from channels, blending and
    // effects: what every layer built from a record takes.
    void applyRecord(Layer& layer, PsdLayerRecord& record, DataStorage::ChannelSet channels);
    void applyMask(Layer& layer, const PsdChannelEntry& entry, const PsdLayerRecord& record,
                   DataStorage::ChannelSet& blend);
    void applyVectorMask(Layer& layer, const PsdLayerRecord& record, DataStorage::ChannelSet& blend);
    void applyMasks(Layer& layer, const PsdLayerRecord& record, DataStorage::ChannelSet channels);
    void readResourceBlocks(qint64 offset, const ContainerNode::ptr_t* root, bool thumbnailsOnly);
    void handleResource(std::uint16_t id, const QByteArray& name, std::uint32_t size,
                        const ContainerNode::ptr_t* root);
    void readMerged(DataStorage::PixelPlane* full, DataStorage::PixelPlane& reduced, std::uint32_t factor);

    std::unique_ptr<BaseProgressEngine> m_Progress;
    qint64 m_Size = 0;
};

// PackBits of one row: decoding never writes past outN nor reads past n
// (a cut run or literal stops there) and returns the bytes produced;
// encoding appends to out.
std::size_t unpackBitsRow(const std::uint8_t* in, std::size_t n, std::uint8_t* out, std::size_t outN);
void packBitsRow(const std::uint8_t* in, std::size_t n, std::vector<std::uint8_t>& out);
// The child container of that name, made and added when missing.
ContainerNode::ptr_t psdChild(ContainerNode& parent, const char* name);
// "Damaged file!" as FileFormatError.
[[noreturn]] void throwPsdDamaged();

} // namespace Orvik::Document::FileFormat
