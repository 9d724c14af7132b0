// Saving as SVG. A 24 MP 8-bit RGBA raster layer (6000 x 4000) saved as a
// document (preparation and Save, the picture embedded as base64 PNG)
// beside our own PNG Save of the same plane and cairo's SVG surface painting
// the same image, with a memcpy of the plane's bytes; "bytes_out" is the
// file size. Then 10,000 shapes layers (rectangles, ellipses, polygons and
// curves, filled and stroked) saved beside cairo's SVG surface filling and
// stroking the same paths, with a memcpy of the written bytes.

// Before Qt: glib names a member "signals", which Qt defines as a macro.
#include <cairo-svg.h>
#include <cairo.h>

#include "document/DocumentData.h"
#include "document/RasterLayer.h"
#include "document/blending/LayerCombiner.h"
#include "document/layers/ShapesLayer.h"
#include "fileformats/DocumentList.h"
#include "fileformats/options/FileSaveOptions.h"
#include "fileformats/png/FileFormatPNG.h"
#include "fileformats/svg/FileFormatSVG.h"
#include "fileformats/svg/SvgSave.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/VPaths.h"

#include "support/MemcpyBaseline.h"
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QCoreApplication>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

using namespace Orvik::Document;
using namespace Orvik::Document::FileFormat;
using Orvik::DataStorage::PixelPlane;

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kShapes = 10000;

// Made on the first call and shared by later calls, since Qt allows one application object per
// process. Benchmarks that go through our own save code call this before their timed loop.
QCoreApplication& saveBenchApplication()
{
    // QCoreApplication takes argc by reference and keeps using it and argv, so both must live as
    // long as the application; as plain locals they would dangle once this function returns.
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// A photograph-like plane: smooth ramps with some texture, so that deflate
// works as on real pictures.
std::uint8_t sample(int x, int y, int c)
{
    // The ramp wraps at 256, and the multiplication, done in unsigned 32-bit arithmetic, leaves
    // its top three bits as a texture of 0 to 7. For x = 100, y = 50, c = 0 the ramp is 400 / 7 =
    // 57 and the texture 2, giving 59.
    const int v = (x * (3 + c) + y * (2 + c)) / 7 + ((x * 131 + y * 71 + c * 29) * 2654435761u >> 29);
    return std::uint8_t(v & 255);
}

// Built once, so that the SVG, PNG and cairo benchmarks save identical pixels and the time to
// generate them stays out of their loops.
const PixelPlane& rasterPlane()
{
    static const PixelPlane plane = [] {
        // The mask 0x201C has bits 2, 3, 4 and 13 set, the same channel numbers as in ids below;
        // the two must be changed together.
        PixelPlane p(Orvik::DataStorage::ChannelSet(0x201C), -1, {kWidth, kHeight});
        std::vector<std::uint8_t> row(kWidth);
        const int ids[4] = {2, 3, 4, 13};
        for (int c = 0; c < 4; ++c)
            for (int y = 0; y < kHeight; ++y) {
                // Channel 13 falls by one every 64 pixels along the diagonal and starts again
                // after 2048, so it stays within 224 to 255: x + y = 640 gives 255 - 10 = 245. The
                // other three channels take the ramp.
                for (int x = 0; x < kWidth; ++x)
                    row[std::size_t(x)] = c == 3 ? std::uint8_t(255 - ((x + y) >> 6 & 31)) : sample(x, y, c);
                Orvik::DataStorage::setData(*p.getWritableChannel(ids[c]), {0, y, kWidth, y + 1}, row.data(), 0);
            }
        return p;
    }();
    return plane;
}

// The document's channels, element type and size are set before fill runs, so the callback adds
// its layers to a configured document. The list that comes back holds this one document as its
// snapshot, with an empty name.
DocumentList documentOf(const std::function<void(DocumentData&)>& fill, int w, int h)
{
    DocumentData::ptr_t document(new DocumentData);
    DocumentData* doc = document.data();
    doc->SetChannels(Orvik::DataStorage::ChannelSet(0x201C));
    doc->SetElementType(-1);
    doc->SetSize(w, h);
    fill(*doc);
    DocumentList list;
    list.snapshots.documents.push_back({UndoTreeDocument::ptr_t(doc), QString()});
    return list;
}

// Takes over a layer fresh from new: the smart pointer made here owns it, so callers must not
// delete it. The combiner is set before the layer joins the document.
void addLayer(DocumentData& doc, Layer* layer)
{
    layer->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
    Layer::ptr_t p(layer);
    doc.AddLayer(p, 0, 0, 1);
}

// The layer gets its own PixelPlane object made from the shared plane. The list is static, so the
// document is built on first use and saved again by later iterations.
const DocumentList& rasterDocument()
{
    static const DocumentList list = documentOf(
        [](DocumentData& d) {
            auto* r = new RasterLayer;
            r->SetPixels(PlanePtr(new PixelPlane(rasterPlane())));
            addLayer(d, r);
        },
        kWidth, kHeight);
    return list;
}

// One complete save: fresh format and options, then preparation, then Save, all of which falls
// into the time when called from a benchmark loop. Output goes to a growing memory buffer, so no
// disk is involved, and the return value is the file size.
std::int64_t saveSvg(const DocumentList& list)
{
    FileFormatSVG format;
    SaveOptionsRef request = format.CreateSaveOptions(2, -1, {kWidth, kHeight}, 0, 0, QString());
    format.PrepareSaveFromDocument(request.data(), list, PixelPlane());
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    request.data()->m_pDevice = &out;
    // A failed save ends the run with an exception, so a partial file cannot pass for a fast
    // result.
    if (!format.Save(request.data(), nullptr))
        throw std::runtime_error("SVG save failed");
    return out.size();
}

// The shapes: a rectangle, an ellipse, a polygon or a curved path, 40 px
// across, filled with a colour and stroked.
struct BenchShape {
    double x, y;
    int kind;
    QColor fill;
};

// The list depends on the index alone, so our document and cairo's loop get the same shapes. The
// remainder of 1960 plus a width of 40 keeps the outline points below 2000, the canvas side. Shape
// 5 is an ellipse at (185.5, 265.25) with colour 0x009AAB, from 5 * 7919 = 39595.
std::vector<BenchShape> benchShapes()
{
    std::vector<BenchShape> shapes;
    for (int i = 0; i < kShapes; ++i)
        shapes.push_back({double((i * 37) % 1960) + 0.5, double((i * 53) % 1960) + 0.25, i % 4,
                          QColor::fromRgb(QRgb(0xFF000000u | ((i * 7919u) & 0xFFFFFFu)))});
    return shapes;
}

// The outline as moves, lines and cubic segments (control, control, end).
struct PathSink {
    // Callbacks let one outline feed both a VPath and a cairo context. In cairo's benchmark these
    // calls are part of the timed loop, while our paths are built beforehand with the document.
    std::function<void(double, double)> move, line;
    std::function<void(double, double, double, double, double, double)> cubic;
};

void tracePath(const BenchShape& s, const PathSink& out)
{
    const double k = 0.5522847498307932, x = s.x, y = s.y;
    switch (s.kind) {
    case 0:
        // The comma operator keeps the calls in order from left to right. The outline returns to
        // its start with a line, as the sink has no close operation.
        out.move(x, y), out.line(x + 40, y), out.line(x + 40, y + 30), out.line(x, y + 30), out.line(x, y);
        break;
    case 1: {
        const double cx = x + 20, cy = y + 15, rx = 20, ry = 15;
        out.move(cx + rx, cy);
        // Offsets from the centre for four quarter arcs, each starting where the one before ended.
        // A control point lies k of a radius along the tangent from its end point, the usual cubic
        // approximation of an ellipse. For shape 5 the centre is (205.5, 280.25), and the first
        // arc runs from (225.5, 280.25) to (205.5, 295.25).
        const double q[4][6] = {{rx, k * ry, k * rx, ry, 0, ry},
                                {-k * rx, ry, -rx, k * ry, -rx, 0},
                                {-rx, -k * ry, -k * rx, -ry, 0, -ry},
                                {k * rx, -ry, rx, -k * ry, rx, 0}};
        for (const auto& g : q)
            out.cubic(cx + g[0], cy + g[1], cx + g[2], cy + g[3], cx + g[4], cy + g[5]);
        break;
    }
    case 2:
        out.move(x, y), out.line(x + 40, y + 10), out.line(x + 30, y + 40), out.line(x + 5, y + 30), out.line(x, y);
        break;
    default:
        // This outline ends at (x, y + 20) without returning to its start: cairo closes it
        // implicitly when filling, but its stroke leaves the last side open.
        out.move(x, y), out.line(x + 40, y), out.cubic(x + 40, y + 20, x + 30, y + 40, x + 20, y + 40);
        out.line(x, y + 20);
        break;
    }
}

const DocumentList& shapesDocument()
{
    static const DocumentList list = documentOf(
        [](DocumentData& d) {
            int index = 0;
            for (const BenchShape& s : benchShapes()) {
                auto* layer = new ShapesLayer;
                // detach gives the layer's shape data in writable form; the paths, fill and stroke
                // below are written through it.
                ShapesLayer::sDataHolder* h = layer->shapeData.detach();
                Orvik::SharedPtr<Orvik::DataStorage::VPaths> paths(new Orvik::DataStorage::VPaths);
                // The callbacks write through this bare pointer, which is handed to a PathPtr once
                // the outline is complete.
                auto* p = new Orvik::DataStorage::VPath;
                tracePath(s, {[p](double px, double py) { p->moveTo(px, py); },
                              [p](double px, double py) { p->lineTo(px, py); },
                              [p](double x1, double y1, double x2, double y2, double x3, double y3) {
                                  p->cubicTo({x1, y1}, {x2, y2}, {x3, y3});
                              }});
                paths.detach()->paths().push_back(Orvik::DataStorage::VPaths::PathPtr(p));
                h->paths = paths;
                h->fill.color = Orvik::DataStorage::ColorExchange(s.fill);
                // Width 2 and round joins match the settings of cairo's context in
                // BM_SvgSaveShapesCairo; change both together or the two no longer draw the same
                // thing.
                h->stroke.mode = 1;
                h->stroke.width = 2;
                h->stroke.join = Qt::RoundJoin;
                layer->SetName(QStringLiteral("Shape %1").arg(++index));
                addLayer(d, layer);
            }
        },
        2000, 2000);
    return list;
}

// Adds up the chunk lengths and drops the data, so closure must point to a 64-bit counter.
// Returning success lets cairo go on writing.
cairo_status_t countingWrite(void* closure, const unsigned char*, unsigned int length)
{
    *static_cast<std::int64_t*>(closure) += length;
    return CAIRO_STATUS_SUCCESS;
}

void BM_SvgSaveRasterMemcpy(benchmark::State& state)
{
    // Widened before multiplying; the result is 6000 * 4000 * 4 = 96,000,000 bytes.
    Orvik::Bench::memcpyBaseline(state, std::size_t(kWidth) * kHeight * 4);
}
BENCHMARK(BM_SvgSaveRasterMemcpy)->Unit(benchmark::kMillisecond);

// The list is passed in ready-made, so building it comes before the timing. The counter reports
// the size from the last iteration.
void saveLoop(benchmark::State& state, const DocumentList& list)
{
    std::int64_t bytes = 0;
    for (auto _ : state)
        bytes = saveSvg(list);
    state.counters["bytes_out"] = double(bytes);
}

void BM_SvgSaveRaster(benchmark::State& state)
{
    saveBenchApplication();
    saveLoop(state, rasterDocument());
}
BENCHMARK(BM_SvgSaveRaster)->Unit(benchmark::kMillisecond);

void BM_SvgSaveRasterOurPng(benchmark::State& state)
{
    saveBenchApplication();
    const PixelPlane& plane = rasterPlane();
    FileFormatPNG png;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        // Options are made anew in each iteration and belong to o; the pointer below is a view of
        // them that ends with the iteration.
        SaveOptionsRef o = png.CreateSaveOptions(2, -1, plane.size(), FeatureAlpha, 0, QString());
        auto* options = dynamic_cast<FileSaveOptionsPNG*>(o.data());
        options->m_Interlaced = false;
        options->m_Resolution = false;
        options->m_Compression = 6;
        options->setUsedAlpha(true);
        options->m_Plane = plane;
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        options->m_pDevice = &out;
        if (!png.Save(options, nullptr))
            throw std::runtime_error("PNG save failed");
        bytes = out.size();
    }
    state.counters["bytes_out"] = double(bytes);
}
BENCHMARK(BM_SvgSaveRasterOurPng)->Unit(benchmark::kMillisecond);

void BM_SvgSaveRasterCairo(benchmark::State& state)
{
    const PixelPlane& plane = rasterPlane();
    // Premultiplied ARGB32, as cairo holds images.
    static std::vector<std::uint32_t> argb = [&] {
        // The four channels are first unpacked into byte planes of their own, then merged into one
        // word per pixel. This runs once, before the timed loop.
        std::vector<std::uint32_t> px(std::size_t(kWidth) * kHeight);
        std::vector<std::uint8_t> r(px.size()), g(px.size()), b(px.size()), a(px.size());
        Orvik::DataStorage::getData(*plane.getChannel(2), plane.rect(), r.data(), 0);
        Orvik::DataStorage::getData(*plane.getChannel(3), plane.rect(), g.data(), 0);
        Orvik::DataStorage::getData(*plane.getChannel(4), plane.rect(), b.data(), 0);
        Orvik::DataStorage::getData(*plane.getChannel(13), plane.rect(), a.data(), 0);
        for (std::size_t i = 0; i < px.size(); ++i) {
            const std::uint32_t al = a[i];
            // The product is divided with truncation, so no colour exceeds its alpha, as
            // premultiplied pixels require: colour 200 at alpha 245 becomes 192. Building whole
            // 32-bit words gives the native byte order cairo expects.
            px[i] = al << 24 | (r[i] * al / 255) << 16 | (g[i] * al / 255) << 8 | (b[i] * al / 255);
        }
        return px;
    }();
    std::int64_t bytes = 0;
    for (auto _ : state) {
        // countingWrite adds to the counter, so without this reset bytes_out would be the sum over
        // all iterations.
        bytes = 0;
        cairo_surface_t* svg = cairo_svg_surface_create_for_stream(countingWrite, &bytes, kWidth, kHeight);
        // The image surface uses the pixels in place, with rows of 24,000 bytes; argb is static
        // and so outlives it.
        cairo_surface_t* image = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(argb.data()), CAIRO_FORMAT_ARGB32, kWidth, kHeight, kWidth * 4);
        cairo_t* cr = cairo_create(svg);
        cairo_set_source_surface(cr, image, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        // Finishing makes cairo write out what is left of the document, so the byte count is
        // complete only from here on. The image is released after that.
        cairo_surface_finish(svg);
        cairo_surface_destroy(image);
        cairo_surface_destroy(svg);
    }
    state.counters["bytes_out"] = double(bytes);
}
BENCHMARK(BM_SvgSaveRasterCairo)->Unit(benchmark::kMillisecond);

void BM_SvgSaveShapes(benchmark::State& state)
{
    saveBenchApplication();
    saveLoop(state, shapesDocument());
}
BENCHMARK(BM_SvgSaveShapes)->Unit(benchmark::kMillisecond);

void BM_SvgSaveShapesMemcpy(benchmark::State& state)
{
    saveBenchApplication();
    // One untimed save supplies the number of bytes to copy.
    Orvik::Bench::memcpyBaseline(state, std::size_t(saveSvg(shapesDocument())));
}
BENCHMARK(BM_SvgSaveShapesMemcpy)->Unit(benchmark::kMillisecond);

void BM_SvgSaveShapesCairo(benchmark::State& state)
{
    const std::vector<BenchShape> shapes = benchShapes();
    std::int64_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        cairo_surface_t* svg = cairo_svg_surface_create_for_stream(countingWrite, &bytes, 2000, 2000);
        cairo_t* cr = cairo_create(svg);
        // Line width and join belong to the context and hold for all shapes drawn in this
        // iteration.
        cairo_set_line_width(cr, 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        for (const BenchShape& s : shapes) {
            cairo_new_path(cr);
            tracePath(s, {[cr](double px, double py) { cairo_move_to(cr, px, py); },
                          [cr](double px, double py) { cairo_line_to(cr, px, py); },
                          [cr](double x1, double y1, double x2, double y2, double x3, double y3) {
                              cairo_curve_to(cr, x1, y1, x2, y2, x3, y3);
                          }});
            cairo_set_source_rgb(cr, s.fill.redF(), s.fill.greenF(), s.fill.blueF());
            // The preserving fill keeps the path for the stroke that follows, which then clears
            // it. The source colour is shared by both operations, hence the switch to black in
            // between.
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_stroke(cr);
        }
        cairo_destroy(cr);
        cairo_surface_finish(svg);
        cairo_surface_destroy(svg);
    }
    state.counters["bytes_out"] = double(bytes);
}
BENCHMARK(BM_SvgSaveShapesCairo)->Unit(benchmark::kMillisecond);

} // namespace
