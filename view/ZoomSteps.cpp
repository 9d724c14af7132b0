/*
 * Moves a zoom factor along a fixed table of steps and converts it to and from a slider position
 * between 0 and 1. Both conversions split the table at 1.0, give the gaps between neighbouring
 * steps equal width within each half and interpolate inside a gap, so within the zoom range they
 * undo each other up to rounding.
 */
#include "view/ZoomSteps.h"

#include <cmath>
#include <iterator>

namespace Orvik::DataView {

namespace {

// Must stay ascending, with 1.0 in it and steps on both sides: the searches rely on the order, and
// the slider divides by the number of gaps in each half.
constexpr double kSteps[] = {0.01, 0.05, 0.1, 0.15, 0.2, 0.25, 0.33, 0.5, 0.66, 1.0, 1.25, 1.5,
                             1.75, 2,    3,   4,    5,   6,    8,    10,  12,   16,  32,  64};
constexpr int kCount = int(std::size(kSteps));
constexpr double kTolerance = 0.001;

// Index of 1.0: the first step not below 1.
int unitIndex()
{
    int i = 0;
    while (i < kCount && kSteps[i] < 1.0)
        ++i;
    return i;
}

} // namespace

double minZoom() { return kSteps[0]; }
double maxZoom() { return kSteps[kCount - 1]; }

double nextZoomStep(double zoom)
{
    // The tolerance keeps a zoom that is almost on a step from landing on it again: 0.9995 goes to
    // 1.25, not 1.0.
    for (double step : kSteps)
        if (step > zoom + kTolerance)
            return step;
    return maxZoom();
}

double previousZoomStep(double zoom)
{
    for (int i = kCount - 1; i >= 0; --i)
        if (kSteps[i] < zoom - kTolerance)
            return kSteps[i];
    return minZoom();
}

double zoomToSliderPosition(double zoom)
{
    if (std::isnan(zoom) || zoom <= minZoom())
        return 0.0;
    if (zoom >= maxZoom())
        return 1.0;
    const int unit = unitIndex();
    if (zoom == 1.0)
        return 0.5;
    if (zoom < 1.0) {
        int k = 0;
        while (k + 1 < unit && kSteps[k + 1] <= zoom)
            ++k;
        return (k + (zoom - kSteps[k]) / (kSteps[k + 1] - kSteps[k])) * 0.5 / unit;
    }
    const int above = kCount - 1 - unit;
    int j = unit + 1;
    while (j < kCount - 1 && kSteps[j] < zoom)
        ++j;
    const int k = j - 1;
    // Zoom 3 ends the fifth of the 14 gaps above 1.0, so it gives 0.5 + 5 * 0.5 / 14, about 0.679.
    return 0.5 + (k - unit + (zoom - kSteps[k]) / (kSteps[j] - kSteps[k])) * 0.5 / above;
}

double sliderPositionToZoom(double position)
{
    if (std::isnan(position) || position <= 0.0)
        return minZoom();
    if (position >= 1.0)
        return maxZoom();
    // Returned directly so that the middle is exactly 1.0, without interpolation rounding.
    if (position == 0.5)
        return 1.0;
    const int unit = unitIndex();
    if (position > 0.5) {
        const double step = 0.5 / (kCount - 1 - unit);
        int j = unit + 1;
        while (j < kCount - 1 && position > 0.5 + (j - unit) * step)
            ++j;
        const double start = 0.5 + (j - 1 - unit) * step;
        return kSteps[j - 1] + (kSteps[j] - kSteps[j - 1]) * (position - start) / step;
    }
    const double step = 0.5 / unit;
    int k = 0;
    while (k + 1 < unit && (k + 1) * step <= position)
        ++k;
    // Position 0.25 lies 4.5 of the nine lower gaps in, halfway from 0.2 to 0.25, which gives
    // 0.225.
    return kSteps[k] + (kSteps[k + 1] - kSteps[k]) * (position - k * step) / step;
}

} // namespace Orvik::DataView
