// Any file taken as the window takes it: loaded through a registry of every
// format, its composite rendered by a workspace, then saved as a project
// and as PNG. A failed load or save must say why; a saved project must load
// again; a small file must never ask for more memory than libFuzzer allows.

#include "FuzzSupport.h"

#include "color/ColorXForm.h"
#include "document/DocumentData.h"
#include "document/WorkSpace.h"
#include "document/adjustments/AdjustmentSupport.h"
#include "fileformats/DocumentList.h"
#include "fileformats/FileFormatManager.h"
#include "fileformats/FormatCatalog.h"
#include "fileformats/native/FileFormatOrvik.h"
#include "fileformats/odi/FileFormatODI.h"
#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/svg/FileFormatSVG.h"
#include "storage/PixelPlane.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

using namespace Orvik;
using namespace Orvik::Document;
using namespace Orvik::Document::FileFormat;

// The base classes are built before this constructor body, so the offscreen platform and the
// application exist before a format or the registry is made. Destruction runs the other way: the
// registry goes first, then the directory, then the application.
struct Harness : OrvikFuzz::OffscreenQtApp<QGuiApplication> {
    Harness()
    {
        OrvikFuzz::quietQtMessages();
        DataStorage::registerColorServices();
        // The catalog slots have to be filled before the registry is made from them; a registry
        // with empty slots would refuse every file and the run would exercise nothing.
        registerBuiltInFormats();
        // The formats the window leaves out fill their slots here.
        registerFileFormatSVG();
        // The cast gives the lambda the return type FileFormatBase*, the base that the rest of the
        // code handles formats through.
        setFormatFactory(FormatODI, [] { return static_cast<FileFormatBase*>(new FileFormatODI); });
        FileFormatManager::Flags every;
        every.native = every.psd = every.cameraRaw = every.raster = every.hdr = true;
        every.svg = every.odi = every.pdf = true;
        registry = std::make_unique<FileFormatManager>(every);
        registry->setSilent(true);
        // These three stand for the built-in set and for the two slots filled separately above, so
        // a registration that had no effect ends the run at once instead of passing as refused
        // input.
        for (const char* extension : {"orvik", "svg", "odi"})
            OrvikFuzz::check(registry->isExtensionSupported(QLatin1String(extension), 0), "a registry without formats");
    }
    // One directory serves the whole run: input, saved.orvik and saved.png are written under the
    // same names for each input, so files do not pile up.
    QTemporaryDir dir;
    std::unique_ptr<FileFormatManager> registry;
};

void writeInput(const QString& path, const QByteArray& bytes)
{
    // Truncation matters because the previous input may have been longer, and its tail would
    // otherwise remain. The file is closed when this function returns, which flushes the bytes
    // before the caller loads the path.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        OrvikFuzz::finding("cannot write the input file");
}

// A save either writes the file or says why it did not.
bool saved(Harness& h, FileSaveOptionsBase* request, const QString& path)
{
    // With the device cleared, the file name is the only destination set here.
    request->m_FileName = path;
    request->m_pDevice = nullptr;
    if (h.registry->saveFile(request, nullptr))
        return true;
    OrvikFuzz::check(!h.registry->lastError().isEmpty(), "a failed save without a message");
    return false;
}

void saveProject(Harness& h, const DocumentList& list, const DataStorage::PixelPlane& composite)
{
    FileFormatBase* format = h.registry->pickFormat(QStringLiteral("orvik"), 1, 0, true);
    OrvikFuzz::check(format != nullptr, "no native format to save with");
    const DocumentData* doc = list.current();
    SaveOptionsRef request = format->CreateSaveOptions(2, -1, doc->GetSize(), 0x7FFFFFFF, 0, QStringLiteral("Fuzz"));
    // No options means there is nothing to save with, which is accepted and not a finding.
    if (!request)
        return;
    // The downcast is unchecked: it relies on the format picked for "orvik" making options of this
    // type. The pointer refers to the object held by request, so request has to stay in scope
    // until the save is done.
    auto* options = static_cast<FileSaveOptionsOrvik*>(const_cast<FileSaveOptionsBase*>(request.data()));
    options->m_WritePreview = false; // the preview is the composite again, at a cost
    format->PrepareSaveFromDocument(options, list, composite);
    const QString path = h.dir.filePath(QStringLiteral("saved.orvik"));
    if (!saved(h, options, path))
        return;
    // A separate list keeps the reloaded project apart from the document being tested. The input
    // may be refused, but a project written here may not.
    DocumentList again;
    if (!h.registry->loadFile(path, again, nullptr))
        OrvikFuzz::finding("a saved project does not load: " + h.registry->lastError().toStdString());
    OrvikFuzz::check(again.current() != nullptr, "a saved project loads without a current document");
}

void savePng(Harness& h, const DataStorage::PixelPlane& composite, const MetaData::ptr_t& metadata)
{
    // The longer side is what the format is asked to hold: a 300 by 200 composite passes 300.
    FileFormatBase* format = h.registry->pickFormat(
        QStringLiteral("png"), 1, std::uint32_t(std::max(composite.width(), composite.height())), true);
    if (!format)
        return; // larger than the format allows
    // Both start at zero, are handed to the loss query and then go into the save options, so the
    // query has to come first.
    std::uint32_t source = 0;
    std::uint32_t lost = 0;
    format->GetLostDataForPlane(composite, composite.profile(), metadata, source, lost);
    const DataStorage::ChannelSet set = composite.getChannels(DataStorage::ChannelSet(DataStorage::kTrackedMask));
    SaveOptionsRef request =
        format->CreateSaveOptions(AdjustmentSupport::colorModelOfSet(set), composite.getColorType(), composite.size(),
                                  source, lost, QStringLiteral("Fuzz"));
    if (!request)
        return;
    FileSaveOptionsBase* options = const_cast<FileSaveOptionsBase*>(request.data());
    format->PrepareSaveFromPlane(options, composite, composite.profile(), metadata);
    // The result is dropped because a refused PNG save is allowed; saved() has already insisted on
    // a message. Unlike the project, the PNG is not loaded again.
    saved(h, options, h.dir.filePath(QStringLiteral("saved.png")));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Built on the first input and kept for all later ones, so the costly set-up runs once per
    // process.
    static Harness h;
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    // No extension: the content alone chooses the format, as for a dropped file.
    const QString path = h.dir.filePath(QStringLiteral("input"));
    writeInput(path, bytes);
    DocumentList list;
    if (!h.registry->loadFile(path, list, nullptr)) {
        OrvikFuzz::check(!h.registry->lastError().isEmpty(), "a failed load without a message");
        return 0;
    }
    DocumentData* doc = list.current();
    // A failed check ends the process, so doc can be used without a further test below.
    OrvikFuzz::check(doc != nullptr, "a load without a current document");
    OrvikFuzz::check(doc->GetWidth() > 0 && doc->GetHeight() > 0, "a document without area");

    // Declared after the list, the workspace is destroyed before it. The list keeps using the same
    // document meanwhile: saveProject takes it from there again.
    WorkSpace workspace(3, false);
    workspace.SetDocument(DocumentData::ptr_t(doc));
    const PlanePtr& composite = workspace.GetCompositePlane(2);
    // The null test comes first so that the size is read only from a plane that exists; finding()
    // does not return, which makes the dereferences below valid.
    if (!composite || composite->width() != doc->GetWidth() || composite->height() != doc->GetHeight())
        OrvikFuzz::finding("the composite is missing or of another size than the document");
    saveProject(h, list, *composite);
    savePng(h, *composite, doc->GetMetaData());
    return 0;
}
