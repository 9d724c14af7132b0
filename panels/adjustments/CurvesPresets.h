#pragma once
// The curves panel's process-wide preset list ("Curves").

#include "panels/adjustments/Adj_CurvesUI.h"

namespace Orvik::Document {

class Presets_Adj_CurvesUI : public Presets {
public:
    Presets_Adj_CurvesUI();
    Preset::ptr_t CreatePreset() const override;
    // Created and loaded on first use; null once destroyed at exit.
    static Presets_Adj_CurvesUI* instance();
};

} // namespace Orvik::Document
