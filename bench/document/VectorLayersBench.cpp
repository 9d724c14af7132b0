// A 2,000-node curved closed path (cubic segments around a wavy circle)
// drawn into 2048 x 2048 pixels on one thread (run with
// ORVIK_OVERRIDE_THREADS=1): a shapes layer filled and stroked into its
// 8-bit RGBA plane, and the same path as a document path's 8-bit coverage
// mask. Beside cairo filling and stroking it on an ARGB32 surface and
// filling it on an A8 surface, and a memcpy of the plane's bytes.

#include "document/DocPath.h"
#include "document/layers/ShapesLayer.h"
#include "storage/BufferMgr.h"
#include "storage/PixelPlane.h"
#include "storage/VPath.h"

#include "support/MemcpyBaseline.h"
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <vector>

using namespace Orvik;

namespace {

// Times the drawing of one wavy closed outline by the program's own vector code and by cairo.
// curvePoints computes the geometry for both sides: benchPaths turns it into the path used by the
// shapes layer and the document path, and cairoPath replays it into a cairo context. Colour,
// stroke width and join are set to the same values on both sides so that the timings can be
// compared. Objects and surfaces are made once, outside the loops.
constexpr int kSide = 2048;
constexpr int kCubics = 667; // three nodes each: 2,001 nodes

struct Node {
    double x, y;
};

// The control and end points of every cubic, after the start point.
std::vector<Node> curvePoints(Node& start)
{
    auto at = [](double t) {
        // The radius swings between 820 and 940, with 37 waves around the circle. About the centre
        // 1024 the curve therefore stays between 84 and 1964, inside the 2048-pixel square.
        const double r = 880 + 60 * std::sin(t * 37);
        return Node{1024 + r * std::cos(t), 1024 + r * std::sin(t)};
    };
    std::vector<Node> out;
    const double step = 2 * M_PI / kCubics;
    start = at(0);
    // Each segment adds two control points and an end point, all taken from the wave at thirds of
    // the step. The last end point lies at a full turn, so it meets start up to rounding.
    for (int i = 0; i < kCubics; ++i) {
        const double t = i * step;
        out.push_back(at(t + step / 3));
        out.push_back(at(t + 2 * step / 3));
        out.push_back(at(t + step));
    }
    return out;
}

SharedPtr<DataStorage::VPaths> benchPaths()
{
    Node s;
    const std::vector<Node> pts = curvePoints(s);
    auto paths = SharedPtr<DataStorage::VPaths>::make();
    auto p = DataStorage::VPaths::PathPtr::make();
    p.data()->moveTo(s.x, s.y);
    // Takes the points in threes; the test on i + 2 keeps the last group within the vector.
    for (std::size_t i = 0; i + 2 < pts.size(); i += 3)
        p.data()->cubicTo({pts[i].x, pts[i].y}, {pts[i + 1].x, pts[i + 1].y}, {pts[i + 2].x, pts[i + 2].y});
    paths.data()->paths().push_back(p);
    // Normalised, as the layer keeps them.
    const DRect box = paths->boundingRect(true);
    // Moves the top left of the bounds to the origin. The position of 80, 80 set by the benchmarks
    // then places the shape in the canvas, with its far edge near 1960.
    paths.data()->translate(DPoint{-box.left, -box.top});
    return paths;
}

void BM_ShapesFillAndStroke(benchmark::State& state)
{
    Document::ShapesLayer::sDataHolder d;
    d.paths = benchPaths();
    d.position = DPoint{80, 80};
    d.fill.color = DataStorage::ColorExchange(QColor(30, 120, 200));
    d.stroke.mode = 1;
    d.stroke.width = 3;
    d.stroke.join = Qt::RoundJoin;
    DataStorage::BufferMgr buffers;
    // The first render is left out of the timing, so one-time allocation does not count.
    d.Render(ISize{kSide, kSide}, &buffers, nullptr);
    for (auto _ : state) {
        d.Render(ISize{kSide, kSide}, &buffers, nullptr);
        benchmark::DoNotOptimize(d.plane.get());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kSide * kSide * 4);
}

void BM_DocPathMask(benchmark::State& state)
{
    Document::DocPath::sDataHolder d;
    d.paths = benchPaths();
    d.position = DPoint{80, 80};
    d.UpdateMask();
    for (auto _ : state) {
        d.UpdateMask();
        benchmark::DoNotOptimize(d.mask.get());
    }
    // One byte per pixel, the same count as in BM_CairoFillA8.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kSide * kSide);
}

void cairoPath(cairo_t* cr)
{
    Node s;
    const std::vector<Node> pts = curvePoints(s);
    cairo_move_to(cr, s.x, s.y);
    for (std::size_t i = 0; i + 2 < pts.size(); i += 3)
        cairo_curve_to(cr, pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, pts[i + 2].x, pts[i + 2].y);
    // Closing joins the stroke at the start point instead of leaving two line ends there.
    cairo_close_path(cr);
}

void BM_CairoFillAndStrokeARGB32(benchmark::State& state)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
    cairo_t* cr = cairo_create(surface);
    for (auto _ : state) {
        // Wipes the last run to transparent, then returns to normal compositing for the new one.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        // Builds the path inside the timed part, including the sines and cosines for its 2002
        // points. In the shapes and mask benchmarks the points are computed before the loop.
        cairoPath(cr);
        cairo_set_source_rgb(cr, 30 / 255.0, 120 / 255.0, 200 / 255.0);
        // Keeps the path for the stroke. cairo_stroke then consumes it, so the next iteration
        // starts with an empty path.
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 3);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_stroke(cr);
        // cairo requires a flush before the pixel data is read directly.
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kSide * kSide * 4);
}

void BM_CairoFillA8(benchmark::State& state)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kSide, kSide);
    cairo_t* cr = cairo_create(surface);
    for (auto _ : state) {
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairoPath(cr);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        // Plain fill clears the path afterwards, which is enough here as no stroke follows.
        cairo_fill(cr);
        cairo_surface_flush(surface);
        benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kSide * kSide);
}

void BM_memcpyVectorPlane(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, std::size_t(kSide) * kSide * 4);
}

} // namespace

// No real-time option is set, so these rates rest on the CPU time of the main thread, which suits
// a run on one thread.
BENCHMARK(BM_ShapesFillAndStroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DocPathMask)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoFillAndStrokeARGB32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoFillA8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_memcpyVectorPlane)->Unit(benchmark::kMillisecond);
