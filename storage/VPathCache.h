#pragma once
// The toolkit paths cached by vector paths and path sets. The only path
// header that includes QtGui: views and layers that fill or clip with the
// cached QPainterPath include it; everything else uses VPath.h / VPaths.h.

#include "storage/VPath.h"
#include "storage/VPaths.h"

#include <QPainterPath>

namespace Orvik::DataStorage {

struct VPath::sCache : RefCounted<MultiThreadedLocks> {
    std::int32_t stamp = 0; // from the process-wide cache stamp counter, never 0
    QPainterPath path;
};

struct VPaths::sCache : RefCounted<MultiThreadedLocks> {
    std::vector<std::int32_t> stamps; // per path: the stamp of its cache when this was built
    QPainterPath path;
    DRect bounds;
};

// Computes the toolkit path's lazily kept bounds, so that threads sharing a
// published cache only read it.
void settleLazyBounds(const QPainterPath& path);

// The next value of the process-wide cache stamp counter (atomic; skips 0).
std::int32_t nextPathCacheStamp();

} // namespace Orvik::DataStorage
