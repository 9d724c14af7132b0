// A native file: the container and the block readers. The input is the
// whole file; every record with a directory is walked (windows inside
// windows, at most 300 deep), metadata blocks, profile blocks, gradients
// and path bodies are read with their readers. Only FileFormatError may come out.
// Metadata that was read is written and read back twice: the second and
// third writes must be the same bytes.
//
// Whole documents: what loads is saved, loads again and saves again to
// the same bytes.

#include "FuzzSupport.h"

#include "color/GradientData.h"
#include "document/DocPath.h"
#include "document/DocumentData.h"
#include "fileformats/BaseBehaviours.h"
#include "fileformats/DocumentList.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/native/FileFormatOrvik.h"
#include "fileformats/native/OrvikFileStruct.h"
#include "fileformats/native/OrvikMetaBlocks.h"
#include "fileformats/native/OrvikValues.h"
#include "fileformats/options/FileSaveOptions.h"
#include "storage/PixelPlane.h"

#include <QBuffer>
#include <QGuiApplication>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

using namespace Orvik;
using namespace Orvik::Document;
using namespace Orvik::Document::FileFormat;

constexpr int kMaxDepth = 300;

QByteArray writtenMetaData(const MetaData* metadata)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::ReadWrite);
    OrvikFileStruct out(&device);
    writeMetaData(out, metadata, true);
    return bytes;
}

MetaData::ptr_t readMetaData(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return MetaData::ptr_t();
    QByteArray copy = bytes;
    QBuffer device(&copy);
    device.open(QIODevice::ReadOnly);
    OrvikFileStruct in(&device);
    BlockFileStruct window(in, 0, copy.size());
    MetaData::ptr_t holder;
    readMetaBlock(window, holder);
    return holder;
}

// What is read is written as something that reads back the same. The first
// write may still hold sections that store nothing (entries of a list of no
// values, sections of only such subsections); one read drops them, so from
// the second write on the bytes must not change.
void checkMetaDataRoundTrip(const MetaData::ptr_t& read)
{
    const QByteArray first = writtenMetaData(read.get());
    QByteArray second;
    QByteArray third;
    try {
        second = writtenMetaData(readMetaData(first).get());
        third = writtenMetaData(readMetaData(second).get());
    } catch (const FileFormatError& e) {
        OrvikFuzz::finding("written metadata does not read: " + e.message().toStdString());
    }
    OrvikFuzz::check(second == third, "metadata written, read and written again changed");
}

void walk(BaseReadWrite& record, int depth)
{
    if (depth > kMaxDepth)
        return;
    const Directory directory = OrvikFileStruct::readDirectory(record);
    qint64 at = record.size() - 4;
    const std::uint32_t directoryLength = record.readU32At(at);
    std::uint64_t blocks = 0;
    for (const DirectoryEntry& e : directory)
        blocks += std::min<std::uint64_t>(e.length, std::uint64_t(record.size()));
    if (blocks > std::uint64_t(record.size()))
        return;
    const qint64 base = record.size() - 4 - qint64(directoryLength) - qint64(blocks);
    if (base < 0)
        return;
    for (const DirectoryEntry& e : directory) {
        if (e.length == 0)
            continue;
        try {
            BlockFileStruct block(record, base, e);
            switch (e.tag) {
            case 0x80000f:
            case 0x800004: {
                MetaData::ptr_t holder;
                if (readMetaBlock(block, holder))
                    checkMetaDataRoundTrip(holder);
                break;
            }
            case 3: {
                CMM::cProfile::ptr_t profile;
                readProfile(block, profile);
                break;
            }
            case 31: {
                DataStorage::GradientData gradient;
                readGradient(block, gradient);
                break;
            }
            case 32: {
                GradientGeometry geometry;
                readGradientGeometry(block, geometry);
                break;
            }
            case 39:
            case 40:
            case 41: {
                DocPath path;
                readDocPath(block, path);
                break;
            }
            default:
                break;
            }
            if ((e.tag & 0x800000) && e.tag != 0x800003) {
                BlockFileStruct inner(record, base, e);
                walk(inner, depth + 1);
            }
        } catch (const FileFormatError&) {
            // A damaged block; its siblings are still read.
        }
    }
}

// Whole documents: what loads is saved, and what that save holds loads
// again and saves to the same bytes.
QByteArray savedDocuments(FileFormatOrvik& format, const DocumentList& list)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    const DocumentData* doc = list.current();
    const ISize size = doc ? doc->GetSize() : ISize{0, 0};
    SaveOptionsRef request = format.CreateSaveOptions(2, -1, size, 0x7FFFFFFF, 0, QStringLiteral("Fuzz"));
    auto* r = static_cast<FileSaveOptionsOrvik*>(const_cast<FileSaveOptionsBase*>(request.data()));
    r->m_WritePreview = false;
    format.PrepareSaveFromDocument(r, list, DataStorage::PixelPlane());
    r->m_pDevice = &device;
    return format.Save(r, nullptr) ? bytes : QByteArray();
}

bool loadDocuments(FileFormatOrvik& format, const QByteArray& bytes, DocumentList& list)
{
    QByteArray copy = bytes;
    QBuffer device(&copy);
    device.open(QIODevice::ReadOnly);
    return format.LoadData(&device, &list, nullptr);
}

void checkDocumentRoundTrip(const QByteArray& input)
{
    FileFormatOrvik format;
    DocumentList list;
    if (!loadDocuments(format, input, list)) {
        OrvikFuzz::check(!format.m_LastError.isEmpty(), "a refused file left no message");
        return;
    }
    const QByteArray first = savedDocuments(format, list);
    if (first.isEmpty())
        return; // kinds this version cannot store yet
    DocumentList again;
    OrvikFuzz::check(loadDocuments(format, first, again), "a saved document does not load");
    // Selections keep only their visible bit through a file, so the second
    // save is the reference.
    const QByteArray second = savedDocuments(format, again);
    DocumentList third;
    OrvikFuzz::check(loadDocuments(format, second, third), "a saved document does not load");
    OrvikFuzz::check(savedDocuments(format, third) == second, "a loaded document saves to other bytes");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    OrvikFuzz::quietQtMessages();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Text layers lay out their documents, which needs the fonts of a GUI
    // application, as the program always has. It is never destroyed: tearing
    // it down at exit leaves the offscreen platform's screen behind, which
    // the leak check would report.
    static QGuiApplication* app = new QGuiApplication(*argc, *argv);
    (void)app;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Styled layers of older files are rendered pixel by pixel: keep them small.
    static const bool limited = (setImageSizeLimits({4096, std::uint64_t(1) << 22}), true);
    (void)limited;
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    try {
        OrvikFileStruct file(&device);
        file.checkSignature();
        BlockFileStruct window(file, 8, file.size() - 8);
        walk(window, 0);
    } catch (const FileFormatError&) {
    }
    checkDocumentRoundTrip(bytes);
    return 0;
}
