#pragma once

#include "gui/style/StyleScaling.h"
#include "gui/style/StyleServices.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QStyle>

#include <functional>

// Installs a style at a scale for one test and puts the previous style (by
// name) and scale back afterwards.
class InstalledStyle {
public:
    InstalledStyle(const char* name, double factor)
        : m_previousName(QApplication::style()->objectName()), m_previousScale(Orvik::Style::scale())
    {
        Orvik::Style::setScale(Orvik::Style::createStyle(QString::fromLatin1(name)), factor);
    }
    ~InstalledStyle() { Orvik::Style::setScale(Orvik::Style::createStyle(m_previousName), m_previousScale); }
    InstalledStyle(const InstalledStyle&) = delete;
    InstalledStyle& operator=(const InstalledStyle&) = delete;

private:
    QString m_previousName;
    double m_previousScale;
};

// A desktop of the given size and dots per inch for the scale rules; the
// test main's desktop comes back afterwards.
class InjectedScreen {
public:
    InjectedScreen(int width, int height, double dpi)
    {
        Orvik::Style::setScreenQuery([=] { return Orvik::Style::ScreenFacts{QSize(width, height), dpi}; });
    }
    ~InjectedScreen() { useTestDesktop(); }
    // What the test main installs: a full-HD desktop at 96 dpi (the offscreen
    // platform's one 800 × 600 screen would cap every scale at 1).
    static void useTestDesktop()
    {
        Orvik::Style::setScreenQuery([] { return Orvik::Style::ScreenFacts{QSize(1920, 1080), 96.0}; });
    }
};

inline QColor centreColour(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// What paint draws on a transparent image of size.
inline QImage painted(const QSize& size, const std::function<void(QPainter*)>& paint)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(&painter);
    painter.end();
    return image;
}

// A colour as a painter stores it in the images of painted(): eight bits a
// channel, premultiplied, so translucent colours compare as drawn.
inline QRgb asPainted(const QColor& colour)
{
    return painted(QSize(1, 1), [&](QPainter* p) { p->fillRect(QRect(0, 0, 1, 1), colour); }).pixel(0, 0);
}
