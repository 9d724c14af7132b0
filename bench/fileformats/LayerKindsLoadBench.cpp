// Loading a project of 500 layers of adjustments (every kind), shapes, text
// and text on paths, half of them styled, from memory: the record part alone (the layers' rendering is not
// part of reading). Beside it: reading the same file's bytes from disk, and
// memcpy of them.

#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/LayerKinds.h"
#include "document/RasterLayer.h"
#include "document/adjustments/AdjustmentFactory.h"
#include "document/adjustments/Adjustment_Curves.h"
#include "document/adjustments/Adjustment_Levels.h"
#include "document/effects/BaseEmboss.h"
#include "document/effects/DropShadow.h"
#include "document/effects/OuterGlow.h"
#include "fileformats/DocumentList.h"
#include "fileformats/native/FileFormatOrvik.h"
#include "fileformats/options/FileSaveOptions.h"
#include "storage/PixelPlane.h"
#include "storage/VPaths.h"

#include "support/MemcpyBaseline.h"

#include <QBuffer>
#include <QColor>
#include <QTextDocument>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace Orvik;
using namespace Orvik::Document;
using namespace Orvik::DataStorage;
using Orvik::Document::FileFormat::FileFormatOrvik;

// Times FileFormatOrvik::LoadData on a project held in memory, next to reading the same bytes from
// a file and copying them. The first call to fixture() builds a document from layerOf(), saves it
// into a byte array and writes that array to a temporary file. The benchmarks then share this one
// fixture, so their byte rates refer to the same data. Each fetches it before its timed loop,
// which keeps the building and saving out of the results.
constexpr int kLayers = 500;

SharedPtr<VPaths> star(int k)
{
    auto paths = SharedPtr<VPaths>::make();
    auto p = SharedPtr<VPath>::make();
    // k shifts the outline so that layers differ. The largest k passed in is 499, which starts the
    // path at x = 509, still inside the 1000 x 800 document.
    p.data()->moveTo(10 + k, 10);
    // The remainders keep x within 50 to 449 and y within 20 to 319. For k = 2 the first two lines
    // go to (52, 20) and (89, 73).
    for (int i = 0; i < 24; ++i)
        p.data()->lineTo(50 + (i * 37 + k) % 400, 20 + (i * 53) % 300);
    paths.data()->paths().push_back(p);
    return paths;
}

Layer* layerOf(int i)
{
    // The five cases take turns, so 500 layers give 100 of each. The caller owns the returned
    // layer and wraps it in a Layer::ptr_t.
    switch (i % 5) {
    case 0: {
        auto* l = new AdjustLayer;
        // This case sees i = 0, 5, 10 and so on, so i / 5 counts 0, 1, 2 and walks through the
        // types one by one. Using i directly would step by 5 and miss types if their number were a
        // multiple of 5.
        const int type = (i / 5) % (Adjustment::TypeExposure + 1);
        // Levels is built by hand to give its first channel set parameters; the other types stay
        // as the factory creates them.
        if (type == Adjustment::TypeLevels) {
            auto* a = new Adjustment_Levels;
            a->channels[0] = LevelsParams{0.1f, 0.9f, 1.2f, 0, 1};
            l->SetAdjustment(Adjustment::ptr_t(a));
        } else {
            l->SetAdjustment(createAdjustmentByType(type));
        }
        return l;
    }
    case 1: {
        auto* l = new AdjustLayer;
        auto* a = new Adjustment_Curves;
        CurvesParams c;
        c.points = {{0, 0}, {0.3f, 0.4f}, {0.7f, 0.6f}, {1, 1}};
        a->channels[0] = c;
        l->SetAdjustment(Adjustment::ptr_t(a));
        return l;
    }
    case 2: {
        auto* l = new ShapesLayer;
        auto d = SharedPtr<ShapesLayer::sDataHolder>::make();
        d.data()->paths = star(i);
        // The remainder keeps red within QColor's range of 0 to 255: layer 257 gets 1.
        d.data()->fill.color = ColorExchange(QColor(i % 256, 20, 90));
        d.data()->stroke.mode = 1;
        l->shapeData = d;
        return l;
    }
    case 3: {
        auto* l = new TextLayer;
        auto d = TextLayer::DataPtr::make();
        d.data()->document->setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 14));
        d.data()->document->setHtml(
            QStringLiteral("<html><body><p>Layer %1 with <b>rich</b> text</p></body></html>").arg(i));
        l->SetData(d);
        return l;
    }
    // Reached for i % 5 == 4. The layer takes its text and its path from two separate objects,
    // both filled here.
    default: {
        auto* l = new TextOnPathLayer;
        auto d = TextOnPathLayer::DataPtr::make();
        d.data()->text = QStringLiteral("Along path %1").arg(i);
        l->textData = d;
        DocPath::ptr_t path(new DocPath);
        path.detach()->data = DocPath::DataPtr::make();
        path.detach()->data.data()->paths = star(i);
        l->path = path;
        return l;
    }
    }
}

struct Fixture {
    QByteArray bytes;
    QTemporaryDir dir;
    QString path;

    Fixture()
    {
        // The text layers use fonts, which need a QGuiApplication, so one is created unless the
        // process already has an application object.
        if (!QCoreApplication::instance()) {
            // The platform is read when the application is constructed, so it must be set before
            // that. A value already in the environment is kept; otherwise offscreen lets the
            // benchmark run without a display.
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            // QGuiApplication keeps referring to argc and argv after its constructor returns, so
            // they must be static.
            static int argc = 1;
            static char name[] = "bench";
            static char* argv[] = {name, nullptr};
            // Kept until the process ends.
            new QGuiApplication(argc, argv);
        }
        auto* doc = new DocumentData;
        doc->SetChannels(ChannelSet(0x201C));
        doc->SetElementType(kTypeUInt8);
        doc->SetSize(1000, 800);
        for (int i = 0; i < kLayers; ++i) {
            Layer::ptr_t l(layerOf(i));
            l.detach()->SetName(QStringLiteral("Layer %1").arg(i));
            // Even layers get two effects, which makes 250 styled layers. The second is a Bevel
            // when i is a multiple of 4 and an OuterGlow otherwise, so layer 4 gets a Bevel and
            // layer 6 an OuterGlow.
            if (i % 2 == 0) {
                l.detach()->AddEffect(LayerEffect::ptr_t(new DropShadow), -1);
                // The two branches have unrelated pointer types, so one is cast to the common base
                // for the conditional to compile.
                l.detach()->AddEffect(LayerEffect::ptr_t(i % 4 == 0 ? static_cast<LayerEffect*>(new Bevel)
                                                                    : new OuterGlow),
                                      -1);
            }
            doc->AddLayer(l, 0, 0, LayerGroup::Above);
        }
        // Used twice: as the pixels of the raster layer added after the 500 others, and as the
        // plane passed to PrepareSaveFromDocument below.
        PlanePtr base = PlanePtr::make(ChannelSet(0x201C), kTypeUInt8, ISize{1000, 800});
        auto* raster = new RasterLayer;
        raster->SetPixels(base);
        Layer::ptr_t r(raster);
        doc->AddLayer(r, 0, 0, LayerGroup::Above);
        DocumentList list;
        list.snapshots.documents.push_back({UndoTreeDocument::ptr_t(doc), QStringLiteral("Kinds")});
        list.snapshots.current = 0;
        // The buffer writes straight into the bytes member, so the saved project is there once
        // Save returns.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        FileFormatOrvik format;
        auto request = format.CreateSaveOptions(2, -1, ISize{1000, 800}, 0x7FFFFFFF, 0, QStringLiteral("Bench"));
        format.PrepareSaveFromDocument(request.data(), list, *base);
        request.data()->m_pDevice = &buffer;
        // Ends the process on failure, since without a saved project there is nothing to measure.
        if (!format.Save(request.data(), nullptr))
            qFatal("save failed: %s", qPrintable(format.m_LastError));
        path = dir.filePath(QStringLiteral("kinds.orvik"));
        // f is closed when the constructor returns, so the data is flushed before
        // BM_ReadProjectFile opens the path.
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_Memcpy_ProjectBytes(benchmark::State& state)
{
    Bench::memcpyBaseline(state, std::size_t(fixture().bytes.size()));
}
BENCHMARK(BM_Memcpy_ProjectBytes);

void BM_ReadProjectFile(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        // Opening and closing the file are timed too. As the same file is read repeatedly, the
        // system may serve it from its cache.
        QFile file(f.path);
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * f.bytes.size());
}
BENCHMARK(BM_ReadProjectFile)->Unit(benchmark::kMicrosecond);

void BM_LoadKindsProject500(benchmark::State& state)
{
    Fixture& f = fixture();
    FileFormatOrvik format;
    for (auto _ : state) {
        // QByteArray shares its data until one side is modified, so this gives QBuffer a mutable
        // object without duplicating the project.
        QByteArray copy = f.bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        // A fresh list for each pass keeps the loaded documents from piling up; destroying it
        // counts towards the measured time.
        DocumentList list;
        if (!format.LoadData(&buffer, &list, nullptr))
            state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * f.bytes.size());
    // Project size in units of a million bytes.
    state.counters["size"] = double(f.bytes.size()) / 1e6;
}
BENCHMARK(BM_LoadKindsProject500)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
