#pragma once
// The black-and-white layer's panel: the preset row, the six-colour mixer
// and the toning hue and saturation. The coloration value is not edited
// here; it travels with the record from the layer and the presets.

#include "document/adjustments/Adjustment_BlackAndWhite.h"
#include "panels/adjustments/ParamsPanel.h"

#include <memory>

class QFrame;

namespace Orvik::GUI {
class GrayMixer;
class HueSaturationWidget;
class Param;
} // namespace Orvik::GUI

namespace Orvik::Document {

class Adj_BlackAndWhiteUI
    : public ParamsPanel<Adj_BlackAndWhiteUI, Adjustment_BlackAndWhite, BlackAndWhiteParams> {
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
        GUI::GrayMixer* vGrayMixer = nullptr;
        GUI::HueSaturationWidget* vHueSat = nullptr;
        GUI::Param* paramColoration = nullptr;
    };

    explicit Adj_BlackAndWhiteUI(AdjustLayer* layer);

    // All nine floats exactly equal.
    static bool equal(const Params& a, const Params& b);

    const Form& form() const { return *form_; }

public slots:
    void OnParameterChanged();

private:
    int adjustmentType() const override { return Adjustment::TypeBlackAndWhite; }
    void setupForm() override;
    void retranslateForm() override;
    PresetsUI* presetRow() const override { return form_->Presets; }
    void setupControls() override;
    void showRecord() override;

    std::unique_ptr<Form> form_;
};

// The panel's process-wide preset list ("BlackAndWhite").
class Presets_Adj_BlackAndWhiteUI : public Presets {
public:
    Presets_Adj_BlackAndWhiteUI() : Presets("BlackAndWhite") {}
    Preset::ptr_t CreatePreset() const override;
    static Presets_Adj_BlackAndWhiteUI* instance();
};

} // namespace Orvik::Document
