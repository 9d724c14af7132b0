#pragma once
// The zoom range of every view and its preferred steps: the next and
// previous step of the zoom commands and the wheel, and the piecewise
// linear slider scale of the navigator and the zoom box (1.0 in the middle,
// the steps below and above it spread evenly over each half).

namespace Orvik::DataView {

double minZoom();
double maxZoom();
// The first step above zoom + 0.001; the maximum when there is none.
double nextZoomStep(double zoom);
// The last step below zoom - 0.001; the minimum when there is none.
double previousZoomStep(double zoom);
double zoomToSliderPosition(double zoom);
double sliderPositionToZoom(double position);

} // namespace Orvik::DataView
