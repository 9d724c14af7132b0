/*
 * Implements a tool button that shows a colour and opens a colour dialog for changing it. Changes
 * after construction go through setColor(const QColor&), which stores the value, derives the
 * separate display colour used for painting, repaints and emits valueChanged. The dialog mode
 * decides whether a click or a double click opens the dialog, and a timer moves the dashed marker
 * while the animation is on.
 */
#include "gui/widgets/ColorButton.h"

#include "color/ColorExchange.h"
#include "gui/style/StyleOptions.h"
#include "gui/style/StylePalette.h"
#include "gui/style/StyleScaling.h"
#include "gui/style/StyleServices.h"
#include "gui/widgets/ColorDialogHook.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

colorButton::colorButton(QWidget* parent) : QToolButton(parent)
{
    connect(this, &QToolButton::clicked, this, &colorButton::showDialog);
    m_dashPen.setDashPattern({3, 3});
    m_animationTimer.setInterval(100);
    m_animationTimer.setSingleShot(false);
    connect(&m_animationTimer, &QTimer::timeout, this, &colorButton::updateAnimate);
    // Set directly rather than through setColor, so construction emits no valueChanged.
    m_color = Orvik::Style::color(26, QColor(192, 220, 192));
    m_displayColor = Orvik::GUI::displayColorFor(this, m_color);
}

colorButton::~colorButton() = default;

// Setting the same colour again does nothing, which stops signal loops between connected objects.
// An invalid colour is stored but leaves m_displayColor stale, so painting checks m_color first.
// The signal carries ARGB as a signed int: opaque red, 0xFFFF0000, arrives as -65536.
void colorButton::setColor(const QColor& c)
{
    if (c == m_color)
        return;
    m_color = c;
    if (c.isValid())
        m_displayColor = Orvik::GUI::displayColorFor(this, c);
    update();
    if (!signalsBlocked())
        emit valueChanged(int(c.rgba()));
}

// Reads 0xAARRGGBB. Unless clearing is allowed the alpha byte is ignored: 0x00FF8000 gives an
// opaque (255, 128, 0), but a fully transparent colour with m_allowClear.
void colorButton::setColor(int rgba)
{
    const auto v = quint32(rgba);
    const int alpha = m_allowClear ? int(v >> 24) : 255;
    setColor(QColor(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF), alpha));
}

// Mode 0 opens the dialog on a click, mode 1 on a double click, others not at all. The early
// return keeps the click from being connected twice.
void colorButton::setDialogMode(int mode)
{
    if (mode == m_dialogMode)
        return;
    if (mode == 0)
        connect(this, &QToolButton::clicked, this, &colorButton::showDialog);
    if (m_dialogMode == 0)
        disconnect(this, &QToolButton::clicked, this, &colorButton::showDialog);
    m_dialogMode = mode;
}

void colorButton::openDialog()
{
    Orvik::GUI::colorDialogHook(Orvik::DataStorage::ColorExchange(m_color), this,
                                QCoreApplication::translate("ColorDialog", "Select Color"));
}

void colorButton::showDialog()
{
    if (isEnabled())
        openDialog();
}

// The base handler is not called, so the second press never reaches mousePressEvent and a double
// click yields a single clicked().
void colorButton::mouseDoubleClickEvent(QMouseEvent*)
{
    if (!signalsBlocked())
        emit mouseDblClickEvent();
    if (m_dialogMode == 1 && isEnabled())
        openDialog();
}

void colorButton::mousePressEvent(QMouseEvent* event)
{
    if (m_allowClear && (event->button() == Qt::RightButton ||
                         (event->button() == Qt::LeftButton && (event->modifiers() & Qt::AltModifier))))
        setColor(QColor(0, 0, 0, 0));
    QToolButton::mousePressEvent(event);
}

void colorButton::onColorSelected(Orvik::DataStorage::ColorExchange c)
{
    Orvik::DataStorage::ColorExchange transparentBlack(Orvik::DataStorage::ColorSpace_RGB);
    transparentBlack.values[3] = 0.0f;
    if (c.isEqual(transparentBlack, false))
        return;
    setColor(c.toQColor());
}

void colorButton::setAnimation(bool on)
{
    if (on == m_animating)
        return;
    m_animating = on;
    if (on)
        m_animationTimer.start();
    else
        m_animationTimer.stop();
    update();
}

void colorButton::updateAnimate()
{
    // The dash pattern of 3 on and 3 off repeats after 6, so wrapping here is seamless; at 100 ms
    // a step one cycle takes 600 ms.
    m_phase = (m_phase + 1) % 6;
    update();
}

void colorButton::setPlainLook(bool on)
{
    m_plainLook = on;
    update();
}

void colorButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_plainLook) {
        Orvik::Style::StyleOptionColorButton option;
        initStyleOption(&option);
        option.version = Orvik::Style::StyleOptionColorButton::Version;
        option.swatch = rect();
        option.animated = m_animationTimer.isActive();
        option.framed = true; // the new look
        option.color = m_displayColor;
        option.hasColor = m_color.isValid();
        option.markerPen = m_dashPen;
        option.markerPen.setDashOffset(m_phase);
        option.dashOffset = m_phase;
        style()->drawControl(Orvik::Style::CE_ColorButtonSwatch, &option, &painter, this);
        return;
    }
    const double w = std::lround(Orvik::Style::scale());
    QPen pen(isEnabled() ? Qt::darkGray : Qt::gray, w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::lightGray);
    // The outline is centred on the rectangle's edge, so it is pulled in to stay inside the
    // widget: by 0 and 1 pixels for w = 1, by 1 and 2 for w = 3.
    const QRect r1 = rect().adjusted(int(w / 2), int(w / 2), -int((w + 1) / 2), -int((w + 1) / 2));
    painter.drawRect(r1);
    if (!isEnabled())
        painter.setBrush(palette().brush(QPalette::Window));
    else if (m_color.isValid())
        painter.setBrush(m_displayColor);
    else
        painter.setBrush(QBrush(Qt::gray, Qt::DiagCrossPattern));
    const int inset = int(2 * w);
    painter.drawRect(r1.adjusted(inset, inset, -inset, -inset));
    // The solid white outline goes first so that the gaps between the dashes show white and the
    // marker stands out on dark colours.
    if (m_animationTimer.isActive()) {
        m_dashPen.setDashOffset(m_phase);
        const QRect r3 = rect().adjusted(2, 3, -3, -4);
        painter.setBrush(Qt::NoBrush);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::white);
        const bool rounded = Orvik::Style::isModernStyle();
        if (rounded) {
            painter.setRenderHint(QPainter::Antialiasing, true);
            painter.drawRoundedRect(r3, 4, 4);
            painter.setPen(m_dashPen);
            painter.drawRoundedRect(r3, 4, 4);
            painter.setRenderHint(QPainter::Antialiasing, false);
        } else {
            painter.drawRect(r3);
            painter.setPen(m_dashPen);
            painter.drawRect(r3);
        }
    }
}
