/*
 * Keeps the state behind an image window's guides, grids and rulers and passes changes on to what
 * shows them. Setters such as SetOrigin and SetGuides store the value, then redraw decorations or
 * repaint the ruler widgets. Grid decorations exist once per pane, while the guides and the snap
 * marker exist once and are connected to the first pane only. The constructor connects the panes
 * it finds, and AttachSecondPane must be called when a second one appears later. Code that edits
 * the list from GetGuides in place has to call RefreshGuides itself.
 */
#include "view/Guidelines.h"

#include "app/ProductInfo.h"
#include "gui/style/StyleScaling.h"
#include "view/CornerWidget.h"
#include "view/Decoration.h"
#include "view/FastViewport.h"
#include "view/GuideTool.h"
#include "view/ImageWindow.h"
#include "view/MouseInfoPanel.h"
#include "view/Ruler.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QWidget>

#include <cmath>

namespace Orvik::DataView {

namespace {

// One notice is shared by all Guidelines objects. As a local static it is built on first use,
// whatever the order in which other statics are set up.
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

Guidelines::Guidelines(ImageWindow* window) : window_(window)
{
    rulerStyle_ = DefaultRulerStyle();

    for (int pane = 0; pane < 2; ++pane) {
        gridDeco_[pane] = makeDecoration(2);
        gridDeco_[pane]->SetOpacity(0.8f);
        // The line sets are added with no points; the drawing methods work on these decorations
        // later.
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

    // Without a window the object is a plain model: no rulers, corner or pane connections exist,
    // which is why later methods test these pointers.
    if (window_) {
        vertical_ = new Ruler(Ruler::kVertical, this, window_);
        horizontal_ = new Ruler(Ruler::kHorizontal, this, window_);
        corner_ = new CornerWidget(this, window_);
        for (Ruler* r : {vertical_.data(), horizontal_.data()}) {
            r->SetWindow(window_);
            // The widgets stay hidden until PlaceRulers gives them a position.
            r->hide();
        }
        corner_->SetWindow(window_);
        corner_->hide();
        connectPane(0);
        if (window_->Viewport(1))
            connectPane(1);
    }
}

Guidelines::~Guidelines()
{
    // They know this object as their host: they go with it.
    delete readout_.data();
    // If the window has already destroyed one of these child widgets, its QPointer reads null and
    // the delete does nothing.
    delete corner_.data();
    delete horizontal_.data();
    delete vertical_.data();
    // The decorations are members and are freed after this body, so the panes have to let go of
    // them first.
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
    // The IsConnected tests let this run again for a pane that is already connected without adding
    // a decoration twice.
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
    // A second pane that was never connected has nothing to give back.
    if (pane == 1 && !secondPaneConnected_)
        return;
    GPU::FastViewport* v = window_ ? window_->Viewport(pane) : nullptr;
    if (!v)
        return;
    // Pane 0 may hold all four decorations in this list. For pane 1 the condition lets only its
    // own two grids through, since the guides and snap marker were never connected there.
    for (GPU::Decoration* d : {gridDeco_[pane].get(), pixelGridDeco_[pane].get(), guideDeco_.get(), snapMarker_.get()})
        if ((pane == 0 || d == gridDeco_[1].get() || d == pixelGridDeco_[1].get()) && v->IsConnected(d))
            v->DisconnectDecoration(d);
}

GPU::FastViewport* Guidelines::paneWithImage(int pane) const
{
    // The index is checked before the window is asked, so any other pane number gives null, as
    // does a pane without an image.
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
    // The argument may be the model's own list, as GetGuides hands out a reference. The copy is
    // then skipped, but the refresh still runs because the contents may have changed.
    if (&guides != &guides_)
        guides_ = guides;
    RefreshGuides(true);
}

void Guidelines::RefreshGuides(bool dropCache)
{
    if (dropCache)
        clipCache_ = DRect(0, 0, 0, 0);
    // Only pane 0 is drawn, because the guide decoration is connected to no other.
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
    // The tool is kept as a QPointer to QObject, which becomes null by itself when the tool is
    // destroyed.
    guideTool_ = tool;
}

GuideTool* Guidelines::GetGuideTool() const
{
    // The cast down is valid because SetGuideTool, which takes a GuideTool, is the only place that
    // fills the pointer.
    return static_cast<GuideTool*>(guideTool_.data());
}

GuideTool* Guidelines::ActiveGuideTool()
{
    GuideTool* tool = GetGuideTool();
    // CanEdit is asked at each call, so a tool that refuses edits for the moment, as GuideToolWS
    // does during a transaction, gives the rulers null.
    return guideCreation_ && tool && tool->CanEdit() ? tool : nullptr;
}

void Guidelines::SetOrigin(const IPoint& origin)
{
    if (origin.x == origin_.x && origin.y == origin_.y)
        return;
    origin_ = origin;
    repaintRulers(true);
    DrawGrid(0);
    DrawGrid(1);
}

void Guidelines::SetResolution(const DPoint& dpi)
{
    if (dpi.x == resolution_.x && dpi.y == resolution_.y)
        return;
    resolution_ = dpi;
    if (corner_)
        corner_->update();
    for (Ruler* r : {vertical_.data(), horizontal_.data()})
        if (r)
            r->SetDirty();
}

void Guidelines::SetRulerUnit(int unit)
{
    rulerStyle_.unit = unit;
    repaintRulers(true);
}

void Guidelines::repaintRulers(bool full)
{
    if (corner_)
        corner_->update();
    for (Ruler* r : {vertical_.data(), horizontal_.data()}) {
        if (!r)
            continue;
        // Marking a ruler dirty comes before its update request. SetPointerPosition requests the
        // update alone, since only the marker has moved.
        if (full)
            r->SetDirty();
        r->update();
    }
}

Ruler* Guidelines::HorizontalRuler() const
{
    return horizontal_.data();
}

Ruler* Guidelines::VerticalRuler() const
{
    return vertical_.data();
}

CornerWidget* Guidelines::Corner() const
{
    return corner_.data();
}

MouseInfoPanel* Guidelines::GetInfoPanel(bool create)
{
    // The readout is made on first demand. Should the window destroy it, the QPointer reads null
    // and the next call with create set makes a new one.
    if (!readout_ && create && window_)
        readout_ = new MouseInfoPanel(this, window_);
    return readout_.data();
}

int Guidelines::RulerThickness() const
{
    // The cast cuts off the fraction: a scale of 1.5 gives 19.5 and so 19 pixels.
    return int(13 * Style::scale());
}

IPoint Guidelines::PlaceRulers(const QRect& area)
{
    // It is all or nothing: if one of the three widgets is gone, the others are hidden too and the
    // view is not pushed.
    if (!rulersVisible_ || !corner_ || !horizontal_ || !vertical_) {
        for (QWidget* w : {static_cast<QWidget*>(corner_.data()), static_cast<QWidget*>(horizontal_.data()),
                           static_cast<QWidget*>(vertical_.data())})
            if (w)
                w->hide();
        return {};
    }
    const int c = RulerThickness();
    int left = area.left(), top = area.top();
    const int right = area.right(), bottom = area.bottom();
    // QRect built from two points includes both corners. With c = 13 and an area from (0,0) to
    // (199,99), the corner covers (0,0) to (11,11), the horizontal ruler (12,0) to (197,12) and
    // the vertical one (0,12) to (12,97). The result {13,13} starts the view just past them.
    corner_->setGeometry(QRect(QPoint(left, top), QPoint(left + c - 2, top + c - 2)));
    horizontal_->setGeometry(QRect(QPoint(left + c - 1, top), QPoint(right - 2, top + c - 1)));
    top += c;
    vertical_->setGeometry(QRect(QPoint(left, top - 1), QPoint(left + c - 1, bottom - 2)));
    left += c;
    for (QWidget* w : {static_cast<QWidget*>(corner_.data()), static_cast<QWidget*>(horizontal_.data()),
                       static_cast<QWidget*>(vertical_.data())}) {
        w->show();
        w->raise();
    }
    repaintRulers(true);
    // The rulers flag is false because they were repainted just above.
    Refresh(false, true, true, true);
    return {c, c};
}

void Guidelines::Retranslate()
{
    for (Ruler* r : {vertical_.data(), horizontal_.data()})
        if (r)
            r->RetranslateUnits();
}

void Guidelines::SetPointerPosition(const IPoint& global)
{
    for (Ruler* r : {vertical_.data(), horizontal_.data()}) {
        if (!r)
            continue;
        r->SetPointer(global);
        r->update();
    }
}

void Guidelines::SetSnapRects(const std::vector<DRect>& rects)
{
    if (&rects != &snapRects_)
        snapRects_ = rects;
}

void Guidelines::Refresh(bool rulers, bool grid, bool pixelGrid, bool guides)
{
    if (rulers)
        repaintRulers(true);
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
    // This runs even when there is no second pane, so the first one is redrawn in any case.
    Refresh(true, true, true, true);
}

// The mode's value is ignored; the call only serves to connect a second pane that may have
// appeared, and to refresh.
void Guidelines::SetSplitMode(int)
{
    AttachSecondPane();
}

} // namespace Orvik::DataView
