#pragma once
// What the kinds rendered from vector or text data share: the per-thread
// scratch image they draw through, the size rule of their planes and masks,
// and the limit past which geometry from files renders nothing.

#include "document/Layer.h"
#include "storage/Geometry.h"

#include <QImage>

#include <cstdint>

namespace Orvik::Document {
class DocumentData;
} // namespace Orvik::Document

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
// Lowers (or restores) those two limits; fuzzers keep one input's
// allocations within their memory limit.
void SetRenderSizeLimits(double maxSide, double maxArea);

// Premultiplied ARGB32 to straight, with the toolkit's reciprocal rule.
void UnpremultiplyRow(const std::uint32_t* src, std::uint32_t* dst, int count);

// False when plane already has the document's element type, channels and
// profile; otherwise out receives a converted copy of the same size.
bool ConformToDocument(const DataStorage::PixelPlane& plane, const DocumentData& document, PlanePtr& out);

} // namespace Orvik::Document::Detail
