#pragma once
// The document and layer records of the native format: the in-memory
// record both directions use (OrvikLayerStruct), the walk that builds it
// from a document (OrvikLayerVisitor), and the readers that build
// documents, layers, selections and paths from a file.

#include "document/DocPath.h"
#include "document/Layer.h"
#include "document/LayerVisitor.h"
#include "document/MetaData.h"
#include "document/Selection.h"
#include "fileformats/native/RecordIO.h"
#include "storage/ColorHandles.h"

#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace Orvik::DataStorage {
class ProgressData;
}

namespace Orvik::Document {
class DocumentData;
struct DocumentList;
} // namespace Orvik::Document

namespace Orvik::Document::FileFormat {

class TilePool;
class TileWriter;

enum NativeTag : std::uint32_t {
    kTagComposite = 0x800001,
    kTagContent = 0x800002,
    kTagJpegThumbnail = 0x800003,
    kTagDocMeta = 0x800004,
    kTagGroup = 0x800006,
    kTagRaster = 0x800007,
    kTagAdjust = 0x80000a,
    kTagShapes = 0x80000b,
    kTagStyledRaster = 0x80000c,
    kTagOldDocument = 0x80000d,
    kTagSelection = 0x80000e,
    kTagFileMeta = 0x80000f,
    kTagEffects = 0x800010,
    kTagPreview = 0x800013,
    kTagTextOnPath = 0x800016,
    kTagDocument = 0x800017,
    kTagText = 0x800018,
    kTagSmartObject = 0x800019,
    kTagOldText = 0x800009,
    kTagOldText2 = 0x800011,
    kTagOldTextOnPath = 0x800014,
    kTagOldTextOnPath2 = 0x800015,
    kTagSmartContent = 0x800020,
    kTagSmartTransformed = 0x800021,
    kTagSmartFilters = 0x800022,
    kTagSmartFilter = 0x800023,
    kTagProfile = 3,
    kTagAdjustParams = 34,
    kTagChannel = 25,
    kTagOldChannel = 2,
    kTagLayerMask = 26,
    kTagOldMask = 5,
    kTagPool = 30,
    kTagOldPool = 13,
    kTagPath = 39,
    kTagFirstPath = 40,
    kTagVectorMask = 41,
    kTagFillOpacity = 51,
    kTagMaskOffset = 52,
};

// Nested groups deeper than this are damaged.
constexpr int kMaxGroupDepth = 256;

struct OrvikLayerStruct;
using OrvikLayerRef = std::shared_ptr<OrvikLayerStruct>;

struct OrvikLayerStruct {
    std::int32_t id = 0;
    QString name;
    std::uint32_t tag = 0;
    std::uint32_t flags = 1;
    std::uint32_t locks = 0;
    IPoint offset{0, 0};
    IPoint size{0, 0};
    DataStorage::ChannelSet blendChannels;
    std::int32_t blendMode = 2;
    float opacity = 1.0f;
    // Stored in a block of its own (older readers skip it) when not 1.
    float fillOpacity = 1.0f;
    std::uint8_t blendIf[8] = {0, 0, 255, 255, 0, 0, 255, 255};
    // Raster content, held: the save may run after the window's list is gone.
    PlanePtr content;
    bool selected = false;
    ChannelPtr mask;
    // Where the mask lies in the document (floor), apart from the content;
    // stored in a block of its own (older readers skip it) when not 0, 0.
    IPoint maskOffset{0, 0};
    DocPath::ptr_t vectorMask;
    std::vector<LayerEffect::ptr_t> effects;
    std::vector<OrvikLayerRef> children;
    // The layer itself, for the kinds whose records take more than the
    // common fields (adjustments, smart objects, shapes and text).
    Layer::ptr_t layer;
    // What this version cannot store yet: names of kinds found on this layer.
    QStringList unsupported;
};

OrvikLayerRef makeOrvikLayerStruct();

// Builds the record tree of a document: children last first, as stored.
class OrvikLayerVisitor : public LayerVisitor {
public:
    explicit OrvikLayerVisitor(const std::vector<std::uint32_t>* activeIds);
    ~OrvikLayerVisitor() override;

    void EnterGroup(LayerGroup* group) override;
    void LeaveGroup(LayerGroup* group) override;
    void VisitAdjustLayer(AdjustLayer* layer) override;
    void VisitRasterLayer(RasterLayer* layer) override;
    void VisitShapesLayer(ShapesLayer* layer) override;
    void VisitTextLayer(TextLayer* layer) override;
    void VisitTextOnPathLayer(TextOnPathLayer* layer) override;
    void VisitSmartObjectLayer(SmartObjectLayer* layer) override;

    OrvikLayerRef root;
    // A raster layer without pixels is stored with an empty plane of these
    // (the document's) channels and type, since its record needs a plane
    // (alpha alone when there are none).
    DataStorage::ChannelSet emptyChannels;
    int emptyType = -1;
    // Kinds met that this version cannot store, each once.
    QStringList unsupported;

private:
    void fillCommonFields(OrvikLayerStruct& s, Layer& layer);
    void append(const OrvikLayerRef& s);
    void unsupportedKind(Layer* layer, std::uint32_t tag, const char* what);
    void generatedKind(Layer* layer, std::uint32_t tag);

    const std::vector<std::uint32_t>* m_ActiveIds;
    std::vector<std::vector<OrvikLayerRef>*> m_Stack;
};

// One document as the save writes it.
struct OrvikDocumentStruct {
    QString name;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    DataStorage::ChannelSet channels;
    std::int32_t sampleType = -1;
    MetaData::ptr_t metadata;
    DataStorage::ProfileRef profile;
    OrvikLayerRef root;
    std::uint32_t activeSelectionId = 0;
    std::vector<Selection::ptr_t> selections;
    std::uint32_t activePathId = 0;
    std::vector<DocPath::ptr_t> paths;
    // Kinds this version cannot store yet; the save refuses them.
    QStringList unsupported;
};

// Writers: each returns its length.
int writeLayerHeader(BaseReadWrite& s, const OrvikLayerStruct& l);
int writeLayer(BaseReadWrite& s, TileWriter& writer, const OrvikLayerStruct& l);
int writeSelection(BaseReadWrite& s, TileWriter& writer, const Selection& selection);
int writeDocument(BaseReadWrite& s, TileWriter& writer, const OrvikDocumentStruct& d, bool keepExif,
                  bool keepProfile);

// Readers over the file's top-level window.
struct NativeFile {
    BaseReadWrite* window = nullptr;
    RecordReader top;
    std::uint16_t activeIndex = 0;
    // The document record entries in directory order.
    std::vector<const RecordEntry*> documents;
    TilePool* pool = nullptr;

    // Directory, index, document records; with pool, its item list.
    void open(BaseReadWrite* w, TilePool* tilePool);
};

void readDocuments(NativeFile& f, DocumentList& list, DataStorage::ProgressData* progress);
void readCompositePlane(NativeFile& f, DataStorage::PixelPlane& plane, DataStorage::ProfileRef* profile,
                        MetaData::ptr_t* metadata, QImage* preview, DataStorage::ProgressData* progress);
bool readMetaInfo(NativeFile& f, MetaData::ptr_t& metadata);
// Fills width, height and channels of the record at entry; false for a bad sample type.
bool readDocumentHeader(NativeFile& f, const RecordEntry& e, std::uint32_t& w, std::uint32_t& h,
                        DataStorage::ChannelSet& channels, int& sampleType);
void readDocumentProfile(NativeFile& f, const RecordEntry& e, DataStorage::ProfileRef* profile,
                         MetaData::ptr_t* metadata);
// The preview (0x800013, else the older JPEG) at most n on its longer side; false without one.
bool readPreview(NativeFile& f, QImage& image, int n);

} // namespace Orvik::Document::FileFormat
