// Any bytes as an SVG file through the plane load, which draws the shapes,
// text and pictures into pixels: no crash or hang within the node and size
// budgets, and a failure always carries a message. Coordinates that are not
// finite or far out of range reach the drawing only here.

#include "FuzzSupport.h"

#include "fileformats/BaseBehaviours.h"
#include "fileformats/svg/FileFormatSVG.h"
#include "fileformats/svg/SvgFileStruct.h"
#include "storage/PixelPlane.h"

#include <QBuffer>
#include <QGuiApplication>

using namespace Orvik::Document::FileFormat;

namespace {

struct Harness : OrvikFuzz::OffscreenQtApp<QGuiApplication> {
    Harness()
    {
        OrvikFuzz::quietQtMessages();
        // Drawing is the slow part: a small canvas keeps inputs quick.
        setImageSizeLimits({1024, std::uint64_t(1) << 18});
        setSvgNodeLimit(20000);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Harness harness;
    QBuffer device;
    device.setData(QByteArray(reinterpret_cast<const char*>(data), int(size)));
    FileFormatSVG format;
    Orvik::DataStorage::PixelPlane plane;
    Orvik::DataStorage::ProfileRef profile;
    if (format.LoadPlane(&device, &plane, &profile, nullptr, nullptr, nullptr))
        OrvikFuzz::check(plane.width() > 0 && plane.height() > 0, "a load gave an empty plane");
    else
        OrvikFuzz::check(!format.m_LastError.isEmpty(), "a failed load left no message");
    return 0;
}
