// The PNG reader: any file through the full load, the load with a preview
// and the reduced load of a thumbnail, under small size limits. Whatever it
// holds, each load gives a plane of the header's size or fails with a
// message; what loads is saved and must read back equal. The reader refuses
// a chunk whose CRC is wrong, so almost every mutation inside a chunk would
// stop there: each input is also tried with its CRCs made right.

#include "FuzzSupport.h"

#include "fileformats/BaseBehaviours.h"
#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/png/FileFormatPNG.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>

#include <zlib.h>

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

// The file with the CRC of every whole chunk after the signature rewritten.
QByteArray withChunkCrcs(QByteArray file)
{
    auto* d = reinterpret_cast<unsigned char*>(file.data());
    const qint64 n = file.size();
    qint64 at = 8;
    while (at + 12 <= n) {
        const qint64 length = (qint64(d[at]) << 24) | (d[at + 1] << 16) | (d[at + 2] << 8) | d[at + 3];
        if (length > n - at - 12)
            break;
        const uLong crc = crc32(0, d + at + 4, uInt(4 + length));
        unsigned char* c = d + at + 8 + length;
        c[0] = (unsigned char)(crc >> 24);
        c[1] = (unsigned char)(crc >> 16);
        c[2] = (unsigned char)(crc >> 8);
        c[3] = (unsigned char)crc;
        at += 12 + length;
    }
    return file;
}

void loadSaveAndReadBack(const QByteArray& file)
{
    FileFormatPNG format;

    PixelPlane plane;
    ProfileRef profile;
    {
        QBuffer device;
        device.setData(file);
        if (!format.LoadPlane(&device, &plane, &profile, nullptr, nullptr, nullptr)) {
            OrvikFuzz::check(!format.m_LastError.isEmpty(), "a failed load left no message");
            return;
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
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Harness harness;
    const QByteArray file(reinterpret_cast<const char*>(data), int(size));
    loadSaveAndReadBack(file);
    const QByteArray fixed = withChunkCrcs(file);
    if (fixed != file)
        loadSaveAndReadBack(fixed);
    return 0;
}
