#include "view/GuidelinesUI.h"

namespace Orvik::DataView {

GuidelinesUI::GuidelinesUI() = default;

GuidelinesUI::~GuidelinesUI()
{
    // Whoever waits for the result is not called from a destructor.
    disconnect(closing_);
}

void GuidelinesUI::ShowAt(QWidget* widget, QWidget* window, QObject* receiver, const char* slot, Guidelines* guides)
{
    QWidget* anchor = widget ? widget : window;
    const QPoint global = !anchor ? QPoint()
                          : widget ? widget->mapToGlobal(QPoint(0, widget->height() - 1))
                                   : window->mapToGlobal(QPoint(0, 0));
    Setup(anchor, global, receiver, slot, guides);
}

void GuidelinesUI::Setup(QWidget* parent, const QPoint& global, QObject* receiver, const char* slot,
                         Guidelines* guides)
{
    disconnect(closing_);
    parent_ = parent;
    position_ = global;
    guides_ = guides;
    undoName_.clear();
    if (receiver && slot)
        closing_ = connect(this, SIGNAL(hide(int)), receiver, slot);
    open_ = true;
}

void GuidelinesUI::Finish(int result)
{
    if (!open_)
        return;
    open_ = false;
    emit hide(result);
    disconnect(closing_);
}

} // namespace Orvik::DataView
