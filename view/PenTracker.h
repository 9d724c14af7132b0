#pragma once
// Tablet data for mouse events. The toolkit delivers a tablet event and
// then the mouse event it turns into; the window keeps the last tablet move,
// press and release, each with its time, and hands the matching one to the
// tool with the mouse event that follows shortly after. While a tablet is in
// proximity and nothing matches, tools get the default record.

#include "view/AbstractTool.h"

#include <cstdint>

namespace Orvik::DataView {

class PenTracker {
public:
    enum Kind { Move = 0, Press = 1, Release = 2, DoubleClick = 3 };
    // A tablet event's data counts for a mouse event this many milliseconds later.
    static constexpr int kFresh = 150;
    static constexpr int kDoubleClick = 60;

    PenTracker();

    // A tablet event of kind (Move, Press or Release) at time.
    void Store(int kind, int time, const PenState& pen);
    // The record for a mouse event of kind with its button (one bit) and the
    // buttons down; updateDefault for presses and releases. Null when no
    // tablet is near.
    const PenState* For(int kind, int button, std::uint32_t buttons, int time, bool updateDefault);

    // Proximity: the tablet's device and pointer type, 0 when it left.
    void SetProximity(int device, int pointerType);
    const PenState& Default() const { return default_; }

private:
    struct Slot {
        int time = 0;
        int state = 0; // 0 empty, 1 stored, 2 used
        PenState pen;
    };
    Slot slots_[3];
    std::uint32_t buttons_ = 0;
    PenState default_;
};

} // namespace Orvik::DataView
