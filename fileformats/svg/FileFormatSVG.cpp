#include "fileformats/svg/FileFormatSVG.h"

#include "fileformats/DocumentList.h"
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
    Q_UNUSED(documents);
    Q_UNUSED(progress);
    if (!CheckFile(device))
        return false;
    return runGuarded("FileFormatSVG::LoadData()", true, [&] {
        SvgFileStruct reader(device);
        reader.readDocument();
        // Document layers are made from the layer records, and the node tree
        // gives none yet: a drawing without layers is unreadable.
        if (reader.root->children.empty())
            throwFileFormatError("Read error!");
        return false;
    });
}

bool FileFormatSVG::LoadPlane(QIODevice* device, DataStorage::PixelPlane*, DataStorage::ProfileRef*,
                              MetaData::ptr_t*, QImage*, DataStorage::ProgressData* progress)
{
    DocumentList documents;
    return LoadData(device, &documents, progress);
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

SaveOptionsRef FileFormatSVG::CreateSaveOptions(int, int, ISize, std::uint32_t, std::uint32_t, const QString&)
{
    return {};
}

SaveOptionsRef FileFormatSVG::CreateSaveOptionsWithPage(int, int, ISize, std::uint32_t, std::uint32_t,
                                                        const QString&)
{
    return {};
}

bool FileFormatSVG::Save(FileSaveOptionsBase*, DataStorage::ProgressData*)
{
    m_LastError = QCoreApplication::translate("FileFormat", "Write error!");
    return false;
}

} // namespace Orvik::Document::FileFormat
