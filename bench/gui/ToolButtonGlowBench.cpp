// A hovered text-only tool button of the shape "None" paints its text glow on
// every paint: milliseconds per paint at the interface scales 1, 2 and 3,
// beside a memcpy of the painted image's bytes.
#include "support/MemcpyBaseline.h"

#include "gui/style/StyleScaling.h"
#include "gui/style/StyleServices.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QToolButton>

#include "BenchApplication.h"

#include <benchmark/benchmark.h>

namespace {

using Orvik::Bench::benchApplication;

// The button's size at scale 1: a wide caption, as on the start page.
constexpr int kWidth = 160;
constexpr int kHeight = 36;

void installStyle(double factor)
{
    benchApplication();
    // A desktop that allows every scale benchmarked.
    Orvik::Style::setScreenQuery([] { return Orvik::Style::ScreenFacts{QSize(7680, 4320), 288.0}; });
    Orvik::Style::setScale(Orvik::Style::createStyle(QStringLiteral("ModernDarkShadow")), factor);
}

void BM_ToolButtonGlow(benchmark::State& state)
{
    const double factor = double(state.range(0));
    installStyle(factor);
    QStyle* style = QApplication::style();
    QToolButton button;
    button.setProperty("orvikShape", QStringLiteral("None"));
    button.setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QStyleOptionToolButton tool;
    tool.rect = QRect(0, 0, int(kWidth * factor), int(kHeight * factor));
    tool.palette = style->standardPalette();
    tool.state = QStyle::State_Enabled | QStyle::State_MouseOver;
    tool.toolButtonStyle = Qt::ToolButtonTextOnly;
    tool.subControls = QStyle::SC_ToolButton;
    tool.text = QStringLiteral("Open an image");
    QFont font = tool.font;
    font.setPixelSize(int(14 * factor));
    tool.font = font;
    QImage target(tool.rect.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        target.fill(Qt::transparent);
        QPainter painter(&target);
        style->drawComplexControl(QStyle::CC_ToolButton, &tool, &painter, &button);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(2 * target.sizeInBytes()));
    state.counters["pixels"] = double(target.width()) * target.height();
}
BENCHMARK(BM_ToolButtonGlow)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

void BM_ToolButtonGlowMemcpy(benchmark::State& state)
{
    const int factor = int(state.range(0));
    Orvik::Bench::memcpyBaseline(state, std::size_t(kWidth * factor) * std::size_t(kHeight * factor) * 4);
}
BENCHMARK(BM_ToolButtonGlowMemcpy)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace
