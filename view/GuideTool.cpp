#include "view/GuideTool.h"

#include "view/Guidelines.h"
#include "view/ImageWindow.h"

#include <cmath>

namespace Orvik::DataView {

namespace {

// How far from a guide, in view pixels, the cursor still hits it.
constexpr double kHitDistance = 3.0;

} // namespace

GuideTool::GuideTool(bool createFromRuler) : createFromRuler_(createFromRuler) {}

GuideTool::~GuideTool() = default;

void GuideTool::SetGuideWindow(ImageWindow* window)
{
    guideWindow_ = window;
    hovered_ = -1;
}

ImageWindow* GuideTool::GuideWindow() const
{
    return guideWindow_.data();
}

Guidelines* GuideTool::WindowGuidelines() const
{
    ImageWindow* window = GuideWindow();
    return window ? window->GetGuidelines() : nullptr;
}

int GuideTool::GuideAt(const IPoint& viewPoint) const
{
    ImageWindow* window = GuideWindow();
    Guidelines* guides = window ? window->GetGuidelines() : nullptr;
    if (!guides)
        return -1;
    const DPoint p{double(viewPoint.x), double(viewPoint.y)};
    const std::vector<GuidePosition>& list = guides->GetGuides();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const GuidePosition& g = list[i];
        const double a = double(g.angle) * M_PI / 180.0;
        // The guide through its point and a second one along it, in the view.
        const DPoint p0 = window->ImageToView({g.x, g.y});
        const DPoint p1 = window->ImageToView({g.x + std::cos(a), g.y + std::sin(a)});
        const double dx = p1.x - p0.x, dy = p1.y - p0.y;
        const double len = std::hypot(dx, dy);
        if (!(len > 1e-9))
            continue;
        const double distance = std::fabs((p.x - p0.x) * dy - (p.y - p0.y) * dx) / len;
        if (distance <= kHitDistance)
            return int(i);
    }
    return -1;
}

void GuideTool::UpdateCursor(int) {}

void GuideTool::mousePressEvent(const IPoint& position, std::uint32_t, std::uint32_t, int, bool* handled, int,
                                const PenState*)
{
    hovered_ = GuideAt(position);
    if (handled)
        *handled = false;
}

void GuideTool::mouseMoveEvent(const IPoint& position, std::uint32_t, std::uint32_t, bool* handled, int,
                               const PenState*)
{
    hovered_ = GuideAt(position);
    if (handled)
        *handled = false;
}

} // namespace Orvik::DataView
