#pragma once
// The colour balance layer's panel: three tabs (shadows, midtones,
// highlights) of three colour-pair rows each, and the luminosity check box.
// In a Lab document the cyan-red rows are hidden and the other two pairs
// read reversed.

#include "document/adjustments/Adjustment_ColorBalance.h"
#include "panels/adjustments/ParamsPanel.h"

#include <array>
#include <memory>

class QCheckBox;
class QFrame;
class QTabWidget;

namespace Orvik::GUI {
class Param;
}

namespace Orvik::Document {

class ColorBalanceUI : public ParamsPanel<ColorBalanceUI, Adjustment_ColorBalance, ColorBalanceParams> {
    Q_OBJECT
public:
    class sPreset : public ParamsPreset {
    public:
        using ParamsPreset::ParamsPreset;
        void Save(SettingsGroupRW& group) const override;
        void Load(const SettingsGroupRO& group) override;
    };

    struct Form {
        PresetsUI* Presets = nullptr;
        QFrame* line = nullptr;
        QTabWidget* tabWidget = nullptr;
        // By tone (shadows, midtones, highlights), then pair (cyan-red,
        // magenta-green, yellow-blue): "ap_cr1" .. "ap_yb3".
        std::array<std::array<GUI::Param*, 3>, 3> sliders{};
        QCheckBox* chbPerserveLuminocity = nullptr;
    };

    // The preset key of a tone and pair ("Shadows_Cyan_Red" and so on).
    static QString keyOf(int tone, int pair);
    static int* field(Params& p, int tone);

    explicit ColorBalanceUI(AdjustLayer* layer);

    const Form& form() const { return *form_; }
    bool isLab() const { return lab_; }

public slots:
    void OnColorChanged();
    void OnchbPerserveLuminocityChanged();

private:
    int adjustmentType() const override { return Adjustment::TypeColorBalance; }
    void setupForm() override;
    void retranslateForm() override;
    PresetsUI* presetRow() const override { return form_->Presets; }
    void setupControls() override;
    void showRecord() override;

    bool documentIsLab() const;

    std::unique_ptr<Form> form_;
    bool lab_ = false;
};

// The panel's process-wide preset list ("ColorBalance").
class Presets_ColorBalanceUI : public Presets {
public:
    Presets_ColorBalanceUI() : Presets("ColorBalance") {}
    Preset::ptr_t CreatePreset() const override;
    static Presets_ColorBalanceUI* instance();
};

} // namespace Orvik::Document
