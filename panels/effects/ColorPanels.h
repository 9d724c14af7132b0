#pragma once
// The colour overlay and colour stroke panels: the effect panel frame
// without a contour. Overlay edits update the layer's node and leave the
// gathered changes to the workspace's next processing; stroke edits ask
// for it at once.

#include "panels/effects/EffectPanel.h"

namespace Orvik::Document {

class ColorOverlayUI : public EffectPanel {
    Q_OBJECT
public:
    ColorOverlayUI(Layer* layer, int index, QWidget* parent = nullptr);

private:
    DataStorage::ColorExchange& colourOf(LayerEffect& effect) const override;
    EffectsContour* contourOf(LayerEffect&) const override { return nullptr; }
    LayerCombiner* newDefaultCombiner() const override;
    bool isDefault(const LayerEffect& effect) const override;
    void setDefaults(LayerEffect& effect) const override;
    void showOwn(const LayerEffect&) override {}
    QList<QObject*> ownControls() const override { return {}; }
    bool processesChangesAtOnce() const override { return false; }
};

class ColorStrokeUI : public EffectPanel {
    Q_OBJECT
public:
    struct Form {
        GUI::Param* slSize = nullptr;
        GUI::Param* slSmooth = nullptr;
        QComboBox* cbPosition = nullptr;
    };
    ColorStrokeUI(Layer* layer, int index, QWidget* parent = nullptr);
    const Form& form() const { return form_; }

protected slots:
    void OnSizeChanged(int value);
    void OnSmoothChanged(int value);
    void OnPositionChanged(int index);

private:
    DataStorage::ColorExchange& colourOf(LayerEffect& effect) const override;
    EffectsContour* contourOf(LayerEffect&) const override { return nullptr; }
    LayerCombiner* newDefaultCombiner() const override;
    bool isDefault(const LayerEffect& effect) const override;
    void setDefaults(LayerEffect& effect) const override;
    void showOwn(const LayerEffect& effect) override;
    QList<QObject*> ownControls() const override;
    Form form_;
};

} // namespace Orvik::Document
