#pragma once

class QEvent;
class QObject;

namespace Orvik::Style {

// Holding Ctrl over a spin box's text turns the text into a horizontal drag
// control: the slider cursor shows and a left-button drag steps the value by
// one step per pixel. "GlobalSliderModeDisable" on the spin box opts out.
// The style's event filter asks this first; true means the event is consumed.
bool globalSliderModeFilter(QObject* watched, QEvent* event);

} // namespace Orvik::Style
