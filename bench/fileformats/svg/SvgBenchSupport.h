#pragma once
// What the SVG benchmarks share: one GUI application (text needs fonts,
// fonts a GUI application; offscreen, no display) and librsvg's load and
// render of a file onto a cairo surface.

// Before Qt: glib names a member "signals", which Qt defines as a macro.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QGuiApplication>

namespace SvgBench {

inline QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

// rsvg_handle_new_from_data and rsvg_handle_render_document onto a w x h
// image surface; whether the middle pixel was drawn (librsvg may refuse).
inline bool librsvgRender(const QByteArray& bytes, int w, int h)
{
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.constData()), gsize(bytes.size()), &error);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, double(w), double(h)};
    if (handle)
        rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    benchmark::DoNotOptimize(data);
    const bool drawn =
        data[std::size_t(h / 2) * std::size_t(cairo_image_surface_get_stride(surface)) + std::size_t(w / 2) * 4 + 3] != 0;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    if (handle)
        g_object_unref(handle);
    if (error)
        g_error_free(error);
    return drawn;
}

} // namespace SvgBench
