#pragma once

#include <QImage>
#include <QWidget>

#include <utility>

namespace Orvik::GUI {

// A tint colour as a point on a hue and saturation wheel: hue in turns,
// growing clockwise on screen; the innermost tenth of the radius is gray.
class HueSaturationWidget : public QWidget {
    Q_OBJECT

public:
    explicit HueSaturationWidget(QWidget* parent = nullptr);

    std::pair<float, float> hueSaturation() const { return {m_hue, m_saturation}; }
    // Equal values change nothing; otherwise `changed` now, or on release
    // while the mouse button is down.
    void setHueSaturation(const std::pair<float, float>& hs);

    // The wheel's colour of a hue (in turns) and saturation.
    static QRgb colorOf(double hue, double saturation);
    // The cached wheel, rebuilt when the widget's size changes it.
    const QImage& wheel() const { return m_wheel; }

signals:
    void changed();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void takePointer(const QPoint& p);
    void ensureWheel(int n);

    float m_hue = 0;
    float m_saturation = 0;
    bool m_pending = false;
    bool m_down = false;
    QImage m_wheel;
};

} // namespace Orvik::GUI
