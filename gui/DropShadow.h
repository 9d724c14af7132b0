#pragma once

class QPainter;
class QRect;

namespace Orvik::GUI {

// A soft black shadow outside rect along its right and bottom edges, rounded
// on radius at the corners: three radial corner pieces and two linear edge
// pieces, each fading over size + radius pixels (stops 0, 0.2, 0.8 and 1 at
// opacity, 0.9, 0.1 and 0 times opacity). The pieces start radius pixels
// inside the rectangle, where a rounded panel drawn over them leaves corners.
void drawDropShadow(QPainter* painter, const QRect& rect, int size, int radius, double opacity);

} // namespace Orvik::GUI
