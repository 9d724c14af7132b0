/*
 * Declares a panel whose record is a Params pair kept by the ParamsPanel base. The base works on
 * that pair through the static functions equal, paramsOf and setParams, while this class adds the
 * form, the slots and showRecord. The preset inherits its storage from ParamsPreset and adds only
 * how the pair is saved and loaded.
 */
#pragma once
// The vibrance/saturation layer's panel: the preset row and two rows of one
// decimal, each within ±100.

#include "document/adjustments/Adjustment_VibranceSaturation.h"
#include "panels/adjustments/ParamsPanel.h"

#include <memory>

class QFrame;

namespace Orvik::GUI {
class ParamDbl;
}

namespace Orvik::Document {

// The class passes itself as the first template argument, so that the base can use its static
// functions without virtual calls.
class Adj_VibranceSaturationUI : public ParamsPanel<Adj_VibranceSaturationUI, Adjustment_VibranceSaturation,
                                                    Adjustment_VibranceSaturation::Params> {
    Q_OBJECT
public:
    class sPreset : public ParamsPreset {
    public:
        using ParamsPreset::ParamsPreset;
        void Save(SettingsGroupRW& group) const override;
        void Load(const SettingsGroupRO& group) override;
    };

    // Plain pointers, null until setupForm has run; the widgets belong to the panel.
    struct Form {
        PresetsUI* Presets = nullptr;
        QFrame* line = nullptr;
        GUI::ParamDbl* vVibrance = nullptr;
        GUI::ParamDbl* vSaturation = nullptr;
    };

    explicit Adj_VibranceSaturationUI(AdjustLayer* layer);

    // Compares exactly, without a tolerance: 10.0 and 10.1 differ, and a NaN would make a pair
    // unequal even to itself.
    static bool equal(const Params& a, const Params& b)
    {
        return a.vibrance == b.vibrance && a.saturation == b.saturation;
    }
    // The adjustment keeps the two values as its own fields.
    static Params paramsOf(const Adjustment_VibranceSaturation& a) { return {a.vibrance, a.saturation}; }
    // The reverse of paramsOf. A field added to Params has to be handled in both and in equal, or
    // it would be lost or its changes overlooked.
    static void setParams(Adjustment_VibranceSaturation& a, const Params& p)
    {
        a.vibrance = p.vibrance;
        a.saturation = p.saturation;
    }

    const Form& form() const { return *form_; }

public slots:
    void OnVibranceChanged(double b);
    void OnSaturationChanged(double c);

private:
    int adjustmentType() const override { return Adjustment::TypeVibranceSaturation; }
    void setupForm() override;
    void retranslateForm() override;
    // Null before setupForm, as the preset row does not exist until then.
    PresetsUI* presetRow() const override { return form_->Presets; }
    void setupControls() override;
    void showRecord() override;

    std::unique_ptr<Form> form_;
};

// The panel's process-wide preset list ("VibranceSaturation").
class Presets_Adj_VibranceSaturationUI : public Presets {
public:
    Presets_Adj_VibranceSaturationUI() : Presets("VibranceSaturation") {}
    Preset::ptr_t CreatePreset() const override;
    static Presets_Adj_VibranceSaturationUI* instance();
};

} // namespace Orvik::Document
