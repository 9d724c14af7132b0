/*
 * Five Qt panels, one for each blurred layer style, each edit one LayerEffect. The template
 * between EffectPanel and the panels gives the answers that depend on the effect type alone, and
 * each panel adds its own widgets, slots and two overrides. Data runs to the widgets through
 * showOwn, which takes the effect as const, and edits come back through the On...Changed slots.
 */
#pragma once
// The panels of the blurred layer styles: drop shadow, inner shadow,
// satin, outer glow and inner glow, one family on the effect panel frame.
// Each own row tests and sets one plain field of the kind's record.

#include "panels/effects/EffectPanel.h"

class QCheckBox;
class OrvikAngleParam;

namespace Orvik::Document {

class DropShadow;
class InnerGlow;
class InnerShadow;
class OuterGlow;
class Satin;

// What every member answers the same way for its effect class: the colour
// and contour of the record, the default combiner and the defaults
// (made for the five members in ShadowPanels.cpp).
template <class Effect> class ShadowFamilyPanel : public EffectPanel {
protected:
    using EffectPanel::EffectPanel;

private:
    // The effect comes in by non-const reference and its colour goes out the same way, so a caller
    // can write the colour in place; the result must not outlive the effect.
    DataStorage::ColorExchange& colourOf(LayerEffect& effect) const override;
    EffectsContour* contourOf(LayerEffect& effect) const override;
    LayerCombiner* newDefaultCombiner() const override;
    bool isDefault(const LayerEffect& effect) const override;
    void setDefaults(LayerEffect& effect) const override;
};

// Slots and Q_OBJECT sit in each concrete panel because moc does not process class templates, so
// the shared base cannot declare them.
class DropShadowUI : public ShadowFamilyPanel<DropShadow> {
    Q_OBJECT
public:
    // The pointers start as null. form() hands the struct out as const, which fixes the pointers
    // but still lets a caller operate the widgets.
    struct Form {
        GUI::Param* slDistance = nullptr;
        OrvikAngleParam* slAngle = nullptr;
        GUI::Param* slSpread = nullptr;
        GUI::Param* slSize = nullptr;
        QCheckBox* chkKnocks = nullptr;
    };
    DropShadowUI(Layer* layer, int index, QWidget* parent = nullptr);
    const Form& form() const { return form_; }

protected slots:
    void OnDistanceChanged(int value);
    void OnAngleChanged(int value);
    void OnSpreadChanged(int value);
    void OnSizeChanged(int value);
    void OnKnocksChanged(bool on);

private:
    void showOwn(const LayerEffect& effect) override;
    // QObject is the common base that lets sliders, the angle control and check boxes share one
    // list.
    QList<QObject*> ownControls() const override;
    Form form_;
};

// Has a choke row where the drop shadow has spread, and no check box.
class InnerShadowUI : public ShadowFamilyPanel<InnerShadow> {
    Q_OBJECT
public:
    struct Form {
        GUI::Param* slDistance = nullptr;
        OrvikAngleParam* slAngle = nullptr;
        GUI::Param* slChoke = nullptr;
        GUI::Param* slSize = nullptr;
    };
    InnerShadowUI(Layer* layer, int index, QWidget* parent = nullptr);
    const Form& form() const { return form_; }

protected slots:
    void OnDistanceChanged(int value);
    void OnAngleChanged(int value);
    void OnChokeChanged(int value);
    void OnSizeChanged(int value);

private:
    void showOwn(const LayerEffect& effect) override;
    QList<QObject*> ownControls() const override;
    Form form_;
};

// Has neither spread nor choke; its check box inverts.
class SatinUI : public ShadowFamilyPanel<Satin> {
    Q_OBJECT
public:
    struct Form {
        GUI::Param* slDistance = nullptr;
        OrvikAngleParam* slAngle = nullptr;
        GUI::Param* slSize = nullptr;
        QCheckBox* chkInvert = nullptr;
    };
    SatinUI(Layer* layer, int index, QWidget* parent = nullptr);
    const Form& form() const { return form_; }

protected slots:
    void OnDistanceChanged(int value);
    void OnAngleChanged(int value);
    void OnSizeChanged(int value);
    void OnInvertChanged(bool on);

private:
    void showOwn(const LayerEffect& effect) override;
    QList<QObject*> ownControls() const override;
    Form form_;
};

// Has no distance or angle, and a range row instead.
class OuterGlowUI : public ShadowFamilyPanel<OuterGlow> {
    Q_OBJECT
public:
    struct Form {
        GUI::Param* slSpread = nullptr;
        GUI::Param* slSize = nullptr;
        GUI::Param* slRange = nullptr;
    };
    OuterGlowUI(Layer* layer, int index, QWidget* parent = nullptr);
    const Form& form() const { return form_; }

protected slots:
    void OnRangeChanged(int value);
    void OnSpreadChanged(int value);
    void OnSizeChanged(int value);

private:
    void showOwn(const LayerEffect& effect) override;
    QList<QObject*> ownControls() const override;
    Form form_;
};

// Matches the outer glow panel row for row, with choke in place of spread.
class InnerGlowUI : public ShadowFamilyPanel<InnerGlow> {
    Q_OBJECT
public:
    struct Form {
        GUI::Param* slChoke = nullptr;
        GUI::Param* slSize = nullptr;
        GUI::Param* slRange = nullptr;
    };
    InnerGlowUI(Layer* layer, int index, QWidget* parent = nullptr);
    const Form& form() const { return form_; }

protected slots:
    void OnRangeChanged(int value);
    void OnChokeChanged(int value);
    void OnSizeChanged(int value);

private:
    void showOwn(const LayerEffect& effect) override;
    QList<QObject*> ownControls() const override;
    Form form_;
};

} // namespace Orvik::Document
