/*
 * Declares a panel whose record is a pair of numbers, together with the preset that stores the
 * pair and the list that creates such presets. The pair comes from the adjustment through
 * paramsOf(), is shown by showRecord(), changes in the two slots and returns through setParams().
 * The ParamsPanel base takes the panel class itself as a template argument, which lets it use
 * these static functions without virtual calls.
 */
#pragma once
// The brightness/contrast layer's panel: the preset row and two rows of one
// decimal, each within ±200.

#include "document/adjustments/Adjustment_BrightnessContrast.h"
#include "panels/adjustments/ParamsPanel.h"

#include <memory>

class QFrame;

namespace Orvik::GUI {
class ParamDbl;
}

namespace Orvik::Document {

class Adj_BrightnessContrastUI : public ParamsPanel<Adj_BrightnessContrastUI, Adjustment_BrightnessContrast,
                                                    Adjustment_BrightnessContrast::Params> {
    Q_OBJECT
public:
    class sPreset : public ParamsPreset {
    public:
        using ParamsPreset::ParamsPreset;
        void Save(SettingsGroupRW& group) const override;
        void Load(const SettingsGroupRO& group) override;
    };

    // The two rows are children of the panel, which deletes them; these pointers own nothing and
    // are null until setupForm() runs.
    struct Form {
        PresetsUI* Presets = nullptr;
        QFrame* line = nullptr;
        GUI::ParamDbl* vBrightness = nullptr;
        GUI::ParamDbl* vContrast = nullptr;
    };

    explicit Adj_BrightnessContrastUI(AdjustLayer* layer);

    // Exact comparison, so 10.0 and 10.1 differ and NaN differs from itself.
    static bool equal(const Params& a, const Params& b)
    {
        return a.brightness == b.brightness && a.contrast == b.contrast;
    }
    // The adjustment keeps the two values as its own fields.
    static Params paramsOf(const Adjustment_BrightnessContrast& a) { return {a.brightness, a.contrast}; }
    // Counterpart of paramsOf(). A field added to Params has to be added to both and to equal(),
    // or its changes get lost or go unnoticed.
    static void setParams(Adjustment_BrightnessContrast& a, const Params& p)
    {
        a.brightness = p.brightness;
        a.contrast = p.contrast;
    }

    const Form& form() const { return *form_; }

public slots:
    void OnBrightnessChanged(double b);
    void OnContrastChanged(double c);

private:
    int adjustmentType() const override { return Adjustment::TypeBrightnessContrast; }
    void setupForm() override;
    void retranslateForm() override;
    PresetsUI* presetRow() const override { return form_->Presets; }
    void setupControls() override;
    void showRecord() override;

    std::unique_ptr<Form> form_;
};

// The panel's process-wide preset list ("BrightnessContrast").
class Presets_Adj_BrightnessContrastUI : public Presets {
public:
    Presets_Adj_BrightnessContrastUI() : Presets("BrightnessContrast") {}
    Preset::ptr_t CreatePreset() const override;
    static Presets_Adj_BrightnessContrastUI* instance();
};

} // namespace Orvik::Document
