/*
 * Builds a real document, window and adjustment panel, so that a benchmark can drive a widget and
 * wait for the rendering it causes. patternPlane supplies the pixels, PanelScene's constructor
 * wires the objects together and settle pumps Qt events until the graph rests. The order matters:
 * the GPU configuration precedes the window, and the document is rendered once before its panel
 * opens.
 */
#pragma once
// The panel benchmarks' scene: a 24 MP 8-bit RGB layer under an adjustment
// layer, shown at fit zoom in an 800 × 600 image window, with the
// adjustment's panel open in its host.

#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/RasterLayer.h"
#include "document/SceneGraph.h"
#include "document/WorkSpace.h"
#include "gui/PopupDialog.h"
#include "panels/PanelHost.h"
#include "platform/gpu/GpuDevice.h"
#include "storage/PixelPlane.h"
#include "view/D3DContext.h"
#include "view/GPUCaps.h"
#include "view/ImageWindow.h"
#include "view/WorkSpaceViewLink.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdint>
#include <memory>

namespace PanelBench {

constexpr int kWidth = 6000, kHeight = 4000;
// Channel ids 2, 3 and 4 are the colour bits; id 13 is the one patternPlane fills with 255.
constexpr std::uint32_t kRgb = (1u << 2) | (1u << 3) | (1u << 4);
constexpr std::uint32_t kRgba = kRgb | (1u << 13);

// Samples (a·x + b·y + c·id) & 255 per colour channel, alpha 255.
inline Orvik::Document::PlanePtr patternPlane(int w, int h, std::uint32_t channels, int a, int b, int c)
{
    using namespace Orvik;
    Document::PlanePtr p =
        Document::PlanePtr::make(DataStorage::ChannelSet(channels), DataStorage::kTypeUInt8, ISize{w, h});
    for (int id : DataStorage::ChannelSet(channels)) {
        DataStorage::DataChannel* ch = p.data()->getWritableChannel(id);
        for (int t = 0; t < ch->tileCount(); ++t) {
            const IRect r = ch->tileRect(t);
            DataStorage::DataChannel::TileReadWrite tile(ch, t);
            // Rows inside a tile are 64 samples apart however narrow its rect is. In a tile whose
            // rect starts at (64, 0), pixel (70, 3) lands at index 3 * 64 + 6 = 198.
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    tile.data()[(y - r.top) * 64 + (x - r.left)] =
                        std::uint8_t(id == 13 ? 255 : (x * a + y * b + id * c) & 0xFF);
        }
    }
    return p;
}

// Until the scene graph is idle with nothing pending (two minutes at most).
inline bool settle(Orvik::Document::WorkSpace& ws)
{
    QElapsedTimer t;
    t.start();
    auto* g = ws.SceneGraph();
    while (t.elapsed() < 120000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        // All three must hold in the same pass, as an idle state alone could still have validation
        // waiting.
        if (g->GetRunState() == Orvik::Document::Detail::cSceneGraph::Idle && !g->ValidationPending() &&
            !g->IsWorking())
            return true;
    }
    return false;
}

// panel is null when the host made no panel of that type.
template <class Panel> struct PanelScene {
    // Members are destroyed in reverse order: the workspace goes first, then the link, then the
    // window whose raw pointer the link was given.
    std::unique_ptr<Orvik::DataView::ImageWindow> window;
    std::unique_ptr<Orvik::DataView::ImageWindowLink> link;
    Orvik::Document::WorkSpace ws{3, false};
    Orvik::Document::PanelHost* host = nullptr;
    Panel* panel = nullptr;

    // Pass a newly allocated adjustment, since it is wrapped in a ptr_t here. The pixels should be
    // kWidth × kHeight, the size given to the document.
    PanelScene(Orvik::Document::Adjustment* adjustment, const Orvik::Document::PlanePtr& pixels)
    {
        using namespace Orvik;
        using namespace Orvik::Document;
        GPU::GPUCaps::ForgetAll();
        GPU::D3D::Shutdown();
        Platform::Gpu::System::config() = Platform::Gpu::AdapterConfig::capable();
        window = std::make_unique<DataView::ImageWindow>();
        window->resize(800, 600);
        window->show();
        link = std::make_unique<DataView::ImageWindowLink>(window.get());
        auto* raster = new RasterLayer;
        raster->SetId(1);
        raster->SetPixels(pixels);
        raster->SetBlendChannels(DataStorage::ChannelSet(kRgba | (1u << 14) | (1u << 17)));
        raster->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
        raster->CalcBounds(nullptr);
        auto* adjust = new AdjustLayer;
        adjust->SetId(2);
        adjust->SetAdjustment(Adjustment::ptr_t(adjustment));
        adjust->SetBlendChannels(DataStorage::ChannelSet(kRgba));
        adjust->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
        DocumentData::ptr_t doc(new DocumentData);
        doc.data()->SetChannels(DataStorage::ChannelSet(kRgba));
        doc.data()->SetElementType(DataStorage::kTypeUInt8);
        doc.data()->SetSize(kWidth, kHeight);
        auto* root = static_cast<LayerGroup*>(doc.data()->RootForEdit().data());
        // The first child is the upper one, so the adjustment goes in before the raster it acts
        // on.
        root->ChildrenForEdit().push_back(Layer::ptr_t(adjust));
        root->ChildrenForEdit().push_back(Layer::ptr_t(raster));
        ws.SetDocument(doc);
        ws.ConnectImageWindow(link.get());
        window->Fit2Viewport();
        settle(ws);
        // Looked up by id in the workspace's current document; the cast gives null if layer 2 is
        // not an AdjustLayer.
        auto* layer = qobject_cast<AdjustLayer*>(ws.GetDocument()->FindLayer(2).data());
        host = PanelHost::forLayer(layer, &ws);
        // Leaves host and panel null, which the destructor and callers test for.
        if (!host)
            return;
        host->show(QPoint(0, 0));
        QCoreApplication::processEvents();
        panel = qobject_cast<Panel*>(host->panel());
        settle(ws);
    }
    ~PanelScene()
    {
        if (host)
            host->popup()->reject();
        // Qt's processEvents does not deliver deferred deletions, so they are flushed here while
        // the workspace and window still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ws.ConnectImageWindow(nullptr);
    }
    PanelScene(const PanelScene&) = delete;
    PanelScene& operator=(const PanelScene&) = delete;
};

} // namespace PanelBench
