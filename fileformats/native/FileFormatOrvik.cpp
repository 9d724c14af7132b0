/*
 * Reads and writes the Orvik document format and registers the factories of the built-in formats.
 * Reading checks the eight signature bytes first; most readers then open a ReadSession, which ties
 * together file window, tile pool and directory, and pass its parts to the block readers. Saving
 * takes two steps: a prepare call fills the options object with plane, documents and metadata, and
 * Save writes from that object alone. Save collects directory entries while it writes the blocks,
 * so the pool and then the directory come last.
 */
#include "fileformats/native/FileFormatOrvik.h"

#include "document/DocumentData.h"
#include "document/Guides.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "fileformats/BaseBehaviours.h"
#include "fileformats/DocumentList.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/bmp/FileFormatBMP.h"
#include "fileformats/hdr/FileFormatHDR.h"
#include "fileformats/jpeg/FileFormatJpeg.h"
#include "fileformats/jpeg/JpegFileStruct.h"
#include "fileformats/native/OrvikFileStruct.h"
#include "fileformats/native/OrvikLayers.h"
#include "fileformats/native/TilePool.h"
#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/pdf/FileFormatPDF.h"
#include "fileformats/png/FileFormatPNG.h"
#include "fileformats/psd/FileFormatPSD.h"
#include "fileformats/raw/FileFormatLibRaw.h"
#include "fileformats/tga/FileFormatTGA.h"
#include "fileformats/tiff/FileFormatTiff.h"
#include "fileformats/webp/FileFormatWebp.h"
#include "storage/PixelPlane.h"
#include "storage/PlaneImage.h"
#include "storage/ProgressData.h"

#include <QIODevice>
#include <QImage>

#include <algorithm>

namespace Orvik::Document::FileFormat {

using DataStorage::PixelPlane;
using DataStorage::ProgressData;

namespace {

// The file window (from 8 to the end) with its pool and top-level directory.
struct ReadSession {
    // The order of these members matters: the window is made from the file, the pool points to the
    // window, and native is opened on both. As they hold pointers to one another, a session must
    // stay where it was built.
    OrvikFileStruct file;
    BlockFileStruct window;
    TilePool pool;
    NativeFile native;

    // Without the pool, open gets a null pointer, and the pool's address is filled in only
    // afterwards. GetImageInfo uses this form because it needs a document header and no pixels.
    explicit ReadSession(QIODevice* device, bool withPool = true)
        : file(device), window(makeWindow(file)), pool(&window)
    {
        native.open(&window, withPool ? &pool : nullptr);
        if (!withPool)
            native.pool = &pool;
    }
    // Static because it runs in the initializer list, before the session is complete. The
    // signature is checked before the window is formed, so a foreign file stops here.
    static BlockFileStruct makeWindow(OrvikFileStruct& f)
    {
        f.checkSignature();
        // The window leaves out the signature: a file of 108 bytes gives a window of 100.
        return BlockFileStruct(f, 8, f.size() - 8);
    }
};

// "/STD" with the defaults when missing; the size always.
void settleStandardSection(MetaData& m, int w, int h)
{
    // Only a section missing as a whole gets the defaults; one that merely lacks a resolution is
    // not completed.
    if (!m.HasSection("/STD")) {
        MetaDataSection* std = m.SectionForEdit("/STD").detach();
        std->SetValue("XResolution", 72.0);
        std->SetValue("YResolution", 72.0);
        std->SetValue("ResolutionUnit", 2);
    }
    MetaDataSection* std = m.SectionForEdit("/STD").detach();
    // Width and height come from the caller and replace whatever the file stored, so the section
    // agrees with the loaded image.
    std->SetValue("Width", unsigned(w));
    std->SetValue("Height", unsigned(h));
}

void setFileHints(MetaData& m)
{
    m.SectionForEdit("/TMP/FileHints").detach()->SetValue("FileFormat", QStringLiteral("Orvik"));
}

// Older files keep guides as two lists of positions.
void convertOlderGuides(MetaData& m, int w, int h)
{
    // Turns each position into a guide through the middle of the image. In an 800 x 600 image,
    // GuidelinesHorz "100;250" gives guides at (400, 100) and (400, 250) with angle 0; a vertical
    // 100 gives (100, 300) with angle 90.
    if (!m.HasSection("/ORVIK"))
        return;
    MetaDataSection* orvik = m.SectionForEdit("/ORVIK").detach();
    QString text;
    for (const bool horizontal : {true, false}) {
        const QByteArray key =
            horizontal ? QByteArrayLiteral("GuidelinesHorz") : QByteArrayLiteral("GuidelinesVert");
        if (!orvik->HasValue(key))
            continue;
        const QStringList parts = orvik->GetValue(key).toString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString& part : parts) {
            bool ok = false;
            const double v = part.toDouble(&ok);
            // A part that is no number is skipped, and the guides around it are kept.
            if (!ok)
                continue;
            DataView::GuidePosition g;
            if (horizontal) {
                g.x = w / 2.0;
                g.y = v;
                g.angle = 0;
            } else {
                g.x = v;
                g.y = h / 2.0;
                g.angle = 90;
            }
            text += g.toString() + QLatin1Char(';');
        }
        // The old key goes once converted, so the same guides are not added again when the
        // document is saved and reopened.
        orvik->RemoveValue(key);
    }
    // An existing "Guidelines" value is replaced only when at least one older guide was converted.
    if (!text.isEmpty())
        orvik->SetValue("Guidelines", text);
}

// An image into a plane of Red, Green and Blue, 8-bit, without profile.
PixelPlane previewPlane(const QImage& image)
{
    PixelPlane plane(DataStorage::ChannelSet(0x1C), DataStorage::kTypeUInt8,
                     ISize{image.width(), image.height()});
    DataStorage::planeFromPaintDevice(plane, image.convertToFormat(QImage::Format_RGB32), true, false);
    // The preview stays without a profile even if the conversion above attached one.
    plane.setProfile({});
    return plane;
}

// Gives the place counted from 1, leaving 0 for "not found". Empty slots count: with ids 7, none,
// 9 the id 9 is at place 3.
std::uint32_t placeOf(const std::vector<Selection::ptr_t>& list, std::uint32_t id)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->GetId() == id)
            return std::uint32_t(i + 1);
    return 0;
}

// The id the reader will give the active path: 1 for path 1, else 1 + its
// place among the others.
std::uint32_t pathIdOnLoad(const std::vector<DocPath::ptr_t>& list, std::int32_t id)
{
    // Path 1 keeps its id wherever it stands, and the others are numbered from 2 in list order.
    // With ids 5, 1, 8 the path 5 becomes 2 and the path 8 becomes 3; empty slots are not counted,
    // unlike in placeOf.
    if (id <= 0)
        return 0;
    // Path 1 is reported only when the list really holds it; otherwise there is no active path.
    if (id == 1) {
        for (const auto& p : list)
            if (p && p->id == 1)
                return 1;
        return 0;
    }
    std::uint32_t place = 0;
    for (const auto& p : list) {
        if (!p || p->id == 1)
            continue;
        ++place;
        if (p->id == id)
            return 1 + place;
    }
    return 0;
}

} // namespace

FileFormatOrvik::FileFormatOrvik() : CatalogFormat(FormatOrvik) {}

FileFormatOrvik::~FileFormatOrvik() = default;

// The common gate of the readers, which return their failure value when it refuses. It compares
// the signature only, so a damaged body shows up later, inside runGuarded.
bool FileFormatOrvik::CheckFile(QIODevice* device)
{
    if (!device)
        return false;
    if (!openForReading(device)) {
        m_LastError = textCanNotOpen();
        return false;
    }
    char head[8];
    // Peeking leaves the device at position 0, where the readers that follow start. A file shorter
    // than eight bytes fails the count.
    if (!device->seek(0) || device->peek(head, 8) != 8 || !std::equal(head, head + 8, kOrvikSignature)) {
        m_LastError = textBadFileFormat();
        return false;
    }
    return true;
}

// The third argument, the profile, is not filled. A null info is allowed, and the call then only
// tells whether the header can be read.
bool FileFormatOrvik::GetImageInfo(QIODevice* device, ImageInfo* info, DataStorage::ProfileRef*)
{
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatOrvik::GetImageInfo()", false, [&] {
        ReadSession r(device, false);
        // An active index outside the list fails here, while LoadThumbnail falls back to the first
        // document.
        if (r.native.activeIndex >= r.native.documents.size())
            return false;
        std::uint32_t w = 0, h = 0;
        DataStorage::ChannelSet set;
        int type = 0;
        if (!readDocumentHeader(r.native, *r.native.documents[r.native.activeIndex], w, h, set, type))
            return false;
        if (info) {
            info->width = w;
            info->height = std::int32_t(h);
            // One bit of the set stands for one channel, so the number of bits is the channel
            // count; a set of red, green and blue gives 3.
            info->channelCount = std::uint32_t(__builtin_popcount(set.bits()));
            info->colorModel = std::uint32_t(colorModelOfSet(set));
            info->bitsPerChannel = std::uint32_t(8 * DataStorage::elementSize(type));
        }
        return true;
    });
}

// Reads just the directory and the start of a few blocks, without a ReadSession, so neither pool
// nor documents are opened. The composite's size comes first, followed by that of at most one
// smaller image.
QList<QSize> FileFormatOrvik::GetThumbnailSizes(QIODevice* device)
{
    QList<QSize> sizes;
    if (!CheckFile(device))
        return sizes;
    runGuarded("FileFormatOrvik::GetThumbnailSizes()", false, [&] {
        OrvikFileStruct file(device);
        file.checkSignature();
        // Steps over the 16-bit field between the signature and the window that starts at 10.
        file.readU16();
        BlockFileStruct window(file, 10, file.size() - 10);
        const Directory dir = OrvikFileStruct::readDirectory(window);
        auto planeSize = [&](const DirectoryEntry& e) {
            BlockFileStruct b(window, 0, e);
            // The first field of a plane block is passed over, as width and height come after it.
            b.readU32();
            const std::uint32_t w = b.readU32();
            const std::uint32_t h = b.readU32();
            // Sizes are unsigned 32-bit values from the file; the cap keeps a damaged one within
            // the native limit before it becomes an int.
            sizes << QSize(int(std::min<std::uint32_t>(w, kNativeMaxSide)),
                           int(std::min<std::uint32_t>(h, kNativeMaxSide)));
        };
        if (const DirectoryEntry* e = findEntry(dir, kTagComposite); e && e->length)
            planeSize(*e);
        // The preview is preferred, and the JPEG thumbnail is looked at only when no preview with
        // a length exists. An entry of length 0 counts as absent.
        if (const DirectoryEntry* e = findEntry(dir, kTagPreview); e && e->length) {
            planeSize(*e);
        } else if (const DirectoryEntry* j = findEntry(dir, kTagJpegThumbnail); j && j->length) {
            BlockFileStruct b(window, 0, *j);
            try {
                JpegFileStruct jpeg(b, 0);
                jpeg.readHeader(false, false);
                sizes << QSize(int(std::min<std::uint32_t>(jpeg.imageWidth(), kNativeMaxSide)),
                               int(std::min<std::uint32_t>(jpeg.imageHeight(), kNativeMaxSide)));
            } catch (const FileFormatError&) {
                // An error of the embedded JPEG is reported as damage to this file, as the user
                // never opened a JPEG.
                throwFileFormatError("Damaged file!");
            }
        }
        return true;
    });
    return sizes;
}

bool FileFormatOrvik::LoadThumbnail(QIODevice* device, QImage* image, int s, ProgressData*)
{
    if (!CheckFile(device) || !image)
        return false;
    return runGuarded("FileFormatOrvik::LoadThumbnail()", false, [&] {
        ReadSession r(device);
        // The stored preview serves requests up to 256, the size Save asks for when it makes one
        // itself. A larger request, or a file without a usable preview, goes on to the composite.
        if (s <= 256 && readPreview(r.native, *image, s))
            return true;
        if (r.native.documents.empty())
            return false;
        const std::size_t k = r.native.activeIndex < r.native.documents.size() ? r.native.activeIndex : 0;
        DataStorage::ProfileRef profile;
        // The profile is read from the document because it is set on the composite separately,
        // after its pixels are read; the conversion to an image needs it in place.
        readDocumentProfile(r.native, *r.native.documents[k], &profile, nullptr);
        const RecordEntry* composite = r.native.top.first(kTagComposite);
        if (!composite)
            return false;
        PixelPlane plane;
        {
            auto w = r.native.top.open(*composite);
            readPlane(*w, r.pool, plane, nullptr);
        }
        plane.setProfile(profile);
        return DataStorage::planeToImage(*image, plane, s);
    });
}

// Reads all documents, then completes the metadata of the current one only.
bool FileFormatOrvik::LoadData(QIODevice* device, DocumentList* documents, ProgressData* progress)
{
    if (!CheckFile(device) || !documents)
        return false;
    return runGuarded("FileFormatOrvik::LoadData()", true, [&] {
        ReadSession r(device);
        readDocuments(r.native, *documents, progress);
        DocumentData* doc = documents->current();
        if (!doc)
            throwFileFormatError("Damaged file!");
        MetaData::ptr_t meta = doc->GetMetaData();
        if (!meta)
            meta = MetaData::ptr_t(new MetaData);
        // The edits go to a detached copy, so the document sees them only through SetMetaData
        // below.
        MetaData* m = meta.detach();
        settleStandardSection(*m, doc->GetWidth(), doc->GetHeight());
        convertOlderGuides(*m, doc->GetWidth(), doc->GetHeight());
        setFileHints(*m);
        doc->SetMetaData(meta);
        return true;
    });
}

// Only the plane is required. Metadata handled here gets the standard section and the file hint,
// but older guides are not converted as they are in LoadData.
bool FileFormatOrvik::LoadPlane(QIODevice* device, PixelPlane* plane, DataStorage::ProfileRef* profile,
                                MetaData::ptr_t* metadata, QImage* thumbnail, ProgressData* progress)
{
    if (!CheckFile(device) || !plane)
        return false;
    return runGuarded("FileFormatOrvik::LoadPlane()", true, [&] {
        ReadSession r(device);
        readCompositePlane(r.native, *plane, profile, metadata, thumbnail, progress);
        if (metadata) {
            if (!*metadata)
                *metadata = MetaData::ptr_t(new MetaData);
            MetaData* m = metadata->detach();
            settleStandardSection(*m, plane->width(), plane->height());
            setFileHints(*m);
        }
        // Comes last, when the pixels are final.
        packUniformTiles(*plane);
        return true;
    });
}

bool FileFormatOrvik::LoadMetaInfo(QIODevice* device, MetaData::ptr_t* metadata)
{
    if (!CheckFile(device))
        return false;
    // The caller must supply an existing metadata object to fill; LoadPlane, by contrast, creates
    // one when the pointer is empty.
    if (!metadata || !*metadata)
        return false;
    return runGuarded("FileFormatOrvik::LoadMetaInfo()", false, [&] {
        ReadSession r(device);
        if (!readMetaInfo(r.native, *metadata))
            return false;
        const std::size_t k = r.native.activeIndex < r.native.documents.size() ? r.native.activeIndex : 0;
        std::uint32_t w = 0, h = 0;
        DataStorage::ChannelSet set;
        int type = 0;
        readDocumentHeader(r.native, *r.native.documents[k], w, h, set, type);
        MetaData* m = metadata->detach();
        settleStandardSection(*m, int(w), int(h));
        setFileHints(*m);
        return true;
    });
}

SaveOptionsRef FileFormatOrvik::CreateSaveOptions(int colorModel, int sampleType, ISize,
                                                  std::uint32_t sourceFeatures, std::uint32_t lost,
                                                  const QString& settingsGroup)
{
    return SaveOptionsRef(
        new FileSaveOptionsOrvik(this, colorModel, sampleType, sourceFeatures, lost, settingsGroup, false));
}

// Differs from CreateSaveOptions only in the last argument, which is true here.
SaveOptionsRef FileFormatOrvik::CreateSaveOptionsWithPage(int colorModel, int sampleType, ISize,
                                                          std::uint32_t sourceFeatures, std::uint32_t lost,
                                                          const QString& settingsGroup)
{
    return SaveOptionsRef(
        new FileSaveOptionsOrvik(this, colorModel, sampleType, sourceFeatures, lost, settingsGroup, true));
}

// Presents a bare plane as a document with a root group and a single raster layer, so Save needs
// no second path for flat images. A request of another type is left unchanged.
void FileFormatOrvik::PrepareSaveFromPlane(FileSaveOptionsBase* request, const PixelPlane& plane,
                                           const DataStorage::ProfileRef& profile,
                                           const MetaData::ptr_t& metadata)
{
    auto* r = dynamic_cast<FileSaveOptionsOrvik*>(request);
    if (!r)
        return;
    r->m_Plane = plane;
    r->m_MetaData = metadata;
    OrvikLayerRef raster = makeOrvikLayerStruct();
    raster->id = 1;
    raster->tag = kTagRaster;
    raster->flags = 363;
    raster->blendChannels = plane.getChannels(DataStorage::kAllChannelsMask);
    // The layer gets its own PixelPlane made from the request's plane, which Save also writes as
    // the composite.
    raster->content = PlanePtr(new PixelPlane(r->m_Plane));
    OrvikLayerRef root = makeOrvikLayerStruct();
    root->tag = kTagGroup;
    root->flags = 43;
    root->blendMode = 1;
    root->children.push_back(raster);
    auto d = std::make_shared<OrvikDocumentStruct>();
    d->width = std::uint32_t(plane.width());
    d->height = std::uint32_t(plane.height());
    d->channels = plane.getChannels(DataStorage::kAllChannelsMask);
    d->sampleType = plane.defaultType();
    d->metadata = metadata;
    d->profile = profile;
    d->root = root;
    r->m_Documents.push_back(d);
    // The document was appended, so index 0 is right for a request whose list was empty before the
    // call.
    r->m_ActiveDocument = 0;
}

// Turns each snapshot of the list into the structure that Save writes. The plane is the composite
// and is taken as given, not computed from the layers.
void FileFormatOrvik::PrepareSaveFromDocument(FileSaveOptionsBase* request, const DocumentList& documents,
                                              const PixelPlane& plane)
{
    auto* r = dynamic_cast<FileSaveOptionsOrvik*>(request);
    if (!r)
        return;
    for (const auto& [version, name] : documents.snapshots.documents) {
        DocumentData* doc = DocumentData::FromHistory(version);
        if (!doc)
            continue;
        OrvikLayerVisitor visitor(&doc->GetActiveLayers().ids);
        // The visitor must have these two values before Accept, which builds the layer tree in one
        // pass.
        visitor.emptyChannels = doc->GetChannels();
        visitor.emptyType = doc->GetElementType();
        if (doc->Root())
            const_cast<Layer*>(doc->Root().data())->Accept(visitor);
        auto d = std::make_shared<OrvikDocumentStruct>();
        d->name = name;
        d->width = std::uint32_t(doc->GetWidth());
        d->height = std::uint32_t(doc->GetHeight());
        d->channels = doc->GetChannels();
        d->sampleType = doc->GetElementType();
        d->metadata = doc->GetMetaData();
        d->profile = doc->GetProfile();
        d->root = visitor.root;
        // Kinds the visitor could not represent are only noted here; Save refuses the request
        // because of them.
        d->unsupported = visitor.unsupported;
        d->selections = doc->Selections();
        // The file stores a position and not the id used in memory, so the id is translated
        // against the same list that is saved.
        d->activeSelectionId = placeOf(d->selections, std::uint32_t(doc->GetActiveLayers().activeSelection));
        d->paths = doc->Paths();
        // Paths follow a numbering of their own, so the id is converted to the one the reader will
        // assign.
        d->activePathId = pathIdOnLoad(d->paths, doc->GetActiveLayers().activePath);
        r->m_Documents.push_back(d);
    }
    r->m_Plane = plane;
    const int k = documents.snapshots.currentIndex();
    r->m_ActiveDocument = k;
    // The current index may be negative or beyond the list, and then the request keeps the
    // metadata it had.
    if (k >= 0 && std::size_t(k) < documents.snapshots.documents.size())
        if (DocumentData* doc =
                DocumentData::FromHistory(documents.snapshots.documents[std::size_t(k)].first))
            r->m_MetaData = doc->GetMetaData();
    r->m_DocumentsMetaData = documents.privateData;
}

// Needs a request filled by one of the prepare calls and a device set on it. The order of writing
// is header, preview, composite, list metadata, documents, pool, directory.
bool FileFormatOrvik::Save(FileSaveOptionsBase* request, ProgressData* progress)
{
    auto* r = dynamic_cast<FileSaveOptionsOrvik*>(request);
    if (!r || !r->m_pDevice)
        return false;
    return runGuarded("FileFormatOrvik::Save()", true, [&] {
        // Records this version cannot store yet are never dropped silently.
        QStringList unsupported;
        // Gathers each kind once over all documents, so the message names it a single time. The
        // check comes before the header, so a refused save has written nothing to the device.
        for (const auto& d : r->m_Documents)
            for (const QString& kind : d->unsupported)
                if (!unsupported.contains(kind))
                    unsupported << kind;
        if (!unsupported.isEmpty())
            throw FileFormatError(
                formatText("This version cannot save %1 yet.").arg(unsupported.join(QStringLiteral(", "))));
        OrvikFileStruct file(r->m_pDevice);
        TileWriter writer;
        writer.threads = m_SaveThreads;
        BlockList entries;
        file.writeHeader(std::uint16_t(r->m_ActiveDocument));
        if (r->m_WritePreview) {
            // The preview uses the lossy codec whatever the user chose. The codec is state of the
            // file object, so the chosen one has to be set again before the composite.
            OrvikFileStruct::setCodecById(file, CodecLossy);
            QImage image = r->m_Preview;
            // A preview supplied with the request wins; otherwise one is made from the composite,
            // unless that has no area. If no image results, the entry is left out and the save
            // continues.
            if (image.isNull() && r->m_Plane.width() > 0 && r->m_Plane.height() > 0)
                DataStorage::planeToImage(image, r->m_Plane, 256);
            if (!image.isNull()) {
                const PixelPlane preview = previewPlane(image);
                addEntry(entries, kTagPreview, std::uint64_t(writePlane(file, writer, preview)));
            }
        }
        OrvikFileStruct::setCodecById(file, r->m_CodecId);
        addEntry(entries, kTagComposite, std::uint64_t(writePlane(file, writer, r->m_Plane)));
        addEntry(entries, kTagFileMeta,
                 std::uint64_t(writeMetaDataBlock(file, writer, r->m_DocumentsMetaData.data(), false)));
        // Both choices are read once and apply to every document in the file.
        const bool keepExif = r->keeps(FeatureExif);
        const bool keepProfile = r->keeps(FeatureProfile);
        for (const auto& d : r->m_Documents)
            addEntry(entries, kTagDocument,
                     std::uint64_t(writeDocument(file, writer, *d, keepExif, keepProfile)));
        // The pool follows all planes and documents because they pass their tiles through the same
        // writer. It also receives the entry list, so the directory can be written only after it.
        writePool(file, writer, entries, progress);
        file.writeDirectory(entries);
        return true;
    });
}

FileFormatBase* makeFileFormatOrvik()
{
    return new FileFormatOrvik;
}

// Fills only ids that have no factory yet: one registered earlier is kept, and a second call
// changes nothing.
void registerBuiltInFormats()
{
    struct Row {
        int id;
        FormatFactory factory;
    };
    static const Row rows[] = {
        {FormatOrvik, &makeFileFormatOrvik},
        {FormatPNG, &createFileFormatPNG},
        {FormatBMP, &createFileFormatBMP},
        {FormatJpeg, &createFileFormatJpeg},
        {FormatTiff, &createFileFormatTiff},
        {FormatTGA, &createFileFormatTGA},
        {FormatHDR, &createFileFormatHDR},
        {FormatWebp, &createFileFormatWebp},
        {FormatPDF, &createFileFormatPDF},
        {FormatPSD, &createFileFormatPSD},
        {FormatPSB, &createFileFormatPSB},
        {FormatLibRaw, &createFileFormatLibRaw},
    };
    for (const Row& row : rows)
        if (!formatFactory(row.id))
            setFormatFactory(row.id, row.factory);
}

} // namespace Orvik::Document::FileFormat
