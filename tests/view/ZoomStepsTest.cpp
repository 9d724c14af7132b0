// Zoom steps: the step commands with their tolerance, the slider scale at
// its anchors and between them, and the round trip between the two.
#include "view/ZoomSteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Orvik::DataView;

TEST(ZoomSteps, StepsHonourTheTolerance)
{
    struct Case {
        double zoom, next, previous;
    };
    const Case cases[] = {
        {1.0, 1.25, 0.66},   {0.9995, 1.25, 0.66}, {0.99, 1.0, 0.66}, {64, 64, 32},
        {100, 64, 64},       {0.01, 0.05, 0.01},   {0.001, 0.01, 0.01}, {0.66, 1.0, 0.5},
        {32.0005, 64, 16},   {2.5, 3, 2},         {0.999, 1.25, 0.66},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(nextZoomStep(c.zoom), c.next) << c.zoom;
        EXPECT_DOUBLE_EQ(previousZoomStep(c.zoom), c.previous) << c.zoom;
    }
    EXPECT_DOUBLE_EQ(minZoom(), 0.01);
    EXPECT_DOUBLE_EQ(maxZoom(), 64);
}

TEST(ZoomSteps, SliderScaleAndItsInverse)
{
    struct Case {
        double zoom, position;
    };
    const Case cases[] = {
        {0.01, 0.0},  {0.5, 7.0 / 18},         {1.0, 0.5},          {2, 0.5 + 4.0 / 28},
        {5, 0.75},    {0.225, 4.5 / 18},       {64, 1.0},           {0.05, 1.0 / 18},
        {0.66, 8.0 / 18}, {48, 0.5 + 13.5 / 28}, {1.125, 0.5 + 0.5 / 28},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(zoomToSliderPosition(c.zoom), c.position, 1e-12) << c.zoom;
        EXPECT_NEAR(sliderPositionToZoom(c.position), c.zoom, 1e-12) << c.position;
    }
    // Outside the range both clamp; NaN takes the low end.
    EXPECT_EQ(zoomToSliderPosition(0.0), 0.0);
    EXPECT_EQ(zoomToSliderPosition(1000), 1.0);
    EXPECT_EQ(sliderPositionToZoom(-1), 0.01);
    EXPECT_EQ(sliderPositionToZoom(2), 64);
    EXPECT_EQ(sliderPositionToZoom(std::numeric_limits<double>::quiet_NaN()), 0.01);
    // Round trip across the whole slider, monotone.
    double last = 0;
    for (int i = 0; i <= 1000; ++i) {
        const double p = i / 1000.0;
        const double z = sliderPositionToZoom(p);
        EXPECT_GE(z, last);
        last = z;
        EXPECT_NEAR(zoomToSliderPosition(z), p, 1e-9) << p;
    }
}
