// Text layers on one thread (run with ORVIK_OVERRIDE_THREADS=1 and
// QT_QPA_PLATFORM=offscreen, which the benchmark sets when missing):
// - a 2,000-character paragraph in DejaVu Sans at 24 px, wrapped at 1,200
//   pixels, rendered into its 8-bit RGBA plane; beside QPainter drawing the
//   same QTextDocument into a QImage (the floor: what the render does per
//   tile before un-premultiplying and storing) and HarfBuzz shaping plus
//   FreeType rasterising the same text into an RGBA buffer;
// - the same paragraph warped by each of the fifteen styles;
// - 200 glyphs set along a 2,000-pixel curve (layout, placement and render);
// - a memcpy of the paragraph plane's bytes.

#include "document/DocPath.h"
#include "document/layers/TextLayer.h"
#include "document/layers/TextOnPathLayer.h"
#include "storage/BufferMgr.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "storage/VPath.h"

#include "support/MemcpyBaseline.h"
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <QTextDocument>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Orvik;
using Orvik::Document::DocPath;
using Orvik::Document::PlanePtr;
using Orvik::Document::TextLayer;
using Orvik::Document::TextOnPathLayer;

namespace {

// Times text rendering through TextLayer and TextOnPathLayer, with QPainter and a HarfBuzz and
// FreeType loop as references for the plain paragraph. paragraphHolder builds the laid-out
// document shared by the paragraph, warp, QPainter and memcpy benchmarks, and renderOnce draws it
// into the layer's plane. The layer benchmarks render once before timing, so the plane already has
// its size when the loop starts. ensureGuiApp has to run before any font or document is made, so
// each path into the code calls it first.
constexpr int kBoxWidth = 1200;
constexpr int kPixelSize = 24;

void ensureGuiApp()
{
    if (QCoreApplication::instance())
        return;
    // Has to happen before QGuiApplication is constructed, since that is when the platform plugin
    // is chosen. A value set by the user is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QGuiApplication keeps a reference to argc, so these must outlive the function.
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    // Kept until the process ends.
    new QGuiApplication(argc, argv);
}

QString paragraph()
{
    const QString words = QStringLiteral(
        "Layered documents keep their text as text so that every move, scale or turn draws the glyphs again "
        "crisp at the new geometry instead of resampling pixels that were drawn once. ");
    QString out;
    // Whole copies of the sentence are added until there is enough text, then the surplus is cut
    // off. The result has exactly 2000 characters and may end inside a word.
    while (out.size() < 2000)
        out += words;
    return out.left(2000);
}

QFont benchFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // A pixel size does not depend on the screen resolution, so it matches the size given to
    // FreeType below. If the family is missing, Qt silently substitutes another font.
    font.setPixelSize(kPixelSize);
    return font;
}

TextLayer::DataPtr paragraphHolder(int warpStyle = 0)
{
    ensureGuiApp();
    TextLayer::DataPtr d = TextLayer::DataPtr::make();
    TextLayer::sDataHolder* h = d.data();
    h->document->setDefaultFont(benchFont());
    h->document->setPlainText(paragraph());
    h->document->setTextWidth(kBoxWidth);
    // Read after font, text and width are set, because the height follows from where the lines
    // wrap. It is rounded up so that the last row of pixels fits in the box.
    const QSizeF size = h->document->size();
    h->boxSize = DPoint{double(kBoxWidth), std::ceil(size.height())};
    if (warpStyle) {
        // Style 0 skips this block and leaves the text unwarped. UpdateWarpOutline comes last,
        // when both the box size and the warp are known.
        h->warp = Document::sWarpParams{warpStyle, 0, 40, 0, 0};
        h->UpdateWarpOutline();
    }
    // Starts out empty; the benchmarks read the width and height from this plane after a render.
    h->pixels = PlanePtr::make(DataStorage::ChannelSet(0x201C), DataStorage::kTypeUInt8, ISize{});
    return d;
}

void renderOnce(TextLayer::sDataHolder& h)
{
    QAbstractTextDocumentLayout::PaintContext context;
    h.Render(nullptr, ISize{2000, 2000}, context, nullptr);
}

void BM_TextParagraph(benchmark::State& state)
{
    TextLayer::DataPtr d = paragraphHolder();
    // Done once outside the loop, so that the first sizing of the plane is not timed.
    renderOnce(*d.data());
    for (auto _ : state) {
        renderOnce(*d.data());
        benchmark::DoNotOptimize(d->pixels.get());
    }
    const ISize s = d->pixels->size();
    state.SetBytesProcessed(std::int64_t(state.iterations()) * s.width * s.height * 4);
    state.counters["plane_w"] = s.width;
    {
        std::vector<std::uint8_t> a(std::size_t(s.width) * std::size_t(s.height));
        // Copies the alpha channel into a tight buffer, with one byte per pixel and a stride equal
        // to the width.
        DataStorage::getData(*d->pixels->getChannel(DataStorage::kChAlpha), d->pixels->rect(), a.data(), unsigned(s.width));
        std::size_t nz = 0;
        for (auto v : a) nz += v != 0;
        // The share of pixels with non-zero alpha. A value near zero in the report shows that
        // hardly any text was drawn, which the timing alone would not reveal.
        state.counters["inked"] = double(nz) / double(a.size());
    }
    state.counters["plane_h"] = s.height;
}

void BM_QPainterTextDocument(benchmark::State& state)
{
    // Taken for its document alone; the layer's own Render is not called here.
    TextLayer::DataPtr d = paragraphHolder();
    const QSizeF size = d->document->size();
    QImage image(kBoxWidth, int(std::ceil(size.height())), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Clears the previous run; otherwise the antialiased edges would grow darker with each
        // pass.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        QAbstractTextDocumentLayout::PaintContext context;
        // The layout takes the text colour from this palette wherever the document sets none.
        context.palette.setBrush(QPalette::All, QPalette::Text, QBrush(Qt::black));
        d->document->documentLayout()->draw(&painter, context);
        // Ends painting before the pixels are read, while the painter object is still in scope.
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * image.sizeInBytes());
}

// Greedy wrapping at spaces on the shaped advances, then every glyph
// rendered by FreeType and laid over the buffer as black ink.
void BM_HarfBuzzFreeType(benchmark::State& state)
{
    ensureGuiApp();
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // Both calls return zero on success, and the second is tried after the first has succeeded. A
    // missing font marks the benchmark as skipped instead of timing a different face.
    if (FT_Init_FreeType(&library) ||
        FT_New_Face(library, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0, &face)) {
        state.SkipWithError("DejaVu Sans not found");
        return;
    }
    FT_Set_Pixel_Sizes(face, 0, kPixelSize);
    // Created after the pixel size is set, because HarfBuzz takes its scale from the face at this
    // point. The font holds its own reference to the face.
    hb_font_t* font = hb_ft_font_create_referenced(face);
    const QByteArray utf8 = paragraph().toUtf8();
    // FreeType metrics and HarfBuzz advances are in 1/64 pixel, so shifting right by 6 gives whole
    // pixels.
    const int lineHeight = int(face->size->metrics.height >> 6);
    const int ascent = int(face->size->metrics.ascender >> 6);
    // Room for 40 lines, the same limit as in the wrapping loop; text beyond that would not be
    // drawn.
    const int height = 40 * lineHeight;
    std::vector<std::uint32_t> image(std::size_t(kBoxWidth) * std::size_t(height));
    for (auto _ : state) {
        std::fill(image.begin(), image.end(), 0u);
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_add_utf8(buffer, utf8.constData(), utf8.size(), 0, utf8.size());
        // Sets script, direction and language from the text; shaping needs them.
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(font, buffer, nullptr, 0);
        unsigned count = 0;
        // info and pos point into the buffer, so they are valid until hb_buffer_destroy at the end
        // of the iteration.
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
        unsigned start = 0;
        int line = 0;
        while (start < count && line < 40) {
            // The longest run of words that fits.
            int width = 0, fitWidth = 0;
            unsigned end = start, fit = start;
            for (; end < count; ++end) {
                width += pos[end].x_advance >> 6;
                // A line of exactly 1200 pixels still fits. On overflow, end stays at the first
                // glyph that does not.
                if (width > kBoxWidth)
                    break;
                // The cluster is a byte offset into the UTF-8 text, which leads from a glyph back
                // to its character. The space stays on the line it ends, and the next line begins
                // after it.
                if (utf8.at(int(info[end].cluster)) == ' ') {
                    fit = end + 1;
                    fitWidth = width;
                }
            }
            // The rest of the text fits, so the last line need not end at a space.
            if (end == count)
                fit = count;
            // No space was found on the line, so the word is broken where it overflows. Taking at
            // least one glyph keeps the outer loop advancing even if a single glyph is wider than
            // the box.
            if (fit == start)
                fit = std::max(end, start + 1);
            (void)fitWidth;
            int penX = 0;
            const int baseline = line * lineHeight + ascent;
            for (unsigned g = start; g < fit; ++g) {
                // After shaping, codepoint holds a glyph index, not a character. A glyph that
                // fails to load is left out, but the pen still moves on by its advance.
                if (!FT_Load_Glyph(face, info[g].codepoint, FT_LOAD_RENDER)) {
                    const FT_GlyphSlot slot = face->glyph;
                    const FT_Bitmap& bm = slot->bitmap;
                    const int x0 = penX + (pos[g].x_offset >> 6) + slot->bitmap_left;
                    // Offsets and bitmap_top count upwards while image rows count downwards, so
                    // both are subtracted from the baseline.
                    const int y0 = baseline - (pos[g].y_offset >> 6) - slot->bitmap_top;
                    for (unsigned y = 0; y < bm.rows; ++y) {
                        const int yy = y0 + int(y);
                        if (yy < 0 || yy >= height)
                            continue;
                        // The signed cast matters because y is unsigned and pitch may be negative.
                        const unsigned char* src = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
                        std::uint32_t* dst = image.data() + std::size_t(yy) * kBoxWidth;
                        for (unsigned x = 0; x < bm.width; ++x) {
                            const int xx = x0 + int(x);
                            if (xx < 0 || xx >= kBoxWidth || !src[x])
                                continue;
                            // Where glyphs overlap, the stronger coverage wins: 180 over 100
                            // stores 180, or 0xB4000000. Black ink has zero colour, so the alpha
                            // byte is the whole premultiplied pixel.
                            const std::uint32_t a = std::max<std::uint32_t>(dst[xx] >> 24, src[x]);
                            dst[xx] = a << 24;
                        }
                    }
                }
                penX += pos[g].x_advance >> 6;
            }
            start = fit;
            ++line;
        }
        hb_buffer_destroy(buffer);
        benchmark::DoNotOptimize(image.data());
    }
    // The font gives up its reference before the face is closed, and the library goes last.
    hb_font_destroy(font);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(image.size() * 4));
}

void BM_TextWarp(benchmark::State& state)
{
    TextLayer::DataPtr d = paragraphHolder(int(state.range(0)));
    renderOnce(*d.data());
    for (auto _ : state) {
        renderOnce(*d.data());
        benchmark::DoNotOptimize(d->pixels.get());
    }
    // Puts the style's key beside its number in the report.
    state.SetLabel(Document::TextWarp::StyleKey(int(state.range(0))));
}

void BM_memcpyTextPlane(benchmark::State& state)
{
    TextLayer::DataPtr d = paragraphHolder();
    renderOnce(*d.data());
    Orvik::Bench::memcpyBaseline(state, std::size_t(d->pixels->width()) * std::size_t(d->pixels->height()) * 4);
}

// A wave 2,000 pixels long, in cubic pieces.
DocPath::ptr_t benchCurve()
{
    auto paths = SharedPtr<DataStorage::VPaths>::make();
    auto p = DataStorage::VPaths::PathPtr::make();
    p.data()->moveTo(0, 300);
    for (int i = 0; i < 8; ++i) {
        // The sign alternates so that neighbouring pieces leave and enter a joint in the same
        // direction, without a corner. With control points 120 away, a piece peaks at 0.75 x 120 =
        // 90 pixels from the middle line. The eight pieces span 1760 pixels in x, and the path is
        // longer along its bends.
        const double x = i * 220.0, dy = i % 2 ? 120 : -120;
        p.data()->cubicTo({x + 73, 300 + dy}, {x + 147, 300 + dy}, {x + 220, 300});
    }
    paths.data()->paths().push_back(p);
    DocPath::ptr_t path(new DocPath);
    path.detach()->data = DocPath::DataPtr::make();
    path.detach()->data.data()->paths = paths;
    // Called after the paths are in place, because it works on the data they were stored in.
    path.detach()->data.data()->Normalize(Document::XFormUtils::sXForm());
    return path;
}

void BM_TextOnPath200Glyphs(benchmark::State& state)
{
    ensureGuiApp();
    TextOnPathLayer::ptr_t layer = TextOnPathLayer::ptr_t::make();
    QString text;
    while (text.size() < 200)
        text += QStringLiteral("Along the wave ");
    TextOnPathLayer::sDataHolder* d = layer.data()->textData.detach();
    d->text = text.left(200);
    d->fontFamily = QStringLiteral("DejaVu Sans");
    d->fontSize = 12;
    d->plane = PlanePtr::make(DataStorage::ChannelSet(0x201C), DataStorage::kTypeUInt8, ISize{});
    layer.data()->path = benchCurve();
    DataStorage::BufferMgr buffers;
    // An untimed first build, so that the loop measures repeated rebuilds and not the first setup.
    layer.data()->Rebuild(ISize{2000, 800}, &buffers, nullptr);
    for (auto _ : state) {
        // Shaping, placement and render, as after a change of font.
        SharedPtr<TextOnPathLayer::Cache> cache = TextOnPathLayer::GetCache(buffers);
        // Both stages and needsRender are requested again in each iteration. Without that, Rebuild
        // could reuse what the previous iteration left in the cache.
        cache.data()->work = TextOnPathLayer::Cache::ShapeNeeded | TextOnPathLayer::Cache::PlaceNeeded;
        layer.data()->textData.detach()->needsRender = true;
        layer.data()->Rebuild(ISize{2000, 800}, &buffers, nullptr);
        benchmark::DoNotOptimize(layer->GetPixels().get());
    }
    // Reports how many glyphs were really placed, to be checked against the 200 characters of
    // text.
    state.counters["glyphs"] = double(TextOnPathLayer::GetCache(buffers)->placed.size());
}

} // namespace

BENCHMARK(BM_TextParagraph)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainterTextDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HarfBuzzFreeType)->Unit(benchmark::kMillisecond);
// Both ends are included, giving fifteen runs. Style 0 is left out because BM_TextParagraph
// already measures unwarped text.
BENCHMARK(BM_TextWarp)->DenseRange(1, 15)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextOnPath200Glyphs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_memcpyTextPlane)->Unit(benchmark::kMillisecond);
