#pragma once
// The thin four-handle slider under the hue bar of the hue/saturation
// panel: a core between handles 1 and 2, fall-off ramps from handle 0 to 1
// and from 2 to 3. Positions are fractions of the width on a circle, so a
// range may wrap across the right end. A drag is announced once the mouse
// has rested for eight 32 ms ticks, and at the release when that position
// was not announced yet.

#include <QPixmap>
#include <QWidget>

#include <array>

namespace Orvik::GUI {

class HueSaturationSlider : public QWidget {
    Q_OBJECT
public:
    static constexpr int TickMs = 32;
    static constexpr int QuietTicks = 8;

    explicit HueSaturationSlider(QWidget* parent = nullptr);

    // Repaints when any position differs; no signal.
    void setValues(float h0, float h1, float h2, float h3);
    std::array<float, 4> values() const { return m_positions; }
    void enableRange();
    void disableRange();
    bool isRangeActive() const { return m_active; }

    // Moves handle k by delta, pushing its neighbours to keep them 0.01
    // apart; at most 5 - depth handles move.
    void moveHandle(int k, float delta, int depth);

    int grabbedHandle() const { return m_grabbedHandle; }
    int grabbedSegment() const { return m_grabbedSegment; }
    bool timerRunning() const { return m_timer != 0; }
    // One notification tick, as the timer would run it.
    void tick();

signals:
    void valueChanged();

protected:
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void release();
    void buildImages(int height);

    std::array<float, 4> m_positions{{0.2f, 0.3f, 0.5f, 0.7f}};
    float m_anchor = -1.f;
    float m_reportedAnchor = -1.f;
    int m_grabbedHandle = -1;
    int m_grabbedSegment = -1;
    QPixmap m_startImage;
    QPixmap m_middleImage;
    QPixmap m_endImage;
    bool m_active = true;
    bool m_pressed = false;
    int m_timer = 0;
    int m_ticks = 0;
    static inline bool s_emitting = false;
};

} // namespace Orvik::GUI
