/*
 * Draws the axis of a gradient fill and a round handle per colour stop over an image view, and
 * keeps them in step with gradient_ and geometry_. A change comes in through OnContextChanged or
 * OnTopChanged, which call updateDecorations; it turns the axis ends into view coordinates, has
 * planDecorations work out the layout and writes the result into the decorations. rebuild prepares
 * the decorations, and setConnected puts them on the view or takes them off. Decorations have to
 * be off the view before they are destroyed.
 */
#include "panels/GradientController.h"

#include "gui/style/StyleScaling.h"
#include "gui/widgets/GradientContextUI.h"
#include "gui/widgets/GradientLibrary.h"
#include "panels/GradientTopPanel.h"
#include "storage/DataChannel.h"
#include "storage/PixelTransfer.h"
#include "view/Decoration.h"
#include "view/FastViewport.h"
#include "view/ImageWindow.h"

#include <cmath>

namespace Orvik::Document::Helpers {

namespace {

constexpr int kLineShape = 1;
constexpr int kPieShape = 2;
constexpr int kImageShape = 3;
constexpr double kFullTurn = 2 * M_PI;
// One bit per channel id: 2, 3 and 4 carry the grey picture and 13 its alpha. handleImage fills
// the same ids, so the two change together.
constexpr std::uint32_t kRGBA = (1u << 2) | (1u << 3) | (1u << 4) | (1u << 13);

// A handle picture: a white disc with a dark rim, side pixels square.
DataStorage::PixelPlane handleImage(int side)
{
    DataStorage::PixelPlane plane(DataStorage::ChannelSet(kRGBA), -1, ISize{side, side});
    std::vector<std::uint8_t> grey(std::size_t(side) * side), alpha(grey.size());
    // For side 8, c is 3.5 and r is 4: the corner pixel lies 4.95 away and stays transparent,
    // pixel (3, 0) at 3.54 is past r - 1.5 = 2.5 and becomes rim, and pixel (3, 3) at 0.71 is
    // white.
    const double c = (side - 1) / 2.0, r = side / 2.0;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double d = std::hypot(x - c, y - c);
            alpha[std::size_t(y) * side + x] = d <= r ? 255 : 0;
            grey[std::size_t(y) * side + x] = d >= r - 1.5 ? 40 : 255;
        }
    for (int id : {2, 3, 4})
        DataStorage::setData(*plane.getWritableChannel(id), plane.rect(), grey.data(), 0);
    DataStorage::setData(*plane.getWritableChannel(13), plane.rect(), alpha.data(), 0);
    return plane;
}

} // namespace

// Works in view units, so its limits do not depend on the zoom. With s = 1 and an axis from (0, 0)
// to (100, 0), reach is 10 and the line runs from (10, 0) to (90, 0). A stop at 0.25 gets its
// centre at (25, 0) and radius 6; the first and last stops get radius 8.
DecorationPlan planDecorations(const DPoint& a, const DPoint& b, const std::vector<float>& positions, double s)
{
    DecorationPlan plan;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double d2 = dx * dx + dy * dy;
    // Coinciding ends give no direction; the default plan returned here hides everything.
    if (d2 <= 1e-6)
        return plan;
    plan.shown = true;
    const double reach = 10 * s;
    // With ends closer than 20 * s the two shortened line ends would pass each other, so the line
    // keeps its full length and the handles are left out.
    if (d2 < (2 * reach) * (2 * reach)) {
        plan.lineFrom = a;
        plan.lineTo = b;
        return plan;
    }
    const double d = std::sqrt(d2);
    const double ux = dx / d * reach, uy = dy / d * reach;
    plan.lineFrom = DPoint{a.x + ux, a.y + uy};
    plan.lineTo = DPoint{b.x - ux, b.y - uy};
    plan.stopsShown = true;
    const std::size_t n = positions.size();
    for (std::size_t i = 0; i < n; ++i) {
        plan.centres.push_back(DPoint{a.x + dx * positions[i], a.y + dy * positions[i]});
        const bool end = i == 0 || i + 1 == n;
        plan.radii.push_back(end ? 6 * s + 2 : 6 * s);
    }
    return plan;
}

GradientController::GradientController(DataView::ImageWindow* window, QObject* parent)
    : QObject(parent), window_(window), line_(std::make_unique<GPU::Decoration>())
{
    const double s = Style::scale();
    innerHandle_ = handleImage(int(6 * s + 2));
    endHandle_ = handleImage(int(10 * s + 2));
    top_ = std::make_unique<GradientTopPanel>(gradient_, geometry_);
    connect(top_.get(), &GradientTopPanel::ParamsChanged, this, &GradientController::OnTopChanged);
    connect(top_.get(), &GradientTopPanel::EyedropperEnabled, this, &GradientController::EyedropperEnabled);
    connect(top_.get(), &GradientTopPanel::LibraryChanged, this, &GradientController::LibraryChanged);
    connect(top_.get(), &GradientTopPanel::GradientSelected, this, &GradientController::GradientSelected);
    // Uses the two pictures made above, so it has to follow them.
    rebuild(true);
}

GradientController::~GradientController()
{
    // The view was handed plain pointers, so they are withdrawn before the members free the
    // decorations. window_ is null if the window went first.
    setConnected(false);
}

void GradientController::setStopPopup(GUI::GradientContextUI* popup)
{
    popup_ = popup;
}

void GradientController::setConnected(bool on)
{
    GPU::FastViewport* view = window_ ? window_->MasterViewport() : nullptr;
    if (!view)
        return;
    for (GPU::Decoration* d : [this] {
             std::vector<GPU::Decoration*> all{line_.get()};
             for (const auto& s : stops_)
                 all.push_back(s.get());
             return all;
         }()) {
        // Asking IsConnected first makes repeated calls harmless.
        if (on && !view->IsConnected(d))
            view->ConnectDecoration(d);
        else if (!on && view->IsConnected(d))
            view->DisconnectDecoration(d);
    }
}

void GradientController::setActive(bool active)
{
    if (active == active_)
        return;
    // Set before updateDecorations, which returns at once while active_ is false.
    active_ = active;
    if (active) {
        // Comes before the update because rebuild reconnects the decorations only if it finds the
        // line connected.
        setConnected(true);
        updateDecorations(true);
    } else {
        line_->SetVisible(false);
        for (const auto& s : stops_)
            s->SetVisible(false);
        setConnected(false);
    }
}

void GradientController::rebuild(bool force)
{
    GPU::FastViewport* view = window_ ? window_->MasterViewport() : nullptr;
    // The line stands for the whole set, as setConnected treats line and stops together. All of
    // them leave the view first, because resizing stops_ can destroy some.
    const bool connected = view && view->IsConnected(line_.get());
    if (connected)
        setConnected(false);
    const double s = Style::scale();
    line_->Reset(2, 1.0f, false, 0);
    line_->SetColor(Qt::gray);
    line_->AddLine(0, 0, 0, 0, true, kLineShape);
    const std::size_t n = gradient_.stops.size();
    // Whether a slot is an end handle depends on the count, so a new count resets every slot:
    // going from 2 stops to 3 turns slot 1 from an end into an inner one. With an equal count and
    // no force, only the line is reset.
    if (stops_.size() != n || force) {
        stops_.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            if (!stops_[i])
                stops_[i] = std::make_unique<GPU::Decoration>();
            GPU::Decoration& d = *stops_[i];
            const bool end = i == 0 || i + 1 == n;
            d.Reset(2, 1.0f, false, 0);
            d.SetColor(Qt::gray);
            d.AddPie(DPoint{0, 0}, end ? 6 * s + 2 : 6 * s, 1.0, 0.0, kFullTurn, true, true, kPieShape);
            const DataStorage::PixelPlane& picture = end ? endHandle_ : innerHandle_;
            const IRect rect = picture.rect();
            const double half = (end ? 10 * s + 2 : 6 * s + 2) / 2.0;
            d.AddImage(picture, rect, DPoint{half, half}, true, kImageShape);
        }
    }
    if (connected)
        setConnected(true);
}

void GradientController::updateDecorations(bool force)
{
    if (!window_ || !active_)
        return;
    if (force || stops_.size() != gradient_.stops.size())
        rebuild(false);
    GPU::FastViewport* view = window_->MasterViewport();
    if (!view)
        return;
    DPoint a{geometry_.startX, geometry_.startY}, b{geometry_.endX, geometry_.endY};
    // Swapping the ends puts position 0 on the geometry's end point, so the stops keep their own
    // positions.
    if (geometry_.reverse)
        std::swap(a, b);
    a = view->ImageToView(a);
    b = view->ImageToView(b);
    std::vector<float> positions;
    for (const auto& stop : gradient_.stops)
        positions.push_back(stop.position);
    const DecorationPlan plan = planDecorations(a, b, positions, Style::scale());
    if (!plan.shown) {
        line_->SetVisible(false);
        for (const auto& s : stops_)
            s->SetVisible(false);
        return;
    }
    line_->MarkChanged();
    line_->UpdateLine(kLineShape, plan.lineFrom.x, plan.lineFrom.y, plan.lineTo.x, plan.lineTo.y);
    for (std::size_t i = 0; i < stops_.size(); ++i) {
        GPU::Decoration& d = *stops_[i];
        if (!plan.stopsShown || i >= plan.centres.size()) {
            d.SetVisible(false);
            continue;
        }
        d.MarkChanged();
        d.UpdatePie(kPieShape, DPoint{0, 0}, plan.radii[i], 1.0, 0.0, kFullTurn, true);
        d.SetShapeColor(kPieShape, gradient_.stops[i].color.toQColor());
        // The pie is centred on (0, 0), so the translation alone puts it in place.
        d.SetTransform(DAffineTransform::translation(plan.centres[i].x, plan.centres[i].y));
        d.SetVisible(true);
        d.Update();
    }
    line_->SetVisible(true);
    line_->Update();
}

void GradientController::OnContextChanged()
{
    if (!popup_)
        return;
    // setCurrentStop stores any index, so the range is tested here. An edited position can break
    // the order of the stops, so current_ takes the index sortStop returns.
    if (current_ >= 0 && current_ < int(gradient_.stops.size())) {
        gradient_.stops[std::size_t(current_)] = popup_->stop;
        current_ = gradient_.sortStop(current_);
    }
    updateDecorations(false);
    emit ParamsChanged();
    // PropertyUpdated blocks the signals of the widgets it sets.
    top_->PropertyUpdated();
}

void GradientController::OnTopChanged()
{
    // The bar holds references to gradient_ and geometry_, so there is nothing to copy back here.
    updateDecorations(stops_.size() != gradient_.stops.size());
    emit ParamsChanged();
}

void GradientController::StopPopupForm(int)
{
    if (popup_)
        emit EyedropperEnabled(false, 0);
}

void GradientController::OnLibraryItemSelected(int id)
{
    if (top_ && top_->widgets().library)
        top_->widgets().library->OnGradientSelected(id);
}

} // namespace Orvik::Document::Helpers
