#pragma once
// The separable blend modes other than Normal: one factory per mode, each
// taking the element type codes of result colour, backdrop colour, backdrop
// alpha, layer colour and layer alpha. The backdrop colour and alpha must
// share one type (a mismatch is logged and thrown as std::logic_error); a
// code other than -1, -2, -3 gives an empty pointer and one critical record
// in "lib.ds".
//
// Each operation carries a complement flag: on a CMYK backdrop some modes
// blend the complements of the ink values. Every separable mode composites
// in its own mode: Darken, Multiply, Color Burn, Linear Burn, Lighten,
// Screen, Color Dodge, Linear Dodge (plus), the Lab plus, Difference,
// Exclusion, Subtract, Divide and the light and mix modes (Overlay, Soft
// Light, Hard Light, Vivid Light, Linear Light, Pin Light, Hard Mix).

#include "processing/BaseDataProcessing.h"

namespace Orvik::DataStorage {

// The base of the separable blend operations: five arguments, a complement
// flag and the opacity clamped to 0..1 (NaN gives 0).
class CombinerOperation : public BaseDataProcessing {
public:
    void setOpacity(float x) override { keepOpacity(x); }
    // Nothing to compute at opacity 0: every block is the backdrop.
    bool hasShortcut() const override { return clamped_ == 0.0f; }
    void setComplement(bool on) { complemented_ = on; }
    float clampedOpacity() const { return clamped_; }

protected:
    CombinerOperation() : BaseDataProcessing(1.0f) {}
    void keepOpacity(float x)
    {
        opacity_ = x;
        clamped_ = x > 1.0f ? 1.0f : x >= 0.0f ? x + 0.0f : 0.0f;
    }

private:
    float clamped_ = 1.0f;
};

ProcessingPtr createProcessing_color_burn(int r, int b, int ba, int s, int sa);
ProcessingPtr createProcessing_darken(int r, int b, int ba, int s, int sa);
ProcessingPtr createProcessing_linear_burn(int r, int b, int ba, int s, int sa);
ProcessingPtr createProcessing_multiply(int r, int b, int ba, int s, int sa);
ProcessingPtr createProcessing_color_dodge(int r, int b, int ba, int s, int sa);
ProcessingPtr createProcessing_lighten(int r, int b, int ba, int s, int sa);
// Linear Dodge.
ProcessingPtr createProcessing_plus(int r, int b, int ba, int s, int sa);
// The Lab a and b channels in place of the darkening and lightening modes:
// b + s about the neutral 128/255, limited to 0..1; never vectorised.
ProcessingPtr createProcessing_plus_ab(int r, int b, int ba, int s, int sa);
ProcessingPtr createProcessing_screen(int r, int b, int ba, int s, int sa);
ProcessingPtr createProcessing_difference(int r, int b, int ba, int s, int sa);
ProcessingPtr createProcessing_divide(int r, int b, int ba, int s, int sa);
ProcessingPtr createProcessing_exclusion(int r, int b, int ba, int s, int sa);
ProcessingPtr createProcessing_subtract(int r, int b, int ba, int s, int sa);
ProcessingPtr createProcessing_hard_light(int r, int b, int ba, int s, int sa);
ProcessingPtr createProcessing_hard_mix(int r, int b, int ba, int s, int sa);
ProcessingPtr createProcessing_linear_light(int r, int b, int ba, int s, int sa);
ProcessingPtr createProcessing_overlay(int r, int b, int ba, int s, int sa);
ProcessingPtr createProcessing_pin_light(int r, int b, int ba, int s, int sa);
ProcessingPtr createProcessing_soft_light(int r, int b, int ba, int s, int sa);
ProcessingPtr createProcessing_vivid_light(int r, int b, int ba, int s, int sa);

} // namespace Orvik::DataStorage
