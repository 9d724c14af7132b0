#pragma once
// The storage fitting rule shared by layer content, layer masks and
// selections: storage covers the document and the content, with left and
// top edges on the 64-pixel tile grid, so that moved content mostly moves
// as whole shared tiles.

#include "document/Layer.h"
#include "storage/Geometry.h"

namespace Orvik::Document::Detail {

struct StorageFit {
    ISize size;
    IPoint offset;   // the new storage's document position
    IRect content;   // the part of the old storage that is kept (R)
    IPoint copyAt;   // where R lands in the new storage
    IRect bounds;    // the cached bounds afterwards (storage coordinates)
    bool changed = false;
};

// storage: the current size; bounds: the cached content bounds (empty: the
// whole storage); origin: the floor of the current offset.
StorageFit fitStorage(ISize storage, const IRect& bounds, IPoint origin, ISize document, bool crop);

IPoint floorPoint(const DPoint& p);
// Each coordinate truncated towards zero, held as floorPoint holds it.
IPoint truncPoint(const DPoint& p);

// Fits an 8-bit channel (mask or selection) in place: a new channel with
// the kept content when the geometry changes. True when replaced.
bool fitChannel(ChannelPtr& channel, IRect& bounds, DPoint& offset, ISize document, bool crop);

} // namespace Orvik::Document::Detail
