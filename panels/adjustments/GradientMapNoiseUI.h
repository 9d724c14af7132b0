#pragma once
// The noise gradient map layer's panel: the colour model, a range for each
// of its three channels, the roughness, the random seed (typed or drawn)
// and whether transparency and dithering are added.

#include "document/adjustments/Adjustment_GradientMapNoise.h"
#include "panels/adjustments/ParamsPanel.h"

#include <array>
#include <memory>

class OrvikDualParam;
class OrvikSpinBox;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace Orvik::GUI {
class Param;
}

namespace Orvik::Document {

class GradientMapNoiseUI : public ParamsPanel<GradientMapNoiseUI, Adjustment_GradientMapNoise,
                                              Adjustment_GradientMapNoise::Params> {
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
        QLabel* label = nullptr;
        QComboBox* cbColorModelType = nullptr;
        std::array<OrvikDualParam*, 3> vChannel{};
        GUI::Param* vRoughness = nullptr;
        QPushButton* btnSeed = nullptr;
        OrvikSpinBox* sBoxSeed = nullptr;
        QCheckBox* chDithering = nullptr;
        QCheckBox* vUseTransparency = nullptr;
    };

    // Integers, flags and the nine floats exactly equal.
    static bool equal(const Params& a, const Params& b);

    explicit GradientMapNoiseUI(AdjustLayer* layer);

    const Form& form() const { return *form_; }
    // The colour stops a channel row shows now.
    const std::vector<QColor>& rowColors(int channel) const { return rowColors_[std::size_t(channel)]; }

public slots:
    void OnColorModelTypeActivated(int index);
    void OnSeedChanged();
    void OnChannel1Changed(int val1, int val2);
    void OnChannel2Changed(int val1, int val2);
    void OnChannel3Changed(int val1, int val2);
    void OnRoughnessChanged(int val);
    void OnUseTransparencyChanged(bool use);
    void OnBtnRandomSeedClicked();
    void OnChDitheringChanged(bool dithering);

private:
    int adjustmentType() const override { return Adjustment::TypeGradientMapNoise; }
    void setupForm() override;
    void retranslateForm() override;
    PresetsUI* presetRow() const override { return form_->Presets; }
    void setupControls() override;
    void showRecord() override;
    // The map may add transparency.
    bool invalidatesAllChannels() const override { return true; }

    void applyColorModel();
    void channelChanged(int channel, int lower, int upper);

    std::unique_ptr<Form> form_;
    std::array<std::vector<QColor>, 3> rowColors_;
};

// The panel's process-wide preset list ("GradientMapNoise").
class Presets_GradientMapNoiseUI : public Presets {
public:
    Presets_GradientMapNoiseUI() : Presets("GradientMapNoise") {}
    Preset::ptr_t CreatePreset() const override;
    static Presets_GradientMapNoiseUI* instance();
};

} // namespace Orvik::Document
