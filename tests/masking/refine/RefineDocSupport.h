#pragma once
// The document the refinement panel works on in the panel tests: the
// original, the foreground (with the mask) and a hidden background, all of
// the same pixels, and an optional selection.

#include "document/DocumentData.h"
#include "document/RasterLayer.h"
#include "document/Selection.h"
#include "document/WorkSpace.h"
#include "storage/PixelFormat.h"
#include "storage/PixelTransfer.h"
#include "tools/base/DataUtils.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace RefineDocTest {

using namespace Orvik;
using namespace Orvik::DataStorage;

constexpr std::uint32_t kOriginal = 1;
constexpr std::uint32_t kForeground = 2;
constexpr std::uint32_t kBackground = 3;

inline std::vector<std::uint8_t> channelBytes(const DataChannel& c)
{
    std::vector<std::uint8_t> v(std::size_t(c.width() * c.height()));
    getData(c, c.rect(), v.data(), 0);
    return v;
}

struct RefineDoc {
    std::unique_ptr<Document::WorkSpace> ws;
    DataUtils data;
    std::uint32_t selectionId = 0;

    const DataChannel& mask() const { return *ws->GetDocument()->FindLayer(kForeground)->GetMask(); }
    const DataChannel& selection() const
    {
        return *ws->GetDocument()->FindSelection(selectionId, false)->Channel();
    }
    const PixelPlane& pixels() const { return *ws->GetLayerPixels(kForeground); }
    const PixelPlane& original() const { return *ws->GetLayerPixels(kOriginal); }

protected:
    // The three layers of interleaved 8-bit RGB px; foreground gives the
    // foreground layer its mask.
    static void addLayers(Document::DocumentData& doc, ISize size, const std::vector<std::uint8_t>& px,
                          const std::function<void(Document::RasterLayer&)>& foreground)
    {
        const int ids[] = {kChRed, kChGreen, kChBlue, -1};
        const PixelFormat format(ids, kTypeUInt8);
        for (std::uint32_t id : {kOriginal, kForeground, kBackground}) {
            Document::PlanePtr plane = Document::PlanePtr::make(format.getChannels(), kTypeUInt8, size);
            tSetData(*plane.data(), plane->rect(), px.data(), 0, format);
            auto* layer = new Document::RasterLayer;
            layer->SetId(id);
            layer->SetPixels(plane);
            if (id == kForeground)
                foreground(*layer);
            if (id == kBackground)
                layer->SetVisible(false);
            Document::Layer::ptr_t ptr(layer);
            doc.AddLayer(ptr, 0, 0, 1);
        }
    }

    // Shows doc with the foreground active (and the selection, when there is
    // one) and names the layers for the panel.
    void show(const Document::DocumentData::ptr_t& doc)
    {
        ws->SetDocument(doc);
        Document::ActiveLayers active;
        active.ids = {kForeground};
        ws->SetActiveLayers(active);
        if (selectionId)
            ws->SetActiveSelection(selectionId);
        data.workSpace = ws.get();
        data.foregroundTag = kForeground;
        data.backgroundTag = kBackground;
        data.originalTag = kOriginal;
    }
};

} // namespace RefineDocTest
