/*
 * Draws and operates a round angle dial, and a row that keeps such a dial in step with a spin box.
 * Mouse input on the dial becomes an angle through geometry() and angleAt(), is wrapped by
 * normalized(), and goes out as shiftChanged while it moves and as valueChanged on release. The
 * row copies a live change to its other control with that control's signals blocked, then waits
 * for a timer or the end of editing before it emits its own valueChanged. m_committed is the value
 * a commit is compared with, and an equal one stays silent. A new range must reach the dial before
 * the value is set again, because the dial does the wrapping.
 */
#include "gui/widgets/OrvikAngle.h"

#include "gui/style/OrvikStyle.h"
#include "gui/style/StyleOptions.h"
#include "gui/style/StyleScaling.h"
#include "gui/style/StyleServices.h"
#include "gui/widgets/BlockedCall.h"
#include "gui/widgets/WidgetMath.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSpacerItem>
#include <QSpinBox>
#include <QWheelEvent>

#include <cmath>

namespace Orvik::GUI {

namespace {
constexpr double Pi = 3.14159265358979323846;
constexpr int RoleDialFace = 83;
constexpr int RoleDialRim = 86;
} // namespace

OrvikAngle::OrvikAngle(QWidget* parent) : QFrame(parent)
{
    setCursor(Qt::PointingHandCursor);
}

// An odd side gives the dial a middle pixel: at scale 1, n is 20 and the side is 41.
QSize OrvikAngle::sizeHint() const
{
    const int n = Detail::roundHalfUp(20 * Orvik::Style::scale());
    return QSize(2 * n + 1, 2 * n + 1);
}

// Shifts the angle by whole spans, with the division rounded up so that one step lands in range.
// With minimum -180 and span 360, -200 becomes 160 and 200 becomes -160. Both ends are legal, so
// -180 and 180 stay as they are and count as different values.
int OrvikAngle::normalized(int a) const
{
    const int s = span();
    // Arithmetic in place of the loops: the same result for any distance.
    if (a < m_minimum)
        a += ((m_minimum - a + s - 1) / s) * s;
    if (a > m_minimum + s)
        a -= ((a - m_minimum - s + s - 1) / s) * s;
    return a;
}

// Shared by painting and hit testing, so the pointer is drawn where a click would put it. The
// width and height can go negative in a tiny widget; the radius is held at 0 or more. Without a
// frame, a side of 41 gives margin 2, width 37 and radius 18.5.
OrvikAngle::Geometry OrvikAngle::geometry() const
{
    double f = 0;
    if (frameStyle() != 0)
        f = frameStyle() == 2 ? lineWidth() : frameWidth();
    Geometry g;
    g.m = f + 2;
    g.w = width() - 2 * g.m;
    g.h = height() - 2 * g.m;
    g.centre = QPointF(g.m + g.w / 2, g.m + g.h / 2);
    g.radius = std::max(std::min(g.w, g.h), 0.0) / 2;
    return g;
}

int OrvikAngle::angleAt(const QPointF& p) const
{
    const Geometry g = geometry();
    // Screen y grows downwards, so the y difference is reversed to make angles grow
    // counterclockwise from the right. A point straight below the centre gives -90, which an
    // inverted dial turns into 90.
    const double degrees = std::atan2(g.centre.y() - p.y(), p.x() - g.centre.x()) * 180 / Pi;
    int a = static_cast<int>(std::lround(degrees));
    if (m_inverted)
        a = -a;
    // In half-circle mode with minimum 0, -90 wraps to 90, so a click on either end of the
    // diameter picks the same angle.
    return normalized(a);
}

void OrvikAngle::setFromMouse(const QMouseEvent* e)
{
    int a = angleAt(QPointF(e->pos()));
    // The integer division cuts toward zero: with Shift 47 gives 45 and -47 gives -45, with Ctrl
    // 47 gives 40. Shift wins when both keys are down.
    if (e->modifiers() & Qt::ShiftModifier)
        a = a / 5 * 5;
    else if (e->modifiers() & Qt::ControlModifier)
        a = a / 10 * 10;
    // Snapping can leave the range again: with a minimum of 3, an angle of 4 snaps to 0 and has to
    // wrap to 360.
    a = normalized(a);
    if (a != m_value) {
        // Stored before the signal, so a slot that asks for value() gets the new angle.
        m_value = a;
        emit shiftChanged(a);
        update();
    }
}

void OrvikAngle::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton)
        setFromMouse(e);
}

void OrvikAngle::mouseMoveEvent(QMouseEvent* e)
{
    // A move event carries no single button, so the set of held buttons is tested here, unlike in
    // press and release.
    if (e->buttons() & Qt::LeftButton)
        setFromMouse(e);
}

void OrvikAngle::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    setFromMouse(e);
    // Sent even if the angle did not change since the press; OrvikAngleParam drops a repeat by
    // comparing it with m_committed.
    emit valueChanged(m_value);
}

// Announces a live change through shiftChanged, not a final one. A caller that wants silence must
// block the dial's signals, as OrvikAngleParam does.
void OrvikAngle::setValue(int v)
{
    v = normalized(v);
    if (v == m_value)
        return;
    m_value = v;
    emit shiftChanged(v);
    update();
}

void OrvikAngle::paintEvent(QPaintEvent* e)
{
    // The base class paints the frame with a painter of its own, which must be finished before
    // another one opens on this widget.
    if (frameStyle() != 0)
        QFrame::paintEvent(e);
    const Geometry g = geometry();
    QPainter painter(this);
    painter.setOpacity(isEnabled() ? 1.0 : 0.5);
    const QColor c = palette().color(QPalette::WindowText);
    // Too small a dial draws nothing (and never divides by its size).
    if (g.w < 1 || g.h < 1)
        return;
    const double r = g.radius;
    const double s = Orvik::Style::scale();

    if (Orvik::Style::isModernDarkShadow()) {
        painter.save();
        QColor face;
        QColor rim;
        if (const auto* style = qobject_cast<const Orvik::Style::OrvikStyle*>(this->style())) {
            face = style->extendedColor(RoleDialFace, QColor());
            rim = style->extendedColor(RoleDialRim, QColor());
        }
        const double outer = r + 1;
        QPainterPath circle;
        circle.addEllipse(g.centre, outer, outer);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(rim);
        painter.setBrush(face);
        painter.drawPath(circle);

        const QString name = this->style()->objectName();
        const double strength = name == QLatin1String("ModernLightShadow") ? 0.08
                                : name == QLatin1String("ModernMidShadow") ? 0.1
                                                                          : 0.3;
        // The radius is at most half the width, so t is at most 0.5 and the stops below stay in
        // ascending order. A square dial has t = 0.5 and stops at 0, 0.5, 0.6, 0.9 and 1.
        const double t = r / g.w;
        const auto black = [](double alpha) {
            QColor k(Qt::black);
            k.setAlphaF(std::clamp(alpha, 0.0, 1.0));
            return k;
        };
        // The gradient is centred on the top right corner and fades out one dial width away, so
        // the shading is strongest at that side.
        QRadialGradient shadow(QPointF(width() - g.m, g.m + 1), g.w);
        shadow.setColorAt(0, black(strength));
        shadow.setColorAt(t, black(strength));
        shadow.setColorAt(t + 0.2 * (1 - t), black(0.9 * strength));
        shadow.setColorAt(t + 0.8 * (1 - t), black(0.1 * strength));
        shadow.setColorAt(1, black(0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(shadow);
        painter.drawPath(circle);
        // Covers the middle again with the plain face, which leaves the shadow visible as a ring
        // between r - 2 and r + 1.
        painter.setBrush(face);
        painter.drawEllipse(g.centre, r - 2, r - 2);
        painter.restore();
    } else {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(g.centre, r, r);
        painter.restore();
    }

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(c, 1.2));
    // Undoes the sign change of angleAt(): on an inverted dial 90 becomes -90 degrees, and
    // pointAt() then places it straight below the centre.
    const double e0 = (m_inverted ? -m_value : m_value) * Pi / 180;
    const auto pointAt = [&](double radians) {
        return QPointF(g.centre.x() + r * std::cos(radians), g.centre.y() - r * std::sin(radians));
    };
    if (m_halfCircle)
        painter.drawLine(pointAt(e0), pointAt(e0 + Pi));
    else
        painter.drawLine(g.centre, pointAt(e0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(c);
    painter.drawEllipse(g.centre, 2 * s, 2 * s);
}

} // namespace Orvik::GUI

using Orvik::GUI::Detail::withSignalsBlocked;

// Raw pointers to the row's controls. Qt's parent and layout ownership deletes the objects, so
// releasing the Form frees just this struct.
struct OrvikAngleParam::Form {
    QHBoxLayout* horizontalLayout = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* labelAngle = nullptr;
    QLabel* label = nullptr;
    QSpacerItem* horizontalSpacer = nullptr;
    Orvik::GUI::OrvikAngle* angle = nullptr;
    QSpacerItem* horizontalSpacer_2 = nullptr;
    QSpinBox* spinBox = nullptr;

    void setupUi(QFrame* row)
    {
        if (row->objectName().isEmpty())
            row->setObjectName(QStringLiteral("OrvikAngleParamClass"));
        row->resize(201, 41);
        horizontalLayout = new QHBoxLayout(row);
        horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
        horizontalLayout->setSpacing(0);
        horizontalLayout->setContentsMargins(0, 0, 0, 0);
        horizontalLayout_2 = new QHBoxLayout();
        horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
        horizontalLayout_2->setSpacing(0);
        labelAngle = new QLabel(QStringLiteral("Angle"), row);
        labelAngle->setObjectName(QStringLiteral("labelAngle"));
        horizontalLayout_2->addWidget(labelAngle);
        label = new QLabel(QStringLiteral(", \u00b0"), row);
        label->setObjectName(QStringLiteral("label"));
        horizontalLayout_2->addWidget(label);
        horizontalSpacer = new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        horizontalLayout_2->addItem(horizontalSpacer);
        angle = new Orvik::GUI::OrvikAngle(row);
        angle->setObjectName(QStringLiteral("angle"));
        // Fixed in both directions, so the layout gives the dial its size hint instead of
        // stretching it.
        angle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        angle->setMinimumSize(39, 39);
        horizontalLayout_2->addWidget(angle);
        horizontalSpacer_2 = new QSpacerItem(12, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        horizontalLayout_2->addItem(horizontalSpacer_2);
        horizontalLayout->addLayout(horizontalLayout_2);
        spinBox = new QSpinBox(row);
        spinBox->setObjectName(QStringLiteral("spinBox"));
        spinBox->setWrapping(true);
        spinBox->setRange(-180, 180);
        horizontalLayout->addWidget(spinBox);
        QMetaObject::connectSlotsByName(row);
    }
};

// Range and value are copied from the dial before the connections are made, so this setup starts
// no timer and emits nothing from the row.
OrvikAngleParam::OrvikAngleParam(QWidget* parent) : QFrame(parent), m_form(std::make_unique<Form>())
{
    m_form->setupUi(this);
    m_form->label->setText(QString());
    m_form->spinBox->setSuffix(QStringLiteral(" \u00b0"));
    m_form->spinBox->setMinimumWidth(style()->pixelMetric(Orvik::Style::PM_ParamBoxMinWidth, nullptr, this));
    auto* angle = m_form->angle;
    m_form->spinBox->setRange(angle->minimum(), angle->minimum() + angle->span());
    m_form->spinBox->setValue(angle->value());
    m_committed = angle->value();
    // A filter on the application sees the wheel event before the spin box does; eventFilter()
    // picks out this row's box.
    qApp->installEventFilter(this);

    m_timer.setSingleShot(true);
    m_timer.setInterval(500);
    connect(m_form->spinBox, &QSpinBox::editingFinished, this, [this] { my_valueChanged(m_form->spinBox->value()); });
    connect(m_form->spinBox, qOverload<int>(&QSpinBox::valueChanged), this, &OrvikAngleParam::my_shiftChanged);
    connect(angle, &Orvik::GUI::OrvikAngle::valueChanged, this, &OrvikAngleParam::my_valueChanged);
    connect(angle, &Orvik::GUI::OrvikAngle::shiftChanged, this, &OrvikAngleParam::my_shiftChanged);
    connect(&m_timer, &QTimer::timeout, this, [this] { my_valueChanged(); });
}

// Has to be defined where Form is complete, because unique_ptr deletes it here. The filter is
// removed while m_form, which eventFilter() reads, still exists.
OrvikAngleParam::~OrvikAngleParam()
{
    qApp->removeEventFilter(this);
}

Orvik::GUI::OrvikAngle* OrvikAngleParam::dial() const
{
    return m_form->angle;
}

QSpinBox* OrvikAngleParam::spinBox() const
{
    return m_form->spinBox;
}

QString OrvikAngleParam::text() const
{
    return m_form->labelAngle->text();
}

void OrvikAngleParam::setText(const QString& text)
{
    m_form->labelAngle->setText(text);
}

bool OrvikAngleParam::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::Wheel || watched != m_form->spinBox)
        return QFrame::eventFilter(watched, e);
    auto* wheel = static_cast<QWheelEvent*>(e);
    // One wheel notch is 120 units, so a delta of 240 is 2 steps, or 20 with Ctrl. A smaller delta
    // gives 0 steps, yet the event is still consumed.
    int steps = wheel->angleDelta().y() / 120;
    QSpinBox* box = m_form->spinBox;
    const bool canStep = box->wrapping() || (steps > 0 ? box->value() < box->maximum() : box->value() > box->minimum());
    if (canStep && steps != 0) {
        if (wheel->modifiers() & Qt::ControlModifier)
            steps *= 10;
        else if (wheel->modifiers() & Qt::ShiftModifier)
            steps *= 5;
        box->stepBy(steps);
    }
    // Never scroll an enclosing panel while over the spin box.
    e->accept();
    // Returning true keeps the event from the spin box, which would otherwise step a second time
    // by itself.
    return true;
}

// The receiving control is silenced, or its change signal would come back to my_shiftChanged() and
// restart the exchange.
void OrvikAngleParam::passToOther(int v, bool fromSpinBox)
{
    if (fromSpinBox)
        withSignalsBlocked(m_form->angle, [&] { m_form->angle->setValue(v); });
    else
        withSignalsBlocked(m_form->spinBox, [&] { m_form->spinBox->setValue(v); });
}

// Depends on sender() to know which control moved, so it has to run from a signal. Restarting the
// timer counts the 500 ms from the latest change.
void OrvikAngleParam::my_shiftChanged(int v)
{
    passToOther(v, sender() == m_form->spinBox);
    m_timer.start();
}

void OrvikAngleParam::my_valueChanged(int v)
{
    // 9999 is the default argument, used by the timer, and means the spin box's current value.
    // Both controls already agree by then, so nothing is passed on.
    if (v == 9999)
        v = m_form->spinBox->value();
    else
        passToOther(v, sender() == m_form->spinBox || sender() == nullptr);
    m_timer.stop();
    // If a drag rests at 30 long enough for the timer to commit it, releasing the dial at 30 emits
    // nothing more.
    if (v != m_committed) {
        m_committed = v;
        emit valueChanged(v);
    }
}

// The dial goes first because it wraps: 200 becomes -160, where the spin box alone would clamp to
// 180. Storing the result as committed keeps this silent, even if a running timer fires
// afterwards.
void OrvikAngleParam::setValue(int v)
{
    withSignalsBlocked(m_form->angle, [&] { m_form->angle->setValue(v); });
    const int normal = m_form->angle->value();
    withSignalsBlocked(m_form->spinBox, [&] { m_form->spinBox->setValue(normal); });
    m_committed = normal;
}

void OrvikAngleParam::setHalfCircle(bool on)
{
    // Read before the range changes, since the spin box clamps. On entering half-circle mode, -90
    // would be cut to 0, while the saved value wraps to 90.
    const int before = m_form->spinBox->value();
    m_form->angle->setHalfCircle(on);
    withSignalsBlocked(m_form->spinBox, [&] { m_form->spinBox->setRange(on ? 0 : -180, 180); });
    m_form->angle->setMinimum(on ? 0 : -180);
    setValue(before);
}

void OrvikAngleParam::setInverted(bool on)
{
    m_form->angle->setInverted(on);
}

// The upper end comes from the dial's current span, so the half-circle mode should be chosen
// first; setHalfCircle() also replaces the minimum. With minimum 0 and span 360, a value of -90
// becomes 270.
void OrvikAngleParam::setMinimum(int a)
{
    const int before = m_form->spinBox->value();
    withSignalsBlocked(m_form->spinBox, [&] { m_form->spinBox->setRange(a, a + m_form->angle->span()); });
    m_form->angle->setMinimum(a);
    setValue(before);
}
