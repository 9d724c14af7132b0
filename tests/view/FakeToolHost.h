/*
 * Stands in for the window that tools talk to, with its whole state in public fields. A test sets
 * the fields, the tool calls the interface, and the test then reads back the stored values, lists
 * and counters. Both panes share one size, zoom and pivot, so a change made through one shows in
 * the other. The pointers held here are not owned.
 */
#pragma once
// A window for canvas-tool tests: one or two panes over one image, mapped
// as view = (image - pivot) * zoom + pane centre, recording what the tools
// ask of it. Snapping answers through a replaceable function.

#include "view/AbstractTool.h"
#include "view/Decoration.h"
#include "view/GPUWidget.h"
#include "view/ToolHost.h"
#include "view/ZoomSteps.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace Orvik::Test {

class FakeToolHost : public DataView::ToolHost {
public:
    GPU::GPUWidget* widget = nullptr;
    // The current pane, and the one pane PointerInPane can answer true for.
    int pane = 0;
    bool secondPane = true;
    ISize image{1000, 800};
    ISize paneSize{200, 100};
    double zoom = 1.0;
    DPoint pivot{500, 400};
    IPoint pointer{50, 50};
    DataView::AbstractTool* current = nullptr;
    DataView::AbstractTool* temporary = nullptr;
    // One list per pane, in order of connection. Disconnect a decoration before destroying it, or
    // its pointer stays behind here.
    std::vector<GPU::Decoration*> connected[2];
    int pivotCalls = 0;
    int zoomCalls = 0;
    int timerRestarts = 0;
    int snapFeedbackHidden = 0;
    QWidget* progressWidget = nullptr;
    QWidget* progressParent = nullptr;
    int progressDelay = -1;
    std::vector<IRect> fitted;
    std::uint32_t snapKinds = 0x0F;
    // Offset and snapped axes for a point; none snaps by default.
    std::function<DPoint(const DPoint&, int*, int*)> snap;

    GPU::GPUWidget* GetGPUWidget() const override { return widget; }
    GPU::FastViewport* MasterViewport() const override { return nullptr; }
    GPU::FastViewport* CurrentViewport() const override { return nullptr; }
    int CurrentPaneIndex() const override { return pane; }
    bool HasImage() const override { return !image.isEmpty(); }
    ISize GetImageSize() const override { return image; }
    double GetImageZoom() const override { return zoom; }
    DPoint GetImagePivot() const override { return pivot; }
    // The pane's corners mapped back to the image. With the defaults this is 400, 350 to 600, 450;
    // clip cuts it to the image.
    DRect GetVisibleImageRect(bool clip) const override
    {
        const DPoint a = ViewToImage({0, 0});
        const DPoint b = ViewToImage({double(paneSize.width), double(paneSize.height)});
        DRect r{a.x, a.y, b.x, b.y};
        if (clip)
            r.intersect(DRect(0, 0, image.width, image.height));
        return r;
    }
    // With the default pivot and pane, image (510, 400) at zoom 2 lands on view (120, 50).
    // Dividing by 2.0 keeps the half pixel of an odd pane size.
    DPoint ImageToView(const DPoint& p) const override
    {
        return {(p.x - pivot.x) * zoom + paneSize.width / 2.0, (p.y - pivot.y) * zoom + paneSize.height / 2.0};
    }
    // The exact inverse of ImageToView; zoom must not be 0.
    DPoint ViewToImage(const DPoint& v) const override
    {
        return {(v.x - paneSize.width / 2.0) / zoom + pivot.x, (v.y - paneSize.height / 2.0) / zoom + pivot.y};
    }
    bool HasPane(int index) const override { return index == 0 || (index == 1 && secondPane); }
    ISize PaneSize(int index) const override { return HasPane(index) ? paneSize : ISize{}; }
    // The position is written even when the answer is false. The right and bottom edges are
    // outside: x runs from 0 to 199 in a pane 200 wide.
    bool PointerInPane(int index, IPoint* position) const override
    {
        if (position)
            *position = pointer;
        return index == pane && pointer.x >= 0 && pointer.y >= 0 && pointer.x < paneSize.width &&
               pointer.y < paneSize.height;
    }
    // Connecting the same decoration twice to a pane keeps one entry, so a single disconnect
    // undoes it. The index is masked to 0 or 1 to stay within the two lists.
    void ConnectDecoration(int index, GPU::Decoration* d) override
    {
        auto& list = connected[index & 1];
        if (std::find(list.begin(), list.end(), d) == list.end()) {
            list.push_back(d);
            d->SetConnected(true);
        }
    }
    // A decoration not in this pane's list is left alone, its connected flag included.
    void DisconnectDecoration(int index, GPU::Decoration* d) override
    {
        auto& list = connected[index & 1];
        auto it = std::find(list.begin(), list.end(), d);
        if (it != list.end()) {
            list.erase(it);
            d->SetConnected(false);
        }
    }
    bool IsConnected(int index, GPU::Decoration* d) const
    {
        const auto& list = connected[index & 1];
        return std::find(list.begin(), list.end(), d) != list.end();
    }
    void SetImagePivot(const DPoint& p, bool) override
    {
        pivot = p;
        ++pivotCalls;
    }
    void SetImagePivotZoom(const DPoint& p, double z, bool testZoomRange) override
    {
        pivot = p;
        // The zoom limits apply only on request; otherwise any value is stored as given.
        zoom = testZoomRange ? std::clamp(z, DataView::minZoom(), DataView::maxZoom()) : z;
        ++zoomCalls;
    }
    // Takes the smaller ratio so the whole rectangle fits: 100 x 100 in a 200 x 100 pane gives
    // min(2, 1) = 1. An empty rectangle would divide by zero. zoomCalls and pivotCalls stay
    // unchanged.
    void FitRect2Viewport(const IRect& r, bool) override
    {
        fitted.push_back(r);
        zoom = std::min(paneSize.width / double(r.width()), paneSize.height / double(r.height()));
        pivot = {(r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0};
    }
    void RestartUpdateTimer(bool) override { ++timerRestarts; }
    DataView::AbstractTool* CurrentTool() const override { return current; }
    DataView::AbstractTool* ActiveTemporaryTool() const override { return temporary; }
    std::uint32_t SnapKinds() const override { return snapKinds; }
    // Needs both a snap function and at least one requested kind that is enabled in snapKinds.
    bool CanSnap(std::uint32_t kinds) const override { return snap && (kinds & snapKinds) != 0; }
    // Returns an offset, not a position. Both axis flags are cleared first, so the function need
    // set only those that snap; neither pointer may be null.
    DPoint SnapPoint(const DPoint& p, std::uint32_t, int* sx, int* sy) override
    {
        *sx = *sy = 0;
        return snap ? snap(p, sx, sy) : DPoint{};
    }
    // Snaps by the top left corner alone; the other edges play no part.
    DPoint SnapRect(const DRect& r, std::uint32_t kinds, int* sx, int* sy) override
    {
        return SnapPoint({r.left, r.top}, kinds, sx, sy);
    }
    void HideSnapFeedback() override { ++snapFeedbackHidden; }
    void SetProgressWidget(QWidget* widget, int delayMs) override
    {
        progressWidget = widget;
        progressDelay = delayMs;
    }
    QWidget* GetProgressWidget() const override { return progressWidget; }
    QWidget* ProgressParent() override { return progressParent; }
};

} // namespace Orvik::Test
