#include "document/PathOverlay.h"

#include "storage/VPath.h"
#include "storage/VPaths.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace Orvik::Document {

using DataStorage::VPath;
using DataStorage::VPaths;

namespace {

bool isIdentity(const Matrix3x3& m)
{
    return m.isTranslation() && m(2, 0) == 0 && m(2, 1) == 0;
}

bool contains(const std::vector<std::int32_t>& set, std::int32_t v)
{
    return std::find(set.begin(), set.end(), v) != set.end();
}

bool isControlNode(const std::vector<VPath::Node>& nodes, std::size_t i)
{
    return nodes[i].type == VPath::CurveTo || (nodes[i].type == VPath::CurveToData && i > 0 && nodes[i - 1].type == VPath::CurveTo);
}

} // namespace

PathOverlay::PathOverlay(std::unique_ptr<OverlayDecoration> outline, std::unique_ptr<OverlayDecoration> markers)
    : outline_(std::move(outline)), markers_(std::move(markers))
{
    for (OverlayDecoration* d : {outline_.get(), markers_.get()}) {
        d->Reset(2, 1, 0, 3);
        d->Update();
    }
    outline_->SetPathShape(1, nullptr, colour_);
}

PathOverlay::~PathOverlay()
{
    markers_.reset();
    outline_.reset();
}

void PathOverlay::SetPaths(const PathsPtr& paths, const PointSelection& selection,
                           const std::optional<Matrix3x3>& transform, bool markersOnly)
{
    if (paths != paths_) {
        paths_ = paths;
        markersOnly = false;
    }
    if (&selection != &selection_)
        selection_ = selection;
    redraw(transform, markersOnly);
}

void PathOverlay::SetTransform(const Matrix3x3& transform, bool markersOnly)
{
    outline_->SetTransform(transform);
    redraw(transform, markersOnly);
}

void PathOverlay::Rescale(double scale)
{
    if (std::fabs(scale - scale_) <= 1e-6)
        return;
    scale_ = scale;
    if (markers_->IsVisible())
        redraw(outline_->GetTransform(), true);
}

void PathOverlay::AttachToViewport(OverlayViewport& viewport, double styleScale)
{
    if (std::fabs(scale_) <= 1e-6)
        Rescale(styleScale);
    viewport.ConnectDecoration(outline_.get());
    viewport.ConnectDecoration(markers_.get());
}

void PathOverlay::DetachFromViewport(OverlayViewport& viewport)
{
    viewport.DisconnectDecoration(outline_.get());
    viewport.DisconnectDecoration(markers_.get());
}

void PathOverlay::redraw(const std::optional<Matrix3x3>& transform, bool markersOnly)
{
    if (paths_ && !markersOnly) {
        outline_->SetPathShape(1, paths_.get(), colour_);
        outline_->Update();
        outline_->SetVisible(true);
    }
    if (outline_->IsVisible() && transform)
        outline_->SetTransform(*transform);
    int drawn = markerCount_;
    if (showMarkers_ && transform) {
        const double size = 7.0 * scale_;
        int shapeId = 1;
        const int previous = markerCount_;
        markerCount_ = 0;
        if (paths_ && !selection_.empty()) {
            const auto& list = paths_->paths();
            if (selection_.begin()->first == -1) {
                for (const auto& p : list)
                    if (p)
                        drawMarkers(*p, selection_.begin()->second, *transform, size, shapeId);
            } else {
                for (const auto& [index, nodes] : selection_)
                    if (index >= 0 && index < int(list.size()) && list[std::size_t(index)])
                        drawMarkers(*list[std::size_t(index)], nodes, *transform, size, shapeId);
            }
        }
        // Surplus shapes of the last drawing are hidden, not deleted.
        for (int k = markerCount_; k < previous; ++k) {
            markers_->SetAreaShape(2 * k + 1, DRect{0, 0, -1, -1}, Qt::white, true);
            markers_->SetAreaShape(2 * k + 2, DRect{0, 0, -1, -1}, Qt::black, false);
        }
        markers_->Update();
        drawn = markerCount_;
    }
    if (paths_) {
        markers_->SetVisible(showMarkers_ && drawn > 0);
    } else {
        if (outline_->IsVisible()) {
            outline_->SetPathShape(1, nullptr, colour_);
            outline_->SetVisible(false);
        }
        markers_->SetVisible(false);
    }
}

void PathOverlay::drawMarkers(const VPath& path, const std::vector<std::int32_t>& nodes,
                              const Matrix3x3& transform, double size, int& shapeId)
{
    const bool all = contains(nodes, -1);
    for (int index : AnchorIndices(path)) {
        const bool selected = all || contains(nodes, index);
        const DPoint p = transform.map(path.nodes()[std::size_t(index)].point());
        const double x = p.x - size / 2, y = p.y - size / 2;
        markers_->SetAreaShape(shapeId++, DRect{x + 1, y + 1, x + size - 2, y + size - 2},
                               selected ? colour_ : QColor(Qt::white), true);
        markers_->SetAreaShape(shapeId++, DRect{x, y, x + size - 1, y + size - 1},
                               selected ? colour_ : QColor(Qt::black), false);
        ++markerCount_;
    }
}

void PathOverlay::SelectPoint(PointSelection& selection, int pathIndex, int nodeIndex, bool replace)
{
    if (replace) {
        selection.clear();
        selection[pathIndex] = {nodeIndex};
        return;
    }
    if (!selection.empty() && selection.count(-1))
        return;
    auto& set = selection[pathIndex];
    if (!set.empty() && contains(set, -1))
        return;
    if (!contains(set, nodeIndex)) {
        set.insert(std::lower_bound(set.begin(), set.end(), nodeIndex), nodeIndex);
    }
}

bool PathOverlay::IsSelectionValid(const PointSelection& selection, const VPaths* paths, bool anchorsOnly)
{
    if (selection.empty())
        return true;
    const auto& first = *selection.begin();
    if (first.first == -1 && (first.second.empty() || first.second.front() == -1))
        return true;
    const int count = paths ? int(paths->paths().size()) : 0;
    for (const auto& [index, nodes] : selection) {
        if (index < 0 || index >= count || !paths->paths()[std::size_t(index)])
            return false;
        const auto& list = paths->paths()[std::size_t(index)]->nodes();
        for (int n : nodes) {
            if (n < 0)
                continue;
            if (n >= int(list.size()) || (anchorsOnly && isControlNode(list, std::size_t(n))))
                return false;
        }
    }
    return true;
}

std::vector<int> PathOverlay::AnchorIndices(const VPath& path)
{
    std::vector<int> out;
    const auto& nodes = path.nodes();
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (!isControlNode(nodes, i))
            out.push_back(int(i));
    return out;
}

QPainterPath TransformPainterPath(const QPainterPath& path, const Matrix3x3& m)
{
    if (isIdentity(m))
        return path;
    if (m.isTranslation())
        return path.translated(m(2, 0), m(2, 1));
    QPainterPath out;
    auto map = [&m](const QPainterPath::Element& e) {
        const DPoint p = m.map(DPoint{e.x, e.y});
        return QPointF(p.x, p.y);
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        if (e.isMoveTo()) {
            out.moveTo(map(e));
        } else if (e.isLineTo()) {
            out.lineTo(map(e));
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            out.cubicTo(map(e), map(path.elementAt(i + 1)), map(path.elementAt(i + 2)));
            i += 2;
        }
    }
    return out;
}

} // namespace Orvik::Document
