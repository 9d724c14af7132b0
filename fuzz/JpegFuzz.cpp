// The JPEG reader on any file: the full load, the load with a preview, the
// thumbnail sizes and load, and the metadata, under small size limits. A
// load gives a plane or fails with a message; what loads saves and reads
// back at the same size (the coding is lossy, so pixels are not compared).

#include "RasterFormatFuzz.h"

#include "fileformats/jpeg/FileFormatJpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace OrvikRasterFuzz;
    static Harness harness;
    const QByteArray file(reinterpret_cast<const char*>(data), int(size));
    FileFormatJpeg format;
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
            OrvikFuzz::check(rgbaOf(full) == rgbaOf(plane), "the load with a preview differs from the plain load");
        format.GetThumbnailSizes(&device);
        QImage thumbnail;
        format.LoadThumbnail(&device, &thumbnail, 64, nullptr);
        MetaData::ptr_t info(new MetaData);
        format.LoadMetaInfo(&device, &info);
    }
    const int model = plane.hasChannel(kChGray) ? 1 : plane.hasChannel(kChCyan) ? 3 : 2;
    SaveOptionsRef options = format.CreateSaveOptions(model, kTypeUInt8, plane.size(), 0, 0, {});
    options.data()->m_Plane = plane;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    options.data()->m_pDevice = &out;
    OrvikFuzz::check(format.Save(options.data(), nullptr), "a loaded plane did not save");
    PixelPlane back;
    QBuffer in;
    in.setData(out.data());
    OrvikFuzz::check(format.LoadPlane(&in, &back, &profile, nullptr, nullptr, nullptr), "a saved file did not load");
    OrvikFuzz::check(back.size() == plane.size(), "a saved plane read back at another size");
    return 0;
}
