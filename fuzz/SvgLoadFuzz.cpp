// Any bytes as an SVG file through the whole load into a document (shapes,
// text, pictures): no crash or hang within the node budget, and a failure
// always carries a message.

#include "FuzzSupport.h"

#include "document/layers/RenderSupport.h"
#include "fileformats/BaseBehaviours.h"
#include "fileformats/DocumentList.h"
#include "fileformats/svg/FileFormatSVG.h"
#include "fileformats/svg/SvgFileStruct.h"

#include <QBuffer>
#include <QGuiApplication>

using namespace Orvik::Document::FileFormat;

namespace {

// Text needs fonts, and fonts a GUI application; no display is used. Set
// before the application member is made.
struct OffscreenPlatform {
    OffscreenPlatform() { qputenv("QT_QPA_PLATFORM", "offscreen"); }
};

struct Harness {
    Harness()
    {
        OrvikFuzz::quietQtMessages();
        setImageSizeLimits({4096, std::uint64_t(1) << 22});
        // A path far outside the page makes a layer of that size: within the
        // product's limits, but beyond the fuzzer's memory.
        Orvik::Document::Detail::SetRenderSizeLimits(16384, double(1 << 22));
        // Inputs that multiply uses up to the full budget take seconds each.
        setSvgNodeLimit(20000);
    }
    OffscreenPlatform platform;
    int argc = 1;
    char name[5] = "fuzz";
    char* argv[2] = {name, nullptr};
    QGuiApplication app{argc, argv};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Harness harness;
    QBuffer device;
    device.setData(QByteArray(reinterpret_cast<const char*>(data), int(size)));
    FileFormatSVG format;
    Orvik::Document::DocumentList documents;
    if (format.LoadData(&device, &documents, nullptr))
        OrvikFuzz::check(documents.current() != nullptr, "a load without a document");
    else
        OrvikFuzz::check(!format.m_LastError.isEmpty() && documents.current() == nullptr,
                         "a failed load without a message or with a document");
    return 0;
}
