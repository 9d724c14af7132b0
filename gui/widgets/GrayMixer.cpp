/*
 * Paints six weights as a ring of hexagon sectors and turns mouse positions back into weights.
 * Apart from rounding, radiusOf and hitTest are inverses: weights from -2 to 3 spread over 49
 * units beyond an inner radius of 15, times the style scale. Presses and drags write m_values and
 * repaint at once, but the changed signal waits in m_pending for the button's release. setValues
 * outside a drag announces immediately.
 */
#include "gui/widgets/GrayMixer.h"

#include "gui/style/StyleScaling.h"
#include "gui/widgets/WidgetMath.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace Orvik::GUI {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kRest = 0.5f;
constexpr float kLow = -2.0f, kHigh = 3.0f;

// Red, green, blue, cyan, magenta, yellow: pure and muted colours, and the
// sector's start angle clockwise on screen from the positive x axis.
struct Channel {
    QRgb pure, muted;
    int start;
};
constexpr Channel kChannels[6] = {
    {qRgb(255, 0, 0), qRgb(200, 100, 100), -60},    {qRgb(0, 255, 0), qRgb(100, 200, 100), 60},
    {qRgb(0, 0, 255), qRgb(100, 100, 200), -180},   {qRgb(0, 255, 255), qRgb(100, 200, 200), 120},
    {qRgb(255, 0, 255), qRgb(200, 100, 200), -120}, {qRgb(255, 255, 0), qRgb(200, 200, 100), 0},
};
// Counter-clockwise from the positive x axis, sector by sector.
constexpr int kSectorChannel[6] = {0, 4, 2, 3, 1, 5};

float scaleNow() { return float(Style::scale()); }

// Screen y grows downward, so positive degrees turn clockwise: -60 points up and to the right.
QPointF onScreen(QPointF centre, double r, double degrees)
{
    const double a = degrees * kPi / 180.0;
    return {centre.x() + r * std::cos(a), centre.y() + r * std::sin(a)};
}

QPolygonF hexagon(int cx, int cy, int r)
{
    // 14189 / 16384 is about 0.866, the sine of 60 degrees, so a radius of 64 gives k = 55.
    // Corners i and i + 3 lie opposite each other, which paintEvent needs for its diagonals.
    const int half = r / 2, k = int(std::int64_t(r) * 14189 / 16384);
    return QPolygonF({QPointF(cx + r, cy), QPointF(cx + half, cy - k), QPointF(cx - half, cy - k), QPointF(cx - r, cy),
                      QPointF(cx - half, cy + k), QPointF(cx + half, cy + k)});
}

} // namespace

GrayMixer::GrayMixer(QWidget* parent) : QWidget(parent)
{
    m_values.fill(kRest);
}

void GrayMixer::setValues(const Values& v)
{
    if (v == m_values)
        return;
    m_values = v;
    noteChange();
}

void GrayMixer::noteChange()
{
    update();
    if (m_down)
        m_pending = true;
    else
        emit changed();
}

// At scale 1, weight -2 lands on radius 15 and weight 3 on 64; weight 0 gives 2 / 5 * 49 + 15 =
// 34.6, rounded to 35.
int GrayMixer::radiusOf(float weight) const
{
    const float s = scaleNow();
    return Detail::roundHalfUp(((weight + 2) / 5 * 49 + 15) * s);
}

std::pair<int, float> GrayMixer::hitTest(const QPoint& p) const
{
    const float s = scaleNow();
    // The centre uses the same integer division as paintEvent; the two must agree or hits drift
    // off the picture.
    const int x = p.x() - (width() - 1) / 2, y = p.y() - (height() - 1) / 2;
    // y is negated so that theta runs counter-clockwise, the order of kSectorChannel.
    double theta = std::atan2(double(-y), double(x));
    if (theta < 0)
        theta += 2 * kPi;
    const int sector = std::clamp(int(theta / (kPi / 3)), 0, 5);
    // Projecting onto the sector's middle direction and dividing by cos 30 gives the corner radius
    // of the hexagon through the point. At scale 1 the corner (64, 0) yields 64, which becomes
    // weight 3.
    const double across = std::hypot(double(x), double(y)) * std::cos(theta - (sector * 60 + 30) * kPi / 180.0) /
                          std::cos(kPi / 6);
    const int u = Detail::roundHalfUp(across);
    const float w = std::clamp((u - 15 * s) * 5 / (49 * s) - 2, kLow, kHigh);
    return {kSectorChannel[sector], w};
}

QSize GrayMixer::sizeHint() const
{
    const double s = Style::scale();
    return {Detail::truncated(64 * s), Detail::truncated(64 * s * 0.866)};
}

void GrayMixer::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    m_down = true;
    const auto [channel, w] = hitTest(e->pos());
    // Set even when the press resets, so a drag outward from the centre edits the sector it began
    // in.
    m_active = channel;
    bool change = false;
    // The clamp in hitTest yields exactly kLow everywhere inside the inner hexagon.
    if (w <= kLow) {
        // The inner hexagon resets every weight.
        if (std::any_of(m_values.begin(), m_values.end(), [](float v) { return v != kRest; })) {
            m_values.fill(kRest);
            change = true;
        }
    } else if (m_values[std::size_t(channel)] != w) {
        m_values[std::size_t(channel)] = w;
        change = true;
    }
    if (change) {
        update();
        m_pending = true;
    }
    e->accept();
}

void GrayMixer::mouseMoveEvent(QMouseEvent* e)
{
    if (m_active < 0)
        return;
    const auto [channel, w] = hitTest(e->pos());
    // A drag stays with the sector it started in.
    if (channel != m_active || m_values[std::size_t(channel)] == w)
        return;
    m_values[std::size_t(channel)] = w;
    noteChange();
}

void GrayMixer::mouseReleaseEvent(QMouseEvent* e)
{
    m_down = false;
    if (m_pending) {
        // Cleared before the signal, so that a slot reacting to it finds nothing pending.
        m_pending = false;
        emit changed();
        e->accept();
    }
    m_active = -1;
}

void GrayMixer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const float s = scaleNow();
    const int cx = (width() - 1) / 2, cy = (height() - 1) / 2;
    const QPointF c(cx, cy);
    const double inner = 15 * s, outer = 64 * s;
    for (int i = 0; i < 6; ++i) {
        const Channel& ch = kChannels[i];
        const double a = ch.start, b = ch.start + 60;
        const double r = radiusOf(m_values[std::size_t(i)]);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(ch.pure));
        p.drawPolygon(QPolygonF({onScreen(c, inner, a), onScreen(c, inner, b), onScreen(c, r, b), onScreen(c, r, a)}));
        p.setBrush(QColor(ch.muted));
        p.drawPolygon(QPolygonF({onScreen(c, r, b), onScreen(c, r, a), onScreen(c, outer, a), onScreen(c, outer, b)}));
        const QLine edge(onScreen(c, r, b).toPoint(), onScreen(c, r, a).toPoint());
        p.setPen(QPen(palette().color(QPalette::Dark), 3, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(edge);
        p.setPen(QPen(palette().color(QPalette::Light), 1));
        p.drawLine(edge);
    }
    const QPolygonF out = hexagon(cx, cy, Detail::truncated(outer)), in = hexagon(cx, cy, Detail::truncated(inner));
    // Drawn after the sectors, the diagonals cover the seams between them; the filled inner
    // hexagon then hides where they cross.
    for (int i = 0; i < 3; ++i) {
        const QLineF diagonal(out[i], out[i + 3]);
        p.setPen(QPen(palette().color(QPalette::Midlight), 3, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(diagonal);
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(diagonal);
    }
    p.setPen(QPen(Qt::black));
    p.setBrush(Qt::darkGray);
    p.drawPolygon(in);
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(out);
}

} // namespace Orvik::GUI
