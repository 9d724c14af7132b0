#include "platform/ScreenGrab.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

namespace Orvik::Platform {

namespace {
std::optional<std::uint32_t> grabFromPrimaryScreen(int x, int y)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return std::nullopt;
    const QImage pixel = screen->grabWindow(0, x, y, 1, 1).toImage();
    if (pixel.isNull() || pixel.width() < 1 || pixel.height() < 1)
        return std::nullopt;
    return std::uint32_t(pixel.pixel(0, 0));
}

ScreenPixelGrab& installedGrab()
{
    static ScreenPixelGrab grab;
    return grab;
}
} // namespace

std::optional<std::uint32_t> grabScreenPixel(int x, int y)
{
    return installedGrab() ? installedGrab()(x, y) : grabFromPrimaryScreen(x, y);
}

void setScreenPixelGrab(ScreenPixelGrab grab)
{
    installedGrab() = std::move(grab);
}

} // namespace Orvik::Platform
