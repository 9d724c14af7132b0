#pragma once
// The click handling of the polygon (polylines) tool and the guard that
// ignores presses just after a hand-over, kept apart from the widget
// events so they can be driven directly.

#include "tools/selection/ShapeGeometry.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Orvik {

// A click closer than this to a vertex, in view pixels, is on it.
constexpr double kVertexHitViewDistance = 5.0;

struct PolylineBuilder {
    enum Result {
        Started,   // first vertex placed
        Added,     // a vertex appended
        Ignored,   // on the last vertex
        Closed,    // on the first vertex with 3 or more vertices: handed over
        TooFew,    // on the first vertex with fewer than 3: nothing happens
    };

    std::vector<DPoint> vertices;
    DPoint lastVertex;
    bool closeRequested = false; // set by a double click

    // A left-button release at pos (image coordinates). Closed moves the
    // vertices into handOver and empties the builder.
    Result release(const DPoint& pos, const ShapeViewMap& map, bool shift, std::vector<DPoint>& handOver);
    void reset();
};

// Presses within 500 ms of construction or of the last hand-over are
// ignored (a double click that closed a polygon must not start the next
// one). The clock is a steady millisecond count, injectable for tests.
class HandOverGuard {
public:
    static constexpr std::int64_t kGuardMs = 500;
    using Clock = std::function<std::int64_t()>;

    explicit HandOverGuard(Clock clock = steadyMilliseconds);
    void mark() { m_last = m_clock(); }
    bool blocksPress() const { return m_clock() - m_last < kGuardMs; }

    static std::int64_t steadyMilliseconds();

private:
    Clock m_clock;
    std::int64_t m_last = 0;
};

} // namespace Orvik
