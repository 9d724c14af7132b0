// The colour dialog's pictures rebuilt at their sizes through a real screen
// transform (sRGB to a wider RGB profile): the hue/saturation field
// (220 x 220) and the colour palette's spectrum with its grey copy
// (400 x 200). Each is read against a memcpy of the bytes it writes, counted
// as read plus written. The aim is under 20 ms per rebuild.

#include "color/ColorXForm.h"
#include "color/ProfileManager.h"
#include "gui/widgets/ColorPalette.h"
#include "gui/widgets/ColorPickers.h"
#include "gui/widgets/DisplayColors.h"
#include "storage/PixelFormat.h"

#include <benchmark/benchmark.h>
#include "support/MemcpyBaseline.h"

#include <QImage>

using namespace Orvik;
using namespace Orvik::DataStorage;

namespace {

constexpr QSize kFieldSize(220, 220);
constexpr QSize kPaletteSize(400, 200);

// Installs a conversion that is not the identity, as on a wide-gamut screen.
void installWideScreen()
{
    static const bool done = [] {
        registerColorServices();
        CMM::cProfile::ptr_t wide(new CMM::cProfile);
        wide.data()->loadFromFile(QStringLiteral("/usr/share/color/argyll/ref/ClayRGB1998.icm"));
        cManagerCMM_Profile* profiles = cManagerCMM_Profile::instance();
        const CMM::cProfile::ptr_t working = profiles->getProfile(profiles->workingProfileName(ColorSpace_RGB));
        static const CMM::cProcessing::ptr_t convert =
            getColorXForm(PixelFormat::argb32(), working, PixelFormat::argb32(), wide, XFormOptions{});
        GUI::setDisplayColorConversion([](QRgb* pixels, int count, const QWidget*) {
            if (convert)
                convert->process(pixels, pixels, count);
        });
        return true;
    }();
    (void)done;
}

void BM_HueSaturationField(benchmark::State& state)
{
    installWideScreen();
    for (auto _ : state) {
        QImage field = GUI::ColorPicker::renderField(kFieldSize, nullptr);
        benchmark::DoNotOptimize(field.constBits());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kFieldSize.width() * kFieldSize.height() * 4 * 2);
}
BENCHMARK(BM_HueSaturationField)->Unit(benchmark::kMillisecond);

void BM_MemcpyField(benchmark::State& state)
{
    Bench::memcpyBaseline(state, std::size_t(kFieldSize.width()) * kFieldSize.height() * 4);
}
BENCHMARK(BM_MemcpyField)->Unit(benchmark::kMicrosecond);

void BM_PaletteImages(benchmark::State& state)
{
    installWideScreen();
    QImage colour, grey;
    for (auto _ : state) {
        GUI::ColorPalette::renderImages(kPaletteSize, nullptr, colour, grey);
        benchmark::DoNotOptimize(grey.constBits());
    }
    // Both images are written.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * kPaletteSize.width() * kPaletteSize.height() * 4 * 2 *
                            2);
}
BENCHMARK(BM_PaletteImages)->Unit(benchmark::kMillisecond);

void BM_MemcpyPalette(benchmark::State& state)
{
    Bench::memcpyBaseline(state, std::size_t(kPaletteSize.width()) * kPaletteSize.height() * 4 * 2);
}
BENCHMARK(BM_MemcpyPalette)->Unit(benchmark::kMicrosecond);

} // namespace
