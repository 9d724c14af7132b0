/*
 * Keeps four handle positions on a circular strip and lets the mouse drag one handle, a ramp or
 * the whole range. A press picks a handle or segment and stores the pointer in m_anchor; moves
 * apply the difference through moveHandle and advance the anchor. A move also restarts the quiet
 * count that tick advances, and valueChanged goes out from tick or from release. m_reportedAnchor
 * holds the pointer position last announced, so that a resting pointer is not reported again.
 */
#include "gui/widgets/HueSaturationSlider.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

namespace Orvik::GUI {

namespace {

// Corrects by one turn at most, so v must lie within one turn of the range: -0.1 becomes 0.9,
// while 1.0 itself stays.
float hueSliderWrap(float v)
{
    if (v < 0.f)
        v += 1.f;
    else if (v > 1.f)
        v -= 1.f;
    return v;
}

// Columns from start to end (exclusive) on a circle of width columns.
void hueSliderSpan(QPainter& p, int start, int end, int width, int height)
{
    if (start < end) {
        p.drawRect(start, 0, end - start, height);
    } else {
        p.drawRect(start, 0, width - start, height);
        p.drawRect(0, 0, end, height);
    }
}

} // namespace

HueSaturationSlider::HueSaturationSlider(QWidget* parent) : QWidget(parent)
{
    setMaximumHeight(8);
    // Tracking delivers moves without a button held, which lets mouseMoveEvent end a drag whose
    // release never arrived.
    setMouseTracking(true);
}

void HueSaturationSlider::setValues(float h0, float h1, float h2, float h3)
{
    const std::array<float, 4> v{{h0, h1, h2, h3}};
    if (v == m_positions)
        return;
    m_positions = v;
    update();
}

void HueSaturationSlider::enableRange()
{
    if (m_active)
        return;
    m_active = true;
    update();
}

void HueSaturationSlider::disableRange()
{
    if (!m_active)
        return;
    m_active = false;
    update();
}

void HueSaturationSlider::moveHandle(int k, float delta, int depth)
{
    // Each pass moves one handle and works out how far the next must go to stay 0.01 away. From
    // 0.2, 0.3, 0.5, 0.7, moving handle 1 by 0.25 puts it at 0.55; the gap was 0.2, so handle 2
    // gets 0.25 + 0.01 - 0.2 = 0.06 and lands at 0.56. Handle 3 is far enough away, so the loop
    // ends.
    for (int moves = 5 - depth; moves > 0 && delta != 0.f; --moves) {
        const float old = m_positions[std::size_t(k)];
        m_positions[std::size_t(k)] = hueSliderWrap(old + delta);
        float next = 0.f;
        int neighbour = k;
        if (delta > 0.f) {
            neighbour = (k + 1) % 4;
            float gap = m_positions[std::size_t(neighbour)] - old;
            if (gap <= 0.f)
                gap += 1.f;
            next = std::max(0.f, delta + 0.01f - gap);
        } else {
            neighbour = (k + 3) % 4;
            float gap = old - m_positions[std::size_t(neighbour)];
            if (gap <= 0.f)
                gap += 1.f;
            next = -std::max(0.f, 0.01f - gap - delta);
        }
        k = neighbour;
        delta = next;
    }
}

void HueSaturationSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_active)
        return;
    m_pressed = true;
    const float W = float(std::max(1, width()));
    const float a = float(std::lround(event->localPos().x())) / W;
    // Before the first paint there is no marker picture yet, so its width is computed as
    // buildImages would.
    const float e = float(m_middleImage.isNull() ? 2 * (height() / 4) + 1 : m_middleImage.width());
    const float g = (e + 2.f) / W;
    const auto& h = m_positions;
    // The outer markers reach outward from their positions and the middle ones are centred on
    // them, as paintEvent draws them. Where areas overlap, the lowest handle number wins.
    const float lo[4] = {h[0] - e / W, h[1] - g / 2, h[2] - g / 2, h[3] - 2.f / W};
    const float hi[4] = {h[0] + 2.f / W, h[1] + g / 2, h[2] + g / 2, h[3] + e / W};
    for (int k = 0; k < 4; ++k) {
        if (lo[k] < a && a < hi[k]) {
            m_grabbedHandle = k;
            m_grabbedSegment = -1;
            m_anchor = a;
            return;
        }
    }
    m_grabbedHandle = -1;
    m_grabbedSegment = -1;
    for (int s = 0; s < 3; ++s) {
        const float from = h[std::size_t(s)], to = h[std::size_t(s + 1)];
        // A segment from 0.9 to 0.1 wraps, so both 0.95 and 0.05 are inside it.
        const bool inside = from < to ? (from < a && a < to) : (a > from || a < to);
        if (inside) {
            m_grabbedSegment = s;
            m_anchor = a;
            return;
        }
    }
}

void HueSaturationSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    if (!(event->buttons() & Qt::LeftButton)) {
        release();
        return;
    }
    if (!m_active || (m_grabbedHandle < 0 && m_grabbedSegment < 0))
        return;
    const float W = float(std::max(1, width()));
    const float c = float(std::lround(event->localPos().x())) / W;
    const float delta = c - m_anchor;
    if (m_grabbedHandle >= 0) {
        moveHandle(m_grabbedHandle, delta, 0);
    } else if (m_grabbedSegment == 1) {
        // Depth 4 allows a single move without pushing, so the four handles shift by the same
        // delta and the range keeps its shape.
        for (int k = 0; k < 4; ++k)
            moveHandle(k, delta, 4);
    } else {
        const int k = m_grabbedSegment;
        // The leading handle goes first and may push the two beyond it. Depth 2 stops after three
        // moves, before the push comes round to the trailing handle, which then moves by itself.
        if (delta > 0.f) {
            moveHandle(k + 1, delta, 2);
            moveHandle(k, delta, 4);
        } else {
            moveHandle(k, delta, 2);
            moveHandle(k + 1, delta, 4);
        }
    }
    m_anchor = c;
    update();
    m_ticks = 0;
    if (!m_timer)
        m_timer = startTimer(TickMs, Qt::CoarseTimer);
}

void HueSaturationSlider::tick()
{
    if (++m_ticks < QuietTicks)
        return;
    m_ticks = 0;
    // s_emitting is shared by all sliders, so a tick that runs while a slot is still handling this
    // signal does not send another.
    if (s_emitting || m_anchor == m_reportedAnchor)
        return;
    s_emitting = true;
    emit valueChanged();
    s_emitting = false;
    m_reportedAnchor = m_anchor;
}

void HueSaturationSlider::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timer)
        tick();
    else
        QWidget::timerEvent(event);
}

void HueSaturationSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_pressed)
        release();
}

void HueSaturationSlider::release()
{
    m_pressed = false;
    if (m_timer) {
        killTimer(m_timer);
        m_timer = 0;
    }
    if (m_anchor != m_reportedAnchor) {
        // The grabbed handle and segment are cleared after the signal, so a slot can still read
        // which one was dragged.
        m_reportedAnchor = m_anchor;
        emit valueChanged();
    }
    m_grabbedHandle = -1;
    m_grabbedSegment = -1;
}

void HueSaturationSlider::buildImages(int H)
{
    const int q = H / 4;
    auto make = [&](const QPolygon& shape) {
        QImage image(2 * q + 1, std::max(1, H), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setPen(Qt::black);
        p.setBrush(QColor(200, 200, 200));
        p.drawPolygon(shape, Qt::OddEvenFill);
        p.end();
        return QPixmap::fromImage(image);
    };
    m_middleImage = make(QPolygon(
        {QPoint(0, H - 1), QPoint(0, 2 * q), QPoint(q, -1), QPoint(2 * q, 2 * q), QPoint(2 * q, H - 1)}));
    m_startImage = make(
        QPolygon({QPoint(0, H - 1), QPoint(0, 2 * q - 1), QPoint(2 * q - 1, 0), QPoint(2 * q - 1, H - 1)}));
    m_endImage =
        make(QPolygon({QPoint(1, H - 1), QPoint(1, 0), QPoint(2 * q, 2 * q - 1), QPoint(2 * q, H - 1)}));
}

void HueSaturationSlider::paintEvent(QPaintEvent*)
{
    if (!m_active)
        return;
    const int W = width(), H = height();
    const int t = int(float(W) * m_positions[0]);
    const int o = int(float(W) * m_positions[1]);
    const int m = int(float(W) * m_positions[2]);
    const int l = int(float(W) * m_positions[3]);
    QPainter p(this);
    p.fillRect(rect(), palette().brush(QPalette::Window));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 150, 150));
    hueSliderSpan(p, t, o, W, H);
    hueSliderSpan(p, m, l, W, H);
    p.setBrush(QColor(120, 120, 120));
    hueSliderSpan(p, o, m, W, H);
    // The three markers are built together, so the height of one stands for all.
    if (m_middleImage.isNull() || m_middleImage.height() != H)
        buildImages(H);
    p.drawPixmap(t - m_startImage.width() + 2, 0, m_startImage);
    p.drawPixmap(int(float(o) - float(m_middleImage.width()) * 0.5f), 0, m_middleImage);
    p.drawPixmap(int(float(m) - float(m_middleImage.width()) * 0.5f), 0, m_middleImage);
    p.drawPixmap(l - 2, 0, m_endImage);
}

} // namespace Orvik::GUI
