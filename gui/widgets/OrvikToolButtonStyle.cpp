/*
 * Draws a tool button in up to three layers: the icon, the menu arrow and the text. The option's
 * sub-control flags choose the first two and a non-empty text the third, with the rectangles taken
 * from the inherited subControlRect. Nothing is kept between calls.
 */
#include "gui/widgets/OrvikToolButtonStyle.h"

#include <QApplication>
#include <QStyleOptionToolButton>

void OrvikToolButtonStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                              QPainter* painter, const QWidget* widget) const
{
    if (control != CC_ToolButton) {
        QApplication::style()->drawComplexControl(control, option, painter, widget);
        return;
    }
    const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    // qstyleoption_cast gives null for an option of another type, and then nothing is drawn.
    if (!tool)
        return;
    const QRect button = subControlRect(control, tool, SC_ToolButton, widget);
    const QRect menu = subControlRect(control, tool, SC_ToolButtonMenu, widget);

    State flags = tool->state;
    if ((flags & State_AutoRaise) && !(flags & (State_MouseOver | State_Enabled)))
        flags &= ~State_Raised;
    // The sunken flag added here reaches the menu part only; the icon is chosen from the unchanged
    // tool->state.
    if (tool->activeSubControls & SC_ToolButtonMenu)
        flags |= State_Sunken;

    if (tool->subControls & SC_ToolButton) {
        // Caps the icon at the button's own size: a 32 by 32 icon in a button 24 wide and 40 high
        // is requested as 24 by 32.
        const QSize size(qMin(tool->rect.width(), tool->iconSize.width()),
                         qMin(tool->rect.height(), tool->iconSize.height()));
        QIcon::Mode mode = QIcon::Normal;
        if (!(tool->state & State_Enabled))
            mode = QIcon::Disabled;
        else if ((tool->state & State_MouseOver) && (tool->state & State_AutoRaise))
            mode = QIcon::Active;
        const QIcon::State state = (tool->state & (State_On | State_Sunken)) ? QIcon::On : QIcon::Off;
        drawItemPixmap(painter, button, Qt::AlignCenter, tool->icon.pixmap(size, mode, state));
    }
    if (tool->subControls & SC_ToolButtonMenu) {
        QStyleOption arrow;
        arrow.palette = tool->palette;
        arrow.rect = menu;
        arrow.state = flags;
        if (flags & (State_Raised | State_Sunken | State_On))
            drawPrimitive(PE_IndicatorButtonDropDown, &arrow, painter, widget);
        drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
    }
    if (!tool->text.isEmpty())
        drawItemText(painter, button, Qt::AlignCenter, tool->palette, tool->state & State_Enabled, tool->text,
                     QPalette::ButtonText);
}
