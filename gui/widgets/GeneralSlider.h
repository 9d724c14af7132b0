#pragma once

#include <QBrush>
#include <QColor>
#include <QList>
#include <QSlider>

#include <vector>

class QStyleOptionSlider;

namespace Orvik::GUI {

// The program's slider: a click jumps to the pointer, the slider follows the
// mouse itself, the end of every change is reported through finalizedValue
// (at release for a drag, at once for a wheel, key or programmatic change),
// and the groove can show a gradient.
class GeneralSlider : public QSlider {
    Q_OBJECT

public:
    explicit GeneralSlider(QWidget* parent = nullptr);

    void setColors(const std::vector<QColor>& colors);
    // The colours converted for the screen showing the slider.
    void setDisplayColors(const QList<QColor>& colors);
    const std::vector<QColor>& colors() const { return m_colors; }
    const QBrush& grooveBrush() const { return m_grooveBrush; }
    int halfHandle() const { return m_halfHandle; }

    bool isPressed() const { return m_pressed; }
    bool isHovered() const { return m_hovered; }
    // True while finalizedValue is emitted from the handling of valueChanged,
    // before later receivers of valueChanged have run.
    bool isFinalizingValueChange() const { return m_finalizingChange; }

    // The value under a point of the widget (not clamped); the minimum when
    // the track leaves the handle no room.
    int valueAt(const QPoint& point) const;

    virtual void updateGradient();

signals:
    void finalizedValue(int value);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    int trackLength() const;
    virtual int computeHalfHandle() const;
    void setHalfHandle(int half) { m_halfHandle = half; }

private slots:
    void OnValueChanged(int value);
    void OnReleasedValue();

private:
    bool m_pressed = false;
    bool m_hovered = false;
    bool m_finalizingChange = false;
    std::vector<QColor> m_colors;
    int m_halfHandle = 0;
    QBrush m_grooveBrush;
};

// The slider of a colour-channel row: a thinner handle, drawn by the style as
// its own control from the handle position and the groove brush.
class ColorSliderNew : public GeneralSlider {
public:
    explicit ColorSliderNew(QWidget* parent = nullptr);

    // Pixels from the start of the track to the handle.
    int handlePosition() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    int computeHalfHandle() const override;
};

} // namespace Orvik::GUI
