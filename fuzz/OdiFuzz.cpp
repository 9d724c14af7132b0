// The OpenDocument image reader on any package: the check, the full load
// with a preview, the information, thumbnail and metadata loads, and the
// href search on the raw bytes; what loads saves as a package and reads back
// with the same pixels.

#include "RasterFormatFuzz.h"

#include "fileformats/odi/FileFormatODI.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace OrvikRasterFuzz;
    static Harness harness;
    const QByteArray file(reinterpret_cast<const char*>(data), int(size));
    FileFormatODI::readImageHref(file);
    FileFormatODI format;
    PixelPlane plane;
    ProfileRef profile;
    {
        QBuffer device;
        device.setData(file);
        MetaData::ptr_t meta(new MetaData);
        QImage preview;
        if (!format.LoadPlane(&device, &plane, &profile, &meta, &preview, nullptr))
            return 0;
        ImageInfo info;
        format.GetImageInfo(&device, &info, nullptr);
        format.GetThumbnailSizes(&device);
        QImage thumbnail;
        format.LoadThumbnail(&device, &thumbnail, 64, nullptr);
        format.LoadMetaInfo(&device, &meta);
    }
    OrvikFuzz::check(plane.width() > 0 && plane.height() > 0, "a load gave an empty plane");
    if (plane.getChannels(ChannelSet(0x1FFEu)) != ChannelSet(0x1Cu) &&
        plane.getChannels(ChannelSet(0x1FFEu)) != ChannelSet(0x2u))
        return 0; // palettes and 16-bit pictures are the PNG harness's business
    if (plane.defaultType() != kTypeUInt8)
        return 0;
    const int model = plane.hasChannel(kChGray) ? 1 : 2;
    SaveOptionsRef options = format.CreateSaveOptions(model, kTypeUInt8, plane.size(), FeatureAlpha, 0, {});
    options.data()->m_Plane = plane;
    options.data()->setUsedAlpha(true);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    options.data()->m_pDevice = &out;
    OrvikFuzz::check(format.Save(options.data(), nullptr), "a loaded plane did not save");
    PixelPlane back;
    QBuffer in;
    in.setData(out.data());
    OrvikFuzz::check(format.LoadPlane(&in, &back, &profile, nullptr, nullptr, nullptr), "a saved package did not load");
    OrvikFuzz::check(rgbaOf(back) == rgbaOf(plane), "a saved plane read back different");
    return 0;
}
