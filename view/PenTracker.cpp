/*
 * Matches a mouse event with a stored tablet record by kind and age. Store fills a slot; For hands
 * it out, marks it used, and for a release can fall back to the other slots. buttons_ remembers
 * which buttons went down with tablet data. SetProximity decides whether the default record is
 * given when nothing matches.
 */
#include "view/PenTracker.h"

namespace Orvik::DataView {

PenTracker::PenTracker()
{
    default_.z = 0;
    default_.pressure = 1.0f;
    default_.tangentialPressure = 0.0f;
    default_.xTilt = 60;
    default_.yTilt = 0;
    default_.rotation = 360.0f;
    default_.device = 0;
    default_.pointerType = 0;
}

void PenTracker::Store(int kind, int time, const PenState& pen)
{
    // DoubleClick has no slot of its own, and as index 3 it would run past the array.
    if (kind < Move || kind > Release)
        return;
    slots_[kind] = {time, 1, pen};
}

void PenTracker::SetProximity(int device, int pointerType)
{
    default_.device = device;
    default_.pointerType = pointerType;
}

const PenState* PenTracker::For(int kind, int button, std::uint32_t buttons, int time, bool updateDefault)
{
    const PenState* answer = nullptr;
    // Differences, not sums: the millisecond count may wrap.
    auto within = [time](const Slot& s, int window) {
        return std::int32_t(std::uint32_t(time) - std::uint32_t(s.time)) < window;
    };

    // A double click may reuse a press already handed out, if it is under 60 ms old.
    if (kind == DoubleClick && slots_[Press].state == 2 && within(slots_[Press], kDoubleClick))
        answer = &slots_[Press].pen;
    if (!answer) {
        Slot& slot = slots_[kind == DoubleClick ? Press : kind];
        if (slot.state == 1 && within(slot, kFresh)) {
            slot.state = 2;
            answer = &slot.pen;
            if (kind == Press)
                buttons_ = buttons;
            else if (kind == Release)
                buttons_ &= ~std::uint32_t(button);
        } else if (kind == Release && (buttons_ & std::uint32_t(button))) {
            buttons_ &= ~std::uint32_t(button);
            // The release has no fresh record but its press had one, so the later of the last move
            // and press stands in.
            const Slot& move = slots_[Move];
            const Slot& press = slots_[Press];
            if (move.state && press.state)
                answer = std::int32_t(std::uint32_t(move.time) - std::uint32_t(press.time)) > 0 ? &move.pen
                                                                                                : &press.pen;
            else if (move.state)
                answer = &move.pen;
            else if (press.state)
                answer = &press.pen;
        }
    }
    if (updateDefault)
        default_.pointerType = answer ? answer->pointerType : 1;
    if (answer)
        return answer;
    return default_.device ? &default_ : nullptr;
}

} // namespace Orvik::DataView
