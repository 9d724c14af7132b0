// The WebP reader on any file, its metadata included: the full load with a
// preview, the thumbnail and metadata loads, the EXIF block reader on the raw
// bytes; what loads is saved lossless with its metadata and reads back with
// the same pixels.

#include "RasterFormatFuzz.h"

#include "fileformats/webp/FileFormatWebp.h"
#include "fileformats/webp/WebpMetadata.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace OrvikRasterFuzz;
    static Harness harness;
    readExifBlock(data, size);
    const QByteArray file(reinterpret_cast<const char*>(data), int(size));
    FileFormatWebp format;
    PixelPlane plane;
    ProfileRef profile;
    MetaData::ptr_t meta(new MetaData);
    {
        QBuffer device;
        device.setData(file);
        QImage preview;
        if (!format.LoadPlane(&device, &plane, &profile, &meta, &preview, nullptr)) {
            OrvikFuzz::check(!format.m_LastError.isEmpty(), "a failed load left no message");
            return 0;
        }
    }
    OrvikFuzz::check(plane.width() > 0 && plane.height() > 0, "a load gave an empty plane");
    {
        QBuffer device;
        device.setData(file);
        QImage thumbnail;
        format.LoadThumbnail(&device, &thumbnail, 64, nullptr);
        MetaData::ptr_t info(new MetaData);
        format.LoadMetaInfo(&device, &info);
    }
    SaveOptionsRef options =
        format.CreateSaveOptions(2, kTypeUInt8, plane.size(), FeatureAlpha | FeatureProfile | FeatureExif, 0, {});
    auto* webp = dynamic_cast<FileSaveOptionsWebp*>(options.data());
    webp->m_Plane = plane;
    webp->m_Lossless = true;
    webp->m_LeastEffort = true; // the seconds go to the reader
    webp->m_MetaData = meta;
    webp->setUsedProfile(true);
    webp->setUsedExif(true);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    webp->m_pDevice = &out;
    OrvikFuzz::check(format.Save(webp, nullptr), "a loaded plane did not save");
    PixelPlane back;
    QBuffer in;
    in.setData(out.data());
    MetaData::ptr_t backMeta(new MetaData);
    OrvikFuzz::check(format.LoadPlane(&in, &back, &profile, &backMeta, nullptr, nullptr), "a saved file did not load");
    OrvikFuzz::check(rgbaOf(back) == rgbaOf(plane), "a saved plane read back different");
    return 0;
}
