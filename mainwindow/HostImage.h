#pragma once
// Pixels between the host and the worker: the host document's channels in
// bands over the bridge, its selection, its colour profile and file name.
// Everything here runs on the main thread inside a run and uses the run
// record and the endpoint the message loop publishes (app/oxb).

#include "storage/ColorHandles.h"
#include "storage/Geometry.h"

#include <cstddef>

class QString;

namespace Orvik::DataStorage {
class DataChannel;
class PixelFormat;
class PixelPlane;
} // namespace Orvik::DataStorage

namespace Orvik::OXB {

using Detail::RectT;

// {0, 0, width, height} of the run record.
RectT<int> hostImageRect();
// The run's document file name decoded as UTF-8.
QString hostFileName();

// Worker channel id -> host channel number (0 for an id the host lacks).
int channel_ds2oxb(int id);
// The element type of the host's samples (0 for an unknown sample size).
int dsChannelType();
// The host image's channels (alpha added when withAlpha or the host has
// one) in the host element type; empty for an unknown colour mode.
DataStorage::PixelFormat hostPixelFormat(bool withAlpha);

// The document's colour profile, cached for the run: the host's profile,
// else the working profile of the document's space (also when the host's
// bytes do not parse, with a log record); null for an RGB document the
// host sent no profile for.
DataStorage::ProfileRef DocumentProfile();
// Forgets the cached profile; a new run starts with its own.
void clearDocumentProfile();

// Rows per band of a channel transfer: about one data area, whole tile rows.
int bandRows(std::size_t rowBytes, int height);

// Reads one rectangle of a host channel into dst (the rectangle's corner at
// dst's (0, 0)). False when the rectangle misses the image or a transfer
// fails; bridge exceptions pass through.
bool getChannel(DataStorage::DataChannel& dst, int id, RectT<int> rect);
// The host selection and the bounding box of its non-zero samples.
bool getMask(DataStorage::DataChannel& dst, const RectT<int>& hostRect, RectT<int>& maskRect, bool resize);
// The bounding box of the non-zero samples of channel inside outer, known
// to contain inner.
RectT<int> boundBox(const DataStorage::DataChannel& channel, const RectT<int>& outer, const RectT<int>& inner);
// Every channel of the host image rectangle into a new plane.
bool readHostImage(DataStorage::PixelPlane& plane, RectT<int> rect, bool withAlpha);
bool readHostImage(DataStorage::PixelPlane& plane, bool withAlpha);
// Writes one channel rectangle back to the host (src's (0, 0) at the
// rectangle's corner).
bool putChannel(const DataStorage::DataChannel& src, int id, RectT<int> rect);

} // namespace Orvik::OXB
