/*
 * Sets up a window, a workspace and a tool in one constructor, so that a test can act like a user
 * and then read the document. Input helpers take view pixels, which view() computes from image
 * points, and send them through the window to the tool, which edits the workspace; the reading
 * helpers look up the active selection there. Shapes are merged by a job, so settleJob() has to
 * run before the result of a drawn shape is read. Tests that need the tool to follow undo connect
 * the workspace signal themselves or call RefreshSelection().
 */
#pragma once
// A shape selection tool made current in a shown image window over a
// document of the image's size, with the guard's clock in the test's
// hands, and helpers that click, drag and press keys through the window.

#include "document/DocumentData.h"
#include "document/Selection.h"
#include "document/WorkSpace.h"
#include "storage/PixelTransfer.h"
#include "tools/selection/ShapeSelectionJob.h"
#include "tools/selection/ShapeSelectionTool.h"
#include "view/FastViewport.h"
#include "../../view/ImageWindowFixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cmath>
#include <cstdint>
#include <memory>

namespace Orvik::Test {

// Any kind other than 0, 1 or 2 gives the polyline tool.
inline std::unique_ptr<ShapeSelectionTool> makeShapeTool(int kind)
{
    switch (kind) {
    case 0:
        return std::make_unique<RectangleSelectionTool>();
    case 1:
        return std::make_unique<EllipseSelectionTool>();
    case 2:
        return std::make_unique<FreelinesSelectionTool>();
    default:
        return std::make_unique<PolylinesSelectionTool>();
    }
}

struct SelectionToolFixture {
    ImageWindowFixture f;
    std::unique_ptr<Document::WorkSpace> ws;
    std::unique_ptr<ShapeSelectionTool> tool;
    std::int64_t clockMs = 0;

    explicit SelectionToolFixture(int kind, ISize size = {200, 150}, double zoom = 1.0)
        : f(size.width, size.height)
    {
        ws = std::make_unique<Document::WorkSpace>(3, false);
        Document::DocumentData::ptr_t doc(new Document::DocumentData);
        doc.data()->SetSize(size.width, size.height);
        ws->SetDocument(doc);
        tool = makeShapeTool(kind);
        // The lambda reads clockMs through this, so the fixture must stay at its address; its
        // unique_ptr members and declared destructor rule out copies and moves.
        tool->setGuardClock([this] { return clockMs; });
        clockMs = 1000;
        tool->setWorkSpace(ws.get());
        tool->setToolId(14 + kind);
        tool->setToolTitle(14 + kind, QLatin1String("UndoRedo"), QLatin1String("Shape Selection"));
        tool->CreateParamsUI();
        f.window->SetImagePivotZoom({size.width / 2.0, size.height / 2.0}, zoom, false);
        QApplication::processEvents();
        f.window->SetTool(tool.get());
        f.gpu()->setFocus();
        QApplication::processEvents();
    }
    ~SelectionToolFixture()
    {
        // The window lets go of the tool before it is deleted, and the tool goes while the
        // workspace it was given a raw pointer to still exists.
        f.window->SetTool(nullptr);
        tool.reset();
    }

    GPU::FastViewport* viewport() const { return f.window->MasterViewport(); }
    // The view pixel of an image point.
    IPoint view(double x, double y) const
    {
        const DPoint v = viewport()->ImageToView(DPoint{x, y});
        // Rounds to the nearest whole pixel, so below zoom 1 neighbouring image points can share a
        // view pixel.
        return {int(std::lround(v.x)), int(std::lround(v.y))};
    }

    // A selection: value over rect of a channel the size of the document.
    void addSelection(const IRect& rect, std::uint8_t value = 255)
    {
        const ISize size = ws->GetDocument()->GetSize();
        // This transaction adds an undo state of its own, so count undoStates() after the call,
        // not before.
        ws->BeginTransaction(QStringLiteral("Setup"), QString(), 0);
        Document::Selection::ptr_t s(new Document::Selection);
        Document::ChannelPtr channel = Document::ChannelPtr::make(size, DataStorage::kTypeUInt8);
        channel.data()->fillRect(rect, &value);
        s.data()->SetChannel(channel);
        ws->AddSelection(s, true);
        ws->Commit();
        tool->RefreshSelection();
    }
    const Document::Selection* selection() const
    {
        const auto id = std::uint32_t(ws->GetActiveLayers().activeSelection);
        // Id 0 means no active selection. The pointer is borrowed from the current document, so
        // fetch it again after an edit.
        return id ? ws->GetDocument()->FindSelection(id, false).get() : nullptr;
    }
    IRect placedBounds() const
    {
        const Document::Selection* s = selection();
        if (!s)
            return {};
        const IRect b = s->CurrentBounds();
        // The bounds are relative to the channel, and the offset places them in the image. It is
        // floored, not truncated: -0.5 becomes -1.
        return b.translated(int(std::floor(s->GetOffset().x)), int(std::floor(s->GetOffset().y)));
    }
    std::uint8_t selectionAt(int x, int y) const
    {
        const Document::Selection* s = selection();
        if (!s || !s->Channel())
            return 0;
        // The reverse of placedBounds(): with an offset of 10, image x 50 reads channel x 40.
        // Points outside the channel count as unselected.
        const int cx = x - int(std::floor(s->GetOffset().x)), cy = y - int(std::floor(s->GetOffset().y));
        if (!s->Channel()->rect().contains(cx, cy))
            return 0;
        std::uint8_t v = 0;
        DataStorage::getData(*s->Channel(), IRect(cx, cy, cx + 1, cy + 1), &v, 1);
        return v;
    }
    int undoStates() const { return int(ws->UndoTree().CurrentNode()->states.size()); }
    QString lastStateName() const { return ws->UndoTree().CurrentNode()->states.back().name; }

    void press(const IPoint& p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        f.press(Qt::LeftButton, p.x, p.y, mods);
    }
    void release(const IPoint& p, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        f.release(Qt::LeftButton, p.x, p.y, mods);
    }
    void move(const IPoint& p) { f.move(p.x, p.y); }
    void drag(const IPoint& from, const IPoint& to)
    {
        press(from);
        // The stop halfway gives the tool two moves, as in a real drag. Neither the clock nor the
        // job is advanced here, so before another press a caller may need settleJob() and a later
        // clockMs.
        move(IPoint{(from.x + to.x) / 2, (from.y + to.y) / 2});
        move(to);
        release(to);
    }
    void click(const IPoint& p)
    {
        press(p);
        release(p);
        // Puts the next press beyond the guard's 500 ms.
        clockMs += 1000;
    }
    void key(int k, bool down, bool autoRepeat = false)
    {
        f.key(down ? QEvent::KeyPress : QEvent::KeyRelease, k, autoRepeat);
    }
    // Handles the job's reports until it has merged or dropped the shape.
    void settleJob()
    {
        QElapsedTimer guard;
        guard.start();
        // Repeats while the job is busy or its outline still shows, since one report may lead to
        // more work. A held button or placed vertices end the loop at once, as the outline then
        // belongs to an unfinished shape. The comma expression sleeps 1 ms between rounds, and
        // after 20 s the loop gives up.
        do {
            tool->job().WaitIdle();
            QApplication::processEvents();
        } while ((tool->jobBusy() || tool->shapeOutline().IsVisible()) && !tool->pressed() &&
                 tool->vertices().empty() && guard.elapsed() < 20000 && (QThread::msleep(1), true));
    }
};

} // namespace Orvik::Test
