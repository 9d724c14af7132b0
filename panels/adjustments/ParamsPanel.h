#pragma once
// The record hooks of the panels whose working record is one Params value
// that their preset (Panel::sPreset, a ParamsPreset) holds whole:
// reading, writing and comparing it, its defaults and the preset round trip.
// Panel::equal compares two values (by default their ==); Panel::paramsOf
// and Panel::setParams say where Kind's adjustment keeps them (by default
// its `params`).

#include "panels/adjustments/AdjustmentPanel.h"

namespace Orvik::Document {

template <class Panel, class Kind, class ParamsType> class ParamsPanel : public AdjustmentPanel {
public:
    using Params = ParamsType;

    static bool equal(const Params& a, const Params& b) { return a == b; }

    // What every preset of such a panel shares: the value, the defaults and
    // equality by Panel::equal. The kind's sPreset adds how it is stored.
    class ParamsPreset : public Presets::Preset {
    public:
        ParamsPreset() = default;
        explicit ParamsPreset(const Params& p) : params(p) {}
        bool IsDefault() const override { return Panel::equal(params, Params()); }
        bool IsEqual(const Presets::Preset* other) const override
        {
            const auto* o = dynamic_cast<const ParamsPreset*>(other);
            return o && Panel::equal(params, o->params);
        }
        Params params;
    };

    const Params& params() const { return params_; }

protected:
    using AdjustmentPanel::AdjustmentPanel;

    static const Params& paramsOf(const Kind& kind) { return kind.params; }
    static void setParams(Kind& kind, const Params& params) { kind.params = params; }

    void readRecord(const Adjustment& adjustment) override
    {
        if (const auto* a = qobject_cast<const Kind*>(&adjustment))
            params_ = Panel::paramsOf(*a);
    }
    void writeRecord(Adjustment& adjustment) const override
    {
        if (auto* a = qobject_cast<Kind*>(&adjustment))
            Panel::setParams(*a, params_);
    }
    bool recordEquals(const Adjustment& adjustment) const override
    {
        const auto* a = qobject_cast<const Kind*>(&adjustment);
        return a && Panel::equal(params_, Panel::paramsOf(*a));
    }
    bool recordIsDefault() const override { return Panel::equal(params_, Params()); }
    void setDefaultRecord() override { params_ = Params(); }
    Presets::Preset::ptr_t presetOfRecord() const override
    {
        return Presets::Preset::ptr_t(new typename Panel::sPreset(params_));
    }
    void recordFromPreset(const Presets::Preset& preset) override
    {
        const auto* p = dynamic_cast<const typename Panel::sPreset*>(&preset);
        params_ = p ? p->params : Params();
    }

    Params params_;
};

} // namespace Orvik::Document
