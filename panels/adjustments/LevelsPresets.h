#pragma once
// The levels panel's process-wide preset list ("Levels").

#include "panels/adjustments/Adj_LevelsUI.h"

namespace Orvik::Document {

class Presets_Adj_LevelsUI : public Presets {
public:
    Presets_Adj_LevelsUI();
    Preset::ptr_t CreatePreset() const override;
    // Created and loaded on first use; null once destroyed at exit.
    static Presets_Adj_LevelsUI* instance();
};

} // namespace Orvik::Document
