/*
 * Runs one input through a format class's loads and then through its own writer, with the plain
 * load as the reference for all comparisons. If that first load fails, the run ends once a message
 * is found. Otherwise the load with a preview and the reloaded saved file must both match it,
 * after rgbaOf has brought the planes to one byte layout. The class is a template parameter, so a
 * fuzz target only has to name its format.
 */
#pragma once
// The harness of the BMP and TGA readers: any file through the full load,
// the load with a preview and the thumbnail load, under small size limits.
// A load gives a plane or fails with a message; what loads is saved with
// alpha and reads back with the same pixels.

#include "FuzzSupport.h"

#include "fileformats/BaseBehaviours.h"
#include "fileformats/options/FileSaveOptions.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace OrvikRasterFuzz {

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

// Red, green, blue, alpha of every pixel (gray spread to three).
inline std::vector<std::uint8_t> rgbaOf(const PixelPlane& plane)
{
    // Naming the gray channel three times lets a gray plane equal a colour one with the same
    // values: gray 90 with alpha 255 becomes 90, 90, 90, 255.
    const bool gray = plane.hasChannel(kChGray);
    const std::vector<int> ids = gray ? std::vector<int>{kChGray, kChGray, kChGray, kChAlpha}
                                      : std::vector<int>{kChRed, kChGreen, kChBlue, kChAlpha};
    // Starts as zeros, and a missing channel stays so. A plane without alpha therefore never
    // equals one with opaque alpha.
    std::vector<std::uint8_t> v(std::size_t(plane.width()) * std::size_t(plane.height()) * 4);
    // Holds one byte per pixel, so the channels must be 8-bit and no larger than the plane.
    std::vector<std::uint8_t> one(std::size_t(plane.width()) * std::size_t(plane.height()));
    for (std::size_t k = 0; k < 4; ++k) {
        const DataChannel* ch = plane.getChannel(ids[k]);
        if (!ch)
            continue;
        getData(*ch, ch->rect(), one.data(), 0);
        for (std::size_t i = 0; i < one.size(); ++i)
            v[4 * i + k] = one[i];
    }
    return v;
}

template <class Format> int run(const std::uint8_t* data, std::size_t size)
{
    // Built on the first call and kept for later ones, so the size limits are in force before any
    // load.
    static Harness harness;
    const QByteArray file(reinterpret_cast<const char*>(data), int(size));
    Format format;
    PixelPlane plane;
    ProfileRef profile;
    {
        // Each load gets a fresh buffer, so none depends on where the one before stopped reading.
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
        // This load may fail without ending the run; only a successful one is compared.
        if (format.LoadPlane(&device, &full, &profile, &meta, &preview, nullptr))
            OrvikFuzz::check(rgbaOf(full) == rgbaOf(plane), "the load with a preview differs from the plain load");
    }
    {
        QBuffer device;
        device.setData(file);
        QImage thumbnail;
        format.LoadThumbnail(&device, &thumbnail, 64, nullptr);
    }
    // The save model follows the loaded plane, 1 for gray and 2 for colour.
    const int model = plane.hasChannel(kChGray) ? 1 : 2;
    SaveOptionsRef options = format.CreateSaveOptions(model, kTypeUInt8, plane.size(), FeatureAlpha, 0, {});
    options.data()->m_Plane = plane;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    options.data()->m_pDevice = &out;
    OrvikFuzz::check(format.Save(options.data(), nullptr), "a loaded plane did not save");
    PixelPlane back;
    QBuffer in;
    in.setData(out.data());
    OrvikFuzz::check(format.LoadPlane(&in, &back, &profile, nullptr, nullptr, nullptr), "a saved file did not load");
    OrvikFuzz::check(rgbaOf(back) == rgbaOf(plane), "a saved plane read back different");
    return 0;
}

} // namespace OrvikRasterFuzz
