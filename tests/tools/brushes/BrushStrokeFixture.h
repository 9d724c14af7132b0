#pragma once
// A workspace with an Original layer and a foreground layer (RGBA 8-bit
// gradient, full 8-bit mask) handed to a BrushTool through its data
// holder, and a driver that plays a stroke's reports and work-thread calls
// in order on the calling thread.

#include "color/ColorXForm.h"
#include "document/DocumentData.h"
#include "document/RasterLayer.h"
#include "document/WorkSpace.h"
#include "storage/DataChannel.h"
#include "storage/PixelFormat.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "tools/base/DataUtils.h"
#include "tools/brushes/BrushStroke.h"
#include "tools/brushes/BrushTool.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Orvik::Test {

inline std::vector<std::uint8_t> channelBytes(const DataStorage::DataChannel& ch)
{
    std::vector<std::uint8_t> v(std::size_t(ch.width()) * std::size_t(ch.height()));
    DataStorage::getData(ch, ch.rect(), v.data(), 0);
    return v;
}

struct BrushStrokeDoc {
    static constexpr std::uint32_t kOriginal = 1;
    static constexpr std::uint32_t kForeground = 2;

    std::unique_ptr<Document::WorkSpace> ws;
    DataUtils data;
    BrushTool tool;
    ISize size;

    // fill gives a pixel's RGB; the default is a gradient.
    using Fill = std::function<void(int x, int y, std::uint8_t* rgb)>;

    // type: the element type of the layers' colours and of the mask.
    explicit BrushStrokeDoc(ISize imageSize = {256, 192}, const Fill& fill = {},
                            int type = DataStorage::kTypeUInt8)
        : size(imageSize)
    {
        using namespace DataStorage;
        registerColorServices();
        ws = std::make_unique<Document::WorkSpace>(3, false);
        Document::DocumentData::ptr_t doc(new Document::DocumentData);
        doc.data()->SetSize(size.width, size.height);
        const int ids[] = {kChRed, kChGreen, kChBlue, kChAlpha, -1};
        const PixelFormat format(ids, kTypeUInt8);
        std::vector<std::uint8_t> px(std::size_t(size.width) * std::size_t(size.height) * 4);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                std::uint8_t* q = &px[(std::size_t(y) * std::size_t(size.width) + std::size_t(x)) * 4];
                if (fill) {
                    fill(x, y, q);
                } else {
                    q[0] = std::uint8_t(x * 255 / size.width);
                    q[1] = std::uint8_t(y * 255 / size.height);
                    q[2] = std::uint8_t((x * 7 + y * 3) & 0xFF);
                }
                q[3] = 255;
            }
        for (std::uint32_t id : {kOriginal, kForeground}) {
            Document::PlanePtr plane = Document::PlanePtr::make(format.getChannels(), type, size);
            tSetData(*plane.data(), plane->rect(), px.data(), 0, format);
            auto* layer = new Document::RasterLayer;
            layer->SetId(id);
            layer->SetPixels(plane);
            if (id == kForeground) {
                Document::ChannelPtr mask = Document::ChannelPtr::make(size, type);
                mask.data()->fillRectMax(mask->rect());
                // A clear band gives the Blur and Restore brushes an edge to work on.
                const std::uint32_t clear = 0;
                mask.data()->fillRect({size.width / 2, 0, size.width / 2 + 30, size.height}, &clear);
                layer->SetMask(mask);
            }
            Document::Layer::ptr_t ptr(layer);
            doc.data()->AddLayer(ptr, 0, 0, 1);
        }
        ws->SetDocument(doc);
        data.workSpace = ws.get();
        data.foregroundTag = kForeground;
        data.originalTag = kOriginal;
        data.keepColors.append(MarkColor{QColor(250, 40, 40), 90, 100});
        data.dropColors.append(MarkColor{QColor(10, 10, 200), 0, 100});
        attach(tool);
    }

    // Hands the document to a tool, as the main window does.
    void attach(BrushTool& t)
    {
        t.setDataUtils(&data);
        const char* titles[] = {"Magic Brush", "Restore Brush", "Erase opacity Brush", "Blur Brush",
                                "Desaturation Brush"};
        for (int id = 6; id <= 10; ++id)
            t.setToolTitle(id, QLatin1String("PluginUIClass"), QLatin1String(titles[id - 6]));
        t.setPenSize(40);
        t.setPenHard(50);
    }

    const DataStorage::DataChannel& layerMask() const
    {
        return *ws->GetDocument()->FindLayer(kForeground)->GetMask();
    }
    const DataStorage::PixelPlane& layerPixels() const { return *ws->GetLayerPixels(kForeground); }
    int undoStates() const { return int(ws->UndoTree().CurrentNode()->states.size()); }

    // One stroke through points, as the work thread would run it: Apply and
    // an update after every applyEvery segments, and at the end.
    void stroke(int kind, const std::vector<DPoint>& points, int applyEvery = 1 << 30)
    {
        stroke(tool, kind, points, applyEvery);
    }
    static void stroke(BrushTool& t, int kind, const std::vector<DPoint>& points, int applyEvery = 1 << 30)
    {
        t.setToolId(kind);
        ThreadTool::StrokeEvent e{kind, ThreadTool::kPress, points.front(), 0};
        report(t, ThreadTool::kStrokeBegins, e);
        t.DrawOne(e);
        for (std::size_t i = 1; i < points.size(); ++i) {
            const ThreadTool::StrokeEvent next{kind, ThreadTool::kMove, points[i], 0};
            if (t.transactionOpen())
                t.DrawPair(e, next);
            e = next;
            if (t.transactionOpen() && int(i) % applyEvery == 0) {
                t.Apply(kind);
                report(t, ThreadTool::kResultsReady, e);
            }
        }
        if (t.transactionOpen()) {
            t.Apply(kind);
            report(t, ThreadTool::kResultsReady, e);
            report(t, ThreadTool::kStrokeEnds, e);
        }
    }
    void report(int tag, const ThreadTool::StrokeEvent& e) { report(tool, tag, e); }
    static void report(BrushTool& t, int tag, const ThreadTool::StrokeEvent& e)
    {
        QMetaObject::invokeMethod(&t, "SignalFromWorkThread", Qt::DirectConnection, Q_ARG(int, tag),
                                  Q_ARG(const void*, &e));
    }
};

} // namespace Orvik::Test
