#pragma once

#include "color/ColorExchange.h"

#include <QFrame>
#include <QPixmap>
#include <QPoint>

#include <functional>
#include <memory>

class QDrag;

// The pieces of the colour dialog: the hue/saturation field, the value strip
// beside it, the swatches of the current and previous colours and the custom
// cells. Everything is shown as the monitor under the widget should show it.
namespace Orvik::GUI {

// The hue/saturation field: hue grows to the right, saturation upward.
class ColorPicker : public QFrame {
    Q_OBJECT

public:
    explicit ColorPicker(QWidget* parent = nullptr);
    ~ColorPicker() override;

    QSize sizeHint() const override;
    int hue() const { return m_hue; }
    int saturation() const { return m_sat; }
    const QPixmap& field() const { return m_pixmap; }
    // Where the cross of (hue, sat) lies.
    QPoint colorPoint() const;
    // The field for a size: value 200, each pixel through the screen transform.
    static QImage renderField(const QSize& size, const QWidget* screenOf);

signals:
    void newCol(int h, int s);

public slots:
    void setColor(int h, int s);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPixmap m_pixmap;
    int m_hue = 0;
    int m_sat = 0;
};

// The value strip beside the field, with the value marker on its right.
class ColorLuminancePicker : public QWidget {
    Q_OBJECT

public:
    explicit ColorLuminancePicker(QWidget* parent = nullptr);
    ~ColorLuminancePicker() override;

    int value() const { return m_val; }
    void setVal(int v);
    int v2y(int v) const;
    int y2v(int y) const;

signals:
    void currentColorChanged(QColor color);
    void colorSelected(QColor color);
    void newHsv(int h, int s, int v);

public slots:
    void setColor(int h, int s, int v);
    void setColor(int h, int s);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<QPixmap> m_pixmap;
    int m_hue = 100;
    int m_sat = 100;
    int m_val = 100;
};

// Press, release and drag of a colour swatch, shared by labels and cells.
class ColorSwatchFrame : public QFrame {
    Q_OBJECT

public:
    explicit ColorSwatchFrame(QWidget* parent = nullptr);
    ~ColorSwatchFrame() override;

    const DataStorage::ColorExchange& color() const { return m_color; }
    // Runs a started drag; replaceable so that tests need no drag loop.
    static std::function<void(QDrag*)> dragRunner;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    virtual void released() {}

    DataStorage::ColorExchange m_color;
    bool m_pressed = false;
    QPoint m_pressPos;
};

// A swatch of the current or a previous colour; a double click hands its
// colour back.
class ColorLabel : public ColorSwatchFrame {
    Q_OBJECT

public:
    explicit ColorLabel(QWidget* parent = nullptr);
    ~ColorLabel() override;
    void setColor(const DataStorage::ColorExchange& color);

signals:
    void takeMyColor(Orvik::DataStorage::ColorExchange color);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// A custom-colour cell: a click selects it and its colour, a right click
// whitens it, a dragged colour drops into it.
class ColorCell : public ColorSwatchFrame {
    Q_OBJECT

public:
    explicit ColorCell(QWidget* parent = nullptr);
    ~ColorCell() override;
    void setColor(const DataStorage::ColorExchange& color);

signals:
    void colorSelected(Orvik::DataStorage::ColorExchange color);
    void activeCell();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void released() override;
};

} // namespace Orvik::GUI
