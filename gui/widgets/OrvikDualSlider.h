#pragma once

#include <QColor>
#include <QWidget>

#include <vector>

namespace Orvik::Style {
class StyleOptionDualSliderTracks;
}

// A horizontal slider with two handles selecting a sub-range. It holds real
// values (what the program computes with) and derives user values (what the
// row's spin boxes show) from them by linear mapping and rounding. The
// handles stay at least a minimum real distance apart; a handle drag snaps to
// whole user steps; dragging the band between them moves both.
class OrvikDualSlider : public QWidget {
    Q_OBJECT

public:
    enum Grip { None = 0, LeftHandle = 1, RightHandle = 2, Band = 3 };

    explicit OrvikDualSlider(QWidget* parent = nullptr);

    void setRealRange(double lower, double upper);
    void setUserRange(int lower, int upper);
    void setMinimumDistance(double distance);
    void setUserValues(int left, int right);
    int realToUser(double x) const;
    double userToReal(int u) const;

    double leftRealValue() const { return m_left; }
    double rightRealValue() const { return m_right; }
    int leftUserValue() const { return realToUser(m_left); }
    int rightUserValue() const { return realToUser(m_right); }
    int userMinimum() const { return m_userMin; }
    int userMaximum() const { return m_userMax; }
    double realMinimum() const { return m_realMin; }
    double realMaximum() const { return m_realMax; }
    double minimumDistance() const { return m_distance; }
    void setRangeDragging(bool allowed) { m_rangeDragging = allowed; }
    void setColors(const std::vector<QColor>& colors);
    const std::vector<QColor>& colors() const { return m_colors; }
    int draggedPart() const { return m_dragged; }
    int hoveredPart() const { return m_hovered; }

    // Handle centres in pixels.
    int leftHandleX() const;
    int rightHandleX() const;
    int handleLength() const { return m_handleLength; }
    // The record the style paints from.
    void fillStyleOption(Orvik::Style::StyleOptionDualSliderTracks* option) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public slots:
    void setLeftUserValue(int u);
    void setRightUserValue(int u);
    void setLeftRealValue(double x);
    void setRightRealValue(double x);

signals:
    void leftUserValueChanged(int value);
    void rightUserValueChanged(int value);
    void leftRealValueChanged(double value);
    void rightRealValueChanged(double value);
    void userRangeChanged(int lower, int upper);
    void realRangeChanged(double lower, double upper);
    void editingFinished();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void updateMetrics();
    double clampReal(double x) const;
    int travel() const;
    int handleX(double value, int offset) const;
    double leftMapping(int x) const;
    double rightMapping(int x) const;
    void emitLeft();
    void emitRight();
    // Repaints and reports the handles that moved, if any did.
    void announceMoved(bool leftMoved, bool rightMoved);

    int m_userMin = 0;
    int m_userMax = 100;
    double m_realMin = 0.0;
    double m_realMax = 100.0;
    double m_left = 0.0;
    double m_right = 100.0;
    double m_distance = 3.0;
    double m_pressSum = -1.0;
    int m_gap = 5;
    bool m_rangeDragging = true;
    int m_dragged = None;
    int m_hovered = None;
    int m_lastX = 0;
    bool m_dragging = false;
    int m_handleLength = 3;
    int m_thickness = 8;
    std::vector<QColor> m_colors;
};
