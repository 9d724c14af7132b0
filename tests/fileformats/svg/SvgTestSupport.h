#pragma once
// A reader over bytes in memory, the message of a failed read, whole loads,
// and what the outside tools (librsvg, cairo, potrace) are given and write.

#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "fileformats/DocumentList.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/FileFormatManager.h"
#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/svg/FileFormatSVG.h"
#include "fileformats/svg/SvgFileStruct.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QProcess>

#include <memory>

namespace SvgTest {

using namespace Orvik::Document::FileFormat;

struct Reader {
    explicit Reader(const QByteArray& bytes)
    {
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        svg = std::make_unique<SvgFileStruct>(&buffer);
    }
    SvgFileStruct* operator->() { return svg.get(); }
    QBuffer buffer;
    std::unique_ptr<SvgFileStruct> svg;
};

// Empty when readDocument succeeds, else its message.
inline QString readError(const QByteArray& bytes)
{
    try {
        Reader r(bytes);
        r->readDocument();
        return {};
    } catch (const FileFormatError& e) {
        return e.message();
    }
}

// The root group of the document LoadData makes of the bytes, kept by the
// list; null, with a test failure, when the load fails.
inline const Orvik::Document::LayerGroup* loadedRoot(const QByteArray& svg, Orvik::Document::DocumentList& documents)
{
    QBuffer device;
    device.setData(svg);
    FileFormatSVG format;
    if (!format.LoadData(&device, &documents, nullptr) || !documents.current()) {
        ADD_FAILURE() << format.m_LastError.toStdString();
        return nullptr;
    }
    return static_cast<const Orvik::Document::LayerGroup*>(documents.current()->Root().get());
}

// The bytes written as path and loaded by file name through a registry
// that knows SVG; false, with a test failure, when the load fails.
inline bool loadedByFileName(const QByteArray& svg, const QString& path, Orvik::Document::DocumentList& documents)
{
    registerFileFormatSVG();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(svg) != svg.size()) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return false;
    }
    file.close();
    FileFormatManager::Flags flags;
    flags.svg = true;
    FileFormatManager registry(flags);
    registry.setSilent(true);
    const bool loaded = registry.loadFile(path, documents, nullptr) && documents.current();
    if (!loaded)
        ADD_FAILURE() << "the registry did not load " << path.toStdString();
    return loaded;
}

// LoadPlane's composite; empty, with a test failure, when the load fails.
inline Orvik::DataStorage::PixelPlane loadedComposite(const QByteArray& svg)
{
    QBuffer device;
    device.setData(svg);
    FileFormatSVG format;
    Orvik::DataStorage::PixelPlane plane;
    if (!format.LoadPlane(&device, &plane, nullptr, nullptr, nullptr, nullptr))
        ADD_FAILURE() << format.m_LastError.toStdString();
    return plane;
}

// The request after preparation and conversion, as the registry makes it.
inline SaveOptionsRef preparedRequest(FileFormatSVG& format, const Orvik::Document::DocumentList& list,
                                      const Orvik::DataStorage::PixelPlane& composite)
{
    std::uint32_t source = 0, lost = 0;
    format.GetLostDataForDocument(list, composite, source, lost);
    SaveOptionsRef request = format.CreateSaveOptionsWithPage(
        colorModelOfSet(composite.getChannels(Orvik::DataStorage::ChannelSet(0x3FFFE))),
        composite.getColorType(), composite.size(), source, lost, QString());
    request.data()->m_LostFeatures = std::int32_t(lost);
    format.PrepareSaveFromDocument(request.data(), list, composite);
    EXPECT_TRUE(format.ConvertForSave(request.data())) << format.m_LastError.toStdString();
    return request;
}

// The bytes Save writes for the request.
inline QByteArray savedText(FileFormatSVG& format, FileSaveOptionsBase* request,
                            Orvik::DataStorage::ProgressData* progress = nullptr)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    request->m_pDevice = &out;
    EXPECT_TRUE(format.Save(request, progress)) << format.m_LastError.toStdString();
    request->m_pDevice = nullptr;
    return out.data();
}

inline std::shared_ptr<XmlNodeData> asNode(const std::shared_ptr<XmlData>& d)
{
    return std::dynamic_pointer_cast<XmlNodeData>(d);
}

inline QByteArray refBytes(SvgFileStruct& s, const QVariant& v)
{
    return s.valueBytes(v);
}

// The tool's standard output; ok when it ran and exited with 0.
inline QByteArray runTool(const QString& program, const QStringList& args, bool* ok,
                          const QByteArray& input = {})
{
    QProcess p;
    p.start(program, args);
    *ok = p.waitForStarted(10000);
    if (*ok && !input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    *ok = *ok && p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return p.readAllStandardOutput();
}

// A plain PBM of a ring and a bar, 64 x 48, for potrace to trace.
inline QByteArray ringAndBarBitmap()
{
    QByteArray pbm = "P1\n64 48\n";
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const int dx = x - 24, dy = y - 24, d = dx * dx + dy * dy;
            pbm += (d < 400 && d > 100) || (x > 44 && x < 58 && y > 5 && y < 40) ? "1 " : "0 ";
        }
        pbm += '\n';
    }
    return pbm;
}

} // namespace SvgTest
