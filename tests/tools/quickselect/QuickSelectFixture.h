/*
 * Builds the document, tool and window that a stroke test needs, then turns image points into
 * mouse events and reads back what the strokes left. The constructor makes the document first,
 * then the tool's data, then attaches the tool to the window and records where image point (0, 0)
 * falls in the view. drag() adds that origin to its points, and the selection and undo readers
 * look at the same workspace the tool was given through data.
 */
#pragma once
// A workspace with one raster layer (fully kept mask) and an 8-bit Lab copy
// handed to a SmartTool, which is the current tool of a shown image window
// at zoom 1. Strokes are real drags on the window in image coordinates.

#include "color/ColorXForm.h"
#include "document/DocumentData.h"
#include "document/RasterLayer.h"
#include "document/Selection.h"
#include "document/UndoTreeNode.h"
#include "document/WorkSpace.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "tools/base/DataUtils.h"
#include "tools/quickselect/SmartTool.h"
#include "view/FastViewport.h"
#include "../../view/ImageWindowFixture.h"

#include <QApplication>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Orvik::Test {

struct QuickSelectDoc {
    // Serves both as the layer's id and as data.foregroundTag, so the two have to stay equal.
    static constexpr std::uint32_t kForeground = 2;
    using Lab = std::function<void(int x, int y, std::uint8_t* lab)>;

    ISize size;
    // Declared before data, f and tool, so it is destroyed after them; data keeps only a raw
    // pointer to it.
    std::unique_ptr<Document::WorkSpace> ws;
    DataUtils data;
    ImageWindowFixture f;
    SmartTool tool;
    IPoint origin;

    // lab gives the L, a, b of each pixel; the default is one flat colour
    // with a far lighter square (40, 40)-(100, 100).
    explicit QuickSelectDoc(ISize imageSize = {192, 160}, Lab lab = {})
        : size(imageSize), f(imageSize.width, imageSize.height)
    {
        using namespace DataStorage;
        registerColorServices();
        ws = std::make_unique<Document::WorkSpace>(3, false);
        Document::DocumentData::ptr_t doc(new Document::DocumentData);
        doc.data()->SetSize(size.width, size.height);
        Document::PlanePtr plane = Document::PlanePtr::make(ChannelSet(0xEu), kTypeUInt8, size);
        auto* layer = new Document::RasterLayer;
        layer->SetId(kForeground);
        layer->SetPixels(plane);
        Document::ChannelPtr mask = Document::ChannelPtr::make(size, kTypeUInt8);
        mask.data()->fillRectMax(mask->rect());
        layer->SetMask(mask);
        Document::Layer::ptr_t ptr(layer);
        doc.data()->AddLayer(ptr, 0, 0, 1);
        ws->SetDocument(doc);
        data.workSpace = ws.get();
        data.foregroundTag = kForeground;
        setLab(lab ? lab : squareLab);

        tool.setToolTitle(5, QLatin1String("PluginUIClass"), QLatin1String("Quick Selection"));
        tool.setToolIcon(5, QLatin1String("tools/smart_brush"));
        tool.setToolId(5);
        tool.setDataUtils(&data);
        tool.setMaxSize(200);
        tool.setPenSize(10);
        f.window->SetImagePivotZoom({size.width / 2.0, size.height / 2.0}, 1.0, false);
        QApplication::processEvents();
        f.window->SetTool(&tool);
        // Read once, after the pivot, zoom and tool are set. Panning or zooming the window later
        // would make origin stale and shift every drag.
        const DPoint o = tool.ToolViewport()->ImageToView(DPoint{0, 0});
        origin = {int(o.x), int(o.y)};
    }
    // Runs before the members are destroyed, so the window lets go of the tool while both still
    // exist.
    ~QuickSelectDoc() { f.window->SetTool(nullptr); }

    static void squareLab(int x, int y, std::uint8_t* lab)
    {
        // The upper bounds are exclusive: 99 is inside and 100 is outside, giving 60 x 60 light
        // pixels. Only L differs, since a and b stay at 128.
        const bool in = x >= 40 && x < 100 && y >= 40 && y < 100;
        lab[0] = in ? 220 : 60;
        lab[1] = 128;
        lab[2] = 128;
    }
    void setLab(const Lab& lab)
    {
        using namespace DataStorage;
        PlaneRef plane = PlaneRef::make(ChannelSet(0xE00u), kTypeUInt8, size);
        std::vector<std::uint8_t> px(std::size_t(size.width) * std::size_t(size.height));
        // One channel is filled per pass, so lab is called three times for each pixel and must
        // give the same answer each time. The channel ids are taken to run consecutively from
        // kChL.
        for (int c = 0; c < 3; ++c) {
            for (int y = 0; y < size.height; ++y)
                for (int x = 0; x < size.width; ++x) {
                    std::uint8_t v[3];
                    lab(x, y, v);
                    px[std::size_t(y) * std::size_t(size.width) + std::size_t(x)] = v[c];
                }
            setData(*plane.data()->getWritableChannel(kChL + c), plane->rect(), px.data(), 0);
        }
        data.labImage = plane;
    }

    // A drag through image points (the window shows the image's centre at
    // zoom 1): press at the first, moves, release at the last.
    void drag(const std::vector<IPoint>& points)
    {
        // points must not be empty. A single point skips the loop, leaving a press and a release
        // at the same place.
        f.press(Qt::LeftButton, points.front().x + origin.x, points.front().y + origin.y);
        for (std::size_t i = 1; i < points.size(); ++i) {
            f.move(points[i].x + origin.x, points[i].y + origin.y);
            QApplication::processEvents();
        }
        f.release(Qt::LeftButton, points.back().x + origin.x, points.back().y + origin.y);
        // Waits here so that callers can read the selection and undo states straight after the
        // stroke.
        tool.WaitIdle();
    }
    void click(IPoint p) { drag({p}); }

    const Document::Selection* selection() const
    {
        // An id of 0 means no active selection and gives null.
        const auto id = std::uint32_t(ws->GetActiveLayers().activeSelection);
        return id ? ws->GetDocument()->FindSelection(id, false).get() : nullptr;
    }
    // The selection in document pixels (0 where there is none).
    std::vector<std::uint8_t> selectionBytes() const
    {
        std::vector<std::uint8_t> v(std::size_t(size.width) * std::size_t(size.height), 0);
        const Document::Selection* s = selection();
        if (!s || !s->Channel())
            return v;
        DataStorage::DataChannel doc(size, DataStorage::kTypeUInt8);
        // The selection's channel has its own origin, so its pixel (0, 0) with offset (40, 40)
        // belongs at document pixel (40, 40).
        const IPoint o{int(s->GetOffset().x), int(s->GetOffset().y)};
        doc.copyRect(*s->Channel(), s->Channel()->rect(), o);
        DataStorage::getData(doc, doc.rect(), v.data(), 0);
        return v;
    }
    // Rebuilds the whole buffer on each call, so loops over many pixels do better with one
    // selectionBytes(). The point must lie inside the image.
    std::uint8_t at(int x, int y) const { return selectionBytes()[std::size_t(y) * std::size_t(size.width) + std::size_t(x)]; }
    int undoStates() const { return int(ws->UndoTree().CurrentNode()->states.size()); }
    QString lastStateName() const { return ws->UndoTree().CurrentNode()->states.back().name; }
};

} // namespace Orvik::Test
