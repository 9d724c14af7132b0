/*
 * Emits clicked() on a mouse release, whatever the button or position.
 */
#include "gui/ClickableLabel.h"

namespace Orvik::GUI {

void ClickableLabel::mouseReleaseEvent(QMouseEvent*)
{
    emit clicked();
}

} // namespace Orvik::GUI
