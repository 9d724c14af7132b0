/*
 * Shows a colour wheel with hue as the angle and saturation as the distance from the centre, and
 * lets the pointer pick a point on it. ensureWheel keeps the painted wheel in m_wheel and rebuilds
 * it when the size changes; paintEvent draws the marker on top. takePointer reverses the marker's
 * placement and hands over to setHueSaturation, which announces at once or, while the button is
 * down, leaves m_pending for the release.
 */
#include "gui/widgets/HueSaturationWidget.h"

#include "gui/style/StyleScaling.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Orvik::GUI {

namespace {

constexpr double kTwoPi = 2 * 3.14159265358979323846;

int wheelSize(const QWidget* w) { return std::min(w->width(), w->height()) - 1; }

} // namespace

HueSaturationWidget::HueSaturationWidget(QWidget* parent) : QWidget(parent) {}

QRgb HueSaturationWidget::colorOf(double hue, double saturation)
{
    // Written as a negated test so that NaN also gives mid grey.
    if (!(saturation > 0))
        return qRgb(128, 128, 128);
    // HSL at lightness 1/2: chroma equals the saturation.
    const double s = std::min(saturation, 1.0);
    double h = hue < 0 ? hue + 1 : hue;
    h = (h - std::floor(h)) * 6;
    // With hue 1/12 and saturation 1, h is 0.5, so c = 1, x = 0.5 and m = 0, which gives the
    // orange (255, 128, 0).
    const double c = s, x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1)), m = 0.5 - c / 2;
    double r = 0, g = 0, b = 0;
    switch (std::min(int(h), 5)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
    }
    auto to8 = [](double v) { return int(255 * v + 0.5); };
    return qRgb(to8(r + m), to8(g + m), to8(b + m));
}

void HueSaturationWidget::setHueSaturation(const std::pair<float, float>& hs)
{
    if (hs.first == m_hue && hs.second == m_saturation)
        return;
    m_hue = hs.first;
    m_saturation = hs.second;
    update();
    if (m_down)
        m_pending = true;
    else
        emit changed();
}

void HueSaturationWidget::ensureWheel(int n)
{
    if (n <= 0) {
        m_wheel = QImage();
        return;
    }
    if (m_wheel.width() == n && m_wheel.height() == n)
        return;
    m_wheel = QImage(n, n, QImage::Format_ARGB32);
    m_wheel.fill(Qt::transparent);
    const double q = n / 2.0;
    for (int j = 0; j < n; ++j) {
        auto* row = reinterpret_cast<QRgb*>(m_wheel.scanLine(j));
        const double dy = std::trunc(j - q);
        for (int i = 0; i < n; ++i) {
            const double dx = std::trunc(i - q);
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d > q)
                continue;
            // The inner tenth of the radius is plain grey and the rest is stretched over 0 to 1: d
            // / q = 0.55 gives 0.5.
            const double t = d / q < 0.1 ? 0.0 : (d / q - 0.1) / 0.9;
            // dy grows downward, so hue turns clockwise on screen, as it does in takePointer.
            row[i] = colorOf(std::atan2(dy, dx) / kTwoPi, t);
        }
    }
}

void HueSaturationWidget::paintEvent(QPaintEvent*)
{
    const int n = wheelSize(this);
    ensureWheel(n);
    if (n <= 0)
        return;
    QPainter p(this);
    const int x = (width() - n) / 2, y = (height() - n) / 2;
    p.drawImage(x, y, m_wheel);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen rim(QBrush(Qt::black), 1.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    p.setPen(rim);
    p.drawEllipse(QRectF(x + 0.5, y + 0.5, n, n));
    const QPointF centre((width() - 1) / 2, (height() - 1) / 2);
    p.setPen(QPen(QBrush(Qt::black), 0.5));
    p.setBrush(Qt::transparent);
    p.drawEllipse(centre, 0.05 * n, 0.05 * n);
    const double q = n / 2.0;
    // Undoes the wheel's stretch: saturation 0.5 sits at 0.55 of the radius, and zero goes to the
    // centre.
    const double reach = (m_saturation > 0 ? 0.9 * m_saturation + 0.1 : m_saturation) * q;
    const double a = m_hue * kTwoPi;
    const double marker = 5 * Style::scale() / 2;
    p.setPen(rim);
    p.setBrush(Qt::white);
    p.drawEllipse(centre + QPointF(reach * std::cos(a), reach * std::sin(a)), marker, marker);
}

void HueSaturationWidget::takePointer(const QPoint& pt)
{
    const double q = wheelSize(this) / 2.0;
    if (q <= 0)
        return;
    const int a = pt.x() - (width() - 1) / 2, b = pt.y() - (height() - 1) / 2;
    double hue = std::atan2(double(b), double(a)) / kTwoPi;
    if (hue < 0)
        hue += 1;
    const double l = std::hypot(double(a), double(b)) / q;
    // A pointer beyond the rim counts as full saturation, so a drag may leave the wheel and still
    // steer the hue.
    const double sat = l >= 1 ? 1.0 : l < 0.1 ? 0.0 : (l - 0.1) / 0.9;
    setHueSaturation({float(hue), float(sat)});
}

void HueSaturationWidget::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    // Set before takePointer, so the change it makes waits for the release instead of being
    // announced now.
    m_down = true;
    takePointer(e->pos());
}

void HueSaturationWidget::mouseMoveEvent(QMouseEvent* e)
{
    if (e->buttons() & Qt::LeftButton)
        takePointer(e->pos());
}

void HueSaturationWidget::mouseReleaseEvent(QMouseEvent*)
{
    m_down = false;
    if (m_pending) {
        m_pending = false;
        emit changed();
    }
}

} // namespace Orvik::GUI
