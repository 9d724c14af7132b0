// The PSD and PSB readers: any file through the full load with and without
// a preview, the document load, metadata, image information, thumbnail
// sizes and the thumbnail load, under small size limits. Each gives a plane
// or a document, or fails with a message; what loads saves in its own
// version and reads back with the same samples (translucent RGB colour
// within a step, through the merged image's white matte). Half the inputs (by their
// last byte) keep text and shapes editable; a loaded document saves layered
// and reads back, its pixel layers (names and samples) as they were.

#include "FuzzSupport.h"

#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "fileformats/BaseBehaviours.h"
#include "fileformats/DocumentList.h"
#include "fileformats/psd/FileFormatPSD.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using namespace Orvik::Document;
using namespace Orvik::Document::FileFormat;
using namespace Orvik::DataStorage;
using Orvik::IRect;
using Orvik::ISize;

struct Harness : OrvikFuzz::OffscreenQtApp<QGuiApplication> {
    Harness()
    {
        OrvikFuzz::quietQtMessages();
        setImageSizeLimits({4096, std::uint64_t(1) << 22});
    }
};

std::vector<std::uint8_t> bytesOf(const PixelPlane& plane, int id, const Orvik::IRect& rect)
{
    const DataChannel* c = plane.getChannel(id);
    if (!c || rect.isEmpty())
        return {};
    std::vector<std::uint8_t> v(std::size_t(rect.width()) * std::size_t(rect.height()) *
                                std::size_t(c->elementSize()));
    getData(*c, rect, v.data(), 0);
    return v;
}

std::vector<std::uint8_t> bytesOf(const PixelPlane& plane, int id)
{
    const DataChannel* c = plane.getChannel(id);
    return c ? bytesOf(plane, id, c->rect()) : std::vector<std::uint8_t>();
}

// Samples as numbers, whatever the element type.
std::vector<double> valuesOf(const PixelPlane& plane, int id)
{
    const std::vector<std::uint8_t> b = bytesOf(plane, id);
    const DataChannel* c = plane.getChannel(id);
    std::vector<double> v;
    const std::size_t n = c ? b.size() / std::size_t(c->elementSize()) : 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (c->elementSize() == 1) {
            v.push_back(b[i]);
        } else if (c->elementSize() == 2) {
            std::uint16_t x;
            std::memcpy(&x, &b[2 * i], 2);
            v.push_back(x);
        } else {
            float x;
            std::memcpy(&x, &b[4 * i], 4);
            v.push_back(x);
        }
    }
    return v;
}

// The merged image keeps RGB colour of translucent pixels over white: it
// comes back within one step premultiplied, and clear pixels keep none;
// everything else comes back as it was.
bool sameThroughTheMatte(const PixelPlane& back, const PixelPlane& plane, int id)
{
    const DataChannel* alpha = plane.getChannel(kChAlpha);
    if (id < kChRed || id > kChBlue || !alpha || !plane.hasChannel(kChRed))
        return bytesOf(back, id) == bytesOf(plane, id);
    const int es = alpha->elementSize();
    const double max = es == 1 ? 255.0 : es == 2 ? 65535.0 : 1.0;
    const double step = es == 4 ? 1e-5 : 1.0;
    const std::vector<double> a = valuesOf(plane, kChAlpha), g = valuesOf(back, id), w = valuesOf(plane, id);
    if (g.size() != w.size() || a.size() != w.size())
        return false;
    for (std::size_t i = 0; i < w.size(); ++i)
        if (a[i] >= max ? g[i] != w[i] : a[i] > 0 && std::abs(g[i] - w[i]) * a[i] / max > step)
            return false;
    return true;
}

QByteArray saved(FileFormatPSD& format, const PixelPlane& plane)
{
    SaveOptionsRef options =
        format.CreateSaveOptions(2, plane.getColorType(), plane.size(), FeatureAlpha, 0, {});
    options.data()->setUsedAlpha(true);
    format.PrepareSaveFromPlane(options.data(), plane, plane.profile(), MetaData::ptr_t());
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    options.data()->m_pDevice = &out;
    OrvikFuzz::check(format.Save(options.data(), nullptr), "a loaded plane did not save");
    options.data()->m_pDevice = nullptr;
    return out.data();
}

// The layers that are not groups, top first, depth first.
void leaves(const Layer& layer, std::vector<const Layer*>& out)
{
    if (!layer.IsGroup()) {
        out.push_back(&layer);
        return;
    }
    for (const Layer::ptr_t& child : static_cast<const LayerGroup&>(layer).Children())
        if (child)
            leaves(*child, out);
}

QByteArray savedDocument(FileFormatPSD& format, const DocumentList& list, const PixelPlane& plane)
{
    SaveOptionsRef options = format.CreateSaveOptions(2, plane.getColorType(), plane.size(),
                                                      FeatureAlpha | FeatureLayers, 0, {});
    options.data()->setUsedAlpha(true);
    options.data()->setUsedLayers(true);
    format.PrepareSaveFromDocument(options.data(), list, plane);
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    options.data()->m_pDevice = &out;
    const bool ok = format.Save(options.data(), nullptr);
    options.data()->m_pDevice = nullptr;
    return ok ? out.data() : QByteArray();
}

// A loaded document saves layered and loads again; without the editable
// option every pixel layer comes back with its name and samples.
void documentRoundTrip(FileFormatPSD& format, const DocumentList& list, const PixelPlane& plane)
{
    const DocumentData* document = list.current();
    const std::uint32_t model = document->GetChannels().bits() & 0x1FFEu;
    if (plane.width() <= 0 || !document->Root() || (plane.getChannels(ChannelSet(0x1FFEu)).bits() != model))
        return;
    const QByteArray file = savedDocument(format, list, plane);
    OrvikFuzz::check(!file.isEmpty(), "a loaded document did not save");
    QBuffer device;
    device.setData(file);
    DocumentList back;
    if (!format.LoadData(&device, &back, nullptr)) {
        // Rendered shapes may be larger than the lowered reading limit.
        OrvikFuzz::check(format.m_LastError == QLatin1String("Image is too large!"),
                         "a saved document did not load: " + format.m_LastError.toStdString());
        return;
    }
    if (format.m_Flags & FileFormatPSD::kFlagEditableText)
        return;
    std::vector<const Layer*> before, after;
    leaves(*document->Root(), before);
    leaves(*back.current()->Root(), after);
    OrvikFuzz::check(before.size() == after.size(), "a saved document read back with other layers");
    for (std::size_t i = 0; i < before.size(); ++i) {
        OrvikFuzz::check(before[i]->GetName() == after[i]->GetName(), "a saved layer read back renamed");
        const PixelPlane& a = *before[i]->GetPixels();
        const PixelPlane& b = *after[i]->GetPixels();
        if (before[i]->GetKind() != Layer::KindRaster || a.width() <= 0 || after[i]->GetKind() != Layer::KindRaster)
            continue;
        // The file keeps what the layer's transparency leaves visible.
        const IRect bounds = const_cast<Layer*>(before[i])->GetBounds();
        if (bounds.isEmpty())
            continue;
        OrvikFuzz::check(b.size() == ISize{bounds.width(), bounds.height()}, "a saved layer read back at another size");
        for (int id : a.getChannels(ChannelSet(0x3FFEu)))
            OrvikFuzz::check(bytesOf(a, id, bounds) == bytesOf(b, id, b.rect()), "a saved layer read back different");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Harness harness;
    const QByteArray file(reinterpret_cast<const char*>(data), int(size));
    const bool large = size > 5 && data[5] == 2;
    FileFormatPSD psd;
    FileFormatPSB psb;
    FileFormatPSD& format = large ? psb : psd;
    format.m_Flags = size > 0 && (data[size - 1] & 1) ? FileFormatPSD::kFlagEditableText : 0;

    PixelPlane plane;
    ProfileRef profile;
    {
        QBuffer device;
        device.setData(file);
        MetaData::ptr_t meta(new MetaData);
        if (!format.LoadPlane(&device, &plane, &profile, &meta, nullptr, nullptr)) {
            OrvikFuzz::check(!format.m_LastError.isEmpty(), "a failed load left no message");
            plane = PixelPlane();
        }
    }
    {
        QBuffer device;
        device.setData(file);
        PixelPlane full;
        QImage preview;
        if (format.LoadPlane(&device, &full, &profile, nullptr, &preview, nullptr) && plane.width() > 0)
            OrvikFuzz::check(full.size() == plane.size(), "the load with a preview differs in size");
    }
    {
        QBuffer device;
        device.setData(file);
        DocumentList list;
        if (format.LoadData(&device, &list, nullptr)) {
            const DocumentData* document = list.current();
            OrvikFuzz::check(document && document->GetWidth() > 0 && document->GetHeight() > 0,
                             "a document load without a document of positive size");
            documentRoundTrip(format, list, plane);
        } else {
            OrvikFuzz::check(!format.m_LastError.isEmpty(), "a failed document load left no message");
            OrvikFuzz::check(list.snapshots.documents.empty(), "a failed document load added a document");
        }
    }
    {
        QBuffer device;
        device.setData(file);
        MetaData::ptr_t meta(new MetaData);
        format.LoadMetaInfo(&device, &meta);
        ImageInfo info;
        format.GetImageInfo(&device, &info, nullptr);
        format.GetThumbnailSizes(&device);
        QImage thumbnail;
        format.LoadThumbnail(&device, &thumbnail, 16, nullptr);
    }
    if (plane.width() <= 0)
        return 0;
    // What loads saves and reads back with the same samples.
    const QByteArray first = saved(format, plane);
    PixelPlane back;
    {
        QBuffer device;
        device.setData(first);
        OrvikFuzz::check(format.LoadPlane(&device, &back, &profile, nullptr, nullptr, nullptr),
                         "a saved file did not load");
    }
    OrvikFuzz::check(back.size() == plane.size(), "a saved file read back at another size");
    for (int id : plane.getChannels(ChannelSet(0x3FFEu)))
        OrvikFuzz::check(sameThroughTheMatte(back, plane, id), "a saved channel read back different");
    return 0;
}
