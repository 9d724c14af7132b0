#pragma once
// The selective colour layer's panel: one of nine tone ranges at a time,
// chosen in "Tone", with its cyan, magenta, yellow and black corrections
// (shown times 100) and the relative-method check box.

#include "document/adjustments/Adjustment_SelectiveColor.h"
#include "panels/adjustments/ParamsPanel.h"

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;

namespace Orvik::GUI {
class Param;
}

namespace Orvik::Document {

class SelectiveColorUI
    : public ParamsPanel<SelectiveColorUI, Adjustment_SelectiveColor, SelectiveColorParams> {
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
        QLabel* label_tone = nullptr;
        QComboBox* cbTone = nullptr;
        // Cyan, magenta, yellow, black.
        std::array<GUI::Param*, 4> rows{};
        QCheckBox* cBoxRealtive = nullptr;
        QLabel* label = nullptr;
    };

    explicit SelectiveColorUI(AdjustLayer* layer);

    int currentTone() const { return tone_; }
    const Form& form() const { return *form_; }

public slots:
    void OnParameterChanged(int);
    void OnComboBoxChanged(int index);

private:
    int adjustmentType() const override { return Adjustment::TypeSelectiveColor; }
    void setupForm() override;
    void retranslateForm() override;
    PresetsUI* presetRow() const override { return form_->Presets; }
    void setupControls() override;
    void showRecord() override;

    std::unique_ptr<Form> form_;
    int tone_ = 0;
};

// The panel's process-wide preset list ("SelectiveColor").
class Presets_SelectiveColorUI : public Presets {
public:
    Presets_SelectiveColorUI() : Presets("SelectiveColor") {}
    Preset::ptr_t CreatePreset() const override;
    static Presets_SelectiveColorUI* instance();
};

} // namespace Orvik::Document
