#pragma once

#include <QWidget>

#include <array>

namespace Orvik::GUI {

// The six channel weights of the black-and-white conversion (red, green,
// blue, cyan, magenta, yellow, each in [-2, 3]) as a hexagon of coloured
// sectors; a sector's boundary line lies further out the larger its weight.
class GrayMixer : public QWidget {
    Q_OBJECT

public:
    using Values = std::array<float, 6>;

    explicit GrayMixer(QWidget* parent = nullptr);

    Values values() const { return m_values; }
    // Equal values change nothing; otherwise `changed` now, or on release
    // while the mouse button is down.
    void setValues(const Values& v);

    // The channel under a widget point and the weight its distance gives.
    std::pair<int, float> hitTest(const QPoint& p) const;
    // Radius of a weight's boundary line.
    int radiusOf(float weight) const;

    QSize sizeHint() const override;

signals:
    void changed();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void noteChange();

    Values m_values;
    int m_active = -1;
    bool m_pending = false;
    bool m_down = false;
};

} // namespace Orvik::GUI
