#include "view/Guidelines.h"

#include "app/ProductInfo.h"
#include "gui/style/StylePalette.h"
#include "view/Decoration.h"
#include "view/FastViewport.h"
#include "view/GuideTool.h"
#include "view/ImageWindow.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QWidget>

#include <cmath>

namespace Orvik::DataView {

namespace {

Guidelines::LockedNotice& lockedNotice()
{
    static Guidelines::LockedNotice notice;
    return notice;
}

std::unique_ptr<GPU::Decoration> makeDecoration(int drawOrder)
{
    auto d = std::make_unique<GPU::Decoration>();
    d->Reset(2, 1.0f, false, drawOrder);
    return d;
}

} // namespace

double RulerUnitScale(double zoom, int unit, double dpi, double extent)
{
    switch (unit) {
    case kUnitPixels:
        return zoom;
    case kUnitInches:
        return zoom * dpi;
    case kUnitMillimetres:
        return zoom * dpi / 25.4;
    case kUnitCentimetres:
        return zoom * dpi / 2.54;
    case kUnitPoints:
        return zoom * dpi / 72.0;
    case kUnitPicas:
        return zoom * dpi / 6.0;
    case kUnitPercent:
        return std::fabs(extent) <= 1e-6 ? 1.0 : extent * 0.01;
    default:
        return 1.0;
    }
}

Guidelines::Guidelines(ImageWindow* window) : window_(window)
{
    rulerStyle_.background = Style::color(49, QColor(Qt::white));
    rulerStyle_.text = Style::color(50, QColor(Qt::black));
    rulerStyle_.marker = Style::color(51, QColor(136, 136, 136));

    for (int pane = 0; pane < 2; ++pane) {
        gridDeco_[pane] = makeDecoration(2);
        gridDeco_[pane]->SetOpacity(0.8f);
        gridDeco_[pane]->AddLines(nullptr, 0, true, 1);
        gridDeco_[pane]->SetOpacity(0.4f);
        gridDeco_[pane]->AddLines(nullptr, 0, true, 2);
        gridDeco_[pane]->SetOpacity(1.0f);
        pixelGridDeco_[pane] = makeDecoration(0);
        pixelGridDeco_[pane]->AddLines(nullptr, 0, true, 1);
    }
    guideDeco_ = makeDecoration(2);
    guideDeco_->AddLines(nullptr, 0, true, 1);
    snapMarker_ = makeDecoration(3);
    snapMarker_->SetColor(QColor(255, 0, 255, 255));
    snapMarker_->AddLines(nullptr, 0, true, 1);

    if (window_) {
        connectPane(0);
        if (window_->Viewport(1))
            connectPane(1);
    }
}

Guidelines::~Guidelines()
{
    if (window_) {
        disconnectPane(0);
        disconnectPane(1);
    }
}

void Guidelines::connectPane(int pane)
{
    GPU::FastViewport* v = window_ ? window_->Viewport(pane) : nullptr;
    if (!v)
        return;
    for (GPU::Decoration* d : {gridDeco_[pane].get(), pixelGridDeco_[pane].get()})
        if (!v->IsConnected(d))
            v->ConnectDecoration(d);
    if (pane == 1)
        secondPaneConnected_ = true;
    else
        for (GPU::Decoration* d : {guideDeco_.get(), snapMarker_.get()})
            if (!v->IsConnected(d))
                v->ConnectDecoration(d);
}

void Guidelines::disconnectPane(int pane)
{
    if (pane == 1 && !secondPaneConnected_)
        return;
    GPU::FastViewport* v = window_ ? window_->Viewport(pane) : nullptr;
    if (!v)
        return;
    for (GPU::Decoration* d : {gridDeco_[pane].get(), pixelGridDeco_[pane].get(), guideDeco_.get(), snapMarker_.get()})
        if ((pane == 0 || d == gridDeco_[1].get() || d == pixelGridDeco_[1].get()) && v->IsConnected(d))
            v->DisconnectDecoration(d);
}

GPU::FastViewport* Guidelines::paneWithImage(int pane) const
{
    GPU::FastViewport* v = window_ && (pane == 0 || pane == 1) ? window_->Viewport(pane) : nullptr;
    return v && v->HasImage() ? v : nullptr;
}

GPU::Decoration* Guidelines::GridDecoration(int pane) const
{
    return pane == 0 || pane == 1 ? gridDeco_[pane].get() : nullptr;
}

GPU::Decoration* Guidelines::PixelGridDecoration(int pane) const
{
    return pane == 0 || pane == 1 ? pixelGridDeco_[pane].get() : nullptr;
}

GPU::Decoration* Guidelines::GuideDecoration() const
{
    return guideDeco_.get();
}

GPU::Decoration* Guidelines::SnapMarker() const
{
    return snapMarker_.get();
}

void Guidelines::SetGuides(const std::vector<GuidePosition>& guides)
{
    if (&guides != &guides_)
        guides_ = guides;
    RefreshGuides(true);
}

void Guidelines::RefreshGuides(bool dropCache)
{
    if (dropCache)
        clipCache_ = DRect(0, 0, 0, 0);
    DrawGuides(0);
}

void Guidelines::SetGuidesVisible(bool visible)
{
    if (visible == guidesVisible_)
        return;
    guidesVisible_ = visible;
    guideDeco_->SetVisible(visible);
    RefreshGuides(true);
}

bool Guidelines::CheckEditable(QWidget* parent)
{
    if (!locked_)
        return true;
    if (!parent)
        parent = window_;
    if (lockedNotice())
        lockedNotice()(parent);
    else
        QMessageBox::critical(parent, ProductInfo::productName(), QCoreApplication::translate("Guidelines", "Guidelines is locked"),
                              QMessageBox::Ok);
    return false;
}

void Guidelines::SetLockedNotice(LockedNotice notice)
{
    lockedNotice() = std::move(notice);
}

void Guidelines::SetGuideTool(GuideTool* tool)
{
    guideTool_ = tool;
}

GuideTool* Guidelines::GetGuideTool() const
{
    return static_cast<GuideTool*>(guideTool_.data());
}

GuideTool* Guidelines::ActiveGuideTool() const
{
    GuideTool* tool = GetGuideTool();
    return guideCreation_ && tool && tool->CanEdit() ? tool : nullptr;
}

void Guidelines::SetOrigin(const IPoint& origin)
{
    if (origin.x == origin_.x && origin.y == origin_.y)
        return;
    origin_ = origin;
    DrawGrid(0);
    DrawGrid(1);
}

void Guidelines::SetResolution(const DPoint& dpi)
{
    if (dpi.x == resolution_.x && dpi.y == resolution_.y)
        return;
    resolution_ = dpi;
}

void Guidelines::SetSnapRects(const std::vector<DRect>& rects)
{
    if (&rects != &snapRects_)
        snapRects_ = rects;
}

void Guidelines::Refresh(bool /*rulers*/, bool grid, bool pixelGrid, bool guides)
{
    if (grid) {
        DrawGrid(0);
        DrawGrid(1);
    }
    if (pixelGrid) {
        DrawPixelGrid(0);
        DrawPixelGrid(1);
    }
    if (guides)
        DrawGuides(0);
}

void Guidelines::AttachSecondPane()
{
    // A second pane made anew after the first one went needs connecting too.
    if (GPU::FastViewport* second = window_ ? window_->Viewport(1) : nullptr;
        second && !second->IsConnected(gridDeco_[1].get()))
        connectPane(1);
    Refresh(true, true, true, true);
}

void Guidelines::SetSplitMode(int)
{
    AttachSecondPane();
}

} // namespace Orvik::DataView
