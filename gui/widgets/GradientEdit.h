#pragma once

#include "color/GradientData.h"

#include <QPointer>
#include <QWidget>

namespace Orvik::GUI {

class GradientContextUI;
class PopupDialog;

// Edits a gradient: a strip over a chequerboard with one marker per stop.
// A click on the marker band adds a stop, inner stops are dragged sideways
// or off the widget (and back), and a stop is edited in a pop-up opened by
// a double or right click on its marker.
class GradientEdit : public QWidget {
    Q_OBJECT

public:
    // Hit-test results.
    enum Hit { HitNone = 0, HitBand = 1, HitFirst = 2, HitLast = 3, HitInner = 4 };

    explicit GradientEdit(QWidget* parent = nullptr);
    ~GradientEdit() override;

    // Shows a gradient; announces nothing.
    void setGradient(const DataStorage::GradientData& gradient);
    const DataStorage::GradientData& gradient() const { return m_gradient; }

    int hitTest(const QPoint& point);
    void openStopPopup(int index);
    int selected() const { return m_selected; }
    GradientContextUI* stopEditor() const { return m_stopEditor; }
    PopupDialog* popup() const { return m_popup; }

    // Marker radius, and where a position is painted and hit-tested.
    int markerRadius() const;
    double paintColumn(float position) const;
    int hitColumn(float position) const;
    // The strip's columns (inclusive) and rows.
    QRect stripRect() const;

signals:
    void dataChanged();
    void EyedropperEnabled(bool on, int stop);

protected slots:
    void OnContextChanged();
    void StopPopupForm(int);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool popupShown() const;
    void updateCursor();
    double positionAt(int x) const;

    DataStorage::GradientData m_gradient;
    DataStorage::GradientData::Stop m_heldStop;
    int m_hit = HitNone;
    int m_dragging = 0;
    int m_selected = -1;
    int m_markerX = 0;
    int m_dragOffset = 0;
    QPointer<GradientContextUI> m_stopEditor;
    PopupDialog* m_popup = nullptr;
};

} // namespace Orvik::GUI
