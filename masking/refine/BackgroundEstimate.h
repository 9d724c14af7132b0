#pragma once
// The background colour behind every pixel, estimated on a reduced image
// from the cleanest marked pixels on one side of the mask: every other
// pixel takes the colour of its nearest seed, the result is blurred and
// scaled to full size.

namespace Orvik::DataStorage {
class DataChannel;
class PixelPlane;
class ProgressData;
} // namespace Orvik::DataStorage

namespace Orvik::ns_RefineEdge {

// Mark codes of the reduced pixels.
enum BackgroundMark : unsigned char { eMarkNone = 0, eMarkZero = 1, eMarkReddish = 2, eMarkRed = 3 };

// side: 1 takes the mask values above half, 0 the others. L >= 1; reduced:
// ceil(W / L) x ceil(H / L), 16-bit Lab (ids 9, 10, 11); mask W x H of T
// (std::uint8_t, std::uint16_t or float); band and strokes 16-bit W x H;
// output W x H with 16-bit L, A, B, receiving the estimate. False (output
// untouched unless cancelled while scaling) when sizes disagree, no pixel
// lies on the side, or the progress record was cancelled.
template <class T>
bool makeBackgr(int side, int L, const DataStorage::PixelPlane& reduced, const DataStorage::DataChannel& mask,
                const DataStorage::DataChannel& band, const DataStorage::DataChannel& strokes,
                DataStorage::PixelPlane& output, DataStorage::ProgressData* progress = nullptr);

} // namespace Orvik::ns_RefineEdge
