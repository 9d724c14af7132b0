#pragma once

#include <QBrush>
#include <QColor>
#include <QPixmap>
#include <QWidget>

#include <vector>

namespace Orvik::GUI {

// A horizontal gradient bar with handles below it, each a position in 0..1.
// Handles keep their order unless free; in paired mode handles 0 and 1, 2
// and 3, ... are ranges drawn as half markers that join when both ends meet.
// Positions dragged with the mouse are delivered after a pause or at the
// release.
class RangeGradientSlider : public QWidget {
    Q_OBJECT

public:
    explicit RangeGradientSlider(QWidget* parent = nullptr);

    void setHandles(const std::vector<float>& positions);
    // Moves one handle by the order and pairing rules; ctrl separates a
    // joined pair.
    void setHandle(int index, float pos, bool ctrl = false);
    int handleCount() const { return int(m_positions.size()); }
    float handlePosition(int index) const { return m_positions[std::size_t(index)]; }

    // None of these repaint: callers repaint or move a handle afterwards.
    void setColors(const QColor& start, const QColor& end);
    void setHandleColors(int index, const QColor& fill, const QColor& outline);
    void setPaired(bool on);
    bool isPaired() const { return m_paired; }
    // Leaving free mode sorts the positions.
    void setFree(bool on);
    bool isFree() const { return m_free; }

    // Handles from the topmost down.
    const std::vector<int>& zOrder() const { return m_zOrder; }

signals:
    void valueChanged(int slider, float pos);
    void defferedValueChanged();
    void valueCommit();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    struct Metrics {
        int margin, height, track;
    };
    Metrics metrics() const;
    bool isAt(int i, float x) const;
    int partnerOf(int i) const;
    int centreOf(int i, int track) const;
    void dropImages();
    void renderImage(int i, const Metrics& m);
    void release(const QPoint& at, bool ctrl);
    float pointerPosition(const QPoint& at) const;
    void flushDeferred();

    bool m_paired = false;
    std::vector<float> m_positions;
    std::vector<int> m_zOrder;
    std::vector<QColor> m_fill, m_outline;
    std::vector<QPixmap> m_images;
    int m_active = -1;
    int m_partner = -1;
    float m_activeStart = 0, m_partnerStart = 0;
    int m_grabOffset = 0;
    int m_pressX = 0;
    bool m_swapAllowed = false;
    bool m_free = false;
    bool m_dragging = false;
    QBrush m_gradient{Qt::transparent};
    QColor m_start{Qt::black}, m_end{Qt::white};
    int m_gradientWidth = -1;
    bool m_deferred = true;
    int m_timer = 0;
    int m_ticks = 0;
    std::vector<float> m_lastReported;
    int m_deferredHandle = -1;
};

} // namespace Orvik::GUI
