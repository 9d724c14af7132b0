// Any file loaded through a registry of every registered format, under a
// few names: no crash and memory within libFuzzer's limit; a load either
// gives a current document of positive size or fails with a message.

#include "FuzzSupport.h"

#include "document/DocumentData.h"
#include "fileformats/DocumentList.h"
#include "fileformats/FileFormatManager.h"
#include "fileformats/native/FileFormatOrvik.h"

#include <QGuiApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

using namespace Orvik::Document;
using namespace Orvik::Document::FileFormat;

// Text layers lay out their text, which needs the fonts of a GUI
// application, as the program always has.
struct Harness : OrvikFuzz::OffscreenQtApp<QGuiApplication> {
    Harness()
    {
        OrvikFuzz::quietQtMessages();
        // The formats' catalog slots are empty until the program fills them,
        // as the worker does at start; an empty registry refuses every file.
        registerBuiltInFormats();
        registry = std::make_unique<FileFormatManager>(true, true, true, true, true);
        registry->setSilent(true);
        OrvikFuzz::check(registry->isExtensionSupported(QStringLiteral("png"), 0), "a registry without formats");
    }
    QTemporaryDir dir;
    std::unique_ptr<FileFormatManager> registry;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Harness h;
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    for (const char* fileName : {"input.png", "input.JPG", "input.orvik", "input.tif", "input"}) {
        const QString path = h.dir.filePath(QLatin1String(fileName));
        {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
                OrvikFuzz::finding("cannot write the input file");
        }
        DocumentList list;
        if (h.registry->loadFile(path, list, nullptr)) {
            const DocumentData* document = list.current();
            OrvikFuzz::check(document != nullptr, "a load without a current document");
            OrvikFuzz::check(document->GetWidth() > 0 && document->GetHeight() > 0, "a document without area");
            OrvikFuzz::check(h.registry->lastError().isEmpty(), "a load that kept an error");
        } else {
            OrvikFuzz::check(!h.registry->lastError().isEmpty(), "a failed load without a message");
        }
    }
    return 0;
}
