// Any bytes as an SVG file through the whole load into a document (shapes,
// text, pictures): no crash or hang within the node budget, and a failure
// always carries a message. A document that loads is saved as SVG and reads
// back to the same layer tree (kinds, names, opacities and nesting).

#include "FuzzSupport.h"

#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/layers/ShapesLayer.h"
#include "document/blending/LayerCombiner.h"
#include "fileformats/BaseBehaviours.h"
#include "fileformats/DocumentList.h"
#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/svg/FileFormatSVG.h"
#include "fileformats/svg/SvgFileStruct.h"

#include <QBuffer>
#include <QGuiApplication>

#include <cmath>
#include <vector>

using namespace Orvik::Document::FileFormat;

namespace {

struct Harness : OrvikFuzz::OffscreenQtApp<QGuiApplication> {
    Harness()
    {
        OrvikFuzz::quietQtMessages();
        setImageSizeLimits({4096, std::uint64_t(1) << 22});
        // Inputs that multiply uses up to the full budget take seconds each.
        setSvgNodeLimit(20000);
    }
};

// What a file holds of a group as a reader sees it: shapes without a node,
// or with a coordinate that is not finite, are left out of it, and a group
// left without content reads as nothing.
std::vector<const Orvik::Document::Layer*> written(const Orvik::Document::LayerGroup& group)
{
    std::vector<const Orvik::Document::Layer*> out;
    for (const auto& layer : group.Children()) {
        if (layer->GetKind() == Orvik::Document::Layer::KindGroup &&
            written(static_cast<const Orvik::Document::LayerGroup&>(*layer)).empty())
            continue;
        if (layer->GetKind() == Orvik::Document::Layer::KindShapes) {
            const auto& data = *static_cast<const Orvik::Document::ShapesLayer&>(*layer).shapeData;
            bool nodes = false, finite = std::isfinite(data.position.x) && std::isfinite(data.position.y);
            if (data.paths)
                for (const auto& path : data.paths->paths())
                    for (const auto& n : path->nodes()) {
                        nodes = true;
                        finite = finite && std::isfinite(n.x) && std::isfinite(n.y);
                    }
            if (!nodes || !finite)
                continue;
        }
        out.push_back(layer.data());
    }
    return out;
}

// A name as XML 1.0 can hold it: the characters it forbids are dropped.
QString xmlName(const QString& name)
{
    QString out;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            out += c;
            out += name.at(++i);
            continue;
        }
        const ushort u = c.unicode();
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF || (u < 0x20 && u != '\t' && u != '\n' && u != '\r'))
            continue;
        out += c;
    }
    return out;
}

void sameTree(const Orvik::Document::LayerGroup& a, const Orvik::Document::LayerGroup& b)
{
    const auto x = written(a);
    const auto y = written(b);
    OrvikFuzz::check(x.size() == y.size(), "a saved document reads back with another number of layers");
    for (std::size_t i = 0; i < x.size(); ++i) {
        OrvikFuzz::check(x[i]->GetKind() == y[i]->GetKind(), "a saved layer reads back as another kind");
        OrvikFuzz::check(xmlName(x[i]->GetName()) == y[i]->GetName(), "a saved layer reads back with another name");
        const float ox = x[i]->GetCombiner() ? x[i]->GetCombiner()->opacity : 1.f;
        const float oy = y[i]->GetCombiner() ? y[i]->GetCombiner()->opacity : 1.f;
        OrvikFuzz::check(std::fabs(ox - oy) <= 1e-5f || (ox != ox && oy != oy),
                         "a saved layer reads back with another opacity");
        if (x[i]->GetKind() == Orvik::Document::Layer::KindGroup)
            sameTree(static_cast<const Orvik::Document::LayerGroup&>(*x[i]),
                     static_cast<const Orvik::Document::LayerGroup&>(*y[i]));
    }
}

void roundTrip(FileFormatSVG& format, const Orvik::Document::DocumentList& documents)
{
    const Orvik::Document::DocumentData* doc = documents.current();
    SaveOptionsRef request = format.CreateSaveOptions(2, -1, doc->GetSize(), 0, 0, QString());
    format.PrepareSaveFromDocument(request.data(), documents, Orvik::DataStorage::PixelPlane());
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    request.data()->m_pDevice = &out;
    OrvikFuzz::check(format.Save(request.data(), nullptr), "a loaded document does not save");
    const auto& root = static_cast<const Orvik::Document::LayerGroup&>(*doc->Root());
    QBuffer in;
    in.setData(out.data());
    Orvik::Document::DocumentList again;
    FileFormatSVG reader;
    if (!reader.LoadData(&in, &again, nullptr)) {
        // A drawing of nothing but definitions has no layer to write.
        OrvikFuzz::check(written(root).empty(), "a saved document does not load");
        return;
    }
    sameTree(root, static_cast<const Orvik::Document::LayerGroup&>(*again.current()->Root()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Harness harness;
    QBuffer device;
    device.setData(QByteArray(reinterpret_cast<const char*>(data), int(size)));
    FileFormatSVG format;
    Orvik::Document::DocumentList documents;
    if (format.LoadData(&device, &documents, nullptr)) {
        OrvikFuzz::check(documents.current() != nullptr, "a load without a document");
        roundTrip(format, documents);
    } else
        OrvikFuzz::check(!format.m_LastError.isEmpty() && documents.current() == nullptr,
                         "a failed load without a message or with a document");
    return 0;
}
