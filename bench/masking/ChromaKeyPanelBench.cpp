// The chroma-key panel on a 12 MP 8-bit RGB document: connecting (the
// original colours copied in, the initial mask, the first run with its Lab
// copy) and a parameter change until its result is in the foreground
// layer's mask. Three keys; background kind and smart blur as arguments.
// ORVIK_OVERRIDE_THREADS=1 gives the one-thread figures.
#include "masking/chromakey/ChromaKeyThread.h"
#include "masking/chromakey/ChromaKeyUI.h"
#include "masking/chromakey/ChromaKeyUIForm.h"

#include "app/SettingsMap.h"
#include "color/ColorXForm.h"
#include "document/DocumentData.h"
#include "document/RasterLayer.h"
#include "document/WorkSpace.h"
#include "gui/widgets/ColorButton.h"
#include "gui/widgets/OrvikDualParam.h"
#include "gui/widgets/OrvikParam.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "tools/base/DataUtils.h"

#include <QApplication>
#include <QComboBox>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

constexpr int kPanelWidth = 4000;
constexpr int kPanelHeight = 3000;
constexpr std::size_t kPanelPixels = std::size_t(kPanelWidth) * kPanelHeight;

QApplication* application()
{
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_masking";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return app;
}

// Made on the main thread before any benchmark runs: the other programs'
// calculation threads would otherwise make Qt take another thread as its
// main one, and the pool's threads then fail at exit.
[[maybe_unused]] QApplication* const kApplicationFirst = application();

void ensureApplication()
{
    application();
    registerColorServices();
}

// Green backdrop with a drifting light, a textured subject on the right.
Document::PlanePtr picture()
{
    const ChannelSet rgb((1u << kChRed) | (1u << kChGreen) | (1u << kChBlue));
    Document::PlanePtr p = Document::PlanePtr::make(rgb, kTypeUInt8, ISize{kPanelWidth, kPanelHeight});
    std::vector<std::uint8_t> r(kPanelPixels), g(kPanelPixels), b(kPanelPixels);
    for (std::size_t i = 0; i < kPanelPixels; ++i) {
        const int x = int(i % kPanelWidth), y = int(i / kPanelWidth);
        const bool subject = x > kPanelWidth / 2 && ((x / 9 + y / 7) % 5) != 0;
        r[i] = std::uint8_t(subject ? (x * 7) & 0xFF : 20);
        g[i] = std::uint8_t(subject ? (y * 3) & 0xFF : 200 + y % 40);
        b[i] = std::uint8_t(subject ? (x + y) & 0xFF : 30);
    }
    setData(*p.data()->getWritableChannel(kChRed), p->rect(), r.data(), kPanelWidth);
    setData(*p.data()->getWritableChannel(kChGreen), p->rect(), g.data(), kPanelWidth);
    setData(*p.data()->getWritableChannel(kChBlue), p->rect(), b.data(), kPanelWidth);
    return p;
}

struct PanelDoc {
    std::unique_ptr<Document::WorkSpace> ws;
    Orvik::DataUtils data;
    SettingsMap store;
    std::unique_ptr<ns_ChromaKey::ChromaKeyUI> panel;

    PanelDoc()
    {
        ensureApplication();
        ws = std::make_unique<Document::WorkSpace>(3, false);
        Document::DocumentData::ptr_t doc(new Document::DocumentData);
        doc.data()->SetSize(kPanelWidth, kPanelHeight);
        const Document::PlanePtr pixels = picture();
        for (std::uint32_t id : {1u, 2u}) {
            auto* layer = new Document::RasterLayer;
            layer->SetId(id);
            layer->SetPixels(pixels);
            if (id == 2) {
                Document::ChannelPtr mask = Document::ChannelPtr::make(ISize{kPanelWidth, kPanelHeight}, kTypeUInt8);
                mask.data()->fillRectMax(mask->rect());
                layer->SetMask(mask);
            }
            Document::Layer::ptr_t ptr(layer);
            doc.data()->AddLayer(ptr, 0, 0, 1);
        }
        ws->SetDocument(doc);
        data.workSpace = ws.get();
        data.originalTag = 1;
        data.foregroundTag = 2;
        store.setValue(QStringLiteral("ChromaKey/ChromaKey0"), 0xFF14DC1Eu);
        store.setValue(QStringLiteral("ChromaKey/ChromaKey1"), 0xFF14C81Eu);
        store.setValue(QStringLiteral("ChromaKey/ChromaKey2"), 0xFF14EF1Eu);
        panel = std::make_unique<ns_ChromaKey::ChromaKeyUI>();
        panel->setSettingsStore(&store);
        panel->setPollInterval(std::chrono::milliseconds(1));
    }
    void settings(int useLumen, int smartBlur)
    {
        store.setValue(QStringLiteral("ChromaKey/UseLumen"), useLumen);
        store.setValue(QStringLiteral("ChromaKey/SmartBlur"), smartBlur);
    }
    void settle()
    {
        while (!panel->isReady() || panel->calculation()->isRunning() || panel->calculation()->needsRun()) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        QCoreApplication::processEvents();
    }
};

// Connection to the first result in the layer, then Cancel.
void BM_ChromaPanelConnect12MP(benchmark::State& state)
{
    PanelDoc doc;
    doc.settings(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        doc.panel->OnConnect(&doc.data, false, nullptr, nullptr);
        doc.settle();
        doc.panel->OnDisconnect(false);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kPanelPixels * 8));
}
BENCHMARK(BM_ChromaPanelConnect12MP)->Args({1, 0})->Unit(benchmark::kMillisecond)->UseRealTime();

// One change of the Drop level until the layer holds its result.
void BM_ChromaPanelChange12MP(benchmark::State& state)
{
    PanelDoc doc;
    doc.settings(int(state.range(0)), int(state.range(1)));
    doc.panel->OnConnect(&doc.data, false, nullptr, nullptr);
    doc.settle();
    ns_ChromaKey::ChromaKeyUIClass& ui = *doc.panel->form();
    int drop = 2;
    for (auto _ : state) {
        drop = drop == 2 ? 3 : 2;
        ui.vDropValue->setValues(drop, 20);
        emit ui.vDropValue->valueChanged(drop, 20);
        doc.settle();
    }
    doc.panel->OnDisconnect(false);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kPanelPixels * 8));
}
BENCHMARK(BM_ChromaPanelChange12MP)
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({2, 0})
    ->Args({1, 5})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The memcpy of the same bytes is BM_Memcpy8BytesPerPixel12MP, in the same
// executable (the kernels' 4000 x 3000 picture).

} // namespace
