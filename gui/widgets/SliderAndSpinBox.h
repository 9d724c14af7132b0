#pragma once

#include <QColor>
#include <QWidget>

#include <vector>

class OrvikSpinBox;
class QLabel;

namespace Orvik::GUI {

class ColorSliderNew;

// The one-line row of a colour channel: a one-letter label, a colour slider
// showing the channel's gradient, and a small spin box. The slider keeps its
// 100 default positions; the row maps them linearly onto its own range.
class SliderAndSpinBox : public QWidget {
    Q_OBJECT

public:
    explicit SliderAndSpinBox(QWidget* parent = nullptr);

    void setRange(int min, int max);
    void setValue(int v);
    int value() const;
    void setText(const QString& text);
    void setColors(const QColor& from, const QColor& to);
    void setColors(const std::vector<QColor>& colors);

    int positionForValue(int v) const;
    int valueForPosition(int position) const;
    ColorSliderNew* slider() const { return m_slider; }
    OrvikSpinBox* spinBox() const { return m_spinBox; }
    QLabel* label() const { return m_label; }

signals:
    void valueChanged(int value);

protected:
    bool event(QEvent* event) override;

private slots:
    void OnSliderChanged(int position);
    void OnSpinBoxChanged(int v);

private:
    double step() const;
    void placeSlider();

    int m_minimum = 0;
    int m_valueCount = 100;
    QLabel* m_label = nullptr;
    ColorSliderNew* m_slider = nullptr;
    OrvikSpinBox* m_spinBox = nullptr;
};

} // namespace Orvik::GUI
