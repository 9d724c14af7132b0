#pragma once
// The bevel and emboss panel: one panel for the three relief styles
// (bevel, emboss, scarf), titled by the edited kind. Highlight and shadow
// each have a blend mode, an opacity compared in whole percent, and a
// colour; position, contour and anti-alias are carried but not offered.

#include "document/effects/BaseEmboss.h"
#include "panels/effects/EffectPanel.h"

class QRadioButton;
class QWidget;

namespace Orvik::Document {

class EmbossUI : public EffectPanel {
    Q_OBJECT
public:
    struct Form {
        QComboBox* cbShadowMode = nullptr;
        GUI::Param* slHighlightOpacity = nullptr;
        GUI::ColorWidget* highlightColor = nullptr;
        GUI::Param* slShadowOpacity = nullptr;
        GUI::ColorWidget* shadowColor = nullptr;
        QRadioButton* btnUp = nullptr;
        QRadioButton* btnDown = nullptr;
        GUI::Param* slSmooth = nullptr;
        GUI::Param* slSize = nullptr;
        OrvikAngleParam* slAngle = nullptr;
        GUI::Param* slAltitude = nullptr;
        GUI::Param* slDepth = nullptr;
        GUI::Param* slBorder = nullptr;
        QWidget* framePosition = nullptr;
        QComboBox* cbPosition = nullptr;
        QWidget* wContour = nullptr;
    };

    // defaults: the kind's own (BaseEmboss::DefaultParams of the effect).
    EmbossUI(Layer* layer, int index, const BaseEmboss::EffectParams& defaults, QWidget* parent = nullptr);
    const Form& form() const { return form_; }
    const BaseEmboss::EffectParams& defaults() const { return defaults_; }

protected slots:
    void OnShadowModeChanged(int index);
    void OnHlOpacityChanged(int value);
    void OnHlColorChanged(Orvik::DataStorage::ColorExchange color);
    void OnShOpacityChanged(int value);
    void OnShColorChanged(Orvik::DataStorage::ColorExchange color);
    void OnUpDownClicked();
    void OnSizeChanged(int value);
    void OnSmoothChanged(int value);
    void OnAngleChanged(int value);
    void OnAltitudeChanged(int value);
    void OnDepthChanged(int value);
    void OnBorderChanged(int value);
    void OnPositionChanged(int index);

private:
    DataStorage::ColorExchange& colourOf(LayerEffect& effect) const override;
    EffectsContour* contourOf(LayerEffect& effect) const override;
    LayerCombiner* newDefaultCombiner() const override;
    bool isDefault(const LayerEffect& effect) const override;
    void setDefaults(LayerEffect& effect) const override;
    void showOwn(const LayerEffect& effect) override;
    QList<QObject*> ownControls() const override;
    void starting(const LayerEffect& effect) override;

    // v / 100 into the combiner in slot (a default one first when empty).
    void setOpacity(LayerCombiner::ptr_t BaseEmboss::EffectParams::*slot, int v);

    Form form_;
    BaseEmboss::EffectParams defaults_;
};

} // namespace Orvik::Document
