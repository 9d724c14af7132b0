// Pictures and text of SVG files. An SVG holding a 24 MP PNG as a base64
// data URL: LoadData beside the PNG reader's LoadPlane of the same PNG bytes
// (the floor: the picture must be decoded anyway) and librsvg's load and
// render of the same SVG onto a cairo surface; 500 text elements with mixed
// tspans: LoadPlane beside librsvg's load and render; font matching of
// 1,000 runs of an unknown family with and without the kept answers. Each
// beside a memcpy of the decoded bytes.

#include "SvgBenchSupport.h"

#include "fileformats/DocumentList.h"
#include "fileformats/png/FileFormatPNG.h"
#include "fileformats/svg/FileFormatSVG.h"
#include "fileformats/svg/SvgText.h"
#include "storage/PixelPlane.h"

#include "support/MemcpyBaseline.h"
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <stdexcept>

using namespace Orvik::Document::FileFormat;

namespace {

constexpr int kPictureW = 6000;
constexpr int kPictureH = 4000;
constexpr int kTextSide = 2000;

// A photo-like picture: smooth ramps with a little noise, so PNG packs it
// the way it packs real photographs (neither flat nor random).
const QByteArray& picturePng()
{
    static const QByteArray bytes = [] {
        QImage img(kPictureW, kPictureH, QImage::Format_RGB32);
        std::uint32_t seed = 12345;
        for (int y = 0; y < kPictureH; ++y) {
            auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < kPictureW; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int n = int(seed >> 29);
                row[x] = qRgb((x / 24 + n) & 255, (y / 16 + n) & 255, ((x + y) / 40) & 255);
            }
        }
        QBuffer b;
        b.open(QIODevice::WriteOnly);
        QImageWriter writer(&b, "PNG");
        writer.setCompression(6);
        writer.write(img);
        return b.data();
    }();
    return bytes;
}

const QByteArray& pictureSvg()
{
    static const QByteArray bytes = [] {
        QByteArray s = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"" +
                       QByteArray::number(kPictureW) + "\" height=\"" + QByteArray::number(kPictureH) +
                       "\">\n<image width=\"" + QByteArray::number(kPictureW) + "\" height=\"" +
                       QByteArray::number(kPictureH) + "\" xlink:href=\"data:image/png;base64,";
        // Wrapped at 76 columns, as encoders write it.
        const QByteArray b64 = picturePng().toBase64();
        for (int i = 0; i < b64.size(); i += 76)
            s += b64.mid(i, 76) + '\n';
        return s + "\"/>\n</svg>\n";
    }();
    return bytes;
}

const QByteArray& textSvg()
{
    static const QByteArray bytes = [] {
        QByteArray s = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2000\" height=\"2000\">\n";
        static const char* const kFamilies[] = {"DejaVu Sans", "Liberation Serif", "DejaVu Sans Mono"};
        for (int i = 0; i < 500; ++i) {
            const int x = 20 + (i * 97) % 1500, y = 40 + (i * 61) % 1900;
            s += "<text x=\"" + QByteArray::number(x) + "\" y=\"" + QByteArray::number(y) + "\" font-family=\"" +
                 kFamilies[i % 3] + "\" font-size=\"" + QByteArray::number(12 + i % 20) + "\"" +
                 (i % 5 == 0 ? " transform=\"rotate(" + QByteArray::number(i % 30) + " " + QByteArray::number(x) +
                                   " " + QByteArray::number(y) + ")\""
                             : QByteArray()) +
                 (i % 4 == 1 ? " text-anchor=\"middle\"" : "") + ">Line " + QByteArray::number(i) +
                 " <tspan font-weight=\"bold\">bold</tspan> and <tspan fill=\"#c03020\" font-size=\"" +
                 QByteArray::number(10 + i % 7) + "\">red</tspan> text</text>\n";
        }
        return s + "</svg>\n";
    }();
    return bytes;
}

void loadData(const QByteArray& svg)
{
    QBuffer device;
    device.setData(svg);
    FileFormatSVG format;
    Orvik::Document::DocumentList documents;
    if (!format.LoadData(&device, &documents, nullptr))
        throw std::runtime_error("LoadData failed");
    benchmark::DoNotOptimize(documents.current());
}

void BM_SvgPictureMemcpy(benchmark::State& state)
{
    // The decoded picture: three 8-bit channels.
    Orvik::Bench::memcpyBaseline(state, std::size_t(kPictureW) * kPictureH * 3);
}
BENCHMARK(BM_SvgPictureMemcpy)->Unit(benchmark::kMillisecond);

void BM_SvgPicturePngFloor(benchmark::State& state)
{
    SvgBench::application();
    const QByteArray& png = picturePng();
    for (auto _ : state) {
        QBuffer device;
        device.setData(png);
        FileFormatPNG format;
        Orvik::DataStorage::PixelPlane plane;
        if (!format.LoadPlane(&device, &plane, nullptr, nullptr, nullptr, nullptr))
            throw std::runtime_error("PNG LoadPlane failed");
        benchmark::DoNotOptimize(plane.width());
    }
    state.counters["png_MiB"] = double(png.size()) / (1 << 20);
}
BENCHMARK(BM_SvgPicturePngFloor)->Unit(benchmark::kMillisecond);

void BM_SvgPictureLoadData(benchmark::State& state)
{
    SvgBench::application();
    const QByteArray& svg = pictureSvg();
    for (auto _ : state)
        loadData(svg);
    state.counters["svg_MiB"] = double(svg.size()) / (1 << 20);
}
BENCHMARK(BM_SvgPictureLoadData)->Unit(benchmark::kMillisecond);

void BM_SvgPictureLibrsvgRender(benchmark::State& state)
{
    const QByteArray& svg = pictureSvg();
    bool drawn = false;
    for (auto _ : state)
        drawn = SvgBench::librsvgRender(svg, kPictureW, kPictureH);
    state.counters["drawn"] = drawn;
}
BENCHMARK(BM_SvgPictureLibrsvgRender)->Unit(benchmark::kMillisecond);

void BM_SvgTextCompositeMemcpy(benchmark::State& state)
{
    Orvik::Bench::memcpyBaseline(state, std::size_t(kTextSide) * kTextSide * 4);
}
BENCHMARK(BM_SvgTextCompositeMemcpy)->Unit(benchmark::kMillisecond);

void BM_SvgTextLoadData(benchmark::State& state)
{
    SvgBench::application();
    const QByteArray& svg = textSvg();
    for (auto _ : state)
        loadData(svg);
}
BENCHMARK(BM_SvgTextLoadData)->Unit(benchmark::kMillisecond);

void BM_SvgTextLoadPlane(benchmark::State& state)
{
    SvgBench::application();
    const QByteArray& svg = textSvg();
    for (auto _ : state) {
        QBuffer device;
        device.setData(svg);
        FileFormatSVG format;
        Orvik::DataStorage::PixelPlane plane;
        if (!format.LoadPlane(&device, &plane, nullptr, nullptr, nullptr, nullptr))
            throw std::runtime_error("LoadPlane failed");
        benchmark::DoNotOptimize(plane.width());
    }
}
BENCHMARK(BM_SvgTextLoadPlane)->Unit(benchmark::kMillisecond);

void BM_SvgTextLibrsvgRender(benchmark::State& state)
{
    const QByteArray& svg = textSvg();
    for (auto _ : state)
        SvgBench::librsvgRender(svg, kTextSide, kTextSide);
}
BENCHMARK(BM_SvgTextLibrsvgRender)->Unit(benchmark::kMillisecond);

// 1,000 runs of a family no installed font has: with the answers kept, one
// fontconfig query in all; without, one per run.
void BM_SvgFontMatchUnknown(benchmark::State& state)
{
    SvgBench::application();
    const bool kept = state.range(0) != 0;
    for (auto _ : state) {
        clearInstalledFontCache();
        for (int i = 0; i < 1000; ++i) {
            if (!kept)
                clearInstalledFontCache();
            benchmark::DoNotOptimize(matchInstalledFont(QStringLiteral("NoSuchFamily-Regular")));
        }
    }
}
BENCHMARK(BM_SvgFontMatchUnknown)->Arg(1)->Arg(0)->ArgNames({"kept"})->Unit(benchmark::kMillisecond);

} // namespace
