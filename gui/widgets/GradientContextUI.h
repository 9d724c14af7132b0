#pragma once

#include "color/GradientData.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class OrvikSpinBox;

namespace Orvik::GUI {

class ColorPalette;
class ColorSpaceSliders;
class ColorWidget;
class RecentColors;

// The stop editor inside the gradient editor's pop-up: colour cells, a
// swatch, recent colours, the stop's flags, opacity and position, and
// colour-space sliders. Stops always hold RGB colours.
class GradientContextUI : public QWidget {
    Q_OBJECT

public:
    explicit GradientContextUI(QWidget* parent = nullptr);
    ~GradientContextUI() override;

    DataStorage::GradientData::Stop stop;
    bool endStop = false;

    // Shows the stop record in the controls without announcing anything.
    void updateControls();

    QCheckBox* colorCheck() const { return m_colorCheck; }
    QCheckBox* opacityCheck() const { return m_opacityCheck; }
    OrvikSpinBox* opacityBox() const { return m_opacityBox; }
    OrvikSpinBox* positionBox() const { return m_positionBox; }
    QLabel* positionLabel() const { return m_positionLabel; }
    ColorPalette* palette() const { return m_palette; }
    ColorWidget* swatch() const { return m_swatch; }
    RecentColors* recentColors() const { return m_recent; }
    ColorSpaceSliders* sliders() const { return m_sliders; }

signals:
    void ParamsChanged();

protected slots:
    void OnParamsChanged();
    void OnColorSelected(Orvik::DataStorage::ColorExchange color);
    void OnColorFinished(Orvik::DataStorage::ColorExchange color);
    void OnColorChanged(Orvik::DataStorage::ColorExchange color);
    void Retranslate();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void enableColorControls();

    QCheckBox* m_colorCheck = nullptr;
    ColorPalette* m_palette = nullptr;
    ColorWidget* m_swatch = nullptr;
    RecentColors* m_recent = nullptr;
    QCheckBox* m_opacityCheck = nullptr;
    OrvikSpinBox* m_opacityBox = nullptr;
    OrvikSpinBox* m_positionBox = nullptr;
    QLabel* m_positionLabel = nullptr;
    ColorSpaceSliders* m_sliders = nullptr;
};

} // namespace Orvik::GUI
