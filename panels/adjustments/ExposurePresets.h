#pragma once
// The exposure panel's process-wide preset list ("Exposure").

#include "panels/adjustments/ExposureUI.h"

namespace Orvik::Document {

class Presets_ExposureUI : public Presets {
public:
    Presets_ExposureUI();
    Preset::ptr_t CreatePreset() const override;
    // Created and loaded on first use; null once destroyed at exit.
    static Presets_ExposureUI* instance();
};

} // namespace Orvik::Document
