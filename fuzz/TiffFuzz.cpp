// Any file through the TIFF format on a buffer: the file test, the image
// information, the load with a preview and metadata, the thumbnail sizes
// and load, and the mask load, under small size limits. A load gives a
// plane or fails with a message; what loads is saved by us and reads back
// with the same samples.

#include "FuzzSupport.h"

#include "fileformats/BaseBehaviours.h"
#include "fileformats/options/FileSaveOptionsTiff.h"
#include "fileformats/tiff/FileFormatTiff.h"
#include "storage/DataChannel.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using namespace Orvik::Document;
using namespace Orvik::Document::FileFormat;
using namespace Orvik::DataStorage;

// Built once, by the static in the entry function, so that the message and size settings are in
// force before the first file is read.
struct Harness : OrvikFuzz::QtApp<QCoreApplication> {
    Harness()
    {
        OrvikFuzz::quietQtMessages();
        setImageSizeLimits({2048, std::uint64_t(1) << 21});
    }
};

// Channels 1 to 17 as doubles, row after row.
std::vector<double> samples(const PixelPlane& plane)
{
    // Mask 0x3FFFE has bits 1 to 17 set. The buffer size follows the channels returned: four
    // channels of a 10 x 5 plane make 200 values.
    const ChannelSet set = plane.getChannels(ChannelSet(0x3FFFEu));
    const std::size_t count = std::size_t(__builtin_popcount(set.bits())) * plane.width() * plane.height();
    std::vector<double> out(count);
    // The samples are read into a buffer of the plane's own type and then widened; 8-bit, 16-bit
    // and float values all fit a double exactly, so the widening adds no difference. Types without
    // a case are read as float.
    switch (plane.defaultType()) {
    case kTypeUInt8: {
        std::vector<std::uint8_t> v(count);
        tGetData(plane, plane.rect(), v.data(), 0, PixelFormat(set, kTypeUInt8));
        out.assign(v.begin(), v.end());
        break;
    }
    case kTypeUInt16: {
        std::vector<std::uint16_t> v(count);
        tGetData(plane, plane.rect(), v.data(), 0, PixelFormat(set, kTypeUInt16));
        out.assign(v.begin(), v.end());
        break;
    }
    default: {
        std::vector<float> v(count);
        tGetData(plane, plane.rect(), v.data(), 0, PixelFormat(set, kTypeFloat));
        out.assign(v.begin(), v.end());
        break;
    }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Harness harness;
    const QByteArray file(reinterpret_cast<const char*>(data), int(size));
    FileFormatTiff format;
    // Each call gets a fresh buffer over the same bytes, so no read position or open state carries
    // over from one reader to the next.
    auto device = [&](QBuffer& b) { b.setData(file); };
    {
        QBuffer b;
        device(b);
        if (!format.CheckFile(&b)) {
            OrvikFuzz::check(!format.m_LastError.isEmpty(), "a refused file left no message");
            return 0;
        }
    }
    ImageInfo info;
    {
        QBuffer b;
        device(b);
        // The result is ignored: a failure here is allowed, and the width and height tested below
        // decide whether LoadChannel runs.
        format.GetImageInfo(&b, &info, nullptr);
    }
    {
        QBuffer b;
        device(b);
        format.GetThumbnailSizes(&b);
    }
    {
        QBuffer b;
        device(b);
        QImage thumbnail;
        format.LoadThumbnail(&b, &thumbnail, 64, nullptr);
    }
    // Bounds the channel allocated below and keeps the casts to int in range; files outside it
    // just skip the mask load.
    if (info.width > 0 && info.width <= 2048 && info.height > 0 && info.height <= 2048) {
        QBuffer b;
        device(b);
        ChannelRef channel(new DataChannel(Orvik::ISize{int(info.width), int(info.height)}, kTypeUInt8));
        format.LoadChannel(&b, channel);
    }
    PixelPlane plane;
    ProfileRef profile;
    {
        QBuffer b;
        device(b);
        QImage preview;
        MetaData::ptr_t meta(new MetaData);
        if (!format.LoadPlane(&b, &plane, &profile, &meta, &preview, nullptr)) {
            OrvikFuzz::check(!format.m_LastError.isEmpty(), "a failed load left no message");
            return 0;
        }
    }
    OrvikFuzz::check(plane.width() > 0 && plane.height() > 0, "a load gave an empty plane");
    // Mask 0x1FFE has bits 1 to 12 only, so channels 13 to 17, which samples() does compare, have
    // no part in choosing the colour model.
    const int model = colorModelOfSet(plane.getChannels(ChannelSet(0x1FFEu)));
    SaveOptionsRef options = format.CreateSaveOptions(model, plane.defaultType(), plane.size(),
                                                      FeatureAlpha | FeatureProfile, 0, {});
    options.data()->m_Plane = plane;
    QBuffer out;
    // Opened here, unlike the input buffers, which are handed over closed.
    out.open(QIODevice::WriteOnly);
    options.data()->m_pDevice = &out;
    OrvikFuzz::check(format.Save(options.data(), nullptr), "a loaded plane did not save");
    PixelPlane back;
    QBuffer in;
    in.setData(out.data());
    OrvikFuzz::check(format.LoadPlane(&in, &back, &profile, nullptr, nullptr, nullptr), "a saved file did not load");
    const std::vector<double> a = samples(plane), b = samples(back);
    // The sizes come first because the loop indexes b by the length of a.
    OrvikFuzz::check(a.size() == b.size(), "a saved plane read back with other channels");
    // Integer samples must come back equal, since unequal ones differ by at least 1; only float
    // samples can use the tolerance.
    for (std::size_t i = 0; i < a.size(); ++i)
        OrvikFuzz::check(std::abs(a[i] - b[i]) <= 1e-6, "a saved plane read back different");
    return 0;
}
