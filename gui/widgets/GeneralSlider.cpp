/*
 * Turns mouse positions directly into slider values and reports settled ones through
 * finalizedValue. Press, move and release each go through valueAt; while m_pressed is set
 * OnValueChanged stays quiet, and the release sends the final signal itself. Changes made outside
 * a drag are reported at once. Painting is left to the style, which gets a groove brush built from
 * the colours, inset by the same half handle as the value mapping.
 */
#include "gui/widgets/GeneralSlider.h"

#include "gui/style/StyleOptions.h"
#include "gui/style/StyleScaling.h"
#include "gui/widgets/DisplayColors.h"
#include "gui/widgets/WidgetMath.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace Orvik::GUI {

GeneralSlider::GeneralSlider(QWidget* parent) : QSlider(parent), m_grooveBrush(Qt::transparent, Qt::SolidPattern)
{
    m_halfHandle = GeneralSlider::computeHalfHandle();
    // Without this, moves arrive only while a button is down and the hover highlight could not
    // follow the pointer.
    setMouseTracking(true);
    // With tracking off, mouseMoveEvent sends no finalizedValue during a drag; valueChanged still
    // goes out, since setValue is called directly.
    setTracking(false);
    // Made before any user's connection, so the final signal of a change that
    // is not a drag goes out first.
    connect(this, &QSlider::valueChanged, this, &GeneralSlider::OnValueChanged);
}

int GeneralSlider::computeHalfHandle() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->pixelMetric(QStyle::PM_SliderLength, &option, this) / 2;
}

int GeneralSlider::trackLength() const
{
    return (orientation() == Qt::Horizontal ? width() : height()) - 1;
}

// Measures from the minimum's end and maps the handle's centre to a value. With width 201, half
// handle 10 and range 0 to 100 the travel is 180, so x = 100 gives 90 * 100 / 180 = 50. Positions
// in the end margins can give results outside the range, which setValue clamps.
int GeneralSlider::valueAt(const QPoint& point) const
{
    const bool inverted = invertedAppearance();
    int pos = 0;
    if (orientation() == Qt::Horizontal)
        pos = inverted ? (width() - 1) - point.x() : point.x();
    else
        pos = inverted ? point.y() : (height() - 1) - point.y();
    const int travel = trackLength() - 2 * m_halfHandle;
    if (travel <= 0)
        return minimum(); // no room to move: the handle stays at the start
    return Detail::roundHalfAway(minimum() + double(pos - m_halfHandle) * (maximum() - minimum()) / travel);
}

void GeneralSlider::OnValueChanged(int)
{
    if (m_pressed)
        return;
    m_finalizingChange = true;
    emit finalizedValue(value());
    m_finalizingChange = false;
}

void GeneralSlider::OnReleasedValue()
{
    if (!m_pressed)
        emit finalizedValue(value());
}

void GeneralSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    m_hovered = false;
    setValue(valueAt(event->localPos().toPoint()));
    update();
}

void GeneralSlider::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->localPos().toPoint();
    if (m_pressed) {
        if (event->buttons() & Qt::LeftButton) {
            setValue(valueAt(at));
            if (hasTracking())
                emit finalizedValue(value());
            update();
        } else {
            // The release never arrived (it happened outside the window).
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            mouseReleaseEvent(&release);
        }
        return;
    }
    QStyleOptionSlider option;
    initStyleOption(&option);
    const bool hovered =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this).contains(at);
    if (hovered != m_hovered) {
        m_hovered = hovered;
        update();
    }
}

void GeneralSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressed) {
        event->ignore();
        return;
    }
    // Must come before m_pressed is cleared: otherwise OnValueChanged would emit too, and a
    // release that moves the value would report it twice.
    setValue(valueAt(event->localPos().toPoint()));
    m_pressed = false;
    m_hovered = true;
    emit finalizedValue(value());
    update();
}

void GeneralSlider::setColors(const std::vector<QColor>& colors)
{
    if (&colors != &m_colors)
        m_colors = colors;
    updateGradient();
    update();
}

// Converts the colours in one batch for this widget's screen, at eight bits a channel, and stores
// the results; setColors stores its colours unconverted.
void GeneralSlider::setDisplayColors(const QList<QColor>& colors)
{
    std::vector<QRgb> pixels;
    pixels.reserve(size_t(colors.size()));
    for (const QColor& c : colors)
        pixels.push_back(c.rgba());
    convertForDisplay(pixels.data(), int(pixels.size()), this);
    m_colors.clear();
    for (QRgb pixel : pixels)
        m_colors.push_back(QColor::fromRgba(pixel));
    updateGradient();
    update();
}

void GeneralSlider::updateGradient()
{
    if (m_colors.empty()) {
        m_grooveBrush = QBrush(Qt::transparent, Qt::SolidPattern);
        return;
    }
    int start = m_halfHandle;
    int end = trackLength() - m_halfHandle + 1;
    if (invertedAppearance())
        std::swap(start, end);
    // The first colour belongs at the minimum: left when horizontal, bottom when vertical, so the
    // vertical gradient runs from end to start. The swap above reverses either one.
    QLinearGradient gradient = orientation() == Qt::Horizontal ? QLinearGradient(start, 0, end, 0)
                                                               : QLinearGradient(0, end, 0, start);
    const size_t n = m_colors.size();
    // A single colour would make the divisor n - 1 zero; three colours land at 0, 0.5 and 1.
    if (n == 1) {
        gradient.setColorAt(0, m_colors.front());
        gradient.setColorAt(1, m_colors.front());
    } else {
        for (size_t i = 0; i < n; ++i)
            gradient.setColorAt(double(i) / double(n - 1), m_colors[i]);
    }
    m_grooveBrush = QBrush(gradient);
}

void GeneralSlider::resizeEvent(QResizeEvent* event)
{
    // The gradient's ends are pixel positions, so they must follow the new size.
    updateGradient();
    QSlider::resizeEvent(event);
}

bool GeneralSlider::event(QEvent* event)
{
    if (event->type() == QEvent::StyleChange) {
        m_halfHandle = computeHalfHandle();
        update();
    }
    return QSlider::event(event);
}

void GeneralSlider::paintEvent(QPaintEvent*)
{
    Style::StyleOptionGradientSlider option;
    initStyleOption(&option);
    option.version = Style::StyleOptionGradientSlider::Version;
    option.grooveBrush = m_grooveBrush;
    option.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
    if (tickPosition() != NoTicks)
        option.subControls |= QStyle::SC_SliderTickmarks;
    if (m_pressed || m_hovered)
        option.activeSubControls = QStyle::SC_SliderHandle;
    if (m_pressed)
        option.state |= QStyle::State_Sunken;
    QPainter painter(this);
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
}

ColorSliderNew::ColorSliderNew(QWidget* parent) : GeneralSlider(parent)
{
    // Replaces the half handle that the base constructor took from the style with the marker's own
    // scaled size.
    setHalfHandle(ColorSliderNew::computeHalfHandle());
}

int ColorSliderNew::computeHalfHandle() const
{
    return Detail::truncated(5 * Style::scale());
}

// Gives the marker's offset, from 0 to span - 1. With width 201, half size 5 and range 0 to 100
// the span is 191, so value 50 gives 50 * 190 / 100 = 95. An empty range or too little room gives
// 0.
int ColorSliderNew::handlePosition() const
{
    const int span = trackLength() - 2 * halfHandle() + 1;
    if (span <= 0 || maximum() <= minimum())
        return 0;
    return Detail::roundHalfAway(double(value() - minimum()) * (span - 1) / (maximum() - minimum()));
}

void ColorSliderNew::paintEvent(QPaintEvent*)
{
    Style::StyleOptionColorSlider option;
    option.initFrom(this);
    option.markerPosition = handlePosition();
    option.markerHalfSize = halfHandle();
    option.barBrush = grooveBrush();
    QPainter painter(this);
    style()->drawComplexControl(Style::CC_ColorSlider, &option, &painter, this);
}

} // namespace Orvik::GUI
