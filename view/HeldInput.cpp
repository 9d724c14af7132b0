/*
 * Maps keys to modifier bits and, when a temporary tool ends, works out the held and new masks.
 */
#include "view/HeldInput.h"

#include <Qt>

namespace Orvik::DataView {

std::uint32_t modifierForKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
        return Qt::ShiftModifier;
    case Qt::Key_Control:
        return Qt::ControlModifier;
    case Qt::Key_Meta:
        return Qt::MetaModifier;
    case Qt::Key_Alt:
        return Qt::AltModifier;
    case Qt::Key_NumLock:
        return Qt::KeypadModifier;
    default:
        return 0;
    }
}

void HeldInput::Reconcile(std::uint32_t buttonsNow, std::uint32_t modifiersNow)
{
    // Must come before the held masks are cut: held 1 and now 3 give new 2, but cut first, 3.
    newButtons_ = buttonsNow & ~heldButtons_;
    newModifiers_ = modifiersNow & ~heldModifiers_;
    heldButtons_ &= ~buttonsNow;
    heldModifiers_ &= ~modifiersNow;
}

} // namespace Orvik::DataView
