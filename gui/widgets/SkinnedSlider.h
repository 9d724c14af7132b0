#pragma once

#include <QSlider>
#include <QTimer>

namespace Orvik::GUI {

// A slider whose integer positions stand for a floating-point range. While
// the two bounds are equal there is no such range: positions stand for
// themselves and doubleValue() is 0.
class SkinnedSlider : public QSlider {
    Q_OBJECT

public:
    explicit SkinnedSlider(QWidget* parent = nullptr);
    explicit SkinnedSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Stores the bounds only: no signal, no repaint, the integer range and
    // value stay.
    void setDoubleRange(double lower, double upper);
    double doubleMinimum() const { return m_lower; }
    double doubleMaximum() const { return m_upper; }
    bool hasDoubleRange() const { return m_lower != m_upper; }

    int positionForDouble(double x) const;
    double doubleForPosition(int position) const;
    double doubleValue() const;

public slots:
    void setValue(int value);
    void setDoubleValue(double x);

signals:
    void valueDoubleChanged(double value);

protected:
    void sliderChange(SliderChange change) override;

private:
    double m_lower = 0.0;
    double m_upper = 0.0;
};

} // namespace Orvik::GUI

// The slider of the parameter rows: tells when the user has finished a change
// (the handle let go, or the wheel at rest for half a second).
class OrvikSlider : public Orvik::GUI::SkinnedSlider {
    Q_OBJECT

public:
    explicit OrvikSlider(QWidget* parent = nullptr);
    explicit OrvikSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

    static constexpr int WheelRestMs = 500;
    // Tests shorten the wheel's rest.
    void setWheelRestInterval(int ms) { m_wheelTimer.setInterval(ms); }
    bool isPressed() const { return m_pressed; }

signals:
    void calculateNowSignal();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void init();

    QTimer m_wheelTimer;
    bool m_pressed = false;
};
