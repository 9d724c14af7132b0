#include "gui/widgets/OrvikSpinBox.h"

#include "gui/widgets/RowSupport.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyleOptionSpinBox>
#include <QTimer>

namespace {

// The toolkit keeps a spin box's option filling protected.
template <class Box>
struct OptionAccess : Box {
    using Box::initStyleOption;
};

template <class Box>
QStyleOptionSpinBox spinBoxOption(const Box* box)
{
    QStyleOptionSpinBox option;
    void (QAbstractSpinBox::*fill)(QStyleOptionSpinBox*) const = &OptionAccess<Box>::initStyleOption;
    (box->*fill)(&option);
    return option;
}

} // namespace

template <class Box, class V>
tOrvikSpinBox<Box, V>::tOrvikSpinBox(QWidget* parent) : QWidget(parent), m_box(new Box(this))
{
    setSizePolicy(m_box->sizePolicy());
    setFocusPolicy(Qt::WheelFocus);
    setFocusProxy(m_box);
    m_box->setKeyboardTracking(true);
    QObject::connect(m_box, static_cast<void (Box::*)(V)>(&Box::valueChanged), this,
                     [this](V v) { onBoxValue(v); });
    QObject::connect(m_box, &QAbstractSpinBox::editingFinished, this, [this] { onEditingFinished(); });
    m_box->installEventFilter(this);
    if (QLineEdit* edit = m_box->template findChild<QLineEdit*>())
        edit->installEventFilter(this);
}

template <class Box, class V>
tOrvikSpinBox<Box, V>::~tOrvikSpinBox()
{
    killTimer();
    // The inner box outlives this part of the wrapper: its last focus loss
    // must not reach the notifications of a half-destroyed wrapper.
    if (m_box) {
        m_box->disconnect(this);
        m_box->removeEventFilter(this);
        if (QLineEdit* edit = m_box->template findChild<QLineEdit*>())
            edit->removeEventFilter(this);
    }
}

template <class Box, class V>
void tOrvikSpinBox<Box, V>::killTimer()
{
    Orvik::GUI::Detail::stopDelivery(this, m_timerId);
}

template <class Box, class V>
void tOrvikSpinBox<Box, V>::setKeyboardTracking(bool on)
{
    if (on == m_deferred)
        return;
    m_deferred = on;
    m_box->setKeyboardTracking(on);
}

template <class Box, class V>
void tOrvikSpinBox<Box, V>::setPopupMode(bool on)
{
    if (on == m_popup)
        return;
    m_popup = on;
    m_box->setProperty("SpinBoxDownArrow", on ? QVariant(true) : QVariant());
}

template <class Box, class V>
void tOrvikSpinBox<Box, V>::setValueSilently(V v)
{
    m_lastAnnounced = v;
    m_lastFinalized = v;
    const bool was = m_box->blockSignals(signalsBlocked());
    m_box->setValue(v);
    m_box->blockSignals(was);
}

template <class Box, class V>
void tOrvikSpinBox<Box, V>::onBoxValue(V v)
{
    if (signalsBlocked() || v == m_lastAnnounced)
        return;
    if (m_deferred && m_focused) {
        Orvik::GUI::Detail::holdDelivery(this, m_timerId, m_ticks, TickMs);
        return;
    }
    killTimer();
    m_lastAnnounced = v;
    valueChanged(v);
}

template <class Box, class V>
void tOrvikSpinBox<Box, V>::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timerId) {
        QWidget::timerEvent(event);
        return;
    }
    if (Orvik::GUI::Detail::quietPeriodOver(m_ticks, QuietTicks))
        Orvik::GUI::Detail::announceHeldValue(s_timerEmitting, m_box->value(), m_lastAnnounced,
                                              [this](V v) { valueChanged(v); });
}

template <class Box, class V>
void tOrvikSpinBox<Box, V>::onEditingFinished()
{
    const V v = m_box->value();
    if (m_timerId) {
        killTimer();
        if (v != m_lastAnnounced) {
            m_lastAnnounced = v;
            valueChanged(v);
        }
    }
    if (v != m_lastFinalized) {
        m_lastFinalized = v;
        finalizedValue(v);
    }
}

template <class Box, class V>
void tOrvikSpinBox<Box, V>::resizeEvent(QResizeEvent*)
{
    if (m_box)
        m_box->setGeometry(0, 0, width(), height());
}

template <class Box, class V>
bool tOrvikSpinBox<Box, V>::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_box) {
        // In pop-up mode a double click in the text selects no word.
        if (m_popup && event->type() == QEvent::MouseButtonDblClick && m_box && watched->parent() == m_box)
            return true;
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::FocusIn:
        // Queued, so that it runs after the click has placed the cursor.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
            QTimer::singleShot(0, m_box.data(), &QAbstractSpinBox::selectAll);
        m_focused = true;
        break;
    case QEvent::FocusOut:
        m_focused = false;
        break;
    case QEvent::MouseButtonPress:
        if (m_popup) {
            QStyleOptionSpinBox option = spinBoxOption<Box>(m_box);
            option.subControls = QStyle::SC_All;
            const QPoint at = static_cast<QMouseEvent*>(event)->localPos().toPoint();
            if (m_box->style()->hitTestComplexControl(QStyle::CC_SpinBox, &option, at, m_box) ==
                QStyle::SC_SpinBoxDown) {
                showPopup();
                return true;
            }
        }
        break;
    case QEvent::MouseButtonDblClick:
        if (m_popup)
            return true;
        break;
    default:
        break;
    }
    return false;
}

template class tOrvikSpinBox<QSpinBox, int>;
template class tOrvikSpinBox<QDoubleSpinBox, double>;

OrvikSpinBox::OrvikSpinBox(QWidget* parent) : tOrvikSpinBox<QSpinBox, int>(parent) {}

OrvikSpinBoxDbl::OrvikSpinBoxDbl(QWidget* parent) : tOrvikSpinBox<QDoubleSpinBox, double>(parent) {}
