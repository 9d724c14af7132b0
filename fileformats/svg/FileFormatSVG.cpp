/*
 * Opens SVG input as a layered document. A quick check reads the first XML token or two; the
 * loader then has SvgFileStruct parse the bytes, copies size, resolution and profile into a new
 * document, and lets the struct build the layers into it. A plane comes from the same load,
 * followed by rendering the document's scene graph. The metadata, info, thumbnail and channel
 * queries answer false without touching their arguments.
 */
#include "fileformats/svg/FileFormatSVG.h"

#include "document/DocumentData.h"
#include "document/SceneGraph.h"
#include "storage/PlaneImage.h"
#include "fileformats/BaseBehaviours.h"
#include "fileformats/DocumentList.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/svg/SvgFileStruct.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QXmlStreamReader>

namespace Orvik::Document::FileFormat {

FileFormatSVG::FileFormatSVG() : CatalogFormat(FormatSVG) {}

bool FileFormatSVG::CheckFile(QIODevice* device)
{
    if (!device)
        return false;
    if (!openForReading(device)) {
        m_LastError = textCanNotOpen();
        return false;
    }
    // The first token after the document start: the stream reader reports
    // a start for any bytes at all, so the token after it tells. It never
    // fetches external entities, and a single token expands none.
    QXmlStreamReader reader(device);
    QXmlStreamReader::TokenType token = reader.readNext();
    // An empty version means the input had no XML declaration, so the first token proves nothing
    // yet and the second one decides.
    if (token == QXmlStreamReader::StartDocument && reader.documentVersion().isEmpty())
        token = reader.readNext();
    if (token == QXmlStreamReader::Invalid) {
        m_LastError = textBadFileFormat();
        return false;
    }
    return true;
}

bool FileFormatSVG::LoadData(QIODevice* device, DocumentList* documents, DataStorage::ProgressData* progress)
{
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatSVG::LoadData()", true, [&] {
        SvgFileStruct reader(device);
        // This has to run first: it computes the width and height copied into the metadata and the
        // document below.
        reader.readDocument();
        DataStorage::ProfileRef profile;
        const bool missing = adoptBuiltInProfile(&profile, reader.colorModel);
        MetaData::ptr_t metadata(new MetaData);
        MetaDataSection* std = metadata.detach()->SectionForEdit("/STD").detach();
        std->SetValue("XResolution", reader.xResolution);
        std->SetValue("YResolution", reader.yResolution);
        std->SetValue("ResolutionUnit", 2);
        std->SetValue("Width", uint(reader.width));
        std->SetValue("Height", uint(reader.height));
        MetaDataSection* hints = metadata.detach()->SectionForEdit("/TMP/FileHints").detach();
        hints->SetValue("FileFormat", QStringLiteral("SVG"));
        if (missing)
            hints->SetValue("MissingProfile", true);

        DocumentData::ptr_t document(new DocumentData);
        DocumentData* doc = document.data();
        doc->SetChannels(DataStorage::ChannelSet(0x201C));
        doc->SetElementType(reader.sampleType);
        doc->SetSize(int(reader.width), int(reader.height));
        doc->SetProfile(profile);
        doc->SetMetaData(metadata);
        ActiveLayers active;
        // The document already has its channels, sample type, size and profile when the layers are
        // built into it; the active layers are set afterwards because this call fills them.
        reader.buildLayers(*doc, active, progress);
        doc->SetActiveLayers(active);
        documents->snapshots.documents.push_back({UndoTreeDocument::ptr_t(doc), QString()});
        return true;
    });
}

bool FileFormatSVG::LoadPlane(QIODevice* device, DataStorage::PixelPlane* plane, DataStorage::ProfileRef* profile,
                              MetaData::ptr_t* metadata, QImage* thumbnail, DataStorage::ProgressData* progress)
{
    // A fresh list, so the document LoadData adds is the one that current() is asked for.
    DocumentList documents;
    if (!LoadData(device, &documents, progress))
        return false;
    return runGuarded("FileFormatSVG::LoadPlane()", true, [&] {
        const DocumentData::ptr_t doc(documents.current());
        if (!doc)
            throwFileFormatError("Read error!");
        // The composite of the document's own scene graph, rendered at once.
        Detail::cSceneGraph graph(0, false);
        graph.UpdateFromDocument(doc, 0, doc->GetActiveLayers(), 1);
        graph.Validate(Detail::SGValidateFullSync);
        // A reference into the graph, which therefore has to outlive the copies made below. Each
        // output pointer may be null and is then skipped.
        const DataStorage::PixelPlane& composite = graph.Composite().level(0).plane;
        if (plane)
            *plane = composite;
        if (profile)
            *profile = doc->GetProfile();
        if (metadata)
            *metadata = doc->GetMetaData();
        // An empty composite leaves the caller's thumbnail as it was.
        if (thumbnail && !composite.size().isEmpty())
            DataStorage::planeToImage(*thumbnail, composite, 256);
        return true;
    });
}

bool FileFormatSVG::LoadMetaInfo(QIODevice*, MetaData::ptr_t*)
{
    return false;
}

bool FileFormatSVG::GetImageInfo(QIODevice*, ImageInfo*, DataStorage::ProfileRef*)
{
    return false;
}

bool FileFormatSVG::LoadThumbnail(QIODevice*, QImage*, int, DataStorage::ProgressData*)
{
    return false;
}

bool FileFormatSVG::LoadChannel(QIODevice*, ChannelRef&)
{
    return false;
}

namespace {

// The new object belongs to the caller; no pointer to it is kept here.
FileFormatBase* createFileFormatSVG()
{
    return new FileFormatSVG;
}

} // namespace

void registerFileFormatSVG()
{
    setFormatFactory(FormatSVG, &createFileFormatSVG);
}

} // namespace Orvik::Document::FileFormat
