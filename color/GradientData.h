#pragma once
// GradientData: a colour gradient as ordered stops with a smoothness, the
// record shared by the gradient editor, the gradient library and the
// gradient layer effects. A stop whose colour (opacity) flag is clear takes
// its colour (opacity) from the nearest flagged stops on either side.

#include "color/ColorExchange.h"

#include <cstdint>
#include <vector>

namespace Orvik {
class SettingsGroupRO;
class SettingsGroupRW;
} // namespace Orvik

namespace Orvik::DataStorage {

class GradientData {
public:
    struct Stop {
        float position = 0.0f;
        bool colorEnabled = true;
        bool opacityEnabled = true;
        std::int32_t opacity = 100;
        ColorExchange color{ColorSpace_RGB};
    };

    std::vector<Stop> stops;
    std::int32_t smoothness = 100;

    // The most stops a stored gradient may have; more are refused.
    static constexpr int kMaxStops = 1024;

    // Black at 0, white at 1.
    GradientData();

    // Appends a copy at its ordered place; returns its index.
    int addStop(const Stop& stop);
    // A stop with both flags set whose colour and opacity lie between its
    // neighbours; -1 when no stop lies on either side of position.
    int insertStopAt(float position);
    // Inner stops only; other indices are ignored.
    void removeStop(int index);
    // Moves the stop to its ordered place; returns its new index.
    int sortStop(int index);
    bool allColorsEnabled() const;
    bool allOpacityEnabled() const;
    // Fills in the colours (linearly) and opacities (along the smoothness
    // curve) of inner stops whose flags are clear.
    void interpolateDisabled();

    // The colour at fraction f (not clamped) from a to b, in a's space and
    // profile.
    static ColorExchange interpolate(const ColorExchange& a, const ColorExchange& b, float f);
    static float smoothstep(float x) { return (3.0f - 2.0f * x) * x * x; }

    // Sub-group "GradientData" of group.
    void write(SettingsGroupRW& group) const;
    // Stored data is not trusted: positions are clamped to 0..1, opacities
    // and smoothness to 0..100, stops sorted. Fewer than two stored stops,
    // more than kMaxStops or more than the stop groups stored leave the
    // stops unchanged (the smoothness is still read) and give false.
    bool read(const SettingsGroupRO& group);

    // Clamps and sorts stops taken from outside (files, settings).
    void sanitize();
};

} // namespace Orvik::DataStorage
