/*
 * Loads and saves PSD and PSB files by moving data between the application's document model and a
 * PsdFileStruct, which does the actual parsing and writing. The loading calls pass CheckFile
 * first, then build a fresh PsdFileStruct inside runGuarded, so no parse state outlives a call.
 * Reading goes in file order: header, colour mode data, image resources, layer section, and last
 * the merged image or the layer tree. Saving takes two steps: a Prepare call fills the request
 * with layer records and paths, and Save copies them into the stream object and writes the
 * sections in the same order.
 */
#include "fileformats/psd/FileFormatPSD.h"

#include "app/OrvikApplication.h"
#include "color/Profile.h"
#include "color/ProfileManager.h"
#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/blending/LayerCombiner.h"
#include "fileformats/BaseBehaviours.h"
#include "fileformats/DocumentList.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/MetaDataTree.h"
#include "fileformats/psd/PsdFileStruct.h"
#include "fileformats/psd/PsdLayerVisitor.h"
#include "fileformats/tags/ExifForWriters.h"
#include "fileformats/webp/WebpMetadata.h"
#include "platform/CodePage.h"
#include "storage/PixelPlane.h"
#include "storage/PlaneImage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QIODevice>
#include <QImage>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace Orvik::Document::FileFormat {

using DataStorage::ChannelSet;
using DataStorage::PixelPlane;
using DataStorage::ProfileRef;
using DataStorage::ProgressData;

namespace {

// Indexed by the colour model number; a model outside 0 to 5 gives the empty set instead of
// reading past the table. Entries 1 to 4 hold the colour groups that Save maps back to the same
// models, plus the bit 0x2000: model 2 gives 0x201C, whose colour part 0x1C is model 2 again in
// Save.
ChannelSet psdModelChannels(int model)
{
    static const std::uint32_t sets[] = {0, 0x2002, 0x201C, 0x21E0, 0x2E00, 0x1000};
    return ChannelSet(model >= 0 && model <= 5 ? sets[model] : 0);
}

// An empty block and one that fails to parse both end as an empty reference. Callers pass the
// result straight on to adoptBuiltInProfile, so neither case stops a load.
ProfileRef psdProfileFromBytes(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return ProfileRef();
    // The pointer p takes the object before parsing starts, so it has an owner whether or not the
    // load succeeds.
    auto* loaded = new CMM::cProfile;
    const CMM::cProfile::ptr_t p(loaded);
    return loaded->loadFromMemory(bytes.constData(), qint64(bytes.size())) ? CMM::toProfileRef(p)
                                                                           : ProfileRef();
}

// The starting resolution for a save when the metadata stores none. It falls back to 72 both
// without an application instance and when the setting is absent, and is a whole number because of
// the conversion to int.
int psdScreenResolution()
{
    if (OrvikApplication* app = OrvikApplication::instance())
        return app->settingsGroup(QStringLiteral("Units"))
            .value(QStringLiteral("ScreenResolution"), 72.0)
            .toInt();
    return 72;
}

void psdSetEntry(const ContainerNode::ptr_t& container, const char* name, const QVariant& value)
{
    DataNode::ptr_t node = makeDataNode(QByteArray(name));
    node->setValue(value);
    container->setData(node);
}

// Tags of the opened file's directory that describe its own pixel data: its
// strips or tiles, sample layout and embedded profile. In this file's EXIF
// they would describe pixels it does not hold (readers warn about strips
// outside the block); the profile is written as its own resource.
bool psdSourceLayoutTag(const QByteArray& name)
{
    // Names must match in full and in case. Numbered sub-directories are not caught here;
    // psdCopyFileDirectory drops those by prefix.
    static const char* const names[] = {
        "NewSubfileType", "SubfileType", "ImageWidth", "ImageLength", "BitsPerSample", "Compression",
        "PhotometricInterpretation", "FillOrder", "StripOffsets", "SamplesPerPixel", "RowsPerStrip",
        "StripByteCounts", "PlanarConfiguration", "Predictor", "TileWidth", "TileLength", "TileOffsets",
        "TileByteCounts", "SubIFDs", "ExtraSamples", "SampleFormat", "JPEGTables", "YCbCrSubSampling",
        "InterColorProfile"};
    return std::any_of(std::begin(names), std::end(names), [&](const char* n) { return name == n; });
}

// The opened file's first directory without its pixel layout or its
// sub-images (whose strips are the opened file's too).
void psdCopyFileDirectory(ContainerNode& ifd0, const MetaDataSection& section)
{
    // The section is converted into a temporary container first, so that children and entries can
    // be filtered one by one before they reach ifd0.
    const ContainerNode::ptr_t copy = makeContainerNode(QByteArrayLiteral("IFD0"));
    fromSection(*copy, section);
    // The prefix test covers every child whose name begins with SubIFD, whatever number follows
    // it.
    for (const ContainerNode::ptr_t& child : copy->children())
        if (!child->name().startsWith("SubIFD"))
            ifd0.addChild(child);
    for (const DataNode::ptr_t& node : copy->dataNodes())
        if (!psdSourceLayoutTag(node->name()))
            ifd0.addData(node);
}

// Header, colour mode data and image resources: what every full load reads first.
ContainerNode::ptr_t psdReadFrame(PsdFileStruct& psd)
{
    // The offsets passed below are fields of psd, so each is read only once the steps before it
    // have run; keep the calls in this order. The colour mode data starts at 26, the length of the
    // fixed PSD header. The nodes gathered in root are still raw and reach the caller's metadata
    // through psdMergeMetadata.
    ContainerNode::ptr_t root = makeContainerNode();
    psd.readHeader();
    psd.readColorModeData(26);
    psd.readImageResources(psd.imageResourcesOffset, root);
    psd.readLayerAndMaskInfo(psd.layerAndMaskOffset);
    return root;
}

// The format hint goes into root before the standard metadata is built and everything is merged.
// The callers see to it that holder is not empty: LoadData and LoadMetaInfo create one, LoadPlane
// skips the call.
void psdMergeMetadata(PsdFileStruct& psd, const ContainerNode::ptr_t& root, MetaData::ptr_t& holder)
{
    psdSetEntry(psdChild(*psdChild(*root, "TMP"), "FileHints"), "FileFormat", QStringLiteral("PSD"));
    psd.buildStdMetadata(root);
    mergeIntoRoot(holder, *root);
}

// Writes into TMP/FileHints, the section where psdMergeMetadata puts FileFormat, and so is called
// after that merge. Both the metadata and the section are detached before the change.
void psdSetHint(MetaData::ptr_t& holder, const char* name, const QVariant& value)
{
    holder.detach()->SectionForEdit("/TMP/FileHints").detach()->SetValue(name, value);
}

} // namespace

// The version given here, 1 for PSD and 2 for PSB, goes into the save requests this object
// creates. It does not limit reading, since CheckFile accepts both versions in either class.
FileFormatPSD::FileFormatPSD() : FileFormatPSD(FormatPSD, 1) {}

FileFormatPSD::FileFormatPSD(int id, int version) : CatalogFormat(id), m_Version(version) {}

FileFormatPSD::~FileFormatPSD() = default;

FileFormatPSB::FileFormatPSB() : FileFormatPSD(FormatPSB, 2) {}

// Gate for the loading calls. A null device fails without touching m_LastError, while a device
// that will not open and a wrong header each leave their own text there.
bool FileFormatPSD::CheckFile(QIODevice* device)
{
    if (!device)
        return false;
    if (!openForReading(device)) {
        m_LastError = textCanNotOpen();
        return false;
    }
    device->seek(0);
    // Peeking leaves the device at position 0. The 12 bytes are the 4-byte signature, a 2-byte
    // big-endian version and 6 reserved bytes that must be zero. The size test comes before the
    // comparisons, because a shorter file would give memcmp too few bytes.
    const QByteArray head = device->peek(12);
    static const char kV1[12] = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0};
    static const char kV2[12] = {'8', 'B', 'P', 'S', 0, 2, 0, 0, 0, 0, 0, 0};
    if (head.size() == 12 &&
        (std::memcmp(head.constData(), kV1, 12) == 0 || std::memcmp(head.constData(), kV2, 12) == 0))
        return true;
    m_LastError = textBadFileFormat();
    return false;
}

// Refines the base class's answer for private data alone. Without metadata, or with an empty root,
// the base flags stand as they are.
void FileFormatPSD::GetLostDataForPlane(const PixelPlane& plane, const ProfileRef& profile,
                                        const MetaData::ptr_t& metadata, std::uint32_t& source,
                                        std::uint32_t& lost)
{
    FileFormatBase::GetLostDataForPlane(plane, profile, metadata, source, lost);
    if (!metadata || !metadata->Root())
        return;
    const MetaDataSection& root = *metadata->Root();
    if (root.Subsections().empty() && root.Entries().empty())
        return;
    // Both flags are cleared first and set again only if a section is found that has no place in
    // the file. With EXIF and an ORVIK section of guidelines they stay clear; one more section of
    // another name sets both. Entries directly in the root do not count.
    source &= ~std::uint32_t(FeaturePrivateData);
    lost &= ~std::uint32_t(LostPrivateData);
    bool privateLeft = false;
    for (const MetaDataSection::ptr_t& section : root.Subsections()) {
        if (!section)
            continue;
        const QByteArray& name = section->Name();
        if (name == "EXIF" || name == "IPTC" || name == "XMP" || name == "GPS" || name == "STD" ||
            name == "TMP")
            continue;
        // Guidelines are the one kind of ORVIK entry that does not count as private. A single
        // other entry, or any subsection, makes the whole section count; an ORVIK section with
        // nothing in it passes.
        if (name == "ORVIK" && section->Subsections().empty()) {
            bool onlyGuides = true;
            for (const MetaDataSection::Entry& e : section->Entries())
                onlyGuides = onlyGuides && e.first == "Guidelines";
            if (onlyGuides)
                continue;
        }
        privateLeft = true;
    }
    if (privateLeft) {
        source |= FeaturePrivateData;
        lost |= LostPrivateData;
    }
}

// Builds one document from the file: its layer tree if there are layer records, otherwise a single
// raster layer made from the merged image. The document is added to documents as the last step, so
// a read that throws leaves the list unchanged.
bool FileFormatPSD::LoadData(QIODevice* device, DocumentList* documents, ProgressData* progress)
{
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatPSD::LoadData()", true, [&] {
        PsdFileStruct psd(device, 1);
        psd.setProgress(progress);
        const ContainerNode::ptr_t root = psdReadFrame(psd);
        ProfileRef profile = psdProfileFromBytes(psd.iccProfile);
        // Remembers whether a built-in profile had to stand in, because the hint can be stored
        // only after the metadata has been merged.
        const bool missing = adoptBuiltInProfile(&profile, psd.colorModel);
        QImage preview;
        // With merged transparency the embedded thumbnail is not used and preview stays null. A
        // flat file then gets its preview from the merged image below; a layered one is added
        // without a thumbnail.
        if (!psd.mergedTransparency) {
            PixelPlane thumb;
            if (psd.decodeThumbnail(thumb, 160, nullptr))
                DataStorage::planeToImage(preview, thumb, 160);
        }
        MetaData::ptr_t metadata(new MetaData);
        psdMergeMetadata(psd, root, metadata);
        if (missing)
            psdSetHint(metadata, "MissingProfile", true);

        DocumentData::ptr_t document(new DocumentData);
        DocumentData* doc = document.data();
        const ChannelSet channels = psdModelChannels(psd.colorModel);
        doc->SetChannels(channels);
        doc->SetElementType(psd.sampleType);
        doc->SetSize(int(psd.width), int(psd.height));
        doc->SetProfile(profile);
        // AddPath's result is handed to the next call, which chains the paths in the order of the
        // file. Resource 1025, the format's work path, is the one passed with false.
        std::int32_t previous = 0;
        for (const PsdPathRecord& record : psd.paths) {
            DocPath::ptr_t path(new DocPath);
            DocPath* p = path.detach();
            p->name = record.name;
            p->data = DocPath::DataPtr::make();
            p->data.data()->paths = record.paths;
            p->data.data()->position = DPoint{record.originX, record.originY};
            p->RenderMask();
            previous = doc->AddPath(path, record.resourceId != 1025, previous, 2);
        }

        // A layered file opens as its layer tree; its merged image is not read.
        psd.editableShapes = (m_Flags & kFlagEditableText) != 0;
        // The layer section was already visited in psdReadFrame; this second call, with true,
        // comes before layerRecords is tested. The flag for editable shapes has to be set before
        // the layers are built.
        psd.readLayerAndMaskInfo(psd.layerAndMaskOffset, true);
        if (!psd.layerRecords.empty()) {
            // buildLayers moves the index at through the records and collects the ids of the
            // active layers. damagedChannels is looked at afterwards, so damage met while building
            // is counted, and the metadata is attached once that hint is in.
            std::size_t at = 0;
            std::vector<std::uint32_t> active;
            psd.buildLayers(*doc, at, active, 0);
            if (psd.damagedChannels > 0)
                psdSetHint(metadata, "DamagedChannels", psd.damagedChannels);
            doc->SetMetaData(metadata);
            // With no active layer recorded, the document keeps its own selection instead of
            // receiving an empty one.
            if (!active.empty()) {
                ActiveLayers record = doc->GetActiveLayers();
                record.ids = active;
                doc->SetActiveLayers(record);
            }
            if (!preview.isNull())
                doc->SetThumbnail(0, 0, preview, QString());
            documents->snapshots.documents.push_back({UndoTreeDocument::ptr_t(doc), QString()});
            return true;
        }

        PixelPlane plane(channels, psd.sampleType, ISize{int(psd.width), int(psd.height)});
        // Without a usable thumbnail, one pass over the merged image fills both the full plane and
        // a reduced copy, from which a preview of 256 is made. The reduced copy gets the profile
        // before its conversion to an image.
        if (preview.isNull()) {
            PixelPlane reduced;
            psd.readMergedImageWithPreview(plane, reduced, 512);
            reduced.setProfile(profile);
            DataStorage::planeToImage(preview, reduced, 256);
        } else {
            psd.readMergedImage(plane, 1);
        }
        // Runs after decoding and before the plane is copied into the layer, so the layer receives
        // the packed tiles.
        packUniformTiles(plane);
        plane.setProfile(profile);
        if (psd.damagedChannels > 0)
            psdSetHint(metadata, "DamagedChannels", psd.damagedChannels);
        doc->SetMetaData(metadata);

        RasterLayer::ptr_t raster(new RasterLayer);
        RasterLayer* layer = raster.data();
        layer->SetName(QCoreApplication::translate("Document", "Background"));
        layer->SetBlendChannels(channels);
        layer->SetPixels(PlanePtr(new PixelPlane(plane)));
        layer->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
        Layer::ptr_t added(layer);
        // The id returned here files the preview a second time, for the layer itself; id 0 stands
        // for the whole document.
        const std::uint32_t id = doc->AddLayer(added, 0, 0, 1);
        if (!preview.isNull()) {
            doc->SetThumbnail(0, 0, preview, QString());
            doc->SetThumbnail(0, id, preview, QString());
        }
        documents->snapshots.documents.push_back({UndoTreeDocument::ptr_t(doc), QString()});
        return true;
    });
}

// Gives the merged image even for a layered file. The plane, profile, metadata and thumbnail are
// each optional.
bool FileFormatPSD::LoadPlane(QIODevice* device, PixelPlane* plane, ProfileRef* profile,
                              MetaData::ptr_t* metadata, QImage* thumbnail, ProgressData* progress)
{
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatPSD::LoadPlane()", true, [&] {
        PsdFileStruct psd(device, 1);
        psd.setProgress(progress);
        const ContainerNode::ptr_t root = psdReadFrame(psd);
        ProfileRef fileProfile = psdProfileFromBytes(psd.iccProfile);
        const bool missing = adoptBuiltInProfile(&fileProfile, psd.colorModel);
        PixelPlane scratch;
        // Decoding runs even if the caller wants no plane; the pixels then land in scratch and are
        // dropped on return.
        PixelPlane& target = plane ? *plane : scratch;
        if (thumbnail) {
            PixelPlane thumb;
            // An embedded thumbnail saves building a reduced copy, so the plain merged read is
            // enough. Otherwise both come out of the same pass, as in LoadData.
            if (psd.decodeThumbnail(thumb, 256, nullptr)) {
                DataStorage::planeToImage(*thumbnail, thumb, 256);
                psd.readMergedImage(target, 1);
            } else {
                PixelPlane reduced;
                psd.readMergedImageWithPreview(target, reduced, 512);
                reduced.setProfile(fileProfile);
                DataStorage::planeToImage(*thumbnail, reduced, 256);
            }
        } else {
            psd.readMergedImage(target, 1);
        }
        // Metadata is merged into an object the caller already has; an empty holder stays empty
        // here, whereas LoadMetaInfo creates one.
        if (metadata && *metadata) {
            psdMergeMetadata(psd, root, *metadata);
            if (missing)
                psdSetHint(*metadata, "MissingProfile", true);
        }
        packUniformTiles(target);
        // The profile is handed out separately and is not set on the plane.
        if (profile)
            *profile = fileProfile;
        return true;
    });
}

// Reads the same sections as a full load but decodes no merged image. A null metadata pointer
// fails at once; an empty holder is filled with a new object.
bool FileFormatPSD::LoadMetaInfo(QIODevice* device, MetaData::ptr_t* metadata)
{
    if (!metadata)
        return false;
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatPSD::LoadMetaInfo()", false, [&] {
        PsdFileStruct psd(device, 1);
        const ContainerNode::ptr_t root = psdReadFrame(psd);
        if (!*metadata)
            *metadata = MetaData::ptr_t(new MetaData);
        psdMergeMetadata(psd, root, *metadata);
        return true;
    });
}

// Parses nothing beyond the header, which keeps it cheap on large files. A null info still reports
// whether the header could be read.
bool FileFormatPSD::GetImageInfo(QIODevice* device, ImageInfo* info, ProfileRef*)
{
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatPSD::GetImageInfo()", false, [&] {
        PsdFileStruct psd(device, 1);
        psd.readHeader();
        if (info) {
            info->width = psd.width;
            info->height = std::int32_t(psd.height);
            info->bitsPerChannel = psd.depth;
            info->channelCount = psd.channelCount;
            info->colorModel = std::uint32_t(psd.colorModel);
        }
        return true;
    });
}

// Lists the full image size first, then that of the embedded thumbnail. A 4000 by 3000 file with a
// 160 by 120 thumbnail gives two sizes.
QList<QSize> FileFormatPSD::GetThumbnailSizes(QIODevice* device)
{
    QList<QSize> sizes;
    if (!CheckFile(device))
        return sizes;
    const bool ok = runGuarded("FileFormatPSD::GetThumbnailSizes()", false, [&] {
        PsdFileStruct psd(device, 1);
        psd.readHeader();
        sizes.append(QSize(int(psd.width), int(psd.height)));
        psd.readColorModeData(26);
        psd.readThumbnailResources(psd.imageResourcesOffset);
        const PsdThumbnailHeader& t = psd.thumbnailHeader;
        // Sides of 0, as when there is no thumbnail, and sides over 160 are left out of the list.
        if (t.width >= 1 && t.width <= 160 && t.height >= 1 && t.height <= 160)
            sizes.append(QSize(int(t.width), int(t.height)));
        return true;
    });
    // The full size may already be in the list when a later section fails, so it is removed to
    // keep a failure from looking like a partial answer.
    if (!ok)
        sizes.clear();
    return sizes;
}

// Tries the embedded thumbnail first and decodes the merged image, reduced, only if that fails.
// With a null image the decoding still runs and success is reported.
bool FileFormatPSD::LoadThumbnail(QIODevice* device, QImage* image, int largestSide, ProgressData* progress)
{
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatPSD::LoadThumbnail()", false, [&] {
        PsdFileStruct psd(device, 1);
        psd.readHeader();
        psd.readColorModeData(26);
        psd.readThumbnailResources(psd.imageResourcesOffset);
        PixelPlane plane;
        if (psd.decodeThumbnail(plane, largestSide, progress))
            return image ? DataStorage::planeToImage(*image, plane, largestSide) : true;
        // The layer section is visited before the merged image, which follows it in the file, just
        // as psdReadFrame does for the full loads.
        psd.readLayerAndMaskInfo(psd.layerAndMaskOffset);
        // A zero or negative limit becomes 0 before the unsigned conversion; cast directly, -1
        // would turn into a huge side.
        const std::uint32_t side = largestSide > 0 ? std::uint32_t(largestSide) : 0u;
        psd.readMergedImage(plane, PsdFileStruct::previewFactor(psd.width, psd.height, side));
        ProfileRef profile = psdProfileFromBytes(psd.iccProfile);
        // The model is taken from the channels that were really decoded, not from the header as in
        // the full loads.
        adoptBuiltInProfile(&profile,
                            colorModelOfSet(plane.getChannels(ChannelSet(DataStorage::kColorGroupMask))));
        plane.setProfile(profile);
        return image ? DataStorage::planeToImage(*image, plane, largestSide) : true;
    });
}

bool FileFormatPSD::LoadChannel(QIODevice*, ChannelRef&)
{
    return false;
}

// Differs from CreateSaveOptionsWithPage only in the last argument, false here and true there.
// Both pass on m_Version, which is how the chosen format decides the version Save writes.
SaveOptionsRef FileFormatPSD::CreateSaveOptions(int colorModel, int sampleType, ISize,
                                                std::uint32_t sourceFeatures, std::uint32_t lost,
                                                const QString& settingsGroup)
{
    return SaveOptionsRef(new PsdSaveRequest(this, colorModel, sampleType, sourceFeatures, lost,
                                             settingsGroup, m_Version, false));
}

SaveOptionsRef FileFormatPSD::CreateSaveOptionsWithPage(int colorModel, int sampleType, ISize,
                                                        std::uint32_t sourceFeatures, std::uint32_t lost,
                                                        const QString& settingsGroup)
{
    return SaveOptionsRef(new PsdSaveRequest(this, colorModel, sampleType, sourceFeatures, lost,
                                             settingsGroup, m_Version, true));
}

void FileFormatPSD::PrepareSaveFromPlane(FileSaveOptionsBase* request, const PixelPlane& plane,
                                         const ProfileRef& profile, const MetaData::ptr_t& metadata)
{
    FileFormatBase::PrepareSaveFromPlane(request, plane, profile, metadata);
    auto* psd = dynamic_cast<PsdSaveRequest*>(request);
    // When alpha is to be kept, the plane is stored as one layer record with id 1 selected. Save
    // then finds a record and takes its layer branch. Requests of another type are left as the
    // base class prepared them.
    if (!psd || !request->keeps(FeatureAlpha))
        return;
    PsdLayerRecord record;
    PsdFileStruct::layerRecordFromPlane(record, plane);
    psd->m_LayerRecords.push_back(std::move(record));
    psd->m_SelectedLayerIds.insert(1);
}

// Runs the plane version first, which may already have stored a single record, then replaces that
// with the document's own layers.
void FileFormatPSD::PrepareSaveFromDocument(FileSaveOptionsBase* request, const DocumentList& documents,
                                            const PixelPlane& plane)
{
    const DocumentData* document = documents.current();
    PrepareSaveFromPlane(request, plane, document ? document->GetProfile() : ProfileRef(),
                         document ? document->GetMetaData() : MetaData::ptr_t());
    auto* psd = dynamic_cast<PsdSaveRequest*>(request);
    if (!psd || !document)
        return;
    // Walks the layer tree and turns it into records. The options must be set before Accept; the
    // cast is needed because Accept is not const while the document is.
    PsdLayerVisitor visitor(*document);
    visitor.writeTextData = visitor.writeShapes = (m_Flags & kFlagEditableText) != 0;
    visitor.resolution = document->GetResolution().x;
    if (document->Root())
        const_cast<Layer*>(document->Root().data())->Accept(visitor);
    // A locked first layer is kept as a record even when neither layers nor alpha are, as its lock
    // would be lost in a merged image alone. The assignment replaces the record of the plane
    // version, so the picture is not stored twice.
    if (request->keeps(FeatureLayers) || request->keeps(FeatureAlpha) ||
        (!visitor.records.empty() && visitor.records.front().locks != 0)) {
        psd->m_LayerRecords = std::move(visitor.records);
        psd->m_SelectedLayerIds = visitor.activeRecordIds;
    }
    if (request->keeps(FeaturePaths))
        psd->m_Paths = document->Paths();
}

// Checks the request and the colour space before anything is written, then fills a PsdFileStruct
// and writes it section by section. A request that is not a FileSaveOptionsPSD, or has no device,
// fails without an error text.
bool FileFormatPSD::Save(FileSaveOptionsBase* request, ProgressData* progress)
{
    auto* options = dynamic_cast<FileSaveOptionsPSD*>(request);
    if (!options || !options->m_pDevice)
        return false;
    // May be null: the save then goes on without layer records or paths.
    auto* extra = dynamic_cast<PsdSaveRequest*>(request);
    const PixelPlane& plane = options->m_Plane;
    // Alpha is written only if it is wanted and the plane has it. The wider mask lets bits 13 to
    // 17 through, the narrower one stops at bit 12, so a plane of 0x201C gives 0x201C with alpha
    // and 0x1C without.
    const bool alpha = options->keeps(FeatureAlpha) && plane.hasChannel(DataStorage::kChAlpha);
    const ChannelSet set = plane.getChannels(ChannelSet(alpha ? 0x3FFFEu : 0x1FFEu));
    int colorMode = 0;
    int model = 0;
    // Two numberings are set side by side: colorMode is the number the PSD header uses, model the
    // application's index as in psdModelChannels.
    switch (std::uint32_t(set) & DataStorage::kColorGroupMask) {
    case 0x2:
        colorMode = 1;
        model = 1;
        break;
    case 0x1C:
        colorMode = 3;
        model = 2;
        break;
    case 0x1E0:
        colorMode = 4;
        model = 3;
        break;
    case 0xE00:
        colorMode = 9;
        model = 4;
        break;
    default:
        // Indexed and mixed planes have no PSD colour mode; nothing is written.
        m_LastError = formatText("Unsupported color space!");
        return false;
    }
    return runGuarded("FileFormatPSD::Save()", true, [&] {
        const int version = options->m_Version == 2 ? 2 : 1;
        PsdFileStruct psd(options->m_pDevice, std::uint16_t(version));
        // The side limit depends on the version: 35000 pixels fit version 2 but not version 1. It
        // is checked before writeHeader, so an image that is refused leaves no partial output.
        const std::uint32_t maxSide = version == 2 ? 300000u : 30000u;
        if (plane.width() <= 0 || plane.height() <= 0 || std::uint32_t(plane.width()) > maxSide ||
            std::uint32_t(plane.height()) > maxSide)
            throwFileFormatError("Image is too large!");
        // Any sample size other than 16 or 32 is saved as 8, and the sample type below follows
        // from this depth.
        const int depth =
            options->m_BitsPerSample == 16 || options->m_BitsPerSample == 32 ? options->m_BitsPerSample : 8;
        psd.width = std::uint32_t(plane.width());
        psd.height = std::uint32_t(plane.height());
        psd.depth = std::uint16_t(depth);
        psd.sampleType = depth == 8    ? DataStorage::kTypeUInt8
                         : depth == 16 ? DataStorage::kTypeUInt16
                                       : DataStorage::kTypeFloat;
        psd.colorMode = std::uint16_t(colorMode);
        psd.colorModel = model;
        // One channel for each bit left in the set: 0x1C counts 3, and 0x201C with alpha counts 4.
        psd.channelCount = std::uint16_t(__builtin_popcount(std::uint32_t(set)));
        psd.writeHeader();
        psd.writeColorModeData();

        const MetaData::ptr_t& meta = options->m_MetaData;
        // The screen resolution stands unless storedResolution finds one in the metadata.
        double xResolution = psdScreenResolution(), yResolution = xResolution;
        psd.resolutionUnit = 2;
        QDateTime created;
        QByteArray texts[4];
        static const char* const kStdTexts[4] = {"Make", "Model", "Author", "Copyright"};
        const MetaDataSection::ptr_t noSection;
        const MetaDataSection::ptr_t& std = meta ? meta->GetSection("/STD") : noSection;
        storedResolution(meta, xResolution, yResolution, psd.resolutionUnit);
        // The resolution block holds pixels per inch; its unit only says how it is shown.
        const double perInch = psd.resolutionUnit == 3 ? 2.54 : 1.0;
        // With unit 3, centimetres, a stored 100 becomes 254 here. The EXIF entries below keep 100
        // together with unit 3, so both describe the same density.
        psd.xResolution = xResolution * perInch;
        psd.yResolution = yResolution * perInch;
        if (std) {
            created = std->GetValue("CreationDate").toDateTime();
            for (int i = 0; i < 4; ++i)
                texts[i] = std->GetValue(kStdTexts[i]).toString().toUtf8();
        }

        // Created even when EXIF is not kept, since writeImageResources takes it in either case;
        // it is then empty.
        ContainerNode::ptr_t ifd0 = makeContainerNode(QByteArrayLiteral("IFD0"));
        if (meta && options->keeps(FeatureExif)) {
            // The opened file's entries go in first and the ones for this save after them, because
            // values such as orientation, software and date must describe the new file.
            if (const MetaDataSection::ptr_t& section = meta->GetSection("/TMP/IFD0"))
                psdCopyFileDirectory(*ifd0, *section);
            for (const auto& [name, text] : describingDirectoryTexts(*meta))
                psdSetEntry(ifd0, name.constData(), text);
            for (const auto& [name, bytes] : windowsDirectoryTexts(*meta))
                psdSetEntry(ifd0, name.constData(), bytes);
            if (!texts[0].isEmpty())
                psdSetEntry(ifd0, "Make", texts[0]);
            if (!texts[1].isEmpty())
                psdSetEntry(ifd0, "Model", texts[1]);
            psdSetEntry(ifd0, "Orientation", 1);
            psdSetEntry(ifd0, "Software", Platform::toAnsiCodePage(QString::fromUtf8(softwareName())));
            psdSetEntry(ifd0, "DateTime", QDateTime::currentDateTime());
            psdSetEntry(ifd0, "XResolution", xResolution);
            psdSetEntry(ifd0, "YResolution", yResolution);
            psdSetEntry(ifd0, "ResolutionUnit", unsigned(psd.resolutionUnit));
            if (!texts[2].isEmpty())
                psdSetEntry(ifd0, "Artist", texts[2]);
            if (!texts[3].isEmpty())
                psdSetEntry(ifd0, "Copyright", texts[3]);
            // exifForTagWriter may leave gps empty, so it is tested before being added as a child.
            ContainerNode::ptr_t gps;
            const ContainerNode::ptr_t exif = exifForTagWriter(*meta, &gps);
            putRequiredExifEntries(nullptr, exif.get(), gps.get(), ExifPixels::Other);
            psdSetEntry(exif, "PixelXDimension", plane.width());
            psdSetEntry(exif, "PixelYDimension", plane.height());
            // In EXIF, 1 means sRGB and 65535 uncalibrated. An RGB plane starts as 1, but where a
            // profile is present its description decides: one that does not begin with sRGB gives
            // 65535 even for RGB.
            int colorSpace = colorMode == 3 ? 1 : 65535;
            if (const auto* p = dynamic_cast<const CMM::cProfile*>(plane.profile().data()))
                colorSpace = p->getDescription().startsWith(QLatin1String("sRGB")) ? 1 : 65535;
            psdSetEntry(exif, "ColorSpace", colorSpace);
            if (created.isValid())
                psdSetEntry(exif, "DateTimeOriginal", created);
            ifd0->addChild(exif);
            if (gps)
                ifd0->addChild(gps);
        }

        // The profile and the thumbnail are stored in psd before writeImageResources runs, as both
        // are image resources in this format.
        psd.iccProfile = profileBytes(profileToSave(plane.profile(), options->keeps(FeatureProfile), model, "PSD"));
        psd.makeThumbnail(plane);

        // Alpha alone is enough to take the layer branch, even without any record. In that case
        // the merged image is also marked as carrying transparency, which makes LoadData pass over
        // the embedded thumbnail when the file is opened again.
        const bool records = extra && !extra->m_LayerRecords.empty();
        const bool layersOrAlpha = records || alpha;
        if (layersOrAlpha) {
            if (extra) {
                psd.layerRecords = extra->m_LayerRecords;
                psd.selectedLayerIds = extra->m_SelectedLayerIds;
            }
            if (alpha) {
                psd.alphaIdentifiers.insert(0);
                psd.mergedTransparency = true;
            }
        }
        const bool withPaths = extra && !extra->m_Paths.empty();
        if (withPaths)
            psd.pathsToWrite = extra->m_Paths;
        // The three writes follow the order of the sections in the file and use the fields set
        // above, so those must be complete by now. The merged image is written for layered files
        // too; LoadPlane depends on it.
        psd.writeImageResources(meta, ifd0, layersOrAlpha, withPaths);
        psd.writeLayerAndMaskSection();
        psd.writeMergedImage(plane, alpha, depth == 32 ? 0 : 1, progress);
        return true;
    });
}

FileFormatBase* createFileFormatPSD()
{
    return new FileFormatPSD;
}

FileFormatBase* createFileFormatPSB()
{
    return new FileFormatPSB;
}

// Ties each format id to its creator. The ids are the same ones the default constructors pass on,
// so an object made through the factory reports the id it was asked for.
void registerFileFormatPSD()
{
    setFormatFactory(FormatPSD, &createFileFormatPSD);
    setFormatFactory(FormatPSB, &createFileFormatPSB);
}

} // namespace Orvik::Document::FileFormat
