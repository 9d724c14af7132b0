#pragma once
// What the kinds rendered from vector or text data share: the per-thread
// scratch image they draw through, the size rule of their planes and masks,
// and the limit past which geometry from files renders nothing.

#include "storage/Geometry.h"

#include <QImage>

namespace Orvik::Document::Detail {

// The calling thread's scratch image of that format, at least wanted (each
// side clamped to [256, limit]); kept between calls and freed with its
// thread. The content is undefined.
QImage& GetScratchImage(ISize wanted, QImage::Format format);
// Zeroes the top-left width x height pixels of image.
void ClearImageRect(QImage& image, int width, int height);
// The largest side of a scratch image, 2048 unless a test lowers it.
int ScratchImageLimit();
void SetScratchImageLimit(int limit);

// The size a plane or mask of size current takes for needed: unchanged when
// larger in both directions and less than 1.6 times the needed area, else
// needed; both sides rounded up to multiples of 64.
ISize FitRenderSize(ISize current, ISize needed);

// False, with a "lib.doc" warning, for a
// needed side above 2^20, an area above 2^31 or non-finite geometry: files
// carry any size, and such planes cannot be allocated.
bool RenderSizeAllowed(double width, double height, const char* what);

} // namespace Orvik::Document::Detail
