#pragma once
// Turning a channel into one of the eight EXIF orientations.
// PixelPlane::applyOrientation is the plane-level entry; orientChannel is
// the per-element-type worker (flags act on source coordinates: reverse the
// rows, reverse the columns, then transpose).

namespace Orvik::DataStorage {

class DataChannel;

// Orientations 5 to 8 turn the picture a quarter: width and height trade
// places. Any other value turns nothing.
constexpr bool orientationSwapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

// destination must have source's size (sides exchanged when transposing)
// and an element type of source's width. Elements of T's width.
template <class T>
void orientChannel(bool reverseRows, bool reverseColumns, bool transpose, const DataChannel& source,
                   DataChannel& destination);

// Any element width (opaque elements are moved byte-wise).
void orientChannelBytes(bool reverseRows, bool reverseColumns, bool transpose, const DataChannel& source,
                        DataChannel& destination);

} // namespace Orvik::DataStorage
