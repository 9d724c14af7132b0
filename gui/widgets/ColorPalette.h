#pragma once

#include "color/ColorExchange.h"

#include <QCursor>
#include <QImage>
#include <QWidget>

#include <optional>

namespace Orvik::GUI {

// A colour-picking field: every hue from left to right, every brightness
// from top (full) to bottom (black) at full saturation, inside a thin frame.
// Hovering reports the colour under the pointer, the left button picks it,
// the release finishes. The picture is shown for the widget's screen and in
// grey while disabled; picked colours are the unconverted ones.
class ColorPalette : public QWidget {
    Q_OBJECT

public:
    explicit ColorPalette(QWidget* parent = nullptr);
    ~ColorPalette() override;

    const DataStorage::ColorExchange& currentColor() const { return m_current; }
    const QImage& colorImage() const { return m_colorImage; }
    const QImage& greyImage() const { return m_greyImage; }
    // The colour at an image point (none outside the image of the given size).
    static std::optional<QColor> colorAtImagePoint(int ix, int iy, const QSize& imageSize);
    // Builds both images for the widget's current size.
    void rebuildImages();
    // The spectrum of a size as shown on screenOf, and its grey copy.
    static void renderImages(const QSize& size, const QWidget* screenOf, QImage& colour, QImage& grey);

signals:
    void colorFinished(Orvik::DataStorage::ColorExchange color);
    void colorSelected(Orvik::DataStorage::ColorExchange color);
    void colorHoverEnter(Orvik::DataStorage::ColorExchange color);
    void colorHoverLeave();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateLayout();
    bool insidePickArea(const QPoint& p) const;
    std::optional<QColor> colorAtWidgetPoint(const QPoint& p) const;

    QCursor m_cursor;
    QImage m_colorImage;
    QImage m_greyImage;
    QRect m_imageRect;
    QColor m_frameColor = QColor(131, 130, 129, 255);
    int m_frameWidth = 1;
    bool m_innerRing = true;
    int m_minimumHeight = 11;
    DataStorage::ColorExchange m_current{DataStorage::ColorSpace_RGB};
};

} // namespace Orvik::GUI
