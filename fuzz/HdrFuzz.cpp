// The Radiance HDR reader: any file through the full load, the load with a
// preview and the reduced thumbnail load, under small size limits. Each load
// gives a plane of the resolution line's size with samples in 0..1, or fails
// with a message; what loads is saved and reads back within RGBE's precision.

#include "FuzzSupport.h"

#include "fileformats/BaseBehaviours.h"
#include "fileformats/hdr/FileFormatHDR.h"
#include "fileformats/hdr/HdrFileStruct.h"
#include "fileformats/options/FileSaveOptions.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

using namespace Orvik::Document;
using namespace Orvik::Document::FileFormat;
using namespace Orvik::DataStorage;

// Constructed once, as a static in the entry point, so the application object and the size limits
// are in place before the first load and stay for later inputs.
struct Harness : OrvikFuzz::QtApp<QCoreApplication> {
    Harness()
    {
        OrvikFuzz::quietQtMessages();
        setImageSizeLimits({4096, std::uint64_t(1) << 22});
    }
};

// Copies the whole plane into interleaved floats, three to a pixel: a 2 x 2 plane gives 12 values,
// with pixel n starting at index 3 * n. The mask 0x1C has three bits set, one for each channel, so
// it and the factor 3 must change together.
std::vector<float> samples(const PixelPlane& plane)
{
    std::vector<float> v(std::size_t(plane.width()) * std::size_t(plane.height()) * 3);
    tGetData(plane, plane.rect(), v.data(), 0, PixelFormat(ChannelSet(0x1Cu), -3));
    return v;
}

// Save takes the plane and the device from the options, so both are set before the call. The
// device is a local buffer; the bytes are returned by value and outlast it.
QByteArray saved(FileFormatHDR& format, const PixelPlane& plane)
{
    SaveOptionsRef options = format.CreateSaveOptions(2, -3, plane.size(), 0, 0, {});
    options.data()->m_Plane = plane;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    options.data()->m_pDevice = &out;
    OrvikFuzz::check(format.Save(options.data(), nullptr), "a loaded plane did not save");
    return out.data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Harness harness;
    const QByteArray file(reinterpret_cast<const char*>(data), int(size));
    FileFormatHDR format;

    PixelPlane plane;
    ProfileRef profile;
    ImageInfo info;
    {
        // Each load gets a fresh buffer over the same bytes, so no position or open state carries
        // over from the load before.
        QBuffer device;
        device.setData(file);
        MetaData::ptr_t meta(new MetaData);
        if (!format.LoadPlane(&device, &plane, &profile, &meta, nullptr, nullptr)) {
            OrvikFuzz::check(!format.m_LastError.isEmpty(), "a failed load left no message");
            return 0;
        }
    }
    {
        QBuffer device;
        device.setData(file);
        OrvikFuzz::check(format.GetImageInfo(&device, &info, nullptr), "a loaded file has no image information");
        OrvikFuzz::check(int(info.width) == plane.width() && info.height == plane.height(),
                         "the plane's size differs from the resolution line's");
    }
    // A NaN fails this test too, since both comparisons are false for it.
    for (float v : samples(plane))
        OrvikFuzz::check(v >= 0.0f && v <= 1.0f, "a corrected sample lies outside 0..1");
    {
        QBuffer device;
        device.setData(file);
        PixelPlane full;
        QImage preview;
        // This load may fail without a finding; when it succeeds only the size is compared, not
        // the pixels.
        if (format.LoadPlane(&device, &full, &profile, nullptr, &preview, nullptr))
            OrvikFuzz::check(full.size() == plane.size(), "the load with a preview differs in size");
    }
    {
        QBuffer device;
        device.setData(file);
        QImage thumbnail;
        // The result is ignored on purpose: a refusal is allowed, and the call only has to return
        // cleanly.
        format.LoadThumbnail(&device, &thumbnail, 16, nullptr);
    }
    // What saves reads back within RGBE's precision: 8 bits of each pixel's
    // largest sample (truncated on writing, a half step added on reading).
    const QByteArray first = saved(format, plane);
    QBuffer in;
    in.setData(first);
    in.open(QIODevice::ReadOnly);
    // The saved bytes are decoded through HdrFileStruct and not LoadPlane. The calls follow the
    // file's layout: header, resolution line, then pixels, with the codec selected before
    // decoding.
    HdrFileStruct hdr(&in);
    ContainerNode root;
    hdr.readHeader(root);
    OrvikFuzz::check(hdr.readResolution(), "a saved file has no valid resolution line");
    hdr.selectCodec();
    PixelPlane raw;
    hdr.decodePlane(raw, 1, nullptr);
    OrvikFuzz::check(raw.size() == plane.size(), "a saved file read back at another size");
    const std::vector<float> want = samples(plane);
    const std::vector<float> got = samples(raw);
    for (std::size_t i = 0; i + 2 < want.size(); i += 3) {
        // The three samples share one exponent, so the largest sets the error allowed for all. For
        // 0.5, 0.001, 0 the tolerance is 0.5 / 64, about 0.0078, and the second sample may lose
        // its value entirely. The added 1e-30 covers pixels at or near black, where top / 64
        // vanishes.
        const float top = std::max({want[i], want[i + 1], want[i + 2]});
        for (std::size_t c = 0; c < 3; ++c)
            OrvikFuzz::check(std::abs(got[i + c] - want[i + c]) <= top / 64.0f + 1e-30f,
                             "a saved sample read back beyond RGBE's precision");
    }
    return 0;
}
