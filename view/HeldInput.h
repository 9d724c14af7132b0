#pragma once
// What the current tool is told about buttons and modifiers around a
// temporary tool (the Space hand, a ruler drag): a button or key held when
// the temporary tool started still counts as down for the current tool, and
// one pressed during it and still down at its end is hidden from it, so the
// tool always sees each press matched by its release.

#include <cstdint>

namespace Orvik::DataView {

// The modifier a key stands for (Shift, Control, Meta, Alt, NumLock); 0 for others.
std::uint32_t modifierForKey(int key);

class HeldInput {
public:
    // A temporary tool starts: what is down now is held.
    void Start(std::uint32_t buttonsNow, std::uint32_t modifiersNow)
    {
        heldButtons_ = buttonsNow;
        heldModifiers_ = modifiersNow;
    }
    // It ends after Space went up: "new" becomes what went down during it
    // and is still down, "held" what was held and went up during it.
    void Reconcile(std::uint32_t buttonsNow, std::uint32_t modifiersNow);
    void Clear() { heldButtons_ = heldModifiers_ = newButtons_ = newModifiers_ = 0; }

    std::uint32_t Buttons(std::uint32_t buttons) const { return (buttons | heldButtons_) & ~newButtons_; }
    std::uint32_t Modifiers(std::uint32_t modifiers) const
    {
        return (modifiers | heldModifiers_) & ~newModifiers_;
    }

    // A press of a button the tool still counts as down is swallowed once.
    bool SwallowPress(std::uint32_t button) { return take(heldButtons_, button); }
    // A release of a button the tool never saw go down is swallowed once.
    bool SwallowRelease(std::uint32_t button) { return take(newButtons_, button); }
    bool SwallowKeyPress(int key) { return take(heldModifiers_, modifierForKey(key)); }
    bool SwallowKeyRelease(int key) { return take(newModifiers_, modifierForKey(key)); }

    std::uint32_t HeldButtons() const { return heldButtons_; }
    std::uint32_t HeldModifiers() const { return heldModifiers_; }
    std::uint32_t NewButtons() const { return newButtons_; }
    std::uint32_t NewModifiers() const { return newModifiers_; }

private:
    static bool take(std::uint32_t& mask, std::uint32_t bit)
    {
        if (!bit || !(mask & bit))
            return false;
        mask &= ~bit;
        return true;
    }

    std::uint32_t heldButtons_ = 0;
    std::uint32_t heldModifiers_ = 0;
    std::uint32_t newButtons_ = 0;
    std::uint32_t newModifiers_ = 0;
};

} // namespace Orvik::DataView
