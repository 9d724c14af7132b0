#pragma once
// Planes and Qt images: a plane rendered into a QImage, thumbnails of planes
// and channels, the small four-point image scaler, the in-place profile
// conversion of an image, a QImage copied into a plane and cursors from the
// built-in resources. Everything runs on the calling thread.
//
// The one storage header that brings in QtGui.

#include "storage/ColorHandles.h"

#include <QColor>
#include <QImage>

class QCursor;
class QString;

namespace Orvik::DataStorage {

class DataChannel;
class PixelPlane;

// The whole plane; Indexed8 for indexed, grey and single-channel planes
// unless trueColour, else (A)RGB32. Pixels the plane has no channel for are
// black; an indexed plane without palette shows its indices as greys.
bool imageFromPlane(QImage& out, const ProfileRef& profile, const PixelPlane& plane, bool trueColour);
// A thumbnail whose longer side is at most n.
bool planeToImage(QImage& out, const PixelPlane& plane, int n);
bool channelToImage(QImage& out, const DataChannel& channel, const QColor& color, int n);
// The channel through the ramp from c0 to c1: RGB32 with trueColour, else
// Indexed8 with the ramp as colour table. Float values are clamped to 0..1
// (NaN gives entry 0). Opaque element types leave out unchanged.
void channelRampImage(QImage& out, const DataChannel& channel, const QColor& c0, const QColor& c1, bool trueColour);
// Four-point averaging to width x height (at least 1 x 1).
void scaleImage(QImage& out, const QImage& src, int width, int height);
// Scaled so that the longer side is n.
void fitImage(QImage& out, const QImage& src, int n);
// From the default RGB profile into profile, in place.
void convertImageProfile(QImage& image, const ProfileRef& profile);
// The image into the plane: into its existing channels (resized, colour
// converted when a transform can be made), or as a new plane of the
// image's channels (plus an opaque Alpha with addAlpha).
bool planeFromPaintDevice(PixelPlane& plane, const QImage& image, bool intoExisting, bool addAlpha);
// A cursor from ":/cursors/" (or ":/cursors/Resources/"); the arrow when missing.
void loadCursor(QCursor& out, const QString& name, int hotX, int hotY);

} // namespace Orvik::DataStorage
