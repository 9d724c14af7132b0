/*
 * Shows one colour and reports clicks, drops, clears and hovers on it as signals. m_color holds
 * the exact colour and m_displayColor the one painted; an alpha of 0 in the latter marks the
 * swatch as empty. Colours arrive through setColor, which drops use too, or through
 * onColorSelected for a picked one, and both refresh the painted colour before emitting. The
 * owner's clickMode decides whether a press selects and what opens the dialog through the static
 * dialogHook.
 */
#include "gui/widgets/ColorWidget.h"

#include "gui/style/StyleOptions.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace Orvik::GUI {

ColorDialogRunner ColorWidget::dialogHook = &runDefaultColorDialog;

namespace {
const DataStorage::ColorExchange& cancelledAnswer()
{
    static const DataStorage::ColorExchange answer{QColor(Qt::transparent)};
    return answer;
}
} // namespace

ColorWidget::ColorWidget(QWidget* parent) : QWidget(parent), m_color(QColor(Qt::transparent))
{
    setMouseTracking(true);
    setAcceptDrops(true);
}

ColorWidget::~ColorWidget() = default;

void ColorWidget::refreshDisplayColor()
{
    m_displayColor = displayColorOf(m_color, this);
}

// The default id of -1 keeps changed silent.
void ColorWidget::emitChanged()
{
    if (id >= 0)
        emit changed(id);
}

void ColorWidget::setColor(DataStorage::ColorExchange color)
{
    // The second test lets an emptied swatch be filled again with the colour it still holds, which
    // would otherwise compare equal and be ignored.
    if (!color.isEqual(m_color, true) || m_displayColor.alpha() == 0) {
        m_color = color;
        refreshDisplayColor();
        emit colorChanged(m_color);
        emitChanged();
    }
    update();
}

void ColorWidget::onColorSelected(DataStorage::ColorExchange color)
{
    // A fully transparent colour stands for a cancelled choice and leaves the swatch as it was.
    // Other picks are reported even when equal to the current colour.
    if (color.isEqual(cancelledAnswer(), false))
        return;
    m_color = color;
    refreshDisplayColor();
    update();
    emit colorSelected(m_color);
    emit colorChanged(m_color);
    emitChanged();
}

void ColorWidget::clearColor()
{
    if (m_displayColor.alpha() == 0)
        return;
    // Just the painted colour is emptied; m_color stays, so color() and colorAt still return it.
    m_displayColor.setAlpha(0);
    update();
    emit colorDropped();
    emitChanged();
}

bool ColorWidget::colorAt(int, int, DataStorage::ColorExchange& color)
{
    color = m_color;
    return true;
}

void ColorWidget::setOptions(const Options& options)
{
    m_options = options;
    if (m_options.frameColor.alpha() == 0)
        m_options.frameWidth = 0;
    update();
}

void ColorWidget::callColorDlg()
{
    dialogHook(m_color, this, QCoreApplication::translate("ColorDialog", "Select Color"));
}

void ColorWidget::mousePressEvent(QMouseEvent* event)
{
    if (isEnabled() && event->button() == Qt::LeftButton && clickMode != 0 && m_displayColor.alpha() != 0)
        emit colorSelected(m_color);
    QWidget::mousePressEvent(event);
}

void ColorWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (isEnabled()) {
        // A zero timer opens the dialog after this handler has returned, and the call is dropped
        // if the widget is destroyed first.
        if (event->button() == Qt::LeftButton && clickMode == 0)
            QTimer::singleShot(0, this, &ColorWidget::callColorDlg);
        else if (event->button() == Qt::RightButton && removable && rect().contains(event->localPos().toPoint()) &&
                 m_displayColor.alpha() != 0)
            clearColor();
    }
    QWidget::mouseReleaseEvent(event);
}

// QWidget's own handler would call mousePressEvent and so emit colorSelected a second time; it is
// not called here.
void ColorWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (isEnabled() && event->button() == Qt::LeftButton && clickMode == 1)
        QTimer::singleShot(0, this, &ColorWidget::callColorDlg);
}

void ColorWidget::enterEvent(QEvent* event)
{
    if (isEnabled())
        emit colorHoverEnter(m_color);
    QWidget::enterEvent(event);
}

void ColorWidget::leaveEvent(QEvent* event)
{
    if (isEnabled())
        emit colorHoverLeave();
    QWidget::leaveEvent(event);
}

bool ColorWidget::event(QEvent* event)
{
    // A right click clears a removable swatch, so the menu request is taken here and does not
    // reach the parent.
    if (event->type() == QEvent::ContextMenu && isEnabled() && removable) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void ColorWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(QString::fromLatin1(DataStorage::kColorDragMimeType)))
        event->accept();
    else
        event->ignore();
}

void ColorWidget::dropEvent(QDropEvent* event)
{
    if (const DataStorage::ColorExchange* dropped = DataStorage::colorFromMimeData(event->mimeData())) {
        setColor(*dropped);
        event->accept();
    }
}

void ColorWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    Style::StyleOptionColorSwatch option;
    option.initFrom(this);
    option.color = m_displayColor;
    option.enabled = isEnabled();
    option.frameColor = m_options.frameColor;
    option.frameWidth = m_options.frameWidth;
    option.radius = m_options.cornerRadius;
    option.bevel = m_options.sunken;
    option.separator = m_options.innerRing;
    style()->drawControl(Style::CE_ColorSwatch, &option, &painter, this);
}

} // namespace Orvik::GUI
