/*
 * Turns button releases into polygon vertices until one lands on the first vertex and the list is
 * handed over; the last vertex kept between calls anchors the Shift constraint and the
 * repeat-click test.
 */
#include "tools/selection/PolylineBuilder.h"

#include <chrono>
#include <cmath>
#include <utility>

namespace Orvik {

namespace {

// Measured in view pixels so the hit tolerance looks the same at any zoom: at scale 4, 5 view
// pixels are 1.25 image pixels.
double viewDistance(const DPoint& a, const DPoint& b, const ShapeViewMap& map)
{
    const DPoint va = map.toView(a), vb = map.toView(b);
    return std::hypot(va.x - vb.x, va.y - vb.y);
}

} // namespace

PolylineBuilder::Result PolylineBuilder::release(const DPoint& pos, const ShapeViewMap& map, bool shift,
                                                 std::vector<DPoint>& handOver)
{
    if (vertices.empty()) {
        closeRequested = false;
        lastVertex = pos;
        vertices.push_back(pos);
        return Started;
    }
    DPoint c = shift ? constrainSegment(lastVertex, pos) : pos;
    // The request is cleared before the vertices are counted, so a double click with fewer than
    // three uses it up and returns TooFew.
    if (closeRequested) {
        c = vertices.front();
        closeRequested = false;
    }
    if (viewDistance(c, vertices.front(), map) < kVertexHitViewDistance) {
        if (vertices.size() < 3)
            return TooFew;
        handOver = std::move(vertices);
        reset();
        return Closed;
    }
    if (viewDistance(c, lastVertex, map) < kVertexHitViewDistance)
        return Ignored;
    vertices.push_back(c);
    lastVertex = c;
    return Added;
}

void PolylineBuilder::reset()
{
    vertices.clear();
    lastVertex = DPoint();
    closeRequested = false;
}

HandOverGuard::HandOverGuard(Clock clock) : m_clock(std::move(clock)) { mark(); }

std::int64_t HandOverGuard::steadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace Orvik
