#pragma once
// The square pictures of the history panel: a document thumbnail fitted
// into a side and centred on a checkerboard.

class QImage;
class QPixmap;
class QSize;

namespace Orvik::Document {

// The size scaled so that its larger dimension is side (smaller sizes are
// enlarged too); halves round away from zero.
QSize FitSize(const QSize& size, int side);

// side x side, transparent, with the image centred over a checkerboard and
// outlined in dark grey where it leaves a band. Needs a GUI application.
QPixmap MakeThumbnailPixmap(const QImage& image, int side);

} // namespace Orvik::Document
