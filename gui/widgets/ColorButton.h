#pragma once

#include <QColor>
#include <QPen>
#include <QTimer>
#include <QToolButton>

namespace Orvik::DataStorage {
class ColorExchange;
}

// The small tool button showing a colour swatch. A click (dialog mode 0) or
// double click (mode 1) opens a colour dialog through
// Orvik::GUI::colorDialogHook; with allowClear a right click or Alt+click
// clears it to transparent; it can show marching ants around the swatch.
// The style draws it (CE_ColorButton) unless the plain look is on.
class colorButton : public QToolButton {
    Q_OBJECT

public:
    explicit colorButton(QWidget* parent = nullptr);
    ~colorButton() override;

    void setColor(const QColor& c);
    QColor color() const { return m_color; }
    QColor displayColor() const { return m_displayColor; }
    void setDialogMode(int mode);
    int dialogMode() const { return m_dialogMode; }
    void setAllowClear(bool on) { m_allowClear = on; }
    void setAnimation(bool on);
    bool isAnimating() const { return m_animating; }
    void setPlainLook(bool on);
    int phase() const { return m_phase; }

signals:
    void valueChanged(int argb);
    void mouseDblClickEvent();

public slots:
    void showDialog();
    void setColor(int rgba);
    void updateAnimate();

private slots:
    void onColorSelected(Orvik::DataStorage::ColorExchange c);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void openDialog();

    QColor m_color;
    QColor m_displayColor;
    bool m_allowClear = false;
    bool m_animating = false;
    bool m_plainLook = false;
    int m_dialogMode = 0;
    int m_phase = 0;
    QTimer m_animationTimer;
    QPen m_dashPen;
};
