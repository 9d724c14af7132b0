/*
 * Draws a gradient bar with draggable handles at positions from 0 to 1 and turns mouse input into
 * position changes. A press picks a handle by m_zOrder, moves go through pointerPosition into
 * setHandle, which applies the limits and pair rules, and release delivers what is pending and
 * emits valueCommit if something moved. In deferred mode a timer holds valueChanged back until the
 * drag pauses. Handle images are cached, and an emptied one is drawn again at the next paint.
 */
#include "gui/widgets/RangeGradientSlider.h"

#include "gui/style/StyleScaling.h"
#include "gui/widgets/WidgetMath.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>

namespace Orvik::GUI {

namespace {

// Positions no further apart than this count as the same place.
constexpr float kSame = 1e-6f;
constexpr int kDeliveryMs = 32;
// 8 ticks of 32 ms make a rest of about 256 ms before a deferred value goes out.
constexpr int kRestTicks = 8;

// One delivery at a time across every slider: a slot that moves another
// slider's handle must not deliver from inside this one's.
int deliveryGuard = 0;

int roundedScale(double v) { return Detail::roundHalfAway(v * Style::scale()); }

} // namespace

RangeGradientSlider::RangeGradientSlider(QWidget* parent) : QWidget(parent)
{
    // Moves then arrive without a button held, which lets mouseMoveEvent notice a lost release.
    setMouseTracking(true);
    setHandles({0.0f});
}

// The margin leaves room for half a handle at both ends: at scale 1 a width of 209 gives a margin
// of 4 and a track of 200.
RangeGradientSlider::Metrics RangeGradientSlider::metrics() const
{
    const int m = roundedScale(4);
    return {m, roundedScale(8), (width() - 1) - 2 * m};
}

// Gives the vectors that run parallel to the handles one common length, since the other methods
// index them together. The positions are taken as they come, neither clamped nor sorted, and count
// as reported.
void RangeGradientSlider::setHandles(const std::vector<float>& positions)
{
    const std::size_t n = positions.size();
    m_positions = positions;
    m_lastReported = positions;
    m_zOrder.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        m_zOrder[i] = int(i);
    m_fill.assign(n, QColor(Qt::white));
    m_outline.assign(n, QColor(Qt::black));
    m_images.assign(n, QPixmap());
}

// An index out of range is at no place, while a negative x matches any existing handle.
bool RangeGradientSlider::isAt(int i, float x) const
{
    if (i < 0 || i >= handleCount())
        return false;
    return x < 0 || std::fabs(x - m_positions[std::size_t(i)]) <= kSame;
}

// Pairs are 0 and 1, 2 and 3, and so on; with an odd count the last handle has no partner and gets
// -1.
int RangeGradientSlider::partnerOf(int i) const
{
    if (i % 2 == 1)
        return i - 1;
    return i + 1 < handleCount() ? i + 1 : -1;
}

// The pixel is relative to the left margin: on a track of 200, position 0.25 gives 50.
int RangeGradientSlider::centreOf(int i, int track) const
{
    return int(std::lround(float(track) * m_positions[std::size_t(i)]));
}

void RangeGradientSlider::dropImages()
{
    for (QPixmap& p : m_images)
        p = QPixmap();
}

void RangeGradientSlider::setColors(const QColor& start, const QColor& end)
{
    if (start == m_start && end == m_end)
        return;
    m_start = start;
    m_end = end;
    // A width that cannot occur makes the next paint rebuild the gradient.
    m_gradientWidth = -1;
}

void RangeGradientSlider::setHandleColors(int index, const QColor& fill, const QColor& outline)
{
    if (index < 0 || index >= handleCount())
        return;
    m_fill[std::size_t(index)] = fill;
    m_outline[std::size_t(index)] = outline;
    m_images[std::size_t(index)] = QPixmap();
}

void RangeGradientSlider::setPaired(bool on)
{
    if (on == m_paired)
        return;
    m_paired = on;
    // The shape of a handle depends on pairing, so the cached images no longer fit.
    dropImages();
}

void RangeGradientSlider::setFree(bool on)
{
    if (on == m_free)
        return;
    m_free = on;
    dropImages();
    // The limits in setHandle take neighbours in index order, so the positions must ascend again.
    if (!on)
        std::sort(m_positions.begin(), m_positions.end());
}

// Moves one handle and, in a pair, the partner it pushes or carries. Unless the handles are free,
// the target is first limited by the neighbours. One handle is reported, the mover; a partner
// taken along gets no report of its own.
void RangeGradientSlider::setHandle(int index, float x, bool ctrl)
{
    if (index < 0 || index >= handleCount())
        return;
    x = std::clamp(x, 0.0f, 1.0f);
    if (isAt(index, x))
        return;
    const int n = handleCount();
    const int d = m_paired ? partnerOf(index) : -1;
    if (!m_free) {
        float lo = 0, hi = 1;
        auto at = [this](int i) { return m_positions[std::size_t(i)]; };
        if (d < 0) {
            if (index > 0)
                lo = at(index - 1);
            if (index < n - 1)
                hi = at(index + 1);
        } else if (index % 2 == 1) {
            // An upper end may push its own start down, so the limit is the end of the pair
            // before: handle 3 stays between handles 1 and 4.
            if (index > 1)
                lo = at(index - 2);
            if (index < n - 1)
                hi = at(index + 1);
        } else {
            if (index > 0)
                lo = at(index - 1);
            // A start may push its own end up, so the limit is the start of the next pair: handle
            // 2 stays between handles 1 and 4.
            if (index < n - 2)
                hi = at(index + 2);
        }
        x = std::min(std::max(x, lo), hi);
        // The limits may have brought the target back to where the handle already is.
        if (isAt(index, x))
            return;
    }
    int mover = index;
    if (!m_free && d >= 0) {
        const float g = m_positions[std::size_t(d)];
        const bool together = isAt(index, g);
        // True when a start gets to its end or beyond, or an end gets to its start or below.
        const bool reaches = index % 2 == 0 ? x >= g : x <= g;
        if (isAt(d, x)) {
            // already there
        } else if (reaches) {
            if (together && m_swapAllowed && ctrl) {
                // Control splits a joined pair toward the drag: the end on
                // that side takes over the drag and this first step, so the
                // pair never crosses.
                if (m_active == index) {
                    std::swap(m_active, m_partner);
                    // The start positions change places too, because release compares each handle
                    // with its own. With both ends at 0.4, a Control drag of handle 0 to 0.5
                    // leaves it there and moves handle 1.
                    std::swap(m_activeStart, m_partnerStart);
                }
                mover = d;
            } else {
                m_positions[std::size_t(d)] = x;
            }
        } else if (!ctrl && together) {
            m_positions[std::size_t(d)] = x; // a joined pair moves as one
        }
        const float other = mover == index ? m_positions[std::size_t(d)] : m_positions[std::size_t(index)];
        // Joining or splitting changes the shape of both handles: a joined pair is one whole
        // marker, a split one two halves.
        if ((std::fabs(other - x) <= kSame) != together) {
            m_images[std::size_t(index)] = QPixmap();
            m_images[std::size_t(d)] = QPixmap();
        }
        // A split can happen on the first step after a press and not later in the drag.
        m_swapAllowed = false;
    }
    m_positions[std::size_t(mover)] = x;
    update();
    if (signalsBlocked()) {
        // A silent move counts as reported, so the timer does not send it.
        m_lastReported[std::size_t(mover)] = x;
    } else if (m_deferred && m_dragging) {
        // The latest mover is the one the timer or the release will report.
        m_deferredHandle = mover;
        m_ticks = 0;
        if (!m_timer)
            m_timer = startTimer(kDeliveryMs, Qt::CoarseTimer);
    } else {
        emit valueChanged(mover, x);
    }
}

void RangeGradientSlider::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || m_positions.empty() || m_dragging)
        return;
    m_active = m_partner = -1;
    m_grabOffset = 0;
    m_swapAllowed = false;
    const Metrics mt = metrics();
    const int m = mt.margin, track = mt.track;
    // Too little room for a track or a bar, so nothing can be grabbed.
    if ((width() - 1) - m < m || (height() - 1) - m < 1)
        return;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const int mx = std::clamp(e->pos().x() - m, 0, track);
    m_pressX = e->pos().x();
    auto grab = [&](int t, int q, int centre) {
        m_active = t;
        m_partner = q;
        m_activeStart = m_positions[std::size_t(t)];
        m_partnerStart = q >= 0 ? m_positions[std::size_t(q)] : m_activeStart;
        // Keeps the distance from pointer to handle centre, so the handle does not jump: grabbed
        // at 47 with its centre at 50, it goes to 60 when the pointer reaches 57.
        m_grabOffset = centre - mx;
    };
    // Runs from front to back, so the handle seen on top wins.
    for (const int t : m_zOrder) {
        const int a = centreOf(t, track);
        const int q = m_paired ? partnerOf(t) : -1;
        const float pt = m_positions[std::size_t(t)];
        // Handles of a pair that lie apart, or any pair with Control held, are hit as halves: a
        // start to the left of its centre, an end to the right. A joined pair without Control is
        // hit as one marker.
        if (q >= 0 && (ctrl || (std::fabs(m_positions[std::size_t(q)] - pt) > kSame && pt >= 0))) {
            const int f = centreOf(q, track);
            const bool even = t % 2 == 0;
            const bool inOwn = even ? (mx >= a - m - 1 && mx <= a) : (mx >= a && mx <= a + m + 1);
            const bool inOther = even ? (mx >= f && mx <= f + m + 1) : (mx >= f - m - 1 && mx <= f);
            if (inOwn) {
                grab(t, q, a);
                break;
            }
            if (inOther) {
                grab(q, t, f);
                break;
            }
            continue;
        }
        if (mx >= a - m - 1 && mx <= a + m + 1) {
            grab(t, -1, a);
            break;
        }
    }
    if (m_active < 0)
        return;
    m_dragging = true;
    m_swapAllowed = true;
    if (m_paired && m_partner >= 0) {
        // A range end stacked on the next range's start at an end of the
        // bar: take the handle that can move.
        const int t = m_active, n = handleCount();
        // Example: with handles 1 and 2 both at 0, handle 1 is held between 0 and 0, so the drag
        // goes to handle 2.
        const float p = m_positions[std::size_t(t)];
        int other = -1;
        if (t % 2 == 1 && std::fabs(p) <= kSame && t + 1 < n && m_positions[std::size_t(t + 1)] == p)
            other = t + 1;
        else if (t % 2 == 0 && t > 0 && p == 1.0f && m_positions[std::size_t(t - 1)] == p)
            other = t - 1;
        if (other >= 0) {
            m_active = other;
            m_partner = -1;
            m_activeStart = m_partnerStart = m_positions[std::size_t(other)];
            m_grabOffset = centreOf(other, track) - mx;
            // No partner is recorded here, so a swap would hand the drag to -1.
            m_swapAllowed = false;
        }
    }
    const std::vector<int> before = m_zOrder;
    auto toPlace = [this](int handle, std::size_t place) {
        const auto it = std::find(m_zOrder.begin(), m_zOrder.end(), handle);
        m_zOrder.erase(it);
        m_zOrder.insert(m_zOrder.begin() + std::ptrdiff_t(place), handle);
    };
    // The grabbed handle comes to the front with its partner right behind it, for painting as well
    // as for the next press.
    toPlace(m_active, 0);
    if (m_paired && m_partner >= 0)
        toPlace(m_partner, 1);
    if (m_zOrder != before)
        update();
}

void RangeGradientSlider::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_dragging)
        return;
    if (!(e->buttons() & Qt::LeftButton)) {
        release(e->pos(), false); // the release was lost
        return;
    }
    setHandle(m_active, pointerPosition(e->pos()), e->modifiers() & Qt::ControlModifier);
}

float RangeGradientSlider::pointerPosition(const QPoint& at) const
{
    // Back at the press point the handle is where it started: its pixel
    // would round a position set by a panel, and a still click would
    // commit that change.
    if (at.x() == m_pressX)
        return m_activeStart;
    const Metrics mt = metrics();
    // With a margin of 4, a track of 200 and an offset of 3, x = 61 gives 60 / 200 = 0.3. The
    // result may fall outside 0 to 1; setHandle clamps it.
    return mt.track > 0 ? float(m_grabOffset + at.x() - mt.margin) / float(mt.track) : m_activeStart;
}

void RangeGradientSlider::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && m_dragging)
        release(e->pos(), e->modifiers() & Qt::ControlModifier);
}

void RangeGradientSlider::release(const QPoint& at, bool ctrl)
{
    // Cleared before setHandle, so the last move is reported at once and does not start the timer.
    m_dragging = false;
    setHandle(m_active, pointerPosition(at), ctrl);
    if (m_timer) {
        killTimer(m_timer);
        m_timer = 0;
        const std::size_t h = std::size_t(m_deferredHandle);
        // Sends the value that the timer had not delivered yet, ahead of the commit.
        if (m_deferredHandle >= 0 && m_deferredHandle < handleCount() && m_positions[h] != m_lastReported[h]) {
            m_lastReported[h] = m_positions[h];
            emit valueChanged(m_deferredHandle, m_positions[h]);
            emit defferedValueChanged();
        }
    }
    // Compares with the positions at the press, so a drag that ends where it began commits
    // nothing.
    const bool moved = !isAt(m_active, m_activeStart) || (m_partner >= 0 && !isAt(m_partner, m_partnerStart));
    // m_active may be -1 when a release arrives with nothing grabbed.
    if (m_active >= 0 && moved)
        emit valueCommit();
    m_active = m_partner = -1;
}

void RangeGradientSlider::flushDeferred()
{
    // Blocked by a delivery in progress, the value stays pending and is tried after the next rest
    // or sent at release.
    if (deliveryGuard || m_deferredHandle < 0 || m_deferredHandle >= handleCount())
        return;
    const std::size_t h = std::size_t(m_deferredHandle);
    if (m_positions[h] == m_lastReported[h])
        return;
    ++deliveryGuard;
    emit valueChanged(m_deferredHandle, m_positions[h]);
    emit defferedValueChanged();
    --deliveryGuard;
    m_lastReported[h] = m_positions[h];
}

void RangeGradientSlider::timerEvent(QTimerEvent* e)
{
    if (e->timerId() != m_timer) {
        QWidget::timerEvent(e);
        return;
    }
    // The timer runs until release, so a drag with several pauses can deliver several times.
    if (++m_ticks < kRestTicks)
        return;
    m_ticks = 0;
    flushDeferred();
}

// Draws a marker with its tip at the top centre. A split pair gets a left half for the start and a
// right half for the end; a joined pair gets a whole marker through its start handle.
void RangeGradientSlider::renderImage(int i, const Metrics& mt)
{
    const int m = mt.margin, h = mt.height;
    bool left = true, right = true;
    if (m_paired) {
        const int q = partnerOf(i);
        if (q >= 0) {
            const bool joined = isAt(q, m_positions[std::size_t(i)]);
            left = i % 2 == 0;
            right = i % 2 == 1 || joined;
        }
    }
    QImage img(2 * m + 1, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(m_outline[std::size_t(i)]);
    p.setBrush(m_fill[std::size_t(i)]);
    QPolygon shape;
    shape << QPoint(m, 0);
    if (left)
        shape << QPoint(0, m) << QPoint(0, h - 1);
    shape << QPoint(m, h - 1);
    if (right)
        shape << QPoint(2 * m, h - 1) << QPoint(2 * m, m);
    p.drawPolygon(shape, Qt::OddEvenFill);
    // A short line at the foot sets a whole marker in paired mode apart from an unpaired one.
    if (m_paired && left && right)
        p.drawLine(m, h - roundedScale(3) - 1, m, h - 1);
    p.end();
    m_images[std::size_t(i)] = QPixmap::fromImage(img);
}

void RangeGradientSlider::paintEvent(QPaintEvent*)
{
    const Metrics mt = metrics();
    const int m = mt.margin, h = mt.height, track = mt.track;
    const int right = (width() - 1) - m, bottom = (height() - 1) - m;
    if (right < m || bottom <= 0)
        return;
    QPainter p(this);
    QPen frame(palette().color(QPalette::Midlight), 1);
    frame.setJoinStyle(Qt::MiterJoin);
    p.setPen(frame);
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(QPolygon({QPoint(m - 1, 0), QPoint(right, 0), QPoint(right, bottom), QPoint(m - 1, bottom)}));
    // The gradient depends on the track width and the two colours, so it is kept until one of them
    // changes.
    if (m_gradientWidth != track + 1) {
        QLinearGradient g(0, 0, track + 1, 0);
        g.setColorAt(0, m_start);
        g.setColorAt(1, m_end);
        m_gradient = QBrush(g);
        m_gradientWidth = track + 1;
    }
    // The gradient is defined from x = 0; moving the origin makes it start at the bar's left edge.
    p.setBrushOrigin(m, 0);
    p.fillRect(QRect(QPoint(m, 1), QPoint(right, bottom)), m_gradient);
    p.setBrushOrigin(0, 0);
    const int n = handleCount();
    // The end of a joined pair is neither rendered nor drawn, because the start's image covers
    // both.
    auto jointOdd = [this](int i) { return m_paired && i % 2 == 1 && isAt(i - 1, m_positions[std::size_t(i)]); };
    for (int i = 0; i < n; ++i) {
        const QPixmap& img = m_images[std::size_t(i)];
        // An image of another size, such as an emptied one or one from a different scale, is
        // rendered again.
        if (img.width() == 2 * m + 1 && img.height() == h)
            continue;
        if (jointOdd(i))
            continue;
        // Unpaired handles of equal colours look alike, so the neighbour's pixmap is shared
        // instead of drawn anew.
        if (!m_paired && i > 0 && m_fill[std::size_t(i)] == m_fill[std::size_t(i - 1)] &&
            m_outline[std::size_t(i)] == m_outline[std::size_t(i - 1)] &&
            m_images[std::size_t(i - 1)].width() == 2 * m + 1 && m_images[std::size_t(i - 1)].height() == h) {
            m_images[std::size_t(i)] = m_images[std::size_t(i - 1)];
            continue;
        }
        renderImage(i, mt);
    }
    // Goes from back to front, so the first entry, which a press tests first, ends up on top.
    for (auto it = m_zOrder.rbegin(); it != m_zOrder.rend(); ++it) {
        if (jointOdd(*it))
            continue;
        // The margin on the left and the half width of the image cancel out, so the centre offset
        // serves as the image's left edge.
        p.drawPixmap(centreOf(*it, track), height() - h, m_images[std::size_t(*it)]);
    }
}

} // namespace Orvik::GUI
