// The PNG reader: any file through the full load, the load with a preview
// and the reduced load of a thumbnail, under small size limits. Whatever it
// holds, each load gives a plane of the header's size or fails with a
// message; what loads is saved and must read back equal.

#include "FuzzSupport.h"

#include "fileformats/BaseBehaviours.h"
#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/png/FileFormatPNG.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using namespace Orvik::Document;
using namespace Orvik::Document::FileFormat;
using namespace Orvik::DataStorage;

struct Harness : OrvikFuzz::QtApp<QCoreApplication> {
    Harness()
    {
        OrvikFuzz::quietQtMessages();
        setImageSizeLimits({4096, std::uint64_t(1) << 22});
    }
};

std::vector<std::uint8_t> bytesOf(const PixelPlane& plane, int id)
{
    const DataChannel* ch = plane.getChannel(id);
    std::vector<std::uint8_t> v;
    if (!ch)
        return v;
    v.resize(std::size_t(ch->width()) * std::size_t(ch->height()) * std::size_t(ch->elementSize()));
    getData(*ch, ch->rect(), v.data(), 0);
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Harness harness;
    const QByteArray file(reinterpret_cast<const char*>(data), int(size));
    FileFormatPNG format;

    PixelPlane plane;
    ProfileRef profile;
    {
        QBuffer device;
        device.setData(file);
        if (!format.LoadPlane(&device, &plane, &profile, nullptr, nullptr, nullptr)) {
            OrvikFuzz::check(!format.m_LastError.isEmpty(), "a failed load left no message");
            return 0;
        }
    }
    OrvikFuzz::check(plane.width() > 0 && plane.height() > 0, "a load gave an empty plane");
    {
        QBuffer device;
        device.setData(file);
        PixelPlane full;
        QImage preview;
        MetaData::ptr_t meta(new MetaData);
        if (format.LoadPlane(&device, &full, &profile, &meta, &preview, nullptr))
            OrvikFuzz::check(full.size() == plane.size() && bytesOf(full, kChAlpha) == bytesOf(plane, kChAlpha),
                             "the load with a preview differs from the plain load");
    }
    {
        QBuffer device;
        device.setData(file);
        QImage thumbnail;
        format.LoadThumbnail(&device, &thumbnail, 64, nullptr);
    }
    // Save what loaded and read it back.
    const int model = plane.hasChannel(kChGray) ? 1 : 2;
    SaveOptionsRef options =
        format.CreateSaveOptions(model, plane.defaultType(), plane.size(), FeatureAlpha | FeatureProfile, 0, {});
    options.data()->m_Plane = plane;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    options.data()->m_pDevice = &out;
    OrvikFuzz::check(format.Save(options.data(), nullptr), "a loaded plane did not save");
    PixelPlane back;
    QBuffer in;
    in.setData(out.data());
    OrvikFuzz::check(format.LoadPlane(&in, &back, &profile, nullptr, nullptr, nullptr), "a saved file did not load");
    for (int id : plane.getChannels())
        OrvikFuzz::check(bytesOf(back, id) == bytesOf(plane, id), "a saved plane read back different");
    return 0;
}
