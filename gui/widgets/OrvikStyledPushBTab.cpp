/*
 * Builds a fixed-height, checkable tab button and paints it by copying the widget's current state
 * into a style option that the style draws as CE_ViewTab. QPushButton's own painting is not
 * called.
 */
#include "gui/widgets/OrvikStyledPushBTab.h"

#include "gui/style/StyleOptions.h"
#include "gui/style/StyleScaling.h"

#include <QGuiApplication>
#include <QPainter>

OrvikStyledPushBTab::OrvikStyledPushBTab(QWidget* parent) : QPushButton(parent)
{
    setAutoFillBackground(true);
    setPalette(QGuiApplication::palette());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(TabHeight);
    Orvik::Style::setIgnoreScale(this, true, false);
    setFocusPolicy(Qt::NoFocus);
    setCheckable(true);
    setAutoExclusive(true);
    setFlat(true);
}

bool OrvikStyledPushBTab::event(QEvent* event)
{
    // Takes the application palette again after a style change, in place of the one set in the
    // constructor; the base class still handles the event.
    if (event->type() == QEvent::StyleChange)
        setPalette(QGuiApplication::palette());
    return QPushButton::event(event);
}

void OrvikStyledPushBTab::paintEvent(QPaintEvent*)
{
    Orvik::Style::StyleOptionViewTab option;
    option.initFrom(this);
    option.flag = m_flag;
    option.checked = isChecked();
    option.enabled = isEnabled();
    option.text = text();
    QPainter painter(this);
    style()->drawControl(Orvik::Style::CE_ViewTab, &option, &painter, this);
}
