/*
 * Keeps one overlay decoration lined up with a pixel box of an image window. attach sizes the
 * shape once, connects the decoration to the viewport and subscribes to the zoom, move and size
 * signals; each signal then runs updateViewportDecoration, which replaces only the transform.
 * detach undoes the connections, and the overlay's visibility serves as the attached flag for
 * both.
 */
#include "view/FixedBoxFrame.h"

#include "view/Decoration.h"
#include "view/FastViewport.h"
#include "view/ImageWindow.h"

namespace Orvik::Document {

cFixedBoxFrame::cFixedBoxFrame(GPU::Decoration* o) : overlay(o)
{
    // A new frame starts hidden: attach shows it.
    if (overlay)
        overlay->SetVisible(false);
}

cFixedBoxFrame::~cFixedBoxFrame()
{
    // The window may be gone already; a decoration leaves its viewport on destruction.
    delete overlay;
    window = nullptr;
}

bool cFixedBoxFrame::decoration() const
{
    return overlay && overlay->IsVisible();
}

void cFixedBoxFrame::attach(DataView::ImageWindow* w, const IRect& b)
{
    if (!w || !overlay || overlay->IsVisible())
        return;
    overlay->SetVisible(true);
    window = w;
    box = b;
    overlay->MarkChanged();
    // The shape is relative to the box and its far edge is inclusive: left 10 and right 20 give an
    // extent of 0 to 9. The box position enters through the transform.
    overlay->UpdateArea(1, 0, 0, double(b.right - b.left) - 1, double(b.bottom - b.top) - 1, false);
    overlay->Update();
    GPU::FastViewport* viewport = window->CurrentViewport();
    if (viewport && window->HasImage())
        updateViewportDecoration();
    if (viewport)
        viewport->ConnectDecoration(overlay);
    connect(window, &DataView::ImageWindow::ImageZoomed, this, &cFixedBoxFrame::updateViewportDecoration);
    connect(window, &DataView::ImageWindow::ViewportMoved, this, &cFixedBoxFrame::updateViewportDecoration);
    connect(window, &DataView::ImageWindow::ViewportSized, this, &cFixedBoxFrame::updateViewportDecoration);
}

void cFixedBoxFrame::detach()
{
    if (!window || !decoration())
        return;
    overlay->SetVisible(false);
    if (GPU::FastViewport* viewport = window->CurrentViewport())
        viewport->DisconnectDecoration(overlay);
    // Mirrors the connects in attach: one left behind would be doubled by the next attach, running
    // the slot twice per signal.
    disconnect(window, &DataView::ImageWindow::ImageZoomed, this, &cFixedBoxFrame::updateViewportDecoration);
    disconnect(window, &DataView::ImageWindow::ViewportMoved, this, &cFixedBoxFrame::updateViewportDecoration);
    disconnect(window, &DataView::ImageWindow::ViewportSized, this, &cFixedBoxFrame::updateViewportDecoration);
}

void cFixedBoxFrame::updateViewportDecoration()
{
    if (!window || !overlay || !window->HasImage())
        return;
    GPU::FastViewport* viewport = window->CurrentViewport();
    if (!viewport)
        return;
    // With o.x = 5, s.x = 2 and box.left = 10, shape point x = 3 lands at 5 + 2 * 13 = 31.
    const DPoint o = viewport->ImageToView(DPoint{0, 0});
    const DPoint s = viewport->GetScales();
    // Shape point (x, y) to o + s * (left + x, top + y).
    overlay->SetTransform(DAffineTransform(s.x, 0, 0, 0, s.y, 0, o.x + s.x * box.left, o.y + s.y * box.top, 1));
}

} // namespace Orvik::Document
